#!/usr/bin/env python3
"""Compares list offsets with shapely's buffer and offset curve.

Runs the table program given as the argument (see list_offset_table.cpp).
Closed lists: the offset is cut into its closed runs, which together bound
a region (even-odd); it must agree with shapely's buffer (for the
closed-list offset, which keeps the longest loop, with its longest part) of the source
polygon (round joins for rounded corners, mitre joins for sharp ones) in
area within 0.5 % and in outline within 0.005 plus the chord error of
shapely's arcs and, for rounded corners, the mitre of a shallow turn (see
allowance; the larger of the two one-way distances, sampled every
0.01). Open paths: the offset must be one connected run agreeing with
shapely's parallel offset on the right for a positive distance, on the
left for a negative one, in length within 0.5 % and in the same outline distance.
Exits 1 on any disagreement.
"""
import math
import subprocess
import sys

import numpy as np
from outline_distance import outline_distance
from shapely.geometry import JOIN_STYLE, LineString, Polygon
from shapely.validation import make_valid

# Arcs as 257 points: their chords stand off by r (1 - cos(pi / 256)), below
# 0.0003 for the radii here.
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


def runs_of(items):
    """Connected runs of items as point lists."""
    runs = []
    for item in items:
        pts = points_of(item)
        if runs and math.dist(runs[-1][-1], pts[0]) < TOL:
            run = runs[-1]
        else:
            run = []
            runs.append(run)
        for q in pts:
            if not run or math.dist(run[-1], q) > 1e-4:
                run.append(q)
    for run in runs:
        # A closing point a hair off the first would leave a spike.
        if len(run) > 2 and math.dist(run[0], run[-1]) <= 1e-4:
            run[-1] = run[0]
    return runs


def allowance(d, style):
    """Outline distance allowed: 0.005, shapely's chord error and, with
    rounded corners, the mitre of a shallow turn: the offsetter extends the
    two offsets to their crossing when it lies no more than |d| / 4 beyond
    their ends (tan(turn / 2) <= 1/4), which stands out of the round corner
    by at most (sqrt(17/16) - 1) |d|."""
    chord = abs(d) * (1.0 - math.cos(math.pi / (4 * QUAD_SEGS)))
    shallow = (math.sqrt(17.0 / 16.0) - 1.0) * abs(d) if style == JOIN_STYLE.round else 0.0
    return TOL + chord + shallow


def longest_part(want, got):
    """The closed-list offset keeps only its longest loop: the part of the
    buffer with the longest outline (of equal ones, the one nearest the
    result)."""
    parts = list(want.geoms) if want.geom_type == "MultiPolygon" else [want]
    longest = max(p.exterior.length for p in parts)
    ties = [p for p in parts if p.exterior.length > 0.995 * longest]
    return min(ties, key=lambda p: p.symmetric_difference(got).area)


def check_closed(label, source, offset, d, style, longest_only):
    want = Polygon(runs_of(source)[0]).buffer(d, QUAD_SEGS, join_style=style, mitre_limit=5.0)
    runs = runs_of(offset)
    if not runs:
        return "empty offset" if not want.is_empty else None
    region = None
    for run in runs:
        if len(run) < 3 or math.dist(run[0], run[-1]) > TOL:
            return "a run that does not close"
        ring = Polygon(run)
        if not ring.is_valid:
            # Ends that meet within the 0.005 point tolerance may cross by a
            # hair; a loop cut off by a real crossing holds area.
            fixed = make_valid(ring)
            if abs(fixed.area - ring.area) > 1e-4:
                return "a loop that crosses itself"
            ring = fixed
        region = ring if region is None else region.symmetric_difference(ring)
    if want.is_empty:
        return "offset %.4f where none is expected" % region.area
    if longest_only:
        want = longest_part(want, region)
    area_error = abs(region.area - want.area) / want.area
    dist = outline_distance(region.boundary, want.boundary)
    if area_error > 0.005 or dist > allowance(d, style):
        return "area %.6f vs %.6f, distance %.6f" % (region.area, want.area, dist)
    return None


def check_open(label, source, offset, d, style, longest_only):
    side = "right" if d > 0 else "left"
    want = LineString(runs_of(source)[0]).parallel_offset(abs(d), side, resolution=QUAD_SEGS, join_style=style,
                                                          mitre_limit=5.0)
    runs = runs_of(offset)
    if len(runs) != 1:
        return "%d runs" % len(runs)
    got = LineString(runs[0])
    length_error = abs(got.length - want.length) / want.length
    dist = outline_distance(got, want)
    if length_error > 0.005 or dist > allowance(d, style):
        return "length %.6f vs %.6f, distance %.6f" % (got.length, want.length, dist)
    return None


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = 0
    cases = 0
    for line in out.splitlines():
        if line.startswith("#"):
            print(line)
            continue
        head, source, offset = line.split("|")
        kind, name, d, sharp = head.split()
        d = float(d)
        sharp = int(sharp)
        cases += 1
        # The slot has no corners, so both styles give the round buffer.
        style = JOIN_STYLE.mitre if sharp and name != "slot" else JOIN_STYLE.round
        label = "%s %s d=%g sharp=%d" % (kind, name, d, sharp)
        check = check_open if kind == "O" else check_closed
        problem = check(label, parse(source.split()), parse(offset.split()), d, style, kind == "L")
        if problem:
            print("FAIL %s: %s" % (label, problem))
            failures += 1
    print("%d cases, %d failures" % (cases, failures))
    return 1 if failures or cases == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
