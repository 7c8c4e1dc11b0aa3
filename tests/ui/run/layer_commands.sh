#!/usr/bin/env bash
# The layer commands as a user's program meets them in the --run mode: on the
# sample design three GOLAYER steps make layers O1..O3; a fourth with a new
# name makes "O4" holding "U1" at 150.00, and the line drawn next is 151.00
# there; one UNDO gives the design and the layer count back. HIDELAYER empties
# a layer and hides it (class 99), UNDO brings its items back, SHOWLAYER
# gives it a class; GOLAYER without a name ends the run with "UIDMIS".
# Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" layer_commands
# The lines printed after the marker line, up to the next "N " line.
report() {
  awk -v m="$1" '$0 == m {f = 1; next} /^N / {f = 0} f' "$work/out.txt" | grep -v "Current position"
}

run steps.cmd "REStore '$design'" "GOLAYER 'A'" "GOLAYER 'B'" "GOLAYER 'C'" "OLD :" \
  "PRINT 'BEFORE'" "LISt LEVel 1" "PRINT ('N ',ZNOL)" \
  "BEGINUNDO" "LOGGEOM \"GOLAYER 'Dims'\"" "LOGGEOM 'FROM 0,0 TO 10,0'" "ENDUNDO" \
  "OLD :O4" "PRINT 'CHANGED'" "LISt LEVel 3" "PRINT ('N ',ZNOL,' ',O4N\$)" \
  "OLD :" "UNDO" "PRINT 'UNDONE'" "LISt LEVel 1" "PRINT ('N ',ZNOL)" "EXIT"
[ "$status" -eq 0 ] || fail "the steps ended with $status: $(cat "$work/err.txt")"
[ "$(grep '^N ' "$work/out.txt" | tr -s ' ')" = "$(printf 'N 3\nN 4 Dims\nN 3')" ] ||
  fail "the layer count did not follow: $(grep '^N ' "$work/out.txt")"
before="$(report BEFORE)"
changed="$(report CHANGED)"
grep -Eq "^ +5\.00 O3 " <<< "$before" || fail "the three layers are not listed: $before"
grep -Eq "^150\.00 U1 " <<< "$changed" || fail "no work section U1 at 150.00: $changed"
grep -Eq "^ +151\.00 +1 +2 +0 +10\.00" <<< "$changed" || fail "the line is not 151.00 in :O4:U1: $changed"
[ "$(report UNDONE)" = "$before" ] || fail "UNDO did not give the design back: $(diff <(echo "$before") <(report UNDONE))"

run hide.cmd "REStore '$design'" "GOLAYER 'A'" "FROM 0,0 TO 10,0" "OLD :" \
  "BEGINUNDO" "LOGGEOM 'HIDELAYER ITEM 1'" "ENDUNDO" "PRINT 'HIDDEN'" "LISt LEVel 3" "PRINT 'N END'" \
  "UNDO" "PRINT 'BACK'" "OLD :O1" "LISt LEVel 3" "PRINT 'N END'" \
  "SHOWLAYER ITEM 1 CLASS 7" "OLD :" "PRINT 'SHOWN'" "LISt LEVel 3" "PRINT 'N END'" "GOLAYER" "EXIT"
[ "$status" -eq 1 ] && [ "$(cat "$work/err.txt")" = "Zoreza: UIDMIS Missing data" ] ||
  fail "GOLAYER without a name: $status $(cat "$work/err.txt")"
grep -Eq "^ +3\.00 O1 +99" <<< "$(report HIDDEN)" || fail "the layer is not hidden: $(report HIDDEN)"
grep -q "LINE" <<< "$(report HIDDEN)" && fail "the hidden layer kept its line: $(report HIDDEN)"
grep -Eq "^ +151\.00 +1 +2" <<< "$(report BACK)" || fail "UNDO did not bring the line back: $(report BACK)"
grep -Eq "^ +3\.00 O1 +7" <<< "$(report SHOWN)" || fail "the layer has not class 7: $(report SHOWN)"
grep -q "LINE" <<< "$(report SHOWN)" && fail "the shown layer kept its line: $(report SHOWN)"
echo "layer_commands: layers made, entered, emptied, hidden and shown; UNDO gave the design back"
