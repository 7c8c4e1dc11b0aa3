"""Checks the hatch lines LOOPHATCH listed against shapely: a 100 x 100
square with a 40 x 40 square hole, hatched at 30 degrees with a spacing of 5
from the lowest point of the turned outline upwards. The lines are
shapely's intersections of those rows with the polygon, turned back.

Usage: loop_hatch_check.py LISTING   (the LISt report; items 1 to 8 are the
outline, the hatch lines follow). Exits 1 when the count of lines or any
length is off by more than the listing's rounding and 0.005."""
import math
import sys

from shapely import affinity
from shapely.geometry import LineString, Polygon

TOLERANCE = 0.0101
SPACING = 5.0
ANGLE = 30.0


def listed(path):
    lengths = []
    for line in open(path):
        words = line.split()
        if len(words) >= 6 and words[0][0].isdigit() and "." in words[0] and float(words[0]) > 8.0:
            numbers = [w for w in words[4:] if w not in "<>^V/\\"]
            lengths.append(float(numbers[0]))
    return sorted(lengths)


def expected():
    shape = Polygon([(0, 0), (100, 0), (100, 100), (0, 100)], [[(30, 30), (70, 30), (70, 70), (30, 70)]])
    turned = affinity.rotate(shape, -ANGLE, origin=(0, 0))
    xmin, ymin, xmax, ymax = turned.bounds
    pieces = []
    y = ymin + SPACING
    while y < ymax:
        cut = turned.intersection(LineString([(xmin - 1, y), (xmax + 1, y)]))
        parts = getattr(cut, "geoms", [cut])
        pieces.extend(p.length for p in parts if p.length > 0.005)
        y += SPACING
    return sorted(pieces)


def main():
    got = listed(sys.argv[1])
    want = expected()
    failures = []
    if len(got) != len(want):
        failures.append(f"{len(got)} hatch lines listed, shapely makes {len(want)}")
    else:
        for k, (a, b) in enumerate(zip(got, want)):
            if abs(a - b) > TOLERANCE:
                failures.append(f"line {k} by length: listed {a:.2f}, shapely {b:.4f}")
    total = sum(want)
    # Every row covers the area once: the total length times the spacing is
    # the polygon's area up to the rows' ends.
    if abs(total * SPACING - 8400.0) > 8400.0 * 0.05:
        failures.append(f"shapely's own rows cover {total * SPACING:.1f}, not about 8400")
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
