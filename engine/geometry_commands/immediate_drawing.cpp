#include "engine/geometry_commands/immediate_drawing.h"

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/view.h"
#include "engine/design_plot/item_plotter.h"
#include "engine/plot/screen_plot.h"
#include "engine/scan/item_refs.h"

namespace engine {

void drawNewItemsInView(EngineView* view, const SectionCursor& cursor, int16_t first, int16_t last) {
  EngineContext* workspace = cursor.workspace ? cursor.workspace : currentWorkspace();
  if (!hasEngineWindow() || !view || !view->plot || !cursor.section || !workspace) return;
  ItemListEntry* list = newItemListEntryFor(cursor, first);
  list->ranges->last = last;
  ItemPlotRequest request;
  request.cursor = &cursor;
  request.itemList = list;
  request.scanMode = 1;
  request.placement = cursor.hasTransform ? cursor.transform : identityTransform();
  request.settings = &view->display1;
  EngineStatus& status = engineStatus();
  const platform::StatusWord saved = status.statusCode;
  status.statusCode.clear();
  plotItems(workspace, view, view->plot, request);
  status.statusCode = saved;
  releaseItemList(&list);
}

}  // namespace engine
