#!/usr/bin/env bash
# Shows that Tessaly.exe carries its manifest's promises: long paths where Windows allows them,
# DPI awareness, no elevation. The manifest is stored as plain UTF-8 text among the resources.
# Usage: manifest_test.sh TESSALY_EXE
set -euo pipefail
exe=${1:?usage: manifest_test.sh TESSALY_EXE}
failed=0
for want in '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
            '<dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true</dpiAware>' \
            '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>'; do
  if ! LC_ALL=C grep -a -F -q "$want" "$exe"; then
    echo "the manifest of $exe lacks $want"; failed=1
  fi
done
exit $failed
