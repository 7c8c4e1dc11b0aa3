#!/usr/bin/env python3
"""Checks the engine's overlap check of two placements against shapely.

Part 1, a 10 x 20 rectangle, is placed at the origin and again turned by an
angle about the origin and moved by (dx, dy); the sheet's gutter g gives the
clearance d = max((g - 0.2) / 2, -0.02) by which each placed outline grows
(shrinks when negative), its corners rounded as the engine offsets them.
Two placements overlap when the boundaries of the grown outlines meet. Cases
whose grown boundaries lie within 0.01 of each other without meeting are
left out (single precision decides those). Runs the table program given as
the first argument; exits 1 on any difference.
"""
import subprocess
import sys

from shapely import affinity
from shapely.geometry import box

AMBIGUOUS = 0.01
CASES = []
for gutter in (0.0, 0.2, 1.4, 3.0):
    for angle in (0.0, 90.0, 180.0, 30.0):
        for dx in (5.0, 9.9, 10.0, 10.3, 10.6, 11.5, 12.0, 13.5, 25.0, 31.0, 33.5):
            for dy in (0.0, 5.0, 21.0):
                CASES.append((dx, dy, angle, gutter))


def grown(angle, dx, dy, d):
    shape = affinity.translate(affinity.rotate(box(0, 0, 10, 20), angle, origin=(0, 0)), dx, dy)
    return shape.buffer(d, join_style=1, resolution=64) if abs(d) > 1e-9 else shape


def main():
    args = ["%g,%g,%g,%g" % c for c in CASES]
    out = subprocess.run([sys.argv[1]] + args, check=True, capture_output=True, text=True).stdout.split("\n")
    rows = [line.split() for line in out if line.strip()]
    if len(rows) != len(CASES):
        print("expected %d rows, got %d" % (len(CASES), len(rows)))
        return 1
    failures = checked = 0
    for (dx, dy, angle, gutter), row in zip(CASES, rows):
        d = max((gutter - 0.2) / 2.0, -0.02)
        first = grown(0.0, 0.0, 0.0, d).exterior
        second = grown(angle, dx, dy, d).exterior
        meets = first.intersects(second)
        if not meets and first.distance(second) < AMBIGUOUS:
            continue
        checked += 1
        if int(row[4]) != int(meets):
            failures += 1
            print("dx %g dy %g angle %g gutter %g: engine %s, shapely %d" % (dx, dy, angle, gutter, row[4], meets))
    print("%d cases checked, %d differ" % (checked, failures))
    return 1 if failures or checked < len(CASES) // 2 else 0


if __name__ == "__main__":
    sys.exit(main())
