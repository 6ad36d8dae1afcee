#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages that building and testing need and that are missing.
# Usage: install-deps.sh [native] [windows] [wine] [fuzz] [web] [bench]
#        (no argument: everything the tests need; bench only when named)
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(native windows wine fuzz web)

packages=()
for group in "${groups[@]}"; do
  case "$group" in
    native) packages+=(cmake ninja-build g++ googletest libgtest-dev libbenchmark-dev zlib1g-dev python3) ;;
    windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev googletest zip) ;;
    wine) packages+=(wine wine64 xvfb xdotool x11-utils imagemagick fonts-wqy-microhei fonts-dejavu-core) ;;
    fuzz) packages+=(clang libclang-rt-14-dev) ;;
    web)
      # The page's build (emscripten brings clang, lld, binaryen and node), the core's tests under
      # node (GoogleTest built from its sources) and the page's tests in
      # Chromium (npm for puppeteer-core). A Node.js from elsewhere may bring its own npm, which
      # Debian's npm package would conflict with.
      packages+=(cmake ninja-build python3 emscripten nodejs googletest chromium fonts-wqy-microhei)
      command -v npm >/dev/null || packages+=(npm) ;;
    bench) packages+=(hyperfine) ;;
    *) echo "install-deps.sh: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh: missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi
echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
