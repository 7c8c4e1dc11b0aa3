// Constructions on intersections.
#include "engine/design_geometry/intersection_constructions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/boxes.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
// Compared with the cross product of two unit vectors, which is the sine of the angle between
// them. Below it two directions count as parallel and no meeting point is worked out.
constexpr float kParallel = 1e-5f;
constexpr int16_t kFallbackMark = 2;
// Modes 0 to 3 look at the bounds of the segments. From kSideModeFirst on the hit is picked by
// orientation alone, and the unbounded flags have no effect.
constexpr int kLastMode = 3;
constexpr int kSideModeFirst = 4;
// How far extensions reach, in multiples of the gap, and the parameter spans
// a line or Bezier may be extended over.
constexpr float kReachPerGap = 5.0f;
// Parameters run from 0 to 1 over the item itself, so a forward limit of 5 and a backward limit of
// 4 both allow four extra lengths.
constexpr float kForwardLimit = 5.0f;
constexpr float kBackwardLimit = 4.0f;
constexpr int kHalvings = 6;

// Sets the status only. Output arguments keep their old values, so callers must look at the status
// before they use a point.
void fail() { engineStatus().statusCode.set(status::UILCON); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }

// A substitute point is accepted only while the high byte of the workspace's status is set or a
// rebuild is running. Without a workspace the failure stands.
bool fallbackAllowed() {
  const EngineContext* workspace = currentWorkspace();
  return workspace && ((workspace->status & 0xff00) != 0 || workspace->rebuilding != 0);
}

// Zero for a line, whose positions do not wrap round.
float circumference(const SegmentGeom& s) { return isStraight(s) ? 0.0f : kFullTurn * s.radius; }

// A meeting point with its distance along each segment from that segment's start. The distance can
// be negative or exceed the length when the point lies outside the segment.
struct Hit {
  Point2D point;
  float alongA = 0.0f;
  float alongB = 0.0f;
};

// The unbounded meeting points of the record's segments.
int unboundedHits(const SegmentGeom& a, const SegmentGeom& b, Hit hits[2]) {
  SegmentIntersection record;
  record.segA = a;
  record.segB = b;
  record.tolerance = kTolerance;
  computeSegmentIntersection(record);
  if (record.count <= 0) return 0;
  // Both entries are filled even when there is one meeting point, so callers may read only as many
  // as the returned count.
  hits[0] = {record.hitA1, record.alongA1, record.alongB1};
  hits[1] = {record.hitA2, record.alongA2, record.alongB2};
  return record.count;
}

// The orientation flag that modes 4 and 5 pick the hit by.
bool sideFlag(const SegmentGeom& a, const SegmentGeom& b, const Hit hits[2]) {
  // Exchanging the two hits also flips the flag, so the same point is picked whatever order they
  // come in. With hits at 2 and 8 along line a and a positive sweep of b, the flag is false and
  // mode 4 takes the one at 8.
  if (isStraight(a)) return (hits[1].alongA > hits[0].alongA) == (b.sweep < 0.0f);
  if (isStraight(b)) return (hits[0].alongB > hits[1].alongB) == (a.sweep < 0.0f);
  // For two arcs the flag does not look at the hits, so the choice depends on the order in which
  // the intersection reports them.
  return (a.sweep > 0.0f) != (b.sweep > 0.0f);
}

// The point of a's circle (or b's) nearest the other segment; false for two
// lines.
bool nearestPointFallback(const SegmentGeom& a, const SegmentGeom& b, Point2D& out) {
  const bool lineA = isStraight(a);
  const bool lineB = isStraight(b);
  if (lineA && lineB) return false;
  Point2D n;
  float r = 0.0f;
  if (!lineA && lineB) {
    circleNormalTowardsLine(a, b, n, r);
    // The radius is signed to match the normal, so this steps from the centre towards the line on
    // whichever side it lies.
    offsetPoint(a.centre, n, r, out);
  } else if (!lineA) {
    Point2D u;
    float d = 0.0f;
    unitVectorBetween(a.centre, b.centre, u, d);
    offsetPoint(a.centre, u, a.radius, out);
  } else {
    circleNormalTowardsLine(b, a, n, r);
    offsetPoint(b.centre, n, r, out);
  }
  return true;
}

void markFallback(Point2D p) {
  if (currentWorkspace()) addPointMark(kFallbackMark, p);
}

// A temporary line item of the segment.
LineItem* segmentItem(const SegmentGeom& s) {
  // The whole geometry is copied over the straight line just made, otherwise an arc would lose its
  // centre, radius and sweep. The caller owns the item.
  LineItem* line = makeLine(s.start, s.end);
  line->geometry = s;
  return line;
}

// Zero stands for "not an arc": both straight lines and Beziers give it, and callers branch on
// that.
float sweepSize(const Item& item) {
  const LineItem* line = item.kind == ItemKind::Line ? static_cast<const LineItem*>(&item) : nullptr;
  return line && !isStraight(line->geometry) ? std::fabs(line->geometry.sweep) : 0.0f;
}

// How far past its end (as a parameter) an arc reaches.
float arcForward(float sweep) {
  // A long arc grows by half of what is missing from the full circle: 270 degrees reaches 315,
  // parameter 1.167. A shorter one reaches 270 degrees in all, so 90 degrees gives 3, capped at 5.
  // Both formulas give 1.5 at 180 degrees. The sweep must be above 0.
  if (sweep > kHalfTurn) return (sweep / 2.0f + kHalfTurn) / sweep;
  return std::min(kForwardLimit, (1.5f * kHalfTurn) / sweep);
}

// How far an item reaches at its other end: nothing for a Bezier, four times
// for a line, for an arc no further than it can without closing.
float otherEndReach(const Item& item) {
  if (item.kind == ItemKind::Bezier) return 0.0f;
  const float sweep = sweepSize(item);
  if (sweep <= 0.0f) return kBackwardLimit;
  // The extension is held to half a turn and to just under the rest of the circle. An arc of 90
  // degrees would grow by 360 at four times its sweep, so it gets 180, a reach of 2.
  const float most = std::min(kHalfTurn, kFullTurn - sweep - 1e-5f);
  return sweep * kBackwardLimit > most ? most / sweep : kBackwardLimit;
}

// The parameter between from and to (six halvings) whose point lies about
// target away from the reference point.
float parameterAtReach(const CurveForm& form, Point2D reference, float from, float to, float target) {
  // The bisection also works with from above to, as for the start of b, but expects the distance
  // to grow on the way from one to the other. Over 1 to 5, a target out of reach ends at 4.9375
  // and a target of 0 at 1.0625, so touching ends still get a small overshoot.
  float near = from;
  float far = to;
  float t = 0.5f * (near + far);
  for (int i = 0; i < kHalvings; ++i) {
    t = 0.5f * (near + far);
    Point2D p;
    evalCurvePoint(form, t, p);
    if (pointDistance(p, reference) < target) {
      near = t;
    } else {
      far = t;
    }
  }
  return t;
}

// A copy of the item over [t0, t1] of its own curve.
Item* pieceOf(const Item& item, const CurveForm& form, float t0, float t1) {
  // The copy keeps the item's other properties while its curve is replaced. Its link is cleared so
  // that it does not lead into the source's list. Parameters below 0 or above 1 extend the curve,
  // and the caller owns the result.
  Item* copy = copyItem(&item);
  copy->next = nullptr;
  curvePieceToItem(form, t0, t1, *copy);
  return copy;
}

// A Bezier gets new end points and keeps its control points. Anything else is taken as a line item
// without a check, so only path items may come here; its segment is normalised after the ends have
// moved.
void setEnds(Item& item, Point2D s, Point2D e) {
  if (BezierItem* curve = asBezier(&item)) {
    curve->start = s;
    curve->end = e;
    return;
  }
  LineItem& line = static_cast<LineItem&>(item);
  line.geometry.start = s;
  line.geometry.end = e;
  normaliseLineSegment(line);
}

float chordOf(const Item& item) { return pointDistance(curveItemStart(item), curveItemEnd(item)); }

// Only the sideways offset counts. The position along the line is ignored, so a point beyond
// either end can pass too.
bool onLine(Point2D p, const SegmentGeom& line) {
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(p, line, foot, along, offset);
  return std::fabs(offset) < kTolerance;
}

}  // namespace

void segmentIntersectionChoice(const SegmentGeom& a, const SegmentGeom& b, bool aUnbounded, bool bUnbounded,
                               int mode, Point2D& out) {
  Hit hits[2];
  const int count = unboundedHits(a, b, hits);
  if (mode >= kSideModeFirst) {
    if (count <= 0) return fail();
    if (count == 1) {
      out = hits[0].point;
      return;
    }
    const bool flag = sideFlag(a, b, hits);
    const bool first = mode == kSideModeFirst ? flag : !flag;
    out = first ? hits[0].point : hits[1].point;
    return;
  }
  // Modes 0 and 1 need the hit within both ends of a bounded segment. Modes 2 and 3 suit a corner
  // where a runs into b: a is tested at its start only and b at its end only, so a may be
  // prolonged forwards and b backwards.
  const bool bothEnds = mode <= 1;
  const float lengthA = segmentSpan(a);
  const float lengthB = segmentSpan(b);
  Hit valid[2];
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    Hit h = hits[i];
    // Positions on a circle repeat, so a hit before the start of arc a is counted as one beyond
    // its end: at radius 10, -5 becomes 57.83. This is done for an unbounded a as well, because
    // the order along a decides between two hits below. Arc b is wrapped the other way, from
    // beyond its end to before its start.
    if (!isStraight(a) && h.alongA < -kTolerance) h.alongA += circumference(a);
    if (!isStraight(b) && h.alongB > lengthB + kTolerance) h.alongB -= circumference(b);
    if (!aUnbounded) {
      if (h.alongA < -kTolerance) continue;
      if (bothEnds && h.alongA > lengthA + kTolerance) continue;
    }
    if (!bUnbounded) {
      if (bothEnds && h.alongB < -kTolerance) continue;
      if (h.alongB > lengthB + kTolerance) continue;
    }
    valid[kept++] = h;
  }
  if (kept == 0) return fail();
  if (kept == 2) {
    // Even modes take the hit nearer the start of a, odd modes the farther one. With hits at 3 and
    // 7, modes 0 and 2 give 3, modes 1 and 3 give 7.
    const bool secondNearer = valid[1].alongA < valid[0].alongA;
    const bool wantNearer = mode % 2 == 0;
    out = secondNearer == wantNearer ? valid[1].point : valid[0].point;
    return;
  }
  out = valid[0].point;
}

void segmentIntersectionOrNearest(const SegmentGeom& a, const SegmentGeom& b, bool aUnbounded, bool bUnbounded,
                                  int mode, Point2D& out) {
  // The choice sets the status on failure but does not clear it on success, so the status has to
  // be blank on entry for the test that follows to mean anything.
  segmentIntersectionChoice(a, b, aUnbounded, bUnbounded, mode, out);
  if (statusBlank() || !fallbackAllowed()) return;
  // The side modes already worked on unbounded segments, so a second try would find nothing new
  // and they go straight to the nearest point.
  if (mode <= kLastMode) {
    clearStatus(engineStatus());
    segmentIntersectionChoice(a, b, true, true, mode, out);
    if (statusBlank()) return markFallback(out);
  }
  Point2D p;
  // Two lines have no nearest point. The status set by the failed choice then stays and tells the
  // caller.
  if (!nearestPointFallback(a, b, p)) return;
  clearStatus(engineStatus());
  out = p;
  markFallback(p);
}

// Here a is unbounded and b keeps its bounds. With two hits the orientation flag is returned,
// which may be 0 just as on failure, so the status tells the two apart. Side 1 picks as mode 4
// does, side 0 as mode 5.
int unboundedIntersectionSide(const SegmentGeom& a, const SegmentGeom& b, int side, Point2D& out) {
  SegmentIntersection record;
  record.segA = a;
  record.segB = b;
  record.unboundedA = 1;
  record.tolerance = kTolerance;
  const int count = intersectBoundedSegments(record);
  if (count <= 0) {
    fail();
    return 0;
  }
  if (count == 1) {
    out = record.hitA1;
    return 1;
  }
  const Hit hits[2] = {{record.hitA1, record.alongA1, record.alongB1}, {record.hitA2, record.alongA2, record.alongB2}};
  const int flag = sideFlag(a, b, hits) ? 1 : 0;
  out = side == flag ? hits[0].point : hits[1].point;
  return flag;
}

int itemIntersectionPoint(const Item& a, const Item& b, int selector, Point2D& out) {
  const ConItem* conA = a.kind == ItemKind::Con ? static_cast<const ConItem*>(&a) : nullptr;
  const ConItem* conB = b.kind == ItemKind::Con ? static_cast<const ConItem*>(&b) : nullptr;
  if (conA && conB) {
    SegmentGeom sa, sb;
    conToSegment(*conA, &sa);
    conToSegment(*conB, &sb);
    // For two construction items a selector below kNumberedHit is used directly as the mode.
    // kNumberedHit itself takes the hit nearer the start of the first item, and higher values the
    // farther one. Success returns 2 however many meeting points there are.
    const int mode = selector < kNumberedHit ? selector : (selector == kNumberedHit ? 0 : 1);
    segmentIntersectionChoice(sa, sb, true, true, mode, out);
    if (!statusBlank() && fallbackAllowed()) {
      Point2D p;
      if (nearestPointFallback(sa, sb, p)) {
        clearStatus(engineStatus());
        out = p;
        markFallback(p);
      }
    }
    return statusBlank() ? 2 : 0;
  }
  // Construction items take part as temporary lines; a construction line is
  // lengthened over the other item.
  ItemPtr tempA, tempB;
  const Item* ia = &a;
  const Item* ib = &b;
  // At most one of the items is a construction item here, so the other has a real box to lengthen
  // the line over. The temporaries belong to tempA and tempB and last until the return; the given
  // items are not changed.
  for (int k = 0; k < 2; ++k) {
    const ConItem* con = k == 0 ? conA : conB;
    if (!con) continue;
    SegmentGeom s;
    conToSegment(*con, &s);
    if (isStraight(s)) {
      BoundingBox other;
      itemBox(k == 0 ? &b : &a, &other);
      extendLineOverBox(other, s);
    }
    (k == 0 ? tempA : tempB).reset(segmentItem(s));
    (k == 0 ? ia : ib) = (k == 0 ? tempA : tempB).get();
  }
  int16_t count = 0;
  CurveHit hits[kMaxCurveHits];
  intersectCurves(*ia, *ib, kTolerance, count, hits);
  if (count <= 0) {
    fail();
    return 0;
  }
  int pick = 0;
  // A number past the last hit is held to the last one: with three hits, kNumberedHit + 5 picks
  // index 2.
  if (selector >= kNumberedHit) {
    pick = std::min(selector - kNumberedHit, count - 1);
  } else if (selector > kFirstHit) {
    pick = count - 1;
  }
  out = hits[pick].point;
  return count;
}

// Lengthens the line until it covers the projections of all four box corners, and never shortens
// it. A line from (0, 0) to (10, 0) and a box from x -5 to 30 give (-5, 0) to (30, 0), length 35.
// The length must be right on entry, and a line without direction is left as it is.
void extendLineOverBox(const BoundingBox& box, SegmentGeom& line) {
  Point2D u;
  float length = 0.0f;
  unitVectorBetween(line.start, line.end, u, length);
  if (u.x == 0.0f && u.y == 0.0f) return;
  // Kept apart because line.start may be moved before the new end is measured from the old start.
  const Point2D origin = line.start;
  float lowest = 0.0f;
  float highest = line.length;
  const Point2D corners[4] = {{box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax}, {box.xmin, box.ymax}};
  for (const Point2D& c : corners) {
    const float along = dotProduct(u, c - origin);
    lowest = std::min(lowest, along);
    highest = std::max(highest, along);
  }
  if (lowest < 0.0f) offsetPoint(origin, u, lowest, line.start);
  if (highest > line.length) offsetPoint(origin, u, highest, line.end);
  line.length = pointDistance(line.start, line.end);
}

void circleNormalTowardsLine(const SegmentGeom& arc, const SegmentGeom& line, Point2D& direction,
                             float& signedRadius) {
  const float length = pointDistance(line.start, line.end);
  // The line's direction turned a quarter clockwise. For the line (0, 0) to (10, 0) it is (0, -1);
  // a centre at (5, 8) with radius 3 gives +3 and the point (5, 5), a centre at (5, -8) gives -3
  // and (5, -5). A line too short to have a direction gets the x axis.
  direction = length < kTolerance
                  ? Point2D{1.0f, 0.0f}
                  : Point2D{(line.end.y - line.start.y) / length, (line.start.x - line.end.x) / length};
  const Point2D w = line.start - arc.centre;
  signedRadius = dotProduct(direction, w) < 0.0f ? -arc.radius : arc.radius;
}

// Joins the end of a to the start of b: both are extended over their own curves, intersected, and
// cut again at the chosen meeting point. The inputs stay as they are. Both results are set and
// owned by the caller, or both are null when an item is no path item or the extensions do not
// meet.
void extendItemsToMeet(const Item& a, const Item& b, Item** aOut, Item** bOut) {
  *aOut = nullptr;
  *bOut = nullptr;
  if (!isPathItem(&a) || !isPathItem(&b)) return;
  CurveForm formA, formB;
  itemToCurve(a, formA);
  itemToCurve(b, formB);
  const Point2D aEnd = curveItemEnd(a);
  const Point2D bStart = curveItemStart(b);
  const float target = kReachPerGap * pointDistance(aEnd, bStart);
  const float sweepA = sweepSize(a);
  const float sweepB = sweepSize(b);
  const float e = sweepA > 0.0f ? arcForward(sweepA) : parameterAtReach(formA, aEnd, 1.0f, kForwardLimit, target);
  const float g = otherEndReach(a);
  // The mirror of a's forward reach, since b grows backwards from its start: an arc of 90 degrees
  // gives 1 - 3 = -2.
  const float f =
      sweepB > 0.0f ? 1.0f - arcForward(sweepB) : parameterAtReach(formB, bStart, 0.0f, -kBackwardLimit, target);
  const float gb = otherEndReach(b);
  ItemPtr extendedA(pieceOf(a, formA, -g, e));
  ItemPtr extendedB(pieceOf(b, formB, f, 1.0f + gb));
  int16_t count = 0;
  CurveHit hits[kMaxCurveHits];
  intersectCurves(*extendedA, *extendedB, kTolerance, count, hits);
  if (count <= 0) return;
  // The square root lets the longer item weigh more without drowning the other: chords of 100 and
  // 4 weigh 10 and 2.
  const float rootA = std::sqrt(chordOf(a));
  const float rootB = std::sqrt(chordOf(b));
  int best = 0;
  float bestScore = 0.0f;
  for (int i = 0; i < count; ++i) {
    const float u = e * hits[i].t1 - 1.0f;
    const float v = (1.0f - f) * hits[i].t2 + f;
    const float score = u * u * rootA + v * v * rootB;
    if (i == 0 || score < bestScore) {
      best = i;
      bestScore = score;
    }
  }
  const CurveHit& hit = hits[best];
  // Hit parameters run from 0 to 1 over the extended piece and are mapped back to the item's own
  // curve. With g = 4 and e = 2, a hit at 5/6 gives 1, the original end of a.
  const float ta = -g + hit.t1 * (e + g);
  const float tb = f + hit.t2 * (1.0f + gb - f);
  Item* joinedA = pieceOf(a, formA, 0.0f, ta);
  Item* joinedB = pieceOf(b, formB, tb, 1.0f);
  // Both pieces get the very same corner point, and the outer ends their original values, so no
  // rounding from the curve evaluation opens a gap.
  setEnds(*joinedA, curveItemStart(a), hit.point);
  setEnds(*joinedB, hit.point, curveItemEnd(b));
  *aOut = joinedA;
  *bOut = joinedB;
}

void joinItemsAtCorner(Item** a, Item** b) {
  Item* joinedA = nullptr;
  Item* joinedB = nullptr;
  extendItemsToMeet(**a, **b, &joinedA, &joinedB);
  if (joinedA) {
    // Each replacement takes over the link of the item it stands for. Only the two pointers passed
    // in are updated; other pointers to the old items are the caller's to renew.
    joinedA->next = (*a)->next;
    joinedB->next = (*b)->next;
    freeItem(a);
    freeItem(b);
    *a = joinedA;
    *b = joinedB;
    return;
  }
  LineItem* la = asLine(*a);
  LineItem* lb = asLine(*b);
  // Lines on one another have no single meeting point. The ends are tested both ways because a
  // very short line can lie within the tolerance of a long one and still point elsewhere.
  if (la && lb && isStraight(la->geometry) && isStraight(lb->geometry) && onLine(la->geometry.start, lb->geometry) &&
      onLine(la->geometry.end, lb->geometry) && onLine(lb->geometry.start, la->geometry) &&
      onLine(lb->geometry.end, la->geometry)) {
    // Line a takes over the whole stretch and b shrinks to a point at its end, staying in its
    // list: (0, 0)-(4, 0) and (6, 0)-(10, 0) become (0, 0)-(10, 0) and a point at (10, 0).
    moveSegmentEnd(kMoveEnd, lb->geometry.end, la->geometry);
    lb->geometry = straightSegment(lb->geometry.end, lb->geometry.end);
    return;
  }
  fail();
}

// The centre is where the angle bisectors at two corners of the lines cross. Returns 1 when found;
// on 0 the centre and radius are left untouched.
int circleTangentToThreeLines(const SegmentGeom& l1, const SegmentGeom& l2, const SegmentGeom& l3, int sides,
                              Point2D& centre, float& radius) {
  Point2D u[3];
  const SegmentGeom* lines[3] = {&l1, &l2, &l3};
  for (int i = 0; i < 3; ++i) {
    float d = 0.0f;
    unitVectorBetween(lines[i]->start, lines[i]->end, u[i], d);
    if (d < kTolerance) return 0;
  }
  // The most nearly parallel pair is kept apart in the cyclic order.
  const float d = std::fabs(crossProduct(u[0], u[1]));
  const float e = std::fabs(crossProduct(u[2], u[0]));
  const float g = std::fabs(crossProduct(u[1], u[2]));
  int first = 0;
  if (d > e && g > e) {
    first = 0;
  } else if ((d > e && g <= e) || (d <= e && d >= g)) {
    first = 2;
  } else {
    first = 1;
  }
  const SegmentGeom& la = *lines[first];
  const SegmentGeom& lb = *lines[(first + 1) % 3];
  const SegmentGeom& lc = *lines[(first + 2) % 3];
  const Point2D ua = u[first], ub = u[(first + 1) % 3], uc = u[(first + 2) % 3];
  int found = 0;
  Point2D p, q;
  if (std::fabs(crossProduct(ua, ub)) < kParallel || std::fabs(crossProduct(ub, uc)) < kParallel) return 0;
  lineIntersectionFlag(lb.start, lb.end, la.start, la.end, found, p);
  if (!found) return 0;
  lineIntersectionFlag(lc.start, lc.end, lb.start, lb.end, found, q);
  if (!found) return 0;
  // The vector from one unit direction to another runs along a bisector of their lines, and
  // reversing the first gives the other bisector. The bits of sides belong to the corners la-lb
  // and lb-lc after the reordering, not to fixed input lines. For y = 0, x = 0 and y = 4, directed
  // towards +x, +y and +x, sides 1 gives centre (2, 2), sides 2 gives (-2, 2), and 0 and 3 give
  // parallel bisectors and no circle.
  const float signP = (sides & 1) ? -1.0f : 1.0f;
  const float signQ = (sides & 2) ? -1.0f : 1.0f;
  Point2D bisectorP, bisectorQ;
  float length = 0.0f;
  unitVectorBetween({signP * ua.x, signP * ua.y}, ub, bisectorP, length);
  unitVectorBetween({signQ * ub.x, signQ * ub.y}, uc, bisectorQ, length);
  if (std::fabs(crossProduct(bisectorP, bisectorQ)) < kParallel) return 0;
  Point2D c;
  lineIntersectionFlag(p, p + bisectorP, q, q + bisectorQ, found, c);
  if (!found) return 0;
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  // A point on both bisectors is equally far from all three lines, so the distance to one of them
  // is the radius.
  projectPointOnSegment(c, la, foot, along, offset);
  centre = c;
  radius = std::fabs(offset);
  return 1;
}

}  // namespace engine
