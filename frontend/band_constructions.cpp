/*
 * Works out and draws the line, arc and line-with-tangent-arc constructions that follow the
 * pointer in a window layer. Three dispatch functions read from layer.band which quantities are
 * given and which one the pointer drives, and hand over to a solver. The solver snaps the driven
 * quantity, finds the remaining points and measures, stores them back in the band and draws the
 * figure with helper lines and a label. The band is the state these steps share, so a solver must
 * fill in what a finisher relies on before calling it. Figures that cannot exist are reported
 * through noSolution, and figures that flatten out through straight.
 */
#include "frontend/band_constructions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/tangent_circles.h"
#include "frontend/band_labels.h"
#include "frontend/rubber_band.h"
#include "frontend/window_echo.h"

namespace engine {
namespace {

// Angles here are radians in float. Positions are floats in window units, so thresholds such as
// kChordPixel and kSideSlack compare directly with distances between points.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kTinySine = 1e-5f;     // a chord or half sweep this flat has no arc
constexpr float kChordPixel = 1.0f;    // a pointer this near the chord makes the arc straight
constexpr float kSideSlack = 0.5f;     // a centre this near the line counts as on the left

Point2D unitAt(float angle) { return Point2D{std::cos(angle), std::sin(angle)}; }

// Brings an angle into the range from 0 up to, but not including, a full turn. The order of the
// loops matters: a tiny negative angle plus kTwoPi can round to exactly kTwoPi, and the second
// loop then takes it back to 0.
float inTurn(float a) {
  while (a < 0.0f) a += kTwoPi;
  while (a >= kTwoPi) a -= kTwoPi;
  return a;
}

// A direction turned to the side of L: -pi/2 for L >= 0, +pi/2 for L < 0.
float turnedToSide(float angle, float l) { return inTurn(l >= 0.0f ? angle - kHalfPi : angle + kHalfPi); }
// The opposite quarter turn to turnedToSide, so for the same l the two results lie half a turn
// apart. Callers pick one or the other depending on whether they hold the direction from the
// centre or towards it.
float turnedAgainstSide(float angle, float l) { return inTurn(l >= 0.0f ? angle + kHalfPi : angle - kHalfPi); }

// Style 3 replaces the requested style whenever the band carries a move style; otherwise the
// caller's style passes through.
int movingStyle(const RubberBandState& b, int style) { return b.moveStyle ? 3 : style; }

// Projects p onto the line through a. The unit direction makes the dot product a plain distance
// along the line, so no division is needed and the foot may fall behind a.
Point2D perpendicularFoot(Point2D p, Point2D a, float angle) {
  const Point2D u = unitAt(angle);
  return a + u * dot(p - a, u);
}

// Of the two points at distance d from a along the angle, the one nearer q.
Point2D nearerPolarPoint(Point2D a, float angle, float d, Point2D q) {
  // Both candidates are built from the same offset, so a negative d merely swaps them and the
  // answer stays the same. On a tie the point in the direction of the angle wins.
  const Point2D u = unitAt(angle) * d;
  const Point2D one = a + u;
  const Point2D other = a - u;
  return lengthSquared(one - q) <= lengthSquared(other - q) ? one : other;
}

// Walks along the line until y has changed by rise: at 30 degrees a rise of 10 needs 10 / 0.5 = 20
// along the line. A nearly level line never gains that height, so the point straight above or
// below s is returned instead of dividing by almost zero; that point is off the line.
Point2D pointOnLineAtRise(Point2D s, float angle, float rise) {
  const float sine = std::sin(angle);
  if (std::fabs(sine) < kTinySine) return Point2D{s.x, s.y + rise};
  return s + unitAt(angle) * (rise / sine);
}

// The counterpart of pointOnLineAtRise for x. Here the nearly upright line is the special case,
// answered by the point level with s at the wanted run.
Point2D pointOnLineAtRun(Point2D s, float angle, float run) {
  const float cosine = std::cos(angle);
  if (std::fabs(cosine) < kTinySine) return Point2D{s.x + run, s.y};
  return s + unitAt(angle) * (run / cosine);
}

// The point of the circle (s, |l|) at the offset from s, on the side of the hint.
Point2D circlePointAtRise(Point2D s, float l, float rise, float hint) {
  // Offsets beyond the radius are held at the radius. With radius 50, a rise of 30 gives 40
  // sideways, while a rise of 60 is held at 50 and gives 0 sideways. A caller that must know
  // whether the offset was reachable has to compare the result with its request, as completeArc
  // does.
  const float r = std::clamp(rise, -std::fabs(l), std::fabs(l));
  const float dx = std::sqrt(std::max(l * l - r * r, 0.0f));
  return Point2D{s.x + (hint < 0.0f ? -dx : dx), s.y + r};
}

// circlePointAtRise with the axes exchanged: x is prescribed and the hint chooses between the
// larger and smaller y. A hint of 0 takes the larger y.
Point2D circlePointAtRun(Point2D s, float l, float run, float hint) {
  const float r = std::clamp(run, -std::fabs(l), std::fabs(l));
  const float dy = std::sqrt(std::max(l * l - r * r, 0.0f));
  return Point2D{s.x + r, s.y + (hint < 0.0f ? -dy : dy)};
}

// The point of the line through s along the angle that is as far from s as
// from e; false (no solution) when the line runs square to s e.
bool bisectorPoint(RubberBandState& b, Point2D s, float angle, Point2D e, Point2D& out) {
  // A point s + n * t is equally far from s and e when t = |d|^2 / (2 d.n). For s = (0,0), n =
  // (0,1) and e = (3,4) that is 25 / 8 = 3.125, and (0, 3.125) is 3.125 from both. Callers pass a
  // tangent direction plus a quarter turn, which makes the result the centre of the arc that
  // leaves s along that tangent and passes through e.
  const Point2D n = unitAt(angle);
  const Point2D d = e - s;
  const float across = 2.0f * dot(d, n);
  // With the divisor near zero the centre would run off to infinity, which means that the arc is
  // really a straight line. The output is still set, to s, so it is never left undefined.
  if (std::fabs(across) < b.tolerance) {
    b.noSolution = true;
    out = s;
    return false;
  }
  out = s + n * (dot(d, d) / across);
  return true;
}

// Gives the sign that the radius carries for centre c, seen from the line through a with direction
// (cx, cy). For a = (0,0) and direction (1,0), a centre at (0,-20) gives v = -20 and so +1, and a
// centre at (0,20) gives -1. The slack is a true distance only when the direction has length 1.
float sideOfLine(float cx, float cy, Point2D a, Point2D c) {
  const float v = (a.x - c.x) * cy - (a.y - c.y) * cx;
  return v < 0.0f || std::fabs(v) < kSideSlack ? 1.0f : -1.0f;
}

// Where a line from s touches the circle (c, |r|), on the side of the sign
// of r; s with the no-solution flag when s lies inside the circle.
Point2D tangentPointFrom(RubberBandState& b, Point2D s, Point2D c, float r) {
  const float d = length(c - s);
  // The second test also keeps the argument of asin at or below 1. A point exactly on the circle
  // passes: the distance to walk is then 0 and s itself is the touching point.
  if (d < b.tolerance || d < std::fabs(r)) {
    b.noSolution = true;
    return s;
  }
  // The centre, the touching point and s form a right triangle with its right angle at the
  // touching point. For s = (0,0), c = (5,0) and r = 3 the walk is 4 long, turned by asin(0.6),
  // and ends at (3.2, 2.4); r = -3 gives (3.2, -2.4).
  const float alpha = std::asin(std::fabs(r) / d);
  const float along = std::sqrt(std::max(d * d - r * r, 0.0f));
  const float angle = directionAngle(s, c) + (r > 0.0f ? alpha : -alpha);
  return s + unitAt(angle) * along;
}

// The arc of radius l (its sign the side) tangent to the ray from s along
// the angle and through e: the touching point, and the centre.
Point2D filletFromRay(RubberBandState& b, Point2D s, Point2D e, float l, float angle, Point2D& centre) {
  const Point2D u = unitAt(angle);
  const Point2D n = unitAt(angle + kHalfPi) * l;
  // The centre is s + u * t + n and must be |l| away from e, which gives t * t + 2 * du * t +
  // dot(d, d) - l * l = 0. With s = (0,0), angle 0, e = (10,2) and l = 2, du is -10 and disc is 4,
  // so t is 8 or 12; 8 is taken, with the touching point (8,0) and the centre (8,2).
  const Point2D d = s + n - e;
  const float du = dot(d, u);
  const float disc = du * du - dot(d, d) + l * l;
  if (disc < 0.0f) {
    b.noSolution = true;
    return s;
  }
  const float root = std::sqrt(disc);
  // The nearer touching point is preferred. If it lies behind s the farther one is tried, and if
  // that is behind too the ray has no such arc. Values a tolerance below zero are accepted and
  // then pulled up to s. On failure the centre is left untouched.
  float t = -du - root;
  if (t < -b.tolerance) t = -du + root;
  if (t < -b.tolerance) {
    b.noSolution = true;
    return s;
  }
  t = std::max(t, 0.0f);
  const Point2D touch = s + u * t;
  centre = touch + n;
  return touch;
}

// Measures the centre's offsets from the start. The one the pointer drives is left alone, because
// it already holds the snapped value and measuring it again would bring back rounding.
void setOffsets(RubberBandState& b, Point2D c) {
  if (b.drivenField != 8) b.centreRun = c.x - b.start.x;
  if (b.drivenField != 7) b.centreRise = c.y - b.start.y;
}

// The quantities of a line from S to E that the pointer does not drive.
void measureLine(RubberBandState& b) {
  // Driven fields are codes: 2 start angle, 3 end angle, 4 length or radius, 5 rise, 6 run, 7
  // centre rise, 8 centre run. The driven quantity holds its snapped value, and a given length or
  // start angle is the fixed input, so none of these may be overwritten by a measurement.
  const int d = b.drivenField;
  const int g = b.given;
  if (d != 6 && d != 8) b.run = b.end.x - b.start.x;
  if (d != 5 && d != 7) b.rise = b.end.y - b.start.y;
  if (d != 4 && g != 4) b.length = length(b.end - b.start);
  if (d != 2 && g != 2) b.startAngle = directionAngle(b.start, b.end);
}

// Measures the step from s to a moving centre q, leaving out what is driven or given. For a driven
// start angle it returns early, so the snapped angle survives. The length comes out unsigned, so a
// caller that needs the side must put the sign on afterwards.
void deriveQuantities(RubberBandState& b, Point2D s, Point2D q, int d) {
  if (d != 6 && d != 8) b.centreRun = q.x - s.x;
  if (d != 5 && d != 7) b.centreRise = q.y - s.y;
  if (d != 4) {
    if (b.given != 4) b.length = length(q - s);
    if (d == 2) return;
  }
  if (b.given != 2) b.startAngle = directionAngle(s, q);
}

// The common completion from S, C and L by the second given.
void completeArc(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D c = b.centre;
  const float l = b.length;
  // The second given decides how the end is found on the circle around C: from the end angle, the
  // rise or the run. With 1 nothing fixes the end, so the centre stands in for it and a full
  // circle is drawn.
  const int second = b.secondGiven;
  Point2D e = b.end;
  switch (second) {
    case 1: e = c; break;
    case 3: e = c + Point2D{-std::sin(b.endAngle), std::cos(b.endAngle)} * l; break;
    case 5:
      // A rise of zero means that the arc closes on its start, and the hint below would be zero as
      // well, so the end is set to s directly.
      if (std::fabs(b.rise) < b.tolerance) {
        e = s;
      } else {
        // The rise is counted from the start but the circle is centred on C, so the centre's own
        // rise is subtracted. The hint picks the half on which the arc moves in the wanted
        // direction: with l positive and a positive rise that is the half with the smaller x.
        e = circlePointAtRise(c, l, b.rise - b.centreRise, -b.rise * l);
        // circlePointAtRise holds unreachable offsets at the radius, and this comparison catches
        // that. With radius 5, centre rise 2 and rise 9 the offset 7 becomes 5, the end misses by
        // 2 and the arc is refused. The band's previous end stays as it was.
        if (std::fabs(e.y - s.y - b.rise) > b.tolerance) {
          b.noSolution = true;
          return;
        }
      }
      break;
    case 6:
      e = circlePointAtRun(c, l, b.run - b.centreRun, b.run * l);
      if (std::fabs(e.x - s.x - b.run) > b.tolerance) {
        b.noSolution = true;
        return;
      }
      break;
    default: break;
  }
  b.end = e;
  // The offset that served as the second given is kept as entered; the other measures are taken
  // from the end just found.
  if (second != 6) b.run = e.x - s.x;
  if (second != 5) b.rise = e.y - s.y;
  if (second != 3) b.endAngle = turnedAgainstSide(directionAngle(c, e), -l);
  if (second == 1)
    drawBandArc(layer, s, s, c, std::fabs(l), kTwoPi);
  else
    drawBandArcSigned(layer, s, e, c, l);
  drawOverrunTicks(layer, second == 1 ? c : e, s);
}

// --- the finishers of the arcs ---

void finishArcThroughEnd(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  Point2D c;
  // The centre lies on the normal to the start direction and is equally far from both ends. If the
  // end lies straight along the start direction there is no such centre, and nothing is drawn.
  if (!bisectorPoint(b, b.start, b.startAngle + kHalfPi, b.end, c)) return;
  b.centre = c;
  b.length = length(c - b.start) * sideOfLine(std::cos(b.startAngle), std::sin(b.startAngle), b.start, c);
  b.centreRun = c.x - b.start.x;
  b.centreRise = c.y - b.start.y;
  drawBandArcSigned(layer, b.start, b.end, c, b.length);
  drawOverrunTicks(layer, b.end, b.start);
  drawBandLabel(layer, b.start, b.pointer, false);
}

void finishArcByRadius(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  // Expects the end and the radius to be set already. The start tangent leaves two possible
  // centres, one on each side; the arc's end lies on the same side of the tangent as its centre,
  // so the nearer candidate is the right one.
  const Point2D c = nearerPolarPoint(b.start, b.startAngle + kHalfPi, std::fabs(b.length), b.end);
  b.centre = c;
  b.centreRun = c.x - b.start.x;
  b.centreRise = c.y - b.start.y;
  drawBandArcSigned(layer, b.start, b.end, c, b.length);
  drawOverrunTicks(layer, b.end, b.start);
  drawBandLabel(layer, b.start, b.pointer, false);
}

void finishArcAroundCentre(EngineWindowLayer& layer, Point2D labelAt) {
  RubberBandState& b = layer.band;
  // Expects centre, end and signed radius to be in the band. The start angle is derived as the
  // tangent at the start, a quarter turn from the spoke running from the centre, with the side
  // taken from the sign of the radius.
  b.startAngle = turnedToSide(directionAngle(b.centre, b.start), b.length);
  b.centreRun = b.centre.x - b.start.x;
  b.centreRise = b.centre.y - b.start.y;
  drawBandArcSigned(layer, b.start, b.end, b.centre, b.length);
  drawOverrunTicks(layer, b.end, b.start);
  drawBandLabel(layer, b.centre, labelAt, false);
}

void finishArcThroughTwoPoints(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  // Two points can be joined by an arc only if the radius is at least half their distance: points
  // 10 apart need a radius of 5 or more. The tolerance is added on the strict side, so an exact
  // half circle is refused here.
  if (length(b.end - b.start) / 2.0f + b.tolerance > std::fabs(b.length)) {
    b.noSolution = true;
    return;
  }
  const Point2D c = centreFromChordAndRadius(b.start, b.end, b.length);
  b.centre = c;
  setOffsets(b, c);
  // Both tangents are the spokes from the centre turned a quarter turn to the radius's side. An
  // angle that the pointer drives is kept as snapped.
  if (b.drivenField != 2) b.startAngle = turnedToSide(directionAngle(c, b.start), b.length);
  if (b.drivenField != 3) b.endAngle = turnedToSide(directionAngle(c, b.end), b.length);
  drawBandArcSigned(layer, b.start, b.end, c, b.length);
  drawOverrunTicks(layer, b.end, b.start);
  drawBandLabel(layer, c, b.pointer, false);
}

// --- the arc solvers (kind 9) ---

void solveFreeArc(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  bool snapped = false;
  switch (b.drivenField) {
    case 2: {
      const SnappedDirection sd = snapDirectionAngle(b, s, p);
      b.startAngle = sd.angle;
      snapped = sd.snapped;
      b.centre = sd.point;
      deriveQuantities(b, s, b.centre, 2);
      drawAngleDimension(layer, s, b.centre, 2, 0);
      break;
    }
    case 3: {
      const SnappedDirection sd = snapDirectionAngle(b, s, p);
      b.endAngle = sd.angle;
      snapped = sd.snapped;
      b.end = sd.point;
      b.rise = b.end.y - s.y;
      b.run = b.end.x - s.x;
      if (b.given != 4) b.length = length(b.end - s);
      drawAngleDimension(layer, s, b.end, 3, 0);
      break;
    }
    case 4:
      b.centre = snapLength(b, s, p, b.length);
      deriveQuantities(b, s, b.centre, 4);
      drawBandLine(layer, s, b.centre, 0, false);
      break;
    case 7:
      b.centre = snapRise(b, s, p, b.centreRise);
      deriveQuantities(b, s, b.centre, 7);
      drawConstructionLine(layer, b.centre, b.centre, 0.0f, 2);
      drawBandLine(layer, s, b.centre, 0, false);
      break;
    case 8:
      b.centre = snapRun(b, s, p, b.centreRun);
      deriveQuantities(b, s, b.centre, 8);
      drawConstructionLine(layer, b.centre, b.centre, kHalfPi, 2);
      drawBandLine(layer, s, b.centre, 0, false);
      break;
    // With no arc quantity of its own to drive, the band behaves as a line from the start. A fixed
    // second given of 6 (run) or 5 (rise) still binds that line.
    default:
      if (b.secondGiven == 6)
        updateLineOfRun(layer);
      else if (b.secondGiven == 5)
        updateLineOfRise(layer);
      else
        updateFreeLine(layer);
      return;
  }
  b.run = b.centreRun;
  b.rise = b.centreRise;
  drawOverrunTicks(layer, b.centre, s);
  drawBandLabel(layer, s, p, snapped);
}

void solveArcFromStartAngle(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  const int d = b.drivenField;
  const int second = b.secondGiven;
  Point2D aim = p;
  // Start angle, end angle and one offset fix the arc completely: the end comes from the chord
  // formulas, which also store the signed radius in b.length. The finisher needs both in place.
  if (d == 3 && (second == 5 || second == 6)) {
    const SnappedDirection sd = snapDirectionAngle(b, s, p);
    b.endAngle = sd.angle;
    drawAngleDimension(layer, s, sd.point, 3, 0);
    if (second == 5) {
      b.end = endFromAnglesAndRise(s, b.startAngle, b.endAngle, b.rise, b.length);
      b.run = b.end.x - s.x;
    } else {
      b.end = endFromAnglesAndRun(s, b.startAngle, b.endAngle, b.run, b.length);
      b.rise = b.end.y - s.y;
    }
    return finishArcByRadius(layer);
  }
  if ((d == 5 && (second == 6 || second == 3)) || (d == 6 && (second == 5 || second == 3))) {
    const Point2D q = d == 5 ? snapRise(b, s, p, b.rise) : snapRun(b, s, p, b.run);
    if (second == 3) {
      if (d == 5) {
        b.end = endFromAnglesAndRise(s, b.startAngle, b.endAngle, b.rise, b.length);
      } else {
        b.end = endFromAnglesAndRun(s, b.startAngle, b.endAngle, b.run, b.length);
        b.rise = b.end.y - s.y;
      }
      drawBandLine(layer, q, b.end, 4, false);
      return finishArcByRadius(layer);
    }
    // Driving one offset while the other is fixed makes the end fully known, so only the centre
    // remains to be found from the start tangent.
    b.end = Point2D{s.x + b.run, s.y + b.rise};
    drawBandLine(layer, q, b.end, 4, false);
    return finishArcThroughEnd(layer);
  }
  switch (d) {
    case 2:
    case 3:
    case 5:
    case 6: return solveFreeArc(layer);
    case 4: {
      // The centre must stay on the normal to the start direction, so the pointer is first
      // projected onto that normal and only then snapped. The aim is placed level with the snapped
      // centre, parallel to the start direction, so that the helper line meets the normal
      // squarely.
      const Point2D q = perpendicularFoot(p, s, b.startAngle + kHalfPi);
      b.centre = snapLength(b, s, q, b.length);
      aim = nearerPolarPoint(b.centre, b.startAngle, length(p - b.centre), p);
      break;
    }
    case 7:
      aim = snapRise(b, s, p, b.centreRise);
      b.centre = pointOnLineAtRise(s, b.startAngle + kHalfPi, b.centreRise);
      break;
    case 8:
      aim = snapRun(b, s, p, b.centreRun);
      b.centre = pointOnLineAtRun(s, b.startAngle + kHalfPi, b.centreRun);
      break;
    default: break;
  }
  // This has to come before completeArc, which uses centreRise and centreRun to turn a fixed rise
  // or run into an offset from the centre. It may store the radius as a plain distance, which is
  // why the sign is set only afterwards.
  deriveQuantities(b, s, b.centre, d);
  b.length = std::fabs(b.length) * sideOfLine(std::cos(b.startAngle), std::sin(b.startAngle), s, b.centre);
  completeArc(layer);
  if (b.noSolution) return;
  drawBandLine(layer, aim, b.centre, 4, false);
  drawOverrunTicks(layer, b.end, s);
  drawBandLabel(layer, b.centre, aim, false);
}

void solveArcFromCentre(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D c = b.centre;
  const float l = b.length;
  Point2D p = b.pointer;
  const int d = b.drivenField;
  bool snapped = false;
  switch (d) {
    case 3: {
      // Outside the circle, the end is where the tangent from the pointer touches, so the
      // direction from the end to the pointer is the end tangent itself.
      if (length(p - c) > std::fabs(l)) {
        b.end = tangentPointFrom(b, p, c, l);
      } else {
        // Inside the circle no tangent reaches the pointer. The end is put on the spoke through
        // the pointer, and the pointer is replaced by a point on the tangent there. Its distance
        // is measured to the previous end, so it must be taken before b.end is overwritten.
        const float away = length(p - b.end);
        float dist = 0.0f;
        const Point2D u = unitVectorTol(c, p, dist);
        b.end = c + u * std::fabs(l);
        p = nearerPolarPoint(b.end, directionAngle(c, b.end) + kHalfPi, away, p);
      }
      const SnappedDirection sd = snapDirectionAngle(b, b.end, p);
      b.endAngle = sd.angle;
      snapped = sd.snapped;
      p = sd.point;
      break;
    }
    case 5: {
      // Called for the snapped rise it stores in b.rise; the returned point is not needed, because
      // the helper line is drawn level with the end found on the circle.
      snapRise(b, s, p, b.rise);
      b.end = std::fabs(b.rise) < b.tolerance ? s : circlePointAtRise(c, l, s.y + b.rise - c.y, -b.rise * l);
      p = Point2D{p.x, b.end.y};
      break;
    }
    case 6:
      snapRun(b, s, p, b.run);
      b.end = circlePointAtRun(c, l, s.x + b.run - c.x, b.run * l);
      p = Point2D{b.end.x, p.y};
      break;
    case 2:
    case 4:
    case 7:
    case 8: return solveFreeArc(layer);
    default: break;
  }
  // The driven quantity keeps its snapped value while the others are measured from the new end.
  if (d != 6) b.run = b.end.x - s.x;
  if (d != 5) b.rise = b.end.y - s.y;
  if (d != 3) b.endAngle = turnedToSide(directionAngle(c, b.end), l);
  drawBandArcSigned(layer, s, b.end, c, l);
  if (b.noSolution) return;
  if (d == 3)
    drawAngleDimension(layer, b.end, p, 3, 0);
  else
    drawBandLine(layer, p, b.end, 4, false);
  drawOverrunTicks(layer, b.end, s);
  drawBandLabel(layer, c, p, snapped);
}

// Given 8 (centre rise) or, exchanged, 7 (centre run).
void solveArcFromCentreOffset(EngineWindowLayer& layer, bool rise) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  const int d = b.drivenField;
  // One function serves both offsets: one of the centre's coordinates is fixed by the given, and
  // this code names the driven field that moves the other one.
  const int own = rise ? 8 : 7;        // the driven field of the other centre offset
  Point2D aim = p;
  bool snapped = false;
  if ((d == 5 && b.secondGiven == 6) || (d == 6 && b.secondGiven == 5)) {
    const Point2D q = d == 5 ? snapRise(b, s, p, b.rise) : snapRun(b, s, p, b.run);
    b.end = Point2D{s.x + b.run, s.y + b.rise};
    Point2D c;
    // With both ends known, the centre is where their perpendicular bisector meets the fixed level
    // or upright. The search fails when the bisector runs parallel to that line.
    const bool found = rise ? centreOnBisectorAtRise(b, s, b.end, b.centreRise, c)
                            : centreOnBisectorAtRun(b, s, b.end, b.centreRun, c);
    if (!found) return;
    b.centre = c;
    b.length = length(c - s);
    // The centre alone allows two arcs, one each way round. If the way for a positive radius
    // covers more than half a turn, the sign is flipped and the other way is used.
    if (std::fabs(arcSweep(b, s, b.end, c, 1.0f)) > kPi) b.length = -b.length;
    drawBandLine(layer, q, b.end, 4, false);
    return finishArcAroundCentre(layer, p);
  }
  if (d == 2) {
    const SnappedDirection sd = snapDirectionAngle(b, s, p);
    b.startAngle = sd.angle;
    snapped = sd.snapped;
    aim = sd.point;
    b.centre = rise ? pointOnLineAtRise(s, b.startAngle + kHalfPi, b.centreRise)
                    : pointOnLineAtRun(s, b.startAngle + kHalfPi, b.centreRun);
  } else if (d == 4) {
    const float offset = rise ? b.centreRise : b.centreRun;
    // The centre may only slide along the line at the fixed offset, so the pointer is moved onto
    // that line before the radius is measured. The radius is held at no less than the offset,
    // since a smaller circle around the start would not reach the line. With offset 30 and radius
    // 50 the centre lands 40 to the side.
    const Point2D level = rise ? Point2D{p.x, s.y + offset} : Point2D{s.x + offset, p.y};
    b.length = std::max(snapToLengthStep(b, length(level - s)), std::fabs(offset));
    b.centre = rise ? circlePointAtRise(s, b.length, offset, p.x - s.x) : circlePointAtRun(s, b.length, offset, p.y - s.y);
    aim = rise ? Point2D{b.centre.x, p.y} : Point2D{p.x, b.centre.y};
  } else if (d == own) {
    if (rise)
      aim = snapRun(b, s, p, b.centreRun);
    else
      aim = snapRise(b, s, p, b.centreRise);
    // Both offsets are known at this point, one given and one just snapped, so the centre follows
    // without any solving.
    b.centre = s + Point2D{b.centreRun, b.centreRise};
  } else {
    return solveFreeArc(layer);
  }
  setOffsets(b, b.centre);
  if (d != 2) b.startAngle = directionAngle(s, b.centre);
  if (d != 4) b.length = length(b.centre - s);
  // This direction is not of length 1; it serves only to give sideOfLine a sign from the product
  // of the two offsets. A centre at run 30 and rise 40 gives v = 1200 and so -1 when the rise is
  // fixed, but v = -1200 and so +1 when the run is fixed.
  const Point2D side = rise ? Point2D{0.0f, -b.centreRise} : Point2D{-b.centreRun, 0.0f};
  b.length = std::fabs(b.length) * sideOfLine(side.x, side.y, s, b.centre);
  completeArc(layer);
  if (b.noSolution) return;
  if (d == 2)
    drawAngleDimension(layer, s, aim, 2, 0);
  else
    drawBandLine(layer, aim, b.centre, 4, false);
  if (rise) drawOverrunTicks(layer, b.end, s);
  drawBandLabel(layer, b.centre, aim, snapped);
}

void solveArcToEndPoint(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D e = b.end;
  const Point2D p = b.pointer;
  const int d = b.drivenField;
  // Through two fixed ends, a pointer within one unit of the chord would need an enormous circle,
  // so a straight line is drawn instead. Ends closer together than the tolerance also land here,
  // because signedChordDistance answers 0 for them. Driven centre offsets do not depend on the
  // pointer's distance from the chord and skip the test.
  if (d != 7 && d != 8 && (std::fabs(signedChordDistance(b, s, e, p)) < kChordPixel || b.straight)) {
    b.straight = true;
    drawBandLine(layer, s, e, 0, false);
    return;
  }
  Point2D aim = p;
  bool snapped = false;
  Point2D c = b.centre;
  float l = b.length;
  switch (d) {
    case 2:
    case 3: {
      // Both angles are solved alike, with the roles of the two ends exchanged: the direction is
      // taken at one end, and the centre lies on the normal there, equally far from the other end.
      const Point2D from = d == 2 ? s : e;
      const Point2D to = d == 2 ? e : s;
      const SnappedDirection sd = snapDirectionAngle(b, from, p);
      (d == 2 ? b.startAngle : b.endAngle) = sd.angle;
      snapped = sd.snapped;
      aim = sd.point;
      if (!bisectorPoint(b, from, sd.angle + kHalfPi, to, c)) return;
      l = length(c - from) * sideOfLine(std::cos(sd.angle), std::sin(sd.angle), from, c);
      break;
    }
    case 4: {
      float r = 0.0f;
      // The pointer is taken as a third point on the circle. When the three points are nearly in
      // line the call sets b.straight, and the steps below then leave angles and offsets alone.
      if (!circleThroughThreePoints(b, s, e, p, c, r)) break;
      const float half = length(e - s) / 2.0f;
      float rounded = snapToLengthStep(b, std::fabs(r));
      // Snapping may round the radius below half the chord, where no circle joins the ends; the
      // unrounded radius is used then.
      if (half - 0.5f > rounded) rounded = std::fabs(r);
      const Point2D mid = (s + e) * 0.5f;
      float dist = 0.0f;
      const Point2D u = unitVectorTol(mid, c, dist);
      // The centre is moved along the bisector to match the rounded radius: half chord 30 and
      // radius 50 put it 40 from the middle. Within half a unit of the half circle it goes to the
      // middle itself.
      c = rounded < half + 0.5f ? mid : mid + u * std::sqrt(rounded * rounded - half * half);
      l = r < 0.0f ? -rounded : rounded;
      break;
    }
    case 7:
    case 8: {
      aim = d == 7 ? snapRise(b, s, p, b.centreRise) : snapRun(b, s, p, b.centreRun);
      const bool found = d == 7 ? centreOnBisectorAtRise(b, s, e, b.centreRise, c)
                                : centreOnBisectorAtRun(b, s, e, b.centreRun, c);
      if (!found) return;
      float dist = 0.0f;
      const Point2D chord = unitVectorTol(s, e, dist);
      l = -length(c - s) * sideOfLine(chord.x, chord.y, s, c);
      drawBandLine(layer, aim, c, 4, false);
      break;
    }
    default: return solveFreeArc(layer);
  }
  b.centre = c;
  b.length = l;
  if (!b.straight) {
    setOffsets(b, c);
    if (d != 2) b.startAngle = turnedToSide(directionAngle(c, s), l);
    if (d != 3) b.endAngle = turnedToSide(directionAngle(c, e), l);
  }
  drawBandArcSigned(layer, s, e, c, l);
  if (b.noSolution || b.straight) return;
  if (d == 2) drawAngleDimension(layer, s, aim, 2, 0);
  if (d == 3) drawAngleDimension(layer, e, aim, 3, 0);
  drawOverrunTicks(layer, e, s);
  drawBandLabel(layer, d == 4 ? c : e, aim, snapped);
}

// Given 1 with the rise (second 14) or the run (13) and the end angle fixed.
void solveArcOffsetEndAngle(EngineWindowLayer& layer, bool rise) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  const int d = b.drivenField;
  Point2D aim = p;
  bool snapped = false;
  // The offset that is still free: with the rise fixed the pointer may drive the run, and the
  // other way round.
  const int other = rise ? 6 : 5;
  if (d == 2) {
    const SnappedDirection sd = snapDirectionAngle(b, s, p);
    b.startAngle = sd.angle;
    snapped = sd.snapped;
    aim = sd.point;
    // Two end tangents and one offset determine the chord and the radius, so the centre only has
    // to be chosen on the correct side of the start tangent.
    b.end = rise ? endFromAnglesAndRise(s, b.startAngle, b.endAngle, b.rise, b.length)
                 : endFromAnglesAndRun(s, b.startAngle, b.endAngle, b.run, b.length);
    b.centre = nearerPolarPoint(s, b.startAngle + kHalfPi, std::fabs(b.length), b.end);
  } else if (d == 4) {
    // Called for the snapped radius it stores in b.length. If no arc with that radius fits, the
    // previous end and centre stay in the band.
    snapLength(b, s, p, b.length);
    Point2D e, c;
    const bool found = rise ? endFromRadiusAngleRise(b, s, b.length, b.endAngle, b.rise, e, c)
                            : endFromRadiusAngleRun(b, s, b.length, b.endAngle, b.run, e, c);
    if (!found) return;
    b.end = e;
    b.centre = c;
    return finishArcAroundCentre(layer, p);
  } else if (d == other) {
    aim = rise ? snapRun(b, s, p, b.run) : snapRise(b, s, p, b.rise);
    b.end = Point2D{s.x + b.run, s.y + b.rise};
    Point2D c;
    // The end and its tangent are known, so the arc is solved backwards from the end, with the
    // start as the second point. The radius's sign is therefore judged by the end direction.
    if (!bisectorPoint(b, b.end, b.endAngle + kHalfPi, s, c)) return;
    b.centre = c;
    b.length = length(c - b.end) * sideOfLine(std::cos(b.endAngle), std::sin(b.endAngle), b.end, c);
  } else {
    return solveFreeArc(layer);
  }
  setOffsets(b, b.centre);
  if (!rise && d != 2) b.startAngle = turnedToSide(directionAngle(b.centre, s), b.length);
  if (d == 2)
    drawAngleDimension(layer, s, aim, 2, 0);
  else
    drawBandLine(layer, aim, b.end, 4, false);
  drawOverrunTicks(layer, b.end, s);
  drawBandArcSigned(layer, s, b.end, b.centre, b.length);
  drawBandLabel(layer, s, aim, snapped);
}

void solveArcFromRadius(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  const int d = b.drivenField;
  const int second = b.secondGiven;
  const float l = b.length;
  Point2D aim = p;
  bool snapped = false;
  // Radius, end angle and one offset leave the centre as the unknown. The solvers write to local
  // points, so a refused angle does not disturb the stored end and centre.
  if (d == 3 && (second == 5 || second == 6)) {
    const SnappedDirection sd = snapDirectionAngle(b, s, p);
    b.endAngle = sd.angle;
    Point2D e, c;
    const bool found = second == 5 ? endFromRadiusAngleRise(b, s, l, b.endAngle, b.rise, e, c)
                                   : endFromRadiusAngleRun(b, s, l, b.endAngle, b.run, e, c);
    if (!found) return;
    b.end = e;
    b.centre = c;
    drawAngleDimension(layer, s, sd.point, 3, 0);
    return finishArcAroundCentre(layer, p);
  }
  if ((d == 5 || d == 6) && (second == 5 || second == 6 || second == 3) && d != second) {
    const Point2D q = d == 5 ? snapRise(b, s, p, b.rise) : snapRun(b, s, p, b.run);
    if (second == 3) {
      Point2D e, c;
      const bool found = d == 5 ? endFromRadiusAngleRise(b, s, l, b.endAngle, b.rise, e, c)
                                : endFromRadiusAngleRun(b, s, l, b.endAngle, b.run, e, c);
      if (!found) return;
      b.end = e;
      b.centre = c;
      drawBandLine(layer, q, b.end, 4, false);
      return finishArcAroundCentre(layer, p);
    }
    // Both offsets are known, so the arc is the one of the given radius through two fixed points;
    // its sign selects the centre.
    b.end = Point2D{s.x + b.run, s.y + b.rise};
    finishArcThroughTwoPoints(layer);
    drawBandLine(layer, q, b.end, 4, false);
    return;
  }
  switch (d) {
    case 2: {
      const SnappedDirection sd = snapDirectionAngle(b, s, p);
      b.startAngle = sd.angle;
      snapped = sd.snapped;
      aim = sd.point;
      // Steps from the start along the normal to the tangent: with angle 0 and l = 20 the centre
      // is at s.y - 20, and with l = -20 at s.y + 20. No sideOfLine call is needed, because the
      // sign is already in l.
      b.centre = Point2D{s.x + std::sin(b.startAngle) * l, s.y - std::cos(b.startAngle) * l};
      break;
    }
    case 7:
      aim = snapRise(b, s, p, b.centreRise);
      // The centre lies on a circle of the given radius around the start. The offset fixes one
      // coordinate, and the pointer's side of the start decides between the two remaining places.
      b.centre = circlePointAtRise(s, l, b.centreRise, p.x - s.x);
      break;
    case 8:
      aim = snapRun(b, s, p, b.centreRun);
      b.centre = circlePointAtRun(s, l, b.centreRun, p.y - s.y);
      break;
    default: return solveFreeArc(layer);
  }
  setOffsets(b, b.centre);
  if (d != 2) b.startAngle = directionAngle(s, b.centre);
  completeArc(layer);
  if (b.noSolution) return;
  if (d == 2)
    drawAngleDimension(layer, s, aim, 2, 0);
  else
    drawBandLine(layer, aim, b.centre, 4, false);
  drawOverrunTicks(layer, b.end, s);
  drawBandLabel(layer, b.centre, aim, snapped);
}

// --- the two-segment updates ---

void drawEndSquares(EngineWindowLayer& layer) {
  // Without a drawing context there is nothing to mark. Adding 0.5 before the cast rounds
  // non-negative coordinates to the nearest pixel, since the cast itself cuts off the fraction.
  pal::Dc* dc = surfaceDc(layer);
  if (!dc) return;
  drawMarkerSquare(dc, static_cast<int32_t>(layer.band.start.x + 0.5f), static_cast<int32_t>(layer.band.start.y + 0.5f));
  drawMarkerSquare(dc, static_cast<int32_t>(layer.band.end.x + 0.5f), static_cast<int32_t>(layer.band.end.y + 0.5f));
}

void updateSegmentArcByRadius(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D e = b.end;
  float l = 0.0f;
  // The radius is the distance from the end to the pointer, so the snapped pointer serves as the
  // wanted centre. It is also passed on as the side hint, which makes joinSegmentToArc choose the
  // centre next to it.
  const Point2D q = snapLength(b, e, b.pointer, l);
  l = std::fabs(l);
  const float endDirection = turnedToSide(directionAngle(e, q), l);
  float dist = 0.0f;
  const Point2D toStart = unitVectorTol(e, s, dist);
  if (crossProduct(q - e, toStart) * dot(toStart, q - e) < 0.0f) l = -l;
  Point2D c;
  Point2D t = joinSegmentToArc(b, s, e, endDirection, q, l, c);
  // The start lies inside the circle, so no tangent can be drawn from it. The segment is dropped:
  // the arc runs from start to end, with its centre on the chord's bisector on the pointer's side.
  // The flag is cleared because this replacement is a valid figure.
  if (b.noSolution) {
    const float h = length(e - s) / 2.0f;
    c = nearerPolarPoint((s + e) * 0.5f, directionAngle(s, e) + kHalfPi, std::sqrt(std::max(l * l - h * h, 0.0f)), q);
    t = s;
    b.noSolution = false;
  }
  b.endAngle = endDirection;
  b.length = l;
  b.centre = c;
  // The through point is where the straight segment ends and the arc begins; when it equals the
  // start there is no segment.
  b.through = t;
  b.startAngle = turnedToSide(directionAngle(s, c), l);
  if (!b.straight) {
    setBandLineStyle(layer, 4);
    drawBandArc(layer, e, e, c, std::fabs(l), kTwoPi);
    setBandLineStyle(layer, 0);
  }
  drawOverrunTicks(layer, c, s);
  if (!b.straight) drawBandLabel(layer, e, b.pointer, false);
}

void updateSegmentArcEndAngleDriven(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D e = b.end;
  const SnappedDirection sd = snapDirectionAngle(b, e, b.pointer);
  float endDirection = sd.angle;
  // The pointer's side of the chord decides the sign of the radius. Within one unit of the chord
  // neither side is meant and the band becomes straight.
  const float e1 = signedChordDistance(b, s, e, sd.point);
  float l = std::fabs(b.length);
  if (e1 < -kChordPixel)
    l = std::fabs(l);
  else if (e1 > kChordPixel)
    l = -std::fabs(l);
  else
    b.straight = true;
  // For prepared kind 11 the direction is taken the opposite way, so the radius's sign and the
  // angle have to be turned together.
  if (b.preparedKind == 11) {
    l = -l;
    endDirection = inTurn(endDirection + kPi);
  }
  Point2D c = b.centre;
  Point2D t = e;
  // The start is given as the side hint, so the centre goes to the side of the end tangent on
  // which the start lies.
  if (!b.straight) t = joinSegmentToArc(b, s, e, endDirection, s, l, c);
  if (b.noSolution) {
    c = centreFromChordAndRadius(s, e, l);
    t = s;
    b.startAngle = turnedToSide(directionAngle(s, c), l);
    b.noSolution = false;
  } else {
    b.startAngle = directionAngle(s, t);
  }
  b.endAngle = b.straight ? inTurn(b.startAngle + kHalfPi) : turnedAgainstSide(directionAngle(e, c), l);
  b.length = l;
  b.centre = c;
  b.through = t;
  drawBandLine(layer, s, t, 0, false);
  if (b.straight) return;
  drawBandArcSigned(layer, t, e, c, l);
  drawAngleDimension(layer, e, sd.point, 3, 4);
  drawBandLabel(layer, e, b.pointer, sd.snapped);
}

void updateSegmentArcStartAngleDriven(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D e = b.end;
  const SnappedDirection sd = snapDirectionAngle(b, s, b.pointer);
  float startDirection = sd.angle;
  float dist = 0.0f;
  const Point2D d = unitVectorTol(s, e, dist);
  const float h = dot(d, sd.point - s);
  const float across = crossProduct(sd.point - s, d);
  Point2D t = e;
  Point2D c = b.centre;
  float l = std::fabs(b.length);
  if (std::fabs(across) < b.tolerance) b.straight = true;
  if (!b.straight && h * across < 0.0f) l = -l;
  // A pointer behind the start still names the same line, so the direction is turned by half a
  // turn to run towards the end.
  if (h < 0.0f) startDirection = inTurn(startDirection + kPi);
  if (!b.straight) {
    startDirection = orientAngleTowards(s, e, startDirection);
    t = filletFromRay(b, s, e, l, startDirection, c);
  }
  b.startAngle = startDirection;
  if (b.noSolution) {
    // If the given radius spans the chord, the segment is dropped and the arc runs from start to
    // end.
    if (std::fabs(l) > length(e - s) / 2.0f) {
      c = centreFromChordAndRadius(s, e, l);
      t = s;
      b.startAngle = turnedAgainstSide(directionAngle(s, c), l);
    } else {
      // The radius is too small to reach from the start, so the figure becomes a segment followed
      // by a half circle. A tangent to the circle of radius 2|l| around the end touches at t, and
      // the middle between t and the end is then |l| from both. With |l| = 10 the auxiliary circle
      // has radius 20.
      t = tangentPointFrom(b, s, e, -2.0f * l);
      c = (t + e) * 0.5f;
      b.startAngle = directionAngle(s, t);
    }
    b.noSolution = false;
  }
  b.endAngle = b.straight ? inTurn(b.startAngle + kPi) : turnedToSide(directionAngle(e, c), l);
  b.length = l;
  b.centre = c;
  b.through = t;
  drawBandLine(layer, s, t, 0, false);
  if (b.straight) return;
  drawBandArcSigned(layer, t, e, c, l);
  drawAngleDimension(layer, s, t, 2, 4);
  drawBandLabel(layer, s, b.pointer, sd.snapped);
}

void updateSegmentArcToEndAngle(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D e = b.end;
  const Point2D p = b.pointer;
  const float endDirection = b.endAngle;
  // The end direction is fixed, so the centre must lie on the normal through the end. The pointer
  // is projected onto that normal, and the foot's distance from the end becomes the radius.
  Point2D k = perpendicularFoot(p, e, endDirection + kHalfPi);
  float dist = 0.0f;
  const Point2D normal = unitVectorTol(e, k, dist);
  float l = b.length;
  // If the start lies on the other side of the end tangent from the pointer, no arc bends towards
  // it and the band is drawn straight.
  if (dot(s - e, normal) < 0.0f) {
    b.straight = true;
  } else {
    k = snapLength(b, e, k, l);
    l = std::fabs(l);
  }
  // Steps from the end along its direction and looks on which side of the line back to the start
  // that point falls; this gives the sign of the radius. Within one unit the direction runs along
  // the chord and there is no bend.
  const float side = signedChordDistance(b, e, s, e + unitAt(endDirection) * l);
  float u = 1.0f;
  if (side < -kChordPixel)
    u = -1.0f;
  else if (side <= kChordPixel)
    b.straight = true;
  const Point2D g = nearerPolarPoint(k, endDirection, length(p - k), p);
  l *= u;
  Point2D c = b.centre;
  Point2D t = e;
  if (!b.straight) t = joinSegmentToArc(b, s, e, endDirection, s, l, c);
  if (b.straight) t = e;
  if (b.noSolution) {
    c = centreFromChordAndRadius(s, e, l);
    t = s;
    b.startAngle = turnedToSide(directionAngle(s, c), l);
    b.noSolution = false;
  } else {
    b.startAngle = directionAngle(s, t);
  }
  b.length = l;
  b.centre = c;
  b.through = t;
  if (!b.straight) drawBandLine(layer, k, g, 4, false);
  drawBandLine(layer, s, t, 0, false);
  if (b.straight) return;
  drawBandArcSigned(layer, t, e, c, l);
  drawBandLabel(layer, e, p, false);
}

void updateSegmentArcFromStartAngle(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D e = b.end;
  const Point2D p = b.pointer;
  float startDirection = b.startAngle;
  // The pointer's foot on the start ray is where the arc is meant to begin, and f is the foot of
  // the end point on the same ray.
  Point2D t = perpendicularFoot(p, s, startDirection);
  const Point2D f = perpendicularFoot(e, s, startDirection);
  // True when the order along the ray is start, f, t: the pointer has passed the point opposite
  // the end, and an arc starting there would have to turn back.
  const bool behind = dot(f - t, s - t) > 0.0f && dot(t - s, f - s) > 0.0f;
  Point2D c;
  if (!bisectorPoint(b, t, startDirection + kHalfPi, e, c)) return;
  const float sign = sideOfLine(std::cos(startDirection), std::sin(startDirection), t, c);
  const float previous = std::fabs(b.length);
  float l = length(e - c);
  if (!behind) l = snapToLengthStep(b, l);
  l *= sign;
  startDirection = orientAngleTowards(s, e, startDirection);
  // The limiting figure: the segment runs to the point opposite the end and a half circle closes
  // the gap. With start (0,0), angle 0 and end (50,20) the touching point is (50,0) and the radius
  // is 10 before snapping.
  auto halfCircle = [&]() {
    t = perpendicularFoot(e, s, startDirection);
    c = (t + e) * 0.5f;
    l = snapToLengthStep(b, length(e - t) / 2.0f) * sign;
  };
  if (behind) {
    halfCircle();
  } else {
    t = filletFromRay(b, s, e, l, startDirection, c);
    if (b.noSolution) {
      b.noSolution = false;
      Point2D onStart;
      // After snapping, the radius may fit no touching point on the ray. The next choice is an arc
      // that begins at the start itself; its radius is compared with the one the band held before,
      // and if it is larger the half circle is used instead.
      if (bisectorPoint(b, s, startDirection + kHalfPi, e, onStart)) {
        const float away = length(onStart - s);
        if (away > previous) {
          halfCircle();
        } else {
          c = onStart;
          l = away * sideOfLine(std::cos(startDirection), std::sin(startDirection), s, c);
          t = s;
        }
      }
      // Cleared a second time because bisectorPoint may have raised the flag again.
      b.noSolution = false;
    }
  }
  b.startAngle = startDirection;
  b.endAngle = b.straight ? inTurn(startDirection + kPi) : turnedToSide(directionAngle(e, c), l);
  b.length = l;
  b.centre = c;
  b.through = t;
  drawBandLine(layer, t, nearerPolarPoint(t, startDirection + kHalfPi, length(t - p), p), 4, false);
  drawBandLine(layer, s, t, 0, false);
  if (b.straight) return;
  drawBandArcSigned(layer, t, e, c, l);
  drawBandLabel(layer, t, p, false);
}

// Second given 2 or 3 with the other end's angle driven: the tangent arc.
void drawSegmentArcWithAngles(EngineWindowLayer& layer, bool endDriven) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D e = b.end;
  const SnappedDirection sd = snapDirectionAngle(b, endDriven ? e : s, b.pointer);
  if (endDriven) {
    b.endAngle = b.preparedKind == 11 ? inTurn(sd.angle + kPi) : sd.angle;
  } else {
    b.startAngle = orientAngleTowards(s, e, sd.angle);
  }
  Point2D t = e;
  Point2D c = b.centre;
  float r = b.length;
  // Both end directions are fixed, so radius and touching point follow from them instead of from a
  // given length. If they cannot be joined, the band shows a straight line to the end.
  if (!b.straight) t = solveSegmentArc(b, s, e, b.startAngle, b.endAngle, r, c);
  if (b.noSolution || b.straight) {
    b.straight = true;
    t = e;
  }
  b.through = t;
  b.centre = c;
  b.length = r;
  drawBandLine(layer, s, t, 0, false);
  if (b.straight) return;
  drawBandArcSigned(layer, t, e, c, r);
  if (endDriven)
    drawAngleDimension(layer, e, sd.point, 3, 4);
  else
    drawAngleDimension(layer, s, sd.point, 2, 4);
  drawBandLabel(layer, s, b.pointer, sd.snapped);
}

}  // namespace

// --- the line updates ---

void updateFreeLine(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  bool snapped = false;
  switch (b.drivenField) {
    case 0: b.end = p; break;
    case 2: {
      const SnappedDirection sd = snapDirectionAngle(b, s, p);
      b.startAngle = sd.angle;
      b.end = sd.point;
      snapped = sd.snapped;
      break;
    }
    case 4: b.end = snapLength(b, s, p, b.length); break;
    case 5:
      b.end = snapRise(b, s, p, b.rise);
      drawConstructionLine(layer, b.end, b.end, 0.0f, 2);
      break;
    case 6:
      b.end = snapRun(b, s, p, b.run);
      drawConstructionLine(layer, b.end, b.end, kHalfPi, 2);
      break;
    default: break;
  }
  // Must come after the end is set, since it measures run, rise, length and angle from it. The
  // label that follows is drawn from a band whose measures match the figure.
  measureLine(b);
  if (b.drivenField == 2)
    drawAngleDimension(layer, s, b.end, 2, 0);
  else
    drawBandLine(layer, s, b.end, movingStyle(b, 0), b.moveStyle != 0);
  drawOverrunTicks(layer, b.end, s);
  drawBandLabel(layer, s, p, snapped);
}

void updateLineAtAngle(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  // With given 12 the direction is not fixed but snapped from the pointer on each update; from
  // there on the line is treated like one at a given angle.
  if (b.given == 12) {
    const SnappedDirection sd = snapDirectionAngle(b, s, p);
    b.startAngle = sd.angle;
    b.end = sd.point;
  }
  const float angle = b.startAngle;
  Point2D a, n;
  switch (b.drivenField) {
    case 2: return updateFreeLine(layer);
    case 4: {
      // The pointer is projected onto the line before its length is snapped. The helper point a is
      // the pointer shifted along the line by the same amount as the snap, so the helper line
      // meets the end at a right angle.
      const Point2D f = perpendicularFoot(p, s, angle);
      b.end = snapLength(b, s, f, b.length);
      a = nearerPolarPoint(p, angle, length(f - b.end), b.end);
      n = f;
      break;
    }
    case 5:
      a = snapRise(b, s, p, b.rise);
      // The snapped rise is carried along the fixed direction to find the end, while n marks where
      // the unsnapped pointer would put it, for the label.
      b.end = pointOnLineAtRise(s, angle, b.rise);
      n = pointOnLineAtRise(s, angle, p.y - s.y);
      break;
    case 6:
      a = snapRun(b, s, p, b.run);
      b.end = pointOnLineAtRun(s, angle, b.run);
      n = pointOnLineAtRun(s, angle, p.x - s.x);
      break;
    default:
      b.end = a = n = perpendicularFoot(p, s, angle);
      break;
  }
  drawBandLine(layer, b.end, a, 4, true);
  drawBandLine(layer, s, b.end, movingStyle(b, 0), false);
  drawOverrunTicks(layer, b.end, s);
  measureLine(b);
  const float t = b.startAngle;
  // The pointer may pull the line backwards from the start. If the angle's cosine or sine then
  // disagrees with the sign of run or rise, the angle is turned by half a turn: 0.5 with a
  // negative run becomes 0.5 + pi. Choosing plus or minus by the size of t keeps the result within
  // one turn.
  if (std::cos(t) * b.run < 0.0f || std::sin(t) * b.rise < 0.0f) b.startAngle = t <= kPi ? t + kPi : t - kPi;
  drawBandLabel(layer, n, p, false);
}

namespace {

// The tail of the line updates with a fixed length, rise or run.
void finishFixedLine(EngineWindowLayer& layer, Point2D f, bool snapped, bool dashedMain) {
  RubberBandState& b = layer.band;
  // A driven angle is shown by its dimension, other quantities by a helper line to the snapped
  // pointer. The measures are refreshed before the label is drawn.
  if (b.drivenField == 2) {
    drawAngleDimension(layer, b.start, b.end, 2, 0);
  } else {
    drawBandLine(layer, b.end, f, 4, true);
  }
  if (b.drivenField != 2 || dashedMain) drawBandLine(layer, b.start, b.end, movingStyle(b, dashedMain ? 4 : 0), false);
  drawOverrunTicks(layer, b.end, b.start);
  measureLine(b);
  drawBandLabel(layer, b.end, f, snapped);
}

}  // namespace

void updateLineOfLength(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  Point2D f = p;
  bool snapped = false;
  switch (b.drivenField) {
    case 2: {
      const SnappedDirection sd = snapDirectionAngle(b, s, p);
      b.startAngle = sd.angle;
      f = sd.point;
      snapped = sd.snapped;
      // The length is fixed, so the end has two places on the snapped line; the one towards the
      // pointer is taken, which lets the line swing through a full turn.
      b.end = nearerPolarPoint(s, b.startAngle, b.length, p);
      break;
    }
    case 4: return updateFreeLine(layer);
    case 5:
      f = snapRise(b, s, p, b.rise);
      // The end stays on the circle of the given length: length 50 and rise 30 give a run of 40 on
      // the pointer's side. A rise beyond the length leaves the end straight above or below the
      // start.
      b.end = circlePointAtRise(s, b.length, b.rise, p.x - s.x);
      break;
    case 6:
      f = snapRun(b, s, p, b.run);
      b.end = circlePointAtRun(s, b.length, b.run, p.y - s.y);
      break;
    default: break;
  }
  finishFixedLine(layer, f, snapped, false);
}

void updateLineOfRise(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  Point2D f = p;
  bool snapped = false;
  switch (b.drivenField) {
    case 2: {
      const SnappedDirection sd = snapDirectionAngle(b, s, p);
      b.startAngle = sd.angle;
      f = sd.point;
      snapped = sd.snapped;
      b.end = pointOnLineAtRise(s, b.startAngle, b.rise);
      break;
    }
    case 4:
      // The end can only slide along the level at the fixed rise, so the pointer is moved to that
      // level before its distance is taken as the length.
      b.length = snapToLengthStep(b, length(Point2D{p.x, s.y + b.rise} - s));
      b.end = circlePointAtRise(s, b.length, b.rise, p.x - s.x);
      f = Point2D{b.end.x, p.y};
      break;
    case 5: return updateFreeLine(layer);
    case 6:
      // Run and rise are both known now, so the end needs no circle or direction.
      f = snapRun(b, s, p, b.run);
      b.end = Point2D{s.x + b.run, s.y + b.rise};
      break;
    default: break;
  }
  finishFixedLine(layer, f, snapped, true);
}

void updateLineOfRun(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  const Point2D s = b.start;
  const Point2D p = b.pointer;
  Point2D f = p;
  bool snapped = false;
  switch (b.drivenField) {
    case 2: {
      const SnappedDirection sd = snapDirectionAngle(b, s, p);
      b.startAngle = sd.angle;
      f = sd.point;
      snapped = sd.snapped;
      b.end = pointOnLineAtRun(s, b.startAngle, b.run);
      break;
    }
    case 4:
      // As in updateLineOfRise with the axes exchanged: the pointer is moved onto the upright at
      // the fixed run before the length is measured.
      b.length = snapToLengthStep(b, length(Point2D{s.x + b.run, p.y} - s));
      b.end = circlePointAtRun(s, b.length, b.run, p.y - s.y);
      f = Point2D{p.x, b.end.y};
      break;
    case 5:
      f = snapRise(b, s, p, b.rise);
      b.end = Point2D{s.x + b.run, s.y + b.rise};
      break;
    case 6: return updateFreeLine(layer);
    default: break;
  }
  finishFixedLine(layer, f, snapped, false);
}

// --- the dispatch ---

void drawLineConstruction(EngineWindowLayer& layer) {
  // Selects the update by the fixed quantity; 2 and 12 share one function, which tells them apart
  // itself. Other values draw nothing and leave the band unchanged.
  switch (layer.band.given) {
    case 1: return updateFreeLine(layer);
    case 2:
    case 12: return updateLineAtAngle(layer);
    case 4: return updateLineOfLength(layer);
    case 5: return updateLineOfRise(layer);
    case 6: return updateLineOfRun(layer);
    default: return;
  }
}

void drawArcConstruction(EngineWindowLayer& layer) {
  const RubberBandState& b = layer.band;
  switch (b.given) {
    case 1:
      // With given 1 the second given can still bind the arc: 13 and 14 fix run or rise together
      // with the end angle. Anything else is a free arc.
      if (b.secondGiven == 13) return solveArcOffsetEndAngle(layer, false);
      if (b.secondGiven == 14) return solveArcOffsetEndAngle(layer, true);
      return solveFreeArc(layer);
    case 2: return solveArcFromStartAngle(layer);
    case 4: return solveArcFromRadius(layer);
    case 7: return solveArcFromCentreOffset(layer, false);
    case 8: return solveArcFromCentreOffset(layer, true);
    case 9: return solveArcFromCentre(layer);
    case 10: return solveArcToEndPoint(layer);
    default: return;
  }
}

void drawTwoSegmentConstruction(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  // Until the end point is given, the figure is a plain line and the line dispatch handles it.
  if (b.given != 10) return drawLineConstruction(layer);
  const int d = b.drivenField;
  switch (b.secondGiven) {
    case 1: {
      // With nothing further fixed, a driven radius already determines a figure, but a driven
      // angle only a direction. For an angle just the direction and the two end squares are shown,
      // and the through point is not touched.
      if (d == 4) return updateSegmentArcByRadius(layer);
      if (d != 2 && d != 3) return;
      const Point2D from = d == 2 ? b.start : b.end;
      const SnappedDirection sd = snapDirectionAngle(b, from, b.pointer);
      int field = 2;
      if (d == 2) {
        b.startAngle = orientAngleTowards(b.start, b.end, sd.angle);
        // The end angle points back along the line, so for a straight connection it is the start
        // angle plus half a turn. The cases below fill in the pair from whichever angle was
        // snapped.
        b.endAngle = inTurn(b.startAngle + kPi);
      } else if (b.preparedKind == 11) {
        b.startAngle = sd.angle;
        b.endAngle = inTurn(sd.angle + kPi);
      } else {
        b.endAngle = sd.angle;
        b.startAngle = inTurn(sd.angle + kPi);
        field = 3;
      }
      b.length = length(sd.point - from);
      drawAngleDimension(layer, from, sd.point, field, 4);
      drawBandLabel(layer, from, b.pointer, sd.snapped);
      drawEndSquares(layer);
      return;
    }
    case 2:
      if (d == 4) return updateSegmentArcFromStartAngle(layer);
      if (d == 3) return drawSegmentArcWithAngles(layer, true);
      return;
    case 3:
      if (d == 4) return updateSegmentArcToEndAngle(layer);
      if (d == 2) return drawSegmentArcWithAngles(layer, false);
      return;
    case 4:
      if (d == 2) return updateSegmentArcStartAngleDriven(layer);
      if (d == 3) return updateSegmentArcEndAngleDriven(layer);
      return;
    default: return;
  }
}

// --- geometry ---

float signedChordDistance(const RubberBandState& band, Point2D a, Point2D b, Point2D p) {
  // The sign tells the side and the size is the distance: from (0,0) to (10,0), the point (4,3)
  // gives 3 and (4,-3) gives -3. A chord shorter than the tolerance has no direction and gives 0,
  // which callers treat as lying on the line.
  const float d = length(b - a);
  if (d < band.tolerance) return 0.0f;
  const Point2D u = (b - a) / d;
  return (p.y - a.y) * u.x - (p.x - a.x) * u.y;
}

bool circleThroughThreePoints(RubberBandState& band, Point2D s, Point2D e, Point2D p, Point2D& centre,
                              float& radius) {
  const Point2D se = e - s;
  const Point2D sp = p - s;
  const float cross = crossProduct(se, sp);
  const float chord = length(se);
  // The cross product divided by the chord is the third point's distance from the chord, so points
  // nearly in line are rejected. The result is then reported as straight and noSolution is
  // cleared, including one raised earlier; centre and radius stay unwritten.
  if (band.noSolution || chord < band.tolerance || std::fabs(cross) / chord < band.tolerance) {
    band.straight = true;
    band.noSolution = false;
    return false;
  }
  // The centre c = s + w with |w|^2 = 2 w.se... solved for both chords.
  const float a = dot(se, se) / 2.0f;
  // Solves w.se = a and w.sp = b by determinants. For s = (0,0), e = (2,0) and p = (1,1), cross is
  // 2, a is 2 and b is 1, so w = (1,0) and the radius is 1; it is stored as -1 because p lies on
  // the positive side of the chord.
  const float b = dot(sp, sp) / 2.0f;
  const Point2D w{(a * sp.y - b * se.y) / cross, (b * se.x - a * sp.x) / cross};
  centre = s + w;
  radius = length(w);
  if (cross > 0.0f) radius = -radius;
  return true;
}

Point2D centreFromChordAndRadius(Point2D a, Point2D b, float r) {
  // The centre sits on the chord's bisector at sqrt(r^2 - h^2) from the middle. For (0,0), (6,0)
  // and r = 5 it is (3,-4), and for r = -5 it is (3,4). A radius below half the chord gives the
  // middle itself without raising a flag, so callers that care must test first, as
  // finishArcThroughTwoPoints does. Coinciding points also return the middle, before the division
  // by h.
  const float h = length(b - a) / 2.0f;
  const float d = std::sqrt(std::max(r * r - h * h, 0.0f));
  const Point2D mid = (a + b) * 0.5f;
  if (h <= 0.0f) return mid;
  const Point2D u = (b - a) / (2.0f * h);
  const Point2D turned = r >= 0.0f ? Point2D{u.y, -u.x} : Point2D{-u.y, u.x};
  return mid + turned * d;
}

namespace {

// The chord of an arc runs in the mean of its two end directions, and half their difference is
// half the sweep. Both are taken on mirrored angles, which is why the callers use a minus sign
// wherever the y step enters.
void chordOfAngles(float a, float b, float& m, float& h) {
  const float ma = mirrorAngle(a);
  const float mb = mirrorAngle(b);
  m = (ma + mb) / 2.0f;
  h = normalizeAngle((mb - ma) / 2.0f);
}

}  // namespace

Point2D endFromAnglesAndRun(Point2D s, float a, float b, float run, float& radius) {
  float m = 0.0f, h = 0.0f;
  chordOfAngles(a, b, m, h);
  // There is no answer if the chord is upright, so that no run fits it, or if the directions
  // agree, so that there is no bend. The failure is shown by radius 0 and the start as end;
  // noSolution is not set here.
  if (std::fabs(std::cos(m)) < kTinySine || std::fabs(std::sin(h)) < kTinySine) {
    radius = 0.0f;
    return s;
  }
  // run / cos(m) is the signed chord, and a chord equals twice the radius times the sine of half
  // the sweep.
  radius = run / std::cos(m) / 2.0f / std::sin(h);
  return Point2D{s.x + run, s.y - std::tan(m) * run};
}

Point2D endFromAnglesAndRise(Point2D s, float a, float b, float rise, float& radius) {
  float m = 0.0f, h = 0.0f;
  chordOfAngles(a, b, m, h);
  // Here a level chord is the impossible case, since it cannot gain any rise. Failure is reported
  // in the same way as in endFromAnglesAndRun.
  if (std::fabs(std::sin(m)) < kTinySine || std::fabs(std::sin(h)) < kTinySine) {
    radius = 0.0f;
    return s;
  }
  radius = -rise / std::sin(m) / 2.0f / std::sin(h);
  return Point2D{s.x - std::cos(m) / std::sin(m) * rise, s.y + rise};
}

bool endFromRadiusAngleRise(RubberBandState& band, Point2D s, float l, float b, float rise, Point2D& e,
                            Point2D& centre) {
  e.y = s.y + rise;
  Point2D c;
  // The end lies at c + l * (-sin b, cos b), so the known height of the end gives the centre's
  // height. With l = 10, b = 0 and rise 4 the centre is 6 below the start in y and 8 to the side,
  // at (8,-6), and the end is (8,4).
  c.y = e.y - l * std::cos(b);
  const float k = c.y - s.y;
  // The start must lie on the circle too, so the centre's height may differ from it by no more
  // than the radius. On refusal e.y has already been written, so the outputs are valid only when
  // true is returned.
  if (std::fabs(k) > std::fabs(l) + band.tolerance) {
    band.noSolution = true;
    return false;
  }
  // A height difference may exceed the radius by up to the tolerance; the square root below would
  // then get a negative argument, so the centre is put directly above or below the start.
  if (std::fabs(std::fabs(k) - std::fabs(l)) <= band.tolerance) {
    c.x = s.x;
  } else {
    const float dx = std::sqrt(l * l - k * k);
    c.x = l * rise < 0.0f ? s.x - dx : s.x + dx;
  }
  e.x = c.x - l * std::sin(b);
  centre = c;
  return true;
}

bool endFromRadiusAngleRun(RubberBandState& band, Point2D s, float l, float b, float run, Point2D& e,
                           Point2D& centre) {
  e.x = s.x + run;
  Point2D c;
  // The same relation solved for x. With l = 10, b = 0 and run 6 the centre is at (6,-8) and the
  // end at (6,2). The product of l and run chooses the side, and the maximum with 0 absorbs a
  // difference just beyond the radius.
  c.x = e.x + l * std::sin(b);
  const float k = c.x - s.x;
  if (std::fabs(k) > std::fabs(l) + band.tolerance) {
    band.noSolution = true;
    return false;
  }
  const float dy = std::sqrt(std::max(l * l - k * k, 0.0f));
  c.y = l * run < 0.0f ? s.y + dy : s.y - dy;
  e.y = c.y + l * std::cos(b);
  centre = c;
  return true;
}

bool centreOnBisectorAtRun(RubberBandState& band, Point2D s, Point2D e, float run, Point2D& centre) {
  const Point2D d = e - s;
  const Point2D mid = (s + e) * 0.5f;
  // A level chord has an upright bisector, which either misses the wanted x or coincides with it,
  // so no single centre exists.
  if (std::fabs(d.y) < band.tolerance) {
    band.noSolution = true;
    return false;
  }
  const float x = s.x + run;
  // For s = (0,0), e = (6,8) and run 7 the middle is (3,4) and y = 4 - 4 * 6 / 8 = 1; the centre
  // (7,1) is equally far from both points.
  centre = Point2D{x, mid.y - (x - mid.x) * d.x / d.y};
  return true;
}

bool centreOnBisectorAtRise(RubberBandState& band, Point2D s, Point2D e, float rise, Point2D& centre) {
  const Point2D d = e - s;
  const Point2D mid = (s + e) * 0.5f;
  // The mirrored case: an upright chord has a level bisector, and no single point of it is fixed
  // by a height.
  if (std::fabs(d.x) < band.tolerance) {
    band.noSolution = true;
    return false;
  }
  const float y = s.y + rise;
  centre = Point2D{mid.x - (y - mid.y) * d.y / d.x, y};
  return true;
}

Point2D joinSegmentToArc(RubberBandState& band, Point2D s, Point2D e, float endDirection, Point2D side, float r,
                         Point2D& centre) {
  // Returns the touching point of the segment from s. It has two other outcomes: e with the
  // straight flag for a radius near zero, and s with noSolution when the start lies inside the
  // circle. Callers must look at the flags before they use the point, and the centre is not
  // written in the straight case.
  if (std::fabs(r) < band.tolerance) {
    band.straight = true;
    return e;
  }
  // The sign of r does not matter for this choice, because both places on the normal are compared
  // with the side hint. It matters in the next call, where it selects one of the two tangents.
  centre = nearerPolarPoint(e, endDirection + kHalfPi, r, side);
  if (std::fabs(r) <= length(centre - s)) return tangentPointFrom(band, s, centre, -r);
  band.noSolution = true;
  return s;
}

Point2D solveSegmentArc(RubberBandState& band, Point2D s, Point2D x, float startDirection, float endDirection,
                        float& r, Point2D& centre) {
  const float tau = band.tolerance;
  const Point2D u = unitAt(startDirection);
  const Point2D n{-std::sin(startDirection), std::cos(startDirection)};
  const Point2D w = unitAt(endDirection);
  const Point2D d = x - s;
  // The sine of the angle between the two directions. Near zero they are parallel and the general
  // solution would divide by it, so that case is handled separately below.
  const float i = dot(n, w);
  float t = 0.0f;
  if (std::fabs(i) > tau * tau) {
    // The centre is s + u * t + n * radius. Requiring it to lie on the normal at x and as far from
    // x as from the touching point gives a quadratic in t, with bq its half middle term and m its
    // discriminant. For s = (0,0), u = (1,0), x = (10,2) and w = (0,1), bq is -10 and m is 4; t =
    // 8, the centre is (8,2) and r is -2.
    const float bq = dot(u, w) * dot(d, n) - i * dot(d, u);
    const float m = bq * bq - (i * dot(d, d) - 2.0f * dot(d, w) * dot(d, n)) * i;
    if (m > tau * tau) {
      t = dot(d, n) > 0.0f ? (-bq - std::sqrt(m)) / i : (std::sqrt(m) - bq) / i;
    } else if (m > -tau * tau) {
      t = -bq / i;
    } else {
      band.noSolution = true;
      return x;
    }
    if (std::fabs(t) < tau) t = 0.0f;
    // The touching point would lie behind the start, so no segment in the start direction leads to
    // it. The outputs keep the caller's values.
    if (t < 0.0f) {
      band.noSolution = true;
      return x;
    }
    const float radius = (dot(d, w) - dot(u, w) * t) / i;
    if (std::fabs(radius) < tau) {
      band.noSolution = true;
      return x;
    }
    const Point2D touch = s + u * t;
    centre = touch + n * radius;
    r = -radius;
    return touch;
  }
  // Parallel directions pointing the same way need no bend and are reported as straight. Opposite
  // ones are joined by a half circle.
  if (dot(u, w) >= 0.0f) {
    band.straight = true;
    return x;
  }
  // The half circle starts opposite x: with u = (1,0) and x = (10,6) the touching point is (10,0),
  // the centre (10,3) and r is -3. Centre and radius are written before the last test here, so
  // they must not be used when noSolution is set.
  t = dot(d, u);
  if (std::fabs(t) < tau) t = 0.0f;
  const Point2D touch = s + u * t;
  centre = (touch + x) * 0.5f;
  r = length(centre - touch);
  if (dot(d, n) > 0.0f) r = -r;
  if (t < 0.0f || std::fabs(r) < tau) {
    band.noSolution = true;
    return x;
  }
  return touch;
}

float orientAngleTowards(Point2D a, Point2D b, float angle) {
  // A line's angle is ambiguous by half a turn; this picks the direction that leads from a towards
  // b. An angle exactly square to it is returned unchanged.
  float dist = 0.0f;
  const Point2D u = unitVectorTol(a, b, dist);
  return dot(u, unitAt(angle)) < 0.0f ? inTurn(angle + kPi) : angle;
}

}  // namespace engine
