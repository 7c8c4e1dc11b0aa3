#pragma once
// Loose cuts a load could not fit into a part, told apart along the design's
// wide lines (lines whose line type is of the wide kind, generic kind 14:
// bevel and v-notch lines drawn with their width).
//
// resolveBendGaps works on the load's problem items when the part records
// came back with kLooseCutsStatus. The items are chained; a chain item
// bridging from a line end to a wide line (its other end within the line
// type's width + 0.005 of it) goes. The line ends are the ends of the
// references (the bend lines as drawn, before a bend line is moved to where
// it folds), or without references the wide lines' own ends. Each wide line whose line type has
// a positive first value is paired with the chain item lying along it
// nearest its middle (within its width + 0.005, tangents parallel within a
// dot product of 0.99). Where two paired wide lines cross and their chain
// items do not, the two items give way to a line between their ends nearer
// the crossing and two marker circles (line type 3, diameter 0.014 x the
// larger side of the fold tree's box) on those ends.
//
// Status: kBendGapsJoined when items were added, 0 when no problem item is
// left, else as it was. Nothing is done for another status, without wide
// lines, without a fold tree or without problem items.
#include <cstdint>

namespace engine {
struct EngineContext;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

inline constexpr int32_t kLooseCutsStatus = 11;
inline constexpr int32_t kBendGapsJoined = 10;

// Whether the item is a line or arc of a wide line type.
bool isWideLine(engine::EngineContext* workspace, const engine::Item* item);

// The references and wide lines are read only; the problem list is changed
// in place (its removed items freed, the new ones owned by it).
void resolveBendGaps(engine::EngineContext* designWorkspace, const engine::ItemTreeNode* foldTree,
                     const engine::Item* references, const engine::Item* wideLines, int32_t* status,
                     engine::Item** problems);

}  // namespace fold
