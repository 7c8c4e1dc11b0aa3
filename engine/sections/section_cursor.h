#pragma once
// Services on section cursors (engine/context/cursor.h): setting one up,
// comparing, path texts, and items found, inserted or replaced at a cursor.
#include <array>
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/context/cursor.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// The section in the current workspace (or the given one), no external
// sections passed, identity transform, flags clear.
void initSectionCursor(ItemTreeNode* section, SectionCursor* out);
void setSectionCursor(EngineContext* workspace, ItemTreeNode* section, SectionCursor* out);
void copySectionCursor(const SectionCursor& source, SectionCursor* destination);
// Same section reached through the same external sections.
bool sameSectionCursor(const SectionCursor& a, const SectionCursor& b);
// The inner cursor's section is the outer's section or lies below it.
bool cursorContains(const SectionCursor& outer, const SectionCursor& inner);
// The cursor's workspace when its section has a record, else null.
EngineContext* cursorWorkspace(const SectionCursor& cursor);
// 1 for a top section, plus one per enclosing section.
int sectionLevel(const SectionCursor& cursor);
// Rebuilds the transform: the running command's placement first (when asked
// and in force), then the placements of the external sections passed, from
// the outermost inward.
void updateCursorTransform(bool useInterpreter, SectionCursor* cursor);

// Brings an item given in the cursor's outer coordinates into the coordinates
// of the cursor's section (the inverse of the cursor's transform).
void bringIntoSection(const SectionCursor& cursor, Item* item);

// The absolute path of the cursor's section, always beginning with ":"; the
// root reads ":".
void cursorPathText(const SectionCursor& cursor, std::string* out);
// The path of the cursor's section relative to the base cursor's section:
// the rest after the base's path when it lies below it (empty for the same
// section), else the absolute path.
void relativeSectionPath(const SectionCursor& cursor, const SectionCursor& base, std::string* out);

// A new item (the caller frees it) for the entry of that number directly in
// the cursor's section, in outer coordinates. "UILNEX" (also set as the
// interpreter's status) and null when there is none.
platform::StatusWord getItemByNumber(const SectionCursor& cursor, int16_t number, Item** out);
// A new SECTION item describing a section node in its own coordinates.
SectionItem* sectionNodeToItem(const ItemTreeNode* node);
// Brings the item into the section's coordinates and inserts it there in the
// current workspace; the tree takes the item.
void insertItemAtCursor(Item* item, const SectionCursor& cursor, ItemTreeNode** out = nullptr);
// Replaces the entry with the item's number in the cursor's section by the
// item. Returns false (the item stays with the caller) when the status is
// already set or there is no such entry.
bool replaceItem(Item* item, const SectionCursor& cursor);

}  // namespace engine
