// Bend angles of the bend-panel selection, with their undo step.
#include "view3d/tools/bend_editing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "fold/hardware/bend_state.h"
#include "fold/hardware/handle_lines.h"
#include "fold/hardware/hardware_bending.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/mesh/face_vertices.h"
#include "fold/model/bend_selection.h"
#include "fold/model/display_release.h"
#include "fold/model/display_services.h"
#include "fold/model/face.h"
#include "fold/model/model_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/model/solid_model.h"
#include "fold/solver/mate_alignment.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/undo_steps.h"
#include "view3d/picking/fold_picking.h"

namespace render {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegreesToRadians = 0.01745329f;
constexpr float kAngleMatch = 1e-5f;
constexpr float kNearlyClosed = 1e-4f;
constexpr float kClosedMatch = 1e-8f;
constexpr float kHardwareMatch = 0.01f;  // degrees
constexpr int32_t kLastPlainHardwareKind = 22;

// The angles of the face's three regions as they read: flat without bend
// parts.
std::array<float, 3> regionAngles(const fold::Face* face) {
  if (!face->curveParams) return {kPi, kPi, kPi};
  const fold::CurveParams& p = *face->curveParams;
  return {p.part1Angle, p.part2Angle, p.part3Angle};
}

// Compares the flagged regions only. A face without bend parts reads as kPi in all three regions,
// so asking it for 180 degrees is no change. An entry without a face never differs.
bool differs(const fold::BendSelectionEntry& entry, float angle) {
  if (!entry.face) return false;
  const std::array<float, 3> angles = regionAngles(entry.face);
  for (int r = 0; r < 3; ++r)
    if ((entry.regions & (1 << r)) && std::fabs(angles[static_cast<size_t>(r)] - angle) > kAngleMatch)
      return true;
  return false;
}

// The bend parts are ensured first because a flat face may have none to write to. Unflagged
// regions keep their angles: regions 5 (bits 1 and 4) sets the first and third.
void setRegionAngles(fold::Face* face, int16_t regions, float angle) {
  fold::ensureCurveParams(face);
  fold::CurveParams& p = *face->curveParams;
  if (regions & 1) p.part1Angle = angle;
  if (regions & 2) p.part2Angle = angle;
  if (regions & 4) p.part3Angle = angle;
}

// Copies the bend parts by value, so the record keeps the old angles when the face is bent
// afterwards.
void appendFaceState(fold::StateSnapshot* step, fold::SceneDesign* design, fold::Face* face) {
  fold::FaceState* state = fold::newFaceState();
  state->face = face;
  state->design = design;
  state->curveParams =
      face->curveParams ? *face->curveParams : fold::CurveParams{0.0f, 0.0f, kPi, 0.0f, 0.0f};
  state->faceNumber = static_cast<int16_t>(fold::getFaceIndex(design, face));
  // Walks to the end of the list through a pointer to the link, so an empty list needs no case of
  // its own and the states stay in selection order.
  fold::FaceState** slot = &step->faceStates;
  while (*slot) slot = &(*slot)->next;
  *slot = state;
}

// The widths of the face's regions across its bend axis: the first up to
// the first break, the second between the breaks; the third runs on
// without a width of its own.
std::array<float, 3> regionWidths(const fold::Face* face) {
  // With breaks at 2 and 5 the widths are 2, 3 and 0. A second break that lies before the first
  // gives 0 instead of a negative width.
  if (!face->curveParams) return {0.0f, 0.0f, 0.0f};
  const fold::CurveParams& p = *face->curveParams;
  return {p.part1End, std::max(0.0f, p.part2End - p.part1End), 0.0f};
}

// Whether the hardware entry's bend (1 to 3) stands more than 0.01 degree
// away from the degrees.
bool hardwareDiffers(const fold::SceneHardwareSelection& entry, float degrees) {
  if (!entry.design || !fold::isHardwareModelKind(nullptr, entry.design, nullptr)) return false;
  // Clamping keeps the array index within 0 to 2 whatever the entry holds: a bend index of 0 reads
  // the first angle, one of 5 the third.
  const int index = std::clamp<int>(entry.bendIndex, 1, 3);
  return std::fabs(entry.design->hardwareAngles[static_cast<size_t>(index - 1)] - degrees) > kHardwareMatch;
}

// The three hardware angles travel in the angle fields of the bend parts. They are in degrees
// here, while a face's state holds radians in the same fields. No face is assigned to the state.
void appendHardwareState(fold::StateSnapshot* step, fold::SceneDesign* design) {
  fold::FaceState* state = fold::newFaceState();
  state->design = design;
  state->curveParams = fold::CurveParams{};
  state->curveParams.part1Angle = design->hardwareAngles[0];
  state->curveParams.part2Angle = design->hardwareAngles[1];
  state->curveParams.part3Angle = design->hardwareAngles[2];
  fold::FaceState** slot = &step->faceStates;
  while (*slot) slot = &(*slot)->next;
  *slot = state;
}

// A design with several selected faces is listed once, so it is placed only once per change.
void addDesignOnce(std::vector<fold::SceneDesign*>* designs, fold::SceneDesign* design) {
  if (std::find(designs->begin(), designs->end(), design) == designs->end()) designs->push_back(design);
}

// The bent designs' display data go, their curved faces and placements
// are made again and what is mated to them follows; the bend-edit
// displays of every design are made again at the next draw.
void placeBentDesigns(engine::EngineContext* workspace, fold::Scene3D& scene,
                      const std::vector<fold::SceneDesign*>& designs) {
  // Every design is placed before the mates are reapplied, because the mated designs follow the
  // new positions. An empty list still leads to the release of the bend buffers and a redraw.
  for (fold::SceneDesign* design : designs) {
    fold::freeDesignDisplayData(workspace, design, false);
    fold::refreshCurvedFaces(workspace, design);
    fold::placeFacesAcrossFolds(workspace, design, design->folds);
  }
  fold::reapplyMatesOf(workspace, designs);
  // The bend-edit displays of every selected face are made again: the
  // renderer releases their buffers (fold/model/display_services.h).
  if (auto release = fold::displayServicesOf(&scene).releaseBendBuffers)
    for (fold::BendSelectionEntry* entry = scene.bendSelection; entry; entry = entry->next) release(entry);
  scene.redrawRequested = 1;
}

}  // namespace

// Has to run before any angle is written, since it records the values it finds. Without a tool
// nothing is recorded, and the edit goes on without an undo record.
void saveBendUndo(engine::EngineContext* workspace, BendTool* tool) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !tool || tool->undoSaved) return;
  fold::StateSnapshot* opened = fold::beginUndoStep(scene, fold::kUndoRecording);
  // When no new step is opened, the states are added to the current one. Trimming is then skipped,
  // as it is done only for a step opened here.
  fold::StateSnapshot* step = opened ? opened : fold::currentUndoStep(workspace);
  if (step) {
    for (fold::BendSelectionEntry* e = scene->bendSelection; e; e = e->next)
      if (e->face && e->design) appendFaceState(step, e->design, e->face);
    // The selected hardware keeps its three bend angles in the step.
    for (const fold::SceneHardwareSelection& h : scene->hardwareSelection) {
      const fold::SolidModel* model = h.design ? fold::getDesignModel(h.design) : nullptr;
      if (model && model->kind > kLastPlainHardwareKind) appendHardwareState(step, h.design);
    }
  }
  if (opened) (void)fold::trimUndoSnapshots(workspace);
  // Set even when there was no step to write to, so later moves of the same drag do not try again.
  tool->undoSaved = true;
}

bool setBendAngle(engine::EngineContext* workspace, BendTool* tool, int32_t mode, float degrees) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return false;
  // Faces are compared and bent in radians, hardware in degrees, so both forms of the angle are
  // kept: 90 degrees is about 1.5708 for the faces.
  const float angle = degrees * kDegreesToRadians;
  bool change = false;
  for (const fold::BendSelectionEntry* e = scene->bendSelection; e && !change; e = e->next)
    change = differs(*e, angle);
  for (const fold::SceneHardwareSelection& h : scene->hardwareSelection)
    change = change || hardwareDiffers(h, degrees);
  // Comes before the early exit, so in this mode the shadow image is freed even when no angle
  // changes.
  if (mode == kBendFreeShadow) fold::freeSceneShadow(workspace);
  if (!change) return false;

  saveBendUndo(workspace, tool);
  std::vector<fold::SceneDesign*> designs;
  for (fold::BendSelectionEntry* e = scene->bendSelection; e; e = e->next) {
    if (!e->face || !e->design) continue;
    // The angle is written before the face's display node is released, and placing waits until all
    // entries are done, so a design is placed with all its new angles at once.
    setRegionAngles(e->face, e->regions, angle);
    (void)fold::releaseFaceDisplayNode(workspace, e->design, e->face);
    addDesignOnce(&designs, e->design);
  }
  // Selected hardware gets its angle through this call. The list of designs to place is filled
  // from the face entries alone.
  if (fold::hasHardwareModels(*scene)) fold::setSelectedHardwareBend(workspace, degrees);
  placeBentDesigns(workspace, *scene, designs);
  return true;
}

bool setBendFromHardware(engine::EngineContext* workspace, BendTool* tool, float length) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene) return false;
  // The face entries before the first hardware entry, each flagged region
  // with the angle its width bends to over the length.
  struct Bent {
    fold::BendSelectionEntry* entry;
    std::array<float, 3> angles;
  };
  // The new angles are gathered first and written only after the change test, so a call that
  // changes nothing leaves the faces and the undo list alone.
  std::vector<Bent> bent;
  bool change = false;
  // The first selected hardware ends the walk: a bend handle's first bend
  // takes the angle its fitted arc turns through over the length.
  const fold::SceneHardwareSelection* hardware = nullptr;
  for (const fold::SceneHardwareSelection& h : scene->hardwareSelection)
    if (!hardware && h.design && fold::isHardwareModelKind(workspace, h.design, nullptr)) hardware = &h;
  bool hardwareFitted = false;
  float hardwareAngle = 0.0f;
  if (hardware) {
    fold::HardwareFit fit;
    fold::initHardwareFit(&fit);
    // Both reads have to succeed. If one fails, or the bend is not the first, or the length is 1
    // or less, hardwareFitted stays false and the faces are bent by their own widths.
    if (fold::readHardwareKind(workspace, hardware->design, &fit) &&
        fold::readBendHandleData(workspace, hardware->design, &fit) && hardware->bendIndex == 1 &&
        length > 1.0f) {
      engine::SegmentGeom arc1, arc2;
      (void)fold::fitHandleArcs(fit, &arc1, &arc2);
      // An arc turns through its length divided by its radius: an arc length of 3 over a length of
      // 2 gives 1.5 radians, about 86 degrees.
      hardwareAngle = arc1.length / length;
      hardwareFitted = true;
      if (std::fabs(hardware->design->hardwareAngles[0] * kDegreesToRadians - hardwareAngle) > kAngleMatch)
        change = true;
    }
  }
  for (fold::BendSelectionEntry* e = scene->bendSelection; e; e = e->next) {
    if (!e->face) continue;
    if (!e->design) continue;
    const std::array<float, 3> now = regionAngles(e->face);
    const std::array<float, 3> widths = regionWidths(e->face);
    // Starts from the present angles, so regions that are not flagged keep theirs in the copy.
    Bent b{e, now};
    for (size_t r = 0; r < 3; ++r) {
      if (!(e->regions & (1 << r))) continue;
      const float angle = bendAngleForRatio(widths[r], length);
      // The tolerance follows the target angle, not the present one, so small steps near zero
      // still count as changes.
      const float match = std::fabs(angle) < kNearlyClosed ? kClosedMatch : kAngleMatch;
      if (std::fabs(now[r] - angle) > match) change = true;
      b.angles[r] = angle;
    }
    bent.push_back(b);
  }
  if (!change) return false;
  // One angle then goes to the whole selection, and the face angles gathered above are dropped.
  // setBendAngle tests again with its own tolerances and may still answer false: 0.0001 radian is
  // a change above, but as 0.0057 degree it is below the hardware match.
  if (hardwareFitted)
    return setBendAngle(workspace, tool, kBendFreeShadow, hardwareAngle / kDegreesToRadians);
  saveBendUndo(workspace, tool);
  std::vector<fold::SceneDesign*> designs;
  for (const Bent& b : bent) {
    fold::ensureCurveParams(b.entry->face);
    fold::CurveParams& p = *b.entry->face->curveParams;
    if (b.entry->regions & 1) p.part1Angle = b.angles[0];
    if (b.entry->regions & 2) p.part2Angle = b.angles[1];
    if (b.entry->regions & 4) p.part3Angle = b.angles[2];
    (void)fold::releaseFaceDisplayNode(workspace, b.entry->design, b.entry->face);
    addDesignOnce(&designs, b.entry->design);
  }
  placeBentDesigns(workspace, *scene, designs);
  fold::freeSceneShadow(workspace);
  return true;
}

bool hardwareRangesAgree(engine::EngineContext* workspace) {
  const fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || scene->hardwareSelection.size() < 2) return true;
  // Each range is compared with the first entry's only, not pair by pair, so two later entries may
  // lie up to twice the tolerance apart and still agree.
  const fold::BendPanelState first = fold::getBendPanelState(workspace, &scene->hardwareSelection.front());
  for (const fold::SceneHardwareSelection& entry : scene->hardwareSelection) {
    const fold::BendPanelState state = fold::getBendPanelState(workspace, &entry);
    if (std::fabs(state.minimum - first.minimum) > engine::kPointTolerance ||
        std::fabs(state.maximum - first.maximum) > engine::kPointTolerance)
      return false;
  }
  return true;
}

}  // namespace render
