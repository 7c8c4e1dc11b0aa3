#!/usr/bin/env python3
"""Compares the engine's Bezier measures with numpy's own dense sampling.

Runs the table program given as the argument (see bezier_measures_table.cpp).
Each curve is sampled at 400001 parameters in double precision; arc lengths
are the cumulative lengths of that polyline, nearest points the nearest
sample refined by golden-section search on the exact cubic. For each line:
  L  the length, relative error at most 1e-4 for curves that turn by less
     than a half turn; at most 1e-3 for curves that turn more (the length
     is measured in chords whose number follows the tightest bend at a
     fixed step tolerance of 0.254, so small curves with sharp bends get
     few chords);
  N  the nearest point (within 1e-4) and its distance (within 1e-4);
  I  the distance of the item's nearest point (within 1e-4);
  F  the point and unit tangent at a parameter (within 1e-4; no tangent,
     (0, 0), where the curve stands still);
  D  the point at an arc length: it lies on the curve (within 1e-4), its
     tangent is the curve's tangent there (within 1e-4), and its arc length
     is the one asked for within 0.0254, the tolerance of the arcs the
     engine measures a Bezier along.
Exits 1 when any value is off by more than its bound.
"""
import subprocess
import sys

import numpy as np

SAMPLES = 400001
BOUND = 1e-4
SHARP_LENGTH_BOUND = 1e-3
ARC_TOLERANCE = 0.0254


def cubic(p, t):
    t = np.asarray(t, dtype=np.float64)[..., None]
    return ((1 - t) ** 3) * p[0] + 3 * ((1 - t) ** 2) * t * p[1] + 3 * (1 - t) * t * t * p[2] + (t ** 3) * p[3]


def unit_tangent(p, t):
    """The unit tangent at t; (0, 0) where the curve stands still."""
    d = 3 * ((1 - t) ** 2) * (p[1] - p[0]) + 6 * (1 - t) * t * (p[2] - p[1]) + 3 * t * t * (p[3] - p[2])
    speed = np.hypot(*d)
    return d / speed if speed > 1e-7 else np.zeros(2)


class Curve:
    def __init__(self, control):
        self.p = np.asarray(control, dtype=np.float64).reshape(4, 2)
        self.t = np.linspace(0.0, 1.0, SAMPLES)
        self.points = cubic(self.p, self.t)
        steps = np.diff(self.points, axis=0)
        self.run = np.concatenate([[0.0], np.cumsum(np.hypot(*steps.T))])
        angles = np.unwrap(np.arctan2(steps[:, 1], steps[:, 0]))
        self.turning = float(np.sum(np.abs(np.diff(angles))))

    def length(self):
        return self.run[-1]

    def nearest(self, q):
        """Parameter, point and squared distance of the curve nearest to q."""
        d2 = np.sum((self.points - q) ** 2, axis=1)
        i = int(np.argmin(d2))
        lo, hi = self.t[max(i - 1, 0)], self.t[min(i + 1, SAMPLES - 1)]
        g = (np.sqrt(5.0) - 1.0) / 2.0
        f = lambda u: float(np.sum((cubic(self.p, u) - q) ** 2))
        for _ in range(100):
            a, b = hi - g * (hi - lo), lo + g * (hi - lo)
            if f(a) < f(b):
                hi = b
            else:
                lo = a
        u = 0.5 * (lo + hi)
        return u, cubic(self.p, u), f(u)

    def length_at(self, u):
        return float(np.interp(u, self.t, self.run))


def distance(a, b):
    return float(np.hypot(*(np.asarray(a) - np.asarray(b))))


def check(tag, curve, rest):
    """The errors of one line and their bounds."""
    if tag == "L":
        bound = BOUND if curve.turning < np.pi else SHARP_LENGTH_BOUND
        return {"length": (abs(rest[0] - curve.length()) / curve.length(), bound)}
    if tag == "N":
        _, point, d2 = curve.nearest(np.array(rest[0:2]))
        return {"nearest point": (distance(rest[3:5], point), BOUND),
                "nearest distance": (abs(np.sqrt(rest[5]) - np.sqrt(d2)), BOUND)}
    if tag == "I":
        _, _, d2 = curve.nearest(np.array(rest[0:2]))
        return {"item distance": (abs(rest[2] - np.sqrt(d2)), BOUND)}
    if tag == "F":
        u = rest[0]
        return {"point at parameter": (distance(rest[1:3], cubic(curve.p, u)), BOUND),
                "tangent at parameter": (distance(rest[3:5], unit_tangent(curve.p, u)), BOUND)}
    if tag == "D":
        u, _, d2 = curve.nearest(np.array(rest[1:3]))
        return {"point at length on the curve": (np.sqrt(d2), BOUND),
                "tangent at that point": (distance(rest[3:5], unit_tangent(curve.p, u)), BOUND),
                "arc length of that point": (abs(curve.length_at(u) - rest[0]), ARC_TOLERANCE)}
    raise ValueError(f"unknown line {tag}")


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    rows = [line.split() for line in out.splitlines() if line.strip()]
    curves = {}
    worst = {}
    failures = 0
    for row in rows:
        tag, control, rest = row[0], tuple(float(v) for v in row[1:9]), [float(v) for v in row[9:]]
        curve = curves.setdefault(control, Curve(control))
        for name, (error, bound) in check(tag, curve, rest).items():
            worst[name] = max(worst.get(name, 0.0), error)
            if not error <= bound:
                failures += 1
                print(f"{name} off by {error:.3g} (bound {bound}) for {tag} {control} {rest}")
    if len(rows) < 90:
        print(f"only {len(rows)} measures written")
        return 1
    summary = ", ".join(f"{name} {value:.2g}" for name, value in sorted(worst.items()))
    if failures:
        print(f"{failures} measures beyond their bounds (worst: {summary})")
        return 1
    print(f"{len(rows)} measures agree with numpy (worst: {summary})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
