/*
 * Shortens a chain of lines and arcs by repeatedly replacing a run of neighbours with one arc or
 * line. simplifyChain tests a pair first, then lengthens the run one segment at a time, rebuilding
 * the arc from the original segments and checking its deviation and both outer joints before
 * accepting. smoothItemList runs such passes with growing tolerances. The context's scale sets
 * what counts as short or flat, so it must be set before a pass. Chain items are edited in place
 * and absorbed ones are freed, so pointers to them do not survive a call.
 */
#include "engine/geometry/outline_simplify.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kShortest = kPointTolerance;

bool marked(const Item* item) { return item->typeCode == kPoorlyFittedType; }

// The cast is unchecked, so the caller must have established that the item is of the Line kind.
SegmentGeom& geometryOf(Item* item) { return static_cast<LineItem*>(item)->geometry; }

Point2D startTangent(const SegmentGeom& s) { return segmentTangentAt(s, 0.0f); }
Point2D endTangent(const SegmentGeom& s) { return segmentTangentAt(s, s.length); }

Point2D pointAt(const SegmentGeom& s, float d) {
  Point2D out;
  pointAtDistanceOnSegment(s, d, out);
  return out;
}

// The point at distance d along a run of segments, walking from its start.
Point2D pointAlongRun(const std::vector<Item*>& run, float d) {
  // With lengths 3 and 5, a distance of 4 lands 1 into the second segment. A distance that
  // rounding pushes past the total falls through to the run's end.
  for (Item* item : run) {
    const SegmentGeom& s = geometryOf(item);
    if (d <= s.length) return pointAt(s, d);
    d -= s.length;
  }
  const SegmentGeom& last = geometryOf(run.back());
  return last.end;
}

// The distance of a point from a replacement: from the line through its ends,
// or from its circle.
float deviation(const SegmentGeom& r, Point2D p) {
  // The straight case measures across the infinite line, so a point beyond either end adds nothing
  // for its overshoot.
  if (isStraight(r)) {
    Point2D unit;
    float length = 0.0f;
    unitVectorBetween(r.start, r.end, unit, length);
    if (length <= 0.0f) return pointDistance(p, r.start);
    Point2D v;
    subtractPoints(r.start, p, v);
    return std::fabs(crossProduct(unit, v));
  }
  return std::fabs(pointDistance(p, r.centre) - r.radius);
}

// In fitting mode each marked segment tightens the limit: one gives tolerance / 1.5, two give
// tolerance / 2.5. In gap mode a larger sweep tightens it, less so for arcs shorter than the
// reach: a sweep of 1 gives weight 0.3, but at half the reach 0.5 x 0.3 + 0.5 = 0.65. The weight
// is kept at 0.25 or more.
float limitOf(int mode, float tolerance, const FitContext& context, const SegmentGeom& r, int marks) {
  if (mode == kFittingMode) return marks > 0 ? tolerance / (static_cast<float>(marks) + 0.5f) : tolerance;
  if (isStraight(r)) return tolerance;
  float w = 1.0f - 0.7f * std::fabs(r.sweep);
  const float reach = 22.0f * context.scale;
  if (r.length < reach) {
    const float k = r.length / reach;
    w = k * w + (1.0f - k);
  }
  return std::max(w, 0.25f) * tolerance;
}

// Short runs are flattened most: at 10 scale or less the factor is 0.7, and from 80 scale upward
// it is 0.
float flatteningOf(int mode, const FitContext& context, float length) {
  if (mode != kGapMode || length <= 0.0f) return 0.0f;
  return std::clamp(8.0f * context.scale / length - 0.1f, 0.0f, 0.7f);
}

// Falls from 1 at a turn of 1.5 to 0.125 at 2.35 and nearly 0 at a reversal, so sharp corners
// tolerate very little deviation beside them.
float cubicAllowance(float turn) {
  const float k = (3.2f - turn) / 1.7f;
  return k * k * k;
}

// Whether the joints beside the replacement r of the run first..last stay
// acceptable; previous is the segment before first (null at the chain's start).
bool neighbourJointCheck(int mode, const FitContext& context, Item* previous, Item* first, Item* last,
                         const SegmentGeom& r, float t, float e) {
  const float a = 1.5f * context.scale;
  const SegmentGeom& p = geometryOf(first);
  bool accept = true;
  // A marked or very short end segment has no reliable direction to preserve, so its joint is not
  // tested.
  if (previous && !marked(first) && p.length > a) {
    const SegmentGeom& v = geometryOf(previous);
    const float alpha = v.length <= kShortest ? 0.0f : jointTurn(v, p);
    if (mode == kGapMode) {
      if (alpha > 1.5f) accept = cubicAllowance(alpha) * t > e;
      if (accept) accept = isSmoothJoint(context, v, r, 0.1f);
    } else if (v.length <= kShortest || isSmoothJoint(context, v, p, 0.6f)) {
      // The new turn may exceed the old one slightly: an old turn of 0.2 between long segments
      // allows 0.33. Joints that were already corners skip this test.
      accept = jointTurn(v, r) < (1.1f * alpha + 0.11f) / lengthWeight(context, v, p);
    }
  }
  Item* next = last->next;
  const SegmentGeom& q = geometryOf(last);
  if (accept && next && !marked(last) && q.length > a) {
    const SegmentGeom& n = geometryOf(next);
    const float alpha = jointTurn(q, n);
    if (mode == kGapMode) {
      if (alpha > 1.5f) accept = cubicAllowance(alpha) * t > e && isSmoothJoint(context, r, n, 0.1f);
    } else if (n.length <= kShortest || isSmoothJoint(context, q, n, 0.6f)) {
      accept = jointTurn(r, n) < (1.1f * alpha + 0.11f) / lengthWeight(context, q, n);
    }
  }
  return accept;
}

}  // namespace

void setCornerLimits(FitContext& context) {
  context.cornerLow = -1.56f;
  context.cornerHigh = 3.5f;
}

// The turn at a point on a circle is half the arc's sweep when that point lies between the ends.
// For (0,0), (1,1), (2,0) the turn is -pi/2, the radius 1 and the sweep -pi, a clockwise half
// circle.
SegmentGeom arcFromThreePoints(Point2D start, Point2D middle, Point2D end, float flattening) {
  Point2D d1, d2;
  subtractPoints(start, middle, d1);
  subtractPoints(middle, end, d2);
  const float l1 = hypotLength(d1), l2 = hypotLength(d2);
  if (l1 <= 0.0f || l2 <= 0.0f) return straightSegment(start, end);
  const float cosine = dotProduct(d1, d2) / (l1 * l2);
  float turn = std::atan2(crossProduct(d1, d2) / (l1 * l2), cosine);
  if (flattening > 0.0f) turn *= 1.0f - flattening;
  const float sine = std::sin(turn);
  // The sine also vanishes near a full reversal, so this protects the radius division at both
  // extremes.
  if (std::fabs(sine) < 1e-5f) return straightSegment(start, end);
  const float halfChord = pointDistance(start, end) / 2.0f;
  const float radius = halfChord / std::fabs(sine);
  if (cosine < -0.1f && (radius > l1 / 2.0f || radius > l2 / 2.0f || cosine < -0.8f))
    return straightSegment(start, end);
  return segmentWithSweep(start, end, 2.0f * turn);
}

void straightenIfFlat(float scale, float factor, SegmentGeom& s) {
  if (isStraight(s)) return;
  if (s.radius <= 0.0f) {
    s = straightSegment(s.start, s.end);
    return;
  }
  // Length squared over 8 radius approximates the arc's rise above its chord, so the test asks
  // whether the rise is below factor x scale. Length 4 with radius 100 rises about 0.02. The sweep
  // condition keeps large, nearly closed arcs from collapsing onto their short chord.
  const bool flat = s.length * s.length / s.radius < 8.0f * factor * scale &&
                    (std::fabs(s.sweep) < kPi || s.length < 14.0f * scale);
  if (flat || s.radius < 1.2f * scale) s = straightSegment(s.start, s.end);
}

// Taking the absolute cross product makes left and right turns equal.
float jointTurn(const SegmentGeom& first, const SegmentGeom& second) {
  const Point2D a = endTangent(first), b = startTangent(second);
  return std::atan2(std::fabs(crossProduct(a, b)), dotProduct(a, b));
}

// At scale 1, lengths 3 and 12 weigh 0.35 + 0.65 x 0.5 = 0.675, while 3 and 3 weigh 0.25 + 0.75 x
// 0.25 = 0.4375.
float lengthWeight(const FitContext& context, const SegmentGeom& first, const SegmentGeom& second) {
  const float s = 6.0f * context.scale;
  const float m = first.length, n = second.length;
  if (m >= s) return n >= s ? 1.0f : 0.35f + 0.65f * n / s;
  if (n >= s) return 0.35f + 0.65f * m / s;
  return 0.25f + 0.75f * (m / s) * (n / s);
}

bool isSmoothJoint(const FitContext& context, const SegmentGeom& first, const SegmentGeom& second, float limit,
                   float* turn) {
  const float angle = jointTurn(first, second);
  // The turn handed out is unweighted, and is written whatever the verdict.
  if (turn) *turn = angle;
  return lengthWeight(context, first, second) * angle < limit;
}

int simplifyChain(int mode, float tolerance, FitContext& context) {
  int replacements = 0;
  Item* previous = nullptr;
  // After a replacement the walk moves on from the new segment, so it can be merged further only
  // in a later pass, though it serves as the previous neighbour in this one.
  for (Item* p = context.chain; p && p->next; previous = p, p = p->next) {
    if (p->kind != ItemKind::Line || p->next->kind != ItemKind::Line) continue;
    Item* q = p->next;
    const SegmentGeom& ps = geometryOf(p);
    const SegmentGeom& qs = geometryOf(q);
    const float weightedTurn = lengthWeight(context, ps, qs) * jointTurn(ps, qs);
    const bool candidate = mode == kGapMode ? weightedTurn < 0.15f
                                            : (marked(p) || marked(q) || weightedTurn < 0.4f);
    if (!candidate) continue;
    const float chord = pointDistance(ps.start, qs.end);
    if (chord < 0.5f * ps.length || chord < 0.5f * qs.length) continue;  // a hairpin

    std::vector<Item*> run{p, q};
    float combined = ps.length + qs.length;
    // The outer ends lie on the replacement by construction, so the samples are the joint and two
    // inner points of each segment.
    const Point2D tests[] = {ps.end, pointAt(ps, 0.65f * ps.length), pointAt(ps, 0.35f * ps.length),
                             pointAt(qs, 0.35f * qs.length), pointAt(qs, 0.65f * qs.length)};
    SegmentGeom r = arcFromThreePoints(ps.start, pointAlongRun(run, combined / 2.0f), qs.end,
                                       flatteningOf(mode, context, combined));
    float e = 0.0f;
    for (const Point2D& t : tests) e = std::max(e, deviation(r, t));
    int marks = (marked(p) ? 1 : 0) + (marked(q) ? 1 : 0);
    float t = limitOf(mode, tolerance, context, r, marks);
    if (!(e < t && neighbourJointCheck(mode, context, previous, p, q, r, t, e))) continue;

    // Absorb the next segments while the replacement holds.
    for (Item* n = q->next; n && n->kind == ItemKind::Line; n = n->next) {
      // An unmarked segment behind a corner ends the run, whereas a marked one may still be
      // absorbed if the deviation allows.
      if (mode == kFittingMode && !marked(n) && !isSmoothJoint(context, geometryOf(run.back()), geometryOf(n), 0.4f))
        break;
      // Works on a copy, so a failed trial leaves the last accepted run, arc and mark count
      // intact.
      std::vector<Item*> longer = run;
      longer.push_back(n);
      const float length = combined + geometryOf(n).length;
      const SegmentGeom candidateArc = arcFromThreePoints(ps.start, pointAlongRun(longer, length / 2.0f),
                                                          geometryOf(n).end, flatteningOf(mode, context, length));
      float deviationOf = 0.0f;
      // Earlier members are measured again because the arc changes with each extension. The final
      // end is left out, being the arc's own end.
      for (size_t i = 0; i < longer.size(); ++i) {
        const SegmentGeom& s = geometryOf(longer[i]);
        deviationOf = std::max(deviationOf, deviation(candidateArc, pointAt(s, s.length / 2.0f)));
        if (i + 1 < longer.size()) deviationOf = std::max(deviationOf, deviation(candidateArc, s.end));
      }
      const int longerMarks = marks + (marked(n) ? 1 : 0);
      const float limit = limitOf(mode, tolerance, context, candidateArc, longerMarks);
      if (!(deviationOf < limit && neighbourJointCheck(mode, context, previous, p, n, candidateArc, limit, deviationOf)))
        break;
      run = std::move(longer);
      combined = length;
      r = candidateArc;
      marks = longerMarks;
    }

    straightenIfFlat(context.scale, 0.1f, r);
    // The successor must be read before the loop frees the run's last item.
    Item* after = run.back()->next;
    for (size_t i = 1; i < run.size(); ++i) freeItem(&run[i]);
    // The first item is reused, so the link from its predecessor, or the chain head, needs no
    // update.
    geometryOf(p) = r;
    // Retyping clears the mark, so later joint tests treat the segment as well fitted.
    if (mode == kFittingMode) p->typeCode = kFittedType;
    p->next = after;
    ++replacements;
  }
  // This may change the chain's head, so callers must read it again from the context.
  dropZeroLengthLines(&context.chain);
  return replacements;
}

void smoothItemList(float gap, FitContext& context) {
  context.scale = kDesignChainScale;
  setCornerLimits(context);
  dropZeroLengthLines(&context.chain);
  // The limit is measured once and stays fixed while the passes shorten the chain. For a length of
  // 100 it is 2: a gap of 2 runs passes at 0.64 and 1.6, a gap of 10 runs one pass at 2, and a gap
  // of 20 runs none.
  const float limit = 0.02f * itemListLength(context.chain);
  if (0.32f * gap < limit) simplifyChain(kGapMode, 0.32f * gap, context);
  else if (0.32f * gap < 3.0f * limit) simplifyChain(kGapMode, limit, context);
  if (!context.chain) return;
  if (0.8f * gap < limit) simplifyChain(kGapMode, 0.8f * gap, context);
  if (context.chain && gap < limit) simplifyChain(kGapMode, gap, context);
}

}  // namespace engine
