#include "fold/hardware/bend_state.h"

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"

namespace fold {

namespace {

BendPanelState stateOf(const engine::SceneHardwareSelection& entry) {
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

BendPanelState getBendPanelState(const engine::EngineContext* workspace, const engine::SceneHardwareSelection* entry) {
  if (entry) return stateOf(*entry);
  BendPanelState state;
  state.known = true;
  const engine::Scene3D* scene = workspace ? workspace->scene3d : nullptr;
  if (!scene) return state;
  for (const engine::SceneHardwareSelection& selected : scene->hardwareSelection) state = stateOf(selected);
  return state;
}

}  // namespace fold
