#pragma once
// The arrows of a design's arrow sections as plain geometry the folded view
// draws: a section "PARROWS" holding per arrow k (1, 2, ...) a sub-section
// "A%d" numbered k x 1.00, which holds the arrow's stroke groups as
// sub-sections numbered n x 1.00 in order: "F%d" for a filled group (fill
// mode 10), "S%d" for the others. Each group's record keeps the explosion
// mode as its class, the group's fill mode as its margin mode and, for a
// fill mode below 10, the arrow's head size (at least 0.2) as its margin.
// Pieces the explosion leaves after its last group go into that group; an
// arrow exploded without any group gets one "S1" of fill mode 0 for them.
#include <cstdint>

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

// The explosion mode the fold model carries arrows with: stroke groups.
inline constexpr int16_t kArrowStrokeGroups = 1;
// The least head size a stroked group records.
inline constexpr float kLeastArrowSize = 0.2f;

// Takes the list of arrow items (each detached, exploded for the mode and
// freed; *arrows is null afterwards) and answers the new free-standing
// "PARROWS" section node, for the caller to define in its parent.
engine::ItemTreeNode* buildArrowSections(engine::EngineContext* workspace, int16_t mode,
                                         engine::Item** arrows);

}  // namespace fold
