#!/usr/bin/env bash
# The plot commands in the --run mode on a new workspace holding a frame of
# 250 by 50 and a page window (FILEWIN) from (150, 10) to (230, 40):
# PLOt TILE 120 100 plots the design (252 by 52 with the margin of 1 about
# its lines) in three tiles, each announced by "Tile n of count", with the
# prompt between them (a run without a window answers it at once). A PNG plot with
# direction arrows (DN) shows the page window's frame where the fitted scale
# puts it and an arrow head 60% along each line, which the plot without DN
# lacks. Arguments: the program, a python3 with Pillow.
set -u
program="$1"
python="${2:-python3}"
. "$(dirname "${BASH_SOURCE[0]}")/run_common.sh" plot_tiles

design=("CREate T1" "FROM 0,0 TO 250,0" "FROM 250,0 TO 250,50" "FROM 250,50 TO 0,50" "FROM 0,50 TO 0,0"
  "FILEWIN WINdow 150,10,230,40 FILETYPE 9 OFFset 3")
run tiles.cmd "${design[@]}" "PLOt TILE 120 100 SCAle 1" "PRINT ('plotted')" "EXIT"
[ "$status" -eq 0 ] || fail "PLOt TILE: $status $(cat "$work/err.txt")"
# The tiles are counted once as they are fitted to what they hold, then
# plotted with a prompt between them.
[ "$(grep -c '^>\?Tile   [123] of   3$' "$work/out.txt")" -eq 6 ] || fail "the tile lines: $(cat "$work/out.txt")"
grep -qx '>Tile   3 of   3' "$work/out.txt" || fail "the third tile: $(cat "$work/out.txt")"
grep -qx 'plotted' "$work/out.txt" || fail "the run after the tiles: $(cat "$work/out.txt")"

run pictures.cmd "${design[@]}" "PLOt PNG 1000 400 OUTput '$work/plain.png'" \
  "PLOt PNG 1000 400 DN OUTput '$work/arrows.png'" "EXIT"
[ "$status" -eq 0 ] || fail "the PNG plots: $status $(cat "$work/err.txt")"
"$python" - "$work/plain.png" "$work/arrows.png" <<'PY' || fail "the pictures lack the frame or the arrows"
import sys
from PIL import Image, ImageChops

plain = Image.open(sys.argv[1]).convert('RGB')
arrows = Image.open(sys.argv[2]).convert('RGB')
assert plain.size == arrows.size == (1000, 400), (plain.size, arrows.size)
# The fitted scale: the area less one unit and a margin of 1 each side,
# over the design's extent; the extent's centre goes to the area's centre.
scale = min((1000 - 1 - 2) / 250, (400 - 1 - 2) / 50)
X = lambda x: 500 + scale * (x - 125)
Y = lambda y: 400 - (200 + scale * (y - 25))
pixels = arrows.load()

def coloured(x, y):  # neither paper nor the black of the lines
    r, g, b = pixels[int(round(x)), int(round(y))]
    return (r, g, b) != (255, 255, 255) and max(r, g, b) > 60

# The page window's frame: its four sides, sampled along their middle
# halves, each within a pixel of where the scale puts it.
for k in range(20):
    t = 0.25 + 0.5 * k / 19
    for x, y in ((150 + 80 * t, 10), (150 + 80 * t, 40), (230, 10 + 30 * t)):
        assert any(coloured(X(x) + dx, Y(y) + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)), (x, y)
# Arrow heads: the pixels DN adds lie by the points 60% along each line.
added = ImageChops.difference(plain, arrows).convert('L').load()
for x, y in ((150, 0), (250, 30), (100, 50), (0, 20)):
    cx, cy = X(x), Y(y)
    near = [(i, j) for i in range(int(cx) - 5, int(cx) + 6) for j in range(int(cy) - 5, int(cy) + 6)
            if 0 <= i < 1000 and 0 <= j < 400 and added[i, j]]
    assert near, (x, y)
PY
echo "plot_tiles: three tiles plotted and announced, the page frame and the arrows in the PNG"
