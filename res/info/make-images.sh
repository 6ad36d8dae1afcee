#!/usr/bin/env bash
# Makes the four pictures of the info package with ImageMagick (run once; the JPEGs are committed).
# Only gradients and fixed patterns, no fonts or random seeds, so a rerun gives the same pictures.
set -euo pipefail
cd "$(dirname "$0")"
convert=${CONVERT:-/usr/bin/convert}
common=(-strip -interlace none -sampling-factor 4:2:0 -quality 82)

"$convert" -size 320x120 gradient:'#1d3557-#a8dadc' "${common[@]}" banner.jpg
"$convert" -size 160x160 radial-gradient:'#f1c40f-#7f5a00' "${common[@]}" skyreach.jpg
"$convert" -size 160x160 pattern:checkerboard -fill '#8e44ad' -tint 60 "${common[@]}" vantarra.jpg
"$convert" -size 192x48 gradient:'#e63946-#457b9d' -rotate 90 "${common[@]}" arrow.jpg
ls -l ./*.jpg
