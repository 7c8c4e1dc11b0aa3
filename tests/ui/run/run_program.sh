#!/usr/bin/env bash
# The program's --run mode as a user starts it: a command-text program that
# sets a variable, prints in a loop and ends with EXIt. Its output lines are
# the engine's output line; an EXIt with a status code ends the run with that
# code (non-zero exit, the code and its message on standard error), a bare
# EXIt ends it normally. Argument: the program.
set -u
program="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work" ZOREZA_DATA_DIR="$work" QT_QPA_PLATFORM=offscreen
fail() {
  echo "run_program: $*" >&2
  exit 1
}

printf '%s\r\n' "SET N=0" "LABEL 1" "SET N=N+1" "PRINT ('Pass ',N)" "IF N<3" "GOTO 1" "ENDIF" \
  "PRINT 'Done'" "EXIT 'LOOP-3'" "PRINT 'not reached'" > "$work/loop.cmd"
"$program" --run "$work/loop.cmd" > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "an EXIt with a code ended with exit status $status"
expected="$(printf '\nPass  1\nPass  2\nPass  3\nDone\n')"
head -5 "$work/out.txt" > "$work/head.txt"
[ "$(cat "$work/head.txt")" = "$expected" ] || fail "unexpected output: $(cat "$work/out.txt")"
grep -q "not reached" "$work/out.txt" && fail "the program ran on after EXIt"
grep -q "Error in line  9 in file $work/loop.cmd" "$work/out.txt" || fail "no error line: $(cat "$work/out.txt")"
[ "$(cat "$work/err.txt")" = "Zoreza: LOOP-3 LOOP-3" ] || fail "unexpected error text: $(cat "$work/err.txt")"

printf '%s\r\n' "SET N=2" "PRINT ('N = ',N)" "EXIT" "PRINT 'not reached'" > "$work/plain.cmd"
"$program" --run "$work/plain.cmd" > "$work/out.txt" 2> "$work/err.txt"
status=$?
[ "$status" -eq 0 ] || fail "a bare EXIt ended with exit status $status: $(cat "$work/err.txt")"
[ "$(cat "$work/out.txt")" = "$(printf '\nN =  2')" ] || fail "unexpected output: $(cat "$work/out.txt")"
[ -s "$work/err.txt" ] && fail "a bare EXIt wrote an error: $(cat "$work/err.txt")"
echo "run_program: the program printed, looped and ended with its exit"
