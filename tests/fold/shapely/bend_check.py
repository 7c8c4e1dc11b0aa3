#!/usr/bin/env python3
"""Checks the sample carton's faces drawn with their bends against shapely.

Runs the table program given as the argument. For every face: the mesh's
triangles, all turning one way, add up to the area of the face's outline
and their union is the outline (so they neither overlap nor leave gaps);
every bend line lies on the outline, and the triangles that lie within the
bend width of it (0.19 x caliper + 0.35, or 1.5 x caliper for creases when
wider, worked out here) cover the part of the face within that width of
it, up to the corners where strips meet. Exits 1 at the first mismatch.
"""
import subprocess
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import unary_union

TOLERANCE = 1e-3


def bend_width(caliper, line_type):
    w = min(caliper * 0.19 + 0.35, 0.8)
    e = caliper * 1.5
    return e if line_type in (2, 8) and e > w else w


def check(face, caliper):
    n, points, triangles, bends = face
    outline = Polygon(points[:n])
    areas = []
    for a, b, c in triangles:
        (ax, ay), (bx, by), (cx, cy) = points[a], points[b], points[c]
        areas.append(((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)) / 2)
    signs = {a > 0 for a in areas if abs(a) > 1e-9}
    if len(signs) != 1:
        return "triangles turn both ways"
    if abs(sum(abs(a) for a in areas) - outline.area) > TOLERANCE:
        return "triangle areas %g, outline %g" % (sum(abs(a) for a in areas), outline.area)
    union = unary_union([Polygon([points[a], points[b], points[c]]) for a, b, c in triangles])
    if union.symmetric_difference(outline).area > TOLERANCE:
        return "triangles do not cover the outline"
    for a, b, line_type in bends:
        edge = LineString([points[a], points[b]])
        if edge.difference(outline.exterior.buffer(1e-3)).length > 1e-6:
            return "bend line off the outline"
        w = bend_width(caliper, line_type)
        band = edge.buffer(w + 1e-3, cap_style=2).intersection(outline)
        strip = [Polygon([points[i], points[j], points[k]]) for i, j, k in triangles]
        strip = unary_union([t for t in strip if t.area > 1e-9 and band.contains(t)])
        if abs(strip.area - band.area) > 2 * w * w + TOLERANCE:
            return "strip along %s holds %g, expected %g" % (edge.wkt, strip.area, band.area)
    return None


def main():
    out = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout.splitlines()
    caliper, faces = 0.0, []
    for row in out:
        parts = row.split()
        if parts[0] == "W":
            caliper = float(parts[1])
        elif parts[0] == "F":
            faces.append((int(parts[1]), [], [], []))
        elif parts[0] == "P":
            faces[-1][1].append((float(parts[1]), float(parts[2])))
        elif parts[0] == "T":
            faces[-1][2].append(tuple(map(int, parts[1:4])))
        elif parts[0] == "B":
            faces[-1][3].append(tuple(map(int, parts[1:4])))
    bends = sum(len(f[3]) for f in faces)
    if not faces or bends == 0:
        print("no faces or no bends:", len(faces), bends)
        return 1
    for i, face in enumerate(faces):
        problem = check(face, caliper)
        if problem:
            print("face", i + 1, problem)
            return 1
    print(len(faces), "faces with", bends, "bend strips match")
    return 0


if __name__ == "__main__":
    sys.exit(main())
