#!/usr/bin/env bash
# The measuring built-ins as a user's program meets them in the --run mode,
# with the values worked out by hand from the two samples.
#
# The sample carton's cut lines run 60+40+40+40+60+40+80+200+80 = 640 with a
# notch arc of radius 20 (pi x 20 = 62.83): RULELEN and LENTYPE(1) give
# 702.83, LENTYPE(2) its three creases 3 x 80 = 240, UPPBLEN(0) 0 (no
# stripping layer). Its outline encloses 200 x 80 + 40 x 40 = 17600, which
# shapely confirms from the cut lines the program prints; a 20 x 20 cut-out
# takes 400 off the net area; a second one with a bridged rule leaves the
# net area as it was and gives a bridged-hole area of 400. MSIZE is the larger
# side of the outline box, 200. CONVUNITS towards millimetres spells the unit
# after the lengths: LENGTH(...)+10 becomes LENGTH(...)+10*#I (254 mm),
# 2*LENGTH(...) stays, and 10*20 where a length is wanted becomes 200*#I.
#
# On the sample canvas (two designs and a one-sheet layout of 450 x 200):
# JOBGETR(1,1) 1 sheet, JOBPARTR(1,99,1) -1 and (1,99,2) 0 (no such entry),
# LAYGETR(1,1,2) and (1,1,3) the sheet's 450 and 200, (1,1,4) and (1,1,5)
# the layout outline's 400 and 140, MSIZE(1) and MSIZE(2) the designs' 200
# and 160; CAL(1) is 0 (board values are read in single designs and counter
# layouts only); CANVASGETT evaluates in the canvas ("Tray" for part 2's
# name) and gives the empty text for an empty one.
# Arguments: the program, the design, the canvas, the Python with shapely.
set -u
program="$1"
design="$2"
canvas="$3"
python="${4:-python3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work" ZOREZA_DATA_DIR="$work" QT_QPA_PLATFORM=offscreen
fail() {
  echo "builtin_services: $*" >&2
  exit 1
}
# Writes the lines as a command file (CR LF ends) and runs it.
run() {
  local file="$work/$1"
  shift
  printf '%s\r\n' "$@" > "$file"
  "$program" --run "$file" > "$work/out.txt" 2> "$work/err.txt" || fail "$file ended with $?: $(cat "$work/err.txt")"
}
# The words after the tag of the output line that starts with it.
line() {
  grep -E "^$1 " "$work/out.txt" | head -1 | sed -E "s/^$1 +//; s/ +/ /g"
}
expect() {
  local got
  got="$(line "$1")"
  [ "$got" = "$2" ] || fail "$1: '$got', expected '$2' (output: $(cat "$work/out.txt"))"
}

# The cut lines as start, middle and end points.
segments=("SET N=1" "LABEL 1"
  "SET A=XORD(STArt(:S:U:CUT,N))" "SET B=YORD(STArt(:S:U:CUT,N))"
  "SET C=XORD(MIDPT(:S:U:CUT,N))" "SET D=YORD(MIDPT(:S:U:CUT,N))"
  "SET E=XORD(END(:S:U:CUT,N))" "SET F=YORD(END(:S:U:CUT,N))"
  "PRINT ('SEG ',A,' ',B,' ',C,' ',D,' ',E,' ',F)" "SET N=N+1" "IF N<11" "GOTO 1" "ENDIF")
hole=("FROM 150,60 TO 170,60" "FROM 170,60 TO 170,80" "FROM 170,80 TO 150,80" "FROM 150,80 TO 150,60")

run carton.cmd "REStore '$design'" \
  "SET R=RULELEN('GENTYPE 1')" "SET L1=LENTYPE(1)" "SET L2=LENTYPE(2)" "SET U=UPPBLEN(0)" \
  "PRINT ('LENGTHS ',R,' ',L1,' ',L2,' ',U)" \
  "SET A=#AREAN" "SET B=#AREANH" "SET M=MSIZE(0)" "PRINT ('AREAS ',A,' ',B,' ',M)" \
  "SET T1\$=CONVUNITS(0,1,0,'COPY BY LENGTH(:S:U:CUT,1)+10,0')" \
  "SET T2\$=CONVUNITS(0,1,0,'COPY BY 2*LENGTH(:S:U:CUT,1),0')" \
  "SET T3\$=CONVUNITS(0,1,0,'COPY BY 10*20,0')" \
  "PRINT ('CONV1 ',T1\$)" "PRINT ('CONV2 ',T2\$)" "PRINT ('CONV3 ',T3\$)" \
  "SET V=LENGTH(:S:U:CUT,1)+10*#I" "PRINT ('MM ',V)" \
  "${segments[@]}" \
  "${hole[@]}" "SET A=#AREAN" "SET B=#AREANH" "PRINT ('HOLE ',A,' ',B)" \
  "FROM 20,60 TO 40,60 BRIdge 2 WIDth 1" "FROM 40,60 TO 40,80" "FROM 40,80 TO 20,80" "FROM 20,80 TO 20,60" \
  "SET A=#AREAN" "SET B=#AREANH" "PRINT ('BRIDGED ',A,' ',B)" "EXIT"
expect LENGTHS "702.83 702.83 240 0"
expect AREAS "17600 0 200"
expect CONV1 "COPY BY LENGTH(:S:U:CUT,1)+10*#I,0"
expect CONV2 "COPY BY 2*LENGTH(:S:U:CUT,1),0"
expect CONV3 "COPY BY 200*#I,0"
expect MM "314"
expect HOLE "17200 0"
expect BRIDGED "17200 400"

# shapely's area of the printed outline, with and without the cut-out, agrees
# with the program's within 0.01.
grep -E '^SEG ' "$work/out.txt" > "$work/segments.txt"
"$python" - "$work/segments.txt" "$(line AREAS | cut -d' ' -f1)" "$(line HOLE | cut -d' ' -f1)" <<'EOF' ||
import math, sys
from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union

def arc(p, m, q, n=4000):
    # The circle through the three points, followed from p through m to q.
    (ax, ay), (bx, by), (cx, cy) = p, m, q
    d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
    if abs(d) < 1e-9:
        return [p, q]
    ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
    uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
    r = math.hypot(ax - ux, ay - uy)
    a0, am, a1 = (math.atan2(y - uy, x - ux) for x, y in (p, m, q))
    def ccw(a, b):
        return (b - a) % (2 * math.pi)
    sweep = ccw(a0, a1) if ccw(a0, am) < ccw(a0, a1) else -ccw(a1, a0)
    return [(ux + r * math.cos(a0 + sweep * k / n), uy + r * math.sin(a0 + sweep * k / n)) for k in range(n + 1)]

lines = []
for row in open(sys.argv[1]):
    v = [float(x) for x in row.split()[1:]]
    lines.append(LineString(arc((v[0], v[1]), (v[2], v[3]), (v[4], v[5]))))
def net(extra):
    # The outline's faces; those that do not reach the outer edge are holes.
    faces = list(polygonize(unary_union(lines + extra)))
    outer = Polygon(unary_union(faces).exterior)
    return outer.area - sum(f.area for f in faces if not f.intersects(outer.exterior))
hole = [LineString([(150, 60), (170, 60), (170, 80), (150, 80), (150, 60)])]
for expected, got in ((net([]), float(sys.argv[2])), (net(hole), float(sys.argv[3]))):
    if abs(expected - got) > 0.01:
        sys.exit(f"shapely {expected:.4f}, the program {got}")
EOF
  fail "the loop areas differ from shapely's"

run canvas.cmd "REStore '$canvas'" \
  "SET A=JOBGETR(1,1)" "SET B=JOBPARTR(1,99,1)" "SET C=JOBPARTR(1,99,2)" "PRINT ('JOB ',A,' ',B,' ',C)" \
  "SET A=LAYGETR(1,1,2)" "SET B=LAYGETR(1,1,3)" "SET C=LAYGETR(1,1,4)" "SET D=LAYGETR(1,1,5)" \
  "PRINT ('SHEET ',A,' ',B,' ',C,' ',D)" \
  "SET A=MSIZE(1)" "SET B=MSIZE(2)" "SET C=CAL(1)" "PRINT ('SIZES ',A,' ',B,' ',C)" \
  "SET T\$=CANVASGETT('STDR.P2.NAME\$')" "SET E\$=CANVASGETT('')" "PRINT ('TEXT ',T\$,'|',E\$,'|')" "EXIT"
expect JOB "1 -1 0"
expect SHEET "450 200 400 140"
expect SIZES "200 160 0"
expect TEXT "Tray||"
echo "builtin_services: rule lengths, areas, sizes, canvas values and unit conversion as worked out by hand"
