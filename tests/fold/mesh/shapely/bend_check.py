#!/usr/bin/env python3
"""Checks the sample carton's faces drawn with their bends against shapely.

Runs the table program given as the argument. For every face: the mesh's
triangles, all turning one way, add up to the area of the face's outline
and their union is the outline (so they neither overlap nor leave gaps);
every bend line lies on the outline, no mesh point lies inside the strip
along it (the bend width: 0.19 x caliper + 0.35, or 1.5 x caliper for
creases when wider, worked out here) away from its ends but the stations
of its end profiles, and a mesh edge
runs along the strip's inner side at that width for at least half the bend
line. Exits 1 at the first mismatch.
"""
import subprocess
import sys

from shapely.geometry import LineString, Point, Polygon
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
    edges = set()
    for tri in triangles:
        for i in range(3):
            edges.add(tuple(sorted((tri[i], tri[(i + 1) % 3]))))
    sense = 1.0 if Polygon(points[:n]).exterior.is_ccw else -1.0
    for a, b, line_type in bends:
        edge = LineString([points[a], points[b]])
        if edge.difference(outline.exterior.buffer(1e-3)).length > 1e-6:
            return "bend line off the outline"
        w = bend_width(caliper, line_type)
        (ax, ay), (bx, by) = points[a], points[b]
        length = edge.length
        ux, uy = (bx - ax) / length, (by - ay) / length
        nx, ny = -uy * sense, ux * sense  # into the face

        def place(p):
            return (p[0] - ax) * ux + (p[1] - ay) * uy, (p[0] - ax) * nx + (p[1] - ay) * ny

        # No mesh point inside the face lies inside the strip, away from its
        # ends, but the stations of its end profiles: on a line from an end
        # of the bend line to a point of the inner side ...
        inner_points = [Point(q) for q in points if abs(place(q)[1] - w) < 1e-3]
        profiles = [LineString([e, q]) for e in (points[a], points[b]) for q in inner_points]
        for p in points:
            along, depth = place(p)
            if outline.exterior.distance(Point(p)) < 1e-3:
                continue
            if w < along < length - w and 1e-3 < depth < w - 1e-3:
                if any(line.distance(Point(p)) < 1e-3 for line in profiles):
                    continue
                return "a point inside the strip along %s" % edge.wkt
        # ... and the strip's inner side is a mesh edge at the bend width.
        inner = 0.0
        for i, j in edges:
            (si, di), (sj, dj) = place(points[i]), place(points[j])
            if abs(di - w) < 1e-3 and abs(dj - w) < 1e-3:
                inner = max(inner, min(max(si, sj), length) - max(min(si, sj), 0.0))
        if inner < 0.5 * length:
            return "no inner side along %s (%g of %g)" % (edge.wkt, inner, length)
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
