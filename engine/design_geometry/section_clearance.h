#pragma once
// The vertical clearance between the outlines of two sections: how far the
// upper section's lines and arcs lie above the lower section's, measured
// straight up where their x ranges overlap, less the extra distance the
// workspace's clearance table keeps between their line types. The canvas
// layouts and the stripping code bring profiles together by it.
#include <vector>

#include "engine/base/item.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The least vertical gap from the lower section's items up to the upper
// section's, with the x where it was found and the second value (1 when
// the two items there run parallel, else 0). The allowance flag takes a
// further 25.4 off. Without overlapping items the gap comes from the two
// sections' boxes: the smaller of the differences of their tops and of
// their bottoms (x is then left as it was).
float sectionClearance(EngineContext* workspace, ItemTreeNode* lower, ItemTreeNode* upper, bool allowance, float* x,
                       float* second);
float sectionClearanceX(EngineContext* workspace, ItemTreeNode* lower, ItemTreeNode* upper, bool allowance, float* x);
// The same measure between two item lists (a section without a tree of its
// own is its one item list).
float listClearance(EngineContext* workspace, const Item* lower, const Item* upper, bool allowance, float* x,
                    float* second);

}  // namespace engine
