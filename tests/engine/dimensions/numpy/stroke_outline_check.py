#!/usr/bin/env python3
"""Compares stroke outlines with shapely's buffer of the same lines.

Runs the table program given as the argument (see stroke_outline_table.cpp).
Each stroke group's outline groups together must cover the region that
shapely's buffer of the source lines by half the width covers (flat ends for
fill mode 1 with mitre joins, round ends and joins for 5, square ends with
mitre joins for 7): the outlines' union agrees in area within 0.5 % and its
boundary lies within 0.005 of the buffer's (plus the chord error of the
sampled arcs). A width below 0.0001 is outlined at 1000 times 0.1, so its
outline is 0.0001 wide. Chains cut into pieces (the 270 degree arc, the
hairpin whose sides pass closer than the width) carry the pieces' caps at
the cuts too; square caps there stand out of the band, so those are compared
with flat and round ends only: the hairpin's flat ends agree only because
its cuts fall in the middle of its pieces, never on a corner. Exits 1 on any
disagreement.
"""
import math
import os
import subprocess
import sys

import numpy as np
from shapely.geometry import CAP_STYLE, JOIN_STYLE, LineString, Polygon
from shapely.ops import unary_union

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "kernel", "numpy"))
from outline_distance import outline_distance  # noqa: E402

ARC_SAMPLES = 257
QUAD_SEGS = 64
TOL = 0.005


def parse(fields):
    items = []
    i = 0
    while i < len(fields):
        end = fields.index(";", i)
        items.append((fields[i], [float(x) for x in fields[i + 1:end]]))
        i = end + 1
    return items


def points_of(item):
    kind, v = item
    if kind == "L":
        return [(v[0], v[1]), (v[2], v[3])]
    a = v[3] + v[4] * np.linspace(0.0, 1.0, ARC_SAMPLES)
    return list(zip(v[0] + v[2] * np.cos(a), v[1] + v[2] * np.sin(a)))


def chain(items):
    pts = []
    for item in items:
        p = points_of(item)
        pts.extend(p if not pts else p[1:])
    return pts


def main():
    out = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout
    failures = 0
    cases = 0
    for line in out.splitlines():
        head, source, outline = line.split("|")
        _, name, mode, width = head.split()
        mode, width = int(mode), float(width)
        if "BAD" in outline:
            print(f"{name} mode {mode}: an outline group or line of the wrong kind")
            failures += 1
            continue
        pts = chain(parse(source.split()))
        if width < 0.0001:
            width = 0.0001
        cap = {1: CAP_STYLE.flat, 5: CAP_STYLE.round, 7: CAP_STYLE.square}[mode]
        join = JOIN_STYLE.round if mode == 5 else JOIN_STYLE.mitre
        geometry = LineString(pts)
        expected = geometry.buffer(width / 2, resolution=QUAD_SEGS, cap_style=cap, join_style=join, mitre_limit=10)
        groups = [g.split() for g in outline.split(" P ; ")]
        polygons = []
        for g in groups:
            ring = chain(parse(g))
            if len(ring) >= 3:
                polygons.append(Polygon(ring).buffer(0))
        cases += 1
        if not polygons:
            print(f"{name} mode {mode}: no outline")
            failures += 1
            continue
        # Pieces that meet along a cut are joined across float noise.
        got = unary_union([p.buffer(1e-5, join_style=JOIN_STYLE.mitre) for p in polygons]).buffer(
            -1e-5, join_style=JOIN_STYLE.mitre)
        allowance = TOL + width * (1 - math.cos(math.pi / (4 * QUAD_SEGS))) + 1e-4
        area_error = abs(got.area - expected.area) / expected.area
        distance = outline_distance(got.boundary, expected.boundary, min(0.01, width / 4))
        if area_error > 0.005 or distance > allowance:
            print(f"{name} mode {mode} width {width}: area {got.area:.6g} against {expected.area:.6g}, "
                  f"outline distance {distance:.5g}")
            failures += 1
    print(f"stroke outlines: {cases} cases, {failures} disagreements")
    return 1 if failures or cases == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
