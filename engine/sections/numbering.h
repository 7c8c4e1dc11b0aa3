#pragma once
// Item numbers: every entry of a section (an item or a sub-section) has a
// number unique in that section, in hundredths (100 is item 1.00), 1..30000.
// Searches over the used numbers, the choice of a step that leaves room for
// later insertions, and the next-number state of the current view.
//
// Status words: "UILSPA" no room for the items between two used numbers;
// "WILNUM" (a warning) numbering restarts; "UILEXT" a number asked for is
// already used; "UILCUR" the view has no numbering and none was asked for.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/sections/section_cursor.h"
#include "platform/status_word.h"

namespace engine {

struct EngineContext;
struct ItemTreeNode;

constexpr int16_t kDefaultItemNumberStep = 100;

// --- searches in one section (root: the section node) ---
// The first used number >= n; 30001 when none.
int16_t itemNumberAtOrAfter(const ItemTreeNode* root, int n);
// The first used number > n.
int16_t nextItemNumber(const ItemTreeNode* root, int n);
// The last used number <= n; 0 when none.
int16_t itemNumberAtOrBefore(const ItemTreeNode* root, int n);
// The last used number < n; 0 for n <= 0.
int16_t previousItemNumber(const ItemTreeNode* root, int n);
// The highest used number; 0 for an empty section, 100 for a single leaf.
int16_t lastItemNumber(const ItemTreeNode* root);
int16_t cursorLastItemNumber(const SectionCursor& cursor);
// How many entries have a number in low..high.
int countNumbersInRange(const ItemTreeNode* root, int low, int high);

// --- the same in the current view's section (0 without a view) ---
int16_t viewLastItemNumber();
int16_t viewItemNumberAtOrAfter(int n);
int16_t viewItemNumberAtOrBefore(int n);
// The first number >= n; when it lies in low..high, the first one above high.
int16_t viewItemNumberAtOrAfterOutside(int n, int low, int high);
int16_t viewItemNumberStep();

// --- steps ---
// The step for n items between a and b: 100 for n <= 0, else the room
// (b - a) / n rounded down to 100, 10, 5 or 2 (1 and 0 stay).
int16_t chooseStepForRoom(int a, int b, int n);
// As chooseStepForRoom, but no room for n > 0 items sets "UILSPA" (the
// interpreter's status) and gives 0, and a wanted step above 0 and below the
// room is kept.
int16_t chooseItemNumberStep(int a, int b, int n, int wanted);
// 100, 10 or 1 by the list's length (up to 299, up to 2990, more); the
// length goes to count when given.
int16_t listNumberStep(const Item* list, int* count = nullptr);

// --- the current view's numbering ---
// Next number = last used + step, when the section is the view's section.
void advanceViewItemNumber(const ItemTreeNode* section);
// The same for the cursor's section, the next number then rounded down to a
// multiple of the step.
void advanceViewItemNumberAligned(const SectionCursor& cursor);
// Makes room for the view's next number before the following used number,
// narrowing the step or, without room, switching numbering off ("WILNUM").
void reserveViewItemNumber();
void setViewNumbering(int16_t next, int16_t step, Item* list, float angle);
void setViewNumberingForList(const Item* list);

// The number asked for on a command: a number and an optional step.
struct NumberRequest {
  int16_t number = 0;
  int16_t step = 0;  // 0: not given
};
struct ViewNumbering {
  int16_t next = 0;
  int16_t step = 0;
  Item* list = nullptr;
  float angle = 0.0f;
};
// The view's numbering, with a requested number applied first. Returns the
// status ("UILEXT", "UILCUR" or blank); a status set before the call stays.
platform::StatusWord getViewNumbering(const NumberRequest* request, ViewNumbering* out);

// --- numbering while inserting ---
// Gives the item *number, inserts it at the cursor and moves *number on by
// *step (narrowing the step before the next used number; without room
// numbering restarts from 0 with step 1 and "WILNUM").
void insertItemAtCursorNumbered(Item* item, const SectionCursor& cursor, int16_t* step, int16_t* number);
// Counter + 1 for the item, which becomes the tree's root leaf or is inserted
// into it.
void appendNumberedItem(Item* item, ItemTreeNode** tree, int16_t* counter);
void appendNumberedItemIn(EngineContext* workspace, Item* item, ItemTreeNode** tree, int16_t* counter);
// Renumbers the section's entries evenly over 1..29999 (node numbers only);
// returns the number after the last, or the fallback for 30000 or more.
int16_t renumberTree(ItemTreeNode* root, int16_t fallback);
// Numbers the top-level entries of a flat list (items outside SECTION..END
// runs, and each SECTION that opens one); returns the nesting depth at the end.
int numberListItems(Item* list, int16_t step, int16_t* number);

}  // namespace engine
