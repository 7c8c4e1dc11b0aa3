#!/usr/bin/env bash
# The commands that make items meet and trim them, as a user's program
# meets them in the --run mode on a new workspace: for each command a small
# fixture of lines is drawn and listed, the command runs as one undo step
# (BEGINUNDO, LOGGEOM, ENDUNDO), the LISt report shows the changed items and
# one UNDO gives the design back item for item. Argument: the program.
set -u
program="$1"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" corner_trim
# The LISt report printed after the marker line, up to the next marker.
report() {
  awk -v m="$1" '$0 == m {f = 1; next} /^MARK/ {f = 0} f' "$work/out.txt" | grep -E '^ +[0-9]+\.[0-9]+ '
}
# step NAME COMMAND EXPECTED-REGEX... -- FIXTURE-LINES...
step() {
  local name="$1" command="$2"
  shift 2
  local expected=()
  while [ "$1" != "--" ]; do expected+=("$1"); shift; done
  shift
  run "$name.cmd" "CREATE 'T'" "$@" "PRINT 'MARK B'" "LISt LEVel 0" \
    "BEGINUNDO" "LOGGEOM '$command'" "ENDUNDO" "PRINT 'MARK A'" "LISt LEVel 0" \
    "UNDO" "PRINT 'MARK U'" "LISt LEVel 0" "PRINT 'MARK'" "EXIT"
  [ "$status" -eq 0 ] || fail "$name ended with $status: $(cat "$work/err.txt")"
  local after
  after="$(report 'MARK A')"
  for e in "${expected[@]}"; do
    grep -Eq "$e" <<< "$after" || fail "$name: no line like '$e' in: $after"
  done
  [ "$(report 'MARK U')" = "$(report 'MARK B')" ] ||
    fail "$name: UNDO did not give the design back: $(diff <(report 'MARK B') <(report 'MARK U'))"
}
corner=("FROM 0,0 TO 10,0" "FROM 10,0 TO 10,10")
apart=("FROM 0,0 TO 6,0" "FROM 10,3 TO 10,10")
step intersect "INTERSECT 1 2" '^ +1\.00 .* 7\.00 >' '^ +2\.00 .* 5\.00 \^' -- "FROM 0,0 TO 10,0" "FROM 7,-3 TO 7,5"
step blend "BLEND 5 1 2" '^ +1\.00 .* 5\.00 >' '^ +1\.01 .* 7\.85 .* 5\.00 +5\.00 +5\.00' -- "${corner[@]}"
step corner "CORNER 2 1 2" '^ +1\.00 .* 8\.00 >' '^ +1\.01 .* 3\.14 .* 8\.00 +2\.00 +2\.00' -- "${corner[@]}"
step reblend "REBLEND 0 1 2" '^ +1\.00 .* 10\.00 >' '^ +2\.00 .* 10\.00 \^' -- "${apart[@]}"
step chamfer "CHAMFER 1 2 BY 2,3" '^ +1\.00 .* 8\.00 >' '^ +1\.01 .* 3\.61 ' '^ +2\.00 .* 7\.00 \^' -- "${apart[@]}"
step between "BETWEEN 1 2 THROUGH 9,1" '^ +1\.01 .* 3\.41 +3\.41' -- "${corner[@]}"
step trim_side "TRIM 3 ITEMREF 1 RIGHT" '^ +1\.00 .* 5\.00 >' -- "FROM 0,0 TO 10,0" "FROM 0,5 TO 1,5" "FROM 5,-5 TO 5,5"
step trim_plain "TRIM 2 ITEMREF 1" '^ +1\.00 .* 6\.00 >' -- "FROM 0,0 TO 2,0" "FROM 6,-5 TO 6,5"
step trimp "TRIMP 1 FROM 5,0 TO 3,0" '^ +1\.00 .* 3\.00 >' '^ +3\.00 .* 5\.00 >' -- "FROM 0,0 TO 10,0" "FROM 20,20 TO 30,20"
# Five L-shaped groups: the first, one shifted, one turned by a quarter, one
# by a half and one mirrored in x; a short line drawn in the first.
groups=("FROM 0,0 TO 10,0" "FROM 0,0 TO 0,5" "FROM 50,0 TO 60,0" "FROM 50,0 TO 50,5"
  "FROM 100,0 TO 100,10" "FROM 100,0 TO 95,0" "FROM 160,10 TO 150,10" "FROM 160,10 TO 160,5"
  "FROM 210,0 TO 200,0" "FROM 210,0 TO 210,5" "FROM 2,2 TO 4,2"
  "CONGDEF 1 2" "CONGDEF 3 4" "CONGDEF 5 6 ROTATE 90" "CONGDEF 7 8 ROTATE 180" "CONGDEF 9 10 NEGATE X LAST")
step cong_itemref "CONG 11 ITEMREF (:,20)" '^ +20\.00 AR20' -- "${groups[@]}"
step cong_update "CONG UPDATE" '^ +3\.00 .* 8\.00 >' '^ +5\.00 .* 8\.00 \^' '^ +7\.00 .* 8\.00 <' \
  '^ +9\.00 .* 8\.00 <' '^ +6\.00 .* 5\.00 <' -- "${groups[@]}" "TRIMP 1 TO 8,0"
run copies.cmd "CREATE 'T'" "${groups[@]}" "CONG 11 ITEMREF (:,20)" "LISt LEVel 9" "CONGEND" "CONG UPDATE" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UILNEX" "$work/err.txt" || fail "CONG after CONGEND: $status $(cat "$work/err.txt")"
# The copy in each group's section: shifted, turned by a quarter and a half, mirrored.
[ "$(grep -A2 -E '^Contents of :AR20:C[1-4] ' "$work/out.txt" | grep -E '^ +1\.00 ' | awk '{print $6}' | tr '\n' ' ')" = "> ^ < < " ] ||
  fail "the copies in the groups: $(grep -A2 'AR20:C' "$work/out.txt")"
# A new step that throws away an undone one closes the definition.
run closed.cmd "CREATE 'T'" "${groups[@]}" "BEGINUNDO" "LOGGEOM 'FROM 3,3 TO 5,3'" "ENDUNDO" "UNDO" \
  "BEGINUNDO" "LOGGEOM 'FROM 3,4 TO 5,4'" "ENDUNDO" "CONG UPDATE" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UILNEX" "$work/err.txt" || fail "CONG after a discarded step: $status $(cat "$work/err.txt")"
run kept.cmd "CREATE 'T'" "${groups[@]}" "BEGINUNDO" "LOGGEOM 'FROM 3,3 TO 5,3'" "ENDUNDO" \
  "BEGINUNDO" "LOGGEOM 'FROM 3,4 TO 5,4'" "ENDUNDO" "CONG UPDATE" "EXIT"
[ "$status" -eq 0 ] || fail "CONG after two steps: $status $(cat "$work/err.txt")"
echo "corner_trim: every command changed its fixture as listed and one UNDO gave it back"
