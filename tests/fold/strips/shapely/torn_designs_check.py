#!/usr/bin/env python3
"""Checks the designs made of the pieces of random torn one-face designs
against shapely.

Runs the table program given as the argument. For every design the face
split by its perforations gives shapely's pieces (those enclosing less than
0.55 times their outline's length left out): there must be one piece design
per shapely piece, each of one face whose region (outline less its holes)
matches that piece, no two alike; and together the piece designs' faces
tile the face: their areas add up to its area, and no two overlap. Exits 1
at the first mismatch.
"""
import subprocess
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import split, unary_union

TOLERANCE = 0.05


def points(parts):
    values = list(map(float, parts[1:]))
    return list(zip(values[0::2], values[1::2]))


def check(design):
    face = Polygon(design["O"], design["H"])
    pieces = [face]
    for a, b, c, d in design["T"]:
        line = LineString([(a, b), (c, d)])
        pieces = [g for p in pieces for g in split(p, line).geoms]
    pieces = [p for p in pieces if p.area >= 0.55 * p.length]
    made = design["Q"]
    if len(made) != len(pieces):
        return "%d piece designs, shapely %d pieces" % (len(made), len(pieces))
    regions = []
    used = set()
    for faces in made:
        if len(faces) != 1:
            return "a piece design of %d faces" % len(faces)
        outline, holes = faces[0]
        region = Polygon(outline, holes)
        if not region.is_valid:
            return "a face region is not valid: %s" % region.wkt
        match = [i for i, p in enumerate(pieces) if p.symmetric_difference(region).area < TOLERANCE]
        if not match:
            return "face %s matches no shapely piece" % region.wkt
        if match[0] in used:
            return "two piece designs for one piece"
        used.add(match[0])
        regions.append(region)
    kept = sum(p.area for p in pieces)
    if abs(sum(r.area for r in regions) - kept) > TOLERANCE:
        return "faces hold %.3f, pieces %.3f" % (sum(r.area for r in regions), kept)
    if abs(unary_union(regions).area - kept) > TOLERANCE:
        return "faces overlap"
    return None


def main():
    out = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout.splitlines()
    designs = []
    for row in out:
        parts = row.split()
        if parts[0] == "D":
            designs.append({"O": None, "H": [], "T": [], "Q": []})
        elif parts[0] == "O":
            designs[-1]["O"] = points(parts)
        elif parts[0] == "H":
            designs[-1]["H"].append(points(parts))
        elif parts[0] == "T":
            designs[-1]["T"].append(tuple(map(float, parts[1:5])))
        elif parts[0] == "Q":
            designs[-1]["Q"].append([])
        elif parts[0] == "F":
            designs[-1]["Q"][-1].append((points(parts), []))
        elif parts[0] == "G":
            designs[-1]["Q"][-1][-1][1].append(points(parts))
    if not designs:
        print("no designs")
        return 1
    total = 0
    for i, design in enumerate(designs):
        problem = check(design)
        if problem:
            print("design", i + 1, problem)
            return 1
        total += len(design["Q"])
    print(len(designs), "designs match,", total, "piece designs")
    return 0


if __name__ == "__main__":
    sys.exit(main())
