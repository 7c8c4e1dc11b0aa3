/*
 * Turns a press, drag and release on an axis handle into a shift of scene designs.
 * pressManipulator picks the axis and records the placements, dragManipulator converts each
 * pointer move through axisDragOffset and adds it to the frames, and releaseManipulator ends the
 * step. They share the caller's DesignMove and the scene's manipulator origin and selected axis;
 * drag and release do nothing unless a press made the move active.
 */
#include "view3d/tools/design_moves.h"

#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/scene_merge.h"
#include "fold/undo/design_placements.h"
#include "fold/undo/undo_steps.h"
#include "view3d/tools/tool_picks.h"

namespace render {

namespace {

using engine::Point3D;

constexpr float kHandleReach = 0.6f;  // camera distances to each side of the origin
constexpr int32_t kUndoStepMode = 1;
constexpr float kNoBox = 1e11f;  // the empty box's bounds

bool anySelected(const fold::Scene3D& scene) {
  for (const fold::SceneDesign* d = scene.designs; d; d = d->nextDesign)
    if (d->state[fold::kStateSelection] != 0) return true;
  return false;
}

// The designs a move takes: the selected ones, all when none is.
bool isMoved(const fold::SceneDesign& design, bool selection) {
  return !selection || design.state[fold::kStateSelection] != 0;
}

// Hidden designs and empty boxes (min above max) add nothing; when no box was merged, a default
// point is returned. Boxes from x 0 to 2 and 6 to 10 give 5, the middle of the joint box.
Point3D designsMiddle(engine::EngineContext* workspace, fold::Scene3D& scene) {
  const bool selection = anySelected(scene);
  engine::Box3D all;
  all.min = {kNoBox, kNoBox, kNoBox};
  all.max = {-kNoBox, -kNoBox, -kNoBox};
  for (fold::SceneDesign* d = scene.designs; d; d = d->nextDesign) {
    if (!isMoved(*d, selection) || d->state[fold::kStateHidden] != 0) continue;
    engine::Box3D box;
    fold::getDesignExtents(workspace, d, d, false, nullptr, &box);
    if (box.min.x <= box.max.x) fold::mergeBox3D(box, &all);
  }
  if (all.min.x > all.max.x) return {};
  return (all.min + all.max) * 0.5f;
}

}  // namespace

bool showDesignManipulator(engine::EngineContext* workspace, int16_t kind) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return false;
  scene->manipulatorKind = kind;
  scene->selectedAxis = 0;
  scene->freeDirection = {};
  if (kind != 0) scene->manipulatorOrigin = designsMiddle(workspace, *scene);
  return true;
}

// Projects the pointer's travel onto the handle's screen segment, so movement across the handle
// counts for nothing. With a handle from (100, 100) to (300, 100) and a pointer going from x 150
// to 200, along is 50 * 200 / 40000 = 0.25, and the offset 0.25 * 1.2 = 0.3 camera distances.
Point3D axisDragOffset(const engine::Camera& camera, const Point3D& origin, int16_t axis, float x0, float y0,
                       float x1, float y1) {
  engine::Point2D a, b;
  if (axisScreenSegment(camera, origin, axis, &a, &b) == kAxisHandleNone) return {};
  const float sx = b.x - a.x, sy = b.y - a.y;
  const float squared = sx * sx + sy * sy;
  const float along = ((x1 - x0) * sx + (y1 - y0) * sy) / squared;
  return axisUnitVector(axis) * (along * 2.0f * kHandleReach * camera.distance);
}

bool pressManipulator(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                      float tolerance, DesignMove* move) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || scene->manipulatorKind == 0 || move->active) return false;
  const int16_t axis = axisUnder(camera, scene->manipulatorOrigin, x, y, tolerance);
  if (axis == 0) return false;
  scene->selectedAxis = axis;
  *move = DesignMove{true, false, fold::beginUndoStep(scene, kUndoStepMode), x, y};
  // The placements go to whichever step is current, as the move may have opened none of its own.
  // They have to be recorded before the first drag changes a frame.
  fold::StateSnapshot* step = fold::currentUndoStep(workspace);
  const bool selection = anySelected(*scene);
  for (fold::SceneDesign* d = scene->designs; d && step; d = d->nextDesign)
    if (isMoved(*d, selection)) fold::recordDesignPlacement(workspace, step, d);
  return true;
}

bool dragManipulator(engine::EngineContext* workspace, const engine::Camera& camera, float x, float y,
                     DesignMove* move) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !move->active || scene->selectedAxis < 1 || scene->selectedAxis > 3) return false;
  const Point3D offset =
      axisDragOffset(camera, scene->manipulatorOrigin, scene->selectedAxis, move->lastX, move->lastY, x, y);
  // The position advances even when the offset comes out zero, so travel without effect is not
  // made up by a later call.
  move->lastX = x;
  move->lastY = y;
  if (engine::dot(offset, offset) == 0.0f) return false;
  const bool selection = anySelected(*scene);
  for (fold::SceneDesign* d = scene->designs; d; d = d->nextDesign) {
    if (!isMoved(*d, selection)) continue;
    // A solid model, or a design without a base face, is moved by its own frame; otherwise the
    // base face's frame is the one to move.
    engine::Frame3D& frame = d->solidModel || !d->baseFace ? d->frame : d->baseFace->frame;
    frame.translation = frame.translation + offset;
    fold::refreshDesignPlacement(workspace, d);
  }
  scene->manipulatorOrigin = scene->manipulatorOrigin + offset;
  scene->sceneBoxValid = 0;
  move->moved = true;
  return true;
}

void releaseManipulator(engine::EngineContext* workspace, DesignMove* move) {
  if (!move->active) return;
  if (move->step) {
    if (move->moved) {
      (void)fold::trimUndoSnapshots(workspace);
    } else {
      fold::cancelUndoStep(workspace, move->step);
    }
  }
  *move = DesignMove{};
}

}  // namespace render
