#!/usr/bin/env bash
# SMOOTH with FROm as a user's program meets it in the --run mode: ten lines
# drawn on a half circle of radius 10 about (300, 0) in the sample design's
# cut section, smoothed from (310, 0) to the break point (290, 0), become the
# section SM1100 at their first number 11.00 holding one arc, 31.42 long
# about (300, 0) with radius 10 (worked out by hand: pi x 10); the lines are
# gone. A SMOOTH without TO ends the run with "UIDMIS".
# Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" smooth_command
points=()
for k in $(seq 0 10); do
  points+=("$(awk -v k="$k" 'BEGIN { a = 3.14159265358979 * k / 10; printf "%.4f,%.4f", 300 + 10 * cos(a), 10 * sin(a) }')")
done
steps=("REStore '$design'" "OLD S:U:CUT" "FROM ${points[0]} TO ${points[1]}")
for k in $(seq 2 10); do steps+=("TO ${points[$k]}"); done
run smooth.cmd "${steps[@]}" "SMOOTH 11..20 FROm 310,0 TO 290,0" "PRINT 'MARK'" "LISt LEVel 2" "EXIT"
[ "$status" -eq 0 ] || fail "the smoothing ended with $status: $(cat "$work/err.txt")"
after="$(sed -n '/^MARK/,$p' "$work/out.txt")"
grep -Eq '^ +11\.00 SM1100 ' <<< "$after" || fail "no section SM1100 at 11.00: $after"
grep -Eq '^ +1\.00 +1 +2 +0 +31\.42 .* 300\.00 +0\.00 +10\.00$' <<< "$after" || fail "not one arc of radius 10: $after"
grep -Eq '^ +1[2-9]\.00 |^ +20\.00 ' <<< "$after" && fail "the smoothed lines are still there: $after"

run missing.cmd "REStore '$design'" "OLD S:U:CUT" "SMOOTH 1..3 FROm 0,0" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UIDMIS" "$work/err.txt" || fail "SMOOTH without TO: $status $(cat "$work/err.txt")"
echo "smooth_command: the half circle of lines became one arc"
