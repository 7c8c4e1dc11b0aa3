// The overlap and crossing check: entries, pair tests, tree search, report.
#include "engine/design_geometry/overlap_check.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/design_geometry/section_item_split.h"
#include "engine/drawing/bend_types.h"
#include "engine/filters/item_attributes.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/list_matching.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/text_output.h"

namespace engine {

namespace {

// The named section that holds a tree leaf (the tree's root when none is).
ItemTreeNode* leafSection(ItemTreeNode* leaf) {
  // The search starts at the leaf's parent where there is one, so that the section found is one
  // that holds the leaf.
  ItemTreeNode* section = namedAncestor(leaf->parent ? leaf->parent : leaf);
  if (!section) {
    section = leaf;
    while (section->parent) section = section->parent;
  }
  return section;
}

// Splits or marks an item of a tree leaf within the named section that holds it.
void splitLeafItem(EngineContext* workspace, ItemTreeNode* leaf, const Item* item, int mode, Point2D q,
                   Point2D r) {
  if (!leaf || !item || leaf->kind != kLeafNode) return;
  splitSectionItem(workspace, leafSection(leaf), item->number, mode, q, r);
}

constexpr float kPointTol = kPointTolerance;
constexpr float kPi = 3.14159265f;

// The tolerance applies to x and y separately, so points 0.004 apart in both directions coincide
// although they are about 0.0057 apart. The subtraction is done in double to keep small
// differences between large coordinates.
bool pointsCoincide(Point2D p, Point2D q) {
  return std::fabs(static_cast<double>(p.x) - q.x) < kPointTol &&
         std::fabs(static_cast<double>(p.y) - q.y) < kPointTol;
}

bool isArc(const SegmentGeom& s) { return !isStraight(s); }

float chord(const SegmentGeom& s) {
  return preciseDistance(s.start, s.end);
}

Point2D midOf(const SegmentGeom& s) {
  Point2D m;
  pointAtDistanceOnSegment(s, 0.5f * s.length, m);
  return m;
}

// Distance along and absolute sideways offset of p on the segment's line or circle.
struct Projection {
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
};

Projection project(Point2D p, const SegmentGeom& s) {
  Projection out;
  projectPointOnSegment(p, s, out.foot, out.along, out.offset);
  out.offset = std::fabs(out.offset);
  return out;
}

// Distance from p to the segment's nearest point (clamped to the piece).
float distanceToSegment(Point2D p, const SegmentGeom& s) {
  // Clamping keeps the foot on the piece when p projects beyond an end. The two ends are compared
  // as well, so the result is never more than the distance to the nearer end.
  const Projection pr = project(p, s);
  const float along = std::clamp(pr.along, 0.0f, s.length);
  Point2D q;
  pointAtDistanceOnSegment(s, along, q);
  return std::min({preciseDistance(p, q), preciseDistance(p, s.start), preciseDistance(p, s.end)});
}

bool sameEnds(const SegmentGeom& a, const SegmentGeom& b) {
  return (pointsCoincide(a.start, b.start) && pointsCoincide(a.end, b.end)) ||
         (pointsCoincide(a.start, b.end) && pointsCoincide(a.end, b.start));
}

bool anyEndsCoincide(const SegmentGeom& a, const SegmentGeom& b) {
  return pointsCoincide(a.start, b.start) || pointsCoincide(a.start, b.end) || pointsCoincide(a.end, b.start) ||
         pointsCoincide(a.end, b.end);
}

// A's middle within 0.005 of B, or within a quarter of A's chord.
bool midpointNearSegment(const SegmentGeom& a, const SegmentGeom& b) {
  const float d = distanceToSegment(midOf(a), b);
  return d < kPointTol || d < 0.25f * chord(a);
}

// Tells an arc from another shape drawn between the same ends. A half circle of radius 1 has its
// middle 1 away from its own chord, which is more than a quarter of the chord length 2, so it
// counts as off. Arcs of radius 0.01 or less are not tested.
bool arcMiddleOff(const SegmentGeom& x, const SegmentGeom& y) {
  return isArc(x) && x.radius > 0.01f && !midpointNearSegment(x, y);
}

// Whether the two segments lie along each other within the tolerance.
bool segmentsRunAlong(const SegmentGeom& a, const SegmentGeom& b, float& offset) {
  // Two straight segments are judged by the sideways offset of the shorter one's ends from the
  // longer one's infinite line. Pieces from 0 to 1 and from 5 to 6 on one line therefore pass with
  // offset 0; whether they share a stretch is decided later from positions along the segment.
  const float tau = overlapSettings().tolerance;
  offset = 0.0f;
  const SegmentGeom& shorter = a.length < b.length ? a : b;
  const SegmentGeom& longer = a.length < b.length ? b : a;
  if (!isArc(a) && !isArc(b)) {
    offset = std::max(project(shorter.start, longer).offset, project(shorter.end, longer).offset);
    return offset <= tau;
  }
  if (isArc(a) != isArc(b)) {
    // For a line against an arc the distances are to the piece itself, and the middle is included
    // because both ends can lie close while the arc bulges away between them.
    offset = std::max({distanceToSegment(shorter.start, longer), distanceToSegment(shorter.end, longer),
                       distanceToSegment(midOf(shorter), longer)});
    return offset <= tau;
  }
  return segmentsOverlapAlong(tau, a, b, offset);
}

// Turns s itself round; classifySegmentOverlap, which uses it, passes its own local copy of the
// first segment.
void reverseCopy(SegmentGeom& s) { reverseSegment(s); }

// Infinite-line / full-circle intersections of the two segments' carriers.
int carrierIntersections(const SegmentGeom& a, const SegmentGeom& b, Point2D out[2]) {
  auto lineCircle = [&](const SegmentGeom& line, const SegmentGeom& arc) {
    const double dx = static_cast<double>(line.end.x) - line.start.x;
    const double dy = static_cast<double>(line.end.y) - line.start.y;
    const double len = std::hypot(dx, dy);
    if (len < 1e-9) return 0;
    const double ux = dx / len, uy = dy / len;
    const double fx = static_cast<double>(line.start.x) - arc.centre.x;
    const double fy = static_cast<double>(line.start.y) - arc.centre.y;
    const double along = -(fx * ux + fy * uy);
    const double px = fx + along * ux, py = fy + along * uy;
    const double d2 = px * px + py * py;
    const double r = arc.radius;
    const double disc = r * r - d2;
    // A slightly negative value counts as a touch, because rounding can push a tangent line just
    // outside the circle. With radius 10 values down to about -0.0001 pass, and the max below then
    // makes h zero.
    if (disc < -1e-6 * r * r - 1e-9) return 0;
    const double h = std::sqrt(std::max(0.0, disc));
    if (h < 0.5 * kPointTol) {  // two hits closer than the point tolerance: a touch
      out[0] = {static_cast<float>(arc.centre.x + px), static_cast<float>(arc.centre.y + py)};
      return 1;
    }
    out[0] = {static_cast<float>(arc.centre.x + px - h * ux), static_cast<float>(arc.centre.y + py - h * uy)};
    out[1] = {static_cast<float>(arc.centre.x + px + h * ux), static_cast<float>(arc.centre.y + py + h * uy)};
    return 2;
  };
  if (!isArc(a) && !isArc(b)) {
    const double d1x = static_cast<double>(a.end.x) - a.start.x, d1y = static_cast<double>(a.end.y) - a.start.y;
    const double d2x = static_cast<double>(b.end.x) - b.start.x, d2y = static_cast<double>(b.end.y) - b.start.y;
    const double den = d1x * d2y - d1y * d2x;
    const double n1 = std::hypot(d1x, d1y), n2 = std::hypot(d2x, d2y);
    // Dividing den by both lengths gives the sine of the angle between the lines, so the limit
    // doesn't depend on how long they are. Parallel lines, including those on top of each other,
    // give no point.
    if (n1 < 1e-9 || n2 < 1e-9 || std::fabs(den) < 1e-9 * n1 * n2) return 0;
    const double t = ((static_cast<double>(b.start.x) - a.start.x) * d2y -
                      (static_cast<double>(b.start.y) - a.start.y) * d2x) /
                     den;
    out[0] = {static_cast<float>(a.start.x + t * d1x), static_cast<float>(a.start.y + t * d1y)};
    return 1;
  }
  if (!isArc(a)) return lineCircle(a, b);
  if (!isArc(b)) return lineCircle(b, a);
  const double dx = static_cast<double>(b.centre.x) - a.centre.x;
  const double dy = static_cast<double>(b.centre.y) - a.centre.y;
  const double d = std::hypot(dx, dy);
  const double r0 = a.radius, r1 = b.radius;
  // No points for circles with a common centre, too far apart, or one inside the other; the 1e-6
  // lets touching circles through despite rounding.
  if (d < 1e-9 || d > r0 + r1 + 1e-6 || d < std::fabs(r0 - r1) - 1e-6) return 0;
  // x is the distance from a's centre to the line through both hits, and h is half the distance
  // between them. Two circles of radius 5 with centres 6 apart give x = 36 / 12 = 3 and h = 4.
  const double x = (d * d + r0 * r0 - r1 * r1) / (2 * d);
  const double h = std::sqrt(std::max(0.0, r0 * r0 - x * x));
  const double mx = a.centre.x + x * dx / d, my = a.centre.y + x * dy / d;
  if (h < 0.5 * kPointTol) {
    out[0] = {static_cast<float>(mx), static_cast<float>(my)};
    return 1;
  }
  out[0] = {static_cast<float>(mx - h * dy / d), static_cast<float>(my + h * dx / d)};
  out[1] = {static_cast<float>(mx + h * dy / d), static_cast<float>(my - h * dx / d)};
  return 2;
}

// --- nearest points on items ---

struct Nearest {
  float t = 0.0f;
  Point2D point;
  float dist = 0.0f;
};

// Samples 33 parameters first, then narrows the interval between the neighbours of the best sample
// by thirds. The coarse pass is needed because a curve can come near p in several places, while
// the narrowing expects one minimum in its interval. The refined point is taken only if it is
// nearer than the best sample.
Nearest nearestOnCurve(const CurveForm& form, Point2D p) {
  constexpr int kSamples = 32;
  Nearest best;
  best.dist = 1e30f;
  int bestIndex = 0;
  for (int i = 0; i <= kSamples; ++i) {
    Point2D q;
    const float t = static_cast<float>(i) / kSamples;
    evalCurvePoint(form, t, q);
    const float d = preciseDistance(p, q);
    if (d < best.dist) {
      best = {t, q, d};
      bestIndex = i;
    }
  }
  float lo = static_cast<float>(std::max(0, bestIndex - 1)) / kSamples;
  float hi = static_cast<float>(std::min(kSamples, bestIndex + 1)) / kSamples;
  for (int k = 0; k < 40 && hi - lo > 1e-7f; ++k) {
    const float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
    Point2D q1, q2;
    evalCurvePoint(form, m1, q1);
    evalCurvePoint(form, m2, q2);
    if (preciseDistance(p, q1) < preciseDistance(p, q2)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  Point2D q;
  const float t = 0.5f * (lo + hi);
  evalCurvePoint(form, t, q);
  if (preciseDistance(p, q) < best.dist) best = {t, q, preciseDistance(p, q)};
  return best;
}

Point2D tangentAt(const CurveForm& form, float t) {
  CurveFrame frame;
  evalCurveFrame(form, t, frame);
  return frame.tangent;
}

// Items the check may change: those of the section it cleans up (both
// sides of a check of one section), never those of a placed design.
bool writable(const OverlapCheck& check, bool sideA) {
  // With two different sections orderFlag picks the side that may change: B when it is set, A when
  // it is not. testItemPair and the removal at the end of checkOverlapCrossingCore use the same
  // reading, so all three must change together.
  if (sideA) return check.includesA.empty() && (check.sameSection || !check.orderFlag);
  return check.includesB.empty() && (check.sameSection || check.orderFlag);
}

}  // namespace

// One shared instance for the whole check. The classifiers set overlapped and crossed but don't
// clear them, so the flags gather over all pairs until checkOverlapCrossingCore resets them.
OverlapSettings& overlapSettings() {
  static OverlapSettings settings;
  return settings;
}

float setOverlapTolerance(float tolerance) {
  OverlapSettings& s = overlapSettings();
  s.tolerance = tolerance;
  s.margin = tolerance + kPointTol;
  return s.margin;
}

float getOverlapTolerance() { return overlapSettings().tolerance; }

// The arrays run in parallel and both bounds count as inside. A count of 0 gives 0, so callers
// that treat an empty list as no restriction must test for that first.
int numberInRanges(int16_t number, const int16_t* lows, const int16_t* highs, int count) {
  for (int i = 0; i < count; ++i) {
    if (number >= lows[i] && number <= highs[i]) return 1;
  }
  return 0;
}

// Asks whether two segments known to be close really follow each other. Two straight ones do by
// definition here; a line and an arc that turns more than 0.2 radians don't. Otherwise one middle
// must lie within the tolerance of the other segment, or one end must fall inside it, clear of its
// ends.
bool segmentsShareGeometry(const SegmentGeom& a, const SegmentGeom& b) {
  if (!isArc(a) && !isArc(b)) return true;
  if (isArc(a) != isArc(b)) {
    const SegmentGeom& arc = isArc(a) ? a : b;
    if (std::fabs(arc.sweep) > 0.2f) return false;
  }
  const float tau = overlapSettings().tolerance;
  if (distanceToSegment(midOf(a), b) <= tau || distanceToSegment(midOf(b), a) <= tau) return true;
  auto endInside = [tau](Point2D p, const SegmentGeom& s) {
    const Projection pr = project(p, s);
    return pr.offset <= tau && pr.along > tau && pr.along < s.length - tau;
  };
  return endInside(a.start, b) || endInside(a.end, b) || endInside(b.start, a) || endInside(b.end, a);
}

// Measures the shared stretch as positions along b, from the ends of each segment that project
// onto the other. With a from 2 to 6 and b from 0 to 4 on one line, a's start gives 2 and b's end
// gives 4, so the stretch is 2 to 4 and its middle 3 is checked against a. A stretch shorter than
// 0.005 is only a touch.
bool segmentsOverlapAlong(float x, const SegmentGeom& a, const SegmentGeom& b, float& largest) {
  largest = 0.0f;
  float lo = 1e30f, hi = -1e30f;
  bool any = false;
  auto take = [&](float along, float offset) {
    lo = std::min(lo, along);
    hi = std::max(hi, along);
    largest = std::max(largest, offset);
    any = true;
  };
  for (Point2D p : {a.start, a.end}) {
    const Projection pr = project(p, b);
    if (pr.along > -kPointTol && pr.along < b.length + kPointTol) take(pr.along, pr.offset);
  }
  const Projection bs = project(b.start, a);
  if (bs.along > -kPointTol && bs.along < a.length + kPointTol) take(0.0f, bs.offset);
  const Projection be = project(b.end, a);
  if (be.along > -kPointTol && be.along < a.length + kPointTol) take(b.length, be.offset);
  if (!any || hi - lo < kPointTol) return false;
  Point2D mid;
  pointAtDistanceOnSegment(b, 0.5f * (lo + hi), mid);
  // Two arcs can be close at both ends of the stretch and bulge apart in between, so the middle
  // has to be within x too.
  const float midOffset = project(mid, a).offset;
  if (!(x >= largest && x > midOffset)) return false;
  const float ra = isArc(a) ? a.radius : 0.0f;
  const float rb = isArc(b) ? b.radius : 0.0f;
  // With clearly different radii a stretch under 0.015 is usually where the curves pass each
  // other, so it counts only if b itself is no longer than 0.02. A straight segment has radius 0
  // in this comparison.
  if (std::fabs(ra - rb) > x && hi - lo < 0.015f && a.length > 0.02f) return b.length <= 0.02f;
  return true;
}

// Describes how much of b is covered by a. Code 0 means not at all and 1 means wholly. Code 2
// means from one end, with the place being the rest of b that stays uncovered; 3 means an inner
// stretch, with the place being that stretch. The roles are not interchangeable: b is the segment
// that may later be changed.
void classifySegmentOverlap(const OverlapCheck& check, bool include, const SegmentGeom& a0, const SegmentGeom& b,
                            int& code, Point2D& placeStart, Point2D& placeEnd) {
  OverlapSettings& st = overlapSettings();
  const float tau = st.tolerance;
  SegmentGeom a = a0;
  placeStart = b.start;
  placeEnd = b.end;
  code = 0;
  const float la = a.length, lb = b.length;
  auto finish = [&]() {
    if (code > 0) st.overlapped = true;
  };
  if (la < tau || lb < tau) {
    if (!st.collect && (la < kPointTol || lb < kPointTol)) return;
    // A segment shorter than the tolerance cannot cover one that is longer, so from here on b is
    // the short one.
    if (lb >= tau) return;  // A short, B long
    const float f = la + kPointTol;
    const float g = 0.9f * lb - kPointTol;
    const Projection p1 = project(b.start, a);
    // Both ends of b must fall on a, and the stretch between their feet must be nearly as long as
    // b. That rules out a short b standing across a, whose two feet lie close together.
    const Projection p2 = project(b.end, a);
    const bool alongOk = p1.along > -kPointTol && p1.along < f && p2.along > -kPointTol && p2.along < f;
    const float u = std::fabs(p2.along - p1.along);
    if (la < tau) {
      if (sameEnds(a, b)) {
        if (!arcMiddleOff(a, b) && !arcMiddleOff(b, a)) code = 1;
      } else if (la > kPointTol && lb > kPointTol && p1.offset <= tau && p2.offset <= tau && alongOk && u > g &&
                 !arcMiddleOff(a, b) && !arcMiddleOff(b, a)) {
        // When both are short the tolerance is larger than the segments, so the offsets are also
        // held to their lengths. For two of length 0.02 the smaller offset may be 0.3 * 0.02 +
        // 0.005 = 0.011, and the two may differ by 0.2 * 0.02 + 0.005 = 0.009 when b lies fully
        // along a.
        const float small = std::min(p1.offset, p2.offset);
        if (small <= 0.3f * std::min(la, lb) + kPointTol && std::fabs(p1.offset - p2.offset) <= 0.2f * u + kPointTol) {
          code = 1;
        }
      }
    } else if (p1.offset < kPointTol && p2.offset < kPointTol && alongOk && u > g) {
      code = 1;
    }
    finish();
    return;
  }
  float runOffset = 0.0f;
  if (!segmentsRunAlong(a, b, runOffset)) return;
  const float r = (isArc(a) && isArc(b)) ? std::min(a.radius, b.radius) / std::max(a.radius, b.radius) : 1.0f;
  Projection pf = project(a.start, b);
  Projection pe = project(a.end, b);
  // Segments meeting at a common end are near each other there in any case, so the allowed offset
  // drops to a tenth of the shorter one plus 0.005. With lengths 1 and 0.2 that is 0.025, and
  // lines that fan out farther than this are left alone.
  if (pf.offset <= tau && pe.offset <= tau && anyEndsCoincide(a, b)) {
    const float bb = 0.1f * std::min(la, lb) + kPointTol;
    if (std::max(pf.offset, pe.offset) > bb) return;
    auto nearAEnd = [&](Point2D p) {
      return preciseDistance(p, a.start) <= bb || preciseDistance(p, a.end) <= bb;
    };
    // Both ends of b can match those of a while the paths between them differ, as with an arc and
    // its chord; such pairs are not overlaps.
    if (nearAEnd(b.start) && nearAEnd(b.end) && !segmentsShareGeometry(a, b)) return;
  }
  if (isArc(a) && isArc(b)) {
    // Both arcs must turn the same way before positions are compared, so a is turned round and its
    // ends are projected again. Later uses of a.start and a.end refer to the turned copy.
    if ((a.sweep > 0.0f) != (b.sweep > 0.0f)) {
      reverseCopy(a);
      pf = project(a.start, b);
      pe = project(a.end, b);
    }
    const bool closes = pointsCoincide(a.start, a.end);
    // A full circle starts and ends at one point, so its two positions on b say nothing about its
    // extent. As the two arcs already run along each other, b is covered whole.
    if (closes && std::fabs(a.sweep) > kPi) {
      code = 1;
      finish();
      return;
    }
    // Take a circle of circumference 10, b of length 6 and a of length 3, with a's ends at 9 and
    // 2. They are 7 apart instead of 3. Moving the start to 2 - 3 = -1 leaves b by 1, while moving
    // the end to 9 + 3 = 12 leaves it by 6, so the start moves.
    if (std::fabs(std::fabs(pe.along - pf.along) - la) > 2.0f * tau &&
        (std::fabs(a.sweep) > 1.5f || std::fabs(b.sweep) > 1.5f || closes)) {
      // The distances wrapped around the circle: make the stretch contiguous.
      const float movedF = pe.along - la;
      const float movedE = pf.along + la;
      if (std::fabs(movedF - std::clamp(movedF, 0.0f, lb)) < std::fabs(movedE - std::clamp(movedE, 0.0f, lb))) {
        pf.along = movedF;
      } else {
        pe.along = movedE;
      }
    }
  }
  // Positions within the tolerance of b's ends count as reaching them. The radius ratio shortens b
  // for arcs of different size: with radii 9 and 10, length 5 and tolerance 0.1, h is 0.9 * 5 -
  // 0.1 = 4.4.
  const float h = r * lb - tau;
  const float fPos = pf.along, ePos = pe.along;
  // The places use a's own ends when a has the longer chord, and otherwise the feet of those ends
  // on b.
  const bool aLonger = chord(a) > chord(b) + kPointTol;
  const Point2D aStart = aLonger ? a.start : pf.foot;
  const Point2D aEnd = aLonger ? a.end : pe.foot;
  auto inside = [&](float v) { return v >= tau && v <= h; };
  // Both orders are tested because a may run against b. An arc b that only lies near a is let off.
  // With include set, so is a b longer than a by more than the limit.
  if ((fPos < tau && ePos > h) || (fPos > h && ePos < tau)) {
    code = 1;
    if (isArc(b) && !segmentsShareGeometry(a, b)) code = 0;
    const float limit = check.sameSection ? tau : kPointTol;
    if (include && lb > la + limit) code = 0;
  } else if ((fPos < tau && ePos < tau) || (fPos > h && ePos > h)) {
    code = 0;
  } else if (fPos < tau && inside(ePos)) {
    code = 2;
    placeStart = aEnd;
    placeEnd = b.end;
    // On an arc b the uncovered part can lie before a's start instead of after its end. A negative
    // position of b's start along a shows this, and the place is then taken from there.
    if (isArc(b) && project(b.start, a).along < 0.0f) {
      placeStart = b.start;
      placeEnd = aStart;
    }
  } else if (fPos > h && inside(ePos)) {
    code = 2;
    placeStart = b.start;
    placeEnd = aEnd;
  } else if (inside(fPos) && ePos > h) {
    code = 2;
    placeStart = b.start;
    placeEnd = aStart;
  } else if (inside(fPos) && ePos < tau) {
    code = 2;
    placeStart = aStart;
    placeEnd = b.end;
  } else if (inside(fPos) && inside(ePos)) {
    code = 3;
    if (fPos < ePos) {
      placeStart = aStart;
      placeEnd = aEnd;
    } else {
      placeStart = aEnd;
      placeEnd = aStart;
    }
  }
  finish();
}

// A crossing is looked for only when there is no overlap. It is returned as code 3 with both
// points equal, whereas an inner stretch uses code 3 with two separate points, so callers must
// tell the two apart.
void overlapOrCross(const OverlapCheck& check, const SegmentGeom& a, const SegmentGeom& b, bool inclusive, int& code,
                    Point2D& p1, Point2D& p2) {
  classifySegmentOverlap(check, false, a, b, code, p1, p2);
  if (code > 0) return;
  const float tau = overlapSettings().tolerance;
  Point2D hits[2];
  int n = carrierIntersections(a, b, hits);
  // A single hit on an arc is a touch and not a crossing. For two straight lines a single hit is
  // the normal case and stays.
  if ((isArc(a) || isArc(b)) && n == 1) n = 0;
  for (int i = 0; i < n; ++i) {
    const float alongA = project(hits[i], a).along;
    const float alongB = project(hits[i], b).along;
    // With inclusive set, a may end on b and still cross it. On b the hit must lie at least the
    // tolerance inside both ends, because b would be divided there.
    const bool inA = inclusive ? (alongA >= -tau && alongA <= a.length + tau) : (alongA >= tau && alongA <= a.length - tau);
    const bool inB = alongB >= tau && alongB <= b.length - tau;
    if (!inA || !inB) continue;
    code = 3;
    p1 = p2 = hits[i];
    overlapSettings().crossed = true;
    return;
  }
}

// Compares two items as curves, taking the shorter as q and testing how much of it lies on the
// longer r. The places therefore describe q, which may be either argument; firstIsShorter tells
// the caller which.
void classifyCurveOverlap(EngineContext* workspace, const OverlapCheck& check, Item* a, Item* b,
                          const ItemTreeNode* nodeA, const ItemTreeNode* nodeB, int& code, Point2D& placeStart,
                          Point2D& placeEnd, bool& firstIsShorter) {
  OverlapSettings& st = overlapSettings();
  const float tau = st.tolerance;
  code = 0;
  firstIsShorter = false;
  placeStart = placeEnd = curveItemStart(*a);
  if (a->typeCode == st.excludedType || b->typeCode == st.excludedType) return;
  const float la = itemLength(a), lb = itemLength(b);
  bool aFirst = la < lb;
  // Equal lengths leave the choice open, so the item with fewer other items ending at its ends
  // becomes q and is the one to change. If that ties too, a is taken unless b alone is a Bezier.
  if (std::fabs(la - lb) < kPointTol) {
    int countA = 0, countB = 0;
    const ItemTreeNode* section = check.cursorA.section;
    overlapTieCounts(section, &check.filter, *a, *b, countA, countB);
    if (countA != countB) {
      aFirst = countA < countB;
    } else {
      aFirst = a->kind == ItemKind::Bezier || b->kind != ItemKind::Bezier;
    }
  }
  firstIsShorter = aFirst;
  Item* q = aFirst ? a : b;
  Item* r = aFirst ? b : a;
  const float lq = aFirst ? la : lb;
  const float lr = aFirst ? lb : la;
  CurveForm fq, fr;
  itemToCurve(*q, fq);
  itemToCurve(*r, fr);
  auto finish = [&]() {
    if (code > 0) st.overlapped = true;
  };
  // An item this short has no usable direction or extent, so it is treated as a point and counts
  // as covered when its start lies near r.
  if (lq < kPointTol) {
    if (nearestOnCurve(fr, curveItemStart(*q)).dist < tau) code = 1;
    finish();
    return;
  }
  auto qPoint = [&](float t) {
    Point2D p;
    evalCurvePoint(fq, t, p);
    return p;
  };
  auto onR = [&](float t) { return nearestOnCurve(fr, qPoint(t)).dist < tau; };
  // The longest run of consecutive samples on R.
  int bestFirst = -1, bestLast = -1, runFirst = -1;
  for (int i = 0; i <= 10; ++i) {
    if (onR(0.1f * i)) {
      if (runFirst < 0) runFirst = i;
      // A later run must be strictly longer to replace the best one. If samples 0 to 1 and 4 to 8
      // lie on r, the run 4 to 8 is kept and starts with the parameters 0.4 and 0.8.
      if (bestFirst < 0 || i - runFirst > bestLast - bestFirst) {
        bestFirst = runFirst;
        bestLast = i;
      }
    } else {
      runFirst = -1;
    }
  }
  if (bestFirst < 0) return;
  float c = 0.1f * bestFirst, e = 0.1f * bestLast;
  // Run ends refined by halving steps.
  float step = 0.05f;
  // The ends only move outwards, and only to points that still lie on r. The steps 0.05, 0.025 and
  // so on add up to just under 0.1, so an end stops short of the next sample, which is already
  // known to be off r.
  for (int k = 0; k < 24 && step > 1e-5f; ++k, step *= 0.5f) {
    const float pc = std::max(0.0f, c - step);
    const float pe = std::min(1.0f, e + step);
    if (pc < c && onR(pc)) c = pc;
    if (pe > e && onR(pe)) e = pe;
  }
  Nearest nc = nearestOnCurve(fr, qPoint(c));
  Nearest ne = nearestOnCurve(fr, qPoint(e));
  // A run end beyond R's end is pulled back onto it.
  auto pullBack = [&](float& t, Nearest& n) {
    if (n.t <= 0.0f || n.t >= 1.0f) {
      Point2D end;
      evalCurvePoint(fr, n.t <= 0.0f ? 0.0f : 1.0f, end);
      t = nearestOnCurve(fq, end).t;
      n = nearestOnCurve(fr, qPoint(t));
    }
  };
  if (c > 0.0f) pullBack(c, nc);
  if (e < 1.0f) pullBack(e, ne);
  // The parameter difference times r's length stands in for the shared length; up to 0.005 it is
  // taken as a touch.
  const float extent = std::fabs(ne.t - nc.t) * lr;
  if (extent <= kPointTol) return;
  // Curves that merely cross also stay within the tolerance for a short way. A run below 30
  // tolerances, which is 1.5 for a tolerance of 0.05, must therefore have tangents within about
  // 2.8 degrees at both ends. The absolute value lets the curves run in opposite directions.
  if (extent < 30.0f * tau) {
    for (auto [tq, tr] : {std::pair{c, nc.t}, std::pair{e, ne.t}}) {
      const Point2D u = tangentAt(fq, tq), v = tangentAt(fr, tr);
      if (std::fabs(dot(u, v)) < 0.9988f) return;
    }
  }
  const Point2D runStart = qPoint(c), runEnd = qPoint(e);
  const Point2D qs = curveItemStart(*q), qe = curveItemEnd(*q);
  // An end of q counts as reached by parameter, by lying within 0.005 of the run's end, or by
  // being nearer to it than the run's end is to r. The last avoids leaving a leftover piece
  // smaller than the error of the match.
  const bool reachesStart =
      c <= 0.0002f || preciseDistance(qs, runStart) < kPointTol || preciseDistance(qs, runStart) < nc.dist;
  const bool reachesEnd =
      e >= 0.9998f || preciseDistance(qe, runEnd) < kPointTol || preciseDistance(qe, runEnd) < ne.dist;
  (void)lq;
  if (reachesStart && reachesEnd) {
    code = 1;
    const ItemTreeNode* qNode = aFirst ? nodeA : nodeB;
    // A covered q is marked here and not in recordPlace, so testItemPair records code 1 without
    // changing anything more. The caller passes a null node for a side that must not change, which
    // is what allows the cast.
    if (st.collect && !check.doNotCollect && qNode && q->typeCode != st.excludedType) {
      ItemTreeNode* leaf = const_cast<ItemTreeNode*>(qNode);
      splitLeafItem(workspace, leaf, q, 1, qs, qe);
    }
  } else if (!reachesStart && !reachesEnd) {
    code = 3;
    placeStart = runStart;
    placeEnd = runEnd;
  } else if (reachesStart) {
    code = 2;
    placeStart = runEnd;
    placeEnd = qe;
  } else {
    code = 2;
    placeStart = qs;
    placeEnd = runStart;
  }
  finish();
}

namespace {

bool endsAt(const Item& item, Point2D p) {
  return pointsCoincide(curveItemStart(item), p) || pointsCoincide(curveItemEnd(item), p);
}

// Counts how many other items end at p, leaving out subtrees and items whose boxes don't reach it.
// Items that coincide with a or b are skipped so that duplicates of the pair don't count as
// neighbours, and an item with both ends at p counts once. Placed designs are not entered.
void countEndsAt(const ItemTreeNode* node, const ItemFilter* filter, const Item& a, const Item& b, Point2D p,
                 int& count) {
  if (!node) return;
  const BoundingBox& box = node->box;
  if (p.x < box.xmin - kPointTol || p.x > box.xmax + kPointTol || p.y < box.ymin - kPointTol ||
      p.y > box.ymax + kPointTol) {
    return;
  }
  if (node->kind == kLeafNode) {
    for (int i = 0; i < leafCount(node); ++i) {
      const Item* item = leafItem(node, i);
      if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) continue;
      if (node->count > 1) {
        const BoundingBox own = leafItemBox(node, i);
        if (p.x < own.xmin - kPointTol || p.x > own.xmax + kPointTol || p.y < own.ymin - kPointTol ||
            p.y > own.ymax + kPointTol)
          continue;
      }
      if (filter && !itemPassesFilter(nullptr, filter, item)) continue;
      if (itemsCoincide(*item, a, kPointTol) || itemsCoincide(*item, b, kPointTol)) continue;
      if (endsAt(*item, p)) ++count;
    }
    return;
  }
  if (node->kind == kExternalNode) return;
  countEndsAt(node->first, filter, a, b, p, count);
  countEndsAt(node->second, filter, a, b, p, count);
}

}  // namespace

void overlapTieCounts(const ItemTreeNode* section, const ItemFilter* filter, const Item& a, const Item& b,
                      int& countA, int& countB) {
  countA = countB = 0;
  const Point2D as = curveItemStart(a), ae = curveItemEnd(a);
  const Point2D bs = curveItemStart(b), be = curveItemEnd(b);
  // Items with the same ends have the same neighbours, so both counts stay 0 and the tree walk is
  // saved.
  if ((pointsCoincide(as, bs) && pointsCoincide(ae, be)) || (pointsCoincide(as, be) && pointsCoincide(ae, bs))) return;
  countEndsAt(section, filter, a, b, as, countA);
  countEndsAt(section, filter, a, b, ae, countA);
  countEndsAt(section, filter, a, b, bs, countB);
  countEndsAt(section, filter, a, b, be, countB);
}

namespace {

const ItemTreeNode* designRoot(const ItemTreeNode* include) {
  if (!include || !include->record || !include->record->ref) return nullptr;
  const EngineContext* ws = include->record->ref->workspace;
  return ws ? ws->root : nullptr;
}

}  // namespace

// Detects one design placed twice in the same position, where each line would otherwise be
// reported as lying on its own double. The placement is the one between the two sides, so near
// identity means they lie on each other.
void samePlacementTest(const ItemTreeNode* node, const ItemTreeNode* root, const Transform2D& placement, bool& flag,
                       OverlapCheck& check) {
  const float tau = overlapSettings().tolerance;
  const bool identity = std::fabs(placement.ox) <= tau && std::fabs(placement.oy) <= tau &&
                        std::fabs(placement.a - 1.0f) <= 1e-5f && std::fabs(placement.d - 1.0f) <= 1e-5f &&
                        std::fabs(placement.b) <= 1e-5f;
  if (!identity) return;
  const ItemTreeNode* otherA = check.includesA.empty() ? nullptr : check.includesA.back();
  const ItemTreeNode* otherB = check.includesB.empty() ? nullptr : check.includesB.back();
  // The caller has already put node on its own side's stack, so the last include that isn't node
  // belongs to the other side.
  const ItemTreeNode* other = otherA == node ? otherB : otherA;
  if (!other || other == node) return;
  if (root && designRoot(other) == root) {
    check.samePosition = true;
    flag = true;
  }
}

namespace {

struct MarkedItem {
  ItemTreeNode* section;
  int depth;
  int16_t number;
};

// Notes the section and number of each marked item rather than a pointer, because deleting one
// item may move the others in the tree. The depth grows only at named sections, and the starting
// section counts as depth 0.
void collectMarked(ItemTreeNode* node, ItemTreeNode* section, int depth, int16_t type, std::vector<MarkedItem>& out) {
  if (!node) return;
  if (node->kind == kLeafNode) {
    forEachLeafItem(node, [&](const Item* item) {
      if ((item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) && item->typeCode == type)
        out.push_back({section, depth, item->number});
    });
    return;
  }
  if (node->kind == kExternalNode) return;
  if (node->record && node != section) {
    section = node;
    ++depth;
  }
  collectMarked(node->first, section, depth, type, out);
  collectMarked(node->second, section, depth, type, out);
}

}  // namespace

void removeMarkedDuplicates(ItemTreeNode* section) {
  if (!section) return;
  std::vector<MarkedItem> marked;
  collectMarked(section, section, 0, kDealtWithLineType, marked);
  // Items in the deepest sections go first, so the inner sections are dealt with before those that
  // hold them. Within one depth the tree order is kept.
  std::stable_sort(marked.begin(), marked.end(),
                   [](const MarkedItem& x, const MarkedItem& y) { return x.depth > y.depth; });
  for (const MarkedItem& m : marked) {
    if (m.section == section && section->kind == kLeafNode) {
      // A section that is a single leaf cannot lose its node: it is emptied.
      clearItemNode(section);
      resetBox(&section->box);
      continue;
    }
    deleteItemByNumber(m.section, m.number);
  }
}

// --- the search ---

namespace {

struct Search {
  OverlapCheck* check = nullptr;
  EngineContext* workspace = nullptr;
  // A split that changes the tree's shape waits until the search has
  // stopped; the search then runs again.
  bool restart = false;
  // An item's split, by its section and number: the splits made before it
  // may move items between leaves.
  struct PendingSplit {
    ItemTreeNode* section;
    int16_t number;
    Point2D q;
    Point2D r;
  };
  std::vector<PendingSplit> splits;
};

float smallerDimension(const BoundingBox& b) { return std::min(b.xmax - b.xmin, b.ymax - b.ymin); }

bool isGroup(const ItemTreeNode* n) { return n->kind != kLeafNode; }

// An item of a leaf as the search meets it.
struct LeafEntry {
  ItemTreeNode* leaf = nullptr;
  Item* item = nullptr;
};

// All four corners are transformed because a turned box can have its extremes at any of them. The
// result encloses the turned box and can be larger than its content, so it may let a pair through
// but doesn't drop one.
BoundingBox transformedBox(const BoundingBox& box, const Transform2D& t) {
  BoundingBox out;
  resetBox(&out);
  for (Point2D p : {Point2D{box.xmin, box.ymin}, Point2D{box.xmax, box.ymin}, Point2D{box.xmin, box.ymax},
                    Point2D{box.xmax, box.ymax}}) {
    Point2D q;
    transformPoint(p, t, q);
    addPointToBox(q, &out);
  }
  return out;
}

bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float margin) {
  return b.xmin < a.xmax + margin && a.xmin < b.xmax + margin && b.ymin < a.ymax + margin && a.ymin < b.ymax + margin;
}

// Orders q and r along the item and applies the change to it.
void applyToLeaf(Search& s, const LeafEntry& entry, int mode, Point2D q, Point2D r) {
  Item* item = entry.item;
  // An item already marked is left alone, since a later pair may reach it again in the same
  // search.
  if (!item || item->typeCode == kDealtWithLineType) return;
  CurveForm form;
  itemToCurve(*item, form);
  const Nearest nq = nearestOnCurve(form, q);
  const Nearest nr = nearestOnCurve(form, r);
  // The places come from the other item's direction or from feet on it, so they are put in the
  // order in which this item runs before it is split.
  if (nq.t > nr.t) std::swap(q, r);
  // Setting restart makes testLeafPair and searchPairs stop, so no leaf or item pointer is used
  // after the tree has changed shape. The core applies the waiting splits and searches again.
  if (mode == 3) {
    s.restart = true;
    s.splits.push_back({leafSection(entry.leaf), item->number, q, r});
    return;
  }
  splitLeafItem(s.workspace, entry.leaf, item, mode, q, r);
}

// Records a found place and, while collecting, changes the second item.
void recordPlace(Search& s, int code, Point2D p1, Point2D p2, const LeafEntry& secondLeaf, bool secondIsA,
                 const LeafEntry& firstLeaf, bool firstIsA, const Transform2D* t, bool crossing) {
  OverlapCheck& check = *s.check;
  // The place is stored before the tests below, so a check that changes nothing still returns its
  // findings.
  check.places.push_back({p1, p2, code});
  ++check.resultCount;
  const OverlapSettings& st = overlapSettings();
  if (!st.collect || check.doNotCollect) return;
  // Places are in side A's coordinates. An item of side B is stored in its own, so the points are
  // taken back through t before it is split.
  auto local = [&](Point2D p, bool sideA) {
    if (sideA || !t) return p;
    Point2D out;
    untransformPoint(p, *t, out);
    return out;
  };
  auto act = [&](const LeafEntry& leaf, bool sideA) {
    if (!writable(check, sideA)) return;
    const Point2D q = local(p1, sideA), r = local(p2, sideA);
    // Code 1 marks the covered item, code 2 is applied with the uncovered rest as its place, and
    // code 3 splits the item at the inner stretch or crossing.
    const int mode = code == 1 ? 1 : code == 2 ? 0 : 3;
    applyToLeaf(s, leaf, mode, q, r);
  };
  if (crossing) {
    // Both items of one section are split at the crossing; of two sections,
    // the one being cleaned up.
    act(secondLeaf, secondIsA);
    if (check.sameSection) act(firstLeaf, firstIsA);
    return;
  }
  act(secondLeaf, secondIsA);
}

bool sectionAccepted(const Search& s, const ItemTreeNode* node, int depth, bool sideA) {
  const OverlapCheck& check = *s.check;
  const SectionRecord* rec = node->record;
  if (!rec) return true;
  const int16_t cls = rec->sectionClass;
  if (cls >= 1000 && cls <= 1999 && rec->marginMode > 0) return false;
  if (check.skipSpecialClasses && (cls == 11 || cls == 99 || cls == 991)) return false;
  const std::vector<int16_t>& parts = sideA ? check.partItemsA : check.partItemsB;
  if (!parts.empty() && std::find(parts.begin(), parts.end(), node->firstNumber) == parts.end()) return false;
  // The ranges apply to sections directly below the start. In a check of one section against
  // itself they limit side A only, so the chosen sections are still compared with all the others.
  if (depth == 1 && !check.rangeLows.empty() && (!check.sameSection || sideA)) {
    if (!numberInRanges(node->firstNumber, check.rangeLows.data(), check.rangeHighs.data(),
                        static_cast<int>(check.rangeLows.size()))) {
      return false;
    }
  }
  return true;
}

// The part sections of a canvas at depths 2 and 3 of its root: only the
// selected part, else the active parts (of a workspace with parts) or the
// parts of type 1 (of one without, on the second section's side only).
bool partAccepted(const Search& s, const ItemTreeNode* node, int depth, bool sideA) {
  const OverlapCheck& check = *s.check;
  EngineContext* ws = s.workspace;
  // This can only narrow a search whose second section is the workspace's root; sections at other
  // depths, or whose name doesn't begin with P, pass.
  if ((depth != 2 && depth != 3) || !ws || !node->record || check.cursorB.section != ws->root) return true;
  if (node->record->name[0] != 'P') return true;
  int current = 0;
  const bool hasParts = readPartCount(ws, current) > 0;
  if (sideA && check.selectedPart <= 0 && !hasParts) return true;
  const int n = sectionPartNumber(node, depth);
  if (n <= 0) return true;
  if (check.selectedPart > 0) return n == check.selectedPart;
  if (hasParts) return partInActiveSet(ws, n);
  return sideA || getPartType(ws, n) == 1;
}

// Pairs with a Bezier are compared only with bezierOnly set, in mode 0 and without a transform,
// and then pairs of two lines are left out. In the other cases only pairs of Line items, straight
// or arc, go on.
bool pairKinds(const OverlapCheck& check, const Item* x, const Item* y, bool transformed) {
  const bool xb = x->kind == ItemKind::Bezier, yb = y->kind == ItemKind::Bezier;
  const bool xl = x->kind == ItemKind::Line, yl = y->kind == ItemKind::Line;
  if (check.bezierOnly && !transformed && overlapSettings().testMode == 0) {
    return (xb && yb) || (xb && yl) || (xl && yb);
  }
  return xl && yl;
}

// Bends lie on top of the lines of the board they bend only by design: a
// pair goes on when either item folds (267, 269) or neither is a bend; a
// cutting bend is never tested against a plain line, and two cutting bends
// only when they start the same way round and bend by the same angle.
bool bendsAllowPair(EngineContext* workspace, const Item* itemA, const Item* itemB) {
  float angleA = 0.0f, angleB = 0.0f;
  const int16_t bendA = getBendType(workspace, itemA, &angleA, nullptr);
  const int16_t bendB = getBendType(workspace, itemB, &angleB, nullptr);
  if (isFoldingBend(bendB) || isFoldingBend(bendA) || (bendA <= 0 && bendB <= 0)) return true;
  if (bendA <= 0 || bendB <= 0) return false;
  const float turn = pathTangentAngle(*itemA, 0.0f) - pathTangentAngle(*itemB, 0.0f);
  // A negative cosine means that the start directions are more than a right angle apart. Using the
  // cosine spares having to bring the angle difference into one turn.
  if (std::cos(turn) < 0.0f) return false;
  return std::fabs(angleA - angleB) <= 0.017463291f;
}

bool itemInWindow(const Item* item, const BoundingBox& window) {
  BoundingBox box;
  itemBox(item, &box);
  return boxesMeet(box, window, overlapSettings().margin);
}

void testItemPair(Search& s, const LeafEntry& nodeB, const LeafEntry& nodeA, const Transform2D* t) {
  OverlapCheck& check = *s.check;
  const OverlapSettings& st = overlapSettings();
  Item* itemB = nodeB.item;
  Item* itemA = nodeA.item;
  if (!itemA || !itemB) return;
  if (!pairKinds(check, itemB, itemA, t != nullptr)) return;
  if (!itemPassesFilter(s.workspace, &check.filter, itemB) || !itemPassesFilter(s.workspace, &check.filter, itemA)) {
    return;
  }
  if (check.hasWindow && !itemInWindow(itemA, check.window) && !itemInWindow(itemB, check.window)) return;
  if (itemA == itemB && !t) return;
  if (!t && !bendsAllowPair(s.workspace, itemA, itemB)) return;
  // When a section is checked against itself a pair can turn up in both orders. As soon as one
  // item is marked it has the excluded type and the second meeting ends here, so two duplicates
  // don't both get removed.
  if (itemA->typeCode == st.excludedType || itemB->typeCode == st.excludedType) return;
  // Which item goes first: the second is the one reported on and changed.
  bool aFirst;
  if (!check.sameSection) {
    // The second item is the one that changes. Between two sections it comes from the side being
    // cleaned up. Within one, the lower type code is kept, then the longer item, then the one with
    // more neighbours; a full tie changes the item from side A.
    aFirst = check.orderFlag;
  } else if (itemA->typeCode != itemB->typeCode) {
    aFirst = itemA->typeCode < itemB->typeCode;
  } else if (check.orderOption) {
    aFirst = false;
  } else {
    const float la = itemLength(itemA), lb = itemLength(itemB);
    if (std::fabs(la - lb) > kPointTol) {
      aFirst = la > lb;
    } else {
      int countA = 0, countB = 0;
      overlapTieCounts(check.cursorA.section, &check.filter, *itemA, *itemB, countA, countB);
      aFirst = countA > countB;
    }
  }
  const LeafEntry& firstLeaf = aFirst ? nodeA : nodeB;
  const LeafEntry& secondLeaf = aFirst ? nodeB : nodeA;
  Item* first = firstLeaf.item;
  Item* second = secondLeaf.item;
  int code = 0;
  Point2D p1, p2;
  if (first->kind == ItemKind::Bezier || second->kind == ItemKind::Bezier) {
    bool firstShorter = false;
    const ItemTreeNode* writeFirst = writable(check, aFirst) && !(t && !aFirst) ? firstLeaf.leaf : nullptr;
    const ItemTreeNode* writeSecond = writable(check, !aFirst) && !(t && aFirst) ? secondLeaf.leaf : nullptr;
    classifyCurveOverlap(s.workspace, check, first, second, writeFirst, writeSecond, code, p1, p2, firstShorter);
    if (code > 0) {
      const LeafEntry& q = firstShorter ? firstLeaf : secondLeaf;
      const LeafEntry& r = firstShorter ? secondLeaf : firstLeaf;
      const bool qIsA = firstShorter ? aFirst : !aFirst;
      // A covered curve was already marked during classification. Here it is only counted, and
      // both stored points are the start of the first item.
      if (code == 1) {
        check.places.push_back({p1, p2, code});
        ++check.resultCount;
      } else {
        recordPlace(s, code, p1, p2, q, qIsA, r, !qIsA, t, false);
      }
    }
    return;
  }
  SegmentGeom sFirst = asLine(first)->geometry;
  SegmentGeom sSecond = asLine(second)->geometry;
  // Only B's segment is moved, so the comparison and the places are in A's coordinates. It is a
  // local copy; the stored item keeps its geometry.
  if (t) transformSegment(*t, aFirst ? sSecond : sFirst);
  bool crossing = false;
  if (st.testMode == 1) {
    overlapOrCross(check, sFirst, sSecond, false, code, p1, p2);
    // The crossed flag may still be set from an earlier pair, so equal points are required as well
    // before code 3 is taken as a crossing.
    crossing = code == 3 && st.crossed && p1.x == p2.x && p1.y == p2.y;
  } else {
    classifySegmentOverlap(check, false, sFirst, sSecond, code, p1, p2);
    if (code == 0) {
      overlapOrCross(check, sFirst, sSecond, false, code, p1, p2);
      // The classification just before gave 0 for the same two segments, so a code 3 here can only
      // come from a crossing.
      crossing = code == 3;
    }
  }
  if (code > 0) recordPlace(s, code, p1, p2, secondLeaf, !aFirst, firstLeaf, aFirst, t, crossing);
}

// The pairs of items of two leaves: each pair whose boxes meet (as two
// leaves' boxes must) is tested.
void testLeafPair(Search& s, ItemTreeNode* leafB, ItemTreeNode* leafA, const Transform2D* t) {
  const OverlapCheck& check = *s.check;
  const float margin = overlapSettings().margin;
  // For two leaves of one item each the leaf boxes are the item boxes, which searchPairs has
  // already compared, so the tests are not repeated.
  const bool single = leafB->count == 1 && leafA->count == 1;
  for (int i = 0; i < leafCount(leafB) && !s.restart; ++i) {
    BoundingBox boxB = leafItemBox(leafB, i);
    if (!single) {
      if (isBoxEmpty(boxB)) continue;
      if (t) boxB = transformedBox(boxB, *t);
      if (check.hasWindow && !boxesMeet(boxB, check.window, margin)) continue;
    }
    for (int j = 0; j < leafCount(leafA) && !s.restart; ++j) {
      if (check.resultCount >= check.resultLimit) return;
      if (!single) {
        const BoundingBox boxA = leafItemBox(leafA, j);
        if (isBoxEmpty(boxA) || !boxesMeet(boxB, boxA, margin)) continue;
        if (check.hasWindow && !boxesMeet(boxA, check.window, margin)) continue;
      }
      testItemPair(s, LeafEntry{leafB, leafItem(leafB, i)}, LeafEntry{leafA, leafItem(leafA, j)}, t);
    }
  }
}

// Descends both trees together and drops a pair of nodes as soon as their boxes are farther apart
// than the margin. One side is opened at a time until both are leaves. t takes B's coordinates to
// A's, and null means that both share the same ones.
void searchPairs(Search& s, ItemTreeNode* nodeB, ItemTreeNode* nodeA, int depthB, int depthA, const Transform2D* t) {
  OverlapCheck& check = *s.check;
  if (!nodeB || !nodeA || s.restart) return;
  if (isBoxEmpty(nodeB->box) || isBoxEmpty(nodeA->box)) return;
  const float margin = overlapSettings().margin;
  const BoundingBox boxB = t ? transformedBox(nodeB->box, *t) : nodeB->box;
  if (!boxesMeet(boxB, nodeA->box, margin)) return;
  if (check.hasWindow && (!boxesMeet(boxB, check.window, margin) || !boxesMeet(nodeA->box, check.window, margin))) {
    return;
  }
  if (check.resultCount >= check.resultLimit) return;
  bool splitB;
  if (!isGroup(nodeB) && !isGroup(nodeA)) {
    testLeafPair(s, nodeB, nodeA, t);
    return;
  }
  if (isGroup(nodeB) && !isGroup(nodeA)) {
    splitB = true;
  } else if (isGroup(nodeB) && isGroup(nodeA)) {
    // Opens the group whose box has the larger short side. With B at 10 by 3 and A at 5 by 5, 3 is
    // less than 5 and A is opened.
    splitB = smallerDimension(boxB) > smallerDimension(nodeA->box);
  } else {
    splitB = false;
  }
  ItemTreeNode* node = splitB ? nodeB : nodeA;
  const int depth = splitB ? depthB : depthA;
  if (node->kind == kExternalNode) {
    const SectionRef* ref = node->record ? node->record->ref : nullptr;
    if (!ref || !ref->workspace || !ref->workspace->root || ref->partNumber > 0) return;
    std::vector<const ItemTreeNode*>& stack = splitB ? check.includesB : check.includesA;
    stack.push_back(node);
    Transform2D next;
    // t must go on leading from B to A. Entering a design on side B puts its placement before t;
    // entering one on side A puts the inverse placement after t, because A's coordinates are now
    // those inside the design.
    if (splitB) {
      composeTransform(ref->placement, t ? *t : identityTransform(), next);
    } else {
      Transform2D inverse;
      invertTransform(ref->placement, inverse);
      composeTransform(t ? *t : identityTransform(), inverse, next);
    }
    bool same = false;
    samePlacementTest(node, ref->workspace->root, next, same, check);
    if (!same) {
      // A placement without effect is passed as null, so its items still count as untransformed
      // and get the Bezier and bend tests.
      const bool identity = isIdentityTransform(next);
      const Transform2D* nt = identity ? nullptr : &next;
      if (splitB) {
        searchPairs(s, ref->workspace->root, nodeA, depth + 1, depthA, nt);
      } else {
        searchPairs(s, nodeB, ref->workspace->root, depthB, depth + 1, nt);
      }
    }
    // The push above must be undone on this path, because writable and samePlacementTest read the
    // stacks to learn which placed design each side is in.
    stack.pop_back();
    return;
  }
  int childDepth = depth;
  // Only nodes with a record are sections and raise the depth. Plain grouping nodes don't, so the
  // depths used by the section and part tests don't depend on how the tree is balanced.
  if (node->record) {
    if (!sectionAccepted(s, node, depth, !splitB) || !partAccepted(s, node, depth, !splitB)) return;
    ++childDepth;
  }
  for (ItemTreeNode* child : {node->first, node->second}) {
    if (splitB) {
      searchPairs(s, child, nodeA, childDepth, depthA, t);
    } else {
      searchPairs(s, nodeB, child, depthB, childDepth, t);
    }
  }
}

void writeVerdict(const OverlapCheck& check) {
  const OverlapSettings& st = overlapSettings();
  TextOutput& out = textOutput();
  if (check.samePosition) {
    writeText(out, "Two includes in the same position");
    if (st.overlapped || st.crossed) {
      writeText(out, ", ");
    } else {
      writeNewLine(out);
    }
  }
  if (st.overlapped && st.crossed) {
    writeText(out, "Overlapped and crossed");
  } else if (st.crossed) {
    writeText(out, "Crossed");
  } else if (st.overlapped) {
    writeText(out, "Overlapped");
  } else if (!check.samePosition) {
    writeText(out, "No overlap");
  } else {
    // With only the shared position to report, the line has already been ended above, so no second
    // line break is written.
    return;
  }
  writeNewLine(out);
}

}  // namespace

// Runs one complete check. Results of an earlier run are cleared first, then the transform from B
// to A is worked out, the search is repeated until no split is waiting, and marked items are
// removed at the end. The findings stay in check.places and in the shared settings.
void checkOverlapCrossingCore(bool restrictToFilter, OverlapCheck& check) {
  (void)restrictToFilter;
  OverlapSettings& st = overlapSettings();
  st.overlapped = false;
  st.crossed = false;
  st.resultCode = 0;
  check.samePosition = false;
  check.partItemsA.clear();
  check.partItemsB.clear();
  check.resultCount = 0;
  check.places.clear();
  check.includesA.clear();
  check.includesB.clear();
  if (check.resultLimit < 1) check.resultLimit = 50;
  // An error still pending from earlier work ends the check before the search and without a
  // verdict, so callers that want a result have to clear the status first.
  if (!engineStatus().statusCode.isBlank()) return;
  check.sameSection = false;
  Transform2D t = identityTransform();
  bool hasT = false;
  if (check.cursorA.hasTransform) {
    Transform2D inverse;
    // B's points go out through its own transform and into A's section through the inverse of A's.
    invertTransform(check.cursorA.transform, inverse);
    if (check.cursorB.hasTransform) {
      composeTransform(check.cursorB.transform, inverse, t);
    } else {
      t = inverse;
    }
    hasT = !isIdentityTransform(t);
  } else if (check.cursorB.hasTransform) {
    t = check.cursorB.transform;
    hasT = !isIdentityTransform(t);
  } else {
    // This replaces what setUpCheck stored: the two sides count as one section only when neither
    // cursor has a transform.
    check.sameSection = check.cursorA.section && check.cursorA.section == check.cursorB.section;
  }
  Search s;
  s.check = &check;
  s.workspace = check.workspace;
  // Each pass that asks for a restart has first added a place, and resultCount is kept between
  // passes, so the limit also ends the repetition. The splits are applied only after the search
  // has returned and its pointers are out of use.
  for (;;) {
    s.restart = false;
    s.splits.clear();
    searchPairs(s, check.cursorB.section, check.cursorA.section, 0, 0, hasT ? &t : nullptr);
    if (!s.restart) break;
    for (const Search::PendingSplit& split : s.splits)
      splitSectionItem(s.workspace, split.section, split.number, 3, split.q, split.r);
    if (check.resultCount >= check.resultLimit) break;
  }
  // Marked items stay in the tree during the search, so removing them here doesn't disturb it.
  // They are taken from the side that writable allowed to change.
  if (st.overlapped && st.collect && !check.doNotCollect) {
    removeMarkedDuplicates(check.orderFlag ? check.cursorB.section : check.cursorA.section);
  }
  // The three findings are separate bits: an overlap together with two includes in one position
  // gives 1 + 4 = 5.
  st.resultCode = (st.overlapped ? 1 : 0) + (st.crossed ? 2 : 0) + (check.samePosition ? 4 : 0);
  if (check.report) writeVerdict(check);
}

namespace {

// Prepares a check that also cleans up. The limit of 0 makes the core use its default of 50, and
// excluding the type that marks handled items is what stops a marked item from being compared
// again.
void setUpCheck(OverlapCheck& check, ItemTreeNode* sectionA, ItemTreeNode* sectionB, float tolerance) {
  check.sameSection = sectionA == sectionB;
  check.sameSectionEntry = check.sameSection;
  check.orderOption = false;
  check.resultLimit = 0;
  check.doNotCollect = false;
  OverlapSettings& st = overlapSettings();
  setOverlapTolerance(tolerance);
  st.collect = true;
  st.marking = true;
  st.testMode = 0;
  st.excludedType = kDealtWithLineType;
  initSectionCursor(sectionB, &check.cursorB);
  initSectionCursor(sectionA, &check.cursorA);
  initSectionCursor(sectionA, &check.cursorC);
}

}  // namespace

void checkOverlapCrossing(ItemTreeNode* sectionA, ItemTreeNode* sectionB, float tolerance) {
  OverlapCheck check;
  initItemFilter(&check.filter);
  check.report = true;
  setUpCheck(check, sectionA, sectionB, tolerance);
  EngineContext* workspace = currentWorkspace();
  check.workspace = workspace;
  // Undo recording is off while the check changes items, and afterwards the former value is put
  // back, so a caller that had it off keeps it off.
  const uint8_t recording = workspace ? workspace->undo.recording : 0;
  if (workspace) workspace->undo.recording = 0;
  checkOverlapCrossingCore(false, check);
  if (workspace) workspace->undo.recording = recording;
}

void checkOverlapCrossingEx(const SectionCursor* context, EngineContext* workspace, ItemTreeNode* sectionA,
                            ItemTreeNode* sectionB, const ItemFilter& filter, float tolerance, bool report) {
  OverlapCheck check;
  shareItemFilter(filter, &check.filter);
  check.report = report;
  setUpCheck(check, sectionA, sectionB, tolerance);
  // This has to follow setUpCheck, which points cursorC at section A. A context without a
  // workspace leaves that default in place.
  if (context && context->workspace) copySectionCursor(*context, &check.cursorC);
  check.workspace = workspace;
  checkOverlapCrossingCore(false, check);
}

void checkTreeAgainstItself(ItemTreeNode* tree, float tolerance) { checkOverlapCrossing(tree, tree, tolerance); }

void checkListOverlaps(float tolerance, Item** list) {
  // A list of fewer than two items has nothing to compare and is left as it is.
  if (!list || !*list || !(*list)->next) return;
  ItemTreeNode* tree = nullptr;
  buildItemTree(list, 0, &tree);
  if (!tree) return;
  checkOverlapCrossing(tree, tree, tolerance);
  // The items go back into the list before the tree is released. The check may have removed or
  // split some, so callers must read the list afresh and not keep pointers from before the call.
  collectItemNodes(tree, list);
  releaseItemTree(&tree);
}

ItemTreeNode* collectCheckedItems(EngineContext* workspace) {
  if (!workspace || !workspace->root) return nullptr;
  // The check takes its workspace from the current context, so the given one is made current for
  // the length of this function.
  const CurrentContextScope context(workspace, currentView());
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  ItemScan* scan = nullptr;
  startItemScan(cursor, nullptr, nullptr, false, identityTransform(), 0, &scan);
  ItemTreeNode* tree = nullptr;
  if (scan) collectScanItems(ScanCollectMode::SkipLowClasses, &scan, &tree);
  // A status left by the scan would make the core return before comparing anything, so it is
  // cleared first. The second clearing keeps what the check leaves behind from the caller.
  engineStatus().statusCode.clear();
  if (tree) checkTreeAgainstItself(tree, kCollectedItemsTolerance);
  engineStatus().statusCode.clear();
  return tree;
}

// Enters the two functions in the service table, through which other engine code can call them
// without depending on this module.
void addOverlapCheckServices(EngineServices& services) {
  services.selfOverlapCheck = &checkTreeAgainstItself;
  services.outlineSelection = &collectCheckedItems;
}

}  // namespace engine
