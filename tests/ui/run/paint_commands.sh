#!/usr/bin/env bash
# The stroke, fill and group commands as a program meets them in the --run
# mode on the sample design: the carton's outline filled (GFILL) and its
# creases stroked (GSTROKE), their stroke and fill changed, a stroked group
# ungrouped and regrouped; LISt shows the groups' classes, the STROKE and
# SWIDTH functions their paint codes and widths; UNGROUPAL and DESCOLOR
# after. GFILL of the two open
# creases ends the run with "UFKEND".
# Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" paint_commands

cut="(:S:U:CUT,1)..(:S:U:CUT,10)"
creases="(:S:U:CREASE,1)..(:S:U:CREASE,2)"
run paint.cmd "REStore '$design'" "GFILL $cut ITEMREF 3 CMYK 0 100 100 0" \
  "GSTROKE $creases ITEMREF 4 CMYK 100 0 0 0 SWIDth 1.5" "PRINT ('F=', STROKE((:FILL3,1)))" \
  "CHSTROKE (:ST4,1) STROKE 5" "CHFILL (:FILL3,1) CMYK 0 0 100 0" \
  "PRINT ('S=', STROKE((:ST4,1)), ' ', SWIDTH((:ST4,1)), ' ', STROKE((:ST4,2)))" "UNGROUP (:ST4:S1,1)" \
  "LISt ALL LEVel 0" "PRINT 'REGROUPED'" "REGROUP (:ST4:S1,1)" "LISt ALL LEVel 0" "GFILL $creases ITEMREF 5" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UFKEND" "$work/err.txt" ||
  fail "GFILL of two open lines: $status $(cat "$work/err.txt")"
grep -qx 'F= 10' "$work/out.txt" || fail "the filled part's paint code: $(grep F= "$work/out.txt")"
grep -qx 'S= 5  1.5  1' "$work/out.txt" || fail "the stroked groups: $(grep S= "$work/out.txt")"
before="$(sed -n '1,/^REGROUPED/p' "$work/out.txt")"
after="$(sed -n '/^REGROUPED/,$p' "$work/out.txt")"
grep -Eq '^ +1\.00 F1 +1003 *$' <<< "$before" || fail "the refilled part: $(grep ' F1 ' <<< "$before")"
grep -Eq '^ +1\.00 S1 +2002 *$' <<< "$before" || fail "the ungrouped stroke: $(grep ' S1 ' <<< "$before")"
grep -Eq '^ +1\.00 S1 +1002 *$' <<< "$after" || fail "the regrouped stroke: $(grep ' S1 ' <<< "$after")"
grep -Eq '^ +2\.00 S2 +1002 *$' <<< "$after" || fail "the second crease: $(grep ' S2 ' <<< "$after")"
grep -q ' FILL5 ' "$work/out.txt" && fail "GFILL of open lines left a group"

# UNGROUPAL dissolves both colourless painted groups and leaves a coloured
# one; one UNDO gives both back. The longest command word read is nine
# characters.
run ungroup.cmd "REStore '$design'" "SECtion K CLAss 1000 STROKE 2" "NEW L CLAss 1000 STROKE 10" \
  "NEW M CLAss 1003 STROKE 10" "BEGINUNDO" "LOGGEOM 'UNGROUPAL'" "ENDUNDO" "LISt ALL LEVel 0" "PRINT 'UNDONE'" \
  "UNDO" "LISt ALL LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "UNGROUPAL: $status $(cat "$work/err.txt")"
dissolved="$(sed -n '1,/^UNDONE/p' "$work/out.txt")"
undone="$(sed -n '/^UNDONE/,$p' "$work/out.txt")"
for g in K L; do
  grep -Eq "^ +[0-9.]+ $g +0 *\$" <<< "$dissolved" || fail "the dissolved group $g: $(grep " $g " <<< "$dissolved")"
  grep -Eq "^ +[0-9.]+ $g +1000 *\$" <<< "$undone" || fail "the group $g after UNDO: $(grep " $g " <<< "$undone")"
done
grep -Eq '^ +[0-9.]+ M +1003 *$' <<< "$dissolved" || fail "the coloured group: $(grep ' M ' <<< "$dissolved")"

# DESCOLOR fills the carton's outline as a background group; without a
# colour it is missing data.
run background.cmd "REStore '$design'" "DESCOLOR CMYK 0 100 0 0 ITEMREF 6" "LISt ALL LEVel 0" \
  "PRINT ('B=', STROKE((:,6)))" "DESCOLOR ITEMREF 7" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UIDMIS" "$work/err.txt" ||
  fail "DESCOLOR without a colour: $status $(cat "$work/err.txt")"
grep -Eq '^ +6\.00 BG6 +1001 *$' "$work/out.txt" || fail "the background group: $(grep ' BG' "$work/out.txt")"
grep -qx 'B= 10' "$work/out.txt" || fail "the background's paint code: $(grep B= "$work/out.txt")"
echo "paint_commands: fills, strokes and groups made, changed and dissolved as a program meets them"
