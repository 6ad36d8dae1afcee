#!/usr/bin/env bash
# Fails unless every given Windows executable imports only DLLs that come with Windows and is
# marked for ASLR with high-entropy addresses and DEP (DllCharacteristics 0x0160), with the base
# relocations that ASLR needs.
# Usage: scripts/check-windows-binary.sh EXE...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: check-windows-binary.sh EXE..." >&2; exit 2; }

objdump=${OBJDUMP:-x86_64-w64-mingw32-objdump}
# DLLs that every supported Windows has in System32; the mingw runtime DLLs (libstdc++-6,
# libgcc_s_seh-1, libwinpthread-1, libssp-0) and zlib1 must be linked in instead.
system_dlls=" kernel32 user32 gdi32 comctl32 comdlg32 shell32 shlwapi advapi32 ole32 oleaut32
  msvcrt uxtheme version ws2_32 bcrypt crypt32 dwmapi imm32 winmm ntdll rstrtmgr "
required=0x160  # HIGH_ENTROPY_VA 0x20 | DYNAMIC_BASE 0x40 | NX_COMPAT 0x100

status=0
for exe in "$@"; do
  if ! headers=$("$objdump" -p "$exe" 2>&1); then
    echo "FAIL $exe: not a PE image: $headers" >&2
    status=1
    continue
  fi
  problems=()
  dlls=0
  while read -r dll; do
    dlls=$((dlls + 1))
    base=$(printf '%s' "${dll%.[dD][lL][lL]}" | tr '[:upper:]' '[:lower:]')
    [[ $system_dlls == *" $base "* ]] || problems+=("imports $dll")
  done < <(sed -n 's/^[[:space:]]*DLL Name:[[:space:]]*//p' <<<"$headers")
  # Every Windows program imports KERNEL32; finding nothing means the table was not read.
  [ $dlls -gt 0 ] || problems+=("no imports found")

  characteristics=$(awk '$1 == "DllCharacteristics" { print $2 }' <<<"$headers")
  if [ -z "$characteristics" ]; then
    problems+=("no DllCharacteristics")
  elif (((0x$characteristics & required) != required)); then
    problems+=("DllCharacteristics 0x$characteristics lacks bits of 0x160")
  fi
  # Entry 5 of the data directory: base relocations; without them the loader cannot move the image.
  relocs=$(awk '$1 == "Entry" && $2 == "5" { print $4 }' <<<"$headers")
  [ -n "$relocs" ] && ((0x$relocs != 0)) || problems+=("no base relocations")

  if [ ${#problems[@]} -eq 0 ]; then
    echo "ok   $exe"
  else
    (IFS=','; echo "FAIL $exe: ${problems[*]}" >&2)
    status=1
  fi
done
exit $status
