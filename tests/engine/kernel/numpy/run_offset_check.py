#!/usr/bin/env python3
"""Compares offsets of closed runs with shapely's buffer of the source.

Runs the table program given as the argument (see run_offset_table.cpp).
Source and offset are sampled densely (arcs at 2001 points). Round corners
compare with buffer(join_style=round), sharp ones with a mitre buffer (all
source corners are right angles, which the offsetter mitres). The offset
polygon must be valid, its area within 0.5 % of shapely's and its outline
within 0.005 plus the chord error of shapely's arcs (the larger of the
two one-way distances between the outlines, sampled every 0.01).
Exits 1 on any disagreement.
"""
import math
import subprocess
import sys

import numpy as np
from outline_distance import outline_distance
from shapely.geometry import JOIN_STYLE, Polygon

ARC_SAMPLES = 2001
QUAD_SEGS = 64


def sample_run(fields):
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
        for q in pts:
            # Ends that meet within float noise would give a mitre buffer a
            # spurious spike.
            if not points or math.dist(points[-1], q) > 1e-4:
                points.append(q)
        i = end + 1
    # Likewise where the last piece ends on the first one's start: the ring
    # closes by itself, and a last point a hair short of the start would turn
    # back along the first line.
    while len(points) > 3 and math.dist(points[-1], points[0]) <= 1e-4:
        points.pop()
    return points


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    cases = 0
    for line in out.splitlines():
        head, source, offset = line.split("|")
        _, name, d, sharp = head.split()
        d = float(d)
        sharp = int(sharp)
        cases += 1
        # The slot has no corners (its arcs meet its lines tangentially), so
        # both styles must give the round buffer; shapely's mitre on the
        # dense arc sampling would overshoot.
        style = JOIN_STYLE.mitre if sharp and name != "slot" else JOIN_STYLE.round
        want = Polygon(sample_run(source.split())).buffer(d, QUAD_SEGS, join_style=style, mitre_limit=5.0)
        pts = sample_run(offset.split())
        label = "%s d=%g sharp=%d" % (name, d, sharp)
        if len(pts) < 3:
            print("FAIL %s: empty offset" % label)
            failures += 1
            continue
        got = Polygon(pts)
        if not got.is_valid:
            print("FAIL %s: offset crosses itself" % label)
            failures += 1
            continue
        chord = abs(d) * (1.0 - math.cos(math.pi / (4 * QUAD_SEGS)))
        area_error = abs(got.area - want.area) / want.area
        dist = outline_distance(got.exterior, want.exterior)
        if area_error > 0.005 or dist > 0.005 + chord:
            print("FAIL %s: area %.6f vs %.6f, distance %.6f" % (label, got.area, want.area, dist))
            failures += 1
    print("%d cases, %d failures" % (cases, failures))
    return 1 if failures or cases == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
