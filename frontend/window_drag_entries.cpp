/*
 * Passes the front end's drag and handle requests to the engine's window alignment functions. All
 * but engineSelectionItemList run through withContext, which holds the engine lock and keeps the
 * workspace and view current for the length of the call. State between calls lives in the caller's
 * record: the begin entry receives it, the steps get it again and the end entry takes it last, so
 * the same record must be kept for the whole drag.
 */
#include "frontend/window_drag_entries.h"

#include "engine/base/engine_lock.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/item_commands/window_alignment.h"
#include "frontend/selection_pick_entries.h"

namespace engine {

namespace {

// Runs the call under the lock with the workspace and view current.
template <typename Call>
auto withContext(EngineContext* workspace, EngineView* view, Call&& call) {
  // The lock comes first and so is released last: the former context is back before another thread
  // can enter. The result is made while both are still held and is returned by value.
  EngineLockGuard lock(engineLock());
  CurrentContextScope current(workspace, view);
  return call();
}

}  // namespace

// Builds one list entry in the workspace's current section for the whole selection. The first
// number creates the entry and each later one is added as a range of its own, even next to its
// neighbour: 4, 5, 9 gives the entry for 4 plus the ranges 5 to 5 and 9 to 9. A selection without
// numbers answers null.
ItemListEntry* engineSelectionItemList(EngineContext* workspace, const Item* selection) {
  if (!workspace) return nullptr;
  ItemListEntry* list = nullptr;
  for (int16_t n : engineSelectionEntryNumbers(selection)) {
    if (!list) {
      list = newItemListEntryFor(workspace->currentSection, n);
      continue;
    }
    // Walking to the end before adding keeps the ranges in the order of the selection.
    NumberRange** slot = &list->ranges;
    while (*slot) slot = &(*slot)->next;
    *slot = newNumberRange();
    (*slot)->first = (*slot)->last = n;
  }
  return list;
}

int engineBeginWindowDrag(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                          Point2D point, float tolerance, float step, float gapX, float gapY,
                          WindowDragInfo* record) {
  return withContext(workspace, view, [&] {
    return beginWindowDrag(workspace, view, selection, point, tolerance, step, gapX, gapY, record);
  });
}

// The record is const here, so a step works from what the begin entry stored; the results go out
// through command and feedback.
void engineWindowDragStep(EngineContext* workspace, EngineView* view, const DeviceArea* device, Point2D cursor,
                          float tolerance, const std::string& typedX, const std::string& typedY,
                          const WindowDragInfo* record, std::string* command, Item** feedback) {
  withContext(workspace, view, [&] {
    windowDragStep(workspace, view, device, cursor, tolerance, typedX, typedY, record, command, feedback);
  });
}

// The workspace is not handed to endWindowDrag, but it is still made current for the call.
void engineEndWindowDrag(EngineContext* workspace, EngineView* view, WindowDragInfo* record) {
  withContext(workspace, view, [&] { endWindowDrag(view, record); });
}

int engineWindowHandleAt(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                         Point2D point, float tolerance, const BoundingBox* given) {
  return withContext(workspace, view,
                     [&] { return windowHandleAt(workspace, view, selection, point, tolerance, given); });
}

int engineBeginGroupDrag(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                         Point2D point, float tolerance, GroupDragInfo* record) {
  return withContext(workspace, view,
                     [&] { return beginGroupDrag(workspace, view, selection, point, tolerance, record); });
}

// Unlike the window drag's step, this one gets a record it may change, so the calls of one drag
// must use the same record in turn.
void engineGroupDragCommand(EngineContext* workspace, EngineView* view, Point2D cursor, float tolerance,
                            GroupDragInfo* record, std::string* text, Item** feedback) {
  withContext(workspace, view,
              [&] { groupDragCommand(workspace, view, cursor, tolerance, record, text, feedback); });
}

void engineEndGroupDrag(EngineContext* workspace, EngineView* view, GroupDragInfo* record) {
  withContext(workspace, view, [&] { endGroupDrag(view, record); });
}

bool engineSelectionHasHandleBox(EngineContext* workspace, EngineView* view, const ItemListEntry* selection,
                                 BoundingBox* box) {
  return withContext(workspace, view, [&] { return selectionHasHandleBox(workspace, view, selection, box); });
}

// The view is not an argument of dragFeedback; it takes part only as the current view.
Item* engineDragFeedback(EngineContext* workspace, EngineView* view, const zdraginfo_tag& drag, Point2D cursor) {
  return withContext(workspace, view, [&] { return dragFeedback(workspace, drag, cursor); });
}

int engineAngleChoices(EngineContext* workspace, EngineView* view, Point2D cursor, AngleChoice* table,
                       int capacity, const std::string& angleText) {
  return withContext(workspace, view,
                     [&] { return angleChoices(workspace, view, cursor, table, capacity, angleText); });
}

// As above, the view only becomes current. The groups are collected under the lock and returned by
// value.
std::vector<FileWindowGroup> engineCollectFileWindows(EngineContext* workspace, EngineView* view, int request) {
  return withContext(workspace, view, [&] { return collectFileWindows(workspace, request); });
}

}  // namespace engine
