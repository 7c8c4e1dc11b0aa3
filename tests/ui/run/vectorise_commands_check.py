#!/usr/bin/env python3
"""Compares the outlines VECTORise traced with shapely's polygons of the pixels.

Arguments: the LISt COOrd report of the VEC section, the picture (PNG) and
the mode ("arcs": arcs must be among the items; "lines": none may be). The
picture's set pixels (above mid grey) are shapely unions of their squares;
a pixel is 0.254 (100 dpi), rows run down from y = 0. The tracer follows
the centres of the outermost pixels, so each shape is compared with its
union taken in half a pixel (a mitred negative buffer). Each of the three
chains must be closed (every end on the next start, the last on the first,
within 0.006 plus the listing's rounding) and match one shape: every
sampled point of the chain lies within 1.5 pixels of the shape's outline
(a fitted curve passes the inner corners of the pixel staircase it
smooths),
except within 4 pixels of a corner (a turn of more than 30 degrees of the
outline simplified by a pixel), which is cut by less than two, and
except for the straight lines of a small gap, whose merged staircase steps
cut across by less than two and a half; and every point of the shape's outline lies
within two pixels of the chain.
Exits 1 on any disagreement, printing it.
"""
import math
import re
import sys

import numpy as np
from PIL import Image
from shapely.geometry import LineString, Point, box
from shapely.ops import unary_union

PX = 0.254
# Fitted outlines: a pixel and a half, as a fitted curve passes the inner
# corners of the pixel staircase it smooths.
FITTED = 1.5 * PX
HEAD = re.compile(r"^Contents of :VEC\d+:(L\d+) in file")
NUMBER = re.compile(r"-?\d+\.\d+")


def parse(path):
    chains = {}
    current = None
    for line in open(path, encoding="utf-8", errors="replace"):
        head = HEAD.match(line)
        if head:
            current = head.group(1)
            chains[current] = []
            continue
        if line.startswith("Contents of"):
            current = None
            continue
        if current is None:
            continue
        values = [float(v) for v in NUMBER.findall(line)]
        if len(values) in (6, 9):  # number, start, end, length[, centre, radius]
            chains[current].append(values[1:])
    return chains


def points_of(item):
    x0, y0, x1, y1, length = item[:5]
    if len(item) == 5:
        n = max(2, int(length / 0.02))
        return [(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t) for t in np.linspace(0, 1, n)]
    cx, cy, r = item[5], item[6], abs(item[7])
    a0 = math.atan2(y0 - cy, x0 - cx)
    sweep = length / r
    ccw = (math.atan2(y1 - cy, x1 - cx) - a0) % (2 * math.pi)
    # The turning sense whose sweep lands on the end.
    if abs(ccw - sweep) > abs((2 * math.pi - ccw) - sweep):
        sweep = -sweep
    n = max(2, int(length / 0.02))
    return [(cx + r * math.cos(a0 + sweep * t), cy + r * math.sin(a0 + sweep * t)) for t in np.linspace(0, 1, n)]


def shapes(picture):
    grey = np.asarray(Image.open(picture).convert("L"))
    squares = [box(c * PX, -(r + 1) * PX, (c + 1) * PX, -r * PX) for r, c in zip(*np.nonzero(grey > 127))]
    union = unary_union(squares).buffer(-PX / 2, join_style=2)
    return list(union.geoms) if hasattr(union, "geoms") else [union]


def corners_of(ring):
    """The vertices of the outline, simplified by a pixel, that turn by more than 30 degrees."""
    v = list(ring.simplify(PX).coords)[:-1]
    out = []
    for i, b in enumerate(v):
        a, c = v[i - 1], v[(i + 1) % len(v)]
        t = math.atan2(c[1] - b[1], c[0] - b[0]) - math.atan2(b[1] - a[1], b[0] - a[0])
        t = abs((t + math.pi) % (2 * math.pi) - math.pi)
        if t > math.radians(30):
            out.append(Point(b))
    return out


def dense(ring, step=0.02):
    return [ring.interpolate(d) for d in np.arange(0.0, ring.length, step)]


def main():
    chains = parse(sys.argv[1])
    mode = sys.argv[3]
    polygons = shapes(sys.argv[2])
    bad = []
    if sorted(chains) != ["L1", "L2", "L3"]:
        bad.append("chains %s" % sorted(chains))
    arcs = 0
    for name, items in sorted(chains.items()):
        if not items:
            bad.append("%s is empty" % name)
            continue
        for a, b in zip(items, items[1:] + items[:1]):
            if math.dist(a[2:4], b[0:2]) > 0.006 + 0.005:
                bad.append("%s: gap from %s to %s" % (name, a[2:4], b[0:2]))
        arcs += sum(1 for item in items if len(item) == 8)
        pts = [p for item in items for p in points_of(item)]
        centre = np.mean(np.array(pts), axis=0)
        shape = min(polygons, key=lambda s: s.distance(Point(*centre)))
        edge = shape.exterior
        corners = corners_of(edge)
        outline = LineString(pts + [pts[0]])
        for p in pts:
            q = Point(p)
            d = edge.distance(q)
            near_corner = bool(corners) and min(c.distance(q) for c in corners) < 4 * PX
            limit = 2.5 * PX if mode == "lines" else 2 * PX if near_corner else FITTED
            if d > limit:
                bad.append("%s: (%.3f, %.3f) lies %.3f from the pixels' outline" % (name, p[0], p[1], d))
                break
        reach = max(outline.distance(q) for q in dense(edge))
        if reach > 2 * PX:
            bad.append("%s: the pixels' outline lies up to %.3f from the chain" % (name, reach))
    if mode == "arcs" and arcs == 0:
        bad.append("no arcs were fitted")
    if mode == "lines" and arcs != 0:
        bad.append("%d arcs with GAP 0.05" % arcs)
    for b in bad:
        print(b)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
