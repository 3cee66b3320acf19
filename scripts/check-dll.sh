#!/usr/bin/env bash
# Checks a Windows module's import and export tables (objdump -p): it may import only from
# Windows' own DLLs, must export exactly the names given, and its header must claim at least the
# Windows version that its newest import needs (both the OS and the subsystem version).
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
# Functions that Windows versions after XP added, with the version that added them: what the
# runtime libraries linked into the module may import.
newer_imports="6.0 GetTickCount64 InitializeConditionVariable SleepConditionVariableCS
  SleepConditionVariableSRW WakeConditionVariable WakeAllConditionVariable InitializeSRWLock
  AcquireSRWLockExclusive AcquireSRWLockShared ReleaseSRWLockExclusive ReleaseSRWLockShared
  InitOnceExecuteOnce InitOnceBeginInitialize InitOnceComplete GetFinalPathNameByHandleW
  GetFileInformationByHandleEx SetFileInformationByHandle CreateSymbolicLinkW CancelIoEx
  6.1 TryAcquireSRWLockExclusive TryAcquireSRWLockShared
  6.2 GetSystemTimePreciseAsFileTime WaitOnAddress WakeByAddressSingle WakeByAddressAll"
functions=" $(sed -n '/The Import Tables/,/The Export Tables/p' <<<"$table" |
  sed -n 's/^[[:space:]]*[0-9a-f]*[[:space:]]*[0-9]*[[:space:]]*\([A-Za-z_][A-Za-z0-9_]*\)$/\1/p' |
  tr '\n' ' ') "
needed=0 needed_by="" version=""
for word in $newer_imports; do
  case $word in
    [0-9]*) version=$word ;;
    *) case "$functions" in
        *" $word "*) [ "${version/./}" -gt "$needed" ] && needed=${version/./} needed_by=$word ;;
      esac ;;
  esac
done
header_version() {
  local major minor
  major=$(sed -n "s/^Major$1Version[[:space:]]*//p" <<<"$table")
  minor=$(sed -n "s/^Minor$1Version[[:space:]]*//p" <<<"$table")
  echo "$((major * 10 + minor))"
}
for field in OSystem Subsystem; do
  claimed=$(header_version $field)
  if [ "$claimed" -lt "$needed" ]; then
    echo "$module claims $field version $((claimed / 10)).$((claimed % 10)), but" \
      "$needed_by needs $((needed / 10)).$((needed % 10))"
    status=1
  fi
done
[ $status -eq 0 ] && echo "$module imports from:" $imports "- exports:" $exports
exit $status
