/*
 * Moves one end of an item and makes the rest follow. stretchItemStart picks the treatment by item
 * type: arcs and Beziers carry their inner points along with a similarity about the fixed end,
 * straight lines and arrows just take the new start, and DISTANCE dimensions slide along their
 * measuring line. slideDistanceDimensionEnd is the counterpart for a dimension's second point.
 * Both dimension paths measure against the old points and finish in refreshDistanceText, which
 * needs the new ones already stored.
 */
#include "engine/dimensions/stretching.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/dimensions/text_placement.h"
#include "engine/dimensions/transform_dimensions.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr double kSameEnds = 1e-6;  // squared distance below which an item has no ends to stretch
constexpr int kDistanceKind = 5;

// The similarity about e that carries s to p.
struct Similarity {
  // k and h are the scaled cosine and sine of the turn; the defaults 1 and 0 leave points where
  // they are.
  Point2D e;
  float k = 1.0f;
  float h = 0.0f;
  Point2D apply(Point2D x) const {
    const Point2D d = x - e;
    return Point2D{e.x + k * d.x + h * d.y, e.y - h * d.x + k * d.y};
  }
};

// Divides by the squared distance from e to s, so callers check endsApart first. With e (0,0), s
// (2,0) and p (0,4), k is 0 and h is -2, a quarter turn at double size: s lands on (0,4) and (1,1)
// on (-2,2).
Similarity similarity(Point2D e, Point2D s, Point2D p) {
  const Point2D v = s - e;
  const Point2D w = p - e;
  const double v2 = double(v.x) * v.x + double(v.y) * v.y;
  Similarity t;
  t.e = e;
  t.k = float((double(w.x) * v.x + double(w.y) * v.y) / v2);
  t.h = float((double(w.x) * v.y - double(w.y) * v.x) / v2);
  return t;
}

bool endsApart(Point2D s, Point2D e) {
  const double dx = double(s.x) - e.x;
  const double dy = double(s.y) - e.y;
  return dx * dx + dy * dy > kSameEnds;
}

// The distance along the measuring line from a to b of the point's foot.
float alongMeasure(Point2D a, Point2D b, Point2D q, Point2D* foot = nullptr) {
  const SegmentGeom line = straightSegment(a, b);
  Point2D f;
  float along = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(q, line, f, along, offset);
  if (foot) *foot = f;
  return along;
}

// The value, the text block and the text's place after a defining point
// moved: measured again and placed between the arrows; where that placement
// reports a fault, placed again without one.
void refreshDistanceText(EngineContext* workspace, DimensionItem& dim) {
  dim.value = pointDistance(dim.points[0], dim.points[1]);
  rescaleTextSize(workspace, dim, 1.0f);
  placeTextItem(workspace, dim, 0, Point2D{}, -1.0f, 0.0f, 0.0f);
  if (!engineStatus().statusCode.isBlank()) {
    // Cleared before the second attempt so that the first one's fault is not left for the caller.
    clearStatus(engineStatus());
    placeTextItem(workspace, dim, kQuietPlacement, Point2D{}, -1.0f, 0.0f, 0.0f);
  }
}

void shift(Point2D& p, Point2D d, float share) { p = Point2D{p.x + d.x * share, p.y + d.y * share}; }

}  // namespace

void stretchItemStart(EngineContext* workspace, Point2D p, Item& item) {
  if (LineItem* line = asLine(&item)) {
    SegmentGeom& g = line->geometry;
    if (!endsApart(g.start, g.end)) return;
    if (g.radius >= 0.0f) {
      // The centre has to be carried before start is overwritten, since the similarity is built
      // from the old start. The sweep stays, so radius and length follow from the new centre.
      g.centre = similarity(g.end, g.start, p).apply(g.centre);
      g.start = p;
      g.radius = pointDistance(g.centre, p);
      g.length = std::fabs(g.sweep) * g.radius;
    } else {
      g.start = p;
      g.length = pointDistance(g.start, g.end);
    }
  } else if (BezierItem* curve = asBezier(&item)) {
    if (!endsApart(curve->start, curve->end)) return;
    const Similarity t = similarity(curve->end, curve->start, p);
    curve->control1 = t.apply(curve->control1);
    curve->control2 = t.apply(curve->control2);
    curve->start = p;
  } else if (ArrowItem* arrow = asArrow(&item)) {
    if (!endsApart(arrow->start, arrow->end)) return;
    arrow->start = p;
  } else if (DimensionItem* dim = asDimension(&item)) {
    if (dim->dimensionKind != kDistanceKind || !endsApart(dim->points[0], dim->points[1])) return;
    const Point2D a = dim->points[0];
    const Point2D b = dim->points[1];
    Point2D foot;
    alongMeasure(a, b, p, &foot);
    const Point2D moved = foot - a;
    dim->points[0] = foot;
    shift(dim->points[2], moved, 1.0f);
    // Measured on the old line. Text before the first point moves all the way, text between the
    // points half, text beyond the second not at all: on (0,0)-(10,0) with the target's foot at
    // (2,0), text at 5 goes to 6, again the middle.
    const float text = alongMeasure(a, b, dim->placement.position);
    if (text < 0.0f) shift(dim->placement.position, moved, 1.0f);
    else if (text <= pointDistance(a, b)) shift(dim->placement.position, moved, 0.5f);
    refreshDistanceText(workspace, *dim);
  }
}

void slideDistanceDimensionEnd(EngineContext* workspace, Point2D w, DimensionItem& dim) {
  if (dim.dimensionKind != kDistanceKind) return;
  const Point2D a = dim.points[0];
  const Point2D b = dim.points[1];
  Point2D foot;
  alongMeasure(a, b, b + w, &foot);
  const Point2D moved = foot - b;
  dim.points[1] = foot;
  shift(dim.points[3], moved, 1.0f);
  const float text = alongMeasure(a, b, dim.placement.position);
  const float length = pointDistance(a, b);
  // Mirror of the start case: text at or past the old second point moves fully, text at or before
  // the first point stays.
  if (text >= length) shift(dim.placement.position, moved, 1.0f);
  else if (text > 0.0f) shift(dim.placement.position, moved, 0.5f);
  refreshDistanceText(workspace, dim);
}

}  // namespace engine
