#!/usr/bin/env bash
# Runs a Windows program under Wine: the build's and the tests' way to start the programs it makes.
# Now and then, under load, Wine fails to start a program: it exits at once with an error and
# prints nothing, so the program never ran. Such a run is started again, twice at most, and each
# restart is noted on stderr and appended to the file $TESSALY_WINE_RESTARTS names, if set, for the
# end of the test run to report. A run that succeeded or printed anything is never repeated: a
# program that ran prints at least its test runner's first line, or why it failed.
# WINEPREFIX must name the caller's own prefix: without it Wine would make and use ~/.wine.
# Usage: WINEPREFIX=DIR scripts/wine-run.sh PROGRAM.exe [ARG...]
set -uo pipefail
if [ -z "${WINEPREFIX:-}" ]; then
  echo "wine-run.sh: WINEPREFIX is not set; run the tests in a prefix of their own" \
    "(ctest --preset windows sets it)" >&2
  exit 2
fi
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2 3; do
  wine "$@" >"$out" 2>"$err"
  rc=$?
  cat "$out"
  cat "$err" >&2
  if [ "$rc" -eq 0 ] || [ -s "$out" ] || [ -s "$err" ] || [ "$attempt" -eq 3 ]; then
    exit "$rc"
  fi
  note="$(date -u +%FT%TZ) wine exited with $rc having printed nothing (attempt $attempt): $*"
  echo "$note" >&2
  if [ -n "${TESSALY_WINE_RESTARTS:-}" ]; then
    echo "$note" >>"$TESSALY_WINE_RESTARTS"
  fi
done
