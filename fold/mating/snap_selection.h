#pragma once
// The designs the tab-into-slot tool selects with its first pick: those that
// were highlighted when the snap began and the designs of the picked
// candidate, whole design groups at a time.
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Clears the highlighted designs; when designs were highlighted as the snap
// began and the design is not among them, those are highlighted again and
// nothing else happens. Otherwise the saved designs and the designs of the
// candidate at index (its plies when it has two or more; -1 none), or the
// design alone when that list is empty and does not hold it, are
// highlighted (each design's whole group when it belongs to one), the marks
// refreshed and the snap state's moving designs rebuilt from them. Nothing
// without a snap state.
void selectSnapDesigns(engine::EngineContext* workspace, engine::EngineView* view, SceneDesign* design,
                       int32_t index);

}  // namespace fold
