#pragma once
// The hinge of a three-fold group (kind 5): a lone fold (position 0) runs
// from the tip of a face bounded by two bending folds (positions 1 and 2,
// sharing both ends). The lone fold's bend has to meet the two bends where
// they reach it, so its frame is found from the bend points the three
// bends have in common (threeFoldGroupFrame), and a curved face the lone
// fold borders takes the fold's frame through the group's frames on the
// shared face (closureHingeFrames).
//
// Frames are row-vector frames (engine/base/frame3d.h): each carries a
// fold's bend geometry (its bend points' 3D positions) into a face's frame
// of reference. Positions design units, angles radians.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct BendPoint;
struct Face;
struct Fold;
struct FoldGroup;
struct SceneDesign;

// The points a three-fold group's hinge is built from.
struct ThreeFoldPoints {
  // [0] the reference point of the fold at position 2, [1] that of the fold
  // at position 1: the last bend point of its last bend end, or the first of
  // its first end when the last lies on the fold's start (the bend runs
  // against the line); a fold without bend points its line end.
  engine::Point2D reference[2];
  // The bend points nearest to each reference among all bend ends of the
  // lone fold and of the fold at position 1 (null without bend points).
  const BendPoint* loneNearest[2] = {nullptr, nullptr};
  const BendPoint* firstNearest[2] = {nullptr, nullptr};
  // Where the references fall along the lone fold's line (from its first
  // bend point, unbounded) and the lone fold's 3D segment: the points that
  // far along its 3D line when the two lie within 1.5 of each other, else
  // its nearest bend points. A segment shorter than 0.005 along the line is
  // taken between the nearest bend points instead (alongLine then false).
  float along[2] = {0.0f, 0.0f};
  bool alongLine = false;
  engine::Point3D segment[2];
};

// The points of the group's hinge. False when the group has fewer than three
// folds, or no segment of 0.005 or more can be found.
bool threeFoldGroupPoints(const SceneDesign* design, const FoldGroup* group, ThreeFoldPoints* out);

// The frame that carries the 3D segment a0 to a1 onto b0 to b1:
// the shortest turn of the first's direction onto the second's, and a0 onto
// b0. Either segment shorter than 1e-6 leaves the turn out.
void frameFromSegments3D(const engine::Point3D& a0, const engine::Point3D& a1, const engine::Point3D& b0,
                         const engine::Point3D& b1, engine::Frame3D* out);

// The frame that places the lone fold's bend against the other two:
// faceFrame carries the bend of the fold at position 1 and secondFrame that
// of the fold at position 2 into one frame of reference (the shared face's).
// The lone fold's segment (threeFoldGroupPoints) is carried onto the fold 1
// bend points nearest the two references, as faceFrame places them; the
// turn about that segment is the one that brings the two folds' side
// directions at their references (mapBendPoint, towards the shared face),
// carried by the first frame, onto the same directions carried by
// secondFrame: the mean of each pair made perpendicular to the segment, the
// signed angle between the two means about it. Answers 0 with the frame in
// out, 1 (out unchanged) when the group has no hinge points or the carried
// segment is shorter than 0.005.
int32_t threeFoldGroupFrame(engine::EngineContext* workspace, SceneDesign* design, const FoldGroup* group,
                            const engine::Frame3D& faceFrame, const engine::Frame3D& secondFrame,
                            engine::Frame3D* out);

// One hinge of a curved face's three-fold group: the lone fold's frame on
// the face is `frame` followed by *target, the frame of the group's fold
// the face lists.
struct HingeItem {
  const FoldGroup* group = nullptr;
  int32_t foldIndex = -1;  // the target's place in the face's curve folds
  Face* face = nullptr;
  Fold* fold = nullptr;
  Fold* second = nullptr;  // the group's folds at positions 1 and 2
  Fold* third = nullptr;
  engine::Frame3D* target = nullptr;  // into the face's curve fold frames
  engine::Frame3D frame;
};

inline constexpr int kMaxHingeItems = 8;

// The hinges of the fold on the curved face: one item (up to room) for
// every three-fold group of the design whose lone fold is the fold (or a
// fold of the same line items) and whose folds at positions 1 and 2 share a
// face whose curve data lists both. Each of those two folds is found in
// the face's curve folds, or, when it borders the face, appended to them
// with the identity; the first found is the item's target. The item's frame
// is the group's frame (threeFoldGroupFrame, with the shared face's frames
// of the folds at positions 1 and 2) followed by the inverse of the shared
// face's frame of the target's fold. Answers the number of items.
int32_t closureHingeFrames(engine::EngineContext* workspace, SceneDesign* design, Face* face, Fold* fold,
                           HingeItem* out, int32_t room);

}  // namespace fold
