#!/usr/bin/env python3
"""Checks the inner edges of edge pieces against shapely.

Runs the table program given as the argument (records described in
edge_band_table.cpp). A piece's inner edge is its outline run offset to the
left (into the face, the outline running counter-clockwise) by the piece's
offset with mitred corners: shapely's parallel_offset of the run. The two
must lie within 0.005 of each other (Hausdorff distance), and the inner edge
must lie at the offset from the run. Exits 1 at the first piece that fails.
"""
import subprocess
import sys

from shapely.geometry import LineString

TOLERANCE = 0.005


def read(lines):
    at = 0
    while at < len(lines):
        head = lines[at].split()
        # P name... offset n
        n = int(head[-1])
        offset = float(head[-2])
        name = " ".join(head[1:-2])
        run = [tuple(float(v) for v in lines[at + 1 + i].split()) for i in range(n)]
        at += 1 + n
        m = int(lines[at].split()[1])
        inner = [tuple(float(v) for v in lines[at + 1 + i].split()) for i in range(m)]
        at += 1 + m
        yield name, offset, run, inner


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    pieces = 0
    for name, offset, run, inner in read(out.splitlines()):
        pieces += 1
        if offset <= 0:
            print(f"{name}: a piece without an offset")
            return 1
        expected = LineString(run).parallel_offset(offset, "left", join_style=2, mitre_limit=10.0)
        got = LineString(inner)
        error = got.hausdorff_distance(expected)
        if error > TOLERANCE:
            print(f"{name}: the inner edge at {offset} lies {error} from shapely's offset")
            return 1
        spread = max(abs(LineString(run).distance(got.interpolate(f, normalized=True)) - offset)
                     for f in (0.1, 0.5, 0.9))
        if spread > TOLERANCE:
            print(f"{name}: the inner edge is not {offset} from its run ({spread})")
            return 1
    if pieces == 0:
        print("no pieces")
        return 1
    print(f"{pieces} inner edges agree with shapely")
    return 0


if __name__ == "__main__":
    sys.exit(main())
