#!/usr/bin/env python3
"""The geometry vocabulary check's rules, each shown on a small source tree."""
import importlib.machinery
import importlib.util
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-geometry-vocabulary")


def load_checker():
    loader = importlib.machinery.SourceFileLoader("check_geometry_vocabulary", SCRIPT)
    found = importlib.util.spec_from_loader("check_geometry_vocabulary", loader)
    module = importlib.util.module_from_spec(found)
    loader.exec_module(module)
    return module


checker = load_checker()

# (file, its text, whether the check refuses it)
CASES = [
    ("fold/mesh/a.cpp", "Point3D minus(const Point3D& a, const Point3D& b) { return {}; }\n", True),
    ("engine/kernel/a.cpp", "float dot(Point2D a, Point2D b) { return 0; }\n", True),
    ("render/lines/a.cpp", "engine::Point3D cross3(const engine::Point3D& a, const engine::Point3D& b);\n", True),
    ("view3d/tools/a.cpp", "static inline Point2D scaled(Point2D v, float k) { return v; }\n", True),
    ("frontend/a.cpp", "Point2D operator+(Point2D a, Point2D b) { return a; }\n", True),
    ("fold/mating/a.cpp", "Point3D candScale3(const Point3D& a, float s) {\n", True),
    ("fold/solver/a.cpp", "float crossLength(const Point3D& a, const Point3D& b) {\n", True),
    ("fold/solids/a.cpp", "bool segmentsCross(Point2D a, Point2D b, Point2D c, Point2D d) {\n", False),
    ("fold/faces/a.cpp", "constexpr float kTol = 0.005f;\n", True),
    ("engine/geometry/a.cpp", "  if (d < 0.005) return;\n", True),
    ("ui/views/a.cpp", "constexpr double kZoomSkip = 0.005;\n", True),
    ("pal/qt_wnd/a.cpp", "  if (std::fabs(r - 1.0) > 0.005) return;\n", True),
    # distances of their own: a two-point helper named for one, or hypot on coordinates
    ("fold/mesh/a.cpp", "float distance(Point2D a, Point2D b) { return 0; }\n", True),
    ("engine/kernel/a.cpp", "static float pointDistance(const engine::Point2D& a, const engine::Point2D& b);\n", True),
    ("fold/closure_styles/a.cpp", "float cornerDistance(engine::Point2D a, engine::Point2D b) {\n", True),
    ("engine/scan/a.cpp", "double squaredDistance(Point2D a, Point2D b) { return 0; }\n", True),
    ("fold/history/a.cpp", "float distance3(const engine::Point3D& a, const engine::Point3D& b) {\n", True),
    ("fold/closure_styles/a.cpp", "float gapOf(engine::Point2D a, engine::Point2D b) {\n  return engine::hypotLength(b - a);\n", True),
    ("engine/plot/a.cpp", "double leg(Point2D a, Point2D b) { return std::sqrt(a.x); }\n", False),
    ("view3d/tools/a.cpp", "  const float d = std::hypot(a.x - b.x, a.y - b.y);\n", True),
    ("render/lines/a.cpp", "  return std::hypot(hits[h].point.x - s.start.x, hits[h].point.y - s.start.y);\n", True),
    ("fold/mesh/a.cpp", "  r = std::hypot(con->vector.x, con->vector.y);\n", True),
    ("fold/mating/a.cpp", "  return std::hypot(at->x - q.x, at->y - q.y);\n", True),
    ("render/lines/a.cpp", "  const float l = std::sqrt(d.x * d.x + d.y * d.y);\n", True),
    ("fold/faces/a.cpp", "  const float l = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);\n", True),
    ("fold/faces/a.cpp", "  const float l = std::sqrt(a.x * b.x + a.y * b.y);\n", True),  # no length, but a dot product
    ("ui/tools/a.cpp", "  r = hypotf(g.end().x - p.x, g.end().y - p.y);\n", True),
    ("fold/undo/a.cpp", "  return std::hypot(double(a.x) - b.x, double(a.y) - b.y);\n", True),
    ("engine/plot/a.cpp", "  d = std::hypot(static_cast<double>(w.x), static_cast<double>(w.y));\n", True),
    # other measures: from a point to a segment or an item, hypot of plain numbers or crossed coordinates
    ("fold/mesh/a.cpp", "float distanceToSegment(Point2D p, Point2D a, Point2D b);\n", True),
    ("fold/state/a.cpp", "double segmentDistanceOf(Point2D p, Point2D a, Point2D b, float* t) {\n", True),
    ("fold/state/a.cpp", "float distanceToSegment(Point2D p, const SegmentGeom& g) {\n", False),
    ("fold/mesh/a.cpp", "float distanceTo(Point2D p, const Item& item) {\n", False),
    ("fold/mesh/a.cpp", "  const float l = std::hypot(dx, dy);\n", False),
    ("fold/mesh/a.cpp", "  const float l = std::hypot(a.x - b.y, a.y - b.x);\n", False),
    ("fold/mesh/a.cpp", "  const float l = engine::hypotLength(a - b);\n", False),
    # a tolerance of the layer's restated under its own name
    ("fold/mesh/a.cpp", "constexpr float kAngleTolerance = 0.00001f;\n", True),
    ("engine/kernel/a.cpp", "  constexpr double kPointTolerance = engine::kPointToleranceD;\n", True),
    ("fold/mesh/a.cpp", "constexpr float kTurnTolerance = 1e-5f;\n", False),
    ("fold/mesh/a.cpp", "using engine::kAngleTolerance;\n", False),
    # a point difference spelled out, in 2D and 3D, through members, pointers and subscripts
    ("engine/dimensions/a.cpp", "  const Point2D v{pb.x - pa.x, pb.y - pa.y};\n", True),
    ("render/lines/a.cpp", "  f({s->end.x - s->start.x, s->end.y - s->start.y, s->end.z - s->start.z});\n", True),
    ("engine/dimensions/a.cpp", "  Point2D u{p[0].x - p[2].x, p[0].y - p[2].y};\n", True),
    ("engine/geometry_commands/a.cpp", "  return {rulePoint->x - rayStart.x, rulePoint->y - rayStart.y};\n", True),
    ("engine/dimensions/a.cpp", "  const Point2D v{pb.x - pa.x, pa.y - pb.y};\n", False),
    ("engine/dimensions/a.cpp", "  const Point2D v{b.x - a.x, c.y - a.y};\n", False),
    ("engine/dimensions/a.cpp", "  const Point2D v = pb - pa;\n", False),
    # sums and midpoints spelled out
    ("engine/walks/a.cpp", "  return {con->point.x + con->vector.x, con->point.y + con->vector.y};\n", True),
    ("fold/mesh/a.cpp", "  sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};\n", True),
    ("engine/kernel/a.cpp", "  const Point2D m{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};\n", True),
    ("view3d/picking/a.cpp", "  const Point3D m{(p.x + q.x) / 2, (p.y + q.y) / 2, (p.z + q.z) / 2};\n", True),
    ("fold/copies/a.cpp", "  const Point3D m{(b.min.x + b.max.x) / 2, (b.min.y + b.max.y) / 2, b.min.z};\n", False),
    ("engine/kernel/a.cpp", "  const Point2D m{(a.x + b.x) * 0.5f, (a.y + b.y) / 2};\n", False),
    ("engine/kernel/a.cpp", "  const Point2D s{a.x + b.x, a.y + c.y};\n", False),
    # dot and cross products spelled out as terms of their own
    ("fold/strips/a.cpp", "  if (out.x * in.x + out.y * in.y < c) return true;\n", True),
    ("fold/solver/a.cpp", "  const float sn = w.x * r.y - w.y * r.x;\n", True),
    ("render/lines/a.cpp", "  const float d = a->x * b.x + a->y * b.y + a->z * b.z;\n", True),
    ("render/lines/a.cpp", "  Point3D n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};\n", True),
    # ... but not inside a longer sum, a scaled term or a rotation written out
    ("engine/diemaking/a.cpp", "  return {s.y - p.x * u.x + p.y * u.y, 0};\n", False),
    ("fold/mating/a.cpp", "  return Point2D{-d.x * p.x + d.y * p.y + e.x, 0};\n", False),
    ("fold/mating/a.cpp", "  const float k = a.x * b.x + a.y * b.y * 2;\n", False),
    ("fold/mating/a.cpp", "  const float k = a.x * b.y + a.y * b.x;\n", False),
    # unit vectors of a file's own, whatever their fallback
    ("fold/strips/a.cpp", "Point2D unit(Point2D v) {\n", True),
    ("engine/geometry/a.cpp", "Point2D unitOrZero(Point2D v);\n", True),
    ("fold/faces/a.cpp", "Point3D unitFrom(const Point3D& from, const Point3D& to) {\n", True),
    ("fold/mesh/a.cpp", "static Point3D normalised(Point3D v, float limit) {\n", True),
    ("engine/geometry_commands/a.cpp", "Point2D unitOr(Point2D v, Point2D fallback) {\n", True),
    ("fold/model/a.cpp", "Point2D unitTangent(const Item& item, float t) {\n", False),
    ("engine/geometry_commands/a.cpp", "Point2D inDocumentUnits(Point2D p, float unit) {\n", False),
    ("fold/mesh/a.cpp", "  n1 = engine::normalizedOr(n1, 0.0f, Point2D{0.0f, 1.0f});\n", False),
    # a member, a function of another type, a call, a comment and a string are no finding
    ("fold/mesh/a.cpp", "  void add(const Point3D& a, const Point3D& b);\n", False),
    ("fold/mesh/a.cpp", "float dot(const Quad& a, const Quad& b) { return 0; }\n", False),
    ("fold/mesh/a.cpp", "  const float d = dot(a - b, u);\n", False),
    ("fold/mesh/a.cpp", "// points closer than 0.005 coincide\n", False),
    ("fold/mesh/a.cpp", 'const char* k = "0.005";\n', False),
    ("fold/mesh/a.cpp", "constexpr float kTol = engine::kPointTolerance;\n", False),
    ("fold/mesh/a.cpp", "constexpr float kStep = 0.0051f;\n", False),
    # the layer itself and folders outside the check
    ("engine/base/vectors.h", "constexpr Point2D operator-(Point2D a, Point2D b) { return a; }\n", False),
    ("engine/base/tolerances.h", "inline constexpr float kPointTolerance = 0.005f;\n", False),
    # the user interface's own quantities of 0.005 are named in one file
    ("ui/app/ui_slacks.h", "inline constexpr double kZoomSkip = 0.005;\n", False),
    ("ui/app/ui_slacks.h", "Point2D operator+(Point2D a, Point2D b) { return a; }\n", True),
    ("tests/engine/a.cpp", "Point2D minus(Point2D a, Point2D b) { return a; }\n", False),
]


def run_on(files, allow=""):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files:
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        if allow:
            os.makedirs(os.path.join(root, "scripts"), exist_ok=True)
            with open(os.path.join(root, checker.ALLOW_FILE), "w", encoding="utf-8") as f:
                f.write(allow)
        return run_checker([root])


def run_checker(arguments):
    saved = sys.argv
    sys.argv = ["check-geometry-vocabulary"] + arguments
    out = io.StringIO()
    try:
        with redirect_stdout(out):
            code = checker.main()
    finally:
        sys.argv = saved
    return code, out.getvalue()


class GeometryVocabulary(unittest.TestCase):
    def test_each_rule(self):
        for path, text, refused in CASES:
            with self.subTest(path=path, text=text):
                code, out = run_on([(path, text)])
                self.assertEqual(code, 1 if refused else 0, out)
                if refused:
                    self.assertIn(path + ":1:", out)

    def test_the_allow_list_only_shrinks(self):
        bad = ("fold/mesh/a.cpp", "constexpr float kTol = 0.005f;\n")
        self.assertEqual(run_on([bad], "fold/mesh/a.cpp: waiting\n")[0], 0)
        code, out = run_on([("fold/mesh/a.cpp", "int x;\n")], "# note\nfold/mesh/a.cpp: waiting\n")
        self.assertEqual(code, 1)
        self.assertIn("fold/mesh/a.cpp keeps to the vocabulary now", out)

    def test_the_tree_keeps_to_it(self):
        code, out = run_on([])
        self.assertEqual(code, 0, out)
        code, out = run_checker([])
        self.assertEqual(code, 0, out)


if __name__ == "__main__":
    unittest.main()
