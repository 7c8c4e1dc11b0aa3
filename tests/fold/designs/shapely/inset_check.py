#!/usr/bin/env python3
"""Checks the engine's inset face outlines against shapely.

Runs the table program given as the argument. Each outline lists the inward
offset of every side. Where all sides move alike the expected region is
shapely's mitred negative buffer of the face; otherwise the face is convex
and the expected region is the face cut by every side's line moved inwards
by its offset. The inset outline must be a valid ring whose area agrees with
the expected region within 1 %, and the two regions may differ by at most
1 % of that area. Exits 1 at the first outline that fails.
"""
import subprocess
import sys

from shapely.geometry import Polygon
from shapely.geometry.polygon import orient

TOLERANCE = 0.01


def read(lines):
    at = 0
    while at < len(lines):
        head = lines[at].split(maxsplit=3)
        n, distance, name = int(head[1]), float(head[2]), head[3]
        corners = [tuple(float(v) for v in lines[at + 1 + i].split()) for i in range(n)]
        at += 1 + n
        m = int(lines[at].split()[1])
        ring = [tuple(float(v) for v in lines[at + 1 + i].split()) for i in range(m)]
        at += 1 + m
        yield name, distance, corners, ring


def half_plane_cut(face, a, b, d):
    """The face without the strip of width d inside the side a-b (the face
    runs counterclockwise, so its inside lies to the left)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = (dx * dx + dy * dy) ** 0.5
    nx, ny = -dy / length, dx / length
    far = 1e4
    # A large rectangle on the left of the side moved inwards by d.
    p = (a[0] + nx * d - dx / length * far, a[1] + ny * d - dy / length * far)
    q = (b[0] + nx * d + dx / length * far, b[1] + ny * d + dy / length * far)
    keep = Polygon([p, q, (q[0] + nx * far, q[1] + ny * far), (p[0] + nx * far, p[1] + ny * far)])
    return face.intersection(keep)


def expected_region(corners):
    points = [(x, y) for x, y, _ in corners]
    offsets = [d for _, _, d in corners]
    face = orient(Polygon(points))
    if len(set(offsets)) == 1:
        return face.buffer(-offsets[0], join_style=2, mitre_limit=100.0)
    if not face.equals(face.convex_hull):
        raise ValueError("sides with different offsets need a convex face")
    region = face
    for i, d in enumerate(offsets):
        if d > 0:
            region = half_plane_cut(region, points[i], points[(i + 1) % len(points)], d)
    return region


def check(name, corners, ring):
    expected = expected_region(corners)
    if len(ring) < 3:
        return f"{name}: the inset outline has {len(ring)} corners"
    inset = Polygon(ring)
    if not inset.is_valid:
        return f"{name}: the inset outline crosses itself"
    if abs(inset.area - expected.area) > TOLERANCE * expected.area:
        return f"{name}: inset area {inset.area:.4f}, shapely's {expected.area:.4f}"
    apart = inset.symmetric_difference(expected).area
    if apart > TOLERANCE * expected.area:
        return f"{name}: the inset and shapely's region differ by {apart:.4f}"
    return None


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    outlines = list(read([line for line in out.splitlines() if line.strip()]))
    for name, _, corners, ring in outlines:
        problem = check(name, corners, ring)
        if problem:
            print(problem)
            return 1
    if len(outlines) < 10:
        print(f"only {len(outlines)} outlines written")
        return 1
    print(f"{len(outlines)} inset outlines agree with shapely")
    return 0


if __name__ == "__main__":
    sys.exit(main())
