#pragma once
// The fold library's operations behind the engine's 3D seam
// (engine/context/scene_operations.h). Also defined here, as constant
// tables of the subjects above the folders that declare them: the steps of
// an applied snapshot (fold/history/apply_snapshot.h: snapshotServices), the
// fold stack's closure steps, the mates' services, the closure tables a
// design answers to (fold/model/closure_tables.h: the closure services,
// styles and recognisers, the solvers' closure hooks and the closure angle
// setter) and the solid road's steps (fold/solids/solid_loading.h:
// solidRoadSteps).

#include "engine/context/scene_operations.h"

namespace engine {
struct EngineServices;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// The fold library's operations of the 3D seam: the restore of a
// workspace's folded designs, the saving of its folded state, mate all and
// the base face. The engine start puts them into the engine's services.
[[nodiscard]] engine::SceneOperations foldSceneOperations();
// The fold lines of a design's panel-boundary copy fitted to the lines
// across their gaps, as the face finder fits creases: the panel finder's
// fold-line extension in the engine's services.
void extendPanelFoldLines(engine::ItemTreeNode* tree, float extension, float fixGap, engine::Item** folds);
// The fold library's members of the engine's services: the operations of
// the 3D seam and the fold-line extension replace the record's.
void addFoldServices(engine::EngineServices& services);

}  // namespace fold
