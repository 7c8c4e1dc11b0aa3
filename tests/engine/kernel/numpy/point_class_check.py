#!/usr/bin/env python3
"""Compares the engine's point classes with shapely on the sampled outline.

Runs the table program given as the argument (see point_class_table.cpp).
The outline's runs are sampled densely (arcs at 4001 points) into a shapely
polygon with holes. A point within 0.004 of the boundary must be class 0, one
farther than 0.006 class 1 when the polygon contains it and 2 otherwise;
points in between are not judged. Exits 1 on any disagreement.
"""
import subprocess
import sys

import numpy as np
from shapely.geometry import Point, Polygon

ARC_SAMPLES = 4001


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
        points.extend(pts if not points else pts[1:])
        i = end + 1
    return points


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    region = None
    failures = 0
    judged = 0
    for line in out.splitlines():
        fields = line.split()
        if not fields:
            continue
        if fields[0] == "O":
            runs = " ".join(fields[1:]).split("|")
            region = Polygon(sample_run(runs[0].split()), [sample_run(r.split()) for r in runs[1:]])
            continue
        x, y, got = float(fields[1]), float(fields[2]), int(fields[3])
        p = Point(x, y)
        d = region.boundary.distance(p)
        if d < 0.004:
            want = 0
        elif d > 0.006:
            want = 1 if region.contains(p) else 2
        else:
            continue
        judged += 1
        if got != want:
            failures += 1
            print(f"point ({x}, {y}): engine {got}, shapely {want} (distance {d:.5f})")
    print(f"{judged} points judged, {failures} disagree")
    if judged < 100:
        print("too few points judged")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
