// Closing lines of a part outline.
#include "engine/design_geometry/outline_closing_lines.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/outline_items.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/drawing/line_types.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
// A cut item whose midpoint is no farther than this from the loop counts as part of the loop
// itself and not as a separate cut beside it.
constexpr float kLoopClearance = 0.02f;
constexpr int16_t kNoBaseType = 32767;  // an entry without a base type
constexpr const char* kClosingGenTypes = "1..9,13,15,16,223..224,251..256,261,267..270";

// Callers pass t as a share of the item's length, from 0 at its start to 1 at its end.
Point2D unitTangentAt(const Item& item, float t) {
  const float a = pathTangentAngle(item, t);
  return {std::cos(a), std::sin(a)};
}

void checkTreeItself(ItemTreeNode* tree) {
  if (tree) checkOverlapCrossing(tree, tree, kTolerance);
}

// The tree's items, linked in order; the tree keeps them.
Item* treeItems(ItemTreeNode* tree) {
  Item* items = nullptr;
  if (tree) collectItemNodes(tree, &items);
  return items;
}

// The gap lines that would close the loops of a tree's items; the tree is
// released.
Item* gapLinesOfTree(ItemTreeNode** tree, float gap) {
  Item* list = treeItems(*tree);
  releaseItemTree(tree);
  LoopSearch search;
  findLoops(4, gap, &list, &search);
  freeLoopList(&search.loops);
  freeItemList(&list);
  return search.gapLines;
}

BoundingBox treeBox(ItemTreeNode* tree) {
  BoundingBox box;
  itemListBox(treeItems(tree), &box);
  return box;
}

// The margin widens the test on all four sides, so boxes that merely touch also meet. With a
// margin of 0.02, a box ending at x = 10 meets one starting at x = 10.01.
bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float margin) {
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

// The effective line type of an item: user types through their entry.
int16_t effectiveType(EngineContext* workspace, const Item& item) {
  if (item.typeCode >= 41 && item.typeCode <= 79) {
    const LineTypeEntry* e = findLineType(workspace, item.typeCode);
    // A user type without an entry, or whose entry has no base type, counts as type 1 and so takes
    // part in the bridging as a cut item.
    return e && e->baseType != kNoBaseType ? e->baseType : int16_t(1);
  }
  return baseLineType(item.typeCode);
}

// The sideways allowance of an item for the caliper: bevel types and grooves
// by the caliper, other user types by their width, else 0.
float allowanceOf(EngineContext* workspace, const Item& item, float caliper) {
  const int16_t t = item.typeCode;
  if (t >= 267 && t <= 270) return lineTypeOffset(workspace, caliper, &item);
  if (t >= 41 && t <= 79) {
    const LineTypeEntry* e = findLineType(workspace, t);
    // Such an item still counts as type 1 in effectiveType, so it is used for bridging but stays
    // where it is.
    if (!e) return 0.0f;
    if (e->kind == LineTypeKind::VNotch) return lineTypeOffset(workspace, caliper, &item);
    return e->width;
  }
  return 0.0f;
}

// A negative part number reads the allowances of part 0.
float caliperOf(EngineContext* workspace, int part) {
  BoardRecord board;
  getBoardAllowances(workspace, std::max(part, 0), &board);
  return board.caliper;
}

// Distance along the loop's items to the point nearest p, and that distance.
float alongLoop(const Item* loop, Point2D p, float* distance, const Item** nearest) {
  float bestAlong = 0.0f;
  const float best = nearestPointOnList(loop, p, nullptr, &bestAlong, nearest);
  if (distance) *distance = best;
  return bestAlong;
}

// Each line and arc of the list (consumed) moved to the right of travel by
// the offset, on its own; the pieces keep their marks.
Item* offsetPieces(Item* pieces, float offset) {
  Item* out = nullptr;
  for (Item* piece = pieces; piece; piece = piece->next) {
    const LineItem* line = asLine(piece);
    if (!line) continue;
    // A piece that offsetElement gives nothing for is left out, as is one that asLine does not
    // accept, so the result can have fewer pieces than the input or be null.
    if (LineItem* moved = offsetElement(*line, offset, false, kTolerance, nullptr, nullptr)) appendItem(&out, moved);
  }
  freeItemList(&pieces);
  return out;
}

}  // namespace

// Tells whether a cut line that is not on the loop passes close to the gap between a's end and b's
// start, in which case allowanceBridgeLines leaves the gap open. It can only be true when a or b
// has a user type with an entry and an allowance of at least the tolerance.
bool cutLineNearGrooveGap(EngineContext* workspace, const Item& a, const Item& b, const Item* loopItems,
                          ItemTreeNode* tree) {
  const float caliper = caliperOf(workspace, 0);
  float w = 0.0f;
  for (const Item* item : {&a, &b}) {
    if (item->typeCode < 41 || item->typeCode > 79 || !findLineType(workspace, item->typeCode)) continue;
    // Allowances can be negative, so the larger size of the two counts, whatever its side.
    w = std::max(w, std::fabs(allowanceOf(workspace, *item, caliper)));
  }
  if (w < kTolerance) return false;
  const Point2D e = pathEnd(a);
  const Point2D s = pathStart(b);
  const Point2D m = midPoint(e, s);
  // The search radius follows the gap but is held back for wide grooves. For w = 2 and a gap of
  // 1.5, min(1.5, 0.84) + 0.2 + 0.05 gives 1.09; for a gap of 0.5 it is 0.75.
  const float radius = std::min(hypotLength(e - s), 0.42f * w) + 0.1f * w + 0.05f;
  for (const Item* item = treeItems(tree); item; item = item->next) {
    if (!isPathItem(item)) continue;
    bool cuts = item->typeCode == 1;
    if (item->typeCode >= 41 && item->typeCode <= 79) {
      const LineTypeEntry* entry = findLineType(workspace, item->typeCode);
      cuts = entry && (entry->kind == LineTypeKind::VNotch || entry->baseType == 1);
    }
    if (!cuts) continue;
    Point2D foot;
    float along = 0.0f, d = 0.0f;
    nearestPointOnPath(*item, m, foot, along, d);
    if (d > radius) continue;
    Point2D mid;
    itemMidpoint(*item, mid);
    // Starts out huge, so it only drops to a real distance once the loop has been searched. Cut
    // lines on the loop are the items being bridged and must not block their own bridge.
    float fromLoop = 1e30f;
    alongLoop(loopItems, mid, &fromLoop, nullptr);
    if (fromLoop > kLoopClearance) return true;
  }
  return false;
}

// For each stored loop that meets the tree's box, copies the tree's cut items lying on it, puts
// them in loop order, moves them by their allowances and joins neighbours that no longer meet with
// type 1 lines. The tree's own items are only read; the work is done on copies, which are freed
// loop by loop.
Item* allowanceBridgeLines(EngineContext* workspace, int n, ItemTreeNode* tree, float gap) {
  if (!workspace || !tree) return nullptr;
  Item* result = nullptr;
  const BoundingBox box = treeBox(tree);
  bool caliperRead = false;
  float caliper = 0.0f;
  for (const StoredLoop& loop : workspace->bendLoops) {
    if (loop.loopClass <= 0 || !loop.items || !boxesMeet(loop.box, box, kTolerance)) continue;
    // 1. The tree's cut items on the loop, turned to run with it.
    std::vector<std::pair<float, Item*>> onLoop;
    for (const Item* item = treeItems(tree); item; item = item->next) {
      if (!isPathItem(item) || effectiveType(workspace, *item) != 1) continue;
      Point2D mid;
      itemMidpoint(*item, mid);
      // This cheap box test comes first because alongLoop has to search the whole loop for each
      // item that passes.
      if (mid.x < loop.box.xmin - kTolerance || mid.x > loop.box.xmax + kTolerance ||
          mid.y < loop.box.ymin - kTolerance || mid.y > loop.box.ymax + kTolerance)
        continue;
      float d = 0.0f;
      const Item* nearest = nullptr;
      const float along = alongLoop(loop.items.get(), mid, &d, &nearest);
      if (!nearest || d > kTolerance) continue;
      Item* copy = copyItem(item);
      copy->next = nullptr;
      Point2D foot;
      float at = 0.0f, dd = 0.0f;
      nearestPointOnPath(*item, mid, foot, at, dd);
      const float length = itemLength(item);
      // Both tangents are taken at the foot of the same midpoint, so they compare direction at one
      // place even on curves. Tangents (1, 0) and (-1, 0) give a dot product of -1, and the item
      // is marked as running against the loop. An item without length uses its middle, avoiding a
      // division by zero.
      const Point2D t1 = unitTangentAt(*item, length > 0.0f ? at / length : 0.5f);
      nearestPointOnPath(*nearest, mid, foot, at, dd);
      const float nearestLength = itemLength(nearest);
      const Point2D t2 = unitTangentAt(*nearest, nearestLength > 0.0f ? at / nearestLength : 0.5f);
      const bool against = dot(t1, t2) < 0.0f;
      // Beziers are split up before the marking, since one copy may become a chain and every line
      // piece of it needs the mark.
      approximateBeziers(workspace, &copy);
      for (Item* piece = copy; piece; piece = piece->next) {
        if (LineItem* line = asLine(piece)) line->marker = against ? 1 : 0;
      }
      onLoop.push_back({along, copy});
    }
    // 2. In order along the loop, moved by their allowances and turned.
    std::stable_sort(onLoop.begin(), onLoop.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Item* ordered = nullptr;
    for (auto& [along, copy] : onLoop) {
      Item* pieces = copy;
      // The board record is read at most once per call, and not at all when no item lies on a
      // loop.
      if (!caliperRead) {
        caliper = caliperOf(workspace, n);
        caliperRead = true;
      }
      const float offset = allowanceOf(workspace, *pieces, caliper);
      // The mark and the allowance are read before offsetPieces, which frees the pieces it is
      // given.
      const bool reversed = asLine(pieces) && asLine(pieces)->marker == 1;
      // The offset goes to the right of the item's own travel, so it has to come before the
      // reversal; turning the pieces first would move them to the other side.
      if (std::fabs(offset) > kTolerance) pieces = offsetPieces(pieces, offset);
      if (reversed) reverseItemList(&pieces);
      appendItemChain(pieces, &ordered);
    }
    // 3. Bridges over the gaps between consecutive items.
    std::vector<Item*> items;
    for (Item* item = ordered; item; item = item->next) items.push_back(item);
    // The index wraps because the loop is closed: three items at 5, 40 and 90 along it are tested
    // as 5 to 40, 40 to 90 and 90 back to 5. A single item gets no bridge to itself.
    for (size_t i = 0; items.size() > 1 && i < items.size(); ++i) {
      const Item& a = *items[i];
      const Item& b = *items[(i + 1) % items.size()];
      const Point2D e = pathEnd(a);
      const Point2D s = pathStart(b);
      // Gaps shorter than the given limit get no bridge, nor do neighbours that already meet or
      // cross after being moved.
      if (hypotLength(e - s) < gap) continue;
      CurveHit hits[kMaxPairHits];
      if (intersectPathItems(a, b, kTolerance, hits) > 0) continue;
      if (cutLineNearGrooveGap(workspace, a, b, loop.items.get(), tree)) continue;
      LineItem* bridge = makeLine(e, s);
      bridge->typeCode = 1;
      appendItem(&result, bridge);
    }
    // The items vector only points into this chain, so the chain must live until all bridges of
    // the loop are made.
    freeItemList(&ordered);
  }
  return result;
}

// Collects path items, cleans them as a tree, and gathers the bridges and gap lines that would
// close their outline. With n of 0 or less it walks the whole workspace through a filter; with a
// positive n it walks the given section, and the caller's filter has no effect. Returns null when
// there is nothing to close.
Item* partOutlineClosingLines(EngineContext* workspace, ItemTreeNode* section, int unused, int n,
                              const ItemFilter* filter, float gap, bool restrictToActivePart,
                              bool retryWholeWorkspace) {
  (void)unused;
  if (!workspace || !workspace->root) return nullptr;
  // 1. The items to close.
  Item* items = nullptr;
  ItemFilter walkFilter;
  if (filter) {
    copyItemFilter(filter, &walkFilter);
  } else {
    initItemFilter(&walkFilter);
  }
  if (n <= 0) {
    // The class and type categories are replaced by the cutting ones on the local copy, while
    // other categories of the caller's filter stay in force.
    removeFilterCategory(&walkFilter, kCatClasses);
    removeFilterCategory(&walkFilter, kCatGenTypes);
    appendFilterCategory(&walkFilter, parseRangeList(kCuttingClasses, kCatClasses));
    appendFilterCategory(&walkFilter, parseRangeList(kClosingGenTypes, kCatGenTypes));
    walkFilter.classMode = 2;
  }
  // A null section with a positive n skips the walk, which leaves no items and no tree; the steps
  // below accept that.
  ItemTreeNode* start = n <= 0 ? workspace->root : section;
  if (start) {
    SectionCursor cursor;
    setSectionCursor(workspace, start, &cursor);
    ItemWalk* walk = nullptr;
    startItemWalk(cursor, nullptr, kTolerance, n <= 0 ? &walkFilter : nullptr, false, identityTransform(), true,
                  &walk);
    // The walk is narrowed to the current part only when the workspace has parts and one of them
    // is current; otherwise all parts are walked.
    if (walk && n <= 0 && restrictToActivePart && workspace->partCount > 0 && getCurrentPart(workspace) > 0)
      setWalkPart(getCurrentPart(workspace), walk, false);
    // nextWalkItem gets the address of the walk and may clear it, so the pointer is tested on each
    // turn and again before endItemWalk.
    while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
      // Each item is handed over to this loop, which must either link it into the list or free it;
      // the link is cleared so that only this one item is appended.
      item->next = nullptr;
      if (isPathItem(item))
        appendItem(&items, item);
      else
        freeItem(&item);
    }
    if (walk) endItemWalk(&walk);
  }
  resetItemFilter(&walkFilter);
  ItemTreeNode* tree = nullptr;
  if (items) buildItemTreeIn(workspace, &items, 0, &tree);

  // 2. Overlaps and crossings cleaned.
  checkTreeItself(tree);
  // 3. The allowance bridges.
  Item* bridges = workspace->bendLoops.empty() ? nullptr : allowanceBridgeLines(workspace, n, tree, gap);
  // 4. The gap lines of the items.
  Item* closing = nullptr;
  if (tree) {
    // This releases the tree, so the allowance bridges, which read it, have to be made before.
    closing = gapLinesOfTree(&tree, gap);
  }
  // 5. Or those of the workspace's outline items.
  if (retryWholeWorkspace || !closing) {
    freeItemList(&closing);
    // Without this flag an empty result stays empty here, and only the bridges can still add
    // lines.
    if (retryWholeWorkspace) {
      ItemTreeNode* outline = collectOutlineItems(workspace, false, restrictToActivePart, std::max(n, 0));
      if (outline) {
        checkTreeItself(outline);
        closing = gapLinesOfTree(&outline, gap);
      }
    }
  }
  // 6. With the bridges, without zero-length lines, checked once more.
  appendItemChain(bridges, &closing);
  dropZeroLengthLines(&closing);
  if (!closing) return nullptr;
  ItemTreeNode* result = nullptr;
  // Bridges and gap lines come from separate searches and may cover each other, so they are put in
  // one tree and checked together.
  buildItemTreeIn(workspace, &closing, 0, &result);
  checkTreeItself(result);
  Item* out = treeItems(result);
  releaseItemTree(&result);
  return out;
}

}  // namespace engine
