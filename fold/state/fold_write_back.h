#pragma once
// The fold states of a scene written back into the workspaces its designs
// came from, as a 3D document closes: each workspace gets the fold settings
// of its own designs (the view and the workspace-wide values with the first
// design written; copies and canvas part counts when it is a canvas), its
// workspace-level values (the positions of the hardware fitted to its
// designs), the first workspace the scene takes designs from also the
// scene's animations, and each one written the configurations of its
// designs.
//
// A design's set number in its workspace is the saved set that already
// stands for it (matched by its fold names); designs without one take the
// numbers after the highest matched one, in scene order. Before a full save
// the base-face records of the workspace's saved sets ("BASEF$" and the
// "BS1." frame of "FOLDA." and of every "FOLDA.D<n>." that follows without
// a gap) are cleared, so a set no design writes again keeps no base face.
#include <utility>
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

// A document workspace of the caller with its written mark.
struct WrittenWorkspace {
  engine::EngineContext* workspace = nullptr;
  bool written = false;
};
using WrittenWorkspaces = std::vector<WrittenWorkspace>;
using DesignPairs = std::vector<std::pair<SceneDesign*, SceneDesign*>>;

// Sets the mark of the entry that holds the workspace; false for a missing
// list, workspace or entry.
bool markWorkspaceWritten(WrittenWorkspaces* written, engine::EngineContext* workspace);

// Writes the fold states of the scene's designs into their source
// workspaces (only into onlyWorkspace when given). With a filter only the
// designs named by one of its pairs are written and no base-face record is
// cleared. updateQuantities lets the writer count canvas part copies.
// The hardware positions are written in their one form whatever
// hardwareMode says. The number of designs written.
int saveFoldVariables(engine::EngineContext* sceneWorkspace, engine::EngineView* view,
                      const DesignPairs* designFilter, bool updateQuantities, WrittenWorkspaces* written,
                      bool hardwareMode, engine::EngineContext* onlyWorkspace);

}  // namespace fold
