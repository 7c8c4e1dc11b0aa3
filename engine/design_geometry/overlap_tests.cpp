// Box and side-by-side tests of the overlap check (see overlap_tests.h).
#include "engine/design_geometry/overlap_tests.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/tolerances.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_matching.h"

namespace engine {

namespace {

// Slack for points that should lie on a segment or at its ends; the two lengths below single out
// short stretches of segments with different curvature.
constexpr float kSideTolerance = kPointTolerance;
constexpr float kSideShared = 0.015f;
constexpr float kSideShort = 0.02f;

bool isArc(const SegmentGeom& s) {
  return s.radius > 0.0f;
}

// Where a point falls on a segment: the value along it can lie below 0 or above the length when
// the foot is beyond an end, and callers test for that themselves.
struct Projection {
  float offset = 0.0f;  // absolute
  float along = 0.0f;
};

Projection project(Point2D p, const SegmentGeom& s) {
  Point2D foot;
  Projection r;
  projectPointOnSegment(p, s, foot, r.along, r.offset);
  r.offset = std::fabs(r.offset);
  return r;
}

Point2D middleOf(const SegmentGeom& s) {
  Point2D m;
  pointAtDistanceOnSegment(s, 0.5f * s.length, m);
  return m;
}

// The shorter of the two lies along the longer within the tolerance: its
// ends and middle project onto it closer than t.
bool shorterLiesAlong(const SegmentGeom& a, const SegmentGeom& b, float t) {
  // Three points are enough to tell a line from an arc that merely crosses it or shares its ends.
  // Only the sideways distance is tested here; the common stretch is measured later by
  // curvesSideBySide.
  const SegmentGeom& shorter = a.length < b.length ? a : b;
  const SegmentGeom& longer = a.length < b.length ? b : a;
  for (Point2D p : {shorter.start, shorter.end, middleOf(shorter)}) {
    if (project(p, longer).offset >= t) return false;
  }
  return true;
}

}  // namespace

bool boxesOverlapCheckTol(const BoundingBox& a, const BoundingBox& b) {
  const float m = overlapSettings().margin;
  return a.xmax > b.xmin - m && b.xmax + m > a.xmin && a.ymax > b.ymin - m && b.ymax + m > a.ymin;
}

bool boxesOverlapMargin(const BoundingBox& a, const BoundingBox& b, float margin) {
  return b.xmin < a.xmax + margin && a.xmin < b.xmax + margin && b.ymin < a.ymax + margin &&
         a.ymin < b.ymax + margin;
}

// Both outputs are filled even when the answer is false. The along values stay those of A's ends
// on B, also after the offsets are taken the other way round.
bool linesSideBySide(float x, SideBySideTest& test) {
  const float t = overlapSettings().tolerance;
  const SegmentGeom& a = test.a;
  const SegmentGeom& b = test.b;
  Projection p1 = project(a.start, b);
  Projection p2 = project(a.end, b);
  float o1 = p1.offset;
  float o2 = p2.offset;
  float factor = 50.0f;
  if (test.mode == 0) {
    // A long A with a slight tilt can be far off at its own ends yet close wherever B is, so B's
    // ends are measured on A instead.
    if (a.length > b.length && (o1 >= x || o2 >= x)) {
      o1 = project(b.start, a).offset;
      o2 = project(b.end, a).offset;
    }
    // The factor limits how much the two may diverge. With offsets 0.001 and 0.004 over a stretch
    // of 0.1, factor 50 asks for more than 0.15 and fails, while factor 5 asks for more than 0.015
    // and passes.
    if (o1 <= kSideTolerance && o2 <= kSideTolerance) factor = 5.0f;
  }
  test.largest = std::max(o1, o2);
  test.alongDifference = std::fabs(p1.along - p2.along);
  const float high = std::max(p1.along, p2.along);
  const float low = std::min(p1.along, p2.along);
  // The stretch must reach more than t into B at both ends, so segments that only follow one
  // another end to end do not count.
  return std::max(o1, o2) < x && high > t && low < b.length - t &&
         (high - low) > factor * std::fabs(o1 - o2) && (high - low) > kSideTolerance;
}

bool curvesSideBySide(float x, SideBySideTest& test) {
  const SegmentGeom& a = test.a;
  const SegmentGeom& b = test.b;
  // The ends of each that project onto the other give the common stretch,
  // measured along B.
  float lo = 1e30f;
  // The start values are reversed, so when no end projects onto the other segment, hi - lo is
  // hugely negative and the length test below rejects the pair.
  float hi = -1e30f;
  auto take = [&](float along) {
    lo = std::min(lo, along);
    hi = std::max(hi, along);
  };
  for (Point2D p : {a.start, a.end}) {
    Projection r = project(p, b);
    if (r.along >= -kSideTolerance && r.along <= b.length + kSideTolerance) take(r.along);
  }
  for (Point2D p : {b.start, b.end}) {
    Projection r = project(p, a);
    // The end of B is tested against A's extent, but its position is recorded along B so that all
    // values share one scale.
    if (r.along >= -kSideTolerance && r.along <= a.length + kSideTolerance) take(project(p, b).along);
  }
  if (hi - lo < kSideTolerance) return false;
  float largest = 0.0f;
  // Both ends and the middle of the common stretch are sampled, since two arcs can meet at the
  // ends and bulge apart between them. The clamp removes the slack allowed above.
  for (float along : {lo, 0.5f * (lo + hi), hi}) {
    Point2D q;
    pointAtDistanceOnSegment(b, std::clamp(along, 0.0f, b.length), q);
    largest = std::max(largest, project(q, a).offset);
  }
  test.largest = largest;
  if (largest > x) return false;
  // A straight segment counts as radius 1e10, so a line against an arc differs in radius by far
  // more than x. Such a pair needs a stretch of at least 0.015, unless B is at most 0.02 long and
  // A is longer than that.
  const float radiusDifference = std::fabs((isArc(a) ? a.radius : 1e10f) - (isArc(b) ? b.radius : 1e10f));
  if (radiusDifference > x && hi - lo < kSideShared) return b.length <= kSideShort && a.length > kSideShort;
  return true;
}

void segmentsSideBySide(uint8_t mode, const SegmentGeom& a, const SegmentGeom& b, bool* together,
                        float* gap) {
  const OverlapSettings& s = overlapSettings();
  *gap = 0.0f;
  *together = false;
  SideBySideTest test{a, b, 0.0f, 0.0f, mode};
  // A line and an arc must first pass the stricter three-point test; failing it leaves both
  // answers at false and 0.
  if (isArc(a) != isArc(b) && !shorterLiesAlong(a, b, s.tolerance)) return;
  if (isArc(a) || isArc(b)) {
    *together = curvesSideBySide(s.tolerance, test);
    if (!*together && curvesSideBySide(s.margin, test)) *gap = test.largest;
    return;
  }
  *together = linesSideBySide(s.tolerance, test);
  // The second call runs with the wider margin and overwrites the outputs in the record, which are
  // what the gap is judged on.
  if (*together || !linesSideBySide(s.margin, test)) return;
  const float d = test.largest;
  const float e = test.alongDifference;
  // A gap that is large for the shorter segment is not reported. With margin 0.01 and d = 0.008, d
  // exceeds 0.003 and 1.6 x d is 0.0128, so a segment shorter than 0.0128 gives no gap.
  if (d > 0.3f * s.margin && 1.6f * d > std::min(a.length, b.length)) return;
  if (e > d) *gap = d;
}

bool segmentMidNearSegment(const SegmentGeom& a, const SegmentGeom& b) {
  const Point2D middle = middleOf(a);
  Projection r = project(middle, b);
  float distance = r.offset;
  // Beyond B's ends the perpendicular offset would understate the distance, so the nearer end
  // point is used.
  if (r.along < -kSideTolerance || r.along > b.length + kSideTolerance)
    distance = std::min(pointDistance(middle, b.start), pointDistance(middle, b.end));
  return distance < kSideTolerance || distance < 0.25f * pointDistance(a.start, a.end);
}

namespace {

// The copy cut to run from a to b (points on it).
void cutCopy(Item& copy, Point2D a, Point2D b) {
  if (LineItem* line = asLine(&copy)) {
    line->geometry.start = a;
    line->geometry.end = b;
    normaliseSegment(line->geometry);
    return;
  }
  moveItemEnd(kMoveStart, a, copy);
  moveItemEnd(kMoveEnd, b, copy);
}

}  // namespace

void recordOverlapPiece(const Item& p, const Item& q, Point2D u, Point2D v, int kind, OverlapPieces& record) {
  // Without hints or a list nothing is copied, and the overlap count stays as it is even when both
  // items are highlighted.
  if (!record.asHints && !record.inList) {
    if (record.highlight && record.highlightStyle != 0 && record.highlightItem) {
      record.highlightItem(p, record.highlightStyle);
      record.highlightItem(q, record.highlightStyle);
    }
    return;
  }
  // At an end Q is always the source; otherwise the longer item is, and Q wins a tie.
  const Item& source = kind == kOverlapAtEnd || itemLength(&q) >= itemLength(&p) ? q : p;
  Item* copy = copyItem(&source);
  copy->next = nullptr;
  const float length = itemLength(copy);
  if (length > kSideTolerance) {
    Point2D foot;
    float alongU = 0.0f;
    float alongV = 0.0f;
    float distance = 0.0f;
    nearestPointOnItem(u, *copy, &foot, &alongU, &distance);
    nearestPointOnItem(v, *copy, &foot, &alongV, &distance);
    // The points may come in either direction; the cuts below rely on u lying before v along the
    // copy.
    if (alongV < alongU) {
      std::swap(u, v);
      std::swap(alongU, alongV);
    }
    Point2D start;
    Point2D end;
    itemEndPoints(copy, &start, &end);
    // The piece kept is the one outside the overlap. On a copy of length 10, an overlap from 0 to
    // 4 leaves 4 to 10, and one from 7 to 10 leaves 0 to 7.
    if (kind == kOverlapAtEnd) {
      if (alongU < kSideTolerance)
        cutCopy(*copy, v, end);
      else
        cutCopy(*copy, start, u);
    } else {
      cutCopy(*copy, u, v);
    }
  }
  // The copy has one owner from here on: the hint sink, the list, or nobody, in which case it is
  // freed.
  if (record.asHints) {
    if (record.hints)
      record.hints(copy);
    else
      freeItem(&copy);
  } else {
    bool known = false;
    for (const Item* i = record.list; i && !known; i = i->next)
      known = i->kind == copy->kind && itemsCoincide(*i, *copy, kSideTolerance);
    if (known) {
      freeItem(&copy);
    } else {
      appendItem(&record.list, copy);
      record.itemCount = countItems(record.list);
    }
  }
  // Dropped hints and pieces already in the list are counted too, so this can exceed itemCount.
  ++record.overlaps;
}

}  // namespace engine
