#!/bin/sh
# Runs a program of a Windows build under Wine, its standard output and error together. They go
# through a file: the services that Wine starts with the first program hold a pipe open for
# seconds after the program has ended.
out=$(mktemp) || exit 1
wine "$@" >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit $status
