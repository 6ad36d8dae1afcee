#!/usr/bin/env bash
# Runs a build command the way a machine without Wine would, and fails when it reached outside
# its folder: HOME is a fresh empty folder, and wine, wineserver and their kin are stand-ins on
# PATH that note each call and fail. Afterwards HOME must still be empty and no stand-in called.
# Usage: tests/sealed_build.sh COMMAND [ARG...]
set -uo pipefail
[ $# -gt 0 ] || { echo "usage: sealed_build.sh COMMAND [ARG...]" >&2; exit 2; }
work=$(mktemp -d /tmp/tessaly-sealed.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home" "$work/bin"
for name in wine wine64 wine-stable wineserver wine64-preloader wineboot winepath winecfg msiexec; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 127\n' "$name" "$work" >"$work/bin/$name"
  chmod +x "$work/bin/$name"
done

# A compiler cache is the user's own choice: it stays where it is.
if [ -z "${CCACHE_DIR:-}" ] && command -v ccache >/dev/null; then
  CCACHE_DIR=$(ccache -k cache_dir 2>/dev/null) && export CCACHE_DIR || unset CCACHE_DIR
fi
HOME=$work/home PATH=$work/bin:$PATH "$@"
rc=$?
status=0
if [ -s "$work/calls" ]; then
  echo "sealed_build: the build called Wine:" >&2
  sed 's/^/  /' "$work/calls" >&2
  status=1
fi
if [ -n "$(ls -A "$work/home")" ]; then
  echo "sealed_build: the build wrote into the home folder:" >&2
  (cd "$work/home" && find . -mindepth 1 | head -n 20 | sed 's/^/  /') >&2
  status=1
fi
[ "$rc" -eq 0 ] || { echo "sealed_build: the command exited $rc: $*" >&2; exit "$rc"; }
exit "$status"
