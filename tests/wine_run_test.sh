#!/usr/bin/env bash
# Shows that scripts/wine-run.sh starts a program again only when Wine printed nothing and failed,
# at most twice, notes each restart, and passes the program's output and exit code through; and
# that it refuses to start Wine without a prefix of the caller's.
# A stand-in for wine on PATH fails silently a given number of times, then runs its arguments.
# Usage: wine_run_test.sh WINE_RUN_SCRIPT
set -euo pipefail
script=${1:?usage: wine_run_test.sh WINE_RUN_SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/wine" <<'FAKE'
#!/usr/bin/env bash
# Each start counts; the first $SILENT_FAILURES end at once with code 5 and no output.
n=$(($(cat "$STARTS" 2>/dev/null || echo 0) + 1))
echo "$n" >"$STARTS"
if [ "$n" -le "$SILENT_FAILURES" ]; then exit 5; fi
exec "$@"
FAKE
chmod +x "$work/wine"

failed=0
# case: silent failures before the program runs, the program's command, then the expected
# exit code, stdout, stderr (without restart notes), starts and restart notes.
check() {
  local name=$1 silent=$2 cmd=$3 want_rc=$4 want_out=$5 want_err=$6 want_starts=$7 want_notes=$8
  local rc=0 notes
  rm -f "$work/starts" "$work/restarts"
  PATH="$work:$PATH" STARTS="$work/starts" SILENT_FAILURES=$silent WINEPREFIX="$work/prefix" \
    TESSALY_WINE_RESTARTS="$work/restarts" \
    bash "$script" bash -c "$cmd" >"$work/out" 2>"$work/err" || rc=$?
  notes=$( (grep -c 'printed nothing' "$work/restarts" 2>/dev/null) || true)
  local got_err
  got_err=$(grep -v 'printed nothing' "$work/err" || true)
  if [ "$rc" != "$want_rc" ] || [ "$(cat "$work/out")" != "$want_out" ] ||
    [ "$got_err" != "$want_err" ] || [ "$(cat "$work/starts")" != "$want_starts" ] ||
    [ "${notes:-0}" != "$want_notes" ]; then
    echo "$name: rc $rc, stdout '$(cat "$work/out")', stderr '$got_err'," \
      "starts $(cat "$work/starts"), notes ${notes:-0}"
    failed=1
  fi
}
#     name                         silent  command                      rc out   err  starts notes
check "runs once when it succeeds" 0 "echo ok" 0 ok "" 1 0
check "a failure that speaks"      0 "echo why >&2; exit 3" 3 "" why 1 0
check "a silent success"           0 "true" 0 "" "" 1 0
check "two silent start failures"  2 "echo ok" 0 ok "" 3 2
check "gives up after three"       3 "echo ok" 5 "" "" 3 2
check "a program failing silently" 0 "exit 4" 4 "" "" 3 2

# Without a prefix of its own Wine would use the home folder's ~/.wine: refused, wine never started.
rm -f "$work/starts"
rc=0
(unset WINEPREFIX; PATH="$work:$PATH" STARTS="$work/starts" SILENT_FAILURES=0 \
  bash "$script" bash -c "echo ran") >"$work/out" 2>"$work/err" || rc=$?
if [ "$rc" != 2 ] || [ -e "$work/starts" ] || ! grep -q WINEPREFIX "$work/err"; then
  echo "no WINEPREFIX: rc $rc, stdout '$(cat "$work/out")', stderr '$(cat "$work/err")'"
  failed=1
fi
exit $failed
