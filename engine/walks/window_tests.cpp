/*
 * Tests whether items reach a window box, and re-expresses a walk frame's window, filter and
 * tolerance in the coordinates of a section being entered. itemTouchesBox widens the window and
 * picks the test by item kind: lines and arrows go to segmentTouchesBox, Beziers are tested as a
 * chain of short lines, and texts and the kinds with an extent by comparing boxes. conClipToBox
 * also yields the piece to draw. rebaseWalkProbe changes the frame it is given, so it takes one
 * nested transform after another, from the outside in.
 */
#include "engine/walks/window_tests.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_services.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;

BoundingBox widened(const BoundingBox& box, float margin) {
  BoundingBox out;
  growBox(box, margin, &out);
  return out;
}

bool pointInBox(Point2D p, const BoundingBox& b) {
  return p.x >= b.xmin && p.x <= b.xmax && p.y >= b.ymin && p.y <= b.ymax;
}

// Steps 2 to 4 of the segment test for an arc.
bool arcTouchesBox(const SegmentGeom& s, const BoundingBox& box) {
  BoundingBox arcBox;
  segmentBox(s, &arcBox);
  if (!(arcBox.xmin <= box.xmax + kTol && arcBox.xmax >= box.xmin - kTol && arcBox.ymin <= box.ymax + kTol &&
        arcBox.ymax >= box.ymin - kTol))
    return false;
  BoundingBox wide = widened(box, kTol);
  // An arc wholly inside the box crosses no side, so its end points are tested before the four
  // sides.
  if (pointInBox(s.start, wide) || pointInBox(s.end, wide)) return true;
  return arcCrossesSide(box.xmin, box.ymin, box.xmax, box.ymin, s) ||
         arcCrossesSide(box.xmax, box.ymin, box.xmax, box.ymax, s) ||
         arcCrossesSide(box.xmax, box.ymax, box.xmin, box.ymax, s) ||
         arcCrossesSide(box.xmin, box.ymax, box.xmin, box.ymin, s);
}

Point2D bezierPoint(const BezierItem& z, double t) {
  double u = 1 - t;
  double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return Point2D{float(a * z.start.x + b * z.control1.x + c * z.control2.x + d * z.end.x),
                 float(a * z.start.y + b * z.control1.y + c * z.control2.y + d * z.end.y)};
}

}  // namespace

bool lineTouchesBox(const SegmentGeom& s, const BoundingBox& box) {
  const Point2D a = s.start;
  const Point2D b = s.end;
  // Rejects a segment lying wholly beyond one side. The corner test below treats the segment as an
  // endless line, so without this step a distant segment on a line through the box would pass.
  if ((a.x > box.xmax && b.x > box.xmax) || (a.x < box.xmin && b.x < box.xmin) ||
      (a.y > box.ymax && b.y > box.ymax) || (a.y < box.ymin && b.y < box.ymin))
    return false;
  const float length = pointDistance(a, b);
  if (length <= kTol) return true;
  const Point2D n{(a.y - b.y) / length, (b.x - a.x) / length};
  auto distance = [&](float x, float y) { return n.x * (x - a.x) + n.y * (y - a.y); };
  const float d0 = distance(box.xmin, box.ymin);
  if (std::fabs(d0) < kTol) return true;
  // Corners on both sides of the line, or one on it, mean a hit. For the box 0..5 and the segment
  // (0,12) to (12,0) the distances run from -8.5 to -1.4, one sign throughout, so it misses.
  for (Point2D corner : {Point2D{box.xmin, box.ymax}, Point2D{box.xmax, box.ymin}, Point2D{box.xmax, box.ymax}}) {
    float d = distance(corner.x, corner.y);
    if (std::fabs(d) < kTol || (d < 0.0f) != (d0 < 0.0f)) return true;
  }
  return false;
}

bool pointWithinSweep(Point2D p, const SegmentGeom& arc) {
  const Point2D c = arc.centre;
  const Point2D s = arc.start - c;
  const Point2D e = arc.end - c;
  const Point2D q = p - c;
  const float sigma = arc.sweep < 0.0f ? -1.0f : 1.0f;
  // For a point on the circle the cross product is the radius times its distance from the line
  // through centre and start, hence the tolerance scaled by the radius. sigma lets negative sweeps
  // use the same test.
  const bool inStart = sigma * cross(s, q) > -kTol * arc.radius;
  const bool inEnd = sigma * cross(e, q) < kTol * arc.radius;
  // Up to a half turn the point must be past the start and before the end. Beyond that the gap
  // left open is itself less than a half turn, so only a point failing both tests is outside.
  if (std::fabs(arc.sweep) > kHalfTurn) return inStart || inEnd;
  return inStart && inEnd;
}

bool arcCrossesSide(float qx, float qy, float rx, float ry, const SegmentGeom& arc) {
  // The larger coordinate difference equals the length only for sides parallel to an axis, so d is
  // a unit vector only for such sides.
  const float e = std::max(std::fabs(rx - qx), std::fabs(ry - qy));
  const Point2D d = e > kTol ? Point2D{(rx - qx) / e, (ry - qy) / e} : Point2D{};
  const float l = d.x * (arc.centre.x - qx) + d.y * (arc.centre.y - qy);
  const Point2D f{qx + l * d.x, qy + l * d.y};
  const double fx = double(f.x) - arc.centre.x;
  const double fy = double(f.y) - arc.centre.y;
  const double q = fx * fx + fy * fy;
  const double r = arc.radius;
  if (q > (r + kTol) * (r + kTol)) return false;
  // a is half the chord the arc's circle cuts from the side's line, and 0 when the line is tangent
  // within the tolerance. Side (0,0) to (10,0) with centre (5,3) and radius 5 gives l = 5 and a =
  // 4, so crossings at x = 1 and x = 9.
  const float a = q <= (r - kTol) * (r - kTol) ? float(std::sqrt(r * r - q)) : 0.0f;
  if (-kTol < l - a && l - a < e + kTol && pointWithinSweep(Point2D{f.x - a * d.x, f.y - a * d.y}, arc)) return true;
  if (!(-kTol < l + a && l + a < e + kTol)) return false;
  return pointWithinSweep(Point2D{qx + (l + a) * d.x, qy + (l + a) * d.y}, arc);
}

bool segmentTouchesBox(const SegmentGeom& s, const BoundingBox& box) {
  if (s.radius < 0.0f) return lineTouchesBox(s, box);
  return arcTouchesBox(s, box);
}

bool segmentBetweenTouchesBox(Point2D a, Point2D b, const BoundingBox& box) {
  return lineTouchesBox(straightSegment(a, b), box);
}

bool conTouchesBox(const ConItem& con, const BoundingBox& box) {
  const Point2D p = con.point;
  const Point2D v = con.vector;
  if (con.form != 0) {
    SegmentGeom circle;
    circle.centre = p;
    circle.radius = float(std::sqrt(double(v.x) * v.x + double(v.y) * v.y)) + kTol;
    circle.sweep = kFullTurn;
    circle.start = circle.end = p + v;
    circle.length = circle.radius * kFullTurn;
    return segmentTouchesBox(circle, box);
  }
  if (std::fabs(v.y) < 1e-5f) return box.ymin - kTol < p.y && p.y < box.ymax + kTol;
  if (std::fabs(v.x) < 1e-5f) return box.xmin - kTol < p.x && p.x < box.xmax + kTol;
  const Point2D m{(box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2};
  // w is at least half the box's diagonal, so a line farther than that from the centre misses it.
  // The endless line is then cut to a segment long enough to span the box; both steps take v as a
  // unit vector.
  const float w = ((box.xmax - box.xmin) + (box.ymax - box.ymin)) / 2 + kTol;
  const Point2D d = m - p;
  if (std::fabs(cross(d, v)) > w) return false;
  const float reach = std::fabs(dotProduct(d, v)) + w;
  return segmentBetweenTouchesBox(Point2D{p.x - reach * v.x, p.y - reach * v.y},
                                  Point2D{p.x + reach * v.x, p.y + reach * v.y}, box);
}

void collectClipPoint(float x, float y, ClipCollector* c) {
  const BoundingBox& b = c->box;
  if (!(x >= b.xmin - kTol && x <= b.xmax + kTol && y >= b.ymin - kTol && y <= b.ymax + kTol)) return;
  // A line through a corner meets two sides at the same point. Without this check the point would
  // be counted twice, and conClipToBox, which wants exactly two points, would reject a diagonal.
  for (int i = 0; i < c->count; ++i)
    if (std::fabs(c->points[i].x - x) < kTol && std::fabs(c->points[i].y - y) < kTol) return;
  if (c->count < int(c->points.size())) c->points[c->count++] = Point2D{x, y};
}

void conClipToBox(const ConItem& con, const BoundingBox& box, SegmentGeom* out, bool* found) {
  const Point2D p = con.point;
  const Point2D v = con.vector;
  *found = false;
  if (con.form != 0) {
    const float reach = float(std::sqrt(double(v.x) * v.x + double(v.y) * v.y)) + kTol;
    if (p.x > box.xmin - reach && p.x < box.xmax + reach && p.y > box.ymin - reach && p.y < box.ymax + reach) {
      conToSegment(con, out);
      *found = segmentTouchesBox(*out, box);
    }
    return;
  }
  out->radius = -1.0f;
  out->sweep = 0.0f;
  if (std::fabs(v.y) < 1e-5f) {
    if (box.ymin - kTol < p.y && p.y < box.ymax + kTol) {
      out->start = Point2D{box.xmin, p.y};
      out->end = Point2D{box.xmax, p.y};
      out->length = box.xmax - box.xmin;
      *found = true;
    }
    return;
  }
  if (std::fabs(v.x) < 1e-5f) {
    if (box.xmin - kTol < p.x && p.x < box.xmax + kTol) {
      out->start = Point2D{p.x, box.ymin};
      out->end = Point2D{p.x, box.ymax};
      out->length = box.ymax - box.ymin;
      *found = true;
    }
    return;
  }
  ClipCollector c;
  c.box = box;
  auto atX = [&](float x) { collectClipPoint(x, p.y + (x - p.x) * v.y / v.x, &c); };
  auto atY = [&](float y) { collectClipPoint(p.x + (y - p.y) * v.x / v.y, y, &c); };
  atX(box.xmin);
  atX(box.xmax);
  atY(box.ymin);
  atY(box.ymax);
  if (c.count != 2) return;
  out->start = c.points[0];
  out->end = c.points[1];
  out->length = pointDistance(out->start, out->end);
  *found = true;
}

bool bezierTouchesBox(const BezierItem& z, const BoundingBox& box) {
  // Pieces short enough that each lies within a small fraction of the
  // approximation tolerance (0.0635) of the curve: the control polygon's
  // length bounds the curve's, and the deviation of a chord falls with the
  // square of the piece count.
  const float polygon = pointDistance(z.start, z.control1) + pointDistance(z.control1, z.control2) +
                        pointDistance(z.control2, z.end);
  // A control polygon of length 6.35 gives about 20 pieces. One of no length gives 1, and the
  // upper bound is reached at a length of about 4161.
  const int pieces = std::clamp(int(std::ceil(std::sqrt(polygon / 0.0635f) * 2.0f)), 1, 512);
  Point2D from = z.start;
  for (int i = 1; i <= pieces; ++i) {
    Point2D to = i == pieces ? z.end : bezierPoint(z, double(i) / pieces);
    SegmentGeom piece;
    piece.start = from;
    piece.end = to;
    piece.radius = -1.0f;
    piece.length = pointDistance(from, to);
    if (lineTouchesBox(piece, box)) return true;
    from = to;
  }
  return false;
}

bool lineCrossesBox(const BoundingBox& box, Point2D point, Point2D direction) {
  // Picks the diagonal that runs across the direction; the line crosses the box when that
  // diagonal's corners lie on different sides. For the box 0..10, point (20,0) and direction (1,1)
  // the cross products are 30 and 10, so there is no crossing.
  const bool differ = (direction.x < 0.0f) != (direction.y < 0.0f);
  const Point2D c1 = differ ? Point2D{box.xmin, box.ymin} : Point2D{box.xmin, box.ymax};
  const Point2D c2 = differ ? Point2D{box.xmax, box.ymax} : Point2D{box.xmax, box.ymin};
  const bool s1 = cross(direction, c1 - point) >= 0.0f;
  const bool s2 = cross(direction, c2 - point) >= 0.0f;
  return s1 != s2;
}

bool itemTouchesBox(const Item* item, const BoundingBox& window) {
  if (!item) return false;
  const BoundingBox w = widened(window, kTol);
  switch (item->kind) {
    case ItemKind::Line: return segmentTouchesBox(asLine(item)->geometry, w);
    case ItemKind::Text: {
      const TextItem* text = asText(item);
      BoundingBox t;
      textItemBox(text->placement, text->justification, true, &t);
      // A text counts only when the window reaches more than a quarter of its size into the text's
      // box: with size 4 and a box ending at x = 20, a window starting at 19.5 misses.
      const float k = 0.25f * text->placement.size;
      return w.xmin < t.xmax - k && w.xmax > t.xmin + k && w.ymin < t.ymax - k && w.ymax > t.ymin + k;
    }
    case ItemKind::Arrow: {
      const ArrowItem* arrow = asArrow(item);
      SegmentGeom shaft;
      segmentFromSweep(arrow->start, arrow->end, arrow->sweep, &shaft);
      return segmentTouchesBox(shaft, w);
    }
    case ItemKind::Con: return conTouchesBox(*asCon(item), w);
    case ItemKind::Bezier: return bezierTouchesBox(*asBezier(item), w);
    case ItemKind::End:
    case ItemKind::Section:
    case ItemKind::Distance:
    case ItemKind::Angle:
    case ItemKind::Radius:
    case ItemKind::Diameter:
    case ItemKind::Mask:
    case ItemKind::Image: {
      BoundingBox b;
      itemBoxOf(nullptr, item, true, &b);
      return w.xmin < b.xmax && w.xmax > b.xmin && w.ymin < b.ymax && w.ymax > b.ymin;
    }
    default: return false;
  }
}

void classifyWalkTransform(const Transform2D& t, int16_t* kind, float* scale) {
  *scale = transformScale(t);
  // The tests run from special to general: 1 is a pure shift, 2 keeps the axes but scales or
  // mirrors, 3 swaps them as a quarter turn does, and 4 is the rest.
  if (isIdentityTransform(t)) *kind = 0;
  else if (t.a == 1.0f && t.d == 1.0f && t.b == 0.0f && t.c == 0.0f) *kind = 1;
  else if (t.b == 0.0f && t.c == 0.0f) *kind = 2;
  else if (t.a == 0.0f && t.d == 0.0f) *kind = 3;
  else *kind = 4;
}

void rebaseWalkProbe(WalkFrame* frame, int32_t windowMode, int32_t categoryScaling,
                     const EngineContext* startWorkspace, const Transform2D& t) {
  int16_t kind = 0;
  float scale = 1.0f;
  classifyWalkTransform(t, &kind, &scale);

  if (startWorkspace && !startWorkspace->lineTypeWorkspaces.empty()) {
    int16_t lineType = kOpenHigh;
    for (const LineTypeWorkspace& entry : startWorkspace->lineTypeWorkspaces)
      if (entry.workspace == frame->workspace) lineType = entry.lineType;
    if (RangeNode* range = findFilterCategory(&frame->filter, kCatLinType)) range->low = range->high = lineType;
  }

  if (kind != 0) {
    // Section coordinates go through t first, then through the frame's
    // transform to the walk's outer coordinates.
    composeTransform(t, frame->transform, frame->transform);
    // Scaling 1 asks for a rescaled filter when the size changes, 2 when the axes are turned, and
    // 3 in either case. A quarter turn at scale 1 therefore rescales under 2 but not under 1.
    const bool rescale = kind >= 2 && (((categoryScaling == 2 || categoryScaling == 3) && kind > 2) ||
                                       ((categoryScaling == 1 || categoryScaling == 3) && scale != 1.0f));
    frame->rescaled = rescale ? 1 : 0;
    // Distances are now measured in section units: a tolerance of 0.01 under scale 2 becomes
    // 0.005.
    if (scale > 0.0f) frame->tolerance /= scale;
    if (rescale) {
      ItemFilter rescaled;
      initItemFilter(&rescaled);
      transformItemFilter(&frame->filter, t, &rescaled);
      resetItemFilter(&frame->filter);
      shareItemFilter(rescaled, &frame->filter);  // the lists move to the frame
    }
  } else {
    frame->rescaled = 0;
  }
  // Reads the composed transform, so it must come after composeTransform; kind and scale above
  // describe t alone.
  classifyWalkTransform(frame->transform, &frame->transformKind, &frame->scale);

  if (windowMode == kWindowBox) {
    if (frame->transformKind != 0 && !boxIsVoid(frame->windowBox))
      inverseTransformBox(t, frame->windowBox, &frame->windowBox);
    return;
  }
  if (windowMode == kWindowNone) return;
  SegmentGeom& s = frame->windowSegment;
  if (kind != 0) {
    untransformPoint(s.start, t, s.start);
    untransformPoint(s.end, t, s.end);
    if (s.radius < 0.0f) s.length = pointDistance(s.start, s.end);
    else untransformPoint(s.centre, t, s.centre);
  }
  if (windowMode == kWindowConLine) {
    float distance = 0.0f;
    unitVectorBetween(s.start, s.end, frame->lineDirection, distance);
    frame->linePoint = s.start;
  } else {
    BoundingBox box;
    segmentBox(s, &box);
    // The tolerance was converted above, so this margin is already in section units.
    growBox(box, frame->tolerance, &frame->windowBox);
  }
}

}  // namespace engine
