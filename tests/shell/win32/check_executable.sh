#!/usr/bin/env bash
# Checks the PE headers of Opalwing.exe with the cross toolchain's objdump.
set -euo pipefail
exe="$1"
headers="$(x86_64-w64-mingw32-objdump -p "$exe")"
status=0
check() {
  if grep -Eq "$2" <<<"$headers"; then echo "ok: $1"; else echo "FAILED: $1"; status=1; fi
}
check "64-bit image" '^Magic[[:space:]]+020b'
check "GUI subsystem" '^Subsystem[[:space:]]+00000002'
imports="$(grep 'DLL Name:' <<<"$headers" | awk '{print tolower($3)}' | sort -u | tr '\n' ' ')"
echo "imports: $imports"
for dll in $imports; do
  case "$dll" in
    kernel32.dll|user32.dll|gdi32.dll|comctl32.dll|ole32.dll|msvcrt.dll|shell32.dll|advapi32.dll) ;;
    *) echo "FAILED: imports $dll, which a plain Windows does not have"; status=1 ;;
  esac
done
# The Unicode entry point: the CRT start-up that calls wWinMain. The symbols are read
# whole first: grep -q leaving a pipe early would fail the reader under pipefail.
symbols="$(x86_64-w64-mingw32-nm "$exe" 2>/dev/null || true)"
if grep -q ' wWinMain$' <<<"$symbols"; then
  echo "ok: wWinMain entry"
else
  echo "FAILED: no wWinMain"; status=1
fi
exit $status
