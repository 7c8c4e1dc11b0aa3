/*
 * Looks up used item numbers, picks steps that fit the gaps between them and keeps the next number
 * in the current view. Searches go to the section tree's entry functions; the view variants first
 * fetch the section at the view's target cursor. Where a step would reach the next used number,
 * half the gap becomes the room and is rounded down, so further insertions can follow. Lack of
 * room is reported through the shared engine status.
 */
#include "engine/sections/numbering.h"

#include <cstdint>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Room 99 gives 10, 7 gives 5 and 3 gives 2. Zero or less gives 0, so a caller that divides by the
// step must test it first.
int16_t roundStep(int room) {
  if (room >= 100) return 100;
  if (room >= 10) return 10;
  if (room >= 5) return 5;
  if (room >= 2) return 2;
  return static_cast<int16_t>(room < 0 ? 0 : room);
}

ItemTreeNode* viewSection() {
  EngineView* view = currentView();
  return view ? view->targetCursor.section : nullptr;
}

}  // namespace

int16_t itemNumberAtOrAfter(const ItemTreeNode* root, int n) { return entryNumberAtOrAfter(root, n); }

int16_t nextItemNumber(const ItemTreeNode* root, int n) { return itemNumberAtOrAfter(root, n + 1); }

int16_t itemNumberAtOrBefore(const ItemTreeNode* root, int n) { return entryNumberAtOrBefore(root, n); }

int16_t previousItemNumber(const ItemTreeNode* root, int n) { return n <= 0 ? 0 : itemNumberAtOrBefore(root, n - 1); }

int16_t lastItemNumber(const ItemTreeNode* root) { return lastEntryNumber(root); }

int16_t cursorLastItemNumber(const SectionCursor& cursor) { return lastItemNumber(cursor.section); }

int countNumbersInRange(const ItemTreeNode* root, int low, int high) { return countEntriesBetween(root, low, high); }

int16_t viewLastItemNumber() { return viewSection() ? lastItemNumber(viewSection()) : 0; }
int16_t viewItemNumberAtOrAfter(int n) { return viewSection() ? itemNumberAtOrAfter(viewSection(), n) : 0; }
int16_t viewItemNumberAtOrBefore(int n) { return viewSection() ? itemNumberAtOrBefore(viewSection(), n) : 0; }

int16_t viewItemNumberAtOrAfterOutside(int n, int low, int high) {
  if (!viewSection()) return 0;
  int16_t found = itemNumberAtOrAfter(viewSection(), n);
  // One repeat is enough, because a search from high + 1 cannot fall back into low..high.
  if (found >= low && found <= high) found = itemNumberAtOrAfter(viewSection(), high + 1);
  return found;
}

int16_t viewItemNumberStep() {
  EngineView* view = currentView();
  return view ? view->viewNumberStep : 0;
}

int16_t chooseStepForRoom(int a, int b, int n) {
  if (n <= 0) return 100;
  return roundStep(static_cast<int16_t>(b - a) / n);
}

int16_t chooseItemNumberStep(int a, int b, int n, int wanted) {
  int room = n > 0 ? static_cast<int16_t>(b - a) / n : static_cast<int16_t>(b - a);
  if (n > 0 && room == 0) {
    engineStatus().statusCode.set(status::UILSPA);
    return 0;
  }
  // The wanted step must lie strictly below the room: with room 25, 20 is kept, but 25 is rounded
  // down to 10.
  if (wanted > 0 && wanted < room) return static_cast<int16_t>(wanted);
  return chooseStepForRoom(a, b, n);
}

int16_t listNumberStep(const Item* list, int* count) {
  int n = 0;
  for (const Item* item = list; item; item = item->next) ++n;
  if (count) *count = n;
  // The limits keep the numbers below 30000: 299 items at 100 and 2990 items at 10 both end at
  // 29900.
  if (n <= 299) return 100;
  if (n <= 2990) return 10;
  return 1;
}

void advanceViewItemNumber(const ItemTreeNode* section) {
  EngineView* view = currentView();
  if (!view || !section || view->targetCursor.section != section) return;
  view->viewItemNumber = static_cast<int16_t>(lastItemNumber(section) + view->viewNumberStep);
}

void advanceViewItemNumberAligned(const SectionCursor& cursor) {
  EngineView* view = currentView();
  if (!view || !cursor.section || view->targetCursor.section != cursor.section) return;
  advanceViewItemNumber(cursor.section);
  // The remainder is smaller than the step, so the result stays above the last used number: last
  // 250 and step 100 give 350, then 300.
  if (view->viewNumberStep > 0)
    view->viewItemNumber = static_cast<int16_t>(view->viewItemNumber - view->viewItemNumber % view->viewNumberStep);
}

void reserveViewItemNumber() {
  EngineView* view = currentView();
  if (!view) return;
  EngineStatus& g = engineStatus();
  int next = view->viewItemNumber;
  int step = view->viewNumberStep;
  int following = nextItemNumber(view->targetCursor.section, next);
  if (next + step >= following) {
    // With next 100, step 100 and 110 used, the room is 5, so the step becomes 5 and the next
    // number 105. With 101 used the room is 0.
    int room = (following - next) / 2;
    if (room == 0) {
      g.statusCode.set(status::UILSPA);
      step = 0;
    } else if (!(step > 0 && step < room)) {
      step = roundStep(room);
    }
  }
  // Also reached when the view's own step was 0; returning here keeps the modulo below from
  // dividing by zero.
  if (step == 0) {
    view->flags[1] = 0;
    view->viewNumberStep = kDefaultItemNumberStep;
    view->viewItemNumber = 0;
    g.statusCode.set(status::WILNUM);
    return;
  }
  view->viewNumberStep = static_cast<int16_t>(step);
  // Goes to the next multiple of the step: 130 with step 100 becomes 200. A status already set
  // leaves the number where it was.
  if (g.statusCode.isBlank()) view->viewItemNumber = static_cast<int16_t>(next + step - next % step);
}

void setViewNumbering(int16_t next, int16_t step, Item* list, float angle) {
  EngineView* view = currentView();
  if (!view) return;
  view->viewItemNumber = next;
  // flags[1] marks numbering as on, which getViewNumbering tests. A next number of 0 turns it off
  // and leaves step, list and angle as they were.
  view->flags[1] = next != 0 ? 1 : 0;
  if (next != 0) {
    view->viewNumberStep = step;
    view->numberingList = list;
    view->numberingAngle = angle;
  }
}

void setViewNumberingForList(const Item* list) {
  EngineView* view = currentView();
  if (!view) return;
  int16_t step = listNumberStep(list);
  view->viewNumberStep = step;
  view->viewItemNumber = step;
}

platform::StatusWord getViewNumbering(const NumberRequest* request, ViewNumbering* out) {
  EngineStatus& g = engineStatus();
  // Set aside and cleared so that the test after chooseItemNumberStep sees only that call's
  // failure. At the end the earlier status goes back to the engine, while the caller gets this
  // call's result.
  platform::StatusWord saved = g.statusCode;
  g.statusCode.clear();
  *out = ViewNumbering{};
  platform::StatusWord result;
  EngineView* view = currentView();
  if (!view) {
    result.set(status::UILCUR);
  } else if (request) {
    ItemTreeNode* section = view->targetCursor.section;
    if (hasEntry(section, request->number)) {
      result.set(status::UILEXT);
    } else if (request->step > 0) {
      view->viewItemNumber = request->number;
      view->viewNumberStep = request->step;
      view->flags[1] = 1;
    } else {
      view->viewItemNumber = request->number;
      view->flags[1] = 1;
      // The number is free here, so the search finds the next used one above it. For 500 with 530
      // used, the room is 15 and the step 10; with 501 used, "UILSPA" is returned though the view
      // already holds the number.
      int16_t step = chooseItemNumberStep(request->number, itemNumberAtOrAfter(section, request->number), 2,
                                          kDefaultItemNumberStep);
      view->viewNumberStep = step;
      if (!g.statusCode.isBlank()) result = g.statusCode;
    }
  } else if (!view->flags[1] || view->viewItemNumber <= 0) {
    result.set(status::UILCUR);
  }
  if (view && result.isBlank()) {
    out->next = view->viewItemNumber;
    if (out->next > 0) {
      out->step = view->viewNumberStep;
      out->list = view->numberingList;
      out->angle = view->numberingAngle;
    }
  }
  g.statusCode = saved.isBlank() ? result : saved;
  return result;
}

void insertItemAtCursorNumbered(Item* item, const SectionCursor& cursor, int16_t* step, int16_t* number) {
  EngineStatus& g = engineStatus();
  int m = *number;
  int s = *step;
  item->number = static_cast<int16_t>(m);
  insertItemAtCursor(item, cursor);
  int following = itemNumberAtOrAfter(cursor.section, m + 1);
  if (m + s >= following) {
    // For number 100 with 150 used the room is 25: a view step of 20 is kept and leads to 120, one
    // of 100 becomes 10 and leads to 110.
    s = chooseItemNumberStep(m, following, 2, viewItemNumberStep());
    if (s == 0) {
      s = 1;
      m = 0;
      g.statusCode.set(status::WILNUM);
    }
  }
  if (g.statusCode.isBlank() && s > 0) m = m + s - m % s;
  *step = static_cast<int16_t>(s);
  *number = static_cast<int16_t>(m);
}

// The counter holds the last number given, not the next one: from 0, the first item gets 1.
void appendNumberedItemIn(EngineContext* workspace, Item* item, ItemTreeNode** tree, int16_t* counter) {
  *counter = static_cast<int16_t>(*counter + 1);
  item->number = *counter;
  if (!*tree) *tree = makeItemNode(workspace, item);
  else insertItemInSection(workspace, item, *tree, nullptr);
}

void appendNumberedItem(Item* item, ItemTreeNode** tree, int16_t* counter) {
  appendNumberedItemIn(currentWorkspace(), item, tree, counter);
}

int16_t renumberTree(ItemTreeNode* root, int16_t fallback) {
  if (!root || isLoneItemNode(root)) return fallback;
  const int k = countEntriesBetween(root, INT16_MIN, INT16_MAX);
  if (k >= 30000) return fallback;
  // Dividing by k + 1 leaves a place after the last entry: 299 entries give 99, so step 10 and the
  // return value 3000.
  int step = roundStep(29999 / (k + 1));
  // Reached with 29999 entries, where the quotient is 0.
  if (step == 0) step = 1;
  renumberEntries(root, step);
  return static_cast<int16_t>(k * step + step);
}

int numberListItems(Item* list, int16_t step, int16_t* number) {
  int depth = 0;
  for (Item* item = list; item; item = item->next) {
    // An END without an open SECTION leaves the depth at 0, so the items after it are still
    // numbered.
    if (item->kind == ItemKind::End) {
      if (depth > 0) --depth;
      continue;
    }
    if (depth == 0) {
      item->number = *number;
      *number = static_cast<int16_t>(*number + step);
    }
    // Raised after the numbering, so an outermost SECTION gets a number and its contents do not.
    if (item->kind == ItemKind::Section) ++depth;
  }
  return depth;
}

}  // namespace engine
