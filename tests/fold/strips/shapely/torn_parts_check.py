#!/usr/bin/env python3
"""Checks the pieces random one-face designs are torn into against shapely.

Runs the table program given as the argument. For every design the face
split by its perforations (each cut to the face) gives shapely's pieces,
those too thin left out (area below 0.55 times the outline's length):
the design must have as many pieces, each of one part whose outline covers
one of shapely's pieces, and no two covering the same. Exits 1 at the
first mismatch.
"""
import subprocess
import sys

from shapely.geometry import LineString, Polygon
from shapely.ops import split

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
    # A region enclosing less than 0.55 times its outline's length is too
    # thin to be a part.
    pieces = [p for p in pieces if p.area >= 0.55 * p.length]
    made = design["P"]
    if len(made) != len(pieces):
        return "%d pieces, shapely %d" % (len(made), len(pieces))
    used = set()
    for parts in made:
        if len(parts) != 1:
            return "a piece of %d parts" % len(parts)
        outline = Polygon(parts[0])
        if not outline.is_valid:
            return "a part outline crosses itself"
        # A part's outline is its outer boundary; a hole inside it stays the
        # face's.
        match = [i for i, p in enumerate(pieces)
                 if Polygon(p.exterior).symmetric_difference(outline).area < TOLERANCE]
        if not match:
            return "part %s matches no shapely piece" % outline.wkt
        if match[0] in used:
            return "two parts for one piece"
        used.add(match[0])
    areas = [Polygon(p[0]).area for p in made]
    areas = [a - sum(Polygon(h).area for h in design["H"] if Polygon(p[0]).contains(Polygon(h)))
             for a, p in zip(areas, made)]
    if areas != sorted(areas, reverse=True):
        return "pieces not largest first: %s" % areas
    return None


def main():
    out = subprocess.run([sys.argv[1]], capture_output=True, text=True, check=True).stdout.splitlines()
    designs = []
    for row in out:
        parts = row.split()
        if parts[0] == "D":
            designs.append({"O": None, "H": [], "T": [], "P": []})
        elif parts[0] == "O":
            designs[-1]["O"] = points(parts)
        elif parts[0] == "H":
            designs[-1]["H"].append(points(parts))
        elif parts[0] == "T":
            designs[-1]["T"].append(tuple(map(float, parts[1:5])))
        elif parts[0] == "P":
            designs[-1]["P"].append([])
        elif parts[0] == "E":
            designs[-1]["P"][-1].append(points(parts))
    if not designs:
        print("no designs")
        return 1
    total = 0
    for i, design in enumerate(designs):
        problem = check(design)
        if problem:
            print("design", i + 1, problem)
            return 1
        total += len(design["P"])
    print(len(designs), "designs match,", total, "pieces")
    return 0


if __name__ == "__main__":
    sys.exit(main())
