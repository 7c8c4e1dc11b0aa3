#include "fold/state/fold_write_back.h"

#include <algorithm>

#include "engine/layers/parts_table.h"
#include "fold/hardware/hardware_positions.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/state/fold_state_writers.h"

namespace fold {

bool writesBackToSource(const SceneDesign* design) {
  return design && design->sourceWorkspace && isOwnMaster(design);
}

std::vector<engine::EngineContext*> sceneSourceWorkspaces(engine::EngineContext* sceneWorkspace) {
  std::vector<engine::EngineContext*> sources;
  if (Scene3D* scene = sceneOf(sceneWorkspace))
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign)
      if (writesBackToSource(d) && d->sourceWorkspace != sceneWorkspace &&
          std::find(sources.begin(), sources.end(), d->sourceWorkspace) == sources.end())
        sources.push_back(d->sourceWorkspace);
  return sources;
}

int saveWorkspaceFoldVars(engine::EngineContext* sceneWorkspace, engine::EngineView* view,
                          const std::vector<engine::EngineContext*>& targets, std::vector<bool>* written) {
  if (written) written->assign(targets.size(), false);
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene) return 0;
  int designs = 0;
  engine::EngineContext* firstReceiver = nullptr;
  for (size_t t = 0; t < targets.size(); ++t) {
    engine::EngineContext* target = targets[t];
    if (!target || target == sceneWorkspace) continue;
    const bool canvas = engine::getCanvasKind(target, nullptr) > 0;
    bool received = false;
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      if (!writesBackToSource(d) || d->sourceWorkspace != target) continue;
      const int number = d->designNumber > 0 ? d->designNumber : 1;
      if (saveDesignFoldVars(sceneWorkspace, view, d, target, number, canvas, !received, canvas) == 0) continue;
      received = true;
      ++designs;
    }
    if (!received) continue;
    if (written) (*written)[t] = true;
    if (!firstReceiver) firstReceiver = target;
    writeConfigurationVars(sceneWorkspace, target);
    writeHardwarePositions(sceneWorkspace, target);
  }
  if (firstReceiver) writeAnimationVars(sceneWorkspace, firstReceiver);
  return designs;
}

}  // namespace fold
