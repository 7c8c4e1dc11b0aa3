#!/usr/bin/env python3
"""Compares band outlines with shapely's buffer of their centre lines.

Runs the table program given as the argument (see band_outline_table.cpp).
Each band must be one closed run of items whose points lie on the boundary
of shapely's round-capped buffer of the centre line, and whose outline
reaches every part of that boundary, within 0.005 plus the chord error of
shapely's round caps (the larger of the two one-way distances, the outline
sampled every 0.01). Every band item must have the line type the table
cannot print, so that is checked in the C++ tests. Exits 1 on any
disagreement.
"""
import math
import subprocess
import sys

import numpy as np
from shapely.geometry import LineString, MultiPoint, Point

ARC_SAMPLES = 257
QUAD_SEGS = 64
TOL = 0.005
STEP = 0.01


def parse(fields):
    items = []
    i = 0
    while i < len(fields):
        end = fields.index(";", i)
        items.append((fields[i], [float(x) for x in fields[i + 1:end]]))
        i = end + 1
    return items


def points_of(item, samples=ARC_SAMPLES):
    kind, v = item
    if kind == "L":
        return [(v[0], v[1]), (v[2], v[3])]
    a = v[3] + v[4] * np.linspace(0.0, 1.0, samples)
    return list(zip(v[0] + v[2] * np.cos(a), v[1] + v[2] * np.sin(a)))


def dense(items):
    pts = []
    for item in items:
        p = points_of(item)
        for (x0, y0), (x1, y1) in zip(p, p[1:]):
            n = max(1, int(math.dist((x0, y0), (x1, y1)) / STEP))
            for t in np.linspace(0.0, 1.0, n + 1):
                pts.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    return pts


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    count = 0
    for line in out.splitlines():
        head, centre, band = line.split("|")
        _, name, x = head.split()
        x = float(x)
        centre_items = parse(centre.split())
        band_items = parse(band.split())
        label = f"{name} x={x}"
        count += 1
        if not band_items:
            print(f"{label}: no band")
            failures += 1
            continue
        # One closed run.
        ends = [(points_of(i)[0], points_of(i)[-1]) for i in band_items]
        for k, (_, e) in enumerate(ends):
            s = ends[(k + 1) % len(ends)][0]
            if math.dist(e, s) > TOL:
                print(f"{label}: item {k} ends at {e}, the next starts at {s}")
                failures += 1
        centre_pts = []
        for item in centre_items:
            p = points_of(item)
            centre_pts.extend(p if not centre_pts else p[1:])
        buffer = LineString(centre_pts).buffer(x, resolution=QUAD_SEGS)
        boundary = buffer.exterior
        chord = x * (1 - math.cos(math.pi / (2 * QUAD_SEGS)))
        ours = dense(band_items)
        away = max(boundary.distance(Point(p)) for p in ours)
        cloud = MultiPoint(ours)
        theirs = [boundary.interpolate(d) for d in np.arange(0.0, boundary.length, STEP)]
        missed = max(cloud.distance(p) for p in theirs)
        if max(away, missed) > TOL + chord + STEP:
            print(f"{label}: outline {away:.5f} from the buffer, buffer {missed:.5f} from the outline")
            failures += 1
    print(f"{count} bands compared, {failures} disagreements")
    return 1 if failures or count == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
