#pragma once
// Taking designs out of the 3D scene, and the queries of the scene's design
// selection around it.
//
// deleteSceneDesigns removes the selected designs (every design when the
// scene has no selection) while the rest stay consistent: their sections
// under the scene's section are "D1" to "Dn" in list order again (numbered
// n times the section step), a design that shared a removed design's
// geometry (a copy showing its source's faces, a design of the same solid
// model) takes the geometry over and becomes the source of the others, and
// no remaining mate, glue mark or selection entry points at a removed
// design. The removed designs go to the undo step's removed designs, or are
// freed without a step.
//
// A selection entry without a part (mesh) selects its design; for a design
// shown as a solid model it selects every design of that model.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct FoldSelectionEntry;
struct SceneDesign;
struct StateSnapshot;

// The record modes of deleteSceneDesigns: how the connections between the
// removed and the remaining designs end (both leave no reference behind).
inline constexpr int32_t kDetachRemoved = 0;
inline constexpr int32_t kDisconnectPartners = 1;

// Removes the selected designs (see the header). relink rebuilds the source
// links first; freeMode is freeDesignList's mode for designs freed without
// a step. The number of designs removed.
int32_t deleteSceneDesigns(engine::EngineContext* workspace, StateSnapshot* step, bool relink, int32_t freeMode,
                           int32_t recordMode);

// Takes the design's glue marks out of the scene's two mark lists: those on
// the given face only, or all of them without one.
void forgetDesignMarks(engine::EngineContext* workspace, const SceneDesign* design, const Face* face);

// Every entry's design loses its selection mark; the entries are freed and
// the list emptied.
void clearDesignSelection(FoldSelectionEntry** list);
// 1 when an entry of the list names the design, else 0.
int32_t isDesignInList(const FoldSelectionEntry* list, const SceneDesign* design);

// Fills a step without placements: every design of the scene (of the list
// through nextDesign, when given) gets the placement the most recent step
// from `first` up to the step holds for it, else its placement now.
void recordDesignPlacements(engine::EngineContext* workspace, SceneDesign* designs, StateSnapshot* first,
                            StateSnapshot* step);

}  // namespace fold
