#!/usr/bin/env bash
# Builds Tessaly and runs it: tessaly-cli with the given arguments (--help by default).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh native
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default -j "$(nproc)"
[ $# -gt 0 ] || set -- --help
exec ./build/tools/cli/tessaly-cli "$@"
