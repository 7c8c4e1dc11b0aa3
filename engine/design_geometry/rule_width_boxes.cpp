// The widths a part's lines take on paper beyond their geometry: a part box
// grown by the rules that cut wider than a line (V-notches, recompressing
// rules and bevels, each offset sideways by its width), and the redraw areas
// of the lines whose offset follows the board's caliper when the caliper
// changes. Declared with the part boxes (engine/layers/part_boxes.h), which
// call them below the walks and outlines they need.
//
// Items are walked as copies in the coordinates of the section the walk
// starts in: the root for the whole design, or each layer's "P<n>" section
// for part n; every yielded item is freed here.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/context/cursor.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/allowance_outlines.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/transform.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_boxes.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr float kWidthTolerance = kPointTolerance;
constexpr float kLeastArc = kPointTolerance;
constexpr int kFirstOwnLineType = 41;
constexpr int kLastOwnLineType = 79;
constexpr int kFirstBevelType = 267;
constexpr int kLastBevelType = 270;
constexpr int kCuttingAttr = 1;
constexpr int kLastBuiltinCode = 272;

using ItemVisitor = std::function<void(const Item&)>;

void walkSection(EngineContext* workspace, ItemTreeNode* section, const char* lineTypes, const ItemVisitor& visit) {
  ItemFilter filter;
  initRangeFilter(kCuttingClasses, lineTypes, &filter);
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kWidthTolerance, &filter, false, identityTransform(), true, &walk);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) visit(*item);
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&filter);
}

// The lines and curves of the design (n of 0 or less) or of part n's
// sections on every layer, through the filter of the cutting classes.
void walkPartItems(EngineContext* workspace, int n, const char* lineTypes, const ItemVisitor& visit) {
  if (!workspace->root) return;
  if (n <= 0) {
    walkSection(workspace, workspace->root, lineTypes, visit);
  } else {
    const std::string name = "P" + std::to_string(n);
    for (int k = 0; k <= layerCount(workspace); ++k) {
      ItemTreeNode* layer = findLayerWorkSection(workspace, k);
      ItemTreeNode* section = layer ? lookupSection(workspace, layer, name.c_str()) : nullptr;
      engineStatus().statusCode.clear();
      if (section) walkSection(workspace, section, lineTypes, visit);
    }
  }
  engineStatus().statusCode.clear();
}

BoundingBox itemBox(const Item& item) {
  BoundingBox box = emptyBox();
  if (item.kind == ItemKind::Line) segmentBox(static_cast<const LineItem&>(item).geometry, &box);
  else if (item.kind == ItemKind::Bezier) bezierBox(static_cast<const BezierItem&>(item), &box);
  return box;
}

float partCaliper(EngineContext* workspace, int n) {
  BoardRecord board;
  getBoardAllowances(workspace, n, &board);
  engineStatus().statusCode.clear();
  return board.caliper;
}

bool isOwnLineType(int code) { return code >= kFirstOwnLineType && code <= kLastOwnLineType; }
bool isBevelType(int code) { return code >= kFirstBevelType && code <= kLastBevelType; }

// A line type whose offset may follow the caliper: the workspace's own types
// and the built-in cutting types.
bool caliperDependentType(int code) {
  return isOwnLineType(code) || (code >= 0 && code <= kLastBuiltinCode && builtinLineTypeAttr(code) == kCuttingAttr);
}

// Touching counts: a straight line along an axis has a box without area.
bool boxesMeet(const BoundingBox& a, const BoundingBox& b) {
  return !isBoxEmpty(a) && !isBoxEmpty(b) && a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax &&
         b.ymin <= a.ymax;
}

bool isWideKind(LineTypeKind kind) { return kind == LineTypeKind::VNotch || kind == LineTypeKind::Recomp; }

// The widest rule the design can draw: its V-notch types and its bevels at
// the part's caliper.
float widestRule(EngineContext* workspace, float caliper) {
  float widest = 0.0f;
  loadLineTypeTable(workspace);
  engineStatus().statusCode.clear();
  for (const LineTypeEntry& entry : workspace->lineTypes)
    if (entry.kind == LineTypeKind::VNotch) widest = std::max(widest, std::fabs(entry.width));
  walkPartItems(workspace, 0, "267..270", [&](const Item& item) {
    widest = std::max(widest, std::fabs(lineTypeOffset(workspace, caliper, &item)));
  });
  return widest;
}

// A stored chain's box, from its items when the box was not kept.
BoundingBox chainBox(const StoredLoop& loop) {
  if (!isBoxEmpty(loop.box)) return loop.box;
  BoundingBox box = emptyBox();
  for (const Item* item = loop.items.get(); item; item = item->next) unionBox(itemBox(*item), &box);
  return box;
}

// The joined boxes of the outline chains that reach across the box's edge
// once grown by the width; empty when none does.
BoundingBox crossingChainsBox(EngineContext* workspace, const BoundingBox& box, float width) {
  if (workspace->loops.empty() && workspace->outlineState != 1) cacheAllowanceOutlines(workspace);
  engineStatus().statusCode.clear();
  BoundingBox joined = emptyBox();
  for (const StoredLoop& loop : workspace->loops) {
    const BoundingBox chain = chainBox(loop);
    if (isBoxEmpty(chain)) continue;
    BoundingBox grown;
    growBox(chain, width, &grown);
    const bool inside =
        chain.xmin >= box.xmin && chain.xmax <= box.xmax && chain.ymin >= box.ymin && chain.ymax <= box.ymax;
    if (boxesOverlap(grown, box) && !inside) unionBox(chain, &joined);
  }
  return joined;
}

// The sideways width an item's rule takes: its type's width for the wide
// kinds among the workspace's own types, the offset at the caliper for a
// bevel; 0 for every other item.
float itemRuleWidth(EngineContext* workspace, const Item& item, float caliper) {
  const int code = item.typeCode;
  if (isBevelType(code)) return lineTypeOffset(workspace, caliper, &item);
  if (!isOwnLineType(code) || item.kind != ItemKind::Line) return 0.0f;
  const LineTypeEntry* entry = findLineType(workspace, code);
  if (!entry || !isWideKind(entry->kind)) return 0.0f;
  const float atCaliper = workspace->partCount > 0 ? std::fabs(lineTypeOffset(workspace, caliper, &item)) : 0.0f;
  return std::max(std::fabs(entry->width), atCaliper);
}

// The box of the item moved sideways by the width; a curve, which has no
// offset copy here, grows by the width instead.
BoundingBox offsetItemBox(const Item& item, float width) {
  BoundingBox box = emptyBox();
  if (item.kind != ItemKind::Line) {
    growBox(itemBox(item), std::fabs(width), &box);
    return box;
  }
  LineItem* copy = offsetElement(static_cast<const LineItem&>(item), width, true, kLeastArc, nullptr, nullptr);
  if (!copy) return box;
  segmentBox(copy->geometry, &box);
  Item* dropped = copy;
  freeItem(&dropped);
  return box;
}

}  // namespace

void extendBoxForRuleWidths(EngineContext* workspace, EngineView* view, int n, BoundingBox* box) {
  (void)view;  // the walk covers every item; the view's filter only narrows what it shows
  if (!workspace || !box || isBoxEmpty(*box)) return;
  if (workspace->loops.empty() && workspace->bendOutlineValid) return;
  const float caliper = partCaliper(workspace, n);
  const float widest = widestRule(workspace, caliper);
  if (widest < kWidthTolerance) {
    workspace->bendOutlineValid = 1;
    return;
  }
  const BoundingBox reach = crossingChainsBox(workspace, *box, widest);
  if (isBoxEmpty(reach)) return;
  BoundingBox grown = *box;
  walkPartItems(workspace, n, nullptr, [&](const Item& item) {
    if (!boxesMeet(itemBox(item), reach)) return;
    const float width = itemRuleWidth(workspace, item, caliper);
    if (width == 0.0f) return;
    unionBox(offsetItemBox(item, width), &grown);
  });
  *box = grown;
}

bool addCaliperRedrawAreas(EngineContext* workspace, EngineView* view, int n, const BoardRecord& board) {
  if (!workspace || !view || !view->changeRegion) return false;
  if (workspace->partCount > 0 && n <= 0) return false;
  const float stored = partCaliper(workspace, n);
  if (std::fabs(stored - board.caliper) < kWidthTolerance) return false;
  const float caliper = std::max(stored, board.caliper);
  bool found = false;
  walkPartItems(workspace, n, nullptr, [&](const Item& item) {
    if (!caliperDependentType(item.typeCode)) return;
    const float offset = std::fabs(lineTypeOffset(workspace, caliper, &item));
    if (offset == 0.0f) return;
    found = true;
    BoundingBox area;
    growBox(itemBox(item), offset, &area);
    addRedrawBox(workspace, view, area);
  });
  return found;
}

}  // namespace engine
