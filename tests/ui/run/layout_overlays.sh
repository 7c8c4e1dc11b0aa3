#!/usr/bin/env bash
# OVERLAYRD and MOVEOVER as a user's program meets them in the --run mode, on
# a sheet layout the test kit writes with its one-up design: the overlay
# record lists the one-up's layers, the die layers, the sheet overlay and the
# single knife; its update pass gives the item references and box of the
# entries that are on; MOVEOVER with an item range moves the main design's
# lines into the die edge (type 12, pointage 2) and one UNDO gives the layout
# back; SINGLE KNIFE moves a line into the knife section of its one-up;
# ONEUP makes a new one-up file from the template and never writes over one.
# Arguments: the program, the writer of the test designs.
set -u
program="$1"
writer="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" layout_overlays
"$writer" "$work" || fail "the test designs were not written"
cd "$work" || fail "no work folder"
# The lines printed after the marker line, up to the next "N " line.
report() {
  awk -v m="$1" '$0 == m {f = 1; next} /^N / {f = 0} f' "$work/out.txt" | grep -v "Current position"
}

run list.cmd "REStore 'LAYOUT.XRQ'" "OVERLAYRD OV." "PRINT ('N ',OV.NOVER)" "SET K=1" "LABEL 1" \
  "PRINT ('E ',OV.O[K].NAME\$,'|',OV.O[K].SEC\$,'|',OV.O[K].ONEUP\$,'|',OV.O[K].ON)" "SET K=K+1" \
  "IF K<=OV.NOVER" "GOTO 1" "ENDIF" \
  "DEFine OV.UPDATE" "SET OV.UPDATE=1" "SET OV.O1.ON=0" "SET OV.O2.ON=0" "SET OV.O11.ON=0" "OVERLAYRD OV." \
  "PRINT ('R ',OV.IREFS\$)" "PRINT ('B ',OV.MINX,' ',OV.MINY,' ',OV.MAXX,' ',OV.MAXY)" "EXIT"
[ "$status" -eq 0 ] || fail "OVERLAYRD ended with $status: $(cat "$work/err.txt")"
expected='E ONEUP1.XRQ: Main design|S|ONEUP1.XRQ| 1
E ONEUP1.XRQ: Graphics|O1|ONEUP1.XRQ| 1
E Die edge|:DIE:FIXED|| 1
E Balance knives|:DIE:BAL|| 0
E Stripping rules|:STRIP|| 0
E Die hand holes|:DIE:HAN|| 0
E Die miscellaneous|:DIE:GEOM|| 0
E Female stripping board|:FSTRIP:GEOM|| 0
E Male stripping board|:MSTRIP:GEOM|| 0
E Chase registration|:DIE:RHOLE|| 0
E Varnish plate|:L1O1|| 0
E Oneup single knife|SINGLE KNIFE|| 0'
[ "$(grep '^N ' "$work/out.txt" | tr -s ' ')" = "N 12" ] || fail "not 12 entries: $(grep '^N ' "$work/out.txt")"
[ "$(grep '^E ' "$work/out.txt")" = "$expected" ] ||
  fail "the overlay list: $(diff <(echo "$expected") <(grep '^E ' "$work/out.txt"))"
[ "$(grep '^R ' "$work/out.txt")" = "R (:DIE:FIXED,..)" ] || fail "the references: $(grep '^R ' "$work/out.txt")"
# The die edge is the sheet's frame: x -50..250, y -50..210.
[ "$(grep "^B " "$work/out.txt" | tr -s " ")" = "B -50 -50 250 210" ] ||
  fail "the box: $(grep '^B ' "$work/out.txt")"

run move.cmd "REStore 'LAYOUT.XRQ'" "OLD :" "PRINT 'BEFORE'" "LISt LEVel 3" "PRINT 'N END'" \
  "BEGINUNDO" "LOGGEOM \"MOVEOVER (:S:U,1..2) POSITION ':DIE:FIXED'\"" "ENDUNDO" \
  "OLD :DIE:FIXED" "PRINT 'MOVED'" "LISt" "PRINT 'N END'" "OLD :S:U" "PRINT 'LEFT'" "LISt" "PRINT 'N END'" \
  "OLD :" "UNDO" "PRINT 'UNDONE'" "LISt LEVel 3" "PRINT 'N END'" "EXIT"
[ "$status" -eq 0 ] || fail "MOVEOVER ended with $status: $(cat "$work/err.txt")"
moved="$(report MOVED)"
[ "$(grep -cE '^ +[0-9]+\.00' <<< "$moved")" -eq 6 ] || fail "the die edge does not hold six lines: $moved"
grep -Eq "^ +6\.00 +12 +2 +0 +10\.00" <<< "$moved" || fail "the moved line is not type 12, pointage 2: $moved"
grep -q "LINE" <<< "$(report LEFT)" && fail "the lines stayed in :S:U: $(report LEFT)"
[ "$(report UNDONE)" = "$(report BEFORE)" ] ||
  fail "UNDO did not give the layout back: $(diff <(report BEFORE) <(report UNDONE))"

run knife.cmd "REStore 'LAYOUT.XRQ'" "MOVEOVER (:S:U,2) POSITION 'SINGLE KNIFE'" "OLD :L1" "PRINT 'LAYER'" \
  "LISt LEVel 2" "PRINT 'N END'" "EXIT"
[ "$status" -eq 0 ] || fail "SINGLE KNIFE ended with $status: $(cat "$work/err.txt")"
grep -Eq "^ +1\.01 KNIFE1" <<< "$(report LAYER)" || fail "no knife section after the one-up: $(report LAYER)"
grep -Eq "^ +1\.00 +1 +0 +0 +10\.00" <<< "$(report LAYER)" || fail "the knife does not hold the line: $(report LAYER)"
# ONEUP: the template (a copy of the one-up design here) becomes the new
# file, placed as the layout's second one-up with the lines in its main
# design; a name that exists is refused and the file kept.
cp ONEUP1.XRQ NEWDESDOC.XRQ
before="$(md5sum < ONEUP1.XRQ)"
run oneup.cmd "REStore 'LAYOUT.XRQ'" "MOVEOVER (:S:U,1..2) ONEUP 'newone.xrq' TYPE 5" \
  "PRINT ('N ',LAY.N1UPS,' ',LAY.FIL2.NAME\$)" "OLD :L1:N2:S:U:U1" "PRINT 'ONEUP'" "LISt" "PRINT 'N END'" \
  "MOVEOVER (:L1:N2:S:U:U1,1) ONEUP 'ONEUP1.XRQ'" "EXIT"
[ "$status" -eq 1 ] && [ "$(cat "$work/err.txt")" = "Zoreza: UFAEXT File already exists" ] ||
  fail "an existing one-up name: $status $(cat "$work/err.txt")"
[ -f NEWONE.XRQ ] && cmp -s NEWONE.XRQ NEWDESDOC.XRQ || fail "the new one-up is not the template's copy"
[ "$(md5sum < ONEUP1.XRQ)" = "$before" ] || fail "the existing one-up file was written"
[ "$(grep '^N ' "$work/out.txt" | head -1 | tr -s ' ')" = "N 2 NEWONE.XRQ" ] ||
  fail "the layout does not count the new one-up: $(grep '^N ' "$work/out.txt")"
[ "$(report ONEUP | grep -cE '^ +[12]\.00 +5 ')" -eq 2 ] || fail "the one-up does not hold the lines: $(report ONEUP)"
echo "layout_overlays: the overlay record, its update pass, MOVEOVER with UNDO and the single knife"
