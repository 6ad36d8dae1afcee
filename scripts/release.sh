#!/usr/bin/env bash
# Makes the downloads of a release, the same bytes from the same commit:
#   Tessaly-VERSION-win64.zip                 Tessaly.exe, tessaly-cli.exe, tessaly-follow.exe,
#                                             the page and the three readmes
#   tessaly-cli-VERSION-linux-x86_64.tar.gz   a static tessaly-cli, the page and the three readmes
#   Tessaly-VERSION.html                      the page, for any system with a browser
#   SHA256SUMS                                the sums of all three
# VERSION is the CMake project's version. Every time stamp is the commit's time (or
# $SOURCE_DATE_EPOCH when set), entries are sorted and owned by 0:0, so that nothing of the
# machine or the moment of the build gets in.
# Usage: release.sh [--out DIR] [--build-root DIR]
#   --out DIR         where the downloads go (default: dist)
#   --build-root DIR  build in DIR/windows, DIR/linux-static and DIR/web instead of the presets'
#                     folders
set -euo pipefail
cd "$(dirname "$0")/.."

out=dist
build_root=
while [ $# -gt 0 ]; do
  case "$1" in
    --out) out=$2; shift 2 ;;
    --build-root) build_root=$2; shift 2 ;;
    *) echo "usage: release.sh [--out DIR] [--build-root DIR]" >&2; exit 2 ;;
  esac
done

version=$(sed -n 's/^project(Tessaly VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
if [ -z "$version" ]; then
  echo "release.sh: no project version in CMakeLists.txt" >&2
  exit 1
fi
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  if ! SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null); then
    echo "release.sh: not a git checkout: set SOURCE_DATE_EPOCH to the release's time" >&2
    exit 1
  fi
fi
export SOURCE_DATE_EPOCH
# Zip stores local times: the same in every time zone only in UTC.
export TZ=UTC LC_ALL=C

windows_build=${build_root:+$build_root/windows}
linux_build=${build_root:+$build_root/linux-static}
web_build=${build_root:+$build_root/web}
windows_build=${windows_build:-build-windows}
linux_build=${linux_build:-build-linux-static}
web_build=${web_build:-build-web}

bash scripts/install-deps.sh release
jobs=$(nproc)
echo "release.sh: building Tessaly $version for Windows in $windows_build"
# A folder configured before (the test run's Windows build) is built on as it is: nothing is built
# twice, and the tests that run from it meanwhile meet no new configuration.
[ -f "$windows_build/CMakeCache.txt" ] || cmake --preset windows -G Ninja -B "$windows_build" >/dev/null
cmake --build "$windows_build" -j "$jobs" --target Tessaly tessaly-cli tessaly-follow
echo "release.sh: building the static tessaly-cli for Linux in $linux_build"
[ -f "$linux_build/CMakeCache.txt" ] || cmake --preset linux-static -G Ninja -B "$linux_build" >/dev/null
cmake --build "$linux_build" -j "$jobs" --target tessaly-cli
echo "release.sh: building the page in $web_build"
# Debian's emscripten finds its own node modules only there.
NODE_PATH=/usr/share/nodejs cmake --preset web -G Ninja -B "$web_build" >/dev/null
NODE_PATH=/usr/share/nodejs cmake --build "$web_build" -j "$jobs" --target tessaly_web_page

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$out"
out=$(cd "$out" && pwd)

# Writes a readme with the version filled in; "crlf" adds Windows line ends and the UTF-8 byte
# order mark that older Notepads need to tell UTF-8.
readme() {  # SOURCE DEST [crlf]
  if [ "${3:-}" = crlf ]; then
    { printf '\357\273\277'; sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$1"; } >"$2"
  else
    sed -e "s/@VERSION@/$version/g" "$1" >"$2"
  fi
}

# The page: one file that a browser opens from disk, beside the archives and inside both.
page_name=Tessaly-$version.html
cp "$web_build/web/Tessaly.html" "$stage/$page_name"
chmod 0644 "$stage/$page_name"
touch -d "@$SOURCE_DATE_EPOCH" "$stage/$page_name"
rm -f "$out/$page_name"
cp -p "$stage/$page_name" "$out/$page_name"

# The Windows zip: flat, as Explorer's "Extract All" puts it in a folder of its own anyway.
zip_name=Tessaly-$version-win64.zip
win=$stage/win
mkdir -p "$win"
cp "$windows_build/app/Tessaly.exe" "$win/Tessaly.exe"
cp "$windows_build/tools/cli/tessaly-cli.exe" "$win/tessaly-cli.exe"
cp "$windows_build/tools/cli/tessaly-follow.exe" "$win/tessaly-follow.exe"
readme release/README-en.txt "$win/README-en.txt" crlf
readme release/README-zh.txt "$win/README-zh.txt" crlf
readme release/README-zh-Hant.txt "$win/README-zh-Hant.txt" crlf
cp -p "$stage/$page_name" "$win/$page_name"
chmod 0755 "$win"/*.exe
chmod 0644 "$win"/*.txt
touch -d "@$SOURCE_DATE_EPOCH" "$win"/*
rm -f "$out/$zip_name"
(cd "$win" && zip -q -X -9 "$out/$zip_name" README-en.txt README-zh-Hant.txt README-zh.txt \
  "$page_name" Tessaly.exe tessaly-cli.exe tessaly-follow.exe)

# The Linux tarball: one folder, so that unpacking it puts nothing else beside the player's files.
tar_name=tessaly-cli-$version-linux-x86_64.tar.gz
folder=tessaly-cli-$version-linux-x86_64
linux=$stage/linux
mkdir -p "$linux/$folder"
cp "$linux_build/tools/cli/tessaly-cli" "$linux/$folder/tessaly-cli"
readme release/README-en.txt "$linux/$folder/README-en.txt"
readme release/README-zh.txt "$linux/$folder/README-zh.txt"
readme release/README-zh-Hant.txt "$linux/$folder/README-zh-Hant.txt"
cp -p "$stage/$page_name" "$linux/$folder/$page_name"
chmod 0755 "$linux/$folder" "$linux/$folder/tessaly-cli"
chmod 0644 "$linux/$folder"/*.txt "$linux/$folder/$page_name"
tar --sort=name --format=ustar --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    -C "$linux" -cf - "$folder" | gzip -n -9 >"$out/$tar_name"

(cd "$out" && sha256sum "$zip_name" "$tar_name" "$page_name" >SHA256SUMS)
echo "release.sh: made in $out:"
(cd "$out" && ls -l "$zip_name" "$tar_name" "$page_name" SHA256SUMS)
