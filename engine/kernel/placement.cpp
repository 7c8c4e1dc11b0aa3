/*
 * Works out where things go: a box inside another box, a point beside a path, the centre of a text
 * cell, and a place with free room for a label in a section. The functions keep no state between
 * calls. The box functions measure the content after scaling and turning it, and the path
 * functions step sideways from a point on a segment. findLabelPlace is the largest: it sends
 * probes from the middle of each long enough item, scores the free room, and falls back on an
 * interior point when no place scores above zero.
 */
#include "engine/kernel/placement.h"

#include <algorithm>
#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loop_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// The label rules, in sizes of the label.
constexpr float kLabelItemShare = 0.7f;  // items shorter than this carry no label
constexpr float kLabelDepth = 5.0f;      // how far a probe looks into the outline
constexpr float kLabelReach = 2.5f;      // how far the free space counts
constexpr float kLabelMargin = 0.35f;
constexpr float kLabelShift = 0.5f;
constexpr float kTurnedPenalty = 0.1f;
// The side of the first character cell from the text's anchor, in sizes.
constexpr float kCellAlong = 0.5f;
constexpr float kCellAcross = 0.45f;
constexpr float kCompactAlong = 0.4f;
constexpr float kCompactAcross = 0.38f;

Point2D along(Point2D p, Point2D v, float t) { return Point2D{p.x + v.x * t, p.y + v.y * t}; }

// The result is the axis-parallel box round the turned one, so at a slanted angle it is larger
// than the content itself.
BoundingBox turnedBox(const BoundingBox& box, float k, float angle, bool mirror) {
  Transform2D t;
  scaledRotationTransform(k, angle, mirror, t);
  BoundingBox out;
  transformBox(t, box, &out);
  return out;
}

// The distance along the probe from p in the unit direction to the nearest
// crossing with an item of the list (other than skip) farther than 0.005;
// the probe's length when there is none.
float freeReach(const Item* items, const Item* skip, Point2D p, Point2D direction, float length) {
  // The probe is a temporary line item, so arcs and lines are met by the same intersection call. A
  // hit's t1 is a fraction of the probe and becomes a distance through the length; hits within the
  // tolerance are passed over, as a probe may start on an item.
  LineItem probe;
  probe.kind = ItemKind::Line;
  probe.geometry = straightSegment(p, along(p, direction, length));
  float best = length;
  for (const Item* item = items; item; item = item->next) {
    if (item == skip || !isPathItem(item)) continue;
    int16_t count = 0;
    CurveHit hits[kMaxCurveHits];
    intersectItems(probe, *item, count, hits);
    for (int i = 0; i < count; ++i) {
      const float d = hits[i].t1 * length;
      if (d > kPointTolerance && d < best) best = d;
    }
  }
  return best;
}

}  // namespace

Point2D boxGridPoint(const BoundingBox& p, const BoundingBox& q, float angle, float margin, float k, bool mirror,
                     int code) {
  BoundingBox area;
  growBox(p, -margin, &area);
  const BoundingBox turned = turnedBox(q, k, angle, mirror);
  // Codes run down the columns, from the left column to the right, and values outside 1 to 9 are
  // clamped. Code 6 gives index 5, so h = 0.5 and v = 1: bottom centre.
  const int index = std::clamp(code, 1, 9) - 1;
  const float h = float(index / 3) * 0.5f;
  const float v = float(index % 3) * 0.5f;
  // Blends the shift that makes the left (top) edges meet with the one for the right (bottom)
  // edges. With an area from 0 to 100 and a turned box from -5 to 15, h = 0.5 gives 2.5 + 42.5 =
  // 45, and the box then spans 40 to 60.
  return Point2D{(area.xmin - turned.xmin) * (1.0f - h) + (area.xmax - turned.xmax) * h,
                 (area.ymax - turned.ymax) * (1.0f - v) + (area.ymin - turned.ymin) * v};
}

float fitScaleIntoBox(const BoundingBox& p, const BoundingBox& q, float angle, float margin) {
  BoundingBox area;
  growBox(p, -margin, &area);
  const BoundingBox turned = turnedBox(q, 1.0f, angle, false);
  // The floor keeps flat content from dividing by zero. An area of 100 x 40 and a turned box of 20
  // x 10 give ratios 5 and 4, and the smaller wins so that both directions fit.
  const double width = std::max(double(kPointTolerance), double(turned.xmax) - turned.xmin);
  const double height = std::max(double(kPointTolerance), double(turned.ymax) - turned.ymin);
  return float(std::min((double(area.xmax) - area.xmin) / width, (double(area.ymax) - area.ymin) / height));
}

// A positive side lies to the left of the running direction, as the tangent is turned
// counterclockwise.
Point2D pointBesidePath(const PathOffset& offset, float d, const SegmentGeom& segment) {
  const float at = d + offset.along;
  Point2D p;
  pointAtDistanceOnSegment(segment, at, p);
  const Point2D t = segmentTangentAt(segment, at);
  return along(p, Point2D{-t.y, t.x}, offset.side);
}

// From 0.005 before the segment's end onwards, the sideways direction comes from the start of the
// next item, while the point itself is still measured along this segment. Without a next item the
// plain rule holds.
Point2D pointBesidePathAtJoint(const PathOffset& offset, float d, const SegmentGeom& segment, const Item* next) {
  const float at = d + offset.along;
  if (!next || at < segment.length - kPointTolerance) return pointBesidePath(offset, d, segment);
  Point2D p;
  pointAtDistanceOnSegment(segment, at, p);
  CurveForm form;
  itemToCurve(*next, form);
  CurveFrame frame;
  evalCurveFrame(form, 0.0f, frame);
  return along(p, Point2D{-frame.tangent.y, frame.tangent.x}, offset.side);
}

// For size 10 at angle 0 the centre lies (5, 4.5) from the anchor, or (4, 3.8) when compact.
Point2D textCellCentre(const TextPlacement& placement, bool compact) {
  const Point2D u{float(std::cos(double(placement.angle))), float(std::sin(double(placement.angle)))};
  const float a = (compact ? kCompactAlong : kCellAlong) * placement.size;
  const float b = (compact ? kCompactAcross : kCellAcross) * placement.size;
  return along(along(placement.position, u, a), Point2D{-u.y, u.x}, b);
}

// Moves one point per item: a dimension's first point or a curve's start, with the other points
// left alone. An item of a kind not named here stays unchanged.
void moveItemAnchor(Point2D v, Item& item) {
  auto move = [&](Point2D& p) { p = p + v; };
  if (ArrowItem* arrow = asArrow(&item)) move(arrow->start);
  else if (ConItem* con = asCon(&item)) move(con->point);
  else if (DimensionItem* dim = asDimension(&item)) move(dim->points[0]);
  else if (TextItem* text = asText(&item)) move(text->placement.position);
  else if (MaskItem* mask = asMask(&item)) move(mask->position);
  else if (FileWinItem* window = asFileWin(&item)) move(window->start);
  else if (BezierItem* curve = asBezier(&item)) move(curve->start);
}

// The probe overshoots the item's box by 1 at both ends, so a crossing at the very top or bottom
// is not at the probe's own end. When there are two crossings the tangent is taken at hit1; on
// false it is not written.
bool verticalHitOnItem(const LineItem& item, float x, Point2D* tangent) {
  BoundingBox box;
  itemBox(&item, &box);
  const SegmentGeom vertical = straightSegment(Point2D{x, box.ymin - 1.0f}, Point2D{x, box.ymax + 1.0f});
  Point2D hit1;
  Point2D hit2;
  if (intersectSegments(item.geometry, vertical, hit1, hit2) < 1) return false;
  segmentTangentAt(item.geometry, hit1, *tangent);
  return true;
}

float findLabelPlace(ItemTreeNode* section, float a, Point2D* centre) {
  Item* items = nullptr;
  if (section) collectItemNodes(section, &items);
  float best = 0.0f;
  float angle = 0.0f;
  for (const Item* item = items; item; item = item->next) {
    const LineItem* line = asLine(item);
    if (!line || !(line->geometry.length > kLabelItemShare * a)) continue;
    const SegmentGeom& g = line->geometry;
    Point2D m;
    pointAtDistanceOnSegment(g, g.length / 2.0f, m);
    Point2D n;
    segmentNormalAt(g, m, n);
    n = scaleVector(-1.0f, n);
    // A unit normal has |x| + |y| of at least 1, so a smaller sum means no usable direction was
    // found.
    if (std::fabs(n.x) + std::fabs(n.y) < 0.5f) continue;
    // The item itself is skipped here, and half the depth puts the candidate centre midway between
    // it and whatever lies opposite.
    const float depth = freeReach(items, item, m, n, kLabelDepth * a);
    const float half = depth / 2.0f;
    const Point2D c = along(m, n, half);
    for (int orientation = 0; orientation < 2; ++orientation) {
      // The axis is the label's upward direction: first upright, then along the probe. A probe
      // direction of (1, 0) makes across (0, -1), and so an angle of -pi/2.
      const Point2D axis = orientation == 0 ? Point2D{0.0f, 1.0f} : n;
      const Point2D across{axis.y, -axis.x};  // the axis turned clockwise
      // Staying under half the depth keeps the shifted starts between the two facing items when
      // the axis runs along the probe.
      const float shift = std::min(0.9f * half, kLabelShift * a);
      float reach = kLabelReach * a;
      // Twelve probes, four from each of three starts, narrow the reach to the tightest one. No
      // item is skipped now, so the item the place was found from limits the room too.
      for (const float s : {0.0f, shift, -shift}) {
        const Point2D from = along(c, axis, s);
        for (const Point2D dir : {axis, scaleVector(-1.0f, axis), across, scaleVector(-1.0f, across)})
          reach = std::min(reach, freeReach(items, nullptr, from, dir, kLabelReach * a));
      }
      // For a = 10, a reach of 12 and a half depth of 10 score min(8.5, 10) = 8.5, or 7.5 when
      // turned. The strict comparison below keeps the earlier place on a tie.
      float score = std::min(reach - kLabelMargin * a, half);
      if (orientation == 1) score -= kTurnedPenalty * a;
      if (score > best) {
        best = score;
        *centre = c;
        angle = orientation == 0 ? 0.0f : float(std::atan2(double(across.y), double(across.x)));
      }
    }
  }
  // A null section, or one without a place that scored, ends in the fallback, so the centre is
  // written on either way out.
  if (best > 0.0f) return angle;
  Point2D inside;
  interiorPointOfList(items, &inside);
  *centre = inside;
  return 0.0f;
}

}  // namespace engine
