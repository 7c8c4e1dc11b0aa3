#!/usr/bin/env bash
# The drafting commands as a user's program meets them in the --run mode:
# on the sample design, in free space right of it, the implied drawing
# command draws arcs, circles and SC/CS pairs, ADDHOLE, ELLipse and
# RECTangle draw their groups, the offset commands copy and follow items,
# and construction lines and circles are made and cut into geometry. The
# LISt report of each program is checked against numpy and shapely
# (drafting_commands_check.py); the defaults listings are pinned as the
# user reads them; bad input ends the run with its status.
# Arguments: the program, numpy's python, the design.
set -u
program="$1"
python="$2"
design="$3"
check="$(dirname "${BASH_SOURCE[0]}")/drafting_commands_check.py"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" drafting_commands

# The listing of the design's top section and its new groups after the marker.
listed() { awk '$0 == "MARK" {f = 1; next} f' "$work/out.txt"; }
drawn() {
  local name="$1"
  shift
  run "$name.cmd" "REStore '$design'" "$@" "PRINT 'MARK'" "LISt LEVel 0 COOrd" "EXIT"
  [ "$status" -eq 0 ] || fail "$name ended with $status: $(cat "$work/err.txt")"
  listed > "$work/$name.txt"
  "$python" "$check" "$name" "$work/$name.txt" || fail "$name: $(cat "$work/$name.txt")"
}

# Items 3.00 on are new: arcs and circles.
drawn arcs "FROM 300,0 TO 310,0 RADius 5" "FROM 300,0 TO 310,0 RADius -5" "CENter 350,50 RADius 5" \
  "FROM 300,40 TO 310,44 THRough 303,47" "FROM 300,60 TO 310,60 THRough 305,60" \
  "ARC FROM 300,80 AT 0 TO 310,90" "ARC FROM 300,100 TO 310,110 FINish 90" \
  "ARC FROM 300,120 AT 0 FINish 90 TOX 310" "FROM 300,140 TO 310,140 RADius 5 CP" \
  "FROM 400,0 SC AT 0 FINish 90 TO 415,10" "FROM 400,40 SC AT 0 FINish 180 TO 400,50" \
  "FROM 400,80 CS AT 0 FINish 90 TO 415,110"
drawn shapes "ADDHOLE DIAmeter 10 POSition 500,0" "ADDHOLE DIAmeter 10 DIAMETERY 10.004 POSition 520,0" \
  "ADDHOLE DIAmeter 4 DIAMETERY 10 POSition 540,0 LENgth 6" "ELLipse FROm 600,0 TO 620,10" \
  "ELLipse FROm 600,50 TO 605,55" "RECTangle FROm 700,0 TO 710,5 BLEnd 1" "FROM 700,20 TO 710,20" \
  "RECTangle 9 OFFset 5"
drawn offsets "FROM 800,0 TO 810,0" "PARALLEL 3 OFFset 2" "FROM 800,20 TO 810,20 RADius 5" "PARALLEL 5 OFFset 2" \
  "FROM 800,40 TO 800,40 MOVe" "ANGLEOFF 1,45,10 EXTend 800,40" "FROM 800,60 TO 800,60 MOVe" \
  "ANGLEOFF 1,-2,10 EXTend 800,60" "FOLLOWARC 5 FROm 800,20 TO 805,15" "FROM 820,0 TO 828,8" \
  "ALIGNVER STARTPT 10 POSition 824,0"
drawn constructions "CONstruct X 900" "CONstruct FROm 900,0 TO 910,0 RADius 5" \
  "CONANGle 900,0,910,0,900,0,900,10 TIMes 3" "FROM 950,0 TO 1050,0" "FROM 950,0 TO 950,100" \
  "EXTGEOM THRough 1 7 8 11 RADius 5" "EXTGEOM THRough 1 7 8 11 RADius 5 LEFt" "CONstruct FROm 900,200 TO 910,200" \
  "TRIMCON 11 POSition 930,200" "FROM 900,300 TO 900,300 MOVe" "FROM 900,300 BY 5,8.660254" \
  "EXTLINE 12 FROm 905,308.660254 BYX 10" "FROM 960,300 TO 970,300" "EXTLINE 13 ENDPT 13 BYLENGTH -5"

# The defaults as listed.
run defaults.cmd "REStore '$design'" "BDEfault" "BDEfault LEFt" "BDEfault" "CDEfault TYPe 5 WIDth 2" "CDEfault" \
  "FORmat" "DIMension" "EXIT"
[ "$status" -eq 0 ] || fail "the defaults ended with $status: $(cat "$work/err.txt")"
expected='  Current defaults:
    Type     = 1
    Size     = 2.5
    Rotate   = 0
    Slant    = 0
    Justify  = Bottom Left
    Format   = (None)
  Current defaults:
    Type     = 1
    Size     = 2.5
    Rotate   = 0
    Slant    = 0
    Justify  = Left
    Format   = (None)
  Current defaults:
    Type     = 5
    Width    = 2
    Length   = 5.08
Default format (for units I) = 3/  (big fractions)
Default format (for units M) = 2  (decimal places)'
got="$(grep -v -e "^REStore" -e "^BDEfault" -e "^CDEfault" -e "^FORmat" -e "^DIMension" -e "^EXIT" "$work/out.txt" |
  tr -d '\r')"
[ "$got" = "$expected" ] || fail "the defaults listings: $got"

# NEAr takes the longer of the two arcs of radius 6 over a chord of 10:
# 6 (2 pi - 2 asin(5/6)) = 25.88 long, its centre below the chord.
run near.cmd "REStore '$design'" "FROM 300,0 TO 310,0 RADius 6 NEAr 305,5" "PRINT 'MARK'" "LISt LEVel 0 COOrd" "EXIT"
[ "$status" -eq 0 ] || fail "the NEAr arc ended with $status: $(cat "$work/err.txt")"
listed | tr -d '\r' | grep -Eq '^ +[0-9.]+ +300\.00 +0\.00 +310\.00 +0\.00 +25\.88 +305\.00 +-3\.32 +6\.00$' ||
  fail "the longer arc: $(listed)"

# CHAnge of construction items and arrows: a circle takes a new centre and
# radius, a line a new type, an arrow a new end and head size.
run changes.cmd "REStore '$design'" "CONstruct FROm 900,0 TO 910,0 RADius 5" "CONstruct X 900" \
  "ARRow FROm 300,0 TO 310,0" "CHAnge 3 TO RADius 7 CENter 905,1" "CHAnge 4 TO TYPe 5" \
  "CHAnge 5 TO TO 310,5 SIZe 4" "PRINT 'MARK'" "LISt LEVel 0 COOrd" "EXIT"
[ "$status" -eq 0 ] || fail "the changes ended with $status: $(cat "$work/err.txt")"
listed | tr -d '\r' | grep -q '^  3.00 34 905.00   1.00 -90.00   7.00$' || fail "changed circle: $(listed)"
listed | tr -d '\r' | grep -q '^  4.00  5 900.00   0.00  90.00 ^$' || fail "changed line type: $(listed)"
listed | tr -d '\r' | grep -q '^  5.00 300.00   0.00 310.00   5.00  4.00 ' || fail "changed arrow: $(listed)"
# A clockwise circle takes a new radius as well (listed negative).
run clockwise.cmd "CREate T1" "CONstruct FROm 900,0 TO 910,0 RADius -5" "CHAnge 1 TO RADius 7" "PRINT 'MARK'" \
  "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "the clockwise change ended with $status: $(cat "$work/err.txt")"
listed | tr -d '\r' | grep -q '^  1.00 34 905.00   0.00  90.00  -7.00$' || fail "changed clockwise circle: $(listed)"

# Bad input ends the run with the command's status.
refused() {
  local code="$1"
  shift
  run bad.cmd "REStore '$design'" "$@" "EXIT"
  [ "$status" -eq 1 ] && grep -q "^Zoreza: $code" "$work/err.txt" || fail "$*: $status $(cat "$work/err.txt")"
}
refused UILCON "FROM 0,0 TO 10,0 RADius 4"
refused UILCON "FROM 0,0 TO 20,0 THRough 30,0"
refused UILUND "CIRcle CENter 0,0"
refused UILUND "FROM 0,0 TO 10,0 RADius 5 DIAmeter 3"
refused UILDEF "FROM 0,0 TO 10,0 RADius 5 AT 0"
refused UILSIZ "FROM 999999,0 TO 999999,10 RADius -6"
refused UILCON "FROM 0,0 SC AT 0 FINish 0 TO 10,10"
refused UIFDEF "FROM 0,0 SC CS AT 0 FINish 90 TO 15,10"
refused VSMALL "ADDHOLE DIAmeter 0.009 POSition 0,0"
refused UIKNAM "ADDHOLE DIAmeter 10 POSition 0,0 CSSUBTYPE 3"
refused UIDMIS "ADDHOLE DIAmeter 10 POSition 0,0 CSDIAM 12"
refused UIDMIS "ELLipse FROm 0,0"
refused UILCON "CONstruct FROm 0,0 TO 10,0 RADius 4"
refused UILDEF "CONstruct TO 10,0 BY 1,1"
refused UILCON "FROM 0,0 TO 10,0" "EXTLINE 3 ENDPT 3 BYLENGTH 5"
refused UILLIN "FROM 0,0 TO 10,0 RADius 5" "RECTangle 3 OFFset 5"
refused UILCIR "CONstruct X 900" "CHAnge 3 TO RADius 7"
echo "drafting_commands: arcs, shapes, offsets and constructions agree with numpy and shapely"
