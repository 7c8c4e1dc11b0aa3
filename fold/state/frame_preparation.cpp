/*
 * Steps an animation through its frames and records in the frames' placements which designs move
 * as one, about which centre, and whether hardware rests on a host. prepareAnimationHardware
 * drives this: at each step it places the faces, tests the hardware and lets
 * computeFrameGroupCentres group the coming frame. The host answers are kept in a table first and
 * reach the placements after the return to step 1. The grouping compares stored placements with
 * the designs' present frames, so the scene must stand at the step being prepared.
 */
#include "fold/state/frame_preparation.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "fold/extents/scene_extents.h"
#include "fold/hardware/hardware_targets.h"
#include "fold/history/animation_steps.h"
#include "fold/model/animation.h"
#include "fold/model/face.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/scene_merge.h"
#include "fold/undo/undo_steps.h"

namespace fold {

namespace {

constexpr float kSameOrigin = 0.015f;

// A design with neither a solid model nor a base face falls back to its own frame. The result
// refers into the design or its face and is not a copy.
const engine::Frame3D& presentFrame(const SceneDesign* design) {
  return design->solidModel || !design->baseFace ? design->frame : design->baseFace->frame;
}

// Each entry is compared by itself, not the distance as a whole: origins 0.01 apart on all three
// axes match, 0.02 apart on one axis do not.
bool framesAndOriginsEqual(const engine::Frame3D& a, const engine::Frame3D& b) {
  for (size_t i = 0; i < 3; ++i)
    for (size_t j = 0; j < 3; ++j)
      if (std::fabs(a.rotation[i][j] - b.rotation[i][j]) > engine::kAngleTolerance) return false;
  return std::fabs(a.translation.x - b.translation.x) <= kSameOrigin &&
         std::fabs(a.translation.y - b.translation.y) <= kSameOrigin &&
         std::fabs(a.translation.z - b.translation.z) <= kSameOrigin;
}

bool carriesHardware(const SceneDesign* design) {
  return design && design->solidModel && design->solidModel->kind > 0;
}

// Keeps the order of first sight, which fixes the column each design has in the table of host
// answers.
void addOnce(std::vector<SceneDesign*>* designs, SceneDesign* design) {
  for (SceneDesign* d : *designs)
    if (d == design) return;
  designs->push_back(design);
}

// The designs carrying a hardware model that the frames of the list name.
void collectHardware(const StateSnapshot* list, std::vector<SceneDesign*>* out) {
  for (const StateSnapshot* frame = list; frame; frame = frame->next) {
    for (const DesignPlacement* p = frame->placements; p; p = p->next)
      if (carriesHardware(p->design)) addOnce(out, p->design);
    for (const FaceState* s = frame->faceStates; s; s = s->next)
      if (carriesHardware(s->design)) addOnce(out, s->design);
  }
}

// Frames are the transitions between steps, so 3 frames give steps 1 to 4. Counting both lists
// makes the result independent of the step now shown.
int32_t stepCount(const Animation* animation) {
  int32_t frames = 0;
  for (const StateSnapshot* s = animation->played; s; s = s->next) ++frames;
  for (const StateSnapshot* s = animation->toPlay; s; s = s->next) ++frames;
  return frames + 1;
}

}  // namespace

void computeFrameGroupCentres(engine::EngineContext* workspace, StateSnapshot* frames) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !frames) return;
  struct Member {
    SceneDesign* design;
    DesignPlacement* placement;
    engine::Frame3D move;
    int16_t group;
  };
  std::vector<Member> members;
  std::vector<engine::Frame3D> groupMoves;
  for (SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    DesignPlacement* placement = findPlacement(frames, design);
    if (!placement) continue;
    engine::Frame3D inverse, move;
    // Undoing the stored frame before applying the present one leaves the pure movement, so
    // designs with different frames that move rigidly together get the same result.
    engine::invertTransform3D(placement->frame, &inverse);
    engine::composeTransforms3D(inverse, presentFrame(design), &move);
    int16_t group = 0;
    // A move is compared with the first member of each group, not with every member, and the first
    // group that matches wins.
    for (size_t g = 0; g < groupMoves.size() && group == 0; ++g)
      if (framesAndOriginsEqual(groupMoves[g], move)) group = static_cast<int16_t>(g + 1);
    if (group == 0) {
      groupMoves.push_back(move);
      group = static_cast<int16_t>(groupMoves.size());
    }
    members.push_back({design, placement, move, group});
  }
  for (size_t g = 1; g <= groupMoves.size(); ++g) {
    engine::Box3D box;
    // The box starts inverted, so a group without measurable members is recognised below and gets
    // the origin as its centre.
    box.min = {1e11f, 1e11f, 1e11f};
    box.max = {-1e11f, -1e11f, -1e11f};
    for (const Member& m : members) {
      if (m.group != static_cast<int16_t>(g)) continue;
      engine::Box3D own;
      getDesignExtents(workspace, m.design, m.design, false, nullptr, &own);
      if (own.min.x <= own.max.x) mergeBox3D(own, &box);
    }
    const engine::Point3D centre = box.min.x <= box.max.x ? (box.min + box.max) * 0.5f : engine::Point3D{};
    for (const Member& m : members) {
      if (m.group != static_cast<int16_t>(g)) continue;
      m.placement->group = m.group;
      // Stored in the design's own coordinates, so each member of a group holds different numbers
      // for the same point in space.
      engine::inverseTransformPoint3D(centre, presentFrame(m.design), &m.placement->groupCentre);
    }
  }
}

void prepareAnimationHardware(engine::EngineContext* workspace, Animation* animation) {
  Scene3D* scene = sceneOf(workspace);
  if (!scene || !animation) return;
  UndoSetAside aside(scene);
  const int32_t steps = stepCount(animation);
  if (steps <= 1) {
    (void)gotoAnimationStep(workspace, 1);
    return;
  }
  std::vector<SceneDesign*> hardware;
  // rests[k][i]: whether hardware design i rests on a host at step k + 1.
  std::vector<std::vector<bool>> rests;
  for (int32_t step = 1; step <= steps; ++step) {
    (void)gotoAnimationStep(workspace, step);
    if (step == 1) {
      // Both lists are searched once, at the first step; the table's columns must not change
      // afterwards.
      collectHardware(animation->played, &hardware);
      collectHardware(animation->toPlay, &hardware);
      if (!hardware.empty()) rests.assign(size_t(steps), std::vector<bool>(hardware.size(), false));
    }
    // Must come before the host test and the grouping, since presentFrame reads the base face's
    // frame.
    placeSceneFaces(workspace);
    for (size_t i = 0; i < hardware.size(); ++i) {
      Face* face = nullptr;
      engine::Loop* lower = nullptr;
      engine::Loop* upper = nullptr;
      rests[size_t(step - 1)][i] = findHardwareHost(workspace, hardware[i], &face, &lower, &upper) != nullptr;
    }
    computeFrameGroupCentres(workspace, animation->toPlay);
  }
  (void)gotoAnimationStep(workspace, 1);
  if (hardware.empty()) return;
  // Frame k leads from step k to step k + 1.
  int32_t k = 1;
  // With 3 frames, frame 1 takes row 1 of the table (step 2) and frame 3 takes row 3 (step 4). The
  // test k < steps keeps the row inside the table.
  for (StateSnapshot* frame = animation->toPlay; frame; frame = frame->next, ++k)
    for (DesignPlacement* p = frame->placements; p; p = p->next)
      for (size_t i = 0; i < hardware.size(); ++i)
        if (p->design == hardware[i] && k < steps) p->restsOnHost = rests[size_t(k)][i] ? 1 : 0;
}

}  // namespace fold
