/*
 * Measures items and lists: end points, directions, lengths along a list and nearest points.
 * nearestPointOnItem is the core of the distance queries; it projects onto lines and arcs,
 * searches Beziers through nearestPointOnBezier, and clamps the foot to the item's ends. The list
 * queries run it on each item and keep the closest, adding up the lengths passed so that a
 * position can be given from the start of the list. nearestLineItemInList and
 * offsetPointAtDistance count line items only, so their distances along differ from the others in
 * mixed lists.
 */
#include "engine/geometry/item_measures.h"

#include <cmath>
#include <cstring>

#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"

namespace engine {

namespace {

// Stands for the distance to an item that has no path, and is the starting value in
// distanceToList, so such items never beat a real path nearby.
constexpr float kFar = 1e10f;
// Slightly below two pi (6.2831853), so that a full turn which lost its last digits in float still
// counts as one.
constexpr float kFullCircleSweep = 6.2831755f;
constexpr float kItemTolerance = 0.02f;  // nearest points on Beziers

// An exact comparison without tolerance; 0 and -0 count as different.
bool sameBits(Point2D a, Point2D b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The point at t of the cubic of four control points, in double: the
// distances compared near the nearest point differ only in their last
// digits of float.
struct DoublePoint {
  double x = 0.0, y = 0.0;
};
DoublePoint cubicAt(const Point2D control[4], double t) {
  const double u = 1.0 - t;
  const double w[4] = {u * u * u, 3.0 * u * u * t, 3.0 * u * t * t, t * t * t};
  DoublePoint p;
  for (int i = 0; i < 4; ++i) {
    p.x += w[i] * control[i].x;
    p.y += w[i] * control[i].y;
  }
  return p;
}

}  // namespace

// Writes n + 1 points, so out needs that much room. The two ends are copied from the curve rather
// than evaluated, which keeps them exact; with n = 0 the single point is the end.
void sampleBezierPoints(const BezierItem& curve, int n, Point2D* out) {
  if (n < 0) return;
  CurveForm form;
  itemToCurve(curve, form);
  out[0] = curve.start;
  for (int i = 1; i < n; ++i) evalCurvePoint(form, float(i) / float(n), out[i]);
  out[n] = curve.end;
}

// Returns 0 without writing the points for null and for kinds that have no ends here.
int itemEndPoints(const Item* item, Point2D* start, Point2D* end) {
  if (!item) return 0;
  if (isPathItem(item) || item->kind == ItemKind::Arrow) {
    itemStartPoint(item, start);
    lineEndPoint(item, end);
    return 1;
  }
  if (const DimensionItem* dimension = asDimension(item)) {
    *start = dimension->points[0];
    *end = dimension->points[1];
    return 1;
  }
  return 0;
}

void itemListEndPoints(const Item* list, Point2D* start, Point2D* end) {
  if (!list) return;
  const Item* last = list;
  while (last->next) last = last->next;
  itemStartPoint(list, start);
  lineEndPoint(last, end);
}

Point2D itemListStart(const Item* list) {
  // Zeroed first because an empty list leaves them unwritten; the result is then (0, 0).
  Point2D s{}, e{};
  itemListEndPoints(list, &s, &e);
  return s;
}

Point2D itemListEnd(const Item* list) {
  Point2D s{}, e{};
  itemListEndPoints(list, &s, &e);
  return e;
}

int16_t itemLineType(const Item* item) { return isPathItem(item) ? item->typeCode : int16_t(0); }

bool isFullCircle(const Item* item) {
  const LineItem* line = asLine(item);
  return line && line->geometry.radius > 0.0f && std::fabs(line->geometry.sweep) > kFullCircleSweep;
}

float itemStartDirection(const LineItem& line) {
  const SegmentGeom& g = line.geometry;
  if (g.radius <= 0.0f) {
    if (sameBits(g.start, g.end)) return 0.0f;
    return float(std::atan2(double(g.end.y) - g.start.y, double(g.end.x) - g.start.x));
  }
  if (sameBits(g.start, g.centre)) return 0.0f;
  // The tangent is the radius direction plus a quarter turn for a positive sweep; otherwise the
  // radius is taken backwards first. From (1, 0) about the origin this gives a quarter turn (up)
  // or three quarters (down).
  const double radial = g.sweep > 0.0f ? std::atan2(double(g.start.y) - g.centre.y, double(g.start.x) - g.centre.x)
                                       : std::atan2(double(g.centre.y) - g.start.y, double(g.centre.x) - g.start.x);
  return normalizeAngle(radial + double(kQuarterTurn));
}

float itemEndDirection(const LineItem& line) {
  LineItem reversed;
  reversed.kind = ItemKind::Line;
  reversed.geometry = line.geometry;
  reverseSegment(reversed.geometry);
  // The end direction is the start direction of the reversed segment, turned by half a turn.
  // Bringing a into the range above minus a full turn up to 0 first puts the result above minus
  // half a turn up to half a turn: a line along +x gives a half turn, then minus a half turn, then
  // 0.
  double a = itemStartDirection(reversed);
  while (a > 0.0) a -= kFullTurnD;
  while (a <= -kFullTurnD) a += kFullTurnD;
  return float(a + double(kHalfTurn));
}

void arrowArc(const ArrowItem& arrow, float* radius, Point2D* centre) {
  SegmentGeom s;
  segmentFromSweep(arrow.start, arrow.end, arrow.sweep, &s);
  *radius = s.radius;
  *centre = s.centre;
}

// Returns the squared distance; callers take the root themselves.
double nearestPointOnBezier(Point2D q, float tolerance, const Point2D control[4], float* t, Point2D* point) {
  auto at = [&](double u) {
    const DoublePoint p = cubicAt(control, u);
    const double dx = p.x - q.x, dy = p.y - q.y;
    return dx * dx + dy * dy;
  };
  // Coarse samples first.
  double bestT = 0.0;
  double best = std::fmin(at(0.0), 1e22);
  for (int i = 1; i <= 10; ++i) {
    const double d = at(i / 10.0);
    if (d < best) {
      best = d;
      bestT = i / 10.0;
    }
  }
  // Then windows around the best parameter, each a third of the one before,
  // until the window holds few steps of the tolerance along the polygon.
  const double polygon = std::sqrt(distanceSquaredD(control[2], control[3])) +
                         std::sqrt(distanceSquaredD(control[0], control[1])) +
                         std::sqrt(distanceSquaredD(control[0], control[3]));
  // Converts a window width in t into the number of tolerance steps wanted: a polygon sum of 100
  // at tolerance 0.02 gives 10000 per unit of t.
  const double perWidth = polygon * 2.0 / (tolerance > 0.0f ? double(tolerance) : 1e-6);
  // The coarse samples lie 0.1 apart, so 0.07 each way reaches past the midpoint to either
  // neighbour. The window is cut off at the curve's ends.
  double low = std::fmax(0.0, bestT - 0.07), high = std::fmin(1.0, bestT + 0.07);
  constexpr int kMaxPasses = 64;  // the window is below float resolution long before
  for (int pass = 0; pass < kMaxPasses; ++pass) {
    const double width = high - low;
    const double wanted = width * perWidth + 0.5;
    // The cap keeps the conversion to int within range for a huge polygon or a tiny tolerance.
    int n = wanted < 1e9 ? int(wanted) : 1000000000;
    // remembered keeps the wanted number of steps for the stop test, while n is held to 2..6
    // samples per pass. With 10000 per unit, a window of 0.14 wants 1400, then 467, 156, 52, 17, 6
    // and 2, so the seventh pass is the last.
    int remembered = 2;
    double step = width / 2.0;
    if (n > 1) {
      remembered = n;
      if (n < 6) {
        step = width / n;
      } else {
        step = width / 6.0;
        n = 6;
      }
    } else {
      n = 2;
    }
    for (int i = 0; i <= n; ++i) {
      const double u = low + i * step;
      const double d = at(u);
      // best carries over between passes, so a later pass can only improve the result.
      if (d < best) {
        best = d;
        bestT = u;
      }
    }
    if (remembered <= 5) break;
    low = std::fmax(0.0, bestT - step);
    high = std::fmin(1.0, bestT + step);
  }
  *t = float(bestT);
  const DoublePoint p = cubicAt(control, bestT);
  *point = Point2D{float(p.x), float(p.y)};
  return best;
}

void nearestPointOnItem(Point2D q, const Item& item, Point2D* nearest, float* along, float* distance) {
  Point2D start, end;
  if (!isPathItem(&item)) {
    itemStartPoint(&item, nearest);
    *along = 0.0f;
    *distance = kFar;
    return;
  }
  itemEndPoints(&item, &start, &end);
  const float length = itemLength(&item);
  Point2D foot;
  float a = 0.0f, d = 0.0f;
  if (const LineItem* line = asLine(&item)) {
    projectPointOnSegment(q, line->geometry, foot, a, d);
  } else {
    const BezierItem& curve = static_cast<const BezierItem&>(item);
    const Point2D control[4] = {curve.start, curve.control1, curve.control2, curve.end};
    float t = 0.0f;
    d = float(std::sqrt(nearestPointOnBezier(q, kItemTolerance, control, &t, &foot)));
    // For a Bezier the distance along is the parameter's share of the length, not the arc length
    // measured up to the foot.
    a = t * length;
  }
  // Beyond either end the projection's offset is no longer the distance to the item, so the
  // distance is measured to the end point instead.
  if (a <= 0.0f) {
    *nearest = start;
    *along = 0.0f;
    *distance = pointDistance(q, start);
  } else if (a >= length) {
    *nearest = end;
    *along = length;
    *distance = pointDistance(q, end);
  } else {
    *nearest = foot;
    *along = a;
    *distance = std::fabs(d);
  }
}

float distanceToItem(Point2D q, const Item& item) {
  Point2D nearest;
  float along = 0.0f, distance = 0.0f;
  nearestPointOnItem(q, item, &nearest, &along, &distance);
  return std::fabs(distance);
}

float distanceToList(Point2D q, const Item* list) {
  float best = kFar;
  for (const Item* item = list; item; item = item->next) {
    Point2D nearest;
    float along = 0.0f, distance = 0.0f;
    nearestPointOnItem(q, *item, &nearest, &along, &distance);
    if (distance < best) best = distance;
  }
  return best;
}

namespace {

// The nearest item and, on it, the nearest point, its own distance along
// and the lengths of the items before it.
const Item* nearestOfList(const Item* list, Point2D q, Point2D* nearest, float* ownAlong, double* before) {
  const Item* found = nullptr;
  float best = 0.0f;
  double run = 0.0;
  for (const Item* item = list; item; item = item->next) {
    Point2D p;
    float along = 0.0f, distance = 0.0f;
    nearestPointOnItem(q, *item, &p, &along, &distance);
    // The first item is taken whatever its distance, so a non-empty list gives a result; on a tie
    // the earlier item stays.
    if (!found || distance < best) {
      found = item;
      best = distance;
      *nearest = p;
      *ownAlong = along;
      *before = run;
    }
    run += itemLength(item);
  }
  return found;
}

}  // namespace

const Item* nearestItemInList(const Item* list, Point2D q, Point2D* nearest, float* along) {
  float own = 0.0f;
  double before = 0.0;
  const Item* found = nearestOfList(list, q, nearest, &own, &before);
  // Written only when something was found, so an empty list leaves the caller's value.
  if (found) *along = float(before + own);
  return found;
}

const Item* nearestItemAndParameter(const Item* list, Point2D q, float* parameter, Point2D* nearest) {
  float own = 0.0f;
  double before = 0.0;
  const Item* found = nearestOfList(list, q, nearest, &own, &before);
  if (found) {
    const float length = itemLength(found);
    *parameter = length > 0.0f ? own / length : 0.0f;
  }
  return found;
}

const Item* nearestLineItemInList(const Item* list, Point2D q, Point2D* nearest, float* along) {
  const Item* found = nullptr;
  float best = 0.0f;
  double run = 0.0;
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = asLine(item);
    // Skipped items do not add to run either: for lines of 10, 5 and 10 with the middle one of
    // typeCode 0, a hit 3 into the last reports 13, not 18.
    if (!line || line->typeCode == 0) continue;
    const SegmentGeom& g = line->geometry;
    Point2D foot;
    float a = 0.0f, offset = 0.0f, distance = 0.0f;
    projectPointOnSegment(q, g, foot, a, offset);
    if (a < 0.0f) {
      foot = g.start;
      a = 0.0f;
      distance = pointDistance(q, foot);
    } else if (a > g.length) {
      foot = g.end;
      a = g.length;
      distance = pointDistance(q, foot);
    } else {
      distance = std::fabs(offset);
    }
    if (!found || distance < best) {
      found = item;
      best = distance;
      *nearest = foot;
      *along = float(run + a);
    }
    run += g.length;
  }
  return found;
}

const Item* longestItem(const Item* list) {
  const Item* found = nullptr;
  float longest = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = asLine(item);
    // Other kinds count as length 0, so one is returned only if it comes first and no line is
    // longer than 0.
    const float length = line ? line->geometry.length : 0.0f;
    if (!found || length > longest) {
      found = item;
      longest = length;
    }
  }
  return found;
}

void offsetPointAtDistance(const Item* list, float d, float h, Point2D* out) {
  const LineItem* holder = nullptr;
  double start = 0.0;  // distance of the holder's start along the list
  double run = 0.0;
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line) continue;
    holder = line;
    start = run;
    run += line->geometry.length;
    // A distance exactly on a joint belongs to the earlier line: with lengths 10 and 20, d = 10
    // stays on the first, while d = 15 falls 5 into the second. Past the end the last line remains
    // the holder.
    if (double(d) <= run) break;
  }
  if (!holder) {
    *out = Point2D{};
    return;
  }
  Point2D p, normal;
  pointAtDistanceOnSegment(holder->geometry, float(double(d) - start), p);
  segmentNormalAt(holder->geometry, p, normal);
  *out = Point2D{p.x - h * normal.x, p.y - h * normal.y};
}

int pointInBox(Point2D p, const BoundingBox& box, float margin) {
  // The comparisons are strict, so with margin 0 a point on the border is outside; a positive
  // margin widens the box on all sides.
  return box.xmin - margin < p.x && p.x < box.xmax + margin && box.ymin - margin < p.y && p.y < box.ymax + margin;
}

}  // namespace engine
