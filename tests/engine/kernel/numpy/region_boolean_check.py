#!/usr/bin/env python3
"""Compares the areas of the engine's region combinations with shapely's.

Runs the table program given as the argument (see region_boolean_table.cpp).
Both input regions are sampled densely (arcs at 4001 points) into shapely
polygons; the expected area of type 0 is their intersection, 1 A minus B,
2 B minus A, 3 their union, 4 (the union of many) also their union. The engine's loops are sampled the same way and
their areas summed with the shoelace formula (a loop with a bridged-in hole
counts the hole negatively by its winding). Exits 1 when any case is off by
more than 1e-3 (plus 1e-5 of the area).
"""
import subprocess
import sys

import numpy as np
from shapely.geometry import Polygon

ARC_SAMPLES = 4001
BOUND = 1e-3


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
        points.extend(pts[:-1] if points or len(pts) > 1 else pts)
        i = end + 1
    return points


def shoelace(points):
    p = np.asarray(points, dtype=np.float64)
    x, y = p[:, 0], p[:, 1]
    return 0.5 * float(np.sum(x * np.roll(y, -1) - np.roll(x, -1) * y))


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    cases = 0
    for line in out.splitlines():
        fields = line.split()
        if not fields or fields[0] != "R":
            continue
        cases += 1
        kind = int(fields[1])
        groups = " ".join(fields[2:-1]).split("|")
        a = Polygon(sample_run(groups[0].split())).buffer(0)
        b = Polygon(sample_run(groups[1].split())).buffer(0)
        expected = [a.intersection(b), a.difference(b), b.difference(a), a.union(b), a.union(b)][kind].area
        got = sum(shoelace(sample_run(g.split())) for g in groups[2:] if g.split())
        if abs(abs(got) - expected) > BOUND + 1e-5 * expected:
            failures += 1
            print(f"type {kind}: engine {got:.6f}, shapely {expected:.6f}: {line[:200]}")
    if cases < 30:
        print(f"only {cases} cases")
        return 1
    print(f"{cases} cases, {failures} off")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
