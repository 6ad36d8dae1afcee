#!/usr/bin/env bash
# Runs every test: the native suite, the same suite under ASan and UBSan, a short run of each
# fuzzer, and Tessaly.exe end to end under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
echo "== native build and tests"
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan -G Ninja >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzzers: replay the corpora, then fuzz each for a short time"
cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz -j "$jobs"
bash scripts/fuzz.sh 25

echo "== Tessaly.exe end to end under Wine (fresh prefix, virtual display)"
cmake --preset windows -G Ninja >/dev/null
cmake --build --preset windows -j "$jobs"
bash tests/wine/run-e2e.sh build-windows build/tools/cli/tessaly-cli build-windows/e2e
