#!/usr/bin/env bash
# SCANDDES, SCANCFF2 and FIXplot as a user's program meets them in the --run
# mode: the records a data file and a die-layout file give, a damaged file
# ending with its reader's status, the variable checks, and FIXplot on the
# sample design. Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" data_commands

printf '%s\r\n' "DDES2" "" "N" "\\C1 first" "*" "BOX A" "\\C2 second" "*" > "$work/plain.txt"
printf '%s\r\n' "\$BOF" "V2" "SUB,LID" "SUB,BASE" "END" "MAIN" "C,BOX1,0,0" "C,BOX2" "END" > "$work/layout.cf2"
printf '%s\r\n' "DDES2" "" "X units" > "$work/nounits.txt"

run scan.cmd "DEFINE G." "SCANDDES '$work/plain.txt' VARiable G." "PRINT ('N=', G.N1UPS, ' ', G.F1.NAM\$)" \
  "SCANCFF2 '$work/layout.cf2' VARiable G." "PRINT ('S=', G.N1UPS, ' ', G.F2.NAM\$)" \
  "SCANCFF2 '$work/layout.cf2' VARiable G. QNLAYOUT" "PRINT ('M=', G.F1.NAM\$, G.F2.NAM\$)" "EXIT"
[ "$status" -eq 0 ] || fail "the scans ended with $status: $(cat "$work/err.txt")"
grep -Eq '^N= *1 BOX$' "$work/out.txt" || fail "the data-file records: $(cat "$work/out.txt")"
grep -Eq '^S= *2 BASE$' "$work/out.txt" || fail "the sub-parts: $(cat "$work/out.txt")"
grep -qx 'M=BOX1BOX2' "$work/out.txt" || fail "the placed parts: $(cat "$work/out.txt")"

run damaged.cmd "DEFINE G." "SCANDDES '$work/nounits.txt' VARiable G." "EXIT"
[ "$status" -eq 1 ] && grep -q "DDNOUN" "$work/err.txt" || fail "a file without units: $status $(cat "$work/err.txt")"
run novar.cmd "SCANDDES '$work/plain.txt'" "EXIT"
[ "$status" -eq 1 ] && grep -q "UIDMIS" "$work/err.txt" || fail "no VARiable: $status $(cat "$work/err.txt")"
run notgroup.cmd "SET A=1" "SCANCFF2 '$work/layout.cf2' VARiable A" "EXIT"
[ "$status" -eq 1 ] && grep -q "UIVTYP" "$work/err.txt" || fail "a number variable: $status $(cat "$work/err.txt")"

run fix.cmd "REStore '$design'" "FIXPLOT" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] && grep -q "CUT" "$work/out.txt" || fail "FIXplot on the design: $status $(cat "$work/err.txt")"
echo "data_commands: data files, die-layout parts and FIXplot as a program meets them"
