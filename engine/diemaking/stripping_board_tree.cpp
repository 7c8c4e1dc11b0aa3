// The section-tree steps of the stripping-board rebuilds.
#include "engine/diemaking/stripping_board_tree.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/bridge_set.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/undo/undo_records.h"

namespace engine {

// The record holds a fixed-width name padded with blanks. Only trailing blanks are cut, and an
// all-blank name gives an empty string.
std::string boardSectionName(const ItemTreeNode* section) {
  if (!section || !section->record) return {};
  std::string name(section->record->name.data(), kSectionNameLength);
  const std::size_t end = name.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : name.substr(0, end + 1);
}

bool boardNameStarts(const ItemTreeNode* section, std::string_view prefix) {
  // A name shorter than the prefix does not match: "U" fails for "U2". An empty prefix matches any
  // section, even a null one.
  return boardSectionName(section).compare(0, prefix.size(), prefix) == 0;
}

int16_t boardSectionClass(const ItemTreeNode* section) {
  return section && section->record ? section->record->sectionClass : 0;
}

void setBoardSectionName(ItemTreeNode* section, const std::string& name) {
  if (!section || !section->record) return;
  auto& field = section->record->name;
  // Blanking the field first removes the rest of a longer old name. A new name longer than the
  // field is cut without notice.
  field.fill(' ');
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), field.size()), field.begin());
}

ItemTreeNode* childSectionNamed(ItemTreeNode* parent, std::string_view name) {
  ItemTreeNode* found = nullptr;
  if (!parent || parent->kind == kExternalNode) return nullptr;
  forEachEntry(parent, [&](const SectionEntry& entry) {
    if (entry.section && entry.section->kind != kExternalNode && boardSectionName(entry.section) == name)
      found = entry.section;
    // The walk goes on only while nothing is found, so the first of several children with the same
    // name is returned.
    return found == nullptr;
  });
  return found;
}

ItemTreeNode* ensureChildSection(ItemTreeNode* parent, std::string_view name, bool* made) {
  if (made) *made = false;
  if (ItemTreeNode* found = childSectionNamed(parent, name)) return found;
  if (!parent) return nullptr;
  // Numbers count in hundredths: after a last item at 300 (3.00) the new section gets 400 (4.00).
  // The sum is kept as int so that the limit is checked before the narrowing to int16_t.
  const int number = lastItemNumber(parent) + 100;
  if (number > kLastItemNumber) return nullptr;
  if (made) *made = true;
  return defineSection(newNamedSectionNode(nullptr), std::string(name).c_str(), static_cast<int16_t>(number), parent);
}

ItemTreeNode* parentSectionOf(const ItemTreeNode* section) {
  return section && section->record ? section->record->parentSection : nullptr;
}

bool liesWithin(const ItemTreeNode* section, const ItemTreeNode* ancestor) {
  // The climb follows the parent links up to the root. A null section or a null ancestor gives
  // false.
  for (const ItemTreeNode* s = section; s; s = parentSectionOf(s))
    if (s == ancestor) return true;
  return false;
}

void emptyBoardSection(ItemTreeNode* section) {
  if (!section) return;
  clearItemNode(section);
  // The links, box and height are reset before the path refresh, which must see the section as
  // empty.
  section->first = section->second = nullptr;
  section->box = emptyBox();
  section->noExtent = 0;
  section->height = 0;
  refreshNodePath(section);
}

ItemTreeNode* detachChildSection(ItemTreeNode* section) {
  ItemTreeNode* parent = parentSectionOf(section);
  if (!parent) return nullptr;
  // The parent finds the child by its number, so firstNumber must still be the one it is filed
  // under. A root has no parent and gives null.
  return detachSectionNode(parent, section->firstNumber);
}

ItemTreeNode* fileSectionAs(ItemTreeNode* section, const std::string& name, int16_t number, ItemTreeNode* parent) {
  // The contents are renumbered while the section is still detached, so it enters the parent
  // already carrying its new number.
  renumberDetachedEntry(section, number);
  return defineSection(section, name.c_str(), number, parent);
}

ItemTreeNode* sectionFromList(Item** list, const std::string& name, int16_t number, ItemTreeNode* parent) {
  ItemTreeNode* tree = nullptr;
  if (*list) buildItemTree(list, 0, &tree);
  // An empty list builds no tree, so a fresh empty node takes its place and the section is still
  // created.
  if (!tree) tree = newNamedSectionNode(nullptr);
  return defineSection(tree, name.c_str(), number, parent);
}

Item* copyItemsBelow(const ItemTreeNode* section) {
  Item* head = nullptr;
  Item* tail = nullptr;
  if (!section || section->kind == kExternalNode) return nullptr;
  // The tail pointer makes each append constant-time and keeps the order of the walk.
  forEachItemBelow(section, [&](const Item* item) { appendWithTail(copyItem(item), &head, &tail); });
  return head;
}

Item* copyLinesOfTypeBelow(const ItemTreeNode* section, int16_t lineType) {
  Item* head = nullptr;
  Item* tail = nullptr;
  if (!section || section->kind == kExternalNode) return nullptr;
  forEachItemBelow(section, [&](const Item* item) {
    // The path test comes first because other item kinds can carry a type code too, and only lines
    // and Beziers are wanted.
    if (isPathItem(item) && item->typeCode == lineType) appendWithTail(copyItem(item), &head, &tail);
  });
  return head;
}

void setBoardListType(Item* list, int16_t pointage, int16_t lineType) {
  setListTypeAndPointage(list, pointage, lineType);
  for (Item* item = list; item; item = item->next) {
    // Only line items hold a bridge set; other items just get the new type and layer. The pointer
    // is cleared after the release so that it cannot be released again.
    if (LineItem* line = asLine(item); line && line->bridges) {
      releaseBridgeSet(line->bridges);
      line->bridges = nullptr;
      line->bridgeMode = 0;
    }
  }
}

void noteBoardRemoval(EngineContext* workspace, ItemTreeNode* section) {
  ItemTreeNode* parent = parentSectionOf(section);
  if (!workspace || !parent) return;
  // Parent and number are read from the section itself, so this must be called while it is still
  // filed.
  recordUndoItemOf(workspace, parent, section->firstNumber, section->firstNumber, true, true);
}

void noteBoardAdded(EngineContext* workspace, ItemTreeNode* section) {
  // The section must already be filed, since without a parent nothing is recorded.
  ItemTreeNode* parent = parentSectionOf(section);
  if (!workspace || !parent) return;
  recordUndoItemOf(workspace, parent, section->firstNumber, section->firstNumber, false, false);
}

std::string numberedName(std::string_view prefix, int number) {
  char text[32];
  // The precision argument is needed because a string_view need not end in a null character. The
  // buffer holds 31 characters, and longer names are cut.
  std::snprintf(text, sizeof text, "%.*s%d", static_cast<int>(prefix.size()), prefix.data(), number);
  return text;
}

}  // namespace engine
