#pragma once
// The GROUP split of a section's items into chained groups, and freeing an
// item number in a workspace's root for a new section.
namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The section's lines, arcs and curves chained (ends within 0.005, joints
// turning by at most 0.317561 unless straight; chains of one line type whose
// ends meet joined), the other items in a group of their own. One group: the
// items go back into the section numbered afresh in chain order (each chain
// reversed when asked), the others after them. Several: chain n becomes the
// section "G<n>" of class 1000 at 1.00 + (n - 1) steps, the others the last.
// The number of groups; 0 for a section without items. The section's
// sub-sections stay as they are.
int groupSectionItems(EngineContext* workspace, ItemTreeNode* section, bool reverse, bool straight);

// Every entry of the workspace's root from the item number up to 290.00
// moves up by 1.00, so that the number is free.
void makeRootRoom(EngineContext* workspace, int number);

}  // namespace engine
