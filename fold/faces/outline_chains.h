#pragma once
// The outline chains of a flat design being sorted into fold parts: its cut
// lines (base line type 1), copied through the design transform with their
// bridges, chained end to end. A line that does not fold but lies on them
// counts as a fold element of the design (a cut that a fold kind may turn
// into a perforation), and the bridges of their items become the short bend
// pieces of the part they lie in.
#include "engine/base/transform2d.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Item;
struct ItemFilter;
struct ItemTreeNode;
struct SectionCursor;
}  // namespace engine

namespace fold {

// The chains (the caller's) of the cut lines of the section that the filter
// passes (null: every item), in design coordinates; null when it has none.
engine::Chain* collectOutlineChains(engine::EngineContext* workspace, const engine::SectionCursor& section,
                                    const engine::Transform2D& transform, const engine::ItemFilter* filter);

// Whether the item counts as a fold element: it folds by its line type, or
// it is a cut lying on the outline chains. *baseType receives its base line
// type (0 for items other than lines and Beziers).
bool acceptsFoldElement(engine::EngineContext* workspace, const engine::Chain* outlineChains,
                        const engine::Item* item, int16_t* baseType);

// Copies of the outline chains lying in the part: chains with an item whose
// middle lies on an item of the part section (within 0.005).
engine::Chain* outlineChainsOfPart(const engine::Chain* outlineChains, const engine::ItemTreeNode* part);

}  // namespace fold
