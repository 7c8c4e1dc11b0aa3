/*
 * Draws a copy of a section's item, placed by the cursor's transform, into the current view, so
 * the section's own item is never altered.
 */
#include "engine/plot_output/placed_elements.h"

#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/plot/plot_context.h"
#include "engine/plot_output/item_output.h"
#include "engine/plot_output/plot_output.h"
#include "engine/sections/transform_items.h"

namespace engine {

void drawPlacedElement(const SectionCursor& cursor, const Item& item) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view || !view->plot || !view->plot->active) return;
  Item* copy = copyItem(&item);
  if (cursor.hasTransform) transformItem(cursor.transform, copy);
  // The copy is freed here only for a nonzero result; after 0 it is left alone.
  if (drawItemByKind(workspace, view, view->plot, ClipRecord{}, false, copy, 1, nullptr) != 0) freeItem(&copy);
}

}  // namespace engine
