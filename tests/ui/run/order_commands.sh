#!/usr/bin/env bash
# The order and numbering commands as a user's program meets them in the
# --run mode, on the sample design's cut section: REVerse 1 3 turns items
# 1.00 to 3.00 round (each line reversed) and says "  3 items reversed.";
# REOrder 1 4 ITEm 20 moves four items to 20.00 .. 23.00; after ITEm 12.35
# (a literal item number takes one decimal, so 12.35 comes from a variable) and a line
# drawn there, LASt makes the next line 13.00; ITEm on a number in
# use ends the run with "UILEXT"; WORk reports the working section.
# Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" order_commands
# The LISt lines of items printed after the marker line, up to the next marker.
listed() {
  awk -v m="$1" '$0 == m {f = 1; next} /^MARK/ {f = 0} f' "$work/out.txt" | grep -E '^ +[0-9]+\.[0-9]{2} ' | tr -s ' '
}

run order.cmd "REStore '$design'" "WORk" "OLD S:U:CUT" "REVerse 1 3" "PRINT 'MARK REVERSED'" "LISt LEVel 0" \
  "REOrder 1 4 ITEm 20" "PRINT 'MARK REORDERED'" "LISt LEVel 0" \
  "PRINT 'MARK'" "EXIT"
[ "$status" -eq 0 ] || fail "the order steps ended with $status: $(cat "$work/err.txt")"
grep -qx "Working section is top section." "$work/out.txt" || fail "WORk: $(head -3 "$work/out.txt")"
grep -qx "  3 items reversed." "$work/out.txt" || fail "no reversal report: $(cat "$work/out.txt")"
[ "$(listed 'MARK REVERSED' | head -3)" = "$(printf ' 1.00 1 0 0 40.00 < 180.0\n 2.00 1 0 0 40.00 ^ 90.0\n 3.00 1 0 0 60.00 < 180.0')" ] ||
  fail "REVerse 1 3: $(listed 'MARK REVERSED')"
[ "$(listed 'MARK REORDERED' | cut -d' ' -f2 | tr '\n' ' ')" = "5.00 6.00 7.00 8.00 9.00 10.00 20.00 21.00 22.00 23.00 " ] ||
  fail "REOrder 1 4 ITEm 20: $(listed 'MARK REORDERED')"
run last.cmd "REStore '$design'" "OLD S:U:CUT" "SET N=12.35" "ITEm N" "FROM 300,0 TO 310,0" "LASt" \
  "FROM 300,10 TO 320,10" "PRINT 'MARK LAST'" "LISt LEVel 0" "PRINT 'MARK'" "EXIT"
[ "$status" -eq 0 ] || fail "the numbering steps ended with $status: $(cat "$work/err.txt")"
[ "$(listed 'MARK LAST' | grep -E '^ (12\.35|13\.00) ' | cut -d' ' -f2,6)" = "$(printf '12.35 10.00\n13.00 20.00')" ] ||
  fail "LASt after 12.35: $(listed 'MARK LAST')"

run exists.cmd "REStore '$design'" "OLD S:U:CUT" "ITEm 5" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UILEXT" "$work/err.txt" || fail "ITEm on a used number: $status $(cat "$work/err.txt")"
echo "order_commands: REVerse, REOrder and LASt numbered the items as LISt shows"
