#!/usr/bin/env bash
# Speed of the WebAssembly SIMD128 passes under node against the native SSE4.1 passes on this
# machine: the same program (bench/pass_speed.cpp) built by both presets, run alternately, the
# faster of two runs each; prints GB/s and the ratio of each pass with its goal.
# Usage: bench/wasm_vs_native.sh   (builds what it needs with the default and web presets)
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emscripten finds its own node modules only there.
export NODE_PATH=/usr/share/nodejs

cmake --preset default -G Ninja >/dev/null
cmake --build --preset default --target tessaly_pass_speed >/dev/null
cmake --preset web -G Ninja >/dev/null
cmake --build --preset web --target tessaly_pass_speed >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in 1 2; do
  build/bench/tessaly_pass_speed sse4.1 >"$out/native.$run"
  node build-web/bench/tessaly_pass_speed.js simd128 >"$out/wasm.$run"
done
python3 - "$out" <<'PY'
import sys, pathlib
best = {}  # (implementation, pass, length) -> GB/s, in the order measured
for path in sorted(pathlib.Path(sys.argv[1]).iterdir()):
    for line in path.read_text().split("\n"):
        if line:
            codec, name, length, speed = line.split()
            key = (codec, name, int(length))
            best[key] = max(best.get(key, 0.0), float(speed))
print(f"{'pass':<10} {'length':>9} {'sse4.1 GB/s':>12} {'simd128 GB/s':>13} {'ratio':>6}")
for (codec, name, length), native in best.items():
    if codec != "sse4.1":
        continue
    wasm = best[("simd128", name, length)]
    ratio = wasm / native
    verdict = "met" if ratio >= 0.5 else "MISSED"
    print(f"{name:<10} {length >> 20:>6} MiB {native:>12.2f} {wasm:>13.2f} {ratio:>6.2f}"
          f"   goal >= 0.5: {verdict}")
PY
