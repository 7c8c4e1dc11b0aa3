#!/usr/bin/env bash
# The --plot mode as a new user starts it: no defaults of their own, the
# installation's shared defaults beside the program. The sample carton's
# picture shows its cuts (line type 1) in black and its creases (line type 2)
# in red, the pens the shared standard plotting style gives them: the black
# verticals stand at design x 0, 60, 100 and 200, the red ones at 60, 100
# and 160 (the creases run on where the cuts at 60 and 100 end). Arguments:
# the program, the bundled sample design.
set -u
program="$1"
sample="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work" QT_QPA_PLATFORM=offscreen
unset ZOREZA_DATA_DIR
fail() {
  echo "plot_pens: $*" >&2
  exit 1
}

"$program" --plot "$sample" "$work/carton.png" > "$work/out.txt" 2>&1 || fail "the plot failed: $(cat "$work/out.txt")"
grep -q "picture written to $work/carton.png" "$work/out.txt" || fail "unexpected output: $(cat "$work/out.txt")"

python3 - "$work/carton.png" <<'EOF' || fail "the picture's pens are not the style's"
import struct, sys, zlib

def read_png(path):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n'
    pos, idat, width, height, kind = 8, b'', 0, 0, 0
    while pos < len(data):
        length, tag = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if tag == b'IHDR':
            width, height, depth, kind = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and kind in (2, 6), (depth, kind)
        elif tag == b'IDAT':
            idat += body
        pos += 12 + length
    step = 3 if kind == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        filt, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = previous[i]
            c = previous[i - step] if i >= step else 0
            if filt == 1: line[i] = (line[i] + a) & 255
            elif filt == 2: line[i] = (line[i] + b) & 255
            elif filt == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, step, rows

width, height, step, rows = read_png(sys.argv[1])
black = [0] * width
red = [0] * width
for line in rows:
    for x in range(width):
        r, g, b = line[x * step], line[x * step + 1], line[x * step + 2]
        if r < 60 and g < 60 and b < 60: black[x] += 1
        elif r > 200 and g < 60 and b < 60: red[x] += 1

def centres(counts, least):
    found, x = [], 0
    while x < width:
        if counts[x] < least:
            x += 1
            continue
        first = x
        while x < width and counts[x] >= least: x += 1
        found.append((first + x - 1) / 2)
    return found

# A vertical line is a column with many pixels of its colour; the creases
# are dashed, so fewer of theirs count.
cuts = centres(black, 150)
creases = centres(red, 100)
print('cuts', cuts, 'creases', creases)
assert len(cuts) == 4, cuts
assert len(creases) == 3, creases
left, right = cuts[0], cuts[3]
at = lambda x: left + (right - left) * x / 200.0
for got, x in zip(cuts, (0, 60, 100, 200)): assert abs(got - at(x)) <= 2, (got, x)
for got, x in zip(creases, (60, 100, 160)): assert abs(got - at(x)) <= 2, (got, x)
EOF
exit 0
