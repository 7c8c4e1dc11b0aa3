#!/usr/bin/env python3
"""Checks the LISt COOrd report of a drafting program against numpy and
shapely: every new line, arc and construction item the program should have
drawn, computed here independently, is found in the listing within 0.005.

Usage: drafting_commands_check.py NAME LISTING

NAME is the program (arcs, shapes, offsets, constructions), LISTING the
report printed after its marker line.
"""
import math
import re
import sys

import numpy as np
from shapely.geometry import box

TOLERANCE = 0.005
HEAD = re.compile(r"^Contents of :(\S*) in file")
ROW = re.compile(r"^\s+(\d+\.\d\d)\s+(.*)$")


def parse(path):
    items = {}
    section = None
    for line in open(path, encoding="utf-8", errors="replace"):
        head = HEAD.match(line)
        if head:
            section = head.group(1)
            continue
        row = ROW.match(line.rstrip("\r\n"))
        if section is None or not row:
            continue
        values = []
        for word in row.group(2).split():
            try:
                values.append(float(word))
            except ValueError:
                pass
        items[(section, row.group(1))] = values
    return items


def circle_through(a, b, c):
    a, b, c = (np.array(p, dtype=float) for p in (a, b, c))
    m = np.array([b - a, c - a]) * 2.0
    rhs = np.array([b @ b - a @ a, c @ c - a @ a])
    centre = np.linalg.solve(m, rhs)
    orientation = np.cross(b - a, c - a)
    return centre, np.linalg.norm(a - centre) * (1.0 if orientation > 0 else -1.0)


def tangent_circle(point, direction_degrees, through):
    """The circle leaving point along the direction and passing through."""
    p = np.array(point, dtype=float)
    a = math.radians(direction_degrees)
    n = np.array([-math.sin(a), math.cos(a)])
    d = np.array(through, dtype=float) - p
    k = (d @ d) / (2.0 * (d @ n))
    return p + k * n, k


class Check:
    def __init__(self, items):
        self.items = items
        self.faults = []

    def values(self, section, number):
        v = self.items.get((section, number))
        if v is None:
            self.faults.append(f"({section},{number}) is not listed")
        return v

    def near(self, what, got, expected):
        if not np.allclose(np.array(got, dtype=float), np.array(expected, dtype=float), atol=TOLERANCE):
            self.faults.append(f"{what}: listed {list(got)}, expected {list(np.round(expected, 4))}")

    def line(self, section, number, start, end):
        v = self.values(section, number)
        if v is None:
            return
        if len(v) != 5:
            self.faults.append(f"({section},{number}) is not a straight line: {v}")
            return
        length = math.dist(start, end)
        self.near(f"line ({section},{number})", v, [*start, *end, length])

    def arc(self, section, number, start, end, centre, signed_radius, sweep=None):
        v = self.values(section, number)
        if v is None:
            return
        if len(v) != 8:
            self.faults.append(f"({section},{number}) is not an arc: {v}")
            return
        if sweep is None:
            a0 = math.atan2(start[1] - centre[1], start[0] - centre[0])
            a1 = math.atan2(end[1] - centre[1], end[0] - centre[0])
            sweep = (a1 - a0) % (2 * math.pi) if signed_radius > 0 else -((a0 - a1) % (2 * math.pi))
        length = abs(sweep) * abs(signed_radius)
        self.near(f"arc ({section},{number})", v, [*start, *end, length, *centre, signed_radius])

    def construction(self, number, point, angle_or_radius):
        v = self.values("", number)
        if v is not None:
            self.near(f"construction {number}", v[1:], [*point, *angle_or_radius])


def arcs(c):
    c.arc("", "3.00", (300, 0), (310, 0), (305, 0), 5)
    c.arc("", "4.00", (300, 0), (310, 0), (305, 0), -5)
    c.arc("", "5.00", (350, 45), (350, 45), (350, 50), 5, sweep=2 * math.pi)
    centre, r = circle_through((300, 40), (303, 47), (310, 44))
    c.arc("", "6.00", (300, 40), (310, 44), centre, r)
    c.line("", "7.00", (300, 60), (310, 60))
    centre, k = tangent_circle((300, 80), 0, (310, 90))
    c.arc("", "8.00", (300, 80), (310, 90), centre, k)
    # FINish 90 at the end: travelled backwards it leaves the end downwards
    centre, k = tangent_circle((310, 110), 270, (300, 100))
    c.arc("", "9.00", (300, 100), (310, 110), centre, -k)
    c.arc("", "10.00", (300, 120), (310, 130), (300, 130), 10)
    c.arc("", "11.00", (300, 140), (310, 140), (305, 140), 5)
    # SC: a line of 5, then the quarter arc of radius 10 about (405, 10)
    c.line("", "12.00", (400, 0), (405, 0))
    c.arc("", "13.00", (405, 0), (415, 10), (405, 10), 10)
    # the U-turn has no straight part
    c.arc("", "14.00", (400, 40), (400, 50), (400, 45), 5)
    # CS: the arc first, then the line
    c.arc("", "15.00", (400, 80), (415, 95), (400, 95), 15)
    c.line("", "16.00", (415, 95), (415, 110))


def shapes(c):
    c.arc("RH3", "1.00", (495, 0), (495, 0), (500, 0), 5, sweep=2 * math.pi)
    c.arc("RH4", "1.00", (515, 0), (515, 0), (520, 0), 5, sweep=2 * math.pi)
    c.arc("RH5", "1.00", (538, 3), (542, 3), (540, 3), -2)
    c.line("RH5", "2.00", (542, 3), (542, -3))
    c.arc("RH5", "3.00", (542, -3), (538, -3), (540, -3), -2)
    c.line("RH5", "4.00", (538, -3), (538, 3))
    for number, centre in (("5.00", (540, 3)), ("7.00", (540, -3))):
        c.line("RH5", number, (centre[0] - 3, centre[1]), (centre[0] + 3, centre[1]))
    # the ellipse: arc ends on it, one arc after the other round it
    ends = []
    for k in range(1, 9):
        v = c.values("EL6", f"{k}.00")
        if v:
            ends.append((v[0:2], v[2:4]))
    if len(ends) != 8:
        c.faults.append(f"the ellipse has {len(ends)} arcs, 8 expected")
    for (s, e), (s2, _) in zip(ends, ends[1:] + ends[:1]):
        for x, y in (s, e):
            on = ((x - 600) / 20) ** 2 + (y / 10) ** 2
            if abs(on - 1) > 0.001:
                c.faults.append(f"ellipse point ({x}, {y}) is off the ellipse ({on})")
        c.near("ellipse chain", e, s2)
    c.arc("EL7", "1.00", (600, 55), (600, 55), (600, 50), 5, sweep=2 * math.pi)
    # the rounded rectangle: fillet centres are the corners of the shrunk box
    inner = list(box(700, 0, 710, 5).buffer(-1, join_style=2).exterior.coords)[:-1]
    centres = {(round(x, 3), round(y, 3)) for x, y in inner}
    arcs_listed = set()
    for k in range(1, 5):
        v = c.values("R8", f"{k}.01")
        if v:
            arcs_listed.add((round(v[5], 3), round(v[6], 3)))
            if abs(v[7] - 1) > TOLERANCE:
                c.faults.append(f"fillet {k}.01 radius {v[7]}")
    if arcs_listed != centres:
        c.faults.append(f"fillet centres {sorted(arcs_listed)}, shapely {sorted(centres)}")
    c.line("R8", "1.00", (701, 0), (709, 0))
    c.line("R8", "2.00", (710, 1), (710, 4))
    c.line("R8", "3.00", (709, 5), (701, 5))
    c.line("R8", "4.00", (700, 4), (700, 1))
    c.line("R10", "1.00", (710, 20), (710, 15))
    c.line("R10", "2.00", (710, 15), (700, 15))
    c.line("R10", "3.00", (700, 15), (700, 20))


def offsets(c):
    c.line("", "4.00", (800, -2), (810, -2))
    c.arc("", "6.00", (798, 20), (812, 20), (805, 20), 7)
    c.line("", "7.00", (800, 40), (810, 50))
    c.line("", "8.00", (800, 60), (810, 62))
    c.arc("", "9.00", (800, 20), (805, 15), (805, 20), 5)
    c.line("", "10.00", (824, 0), (828, 8))


def constructions(c):
    c.construction("3.00", (900, 0), (90,))
    c.construction("4.00", (905, 0), (-90, 5))
    c.construction("5.00", (900, 0), (30,))
    c.construction("6.00", (900, 0), (60,))
    # the circle of radius 5 left of both lines: centre (945, 5)
    c.arc("", "9.00", (945, 0), (950, 5), (945, 5), 5)
    c.arc("", "10.00", (945, 0), (950, 5), (945, 5), -5)
    c.line("", "11.00", (900, 200), (930, 200))
    rise = 8.660254 + 10
    c.line("", "12.00", (900, 300), (900 + rise / math.tan(math.radians(60)), 300 + rise))
    c.line("", "13.00", (960, 300), (965, 300))


def main():
    name, listing = sys.argv[1], sys.argv[2]
    check = Check(parse(listing))
    {"arcs": arcs, "shapes": shapes, "offsets": offsets, "constructions": constructions}[name](check)
    for fault in check.faults:
        print(fault, file=sys.stderr)
    return 1 if check.faults else 0


if __name__ == "__main__":
    sys.exit(main())
