#!/usr/bin/env python3
"""Checks the engine's triangles of face outlines against shapely.

Runs the table program given as the argument. For each outline (which may
touch itself along slits) the face is the region shapely makes of the ring
(buffer(0) opens the slits into holes and drops zero-width cuts). The
triangles must cover it: their areas add up to the face's area within 1e-4,
every triangle lies inside the face (within 1e-6), and their union is the
face. Exits 1 at the first outline that fails.
"""
import subprocess
import sys

from shapely.geometry import Polygon
from shapely.ops import unary_union

AREA_TOLERANCE = 1e-4
INSIDE_TOLERANCE = 1e-6


def read(lines):
    at = 0
    while at < len(lines):
        head = lines[at].split(maxsplit=3)
        mode, n, name = int(head[1]), int(head[2]), head[3]
        points = [tuple(float(v) for v in lines[at + 1 + i].split()) for i in range(n)]
        at += 1 + n
        count = int(lines[at].split()[1])
        triangles = [tuple(int(v) for v in lines[at + 1 + i].split()) for i in range(count)]
        at += 1 + count
        yield name, mode, points, triangles


def check(name, points, triangles):
    face = Polygon(points).buffer(0)
    pieces = [Polygon([points[i] for i in t]) for t in triangles]
    total = sum(piece.area for piece in pieces)
    if abs(total - face.area) > AREA_TOLERANCE:
        return f"{name}: triangles add up to {total}, the face is {face.area}"
    grown = face.buffer(INSIDE_TOLERANCE)
    for t, piece in zip(triangles, pieces):
        if piece.area > 0 and not piece.within(grown):
            return f"{name}: triangle {t} leaves the face by {piece.difference(face).area:.3g}"
    missed = face.difference(unary_union(pieces)).area
    if missed > AREA_TOLERANCE:
        return f"{name}: {missed} of the face is not covered"
    return None


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    outlines = list(read([line for line in out.splitlines() if line.strip()]))
    for name, mode, points, triangles in outlines:
        problem = check(name, points, triangles)
        if problem:
            print(problem)
            return 1
    if len(outlines) < 10:
        print(f"only {len(outlines)} outlines written")
        return 1
    print(f"{len(outlines)} outlines are covered by their triangles")
    return 0


if __name__ == "__main__":
    sys.exit(main())
