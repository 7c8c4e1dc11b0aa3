#!/usr/bin/env bash
# LOOPHATCH as a program meets it in the --run mode: a square with a square
# hole hatched straight into the section, the lines checked against shapely
# (loop_hatch_check.py); then recorded as a hatch group with a cross angle
# and an area fill, whose sections LISt shows; a pattern file that is not
# in the search path ends the run with "UIFWSP".
# Arguments: the program, the python with shapely.
set -u
program="$1"
python="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" loop_hatch

shape=("CREATE 'T'" "FROM 0,0 TO 100,0" "TO 100,100" "TO 0,100" "TO 0,0" "FROM 30,30 TO 70,30" "TO 70,70" "TO 30,70"
  "TO 30,30")
run hatch.cmd "${shape[@]}" "LOOPHATCH 1..8 WIDth 5 AT 30" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "the program ended with $status: $(cat "$work/err.txt")"
"$python" "$(dirname "${BASH_SOURCE[0]}")/loop_hatch_check.py" "$work/out.txt" ||
  fail "the hatch lines are not shapely's: $(cat "$work/out.txt")"

run group.cmd "${shape[@]}" "LOOPHATCH 1..8 WIDth 5 AT 45 FINish 135 ITEMREF 9 FCMYK 0 0 100 0 DESC 'ring'" \
  "LISt ALL LEVel 0" "LOOPHATCH 1..8 WIDth 5 ITEMREF 10 INClude 'no/such/pattern.xrq'" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UIFWSP" "$work/err.txt" ||
  fail "a missing pattern file: $status $(cat "$work/err.txt")"
grep -Eq '^ +9\.00 HAT9 +903 *$' "$work/out.txt" || fail "the hatch group: $(grep HAT "$work/out.txt")"
for s in GFX OL TEXT IL NAME HATANG CRSANG FILL; do
  grep -Eq "^ +[0-9.]+ $s " "$work/out.txt" || fail "no $s section in the hatch group"
done
grep -Eq '^ +1\.00 99 +0\.00 +45 +0 +HATANG$' "$work/out.txt" || fail "the hatch angle text: $(grep HATANG "$work/out.txt")"
grep -q ' HAT10 ' "$work/out.txt" && fail "the refused pattern left a group"
echo "loop_hatch: hatch lines agree with shapely, hatch groups hold their sections"
