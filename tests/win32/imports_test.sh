#!/usr/bin/env bash
# A released saver runs on a stock Windows machine: it imports system DLLs
# only, and carries no symbols.
set -euo pipefail
objdump="$1"
scr="$2"
allowed='^(kernel32|user32|gdi32|advapi32|comdlg32|winmm|msvcrt)\.dll$'

dlls=$("$objdump" -p "$scr" | sed -n 's/^[[:space:]]*DLL Name: //p')
[ -n "$dlls" ] || { echo "no import table found in $scr"; exit 1; }
bad=$(printf '%s\n' "$dlls" | tr 'A-Z' 'a-z' | grep -v -E "$allowed" || true)
echo "imports: $(echo $dlls)"
if [ -n "$bad" ]; then
  echo "imports DLLs a stock Windows machine lacks: $(echo $bad)"
  exit 1
fi
if "$objdump" -h "$scr" | grep -q -E '\.debug_|\.symtab'; then
  echo "$scr is not stripped"
  exit 1
fi
size=$(stat -c %s "$scr")
echo "size: $size bytes"
