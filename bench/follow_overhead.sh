#!/usr/bin/env bash
# How long `tessaly-cli follow` keeps the game waiting when there is nothing to convert: a home
# with 200 Steam apps' Proton prefixes (two of them the game's editions, app 1001 EN and 1002 TC,
# the others other games), timed with hyperfine against starting the game without follow, and its
# CPU time (user and system) against a shell script that globs the same prefixes for the two
# saves and stats what it finds. Goals: at most 50 ms added; CPU time at most half the script's.
#
# Three starts with nothing to convert, after one conversion that made the saves' common point:
#   in step, tc    follow tc, neither save changed since (told without reading them);
#   in step, en    follow en, the same from the other side;
#   no other save  follow en with the TC save gone (only the search).
# The "game" is /bin/true; follow hands its process over to it as it would to the game.
#
# Usage: bench/follow_overhead.sh [tessaly-cli] [parent folder]
#        (defaults: build/tools/cli/tessaly-cli, $TMPDIR or /tmp; needs hyperfine:
#        install-deps.sh bench) RUNS (default 100) runs of each; MIB (default 1) the saves' size.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
cli=$(realpath "${1:-build/tools/cli/tessaly-cli}")
dir=$(mktemp -d "${2:-${TMPDIR:-/tmp}}/tessaly-follow-bench.XXXXXX")
trap 'rm -rf "$dir"' EXIT
runs=${RUNS:-100}
mib=${MIB:-1}

export HOME="$dir/home" XDG_STATE_HOME="$dir/state"
steam="$HOME/.local/share/Steam"
# Steam's link beside its folder, as the native install makes it.
mkdir -p "$HOME/.steam" "$steam/steamapps/compatdata"
ln -s "$steam" "$HOME/.steam/steam"
for ((app = 1001; app <= 1200; app++)); do
  docs="$steam/steamapps/compatdata/$app/pfx/drive_c/users/steamuser/Documents"
  mkdir -p "$docs" "$steam/steamapps/compatdata/$app/pfx/drive_c/users/Public/Documents"
  ((app % 3)) || mkdir -p "$docs/My Games/Game $app"
done
compat="$steam/steamapps/compatdata"
en="$compat/1001/pfx/drive_c/users/steamuser/Documents/Morkessa/Skyreach/Savedata/save.dat"
tc="$compat/1002/pfx/drive_c/users/steamuser/Documents/Morkessa/Vantarra TC/Savedata/save.dat"
mkdir -p "$(dirname "$en")" "$(dirname "$tc")"
python3 - "$repo/tests/vectors" "$en" "$((mib << 20))" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
from make_codec_vectors import EN, encode, middle
open(sys.argv[2], "wb").write(encode(middle(int(sys.argv[3])), EN))
PY
touch -d '-1 hour' "$en"
# The conversion that the "written back" start must not undo.
"$cli" follow tc -- /bin/true
grep -q "converted the EN save" "$XDG_STATE_HOME/tessaly/follow.log" ||
  { echo "follow did not convert the EN save:" >&2; cat "$XDG_STATE_HOME/tessaly/follow.log" >&2; exit 1; }

# The shell's way to find the two saves, as a launch script would: the yardstick of CPU time.
cat >"$dir/glob.sh" <<GLOB
compat='$compat'
for f in "\$compat"/*/pfx/drive_c/users/*/Documents/Morkessa/*/Savedata/save.dat; do [ -f "\$f" ] && stat -c '%s %Y' "\$f"; done
for f in "\$compat"/*/pfx/drive_c/users/*/"My Documents"/Morkessa/*/Savedata/save.dat; do [ -f "\$f" ] && stat -c '%s %Y' "\$f"; done
exec /bin/true
GLOB
[ "$(sh "$dir/glob.sh" | wc -l)" -eq 2 ] || { echo "the shell script did not find the two saves" >&2; exit 1; }

hyperfine -N --style basic --warmup 5 --runs "$runs" --export-json "$dir/present.json" \
  -n "game alone" "/bin/true" \
  -n "shell globs" "sh $dir/glob.sh" \
  -n "in step, tc" "$cli follow tc -- /bin/true" \
  -n "in step, en" "$cli follow en -- /bin/true" >/dev/null
mv "$tc" "$tc.aside"
hyperfine -N --style basic --warmup 5 --runs "$runs" --export-json "$dir/absent.json" \
  -n "no other save" "$cli follow en -- /bin/true" >/dev/null
mv "$tc.aside" "$tc"

# Each start did what its name says (the log's lines, the older half included).
log=$(cat "$XDG_STATE_HOME"/tessaly/follow.log*)
for said in "hold the same progress as when they were last converted" "no save of the Traditional"; do
  grep -q "$said" <<<"$log" || { echo "no start said '$said'" >&2; exit 1; }
done
if grep -q "converted the TC save" <<<"$log"; then echo "follow converted back" >&2; exit 1; fi
python3 - "$dir/present.json" "$dir/absent.json" <<'PY'
import json, sys
results = []
for path in sys.argv[1:]:
    results += json.load(open(path))["results"]
alone = next(r for r in results if r["command"] == "game alone")
script = next(r for r in results if r["command"] == "shell globs")
script_cpu = script["user"] + script["system"]
print(f"{'start':<16}{'median ms':>10}{'mean ms':>10}{'added, median':>15}{'added, mean':>13}"
      f"{'CPU ms':>9}{'/ script':>10}")
worst, worst_ratio = 0.0, 0.0
for r in results:
    added = (r["median"] - alone["median"]) * 1000
    added_mean = (r["mean"] - alone["mean"]) * 1000
    cpu = r["user"] + r["system"]
    if r is not alone and r is not script:
        worst = max(worst, added)
        worst_ratio = max(worst_ratio, cpu / script_cpu)
    print(f"{r['command']:<16}{r['median'] * 1000:>10.2f}{r['mean'] * 1000:>10.2f}"
          f"{added:>15.2f}{added_mean:>13.2f}{cpu * 1000:>9.2f}{cpu / script_cpu:>10.2f}")
print(f"most added (median): {worst:.2f} ms; goal at most 50 ms: {'met' if worst <= 50 else 'MISSED'}")
print(f"most CPU time against the shell script: {worst_ratio:.2f}; goal at most 0.5: "
      f"{'met' if worst_ratio <= 0.5 else 'MISSED'}")
PY
