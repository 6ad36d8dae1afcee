#!/usr/bin/env bash
# Runs the tests. With no argument, every test: the native suite, the same suite under ASan and
# UBSan, the browser page (its core under node, the page end to end in Chromium), a short run of
# each fuzzer, the Windows build with its suite under Wine, Tessaly.exe end to end under Wine, and
# the release downloads. `quick`: the native build and the native suite only.
# The full run's stages run two at a time, each as soon as what it needs is built;
# each stage's output goes to build-logs/STAGE.log and is shown when the stage ends. At the end it
# prints how long each stage took.
# Usage: test.sh [quick]
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  "") quick=0 ;;
  quick) quick=1 ;;
  *) echo "usage: test.sh [quick]" >&2; exit 2 ;;
esac

begin=$(date +%s)
jobs=$(nproc)
logs=$PWD/build-logs
rm -rf "$logs"
mkdir -p "$logs"

stage_packages() {
  if [ "$quick" = 1 ]; then bash scripts/install-deps.sh native; else bash scripts/install-deps.sh; fi
}

# The native tessaly-pkg first, as the Windows build needs it: that build need not wait for the rest.
stage_host_tools() {
  cmake --preset default -G Ninja >/dev/null
  cmake --build --preset default -j "$jobs" --target tessaly-pkg
}

stage_native_build() {
  cmake --preset default -G Ninja >/dev/null
  cmake --build --preset default -j "$jobs"
}

stage_native_tests() {
  ctest --preset default -j "$jobs"
}

stage_web() {
  # Debian's emscripten finds its own node modules only there.
  export NODE_PATH=/usr/share/nodejs
  cmake --preset web -G Ninja >/dev/null
  cmake --build --preset web -j "$jobs"
  ctest --preset web -j "$jobs"
  (cd web/tests && npm ci --no-audit --no-fund)
  # The page's conversions are compared with what the native tessaly-cli writes.
  TESSALY_PAGE=build-web/web/Tessaly.html TESSALY_CLI=build/tools/cli/tessaly-cli \
    TESSALY_WEB_E2E_OUT=build-web/e2e node --test web/tests/page.test.js
}

stage_asan() {
  cmake --preset asan -G Ninja >/dev/null
  cmake --build --preset asan -j "$jobs"
  ctest --preset asan -j "$jobs"
}

stage_fuzz() {
  cmake --preset fuzz -G Ninja >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  bash scripts/fuzz.sh 25
}

stage_windows_build() {
  # Built as on a machine without Wine, and writing nothing outside its folder; the info package
  # is packed by the native build's tessaly-pkg.
  bash tests/sealed_build.sh bash -c "cmake --preset windows -G Ninja \
    -DTESSALY_HOST_PKG='$PWD/build/tools/pkg/tessaly-pkg' >/dev/null &&
    cmake --build --preset windows -j $jobs"
  cmp build/res/tessaly-info.pkg build-windows/res/tessaly-info.pkg
  # Wine prefixes (drive_c) hold Wine's own programs, CMakeFiles the compiler probes.
  mapfile -t exes < <(find build-windows -name '*.exe' -not -path '*/CMakeFiles/*' \
    -not -path '*/drive_c/*' | sort)
  bash scripts/check-windows-binary.sh "${exes[@]}"
}

stage_windows_tests() {
  # A fresh prefix for every run; the windows test preset points WINEPREFIX at it.
  local prefix="$PWD/build-windows/wine-prefix"
  bash scripts/wine-prefix.sh "$prefix"
  # One wineserver for the whole run: a test started while an idle server is shutting down can
  # fail at once, with no output. Wine's own services are started here, away from ctest's pipes,
  # which a service that outlives the test would otherwise hold open.
  WINEPREFIX="$prefix" wineserver -p
  # Written out now: the trap runs after the function, where its locals are gone.
  trap "WINEPREFIX='$prefix' wineserver -k 2>/dev/null || true" EXIT
  WINEPREFIX="$prefix" WINEDEBUG=-all wine cmd /c exit </dev/null >/dev/null 2>&1
  # Programs that Wine failed to start are started again (scripts/wine-run.sh); say so at the end.
  export TESSALY_WINE_RESTARTS="$PWD/build-windows/wine-restarts.log"
  rm -f "$TESSALY_WINE_RESTARTS"
  ctest --preset windows -j "$jobs"
  if [ -s "$TESSALY_WINE_RESTARTS" ]; then
    echo "Wine failed to start a program and it was started again:"
    cat "$TESSALY_WINE_RESTARTS"
  fi
}

stage_e2e() {
  bash tests/wine/run-e2e.sh build-windows build/tools/cli/tessaly-cli build-windows/e2e
}

stage_release() {
  bash tests/release/release_test.sh
}

# The stages: name, the stages it needs, what it does. The first ready one in this order runs
# next: the longest chains first. The sanitizers and fuzzers wait for the native build, so that the
# native tests come early and a broken build stops the run there.
stages=(
  "host_tools||the native tessaly-pkg, which packs the Windows build's info package"
  "windows_build|host_tools|Windows build (no Wine, nothing outside it): imports and hardening of every exe"
  "native_build|host_tools|native build"
  "native_tests|native_build|native tests"
  "windows_tests|windows_build|the Windows tests under Wine"
  "release|windows_build|release downloads: made twice, the same bytes; their files; the Linux tool on its own"
  "asan|native_build|tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  "e2e|windows_build native_build|Tessaly.exe end to end under Wine (fresh prefix, virtual display)"
  "web|native_build|the browser page: its core in WebAssembly under node, then the page in Chromium"
  "fuzz|native_build|fuzzers: replay the corpora, then fuzz each for a short time"
)

# Prints seconds as minutes and seconds.
duration() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

# Prints a line, or a stage's whole log, without mixing it into another stage's.
say() { { flock 9; cat; } 9>"$logs/.print-lock"; }

# Runs one stage with its output in its log, records its time and marks it done or failed.
run_stage() {  # NAME TITLE
  local name=$1 title=$2 start end rc=0
  echo "-- started: $title" | say
  start=$(date +%s)
  ("stage_$name") </dev/null >"$logs/$name.log" 2>&1 &
  wait $! || rc=$?
  end=$(date +%s)
  echo "$name $((end - start)) $rc" >>"$logs/times"
  { echo "== $title"; cat "$logs/$name.log"
    if [ "$rc" -eq 0 ]; then echo "-- $name passed in $(duration $((end - start)))"
    else echo "-- $name FAILED (exit $rc) after $(duration $((end - start)))"; fi; } | say
  if [ "$rc" -eq 0 ]; then touch "$logs/$name.done"; else touch "$logs/$name.failed"; fi
}

# Takes the first stage whose needs are done, until none is left; a stage whose needs failed is
# skipped. Two of these run side by side.
worker() {
  local entry name needs title need state took waiting
  while :; do
    took=0 waiting=0
    for entry in "${stages[@]}"; do
      IFS='|' read -r name needs title <<<"$entry"
      [ ! -e "$logs/$name.claimed" ] || continue
      state=ready
      for need in $needs; do
        if [ -e "$logs/$need.failed" ] || [ -e "$logs/$need.skipped" ]; then
          state=skip
        elif [ ! -e "$logs/$need.done" ] && [ "$state" = ready ]; then
          state=wait
        fi
      done
      if [ "$state" = wait ]; then waiting=1; continue; fi
      # Whichever worker makes the folder first takes the stage.
      mkdir "$logs/$name.claimed" 2>/dev/null || continue
      if [ "$state" = skip ]; then
        touch "$logs/$name.skipped"
        echo "-- skipped, as what it needs failed: $title" | say
      else
        run_stage "$name" "$title"
      fi
      took=1
      break
    done
    [ "$took" = 1 ] && continue
    [ "$waiting" = 1 ] || return 0
    sleep 2
  done
}

run_stage packages "the packages the tests need"
if [ ! -e "$logs/packages.done" ]; then
  :
elif [ "$quick" = 1 ]; then
  run_stage native_build "native build"
  if [ -e "$logs/native_build.done" ]; then
    run_stage native_tests "native tests"
  fi
else
  worker &
  other=$!
  worker
  wait "$other"
fi

echo "== how long each stage took"
failed=0
while read -r name seconds rc; do
  printf '  %-14s %6s  %s\n' "$name" "$(duration "$seconds")" "$([ "$rc" -eq 0 ] && echo passed || echo FAILED)"
  [ "$rc" -eq 0 ] || failed=1
done <"$logs/times"
for entry in "${stages[@]}"; do
  name=${entry%%|*}
  if [ -e "$logs/$name.skipped" ]; then printf '  %-14s %6s  skipped\n' "$name" -; failed=1; fi
done
printf '  %-14s %6s\n' total "$(duration $(($(date +%s) - begin)))"
if [ "$failed" -ne 0 ]; then
  echo "test.sh: FAILED; the logs are in build-logs/"
  exit 1
fi
echo "test.sh: all passed"
