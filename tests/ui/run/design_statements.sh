#!/usr/bin/env bash
# SELection, CHAnge, CHANGETEXt, STYle and the pull-down statements as a
# user's program meets them in the --run mode on the sample design: the
# selection's reference text, the changed bridges and text as LISt shows
# them, the style listings, and a menu of one button too many ending the run
# with its status. Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" design_statements

run select.cmd "REStore '$design'" "SELection (:S:U:CUT,3)..(:S:U:CUT,5) VARiable S\$" "PRINT ('S=', S\$)" \
  "SELection 1 VARiable S\$" "PRINT ('T=', S\$)" "SELection LINES LN 3 ALL VARiable S\$" "PRINT ('L=', S\$)" "EXIT"
[ "$status" -eq 0 ] || fail "SELection ended with $status: $(cat "$work/err.txt")"
grep -qx 'S=(S:U:CUT,3)..(S:U:CUT,5)' "$work/out.txt" || fail "the selected range: $(cat "$work/out.txt")"
grep -qx 'T=1' "$work/out.txt" || fail "an item of the section itself: $(cat "$work/out.txt")"
grep -qx 'L=(S:U:CUT,3)' "$work/out.txt" || fail "the third line: $(cat "$work/out.txt")"

run change.cmd "REStore '$design'" "CHANGE (:S:U:CUT,3) BRIPOS 10 20" "CHANGETEX 'Front' TEXT 'Back'" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "CHAnge ended with $status: $(cat "$work/err.txt")"
grep -Eq '^ +3\.00 +1 +0 P 2' "$work/out.txt" || fail "the line given two bridges: $(grep -E '^ +3\.00' "$work/out.txt")"
grep -Eq '^ +2\.00 +0 +6\.00 .*Back$' "$work/out.txt" || fail "the changed text: $(grep Front "$work/out.txt")"

run style.cmd "STYLE" "STYLE A PEN 3" "STYLE A PEN 105,0,0.5 LINES" "STYLE A" "STYLE" "DELETE STYLE A" "STYLE" "EXIT"
[ "$status" -eq 0 ] || fail "STYle ended with $status: $(cat "$work/err.txt")"
printf '%s\n' "No plotting styles set up." "No default style." "Plotting styles:" " A" "Current default style is A:" \
  " PEN 3           " " PEN 6,0 0.5        LIN" "No plotting styles set up." "No default style." > "$work/want.txt"
diff "$work/want.txt" "$work/out.txt" > /dev/null || fail "the style listings: $(diff "$work/want.txt" "$work/out.txt")"

buttons=()
for i in $(seq 1 21); do buttons+=("PDBUTTON 'B$i' EXECUTE 'x'"); done
run menu.cmd "MPULLDOWN 'TOOLS' EXECUTE 'x' ON" "PDBUTTON 'OPEN' EXECUTE 'x' SELECTION '1 > 2'" "${buttons[@]:1}" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UITLIM" "$work/err.txt" ||
  fail "the 21st item of a menu: $status $(cat "$work/err.txt")"
echo "design_statements: selection, changes, styles and menu limits as a program meets them"
