// Writes the engine's measures of a table of cubic Beziers for
// bezier_measures_check.py to compare with its own dense sampling, one line
// per measure:
//   L  P0..P3  length                      (itemLength)
//   N  P0..P3  q  t  point  squared dist   (nearestPointOnBezier, fine tolerance)
//   I  P0..P3  q  distance                 (nearestPointOnItem)
//   F  P0..P3  t  point  tangent           (evalCurveFrame at parameter t)
//   D  P0..P3  d  point  tangent           (pointAndTangentOnItem at distance d)
#include <cstdio>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/list_measures.h"

namespace {

using engine::Point2D;

struct Curve {
  Point2D p[4];
  std::vector<Point2D> queries;
};

void printControl(const char* tag, const Point2D* p) {
  std::printf("%s", tag);
  for (int i = 0; i < 4; ++i) std::printf(" %.9g %.9g", p[i].x, p[i].y);
}

}  // namespace

int main() {
  const std::vector<Curve> curves = {
      {{{10, 0}, {10, 5.523f}, {5.523f, 10}, {0, 10}}, {{12, 3}, {3, 3}, {7.07f, 7.07f}, {-1, 12}}},
      {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {{1.2f, 0.7f}, {2.9f, -0.4f}}},
      {{{0, 0}, {5, 10}, {10, -10}, {15, 0}}, {{3, 4}, {7.5f, 1}, {12, -4}, {16, 1}}},
      {{{0, 0}, {20, 20}, {-10, 20}, {10, 0}}, {{5, 16}, {-2, 5}, {12, 3}}},
      {{{1, 1}, {1.5f, 2}, {2.5f, 2}, {3, 1}}, {{2, 2.5f}, {1.2f, 1.1f}, {2.9f, 0.8f}}},
      {{{0, 0}, {100, 0}, {100, 100}, {200, 100}}, {{40, 20}, {100, 40}, {160, 110}}},
      {{{-3, 2}, {0, 9}, {4, -5}, {7, 3}}, {{0, 6}, {2, 0}, {6, 4}}},
      {{{0, 0}, {0, 0}, {10, 10}, {10, 10}}, {{2, 5}, {9, 6}}},
  };
  for (const Curve& c : curves) {
    engine::BezierItem z;
    z.kind = engine::ItemKind::Bezier;
    z.start = c.p[0];
    z.control1 = c.p[1];
    z.control2 = c.p[2];
    z.end = c.p[3];
    const float length = engine::itemLength(&z);
    printControl("L", c.p);
    std::printf(" %.9g\n", length);
    for (Point2D q : c.queries) {
      float t = 0.0f;
      Point2D point;
      const double d2 = engine::nearestPointOnBezier(q, 1e-5f, c.p, &t, &point);
      printControl("N", c.p);
      std::printf(" %.9g %.9g %.9g %.9g %.9g %.12g\n", q.x, q.y, t, point.x, point.y, d2);
      Point2D nearest;
      float along = 0.0f, distance = 0.0f;
      engine::nearestPointOnItem(q, z, &nearest, &along, &distance);
      printControl("I", c.p);
      std::printf(" %.9g %.9g %.9g\n", q.x, q.y, distance);
    }
    engine::CurveForm form;
    engine::itemToCurve(z, form);
    for (float t : {0.0f, 0.21f, 0.5f, 0.77f, 1.0f}) {
      engine::CurveFrame frame;
      engine::evalCurveFrame(form, t, frame);
      printControl("F", c.p);
      std::printf(" %.9g %.9g %.9g %.9g %.9g\n", t, frame.point.x, frame.point.y, frame.tangent.x, frame.tangent.y);
    }
    for (float share : {0.1f, 0.37f, 0.5f, 0.83f}) {
      engine::CurveFrame frame;
      engine::pointAndTangentOnItem(nullptr, z, share * length, &frame);
      printControl("D", c.p);
      std::printf(" %.9g %.9g %.9g %.9g %.9g\n", share * length, frame.point.x, frame.point.y, frame.tangent.x,
                  frame.tangent.y);
    }
  }
  return 0;
}
