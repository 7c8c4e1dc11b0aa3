/*
 * Solves for lines and circles tangent to two elements, each a point, a line or a circle. A signed
 * code names the solution: its size tells on which side of each element the answer lies, its sign
 * which of two mirrored answers is meant. The near-point functions derive such codes from picked
 * points, and the solvers turn a code into a record of a point and a vector. Circles of a given
 * radius come from crossing the two elements moved sideways by that radius. Circles through a
 * third point are first built directly as candidate arcs, whose radii are then put through the
 * same coded solver. Nothing is kept here between calls.
 */
#include "engine/geometry/tangent_solvers.h"

#include <cmath>
#include <limits>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/segment_intersection.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kTwoPi = 6.28318531f;

using Kind = ConstructionElementKind;

// Lengths by hypot (hypotLength), which keeps the tangent constructions'
// rounding.
float sign(float v) { return v < 0.0f ? -1.0f : 1.0f; }

bool isLine(const ConstructionElement& e) { return e.kind == Kind::Line; }
bool isCircle(const ConstructionElement& e) { return e.kind == Kind::Circle; }
bool isPoint(const ConstructionElement& e) { return e.kind == Kind::Point; }
Point2D direction(const SegmentGeom& s) {
  return normalized(s.end - s.start, 0.0f);
}
// The point of a point element, the centre of a circle.
Point2D centreOf(const ConstructionElement& e) { return isPoint(e) ? e.point : e.segment.centre; }
// Points report radius 0 here and sweep 0 below, so they pass through the circle formulas as
// circles of no size, and tests on the sign of a product with the sweep do not fire for them.
float radiusOf(const ConstructionElement& e) { return isCircle(e) ? e.segment.radius : 0.0f; }
float sweepOf(const ConstructionElement& e) { return isCircle(e) ? e.segment.sweep : 0.0f; }
bool clockwise(const ConstructionElement& e) { return isCircle(e) && e.segment.sweep < 0.0f; }

SegmentGeom fullCircle(Point2D centre, float radius, float sense) {
  SegmentGeom s;
  s.centre = centre;
  s.radius = radius;
  s.start = s.end = {centre.x + radius, centre.y};
  s.sweep = sense < 0.0f ? -kTwoPi : kTwoPi;
  s.length = kTwoPi * radius;
  return s;
}

SegmentGeom straight(Point2D a, Point2D b) {
  SegmentGeom s;
  // A negative radius is the mark of a straight segment that pointSideOfSegment and
  // tangentsRunOpposite test for, so it must be set even though a line has no radius.
  s.radius = -1.0f;
  s.start = a;
  s.end = b;
  s.length = hypotLength(a - b);
  return s;
}

// Whether a point lies left of the element (pointSideOfSegment's rule).
bool leftOf(const ConstructionElement& e, Point2D p) {
  if (isPoint(e)) return false;
  return pointSideOfSegment(e.segment, p) > 0;
}

// The angle of v in [0, 2 pi).
float angleOf(Point2D v) {
  float a = std::atan2(v.y, v.x);
  if (a < 0.0f) a += kTwoPi;
  return a;
}

// The arc about the centre from a to b in the sense (+1 counterclockwise).
SegmentGeom arcBetween(Point2D centre, float radius, Point2D a, Point2D b, float sense) {
  SegmentGeom s;
  s.centre = centre;
  s.radius = radius;
  s.start = a;
  s.end = b;
  float sweep = angleOf(b - centre) - angleOf(a - centre);
  // Counterclockwise sweeps end up in [0, 2 pi) and clockwise ones in [-2 pi, 0). From 90 degrees
  // to 0 the difference -90 becomes 270 counterclockwise, or -90 again clockwise. Equal ends give
  // an empty counterclockwise arc but a full clockwise turn.
  if (sweep < 0.0f) sweep += kTwoPi;
  if (sense < 0.0f) sweep -= kTwoPi;
  s.sweep = sweep;
  s.length = std::fabs(sweep) * radius;
  return s;
}

// Whether the point's direction from the centre lies within the arc.
bool arcSpans(const SegmentGeom& arc, Point2D p) {
  float t = angleOf(p - arc.centre) - angleOf(arc.start - arc.centre);
  if (arc.sweep >= 0.0f) {
    if (t < 0.0f) t += kTwoPi;
    // The slack, in radians, keeps a point at the arc's end inside when its angle and the stored
    // sweep round differently.
    return t <= arc.sweep + 1e-5f;
  }
  if (t > 0.0f) t -= kTwoPi;
  return t >= arc.sweep - 1e-5f;
}

// The arc from a to b about the centre that passes through p.
SegmentGeom arcThrough(Point2D centre, float radius, Point2D a, Point2D b, Point2D p) {
  // The counterclockwise and clockwise arcs between the same ends make up the whole circle, so a p
  // that the first one misses lies on the second. Only the direction of p counts; its distance
  // from the centre is not checked.
  SegmentGeom arc = arcBetween(centre, radius, a, b, 1.0f);
  if (!arcSpans(arc, p)) arc = arcBetween(centre, radius, a, b, -1.0f);
  return arc;
}

// The ends and the sign of the sweep must change together, or the sweep would describe the other
// part of the circle. The length stays valid.
void reverseArc(SegmentGeom* arc) {
  std::swap(arc->start, arc->end);
  arc->sweep = -arc->sweep;
}

// The element moved sideways by x for a circle solution (which = 1 or 2).
SegmentGeom offsetElement(const ConstructionElement& e, int which, int size, float x) {
  if (isPoint(e)) return fullCircle(e.point, std::fabs(x), 1.0f);
  // The code size packs one side for each element: 1 is left of both, 2 left of the first and
  // right of the second, 3 right of the first and left of the second, 4 right of both. A negative
  // x moves a line to the opposite side.
  const bool leftSide = which == 1 ? (size == 1 || size == 2) : (size == 1 || size == 3);
  if (isLine(e)) {
    const Point2D n = perpendicular(direction(e.segment));
    const Point2D shift = n * (leftSide ? x : -x);
    return straight(e.segment.start + shift, e.segment.end + shift);
  }
  const float r = e.segment.radius;
  const float s = e.segment.sweep;
  // Left of a counterclockwise circle is its inside, left of a clockwise one its outside, so the
  // sweep's sign turns a side into inward or outward. For r = 5 and x = 2 the centres lie on
  // radius 3 inward or 7 outward. With x = 7 the inward radius is again 2, now for a solution that
  // encloses the circle.
  bool inward = false;
  if (which == 1)
    inward = (static_cast<float>(size) - 2.5f) * s < 0.0f;
  else
    inward = (s > 0.0f && leftSide) || (s < 0.0f && !leftSide);
  float radius = inward ? std::fabs(r - x) : std::fabs(r + x);
  if (radius < kTolerance) radius = 0.0f;
  return fullCircle(e.segment.centre, radius, s);
}

}  // namespace

// The answer is 1 for left and -1 otherwise, never 0: a point exactly on a line counts as right,
// and one exactly on a circle counts as inside. Left of a circle means inside when it runs
// counterclockwise and outside when it runs clockwise.
int pointSideOfSegment(const SegmentGeom& segment, Point2D p) {
  if (segment.radius < 0.0f) return cross(segment.end - segment.start, p - segment.start) > 0.0f ? 1 : -1;
  const bool inside = hypotLength(p - segment.centre) <= segment.radius;
  return (inside && segment.sweep > 0.0f) || (!inside && segment.sweep < 0.0f) ? 1 : -1;
}

// Compares the running directions at p: a line's own direction, and for a circle the radius toward
// p turned a quarter to the left, reversed for a clockwise sweep. Directions at right angles do
// not count as opposite.
bool tangentsRunOpposite(Point2D p, const SegmentGeom& s1, const SegmentGeom& s2) {
  auto tangent = [p](const SegmentGeom& s) {
    if (s.radius < 0.0f) return direction(s);
    const Point2D r = normalized(p - s.centre, 0.0f);
    return s.sweep >= 0.0f ? perpendicular(r) : (perpendicular(r) * -1.0f);
  };
  return dot(tangent(s1), tangent(s2)) < 0.0f;
}

// The centre of a circle of radius |x| tangent to both elements lies on each element moved
// sideways by x, so the crossings of the two moved elements are the possible centres. The size of
// the code fixes the moves, and its sign is used only when two crossings remain. The record is
// written only when kTangentFound is returned.
int circleTangentToTwo(int code, const ConstructionElement& e1, const ConstructionElement& e2, float x,
                       ConstructionRecord* out) {
  const int e = std::abs(code);
  SegmentIntersection hits;
  hits.tolerance = kTolerance;
  hits.segA = offsetElement(e1, 1, e, x);
  hits.segB = offsetElement(e2, 2, e, x);
  hits.unboundedA = 1;
  hits.unboundedB = 1;
  computeSegmentIntersection(hits);
  if (hits.count < 0) return kTangentOverlap;
  if (hits.count == 0) return kTangentNone;
  Point2D centre = hits.hitA1;
  if (hits.count == 2) {
    // Two crossings lie on either side of an axis through reference along d, and the code's sign
    // says which side is wanted. For a line along +x, the point (0, 1), x = 1 and code 1, the
    // crossings are (-1, 1) and (1, 1). With d = (0, 1) only the first gives a positive cross
    // product, so it is taken; code -1 takes the other.
    Point2D reference;
    Point2D d;
    if (isLine(e1)) {
      d = perpendicular(direction(e1.segment));
      reference = isLine(e2) ? e2.segment.start : centreOf(e2);
    } else if (!isLine(e2)) {
      reference = centreOf(e1);
      d = centreOf(e2) - centreOf(e1);
    } else {
      const Point2D u = direction(e2.segment);
      d = {u.y, -u.x};
      reference = centreOf(e1);
    }
    // The axis is turned round for solutions on the other side of an element, so that a sign keeps
    // its meaning between code sizes. For a circle this applies only while x does not exceed its
    // radius.
    bool reverse = false;
    if (isLine(e1)) reverse = !(e == 1 || e == 2);
    else if (isCircle(e1)) reverse = (static_cast<float>(e) - 2.5f) * sweepOf(e1) < 0.0f && x <= radiusOf(e1);
    if (isCircle(e2)) {
      if ((0.5f - static_cast<float>(code % 2)) * sweepOf(e2) < 0.0f && x <= radiusOf(e2)) reverse = !reverse;
    } else if (isLine(e2) && code % 2 == 0) {
      reverse = !reverse;
    }
    if (reverse) d = d * -1.0f;
    if (cross(d, hits.hitA1 - reference) * static_cast<float>(code) < 0.0f) centre = hits.hitA2;
  }
  // Form 1 is a circle: the point is its centre and the vector leads straight down from there by
  // x, or up when x is negative. The vector thus carries the signed radius, and
  // circleTangentToTwoForUi uses its tip as the start point.
  out->form = 1;
  out->point = centre;
  out->vector = {0.0f, -x};
  return kTangentFound;
}

// Gives the unit normal from c1 to the touching point on circle 1. Sizes 1 and 4 are outer
// tangents, 2 and 3 inner ones. A positive code puts the normal left of the direction from c1 to
// c2 for sizes 1 and 2, and right of it for 3 and 4.
bool commonTangentDirection(float r1, Point2D c1, float r2, Point2D c2, int code, Point2D* normal) {
  const int size = std::abs(code);
  const float d = hypotLength(c1 - c2);
  if (d < kTolerance || size < 1 || size > 4) return false;
  const bool outer = size == 1 || size == 4;
  const float offset = outer ? r2 - r1 : r1 + r2;
  // The outer offset r2 - r1 is compared without its absolute value, so the smaller radius has to
  // come first; lineTangentToTwo exchanges the circles to ensure this.
  if (offset > d + kTolerance) return false;
  // The tangent touches circle 1 at c1 + r1 n: n . (c2 - c1) = r1 - r2 for
  // an outer tangent (both circles on one side), r1 + r2 for an inner one.
  const Point2D u = (c2 - c1) * (1.0f / d);
  // This is the normal's part along the line of centres. Radii 1 and 2 at distance 5 give 0.6 for
  // an inner tangent, hence b = 0.8 across it. The clamp is needed because the test above lets the
  // offset exceed d by the tolerance.
  float a = (outer ? r1 - r2 : r1 + r2) / d;
  a = std::fmax(-1.0f, std::fmin(1.0f, a));
  const float b = std::sqrt(std::fmax(0.0f, 1.0f - a * a));
  const float side = (code > 0 ? 1.0f : -1.0f) * (size <= 2 ? 1.0f : -1.0f);
  *normal = (u * a) + (perpendicular(u) * (side * b));
  return true;
}

bool lineTangentToTwo(int code, const ConstructionElement& e1, const ConstructionElement& e2,
                      ConstructionRecord* out) {
  if (isLine(e1) || isLine(e2)) return false;
  const Point2D c1 = centreOf(e1);
  const Point2D c2 = centreOf(e2);
  const float r1 = radiusOf(e1);
  const float r2 = radiusOf(e2);
  // commonTangentDirection knows no sweep, so the code is first rewritten for counterclockwise
  // circles. With only the first circle clockwise, 1 becomes -2 and 2 becomes -1, which exchanges
  // outer and inner tangents. With a clockwise second circle, 1 becomes 2, or merely changes sign
  // when the first element is a point.
  int e = code;
  if (clockwise(e1)) e = code > 0 ? code - 3 : code + 3;
  if (clockwise(e2)) {
    const bool positive = e > 0;
    e = -e;
    if (isCircle(e1)) e += positive ? 3 : -3;
  }
  Point2D n;
  if (r1 <= r2) {
    if (!commonTangentDirection(r1, c1, r2, c2, e, &n)) return false;
  } else {
    // Exchanging the circles reverses the line of centres, so the code must change to keep the
    // same tangent: 1 becomes -1 and 2 becomes -3. For an inner tangent the circles lie on
    // opposite sides of the line, so the normal found from circle 2 is then turned round to point
    // from circle 1.
    int m = -e;
    if (std::abs(e) == 2 || std::abs(code) == 3) m = e < 0 ? e + 5 : e - 5;
    if (!commonTangentDirection(r2, c2, r1, c1, m, &n)) return false;
    if (std::abs(m) == 2 || std::abs(m) == 3) n = n * -1.0f;
  }
  out->form = 0;
  out->point = c1 + (n * r1);
  out->vector = {-n.y, n.x};
  // The vector so far follows a counterclockwise run at the touching point. The first element that
  // is a circle decides the final direction, which makes the line leave a clockwise circle in its
  // own sense.
  const ConstructionElement* first = isCircle(e1) ? &e1 : isCircle(e2) ? &e2 : nullptr;
  if (first && first->segment.radius * first->segment.sweep < 0.0f) out->vector = out->vector * -1.0f;
  return true;
}

// Collects the arcs that touch the line, touch the circle of radius x about q and pass through p,
// running from the touching point on the line to the one on the circle. In a frame with the line
// as first axis the centre is (root, w), where w is also the radius. Passing through p expresses w
// by root, which leaves one quadratic in root. For p (0, 2), q (4, 0) and x = 0, root is 4 and w
// is (16 + 4) / 4 = 5.
int arcsTangentLineCirclePoint(const SegmentGeom& line, Point2D q, float x, Point2D p, std::vector<SegmentGeom>* out) {
  out->clear();
  const Point2D u = direction(line);
  const float hSigned = cross(u, p - line.start);
  // A point on the line would put a zero h into the divisions below, so it yields no arcs.
  if (std::fabs(hSigned) < 1e-8f) return 0;
  // A frame along the line with p on its positive side.
  const Point2D v = perpendicular(u) * sign(hSigned);
  auto local = [&](Point2D a) { return Point2D{dot(a - line.start, u), dot(a - line.start, v)}; };
  auto world = [&](Point2D a) { return line.start + ((u * a.x) + (v * a.y)); };
  const Point2D pl = local(p);
  const Point2D ql = local(q);
  const double pp = pl.x, h = pl.y, qq = ql.x, k = ql.y;
  // The distance from the centre to q is |w + sigma x|: +1 is contact from outside, -1 contact
  // with one circle inside the other. For x = 0 both signs solve the same equation, so the list
  // can hold duplicates.
  for (const double sigma : {1.0, -1.0}) {
    const double c = (k + sigma * x) / h;
    const double qa = 1.0 - c;
    const double qb = -2.0 * qq + 2.0 * c * pp;
    const double qc = qq * qq + k * k - double(x) * x - c * (pp * pp + h * h);
    if (std::fabs(qa) < 1e-6) continue;
    const double disc = qb * qb - 4.0 * qa * qc;
    if (disc < 0.0) continue;
    for (const double root : {(-qb + std::sqrt(disc)) / (2.0 * qa), (-qb - std::sqrt(disc)) / (2.0 * qa)}) {
      const double w = ((pp - root) * (pp - root) + h * h) / (2.0 * h);
      const Point2D centre = world({static_cast<float>(root), static_cast<float>(w)});
      const Point2D touchLine = world({static_cast<float>(root), 0.0f});
      const Point2D toQ = q - centre;
      Point2D touchCircle = centre;
      if (hypotLength(toQ) > 0.0f) {
        // When w + sigma x is negative the found circle lies inside the one about q and touches it
        // on the side away from q. With w = 2 and x = 5 the centre is 3 from q, and the touching
        // point 2 further out is at 5.
        const float towards = w + sigma * x >= 0.0 ? 1.0f : -1.0f;
        touchCircle = centre + (normalized(toQ, 0.0f) * (towards * static_cast<float>(w)));
      }
      out->push_back(arcThrough(centre, static_cast<float>(w), touchLine, touchCircle, p));
      if (disc == 0.0) break;
    }
  }
  return static_cast<int>(out->size());
}

// Collects the arcs from l1 to l2 that touch both lines, taken as endless, and pass through p. The
// touching points are the feet of the centre on the lines.
int arcsTangentTwoLinesPoint(const SegmentGeom& l1, const SegmentGeom& l2, Point2D p, std::vector<SegmentGeom>* out) {
  out->clear();
  const Point2D u1 = direction(l1);
  const Point2D u2 = direction(l2);
  auto foot = [](const SegmentGeom& l, Point2D a) {
    const Point2D u = direction(l);
    return l.start + (u * dot(a - l.start, u));
  };
  auto emit = [&](Point2D centre, float radius) {
    out->push_back(arcThrough(centre, radius, foot(l1, centre), foot(l2, centre), p));
  };
  const float crossing = cross(u1, u2);
  if (std::fabs(crossing) < 1e-6f) {
    // Parallel lines: circles of half their distance on the middle line.
    const Point2D n = perpendicular(u1);
    // For the lines y = 0 and y = 4 and p (0, 1), r is 2 and p lies 1 off the middle line, so the
    // centres are sqrt(3) before and after p along it. A p outside the strip has no circle.
    const float d2 = dot(l2.start - l1.start, n);
    const float r = std::fabs(d2) / 2.0f;
    const Point2D middle = l1.start + (n * (d2 / 2.0f));
    const float across = dot(p - middle, n);
    if (std::fabs(across) > r + 1e-6f) return 0;
    const float along = dot(p - middle, u1);
    const float half = std::sqrt(std::fmax(0.0f, r * r - across * across));
    emit(middle + (u1 * (along + half)), r);
    if (half > 0.0f) emit(middle + (u1 * (along - half)), r);
    return static_cast<int>(out->size());
  }
  // The crossing point and the sides of each line that p lies on.
  const float t = cross(l2.start - l1.start, u2) / crossing;
  const Point2D corner = l1.start + (u1 * t);
  const float s1 = sign(cross(u1, p - l1.start));
  const float s2 = sign(cross(u2, p - l2.start));
  // Unit directions along the two lines pointing into p's angle.
  const Point2D a1 = u1 * (sign(cross(u2, u1)) * s2);
  const Point2D a2 = u2 * (sign(cross(u1, u2)) * s1);
  const Point2D bisector = normalized(a1 + a2, 0.0f);
  const float half = std::acos(std::fmax(-1.0f, std::fmin(1.0f, dot(a1, a2)))) / 2.0f;
  const double sinHalf = std::sin(half);
  const double qa = 1.0 - sinHalf * sinHalf;
  const Point2D toP = p - corner;
  // A centre at distance root along the bisector has radius root sinHalf, and setting that equal
  // to its distance from p gives this quadratic. With the axes as lines and p (2, 1) the roots are
  // 1.414 and 7.071, so the circles have radius 1 about (1, 1) and radius 5 about (5, 5).
  const double qb = -2.0 * dot(bisector, toP);
  const double qc = dot(toP, toP);
  const double disc = qb * qb - 4.0 * qa * qc;
  if (qa < 1e-12 || disc < 0.0) return 0;
  for (const double root : {(-qb - std::sqrt(disc)) / (2.0 * qa), (-qb + std::sqrt(disc)) / (2.0 * qa)}) {
    if (root <= 0.0) continue;
    emit(corner + (bisector * static_cast<float>(root)), static_cast<float>(root * sinHalf));
    if (disc == 0.0) break;
  }
  return static_cast<int>(out->size());
}

// Finds the smallest circle through p that touches both circles. A positive r1 or r2 asks for
// contact from outside, a negative one for contact with one circle inside the other, and 0 makes
// the circle a point to pass through. The work is in double because squares of coordinates are
// subtracted.
bool arcTouchingTwoCircles(Point2D c1, float r1, Point2D c2, float r2, Point2D p, SegmentGeom* out) {
  // |x - ci|^2 - |x - p|^2 = (R + ri)^2 - R^2 is linear in x for each R:
  // 2 x . (p - ci) = ri^2 + 2 R ri - |ci|^2 + |p|^2.
  const double a11 = 2.0 * (p.x - c1.x), a12 = 2.0 * (p.y - c1.y);
  const double a21 = 2.0 * (p.x - c2.x), a22 = 2.0 * (p.y - c2.y);
  const double det = a11 * a22 - a12 * a21;
  // The determinant vanishes when p lies in line with c1 and c2; the two linear equations then do
  // not fix a centre.
  if (std::fabs(det) < 1e-9) return false;
  const double pp = double(p.x) * p.x + double(p.y) * p.y;
  const double k1 = double(r1) * r1 - (double(c1.x) * c1.x + double(c1.y) * c1.y) + pp;
  const double k2 = double(r2) * r2 - (double(c2.x) * c2.x + double(c2.y) * c2.y) + pp;
  const double m1 = 2.0 * r1, m2 = 2.0 * r2;
  // x = x0 + R x1
  const double x0 = (k1 * a22 - a12 * k2) / det, y0 = (a11 * k2 - k1 * a21) / det;
  const double x1 = (m1 * a22 - a12 * m2) / det, y1 = (a11 * m2 - m1 * a21) / det;
  const double dx = x0 - p.x, dy = y0 - p.y;
  const double qa = x1 * x1 + y1 * y1 - 1.0;
  const double qb = 2.0 * (x1 * dx + y1 * dy);
  const double qc = dx * dx + dy * dy;
  // The value -1 stands for no root yet, so the check after the quadratic rejects both a missing
  // and a vanishing radius.
  double radius = -1.0;
  if (std::fabs(qa) < 1e-12) {
    if (std::fabs(qb) > 1e-12) radius = -qc / qb;
  } else {
    const double disc = qb * qb - 4.0 * qa * qc;
    if (disc < 0.0) return false;
    for (const double root : {(-qb - std::sqrt(disc)) / (2.0 * qa), (-qb + std::sqrt(disc)) / (2.0 * qa)})
      if (root > 1e-6 && (radius < 0.0 || root < radius)) radius = root;
  }
  if (!(radius > 1e-6)) return false;
  const float r = static_cast<float>(radius);
  const Point2D centre{static_cast<float>(x0 + radius * x1), static_cast<float>(y0 + radius * y1)};
  // Squaring lost the sign of R + ri, so the contact may be on the side toward c or opposite to
  // it. The end of the diameter whose distance from c fits the radius better is taken.
  auto touching = [&](Point2D c, float rc) {
    const Point2D u = normalized(c - centre, 0.0f);
    const Point2D near = centre + (u * r);
    const Point2D far = centre - (u * r);
    return std::fabs(hypotLength(near - c) - std::fabs(rc)) <= std::fabs(hypotLength(far - c) - std::fabs(rc))
               ? near
               : far;
  };
  *out = arcThrough(centre, r, touching(c1, r1), touching(c2, r2), p);
  return true;
}

// Builds the arcs through p without regard to the code, then asks circleTangentToTwo for the coded
// solution at each arc's radius and keeps the one whose centre comes nearest to the arc's. The
// record therefore has the form the coded solver gives, and it stays untouched when false is
// returned.
bool circleThroughPointTangentToTwo(const ConstructionElement& e1In, const ConstructionElement& e2In, int code,
                                    Point2D p, bool left, ConstructionRecord* out) {
  // A line shorter than the tolerance has no dependable direction to offset or measure from, so
  // its start point stands in for it.
  auto shortLineAsPoint = [](const ConstructionElement& e) {
    ConstructionElement copy = e;
    if (isLine(e) && e.segment.length < kTolerance) {
      copy.kind = Kind::Point;
      copy.point = e.segment.start;
    }
    return copy;
  };
  const ConstructionElement e1 = shortLineAsPoint(e1In);
  const ConstructionElement e2 = shortLineAsPoint(e2In);
  std::vector<SegmentGeom> candidates;
  if (isLine(e1) && isLine(e2)) {
    arcsTangentTwoLinesPoint(e1.segment, e2.segment, p, &candidates);
  } else if (isLine(e1) || isLine(e2)) {
    const ConstructionElement& line = isLine(e1) ? e1 : e2;
    const ConstructionElement& other = isLine(e1) ? e2 : e1;
    arcsTangentLineCirclePoint(line.segment, centreOf(other), radiusOf(other), p, &candidates);
    // The line solver runs its arcs from the line to the other element; reversing them restores
    // the order from e1 to e2 that the sense test below relies on.
    if (isLine(e2))
      for (SegmentGeom& arc : candidates) reverseArc(&arc);
  } else {
    // Two points or circles, the smaller radius first.
    const bool exchanged = radiusOf(e1) > radiusOf(e2);
    const ConstructionElement& a = exchanged ? e2 : e1;
    const ConstructionElement& b = exchanged ? e1 : e2;
    // Each pair of signs is one way of touching, from outside or with one circle inside the other.
    // A radius of 0 has no second way, so its negative sign is skipped instead of repeating a
    // candidate.
    for (const float sa : {1.0f, -1.0f}) {
      for (const float sb : {1.0f, -1.0f}) {
        if ((sa < 0.0f && radiusOf(a) == 0.0f) || (sb < 0.0f && radiusOf(b) == 0.0f)) continue;
        SegmentGeom arc;
        if (!arcTouchingTwoCircles(centreOf(a), sa * radiusOf(a), centreOf(b), sb * radiusOf(b), p, &arc)) continue;
        if (exchanged) reverseArc(&arc);
        candidates.push_back(arc);
      }
    }
  }
  // The first pass admits only arcs of the wanted sense, clockwise when left is true; the second
  // drops that condition if nothing was found. In both, a centre must come within 2 units of the
  // candidate's to count.
  for (int pass = 0; pass < 2; ++pass) {
    float best = 2.0f;
    bool found = false;
    for (const SegmentGeom& arc : candidates) {
      if (pass == 0 && (arc.sweep < 0.0f) != left) continue;
      // The radius's sign also decides which way the elements are moved, so the same code can
      // reach the candidate's centre with one sign and miss it with the other.
      for (const float r : {arc.radius, -arc.radius}) {
        ConstructionRecord record;
        if (circleTangentToTwo(code, e1, e2, r, &record) != kTangentFound) continue;
        const float d = hypotLength(record.point - arc.centre);
        if (d < best) {
          best = d;
          *out = record;
          found = true;
        }
      }
    }
    if (found) return true;
  }
  return false;
}

// Yields 1 or -1 for an outer tangent and 2 or -2 for an inner one between two circles. With both
// counterclockwise, near points both right of the line of centres give 1, both left give -1, and
// n1 left with n2 right gives -2. A near point on that line counts as right.
bool nearCodeForLines(Point2D n1, const ConstructionElement& e1, Point2D n2, const ConstructionElement& e2,
                      int* code) {
  if (isLine(e1) || isLine(e2)) return false;
  const Point2D c1 = centreOf(e1);
  const Point2D axis = centreOf(e2) - c1;
  auto leftSign = [&](Point2D n) { return cross(axis, n - c1) > 0.0f ? 1.0f : -1.0f; };
  const int first = isCircle(e1) && leftSign(n1) * sweepOf(e1) > 0.0f ? -1 : 1;
  *code = first;
  if (isCircle(e2) && leftSign(n2) * sweepOf(e2) * static_cast<float>(first) > 0.0f)
    *code = isCircle(e1) ? 2 * first : -1;
  return true;
}

void nearCodeForCircles(Point2D n1, const ConstructionElement& e1, Point2D n2, const ConstructionElement& e2,
                        float x, int* code) {
  // Two points.
  if (isPoint(e1) && isPoint(e2)) {
    const Point2D axis = e2.point - e1.point;
    *code = cross(axis, n2 - e2.point) + cross(axis, n1 - e1.point) > 0.0f ? 1 : -1;
    return;
  }
  if (!isPoint(e1) && !isPoint(e2)) {
    // Each near point is tested against the other element, giving the same side numbering as
    // offsetElement: 1 left of both up to 4 right of both.
    int k = leftOf(e1, n2) ? 1 : 3;
    // From here k is kept as if both elements ran counterclockwise, so that for a circle left
    // always means inside. The exchanges of 1 with 3 and of 1 with 2 or 3 with 4 are undone at the
    // end.
    if (clockwise(e1)) k = k == 1 ? 3 : 1;
    if (!leftOf(e2, n1)) k += 1;
    if (clockwise(e2)) k = k <= 2 ? 3 - k : 7 - k;
    if (isLine(e1) && isLine(e2)) {
      *code = k;
      return;
    }
    Point2D refStart;
    Point2D refEnd;
    Point2D r;
    if (isCircle(e1) && isCircle(e2)) {
      const Point2D c1 = centreOf(e1);
      const Point2D c2 = centreOf(e2);
      refStart = c2;
      refEnd = c1;
      const Point2D axis = c1 - c2;
      r = cross(axis, n1 - c2) >= cross(axis, n2 - c2) ? n1 : n2;
      const float s1 = cross(c2 - c1, n1 - c1);
      const float s2 = cross(c2 - c1, n2 - c1);
      const float between = hypotLength(c1 - c2);
      if ((s1 > 0.0f) != (s2 > 0.0f)) {
        // Both sides read outside, but the near points lie across the line of centres from each
        // other and the circles overlap by no more than the tolerance. One element is then turned
        // to its inner side: the second when n1 is left of the direction from c1 to c2, else the
        // first.
        if (k == 4 && between > radiusOf(e1) + radiusOf(e2) - kTolerance) {
          k = s1 > 0.0f ? 3 : 2;
          if (cross(axis, r - c2) < 0.0f) k = 5 - k;
        }
      } else if (2.0f * x > radiusOf(e1) + radiusOf(e2) + between - kTolerance &&
                 between < hypotLength(n1 - n2)) {
        // The diameter is long enough to span both circles: radii of 1 with centres 4 apart need x
        // of about 3. Both sides are turned over, which maps k to 5 - k, and the sign is reversed
        // as well.
        k = k == 1 ? -4 : k == 3 ? -2 : k == 2 ? -3 : -1;
      }
    } else {
      const ConstructionElement& line = isLine(e1) ? e1 : e2;
      const ConstructionElement& circle = isLine(e1) ? e2 : e1;
      const Point2D d = direction(line.segment);
      const Point2D c = centreOf(circle);
      r = isLine(e1) ? n2 : n1;
      refStart = c;
      refEnd = isLine(e1) ? (c + Point2D{-d.y, d.x}) : (c + Point2D{d.y, -d.x});
      const Point2D refAxis = refEnd - refStart;
      const bool apart = (cross(refAxis, n1 - c) > 0.0f) != (cross(refAxis, n2 - c) > 0.0f);
      // The circle lies wholly past the line's end and the near points fall on both sides of the
      // normal through its centre. The tables then turn over the circle's side and keep the
      // line's: 1 and 2 change places when the line comes first, 1 and 3 when the circle does.
      if (dot(c - line.segment.end, d) > radiusOf(circle) - kTolerance && apart) {
        static constexpr int kCircleFirst[5] = {0, 3, 4, 1, 2};
        static constexpr int kLineFirst[5] = {0, 2, 1, 4, 3};
        const int size = std::abs(k);
        if (size >= 1 && size <= 4) k = (k < 0 ? -1 : 1) * (isLine(e1) ? kLineFirst[size] : kCircleFirst[size]);
      }
    }
    // Fixes the sign, which selects between mirrored centres: sizes 1 and 4 start negative, and a
    // deciding near point r on or right of the reference axis reverses it.
    if (std::abs(k) == 1 || std::abs(k) == 4) k = -k;
    if (cross(refEnd - refStart, r - refStart) <= 0.0f) k = -k;
    const int kSign = k < 0 ? -1 : 1;
    int size = std::abs(k);
    if (clockwise(e1)) size = size == 1 ? 3 : size == 3 ? 1 : size == 2 ? 4 : size == 4 ? 2 : size;
    if (clockwise(e2)) size = size == 1 ? 2 : size == 2 ? 1 : size == 3 ? 4 : size == 4 ? 3 : size;
    *code = kSign * size;
    return;
  }
  // One point and one line or circle.
  const bool pointFirst = isPoint(e1);
  const ConstructionElement& pe = pointFirst ? e1 : e2;
  const ConstructionElement& other = pointFirst ? e2 : e1;
  const Point2D pt = pe.point;
  const Point2D kNear = pointFirst ? n1 : n2;
  const Point2D lNear = pointFirst ? n2 : n1;
  auto offElement = [&](Point2D a) {
    if (isLine(other)) {
      const SegmentGeom& s = other.segment;
      const float len = hypotLength(s.start - s.end);
      return len > 0.0f ? std::fabs(cross(s.end - s.start, a - s.start)) / len : 0.0f;
    }
    return std::fabs(hypotLength(a - other.segment.centre) - other.segment.radius);
  };
  // A point lying on the element has no side, so the near point farther off the element decides
  // instead; if neither is farther off, the point itself remains.
  Point2D reference = pt;
  if (offElement(pt) <= kTolerance) {
    for (Point2D candidate : {lNear, kNear})
      if (offElement(candidate) > offElement(reference)) reference = candidate;
  }
  int k = 0;
  if (isLine(other)) {
    const Point2D d = direction(other.segment);
    // For a line along +x, the point (0, 1) and a near point (-3, 0) on the line, k is 1 and stays
    // 1. With radius 1 circleTangentToTwo then puts the centre at (-1, 1), on the near point's
    // side. A near point ahead of the point would give -1.
    k = cross(d, reference - other.segment.start) > 0.0f ? 1 : 4;
    if (dot(lNear - pt, d) < 0.0f) {
      if (k == 4) k = -4;
    } else if (k == 1) {
      k = -1;
    }
  } else {
    const Point2D c = other.segment.centre;
    const float outside = hypotLength(reference - c) > other.segment.radius ? 1.0f : -1.0f;
    // Outside a counterclockwise circle or inside a clockwise one is its right side, hence 4; the
    // other two cases are left, hence 1.
    k = outside * other.segment.sweep > 0.0f ? 4 : 1;
    if (cross(lNear - pt, c - pt) * outside < 0.0f) k = -k;
  }
  *code = pointFirst ? -k : k;
}

int circleTangentToTwoForUi(const ConstructionElement& e1, const ConstructionElement& e2, float radius, int code,
                            SegmentGeom* out) {
  ConstructionRecord record;
  if (circleTangentToTwo(code, e1, e2, radius, &record) != kTangentFound) return 0;
  const float r = std::fabs(radius);
  *out = fullCircle(record.point, r, 1.0f);
  // The full circle starts and ends at the tip of the record's vector: for radius 2 about the
  // origin that is (0, -2). A negative radius starts at the top instead and runs clockwise.
  out->start = out->end = record.point + record.vector;
  if (radius < 0.0f) out->sweep = -out->sweep;
  return 1;
}

void singleTangentCode(int, const ConstructionElement&, const ConstructionElement&,
                       const ConstructionElement&, platform::StatusWord& status) {
  status.set(::status::UICCOD);
}

}  // namespace engine
