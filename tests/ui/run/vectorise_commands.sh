#!/usr/bin/env bash
# VECTORise and SMOOTH as a user's program meets them in the --run mode on
# a new workspace. A picture made by Pillow (a white square, disc and
# triangle on black, 100 dpi) is read with TIFFREAD and traced: VECTORise ARC
# makes section VEC2 holding L1..L3 (class 1000), each a closed chain of
# lines of line type 14 with arcs among them, every one close to shapely's
# polygon of the same pixels (vectorise_commands_check.py); with GAP 0.05
# only straight lines are fitted even with ARC; a clip group of the picture
# and its clip outline trace the picture too. VECTORise on a line answers
# "UILDAT", without its image "UIDMIS". SMOOTH turns 36 chords of a half
# circle into the one arc they follow.
# Argument: the program.
set -u
program="$1"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" vectorise_commands
here="$(dirname "${BASH_SOURCE[0]}")"

/usr/bin/python3 -c "
from PIL import Image, ImageDraw
im = Image.new('RGB', (120, 80), (0, 0, 0))
d = ImageDraw.Draw(im)
d.rectangle([10, 10, 39, 39], fill=(255, 255, 255))
d.ellipse([50, 10, 79, 39], fill=(255, 255, 255))
d.polygon([(90, 40), (115, 40), (102, 12)], fill=(255, 255, 255))
im.save('$work/shapes.tif', dpi=(100, 100))
im.save('$work/shapes.png')" || fail "cannot write the picture"
read_picture=("CREate T1" "TIFFREAD '$work/shapes.tif'")

run arcs.cmd "${read_picture[@]}" "VECTORise 1 ARC" "PRINT 'MARK'" "LISt LEVel 0" "PRINT 'COORDS'" "LISt LEVel 0 COOrd" "EXIT"
[ "$status" -eq 0 ] || fail "VECTORise ARC ended with $status: $(cat "$work/err.txt")"
listing="$(sed -n '/^MARK/,/^COORDS/p' "$work/out.txt")"
grep -Eq '^  2\.00 VEC2 ' <<< "$listing" || fail "no VEC2 section: $listing"
for n in 1 2 3; do
  grep -Eq "^    $n\.00 L$n +1000" <<< "$listing" || fail "no chain section L$n of class 1000: $listing"
done
grep -Eq '^    4\.00 L4' <<< "$listing" && fail "more than three chains: $listing"
sed -n '/^COORDS/,$p' "$work/out.txt" > "$work/coords.txt"
/usr/bin/python3 "$here/vectorise_commands_check.py" "$work/coords.txt" "$work/shapes.png" arcs || fail "the traced outlines"

run lines.cmd "${read_picture[@]}" "VECTORise 1 ARC GAP 0.05" "PRINT 'COORDS'" "LISt LEVel 0 COOrd" "EXIT"
[ "$status" -eq 0 ] || fail "VECTORise GAP 0.05 ended with $status: $(cat "$work/err.txt")"
sed -n '/^COORDS/,$p' "$work/out.txt" > "$work/coords.txt"
/usr/bin/python3 "$here/vectorise_commands_check.py" "$work/coords.txt" "$work/shapes.png" lines || fail "the outlines of GAP 0.05"

# The clip group CLIPIMAGE makes (class 992) stands for its picture, and so
# does its clip outline (class 991).
square=("CREate T1" "FROM 0,0 TO 50,0" "TO 50,-50" "TO 0,-50" "TO 0,0" "TIFFREAD '$work/shapes.tif'" "CLIPIMAGE 1..4 ITEMREF 5")
for reference in 5 "(CLIP5,1)"; do
  run clip.cmd "${square[@]}" "VECTORise $reference" "PRINT 'MARK'" "LISt LEVel 0" "EXIT"
  [ "$status" -eq 0 ] || fail "VECTORise $reference ended with $status: $(cat "$work/err.txt")"
  grep -Eq '^  6\.00 VEC6 ' "$work/out.txt" && grep -Eq '^    3\.00 L3 +1000' "$work/out.txt" ||
    fail "VECTORise $reference: $(sed -n '/^MARK/,$p' "$work/out.txt")"
done
run line.cmd "CREate T1" "FROM 0,0 TO 50,0" "VECTORise 1" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UILDAT" "$work/err.txt" || fail "VECTORise on a line: $status $(cat "$work/err.txt")"
run missing.cmd "CREate T1" "VECTORise" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UIDMIS" "$work/err.txt" || fail "VECTORise without its image: $status $(cat "$work/err.txt")"

# 36 chords of a half circle of radius 10, items 1.00 .. 36.00 (turns of 5
# degrees: joints smooth enough for the gap mode).
chords=("CREate T1")
read -r -a points <<< "$(/usr/bin/python3 -c "
import math
print(' '.join('%.5f,%.5f' % (10 * math.cos(math.radians(5 * k)), 10 * math.sin(math.radians(5 * k))) for k in range(37)))")"
chords+=("FROM ${points[0]} TO ${points[1]}")
for p in "${points[@]:2}"; do chords+=("TO $p"); done
run smooth.cmd "${chords[@]}" "SMOOTH 1..36 GAP 0.5" "PRINT 'MARK'" "LISt LEVel 0 COOrd" "EXIT"
[ "$status" -eq 0 ] || fail "SMOOTH ended with $status: $(cat "$work/err.txt")"
# One arc about the origin of radius 10 and length 10 pi, where the chords were.
rows="$(sed -n '/^MARK/,$p' "$work/out.txt" | grep -E '^ +[0-9]+\.[0-9]{2} ' | tr -s ' ' | sed 's/^ //')"
[ "$rows" = "1.00 10.00 0.00 -10.00 0.00 31.42 0.00 0.00 10.00" ] || fail "SMOOTH of the chords: $rows"
echo "vectorise_commands: three traced shapes in VEC2, lines only with GAP 0.05, the clip group and outline, the refusals, SMOOTH of a half circle into one arc"
