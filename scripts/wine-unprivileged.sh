#!/usr/bin/env bash
# Runs a Windows program under Wine in a fresh prefix of its own at DIR/prefix, as the user nobody
# when called by root: Wine run by root writes through read-only attributes, which some tests need
# to meet. The program is copied into DIR, so the user needs no access to the build tree.
# Usage: scripts/wine-unprivileged.sh DIR EXE [ARG...]
set -euo pipefail
dir=${1:?usage: wine-unprivileged.sh DIR EXE [ARG...]}
exe=${2:?usage: wine-unprivileged.sh DIR EXE [ARG...]}
shift 2
scripts=$(cd "$(dirname "$0")" && pwd)

rm -rf "$dir"
mkdir -p "$dir"
cp "$exe" "$scripts/wine-prefix.sh" "$dir/"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$dir"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --
    env USER=nobody LOGNAME=nobody)
fi
"${as_user[@]}" env HOME="$dir" bash "$dir/wine-prefix.sh" "$dir/prefix"
"${as_user[@]}" env HOME="$dir" WINEPREFIX="$dir/prefix" WINEDEBUG=-all \
  wine "$dir/$(basename "$exe")" "$@"
