"""Checks the fillet, chamfer and intersection the program listed against
shapely's constructions: the fillet's centre as the meeting point of the two
lines offset by the radius, its tangent points as the centre's projections,
the chamfer's ends at the distances along the lines, and the meeting point
of a line and a circle.

Usage: corner_geometry_check.py LISTING   (the LISt report, items as the
corner_geometry.sh fixture makes them). Exits 1 on any value off by more
than the listing's rounding (0.005) and 0.005."""
import math
import sys

from shapely.geometry import LineString, Point

TOLERANCE = 0.0101
ANGLE_TOLERANCE = 0.051  # angles are listed to a tenth of a degree


def listed(path):
    rows = {}
    for line in open(path):
        words = line.split()
        if len(words) >= 6 and words[0][0].isdigit() and "." in words[0]:
            numbers = [w for w in words[4:] if w not in "<>^V/\\"]
            rows[words[0]] = [float(w) for w in numbers]
    return rows


def expect(failures, what, got, want, tolerance=TOLERANCE):
    if abs(got - want) > tolerance:
        failures.append(f"{what}: listed {got:.2f}, shapely {want:.4f}")


def main():
    rows = listed(sys.argv[1])
    failures = []
    # BLEND 3 of (0,0)-(10,0) into (10,0)-(14,8).
    l1 = LineString([(0, 0), (10, 0)])
    l2 = LineString([(10, 0), (14, 8)])
    o1 = l1.parallel_offset(3, "left")
    o2 = l2.parallel_offset(3, "left")
    a = LineString([o1.coords[0], o1.coords[-1]])
    b = LineString([o2.coords[0], o2.coords[-1]])
    centre = LineString([a.interpolate(-50), a.interpolate(a.length + 50)]).intersection(
        LineString([b.interpolate(-50), b.interpolate(b.length + 50)]))
    t1 = l1.interpolate(l1.project(centre))
    t2 = l2.interpolate(l2.project(centre))
    sweep = abs(math.atan2(t2.y - centre.y, t2.x - centre.x) - math.atan2(t1.y - centre.y, t1.x - centre.x))
    expect(failures, "item 1 after the blend", rows["1.00"][0], Point(0, 0).distance(t1))
    expect(failures, "item 2 after the blend", rows["2.00"][0], t2.distance(Point(14, 8)))
    expect(failures, "blend length", rows["1.01"][0], 3 * sweep)
    expect(failures, "blend centre x", rows["1.01"][2], centre.x)
    expect(failures, "blend centre y", rows["1.01"][3], centre.y)
    # CHAMFER BY 2,3 of (30,0)-(40,0) into (40,0)-(44,8).
    m1 = LineString([(30, 0), (40, 0)])
    m2 = LineString([(40, 0), (44, 8)])
    e1 = m1.interpolate(m1.length - 2)
    e2 = m2.interpolate(3)
    expect(failures, "item 3 after the chamfer", rows["3.00"][0], Point(30, 0).distance(e1))
    expect(failures, "item 4 after the chamfer", rows["4.00"][0], e2.distance(Point(44, 8)))
    expect(failures, "chamfer length", rows["3.01"][0], e1.distance(e2))
    expect(failures, "chamfer angle", rows["3.01"][1], math.degrees(math.atan2(e2.y - e1.y, e2.x - e1.x)),
           ANGLE_TOLERANCE)
    # INTersect of the line y = 3 from x = -10 with the circle of radius 5.
    circle = Point(0, 0).buffer(5, resolution=4096).exterior
    hits = LineString([(-10, 3), (10, 3)]).intersection(circle)
    hit = min((p for p in getattr(hits, "geoms", [hits])), key=lambda p: p.x)
    expect(failures, "item 5 after the intersection", rows["5.00"][0], Point(-10, 3).distance(hit))
    start = math.atan2(hit.y, hit.x)
    expect(failures, "arc after the intersection", rows["6.00"][0], 5 * (1.5 * math.pi - start))
    if failures:
        print("\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
