#!/usr/bin/env python3
"""Checks the holes and inside lines of random faces against shapely.

Runs the table program given as the argument. For every face: the outline
made is the rectangle given (the slits gone from it); the holes made cover
exactly the union of the cut-outs given in the outline list and the closed
cut chains given as inside lines, as many holes as that union has parts,
none crossing itself; the outline's area less the holes' is the face's
area; the inside lines are the slits and the creases given, lying in the
face. The sample carton's faces, which have nothing to clean, keep their
outlines and get no holes or lines. Exits 1 at the first mismatch.
"""
import subprocess
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import unary_union

TOLERANCE = 1e-3


def points(parts):
    values = list(map(float, parts[1:]))
    return list(zip(values[0::2], values[1::2]))


def check(face):
    given = Polygon(face["O"][0])
    made = Polygon(face["R"][0])
    if made.symmetric_difference(given).area > TOLERANCE:
        return "outline %s is not the rectangle" % made.wkt
    cut_outs = unary_union([Polygon(p) for p in face["X"] + face["C"]])
    holes = [Polygon(p) for p in face["H"]]
    if any(not h.is_valid for h in holes):
        return "a hole crosses itself"
    parts = len(getattr(cut_outs, "geoms", [cut_outs])) if not cut_outs.is_empty else 0
    if len(holes) != parts:
        return "%d holes for %d cut-out parts" % (len(holes), parts)
    if unary_union(holes).symmetric_difference(cut_outs).area > TOLERANCE:
        return "the holes are not the cut-outs"
    region = given.difference(cut_outs)
    area = made.area - sum(h.area for h in holes)
    if abs(area - region.area) > TOLERANCE:
        return "face area %g, shapely %g" % (area, region.area)
    lines = [LineString([(a, b), (c, d)]) for a, b, c, d in face["L"]]
    wanted = [LineString([(a, b), (c, d)]) for a, b, c, d in face["S"] + face["K"]]
    if abs(sum(l.length for l in lines) - sum(l.length for l in wanted)) > TOLERANCE:
        return "inside lines %g long, given %g" % (sum(l.length for l in lines), sum(l.length for l in wanted))
    covered = unary_union([l.buffer(TOLERANCE) for l in wanted])
    for l in lines:
        if l.difference(covered).length > TOLERANCE:
            return "an inside line %s was not given" % l.wkt
        if l.difference(region.buffer(TOLERANCE)).length > TOLERANCE:
            return "an inside line %s leaves the face" % l.wkt
    return None


def main():
    out = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout.splitlines()
    faces = []
    for row in out:
        parts = row.split()
        if parts[0] == "F":
            faces.append({k: [] for k in "OXCSKRHL"})
        elif parts[0] in ("O", "X", "C", "R", "H"):
            faces[-1][parts[0]].append(points(parts))
        else:
            faces[-1][parts[0]].append(tuple(map(float, parts[1:5])))
    if not faces:
        print("no faces")
        return 1
    for i, face in enumerate(faces):
        problem = check(face)
        if problem:
            print("face", i + 1, problem)
            return 1
    print(len(faces), "faces match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
