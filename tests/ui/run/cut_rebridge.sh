#!/usr/bin/env bash
# CUT and REBRIdge as a user's program meets them in the --run mode: on the
# sample design a line from 200,0 to 230,0 is crossed at x = 215 by a cutting
# line drawn upwards; CUT keeps the part right of it (the LISt report gives
# the line 15.00 long), a cutting line drawn downwards keeps the left part,
# and REBRIdge runs over the design. A CUT naming no line ends the run with
# its status. Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" cut_rebridge
# The LISt line of item 3.00 printed after the marker line.
item3() {
  awk -v m="$1" '$0 == m {f = 1; next} /^MARK/ {f = 0} f' "$work/out.txt" | grep -E '^ +3\.00 '
}

run up.cmd "REStore '$design'" "FROM 200,0 TO 230,0" "FROM 215,-10 TO 215,10" "CUT 4" \
  "PRINT 'MARK UP'" "LISt LEVel 0" "REBRIdge" "PRINT 'MARK REBRIDGED'" "LISt LEVel 0" "PRINT 'MARK'" "EXIT"
[ "$status" -eq 0 ] || fail "the upward cut ended with $status: $(cat "$work/err.txt")"
grep -Eq '^ +3\.00 +1 +2 +0 +15\.00' <<< "$(item3 'MARK UP')" || fail "the upward cut: $(item3 'MARK UP')"
grep -Eq '^ +3\.00 +1 +2 +0 +15\.00' <<< "$(item3 'MARK REBRIDGED')" || fail "after REBRIdge: $(item3 'MARK REBRIDGED')"

run down.cmd "REStore '$design'" "FROM 200,0 TO 222,0" "FROM 215,10 TO 215,-10" "CUT 4" \
  "PRINT 'MARK DOWN'" "LISt LEVel 0" "PRINT 'MARK'" "EXIT"
[ "$status" -eq 0 ] || fail "the downward cut ended with $status: $(cat "$work/err.txt")"
grep -Eq '^ +3\.00 +1 +2 +0 +15\.00' <<< "$(item3 'MARK DOWN')" || fail "the downward cut: $(item3 'MARK DOWN')"

run nothing.cmd "REStore '$design'" "CUT 99" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UILNEX" "$work/err.txt" ||
  fail "CUT of a missing item: $status $(cat "$work/err.txt")"
echo "cut_rebridge: the crossed line kept the side the cutting line's direction chose"
