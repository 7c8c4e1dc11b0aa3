#pragma once
// The fold states of a scene written back into the workspaces its designs
// came from, as a 3D document closes: each workspace gets the fold settings
// of its own designs (the view and the workspace-wide values with the first
// design written; copies and canvas part counts when it is a canvas; the
// positions of the hardware fitted to its designs), the
// first workspace that received a design also the scene's animations, and
// each one that received a design the configurations of its designs.
#include <vector>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Whether the design stands for its source workspace's design: it has a
// source workspace and is not a copy of another scene design.
bool writesBackToSource(const SceneDesign* design);

// The distinct source workspaces of the scene's designs that write back, in
// scene order, the scene's own workspace left out (empty without a scene).
std::vector<engine::EngineContext*> sceneSourceWorkspaces(engine::EngineContext* sceneWorkspace);

// Writes the fold states of the scene's designs into each of the targets
// that is a source workspace of some of them; written[i] (resized to the
// targets) is set for each target that received a design. The number of
// designs written.
int saveWorkspaceFoldVars(engine::EngineContext* sceneWorkspace, engine::EngineView* view,
                          const std::vector<engine::EngineContext*>& targets, std::vector<bool>* written);

}  // namespace fold
