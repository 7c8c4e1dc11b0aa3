/*
 * Intersects two segments through a shared work record. The core picks a line/line, arc/arc or
 * arc/line routine, which writes the count, a point on each operand and the distances along them,
 * ignoring the ends. Each bounded variant then compares those distances with the lengths and drops
 * hits or moves them onto an end. They test the second hit before the first, because dropping the
 * first moves the second into its place. Distances and points therefore have to change together.
 */
#include "engine/geometry/segment_intersection.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr float kShort = kPointTolerance;  // operands and radii below this are points
constexpr float kParallel = 1e-5f;     // sine of the angle of parallel lines
constexpr float kTangent = 0.0025f;    // half chords up to this touch
constexpr float kSnapOffset = 0.0025f; // an end this close to the other segment lies on it
constexpr float kNearOffset = 0.01f;   // the near flag's distance off a segment

// Rounding can push the radicand of a touching pair slightly below zero; that counts as a half
// chord of 0.
float root(float v) { return v > 0.0f ? static_cast<float>(std::sqrt(double(v))) : 0.0f; }

// Foot of q on the segment and its distance along.
Point2D footOn(const SegmentGeom& s, Point2D q, float& distance) {
  Point2D foot;
  float offset = 0.0f;
  projectPointOnSegment(q, s, foot, distance, offset);
  return foot;
}

float offsetFrom(const SegmentGeom& s, Point2D q) {
  Point2D foot;
  float distance = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(q, s, foot, distance, offset);
  return std::fabs(offset);
}

void lineLine(SegmentIntersection& r) {
  const float lengthA = segmentSpan(r.segA);
  const float lengthB = segmentSpan(r.segB);
  // Returning early leaves the count at the 0 set by computeSegmentIntersection; the other
  // routines report a miss the same way.
  if (lengthA < kShort || lengthB < kShort) return;
  const Point2D dA = scaleVector(1.0f / lengthA, r.segA.end - r.segA.start);
  const Point2D dB = scaleVector(1.0f / lengthB, r.segB.end - r.segB.start);
  const Point2D w = r.segB.start - r.segA.start;
  // Both directions are unit vectors, so this is the sine of the angle between the lines.
  const float g = crossProduct(dA, dB);
  if (std::fabs(g) < kParallel) {
    const float apart = std::fabs(crossProduct(w, dB));
    // The allowance grows with the lengths, since a small error in direction shifts a long line
    // further: two lines of length 100 add 0.002 to the tolerance.
    r.count = apart < r.tolerance + 1e-5f * (lengthA + lengthB) ? kSegmentsCoincide : 0;
    return;
  }
  // Unit directions make these distances, which may be negative or beyond the end. For A from
  // (0,0) to (10,0) and B from (4,-3) to (4,3) they are 4 along A and 3 along B.
  r.alongA1 = crossProduct(w, dB) / g;
  r.alongB1 = crossProduct(w, dA) / g;
  r.hitA1 = r.segA.start + dA * r.alongA1;
  r.hitB1 = r.hitA1;
  r.count = 1;
}

// Distances of the hits along both arcs; B's points become the feet on B.
void arcArcDistances(SegmentIntersection& r) {
  // An arc this small is treated as a point, so its distance is set to 0 instead of being taken
  // from a projection.
  const bool pointA = r.segA.radius < kShort;
  const bool pointB = r.segB.radius < kShort;
  const Point2D hits[2] = {r.hitA1, r.hitA2};
  Point2D* hitB[2] = {&r.hitB1, &r.hitB2};
  float* alongA[2] = {&r.alongA1, &r.alongA2};
  float* alongB[2] = {&r.alongB1, &r.alongB2};
  for (int i = 0; i < r.count; ++i) {
    float d = 0.0f;
    if (!pointA) footOn(r.segA, hits[i], d);
    *alongA[i] = pointA ? 0.0f : d;
    if (pointB) {
      *hitB[i] = hits[i];
      *alongB[i] = 0.0f;
    } else {
      *hitB[i] = footOn(r.segB, hits[i], *alongB[i]);
    }
  }
}

void arcArc(SegmentIntersection& r) {
  const float rA = r.segA.radius;
  const float rB = r.segB.radius;
  const Point2D cA = r.segA.centre;
  const Point2D gap = r.segB.centre - cA;
  const float d = hypotLength(gap);
  // With the centres together there is no direction between them. Unless both arcs are points the
  // answer is kSegmentsCoincide, also for different radii.
  if (d < kShort) {
    if (rA > kShort || rB > kShort) {
      r.count = kSegmentsCoincide;
      return;
    }
    r.count = 1;
    r.hitA1 = r.hitB1 = cA;
    r.alongA1 = r.alongB1 = 0.0f;
    return;
  }
  // Distance of the common chord from centre A, taken from the smaller circle.
  float h = 0.0f;
  float radicand = 0.0f;
  // Working from the smaller circle keeps the squares in the radicand small, which matters in
  // single precision. With rA 15, rB 13 and d 14, hB is 5, h is 9 and the radicand 144, so the
  // half chord is 12.
  if (rA <= rB) {
    h = (d * d - rB * rB + rA * rA) / (2.0f * d);
    radicand = rA * rA - h * h;
  } else {
    const float hB = (d * d - rA * rA + rB * rB) / (2.0f * d);
    h = d - hB;
    radicand = rB * rB - hB * hB;
  }
  // Circles apart by less than the tolerance go on; their radicand is negative, the half chord
  // becomes 0 and one hit results.
  if (d - (rA + rB) >= r.tolerance) return;
  float m = 0.0f;
  if (d - std::fabs(rA - rB) > 0.0f) {
    r.count = 2;
    m = root(radicand);
  } else {
    // One circle lies inside the other: beyond kShort there is no hit, otherwise they touch on the
    // line of centres. The sign of h picks the side: rA 2, rB 5 and d 3 give h = -2, the side of A
    // away from B's centre.
    if (d - std::fabs(rA - rB) < -kShort) return;
    r.count = 1;
    h = h < 0.0f ? -rA : rA;
  }
  const Point2D u = scaleVector(1.0f / d, gap);
  const Point2D middle = cA + u * h;
  if (m <= kTangent || r.count == 1) {
    r.count = 1;
    m = 0.0f;
  }
  // Points to the right when looking from A's centre to B's, which fixes the order of the two
  // hits.
  const Point2D n{u.y, -u.x};
  r.hitA1 = middle + n * m;
  r.hitA2 = middle + n * -m;
  arcArcDistances(r);
}

// One arc and one line; the hits are written for the arc at arcHit/arcAlong
// and for the line at lineHit/lineAlong (slots 1 and 2 of either side).
struct ArcLineSlots {
  Point2D* arcHit[2];
  float* arcAlong[2];
  Point2D* lineHit[2];
  float* lineAlong[2];
};

void arcLine(SegmentIntersection& r, const SegmentGeom& arc, const SegmentGeom& line, const ArcLineSlots& slot) {
  const float radius = arc.radius;
  const float lineLength = segmentSpan(line);
  const Point2D v = arc.centre - line.start;
  const bool pointLine = lineLength < kShort;
  // A line too short to have a direction gets a zero vector, which avoids dividing by its length.
  const Point2D t = pointLine ? Point2D{} : scaleVector(1.0f / lineLength, line.end - line.start);
  const float delta = pointLine ? hypotLength(v) : std::fabs(crossProduct(v, t));
  if (pointLine || radius < kShort) {
    if (delta >= kShort) return;
    r.count = 1;
    *slot.arcHit[0] = *slot.lineHit[0] = arc.centre;
    *slot.arcAlong[0] = 0.0f;
    *slot.lineAlong[0] = pointLine ? 0.0f : dotProduct(v, t);
    return;
  }
  if (delta > radius + r.tolerance) return;
  r.count = 2;
  float e = root(radius * radius - delta * delta);
  // The first test is needed for large arcs: with radius 100 and delta 99.998 the half chord is
  // still about 0.63, yet the line is only 0.002 inside the circle and counts as touching.
  if (std::fabs(radius - delta) < kTangent || e <= kTangent) {
    r.count = 1;
    e = 0.0f;
  }
  const float f = dotProduct(v, t);
  // f is the distance along the line to the foot of the centre, so f = 10 and e = 4 give hits at 6
  // and 14, in the line's direction.
  const float distances[2] = {f - e, f + e};
  for (int i = 0; i < r.count; ++i) {
    *slot.lineAlong[i] = distances[i];
    *slot.lineHit[i] = line.start + t * distances[i];
    *slot.arcHit[i] = footOn(arc, *slot.lineHit[i], *slot.arcAlong[i]);
  }
}

bool within(float distance, float length, float margin) {
  return distance >= -margin && distance <= length + margin;
}

// Expects a count of 1 or 2. The second slot keeps its old values after the move, so the count
// alone tells whether it is valid.
void dropFirstHit(SegmentIntersection& r) {
  if (r.count == 1) {
    r.count = 0;
    return;
  }
  r.hitA1 = r.hitA2;
  r.hitB1 = r.hitB2;
  r.alongA1 = r.alongA2;
  r.alongB1 = r.alongB2;
  r.count = 1;
}

// Clears the unbounded flags so that a reused record does not carry them over from an earlier
// call. Old hits stay, and the count says which are valid.
void loadOperands(SegmentIntersection& r, const SegmentGeom& a, const SegmentGeom& b, float tolerance) {
  r.segA = a;
  r.segB = b;
  r.unboundedA = 0;
  r.unboundedB = 0;
  r.tolerance = tolerance;
}

// Copies both points whatever the count is; callers must check the count before using either.
int answer(const SegmentIntersection& r, Point2D& hit1, Point2D& hit2) {
  hit1 = r.hitA1;
  hit2 = r.hitA2;
  return r.count;
}

// Moves a single failed hit onto an end of A that lies on B (A's start
// first), else onto an end of B that lies on A; true when the moved hit
// lies within both pieces.
bool snapToEnd(SegmentIntersection& r, float lengthA, float lengthB) {
  // These limits match the ones segmentIntersectionSolve applies, so a hit it rejected sets at
  // least one flag.
  const bool beforeA = r.alongA1 < -kShort;
  const bool beyondA = r.alongA1 > lengthA + kShort;
  const bool beforeB = r.alongB1 < -kShort;
  const bool beyondB = r.alongB1 > lengthB + kShort;
  auto endOnOther = [](const SegmentGeom& other, float otherLength, Point2D end, Point2D& foot, float& d) {
    Point2D f;
    float offset = 0.0f;
    projectPointOnSegment(end, other, f, d, offset);
    foot = f;
    // Close to the other segment and within its length. If straight lines cross 0.008 past A's end
    // at a sine of 0.2, that end is 0.0016 from B and snaps; at a right angle it is 0.008 away and
    // does not.
    return std::fabs(offset) < kSnapOffset && d > -kShort && d < otherLength + kShort;
  };
  Point2D foot;
  float d = 0.0f;
  if (beforeA || beyondA) {
    const Point2D end = beforeA ? r.segA.start : r.segA.end;
    if (endOnOther(r.segB, lengthB, end, foot, d)) {
      r.hitA1 = end;
      r.alongA1 = beforeA ? 0.0f : lengthA;
      r.hitB1 = foot;
      r.alongB1 = d;
      return true;
    }
    // A hit outside A is given up here, without trying B's ends.
    return false;
  }
  if (beforeB || beyondB) {
    const Point2D end = beforeB ? r.segB.start : r.segB.end;
    if (endOnOther(r.segA, lengthA, end, foot, d)) {
      r.hitA1 = foot;
      r.alongA1 = d;
      r.hitB1 = end;
      r.alongB1 = beforeB ? 0.0f : lengthB;
      return true;
    }
  }
  return false;
}

}  // namespace

float segmentSpan(const SegmentGeom& s) {
  // An arc's stored length is trusted as it is, so it must be up to date before the arc is
  // intersected.
  return isStraight(s) ? pointDistance(s.start, s.end) : s.length;
}

void computeSegmentIntersection(SegmentIntersection& r) {
  r.count = 0;
  const bool lineA = isStraight(r.segA);
  const bool lineB = isStraight(r.segB);
  if (lineA && lineB) {
    lineLine(r);
  } else if (!lineA && !lineB) {
    arcArc(r);
  } else if (!lineA) {
    arcLine(r, r.segA, r.segB,
            {{&r.hitA1, &r.hitA2}, {&r.alongA1, &r.alongA2}, {&r.hitB1, &r.hitB2}, {&r.alongB1, &r.alongB2}});
  } else {
    // A is the line here, so the slots are swapped: the arc's results go to B's fields and the
    // line's to A's.
    arcLine(r, r.segB, r.segA,
            {{&r.hitB1, &r.hitB2}, {&r.alongB1, &r.alongB2}, {&r.hitA1, &r.hitA2}, {&r.alongA1, &r.alongA2}});
  }
}

int intersectBoundedSegments(SegmentIntersection& r) {
  const float lengthA = segmentSpan(r.segA);
  const float lengthB = segmentSpan(r.segB);
  if (lengthA < kShort || lengthB < kShort) {
    r.count = kSegmentsCoincide;
    return 0;
  }
  computeSegmentIntersection(r);
  if (r.count <= 0) return r.count;
  const float tau = r.tolerance;
  auto onBoth = [&](float dA, float dB) {
    return (r.unboundedA || within(dA, lengthA, tau)) && (r.unboundedB || within(dB, lengthB, tau));
  };
  // Lowering the count is enough to forget the second hit. Doing this first means that a later
  // dropFirstHit can only move up a hit that passed.
  if (r.count == 2 && !onBoth(r.alongA2, r.alongB2)) r.count = 1;
  if (onBoth(r.alongA1, r.alongB1)) return r.count;
  if (!r.unboundedA && (r.alongA1 > lengthA + tau || r.alongA1 < -tau)) {
    const bool beyond = r.alongA1 > lengthA + tau;
    const Point2D end = beyond ? r.segA.end : r.segA.start;
    Point2D foot;
    float d = 0.0f;
    float offset = 0.0f;
    projectPointOnSegment(end, r.segB, foot, d, offset);
    // The end replaces the hit only if B passes through it within kShort and the foot is inside
    // B's range. A second hit that passed is kept, so the count can still be 2.
    if (std::fabs(offset) < kShort && (r.unboundedB || within(d, lengthB, tau))) {
      r.hitA1 = end;
      r.hitB1 = foot;
      r.alongA1 = beyond ? lengthA : 0.0f;
      r.alongB1 = d;
      return r.count;
    }
  }
  dropFirstHit(r);
  return r.count;
}

int segmentIntersectionSolve(SegmentIntersection& r, const SegmentGeom& a, const SegmentGeom& b, Point2D& hit1,
                             Point2D& hit2) {
  loadOperands(r, a, b, kSegmentHitTolerance);
  computeSegmentIntersection(r);
  const float lengthA = segmentSpan(a);
  const float lengthB = segmentSpan(b);
  auto onBoth = [&](float dA, float dB) { return within(dA, lengthA, kShort) && within(dB, lengthB, kShort); };
  if (r.count == 2 && !onBoth(r.alongA2, r.alongB2)) r.count = 1;
  if (r.count < 1 || onBoth(r.alongA1, r.alongB1)) return answer(r, hit1, hit2);
  // A second hit still counted here has passed its test and simply takes the first place; snapping
  // is tried only for a lone hit.
  if (r.count == 2)
    dropFirstHit(r);
  else if (!snapToEnd(r, lengthA, lengthB))
    r.count = 0;
  return answer(r, hit1, hit2);
}

int intersectSegments(const SegmentGeom& a, const SegmentGeom& b, Point2D& hit1, Point2D& hit2) {
  SegmentIntersection record;
  return segmentIntersectionSolve(record, a, b, hit1, hit2);
}

int segmentIntersectionSolveEx(SegmentIntersection& r, const SegmentGeom& a, const SegmentGeom& b, float tolerance,
                               float rangeTolerance, bool near, Point2D& hit1, Point2D& hit2) {
  // The sign is dropped for the computation only. A negative rangeTolerance shortens the pieces
  // instead: -0.1 on a length of 10 keeps distances from 0.1 to 9.9.
  loadOperands(r, a, b, std::fabs(tolerance));
  computeSegmentIntersection(r);
  const float lengthA = segmentSpan(a);
  const float lengthB = segmentSpan(b);
  auto keeps = [&](float dA, float dB, Point2D p) {
    if (!within(dA, lengthA, rangeTolerance) || !within(dB, lengthB, rangeTolerance)) return false;
    // The distances say nothing about how far a hit lies to the side. A touch accepted under a
    // large tolerance can sit well off one segment, and this limits it.
    return !near || (offsetFrom(a, p) <= kNearOffset && offsetFrom(b, p) <= kNearOffset);
  };
  if (r.count == 2 && !keeps(r.alongA2, r.alongB2, r.hitA2)) r.count = 1;
  if (r.count > 0 && !keeps(r.alongA1, r.alongB1, r.hitA1)) dropFirstHit(r);
  return answer(r, hit1, hit2);
}

int intersectSegmentsInto(SegmentIntersection& r, const SegmentGeom& a, const SegmentGeom& b, float tolerance,
                          Point2D& hit1, Point2D& hit2) {
  return segmentIntersectionSolveEx(r, a, b, tolerance, tolerance, false, hit1, hit2);
}

int intersectSegmentsEx(const SegmentGeom& a, const SegmentGeom& b, float tolerance, float rangeTolerance,
                        bool near, Point2D& hit1, Point2D& hit2) {
  SegmentIntersection record;
  return segmentIntersectionSolveEx(record, a, b, tolerance, rangeTolerance, near, hit1, hit2);
}

}  // namespace engine
