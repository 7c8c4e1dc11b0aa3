// The axis of the cone or cylinder a curved face is drawn on.
#include "fold/creases/curved_face_axes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"

namespace fold {

using engine::Point2D;
using engine::Point3D;

namespace {

constexpr float kPi = 3.14159265358979f;
// Just below pi, so a value within about 1e-5 of a half turn counts as unbent.
constexpr float kUnbentLimit = 3.1415827f;
constexpr float kStraightBend = 1e-6f;
constexpr float kLeastBend = 1e-4f;

// Distance of q from the infinite line through a and b.
float distanceFromLine(Point2D q, Point2D a, Point2D b) {
  engine::SegmentGeom line = engine::straightSegment(a, b);
  Point2D foot{};
  float along = 0.0f, offset = 0.0f;
  engine::projectPointOnSegment(q, line, foot, along, offset);
  return std::fabs(offset);
}

// Whether the face's outline runs against the fold's direction where it
// passes the fold's reference point.
bool outlineRunsAgainst(const Face* face, const Fold* fold, Point2D direction) {
  // The outline's direction is read at the point nearest the fold's middle. If the nearest item is
  // not a line item, the fold keeps its own direction.
  Point2D nearest{};
  float along = 0.0f;
  const engine::Item* item = engine::nearestItemInList(face->outline, fold->middle, &nearest, &along);
  const engine::LineItem* line = engine::asLine(item);
  if (!line) return false;
  Point2D tangent{};
  engine::segmentTangentAt(line->geometry, nearest, tangent);
  return engine::dotProduct(tangent, direction) < 0.0f;
}

// The largest distance of an outline item's end from the fold line a to b.
float widestOutlineReach(const Face* face, Point2D a, Point2D b) {
  // Only item ends are measured, so the bulge of a curved item between them does not widen the
  // result.
  float widest = 0.0f;
  for (const engine::Item* i = face->outline; i; i = i->next) {
    Point2D s{}, e{};
    if (!engine::itemEndPoints(i, &s, &e)) continue;
    widest = std::max({widest, distanceFromLine(s, a, b), distanceFromLine(e, a, b)});
  }
  return widest;
}

}  // namespace

float curvedFaceBendAngle(const Face* face) {
  if (!face || !face->hasBendEdge) return 0.0f;
  const float h = face->bendEdge[2];
  if (std::fabs(h) <= kStraightBend) return h >= 0.0f ? kPi : -kPi;
  if (std::fabs(h) > kUnbentLimit) return 0.0f;
  // A value of pi/2 gives pi/2, and -pi/2 gives 3 pi/2, which is reduced to -pi/2, so the sign of
  // the bend survives.
  return engine::normalizeAngle(double(kPi) - double(h));
}

void foldEndPoints2D(const Fold* fold, bool swapped, Point2D* first, Point2D* second) {
  Point2D a = fold->start, b = fold->end;
  const BendData* bend = fold->bendData;
  if (bend && bend->endCount > 0) {
    const BendEnd& head = bend->ends[0];
    const BendEnd& tail = bend->ends[size_t(bend->endCount - 1)];
    // Both ends must have points before either is used, so a pair never mixes a bend point with an
    // end of the fold line.
    if (head.pointCount > 0 && tail.pointCount > 0) {
      a = head.points[0].position;
      b = tail.points[tail.pointCount - 1].position;
    }
  }
  if (swapped) std::swap(a, b);
  *first = a;
  *second = b;
}

void foldEndPoints3D(const Fold* fold, bool swapped, Point3D* first, Point3D* second) {
  Point2D a{}, b{};
  foldEndPoints2D(fold, swapped, &a, &b);
  const Face* placed = fold->nearFace ? fold->nearFace : fold->face1;
  engine::Frame3D frame = engine::kZeroFrame3D;
  if (placed) {
    frame = placed->frame;
  } else {
    // A fold without a face is placed by the identity, which leaves its ends at their flat
    // positions.
    engine::setIdentity3D(&frame);
  }
  engine::transformPoint2DTo3D(a, frame, first);
  engine::transformPoint2DTo3D(b, frame, second);
}

void computeCurvedFaceAxis(Face* face, Fold* firstFold, Fold* secondFold, const Point3D& bendDirection) {
  if (!face || !face->curveData || !firstFold) return;
  CurveAxis& axis = face->curveData->axis;
  const float bend = curvedFaceBendAngle(face);

  // The first fold, turned to run the way the face's outline runs along it.
  Point2D a0{}, b0{}, u1{};
  float length = 0.0f;
  foldEndPoints2D(firstFold, false, &a0, &b0);
  engine::unitVectorBetween(a0, b0, u1, length);
  // The flag is kept because the 3D ends below must be exchanged in the same way; otherwise the
  // flat and placed directions would disagree.
  const bool swapped = face->outline && outlineRunsAgainst(face, firstFold, u1);
  if (swapped) {
    std::swap(a0, b0);
    engine::unitVectorBetween(a0, b0, u1, length);
  }
  Point3D p{}, q{}, w{};
  foldEndPoints3D(firstFold, swapped, &p, &q);
  engine::subtractPoints3D(p, q, &w);  // from the first end to the second
  // A fold of almost no length keeps its raw difference, which avoids dividing by zero.
  if (std::sqrt(engine::dotProduct3D(w, w)) >= 1e-6f) engine::normalize3D(&w);
  axis.foldDirection2D = u1;
  // The direction turned clockwise by 90 degrees: (1, 0) becomes (0, -1).
  axis.foldPerpendicular2D = {u1.y, -u1.x};
  axis.foldDirection3D = w;

  float f = 0.0f;
  bool cone = false;
  float b = 0.0f, alpha = 0.0f, sine = 0.0f, cosine = 0.0f;
  if (secondFold) {
    Point2D a1{}, b1{}, u2{};
    foldEndPoints2D(secondFold, false, &a1, &b1);
    engine::unitVectorBetween(a1, b1, u2, length);
    // The second fold is made to run with the first, so that a1 corresponds to a0 and b1 to b0.
    if (engine::dotProduct(u2, u1) < 0.0f) {
      std::swap(a1, b1);
      engine::unitVectorBetween(a1, b1, u2, length);
    }
    engine::SegmentIntersection meet;
    meet.tolerance = engine::kSegmentHitTolerance;
    meet.segA = engine::straightSegment(a0, b0);
    meet.segB = engine::straightSegment(a1, b1);
    // Both segments are treated as endless lines, since the apex normally lies beyond the folds.
    // Parallel lines give no hit and lead to the cylinder.
    meet.unboundedA = 1;
    meet.unboundedB = 1;
    engine::computeSegmentIntersection(meet);
    cone = meet.count > 0;
    if (cone) {
      const Point2D apex = meet.hitA1;
      // The signed distance from the first end to the apex, positive when the apex lies forward
      // along the fold.
      b = engine::dotProduct(apex - a0, u1);
      Point2D toA1{};
      float d1 = 0.0f;
      engine::unitVectorBetween(apex, a1, toA1, d1);
      // The sine alone is used, so the angle stays between the two lines even when toA1 points
      // against u1: 170 degrees yields 10. Clamping guards asin against rounding past 1.
      alpha = std::asin(std::clamp(engine::crossProduct(u1, toA1), -1.0f, 1.0f));
      const float mean = (engine::hypotLength(apex - b0) + engine::hypotLength(apex - a0) +
                          engine::hypotLength(apex - a1) + engine::hypotLength(apex - b1)) /
                         4.0f;
      // An arc length at the mean distance of the four ends from the apex: an angle of 0.5 at a
      // mean of 40 gives 20.
      axis.span = std::fabs(alpha * mean);
      if (std::fabs(bend) >= kLeastBend) {
        // Sine and cosine come from a right triangle with legs alphaB and b. With alpha 0.5, b 40
        // and bend 1, alphaB is 20 and k about 44.7, so the sine is 0.89, the cosine -0.45 and f
        // about 17.9.
        const float alphaB = alpha * b / bend;
        const float k = std::sqrt(alphaB * alphaB + b * b);
        sine = std::fabs(b / k);
        cosine = -std::fabs(alphaB / k);
        f = std::fabs(cosine * b);
      } else {
        // With hardly any bend the division above would blow up, so the limiting values for a flat
        // face are set directly.
        sine = 0.0f;
        cosine = -1.0f;
        f = std::fabs(b);
      }
      axis.apex = apex;
    } else {
      axis.span = distanceFromLine(a1, a0, b0);
    }
  } else {
    axis.span = widestOutlineReach(face, a0, b0);
  }
  axis.cone = cone ? 1 : 0;
  if (!cone) {
    // A cylinder has no apex; the first fold's first end serves as its reference point.
    axis.apex = a0;
    axis.apex3D = p;
    // The radius keeps the sign of the bend: a span of 30 at -1.5 gives -20. A radius of 0 marks a
    // face with hardly any bend.
    f = std::fabs(bend) >= kLeastBend ? axis.span / bend : 0.0f;
  }

  Point3D n{};
  engine::crossProduct3D(w, bendDirection, &n);
  engine::normalize3D(&n);
  Point3D across{};
  // This is the bend direction with its part along the fold removed, so w, n and across stand at
  // right angles.
  engine::crossProduct3D(n, w, &across);
  engine::normalize3D(&across);
  axis.bendNormal = n;
  axis.acrossDirection = across;
  axis.firstFold = firstFold;
  axis.secondFold = secondFold;
  axis.radius = f;
  // The cone fields below are not written for a cylinder and keep their earlier values, so readers
  // must check axis.cone first.
  if (!cone) return;

  axis.apex3D = p + (w * b);
  // The sign is chosen so that lean points from p towards the apex's side for either sign of b.
  const float v = b > 0.0f ? -cosine : cosine;
  if (bend < 0.0f) sine = -sine;
  const Point3D lean = (w * v) + (n * sine);
  axis.coneAxisDirection = lean * -1.0f;
  // The foot of the perpendicular from the apex onto the line through p along lean, because f is b
  // times the cosine.
  const Point3D axisPoint = p + (lean * f);
  Point3D unit{};
  const float reach = engine::unitVectorBetween3D(axis.apex3D, axisPoint, &unit);
  // On a nearly flat face the foot falls onto the apex and leaves no direction between them; n
  // then takes its place.
  axis.axisUnit = reach < std::fabs(b) * 1e-5f ? n : unit;
  axis.openingAngle = alpha;
  axis.apexDistance = b;
  axis.axisSine = sine;
  axis.axisCosine = cosine;
}

void updateCurvedFaceFrame(const SceneDesign* design, Face* face, ClosureFaceRoleFn closureRole) {
  // The bounding folds are read back from the axis itself, so computeCurvedFaceAxis must have
  // stored a first fold before this can do anything.
  if (!face || !face->curveData || !face->curveData->axis.active) return;
  CurveAxis& axis = face->curveData->axis;
  Fold* first = axis.firstFold;
  if (!first || !first->bendData || first->bendData->endCount < 1) return;
  const BendEnd& end = first->bendData->ends[0];
  if (end.pointCount < 1 || !end.points) return;
  const BendPoint& point = end.points[0];
  Point3D direction{};
  if (closureRole && closureRole(design, face) == 3) {
    direction = point.normalFirst;
    engine::negateVector3D(&direction);
  } else {
    direction = first->bendData->nearFace == face ? point.normalFirst : point.normalSecond;
  }
  computeCurvedFaceAxis(face, first, axis.secondFold, direction);
}

}  // namespace fold
