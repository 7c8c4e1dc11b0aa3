/*
 * Finds circles that touch two lines or arcs and follow a cursor, along with fillets, tangent
 * directions and touching points. For the cursor circles, one entry point takes the engine lock,
 * picks a solver by the kinds of the two segments and passes it a shared state. The first call
 * chooses among the possible circles with the help of the user's picks and stores a side code;
 * later calls use that code to stay with the same kind of circle. A solver that finds nothing
 * returns radius 0 and leaves the centre unwritten. The tangent arc functions share a second
 * state, which supplies a tolerance and receives failure flags.
 */
#include "engine/geometry/tangent_circles.h"

#include <array>
#include <cmath>

#include "engine/base/engine_lock.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_anchors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/tangent_solvers.h"

namespace engine {

namespace {

constexpr float kNoScore = 1e10f;

Point2D along(Point2D p, Point2D v, float t) { return Point2D{p.x + v.x * t, p.y + v.y * t}; }
Point2D leftOf(Point2D u) { return Point2D{-u.y, u.x}; }

Point2D directionOf(const SegmentGeom& s) {
  Point2D u;
  float d = 0.0f;
  unitVectorBetween(s.start, s.end, u, d);
  return u;
}

// The foot lies on the unbounded line or full circle, so it may fall outside the drawn piece.
Point2D footOn(const SegmentGeom& s, Point2D p, float* offset = nullptr) {
  Point2D foot;
  float at = 0.0f;
  float off = 0.0f;
  projectPointOnSegment(p, s, foot, at, off);
  if (offset) *offset = off;
  return foot;
}

// Which neighbour codes may follow a quadrant code of two arcs while the
// cursor moves on.
bool permittedNeighbour(int chosen, int code) {
  // The size of a code is the combination of radius signs, 1 to 4, and its sign is the order of
  // the touching points. Apart from 4 and -4, which swap only that order, neighbours have both
  // radius signs reversed. The default serves -1.
  switch (chosen) {
    case 1: return code == 4;
    case 2: return code == -3;
    case 3: return code == -2;
    case 4: return code == -4 || code == 1;
    case -4: return code == 4 || code == -1;
    case -3: return code == 2;
    case -2: return code == 3;
    default: return code == -4;
  }
}

}  // namespace

// One instance serves the whole process, so it must be reset before another pair of segments is
// followed.
TangentSideState& tangentSideState() {
  static TangentSideState state;
  return state;
}

void resetTangentSide() { tangentSideState() = TangentSideState{}; }

float tangentCircleBetween(const SegmentGeom& a, Point2D pickA, const SegmentGeom& b, Point2D pickB, Point2D cursor,
                           Point2D* centre, bool reset) {
  // Held until the return, so the reset, the reading of the state and its update happen as one
  // step.
  EngineLockGuard lock(engineLock());
  // Side codes mean something different in each solver, so a code left from another pair would
  // select the wrong circle.
  if (reset) resetTangentSide();
  TangentSideState& state = tangentSideState();
  const bool lineA = isStraight(a);
  const bool lineB = isStraight(b);
  if (lineA && lineB) return tangentCircleTwoLines(a, pickA, b, pickB, cursor, centre, state);
  if (lineA) return tangentCircleLineArc(a, pickA, b, pickB, cursor, centre, state);
  // Segments and picks are swapped together, since the solver expects the line first.
  if (lineB) return tangentCircleLineArc(b, pickB, a, pickA, cursor, centre, state);
  return tangentCircleTwoArcs(a, pickA, b, pickB, cursor, centre, state);
}

float tangentCircleTwoLines(const SegmentGeom& a, Point2D pickA, const SegmentGeom& b, Point2D pickB, Point2D c,
                            Point2D* centre, TangentSideState& state) {
  if (a.length < kPointTolerance || b.length < kPointTolerance) return 0.0f;
  Point2D ua = directionOf(a);
  Point2D ub = directionOf(b);
  SegmentIntersection record;
  int count = 0;
  const Point2D x = firstIntersection(record, a, b, &count);
  Point2D m;
  Point2D o;
  float h = 0.0f;
  // Without a single crossing the lines are handled as parallel.
  const bool crossing = count == 1;
  if (crossing) {
    const Point2D v = c - x;
    // Turns both directions until the cursor lies left of ua and right of ub. Their sum m then
    // halves the sector that holds the cursor.
    if (crossProduct(ua, v) < 0.0f) ua = scaleVector(-1.0f, ua);
    if (crossProduct(ub, v) > 0.0f) ub = scaleVector(-1.0f, ub);
    m = normalizedOr(ua + ub, kPointTolerance, Point2D{});
    o = x;
  } else {
    float offset = 0.0f;
    const Point2D foot = footOn(b, a.start, &offset);
    // For parallel lines the origin lies midway between them, m runs along them and h is the gap.
    o = midPoint(a.start, foot);
    m = ua;
    h = std::fabs(offset);
  }
  const Point2D local = toLocalFrame(c, m, o);
  const float across = local.x;
  const float alongC = local.y;
  const float sn = crossProduct(ua, m);
  const float cs = dotProduct(ua, m);
  float d1 = 0.0f;
  float d2 = 0.0f;
  float radius1 = 0.0f;
  float radius2 = 0.0f;
  if (crossing) {
    const double cs2 = double(cs) * cs;
    // Also ends the case in which the two directions cancel and m is zero.
    if (!(cs2 > 1e-12)) return 0.0f;
    // A centre at distance d along the bisector has radius d times sn, and the circle must pass
    // through the cursor, which gives a quadratic in d. For perpendicular lines and a cursor 2
    // along the bisector, d is 6.83 or 1.17 and the radius 4.83 or 0.83. The maximum with 0
    // absorbs rounding and keeps the root real.
    const double q = std::max(double(sn) * sn * alongC * alongC - cs2 * across * across, 0.0);
    d1 = float((alongC + std::sqrt(q)) / cs2);
    d2 = float((alongC - std::sqrt(q)) / cs2);
    radius1 = std::fabs(d1 * sn);
    radius2 = std::fabs(d2 * sn);
  } else {
    // The cursor is farther than half the gap from the middle line and so outside the strip
    // between the lines.
    if (across * across > h * h / 4.0f) return 0.0f;
    d1 = alongC + h / 2.0f;
    d2 = alongC - h / 2.0f;
    radius1 = radius2 = h / 2.0f;
  }
  const Point2D p1 = along(o, m, d1);
  const Point2D p2 = along(o, m, d2);
  bool first = false;
  // The stored side is compared with whether the cursor lies before or beyond P1 as seen from the
  // origin. It is set once and then kept until a reset.
  if (state.side != 0) {
    first = dotProduct(p1 - c, p1 - o) * float(state.side) > 0.0f;
  } else {
    // The line on which P1's foot lies farther from the pick decides.
    const Point2D footA = footOn(a, p1);
    const Point2D footB = footOn(b, p1);
    const float offA = pointDistance(footA, pickA);
    const float offB = pointDistance(footB, pickB);
    const bool onA = offA >= offB;
    const Point2D foot = onA ? footA : footB;
    const Point2D pick = onA ? pickA : pickB;
    // The pick and the foot are compared by their distance from the origin: with the pick at 5, a
    // foot at 3 stores -1 and a foot at 7 stores 1.
    state.side = pointDistance(o, foot) < pointDistance(o, pick) ? -1 : 1;
  }
  const float radius = first ? radius1 : radius2;
  *centre = first ? p1 : p2;
  return radius;
}

float tangentCircleLineArc(const SegmentGeom& line, Point2D pickLine, const SegmentGeom& arc, Point2D pickArc,
                           Point2D c, Point2D* centre, TangentSideState& state) {
  const Point2D q = arc.centre;
  const float a = std::fabs(arc.radius);
  float h0 = 0.0f;
  // In the frame used from here on, f is the origin, the line is the x axis and the arc's centre
  // lies at height h0 on n. A centre right of the line has a negative h0.
  const Point2D f = footOn(line, q, &h0);
  Point2D n = leftOf(directionOf(line));
  if (h0 > kPointTolerance) {
    Point2D u;
    float d = 0.0f;
    unitVectorBetween(f, q, u, d);
    if (d > 0.0f) n = u;
  }
  const Point2D xAxis{n.y, -n.x};
  const Point2D local = toLocalFrame(c, n, f);
  const double x0 = local.x;
  const double y0 = local.y;

  // Candidates by side code: x along the line, r the signed height.
  struct Candidate {
    int code = 0;
    bool valid = false;
    double x = 0.0;
    double r = 0.0;
  };
  auto solve = [&](bool outside, int sign) {
    Candidate k;
    // Size 1 is outside contact, size 2 inside contact, and the sign tells which root of the
    // quadratic is taken.
    k.code = (outside ? 1 : 2) * sign;
    // A centre (x, r) touches the line with radius |r|. Contact with the arc's circle adds r = x *
    // x / (2 dd) + e / 2, and passing through the cursor turns this into the quadratic below. With
    // h0 = 5, a = 2 and the cursor at (0, 3), outside contact gives x = 0 and r = 1.5, which is
    // 3.5 from the arc's centre as required.
    const double dd = outside ? double(h0) + a : double(h0) - a;
    const double e = outside ? double(h0) - a : double(h0) + a;
    // The arc's circle itself touches the line, so dd would be about zero. Contact is then at the
    // origin, and the cursor alone fixes r.
    if (!outside && std::fabs(double(h0) - a) <= kPointTolerance) {
      if (y0 == 0.0) return k;
      k.x = 0.0;
      k.r = (x0 * x0 + y0 * y0) / (2.0 * y0);
      k.valid = true;
      return k;
    }
    if (std::fabs(dd) < 1e-12) return k;
    const double qa = 1.0 - y0 / dd;
    const double qb = -2.0 * x0;
    const double qc = x0 * x0 + y0 * y0 - y0 * e;
    // When the cursor's height equals dd the square term vanishes and a linear equation remains.
    if (std::fabs(qa) < 1e-12) {
      if (std::fabs(qb) < 1e-12) return k;
      k.x = -qc / qb;
    } else {
      const double disc = qb * qb - 4.0 * qa * qc;
      if (disc < 0.0) return k;
      k.x = (-qb + sign * std::sqrt(disc)) / (2.0 * qa);
    }
    k.r = k.x * k.x / (2.0 * dd) + e / 2.0;
    k.valid = true;
    return k;
  };
  auto centreOf = [&](const Candidate& k) {
    return along(f, n, float(k.r)) + scaleVector(float(k.x), xAxis);
  };

  Candidate chosen;
  if (state.side == 0) {
    double best = kNoScore;
    for (const bool outside : {true, false}) {
      for (const int sign : {1, -1}) {
        const Candidate k = solve(outside, sign);
        if (!k.valid) continue;
        const Point2D p = centreOf(k);
        const Point2D onArc = offsetToward(p, q, std::fabs(float(k.r)), a);
        const Point2D onLine = along(f, xAxis, float(k.x));
        // The first choice is the circle whose two touching points lie closest, in sum, to the two
        // picks.
        const double score = double(pointDistance(onArc, pickArc)) + pointDistance(onLine, pickLine);
        if (score < best) {
          best = score;
          chosen = k;
        }
      }
    }
    if (!chosen.valid) return 0.0f;
    state.side = int16_t(chosen.code);
  } else {
    // The sign is kept. When inside contact has no solution, outside contact with the same sign
    // stands in, but the stored side is unchanged, so inside contact returns as soon as it exists
    // again.
    const int sign = state.side > 0 ? 1 : -1;
    const bool inside = std::abs(state.side) == 2;
    chosen = solve(!inside, sign);
    if (inside && !chosen.valid) chosen = solve(true, sign);
    if (!chosen.valid) return 0.0f;
  }
  *centre = centreOf(chosen);
  return std::fabs(float(chosen.r));
}

float tangentCircleTwoArcs(const SegmentGeom& a, Point2D pickA, const SegmentGeom& b, Point2D pickB, Point2D c,
                           Point2D* centre, TangentSideState& state) {
  // The picks stand in for touching points on the first call; later the points of the last circle
  // found take their place.
  if (!state.started) {
    state.touchA = pickA;
    state.touchB = pickB;
    state.started = true;
  }
  struct Candidate {
    bool valid = false;
    int code = 0;
    Point2D centre;
    float radius = 0.0f;
    Point2D touchA;
    Point2D touchB;
    float score = kNoScore;
    Point2D direction;
  };
  const float ra = std::fabs(a.radius);
  const float rb = std::fabs(b.radius);
  std::array<Candidate, 4> candidates;
  // The four candidates run through the sign combinations (+,+), (+,-), (-,+) and (-,-) of the two
  // radii.
  for (int i = 0; i < 4; ++i) {
    Candidate& k = candidates[size_t(i)];
    const float sa = i < 2 ? ra : -ra;
    const float sb = i % 2 == 0 ? rb : -rb;
    SegmentGeom circle;
    if (!arcTouchingTwoCircles(a.centre, sa, b.centre, sb, c, &circle)) continue;
    k.valid = true;
    k.centre = circle.centre;
    k.radius = circle.radius;
    k.touchA = offsetToward(k.centre, a.centre, k.radius, ra);
    k.touchB = offsetToward(k.centre, b.centre, k.radius, rb);
    k.score = k.radius > kPointTolerance
                  ? pointDistance(k.touchA, state.touchA) + pointDistance(k.touchB, state.touchB)
                  : kNoScore;
    // The order of the touching points around the centre separates two circles with equal radius
    // signs. The third combination with clockwise points gets code -3.
    const bool counterclockwise = crossProduct(k.touchA - k.centre, k.touchB - k.centre) > 0.0f;
    k.code = (i + 1) * (counterclockwise ? 1 : -1);
    k.direction = normalizedOr(k.centre - c, kPointTolerance, Point2D{});
  }
  const Candidate* winner = nullptr;
  if (state.side == 0) {
    for (const Candidate& k : candidates)
      if (k.valid && (!winner || k.score < winner->score)) winner = &k;
  } else {
    // The stored code is tried first; a neighbouring code is accepted only when no candidate
    // carries it any more.
    for (const Candidate& k : candidates) {
      if (!k.valid || k.code != state.side) continue;
      if (!winner || dotProduct(k.direction, state.direction) > dotProduct(winner->direction, state.direction))
        winner = &k;
    }
    // For 4 and -4 two codes are allowed. The loop keeps the last match, so the candidate of size
    // 4 wins over the one of size 1.
    if (!winner) {
      for (const Candidate& k : candidates)
        if (k.valid && permittedNeighbour(state.side, k.code)) winner = &k;
    }
  }
  // Side and direction are left as they were, so a later cursor position can pick up from the last
  // circle found.
  if (!winner) return 0.0f;
  state.side = int16_t(winner->code);
  state.touchA = winner->touchA;
  state.touchB = winner->touchB;
  state.direction = winner->direction;
  *centre = winner->centre;
  return winner->radius;
}

// Gives the point where the circle about p with radius b touches the circle about q with radius c,
// assuming that they do touch.
Point2D offsetToward(Point2D p, Point2D q, float b, float c) {
  Point2D u;
  float d = 0.0f;
  unitVectorBetween(p, q, u, d);
  // With coinciding centres there is no direction to follow, so straight up is used.
  if (d < kPointTolerance) u = Point2D{0.0f, 1.0f};
  // The larger circle surrounds p, so contact lies on the side of p away from q. With p (0,0), q
  // (3,0), b = 2 and c = 5 the point is (-2,0).
  if (c > d && b < c) return along(q, u, -c);
  return along(p, u, b);
}

Point2D firstIntersection(SegmentIntersection& record, const SegmentGeom& a, const SegmentGeom& b, int* count) {
  record = SegmentIntersection{};
  record.tolerance = kSegmentHitTolerance;
  record.segA = a;
  record.segB = b;
  // Both segments are extended without limit, so a crossing outside the drawn pieces counts too.
  // The returned point has meaning only when count is at least 1.
  record.unboundedA = 1;
  record.unboundedB = 1;
  computeSegmentIntersection(record);
  *count = record.count;
  return record.hitA1;
}

bool tangentDirection(Point2D p, float radius, Point2D r, int code, Point2D* direction) {
  float distance = 0.0f;
  float angle = 0.0f;
  polarBetween(p, r, distance, angle);
  if (distance < kPointTolerance) return false;
  const float reach = std::fabs(radius);
  // No tangent leaves a point inside the circle. Within the tolerance the point counts as lying on
  // it, and the ratio below is capped at 1 because asin has no value beyond that.
  if (reach > distance + kPointTolerance) return false;
  const double half = std::asin(std::min(1.0, double(reach) / distance));
  const int size = std::abs(code);
  // The tangents lie on either side of the line to the centre: radius 1 at distance 2 gives 30
  // degrees. Sizes 2 and 3 take the counterclockwise one, other codes the clockwise one.
  const double turned = size == 2 || size == 3 ? angle + half : angle - half;
  *direction = Point2D{float(std::cos(turned)), float(std::sin(turned))};
  return true;
}

// The functions below read the tolerance from this shared instance and raise its flags without
// lowering them, so a caller that tests a flag must clear it beforehand.
TangentArcState& tangentArcState() {
  static TangentArcState state;
  return state;
}

Point2D tangentArcThroughPoint(Point2D start, Point2D target, float radius, float startAngle) {
  TangentArcState& s = tangentArcState();
  const float tol = s.tolerance;
  if (std::fabs(radius) < tol) {
    s.tooSmall = true;
    return start;
  }
  // Centre = start + t n with n the left normal of the start direction and
  // |centre - target| = |radius|.
  const Point2D n{-float(std::sin(double(startAngle))), float(std::cos(double(startAngle)))};
  const Point2D d = start - target;
  const double nd = dotProduct(n, d);
  const double disc = nd * nd - (double(d.x) * d.x + double(d.y) * d.y - double(radius) * radius);
  // A slightly negative value within the tolerance counts as a single solution and is raised to 0
  // before the root.
  if (disc < -double(tol) * tol) {
    s.noSolution = true;
    return start;
  }
  const double root = std::sqrt(std::max(disc, 0.0));
  const double t1 = -nd + root;
  const double t2 = -nd - root;
  // The root on the side the radius names, the nearer one when both are.
  const bool ok1 = (t1 >= 0.0) == (radius >= 0.0f);
  // From (0,0) at angle 0 to the target (3,1) with radius 5 the roots are 5 and -3. A positive
  // radius takes the centre (0,5) on the left, a negative one (0,-3) on the right.
  const bool ok2 = (t2 >= 0.0) == (radius >= 0.0f);
  double t = t1;
  if (ok1 && ok2) t = std::fabs(t1) <= std::fabs(t2) ? t1 : t2;
  else if (ok2) t = t2;
  return along(start, n, float(t));
}

float arcRadiusThroughPoint(Point2D start, Point2D target, float angle) {
  const Point2D n{-float(std::sin(double(angle))), float(std::cos(double(angle)))};
  const Point2D d = target - start;
  const double chord2 = double(d.x) * d.x + double(d.y) * d.y;
  const double across = dotProduct(n, d);
  // A target straight ahead would need an infinite radius, so half the distance is returned
  // instead.
  if (std::fabs(across) < 1e-6 || chord2 < double(kPointTolerance) * kPointTolerance)
    return float(std::sqrt(chord2) / 2.0);
  // Positive for a centre on the left. From (0,0) at angle 0 through (2,2) this is 8 / 4 = 2, with
  // the centre at (0,2).
  return float(chord2 / (2.0 * across));
}

int filletNear(const SegmentGeom& a, const SegmentGeom& b, float radius, float tolerance, Point2D* point) {
  // Copied because point is also the output and the helper below still needs the original
  // position.
  const Point2D p = *point;
  auto element = [](const SegmentGeom& s) {
    ConstructionElement e;
    e.kind = isStraight(s) ? ConstructionElementKind::Line : ConstructionElementKind::Circle;
    e.segment = s;
    return e;
  };
  // The near point of a segment: its crossing with the circle of the radius
  // about the point nearest the point, else the point's foot on it.
  auto nearPoint = [&](const SegmentGeom& s) {
    SegmentGeom circle;
    circle.centre = p;
    circle.radius = std::max(radius, tolerance);
    // Start and end coincide, so only the sweep set below tells that this is a full circle.
    circle.start = circle.end = Point2D{p.x + circle.radius, p.y};
    circle.sweep = kFullTurn;
    circle.length = kFullTurn * circle.radius;
    SegmentIntersection record;
    record.tolerance = tolerance;
    record.segA = s;
    record.segB = circle;
    record.unboundedA = 1;
    record.unboundedB = 1;
    computeSegmentIntersection(record);
    if (record.count >= 1) {
      if (record.count == 2 && pointDistance(record.hitA2, p) < pointDistance(record.hitA1, p)) return record.hitA2;
      return record.hitA1;
    }
    return footOn(s, p);
  };
  const ConstructionElement ea = element(a);
  const ConstructionElement eb = element(b);
  int code = 0;
  // The near points take the place of picks in choosing the code, which then selects one of the
  // possible circles.
  nearCodeForCircles(nearPoint(a), ea, nearPoint(b), eb, radius, &code);
  ConstructionRecord circle;
  // On failure 0 is returned and point keeps its input. On success it becomes the touching point
  // on a, not the circle's centre.
  if (code == 0 || circleTangentToTwo(code, ea, eb, radius, &circle) != kTangentFound) return 0;
  *point = isStraight(a) ? footOn(a, circle.point) : offsetToward(circle.point, a.centre, radius, std::fabs(a.radius));
  return code;
}

Point2D tangentTouchPoint(Point2D p, Point2D q, float r) {
  TangentArcState& s = tangentArcState();
  float distance = 0.0f;
  float angle = 0.0f;
  polarBetween(q, p, distance, angle);
  const float reach = std::fabs(r);
  // q lies inside the circle about p or almost on p, so no tangent exists; the flag is raised and
  // p comes back.
  if (distance < s.tolerance || reach > distance) {
    s.noSolution = true;
    return p;
  }
  // Seen from q toward p, the touching point lies off the line q-p by the
  // angle at p whose cosine is r / distance.
  const double atP = std::acos(double(reach) / distance);
  const double back = double(angle) + kHalfTurn;
  // The sign of r selects which of the two tangents is meant.
  const double turned = r > 0.0f ? back - atP : back + atP;
  return Point2D{p.x + reach * float(std::cos(turned)), p.y + reach * float(std::sin(turned))};
}

Point2D touchPointToward(Point2D a, float d, Point2D b) {
  const float ab = pointDistance(a, b);
  // With b outside the circle about a this is a true tangent from b, its side chosen by the sign
  // of d. Otherwise the point of the circle in line with a and b, on the side nearer to b, is
  // used.
  if (std::fabs(d) < ab) return tangentTouchPoint(b, a, d);
  Point2D u;
  float distance = 0.0f;
  unitVectorBetween(a, b, u, distance);
  const Point2D toward = along(a, u, std::fabs(d));
  const Point2D away = along(a, u, -std::fabs(d));
  return pointDistance(toward, b) <= pointDistance(away, b) ? toward : away;
}

float angleFromOffsetPoint(Point2D a, float& distance, Point2D b, float* angle) {
  // The negation remains in the caller's variable, so repeated calls with it switch between the
  // two sides.
  distance = -distance;
  *angle = directionAngle(touchPointToward(a, distance, b), b);
  return *angle;
}

Point2D touchPointOf(Point2D p, Point2D q, float radius) { return tangentTouchPoint(p, q, radius); }

}  // namespace engine
