// The size of a design from the box of its outline items.
#include "engine/layouts/design_size.h"

#include <algorithm>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/layouts/design_extents.h"

namespace engine {
namespace {

// Takes the items no longer than 0.005 out of the list.
void dropTinyItems(Item** list) {
  // link is the address of the pointer that leads to the current item, so the head of the list is
  // removed in the same way as an inner item. Items that are not paths go as well, whatever their
  // length. The next pointer is cleared before freeItem, so just this item is given up.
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
    // The part has to be current before the outline is collected, because designOutlineItems asks
    // for the current part. For a part in the active set the limit to one part is lifted.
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
    // The box is taken after the tiny items are gone, so stray points cannot enlarge the size. A
    // void box leaves the size at 0.
    if (!boxIsVoid(box)) size = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
  }
  freeItemList(&items);
  return size;
}

float designExtentKind13(EngineContext* workspace) {
  if (!workspace) return 0.0f;
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  return designSize(workspace, 0) / unit;
}

float designSizeFactor(EngineContext* workspace, int part, float value) {
  if (!workspace) return 0.0f;
  // The whole-design size comes in user units and is multiplied back into internal ones, so both
  // branches compare alike. A value of 10 against a size of 254 gives 10 x 0.254 / 254 = 0.01.
  const float size = part <= 0 ? designExtentKind13(workspace) * workspace->unitFactor : designSize(workspace, part);
  return size > 0.0f ? value * 0.254f / size : 0.0f;
}

bool layoutSectionBox(EngineContext* workspace, int part, BoundingBox* box) {
  *box = emptyBox();
  ItemTreeNode* section = workspace ? findPartSection(workspace, part) : nullptr;
  ItemTreeNode* layout = section ? lookupSection(workspace, section, "LAYOUT") : nullptr;
  // A failed lookup is reported through the return value, so the status it may have set is
  // cleared.
  engineStatus().statusCode.clear();
  if (!layout) return false;
  *box = layout->box;
  return box->xmax >= box->xmin;
}

int layoutMasterPart(EngineContext* workspace, int layout) {
  if (!workspace || layout < 0) return 0;
  if (layout > 0) return findMasterPart(workspace, layout);
  const int current = getCurrentPart(workspace);
  return current > 0 ? getPartMaster(workspace, current) : 0;
}

int layoutPartAt(EngineContext* workspace, int layout, int index) {
  if (!workspace) return 0;
  if (index == 0) return getCurrentPart(workspace);
  if (index < 0) return 0;
  const int master = layoutMasterPart(workspace, layout);
  if (master <= 0) return 0;
  const std::vector<int> sheets = listMasterSheets(workspace, master);
  // Sheets are counted from 1: index 1 reads the first entry, and index 3 of a layout with two
  // sheets gives 0.
  return static_cast<size_t>(index) <= sheets.size() ? sheets[static_cast<size_t>(index - 1)] : 0;
}

}  // namespace engine
