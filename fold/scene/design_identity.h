#pragma once
// Who a design of the 3D scene really is: the master of a copy group, the
// workspaces the scene's designs come from, and which design set of another
// workspace's saved fold state stands for a design of this scene; also the
// class level of a workspace's top sections and whether the faces of a
// closure are tied together by folds of other panels.
//
// Saved fold states: design set n of a workspace keeps its variables under
// the prefix "FOLDA." (n = 1) or "FOLDA.D<n>.": the fold count "NFOLDS", the
// name of fold k "I<k>$" and the name of named node k "LI<k>$". Folds and
// named nodes are named "(path,number)" after the design line they lie on.
// Set numbers are 1-based; 0 means none.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct ClosureData;
struct SceneDesign;

// The variable prefix of design set n ("FOLDA." or "FOLDA.D<n>.").
std::string foldSetPrefix(int32_t set);

// The master: with a group number, the first design of the scene with that
// number that is its own master; else (or when there is none) the design's
// master, else the design itself. Null for null.
SceneDesign* getMasterDesign(engine::EngineContext* workspace, SceneDesign* design);

// The distinct source workspaces of the scene's designs in order of first
// appearance, each with the first design from it; designs without one are
// skipped. The count.
int32_t listSceneWorkspaces(engine::EngineContext* workspace,
                            std::vector<std::pair<engine::EngineContext*, SceneDesign*>>* out);

// The saved-state lookups in another workspace: the sets whose fold names
// hold the name (a stored name is cut at its last '#' when the searched one
// has none), the first and second set found; the first set whose node names
// hold the name; whether a design of this scene already stands for set n
// through one of its node names.
void findFoldSetByFoldName(engine::EngineContext* other, const char* name, int32_t* first, int32_t* second);
int32_t findFoldSetByNodeName(engine::EngineContext* other, const char* name);
bool isFoldSetMatched(engine::EngineContext* workspace, engine::EngineContext* other, int32_t set);

// The design set of the other workspace that stands for the design: by the
// master's fold names, else its node names; for a copy-group member the
// first set of its own folds that differs from the master's. 0 when none.
int32_t matchDesignInWorkspace(engine::EngineContext* workspace, engine::EngineContext* other,
                               SceneDesign* design);
// The set without folds, not yet matched, whose node names share the most
// section paths with the design's node names (the earlier set on ties).
int32_t matchDesignByNodeNames(engine::EngineContext* workspace, engine::EngineContext* other,
                               SceneDesign* design);

// 2 when an entry numbered up to 251.00 at the top of the workspace's root
// section is a section of class 21; else 1 when one has class 19 or 20;
// else 0.
int32_t sectionClassLevel(engine::EngineContext* workspace);

// Whether a fold of the design's folding order other than a panel's own
// joins one of the closure's four panels to a face of the closure other than
// the panel's paired face.
bool closureFacesLinked(const SceneDesign* design, const ClosureData* closure);

}  // namespace fold
