// Bend angles of the bend-panel selection, with their undo step.
#include "render/fold_tools/bend_editing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/context/workspace.h"
#include "fold/mesh/display_release.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/scene/bend_selection.h"
#include "fold/scene/model_release.h"
#include "fold/scene/scene3d.h"
#include "fold/scene/undo_steps.h"
#include "fold/solver/placement_passes.h"

namespace render {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegreesToRadians = 0.01745329f;
// In radians. The degree conversion rounds, so 180 degrees becomes about 3.1415922 rather than
// kPi; the tolerance makes a flat face that is set to 180 count as unchanged.
constexpr float kAngleMatch = 1e-5f;

// The angles of the face's three regions as they read: flat without bend
// parts.
std::array<float, 3> regionAngles(const fold::Face* face) {
  if (!face->curveParams) return {kPi, kPi, kPi};
  const fold::CurveParams& p = *face->curveParams;
  return {p.part1Angle, p.part2Angle, p.part3Angle};
}

// Bit r of the entry's regions stands for angle r, so 5 compares the first and third angles.
// Regions that are not selected cannot cause a change.
bool differs(const fold::BendSelectionEntry& entry, float angle) {
  if (!entry.face) return false;
  const std::array<float, 3> angles = regionAngles(entry.face);
  for (int r = 0; r < 3; ++r)
    if ((entry.regions & (1 << r)) && std::fabs(angles[static_cast<size_t>(r)] - angle) > kAngleMatch)
      return true;
  return false;
}

void setRegionAngles(fold::Face* face, int16_t regions, float angle) {
  // A face may have no bend parts, as regionAngles allows for, so this has to come before the
  // dereference below.
  fold::ensureCurveParams(face);
  fold::CurveParams& p = *face->curveParams;
  if (regions & 1) p.part1Angle = angle;
  if (regions & 2) p.part2Angle = angle;
  if (regions & 4) p.part3Angle = angle;
}

void appendFaceState(fold::StateSnapshot* step, fold::SceneDesign* design, fold::Face* face) {
  fold::FaceState* state = fold::newFaceState();
  state->face = face;
  state->design = design;
  // The angles are copied by value, so the state keeps the old ones when setRegionAngles later
  // writes to the face.
  state->curveParams =
      face->curveParams ? *face->curveParams : fold::CurveParams{0.0f, 0.0f, kPi, 0.0f, 0.0f};
  state->faceNumber = static_cast<int16_t>(fold::getFaceIndex(design, face));
  // Walks to the null link at the tail, which keeps the states in selection order behind those the
  // step already holds.
  fold::FaceState** slot = &step->faceStates;
  while (*slot) slot = &(*slot)->next;
  *slot = state;
}

}  // namespace

void saveBendUndo(engine::EngineContext* workspace, BendTool* tool) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  // The tool's flag lets one undo step cover a whole run of angle changes: later calls return
  // here, and the first recorded angles stay the ones to go back to.
  if (!scene || !tool || tool->undoSaved) return;
  fold::StateSnapshot* opened = fold::beginUndoStep(scene, fold::kUndoRecording);
  // When no new step is opened, the states go into the current one, and the trimming below is left
  // out.
  fold::StateSnapshot* step = opened ? opened : fold::currentUndoStep(workspace);
  if (step)
    for (fold::BendSelectionEntry* e = scene->bendSelection; e; e = e->next)
      if (e->face && e->design) appendFaceState(step, e->design, e->face);
  if (opened) (void)fold::trimUndoSnapshots(workspace);
  tool->undoSaved = true;
}

bool setBendAngle(engine::EngineContext* workspace, BendTool* tool, int32_t mode, float degrees) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return false;
  const float angle = degrees * kDegreesToRadians;
  bool change = false;
  for (const fold::BendSelectionEntry* e = scene->bendSelection; e && !change; e = e->next)
    change = differs(*e, angle);
  // Comes before the early return, so in this mode the shadow is freed even when no angle changes.
  if (mode == kBendFreeShadow) fold::freeSceneShadow(workspace);
  if (!change) return false;

  // Has to run before the loop below, which overwrites the angles that the undo step records.
  saveBendUndo(workspace, tool);
  std::vector<fold::SceneDesign*> designs;
  for (fold::BendSelectionEntry* e = scene->bendSelection; e; e = e->next) {
    if (!e->face || !e->design) continue;
    setRegionAngles(e->face, e->regions, angle);
    (void)fold::releaseFaceDisplayNode(workspace, e->design, e->face);
    // Several selected faces can share a design; collecting each design once keeps the work below
    // to one pass per design.
    if (std::find(designs.begin(), designs.end(), e->design) == designs.end()) designs.push_back(e->design);
  }
  // Starts only after all selected faces have their new angles, so that no design is placed from a
  // mix of old and new ones.
  for (fold::SceneDesign* design : designs) {
    fold::freeDesignDisplayData(workspace, design, false);
    fold::refreshCurvedFaces(workspace, design);
    fold::placeFacesAcrossFolds(workspace, design, design->folds);
  }
  scene->redrawRequested = 1;
  return true;
}

}  // namespace render
