#pragma once
// The construction axes of a new layout: two construction lines of line
// type 31 through the origin, item 0.10 along y and item 0.20 along x.
namespace engine {

struct EngineContext;
struct ItemTreeNode;

// Inserts the two construction lines into the section of the workspace;
// nothing without a workspace or a section.
void addLayoutConstructionItems(EngineContext* workspace, ItemTreeNode* section);

}  // namespace engine
