#include "fold/hardware/bend_state.h"

#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/scene/scene3d.h"

namespace fold {

namespace {

BendPanelState stateOf(const SceneHardwareSelection& entry) {
  BendPanelState state;
  const int index = entry.bendIndex;
  state.known = index <= 0;
  const SolidModel* model = entry.design ? getDesignModel(entry.design) : nullptr;
  if (index <= 0 || !model || model->kind != kBoxClipKind) return state;
  state.known = true;
  state.angle = entry.design->bendAngles[index == 1 ? 0 : index == 2 ? 1 : 2];
  state.minimum = index == 1 ? 0.0f : 90.0f;
  state.maximum = 180.0f;
  return state;
}

}  // namespace

bool isHardwareModelKind(const engine::EngineContext* /*workspace*/, const SceneDesign* design,
                         int32_t* kind) {
  const SolidModel* model = design ? getDesignModel(design) : nullptr;
  if (!model) return false;
  if (kind) *kind = model->kind;
  return model->kind >= kFirstHardwareModelKind && model->kind <= kLastHardwareModelKind;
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
  engine::composeTransforms3D(a, b, &ab);
  engine::Frame3D cycle;
  cycle.rotation = {{{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}}};
  engine::composeTransforms3D(ab, cycle, out);
}

BendPanelState getBendPanelState(const engine::EngineContext* workspace,
                                 const SceneHardwareSelection* entry) {
  if (entry) return stateOf(*entry);
  BendPanelState state;
  state.known = true;
  const Scene3D* scene = sceneOf(workspace);
  if (!scene) return state;
  for (const SceneHardwareSelection& selected : scene->hardwareSelection) state = stateOf(selected);
  return state;
}

}  // namespace fold
