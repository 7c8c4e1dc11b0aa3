#!/usr/bin/env bash
# INClude and SAVe as a user's program meets them in the --run mode: a copy
# of the sample design included into it, as one section named after the file
# and as a grid under a SECtion name, shows up in the LISt report; a file
# name of small letters gives no name of its own ("UFANAM"), and SAVe answers
# that this edition writes no design files ("UICSYS") without writing one. Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" include_save

cp "$design" "$work/TRAY.XRQ"
cp "$design" "$work/tray.xrq"
run include.cmd "REStore '$design'" "INClude '$work/TRAY.XRQ'" "INClude '$work/TRAY.XRQ' TIMes 2,1 STEp 500 SECtion CART" \
  "PRINT 'MARK'" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "INClude ended with $status: $(cat "$work/err.txt")"
for name in TRAYXRQ CART1 CART2; do
  grep -q "$name" "$work/out.txt" || fail "no section $name in the listing: $(cat "$work/out.txt")"
done

run noname.cmd "REStore '$design'" "INClude '$work/tray.xrq'" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UFANAM" "$work/err.txt" ||
  fail "INClude of a small-letter file name: $status $(cat "$work/err.txt")"

run save.cmd "REStore '$design'" "SAVe '$work/copy.xrq'" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UICSYS" "$work/err.txt" ||
  fail "SAVe: $status $(cat "$work/err.txt")"
[ ! -e "$work/copy.xrq" ] || fail "SAVe wrote a file"
echo "include_save: the included design is listed, SAVe writes nothing"
