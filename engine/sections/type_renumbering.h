#pragma once
// Moving the type numbers that items and sections carry when type tables are
// merged: section classes (colour groups are class 1000 + colour), the font
// numbers of texts and dimensions, and the line types of lines and Beziers,
// over a whole item tree (the node given and everything below it, through
// nested sections; the contents of external sections are not theirs to
// change and are left alone).
#include <cstdint>
#include <functional>
#include <span>

#include "engine/base/item.h"

namespace engine {

struct ItemTreeNode;

// "No mapping" in the font and line-type maps.
inline constexpr int16_t kNoTypeMapping = 32767;

// Calls visit for every item in the tree, depth first in number order.
void forEachTreeItem(ItemTreeNode* root, const std::function<void(Item&)>& visit);
// Every section record of the tree (the root's own included) whose class is
// from gets to.
void remapSectionClass(ItemTreeNode* root, int16_t from, int16_t to);
// Whether a named section below the node (not the node itself) has the class.
bool sectionClassUsed(ItemTreeNode* root, int16_t sectionClass);
// One step of moving font numbers through a map indexed by font number:
// for TEXT items and dimensions a font f of 1..79 becomes map[f] + 1000
// unless map[f] is 32767 (or f is outside the map); a font above 999 becomes
// f - 1000; others stay. Two calls move every font once.
void remapTextFonts(std::span<const int16_t> map, ItemTreeNode* root);
// The same step for one item.
void remapTextFont(std::span<const int16_t> map, Item& item);

}  // namespace engine
