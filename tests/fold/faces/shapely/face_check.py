#!/usr/bin/env python3
"""Checks the faces and folds found in the sample carton against shapely.

Runs the table program given as the argument. shapely makes the regions of
the design's cut lines and creases (polygonize, arcs densified); a face is a
region that a crease bounds. The faces found must be those regions (their
outline areas match one to one, within AREA_TOLERANCE), and every fold's
first face must be the region to the left of its middle, its second face the
one to its right. Exits 1 at the first mismatch.
"""
import math
import subprocess
import sys

from shapely.geometry import LineString, Point
from shapely.ops import polygonize, unary_union

# The arcs are densified into 64 chords: the half disc of radius 20 loses
# about 0.5 square units.
AREA_TOLERANCE = 1.0


def segment(parts):
    if parts[0] == "L":
        x0, y0, x1, y1 = map(float, parts[1:5])
        return [(x0, y0), (x1, y1)]
    cx, cy, r, a0, sweep, x0, y0, x1, y1 = map(float, parts[1:10])
    n = 64
    inner = [(cx + r * math.cos(a0 + sweep * i / n), cy + r * math.sin(a0 + sweep * i / n)) for i in range(1, n)]
    return [(x0, y0)] + inner + [(x1, y1)]


def main():
    out = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout.splitlines()
    lines, creases, faces, folds = [], [], [], []
    for row in out:
        parts = row.split()
        if parts[0] in ("C", "K"):
            line = LineString(segment(parts[1:]))
            lines.append(line)
            if parts[0] == "K":
                creases.append(line)
        elif parts[0] == "F":
            faces.append(float(parts[1]))
        elif parts[0] == "D":
            folds.append((int(parts[1]), int(parts[2])) + tuple(map(float, parts[3:7])))
    regions = list(polygonize(unary_union(lines)))
    bounded = [p for p in regions if any(p.exterior.distance(c.interpolate(0.5, normalized=True)) < 1e-3 for c in creases)]
    expected = sorted(p.area for p in bounded)
    if len(expected) != len(faces) or any(abs(a - b) > AREA_TOLERANCE for a, b in zip(expected, sorted(faces))):
        print("faces", sorted(faces), "expected", expected)
        return 1
    for first, second, mx, my, dx, dy in folds:
        for face, side in ((first, 1.0), (second, -1.0)):
            probe = Point(mx - side * dy * 0.5, my + side * dx * 0.5)
            region = [p for p in regions if p.contains(probe)]
            if len(region) != 1 or abs(region[0].area - faces[face - 1]) > AREA_TOLERANCE:
                print("fold at", mx, my, "face", face, "is not the region beside it")
                return 1
    print(len(faces), "faces and", len(folds), "folds match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
