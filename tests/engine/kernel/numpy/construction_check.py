#!/usr/bin/env python3
"""Checks kernel constructions against numpy and shapely.

Runs the table program given as the argument (see construction_table.cpp):
  FIT      the fitted arc against the least-squares circle through the chord
           vertices (numpy): centre and radius within 0.005, the same ends;
  STRETCH  the stretched arc against the original mapped by the similarity
           that takes the start to the target (complex numbers): every mapped
           sample lies on the engine's arc within 0.005, the sweep is kept;
  CLEAR    the clearance against the least vertical gap between the two
           profiles found with shapely on dense verticals, within 0.005;
  LABEL    the label's centre lies inside the outline (shapely) at least
           0.35 of the label size from its boundary.
Exits 1 on any disagreement.
"""
import math
import subprocess
import sys

import numpy as np
from shapely.geometry import LineString, Point, Polygon

TOL = 0.005
ARC_SAMPLES = 4001


def runs_of(text):
    fields = text.split()
    runs = []
    i = 0
    while i < len(fields):
        end = fields.index(";", i)
        runs.append((fields[i], [float(x) for x in fields[i + 1:end]]))
        i = end + 1
    return runs


def sample(runs):
    points = []
    for kind, v in runs:
        if kind == "L":
            pts = [(v[0], v[1]), (v[2], v[3])]
        else:
            a = v[3] + v[4] * np.linspace(0.0, 1.0, ARC_SAMPLES)
            pts = list(zip(v[0] + v[2] * np.cos(a), v[1] + v[2] * np.sin(a)))
        points.extend(pts if not points else pts[1:])
    return points


def circle_fit(points):
    p = np.asarray(points)
    a = np.column_stack([2 * p[:, 0], 2 * p[:, 1], np.ones(len(p))])
    b = (p ** 2).sum(axis=1)
    cx, cy, c = np.linalg.lstsq(a, b, rcond=None)[0]
    return cx, cy, math.sqrt(c + cx * cx + cy * cy)


def check_fit(parts):
    vertices = [tuple(float(x) for x in q.split()) for q in parts[0].split(";") if q.strip()]
    runs = runs_of(parts[1])
    if len(runs) != 1 or runs[0][0] != "A":
        return [f"fit gave {len(runs)} items {[r[0] for r in runs]}"]
    cx, cy, r, a0, sweep = runs[0][1]
    fx, fy, fr = circle_fit(vertices)
    errors = []
    if math.hypot(cx - fx, cy - fy) > TOL or abs(r - fr) > TOL:
        errors.append(f"fit: engine circle ({cx}, {cy}) r {r}, numpy ({fx:.5f}, {fy:.5f}) r {fr:.5f}")
    start = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    end = (cx + r * math.cos(a0 + sweep), cy + r * math.sin(a0 + sweep))
    if math.dist(start, vertices[0]) > TOL or math.dist(end, vertices[-1]) > TOL:
        errors.append("fit: the arc does not run from the first vertex to the last")
    return errors


def check_stretch(parts):
    (_, before), = runs_of(parts[0])
    px, py = (float(x) for x in parts[1].split())
    (_, after), = runs_of(parts[2])
    cx, cy, r, a0, sweep = before
    angles = a0 + sweep * np.linspace(0.0, 1.0, 201)
    z = (cx + r * np.cos(angles)) + 1j * (cy + r * np.sin(angles))
    s, e = z[0], z[-1]
    mapped = e + (complex(px, py) - e) / (s - e) * (z - e)
    ncx, ncy, nr, na0, nsweep = after
    errors = []
    off = np.abs(np.abs(mapped - complex(ncx, ncy)) - nr).max()
    if off > TOL:
        errors.append(f"stretch: mapped samples lie {off:.5f} off the engine's arc")
    if abs(nsweep - sweep) > 1e-5:
        errors.append(f"stretch: sweep {nsweep} instead of {sweep}")
    if abs(complex(ncx + nr * math.cos(na0), ncy + nr * math.sin(na0)) - complex(px, py)) > TOL:
        errors.append("stretch: the arc does not start at the target")
    return errors


def check_clearance(parts):
    lower = LineString(sample(runs_of(parts[0])))
    upper = LineString(sample(runs_of(parts[1])))
    gap, at = (float(x) for x in parts[2].split())
    lo = max(lower.bounds[0], upper.bounds[0])
    hi = min(lower.bounds[2], upper.bounds[2])
    best = math.inf
    for x in np.linspace(lo, hi, 4001):
        vertical = LineString([(x, -1e4), (x, 1e4)])
        ys_lower = [q.y for q in getattr(lower.intersection(vertical), "geoms", [lower.intersection(vertical)])
                    if not q.is_empty]
        ys_upper = [q.y for q in getattr(upper.intersection(vertical), "geoms", [upper.intersection(vertical)])
                    if not q.is_empty]
        if ys_lower and ys_upper:
            best = min(best, min(ys_upper) - max(ys_lower))
    if abs(best - gap) > TOL:
        return [f"clearance: engine {gap} at x {at}, shapely {best:.5f}"]
    return []


def check_label(parts):
    outline = Polygon(sample(runs_of(parts[0])))
    size = float(parts[1])
    cx, cy, angle = (float(x) for x in parts[2].split())
    p = Point(cx, cy)
    if not outline.contains(p):
        return [f"label: ({cx}, {cy}) lies outside the outline"]
    d = outline.boundary.distance(p)
    # A label place beside a side leaves 0.35 of the size free; the fallback
    # (sides too short for the label) only lies inside.
    long_sides = any(LineString(c).length > 0.7 * size
                     for c in zip(outline.exterior.coords[:-1], outline.exterior.coords[1:]))
    if long_sides and d < 0.35 * size - TOL:
        return [f"label: ({cx}, {cy}) only {d:.4f} from the outline"]
    return []


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    checks = {"FIT": check_fit, "STRETCH": check_stretch, "CLEAR": check_clearance, "LABEL": check_label}
    failures = 0
    counts = {}
    for line in out.splitlines():
        kind, _, rest = line.partition(" ")
        errors = checks[kind]([part.strip() for part in rest.split("|")])
        counts[kind] = counts.get(kind, 0) + 1
        for error in errors:
            print(error)
        failures += len(errors)
    print(f"{counts} checked, {failures} disagree")
    if any(counts.get(k, 0) < 2 for k in checks):
        print("too few cases")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
