/*
 * Places the bend of a three-fold group's lone fold against the bends of the other two folds.
 * threeFoldGroupPoints picks the points where the bends meet, and threeFoldGroupFrame lays the
 * lone fold's segment onto the matching points of fold 1, then turns it about that segment.
 * closureHingeFrames runs this for the groups of one lone fold and re-expresses each result
 * relative to a fold listed on the given face. In doing so it may append folds to that face's
 * curve data, and its items point into that data.
 */
#include "fold/solver/three_fold_frame.h"

#include <cmath>
#include <limits>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "fold/model/bend_data.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_placement.h"
#include "fold/placement/solver_geometry.h"
#include "fold/solver/curved_face_frames.h"

namespace fold {

using engine::Frame3D;
using engine::Point2D;
using engine::Point3D;

namespace {

constexpr int32_t kThreeFoldGroup = 5;
constexpr float kSameAlong = 1.5f;
constexpr float kShortSegment = engine::kPointTolerance;
constexpr float kPi = 3.1415927f;

bool hasPoints(const Fold* fold) {
  // Checks only the first and last bend end, the two referencePoint reads; a walk over the ends
  // between must test their points itself.
  const BendData* bend = fold ? fold->bendData : nullptr;
  return bend && bend->endCount > 0 && bend->ends[0].pointCount > 0 && bend->ends[0].points &&
         bend->ends[bend->endCount - 1].pointCount > 0 && bend->ends[bend->endCount - 1].points;
}

// The bend point a fold's bend reaches at the end of its line.
const BendPoint* referencePoint(const Fold* fold) {
  if (!hasPoints(fold)) return nullptr;
  const BendData& bend = *fold->bendData;
  const BendEnd& last = bend.ends[bend.endCount - 1];
  const BendPoint* point = &last.points[last.pointCount - 1];
  if (engine::pointsCoincide(point->position, fold->start)) point = &bend.ends[0].points[0];
  return point;
}

// The first of the fold's bend points (over all its ends) nearest to p.
const BendPoint* nearestBendPoint(const Fold* fold, Point2D p) {
  if (!hasPoints(fold)) return nullptr;
  const BendPoint* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  const BendData& bend = *fold->bendData;
  for (int32_t e = 0; e < bend.endCount && e < kMaxBendEnds; ++e) {
    const BendEnd& end = bend.ends[size_t(e)];
    if (!end.points) continue;
    for (int32_t i = 0; i < end.pointCount; ++i) {
      const float d = engine::hypotLength(end.points[i].position - p);
      // The strict comparison keeps the earliest of equally near points, so the result does not
      // change between runs.
      if (d < bestDistance) {
        bestDistance = d;
        best = &end.points[i];
      }
    }
  }
  return best;
}

Point3D rotated(const Point3D& v, const Frame3D& f) {
  Point3D out;
  engine::transformVector3D(v, f, &out);
  return out;
}

Point3D carried(const Point3D& p, const Frame3D& f) {
  Point3D out;
  engine::transformPoint3D(p, f, &out);
  return out;
}

// The mean of two directions made perpendicular to the unit axis; the first
// alone when the two cancel out.
Point3D sideMean(const Point3D& axis, Point3D a, Point3D b) {
  (void)orthogonalizeAgainst3D(axis, &a);
  (void)orthogonalizeAgainst3D(axis, &b);
  Point3D mean = a + b;
  if (engine::normalize3D(&mean) < 1e-4f) return a;
  return mean;
}

Face* sharedFace(const Fold* a, const Fold* b) {
  if (!a || !b) return nullptr;
  // When the folds share both faces, a's face1 wins. Missing faces are skipped, so two null faces
  // never count as shared.
  for (Face* face : {a->face1, a->face2})
    if (face && (face == b->face1 || face == b->face2)) return face;
  return nullptr;
}

int32_t curveIndex(const FaceCurveData* curve, const Fold* fold) {
  for (int32_t i = 0; i < curve->foldCount; ++i)
    if (curve->folds[i] == fold) return i;
  return -1;
}

// Separate fold records with the same line items count as one fold; without line items only the
// same record matches.
bool sameFold(const Fold* a, const Fold* b) {
  return a == b || (a && b && a->lineItems && a->lineItems == b->lineItems);
}

}  // namespace

bool threeFoldGroupPoints(const SceneDesign* design, const FoldGroup* group, ThreeFoldPoints* out) {
  if (!group || !out || group->foldCount < 3) return false;
  const Fold* lone = group->folds[0];
  const Fold* first = group->folds[1];
  const Fold* second = group->folds[2];
  if (!lone || !first || !second) return false;
  ThreeFoldPoints p;
  // The order is crossed: index 0 belongs to the fold at position 2, index 1 to the one at
  // position 1. The nearest points, the along values and the segment ends all keep this index.
  const Fold* const referenceFolds[2] = {second, first};
  for (int k = 0; k < 2; ++k) {
    const BendPoint* point = referencePoint(referenceFolds[k]);
    p.reference[k] = point ? point->position : referenceFolds[k]->end;
    p.loneNearest[k] = nearestBendPoint(lone, p.reference[k]);
    p.firstNearest[k] = nearestBendPoint(first, p.reference[k]);
  }
  // The lone fold's line in the plane and in 3D.
  Point2D start2D = lone->start, end2D = lone->end;
  // With two or more points on its first bend end, the bend replaces the fold's own line in the
  // plane; a single point would give no direction.
  if (hasPoints(lone) && lone->bendData->ends[0].pointCount > 1) {
    const BendEnd& end = lone->bendData->ends[0];
    start2D = end.points[0].position;
    end2D = end.points[end.pointCount - 1].position;
  }
  Point3D start3D, end3D;
  foldLinePoint3D(design, nullptr, lone, false, &start3D, &end3D);
  Point2D direction = end2D - start2D;
  const float length = engine::hypotLength(direction);
  if (length > 1e-7f) direction = {direction.x / length, direction.y / length};
  Point3D direction3D;
  engine::unitVectorBetween3D(start3D, end3D, &direction3D);
  // Signed distance along the line, with the part across it dropped: from start (0, 0) in
  // direction (1, 0), a reference at (3, 2) gives 3, one at (-1, 2) gives -1.
  for (int k = 0; k < 2; ++k)
    p.along[k] = (p.reference[k].x - start2D.x) * direction.x + (p.reference[k].y - start2D.y) * direction.y;
  // Falls back to the lone fold's own bend points. It fails when the lone fold has none, as both
  // pointers are then null.
  auto nearestPoints = [&] {
    if (!p.loneNearest[0] || !p.loneNearest[1]) return false;
    p.segment[0] = p.loneNearest[0]->position3D;
    p.segment[1] = p.loneNearest[1]->position3D;
    p.alongLine = false;
    return true;
  };
  bool found = false;
  // Values of 10 and 11 are taken as distances on the 3D line; 10 and 12 lie too far apart and use
  // the nearest bend points.
  if (std::fabs(p.along[0] - p.along[1]) <= kSameAlong) {
    for (int k = 0; k < 2; ++k) engine::offsetPoint3D(start3D, direction3D, p.along[k], &p.segment[k]);
    p.alongLine = true;
    found = true;
    // Both references at one place along the line give no segment: the
    // lone fold's bend points across its bend are taken then.
    if (engine::pointDistance3D(p.segment[0], p.segment[1]) < kShortSegment) found = nearestPoints();
  } else {
    found = nearestPoints();
  }
  // Tested once more because the nearest points can coincide too. The result is built in a local
  // and copied out only here, so a failure leaves the caller's points unchanged.
  if (!found || engine::pointDistance3D(p.segment[0], p.segment[1]) < kShortSegment) return false;
  *out = p;
  return true;
}

void frameFromSegments3D(const Point3D& a0, const Point3D& a1, const Point3D& b0, const Point3D& b1,
                         Frame3D* out) {
  if (!out) return;
  Point3D da, db;
  const float la = engine::unitVectorBetween3D(a0, a1, &da);
  const float lb = engine::unitVectorBetween3D(b0, b1, &db);
  Frame3D turn;
  if (la < 1e-6f || lb < 1e-6f)
    engine::setIdentity3D(&turn);
  else
    rotationBetweenDirections(da, db, &turn);
  // The translation must be zero while a0 is turned, as the moved point decides the real one. If
  // a0 = (1, 0, 0) turns to (0, 1, 0) and b0 is (5, 5, 0), the translation becomes (5, 4, 0).
  // Lengths are not scaled, so a1 meets b1 only when both segments are equally long.
  turn.translation = {};
  const Point3D moved = rotated(a0, turn);
  turn.translation = b0 - moved;
  *out = turn;
}

int32_t threeFoldGroupFrame(engine::EngineContext* workspace, SceneDesign* design, const FoldGroup* group,
                            const Frame3D& faceFrame, const Frame3D& secondFrame, Frame3D* out) {
  ThreeFoldPoints p;
  // Both nearest points of fold 1 are needed as targets, so a group whose fold 1 has no bend
  // points gets no frame.
  if (!out || !threeFoldGroupPoints(design, group, &p) || !p.firstNearest[0] || !p.firstNearest[1]) return 1;
  Fold* first = group->folds[1];
  Fold* second = group->folds[2];
  // Fold 1's bend points nearest the two references, as the face frame
  // places them: the lone fold's segment goes onto them.
  const Point3D target0 = carried(p.firstNearest[0]->position3D, faceFrame);
  const Point3D target1 = carried(p.firstNearest[1]->position3D, faceFrame);
  Point3D axis;
  // This axis serves both the side directions and the final turn, so targets too close together to
  // give a direction end the attempt here.
  if (engine::unitVectorBetween3D(target0, target1, &axis) < kShortSegment) return 1;
  Frame3D onto;
  frameFromSegments3D(p.segment[0], p.segment[1], target0, target1, &onto);
  // The side directions of the two folds' bends at their references,
  // towards the face they share.
  const Face* shared = sharedFace(first, second);
  const BendPoint* firstSide = referencePoint(first);
  const BendPoint* secondSide = referencePoint(second);
  // The zeros stand for a fold without bend points, so that its side direction adds nothing to the
  // means below.
  Point3D d1{0.0f, 0.0f, 0.0f}, d2{0.0f, 0.0f, 0.0f};
  if (firstSide)
    (void)mapBendPoint(workspace, design, first, second, *firstSide, shared && first->face1 == shared, &d1);
  if (secondSide)
    (void)mapBendPoint(workspace, design, second, first, *secondSide, shared && second->face1 == shared, &d2);
  // The turn about the segment that brings the sides as the first frame
  // carries them onto the sides as the second frame does.
  const Point3D carriedFirst = sideMean(axis, rotated(d1, onto), rotated(d2, onto));
  const Point3D carriedSecond = sideMean(axis, rotated(d1, secondFrame), rotated(d2, secondFrame));
  Point3D across;
  // Both means are perpendicular to the axis, so their cross product lies along it and its sign
  // gives the sense of the turn: with axis z, from x to y gives +pi/2, from y to x gives -pi/2.
  engine::crossProduct3D(carriedFirst, carriedSecond, &across);
  const float twist =
      std::atan2(engine::dotProduct3D(across, axis), engine::dotProduct3D(carriedFirst, carriedSecond));
  Frame3D turn;
  // The half turn is always added: when the two means already agree, twist is 0 and the frame
  // still turns by pi. The turn's axis passes through target0, so the line the segment was laid on
  // stays in place.
  makeRotationAboutPoint(axis, kPi + twist, target0, &turn);
  // The order matters: the segment is first laid onto its targets, then turned about them.
  engine::composeTransforms3D(onto, turn, out);
  return 0;
}

int32_t closureHingeFrames(engine::EngineContext* workspace, SceneDesign* design, Face* face, Fold* fold,
                           HingeItem* out, int32_t room) {
  FaceCurveData* curve = face ? face->curveData : nullptr;
  if (!design || !curve || !curve->folds || !curve->foldFrames || !fold || !out) return 0;
  Fold* bordering[kMaxFaceFolds];
  // -1 means the face's folds have not been asked for; they are fetched at most once, and only if
  // some fold is not yet listed.
  int32_t borderingCount = -1;
  int32_t count = 0;
  for (const FoldGroup* group = design->foldGroups; group && count < room; group = group->next) {
    if (group->kind != kThreeFoldGroup || group->foldCount < 3 || !sameFold(group->folds[0], fold)) continue;
    Fold* second = group->folds[1];
    Fold* third = group->folds[2];
    Face* shared = sharedFace(second, third);
    const FaceCurveData* sharedCurve = shared ? shared->curveData : nullptr;
    // The shared face must already have frames for both folds, because the group's frame is
    // computed from them; other groups are skipped.
    if (!sharedCurve || !sharedCurve->folds || !sharedCurve->foldFrames) continue;
    const int32_t sharedSecond = curveIndex(sharedCurve, second);
    const int32_t sharedThird = curveIndex(sharedCurve, third);
    if (sharedSecond < 0 || sharedThird < 0) continue;
    // The two folds on this face: listed already, or listed now when they
    // border it.
    int32_t index[2] = {curveIndex(curve, second), curveIndex(curve, third)};
    Fold* const members[2] = {second, third};
    for (int k = 0; k < 2; ++k) {
      if (index[k] >= 0) continue;
      if (borderingCount < 0) borderingCount = foldsOfFace(design, face, bordering);
      bool borders = false;
      for (int32_t i = 0; i < borderingCount && !borders; ++i) borders = bordering[i] == members[k];
      if (!borders) continue;
      // The room is checked before anything is written, since the fold and its frame go into the
      // same slot of two arrays. The new entry stays listed even if this group then yields no
      // item, so later groups find it by index.
      foldCheck(curve->foldCount + 1 > curve->foldRoom, "curvfold");
      index[k] = curve->foldCount;
      curve->folds[curve->foldCount] = members[k];
      engine::setIdentity3D(&curve->foldFrames[curve->foldCount]);
      ++curve->foldCount;
    }
    // The fold at position 1 is preferred as target; position 2 serves only when the first is
    // neither listed nor bordering.
    const int k = index[0] >= 0 ? 0 : 1;
    if (index[k] < 0) continue;
    Frame3D groupFrame;
    if (threeFoldGroupFrame(workspace, design, group, sharedCurve->foldFrames[sharedSecond],
                            sharedCurve->foldFrames[sharedThird], &groupFrame) != 0)
      continue;
    Frame3D back;
    // The inverse must belong to the same fold as the target. The group's frame ends in the shared
    // face's frame of reference; this step leads back to that fold's bend geometry, from where the
    // target frame leads on into this face.
    engine::invertTransform3D(sharedCurve->foldFrames[k == 0 ? sharedSecond : sharedThird], &back);
    // A slot is taken only after all checks have passed, so skipped groups leave no gaps in the
    // output.
    HingeItem& item = out[count++];
    item.group = group;
    item.foldIndex = index[k];
    item.face = face;
    item.fold = fold;
    item.second = second;
    item.third = third;
    // A pointer rather than a copy: a later change to the fold's frame on this face is seen
    // through the item, which is valid only as long as the curve data's frame array stays in
    // place.
    item.target = &curve->foldFrames[index[k]];
    engine::composeTransforms3D(groupFrame, back, &item.frame);
  }
  return count;
}

}  // namespace fold
