#!/usr/bin/env bash
# TRACe CHECK as a program meets it in the --run mode: the message of a
# failing command goes to the normal output and once more to the trace
# file; without CHECK the trace file holds the traced lines and no echo of
# its own. Arguments: the program.
set -u
program="$1"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" trace_echo

run echo.cmd "CREate 'T'" "TRACe OUTput '$work/check.txt' CHECK" "FROM 0,0 TO 5,5" "FITIMAGE 1" "EXIT"
[ "$status" -eq 1 ] || fail "the failing command did not end the program: $status"
[ "$(grep -c 'Missing data' "$work/out.txt")" -eq 1 ] || fail "the message on the output: $(cat "$work/out.txt")"
[ "$(grep -c 'Missing data' "$work/check.txt")" -eq 1 ] || fail "the message echoed: $(cat -A "$work/check.txt")"
grep -q 'FROM 0,0' "$work/check.txt" && fail "CHECK alone traced the commands: $(cat "$work/check.txt")"

run plain.cmd "CREate 'T'" "TRACe FITIMAGE OUTput '$work/plain.txt'" "FROM 0,0 TO 5,5" "FITIMAGE 1" "EXIT"
[ "$status" -eq 1 ] || fail "the failing command did not end the traced program: $status"
grep -q 'FITIMAGE 1' "$work/plain.txt" || fail "the traced command: $(cat "$work/plain.txt" 2>&1)"
grep -q 'Missing data' "$work/plain.txt" && fail "a trace without CHECK echoed the message: $(cat "$work/plain.txt")"
echo "trace_echo: messages repeated on the trace file with CHECK only"
