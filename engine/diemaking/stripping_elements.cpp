// Outlines of the upper stripping board's elements.
#include "engine/diemaking/stripping_elements.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/diemaking/resequence_stage.h"
#include "engine/diemaking/stripping_board_tree.h"
#include "engine/diemaking/stripping_boards.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/tool_sorting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_items.h"
#include "engine/geometry/segment_parts.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_queries.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"

namespace engine {
namespace {

constexpr float kBoardPointTolerance = kPointTolerance;
constexpr float kRuleChainTolerance = 0.12f;
constexpr float kSlotOverlapTolerance = kPointTolerance;
constexpr float kPusherSlot = 0.3556f;
constexpr float kPointWidth = 0.3556f;        // rule thickness per point of pointage
constexpr float kPointageThinRule = 0.5334f;  // pointage 255 (1.5 points)
constexpr float kReach = 0.01f;

void appendList(Item* list, Item** head) {
  if (list) appendItemChain(list, head);
}

// Pointage 2 gives 0.7112. An item without a pointage word gives 0, which leaves the caller's
// minimum thickness to decide.
float ruleThickness(const Item& rule) {
  const int16_t* pointage = leadWord(const_cast<Item*>(&rule));
  if (!pointage) return 0.0f;
  return *pointage == 255 ? kPointageThinRule : static_cast<float>(*pointage) * kPointWidth;
}

// Modifier lines of a type are put in sequence and closed when their ends
// differ.
void closeModifierLines(int16_t lineType, Item** list) {
  // The lines are taken out of the list first, so that sequencing and closing see this type alone;
  // they are appended again at the end.
  Item* lines = extractLinesOfType(lineType, list);
  if (!lines) return;
  resequenceItems(0, currentUnitScale(), &lines);
  if (lines) {
    Item* last = nullptr;
    lastItem(lines, &last);
    const Point2D first = curveItemStart(*lines);
    const Point2D end = curveItemEnd(*last);
    if (pointDistance(first, end) > kBoardPointTolerance) {
      LineItem* closing = appendLineItem(lineType, end, first, &lines);
      // The closing line takes over the pointage of the first line, since a fresh line has no
      // value from its neighbours.
      if (const LineItem* model = asLine(lines)) closing->pointage = model->pointage;
    }
  }
  appendList(lines, list);
}

// Closes the small gaps between consecutive block lines when none of them
// is long and together they are a small part of the outline.
void bridgeBlockGaps(Item* list) {
  // All or nothing: the first pass measures, the second changes the list. With a total of 100 a
  // gap may be at most 15 and the sum at most 40, so gaps of 10 and 12 are both bridged, while one
  // gap of 16 leaves the list as it is. The gap from the last item back to the first is not looked
  // at.
  const float total = itemListLength(list);
  const float longGap = std::min(42.0f, 0.15f * total);
  int gaps = 0;
  int longGaps = 0;
  float sum = 0.0f;
  auto blockPair = [](const Item* a) {
    return a->next && isLineKind(a->kind) && isLineKind(a->next->kind) && a->typeCode == kBlockLineType &&
           a->next->typeCode == kBlockLineType;
  };
  for (Item* a = list; a; a = a->next) {
    if (!blockPair(a)) continue;
    const float gap = pointDistance(curveItemEnd(*a), curveItemStart(*a->next));
    if (gap <= kReach) continue;
    ++gaps;
    if (gap > longGap) ++longGaps;
    sum += gap;
  }
  if (gaps == 0 || longGaps > 0 || sum > 0.4f * total) return;
  for (Item* a = list; a; a = a->next) {
    if (!blockPair(a)) continue;
    const Point2D from = curveItemEnd(*a);
    const Point2D to = curveItemStart(*a->next);
    if (pointDistance(from, to) <= kReach) continue;
    // Copying keeps the item's other attributes; the geometry is then overwritten completely, so
    // that the copy of an arc turns into a straight line.
    Item* bridge = copyItem(a);
    if (LineItem* line = asLine(bridge)) {
      line->geometry.start = from;
      line->geometry.end = to;
      line->geometry.radius = -1.0f;
      line->geometry.sweep = 0.0f;
      line->geometry.length = pointDistance(from, to);
    } else {
      // A Bezier's bridge is a plain straight line of its type.
      freeItem(&bridge);
      Item* single = nullptr;
      bridge = appendLineItem(a->typeCode, from, to, &single);
    }
    bridge->next = a->next;
    a->next = bridge;
    a = bridge;
  }
}

// True when p comes within 0.01 of b's edge, or passes it, on all four sides.
bool reachesOnEverySide(const BoundingBox& p, const BoundingBox& b) {
  return !(p.xmin > b.xmin + kReach || b.xmax - kReach > p.xmax || p.ymin > b.ymin + kReach ||
           b.ymax - kReach > p.ymax);
}

BoundingBox listBox(const Item* list) {
  BoundingBox box;
  itemListBox(list, &box);
  return box;
}

}  // namespace

Item* slotAroundPath(const Item* path, float halfWidth) {
  // A path without length has no sides to offset.
  if (!path || itemListLength(path) <= kBoardPointTolerance) return nullptr;
  Item* left = copyItemList(path);
  Item* right = copyItemList(path);
  // offsetPath works on the list itself and returns true when it fails, hence one copy per side.
  // Both sides are computed before the test, so both lists are freed together.
  const bool leftEmpty = offsetPath(halfWidth, true, &left) || !left;
  const bool rightEmpty = offsetPath(-halfWidth, true, &right) || !right;
  if (leftEmpty || rightEmpty) {
    freeItemList(&left);
    freeItemList(&right);
    return nullptr;
  }
  // With the left side turned round, the ring runs back along the left, round the path's start,
  // forward along the right and round its end. Both caps are made before anything is appended,
  // while leftLast and rightLast are still the ends of their sides.
  reverseItemList(&left);
  Item* leftLast = nullptr;
  Item* rightLast = nullptr;
  lastItem(left, &leftLast);
  lastItem(right, &rightLast);
  Item* startCap = makeHalfCircle(curveItemEnd(*leftLast), curveItemStart(*right));
  Item* endCap = makeHalfCircle(curveItemEnd(*rightLast), curveItemStart(*left));
  startCap->typeCode = path->typeCode;
  endCap->typeCode = path->typeCode;
  appendItem(&left, startCap);
  appendItem(&right, endCap);
  appendItemChain(right, &left);
  return left;
}

// Works on a copy in three stages: rules or pushers are replaced by slots, modifier lines and
// block gaps are closed, and the outline is followed from a point left of the box. The result is
// then measured against that box, which also serves as the fallback shape. The caller owns the
// returned list.
Item* elementOutline(EngineContext* workspace, const Item* items, float minimumThickness, float extraOffset) {
  Item* work = copyItemList(items);
  Item* rules = extractLinesOfType(kUpperRuleType, &work);
  deleteLinesOfType(0, &work);
  // Each slot joins the items once their own overlaps are resolved.
  auto addSlot = [&work](Item* slot) {
    if (work) checkListOverlaps(kSlotOverlapTolerance, &work);
    appendList(slot, &work);
  };
  if (rules) {
    // The first rule's thickness serves for all chains. With pointage 2, a minimum of 1 and an
    // extra offset of 0.5, the slot reaches max(0.7112, 1) + 0.5 = 1.5 to either side of the rule.
    const float half = extraOffset + std::max(ruleThickness(*rules), minimumThickness);
    Chain* chains = collectSectionChains(workspace, rules, kChainMatching, 0.0f, kRuleChainTolerance);
    rules = nullptr;  // taken by the chains
    for (Chain* chain = chains; chain; chain = chain->next) addSlot(slotAroundPath(chain->items, half));
    freeChainList(chains);
  } else if (Item* pushers = extractLinesOfType(kPusherActiveType, &work)) {
    // Reached when there are no rules; beside rules the pusher lines stay in the list as ordinary
    // items.
    addSlot(slotAroundPath(pushers, kPusherSlot));
    freeItemList(&pushers);
  }
  closeModifierLines(kHoleInsideModifierType, &work);
  closeModifierLines(kHoleOutsideModifierType, &work);
  // Measured before the clearance lines are dropped below, so the followed outline is compared
  // with an extent that still includes them.
  const BoundingBox box = listBox(work);
  bool hasBlockLines = false;
  for (const Item* item = items; item && !hasBlockLines; item = item->next)
    hasBlockLines = isLineKind(item->kind) && item->typeCode == kBlockLineType;
  if (hasBlockLines) deleteLinesOfType(kPusherClearanceType, &work);
  bridgeBlockGaps(work);

  // Following the path consumes the list, so a second copy is kept for another attempt.
  ItemListPtr spare = copyItemListPtr(work);
  Item* path = nullptr;
  if (!boxIsVoid(box)) {
    // For a box from (0, 0) to (10, 20) the first attempt starts at (-1, 10), outside the element
    // at mid-height; the second starts at (-1, 12), to meet the outline at another place.
    path = followPathWithGapLadder(workspace, ItemListPtr(std::exchange(work, nullptr)),
                                   Point2D{box.xmin - 1.0f, (box.ymin + box.ymax) / 2.0f})
               .release();
  }
  freeItemList(&work);
  bool failed = false;
  BoundingBox firstBox = listBox(path);
  if (path && !reachesOnEverySide(firstBox, box)) {
    ItemListPtr second = followPathWithGapLadder(workspace, std::move(spare),
                                                 Point2D{box.xmin - 1.0f, 0.6f * box.ymax + 0.4f * box.ymin});
    if (second && reachesOnEverySide(listBox(second.get()), box)) {
      freeItemList(&path);
      path = second.release();
    } else {
      // Neither attempt reached the box on every side: the path is given up below and the
      // rectangle takes its place.
      failed = true;
    }
  }
  spare.reset();
  if (path) {
    mergeContinuingItems(&path);
    const BoundingBox p = listBox(path);
    bool keep = false;
    if (!failed && reachesOnEverySide(p, box)) {
      keep = true;
    } else if (!failed) {
      // Merging may shrink the outline. It is still accepted with 60 percent of the first
      // attempt's width and height; firstBox is not renewed when the second attempt was taken.
      keep = (p.xmax - p.xmin) >= 0.6f * (firstBox.xmax - firstBox.xmin) &&
             (p.ymax - p.ymin) >= 0.6f * (firstBox.ymax - firstBox.ymin);
    }
    if (keep) {
      reverseItemList(&path);
      return path;
    }
    freeItemList(&path);
  } else if (boxIsVoid(box)) {
    return nullptr;
  }
  if (boxIsVoid(box)) return nullptr;
  Item* rectangle = boxToItemList(box).release();
  setListType(rectangle, kPusherClearanceType);
  return rectangle;
}

Item* sectionElementOutline(EngineContext* workspace, const ItemTreeNode* section, float minimumThickness,
                            float extraOffset) {
  Item* items = copyItemsBelow(section);
  Item* outline = elementOutline(workspace, items, minimumThickness, extraOffset);
  freeItemList(&items);
  return outline;
}

bool isMostlyInside(const Item* list, const ItemTreeNode* section) {
  const float length = itemListLength(list);
  Item* region = copyItemsBelow(section);
  if (!region || !list) {
    freeItemList(&region);
    return false;
  }
  // The split cuts its list in place, so it gets a copy.
  Item* pieces = copyItemList(list);
  splitListByRegionSection(region, true, false, 0, false, kBoardPointTolerance, &pieces);
  const float inside = itemListLength(pieces);
  freeItemList(&pieces);
  freeItemList(&region);
  // For a length of 2 the share decides, at 0.6. From a length of about 3.3 on the fixed limit is
  // the lower one: 1.2 inside is enough for a list of length 10.
  return inside > 0.3f * length || inside > 1.0f;
}

}  // namespace engine
