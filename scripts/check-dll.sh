#!/usr/bin/env bash
# Checks a Windows module's import and export tables (objdump -p): it may import only from
# Windows' own DLLs, and must export exactly the names given.
# Usage: check-dll.sh OBJDUMP MODULE.dll EXPORT...
set -euo pipefail
objdump=$1 module=$2
shift 2
table=$("$objdump" -p "$module")
status=0
allowed=" kernel32.dll user32.dll gdi32.dll comdlg32.dll advapi32.dll msvcrt.dll "
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$table" | tr 'A-Z' 'a-z' | sort -u)
for dll in $imports; do
  case "$allowed" in
    *" $dll "*) ;;
    *) echo "$module imports from $dll, which Windows doesn't have"; status=1 ;;
  esac
done
# The export name table lists "[ordinal] name" after the "[Ordinal/Name Pointer] Table" line.
exports=$(sed -n '/Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$table" |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\] \([^ ]*\)$/\1/p' | sort)
wanted=$(printf '%s\n' "$@" | sort)
if [ "$exports" != "$wanted" ]; then
  echo "$module exports:" $exports "- wanted:" $wanted
  status=1
fi
[ $status -eq 0 ] && echo "$module imports from:" $imports "- exports:" $exports
exit $status
