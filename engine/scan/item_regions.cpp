/*
 * Works out two things from a chain of items: which area to repaint, and which part's lines lie
 * under them. The first turns items into widened boxes and stores them in the region, as one
 * merged box when there are many. The second runs one walk per item around that item, measures
 * lines against its midpoint and compares the part numbers read from their section paths, stopping
 * at the first disagreement.
 */
#include "engine/scan/item_regions.h"

#include <string>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/loops.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/redraw_regions.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr float kOnLine = 0.015f;
constexpr size_t kPathTextLimit = 255;

bool isUnboundedConstruction(const Item* item) {
  return item->kind == ItemKind::Con && static_cast<const ConItem*>(item)->form == 0;
}

BoundingBox widenedBox(const Item* item) {
  BoundingBox box;
  if (item->kind == ItemKind::Con) {
    SegmentGeom segment;
    conToSegment(*static_cast<const ConItem*>(item), &segment);
    segmentBox(segment, &box);
  } else {
    itemBox(item, &box);
  }
  growBox(box, kTol, &box);
  return box;
}

void pushFront(RedrawRegion* region, const BoundingBox& box) {
  RectNode* node = newRectNode();
  node->box = box;
  node->next = region->boxes;
  region->boxes = node;
}

}  // namespace

void addItemsToRedrawRegion(const Item* items, RedrawRegion* region) {
  if (!items || !region) return;
  int count = 0;
  for (const Item* i = items; i; i = i->next) {
    if (isUnboundedConstruction(i)) {
      // This pass runs before any box is added, so the list can be dropped and nothing needs
      // undoing; boxes already in the region are covered by the full redraw.
      region->fullRedraw = 1;
      freeRectList(&region->boxes);
      return;
    }
    ++count;
  }
  // 100 items still give separate boxes, 101 give one union.
  if (count > kMostSeparateRedrawItems) {
    BoundingBox all = widenedBox(items);
    for (const Item* i = items->next; i; i = i->next) unionBox(widenedBox(i), &all);
    pushFront(region, all);
    return;
  }
  for (const Item* i = items; i; i = i->next) addBoxToRectList(widenedBox(i), &region->boxes);
}

int partOfItems(EngineContext* workspace, const ItemFilter* filter, const Item* items, int* part) {
  *part = -1;
  if (!items || !workspace) return 0;
  bool found = false;
  bool differ = false;
  for (const Item* item = items; item && !differ; item = item->next) {
    Point2D middle;
    itemMidpoint(*item, middle);
    ItemWalk* walk = nullptr;
    startItemWalk(workspace->currentSection, item, kTol, filter, true, identityTransform(), true, &walk);
    while (walk && !differ) {
      Item* met = nextWalkItem(&walk);
      if (!met) break;
      if (isLineKind(met->kind)) {
        Point2D foot;
        float along = 0.0f, distance = 0.0f;
        nearestPointOnPath(*met, middle, foot, along, distance);
        if (distance < kOnLine) {
          std::string path;
          cursorPathText(walk->cursor, &path);
          if (path.size() > kPathTextLimit) path.resize(kPathTextLimit);
          const int n = partNumberOfPath(path);
          // found, not the value of *part, marks the first hit, because -1 is also the starting
          // value.
          if (!found) {
            *part = n;
            found = true;
          } else if (n != *part) {
            differ = true;
          }
        }
      }
      met->next = nullptr;
      freeItem(&met);
    }
    // A disagreement leaves the inner loop with the walk still running, so it has to be ended
    // here.
    endItemWalk(&walk);
  }
  if (differ) {
    *part = -1;
    return 1;
  }
  return 0;
}

}  // namespace engine
