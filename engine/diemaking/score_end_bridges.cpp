// The tool-4 bridges of the "CC4" stage: a path of tool 4 that leaves the end
// of one crease-end run, crosses the gap to the next run and joins it, its
// two ends cut at angles that follow the creases and cuts around them. The
// bridge is worked out in its own frame: x along the line from the from-run's
// last point P1 to the to-run's first point P2, y across it to the right.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/drawing/bridge_cuts.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/diemaking/score_end_runs.h"
#include "engine/diemaking/tool_path_stages.h"
#include "engine/diemaking/tool_path_stages_internal.h"
#include "engine/plot_output/view_marks.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/walks/window_tests.h"

namespace engine {
namespace {

constexpr float kTol = kScoreEndTol;
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kBig = 1e11f;

// The class a cut counts as: line type 3 as 2, line type 4 as 1.
int16_t cutClass(const LineItem& line) {
  if (line.typeCode == 3) return 2;
  if (line.typeCode == 4) return 1;
  return line.typeCode;
}

// The work record of one bridge.
struct BridgeWork {
  ScoreEndState* s = nullptr;
  const ScoreEndRun* from = nullptr;
  const ScoreEndRun* to = nullptr;
  float angle[2] = {0, 0};
  float sn[2] = {0, 0};
  float cs[2] = {1, 1};
  bool sameSide = false;
  bool partnered = false;
  bool joined = false;
  Point2D p1, p2, u, n;
  float D = 0.0f;
  float halfD = 0.0f;
  float minWidth = 0.0f;
  float width[4] = {0, 0, 0, 0};
  float along[2] = {0, 0};
  float lateral[2] = {0, 0};
  // Extents of the cuts near the bridge: lower bounds start high, the rest low.
  float low1 = kBig, low2 = kBig;
  float high1 = -kBig, high2 = -kBig, nearExtent = -kBig, farExtent = -kBig, cutExtent = -kBig;
  bool classTenFound = false;
  bool inward = false;
  bool extend = false;
  Point2D corner[2];
  Item* items = nullptr;  // the near side, between the corners
  bool straightCrossing = false;

  Point2D world(float x, float y) const { return addPoints(addPoints(p1, scaleVector(x, u)), scaleVector(y, n)); }
  void frame(Point2D p, float& x, float& y) const {
    const Point2D v = p - p1;
    x = dotProduct(v, u);
    y = dotProduct(v, n);
  }
  // The side the bridge bulges to: +1 right of P1 -> P2, -1 left.
  float side() const { return width[2] >= 0.0f ? 1.0f : -1.0f; }
};

LineItem* toolPiece(Point2D a, Point2D b) {
  auto* piece = newItemOf<LineItem>();
  piece->geometry = straightSegment(a, b);
  piece->pointage = 4;
  piece->typeCode = kToolPathLineType;
  return piece;
}

// ---- end angles ----

// The smallest angle from the crease to a cut around Q, found on five
// circles between 3.175 and r.
float smallestCutAngle(const ScoreEndState& s, Point2D q, float r, float gamma, int side) {
  std::vector<const LineItem*> cuts;
  lineLeavesOf(s.cutTree, cuts);
  float best = kPi;
  bool any = false;
  for (int k = 0; k < 5; ++k) {
    const float radius = 3.175f + (r - 3.175f) * float(k) / 4.0f;
    if (radius <= 0.0f) continue;
    SegmentGeom circle;
    circle.centre = q;
    circle.radius = radius;
    circle.start = circle.end = {q.x + radius, q.y};
    circle.sweep = kTwoPi;
    circle.length = kTwoPi * radius;
    for (const LineItem* cut : cuts) {
      if (cut->typeCode >= 10) continue;
      Point2D hits[2];
      const int count = intersectSegmentsBounded(cut->geometry, circle, kTol, hits);
      for (int h = 0; h < count; ++h) {
        const float psi = directionOf(q, hits[h]);
        const float w = fullTurn(side == 1 ? psi - gamma : gamma - psi);
        if (!any || w < best) best = w;
        any = true;
      }
    }
  }
  return any ? best : kPi;
}

float creaseEndAngle(const ScoreEndState& s, const ScoreEndRun& run, float D, float phi, int side, float& smallest) {
  const CreaseEnd& ce = side == 0 ? run.b : run.a;
  const Point2D q = side == 0 ? run.last : run.first;
  const float gamma = directionOf(ce.touch, ce.other);
  const float r = std::min(s.gap, 0.4f * D);
  return creaseEndAngleFrom(gamma, phi, smallestCutAngle(s, q, r, gamma, side), side, smallest);
}

// ---- corners and offsets ----

void bridgeEndOffsets(BridgeWork& w, bool secondPass) {
  const float width = std::fabs(w.width[2]);
  w.width[3] = width;
  const float a = (w.D - width) / 2.0f;
  for (int k = 0; k < 2; ++k) {
    w.lateral[k] = w.angle[k] > 0.0f ? -width : width;
    w.along[k] = std::fabs(w.sn[k]) > 1e-6f ? -w.lateral[k] * w.cs[k] / w.sn[k] : w.halfD;
  }
  if (!secondPass && w.joined) {
    const float c = (width > a || !w.sameSide) ? width : a;
    for (int k = 0; k < 2; ++k) {
      if (!(std::fabs(w.along[k]) > a) && w.sameSide) continue;
      if (a > w.s->gap && std::fabs(w.cs[k]) > 0.5f) {
        w.along[k] = c;
        w.lateral[k] = -c * w.sn[k] / w.cs[k];
      } else {
        w.along[k] = c * w.cs[k];
        w.lateral[k] = -c * w.sn[k];
      }
    }
  }
  // An end with little slope would reach beyond the other run: its corner
  // is drawn in along the end's own direction to half the bridge.
  for (int k = 0; k < 2; ++k)
    if (std::fabs(w.along[k]) > w.halfD) {
      const float f = w.halfD / std::fabs(w.along[k]);
      w.along[k] *= f;
      w.lateral[k] *= f;
    }
  w.width[2] = std::max(w.lateral[0], w.lateral[1]);
  w.width[3] = std::fabs(w.width[2]);
}

void placeBridgeCorners(BridgeWork& w) {
  w.corner[0] = addPoints(addPoints(w.p1, scaleVector(w.along[0], w.u)), scaleVector(w.lateral[0], w.n));
  w.corner[1] = addPoints(addPoints(w.p2, scaleVector(-w.along[1], w.u)), scaleVector(w.lateral[1], w.n));
  if (!w.joined || !(std::fabs(w.angle[0] + w.angle[1]) < 2.8797779f)) return;
  const float alongSum = w.along[0] + w.along[1];
  if (w.D < 3.5f * w.s->tw4) {
    w.straightCrossing = true;
  } else if (w.sameSide && w.D < 4.0f * w.width[3] &&
             (w.D < alongSum ||
              (std::fabs(w.angle[0] - w.angle[1]) < 0.261798f && w.D > 0.6f * w.width[3] + alongSum))) {
    w.straightCrossing = true;
  }
}

// The cuts in the bridge's window, in the bridge frame.
void measureBridgeWindow(BridgeWork& w) {
  float x0 = std::min({0.0f, w.along[0], w.D - w.along[1]}) - 1.5875f;
  float x1 = std::max({w.D, w.along[0], w.D - w.along[1]}) + 1.5875f;
  float y0 = std::min({0.0f, w.lateral[0], w.lateral[1]}) - 1.5875f;
  float y1 = std::max({0.0f, w.lateral[0], w.lateral[1]}) + 1.5875f;
  if (y1 - y0 < 0.35f * w.D) {
    // Too shallow for the distance: deepened on the bridge's side.
    if (w.side() > 0.0f) y1 = y0 + 0.35f * w.D;
    else y0 = y1 - 0.35f * w.D;
  }
  BoundingBox box;
  for (Point2D c : {w.world(x0, y0), w.world(x1, y0), w.world(x0, y1), w.world(x1, y1)}) {
    box.xmin = std::min(box.xmin, c.x);
    box.xmax = std::max(box.xmax, c.x);
    box.ymin = std::min(box.ymin, c.y);
    box.ymax = std::max(box.ymax, c.y);
  }
  std::vector<const LineItem*> cuts;
  lineLeavesOf(w.s->cutTree, cuts);
  const float side = w.side();
  for (const LineItem* cut : cuts) {
    if (!segmentTouchesBox(cut->geometry, box)) continue;
    Item* pieces = clipLineToBox(*cut, box);
    for (const Item* i = pieces; i; i = i->next) {
      const SegmentGeom& g = asLine(i)->geometry;
      Point2D mid;
      pointAtDistanceOnSegment(g, g.length / 2.0f, mid);
      float bx0 = kBig, bx1 = -kBig, near = kBig, far = -kBig;
      bool inside = false;
      for (Point2D p : {g.start, mid, g.end}) {
        float x = 0, y = 0;
        w.frame(p, x, y);
        if (x < x0 || x > x1 || y < y0 || y > y1) continue;
        inside = true;
        bx0 = std::min(bx0, x);
        bx1 = std::max(bx1, x);
        near = std::min(near, side * y);
        far = std::max(far, side * y);
      }
      if (!inside) continue;
      const int16_t cls = cutClass(*cut);
      if (cls == 10) {
        w.classTenFound = true;
        if (bx0 < 0.65f * w.D) w.nearExtent = std::max(w.nearExtent, far + w.minWidth);
        if (bx1 > 0.35f * w.D) w.farExtent = std::max(w.farExtent, far + w.minWidth);
      } else if (cls == 1) {
        w.low1 = std::min(w.low1, near);
        w.high1 = std::max(w.high1, far);
        w.extend = true;
      } else {
        w.low2 = std::min(w.low2, near);
        w.high2 = std::max(w.high2, far);
        w.extend = true;
      }
    }
    freeItemList(&pieces);
  }
  if (!w.inward && w.sameSide && w.classTenFound && (w.nearExtent > -1.5875f || w.farExtent > -1.5875f))
    w.nearExtent = w.farExtent = -1.5875f;
  w.cutExtent = std::max(w.nearExtent, w.farExtent);
}

// ---- the perimeter between two crease ends ----

// Index of the perimeter item nearest the point (-1 when none lies within
// 1.5875 of it).
int nearestPerimeterItem(const std::vector<const LineItem*>& perimeter, Point2D p) {
  int best = -1;
  float bestDistance = 1.5875f;
  for (size_t k = 0; k < perimeter.size(); ++k) {
    Point2D foot;
    float along = 0, offset = 0;
    projectPointOnSegment(p, perimeter[k]->geometry, foot, along, offset);
    if (along < -kTol || along > perimeter[k]->geometry.length + kTol) continue;
    if (std::fabs(offset) < bestDistance) {
      bestDistance = std::fabs(offset);
      best = static_cast<int>(k);
    }
  }
  return best;
}

// The perimeter items from the from-run's crease end to the to-run's, in the
// perimeter's order (wrapping at its end); with skipNearEnds, items whose
// near end lies within 3.175 of a crease end are left off at both ends.
std::vector<const LineItem*> findChopRange(const BridgeWork& w, bool skipNearEnds) {
  std::vector<const LineItem*> perimeter, range;
  for (const Item* i = w.s->perimeter; i; i = i->next)
    if (const LineItem* line = asLine(i)) perimeter.push_back(line);
  const Point2D e1 = w.from->b.touch, e2 = w.to->a.touch;
  const int i0 = nearestPerimeterItem(perimeter, e1);
  const int i1 = nearestPerimeterItem(perimeter, e2);
  if (i0 < 0 || i1 < 0) return range;
  const size_t count = perimeter.size();
  for (size_t k = size_t(i0);; k = (k + 1) % count) {
    range.push_back(perimeter[k]);
    if (k == size_t(i1) || range.size() > count) break;
  }
  if (skipNearEnds) {
    while (!range.empty() && pointDistance(range.front()->geometry.end, e1) < 3.175f) range.erase(range.begin());
    while (!range.empty() && pointDistance(range.back()->geometry.start, e2) < 3.175f) range.pop_back();
  }
  return range;
}

// Whether a cut of class 10 crosses one of the probe lines drawn between the
// two corners, moved out along the perimeter's tangents at the crease ends
// by step, 2 step, ...
bool cutsCrossBridge(const BridgeWork& w, float step) {
  const std::vector<const LineItem*> range = findChopRange(w, false);
  if (range.empty()) return false;
  Point2D t1, t2;
  segmentStartTangent(range.front()->geometry, t1);
  segmentEndTangent(range.back()->geometry, t2);
  const float cross = crossProduct(t1, t2);
  if (cross < 0.1f) return false;
  // How far each corner lies from where the two tangent lines meet.
  const Point2D d = w.corner[1] - w.corner[0];
  const float d1 = std::fabs(crossProduct(d, t2) / cross);
  const float d2 = std::fabs(crossProduct(d, t1) / cross);
  std::vector<const LineItem*> cuts;
  lineLeavesOf(w.s->cutTree, cuts);
  for (float g = step; g < std::min(d1, d2) - w.s->gap; g += step) {
    const SegmentGeom probe =
        straightSegment(addPoints(w.corner[0], scaleVector(g, t1)), addPoints(w.corner[1], scaleVector(-g, t2)));
    for (const LineItem* cut : cuts) {
      if (cutClass(*cut) != 10) continue;
      Point2D hits[2];
      if (intersectSegmentsBounded(cut->geometry, probe, kTol, hits) != 0) return true;
    }
  }
  return false;
}

// The bridge's near side becomes the perimeter between the crease ends,
// offset outwards by length; the corners move onto its first and last items.
void chopBridgeEnds(BridgeWork& w, float length) {
  const std::vector<const LineItem*> range = findChopRange(w, true);
  if (range.empty()) return;
  Item* copies = nullptr;
  for (const LineItem* line : range) {
    LineItem* copy = linePieceOf(*line, line->geometry);
    copy->next = nullptr;
    copy->pointage = 0;
    copy->typeCode = 0;
    appendItem(&copies, copy);
  }
  if (offsetPath(-length, true, &copies) || !copies) {
    freeItemList(&copies);
    return;
  }
  auto placeOn = [&](LineItem* item, Point2D creaseEnd, bool atStart) {
    SegmentGeom& g = item->geometry;
    // A short item keeps its end at the crease end's side as it is.
    if (g.length < 6.25f) return;
    Point2D foot;
    float along = 0, offset = 0;
    projectPointOnSegment(creaseEnd, g, foot, along, offset);
    const float fromEnd = atStart ? along : g.length - along;
    const float move = std::min(std::max(0.0f, 4.7625f - length + fromEnd), g.length - 6.25f);
    Point2D p;
    pointAtDistanceOnSegment(g, atStart ? move : g.length - move, p);
    if (atStart) moveSegmentStartTo(g, p);
    else moveSegmentEndTo(g, p);
  };
  Item* tail = nullptr;
  lastItem(copies, &tail);
  placeOn(asLine(copies), w.from->b.touch, true);
  placeOn(asLine(tail), w.to->a.touch, false);
  freeItemList(&w.items);
  w.items = copies;
  w.corner[0] = asLine(copies)->geometry.start;
  w.corner[1] = asLine(tail)->geometry.end;
}

// A segment moved sideways by the distance: a line parallel, an arc by a
// change of radius.
SegmentGeom movedSideways(const SegmentGeom& g, float distance) {
  SegmentGeom moved = g;
  if (isStraight(g)) {
    Point2D u;
    float l = 0;
    unitVectorBetween(g.start, g.end, u, l);
    const Point2D shift{-u.y * distance, u.x * distance};
    moved.start = addPoints(g.start, shift);
    moved.end = addPoints(g.end, shift);
    return moved;
  }
  const float r = std::max(g.radius + distance, kTol);
  const float k = r / g.radius;
  moved.start = addPoints(g.centre, scaleVector(k, g.start - g.centre));
  moved.end = addPoints(g.centre, scaleVector(k, g.end - g.centre));
  moved.radius = r;
  moved.length = std::fabs(g.sweep) * r;
  return moved;
}

// Whether the perimeter items crossing the bridge add up to more than 12.7
// while the runs lie at least 19.05 apart.
bool bridgeTooLong(const BridgeWork& w, float margin) {
  std::vector<const LineItem*> perimeter;
  for (const Item* i = w.s->perimeter; i; i = i->next)
    if (const LineItem* line = asLine(i)) perimeter.push_back(line);
  BoundingBox box;
  box.xmin = std::min(w.corner[0].x, w.corner[1].x) - margin;
  box.xmax = std::max(w.corner[0].x, w.corner[1].x) + margin;
  box.ymin = std::min(w.corner[0].y, w.corner[1].y) - margin;
  box.ymax = std::max(w.corner[0].y, w.corner[1].y) + margin;
  const SegmentGeom across = straightSegment(w.corner[0], w.corner[1]);
  int first = -1, last = -1;
  for (size_t k = 0; k < perimeter.size(); ++k) {
    const SegmentGeom& g = perimeter[k]->geometry;
    if (!segmentTouchesBox(g, box)) continue;
    Point2D hits[2];
    bool crosses = intersectSegmentsBounded(g, across, kTol, hits) != 0;
    for (float d : {margin, -margin})
      crosses = crosses || intersectSegmentsBounded(movedSideways(g, d), across, kTol, hits) != 0;
    if (!crosses) continue;
    if (first < 0) first = static_cast<int>(k);
    last = static_cast<int>(k);
  }
  if (first < 0) return false;
  float total = 0.0f;
  for (size_t k = size_t(first);; k = (k + 1) % perimeter.size()) {
    total += perimeter[k]->geometry.length;
    if (k == size_t(last)) break;
  }
  return total > 12.7f && w.D >= 19.05f;
}

// The outer hull (on the bridge's side) of the points, from (0, 0) to (D, 0)
// in the bridge frame.
std::vector<Point2D> hullAroundPoints(std::vector<Point2D> points, float D) {
  points.push_back({0.0f, 0.0f});
  points.push_back({D, 0.0f});
  std::sort(points.begin(), points.end(), [](Point2D a, Point2D b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Point2D> hull;
  for (Point2D p : points) {
    // Upper chain: every turn is clockwise.
    while (hull.size() >= 2) {
      const Point2D a = hull[hull.size() - 2], b = hull.back();
      const float turn = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
      const float distance = std::max(pointDistance(a, p), kTol);
      if (turn < 0.01f / distance) break;
      hull.pop_back();
    }
    hull.push_back(p);
  }
  return hull;
}

// The bridge rebuilt around the cuts of line type 3 that lie across it.
void routeBridgeAroundCuts(BridgeWork& w) {
  chopBridgeEnds(w, 1.5875f);
  const float side = w.side();
  const float depth = std::max(w.farExtent, 1.5875f);
  std::vector<const LineItem*> cuts;
  lineLeavesOf(w.s->cutTree, cuts);
  std::vector<Point2D> points;
  for (const LineItem* cut : cuts) {
    if (cut->typeCode != 3) continue;
    for (Point2D p : {cut->geometry.start, cut->geometry.end}) {
      float x = 0, y = 0;
      w.frame(p, x, y);
      if (x < 1.5875f || x > w.D - 1.5875f || side * y < 0.0f || side * y > depth) continue;
      if (points.size() < 60) points.push_back({x, side * y});
    }
  }
  if (points.empty()) return;
  const std::vector<Point2D> hull = hullAroundPoints(points, w.D);
  Item* route = nullptr;
  for (size_t k = 1; k < hull.size(); ++k) {
    const Point2D a = w.world(hull[k - 1].x, side * hull[k - 1].y);
    const Point2D b = w.world(hull[k].x, side * hull[k].y);
    if (pointDistance(a, b) > kTol) appendItem(&route, toolPiece(a, b));
  }
  // The route stands only where it crosses no cut.
  for (const Item* r = route; r; r = r->next)
    for (const LineItem* cut : cuts) {
      Point2D hits[2];
      const int count = intersectSegmentsBounded(asLine(r)->geometry, cut->geometry, kTol, hits);
      for (int h = 0; h < count; ++h)
        if (!pointsWithin(hits[h], asLine(r)->geometry.start, 0.01f) &&
            !pointsWithin(hits[h], asLine(r)->geometry.end, 0.01f)) {
          freeItemList(&route);
          return;
        }
    }
  if (!route) return;
  freeItemList(&w.items);
  w.items = route;
  Item* tail = nullptr;
  lastItem(route, &tail);
  w.corner[0] = asLine(route)->geometry.start;
  w.corner[1] = asLine(tail)->geometry.end;
  chopBridgeEnds(w, 0.79375f);
}

// ---- assembling ----

// A fillet of the radius between two straight pieces that meet: the first
// loses its end, the second its start, and the arc goes between them. None
// when the legs, taken away from the corner, point more than 89 degrees
// apart, or a leg is shorter than 0.005.
bool filletCorner(LineItem& first, LineItem& second, float radius, Item** arcOut) {
  *arcOut = nullptr;
  if (!isStraight(first.geometry) || !isStraight(second.geometry) || radius <= 0.0f) return false;
  if (first.geometry.length < kTol || second.geometry.length < kTol) return false;
  Point2D a, b;
  float l = 0;
  unitVectorBetween(first.geometry.end, first.geometry.start, a, l);
  unitVectorBetween(second.geometry.start, second.geometry.end, b, l);
  if (dotProduct(a, b) < 0.0174532f) return false;
  SegmentGeom g1 = first.geometry, g2 = second.geometry, arc;
  if (!joinSegmentsByArc(g1, g2, radius, arc)) return false;
  first.geometry = g1;
  second.geometry = g2;
  LineItem* piece = linePieceOf(first, arc);
  piece->next = nullptr;
  *arcOut = piece;
  return true;
}

// Fillets between the straight pieces of the list, the radius at most half
// of the next piece's length.
void filletPieces(Item* list, float radius) {
  for (Item* i = list; i && i->next; i = i->next) {
    LineItem* first = asLine(i);
    LineItem* second = asLine(i->next);
    if (!first || !second) continue;
    Item* arc = nullptr;
    if (filletCorner(*first, *second, std::min(radius, second->geometry.length / 2.0f), &arc)) {
      arc->next = i->next;
      i->next = arc;
      i = arc;
    }
  }
}

// One arc from P1 to P2 bulging to the bridge's side by the fourth width.
Item* straightCrossingArc(const BridgeWork& w) {
  const float width = std::max(w.width[3], kTol);
  const float b = w.halfD;
  float radius = (width * width + b * b) / (2.0f * width);
  if (width > 0.8f * b) radius *= 0.8f * b / width;
  radius = std::max(radius, b);
  float sweep = 2.0f * std::asin(std::min(1.0f, b / radius));
  if (width > radius) sweep = kTwoPi - sweep;
  SegmentGeom g = segmentWithSweep(w.p1, w.p2, sweep);
  Point2D middle;
  pointAtDistanceOnSegment(g, g.length / 2.0f, middle);
  float x = 0, y = 0;
  w.frame(middle, x, y);
  if (y * w.side() < 0.0f) g = segmentWithSweep(w.p1, w.p2, -sweep);
  auto* arc = newItemOf<LineItem>();
  arc->geometry = g;
  return arc;
}

Item* assembleBridge(BridgeWork& w) {
  Item* path = nullptr;
  if (w.straightCrossing) {
    w.corner[0] = midPoint(w.corner[0], w.corner[1]);
    freeItemList(&w.items);
    path = straightCrossingArc(w);
  } else {
    // P1 -> corner 1 -> the near side -> corner 2 -> P2, gaps closed.
    Point2D at = w.p1;
    auto reach = [&](Point2D p) {
      if (pointDistance(at, p) > kTol) appendItem(&path, toolPiece(at, p));
      at = p;
    };
    reach(w.corner[0]);
    while (w.items) {
      Item* item = w.items;
      w.items = item->next;
      item->next = nullptr;
      reach(asLine(item)->geometry.start);
      appendItem(&path, item);
      at = asLine(item)->geometry.end;
    }
    reach(w.corner[1]);
    reach(w.p2);
    const float cornerRadius =
        std::max(3.175f, std::min(w.width[3] / 2.0f, pointDistance(w.corner[0], w.corner[1]) / 2.0f));
    filletPieces(path, cornerRadius);
  }
  setToolPath(path, 4);
  mergeContinuingItems(&path);
  return path;
}

}  // namespace

void setToolPath(Item* list, int16_t tool) { setListTypeAndPointage(list, tool, kToolPathLineType); }

void lineLeavesOf(const ItemTreeNode* node, std::vector<const LineItem*>& out) {
  forEachItemBelow(node, [&](const Item* item) {
    if (const LineItem* line = asLine(item)) out.push_back(line);
  });
}

LineItem* straightPieceOf(const LineItem& like, Point2D a, Point2D b) {
  LineItem* piece = linePieceOf(like, straightSegment(a, b));
  piece->next = nullptr;
  return piece;
}

void moveOriginMarkTo(Point2D point) {
  EngineView* view = currentView();
  if (!view) return;
  view->plotState.position = point;
  refreshPositionMarker();
}

void showOriginAtItemEnd(const LineItem& item) {
  EngineView* view = currentView();
  if (!view) return;
  view->plotState.position = item.geometry.end;
  view->plotState.direction = segmentEndTangentAngle(item.geometry);
  refreshPositionMarker();
}

float creaseEndAngleFrom(float gamma, float phi, float wmin, int side, float& smallest) {
  const float delta = normalizeAngle(double(side == 1 ? phi - gamma : gamma - phi));
  const float sAngle = delta - wmin;
  const float v = fullTurn(delta - sAngle);
  float add = 0.0f;
  if (v < 1.221724f) add = (v - 0.174532f) * 0.25f;
  else if (v < 1.5707964f) add = v - 0.959926f;
  else if (v < 2.268916f) add = (v - 0.593409f) * 0.625f;
  else add = (v + 0.87266f) / 3.0f;
  smallest = normalizeAngle(sAngle);
  return normalizeAngle(double(sAngle) + add);
}

void limitBridgeAngles(float D, float m1, float m2, float& c, float& d, float& a) {
  if (std::fabs(c) < 0.00001f) c = 0.00001f;
  if (std::fabs(d) < 0.00001f) d = 0.00001f;
  if (D < a + 6.25f && std::fabs(m1) < 0.174532f && std::fabs(m2) < 0.174532f) {
    const float ratio = D / (a + 6.25f);
    const float h = ratio * ratio * 0.698128f;
    c = std::min(c, h + m1);
    d = std::min(d, h + m2);
  } else if (std::fabs(c - d) > 0.523596f && (c > -0.174532f || d > -0.174532f) && m1 < 0.0f && m2 < 0.0f) {
    a = D < 19.05f ? D * 4.7625f / 19.05f : 4.7625f;
  }
}

void buildBridgePath(ScoreEndState& s, const ScoreEndRun& from, const ScoreEndRun& to, float angle1, float angle2,
                     float width, bool joined) {
  BridgeWork w;
  w.s = &s;
  w.from = &from;
  w.to = &to;
  w.joined = joined;
  w.p1 = from.last;
  w.p2 = to.first;
  unitVectorBetween(w.p1, w.p2, w.u, w.D);
  if (w.D < kTol) return;
  w.halfD = w.D / 2.0f;
  w.n = {w.u.y, -w.u.x};
  w.angle[0] = normalizeAngle(angle1);
  w.angle[1] = normalizeAngle(angle2);
  for (int k = 0; k < 2; ++k) {
    w.sn[k] = std::sin(w.angle[k]);
    w.cs[k] = std::cos(w.angle[k]);
  }
  w.sameSide = (w.sn[0] > 0.0f) == (w.sn[1] > 0.0f);
  w.partnered = from.paired || to.paired;
  w.minWidth = 0.7f * s.tw4 + 1.5875f;
  for (float& v : w.width) v = width;
  w.inward = w.angle[0] < -0.2f && w.angle[1] < -0.2f;
  const float cutBack = s.gap - 0.79375f;

  bool finished = false;
  if (w.inward) {
    bridgeEndOffsets(w, false);
    if (joined) {
      placeBridgeCorners(w);
      measureBridgeWindow(w);
      if (w.cutExtent > w.width[2]) {
        w.width[2] = w.cutExtent;
        bridgeEndOffsets(w, true);
      } else if (w.classTenFound && 2.0f * width > w.nearExtent) {
        placeBridgeCorners(w);
        routeBridgeAroundCuts(w);
        finished = true;
      } else if (w.width[2] / 0.85f > w.farExtent && w.farExtent > width / 4.0f) {
        w.width[2] = 0.85f * w.farExtent;
        bridgeEndOffsets(w, true);
      }
    }
    if (!finished) {
      placeBridgeCorners(w);
      if (w.angle[0] > -0.3f && w.angle[1] > -0.3f && !w.partnered && joined && cutsCrossBridge(w, 4.7625f))
        chopBridgeEnds(w, cutBack);
    }
  } else {
    bridgeEndOffsets(w, false);
    placeBridgeCorners(w);
    measureBridgeWindow(w);
    if (w.width[2] > w.nearExtent && !w.partnered) {
      if (!joined) finished = true;
      else if (bridgeTooLong(w, 1.5875f)) {
        chopBridgeEnds(w, 3.175f);
        finished = true;
      }
    }
    if (!finished && joined && !w.partnered && cutsCrossBridge(w, 4.7625f)) {
      chopBridgeEnds(w, cutBack);
      finished = true;
    }
    if (!finished && w.extend) {
      const float e1 = std::clamp(w.high1 - w.width[0], 0.0f, w.D / 4.0f);
      const float e2 = std::clamp(w.high2 - w.width[1], 0.0f, w.D / 4.0f);
      w.corner[0] = addPoints(w.corner[0], scaleVector(e1, w.u));
      w.corner[1] = addPoints(w.corner[1], scaleVector(-e2, w.u));
    }
  }
  if (!w.items && pointDistance(w.corner[0], w.corner[1]) > kTol) w.items = toolPiece(w.corner[0], w.corner[1]);
  Item* bridge = assembleBridge(w);
  appendItemChain(bridge, &s.tool4);
}

void closeRunGap(ScoreEndState& s, const ScoreEndRun& run) {
  if (!run.pieces || pointDistance(run.first, run.last) <= kTol) return;
  const float distance = pointDistance(run.first, run.last);
  SegmentGeom g = straightSegment(run.first, run.last);
  if (distance > 0.6f * s.tw4) {
    // Half a turn around the middle of the crease ends, on the side away
    // from the crease, refitted to the run's ends.
    g.centre = midPoint(run.a.touch, run.b.touch);
    g.radius = s.tw4;
    const float a0 = directionOf(g.centre, run.first);
    const Point2D ccwMiddle{std::cos(a0 + kPi / 2.0f), std::sin(a0 + kPi / 2.0f)};
    const Point2D crease = run.a.other - run.a.touch;
    g.sweep = dotProduct(ccwMiddle, crease) > 0.0f ? -kPi : kPi;
    g.length = kPi * g.radius;
    normaliseSegment(g);
  }
  LineItem* link = linePieceOf(*asLine(run.pieces.get()), g);
  link->next = nullptr;
  setToolPath(link, 4);
  appendItem(&s.tool4, link);
}

namespace {

void bridgeAtAngles(ScoreEndState& s, const ScoreEndRun& from, const ScoreEndRun& to, float width, bool joined) {
  float D = 0.0f, theta = 0.0f;
  polarBetween(from.b.touch, to.a.touch, D, theta);
  float m1 = 0.0f, m2 = 0.0f;
  float c = creaseEndAngle(s, from, D, theta, 0, m1);
  float d = creaseEndAngle(s, to, D, theta + kPi, 1, m2);
  float a = width;
  limitBridgeAngles(D, m1, m2, c, d, a);
  buildBridgePath(s, from, to, c, d, a, joined);
}

}  // namespace

void bridgeAtGap(ScoreEndState& s, const ScoreEndRun& from, const ScoreEndRun& to, float x) {
  if (x >= 3.175f) {
    bridgeAtAngles(s, from, to, x, false);
    return;
  }
  const float distance = std::max(pointDistance(from.last, to.first), kTol);
  const float angle = x * 1.7f / distance;
  buildBridgePath(s, from, to, angle, angle, std::fabs(x) * 0.3f + 3.175f, false);
  closeRunGap(s, to);
}

void bridgePerimeterRuns(ScoreEndState& s, const std::vector<ScoreEndRun>& runs) {
  for (size_t i = 0; i < runs.size(); ++i) {
    const ScoreEndRun& r = runs[i];
    const ScoreEndRun& next = runs[(i + 1) % runs.size()];
    if (pointsWithin(r.b.touch, next.a.touch, kTol)) {
      writeLine(engineGlobals().output, "Warning: tool 4 not end to end.");
      moveOriginMarkTo(r.b.touch);
      continue;
    }
    bridgeAtAngles(s, r, next, s.gap - s.tw4, true);
    closeRunGap(s, next);
  }
}

}  // namespace engine
