#!/usr/bin/env bash
# CLIPIMAGE as a user's program meets it in the --run mode on the sample
# design: a 50 x 50 square drawn at the top section clips a picture read with
# TIFFREAD; LISt shows the clip group CLIP7 (class 992) holding the loop as
# section CLIP (class 991) on line type 14, layer 0, and the picture as item
# 2.00. A text among the clipping references, an open outline and a missing
# picture end the run with their statuses. FITIMAGE fits pictures onto cut
# outlines of a new workspace (kept proportions, SC, REVerse, POSition, CP
# with and without a TCN line) and onto the carton, REPIMAGE swaps one in;
# image_fit_check.py holds the placements against numpy.
# Arguments: the program, the design.
set -u
program="$1"
design="$2"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" image_commands

/usr/bin/python3 -c "from PIL import Image; Image.new('RGB', (30, 20), (9, 8, 7)).save('$work/scan.tif', dpi=(300, 300))" ||
  fail "cannot write the picture"
square=("REStore '$design'" "FROM 0,0 TO 50,0" "TO 50,50" "TO 0,50" "TO 0,0" "TIFFREAD '$work/scan.tif'")

run clip.cmd "${square[@]}" "CLIPIMAGE 3..6 ITEMREF 7" "PRINT 'MARK'" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "CLIPIMAGE ended with $status: $(cat "$work/err.txt")"
after="$(sed -n '/^MARK/,$p' "$work/out.txt")"
grep -Eq '^  7\.00 CLIP7 +992' <<< "$after" || fail "the clip group: $after"
grep -Eq '^    1\.00 CLIP +991' <<< "$after" || fail "the clip outline: $after"
clip="$(sed -n '/:CLIP7:CLIP in/,/:CLIP7 in/p' <<< "$after")"
printf '%s\n' "1.00 14 0 0 50.00 > 0.0" "2.00 14 0 0 50.00 ^ 90.0" "3.00 14 0 0 50.00 < 180.0" "4.00 14 0 0 50.00 V -90.0" \
  > "$work/want.txt"
grep -E '^ +[0-9]+\.00 14' <<< "$clip" | tr -s ' ' | sed 's/^ //' | diff "$work/want.txt" - > /dev/null ||
  fail "the loop of the clip: $clip"
grep -Eq '^    2\.00 14 +0\.00 +0\.00 +1\.000 +1048 +300 +20 +30' <<< "$after" || fail "the clipped picture: $after"

for bad in "CLIPIMAGE 1,3..6 ITEMREF 7:UILDAT" "CLIPIMAGE 3..5 ITEMREF 7:UKFEND" "CLIPIMAGE 3..6 ITEMREF 8:UILNEX" \
  "CLIPIMAGE 3..6 ITEMREF 4:UIDINV" "CLIPIMAGE 3..6:UIDMIS"; do
  run bad.cmd "${square[@]}" "${bad%:*}" "EXIT"
  [ "$status" -eq 1 ] && grep -q "^Zoreza: ${bad##*:}" "$work/err.txt" || fail "${bad%:*}: $status $(cat "$work/err.txt")"
done

/usr/bin/python3 -c "from PIL import Image
Image.new('RGB', (100, 50), (9, 8, 7)).save('$work/wide.tif', dpi=(254, 254))
Image.new('RGB', (20, 20), (1, 2, 3)).save('$work/small.tif', dpi=(254, 254))" || fail "cannot write the pictures"
outlines=("CREate 'T'" "FROM 3,-7 TO 153,-7" "TO 153,73" "TO 40,73" "TO 3,30" "TO 3,-7"
  "FROM 200,0 TO 260,0" "TO 260,40" "TO 200,40" "TO 200,0" "FROM 200,20 TO 200,30 TYPe 2")
wide="TIFFREAD '$work/wide.tif'"
run fit.cmd "CREate 'T'" "FROM 3,-7 TO 153,-7" "TO 153,73" "TO 40,73" "TO 3,30" "TO 3,-7" "$wide" "$wide" "$wide" "$wide" \
  "FITIMAGE 6 ITEMREF 20" "FITIMAGE 7 ITEMREF 21 SC" "FITIMAGE 8 ITEMREF 22 REVerse" "FITIMAGE 9 ITEMREF 23 POSition 10,20" \
  "PRINT 'MARK'" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "FITIMAGE ended with $status: $(cat "$work/err.txt")"
sed -n '/^MARK/,$p' "$work/out.txt" > "$work/fit.txt"
run clipfit.cmd "${outlines[@]}" "$wide" "$wide" "FITIMAGE 11 ITEMREF 20 CP TCN 10" "FITIMAGE 12 ITEMREF 21 CP" \
  "TIFFREAD '$work/small.tif'" "REPIMAGE 22 ITEMREF (:BG11,2)" "REPIMAGE 20 ITEMREF 21" "PRINT 'MARK'" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "FITIMAGE CP and REPIMAGE ended with $status: $(cat "$work/err.txt")"
after="$(sed -n '/^MARK/,$p' "$work/out.txt")"
grep -Eq '^ 20\.00 BG11 +992' <<< "$after" && grep -Eq '^ 21\.00 BG12 +992' <<< "$after" || fail "the clip groups: $after"
[ "$(grep -c ' F[12] ' <<< "$after")" -eq 3 ] || fail "one loop picked by TCN, two without: $after"
grep -Eq '^ +22\.00' <<< "$after" && fail "the swapped-in picture stayed: $after"
printf '%s\n' "$after" >> "$work/fit.txt"
run carton.cmd "REStore '$design'" "$wide" "FITIMAGE 3 ITEMREF 9 CP" "PRINT 'MARK'" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "FITIMAGE on the carton ended with $status: $(cat "$work/err.txt")"
grep -Eq '^  9\.00 BG3 +992' "$work/out.txt" || fail "the carton's clip group: $(cat "$work/out.txt")"
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/image_fit_check.py" "$work/fit.txt" "$work/out.txt" ||
  fail "the placements are not numpy's"

for bad in "FITIMAGE 1 ITEMREF 20:UILDAT" "FITIMAGE 11:UIDMIS" \
  "REPIMAGE 1:UIDMIS" "REPIMAGE 1 ITEMREF (:BG11,2):UILDAT"; do
  case "$bad" in FITIMAGE*) setup=() ;; *) setup=("FITIMAGE 11 ITEMREF 20 CP") ;; esac
  run bad.cmd "${outlines[@]}" "$wide" "${setup[@]}" "${bad%:*}" "EXIT"
  [ "$status" -eq 1 ] && grep -q "^Zoreza: ${bad##*:}" "$work/err.txt" || fail "${bad%:*}: $status $(cat "$work/err.txt")"
done
# An open cut line has no loop to clip with.
run open.cmd "CREate 'T'" "FROM 0,0 TO 5,5" "$wide" "FITIMAGE 2 ITEMREF 20 CP" "EXIT"
[ "$status" -eq 1 ] && grep -q "^Zoreza: UKFEND" "$work/err.txt" || fail "an open outline: $status $(cat "$work/err.txt")"
# The warnings (no cut lines, both references naming one picture) let the
# program go on and change nothing.
run warned.cmd "${outlines[@]}" "$wide" "FITIMAGE 11 ITEMREF 20 CP" "REPIMAGE (:BG11,2) ITEMREF 20" "DL 1..10" \
  "TIFFREAD '$work/small.tif'" "FITIMAGE 1 ITEMREF 30" "PRINT 'MARK'" "LISt LEVel 0" "EXIT"
[ "$status" -eq 0 ] || fail "the warnings ended the program: $status $(cat "$work/err.txt")"
after="$(sed -n '/^MARK/,$p' "$work/out.txt")"
grep -Eq '^ 20\.00 BG11 +992' <<< "$after" && grep -Eq '^    2\.00 14 +51\.50 +73\.00 +16\.000' <<< "$after" &&
  grep -Eq '^  1\.00 14 +0\.00 +0\.00 +1\.000' <<< "$after" && ! grep -Eq '^ 30\.00' <<< "$after" ||
  fail "a warned command changed the design: $after"
echo "image_commands: the picture clipped by the square's loop, the refused clips, fitted and swapped pictures"
