#!/usr/bin/env bash
# Shows that the Windows tessaly-pkg packs the same bytes as the build machine's, which packed
# the package that Tessaly.exe embeds.
# Usage: pkg_same_bytes_test.sh RUNNER WINDOWS_PKG EMBEDDED_PACKAGE OUTPUT INFO_TEXT... IMAGE...
set -euo pipefail
runner=$1 pkg=$2 embedded=$3 out=$4
shift 4
rm -f "$out"
"$runner" "$pkg" pack "$out" "$@"
cmp "$embedded" "$out" || { echo "the Windows tessaly-pkg packs other bytes than $embedded"; exit 1; }
