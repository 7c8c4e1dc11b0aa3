#!/usr/bin/env python3
"""Checks the allowance outline of the sample carton against shapely.

Runs the table program given as the first argument (see
allowance_outline_table.cpp) with a calliper d. The carton's outline is
entered here by hand from its drawing; with every straight side a bevelled
cut, the board really cut is the outline moved inward by d: shapely's
negative buffer of the outline (bevelled joins where the outline turns
inward). The engine's answer is the outline without its allowance strips,
cut off along its closing lines; the largest piece must be one valid closed
loop without holes lying within 0.005 of shapely's (Hausdorff distance), and
every strip must itself be a valid closed loop that overlaps no other. Exits 1 on any failure.
"""
import subprocess
import sys

import numpy as np
from shapely.geometry import LineString, Polygon
from shapely.ops import split, unary_union

ARC_SAMPLES = 2001
BOUND = 0.005
GRID = 4  # decimals kept of the engine's coordinates
CALLIPERS = (0.5, 1.5)

# The blank of the tuck-end carton 60 x 40 x 120, counterclockwise.
OUTLINE = [(0, 40), (60, 40), (60, 0), (100, 0), (100, 40), (160, 40), (200, 40),
           (200, 120), (0, 120)]


def sample(fields):
    points = []
    i = 0
    while i < len(fields):
        kind = fields[i]
        end = fields.index(";", i)
        v = [float(x) for x in fields[i + 1:end]]
        if kind == "L":
            pts = [(v[0], v[1]), (v[2], v[3])]
        else:
            a = v[3] + v[4] * np.linspace(0.0, 1.0, ARC_SAMPLES)
            pts = list(zip(v[0] + v[2] * np.cos(a), v[1] + v[2] * np.sin(a)))
        points.extend(pts[1:] if points else pts)
        i = end + 1
    # Single-precision noise far below the bound would upset shapely's overlay.
    return [(round(x, GRID), round(y, GRID)) for x, y in points]


def ring_distance(a, b, step=0.05):
    """The Hausdorff distance of two rings, measured at points every step
    along each of them."""
    def one_way(p, q):
        n = max(2, int(p.length / step))
        return max(q.distance(p.interpolate(t)) for t in np.linspace(0.0, p.length, n))
    return max(one_way(a, b), one_way(b, a))


def extended(line, reach):
    (x0, y0), (x1, y1) = line.coords[0], line.coords[-1]
    length = np.hypot(x1 - x0, y1 - y0)
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    return LineString([(x0 - ux * reach, y0 - uy * reach), (x1 + ux * reach, y1 + uy * reach)])


def check(table, d):
    out = subprocess.run([table, str(d)], capture_output=True, text=True, check=True).stdout
    strips, closing = [], []
    for line in out.splitlines():
        fields = line.split()
        if not fields:
            continue
        if fields[0] == "S":
            strips.append(Polygon(sample(fields[1:fields.index("|")])))
        elif fields[0] == "B":
            pts = sample(fields[1:-1])
            closing.append(LineString([pts[0], pts[-1]]))
    failures = []
    if not strips:
        return ["d=%g: no allowance strips" % d]
    for k, strip in enumerate(strips):
        if not strip.is_valid or strip.area <= 0.0:
            failures.append("d=%g: strip %d is not a valid closed loop" % (d, k))
    # Strips that met at a corner share it: none overlaps another.
    for i in range(len(strips)):
        for j in range(i + 1, len(strips)):
            shared = strips[i].intersection(strips[j]).area
            if shared > 1e-6:
                failures.append("d=%g: strips %d and %d overlap by %.5f" % (d, i, j, shared))
    outline = Polygon(OUTLINE)
    expected = outline.buffer(-d, join_style=3)
    region = outline.difference(unary_union(strips))
    for line in closing:
        pieces = list(split(region, extended(line, 0.01)).geoms)
        region = max(pieces, key=lambda p: p.area)
    if region.geom_type != "Polygon":
        pieces = list(region.geoms)
        region = max(pieces, key=lambda p: p.area)
    if not region.is_valid:
        failures.append("d=%g: the outline is not a valid loop" % d)
    if len(region.interiors) != 0:
        failures.append("d=%g: the outline has %d holes" % (d, len(region.interiors)))
    distance = ring_distance(region.exterior, expected.exterior)
    if distance > BOUND:
        failures.append("d=%g: the outline lies %.4f from the inset outline" % (d, distance))
    print("d=%g: %d strips, %d closing lines, distance %.5f, area %.4f vs %.4f"
          % (d, len(strips), len(closing), distance, region.area, expected.area))
    return failures


def main():
    failures = []
    for d in CALLIPERS:
        failures.extend(check(sys.argv[1], d))
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
