#!/usr/bin/env bash
# The commands that move, transform, copy and measure items as a user's
# program meets them in the --run mode, on the sample design and the sample
# canvas. Each command runs as one undo step: the end points of the items
# after it are checked against numpy (system_moves_check.py), and one UNDO
# gives the design back item for item (the LISt report and the points as
# before). ORIgin records no undo: its check is the move alone. SIZe prints
# its table; the limits answer their status and change nothing.
# Arguments: the program, numpy's python, the design, the canvas.
set -u
program="$1"
python="$2"
design="$3"
canvas="$4"
check="$(dirname "${BASH_SOURCE[0]}")/system_moves_check.py"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" system_moves
# PRINT lines of the ends of items 1..count of a section, after a marker.
points() {
  local marker="$1" section="$2" count="$3"
  echo "PRINT '$marker'"
  for n in $(seq 1 "$count"); do
    echo "PRINT ('S $n ',XORD(START(($section,$n))),' ',YORD(START(($section,$n))))"
    echo "PRINT ('E $n ',XORD(END(($section,$n))),' ',YORD(END(($section,$n))))"
  done
}
# The LISt report printed after the marker line, up to the next marker, with
# the contents shown inside the canvas's layout placements.
report() {
  awk -v m="$1" '$0 == m {f = 1; next} /^(BEFORE|AFTER|UNDONE|LISTED|RELISTED|END)$/ {f = 0} f' "$work/out.txt" |
    grep -v "Current position"
}
# One command as an undo step on a file: points and listing before, points
# after, UNDO, points and listing again; then the numpy check of the points.
step() {
  local file="$1" section="$2" count="$3" command="$4"
  shift 4
  local lines=()
  mapfile -t before < <(points BEFORE "$section" "$count")
  mapfile -t after < <(points AFTER "$section" "$count")
  mapfile -t undone < <(points UNDONE "$section" "$count")
  lines=("REStore '$file'" "${before[@]}" "PRINT 'LISTED'" "LISt LEVel 0"
    "BEGINUNDO" "LOGGEOM \"$command\"" "ENDUNDO" "${after[@]}"
    "UNDO" "${undone[@]}" "PRINT 'RELISTED'" "LISt LEVel 0" "PRINT 'END'" "EXIT")
  run step.cmd "${lines[@]}"
  [ "$status" -eq 0 ] || fail "$command ended with $status: $(cat "$work/err.txt")"
  "$python" "$check" "$work/out.txt" "$@" || fail "$command: the points are not numpy's"
  [ -n "$(report LISTED)" ] || fail "$command: no listing"
  [ "$(report RELISTED)" = "$(report LISTED)" ] ||
    fail "UNDO after $command: $(diff <(report LISTED) <(report RELISTED))"
}

cut=":S:U:CUT"
step "$design" "$cut" 10 "TRAnsform ($cut,1) ($cut,2) ($cut,10) BY 10,5" translate 10 5 1 2 10
step "$design" "$cut" 10 "TRAnsform ($cut,3) ($cut,4) ROTate 90" rotate 90 3 4
step "$design" "$cut" 10 "MOVEPOINT FROM 60,40 POSition 65,45" point 60 40 65 45
step "$design" "$cut" 10 "MOVELASSO ($cut,1) STARTPT ($cut,2) ENDPT ($cut,9) BY 0,-10" \
  ends 0 -10 S:1 E:1 S:2 E:9
step "$design" "$cut" 10 "TRANSPT 'END($cut,1) START($cut,3)' BY 3,4" ends 3 4 E:1 S:3
step "$canvas" ":S:U:P2" 16 "TRANSPART 2 BY 10,0" translate 10 0 $(seq 1 16)
step "$canvas" ":S:U:P1" 12 "MOVEPOINT FROM 80,80 BY 0,5" point 80 80 80 85

# ORIgin by (10, 5) moves every item by (-10, -5); there is no undo step.
mapfile -t before < <(points BEFORE "$cut" 10)
mapfile -t after < <(points AFTER "$cut" 10)
run origin.cmd "REStore '$design'" "${before[@]}" "ORIgin BY 10,5" "${after[@]}" "EXIT"
[ "$status" -eq 0 ] || fail "ORIgin ended with $status: $(cat "$work/err.txt")"
"$python" "$check" "$work/out.txt" translate -10 -5 $(seq 1 10) noundo || fail "ORIgin: the points are not numpy's"

# SIZe prints its table: the cut lines span 0..200 by 0..120.
run size.cmd "REStore '$design'" "SIZe 1..10 SECtion $cut" "EXIT"
[ "$status" -eq 0 ] || fail "SIZe ended with $status: $(cat "$work/err.txt")"
[ "$(tr -d '\r' < "$work/out.txt" | grep -v '^$')" = "$(printf '%s\n' "       Min      Max    Overall" \
  "X:     0.00   200.00    200.00" "Y:     0.00   120.00    120.00")" ] || fail "SIZe: $(cat "$work/out.txt")"

# COPYC keeps the view where it was; PASTE brings the copy back as C7.
run paste.cmd "REStore '$canvas'" "COPYC (:S:U:P1,1) ITEm 1" "PASTE 1 ITEMREF (:S:U,7)" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "COPYC and PASTE ended with $status: $(cat "$work/err.txt")"
grep -q "^Contents of :S:U:C7 " "$work/out.txt" || fail "PASTE made no C7: $(grep Contents "$work/out.txt")"
grep -q "^Contents of :S:U:P2 " "$work/out.txt" || fail "the view stayed in the paste entry"

# Limits: each answers its status and the item stays where it was.
limit() {
  local code="$1" command="$2"
  run limit.cmd "REStore '$canvas'" "$command" "EXIT"
  [ "$status" -eq 1 ] && grep -q "^Zoreza: $code" "$work/err.txt" || fail "$command: $status $(cat "$work/err.txt")"
  run moved.cmd "REStore '$canvas'" "TRY" "$command" "ENDTry" "PRINT (XORD(START((:S:U:P2,1))))" "EXIT"
  [ "$(tr -d ' \r' < "$work/out.txt" | grep -v '^$' | tail -1)" = "290" ] || fail "$command changed the canvas"
}
limit UITLIM "TRANSPART 1..253 BY 10,0"
limit UIDSEC "MOVEPART (:S:U:P2,1) ITEMREF (:S:U:P3:U1234567890123456789012345,1)"
limit UIDSEC "MOVEPART (:S:U:P2,1) ITEMREF (:S:U:P12345678901234567890:U1,1)"
limit UIDINV "TRANSPT 'MID(:S:U:P2,1)' BY 1,1"
echo "system_moves: every move is numpy's and one UNDO gives the design back"
