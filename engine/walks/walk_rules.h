#pragma once
// The rules by which an item walk enters the sections it meets: section
// classes standing for graphics, images and parts, and the parts and overlay
// layers of multi-part designs ("O<n>" overlays 1..250 and the standard "S"
// layer under the root, "P<n>" part sections and "C<n>" common sections in
// them).
#include <cstdint>

namespace engine {

struct EngineContext;
struct ItemTreeNode;
struct ItemWalk;

// Whether the walk enters (or yields) a section node met at its current
// level; may mark the level for the items below.
bool walkSectionPasses(ItemWalk* walk, ItemTreeNode* node);
// The part rules for a section three or four levels under the root of a
// multi-part workspace; every other section passes.
bool walkPartTest(ItemWalk* walk, ItemTreeNode* node);
bool isCommonSection(const ItemTreeNode* node);
bool isPartSectionNode(const ItemTreeNode* node);
// The number of the "P<n>" section the node lies in; -1 when none.
int partNumberOfNode(const ItemTreeNode* node);
// Whether the items of two nodes of a workspace in mode 1 belong to
// different item types or parts: their named sections' top-level sections
// differ and some type lists one of them but not the other, with no type
// listing both; else, in a workspace with parts, whether the named sections
// lie in different parts. False otherwise.
bool itemsInDifferentTypes(EngineContext* workspace, ItemTreeNode* node1, ItemTreeNode* node2);

// Part selection of a walk.
void setWalkPart(int part, ItemWalk* walk, bool withCommon);
void setWalkCurrentPart(EngineContext* workspace, ItemWalk* walk);
void setWalkDefaultPartMode(EngineContext* workspace, ItemWalk* walk);
// The walk keeps to the workspace's active part set (part mode 6).
void setWalkWorkspacePartMode(EngineContext* workspace, ItemWalk* walk);

// The overlay layers a walk selects (unless its layer flags are fixed): the
// numbers listed in "STDR.LAYSL$" when that variable exists, else every layer
// whose section exists with class 2 or less; the standard layer always. The
// walk filter's item numbers, when it has any, take in the sections of the
// selected layers.
void loadWalkLayerSet(EngineContext* workspace, ItemWalk* walk);

}  // namespace engine
