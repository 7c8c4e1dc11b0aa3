/*
 * Turns the section's items by minus the angle so that hatch lines become level rows, finds the
 * loops, and cuts copies of the rows against each loop. The pieces kept are turned back by the
 * same angle and inserted into the target. The section is consumed early, so it is gone even when
 * no hatch results. The loop list is owned here and has to be freed on each way out after the
 * search.
 */
#include "engine/kernel/hatching.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kSmallestSpacing = 0.015f;
// The entry test already refuses spacings between -0.015 and 0.015, so in practice the negative
// ones fall under this limit and draw a single line.
constexpr float kRepeatSpacing = kPointTolerance;
constexpr float kCutTolerance = 0.02f;
constexpr int kNarrowLimit = 15000;
constexpr int kWideLimit = 30000;

// Turns about the origin at scale 1, so that the turn by -angle and the later one by angle cancel
// out.
Transform2D rotation(float angle) {
  Transform2D t;
  rotationAboutPoint(angle, 1.0f, Point2D{0.0f, 0.0f}, t);
  return t;
}

// An item that is not a line passes on its line type alone; pointage and marker stay 0.
HatchStyle styleOf(const Item* item) {
  HatchStyle style;
  style.lineType = item->typeCode;
  if (const LineItem* line = asLine(item)) {
    style.pointage = line->pointage;
    style.marker = line->marker;
  }
  return style;
}

// Horizontal lines from ymin + |spacing| upwards while below ymax,
// alternating in direction; one line for a spacing of 0.005 or less.
Item* hatchLines(const BoundingBox& box, float spacing, const HatchStyle& style) {
  Item* lines = nullptr;
  Item* tail = nullptr;
  const double step = std::fabs(spacing);
  bool forward = true;
  // A line reaching the top within the point tolerance lies on the top
  // edge: turning the items leaves rounding noise there.
  const double top = double(box.ymax) - kPointTolerance;
  for (int k = 1;; ++k) {
    // Each height is worked out from ymin, so rounding does not add up over many rows. For a box
    // from 0 to 10, spacing 4 gives rows at 4 and 8; spacing 5 gives only 5, because 10 reaches
    // the top edge.
    const auto y = static_cast<float>(box.ymin + k * step);
    if (y >= top) break;
    const Point2D left{box.xmin, y};
    const Point2D right{box.xmax, y};
    LineItem* line = forward ? makeLine(left, right) : makeLine(right, left);
    line->typeCode = style.lineType;
    line->pointage = style.pointage;
    line->marker = style.marker;
    appendWithTail(line, &lines, &tail);
    forward = !forward;
    if (spacing <= kRepeatSpacing) break;
  }
  return lines;
}

}  // namespace

void hatchSectionRegions(EngineContext* workspace, float spacing, float angle, float gap, ItemTreeNode** section,
                         ItemTreeNode* target, bool wideNumbering, bool copyStyle, const HatchStyle& given) {
  if (std::fabs(spacing) < kSmallestSpacing || !section || !*section) return;
  Item* items = nullptr;
  collectItemNodes(*section, &items);
  releaseItemTree(section);
  if (!items) return;
  // The style has to be read now, since the items are handed to the loop search and freed after
  // it.
  const HatchStyle style = copyStyle ? styleOf(items) : given;

  // Turned so that the hatch lines run along x.
  transformItemList(rotation(-angle), items);
  BoundingBox box;
  itemListBox(items, &box);

  LoopSearch search;
  findLoops(0, gap, &items, &search);
  freeItemList(&items);
  freeItemList(&search.gapLines);
  mergeFollowingLoops(search.loops);

  // More lines than the target has numbers for could never be inserted:
  // refused before any is made, however fine the spacing.
  const int limit = wideNumbering ? kWideLimit : kNarrowLimit;
  // A height of 300 at spacing 0.015 needs 20000 rows: too many for the narrow limit of 15000,
  // allowed under the wide one. A negative spacing skips the test because it makes one row.
  if (spacing > kRepeatSpacing && (double(box.ymax) - box.ymin) / spacing > limit) {
    freeLoopList(&search.loops);
    engineStatus().statusCode.set(status::UILSPA);
    return;
  }
  ItemListPtr hatch{hatchLines(box, spacing, style)};
  // The binary search below relies on this order, which holds because hatchLines appends rows from
  // the bottom up.
  std::vector<const Item*> rows;  // in rising height
  for (const Item* line = hatch.get(); line; line = line->next) rows.push_back(line);
  auto heightOf = [](const Item* line) { return asLine(line)->geometry.start.y; };
  ItemListPtr result;
  for (Loop* loop = search.loops; loop; loop = loop->next) {
    // Only the lines across the loop's height can fall inside it.
    BoundingBox own;
    itemListBox(loop->items, &own);
    Item* pieces = nullptr;
    Item* tail = nullptr;
    // With rows at 4, 8 and 12 and a loop from 5 to 9, the search starts at row 8 and stops before
    // 12. The tolerance keeps rows lying just on the loop's edge.
    auto row = std::lower_bound(rows.begin(), rows.end(), own.ymin - kCutTolerance,
                                [&](const Item* line, float y) { return heightOf(line) < y; });
    for (; row != rows.end() && heightOf(*row) <= own.ymax + kCutTolerance; ++row) {
      // Cutting works on copies because one row may cross several loops.
      Item* copy = copyItem(*row);
      copy->next = nullptr;
      appendWithTail(copy, &pieces, &tail);
    }
    splitListByRegionSection(loop->items, true, false, 0, false, kCutTolerance, &pieces);
    appendItemChain(pieces, result.head());
  }
  hatch.reset();
  freeLoopList(&search.loops);
  // Without a target the pieces are simply freed by their owner.
  if (!result || !target) return;
  transformItemList(rotation(angle), result.get());
  // Ownership of the pieces passes on here, and the view's next number is moved only after the
  // insertion.
  insertNumberedItems(workspace, std::move(result), target, limit);
  advanceViewItemNumber(target);
}

void hatchSectionRegionsDefault(EngineContext* workspace, float spacing, float angle, float gap,
                                ItemTreeNode** section, ItemTreeNode* target, bool copyStyle,
                                const HatchStyle& style) {
  hatchSectionRegions(workspace, spacing, angle, gap, section, target, false, copyStyle, style);
}

}  // namespace engine
