#!/usr/bin/env python3
"""The rubber band's arcs solved again with numpy.

Runs the table program (its path is the one argument), which prints one JSON
record per pointer position: the band's start S, end E, centre C, join point
T, signed radius L and flags. Each construction is solved here from what DRAG
fixed and the pointer, independently of the band's own formulas, and the
band's answer must agree within 0.01 pixel (radii within 0.01 %). Cases
without a solution must say so and hold no NaN.
"""
import json
import math
import subprocess
import sys

import numpy as np

MM = 1.0 / 0.29  # pixels per millimetre of the default view


def pt(r, key):
    return np.array(r[key], dtype=float)


def close(a, b, tol=0.01):
    return np.all(np.abs(np.asarray(a) - np.asarray(b)) <= tol * max(1.0, float(np.max(np.abs(b)))) * 1e-2 + tol)


def circle_through(a, b, c):
    m = np.array([[2 * (b - a)[0], 2 * (b - a)[1]], [2 * (c - a)[0], 2 * (c - a)[1]]])
    v = np.array([b @ b - a @ a, c @ c - a @ a])
    centre = np.linalg.solve(m, v)
    return centre, np.linalg.norm(centre - a)


def centres_at(a, b, r):
    mid = (a + b) / 2
    h = np.linalg.norm(b - a) / 2
    u = (b - a) / (2 * h)
    d = math.sqrt(max(r * r - h * h, 0.0))
    n = np.array([-u[1], u[0]])
    return [mid + n * d, mid - n * d]


def on_normal_equidistant(a, angle, b):
    n = np.array([-math.sin(angle), math.cos(angle)])
    t = (b - a) @ (b - a) / (2 * ((b - a) @ n))
    return a + n * t, abs(t)


def check(r):
    name = r["name"]
    s, e, c, t, p = pt(r, "S"), pt(r, "E"), pt(r, "C"), pt(r, "T"), pt(r, "pointer")
    L = r["L"]
    values = [x for k in ("S", "E", "C", "T") for x in r[k]] + [L, r["startAngle"], r["endAngle"]]
    if any(math.isnan(v) or math.isinf(v) for v in values):
        return "a value is not a number"
    if name.startswith("through-pointer"):
        centre, radius = circle_through(s, e, p)
        if not close(c, centre) or not close(abs(L), radius):
            return f"centre {c} radius {L}, numpy {centre} {radius}"
        cross = (e - s)[0] * (p - s)[1] - (e - s)[1] * (p - s)[0]
        if (L < 0) != (cross > 0):
            return f"radius sign {L} for cross {cross}"
    elif name in ("pointer-on-chord", "line-arc-tangent-behind"):
        if not r["straight"]:
            return "not straight"
    elif name == "end-fixed-start-angle":
        theta = math.atan2(*(p - s)[::-1])
        centre, radius = on_normal_equidistant(s, theta, e)
        if not close(c, centre) or not close(abs(L), radius):
            return f"centre {c}, numpy {centre}"
    elif name == "radius-chord":
        end = np.array([p[0], s[1] - 5 * MM])
        if not close(e, end):
            return f"end {e}, numpy {end}"
        if not any(close(c, x) for x in centres_at(s, e, 20 * MM)) or not close(abs(L), 20 * MM):
            return f"centre {c}, numpy {centres_at(s, e, 20 * MM)}"
    elif name == "radius-end-angle-too-far":
        if not r["noSolution"]:
            return "a solution for a centre beyond the radius"
    elif name == "centre-fixed-rise-zero":
        if not close(e, s):
            return f"end {e} is not the start {s}"
    elif name == "radius-below-half-chord":
        if not r["noSolution"]:
            return "a solution for a radius below half the chord"
    elif name == "centre-fixed-run":
        dx = e[0] - c[0]
        ys = [c[1] + math.sqrt(L * L - dx * dx), c[1] - math.sqrt(L * L - dx * dx)]
        if not close(e[0], p[0]) or not any(close(e[1], y) for y in ys) or not close(abs(L), 20 * MM):
            return f"end {e}, numpy {ys}"
    elif name == "rise-end-angle":
        end = np.array([p[0], s[1] - 10 * MM])
        theta = 2 * math.pi - 30 * math.pi / 180
        centre, radius = on_normal_equidistant(end, theta, s)
        if not close(e, end) or not close(c, centre) or not close(abs(L), radius):
            return f"end {e} centre {c}, numpy {end} {centre}"
    elif name.startswith("line-arc"):
        if r["noSolution"] or r["straight"]:
            return "no figure"
        radius = abs(L)
        if not close(np.linalg.norm(t - c), radius) or not close(np.linalg.norm(e - c), radius):
            return f"join {t} or end {e} off the circle about {c} of {radius}"
        if abs((t - s) @ (t - c)) > 0.01 * np.linalg.norm(t - s) * radius * 1e-2 + 0.05:
            return "the line is not tangent at the join"
        if name.startswith("line-arc-end") or name == "line-arc-tangent":
            if abs((p - e) @ (e - c)) > 0.05 * np.linalg.norm(p - e):
                return "the driven end direction is not the arc's tangent at E"
        if name == "line-arc-radius-to-end":
            # The arc arrives at E going straight up (90 degrees, y up).
            if abs((e - c)[1]) > 0.05:
                return f"the arc does not arrive vertically at E: centre {c}"
        if name in ("line-arc-tangent", "line-arc-radius-from-start"):
            if not close(t[1], s[1]) or t[0] < s[0]:
                return f"join {t} is not on the start line ahead of S"
        if name == "line-arc-start-driven":
            cross = (t - s)[0] * (p - s)[1] - (t - s)[1] * (p - s)[0]
            if abs(cross) > 0.05 * np.linalg.norm(p - s):
                return "the join is not on the driven start direction"
    else:
        return "no check for this case"
    return None


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    records = [json.loads(line) for line in out.splitlines() if line.strip()]
    failures = [(r["name"], why) for r in records if (why := check(r))]
    for name, why in failures:
        print(f"{name}: {why}")
    print(f"{len(records)} constructions, {len(failures)} failing")
    return 1 if failures or len(records) < 17 else 0


if __name__ == "__main__":
    sys.exit(main())
