/*
 * Fills and empties the redraw records and temporary item lists that a view keeps. Boxes reach a
 * record through addBox, which drops empty ones, so a record holds only areas that can be redrawn.
 * Items in these lists belong to the list that holds them and are copied in and freed through the
 * functions at the end. A record has to be initialised before its first use and cleared after each
 * update.
 */
#include "frontend/hint_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/base/owned_record.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/geometry/item_list.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

// The mark size factor over the plot-symbol size.
constexpr float kMarkSizeFactor = 1.6f;
// A removed mark's box grows by this many plot units over the view's scale.
constexpr float kMarkBoxGrowth = 2.03f;
constexpr float kMarkBoxSlack = kPointTolerance;

void addBox(HintRecord* hint, const BoundingBox& box) {
  if (!isBoxEmpty(box)) hint->boxes.push_back(box);
}

}  // namespace

void engineInitHintData(HintRecord* hint) {
  if (!hint) return;
  // The items go first: resetRecord puts the fields back to their start values, after which the
  // list could no longer be reached.
  engineFreeItemList(&hint->items);
  engine::resetRecord(hint);
}

void engineClearHintData(HintRecord* hint) {
  if (!hint) return;
  hint->boxes.clear();
  engineFreeItemList(&hint->items);
  hint->fullRedraw = 0;
  hint->ownerOnly = 0;
  hint->maskPass = 0;
  hint->mode = 0;
  hint->kind9Pass = 0;
  hint->highlight = 0;
}

void engineAddItemsToHint(EngineContext* workspace, EngineView* view, HintRecord* hint, const Item* items) {
  if (!hint || !items) return;
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  for (const Item* item = items; item; item = item->next) {
    BoundingBox box;
    itemBoxOf(workspace, item, true, &box);
    addBox(hint, box);
  }
}

bool engineRemoveOutputMarks(EngineView* view, int kind, HintRecord* hint) {
  if (!view) return false;
  const float scale = view->scale > 0.0f ? view->scale : 1.0f;
  // A fixed margin on the screen needs more design units the smaller the scale is: scale 2 gives
  // 2.03 / 2 + 0.005 = 1.02. A scale of 0 or below counts as 1, giving 2.035.
  const float growth = kMarkBoxGrowth / scale + kMarkBoxSlack;
  bool removed = false;
  // Points at the link that leads to the current mark, so the first mark is unlinked in the same
  // way as a later one. After a removal the link already holds the next mark and must not be
  // advanced.
  Item** link = &view->markerItems;
  while (*link) {
    Item* mark = *link;
    if (kind >= 0 && mark->number != kind) {
      link = &mark->next;
      continue;
    }
    *link = mark->next;
    mark->next = nullptr;
    if (hint) {
      BoundingBox box;
      itemBox(mark, &box);
      // An empty box is not grown, since growing could turn it into one that seems to have an
      // extent.
      if (!isBoxEmpty(box)) growBox(box, growth, &box);
      addBox(hint, box);
    }
    freeItem(&mark);
    removed = true;
  }
  return removed;
}

float engineMarkSize(const EngineView* view) {
  if (view && view->plot) return kMarkSizeFactor * plotSymbolSize(*view->plot);
  PlotContext inactive;
  inactive.active = 0;
  return kMarkSizeFactor * plotSymbolSize(inactive);
}

void engineAppendItemCopy(const Item* item, Item** list) {
  if (!item || !list) return;
  Item* copy = copyItem(item);
  if (!copy) return;
  // The copy must not lead on into the source list, or the two lists would share items.
  copy->next = nullptr;
  appendItem(list, copy);
}

void engineCopyItemList(const Item* items, Item** list) {
  if (!list) return;
  *list = copyItemList(items);
}

void engineFreeItemList(Item** list) {
  if (list) freeItemList(list);
}

void engineItemBox(const Item* item, BoundingBox* box) {
  if (!box) return;
  // Reset first, so a null item answers with an empty box.
  resetBox(box);
  if (item) itemBox(item, box);
}

}  // namespace engine
