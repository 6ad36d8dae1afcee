#!/usr/bin/env bash
# Times the whole conversion command on a 128 MiB save on tmpfs against copying that file twice
# with cp, and prints the ratio of the mean times with its goal.
# Usage: bench/convert_vs_copy.sh [tessaly-cli] [folder on tmpfs]
#        (defaults: build/tools/cli/tessaly-cli, /dev/shm; needs hyperfine: install-deps.sh bench)
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/tools/cli/tessaly-cli}")
dir=$(mktemp -d "${2:-/dev/shm}/tessaly-bench.XXXXXX")
trap 'rm -rf "$dir"' EXIT

head -c $((128 << 20)) /dev/urandom >"$dir/en.dat"
cp "$dir/en.dat" "$dir/tc.dat"
cd "$dir"
hyperfine --warmup 3 --runs 20 --export-json times.json \
  -n convert "$cli en-to-tc en.dat tc.dat" \
  -n "cp twice" "cp en.dat copy1 && cp en.dat copy2"
python3 - <<'PY'
import json
times = {r["command"]: r for r in json.load(open("times.json"))["results"]}
for stat in ("mean", "median"):
    ratio = times["convert"][stat] / times["cp twice"][stat]
    verdict = "met" if ratio <= 1.3 else "MISSED"
    print(f"conversion / cp twice ({stat}): {ratio:.2f}   goal <= 1.3: {verdict}")
PY
