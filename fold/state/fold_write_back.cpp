/*
 * Walks the source workspaces of a scene's designs one at a time, writes each design's fold
 * settings into the workspace it came from, then hands the animations and configurations to their
 * writers. The caller's list of written marks and a flag shared by all workspaces record progress,
 * so the view and the workspace-wide values go out once per call. Within a workspace the order
 * matters: old base faces are cleared first, designs matched to a saved set are written next, and
 * the rest take numbers after them.
 */
#include "fold/state/fold_write_back.h"

#include <algorithm>
#include <string>

#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"
#include "fold/hardware/hardware_positions.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/scene/design_identity.h"
#include "fold/state/fold_state_writers.h"
#include "platform/status_word.h"

namespace fold {

namespace {

// Saved sets are numbered below this; the clearing walk stops there.
constexpr int kLastSavedSet = 29999;

bool groupDefined(engine::EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  return engine::isVariableDefined(&workspace->variables.store, status, name);
}

void deleteName(engine::EngineContext* workspace, const std::string& name) {
  platform::StatusWord status;
  (void)engine::deleteVariable(&workspace->variables.store, status, name);
}

// Set 1 lives directly under "FOLDA.", so the loop starts at 2. It ends at the first undefined
// group: with sets 2, 3 and 5 saved, set 5 keeps its base face.
void clearSavedBaseFaces(engine::EngineContext* workspace) {
  deleteName(workspace, "FOLDA.BASEF$");
  deleteName(workspace, "FOLDA.BS1.");
  for (int n = 2; n < kLastSavedSet; ++n) {
    const std::string prefix = foldSetPrefix(n);
    if (!groupDefined(workspace, prefix)) break;
    deleteName(workspace, prefix + "BASEF$");
    deleteName(workspace, prefix + "BS1.");
  }
}

// A null filter lets every design through, while an empty one lets none through. A design counts
// on either side of a pair.
bool passesFilter(const DesignPairs* filter, const SceneDesign* design) {
  if (!filter) return true;
  return std::any_of(filter->begin(), filter->end(),
                     [design](const auto& pair) { return pair.first == design || pair.second == design; });
}

}  // namespace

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

bool markWorkspaceWritten(WrittenWorkspaces* written, engine::EngineContext* workspace) {
  if (!written || !workspace) return false;
  for (WrittenWorkspace& entry : *written)
    if (entry.workspace == workspace) {
      entry.written = true;
      return true;
    }
  return false;
}

int saveFoldVariables(engine::EngineContext* sceneWorkspace, engine::EngineView* view,
                      const DesignPairs* designFilter, bool updateQuantities, WrittenWorkspaces* written,
                      bool /*hardwareMode*/, engine::EngineContext* onlyWorkspace) {
  Scene3D* scene = sceneOf(sceneWorkspace);
  if (!scene) return 0;
  std::vector<engine::EngineContext*> workspaces;
  // Naming the scene workspace itself leaves the list empty, so no design is written and the
  // result is 0.
  if (onlyWorkspace) {
    if (onlyWorkspace != sceneWorkspace) workspaces.push_back(onlyWorkspace);
  } else {
    workspaces = sceneSourceWorkspaces(sceneWorkspace);
  }
  int designs = 0;
  bool firstWritten = true;
  for (engine::EngineContext* target : workspaces) {
    // Must run before the writes, which store the base faces anew. Under a filter it is skipped,
    // since sets left out of the save would lose their base face.
    if (!designFilter) clearSavedBaseFaces(target);
    const bool canvas = engine::getCanvasKind(target, nullptr) > 0;
    auto write = [&](SceneDesign* d, int n) {
      // A result of 0 means nothing was written, so the view and workspace-wide values stay
      // pending for the next design.
      if (saveDesignFoldVars(sceneWorkspace, firstWritten ? view : nullptr, d, target, n, canvas, firstWritten,
                             updateQuantities) == 0)
        return;
      firstWritten = false;
      ++designs;
      (void)markWorkspaceWritten(written, target);
    };
    std::vector<SceneDesign*> unnumbered;
    int highest = 0;
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      if (!isOwnMaster(d) || !passesFilter(designFilter, d)) continue;
      const SceneDesign* owner = getMasterDesign(sceneWorkspace, d);
      if (!owner || owner->sourceWorkspace != target) continue;
      const int n = matchDesignInWorkspace(sceneWorkspace, target, d);
      if (n <= 0) {
        unnumbered.push_back(d);
        continue;
      }
      write(d, n);
      highest = std::max(highest, n);
    }
    // Waits until all matches are known so that no new number hits a matched one: matches 1 and 3
    // give the next designs 4 and 5. A number is used up even when its write returns 0.
    for (SceneDesign* d : unnumbered) write(d, ++highest);
    writeHardwarePositions(sceneWorkspace, target);
  }
  if (!workspaces.empty()) writeAnimationVars(sceneWorkspace, workspaces.front());
  // Without a list only the first workspace receives configurations.
  if (!written) {
    if (!workspaces.empty()) writeConfigurationVars(sceneWorkspace, workspaces.front());
  } else {
    for (WrittenWorkspace& entry : *written) {
      if (!entry.workspace || entry.workspace == sceneWorkspace) continue;
      writeConfigurationVars(sceneWorkspace, entry.workspace);
      entry.written = true;
    }
  }
  return designs;
}

}  // namespace fold
