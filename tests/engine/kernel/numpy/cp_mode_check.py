#!/usr/bin/env python3
"""Checks the counter-plate tool paths of cp_mode_table.cpp with shapely.

Runs the table program given as the argument. The periphery paths (line
type 103, pen 4) away from the slot must lie inside the design loop and at
least the tool radius clear of every channel item, within 0.005; the run
pushed clear of a slot item must keep every vertex at least as far from the
slot item as the run before (and it must have moved). Exits 1 on any
disagreement.
"""
import math
import subprocess
import sys

import numpy as np
from shapely.geometry import LineString, Point, Polygon

TOL = 0.005


def items_of(text):
    f = text.split()
    out = []
    i = 0
    while i < len(f):
        end = f.index(";", i)
        out.append((f[i], [float(x) for x in f[i + 1:end]]))
        i = end + 1
    return out


def points_of(item, n=65):
    kind, v = item
    if kind == "L":
        return [(v[0], v[1]), (v[2], v[3])]
    a = v[3] + v[4] * np.linspace(0.0, 1.0, n)
    return list(zip(v[0] + v[2] * np.cos(a), v[1] + v[2] * np.sin(a)))


def vertices(items):
    return [points_of(it)[-1] for it in items]


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout
    failures = []
    radius = None
    design = channels = None
    periphery = []
    for line in out.splitlines():
        if line.startswith("S "):
            head, loop, chans = line[2:].split("|")
            radius = float(head)
            design = Polygon([p for it in items_of(loop) for p in points_of(it)])
            channels = [LineString(points_of(it)) for it in items_of(chans)]
        elif line.startswith("R "):
            f = line.split(None, 3)
            if int(f[1]) == 103 and int(f[2]) == 4:
                periphery.append(items_of(f[3])[0])
        elif line.startswith("P "):
            slot_text, before_text, after_text, changed = line[2:].split("|")
            slot = LineString(points_of(items_of(slot_text)[0]))
            run = LineString([p for it in items_of(before_text) for p in points_of(it)])
            if int(changed) != 1:
                failures.append("the run near the slot was not pushed")
            moved = 0
            for p in vertices(items_of(after_text)):
                q = Point(p)
                foot = slot.interpolate(slot.project(q))
                d = q.distance(slot)
                if d < TOL:
                    failures.append(f"vertex {p} on the slot")
                    continue
                # Where the vertex was: on the run before, along the ray
                # from its foot on the slot through it.
                ux, uy = (p[0] - foot.x) / d, (p[1] - foot.y) / d
                ray = LineString([(foot.x, foot.y), (foot.x + 100 * ux, foot.y + 100 * uy)])
                hit = ray.intersection(run)
                if hit.is_empty:
                    continue
                was = min((Point(c) for g in getattr(hit, "geoms", [hit]) for c in g.coords),
                          key=lambda c: c.distance(foot))
                if d < was.distance(slot) - 1e-4:
                    failures.append(f"vertex {p} came nearer the slot: {d:.4f} < {was.distance(slot):.4f}")
                if d > was.distance(slot) + TOL:
                    moved += 1
            if moved == 0:
                failures.append("no vertex moved away from the slot")
    if design is None or not periphery:
        failures.append("no design or no periphery paths")
    away = [it for it in periphery if not all(60 <= x <= 90 and 10 <= y <= 20 for x, y in points_of(it))]
    if not away:
        failures.append("no periphery loop")
    inside = design.buffer(TOL)
    for it in away:
        for p in points_of(it):
            q = Point(p)
            if not inside.contains(q):
                failures.append(f"periphery point {p} outside the design")
            for c in channels:
                if q.distance(c) < radius - TOL:
                    failures.append(f"periphery point {p} {q.distance(c):.4f} from a channel")
    for f in failures[:20]:
        print(f)
    print(f"{len(away)} periphery items, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
