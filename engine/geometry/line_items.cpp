#include "engine/geometry/line_items.h"

#include <cmath>

#include "engine/geometry/points.h"

namespace engine {

LineItem* makeLine(Point2D p, Point2D q) {
  LineItem* line = newItemOf<LineItem>();
  line->typeCode = 14;
  line->pointage = 0;
  line->geometry.start = p;
  line->geometry.end = q;
  line->geometry.radius = -1.0f;
  line->geometry.length = pointDistance(p, q);
  line->geometry.sweep = 0.0f;
  return line;
}

float segmentFromSweep(Point2D start, Point2D end, float sweep, SegmentGeom* out) {
  out->start = start;
  out->end = end;
  out->sweep = sweep;
  Point2D u;
  float l = 0.0f;
  unitVectorBetween(start, end, u, l);
  if (std::fabs(sweep) < 1e-5f) {
    out->length = l;
    out->radius = -1.0f;
    out->centre = Point2D{};
    return out->length;
  }
  double h = (double(l) / 2) * std::cos(double(sweep) / 2) / std::sin(double(sweep) / 2);
  Point2D mid = midPoint(start, end);
  out->centre = Point2D{float(mid.x + h * -u.y), float(mid.y + h * u.x)};
  out->radius = pointDistance(out->centre, start);
  out->length = std::fabs(sweep) * out->radius;
  return out->length;
}

float conToSegment(const ConItem& con, SegmentGeom* out) {
  if (con.form == 0) {
    out->radius = -1.0f;
    out->length = 100.0f;
    out->start = con.point;
    out->end = Point2D{con.point.x + con.vector.x * 100.0f, con.point.y + con.vector.y * 100.0f};
    out->centre = Point2D{};
    out->sweep = 0.0f;
    return out->length;
  }
  out->centre = con.point;
  out->start = out->end = Point2D{con.point.x + con.vector.x, con.point.y + con.vector.y};
  out->radius = float(std::sqrt(double(con.vector.x) * con.vector.x + double(con.vector.y) * con.vector.y));
  out->sweep = con.form == 1 ? kFullTurn : -kFullTurn;
  out->length = out->radius * kFullTurn;
  return out->length;
}

namespace {

// Angle of travel along an arc at a point: the radius turned a quarter turn,
// half a turn more for a clockwise sweep.
float arcTravelAngle(const SegmentGeom& s, Point2D p) {
  double a = std::atan2(double(p.x) - s.centre.x, double(s.centre.y) - p.y);
  if (s.sweep < 0.0f) a += double(kHalfTurn);
  return normalizeAngle(a);
}

}  // namespace

float segmentStartTangentAngle(const SegmentGeom& s) {
  if (s.radius < 0.0f) return normalizeAngle(std::atan2(double(s.end.y) - s.start.y, double(s.end.x) - s.start.x));
  return arcTravelAngle(s, s.start);
}

float segmentEndTangentAngle(const SegmentGeom& s) {
  if (s.radius < 0.0f) return normalizeAngle(std::atan2(double(s.end.y) - s.start.y, double(s.end.x) - s.start.x));
  return arcTravelAngle(s, s.end);
}

void segmentTangentAt(const SegmentGeom& s, Point2D p, Point2D& out) {
  if (s.radius < 0.0f) {
    out = s.length > 0.0f ? Point2D{(s.end.x - s.start.x) / s.length, (s.end.y - s.start.y) / s.length}
                          : Point2D{};
    return;
  }
  out = Point2D{(s.centre.y - p.y) / s.radius, (p.x - s.centre.x) / s.radius};
  if (s.sweep < 0.0f) out = Point2D{-out.x, -out.y};
}

}  // namespace engine
