/*
 * Spreads a stack of flaps over layers by writing layer offsets into their folds, inside one undo
 * step. applyFlapPriority picks a reference height and layer from the table, sets the fold angles
 * through setFoldAngle, computes the offsets, and last refolds and places the designs. The angles
 * go first because setFoldAngle lets the undo step keep a fold's old offsets, and because the sign
 * of an offset depends on the final angle.
 */
#include "fold/scene/flap_priority.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "fold/mesh/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/fold_angles.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/undo_steps.h"
#include "fold/solver/face_mapping.h"
#include "fold/solver/fold_refresh.h"
#include "fold/solver/placement_passes.h"

namespace fold {

namespace {

constexpr float kLeastTilt = 1e-5f;
constexpr float kMostTilt = 0.1f;
constexpr float kPointTolerance = 0.005f;

// The caliper is used as a divisor below, so this floor keeps a missing design or a zero caliper
// from dividing by zero.
constexpr float kLeastCaliper = 0.1f;

float caliperOf(const SceneDesign* design) {
  return std::max(design ? design->caliper : 0.0f, kLeastCaliper);
}

// The faces of the designs in the scene's fold selection are to be placed
// again.
void clearPlacedMarks(Scene3D* scene) {
  for (FoldSelectionEntry* group = scene ? scene->foldSelection : nullptr; group; group = group->nextGroup)
    if (group->design)
      for (Face* f = group->design->faces; f; f = f->nextFace) f->placed = 0;
}

// The fold's faces are placed and drawn again.
void markFoldFaces(Fold* fold) {
  for (Face* f : {fold->face1, fold->face2})
    if (f) f->recompute = 1;
}

// Turns the flap into the stack plane, recording the fold's angle in the
// step.
void turnFlap(engine::EngineContext* workspace, const StackEntry& entry, const engine::Point3D& axis) {
  Fold* fold = entry.fold;
  engine::Point3D start, end, normal, unused;
  float correction = 0.0f;
  if (mapFacePointToWorld(entry.design, entry.face, fold->start, &start, &normal) &&
      mapFacePointToWorld(entry.design, entry.face, fold->end, &end, &unused)) {
    engine::Point3D direction;
    engine::unitVectorBetween3D(start, end, &direction);
    correction = flapTurnCorrection(normal, axis, direction);
  }
  setFoldAngle(workspace, entry.design, fold, fold->angle + correction, false);
  markFoldFaces(fold);
}

// The sign flips with the side of the fold the flap is on and again with the sign of the angle:
// the first face at a positive angle, or the second at a negative one, gets +h, the other two
// cases get -h. The depth keeps h unflipped.
void setLayer(Fold* fold, bool flapIsFirstFace, bool negativeAngle, float h) {
  fold->layerOffset = flapIsFirstFace != negativeAngle ? h : -h;
  fold->layerDepth = h;
}

}  // namespace

float flapTurnCorrection(const engine::Point3D& normal, const engine::Point3D& axis,
                         const engine::Point3D& foldDirection) {
  engine::Point3D across;
  // For unit vectors the length of the cross product is the sine of the angle between them, so s =
  // 0.05 gives a turn of about 0.05 rad. A flap standing upright has s near 1 and is not turned.
  const float s = engine::unitNormal3D(normal, axis, &across);
  if (!(s > kLeastTilt && s < kMostTilt)) return 0.0f;
  float correction = std::asin(s);
  if (engine::dotProduct3D(normal, axis) < 0.0f) correction = -correction;
  if (engine::dotProduct3D(across, foldDirection) < 0.0f) correction = -correction;
  return correction;
}

void applyFlapPriority(engine::EngineContext* workspace, StackEntry* stack, int32_t count, int32_t layers,
                       const engine::Point3D& axis) {
  if (!stack || count < 1 || layers < 2) return;
  Scene3D* scene = sceneOf(workspace);
  const StateSnapshot* step = beginUndoStep(scene, 1);
  clearPlacedMarks(scene);

  // The reference: the last flap that stays as it lies; without one (or
  // when no flap is turned) the middle of the heights at layer 0.
  bool anyTurned = false;
  float lowest = stack[0].height, highest = stack[0].height;
  for (int32_t i = 0; i < count; ++i) {
    anyTurned = anyTurned || stack[i].turnFlat == 1;
    lowest = std::min(lowest, stack[i].height);
    highest = std::max(highest, stack[i].height);
  }
  float referenceHeight = (lowest + highest) / 2.0f;
  float referenceLayer = 0.0f;
  if (anyTurned) {
    for (int32_t i = count - 1; i >= 0; --i) {
      if (stack[i].turnFlat == 1) continue;
      referenceHeight = stack[i].height;
      referenceLayer = static_cast<float>(stack[i].order);
      break;
    }
  }

  // With a caliper of 0.5 the heights may spread by 1.005. No angle or offset has been changed yet
  // at this point, so the step can simply be cancelled.
  if (highest - lowest > 2.0f * caliperOf(stack[0].design) + kPointTolerance) {
    cancelUndoStep(workspace, step);
    return;
  }

  for (int32_t i = 0; i < count; ++i) {
    const StackEntry& e = stack[i];
    if (!e.fold || !e.face || !e.design) continue;
    // A flap that stays gets its own angle set again, so that its old offsets are recorded and its
    // display nodes released before the layers change.
    if (!anyTurned || e.turnFlat == 1)
      turnFlap(workspace, e, axis);
    else
      setFoldAngle(workspace, e.design, e.fold, e.fold->angle, false);
  }

  const float steps = static_cast<float>(layers - 1);
  for (int32_t i = 0; i < count; ++i) {
    const StackEntry& e = stack[i];
    if (!e.fold || !e.face) continue;
    const float order = static_cast<float>(e.order);
    // Three layers without a turned flap give levels -0.5, 0 and 0.5, which the factor 1.5 below
    // spreads to -0.75, 0 and 0.75. With turned flaps the levels count from the reference flap's
    // layer.
    const float level = anyTurned ? (order - referenceLayer) / steps : order / steps - 0.5f;
    const float lift = (e.height - referenceHeight) / caliperOf(e.design);
    const float h = layers > 2 ? lift + 1.5f * level : level + lift;
    const bool negative = e.fold->angle < 0.0f;
    if (std::fabs(e.fold->angle) < kLayeredFoldLimit) setLayer(e.fold, e.face == e.fold->face1, negative, h);
    if (e.turnFlat != 1 || !e.design) continue;
    // Other folds on the turned flap's face take the same h, with the sign of the flap's own fold
    // angle. Folds sharing the flap fold's section items and folds at the layer limit are passed
    // over.
    for (Fold* other = e.design->folds; other; other = other->nextFold) {
      if (other == e.fold || (other->sectionItems && other->sectionItems == e.fold->sectionItems)) continue;
      if (other->face1 != e.face && other->face2 != e.face) continue;
      if (std::fabs(other->angle) >= kLayeredFoldLimit) continue;
      setLayer(other, e.face == other->face1, negative, h);
    }
  }

  updateAfterFold(workspace, true, false);
  // A design may own several flaps of the stack but is placed and released once.
  std::vector<SceneDesign*> done;
  for (int32_t i = 0; i < count; ++i) {
    SceneDesign* design = stack[i].design;
    if (!design || std::find(done.begin(), done.end(), design) != done.end()) continue;
    done.push_back(design);
    placeAllFaces(workspace, design);
    freeDesignDisplayData(workspace, design, true);
    invalidateDesignDisplay(workspace, design);
  }
  trimUndoSnapshots(workspace);
}

}  // namespace fold
