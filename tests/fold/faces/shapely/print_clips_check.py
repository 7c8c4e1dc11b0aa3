#!/usr/bin/env python3
"""Checks the print pieces filed on the sample carton's faces against shapely.

Runs the table program given as the argument: the faces found in the sample
carton, print lines and circles drawn across the blank, and the pieces each
face's print side received. With the faces as shapely polygons (arcs
densified), every face's pieces must add up to the length of the print
inside that face, and all pieces together to the length of the print inside
the blank: a print line crossing a fold is split, not lost or doubled.
Exits 1 at the first mismatch.
"""
import math
import subprocess
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import polygonize, unary_union

# The arcs are densified into 256 chords; the pieces' lengths are exact.
LENGTH_TOLERANCE = 0.05


def points(parts, n=256):
    if parts[0] == "L":
        x0, y0, x1, y1 = map(float, parts[1:5])
        return [(x0, y0), (x1, y1)]
    cx, cy, r, a0, sweep, x0, y0, x1, y1 = map(float, parts[1:10])
    inner = [(cx + r * math.cos(a0 + sweep * i / n), cy + r * math.sin(a0 + sweep * i / n)) for i in range(1, n)]
    return [(x0, y0)] + inner + [(x1, y1)]


def length(parts):
    if parts[0] == "L":
        x0, y0, x1, y1 = map(float, parts[1:5])
        return math.hypot(x1 - x0, y1 - y0)
    return abs(float(parts[3]) * float(parts[5]))


def main():
    out = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout.splitlines()
    outlines, prints, pieces = {}, [], {}
    face = None
    for row in out:
        parts = row.split()
        if parts[0] == "F":
            face = int(parts[1])
            outlines[face] = []
        elif parts[0] == "O":
            outlines[face].append(LineString(points(parts[1:])))
        elif parts[0] == "P":
            prints.append(LineString(points(parts[1:])))
        elif parts[0] == "G":
            pieces.setdefault(int(parts[1]), []).append(length(parts[2:]))
    polygons = {}
    for k, lines in outlines.items():
        regions = list(polygonize(unary_union(lines)))
        if not regions:
            print("face", k, "has no closed outline")
            return 1
        polygons[k] = unary_union(regions)
    if len(prints) < 10 or not pieces:
        print("no print was filed")
        return 1
    total_expected = 0.0
    for k, polygon in polygons.items():
        expected = sum(line.intersection(polygon).length for line in prints)
        got = sum(pieces.get(k, []))
        total_expected += expected
        if abs(expected - got) > LENGTH_TOLERANCE * max(1.0, len(pieces.get(k, []))):
            print("face", k, "holds", round(got, 4), "of print, shapely", round(expected, 4))
            return 1
    blank = unary_union(list(polygons.values()))
    inside = sum(line.intersection(blank).length for line in prints)
    got = sum(sum(v) for v in pieces.values())
    if abs(inside - got) > LENGTH_TOLERANCE * max(1.0, sum(len(v) for v in pieces.values()) / 4):
        print("pieces add up to", round(got, 4), "print inside the blank", round(inside, 4))
        return 1
    if abs(total_expected - inside) > 0.5:
        print("faces overlap: per-face print", round(total_expected, 4), "blank", round(inside, 4))
        return 1
    print(len(polygons), "faces hold", round(got, 3), "of", round(inside, 3), "print")
    return 0


if __name__ == "__main__":
    sys.exit(main())
