#pragma once
// The pieces of copying ready-made item lists into a section: inserting a
// list that carries its nesting (SECTION opens a sub-section, END closes it)
// and giving the bridge sets of grouped lists fresh numbers.
//
// The lists come from the item collector (item_collection.h); the command
// side is copyItemListsIntoSection (copy_commands.h).
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/sections/section_cursor.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

// Inserts the list into the cursor's section following its nesting: a
// SECTION item opens a new sub-section (its name made unique among those of
// the section it goes into), an END item returns to the enclosing section and
// is freed, other items become leaves. The list head becomes null. The
// numbers of the top-level entries inserted go to *topNumbers when given.
void insertItemList(const SectionCursor& cursor, Item** list, std::vector<int16_t>* topNumbers = nullptr);

// One more than the largest number that follows the first character of the
// name of item 5.00 of any class-909 section of the workspace (1 when there
// is none).
int nextBridgeSetNumber(EngineContext* workspace);

// Whether the list holds a SECTION of class 909 (a bridge set).
bool holdsBridgeSet(const Item* list);

// In the list, every section nested in a class-909 section (down to the END
// that closes it) whose name begins with "B" is renamed "B" plus *next,
// blank-padded to ten characters, *next counting up.
void renumberBridgeSets(Item* list, int* next);

// The dimension items at the top level of the list read upright again: a
// text direction that a placement turned to point left (or straight down) is
// turned half round ("HORizontal" of a group copy).
void keepDimensionsHorizontal(Item* list);

}  // namespace engine
