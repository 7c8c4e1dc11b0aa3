#!/usr/bin/env bash
# LGAPTYPE as a user's program meets it in the --run mode on a new
# workspace. Three cuts 6 long with gaps of 2 on the x axis (0..6, 8..14,
# 16..22), measured from their own ends, become the section LG100 at 1.00
# holding one line 22 long of the new type 41, defined as cut 6, gap 2, a
# start land of half a cut (-3: the pattern starts with a cut), gap piece
# type 0, land at end 0 (worked out by hand). The same pattern drawn again
# elsewhere reuses 41 without a new definition; measured from 1 before the
# first cut to 1 after the last it is a new type 42, named CG2 as CG is
# taken, with the start land 1 (half a gap). One UNDO gives the design back.
# A LGAPTYPE without SNAme ends the run with "UIDMIS". Argument: the program.
set -u
program="$1"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" gap_type_command
report() {
  awk -v m="$1" '$0 == m {f = 1; next} /^MARK/ {f = 0} f' "$work/out.txt" | grep -E '^ +[0-9]+\.[0-9]+ '
}
cuts() { echo "FROM 0,$1 TO 6,$1" "FROM 8,$1 TO 14,$1" "FROM 16,$1 TO 22,$1"; }
show=("SET N=TYPES.NTYPE" "SET A\$=TYPES.TP1.NAME\$" "SET G=TYPES.TP1.GENTP" "SET C=TYPES.TP1.CUT"
  "SET P=TYPES.TP1.GAP" "SET L=TYPES.TP1.LAND" "SET T=TYPES.TP1.GAPTP" "SET E=TYPES.TP1.LANEND"
  "PRINT ('TYPES ',N,' ',A\$,' ',G,' ',C,' ',P,' ',L,' ',T,' ',E)")
run cutgap.cmd "CREATE 'T'" "FROM 0,0 TO 6,0" "FROM 8,0 TO 14,0" "FROM 16,0 TO 22,0" "PRINT 'MARK B'" "LISt LEVel 0" \
  "BEGINUNDO" "LOGGEOM 'LGAPTYPE 1..3 GENTYPES 1 TO 0,0 11,0 22,0 GAP 2 LENGTHS 6 SNAME ''CG'''" "ENDUNDO" \
  "PRINT 'MARK A'" "LISt LEVel 2" "${show[@]}" \
  "UNDO" "PRINT 'MARK U'" "LISt LEVel 0" "PRINT 'MARK'" \
  "REDO" "FROM 0,20 TO 6,20" "FROM 8,20 TO 14,20" "FROM 16,20 TO 22,20" \
  "LGAPTYPE 4..6 GENTYPES 1 TO 0,20 11,20 22,20 GAP 2 LENGTHS 6 SNAME 'CG'" "PRINT 'MARK R'" "LISt LEVel 2" \
  "PRINT ('COUNT ',TYPES.NTYPE)" \
  "FROM 0,40 TO 6,40" "FROM 8,40 TO 14,40" "FROM 16,40 TO 22,40" \
  "LGAPTYPE 7..9 GENTYPES 1 TO -1,40 11,40 23,40 GAP 2 LENGTHS 6 SNAME 'CG'" "PRINT 'MARK N'" "LISt LEVel 2" \
  "SET N=TYPES.NTYPE" "SET A\$=TYPES.TP2.NAME\$" "SET C=TYPES.TP2.TCODE" "SET L=TYPES.TP2.LAND" "SET E=TYPES.TP2.LANEND" \
  "PRINT ('NEW ',N,' ',A\$,' ',C,' ',L,' ',E)" "EXIT"
[ "$status" -eq 0 ] || fail "the run ended with $status: $(cat "$work/err.txt")"
out="$(cat "$work/out.txt")"
after="$(awk '$0 == "MARK A" {f = 1; next} /^MARK/ {f = 0} f' "$work/out.txt")"
grep -Eq '^ +1\.00 LG100 ' <<< "$after" || fail "no section LG100 at 1.00: $after"
grep -Eq '^ +1\.00 +41 +2 +0 +22\.00 >' <<< "$after" || fail "not one line 22 long of type 41: $after"
grep -Eq '^ +[23]\.00 ' <<< "$after" && fail "the cuts are still there: $after"
grep -Eq '^TYPES +1 +CG +1 +6 +2 +-3 +0 +0 *$' <<< "$out" || fail "the definition: $(grep '^TYPES' <<< "$out")"
[ "$(report 'MARK U')" = "$(report 'MARK B')" ] ||
  fail "UNDO did not give the design back: $(diff <(report 'MARK B') <(report 'MARK U'))"
reused="$(awk '$0 == "MARK R" {f = 1; next} /^COUNT/ {f = 0} f' "$work/out.txt")"
grep -Eq '^ +4\.00 LG400 ' <<< "$reused" && grep -Eq '^ +1\.00 +41 +2 +0 +22\.00 >' <<< "$reused" ||
  fail "the same pattern did not reuse 41: $reused"
grep -Eq '^COUNT +1 *$' <<< "$out" || fail "a definition was added for an equal pattern: $(grep '^COUNT' <<< "$out")"
grep -Eq '^NEW +2 +CG2 +42 +1 +0 *$' <<< "$out" || fail "the new type: $(grep '^NEW' <<< "$out")"
newer="$(awk '$0 == "MARK N" {f = 1; next} /^NEW/ {f = 0} f' "$work/out.txt")"
grep -Eq '^ +1\.00 +42 +2 +0 +24\.00 >' <<< "$newer" || fail "not one line 24 long of type 42: $newer"

run missing.cmd "CREATE 'T'" "FROM 0,0 TO 6,0" "LGAPTYPE 1 GENTYPES 1 TO 0,0 3,0 6,0 GAP 2 LENGTHS 6" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UIDMIS" "$work/err.txt" || fail "LGAPTYPE without SNAme: $status $(cat "$work/err.txt")"
echo "gap_type_command: the drawn cuts became one line of a cut-and-gap type"
