/*
 * Works out the angle, limits, radius and arc length of a selected hardware bend. A selection
 * entry is sorted by its model's kind: box clips are answered straight from the design's angles,
 * while bend handles go through a fit that reads the hardware data, picks the design carrying the
 * angles and fits two arcs. The known flag tells a real zero from a state that could not be made,
 * so it has to be checked before the numbers are used. Small queries on kinds, meshes and frames
 * stand beside this.
 */
#include "fold/hardware/bend_state.h"

#include <algorithm>
#include <cmath>

#include "engine/base/tolerances.h"
#include "engine/geometry/points.h"
#include "fold/hardware/handle_lines.h"
#include "fold/hardware/hardware_bending.h"
#include "fold/hardware/hardware_fit.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kSmallAngle = engine::kAngleTolerance;

// The angle is in radians and keeps its sign, so a negative angle gives a negative radius. A
// length of 2 at 0.5 radians gives 4; near zero the result is 0 instead of a huge quotient.
float radiusFor(float length, float angle) {
  return std::fabs(angle) < kSmallAngle ? 0.0f : length / angle;
}

BendPanelState stateOf(engine::EngineContext* workspace, const SceneHardwareSelection& entry) {
  BendPanelState state;
  const int index = entry.bendIndex;
  // Without a bend index there is nothing to look up, so the zero state counts as known; with one,
  // it stays unknown until a supported kind fills it in.
  state.known = index <= 0;
  const SolidModel* model = entry.design ? getDesignModel(entry.design) : nullptr;
  if (index <= 0 || !model) return state;
  if (model->kind == kBendHandleKind || model->kind == kSingleBendHandleKind)
    return getBendHandleState(workspace, entry.design, model->kind, index);
  if (model->kind != kBoxClipKind) return state;
  state.known = true;
  // Any index above 2 reads the third angle, so the array is never read out of range.
  state.angle = entry.design->hardwareAngles[index == 1 ? 0 : index == 2 ? 1 : 2];
  state.minimum = index == 1 ? 0.0f : 90.0f;
  state.maximum = 180.0f;
  return state;
}

}  // namespace

BendPanelState getBendHandleState(engine::EngineContext* workspace, SceneDesign* design, int32_t kind,
                                  int32_t bendIndex) {
  BendPanelState state;
  // The handle data is read from the first design and the angles from the carrier. The two lookups
  // differ in their last argument only for kind 23, and each falls back to the design itself when
  // nothing matches.
  SceneDesign* first = findMatchingHardwareDesign(workspace, design, false);
  SceneDesign* carrier = findMatchingHardwareDesign(workspace, design, kind == kBendHandleKind);
  if (!first) first = design;
  if (!carrier) carrier = design;
  HardwareFit fit;
  initHardwareFit(&fit);
  if (!readHardwareKind(workspace, design, &fit)) return state;
  fit.kind = kind;
  const bool handle = readBendHandleData(workspace, first, &fit) != 0;
  // Skipped once the carrier has an override model, whose angles are then taken from the carrier
  // as they stand.
  if (handle && !carrier->overrideModel) initialiseBendAngle(carrier, fit);
  // Unbent, the design shows its model as drawn.
  const SolidModel* shown = getDesignModel(carrier);
  const std::array<float, 3>& angles =
      carrier->overrideModel || !shown ? carrier->hardwareAngles : shown->bendAngles;
  state.angle = angles[bendIndex == 2 ? 1 : bendIndex == 3 ? 2 : 0];
  // With unreadable handle data the angle is still filled in, but the limits, radius and arc
  // length stay 0.
  state.known = handle;
  if (!handle) return state;
  engine::SegmentGeom arc1, arc2;
  (void)fitHandleArcs(fit, &arc1, &arc2);
  const float a = state.angle * kDegreesToRadians;
  if (kind == kSingleBendHandleKind) {
    state.minimum = 0.0f;
    if (bendIndex == 1) {
      state.maximum = 120.0f;
      state.arcLength = arc1.length;
    } else if (bendIndex == 3) {
      state.arcLength = arc2.length;
      float length = 0.0f, toEnd = 0.0f, toStart = 0.0f, firstEnd = 0.0f;
      engine::polarBetween(arc2.centre, arc2.end, length, toEnd);
      engine::polarBetween(arc2.centre, arc2.start, length, toStart);
      engine::polarBetween(arc1.centre, arc1.end, length, firstEnd);
      // What remains of a quarter turn after the direction of arc 2's end and the step from arc
      // 2's start to arc 1's end, plus 5 degrees. With toEnd 0.2, toStart 0.5 and firstEnd 0.7,
      // 1.17 radians remain, about 67.1 degrees, and the maximum is about 72.1.
      state.maximum = (1.5707964f - toEnd - (firstEnd - toStart)) * kRadiansToDegrees + 5.0f;
    } else {
      state.maximum = 40.0f;
      state.arcLength = arc2.length;
    }
    state.radius = radiusFor(state.arcLength, a);
  } else if (bendIndex < 2) {
    state.minimum = fit.inFitAngle * kRadiansToDegrees;
    state.maximum = fit.outFitAngle * kRadiansToDegrees;
    state.arcLength = arc1.length;
    // The inner fit angle acts as a floor, so the radius stops growing when the bend is flatter
    // than the fit. With an arc of 3, an inner angle of 0.5 and a current angle of 0.2, the radius
    // is 6, not 15.
    state.radius = radiusFor(state.arcLength, std::max(fit.inFitAngle, a));
  } else {
    state.minimum = -90.0f;
    state.maximum = 90.0f;
  }
  return state;
}

bool hasHardwareModels(const Scene3D& scene) {
  for (const SceneHardwareSelection& entry : scene.hardwareSelection)
    if (isHardwareModelKind(nullptr, entry.design, nullptr)) return true;
  return false;
}

bool hasHardwareModels(const engine::EngineContext* workspace) {
  const Scene3D* scene = sceneOf(workspace);
  return scene && hasHardwareModels(*scene);
}

bool isHandKind(int32_t kind) {
  return kind == kHandHoldKind || kind == kBendHandleKind;
}

int32_t meshSlotNumber(const SolidModel* model, const Mesh* mesh) {
  if (!model || !mesh) return 0;
  int32_t slot = 1;
  for (const Mesh* m = model->meshes; m; m = m->nextMesh, ++slot)
    if (m == mesh) return slot;
  return 0;
}

void composeWithAxisCycle(const engine::Frame3D& a, const engine::Frame3D& b, engine::Frame3D* out) {
  engine::Frame3D ab;
  // a and b are fully used before out is written, so out may be the same frame as either of them.
  engine::composeTransforms3D(a, b, &ab);
  engine::Frame3D cycle;
  cycle.rotation = {{{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}}};
  engine::composeTransforms3D(ab, cycle, out);
}

BendPanelState getBendPanelState(const engine::EngineContext* constWorkspace,
                                 const SceneHardwareSelection* entry) {
  // Reading a handle's hardware section binds the scene's design sections.
  engine::EngineContext* workspace = const_cast<engine::EngineContext*>(constWorkspace);
  if (entry) return stateOf(workspace, *entry);
  BendPanelState state;
  state.known = true;
  const Scene3D* scene = sceneOf(workspace);
  if (!scene) return state;
  // Each entry replaces the whole state, so an unknown last entry hides a known one before it.
  for (const SceneHardwareSelection& selected : scene->hardwareSelection)
    state = stateOf(workspace, selected);
  return state;
}

}  // namespace fold
