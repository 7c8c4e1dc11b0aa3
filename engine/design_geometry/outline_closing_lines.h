#pragma once
// The short straight lines that would close a part's outline: the gaps
// between its cut lines, and the gaps that open between bevel or groove lines
// once they are moved by their board allowances (from the bend loops that
// cacheAllowanceOutlines keeps in the workspace). Engine thread only.
#include "engine/base/item.h"
#include "engine/base/item_filter.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;
struct StoredLoop;

// The closing lines of part n's outline as one list (null when none). With n
// at most 0 the workspace's items passing the filter (a copy, or an empty one)
// with the classes "0..2,1000.." and the generic line types
// "1..9,13,15,16,223..224,251..256,261,267..270" are taken (only the active
// part's when restrictToActivePart and the workspace has parts); with n above
// 0 copies of the section's items. Gap lines up to the gap join the items'
// ends; the allowance bridge lines are added. With retryWholeWorkspace, or
// when no gap line was found, the gap lines of the workspace's outline items
// are taken instead (only with retryWholeWorkspace). Lines shorter than 0.005
// are dropped.
Item* partOutlineClosingLines(EngineContext* workspace, ItemTreeNode* section, int unused, int n,
                              const ItemFilter* filter, float gap, bool restrictToActivePart,
                              bool retryWholeWorkspace);

// For each bend loop of kind above 0 that meets the tree: the tree's cut items
// lying on the loop (copies, in order along it, each moved by its line type's
// allowance and turned to run with the loop), and a straight line from the end
// of each to the start of the next (the last to the first) where those are at
// least the gap apart, do not cross and no cut line lies near the gap.
Item* allowanceBridgeLines(EngineContext* workspace, int n, ItemTreeNode* tree, float gap);

// True when a cut line (type 1, or a user type that cuts or is a groove) of
// the tree lies near the gap between a's end and b's start, its midpoint more
// than 0.02 from the loop's items. False when neither a nor b is a groove
// wider than 0.005.
bool cutLineNearGrooveGap(EngineContext* workspace, const Item& a, const Item& b, const Item* loopItems,
                          ItemTreeNode* tree);

}  // namespace engine
