/*
 * Turns the parsed options of an arc command into one arc, full circle or straight line, or into a
 * straight line joined to a curve, and stores it. buildArc gathers conditions into an
 * ArcDefinition and runs numbered steps in a fixed order: a step looks at what is known so far,
 * and its solver fills in missing points, centre, radius or sense for the steps after it.
 * buildStraightAndCurve does the same for a CurveJoint, solving the curve-first form as a reversed
 * straight-first one. The solvers report failure through the shared engine status, so it has to be
 * tested before their results are used. A count of independent conditions, three for an arc and
 * four for a joint, separates too few from too many. The store functions then either move the
 * view's current position or create items.
 */
#include "engine/geometry_commands/arc_construction.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/bridge_set.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/tangent_solvers.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr int kOptionCp = 54;

EngineGlobals& globals() { return engineGlobals(); }
bool has(int option) { return optionPresent(globals(), option); }
// A blank status means success. Most solvers here return nothing, so this test after a call is the
// only way to learn that one failed.
bool statusBlank() { return engineStatus().statusCode.isBlank(); }
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }
bool tooLarge(Point2D p) { return beyondCoordinateLimit(p); }

// Brings an angle into the range from 0 to two pi. fmod keeps the sign of its argument, so -pi/2
// stays negative at first and becomes 3 pi/2 by the added turn.
float reduceAngle(float a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0.0f) a += kTwoPi;
  return a;
}
// The right normal of the direction a.
Point2D rightNormal(float a) {
  return Point2D{std::sin(a), -std::cos(a)};
}
// A condition as a circle: centre, radius and side (a point: radius 0, side +1).
struct Circle {
  Point2D c;
  float r = 0.0f;
  float k = 1.0f;
};
// A point becomes a circle of radius 0, so one formula serves both kinds: the arc's centre lies |r
// - s k R| from the condition's centre, which for a point is simply R whatever the sense.
Circle circleOf(const PointCondition& p) {
  if (p.onCircle) return Circle{p.centre, p.radius, static_cast<float>(p.side)};
  return Circle{p.point, 0.0f, 1.0f};
}
// known holds 1 when x is set, 2 when y is set and 3 for both. A circle condition may be used
// before its contact point is known, because the solvers work that point out.
bool usable(const PointCondition& p) { return p.onCircle || p.known == 3; }

// The swept angle from a to b round c in the sense (+1, -1; 0 the shorter
// way), as makeArcFields measures it.
float sweepOf(Point2D a, Point2D b, Point2D c, float sense) {
  // The radius is taken from a, so b need not lie exactly on the circle. The result is signed;
  // callers that compare sizes take its absolute value.
  LineFields f;
  makeArcFields(&f, a, b, c, length(a - c), sense, false);
  return f.geometry.sweep;
}

// Where a circle condition meets the arc of centre o and radius R: on the
// line from its centre towards o, on the near side for an outer touch.
Point2D contactPoint(const PointCondition& p, Point2D o, float radius, float sense) {
  if (!p.onCircle) return p.point;
  // The sign tells on which side of the condition's centre the contact lies. With radius 2 and an
  // arc of radius 5 in the same sense it is 2 - 5 = -3, so the contact is on the side away from o;
  // in the opposite sense it is 7 and the contact faces o.
  const float signedDistance = p.radius - sense * p.side * radius;
  return p.centre + normalizedOr(o - p.centre, 0.0f, Point2D{1.0f, 0.0f}) *
                        (signedDistance >= 0.0f ? p.radius : -p.radius);
}
// Fixes the contact point of a circle condition once the arc is settled. A plain point is left as
// the user gave it.
void touch(PointCondition* p, Point2D o, float radius, float sense) {
  if (!p->onCircle) return;
  p->point = contactPoint(*p, o, radius, sense);
  p->known = 3;
}

// Records a solved circle and marks centre and radius as known, which keeps later steps from
// solving again. The end points and the condition count are left to the caller.
void setCentre(ArcDefinition* d, Point2D c, float radius, float sense) {
  d->centre = c;
  d->centreKnown = 3;
  d->radius = radius;
  d->radiusKnown = true;
  d->sense = sense;
}

// Step 7: FINish at a whole end point, no radius.
void arcEndingAlongFinish(ArcDefinition* d) {
  const Point2D E = d->end.point;
  const Circle c1 = circleOf(d->start);
  Point2D P1 = d->start.point;
  // The start circle has no contact point yet, so the common tangent to the end supplies a
  // provisional one. It serves only to tell on which side of the finish line the start lies; the
  // real contact follows below.
  if (d->start.onCircle && d->start.known != 3) {
    PointCondition s = d->start;
    PointCondition e = d->end;
    tangentBetweenConditions(&s, &e);
    if (!statusBlank()) return;
    P1 = s.point;
  }
  const Point2D nR = rightNormal(d->endAngle);
  // A positive value puts the start to the left of the finishing direction, so the arc is
  // counterclockwise and its centre lies left of the end. For E = (0,0), finish 90 degrees and a
  // start at (-2,0) the value is 2, s is 1 and m is (-1,0).
  const float side = dot(E - P1, nR);
  float s = 0.0f;
  Point2D m;
  if (side > kTolerance) {
    s = 1.0f;
    m = -nR;
  } else if (side < -kTolerance) {
    s = -1.0f;
    m = nR;
  } else {
    // The start lies on the finish line itself, and no arc of finite radius can arrive along it.
    setStatus(status::UILCON);
    return;
  }
  const Point2D V = E - c1.c;
  const float vv = lengthSquared(V);
  // The end must lie outside the start circle. For a plain start point this rejects a start and
  // end that coincide.
  if (vv <= (c1.r + kTolerance) * (c1.r + kTolerance)) {
    setStatus(status::UILCON);
    return;
  }
  // Comes from squaring |E + m R - c1| = |R - s k r|, where the R squared terms cancel. In the
  // example above V = (2,0), so R = 4 / (2 * 2) = 1 and the centre is (-1,0).
  const float R = (vv - c1.r * c1.r) / (2.0f * (-s * c1.k * c1.r - dot(V, m)));
  const Point2D centre = E + m * R;
  if (d->start.onCircle) {
    // Steps from the start circle's centre along the line to the arc's centre by exactly its
    // radius. The signed quotient picks the near or the far side.
    d->start.point = c1.c - (centre - c1.c) * (c1.k * s * c1.r / (R - c1.k * s * c1.r));
    d->start.known = 3;
  }
  setCentre(d, centre, std::fabs(R), s);
}

// Step 9: AT from a whole start point, no radius.
void arcLeavingAlongAt(ArcDefinition* d) {
  // The mirror image of arcEndingAlongFinish: the start and its direction are fixed and the end is
  // a point or a circle to touch.
  const Point2D S = d->start.point;
  const Circle c2 = circleOf(d->end);
  Point2D E = d->end.point;
  if (d->end.onCircle) {
    PointCondition s = d->start;
    PointCondition e = d->end;
    tangentBetweenConditions(&s, &e);
    if (!statusBlank()) return;
    E = e.point;
  }
  const Point2D nR = rightNormal(d->startAngle);
  // Negative when the end lies left of the starting direction, which calls for a counterclockwise
  // arc with its centre on the left.
  const float side = dot(E - S, nR);
  float s = 0.0f;
  Point2D m;
  if (side < -kTolerance) {
    s = 1.0f;
    m = -nR;
  } else if (side > kTolerance) {
    s = -1.0f;
    m = nR;
  } else {
    setStatus(status::UILCON);
    return;
  }
  const Point2D V = c2.c - S;
  const float vv = lengthSquared(V);
  if (vv <= (c2.r + kTolerance) * (c2.r + kTolerance)) {
    setStatus(status::UILCON);
    return;
  }
  // Solves |S + m R - c2| = |R - s k r| for R. From (0,0) at angle 0 to the point (1,1): V =
  // (1,1), m = (0,1), so R = 2 / (2 * 1) = 1 and the centre is (0,1).
  const float R = (vv - c2.r * c2.r) / (2.0f * (dot(V, m) - c2.k * s * c2.r));
  const Point2D centre = S + m * R;
  if (d->end.onCircle) {
    d->end.point = c2.c - (centre - c2.c) * (c2.k * s * c2.r / (R - c2.k * s * c2.r));
    d->end.known = 3;
  }
  setCentre(d, centre, std::fabs(R), s);
}

// Step 8 with AT: the chord runs along the mean of the two directions.
void arcFromBothDirections(ArcDefinition* d) {
  const Point2D S = d->start.point;
  // The chord of an arc makes equal angles with the tangents at its two ends. Leaving at 0 and
  // arriving at 90 degrees gives a chord at 45 degrees, so a known end x of 3 from the origin
  // yields y = 3.
  const float mean = 0.5f * (d->startAngle + d->endAngle);
  if (d->end.known == 1) {
    // With only x known, a vertical chord leaves y undetermined and the tangent would overflow.
    // The other branch has the same trouble with a horizontal chord.
    if (std::fabs(std::cos(mean)) < 1e-5f) {
      setStatus(status::UILCON);
      return;
    }
    d->end.point.y = S.y + (d->end.point.x - S.x) * std::tan(mean);
  } else {
    if (std::fabs(std::sin(mean)) < 1e-5f) {
      setStatus(status::UILCON);
      return;
    }
    d->end.point.x = S.x + (d->end.point.y - S.y) / std::tan(mean);
  }
  d->end.known = 3;
  const float h = normalizeAngle(d->endAngle - d->startAngle) / 2.0f;
  // Equal directions at both ends describe a straight run, and the division by sin(h) below would
  // fail.
  if (std::fabs(h) < 1e-5f) {
    setStatus(status::UILCON);
    return;
  }
  // The chord is signed along the mean direction. In the example it is 4.243 and h is 45 degrees,
  // so r = 2.121 / 0.7071 = 3; the sign of r becomes the sense. The centre is left open here and
  // filled in by step 10 from the start, its direction and this radius.
  const float chord = dot(d->end.point - S, Point2D{std::cos(mean), std::sin(mean)});
  const float r = 0.5f * chord / std::sin(h);
  d->radius = std::fabs(r);
  d->radiusKnown = true;
  d->sense = r >= 0.0f ? 1.0f : -1.0f;
}

// THROARC: the arc lies on an existing arc or circle.
void arcOnExistingArc(ArcDefinition* d) {
  if (d->end.known != 3 || d->end.onCircle) {
    setStatus(status::UILUND);
    return;
  }
  PointCondition on;
  readCircleItem(kOptionThroArc, &on);
  if (!statusBlank()) return;
  // Both ends must already lie on the chosen circle within the point tolerance; they are not moved
  // onto it.
  for (const Point2D p : {d->start.point, d->end.point})
    if (std::fabs(length(p - on.centre) - on.radius) > kTolerance) {
      setStatus(status::UILCON);
      return;
    }
  float sense = static_cast<float>(on.side);
  if (has(kOptionLeft)) sense = -sense;
  setCentre(d, on.centre, on.radius, sense);
  // The existing arc counts as one condition, like a radius or a through point.
  ++d->count;
}

}  // namespace

// ---------------------------------------------------------------- solvers

void arcEndFromCentre(ArcDefinition* d) {
  // Needs a whole start point, a known radius and at least one centre coordinate. It lists the
  // possible centres, the senses and the ends on each circle, and keeps the combination with the
  // smallest measure.
  const Point2D S = d->start.point;
  const float R = d->radius;
  Point2D candidates[2];
  int count = 0;
  if (d->centreKnown == 3) {
    candidates[count++] = d->centre;
  } else {
    const bool xKnown = d->centreKnown == 1;
    // The centre lies on the circle of radius R round the start. For S = (0,0), R = 5 and a centre
    // x of 3, f is 3 and w is 4, giving the centres (3,4) and (3,-4). If f is more than R, no such
    // centre exists.
    const float f = std::fabs(xKnown ? d->centre.x - S.x : d->centre.y - S.y);
    if (f > R + kTolerance) {
      setStatus(status::UILCON);
      return;
    }
    // A distance within tolerance of R snaps w to exactly zero, so the comparison in the loop
    // below sees a single centre instead of two almost equal ones.
    const float w = std::fabs(f - R) <= kTolerance ? 0.0f : std::sqrt(std::max(0.0f, R * R - f * f));
    for (const float sign : {1.0f, -1.0f}) {
      Point2D c = d->centre;
      if (xKnown) c.y = S.y + sign * w;
      else c.x = S.x + sign * w;
      candidates[count++] = c;
      if (w == 0.0f) break;
    }
  }
  const bool longer = has(kOptionNear);
  float best = 1e30f;
  Point2D bestCentre;
  Point2D bestEnd;
  float bestSense = 0.0f;
  bool found = false;
  // A sense already set by a signed radius is binding. Otherwise both are tried, counterclockwise
  // first, and that one wins a tie because the comparison below is strict.
  const float senses[2] = {d->sense != 0.0f ? d->sense : 1.0f, -1.0f};
  const int senseCount = d->sense != 0.0f ? 1 : 2;
  for (int i = 0; i < count; ++i) {
    const Point2D c = candidates[i];
    for (int k = 0; k < senseCount; ++k) {
      const float s = senses[k];
      Point2D ends[2];
      int endCount = 0;
      if (d->finishGiven) {
        // travel along FINish: the radius points to the right of it when counterclockwise
        ends[endCount++] = c + rightNormal(d->endAngle) * (s * R);
      } else {
        const bool xKnown = d->end.known == 1;
        float value = xKnown ? d->end.point.x : d->end.point.y;
        float offset = value - (xKnown ? c.x : c.y);
        if (std::fabs(offset) > R + kTolerance) {
          // The wanted coordinate lies beyond this circle. A relaxed command pulls it back to the
          // outermost point: with R = 5 and the centre at x = 0, an end x of 7 becomes 5.
          // Otherwise this centre is dropped and the next one tried.
          if (!d->relaxed) continue;
          offset = offset > 0.0f ? R : -R;
          value = (xKnown ? c.x : c.y) + offset;
        }
        const float w = std::sqrt(std::max(0.0f, R * R - offset * offset));
        for (const float sign : {1.0f, -1.0f}) {
          ends[endCount++] = xKnown ? Point2D{value, c.y + sign * w} : Point2D{c.x + sign * w, value};
          if (w <= kTolerance) break;
        }
      }
      for (int e = 0; e < endCount; ++e) {
        float sweep = std::fabs(sweepOf(S, ends[e], c, s));
        // With the option set, the search runs on the rest of the turn, so the same minimum picks
        // the largest sweep.
        if (longer) sweep = kTwoPi - sweep;
        if (sweep < best) {
          best = sweep;
          bestCentre = c;
          bestEnd = ends[e];
          bestSense = s;
          found = true;
        }
      }
    }
  }
  // A measure of a full turn is no usable result. It arises, for example, when the start and end
  // coincide while the larger sweep is wanted.
  if (!found || best >= kTwoPi) {
    setStatus(status::UILCON);
    return;
  }
  d->centre = bestCentre;
  d->centreKnown = 3;
  d->end.point = bestEnd;
  d->end.known = 3;
  d->sense = bestSense;
}

// Finds the arc between two conditions when one centre coordinate is fixed. Each pairing of outer
// (+1) and inner (-1) touch gives its own equation for the free coordinate; of all centres found,
// the one with the shortest arc length is kept.
void arcWithCentreOnLine(ArcDefinition* d) {
  const bool vertical = d->centreKnown == 1;  // x = cx
  const float fixed = vertical ? d->centre.x : d->centre.y;
  const Circle c1 = circleOf(d->start);
  const Circle c2 = circleOf(d->end);
  // Coordinates with the free one as v and the fixed one as u.
  auto u = [&](Point2D p) { return vertical ? p.x : p.y; };
  auto v = [&](Point2D p) { return vertical ? p.y : p.x; };
  auto make = [&](float free) { return vertical ? Point2D{fixed, free} : Point2D{free, fixed}; };
  float bestMeasure = 2.0e6f;
  Point2D bestCentre;
  float bestRadius = 0.0f;
  float bestSense = 0.0f;
  for (const float s1 : {1.0f, -1.0f}) {
    for (const float s2 : {1.0f, -1.0f}) {
      // A point has radius 0, so both signs would give the same equation; one is enough.
      if ((c1.r == 0.0f && s1 < 0.0f) || (c2.r == 0.0f && s2 < 0.0f)) continue;
      // |centre - ci| = R + si ri: subtracting the squares leaves R linear in v.
      const float a1 = s1 * c1.r, a2 = s2 * c2.r;
      const float du1 = fixed - u(c1.c), du2 = fixed - u(c2.c);
      const float kR = 2.0f * (a1 - a2);
      const float kV = -2.0f * (v(c1.c) - v(c2.c));
      const float k0 = v(c1.c) * v(c1.c) - v(c2.c) * v(c2.c) + du1 * du1 - du2 * du2 - a1 * a1 + a2 * a2;
      float roots[2];
      int n = 0;
      // Equal signed radii remove R and leave a linear equation. For the points (0,0) and (0,4)
      // with the centre at x = 3: kV = 8, k0 = -16, so v = 2 and the centre is (3,2). If kV
      // vanishes too, the pair does not fix a centre.
      if (std::fabs(kR) < 1e-6f) {
        if (std::fabs(kV) < 1e-6f) continue;
        roots[n++] = -k0 / kV;
      } else {
        // R = alpha v + beta; (v - v1)^2 + du1^2 = (R + a1)^2
        const float alpha = kV / kR, beta = k0 / kR;
        const float g = beta + a1;
        const float A = 1.0f - alpha * alpha;
        const float B = -2.0f * v(c1.c) - 2.0f * alpha * g;
        const float C = v(c1.c) * v(c1.c) + du1 * du1 - g * g;
        // The squared terms cancel when alpha is 1 or -1, and dividing by A would fail; the
        // remaining equation is linear.
        if (std::fabs(A) < 1e-9f) {
          if (std::fabs(B) < 1e-9f) continue;
          roots[n++] = -C / B;
        } else {
          float disc = B * B - 4.0f * A * C;
          // Rounding can push the discriminant of a double root slightly below zero. Snapping it
          // keeps that solution, and the test on q then stores it once only.
          if (std::fabs(disc) <= 2.5e-5f) disc = 0.0f;
          if (disc < 0.0f) continue;
          const float q = std::sqrt(disc);
          roots[n++] = (-B + q) / (2.0f * A);
          if (q > 0.0f) roots[n++] = (-B - q) / (2.0f * A);
        }
      }
      for (int i = 0; i < n; ++i) {
        const Point2D centre = make(roots[i]);
        // Squaring also admits centres whose radius would be negative or zero; they are dropped
        // here.
        const float R = length(centre - c1.c) - a1;
        if (R < kTolerance) continue;
        const float sense = d->sense;
        // Without a given sense, -s k makes contactPoint see the kind of touch under trial: r + R
        // for an outer touch, r - R for an inner one.
        const Point2D p1 = contactPoint(d->start, centre, R, sense == 0.0f ? -s1 * c1.k : sense);
        const Point2D p2 = contactPoint(d->end, centre, R, sense == 0.0f ? -s2 * c2.k : sense);
        const float measure = std::fabs(sweepOf(p1, p2, centre, sense)) * R;
        if (measure < bestMeasure) {
          bestMeasure = measure;
          bestCentre = centre;
          bestRadius = R;
          // The shorter way round decides the sense when none was given.
          bestSense = sense != 0.0f ? sense : (sweepOf(p1, p2, centre, 0.0f) < 0.0f ? -1.0f : 1.0f);
        }
      }
    }
  }
  // The starting value doubles as the mark for nothing found, so an arc at least that long is
  // refused as well.
  if (bestMeasure >= 2.0e6f) {
    setStatus(status::UILCON);
    return;
  }
  setCentre(d, bestCentre, bestRadius, bestSense);
  touch(&d->start, bestCentre, bestRadius, bestSense);
  touch(&d->end, bestCentre, bestRadius, bestSense);
}

// Places a circle of given radius against two conditions. Its centre lies d1 from the first centre
// and d2 from the second, which makes it an intersection of two circles; the sense and the options
// choose between the two. A missing sense counts as counterclockwise.
void arcWithRadius(ArcDefinition* d) {
  const Circle c1 = circleOf(d->start);
  const Circle c2 = circleOf(d->end);
  const float R = d->radius;
  const float s = d->sense != 0.0f ? d->sense : 1.0f;
  const float t = length(c2.c - c1.c);
  if (t < kTolerance) {
    setStatus(status::UILCON);
    return;
  }
  // When one condition circle encloses the other, the arc touches it from inside and must run in
  // the same sense as that circle.
  if ((c2.r > t + c1.r - kTolerance && c2.k * s < 0.0f) || (c1.r > t + c2.r - kTolerance && c1.k * s < 0.0f)) {
    setStatus(status::UILCON);
    return;
  }
  const float d1 = std::fabs(c1.r - s * c1.k * R);
  const float d2 = std::fabs(c2.r - s * c2.k * R);
  // The two distances must together span the gap t. A distance near zero would lay the arc's
  // centre on the condition's own centre, which only a relaxed command accepts.
  if (t - kTolerance > d1 + d2 || (!d->relaxed && (d1 < kTolerance || d2 < kTolerance))) {
    setStatus(status::UILCON);
    return;
  }
  // o is the way along the line of centres to the foot of the arc's centre, h its height above
  // that line. For the points (0,0) and (6,0) with R = 5: o = 3, h = 4, so the centres are (3,4)
  // and (3,-4).
  const float o = (t * t + d1 * d1 - d2 * d2) / (2.0f * t);
  float h = 0.0f;
  // When d1 and |o| agree within tolerance, h stays zero and both candidates fall on the line of
  // centres. This keeps rounding from giving a negative square root.
  if (std::fabs(d1 - std::fabs(o)) > kTolerance) {
    if (d1 < std::fabs(o)) {
      setStatus(status::UILCON);
      return;
    }
    h = std::sqrt(d1 * d1 - o * o);
  }
  const Point2D u = (c2.c - c1.c) / t;
  const Point2D left = c1.c + u * o + perpendicular(u) * h;
  const Point2D right = c1.c + u * o - perpendicular(u) * h;
  const bool near = has(kOptionNear);
  bool flip = false;
  // For separate conditions a counterclockwise arc takes the left centre, (3,4) in the example,
  // which gives the smaller sweep; the option swaps the choice. With one circle inside the other
  // the sense alone decides, and for overlapping circles their sides count as well.
  if (t > c1.r + c2.r + kTolerance) {
    flip = (s < 0.0f) != near;
  } else if (c1.r > t + c2.r - kTolerance || c2.r > t + c1.r - kTolerance) {
    flip = s > 0.0f;
  } else {
    flip = (c1.k * c2.k * s < 0.0f) != near;
  }
  const Point2D centre = flip ? right : left;
  setCentre(d, centre, R, s);
  touch(&d->start, centre, R, s);
  touch(&d->end, centre, R, s);
}

// Solves the circle through start, through point and end relative to the start, which keeps the
// numbers small. Points in line give a straight result instead of a circle.
void circleThroughThree(ArcDefinition* d) {
  const Point2D S = d->start.point;
  const Point2D A = d->through - S;
  const Point2D B = d->end.point - S;
  const float det = cross(B, A);
  if (std::fabs(det) < kTolerance * length(A + B)) {
    const float l = length(B);
    const float along = l > 0.0f ? dot(A, B) / l : 0.0f;
    // The through point has to lie between the two ends for a straight line to pass it. On the
    // extension beyond either end neither a line nor an arc fits, and the command fails.
    if (l <= kTolerance || (along >= -kTolerance && along <= l + kTolerance)) {
      d->straight = true;
      return;
    }
    setStatus(status::UILCON);
    return;
  }
  // 2 A.c = |A|^2, 2 B.c = |B|^2 with c the centre relative to S.
  const float aa = lengthSquared(A), bb = lengthSquared(B);
  const float den = 2.0f * cross(A, B);
  const Point2D c{(aa * B.y - bb * A.y) / den, (bb * A.x - aa * B.x) / den};
  // det is positive when the through point lies left of the chord, which means a clockwise arc.
  // For (0,0), (1,1), (2,0): det = 2, the centre is (1,0), the radius 1 and the sense -1.
  setCentre(d, S + c, length(c), det > 0.0f ? -1.0f : 1.0f);
}

// Handles a known radius, finishing direction and one end coordinate. The end and the centre
// differ by a fixed offset, so the known end coordinate fixes one coordinate of the centre, and
// the distance D from the start condition gives the other.
void arcTangentAtEnd(ArcDefinition* d) {
  const float R = d->radius;
  const float s = d->sense != 0.0f ? d->sense : 1.0f;
  const float f = d->endAngle;
  const Circle c1 = circleOf(d->start);
  // centre = end + s R (-sin f, cos f)
  const Point2D offset = perpendicular(Point2D{std::cos(f), std::sin(f)}) * (s * R);
  const bool xKnown = d->end.known == 1;
  const float D = std::fabs(s * R - c1.k * c1.r);
  // The arc would share centre and radius with the start circle, leaving no definite contact
  // point.
  if (d->start.onCircle && D < kTolerance) {
    setStatus(status::UILCON);
    return;
  }
  float fixedCoordinate = (xKnown ? d->end.point.x + offset.x : d->end.point.y + offset.y);
  float across = fixedCoordinate - (xKnown ? c1.c.x : c1.c.y);
  if (std::fabs(across) > D + kTolerance) {
    // Only a relaxed command with a plain start point may shift the known coordinate; a start
    // circle keeps the failure.
    if (!d->relaxed || d->start.onCircle) {
      setStatus(status::UILCON);
      return;
    }
    // the known end coordinate moves so that the start lies on the circle
    const float moved = across > 0.0f ? D : -D;
    fixedCoordinate += moved - across;
    across = moved;
  }
  // Two centres remain, one on either side of the start, and the smaller sweep wins. From (0,0)
  // with R = 5, finish 90 degrees and end x 8: the centre's x is 3, w is 4, and (3,4) with the end
  // (8,4) sweeps 127 degrees against 233 for the other.
  const float w = std::sqrt(std::max(0.0f, D * D - across * across));
  float best = 1e30f;
  for (const float sign : {1.0f, -1.0f}) {
    const float other = (xKnown ? c1.c.y : c1.c.x) + sign * w;
    const Point2D centre = xKnown ? Point2D{fixedCoordinate, other} : Point2D{other, fixedCoordinate};
    const Point2D end = centre - offset;
    const Point2D from = contactPoint(d->start, centre, R, s);
    const float sweep = std::fabs(sweepOf(from, end, centre, s));
    if (sweep < best) {
      best = sweep;
      d->centre = centre;
      d->end.point = end;
    }
  }
  d->end.known = 3;
  d->centreKnown = 3;
  d->sense = s;
  touch(&d->start, d->centre, R, s);
}

void arcThroughPointTangent(ArcDefinition* d) {
  // a circle condition is touched as the arc's own sense would pass it
  const Circle c1 = circleOf(d->start);
  const Circle c2 = circleOf(d->end);
  SegmentGeom arc;
  if (!arcTouchingTwoCircles(c1.c, -c1.k * c1.r, c2.c, -c2.k * c2.r, d->through, &arc)) {
    setStatus(status::UILCON);
    return;
  }
  // The solver's sweep fixes the sense here, so a sense set earlier is overwritten.
  setCentre(d, arc.centre, arc.radius, arc.sweep < 0.0f ? -1.0f : 1.0f);
  if (d->start.onCircle) {
    d->start.point = arc.start;
    d->start.known = 3;
  }
  if (d->end.onCircle) {
    d->end.point = arc.end;
    d->end.known = 3;
  }
}

void arcThroughPointResult(Point2D centre1, float radius1, Point2D centre2, float radius2, Point2D p,
                           float* radius, Point2D* centre) {
  SegmentGeom arc;
  const bool found = arcTouchingTwoCircles(centre1, radius1, centre2, radius2, p, &arc);
  // Either output pointer may be null. Without a solution the radius is set to 0 while the centre
  // keeps its old value.
  if (radius) *radius = found ? arc.radius : 0.0f;
  if (centre && found) *centre = arc.centre;
}

// ---------------------------------------------------------------- storing

void storeArcResult(ArcDefinition* d) {
  // The centre is tested only for a real arc, since a straight result never had one computed.
  if (tooLarge(d->start.point) || tooLarge(d->end.point) || (!d->straight && tooLarge(d->centre))) {
    setStatus(status::UILSIZ);
    return;
  }
  if (d->straight) {
    // A move stores nothing: it checks its options and puts the current position and direction at
    // the end of the line, or at its start when reversed.
    if (has(kOptionMove)) {
      if (!checkMoveOptions()) return;
      if (EngineView* view = currentView()) {
        const bool reverse = has(kOptionReverse);
        const Point2D from = reverse ? d->end.point : d->start.point;
        const Point2D to = reverse ? d->start.point : d->end.point;
        view->currentPoint = to;
        view->currentAngle = std::atan2(to.y - from.y, to.x - from.x);
      }
      return;
    }
    if (has(kOptionReverse)) std::swap(d->start, d->end);
    storeStraightLine(d->start.point, d->end.point);
    return;
  }
  if (d->sense == 0.0f) d->sense = 1.0f;
  const bool fullCircle = d->fullCircle || has(kOptionCircle);
  if (has(kOptionMove)) {
    if (!checkMoveOptions()) return;
    if (EngineView* view = currentView()) {
      const bool reverse = has(kOptionReverse);
      const Point2D p = reverse ? d->start.point : d->end.point;
      // The radius direction plus a quarter turn is the counterclockwise tangent. At (1,0) round
      // the origin it points to 90 degrees. A clockwise arc or a reversed one adds half a turn;
      // both together cancel.
      float angle = std::atan2(p.y - d->centre.y, p.x - d->centre.x) + kPi / 2.0f;
      if ((d->sense < 0.0f) != reverse) angle += kPi;
      view->currentPoint = p;
      view->currentAngle = reduceAngle(angle);
    }
    return;
  }
  if (has(kOptionReverse)) {
    // Travelling the same circle backwards swaps the ends and negates the sense. The side of a
    // condition without a stored circle item turns with it, while one that refers to an item keeps
    // its side.
    std::swap(d->start, d->end);
    for (PointCondition* c : {&d->start, &d->end})
      if (c->onCircle && c->circleItem == 0) c->side = static_cast<int16_t>(-c->side);
    d->sense = -d->sense;
  }
  // The order matters: the start condition is finished before the arc is stored and the end
  // condition after it. A failure at the start leaves the arc unstored, and a warning from storing
  // skips both the end condition and the move to the centre.
  finishCircleCondition(d->start, true);
  if (!statusBlank()) return;
  if (!storeArcItem(d->start.point, d->end.point, d->centre, d->radius, d->sense, fullCircle, true)) return;
  if (engineStatus().statusCode.isWarning()) return;
  finishCircleCondition(d->end, false);
  if (!statusBlank()) return;
  if (has(kOptionCp))
    if (EngineView* view = currentView()) view->currentPoint = d->centre;
}

// ---------------------------------------------------------------- buildArc

void buildArc() {
  // Reads the options in a fixed order, since later ones depend on earlier results, then runs the
  // solving steps. Every step is guarded by what is still unknown, so one solved arc makes the
  // following solvers pass over it.
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) {
    setStatus(status::UWSCUR);
    return;
  }
  const float scale = currentUnitScale();
  ArcDefinition def;
  ArcDefinition* d = &def;
  d->relaxed = relaxedCommand();
  const bool centreGiven = has(kOptionCentre) || has(kOptionCenter) || has(kOptionCenterX) || has(kOptionCenterY);
  readStartCondition(&d->start);
  if (!statusBlank()) return;
  readEndCondition(d->start, &d->count, &d->end);
  if (!statusBlank()) return;
  // Each circle condition may need an item besides the arc. A move stores nothing and skips the
  // check.
  if (!has(kOptionMove) &&
      !checkRoomForItems(1 + (d->start.onCircle ? 1 : 0) + (d->end.onCircle ? 1 : 0)))
    return;
  // radius
  if (has(kOptionRadius) && has(kOptionDiameter)) {
    // Both options together overdetermine the arc; a count this high ends in UILDEF at step 18 if
    // the arc is otherwise complete.
    d->count = 10;
  } else if (has(kOptionRadius) || has(kOptionDiameter)) {
    const int option = has(kOptionRadius) ? kOptionRadius : kOptionDiameter;
    float r = 0.0f;
    if (!getLengthParam(g, option, scale, r)) return;
    if (option == kOptionDiameter) r /= 2.0f;
    d->radius = std::fabs(r);
    d->radiusKnown = true;
    // The sign of the radius carries the sense: -5 means a clockwise arc of radius 5. A diameter
    // is halved first.
    d->sense = r > 0.0f ? 1.0f : -1.0f;
    ++d->count;
  }
  const bool straightAndCurve = has(kOptionSc) || has(kOptionCs);
  if (has(kOptionAt) && !straightAndCurve) {
    float a = 0.0f;
    if (!getAngleParam(g, kOptionAt, 1.0f, a)) return;
    d->startAngle = reduceAngle(a);
    d->atGiven = true;
    // The direction of travel fixes the contact on a start circle. At angle 0 on a circle of side
    // +1 it is the lowest point, where counterclockwise travel heads along +x.
    if (d->start.onCircle && d->start.known != 3) {
      d->start.point = d->start.centre + rightNormal(d->startAngle) * (d->start.side * d->start.radius);
      d->start.known = 3;
    }
    if (!has(kOptionDiameter)) ++d->count;
  }
  if (has(kOptionFinish) && !straightAndCurve) {
    float f = 0.0f;
    if (!getAngleParam(g, kOptionFinish, 1.0f, f)) return;
    d->endAngle = reduceAngle(f);
    d->finishGiven = true;
    if (d->end.onCircle && d->end.known != 3) {
      d->end.point = d->end.centre + rightNormal(d->endAngle) * (d->end.side * d->end.radius);
      d->end.known = 3;
    }
    ++d->count;
  }
  if (has(kOptionCircle)) {
    ++d->count;
    // A full circle closes on its own start. The end is made a plain condition so that the start
    // circle is not finished a second time.
    d->end = d->start;
    d->end.onCircle = false;
    d->end.circleItem = 0;
    // Keeps the count below three whatever the other options add; only step 17 sets it anew.
    if (centreGiven) d->count = -10;
  }
  const auto startWhole = [&] { return d->start.known == 3 && !d->start.onCircle; };
  const auto endWhole = [&] { return d->end.known == 3 && !d->end.onCircle; };
  // step 7
  if (d->finishGiven && endWhole() && (startWhole() || d->start.onCircle) && !d->radiusKnown) {
    arcEndingAlongFinish(d);
    if (!statusBlank()) return;
  }
  // step 8
  if (d->finishGiven && (d->end.known == 1 || d->end.known == 2) && startWhole()) {
    if (d->atGiven) arcFromBothDirections(d);
    else if (d->radiusKnown) arcTangentAtEnd(d);
    if (!statusBlank()) return;
  }
  // step 9
  if (d->atGiven && startWhole() && usable(d->end) && !d->radiusKnown) {
    arcLeavingAlongAt(d);
    if (!statusBlank()) return;
  }
  // step 10
  if (d->atGiven && d->radiusKnown && d->start.known == 3 && d->centreKnown == 0) {
    const float s = d->sense != 0.0f ? d->sense : 1.0f;
    // Puts the centre square to the starting direction, on the left for a counterclockwise arc:
    // from (0,0) at angle 0 with radius 5 it is (0,5).
    d->centre = d->start.point - rightNormal(d->startAngle) * (s * d->radius);
    d->centreKnown = 3;
  }
  // step 11
  if (has(kOptionCentre) || has(kOptionCenter)) {
    Point2D c;
    if (!getPointParam(g, has(kOptionCentre) ? kOptionCentre : kOptionCenter, scale, c)) return;
    d->centre = c;
    d->centreKnown = 3;
    // A whole centre counts as two conditions, one for each coordinate.
    d->count = static_cast<int16_t>(d->count + 2);
    const float through = d->start.onCircle ? length(d->start.centre - c) - d->start.radius : length(d->start.point - c);
    if (d->radiusKnown) {
      // A known radius that agrees with the distance from start to centre adds nothing new, so one
      // condition is taken back. A radius that disagrees stays counted.
      if (std::fabs(through - d->radius) <= kTolerance) --d->count;
    } else {
      d->radius = std::fabs(through);
      d->radiusKnown = true;
    }
  } else if (has(kOptionCenterX) || has(kOptionCenterY)) {
    // One centre coordinate counts as one condition and leaves the other to steps 13 and 14. If
    // both are given, x is taken.
    const bool x = has(kOptionCenterX);
    float value = 0.0f;
    if (!getLengthParam(g, x ? kOptionCenterX : kOptionCenterY, scale, value)) return;
    if (x) d->centre.x = value;
    else d->centre.y = value;
    d->centreKnown = x ? 1 : 2;
    ++d->count;
  }
  // step 12
  if (has(kOptionThrough)) {
    if (!getPointParam(g, kOptionThrough, scale, d->through)) return;
    d->throughGiven = true;
    ++d->count;
  }
  // step 13
  if (d->radiusKnown && d->centreKnown != 0 && (d->end.known == 1 || d->end.known == 2 || (d->finishGiven && d->end.known == 0)) &&
      startWhole()) {
    arcEndFromCentre(d);
    if (!statusBlank()) return;
  }
  // step 14
  if (usable(d->start) && usable(d->end) && (d->centreKnown == 1 || d->centreKnown == 2)) {
    arcWithCentreOnLine(d);
    if (!statusBlank()) return;
  }
  // step 15
  if (d->throughGiven && startWhole() && endWhole() && d->centreKnown == 0) {
    circleThroughThree(d);
    if (!statusBlank()) return;
  }
  // step 16
  if (d->centreKnown == 0 && !d->straight && usable(d->start) && usable(d->end)) {
    if (has(kOptionThroArc)) arcOnExistingArc(d);
    else if (d->throughGiven) arcThroughPointTangent(d);
    else if (d->radiusKnown) arcWithRadius(d);
    if (!statusBlank()) return;
  }
  // step 17
  if (d->centreKnown == 3 && d->radiusKnown && !d->finishGiven && d->end.known == 0 && !d->end.onCircle) {
    // without a sense (CENter alone) the circle starts as a counterclockwise one would
    const float sense = d->sense != 0.0f ? d->sense : 1.0f;
    const Point2D p = d->centre + rightNormal(d->atGiven ? d->startAngle : 0.0f) * (sense * d->radius);
    d->start.point = p;
    d->start.known = 3;
    d->start.onCircle = false;
    d->end = d->start;
    d->fullCircle = true;
    // The count is set outright because the circle is now complete. An explicit FROm makes it four
    // and so ends in UILDEF.
    d->count = static_cast<int16_t>(has(kOptionFrom) ? 4 : 3);
  }
  // step 18
  const bool complete = d->straight || (d->radiusKnown && d->end.known == 3 && d->centreKnown == 3 && d->start.known == 3);
  if (!complete || d->count < 3) {
    setStatus(status::UILUND);
    return;
  }
  if (d->count > 3) {
    setStatus(status::UILDEF);
    return;
  }
  storeArcResult(d);
}

// ---------------------------------------------------------------- SC and CS

void swapCurveEnds(CurveJoint* joint) {
  // Turns the joint round so that it is travelled from the other end: sides and turning direction
  // change sign, while the tangent point and centre stay. The two angles are not touched; a caller
  // that needs them must turn them itself.
  std::swap(joint->start, joint->end);
  for (PointCondition* c : {&joint->start, &joint->end})
    if (c->onCircle) c->side = static_cast<int16_t>(-c->side);
  joint->direction = static_cast<int16_t>(-joint->direction);
}

// Finds the straight length and the radius from both end points and both directions. Needs
// straight-first order; the arc may turn either way.
void solveWithoutRadius(CurveJoint* joint) {
  const Point2D P = joint->start.point;
  const Point2D E = joint->end.point;
  // A relaxed command turns the starting direction round when the end lies behind the start.
  if (relaxedCommand() && dot(E - P, Point2D{std::cos(joint->startAngle), std::sin(joint->startAngle)}) < 0.0f)
    joint->startAngle = reduceAngle(joint->startAngle + kPi);
  const Point2D u{std::cos(joint->startAngle), std::sin(joint->startAngle)};
  const Point2D w{std::cos(joint->endAngle), std::sin(joint->endAngle)};
  const Point2D d = E - P;
  // P + t u + rho n = E + rho nw: the arc's centre seen from both ends (rho
  // the signed radius, n and nw the left normals of the two directions).
  const float turn = 1.0f - dot(u, w);
  // turn is zero for equal directions and would divide by zero. Opposite directions give turn = 2
  // and are a valid U-turn, which is why the cross product alone does not decide.
  if (std::fabs(cross(u, w)) <= 2.5e-5f && turn < 1.0f) {
    setStatus(status::UILCON);  // parallel, the same way
    return;
  }
  // Crossing the equation with u removes t. From (0,0) along +x to (5,2) arriving at 90 degrees:
  // rho = 2 / 1 = 2 and t = 5 - 2 = 3, so the arc begins at (3,0) round (3,2).
  const float rho = cross(u, d) / turn;
  float t = dot(d, u) + rho * dot(perpendicular(w), u);
  if (std::fabs(t) <= kTolerance) t = 0.0f;
  // A negative t would run the straight part backwards, and a vanishing rho leaves no arc.
  if (t < 0.0f || std::fabs(rho) <= kTolerance) {
    setStatus(status::UILCON);
    return;
  }
  joint->straightLength = t;
  joint->tangentPoint = P + u * t;
  joint->radius = std::fabs(rho);
  joint->direction = static_cast<int16_t>(rho > 0.0f ? 1 : -1);
  joint->centre = joint->tangentPoint + perpendicular(u) * rho;
}

namespace {

// The relaxed stand-in when no arc of the radius leaves the start line
// tangentially and reaches the end, and the radius is at most half the way
// from start to end: the centre on the bisector of start and end, the
// radius off it on the turning side, the tangent point midway from the
// start to the centre.
bool relaxedRadiusJoint(CurveJoint* joint) {
  const Point2D P = joint->start.point;
  const Point2D E = joint->end.point;
  if (!relaxedCommand() || joint->radius > length(E - P) / 2.0f) return false;
  engineStatus().statusCode.clear();
  joint->centre = bisectorOffsetPoint(P, E, joint->direction * joint->radius);
  joint->tangentPoint = midPoint(P, joint->centre);
  joint->straightLength = length(joint->tangentPoint - P);
  return true;
}

void solveWithRadiusExactly(CurveJoint* joint);

}  // namespace

void solveWithRadius(CurveJoint* joint) {
  solveWithRadiusExactly(joint);
  if (!statusBlank()) relaxedRadiusJoint(joint);
}

namespace {

void solveWithRadiusExactly(CurveJoint* joint) {
  const float R = joint->radius;
  const float m = joint->direction;
  const Circle end = circleOf(joint->end);
  // The signed distance from the arc's centre to the end circle's centre; for a plain end point it
  // is R. Near zero the two circles would coincide.
  const float e = R - end.k * m * end.r;
  if (std::fabs(e) <= kTolerance) {
    setStatus(status::UILCON);
    return;
  }
  const Point2D P = joint->start.point;
  const Point2D u{std::cos(joint->startAngle), std::sin(joint->startAngle)};
  // |P + D u + m R n - C| = |e|: a quadratic in the straight length D.
  const Point2D q = P + perpendicular(u) * (m * R) - end.c;
  const float b = dot(q, u);
  float disc = b * b - (lengthSquared(q) - e * e);
  if (std::fabs(disc) <= 2.5e-5f) disc = 0.0f;
  if (disc < 0.0f) {
    setStatus(status::UILCON);
    return;
  }
  // The smaller root gives the shorter straight part. From (0,0) along +x with R = 2, turning
  // left, to (5,2): b = -5, disc = 4, so D = 5 - 2 = 3; the other root, 7, would need a sweep of
  // 270 degrees.
  float D = -b - std::sqrt(disc);
  if (std::fabs(D) <= kTolerance) D = 0.0f;
  if (D < -kTolerance) {
    setStatus(status::UILCON);
    return;
  }
  D = std::max(D, 0.0f);
  joint->straightLength = D;
  joint->tangentPoint = P + u * D;
  joint->centre = joint->tangentPoint + perpendicular(u) * (m * R);
  if (joint->end.onCircle) {
    joint->end.point =
        joint->centre + normalizedOr(end.c - joint->centre, 0.0f, Point2D{1.0f, 0.0f}) * (e > 0.0f ? R : -R);
    joint->end.known = 3;
  }
}

}  // namespace

namespace {

LineItem* lineItemOf(const LineFields& fields) {
  LineItem* line = newItemOf<LineItem>();
  line->number = fields.number;
  line->typeCode = fields.lineType;
  line->pointage = fields.pointage;
  line->bridgeMode = fields.flag;
  line->bridges = fields.bridges;
  // The item and the fields now share one bridge set, so the item takes its own hold on it.
  if (line->bridges) retainBridgeSet(line->bridges);
  line->geometry = fields.geometry;
  return line;
}

}  // namespace

void storeStraightAndCurve(CurveJoint* joint) {
  if (tooLarge(joint->start.point) || tooLarge(joint->end.point) || tooLarge(joint->tangentPoint)) {
    setStatus(status::UILSIZ);
    return;
  }
  bool cs = joint->cs;
  // Curve-first joints arrive in the solver's reversed form; this restores the order in which they
  // are drawn.
  if (cs) swapCurveEnds(joint);
  const bool reverse = has(kOptionReverse);
  if (reverse) {
    // Reversal exchanges the ends once more, so the straight part changes its place in the
    // sequence as well. The tangent point and centre remain valid.
    std::swap(joint->start, joint->end);
    for (PointCondition* c : {&joint->start, &joint->end})
      if (c->onCircle && c->circleItem == 0) c->side = static_cast<int16_t>(-c->side);
    joint->direction = static_cast<int16_t>(-joint->direction);
    cs = !cs;
  }
  LineFields first;
  LineFields second;
  const Point2D S = joint->start.point, T = joint->tangentPoint, E = joint->end.point;
  const float sense = joint->direction;
  LineFields* straight = cs ? &second : &first;
  if (cs) {
    makeArcFields(&first, S, T, joint->centre, joint->radius, sense, false);
    second.geometry = straightSegment(T, E);
  } else {
    first.geometry = straightSegment(S, T);
    makeArcFields(&second, T, E, joint->centre, joint->radius, sense, false);
  }
  // the end of the drawn geometry and the direction of travel there
  const SegmentGeom last = second.geometry;
  Point2D endDirection;
  if (isStraight(last)) {
    endDirection = normalizedOr(last.end - last.start, 0.0f, Point2D{1.0f, 0.0f});
  } else {
    endDirection = perpendicular(normalizedOr(last.end - last.centre, 0.0f, Point2D{1.0f, 0.0f})) *
                   (last.sweep < 0.0f ? -1.0f : 1.0f);
  }
  if (has(kOptionMove)) {
    if (!checkMoveOptions()) return;
    if (EngineView* view = currentView()) {
      view->currentPoint = last.end;
      view->currentAngle = reduceAngle(std::atan2(endDirection.y, endDirection.x));
    }
    return;
  }
  finishCircleCondition(joint->start, true);
  if (!statusBlank()) return;
  EngineContext* workspace = currentWorkspace();
  applyLineAttributes(workspace, &first);
  applyLineAttributes(workspace, &second);
  if (!statusBlank()) return;
  LineItem* a = lineItemOf(first);
  LineItem* b = lineItemOf(second);
  LineItem* straightItem = straight == &first ? a : b;
  if (straight->geometry.length <= kTolerance) {
    // no straight part (a U-turn): the arc alone
    Item* gone = straightItem;
    if (straightItem == a) a = b;
    freeItem(&gone);
    b = nullptr;
    if (!storeNewItem(nullptr, false, a, 0, false)) return;
  } else {
    applyNewLineBridges(workspace, straightItem);
    if (has(kOptionItemRef)) {
      // With an item reference the two parts are chained and numbered in one call; otherwise they
      // are stored one after the other.
      a->next = b;
      if (!allocItemNumber("SC", false, a)) return;
    } else {
      Item* second = b;
      // The second part has not been handed over yet, so it must be released here if the first is
      // refused or leaves any status behind.
      if (!storeNewItem(nullptr, false, a, 0, false) || !statusBlank()) {
        freeItem(&second);
        return;
      }
      if (!storeNewItem(nullptr, true, second, 0, false)) return;
    }
  }
  if (EngineView* view = currentView()) {
    view->currentPoint = last.end;
    view->currentAngle = reduceAngle(std::atan2(endDirection.y, endDirection.x));
  }
  if (engineStatus().statusCode.isWarning()) return;
  finishCircleCondition(joint->end, false);
}

// Returns true only when a radius was given and the joint stayed unsolved, in some cases with the
// status still blank. Other failures and success return false, so the caller cannot read the
// result as success.
bool buildStraightAndCurve() {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) {
    setStatus(status::UWSCUR);
    return false;
  }
  if ((has(kOptionSc) && has(kOptionCs)) || has(kOptionCentre) || has(kOptionCenter) || has(kOptionCenterX) ||
      has(kOptionCenterY) || has(kOptionCircle) || has(kOptionDiameter)) {
    setStatus(status::UIFDEF);
    return false;
  }
  const float scale = currentUnitScale();
  CurveJoint joint;
  joint.cs = has(kOptionCs);
  int16_t count = 0;
  readStartCondition(&joint.start);
  if (!statusBlank()) return false;
  readEndCondition(joint.start, &count, &joint.end);
  if (!statusBlank()) return false;
  // The joint solvers need a whole end point or a circle; one coordinate alone is refused.
  if (joint.end.known == 1 || joint.end.known == 2) {
    setStatus(status::UILUND);
    return false;
  }
  if (!has(kOptionMove) &&
      !checkRoomForItems(2 + (joint.start.onCircle ? 1 : 0) + (joint.end.onCircle ? 1 : 0)))
    return false;
  if (has(kOptionAt)) {
    float a = 0.0f;
    if (!getAngleParam(g, kOptionAt, 1.0f, a)) return false;
    joint.startAngle = reduceAngle(a);
    joint.atGiven = true;
    if (joint.start.onCircle && joint.start.known != 3) {
      joint.start.point = joint.start.centre + rightNormal(joint.startAngle) * (joint.start.side * joint.start.radius);
      joint.start.known = 3;
    }
    ++count;
  }
  if (has(kOptionFinish)) {
    float f = 0.0f;
    if (!getAngleParam(g, kOptionFinish, 1.0f, f)) return false;
    joint.endAngle = reduceAngle(f);
    joint.finishGiven = true;
    if (joint.end.onCircle && joint.end.known != 3) {
      joint.end.point = joint.end.centre + rightNormal(joint.endAngle) * (joint.end.side * joint.end.radius);
      joint.end.known = 3;
    }
    ++count;
  }
  if (has(kOptionRadius)) {
    float r = 0.0f;
    if (!getLengthParam(g, kOptionRadius, scale, r)) return false;
    joint.radius = std::fabs(r);
    joint.direction = static_cast<int16_t>(r > 0.0f ? 1 : -1);
    joint.radiusGiven = true;
    ++count;
  }
  if (count < 4) {
    setStatus(status::UILUND);
    return false;
  }
  if (count > 4) {
    setStatus(status::UILDEF);
    return false;
  }
  // The curve-first form is solved backwards as a straight-first one. Both directions turn by half
  // a circle and change places: leaving at 0 and finishing at 90 degrees becomes leaving at 270
  // and finishing at 180.
  if (joint.cs) {
    swapCurveEnds(&joint);
    const float at = joint.startAngle;
    joint.startAngle = reduceAngle(joint.endAngle + kPi);
    joint.endAngle = reduceAngle(at + kPi);
    std::swap(joint.atGiven, joint.finishGiven);
  }
  if (!joint.radiusGiven) {
    solveWithoutRadius(&joint);
    if (statusBlank()) storeStraightAndCurve(&joint);
    return false;
  }
  if (joint.finishGiven) {
    if (joint.end.known != 3) return true;
    PointCondition start = joint.start;
    // A start circle whose contact is already fixed is treated as a plain point, so the tangent
    // passes through that contact.
    start.onCircle = start.onCircle && start.known != 3;
    PointCondition circle;
    circle.onCircle = true;
    circle.side = joint.direction;
    circle.radius = joint.radius;
    // End point, direction and radius fix the whole circle, so the straight part is just the
    // tangent from the start to it. For the end (5,2) at 90 degrees with radius 2 turning left,
    // the centre is (3,2), and from (0,0) the tangent touches at (3,0).
    circle.centre = joint.end.point - rightNormal(joint.endAngle) * (joint.direction * joint.radius);
    tangentBetweenConditions(&start, &circle);
    if (!statusBlank()) return true;
    joint.start.point = start.point;
    joint.start.known = 3;
    joint.tangentPoint = circle.point;
    joint.centre = circle.centre;
    joint.straightLength = length(joint.tangentPoint - joint.start.point);
  } else {
    if (!joint.atGiven || joint.start.known != 3) return true;
    solveWithRadius(&joint);
    if (!statusBlank()) return true;
  }
  storeStraightAndCurve(&joint);
  return false;
}

}  // namespace engine
