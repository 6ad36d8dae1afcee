#!/usr/bin/env bash
# Runs every test: the native suite, the same suite under ASan and UBSan, the browser page (its
# core under node, the page end to end in Chromium), a short run of each fuzzer, the Windows build
# with its suite under Wine, Tessaly.exe end to end under Wine, and the release downloads.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

jobs=$(nproc)
echo "== native build and tests"
cmake --preset default -G Ninja >/dev/null
cmake --build --preset default -j "$jobs"
ctest --preset default -j "$jobs"

echo "== the browser page: its core in WebAssembly under node, then the page in Chromium"
# Debian's emscripten finds its own node modules only there.
export NODE_PATH=/usr/share/nodejs
cmake --preset web -G Ninja >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web -j "$jobs"
(cd web/tests && npm ci --no-audit --no-fund)
# The page's conversions are compared with what the native tessaly-cli built above writes.
TESSALY_PAGE=build-web/web/Tessaly.html TESSALY_CLI=build/tools/cli/tessaly-cli \
  TESSALY_WEB_E2E_OUT=build-web/e2e node --test web/tests/page.test.js

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset asan -G Ninja >/dev/null
cmake --build --preset asan -j "$jobs"
ctest --preset asan -j "$jobs"

echo "== fuzzers: replay the corpora, then fuzz each for a short time"
cmake --preset fuzz -G Ninja >/dev/null
cmake --build --preset fuzz -j "$jobs"
bash scripts/fuzz.sh 25

echo "== Windows build: imports and hardening of every exe, then the tests under Wine"
cmake --preset windows -G Ninja >/dev/null
cmake --build --preset windows -j "$jobs"
# The package that Tessaly.exe embeds is packed by the Windows tessaly-pkg under Wine: the same bytes.
cmp build/res/tessaly-info.pkg build-windows/res/tessaly-info.pkg
# Wine prefixes (drive_c) hold Wine's own programs, CMakeFiles the compiler probes.
mapfile -t exes < <(find build-windows -name '*.exe' -not -path '*/CMakeFiles/*' -not -path '*/drive_c/*' | sort)
bash scripts/check-windows-binary.sh "${exes[@]}"
# A fresh prefix for every run; the windows test preset points WINEPREFIX at it.
prefix="$PWD/build-windows/wine-prefix"
bash scripts/wine-prefix.sh "$prefix"
# One wineserver for the whole run: a test started while an idle server is shutting down can fail
# at once, with no output. Wine's own services are started here, away from ctest's pipes, which
# a service that outlives the test would otherwise hold open.
WINEPREFIX="$prefix" wineserver -p
trap 'WINEPREFIX="$prefix" wineserver -k 2>/dev/null || true' EXIT
WINEPREFIX="$prefix" WINEDEBUG=-all wine cmd /c exit </dev/null >/dev/null 2>&1
# Programs that Wine failed to start are started again (scripts/wine-run.sh); say so at the end.
export TESSALY_WINE_RESTARTS="$PWD/build-windows/wine-restarts.log"
rm -f "$TESSALY_WINE_RESTARTS"
ctest --preset windows -j "$jobs"
if [ -s "$TESSALY_WINE_RESTARTS" ]; then
  echo "Wine failed to start a program and it was started again:"
  cat "$TESSALY_WINE_RESTARTS"
fi

echo "== Tessaly.exe end to end under Wine (fresh prefix, virtual display)"
bash tests/wine/run-e2e.sh build-windows build/tools/cli/tessaly-cli build-windows/e2e

echo "== release downloads: made twice, the same bytes; their files; the Linux tool on its own"
bash tests/release/release_test.sh
