#!/usr/bin/env python3
"""Checks the display pieces of faces with edge folds against shapely.

Runs the table program given as the argument. For every face: the pieces
(bend strips, kind 2, and the flat area, kind 0) are closed rings whose
consecutive elements meet exactly, run counter-clockwise, overlap nowhere
(their areas add up to the area of their union) and together make the face
(within 1e-3); a strip along a straight fold has twelve elements (the fold,
two five-segment profiles and its inner side) and the expected number of
strips is made; the outline left by the split still bounds the face. The
triangles index the vertex table, add up to the face's area within 1e-3 and
all have the same unit normal (numpy). Exits 1 at the first failure.
"""
import subprocess
import sys

import numpy
from shapely.geometry import Polygon
from shapely.ops import unary_union

AREA_TOLERANCE = 1e-3


def points_of(lines, at, n):
    return [tuple(float(v) for v in lines[at + i].split()) for i in range(n)], at + n


def read(lines):
    seen = []
    at = 0
    while at < len(lines):
        _, name, strips = lines[at].split()
        name = f"{name} {len(seen)}"
        seen.append(name)
        at += 1
        face, at = points_of(lines, at + 1, int(lines[at].split()[1]))
        outline, at = points_of(lines, at + 1, int(lines[at].split()[1]))
        pieces = []
        while lines[at].startswith("K"):
            _, kind, elements, gaps, n = lines[at].split()
            ring, at = points_of(lines, at + 1, int(n))
            pieces.append((int(kind), int(elements), int(gaps), ring))
        table, at = points_of(lines, at + 1, int(lines[at].split()[1]))
        count = int(lines[at].split()[1])
        triangles = [tuple(int(v) for v in lines[at + 1 + i].split()) for i in range(count)]
        at += 1 + count
        yield name, int(strips), face, outline, pieces, table, triangles


def signed_area(ring):
    x = numpy.array([p[0] for p in ring])
    y = numpy.array([p[1] for p in ring])
    return 0.5 * float(numpy.sum(x * numpy.roll(y, -1) - numpy.roll(x, -1) * y))


def check(name, strips, face_ring, outline, pieces, table, triangles):
    face = Polygon(face_ring)
    if abs(Polygon(outline).buffer(0).symmetric_difference(face).area) > AREA_TOLERANCE:
        return f"{name}: the outline left by the split no longer bounds the face"
    made = sum(1 for kind, _, _, _ in pieces if kind == 2)
    if strips >= 0 and made != strips:
        return f"{name}: {made} strips, expected {strips}"
    shapes = []
    for kind, elements, gaps, ring in pieces:
        if gaps:
            return f"{name}: a piece of kind {kind} has {gaps} gaps"
        if kind == 2 and elements != 12:
            return f"{name}: a strip of {elements} elements"
        area = signed_area(ring)
        if area <= 0:
            return f"{name}: a piece of kind {kind} runs clockwise or is empty ({area})"
        shapes.append(Polygon(ring).buffer(0))
    union = unary_union(shapes)
    total = sum(s.area for s in shapes)
    if abs(total - union.area) > AREA_TOLERANCE:
        return f"{name}: pieces overlap by {total - union.area}"
    if union.symmetric_difference(face).area > AREA_TOLERANCE:
        return f"{name}: pieces differ from the face by {union.symmetric_difference(face).area}"
    if not triangles:
        return f"{name}: no triangles"
    points = numpy.array(table)
    index = numpy.array(triangles)
    if index.min() < 0 or index.max() >= len(points):
        return f"{name}: a triangle index outside the vertex table"
    a, b, c = (numpy.column_stack([points[index[:, k]], numpy.zeros(len(index))]) for k in range(3))
    cross = numpy.cross(b - a, c - a)
    areas = numpy.linalg.norm(cross, axis=1) / 2
    if abs(areas.sum() - face.area) > AREA_TOLERANCE:
        return f"{name}: triangles add up to {areas.sum()}, the face is {face.area}"
    kept = areas > 1e-9
    normals = cross[kept] / numpy.linalg.norm(cross[kept], axis=1)[:, None]
    if not numpy.allclose(numpy.linalg.norm(normals, axis=1), 1.0) or not numpy.allclose(normals, [0, 0, 1]):
        return f"{name}: triangles do not share the face's unit normal"
    return None


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    faces = list(read([line for line in out.splitlines() if line.strip()]))
    for face in faces:
        problem = check(*face)
        if problem:
            print(problem)
            return 1
    if len(faces) < 12:
        print(f"only {len(faces)} faces written")
        return 1
    print(f"{len(faces)} faces split into pieces that make them up")
    return 0


if __name__ == "__main__":
    sys.exit(main())
