// The layer group path of a new item and boxes grown to whole panels.
#include "engine/geometry_commands/layer_group_path.h"

#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/base/vectors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/panel_finder.h"
#include "engine/geometry_commands/panel_outlines.h"
#include "engine/kernel/loop_storage.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/boxes.h"
#include "engine/context/cursor.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

bool newItemGroupOnLayer(EngineContext* workspace, int layer, int16_t* itemNumber, std::string* path) {
  if (!workspace || !workspace->root || layer < 0) return false;
  std::string layerPath;
  char number[16];
  std::snprintf(number, sizeof number, "%d", layer);
  if (findOrMakeOverlayLayer(workspace, workspace->root, number, number, &layerPath) == 0) return false;
  SectionCursor cursor;
  // Both lookups below report into this local word, and path and itemNumber are written only after
  // each has left it blank.
  platform::StatusWord status;
  resolveSectionPathTo(layerPath.c_str(), static_cast<int>(layerPath.size()), workspace->currentSection, &cursor,
                       &status);
  if (!status.isBlank() || !cursor.section) return false;
  GroupChoice choice;
  if (!chooseGroupForNewItemStatus(cursor, false, &choice, &status) || !status.isBlank()) return false;
  char group[24];
  std::snprintf(group, sizeof group, ":%c%d", choice.letter, choice.groupNumber);
  *path = layerPath + group;
  *itemNumber = choice.itemNumber;
  return true;
}

int cachePanelLoops(EngineContext* workspace) {
  if (!workspace) return 0;
  // The old loops go first, so a later return of 0 leaves no panels from an earlier state of the
  // design.
  workspace->panelLoops.clear();
  if (!workspace->root) return 0;
  ItemFilter filter;
  initViewRangeFilter(kDefaultClasses, nullptr, &filter);
  ItemTreeNode* tree = buildPanelBoundaryTree(workspace, &filter, 0, true);
  resetItemFilter(&filter);
  engineStatus().statusCode.clear();
  if (!tree) return 0;
  // Each panel is traced from a point beside the middle of each of its
  // boundary items, on both sides; a panel met again is kept once.
  Item* items = nullptr;
  Item* tail = nullptr;
  collectPathItemCopies(tree, &items, &tail);
  constexpr float kBeside = 1.5f;
  for (const Item* it = items; it; it = it->next) {
    Point2D s, e;
    // Items whose ends are 3.0 or less apart are skipped, since the trace points lie 1.5 off the
    // middle; closed items, whose ends meet, drop out here too.
    if (!itemEndPoints(it, &s, &e) || preciseDistance(s, e) <= 2.0f * kBeside) continue;
    Point2D middle = (s + e) * 0.5f;
    float along = 0.0f, distance = 0.0f;
    // The middle of the chord is off the curve for an arc, so it is moved to the nearest point of
    // the item before the step to either side.
    nearestPointOnItem(middle, *it, &middle, &along, &distance);
    // An item from (0,0) to (10,0) has its middle at (5,0) and is traced from (5,1.5) and
    // (5,-1.5), whichever way perpendicular turns.
    const Point2D side = perpendicular(normalized(e - s, 0.0f)) * kBeside;
    for (const Point2D at : {middle + side, middle - side}) {
      ItemListPtr loop(tracePanelInTree(workspace, tree, at));
      engineStatus().statusCode.clear();
      // A failed trace and a loop without positive signed area are both passed over.
      if (!loop || listSignedArea(loop.get()) <= 0.0) continue;
      BoundingBox box;
      itemListBox(loop.get(), &box);
      bool known = false;
      // The box alone identifies a panel: loops whose boxes agree within the tolerance count as
      // one, since a panel is reached from several of its boundary items.
      for (const StoredLoop& held : workspace->panelLoops)
        known = known || boxesEqualWithin(held.box, box, kPointTolerance);
      if (known) continue;
      StoredLoop stored;
      stored.items = std::move(loop);
      stored.box = box;
      stored.loopClass = 1;
      workspace->panelLoops.push_back(std::move(stored));
    }
  }
  freeItemList(&items);
  freeItemTree(&tree);
  return static_cast<int>(workspace->panelLoops.size());
}

bool growBoxToPanels(EngineContext* workspace, BoundingBox* box) {
  if (!workspace || !box) return false;
  if (workspace->panelLoops.empty()) cachePanelLoops(workspace);
  if (workspace->panelLoops.empty()) return false;
  BoundingBox probe;
  // The probe serves the overlap test only; the union starts from the caller's box, so the
  // tolerance itself does not widen the result.
  growBox(*box, kPointTolerance, &probe);
  BoundingBox grown = *box;
  bool overlapped = false;
  for (const StoredLoop& loop : workspace->panelLoops) {
    // The test uses the fixed probe, not the growing box, so growth does not spread from panel to
    // panel: 0..4 beside panels 3..10 and 10..20 becomes 0..10.
    if (!boxesOverlap(probe, loop.box)) continue;
    overlapped = true;
    unionBox(loop.box, &grown);
  }
  if (!overlapped) return false;
  const bool grew = grown.xmin < box->xmin || grown.xmax > box->xmax || grown.ymin < box->ymin ||
                    grown.ymax > box->ymax;
  *box = grown;
  return grew;
}

}  // namespace engine
