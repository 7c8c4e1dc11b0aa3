#!/usr/bin/env bash
# CLIPIMAGE as a user's program meets it in the --run mode on the sample
# design: a 50 x 50 square drawn at the top section clips a picture read with
# TIFFREAD; LISt shows the clip group CLIP7 (class 992) holding the loop as
# section CLIP (class 991) on line type 14, layer 0, and the picture as item
# 2.00. A text among the clipping references, an open outline and a missing
# picture end the run with their statuses.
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
echo "image_commands: the picture clipped by the square's loop, and the refused clips"
