#!/usr/bin/env bash
# A fillet, a chamfer and an intersection on corners that are not right
# angles, made by a program on a new workspace and checked against shapely
# (corner_geometry_check.py) from the LISt report. Arguments: the program,
# the Python with shapely.
set -u
program="$1"
python="${2:-python3}"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" corner_geometry
run geometry.cmd "CREATE 'T'" "FROM 0,0 TO 10,0" "FROM 10,0 TO 14,8" "BLEND 3 1 2" \
  "FROM 30,0 TO 40,0" "FROM 40,0 TO 44,8" "CHAMFER 3 4 BY 2,3" \
  "FROM -10,3 TO 10,3" "FROM 0,5 TO 0,-5" "MERGEARC 6 ITEMREF (:,6) FROM 0,5 TO 0,-5 RADIUS 5" "INT 5 6" \
  "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "the program ended with $status: $(cat "$work/err.txt")"
"$python" "$(dirname "${BASH_SOURCE[0]}")/corner_geometry_check.py" "$work/out.txt" ||
  fail "the listed geometry is not shapely's: $(cat "$work/out.txt")"
echo "corner_geometry: the fillet, chamfer and intersection agree with shapely"
