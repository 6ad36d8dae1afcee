#!/usr/bin/env bash
# Shows that tests/sealed_build.sh fails a command that starts Wine or writes into the home
# folder, passes the command's own failure through, and passes a command that does neither.
# Usage: sealed_build_test.sh SEALED_BUILD_SCRIPT
set -euo pipefail
script=${1:?usage: sealed_build_test.sh SEALED_BUILD_SCRIPT}
failed=0
expect() {  # expect WANT_RC NAME COMMAND
  local rc=0
  bash "$script" bash -c "$3" >/dev/null 2>&1 || rc=$?
  if [ "$rc" != "$1" ]; then
    echo "$2: exit $rc, expected $1"
    failed=1
  fi
}
expect 0 "a build that stays in its folder" "true"
expect 1 "a build that starts wine" "wine tessaly-pkg.exe pack x 2>/dev/null; true"
expect 1 "a build that starts wineserver" "wineserver -p 2>/dev/null; true"
expect 1 "a build that writes into HOME" "mkdir -p \"\$HOME/.wine\""
expect 1 "a build that writes a dot file into HOME" "touch \"\$HOME/.cache\""
expect 3 "a build that fails" "exit 3"
