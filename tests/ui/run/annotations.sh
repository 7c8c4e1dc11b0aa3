#!/usr/bin/env bash
# The annotation commands as a user's program meets them in the --run mode,
# each on a new workspace (CREate): a mask in an empty section takes item
# 0.01 and the construction defaults (a 5.08 square); an assembly window has
# its BORDER, its WSIZE shrunk by the margin and an empty GEOM; and one
# program draws a distance, an angle, an arrow, a Bezier, a text, a wrapped
# paragraph, a three-line blend and a radius, as LISt shows them. None of
# them answers "UICSYS" any more. Argument: the program.
set -u
program="$1"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" annotations
listed() { grep -Eq "$1" "$work/out.txt" || fail "$2: $(cat "$work/out.txt")"; }

run mask.cmd "CREate T1" "MASk 10,10" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "MASk ended with $status: $(cat "$work/err.txt")"
listed '^  0\.01 34  10\.00  10\.00   5\.08   5\.08  0\.00$' "the mask"
# CHAnge of a mask takes its width, length and angle.
run maskchange.cmd "CREate T1" "MASk 10,10" "CHAnge MASk TO WIDth 3 LENgth 4 AT 90" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "CHAnge of a mask ended with $status: $(cat "$work/err.txt")"
listed '^  0\.01 34  10\.00  10\.00   3\.00   4\.00 90\.00$' "the changed mask"

run window.cmd "CREate T1" "FILEWIN WINdow 0,0,100,50 FILETYPE 8 OFFset 5" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "FILEWIN ended with $status: $(cat "$work/err.txt")"
listed '^  1\.00 ASM1       910' "the assembly window"
listed '^Contents of :ASM1:BORDER ' "its border"
listed '^      1\.00209  0   0         100\.00 >   0\.0$' "the border's bottom, 100 long"
listed '^    2\.00 GEOM4        0' "its empty geometry"
listed '^Contents of :ASM1:WSIZE1 ' "its window section"
listed '^      1\.00210  0   0          90\.00 >   0\.0$' "the window shrunk by 5 each side, 90 wide"
listed '^      2\.00210  0   0          40\.00 \^  90\.0$' "the window 40 high"
grep -q '^Contents of :ASM1:GEOM4 ' "$work/out.txt" && fail "GEOM4 is not empty: $(cat "$work/out.txt")"

run drawing.cmd "CREate T1" "FROM 0,0 TO 10,0" "FROM 0,5 TO 10,5" "DIStance 1,2" \
  "FROM 20,0 TO 30,0" "FROM 20,0 TO 20,10" "ANGle 4,5" "ARRow FROm 40,0 TO 50,0" \
  "BEZier FROm 60,0 TO 70,0 CONTROL1 62,5 CONTROL2 68,5" "TEXt 'LABEL' POSition 0,20" \
  "TEXt 'ONE TWO THREE' POSition 0,30" "PARAGraph 10 WIDth 10" \
  "FROM 0,60 TO 0,52" "FROM 0,52 TO 2,50" "FROM 2,50 TO 10,50" "BLEND3 11,12,13" "RADius 12" \
  "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "the drawing program ended with $status: $(cat "$work/err.txt")"
grep -q UICSYS "$work/out.txt" "$work/err.txt" && fail "a command is still missing: $(cat "$work/out.txt")"
listed '^  3\.00 20  2\.50    0    0   0\.00   0 Dist \^ 0 0 0      5\.00$' "the distance of 5"
listed '^  6\.00 20  2\.50    0    0   0\.00   0 Ang  . 0 0 0     90\.00$' "the right angle"
listed '^  7\.00  1  2\.50    10\.00  >   0\.00           0$' "the arrow"
listed '^  8\.00  1  2   60\.00   0\.00   62\.00   5\.00   68\.00   5\.00   70\.00   0\.00$' "the Bezier"
listed '^  9\.00  1  2\.50    0    0  LABEL$' "the text"
listed '^ 10\.00 T         1000' "the paragraph section"
for word in ONE TWO THREE; do listed "^    [123]\.00  1  2\.50    0    0  $word$" "the paragraph line $word"; done
# By hand: the circle touching x = 0, y = 50 and the middle line x + y = 52
# beyond it has its centre 2 + sqrt(2) = 3.41 from both.
listed '^ 12\.00  1  2   0           5\.36     0\.0    3\.41   53\.41    3\.41$' "the blended middle arc"
listed '^ 14\.00 20  2\.50    0    0   0\.00   0 Rad  . 0 0 0      3\.41$' "the radius of the blend"
# A blend with an arc in the middle: the axes joined by an arc of the circle
# of radius 12 about (10, 10). By hand the blend touches both axes with
# centre (r, r) inside that circle: sqrt(2) (10 - r) = 12 - r, r = 8 - 2
# sqrt(2) = 5.17; the axes keep 10 - r = 4.83 and the arc is a quarter turn,
# 5.17 pi / 2 = 8.12 long.
run arcblend.cmd "CREate T1" "FROM 0,10 TO 0,2" "FROM -0.4043,4.0209 TO 4.1502,-0.4776 THRough 1.5674,1.4623" \
  "FROM 2,0 TO 10,0" "BLEND3 1,2,3" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "the arc blend ended with $status: $(cat "$work/err.txt")"
listed '^  1\.00  1  2   0           4\.83 V -90\.0$' "the first axis cut back to the blend"
listed '^  2\.00  1  2   0           8\.12     0\.0    5\.17    5\.17    5\.17$' "the blend of the arc"
listed '^  3\.00  1  2   0           4\.83 >   0\.0$' "the second axis cut back to the blend"

# A text too small to draw is refused.
run tiny.cmd "CREate T1" "TEXt 'A' POSition 0,0 SIZe 0.004" "EXIT"
[ "$status" -ne 0 ] || fail "a text of size 0.004 was taken"
grep -q "UICZER" "$work/err.txt" || fail "no UICZER for a text of size 0.004: $(cat "$work/err.txt")"

# Turned copies of a dimension whose text reads horizontally keep it level:
# the copy and the duplicate turned by 5 degrees show orientation 0.
run copies.cmd "CREate T1" "DIStance (0,0),(10,0) AT 0" "COPy 1 ROTate 5" "DUPlicate 1 ROTate 5" \
  "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "the copies ended with $status: $(cat "$work/err.txt")"
for n in 2 3; do listed "^  $n\.00 20  2\.50    0    0   0\.00   0 Dist . 0 0 0     10\.00\$" "the turned copy $n"; done
echo "annotations: every annotation command drew what LISt shows"
