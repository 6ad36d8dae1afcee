#!/usr/bin/env bash
# Replays each fuzzer's corpus, then fuzzes it for SECONDS (default 25). Needs the fuzz preset
# built. A crash found is written into the fuzzer's corpus folder, where later replays run it.
# Memory is limited too: one allocation above malloc_limit_mb, or the process above rss_limit_mb,
# fails the fuzzer, so an input that makes a reader balloon is found like a crash.
# Usage: fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-25}
limits=(-malloc_limit_mb=64 -rss_limit_mb=1024)

for name in entry_header package info_text launcher_json launcher_yaml; do
  fuzzer=build-fuzz/fuzz/tessaly_fuzz_$name
  corpus=fuzz/corpus/$name
  work=build-fuzz/fuzz/work/$name
  case $name in
    info_text) dict=fuzz/info_text.dict; max_len=16384 ;;
    launcher_json) dict=fuzz/launcher_json.dict; max_len=16384 ;;
    launcher_yaml) dict=fuzz/launcher_yaml.dict; max_len=16384 ;;
    package) dict=fuzz/package.dict; max_len=16384 ;;
    *) dict=fuzz/package.dict; max_len=4200 ;;
  esac
  mkdir -p "$work"
  "$fuzzer" "${limits[@]}" "$corpus"/* 2>"$work.replay.log" ||
    { tail -n 60 "$work.replay.log" >&2; echo "fuzz.sh: $name fails on its corpus" >&2; exit 1; }
  echo "-- $name: $(grep -c '^Executed' "$work.replay.log") corpus inputs ran clean"
  echo "-- $name: fuzzing for ${seconds}s"
  "$fuzzer" "$work" "$corpus" -dict="$dict" -max_len="$max_len" -max_total_time="$seconds" \
    -timeout=10 "${limits[@]}" -artifact_prefix="$corpus/" -print_final_stats=1 \
    2>"$work.log" || { tail -n 60 "$work.log" >&2; echo "fuzz.sh: $name failed; see $work.log" >&2; exit 1; }
  grep -E '^(stat::number_of_executed_units|Done)' "$work.log" || true
done
