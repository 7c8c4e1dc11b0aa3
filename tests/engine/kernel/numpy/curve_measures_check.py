#!/usr/bin/env python3
"""Compares the engine's curve intersections and signed areas with shapely's.

Runs the table program given as the argument (see curve_measures_table.cpp).
Every line, arc and cubic Bezier is sampled at 20001 parameters in double
precision. For each line:
  X  the hits of two curves: as many as shapely finds where the two sampled
     polylines cross, each within 1e-3 of one of shapely's points, and the
     curves' own points at t1 and t2 within 2e-3 of the hit;
  S  the signed area of a run of items: the sum over the items of the area
     swept from the first item's start (numpy, on the samples), and for a
     closed, simple run also shapely's polygon area with the sign of its
     orientation; within 1e-3 (plus 2e-5 of the area).
Exits 1 when any value is off by more than its bound.
"""
import subprocess
import sys

import numpy as np
from shapely.geometry import LineString, LinearRing, Polygon

SAMPLES = 20001
POINT_BOUND = 1e-3
PARAM_POINT_BOUND = 2e-3
AREA_BOUND = 1e-3


def sample(kind, v, t):
    if kind == "L":
        return np.column_stack([v[0] + (v[2] - v[0]) * t, v[1] + (v[3] - v[1]) * t])
    if kind == "A":
        a = v[3] + v[4] * t
        return np.column_stack([v[0] + v[2] * np.cos(a), v[1] + v[2] * np.sin(a)])
    p = np.asarray(v, dtype=np.float64).reshape(4, 2)
    t = t[:, None]
    return ((1 - t) ** 3) * p[0] + 3 * ((1 - t) ** 2) * t * p[1] + 3 * (1 - t) * t * t * p[2] + (t ** 3) * p[3]


def parse_curves(fields):
    """Curves of "K v v v ;" groups; returns them and the remaining fields."""
    curves = []
    while fields and fields[0] in ("L", "A", "B"):
        end = fields.index(";")
        curves.append((fields[0], [float(x) for x in fields[1:end]]))
        fields = fields[end + 1:]
    return curves, fields


def points_of(geometry):
    if geometry.is_empty:
        return []
    if geometry.geom_type == "Point":
        return [np.array(geometry.coords[0])]
    if hasattr(geometry, "geoms"):
        out = []
        for g in geometry.geoms:
            out.extend(points_of(g))
        return out
    return [np.array(c) for c in geometry.coords]


def check_intersection(curves, rest):
    t = np.linspace(0.0, 1.0, SAMPLES)
    (ka, va), (kb, vb) = curves
    pa, pb = sample(ka, va, t), sample(kb, vb, t)
    expected = points_of(LineString(pa).intersection(LineString(pb)))
    # Touching polylines can report one crossing as several nearby points.
    unique = []
    for p in expected:
        if all(np.hypot(*(p - q)) > 0.005 for q in unique):
            unique.append(p)
    count = int(rest[0])
    problems = []
    if count != len(unique):
        problems.append(f"{count} hits, shapely {len(unique)}: {[tuple(np.round(p, 4)) for p in unique]}")
    for i in range(count):
        x, y, t1, t2 = rest[1 + 4 * i: 5 + 4 * i]
        hit = np.array([x, y])
        if unique:
            off = min(np.hypot(*(hit - q)) for q in unique)
            if off > POINT_BOUND:
                problems.append(f"hit {i} ({x:.5g}, {y:.5g}) is {off:.3g} from shapely's")
        for name, kind, v, tt in (("t1", ka, va, t1), ("t2", kb, vb, t2)):
            on = sample(kind, v, np.array([tt]))[0]
            if np.hypot(*(on - hit)) > PARAM_POINT_BOUND:
                problems.append(f"hit {i}: the curve at {name} = {tt:.5g} is {np.hypot(*(on - hit)):.3g} away")
    return problems


def check_area(curves, rest):
    t = np.linspace(0.0, 1.0, SAMPLES)
    engine = float(rest[0])
    r = sample(curves[0][0], curves[0][1], np.array([0.0]))[0]
    swept = 0.0
    ring = []
    for kind, v in curves:
        p = sample(kind, v, t) - r
        swept += 0.5 * float(np.sum(p[:-1, 0] * p[1:, 1] - p[:-1, 1] * p[1:, 0]))
        ring.extend((p + r)[:-1])
    bound = AREA_BOUND + 2e-5 * abs(swept)
    problems = []
    if abs(engine - swept) > bound:
        problems.append(f"area {engine:.7g}, numpy {swept:.7g}")
    closed = np.hypot(*(ring[0] - (sample(curves[-1][0], curves[-1][1], np.array([1.0]))[0]))) < 1e-4
    if closed and len(ring) > 2:
        polygon = Polygon(ring)
        if polygon.is_valid:
            signed = polygon.area if LinearRing(ring).is_ccw else -polygon.area
            if abs(engine - signed) > bound:
                problems.append(f"area {engine:.7g}, shapely {signed:.7g}")
    return problems


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    rows = [line.split() for line in out.splitlines() if line.strip()]
    failures = 0
    for row in rows:
        curves, rest = parse_curves(row[1:])
        rest = [float(x) for x in rest]
        problems = check_intersection(curves, rest) if row[0] == "X" else check_area(curves, rest)
        for p in problems:
            failures += 1
            print(f"{' '.join(row)}\n    {p}")
    if len(rows) < 30:
        print(f"only {len(rows)} cases written")
        return 1
    if failures:
        print(f"{failures} values beyond their bounds")
        return 1
    print(f"{len(rows)} intersections and areas agree with shapely and numpy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
