#!/usr/bin/env bash
# VDIST as a user's program meets it in the --run mode: from a line on one
# layer up to a shorter one 30 above it the distance is 30, also stored by
# VARiable; up to a line that shares no x range it is the smaller of the
# differences of the tops and the bottoms (50).
# Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" vertical_distance

run vdist.cmd "REStore '$design'" "GOLAYER 'A'" "FROM 0,0 TO 100,0" "GOLAYER 'B'" "FROM 20,30 TO 80,30" \
  "GOLAYER 'C'" "FROM 200,50 TO 300,50" "OLD :O1" "VDIST SECtion :O2" "VDIST SECtion :O2 VARiable D" "PRINT ('N ',D)" \
  "VDIST SECtion :O3" "EXIT"
[ "$status" -eq 0 ] || fail "VDIST ended with $status: $(cat "$work/err.txt") $(cat "$work/out.txt")"
lines="$(grep 'Vertical distance =' "$work/out.txt" | tr -s ' ')"
[ "$lines" = "$(printf 'Vertical distance = 30\nVertical distance = 50')" ] ||
  fail "the distances: $lines / $(cat "$work/out.txt")"
[ "$(grep '^N ' "$work/out.txt" | tr -s ' ')" = "N 30" ] || fail "the stored distance: $(grep '^N ' "$work/out.txt")"
