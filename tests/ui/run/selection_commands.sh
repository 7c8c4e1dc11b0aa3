#!/usr/bin/env bash
# The selection commands in the --run mode, on a section ART of two lines in
# a new workspace: GRAIN 2 ROTate turns the design by -90 degrees (the first
# line then points down), GRAIN 1 ROTate turns it back and SIDE -1 NEGate
# mirrors it (the line points left); GROUP gathers the lines into GRP7 of
# class 1000; GROUP of that one section keeps its name for a new name ending
# in "X" and takes a name ending in a digit (made unique: GRP8); DELete with
# GROUP removes the group and leaves the view in ART.
# Arguments: the program.
set -u
program="$1"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" selection_commands
# The LISt lines of items printed after the marker line, up to the next marker.
listed() {
  awk -v m="$1" '$0 == m {f = 1; next} /^MARK/ {f = 0} f' "$work/out.txt" | grep -E '^ +[0-9]+\.[0-9]{2} ' | tr -s ' '
}

run turns.cmd "CREate T1" "SECtion ART" "FROM 10,0 TO 20,0" "FROM 20,0 TO 20,5" "OLD :" \
  "GRAIN 2 ROTate" "PRINT 'MARK GRAIN2'" "LISt LEVel 0" \
  "GRAIN 1 ROTate" "PRINT 'MARK GRAIN1'" "LISt LEVel 0" \
  "SIDE -1 NEGate" "PRINT 'MARK SIDE'" "LISt LEVel 0" "PRINT 'MARK'" "EXIT"
[ "$status" -eq 0 ] || fail "the turns ended with $status: $(cat "$work/err.txt")"
[ "$(listed 'MARK GRAIN2' | grep -E '^ [12]\.00 1 ' | cut -d' ' -f2,7,8)" = "$(printf '1.00 V -90.0\n2.00 > 0.0')" ] ||
  fail "GRAIN 2 ROTate: $(listed 'MARK GRAIN2')"
[ "$(listed 'MARK GRAIN1' | grep -E '^ [12]\.00 1 ' | cut -d' ' -f2,7,8)" = "$(printf '1.00 > 0.0\n2.00 ^ 90.0')" ] ||
  fail "GRAIN 1 ROTate: $(listed 'MARK GRAIN1')"
[ "$(listed 'MARK SIDE' | grep -E '^ [12]\.00 1 ' | cut -d' ' -f2,7,8)" = "$(printf '1.00 < 180.0\n2.00 ^ 90.0')" ] ||
  fail "SIDE -1 NEGate: $(listed 'MARK SIDE')"

run groups.cmd "CREate T1" "SECtion ART" "FROM 10,0 TO 20,0" "FROM 20,0 TO 20,5" "OLD ART" \
  "GROUP 1..2 SNAME GRP7" "PRINT 'MARK GROUP'" "LISt LEVel 0" \
  "GROUP 3 SNAME GRPX" "PRINT 'MARK LETTER'" "LISt" \
  "GROUP 3 SNAME GRP7" "PRINT 'MARK DIGIT'" "LISt" \
  "FROM 0,0 TO 0,9" "DELete 3 GROUP" "PRINT 'MARK DELETED'" "LISt LEVel 0" "PRINT 'MARK'" "EXIT"
[ "$status" -eq 0 ] || fail "the groups ended with $status: $(cat "$work/err.txt")"
[ "$(listed 'MARK GROUP' | cut -d' ' -f2-4)" = "$(printf '3.00 GRP7 1000\n1.00 1 2\n2.00 1 2')" ] ||
  fail "GROUP 1..2: $(listed 'MARK GROUP')"
[ "$(listed 'MARK LETTER' | cut -d' ' -f2-4)" = "3.00 GRP7 1000" ] || fail "GROUP 3 SNAME GRPX: $(listed 'MARK LETTER')"
[ "$(listed 'MARK DIGIT' | cut -d' ' -f2-4)" = "3.00 GRP8 1000" ] || fail "GROUP 3 SNAME GRP7: $(listed 'MARK DIGIT')"
awk '$0 == "MARK DELETED" {f = 1} f' "$work/out.txt" | grep -q "^Contents of :ART in file T1" ||
  fail "DELete GROUP moved the view: $(cat "$work/out.txt")"
[ "$(listed 'MARK DELETED' | cut -d' ' -f2,6)" = "4.00 9.00" ] || fail "DELete 3 GROUP: $(listed 'MARK DELETED')"
echo "selection_commands: GRAIN, SIDE, GROUP and DELete GROUP changed the design as LISt shows"
