// The size of a design from the box of its outline items.
#include "engine/layouts/design_size.h"

#include <algorithm>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/design_extents.h"

namespace engine {
namespace {

// Takes the items no longer than 0.005 out of the list.
void dropTinyItems(Item** list) {
  Item** link = list;
  while (*link) {
    Item* item = *link;
    if (isPathItem(item) && itemLength(item) > kPointTolerance) {
      link = &item->next;
      continue;
    }
    *link = item->next;
    item->next = nullptr;
    freeItem(&item);
  }
}

}  // namespace

float designSize(EngineContext* workspace, int part) {
  if (!workspace) return 0.0f;
  Item* items = nullptr;
  if (part <= 0) {
    items = designOutlineItems(workspace, false);
  } else {
    setCurrentPart(workspace, part, 0);
    const bool wholeSet = workspace->activeParts.has_value() && partInActiveSet(workspace, part);
    items = designOutlineItems(workspace, !wholeSet);
    setCurrentPart(workspace, -1, 0);
  }
  engineStatus().statusCode.clear();
  dropTinyItems(&items);
  float size = 0.0f;
  if (items) {
    const BoundingBox box = pathListBox(items);
    if (!boxIsVoid(box)) size = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
  }
  freeItemList(&items);
  return size;
}

}  // namespace engine
