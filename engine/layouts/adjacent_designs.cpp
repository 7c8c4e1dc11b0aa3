/*
 * Copies the lines of designs placed near an edited placement from the parent layout into the
 * design being edited, as a reference layer. refreshAdjacentDesigns finds the placement in the
 * layout's L1 section, measures it and widens its box to a window; collectLines then gathers the
 * neighbours' lines that meet the window. The copies are carried over by the inverse of the
 * placement's transform and inserted in the layer's U1 section. An existing layer is emptied and
 * refilled; addAdjacentLayer runs only when none has the name.
 */
#include "engine/layouts/adjacent_designs.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/filter_services.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/layer_filters.h"

namespace engine {

namespace {

constexpr float kLeastWindow = 10.0f;
constexpr float kWindowTolerance = kPointTolerance;
constexpr int16_t kOverlayLineType = 14;
constexpr int16_t kOverlaySectionNumber = 15000;  // 150.00
constexpr int kOverlayNumberLimit = 29900;
constexpr int16_t kAdjacentLayerClass = 5;
constexpr int16_t kTopItemNumber = 30001;

// The placement transform of a layout entry: the reference of an external
// entry, else of the external section at 2.00 inside it.
const Transform2D* placementOf(ItemTreeNode* entry) {
  if (!entry || !entry->record) return nullptr;
  // The result points into the layout's own record and is not a copy, so it must be used before
  // the layout changes.
  if (entry->record->ref) return &entry->record->ref->placement;
  ItemTreeNode* inner = findSectionNode(entry, 200);
  if (inner && inner->record && inner->record->ref) return &inner->record->ref->placement;
  return nullptr;
}

// Copies of the lines and arcs of generic type 1 of the section in the
// given item-number ranges, with the window (when given) met by each.
Item* collectLines(EngineContext* workspace, ItemTreeNode* section, RangeNode* ranges, const BoundingBox* window) {
  ItemFilter filter;
  makeGenTypeFilter(1, false, &filter);
  // The ranges go in front of the type condition in one filter, which then holds them; the callers
  // do not free them after the call.
  if (ranges) {
    ranges->nextCategory = filter.categories;
    filter.categories = ranges;
  }
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kWindowTolerance, &filter, true, identityTransform(), true, &walk);
  Item* kept = nullptr;
  while (Item* item = nextWalkItem(&walk)) {
    BoundingBox box;
    itemBox(item, &box);
    const bool meets = !window || (box.xmin <= window->xmax && box.xmax >= window->xmin &&
                                   box.ymin <= window->ymax && box.ymax >= window->ymin);
    // Each walked item belongs to this loop: it is either kept in the list or freed here.
    if (item->kind == ItemKind::Line && meets) appendItem(&kept, item);
    else freeItem(&item);
  }
  endItemWalk(&walk);
  resetItemFilter(&filter);
  engineStatus().statusCode.clear();
  return kept;
}

// The last layer whose name text is exactly the name; 0 when none.
int layerNamed(EngineContext* workspace, const std::string& name) {
  int found = 0;
  const int count = layerCount(workspace);
  for (int i = 1; i <= count; ++i)
    if (layerName(workspace, i) == name) found = i;
  return found;
}

// Adds the layer in front of the others; the view keeps showing what it
// showed and shows the new layer. 0 when it cannot be added.
int addAdjacentLayer(EngineContext* workspace, EngineView* view) {
  // What the view shows is recorded before the layer is made, so that the table stored at the end
  // can give the older layers the same state again.
  std::array<uint8_t, kLayerSlots> shown{};
  const int before = layerCount(workspace);
  for (int i = 0; i <= before; ++i) {
    const std::string name = i == 0 ? std::string("S") : "O" + std::to_string(i);
    shown[size_t(i)] = !view || filterSelectsSectionNamed(workspace, &view->filter, name.c_str()) ? 1 : 0;
  }
  std::string sectionName;
  const int made = layerForClassOrName(workspace, workspace->root, "-5", kAdjacentDesignsLayer, &sectionName);
  engineStatus().statusCode.clear();
  if (made == 0) return 0;
  int n = 0;
  if (parseLayerSectionName(sectionName.c_str(), &n) != 1 || n <= 0) return 0;
  if (ItemTreeNode* layer = findLayerSection(workspace, n); layer && layer->record)
    layer->record->sectionClass = kAdjacentLayerClass;
  bringLayerToFront(workspace, n);
  engineStatus().statusCode.clear();
  if (view) {
    LayerTable table;
    table.count = layerCount(workspace);
    for (int i = 0; i <= table.count && i < kLayerSlots; ++i) table.shown[size_t(i)] = i == n ? 1 : shown[size_t(i)];
    storeLayerTable(workspace, table, &view->filter, false);
  }
  return n;
}

}  // namespace

bool refreshAdjacentDesigns(EngineContext* design, EngineView* view) {
  // An editedPlacement of 0 means no placement is being edited; any other value is looked up as an
  // item number in the layout's L1 section.
  if (!design || design->editedPlacement == 0) return false;
  EngineContext* layout = design->parentWorkspace;
  if (!layout || layout == design || !layout->root) return false;
  const auto a = static_cast<int16_t>(design->editedPlacement);
  ItemTreeNode* s = lookupSection(layout, layout->root, "L1");
  engineStatus().statusCode.clear();
  if (!s) return false;
  ItemTreeNode* entry = findSectionNode(s, a);
  const Transform2D* placement = placementOf(entry);
  if (!placement) return false;

  // The placement's box from its lines, else its own box.
  BoundingBox box;
  // This measuring pass has the range a..a and no window, so it returns the placement's own lines
  // wherever they lie.
  Item* own = collectLines(layout, s, newCategoryRange(kCatItems, a, a), nullptr);
  itemListBox(own, &box);
  freeItemList(&own);
  if (boxIsVoid(box)) box = entry->box;

  const float f = 1.0f + design->adjacentMargin / 100.0f;
  const float gx = f * std::max(kLeastWindow, box.xmax - box.xmin);
  const float gy = f * std::max(kLeastWindow, box.ymax - box.ymin);
  // Each side is measured from the opposite edge, so both sides grow alike. For x 0..100 and a
  // margin of 10, f is 1.1 and gx 110, giving -10..110; for x 0..4 and no margin, gx is 10, giving
  // -6..10. The tolerance then widens each side a little more.
  BoundingBox window{box.xmax - gx - kWindowTolerance, box.xmin + gx + kWindowTolerance,
                     box.ymax - gy - kWindowTolerance, box.ymin + gy + kWindowTolerance};
  // The numbers right beside the placement's are left out too: for a = 500 the ranges are 0..498
  // and 502..30001.
  RangeNode* ranges = newCategoryRange(kCatItems, 0, int16_t(a - 2));
  appendToRangeChain(&ranges, newCategoryRange(kCatItems, int16_t(a + 2), kTopItemNumber));
  ItemListPtr kept{collectLines(layout, s, ranges, &window)};

  // Into the design's own coordinates, as reference lines.
  for (Item* item = kept.get(); item; item = item->next) {
    item->typeCode = kOverlayLineType;
    item->subtype = 0;
  }
  // The placement's transform takes the design to the layout, so its inverse brings layout lines
  // back into the design.
  Transform2D inverse;
  invertTransform(*placement, inverse);
  transformItemList(inverse, kept.get());

  ItemTreeNode* layer = nullptr;
  if (const int n = layerNamed(design, kAdjacentDesignsLayer); n > 0) {
    layer = findLayerSection(design, n);
    if (layer) {
      // The old lines go first, else each refresh would add to them.
      clearItemNode(layer);
      refreshNodePath(layer);
    }
  } else if (const int made = addAdjacentLayer(design, view); made > 0) {
    layer = findLayerSection(design, made);
  }
  engineStatus().statusCode.clear();
  // Without a layer the copies are freed with kept, and the result is still true: false is left
  // for a missing layout or placement.
  if (!layer) return true;
  ItemTreeNode* section = defineSection(newNamedSectionNode("U1"), "U1", kOverlaySectionNumber, layer);
  if (kept && !insertNumberedItems(design, std::move(kept), section, kOverlayNumberLimit))
    engineStatus().statusCode.clear();
  return true;
}

}  // namespace engine
