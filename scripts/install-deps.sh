#!/usr/bin/env bash
# Installs, with apt-get, the Debian packages of the named groups that are missing, and says for
# what each is needed.
# Usage: install-deps.sh GROUP...   (no group: everything the full test run needs)
#   build    compilers and tools that build tessaly-cli and tessaly-pkg for this machine
#   native   build, plus GoogleTest and Google Benchmark: the native tests and benchmarks
#   windows  build, plus mingw-w64: the Windows programs (tessaly-pkg for this machine packs
#            their info package)
#   wine     Wine, a virtual X display and screenshots: the Windows programs run and tested
#   fuzz     clang and libFuzzer
#   web      emscripten: the browser page and its core's tests under node
#   browser  Chromium and npm: the page's tests in a browser
#   release  windows, plus zip: the release downloads
#   bench    hyperfine, for bench/convert_vs_copy.sh (never by default)
set -euo pipefail

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(native windows wine fuzz web browser release)

# Prints the packages of a group, then its purpose, one line each.
group_packages() {
  case "$1" in
    # libyaml (its static archive too, for the static tessaly-cli) and nlohmann's JSON read the
    # Linux launchers' files.
    build) echo "cmake ninja-build g++ zlib1g-dev python3 libyaml-dev nlohmann-json3-dev"
      echo "the build machine's compiler and build tools" ;;
    # PyYAML writes the test homes' launcher files as Lutris and Bottles write them.
    native) echo "$(group_packages build | head -n1) googletest libgtest-dev libbenchmark-dev python3-yaml"
      echo "the native build, its tests and benchmarks" ;;
    windows)
      echo "$(group_packages build | head -n1) g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev googletest"
      echo "the Windows cross build (mingw-w64)" ;;
    # locales: the definitions from which the end-to-end tests make the locales (zh_TW.UTF-8...)
    # whose display language Wine gives the window.
    wine) echo "wine wine64 xvfb xdotool x11-utils imagemagick fonts-wqy-microhei fonts-dejavu-core locales"
      echo "Wine, a virtual display and screenshots, to run Tessaly.exe" ;;
    fuzz) echo "$(group_packages build | head -n1) clang libclang-rt-14-dev"
      echo "the fuzzers (clang, libFuzzer)" ;;
    # Debian's emscripten brings clang, lld, binaryen and node; GoogleTest is built from its
    # sources for the core's tests under node.
    web) echo "cmake ninja-build python3 emscripten nodejs googletest"
      echo "the browser page (emscripten)" ;;
    # A Node.js from elsewhere may bring its own npm, which Debian's npm package would conflict with.
    browser) echo "chromium fonts-wqy-microhei$(command -v npm >/dev/null || echo " npm")"
      echo "the page's tests in Chromium (puppeteer-core from npm)" ;;
    release) echo "$(group_packages windows | head -n1) $(group_packages web | head -n1) zip"
      echo "the release downloads (the Windows cross build, the page, zip)" ;;
    bench) echo "hyperfine"
      echo "the command-line benchmark" ;;
    *) return 1 ;;
  esac
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

missing=()
for group in "${groups[@]}"; do
  if ! lines=$(group_packages "$group"); then
    echo "install-deps.sh: unknown group '$group'" >&2
    exit 2
  fi
  mapfile -t lines <<<"$lines"
  needed=()
  for p in ${lines[0]}; do
    installed "$p" || [[ " ${missing[*]} " == *" $p "* ]] || needed+=("$p")
  done
  if [ ${#needed[@]} -gt 0 ]; then
    echo "install-deps.sh: for ${lines[1]}: ${needed[*]}"
    missing+=("${needed[@]}")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps.sh: missing packages: ${missing[*]}; run as root to install them" >&2
  exit 1
fi
echo "install-deps.sh: installing ${#missing[@]} packages with apt-get"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
