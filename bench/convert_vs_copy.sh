#!/usr/bin/env bash
# Times the whole `tessaly-cli en-to-tc --force SOURCE TARGET` on a 128 MiB save on tmpfs against
# a cp script that makes the same files, with the target present and absent, in alternating
# rounds of hyperfine; prints both ratios and the command's peak memory.
#
# Target present, the cp script makes what the command makes: the history's copy of the target,
# the backup, the temporary file, the new target under another name, renamed over the target,
# and the temporary file deleted. Target absent: the same without the two copies of the target.
# Before each run the target, its backup and the history are put back as they were (not timed):
# the history is empty, there is no earlier backup. The source is random bytes, no whole save:
# the command checks it all the same and converts it after --force, as after a yes.
#
# With SYNC=1 the cp script also flushes each file it makes (`sync FILE`) before its rename, as
# the command does; on tmpfs a flush costs next to nothing but the sync process itself.
#
# Usage: bench/convert_vs_copy.sh [tessaly-cli] [folder on tmpfs]
#        (defaults: build/tools/cli/tessaly-cli, /dev/shm; needs hyperfine: install-deps.sh bench)
#        ROUNDS (default 6) rounds of RUNS (default 5) runs of each; MIB (default 128) the size.
set -euo pipefail
cd "$(dirname "$0")/.."
cli=$(realpath "${1:-build/tools/cli/tessaly-cli}")
dir=$(mktemp -d "${2:-/dev/shm}/tessaly-bench.XXXXXX")
trap 'rm -rf "$dir"' EXIT
rounds=${ROUNDS:-6}
runs=${RUNS:-5}
mib=${MIB:-128}

head -c $((mib << 20)) /dev/urandom >"$dir/en.dat"
head -c $((mib << 20)) /dev/urandom >"$dir/old-tc.dat"
cd "$dir"
# The command's history goes to the same tmpfs, where the cp script puts its copy.
export XDG_STATE_HOME="$dir/state"

sync_file() { [ "${SYNC:-0}" = 1 ] && echo "sync $1 && " || true; }
convert="$cli en-to-tc --force en.dat tc.dat >/dev/null 2>&1"
copy_present="cp tc.dat history/kept.sav && $(sync_file history/kept.sav)"
copy_present+="cp tc.dat tc.dat.bak.new && $(sync_file tc.dat.bak.new)mv tc.dat.bak.new tc.dat.bak && "
copy_absent="cp en.dat tc.dat.qordata && $(sync_file tc.dat.qordata)"
copy_absent+="cp tc.dat.qordata tc.dat.new && $(sync_file tc.dat.new)mv tc.dat.new tc.dat && rm tc.dat.qordata"
copy_present+=$copy_absent
reset="rm -rf state history tc.dat tc.dat.bak && mkdir history"

names=("convert, target present" "cp script, target present" "convert, target absent"
       "cp script, target absent")
commands=("$convert" "$copy_present" "$convert" "$copy_absent")
prepares=("$reset && cp old-tc.dat tc.dat" "$reset && cp old-tc.dat tc.dat" "$reset" "$reset")
for ((round = 0; round < rounds; round++)); do
  args=()
  order=(0 1 2 3)
  ((round % 2)) && order=(3 2 1 0)
  for i in "${order[@]}"; do
    args+=(--prepare "${prepares[$i]}" -n "${names[$i]}" "${commands[$i]}")
  done
  hyperfine --style basic --runs "$runs" --export-json "round$round.json" "${args[@]}" >/dev/null
  echo "round $((round + 1)) of $rounds done" >&2
done

# Peak memory (maximum resident set) of the command, target present.
eval "$reset && cp old-tc.dat tc.dat"
peak_kib=$(python3 - "$cli" <<'PY'
import resource, subprocess, sys
subprocess.run([sys.argv[1], "en-to-tc", "--force", "en.dat", "tc.dat"],
               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
)

python3 - "$rounds" "$mib" "$peak_kib" "${SYNC:-0}" <<'PY'
import json, statistics, sys
rounds, mib, peak_kib, synced = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "1"
times = {}
for r in range(rounds):
    for result in json.load(open(f"round{r}.json"))["results"]:
        times.setdefault(result["command"], []).extend(result["times"])
print(f"{mib} MiB save on tmpfs, {rounds} alternating rounds, {len(next(iter(times.values())))} runs each"
      + (", the cp script flushing each file" if synced else ""))
for name, t in times.items():
    print(f"  {name:28} mean {1000 * statistics.mean(t):7.1f} ms   median {1000 * statistics.median(t):7.1f} ms"
          f"   min {1000 * min(t):7.1f} ms")
for case in ("target present", "target absent"):
    c, p = times[f"convert, {case}"], times[f"cp script, {case}"]
    ratios = {stat.__name__: stat(c) / stat(p) for stat in (statistics.median, statistics.mean, min)}
    # The median is the measure: a run that the machine stalls for reasons of its own moves the
    # mean, not the median.
    print(f"conversion / cp script, {case}: {ratios['median']:.2f} (median)   goal <= 1.2: "
          + ("met" if ratios["median"] <= 1.2 else "MISSED")
          + f"   mean {ratios['mean']:.2f}, min {ratios['min']:.2f}")
bound = (mib + 16) * 1024
print(f"peak memory of the conversion: {peak_kib / 1024:.1f} MiB   goal <= save + 16 MiB = "
      f"{bound / 1024:.0f} MiB: " + ("met" if peak_kib <= bound else "MISSED"))
PY
