#pragma once
// The section-tree steps the stripping-board rebuilds share: finding and
// making named child sections, moving sections between parents, building a
// section from an item list, and noting removals and new sections in the
// workspace's undo group.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/item.h"
#include "engine/layers/layout_parts.h"  // childSections

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The section's name without its trailing blanks ("" for none).
std::string boardSectionName(const ItemTreeNode* section);
bool boardNameStarts(const ItemTreeNode* section, std::string_view prefix);
int16_t boardSectionClass(const ItemTreeNode* section);
void setBoardSectionName(ItemTreeNode* section, const std::string& name);

// The direct child section of that name (external sections not taken), or
// null.
ItemTreeNode* childSectionNamed(ItemTreeNode* parent, std::string_view name);
// The same, made numbered after the parent's last item by 1.00 when
// missing; *made tells whether it was.
ItemTreeNode* ensureChildSection(ItemTreeNode* parent, std::string_view name, bool* made = nullptr);
// The section that holds the node (null for a root).
ItemTreeNode* parentSectionOf(const ItemTreeNode* section);
// Whether the section lies below the ancestor (the ancestor itself included).
bool liesWithin(const ItemTreeNode* section, const ItemTreeNode* ancestor);

// Empties a section: its content is freed, its record stays.
void emptyBoardSection(ItemTreeNode* section);
// Unlinks the child section from its parent; the caller owns it.
ItemTreeNode* detachChildSection(ItemTreeNode* section);
// Inserts a detached section into the parent as name at number.
ItemTreeNode* fileSectionAs(ItemTreeNode* section, const std::string& name, int16_t number, ItemTreeNode* parent);
// A new section name at number in the parent holding the list's items
// (consumed; numbered from 1.00). An empty list gives an empty section.
ItemTreeNode* sectionFromList(Item** list, const std::string& name, int16_t number, ItemTreeNode* parent);

// Copies of the items below the section, in number order (external
// sections not entered).
Item* copyItemsBelow(const ItemTreeNode* section);
// Copies of the lines and Beziers of that line type below the section.
Item* copyLinesOfTypeBelow(const ItemTreeNode* section, int16_t lineType);
// Line type and layer (pointage) of every item; lines lose their bridges.
void setBoardListType(Item* list, int16_t pointage, int16_t lineType);

// Undo notes: the section's removal (a copy kept) before it goes, and a
// new or changed section after it was filed.
void noteBoardRemoval(EngineContext* workspace, ItemTreeNode* section);
void noteBoardAdded(EngineContext* workspace, ItemTreeNode* section);

// The name with a number: "H1", "U2".
std::string numberedName(std::string_view prefix, int number);

}  // namespace engine
