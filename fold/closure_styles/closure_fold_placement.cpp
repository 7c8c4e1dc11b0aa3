/*
 * Turns the solved points of a closure into the angle of one fold and the pose of the face beyond
 * it, and puts a closure's folds back to their starting angles. Placement goes from the fold's
 * slot to a pair of points, from their middle to an angle about the hinge axis, and from that
 * angle to the far face's frame. The reset works on the same slots but needs no solved points.
 */
#include "fold/closure_styles/closure_fold_placement.h"

#include <cmath>

#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "fold/creases/fold_queries.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/scene/fold_angles.h"

namespace fold {

namespace {

using engine::Frame3D;
using engine::Point3D;

int slotOf(const ClosureRecord& closure, const Fold* fold) {
  // A null fold and a fold in neither group both give -1, which closureFoldPointPair sends to its
  // default pair.
  if (!fold) return -1;
  for (const auto& group : closure.groups)
    for (int k = 0; k < kClosureGroupSlots; ++k)
      if (group[size_t(k)] == fold) return k;
  return -1;
}

// The frame of the fold line in the flat design: x from its end to its
// start, z down, at its end.
Frame3D foldLineFrame(const Fold& fold) {
  Point3D x{fold.start.x - fold.end.x, fold.start.y - fold.end.y, 0.0f};
  engine::normalize3D(&x);
  // With the start at (10, 0) and the end at (0, 0), x is (1, 0, 0), z is (0, 0, -1) and y comes
  // out as (0, -1, 0).
  const Point3D z{0.0f, 0.0f, -1.0f};
  Point3D y{};
  engine::unitNormal3D(z, x, &y);
  Frame3D f;
  f.rotation = {{{x.x, x.y, x.z}, {y.x, y.y, y.z}, {z.x, z.y, z.z}}};
  f.translation = {fold.end.x, fold.end.y, 0.0f};
  return f;
}

}  // namespace

void closureFoldPointPair(const ClosureRecord& closure, const Fold* fold, int* first, int* second) {
  switch (slotOf(closure, fold)) {
    case 11:
      *first = 13;
      *second = 3;
      break;
    case 12:
      *first = *second = 4;
      break;
    case 13:
      *first = 5;
      *second = 11;
      break;
    default:
      *first = *second = 12;
  }
}

void placeClosureFold(engine::EngineContext* workspace, const ClosureRecord& closure, const Frame3D& frame,
                      const ClosurePosePoints& points, Fold* fold) {
  if (!fold) return;
  int i = 0, j = 0;
  closureFoldPointPair(closure, fold, &i, &j);
  Point3D hingePoint{}, axis{};
  Frame3D hinge;
  closureHingeFrame(closure, fold->nearFace, &hingePoint, &axis, &hinge);
  Point3D middle{};
  engine::lerpPoint3D(points[size_t(i)], points[size_t(j)], 0.5f, &middle);
  float angle = fold->angle;
  if (closure.angleFromPoints) {
    Point3D toMiddle{}, u{}, w{}, uw{};
    engine::subtractPoints3D(hingePoint, middle, &toMiddle);
    engine::unitNormal3D(axis, toMiddle, &u);
    engine::unitNormal3D({0.0f, 0.0f, -1.0f}, axis, &w);
    engine::crossProduct3D(u, w, &uw);
    // The length of U x W carries no sign, so its direction along the axis supplies one: U square
    // to W gives +pi/2 or -pi/2.
    float s = std::sqrt(engine::dotProduct3D(uw, uw));
    if (engine::dotProduct3D(uw, axis) < 0.0f) s = -s;
    angle = std::atan2(s, engine::dotProduct3D(u, w));
    // A radius of 2 takes 0.25 off the angle; the test for zero keeps the division defined.
    if (i == j && closure.bendRadius != 0.0f) angle -= 0.5f / closure.bendRadius;
    setFoldAngle(workspace, fold->design, fold, angle, false);
  }
  // The solve link has its new angle by now, but its far face is not placed here.
  if (fold == closure.solveLink || !fold->farFace) return;
  Frame3D turn;
  engine::makeAxisRotation(axis, -angle, &turn);
  Point3D turned{};
  engine::transformVector3D(hingePoint, turn, &turned);
  // Shifts the rotation so that the hinge point stays where it is: R * P + (P - R * P) = P.
  turn.translation = hingePoint - turned;
  Frame3D backFromLine, a, b;
  engine::invertTransform3D(foldLineFrame(*fold), &backFromLine);
  engine::composeTransforms3D(backFromLine, hinge, &a);
  engine::composeTransforms3D(a, turn, &b);
  Face* far = fold->farFace;
  engine::setIdentity3D(&far->frame);
  engine::composeTransforms3D(b, frame, &far->frame);
  far->recompute = 1;
}

void resetClosureFolds(engine::EngineContext* workspace, ClosureRecord* closure, bool keepAngles) {
  if (!closure) return;
  const int count = closure->kind == 2 ? 14 : 11;
  for (auto& group : closure->groups) {
    float a = 1.5707964f, b = 1.5707964f;
    // The angles are read before the flat pass below overwrites slots 1 and 2.
    if (keepAngles) {
      const Fold* first = group[closure->kind == 2 ? 17 : 1];
      const Fold* second = group[closure->kind == 2 ? 18 : 2];
      a = first ? first->angle : a;
      b = second ? second->angle : b;
    }
    // This pass has to come first: slots 1, 2, 7 and 8 lie within its range and would otherwise
    // end up flat.
    for (int k = 0; k < count; ++k)
      if (Fold* f = group[size_t(k)]) setFoldAngle(workspace, f->design, f, kFlatFoldAngle, false);
    for (int k : {1, 7})
      if (Fold* f = group[size_t(k)]) setFoldAngle(workspace, f->design, f, a, false);
    for (int k : {2, 8})
      if (Fold* f = group[size_t(k)]) setFoldAngle(workspace, f->design, f, b, false);
  }
}

}  // namespace fold
