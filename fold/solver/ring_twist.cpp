/*
 * Measures how far a closing ring of four folds has sheared and builds the turn that takes the
 * shear back. ringOfFourTwist runs first, comparing the two diagonals in 3D and in the flat;
 * ringTwistTurn then uses its axis and shear for one fold at a time.
 */
#include "fold/solver/ring_twist.h"

#include <cmath>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/geometry/points.h"
#include "fold/placement/face_placement.h"

namespace fold {

using engine::Frame3D;
using engine::Point3D;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kShortest = 1e-6f;
constexpr float kLeanShare = 0.6f;

}  // namespace

RingTwist ringOfFourTwist(const engine::Point2D* start2D, const engine::Point2D* end2D,
                          const Point3D* start3D, const Point3D* end3D, const int32_t* ring) {
  RingTwist twist;
  const int32_t a = ring[0], c = ring[2];
  Point3D startDiagonal, endDiagonal;
  engine::subtractPoints3D(start3D[a], start3D[c], &startDiagonal);
  engine::subtractPoints3D(end3D[a], end3D[c], &endDiagonal);
  const float ds3 = std::sqrt(engine::dotProduct3D(startDiagonal, startDiagonal));
  const float de3 = std::sqrt(engine::dotProduct3D(endDiagonal, endDiagonal));
  const float ds2 = engine::pointDistance(start2D[a], start2D[c]);
  const float de2 = engine::pointDistance(end2D[a], end2D[c]);
  if (ds3 < kShortest || de3 < kShortest || ds2 < kShortest || de2 < kShortest) return twist;
  // Scaling the limit by both lengths makes this a test on the sine between the diagonals,
  // whatever the size of the ring.
  if (engine::unitNormal3D(startDiagonal, endDiagonal, &twist.axis) < kShortest * ds3 * de3) return twist;
  twist.shear = (ds3 * de2 / (de3 * ds2) - 1.0f) * 0.5f;
  twist.active = true;
  return twist;
}

bool ringTwistTurn(const RingTwist& twist, int32_t k, const Point3D& start, const Point3D& end,
                   Frame3D* out) {
  if (!twist.active || !out) return false;
  Frame3D shear;
  // Angles count from pi, so a shear of 0 asks for no turn; a shear of 0.01 gives pi - 0.01 at
  // fold 2 and pi + 0.01 at the others.
  makeRotationAboutPoint(twist.axis, k == 2 ? kPi - twist.shear : kPi + twist.shear, start, &shear);
  Point3D turnedEnd, along;
  engine::transformPoint3D(end, shear, &turnedEnd);
  engine::unitVectorBetween3D(start, turnedEnd, &along);
  // The lean: the signed sine of the angle between the fold and the plane
  // normal to the axis, turned away about axis x fold.
  Point3D across;
  Frame3D turn = shear;
  // A fold running along the axis leaves no direction to lean about, so the shear turn alone is
  // the answer.
  if (engine::unitNormal3D(twist.axis, along, &across) > kShortest) {
    const float lean = engine::dotProduct3D(along, twist.axis);
    Frame3D back;
    makeRotationAboutPoint(across, kLeanShare * lean + kPi, start, &back);
    engine::composeTransforms3D(shear, back, &turn);
  }
  *out = turn;
  return true;
}

}  // namespace fold
