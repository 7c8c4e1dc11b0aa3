#!/usr/bin/env python3
"""Checks the inside lines random faces take from their designs' cut lines
against shapely.

Runs the table program given as the argument. For every face, the lines
expected are the parts of the given cut lines inside the outline, less
those with an end on the outline that are at most 1.5 calipers long or
whose middle lies on the outline too, less those whose middle lies inside
the hole. The lines made must be as long as those together and lie on
them. Exits 1 at the first mismatch.
"""
import subprocess
import sys

from shapely.geometry import LineString, Point, Polygon
from shapely.ops import unary_union

TOLERANCE = 1e-3
ON = 0.005


def points(parts):
    values = list(map(float, parts[1:]))
    return list(zip(values[0::2], values[1::2]))


def pieces(geometry):
    if geometry.is_empty:
        return []
    if geometry.geom_type == "LineString":
        return [geometry]
    out = []
    for g in getattr(geometry, "geoms", []):
        out.extend(pieces(g))
    return out


def expected_lines(face):
    outline = Polygon(face["O"][0])
    hole = Polygon(face["H"][0])
    boundary = outline.exterior
    kept = []
    for a, b, c, d in face["G"]:
        for piece in pieces(LineString([(a, b), (c, d)]).intersection(outline)):
            if piece.length < ON:
                continue
            ends = [Point(piece.coords[0]), Point(piece.coords[-1])]
            middle = piece.interpolate(0.5, normalized=True)
            if any(boundary.distance(e) < ON for e in ends):
                if piece.length <= 1.5 * face["caliper"] or boundary.distance(middle) < ON:
                    continue
            if hole.contains(middle) and hole.exterior.distance(middle) > ON:
                continue
            kept.append(piece)
    return kept


def check(face):
    wanted = expected_lines(face)
    made = [LineString([(a, b), (c, d)]) for a, b, c, d in face["L"]]
    total_made = sum(l.length for l in made)
    total_wanted = sum(l.length for l in wanted)
    if abs(total_made - total_wanted) > TOLERANCE * max(1, len(wanted)):
        return "inside lines %g long, shapely %g" % (total_made, total_wanted)
    covered = unary_union([l.buffer(TOLERANCE) for l in wanted]) if wanted else None
    for l in made:
        if covered is None or l.difference(covered).length > TOLERANCE:
            return "an inside line %s lies on no expected line" % l.wkt
    return None


def main():
    out = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout.splitlines()
    faces = []
    for row in out:
        parts = row.split()
        if parts[0] == "F":
            faces.append({"caliper": float(parts[1]), "O": [], "H": [], "G": [], "L": []})
        elif parts[0] in ("O", "H"):
            faces[-1][parts[0]].append(points(parts))
        else:
            faces[-1][parts[0]].append(tuple(map(float, parts[1:5])))
    if not faces:
        print("no faces")
        return 1
    lines = 0
    for i, face in enumerate(faces):
        problem = check(face)
        if problem:
            print("face", i + 1, problem)
            return 1
        lines += len(face["L"])
    print(len(faces), "faces match,", lines, "inside lines")
    return 0


if __name__ == "__main__":
    sys.exit(main())
