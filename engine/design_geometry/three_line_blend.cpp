#include "engine/design_geometry/three_line_blend.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/design_geometry/intersection_constructions.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_parts.h"
#include "engine/kernel/list_offsets.h"

namespace engine {
namespace {

// How far a parameter lies outside a piece of that span.
float outsideSpan(float t, float span) { return std::max(0.0f, std::fabs(t - span / 2.0f) - span / 2.0f); }

float alongLine(const SegmentGeom& s, Point2D p) {
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, s, foot, along, offset);
  return along;
}

}  // namespace

int nearestSegmentIntersection(const SegmentGeom& a, const SegmentGeom& b, Point2D* out) {
  SegmentIntersection record;
  record.segA = a;
  record.segB = b;
  record.unboundedA = record.unboundedB = 1;
  record.tolerance = kPointTolerance;
  computeSegmentIntersection(record);
  if (record.count <= 0) return 0;
  if (record.count == 1) {
    *out = record.hitA1;
    return 1;
  }
  const float spanA = segmentSpan(a), spanB = segmentSpan(b);
  const float first = outsideSpan(record.alongA1, spanA) + outsideSpan(record.alongB1, spanB);
  const float second = outsideSpan(record.alongA2, spanA) + outsideSpan(record.alongB2, spanB);
  *out = second < first ? record.hitA2 : record.hitA1;
  return 1;
}

namespace {

constexpr float kBlendLeastStep = 0.018f;
constexpr float kBlendFirstOffset = 0.015f;
constexpr float kOuterArcLimit = 1.3962632f;  // 80 degrees
constexpr int kBlendMostSteps = 200;

float arcLength(const SegmentGeom& g) { return isStraight(g) ? pointDistance(g.start, g.end) : g.length; }

// The segment with new ends: a line between them, an arc about its own
// centre turning its own way.
void setSegmentEnds(SegmentGeom& g, Point2D from, Point2D to) {
  if (isStraight(g)) {
    segmentFromPoints(from, to, &g);
    return;
  }
  g.start = from;
  g.end = to;
  arcSweepFromPoints(g.sweep < 0.0f ? -1.0f : 1.0f, g);
  g.length = g.radius * std::fabs(g.sweep);
}

void reverseSegment(SegmentGeom& g) {
  std::swap(g.start, g.end);
  g.sweep = -g.sweep;
}

// The three pieces as a list of copies (the caller frees it).
Item* blendList(const LineItem& a, const SegmentGeom& ga, const LineItem& b, const SegmentGeom& gb,
                const LineItem& c, const SegmentGeom& gc) {
  LineItem* pa = static_cast<LineItem*>(copyItem(&a));
  LineItem* pb = static_cast<LineItem*>(copyItem(&b));
  LineItem* pc = static_cast<LineItem*>(copyItem(&c));
  pa->geometry = ga;
  pb->geometry = gb;
  pc->geometry = gc;
  pa->next = pb;
  pb->next = pc;
  pc->next = nullptr;
  return pa;
}

// The list offset by the distance with sharp corners; its pieces, or none
// when the offset does not keep three of them.
std::vector<SegmentGeom> offsetPieces(const Item* list, float distance) {
  Item* copy = copyItemList(list);
  std::vector<SegmentGeom> pieces;
  if (offsetOpenList(distance, kOffsetSharpCorners, 0, &copy) == kOffsetDone && countItems(copy) == 3)
    for (const Item* at = copy; at; at = at->next)
      if (const LineItem* line = asLine(at)) pieces.push_back(line->geometry);
  freeItemList(&copy);
  if (pieces.size() != 3) pieces.clear();
  return pieces;
}

// The piece whose start lies nearest the point.
const SegmentGeom& pieceNearest(const std::vector<SegmentGeom>& pieces, Point2D p) {
  size_t best = 0;
  for (size_t k = 1; k < pieces.size(); ++k)
    if (pointDistance(pieces[k].start, p) < pointDistance(pieces[best].start, p)) best = k;
  return pieces[best];
}

// Where the outer piece meets the circle: the crossing, or the middle of two.
bool crossingWithCircle(const SegmentGeom& piece, Point2D centre, float radius, Point2D* out) {
  SegmentIntersection record;
  record.segA = piece;
  circleSegment(&record.segB, centre, radius);
  record.segB.sweep = 2.0f * std::numbers::pi_v<float>;
  record.unboundedA = record.unboundedB = 1;
  record.tolerance = kPointTolerance;
  computeSegmentIntersection(record);
  if (record.count == 1) {
    *out = record.hitA1;
    return true;
  }
  if (record.count == 2) {
    *out = midPoint(record.hitA1, record.hitA2);
    return true;
  }
  return false;
}

}  // namespace

bool blendThreeItems(LineItem& a, LineItem& b, LineItem& c) {
  Point2D x, y;
  if (!nearestSegmentIntersection(a.geometry, b.geometry, &x) ||
      !nearestSegmentIntersection(b.geometry, c.geometry, &y))
    return false;
  SegmentGeom gb = b.geometry;
  const float alongX = alongLine(gb, x), alongY = alongLine(gb, y);
  if (std::fabs(alongX - alongY) < kPointTolerance) return false;
  // The run a -> b -> c: b from x to y, a ending at x, c starting at y.
  if (alongX > alongY) reverseSegment(gb);
  SegmentGeom ga = a.geometry, gc = c.geometry;
  if (alongLine(ga, x) < arcLength(ga) / 2.0f) reverseSegment(ga);
  if (alongLine(gc, y) > arcLength(gc) / 2.0f) reverseSegment(gc);
  setSegmentEnds(ga, ga.start, x);
  setSegmentEnds(gb, x, y);
  setSegmentEnds(gc, y, gc.end);
  const SegmentGeom fullA = ga, fullC = gc;
  if (arcLength(ga) < kPointTolerance || arcLength(gb) < kPointTolerance || arcLength(gc) < kPointTolerance)
    return false;
  // Long outer arcs are taken only by their part nearest the blend.
  if (!isStraight(ga) && std::fabs(ga.sweep) > kOuterArcLimit)
    ga = segmentPiece(ga, ga.length - ga.radius * kOuterArcLimit, ga.length);
  if (!isStraight(gc) && std::fabs(gc.sweep) > kOuterArcLimit)
    gc = segmentPiece(gc, 0.0f, gc.radius * kOuterArcLimit);

  Item* list = blendList(a, ga, b, gb, c, gc);
  float d = std::min(0.1f * arcLength(gb), kBlendFirstOffset);
  float side = 0.0f, m = 0.0f;
  Point2D reference;
  for (float s : {1.0f, -1.0f}) {
    const std::vector<SegmentGeom> pieces = offsetPieces(list, s * d);
    if (pieces.empty()) continue;
    if (side == 0.0f || arcLength(pieces[1]) < m) {
      side = s;
      m = arcLength(pieces[1]);
      reference = pieces[0].end;
    }
  }
  if (side == 0.0f) {
    freeItemList(&list);
    return false;
  }
  // Offsets grow towards the blend circle, where the middle piece vanishes;
  // its length and start are followed from step to step.
  float u = arcLength(gb), t = 0.0f, v = d, w = 0.0f;
  Point2D previous = reference;
  bool stepped = false;
  for (int step = 0; step < kBlendMostSteps; ++step) {
    const float k = m < 0.4f ? 0.5f : 0.8f;
    const float shrink = u - m;
    float next = shrink > 1e-9f ? (d - t) * k * m / shrink + d : 8.0f * std::fabs(d);
    next = std::min(next, 8.0f * std::fabs(d));
    std::vector<SegmentGeom> pieces = offsetPieces(list, side * next);
    if (pieces.empty()) {
      next = (next + d) / 2.0f;
      pieces = offsetPieces(list, side * next);
    }
    if (pieces.empty()) break;
    const SegmentGeom& middle = pieceNearest(pieces, reference);
    previous = reference;
    reference = middle.start;
    v = next;
    w = arcLength(middle);
    stepped = true;
    if (!(v > d + kBlendLeastStep)) break;
    t = d;
    d = v;
    u = m;
    m = w;
  }
  freeItemList(&list);
  if (!stepped || m - w < 1e-9f) return false;
  const float ratio = w / (m - w);
  const Point2D centre = reference + (reference - previous) * ratio;
  const float radius = (v - d) * ratio + v;
  if (!(radius > kPointTolerance)) return false;
  Point2D onA, onC;
  if (!crossingWithCircle(ga, centre, radius, &onA) || !crossingWithCircle(gc, centre, radius, &onC)) return false;
  SegmentGeom arc;
  arc.start = onA;
  arc.end = onC;
  arc.centre = centre;
  arc.radius = radius;
  // The arc turns the way the run does at its start.
  Point2D into;
  segmentEndTangent(ga, into);
  const Point2D radial = onA - centre;
  arcSweepFromPoints(dot(into, Point2D{-radial.y, radial.x}) > 0.0f ? 1.0f : -1.0f, arc);
  arc.length = radius * std::fabs(arc.sweep);
  if (arc.length < kPointTolerance) return false;
  a.geometry = fullA;
  setSegmentEnds(a.geometry, fullA.start, onA);
  b.geometry = arc;
  c.geometry = fullC;
  setSegmentEnds(c.geometry, onC, fullC.end);
  return true;
}

}  // namespace engine
