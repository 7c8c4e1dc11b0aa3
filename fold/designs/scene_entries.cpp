#include "fold/designs/scene_entries.h"

#include <algorithm>

#include "engine/context/workspace.h"
#include "fold/history/design_configurations.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/shelf_display.h"
#include "fold/model/scene_designs.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "fold/scene/design_selection.h"

namespace fold {

namespace {

bool inRange(const DesignGroup* g, int p) {
  return g != nullptr && p >= g->firstDesign && p <= g->lastDesign;
}

bool insideAnyGroup(const Scene3D* scene, int p) {
  for (const DesignGroup* g = scene->designGroups; g; g = g->next)
    if (inRange(g, p)) return true;
  return false;
}

// The designs of the design's family (same master, or same model for a
// model holder), listable ones only, in scene order.
std::vector<int> familyPositions(const engine::EngineContext* workspace, const SceneDesign* design,
                                 const std::set<int>& listable) {
  std::vector<int> out;
  const SceneDesign* source = sceneSourceDesign(design);
  const SolidModel* model = source == nullptr ? getDesignModel(design) : nullptr;
  int p = 1;
  for (const SceneDesign* d = workspace->scene3d->designs; d; d = d->nextDesign, ++p) {
    if (listable.count(p) == 0) continue;
    const SceneDesign* s = sceneSourceDesign(d);
    if (source != nullptr ? s == source : (s == nullptr && getDesignModel(d) == model)) out.push_back(p);
  }
  return out;
}

std::string modelName(const SolidModel* model) {
  if (model == nullptr) return {};
  if (model->fileName != nullptr && *model->fileName != '\0') return model->fileName;
  return model->modelFile != nullptr ? model->modelFile : "";
}

}  // namespace

SceneDesign* getSceneDesignAt(const engine::EngineContext* workspace, int32_t position) {
  return workspace != nullptr && workspace->scene3d != nullptr ? sceneDesignAt(workspace->scene3d, position)
                                                               : nullptr;
}

const SceneDesign* sceneSourceDesign(const SceneDesign* design) {
  if (design == nullptr) return nullptr;
  if (design->faces == nullptr && getDesignModel(design) != nullptr) return nullptr;
  if (design->masterDesign != nullptr) return design->masterDesign;
  return design->sourceDesign != nullptr ? design->sourceDesign : design;
}

bool isHardwareDesign(const SceneDesign* design) {
  const SolidModel* model = getDesignModel(design);
  return model != nullptr && model->kind >= 23 && model->kind <= 25;
}

bool isSceneDesignListed(const engine::EngineContext* workspace, int32_t position) {
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr) return false;
  const SceneDesign* design = sceneDesignAt(workspace->scene3d, position);
  if (design == nullptr) return true;
  return design->state[kStateHidden] == 0 || (scene->showInvisible != 0 && !isShelfFixture(scene, design));
}

bool areSceneDesignsSelected(const engine::EngineContext* workspace, int32_t first, int32_t last) {
  if (sceneOf(workspace) == nullptr) return false;
  for (int32_t p = first; p <= last; ++p) {
    const SceneDesign* d = sceneDesignAt(workspace->scene3d, p);
    if (d == nullptr || d->state[kStateSelection] == kMarkNotSelected) return false;
  }
  return true;
}

std::vector<DesignGroup*> listSceneDesignGroups(const engine::EngineContext* workspace) {
  std::vector<DesignGroup*> out;
  const Scene3D* scene = sceneOf(workspace);
  for (DesignGroup* g = scene != nullptr ? scene->designGroups : nullptr; g; g = g->next) out.push_back(g);
  std::reverse(out.begin(), out.end());
  return out;
}

bool groupContainsOtherGroup(const engine::EngineContext* workspace, const DesignGroup* group) {
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || group == nullptr) return false;
  for (const DesignGroup* g = scene->designGroups; g; g = g->next)
    if (g != group && g->firstDesign >= group->firstDesign && g->lastDesign <= group->lastDesign) return true;
  return false;
}

bool findParentGroup(const engine::EngineContext* workspace, const DesignGroup* group, DesignGroup** parent) {
  if (parent != nullptr) *parent = nullptr;
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || group == nullptr) return false;
  DesignGroup* best = nullptr;
  for (DesignGroup* g = scene->designGroups; g; g = g->next) {
    if (g == group || g->firstDesign > group->firstDesign || g->lastDesign < group->lastDesign) continue;
    if (best == nullptr || g->firstDesign > best->firstDesign ||
        (g->firstDesign == best->firstDesign && g->lastDesign <= best->lastDesign))
      best = g;
  }
  if (parent != nullptr) *parent = best;
  return best != nullptr;
}

void describeSceneEntry(const engine::EngineContext* workspace, int32_t position,
                        std::vector<const SolidModel*>* listedModels, const DesignGroup* group,
                        bool designPass, SceneEntryInfo* info, std::vector<int>* positions,
                        const std::set<int>& listable) {
  info->Clear();
  positions->clear();
  const Scene3D* scene = sceneOf(workspace);
  const SceneDesign* design = scene != nullptr ? sceneDesignAt(workspace->scene3d, position) : nullptr;
  if (design == nullptr) return;
  const SceneDesign* source = sceneSourceDesign(design);
  std::vector<int> family;
  if (source != nullptr) {
    if (!designPass && group == nullptr) return;
    // A copy stands for nothing at the top level: its master lists it.
    if (source != design && group == nullptr) return;
    info->name = source->fileName;
    info->hidden = design->state[kStateHidden];
    info->configurations =
        getDesignConfigurationNames(const_cast<engine::EngineContext*>(workspace), design, true);
    info->faceCount = design->faceCount;
    info->foldCount = design->foldCount;
  } else {
    if (designPass && group == nullptr) return;
    const SolidModel* model = getDesignModel(design);
    if (group == nullptr && listedModels != nullptr) {
      if (std::find(listedModels->begin(), listedModels->end(), model) != listedModels->end()) return;
      listedModels->push_back(model);
    }
    info->name = modelName(model);
    info->isModel = true;
    info->isHardware = isHardwareDesign(design);
    info->hidden = design->state[kStateHidden];
  }
  family = familyPositions(workspace, design, listable);
  if (group != nullptr) {
    std::vector<const DesignGroup*> direct;
    for (const DesignGroup* g = scene->designGroups; g; g = g->next) {
      DesignGroup* parent = nullptr;
      if (g != group && findParentGroup(workspace, g, &parent) && parent == group) direct.push_back(g);
    }
    for (int p : family) {
      if (!inRange(group, p)) continue;
      if (std::any_of(direct.begin(), direct.end(), [p](const DesignGroup* g) { return inRange(g, p); }))
        continue;
      positions->push_back(p);
    }
    info->count =
        !positions->empty() && positions->front() == position ? static_cast<int>(positions->size()) : 0;
    return;
  }
  int inGroups = 0;
  std::vector<int> outside;
  for (int p : family) {
    if (insideAnyGroup(scene, p))
      ++inGroups;
    else
      outside.push_back(p);
  }
  *positions = family;
  info->count = std::max(0, static_cast<int>(family.size()) - inGroups);
  if (info->count > 1 && scene->designGroups != nullptr) {
    *positions = outside;
    info->count = static_cast<int>(outside.size());
  }
}

void selectSceneDesign(engine::EngineContext* workspace, engine::EngineView* view, int32_t position,
                       bool select, bool withInstances) {
  const Scene3D* scene = sceneOf(workspace);
  if (scene == nullptr || position < 1 || position > countSceneDesigns(workspace->scene3d)) return;
  auto apply = [&](int p) {
    if (SceneDesign* d = sceneDesignAt(workspace->scene3d, p))
      (void)toggleFoldSelection(workspace, view, d, nullptr, false, !select);
  };
  // The outermost group holding the design goes as a whole.
  const DesignGroup* outer = nullptr;
  for (const DesignGroup* g = scene->designGroups; g; g = g->next)
    if (inRange(g, position) &&
        (outer == nullptr || (g->firstDesign <= outer->firstDesign && g->lastDesign >= outer->lastDesign)))
      outer = g;
  if (outer != nullptr) {
    for (int p = outer->firstDesign; p <= outer->lastDesign; ++p) apply(p);
  } else {
    apply(position);
    if (withInstances) {
      const SceneDesign* design = sceneDesignAt(workspace->scene3d, position);
      std::set<int> all;
      for (int p = 1; p <= countSceneDesigns(workspace->scene3d); ++p) all.insert(p);
      for (int p : familyPositions(workspace, design, all))
        if (p != position && !insideAnyGroup(scene, p)) apply(p);
    }
  }
  syncSelectionMarks(workspace);
}

}  // namespace fold
