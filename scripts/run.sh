#!/usr/bin/env bash
# Builds Tessaly.exe and starts it under Wine. With no X display, it runs in a virtual one (Xvfb),
# writes a screenshot of the main window to build-windows/tessaly-run.png and closes again.
# With arguments, builds and runs the command-line tool instead: scripts/run.sh en-to-tc A B
# scripts/run.sh web builds the browser page and prints where it is.
# Each builds only what it runs (no tests, no benchmarks) and installs only what that needs.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = web ]; then
  bash scripts/install-deps.sh web
  cmake --preset web -G Ninja >/dev/null
  cmake --build --preset web -j "$(nproc)" --target tessaly_web_page
  echo "The page is built; open it in a browser (it works from disk, offline):"
  echo "  file://$PWD/build-web/web/Tessaly.html"
  exit 0
fi

if [ $# -gt 0 ]; then
  bash scripts/install-deps.sh native
  cmake --preset default -G Ninja >/dev/null
  cmake --build --preset default -j "$(nproc)" --target tessaly-cli
  exec ./build/tools/cli/tessaly-cli "$@"
fi

bash scripts/install-deps.sh windows wine
cmake --preset windows -G Ninja >/dev/null
# The program, and the driver that shows its window for the screenshot.
cmake --build --preset windows -j "$(nproc)" --target Tessaly tessaly-e2e-driver

# A prefix kept beside the build, made once.
export WINEPREFIX=$PWD/build-windows/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || bash scripts/wine-prefix.sh "$WINEPREFIX"
exe=$(winepath -w build-windows/app/Tessaly.exe 2>/dev/null)

if [ -n "${DISPLAY:-}" ]; then
  exec wine "$exe"
fi

work=$(mktemp -d /tmp/tessaly-run.XXXXXX)
xvfb_pid=
cleanup() {
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# No window manager in Xvfb: Wine draws the frames and captions itself.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
# The programs below must meet a new Wine session, one that uses the virtual display.
wineserver -w
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")

driver=build-windows/tests/wine/tessaly-e2e-driver.exe
wine "$driver" show "$exe" >"$work/geometry"
read -r x y w h < <(tr -d '\r' <"$work/geometry")
sleep 1
import -window root -crop "${w}x${h}+${x}+${y}" +repage build-windows/tessaly-run.png
wine "$driver" close
wineserver -w
echo "Tessaly.exe ran in a virtual display; screenshot: build-windows/tessaly-run.png"
