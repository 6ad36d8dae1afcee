#!/usr/bin/env bash
# Makes a fresh 64-bit Wine prefix at $1 in which dialogs can show Chinese text.
# Usage: scripts/wine-prefix.sh DIR   (then run programs with WINEPREFIX=DIR)
set -euo pipefail
prefix=${1:?usage: wine-prefix.sh DIR}
rm -rf "$prefix"
mkdir -p "$prefix"
export WINEPREFIX=$prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
# Dialog templates ask for "MS Shell Dlg"; Wine's own fonts carry no CJK glyphs.
for face in "MS Shell Dlg" "MS Shell Dlg 2" "Tahoma" "SimSun" "Microsoft YaHei"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
  wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' /v "$face" /d "WenQuanYi Micro Hei" /f >/dev/null 2>&1
done
wineserver -w
