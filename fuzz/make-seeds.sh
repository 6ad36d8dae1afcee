#!/usr/bin/env bash
# Makes the fuzzers' seed corpora from the shipped package of a default build (run once; the
# seeds are committed). Crashes that the fuzzers find are kept beside them as regression cases.
set -euo pipefail
cd "$(dirname "$0")/.."
pkg=build/tools/pkg/tessaly-pkg
shipped=build/res/tessaly-info.pkg
[ -x "$pkg" ] && [ -f "$shipped" ] || { echo "build the default preset first" >&2; exit 1; }
mkdir -p fuzz/corpus/entry_header fuzz/corpus/package fuzz/corpus/info_text

cp "$shipped" fuzz/corpus/package/shipped.pkg
"$pkg" pack fuzz/corpus/package/stored.pkg --stored res/info/arrow.jpg build/res/dlluse.txt
"$pkg" pack fuzz/corpus/package/folder.pkg --folder 'info\' build/res/dlluse.txt
cp build/res/dlluse.txt fuzz/corpus/info_text/dlluse.txt

# Each compressed header of the shipped package, cut at its entry's data.
"$pkg" list "$shipped" --json | python3 -c '
import json, sys
entries = json.load(sys.stdin)
data = open(sys.argv[1], "rb").read()
for e in entries:
    start, end = e["header_offset"], e["data_offset"]
    open("fuzz/corpus/entry_header/" + e["name"] + ".header", "wb").write(data[start:end])
' "$shipped"
ls -l fuzz/corpus/*
