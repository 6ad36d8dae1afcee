#!/usr/bin/env bash
# Runs a Windows program under Wine in a fresh prefix of its own at DIR, on a virtual display that
# its Wine server is started with: a console that the program makes needs a display, which a
# server started earlier without one (as the test run's shared one is) cannot give it.
# Usage: scripts/wine-console.sh DIR EXE [ARG...]
set -euo pipefail
dir=${1:?usage: wine-console.sh DIR EXE [ARG...]}
exe=${2:?usage: wine-console.sh DIR EXE [ARG...]}
shift 2
scripts=$(cd "$(dirname "$0")" && pwd)
bash "$scripts/wine-prefix.sh" "$dir"
# The prefix's server ends with the program, so that xvfb-run's display outlives it.
exec xvfb-run -a bash -c 'WINEPREFIX="$0" WINEDEBUG=-all wine "$@"; rc=$?; WINEPREFIX="$0" wineserver -k 2>/dev/null; exit $rc' "$dir" "$exe" "$@"
