#!/usr/bin/env bash
# COLOR, CMYK and BACKCOLOR as a program meets them in the --run mode on the
# sample design: two graphic groups made with SECtion and NEW, COLOR STROKE
# recolouring only the stroked one (LISt shows the classes), CMYK giving the
# colour's number, COLOR VARiable reading the first group's colour, and a
# BACKCOLOR number with no standard colour ending the run with its status.
# Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" colour_commands

run colour.cmd "REStore '$design'" "SECtion ART CLAss 1002 STROKE 2 SWIDth 0.5" "NEW FL CLAss 1003 STROKE 10" \
  "COLOR CLAss 7 STROKE ALL" "CMYK 0 100 100 0 VARiable N" "PRINT ('N=', N)" "COLOR VARiable V ALL" \
  "PRINT ('V=', V)" "COLOR STROKE ALL" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UIDMIS" "$work/err.txt" ||
  fail "COLOR without CLAss: $status $(cat "$work/err.txt")"
grep -qx 'N= 1' "$work/out.txt" || fail "the CMYK colour's number: $(cat "$work/out.txt")"
grep -qx 'V= 7' "$work/out.txt" || fail "the recoloured stroked group: $(cat "$work/out.txt")"

run list.cmd "REStore '$design'" "SECtion ART CLAss 1002 STROKE 2 SWIDth 0.5" "NEW FL CLAss 1003 STROKE 10" \
  "COLOR CLAss 7 STROKE ALL" "LISt ALL LEVel 0" "BACKCOLOR 3.6 27" "EXIT"
grep -Eq '^ +3\.00 ART +1007 *$' "$work/out.txt" || fail "the stroked group's class: $(grep ART "$work/out.txt")"
grep -Eq '^ +4\.00 FL +1003 *$' "$work/out.txt" || fail "the filled group's class: $(grep FL "$work/out.txt")"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UIDVAL" "$work/err.txt" ||
  fail "BACKCOLOR 27: $status $(cat "$work/err.txt")"
echo "colour_commands: graphic groups recoloured, colours found and pen slots refused as a program meets them"
