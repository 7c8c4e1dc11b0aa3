#!/usr/bin/env bash
# Undo and redo as a user's program meets them in the --run mode: on the
# sample design a step draws a line, keeps a variable and changes it, and
# deletes an item; UNDO gives the design and the variable back item for item
# (the LISt report as before the step), REDO makes the step again (the
# report as after it). The statuses of a variable kept that does not exist,
# of an undo log whose 42nd line fails its check, and of a journal that is
# not open for writing end their runs; a 158-character text reaches the
# journal as two lines of 79, the first ending "&". Arguments: the program,
# the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" undo_redo
# The LISt report printed after the marker line, up to the next "W " line;
# the echo of the current position is left out.
report() {
  awk -v m="$1" '$0 == m {f = 1; next} /^W / {f = 0} f' "$work/out.txt" | grep -v "Current position"
}

run steps.cmd "REStore '$design'" "SET W=1" "PRINT 'BEFORE'" "LISt LEVel 0" \
  "BEGINUNDO" "LOGGEOM 'FROM 200,0 TO 230,0'" "OLDVAR W" "SET W=5" "LOGGEOM 'DL 1'" "ENDUNDO" \
  "PRINT ('W ',W)" "PRINT 'CHANGED'" "LISt LEVel 0" \
  "UNDO" "PRINT ('W ',W)" "PRINT 'UNDONE'" "LISt LEVel 0" \
  "REDO" "PRINT ('W ',W)" "PRINT 'REDONE'" "LISt LEVel 0" "PRINT ('W ',W)" "EXIT"
[ "$status" -eq 0 ] || fail "the steps ended with $status: $(cat "$work/err.txt")"
[ "$(grep '^W ' "$work/out.txt" | tr -s ' ')" = "$(printf 'W 5\nW 1\nW 5\nW 5')" ] ||
  fail "the variable did not follow: $(grep '^W ' "$work/out.txt")"
before="$(report BEFORE)"
changed="$(report CHANGED)"
grep -q "Tuck-end carton" <<< "$before" || fail "no listing of the design: $before"
grep -q "Tuck-end carton" <<< "$changed" && fail "the deleted text is still listed"
grep -Eq "^  3\.00 +1 +2 +0 +30\.00" <<< "$changed" || fail "the drawn line is not listed: $changed"
[ "$(report UNDONE)" = "$before" ] || fail "UNDO did not give the design back: $(diff <(echo "$before") <(report UNDONE))"
[ "$(report REDONE)" = "$changed" ] || fail "REDO did not make the step again: $(diff <(echo "$changed") <(report REDONE))"

run oldvar.cmd "BEGINUNDO" "OLDVAR NOSUCH" "EXIT"
[ "$status" -eq 1 ] && [ "$(cat "$work/err.txt")" = "Zoreza: UIVUND Variable is not defined NOSUCH" ] ||
  fail "OLDVAR of a missing variable: $status $(cat "$work/err.txt")"

{
  printf '!BEGINUNDO\n'
  for i in $(seq 2 41); do printf 'DL (:C,1)\n'; done
  printf 'NOSUCHCOMMAND 1\n!EOF\n'
} > "$work/bad.log"
run log.cmd "LOG GET '$work/bad.log'" "EXIT"
[ "$status" -eq 1 ] && [ "$(cat "$work/err.txt")" = "Zoreza: L00042 L00042" ] ||
  fail "a bad 42nd log line: $status $(cat "$work/err.txt")"

a="$(printf 'a%.0s' $(seq 79))"
b="$(printf 'b%.0s' $(seq 79))"
run journal.cmd "OPEn OUTput '$work/journal.txt'" "SETUNDO FILe 2" "SET A\$='$a'" "SET B\$='$b'" \
  "LOG (A\$,B\$)" "CLOse FILe 2" "SETUNDO FILe 5" "EXIT"
[ "$status" -eq 1 ] && [ "$(cat "$work/err.txt")" = "Zoreza: UFWOPN File not open for writing" ] ||
  fail "a journal not open for writing: $status $(cat "$work/err.txt")"
[ "$(tr -d '\r' < "$work/journal.txt")" = "$(printf '%s&\n%s' "$a" "$b")" ] ||
  fail "the journal lines: $(cat -A "$work/journal.txt")"
echo "undo_redo: the step was undone and redone item for item; statuses and journal lines as expected"
