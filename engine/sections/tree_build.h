#pragma once
// Item trees from plain item lists: numbering a list and building its section
// tree, appending a list to a section after its last number, and splitting
// long lists into nested sub-sections (by chunks, square-root groups, runs of
// a path or a grid of cells) so that every section stays within the item
// numbers 1..30000 and large results keep their locality.
//
// The list's items pass into the tree; the caller no longer owns them. Where
// an operation cannot number the items (no room between the used numbers) it
// stops with "UILSPA" and leaves the list with the caller untouched.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// Numbered from 1.00 with 1.00, 0.10 or 0.01 by length, a list of up to
// 29,901 items stays within 300.00.
constexpr int kMaxItemsPerTree = 29901;
// 100 below 300 items, 10 below 2,990, else 1.
int16_t sizeStepForCount(int count);

// Numbers the list from 1.00 by the step (0: the size step) and builds its
// tree (null for an empty list). A list whose numbers would pass 300.00 is
// built by buildLargeItemTree instead. The list head becomes null.
void buildItemTree(Item** list, int16_t step, ItemTreeNode** out);
void buildItemTreeIn(EngineContext* workspace, Item** list, int16_t step, ItemTreeNode** out);
// As buildItemTreeIn, the items keeping their own numbers.
void buildItemTreeKeepNumbers(EngineContext* workspace, Item** list, ItemTreeNode** out);
// Numbers the items after the section's last number, below upper, and
// inserts them, the handle left empty. Without room: "UILSPA", false, and the
// list stays in the caller's handle as it was.
bool insertNumberedItems(EngineContext* workspace, ItemListPtr&& list, ItemTreeNode* section, int upper);
// Rebuilds the section from copies of its items (in number order) followed by
// the list, numbered from 1.00 evenly. Without room: "UILSPA", false, the
// section and the list left as they were.
bool renumberSectionItems(EngineContext* workspace, Item** list, ItemTreeNode* section);
// One tree numbered 0.01, 0.02, ... up to 29,900 items; more are cut into
// sub-sections S1, S2, ... of 2,990 items each (numbered 0.01, 0.02, ...).
ItemTreeNode* buildLargeItemTree(EngineContext* workspace, Item** list);
// int(sqrt(n)) sub-sections S1, S2, ... of about equal size (one tree below
// 300 items).
ItemTreeNode* buildItemTreeSqrtSplit(EngineContext* workspace, Item** list);
// A path of lines cut into runs at its breaks (runs of at least 100 lines),
// each run a sub-section split by buildItemTreeSqrtSplit.
ItemTreeNode* buildItemTreeByRuns(EngineContext* workspace, Item** list);
// Spreads the items over a grid of cells of the box; when more than half as
// many items as cells were placed, builds rows and cells as sub-sections
// into *out. Returns the items left over (those spanning more than two cells,
// or every item when no tree was made); the list head becomes null.
Item* gridSplitItems(EngineContext* workspace, Item** list, const BoundingBox& box, int columns, int rows,
                     ItemTreeNode** out);
// Below 1,000 items: appended to the section (or a numbered tree without
// one); more: grid passes of shrinking cells, each kept tree a sub-section
// B1, B2, ... Returns the section or the new tree.
ItemTreeNode* buildSpatialItemTree(EngineContext* workspace, Item** list, ItemTreeNode* section);

}  // namespace engine
