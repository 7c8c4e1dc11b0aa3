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

bool isHardwareModelKind(const engine::EngineContext* /*workspace*/, const SceneDesign* design, int32_t* kind) {
  const SolidModel* model = design ? getDesignModel(design) : nullptr;
  if (!model) return false;
  if (kind) *kind = model->kind;
  return model->kind >= kFirstHardwareModelKind && model->kind <= kLastHardwareModelKind;
}

BendPanelState getBendPanelState(const engine::EngineContext* workspace, const SceneHardwareSelection* entry) {
  if (entry) return stateOf(*entry);
  BendPanelState state;
  state.known = true;
  const Scene3D* scene = sceneOf(workspace);
  if (!scene) return state;
  for (const SceneHardwareSelection& selected : scene->hardwareSelection) state = stateOf(selected);
  return state;
}

}  // namespace fold
