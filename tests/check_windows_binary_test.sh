#!/usr/bin/env bash
# Shows that scripts/check-windows-binary.sh refuses what it must: executables built on purpose
# with mingw's runtime DLLs, without DEP and high-entropy ASLR, or without ASLR; and that it
# passes a static, hardened one.
# Usage: check_windows_binary_test.sh CXX CHECK_SCRIPT
set -euo pipefail
cxx=${1:?usage: check_windows_binary_test.sh CXX CHECK_SCRIPT}
check=${2:?usage: check_windows_binary_test.sh CXX CHECK_SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '#include <iostream>\nint main() { std::cout << "x"; }\n' >"$work/main.cpp"
build() { "$cxx" -O1 "$work/main.cpp" -o "$work/$1.exe" "${@:2}"; }
build hardened -static -Wl,--dynamicbase,--high-entropy-va,--nxcompat
build runtime-dlls -Wl,--dynamicbase,--high-entropy-va,--nxcompat
build no-dep -static -Wl,--dynamicbase,--disable-high-entropy-va,--disable-nxcompat
build no-aslr -static -Wl,--disable-dynamicbase,--nxcompat

failed=0
expect() {  # expect NAME pass|fail [TEXT]: runs the check on NAME.exe
  local out status=0
  out=$(bash "$check" "$work/$1.exe" 2>&1) || status=$?
  if [ "$2" = pass ] && [ $status -ne 0 ]; then
    echo "refused $1.exe: $out"; failed=1
  elif [ "$2" = fail ] && { [ $status -eq 0 ] || [[ $out != *"$3"* ]]; }; then
    echo "expected $1.exe to be refused with '$3', got status $status: $out"; failed=1
  fi
}
expect hardened pass
expect runtime-dlls fail "imports libstdc++-6.dll"
expect no-dep fail "lacks bits of 0x160"
expect no-aslr fail "lacks bits of 0x160"
exit $failed
