/*
 * Reshapes lines, arcs and cubic Beziers in place, singly or along a linked list. A negative
 * radius marks a segment as straight, and the stored length must be renewed together with the
 * ends, because the flatness tests read it. Splitting runs three passes, the later two relying on
 * the first and cutting through moveSegmentEnd, which derives the sweep from the ends. Bezier ends
 * and tangents go through a nearest-point search that yields a curve parameter.
 */
#include "engine/geometry/arc_splitting.h"

#include <cmath>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr float kSplitSweep = 3.1365926f;   // a half turn less 0.005
constexpr float kDiameterMargin = kPointTolerance;  // crossing a centre line by more than this splits
constexpr float kSplitNearEnd = 0.003f;     // a vertical split this close to an end's y is skipped
constexpr float kBezierStep = 0.02f;        // step of the nearest-point search on a Bezier
constexpr float kReversal = 0.01f;          // a move reversing an arc by less than this flattens it
constexpr double kPiD = 3.14159265358979323846;

// Centre and sweep keep their old values, so only the radius tells a line from an arc. The ends
// must be final before the call.
void makeStraight(SegmentGeom& s) {
  s.radius = -1.0f;
  s.length = pointDistance(s.start, s.end);
}

// The item's copy linked right after it.
LineItem* linkCopyAfter(LineItem& line) {
  LineItem* copy = asLine(copyItem(&line));
  copy->next = line.next;
  line.next = copy;
  return copy;
}

// Splits at p: the item ends there and its copy starts there.
void splitAt(LineItem& line, Point2D p) {
  LineItem* copy = linkCopyAfter(line);
  moveSegmentEnd(kMoveEnd, p, line.geometry);
  moveSegmentEnd(kMoveStart, p, copy->geometry);
}

// A full circle gives two pieces of 3.1416, still above the limit of 3.1366; going on from the
// copy keeps the second from being halved again. Straight segments drop out through their negative
// radius.
void halveLargeArcs(Item* list) {
  for (Item* item = list; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line || line->geometry.radius <= kDiameterMargin || std::fabs(line->geometry.sweep) <= kSplitSweep) continue;
    SegmentGeom& g = line->geometry;
    const float half = g.sweep / 2.0f;
    Point2D middle;
    polarPoint(g.centre, g.radius, angleAboutCentre(g.centre, g.start) + half, middle);
    LineItem* copy = linkCopyAfter(*line);
    g.end = middle;
    copy->geometry.start = middle;
    for (SegmentGeom* piece : {&g, &copy->geometry}) {
      piece->sweep = half;
      piece->length = std::fabs(half) * g.radius;
    }
    item = copy;
  }
}

// Opposite sides of a centre line, both by more than the margin.
bool crossesLine(float a, float b, float centre) {
  // An end inside the margin counts as lying on the line: about centre 0, -0.004 and 8 do not
  // cross, -0.006 and 8 do.
  return (a > centre + kDiameterMargin && b < centre - kDiameterMargin) ||
         (a < centre - kDiameterMargin && b > centre + kDiameterMargin);
}

void splitAtHorizontalDiameter(Item* list) {
  for (Item* item = list; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line || line->geometry.radius <= 0.0f) continue;
    const SegmentGeom& g = line->geometry;
    if (!crossesLine(g.start.y, g.end.y, g.centre.y)) continue;
    const bool rises = g.start.y < g.end.y;
    // A counterclockwise arc climbs on the right of its centre. About (0, 0) with radius 10, a
    // positive sweep from (6, -8) to (6, 8) is cut at (10, 0).
    const bool right = (g.sweep > 0.0f) == rises;
    splitAt(*line, {right ? g.centre.x + g.radius : g.centre.x - g.radius, g.centre.y});
  }
}

void splitAtVerticalDiameter(Item* list) {
  for (Item* item = list; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line || line->geometry.radius <= 0.0f) continue;
    const SegmentGeom& g = line->geometry;
    if (!crossesLine(g.start.x, g.end.x, g.centre.x)) continue;
    // A counterclockwise arc runs left to right through the bottom. From (6, 8) to (-6, 8) with a
    // positive sweep the cut is at the top, (0, 10).
    const bool below = (g.start.x < g.end.x) == (g.sweep > 0.0f);
    const Point2D p{g.centre.x, below ? g.centre.y - g.radius : g.centre.y + g.radius};
    // Avoids cutting off an almost flat sliver. With radius 10 this spares ends up to about 0.245
    // past the centre line.
    if (std::fabs(p.y - g.start.y) <= kSplitNearEnd || std::fabs(p.y - g.end.y) <= kSplitNearEnd) continue;
    splitAt(*line, p);
  }
}

// Cuts the Bezier to the part before (toEnd) or after the curve point
// nearest to p and moves the cut end onto p.
void moveBezierEnd(bool toEnd, Point2D point, BezierItem& b) {
  const Point2D control[4] = {b.start, b.control1, b.control2, b.end};
  float t = 0.0f;
  Point2D nearest;
  nearestPointOnBezier(point, kBezierStep, control, &t, &nearest);
  CurveForm form;
  itemToCurve(b, form);
  curvePieceToItem(form, toEnd ? 0.0f : t, toEnd ? t : 1.0f, b);
  if (toEnd) {
    b.start = control[0];
    b.end = point;
  } else {
    b.end = control[3];
    b.start = point;
  }
}

}  // namespace

// Halving comes first because the diameter passes look only at the ends. An arc from 45 to 135
// degrees the long way round has both ends above its centre, so its two crossings of the
// horizontal line would go unnoticed.
void splitLargeArcs(Item* list) {
  halveLargeArcs(list);
  splitAtHorizontalDiameter(list);
  splitAtVerticalDiameter(list);
}

bool flattenArcItem(Item* item) {
  LineItem* line = asLine(item);
  if (!line || line->geometry.radius < 0.0f) return false;
  SegmentGeom& g = line->geometry;
  const float r = g.radius;
  bool flat = r < kPointTolerance;
  if (!flat) {
    // Approximates the sagitta. At radius 100 the limit is 0.0055: length 2 gives 0.005 and is
    // flattened, length 2.2 gives 0.00605 and stays.
    const float sagitta = g.length * g.length / (8.0f * r);
    flat = sagitta < kPointTolerance + 5e-6f * r &&
           (std::fabs(g.sweep) < kHalfTurn || g.length < kPointTolerance);
  }
  if (flat) makeStraight(g);
  return flat;
}

void flattenArcsInList(Item* list) {
  for (Item* item = list; item; item = item->next) flattenArcItem(item);
}

bool flattenArcWithin(float size, float factor, SegmentGeom& s) {
  if (s.radius <= 0.0f) return false;
  const float l = s.length;
  // The sagitta test multiplied out: with size 1, factor 0.1, length 8 and radius 100, 0.8 exceeds
  // 0.64 and the arc is flattened. The radius test holds for any sweep.
  const bool flat = (size * factor * 8.0f > l * l / s.radius && (std::fabs(s.sweep) < kHalfTurn || 14.0f * size > l)) ||
                    1.2f * size > s.radius;
  if (flat) makeStraight(s);
  return flat;
}

LineItem* straightBezierToLine(Point2D p0, Point2D p1, Point2D p2, Point2D p3, int16_t lineType, uint8_t flag,
                               int16_t pen) {
  const float chord = pointDistance(p0, p3);
  bool straight = chord < kPointTolerance;
  if (!straight) {
    // With a unit direction the cross product is the distance from the chord's infinite line.
    // Coinciding ends do not get here, so the chord is not zero in the division.
    const Point2D u{(p3.x - p0.x) / chord, (p3.y - p0.y) / chord};
    auto off = [&](Point2D p) { return std::fabs(crossProduct(u, p - p0)); };
    straight = off(p1) < kPointTolerance && off(p2) < kPointTolerance;
  }
  if (!straight) return nullptr;
  LineItem* line = newItemOf<LineItem>();
  line->typeCode = lineType;
  line->subtype = flag;
  line->pen = pen;
  line->geometry.start = p0;
  line->geometry.end = p3;
  makeStraight(line->geometry);
  return line;
}

void straightenBeziersInList(Item** list) {
  for (Item** slot = list; *slot; slot = &(*slot)->next) {
    BezierItem* b = asBezier(*slot);
    if (!b) continue;
    LineItem* line = straightBezierToLine(b->start, b->control1, b->control2, b->end, b->typeCode, b->subtype, b->pen);
    if (!line) continue;
    line->number = b->number;
    line->pointage = b->pointage;
    line->next = b->next;
    // The slot is redirected before the Bezier is freed, because the loop step reads next through
    // it. Working on slots lets the list's head be replaced too.
    Item* old = b;
    *slot = line;
    freeItem(&old);
  }
}

float moveSegmentEnd(int mode, Point2D point, SegmentGeom& s) {
  (mode == kMoveEnd ? s.end : s.start) = point;
  if (s.radius < 0.0f) {
    makeStraight(s);
    return s.length;
  }
  const double a = std::atan2(double(s.start.y) - s.centre.y, double(s.start.x) - s.centre.x);
  const double b = std::atan2(double(s.end.y) - s.centre.y, double(s.end.x) - s.centre.x);
  // The wrapped difference may have the wrong sign for the old turning sense; a full turn then
  // corrects it. With sweep 1 and start angle 0, an end moved to angle -1 gives 5.283, while one
  // moved to -0.005 counts as a reversal and gives a line.
  float e = normalizeAngle(b - a);
  bool degenerate = false;
  if (s.sweep > 0.0f && e < 0.0f) {
    degenerate = e > -kReversal && s.sweep < kQuarterTurn;
    e = static_cast<float>(e + 2.0 * kPiD);
  } else if (s.sweep < 0.0f && e > 0.0f) {
    degenerate = e < kReversal && s.sweep > -kQuarterTurn;
    e = static_cast<float>(e - 2.0 * kPiD);
  }
  if (degenerate) {
    makeStraight(s);
    return s.length;
  }
  s.sweep = e;
  s.length = std::fabs(e) * s.radius;
  return s.length;
}

void moveItemEnd(int mode, Point2D point, Item& item) {
  const bool toEnd = mode == kMoveEnd || mode == kMoveEndOfPiece;
  if (LineItem* line = asLine(&item)) {
    const float oldLength = line->geometry.length;
    // Modes 3 and 4 are mapped down first: moveSegmentEnd takes anything but kMoveEnd as the
    // start, so mode 3 passed through would move the wrong end.
    moveSegmentEnd(toEnd ? kMoveEnd : kMoveStart, point, line->geometry);
    distributeBridges(mode + 1, oldLength, *line);
    return;
  }
  if (BezierItem* b = asBezier(&item)) moveBezierEnd(toEnd, point, *b);
}

namespace {

// The point z under the turn and scale about e that carries s onto p.
Point2D turnScaleAbout(Point2D e, Point2D s, Point2D p, Point2D z) {
  // The turn and scale is the complex quotient of to and from, so s must differ from e or n is
  // zero. With e at the origin, s (1, 0) and p (0, 2), k is (0, 2) and z (0.5, 0) goes to (0, 1).
  const Point2D from = s - e;
  const Point2D to = p - e;
  const float n = lengthSquared(from);
  const Point2D k{dot(to, from) / n, cross(from, to) / n};
  const Point2D v = z - e;
  return e + Point2D{k.x * v.x - k.y * v.y, k.x * v.y + k.y * v.x};
}

}  // namespace

void moveItemStartPoint(Point2D point, Item& item) {
  if (LineItem* line = asLine(&item)) {
    SegmentGeom& s = line->geometry;
    if (s.radius < 0.0f) {
      s.start = point;
      makeStraight(s);
      return;
    }
    if (lengthSquared(s.start - s.end) < kPointTolerance * kPointTolerance) {
      moveSegmentEnd(kMoveStart, point, s);
      return;
    }
    // Scale and centre are worked out from the old start, so both come before it is overwritten.
    const float scale = pointDistance(point, s.end) / pointDistance(s.start, s.end);
    s.centre = turnScaleAbout(s.end, s.start, point, s.centre);
    s.radius *= scale;
    s.start = point;
    s.length = std::fabs(s.sweep) * s.radius;
    return;
  }
  if (BezierItem* b = asBezier(&item)) {
    if (lengthSquared(b->start - b->end) < kPointTolerance * kPointTolerance) {
      b->start = point;
      return;
    }
    b->control1 = turnScaleAbout(b->end, b->start, point, b->control1);
    b->control2 = turnScaleAbout(b->end, b->start, point, b->control2);
    b->start = point;
    return;
  }
  if (ArrowItem* arrow = asArrow(&item)) {
    arrow->start = point;
    return;
  }
  if (DimensionItem* dim = asDimension(&item); dim && item.kind == ItemKind::Distance) dim->points[0] = point;
}

Point2D itemTangentAt(const Item& item, float t, Point2D& tangent) {
  CurveForm form;
  itemToCurve(item, form);
  CurveFrame frame;
  evalCurveFrame(form, t, frame);
  tangent = frame.tangent;
  return frame.point;
}

void itemTangentAtPoint(const Item& item, Point2D point, Point2D& tangent) {
  if (const LineItem* line = asLine(const_cast<Item*>(&item))) {
    segmentTangentAt(line->geometry, point, tangent);
    return;
  }
  const BezierItem* b = asBezier(const_cast<Item*>(&item));
  if (!b) {
    // Other kinds give a zero vector, so callers cannot count on a unit tangent for every item.
    tangent = {};
    return;
  }
  const Point2D control[4] = {b->start, b->control1, b->control2, b->end};
  float t = 0.0f;
  Point2D nearest;
  nearestPointOnBezier(point, kBezierStep, control, &t, &nearest);
  itemTangentAt(item, t, tangent);
}

}  // namespace engine
