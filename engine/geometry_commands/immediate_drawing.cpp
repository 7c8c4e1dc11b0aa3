/*
 * Draws or erases single items in the current view right after or before a command changes them.
 * Both functions save the caller's status, clear it for the drawing, pass what the drawing leaves
 * to deferStatus and put the saved status back.
 */
#include "engine/geometry_commands/immediate_drawing.h"

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/view.h"
#include "engine/design_plot/single_items.h"
#include "engine/plot/screen_plot.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"

namespace engine {

void drawNewItemsInView(EngineView* view, const SectionCursor& cursor, int16_t first, int16_t last) {
  EngineContext* workspace = cursor.workspace ? cursor.workspace : currentWorkspace();
  if (!hasEngineWindow() || !view || view != currentView() || !view->plot || !cursor.section || !workspace) return;
  // The drawing never fails the command: what it leaves goes to the pending
  // status, and the caller's status stays as it was.
  EngineStatus& status = engineStatus();
  const platform::StatusWord saved = status.statusCode;
  status.statusCode.clear();
  forEachEntry(cursor.section, [&](const SectionEntry& entry) {
    const int16_t number = entry.number();
    // Returning true goes on to the next entry and false ends the walk, which relies on entries
    // coming in ascending number order.
    if (number < first) return true;
    if (number > last) return false;
    if (entry.item) {
      drawItemInView(cursor, *entry.item, false);
    } else if (SectionItem* section = sectionNodeToItem(entry.section)) {
      // A group has no stored item, so a temporary one is made, given the entry's number, drawn
      // and freed.
      section->number = number;
      drawItemInView(cursor, *section, false);
      Item* owned = section;
      freeItem(&owned);
    }
    deferStatus(status);
    return true;
  });
  if (view->plot && view->plot->surface) view->plot->surface->Flush();
  status.statusCode = saved;
}

// The erase must come before the change, since it draws the item from its present geometry.
void eraseItemInView(const SectionCursor& cursor, const Item& item) {
  EngineView* view = currentView();
  if (!hasEngineWindow() || !view || !view->plot || !cursor.section) return;
  EngineStatus& status = engineStatus();
  const platform::StatusWord saved = status.statusCode;
  status.statusCode.clear();
  drawItemInView(cursor, item, true);
  deferStatus(status);
  status.statusCode = saved;
}

}  // namespace engine
