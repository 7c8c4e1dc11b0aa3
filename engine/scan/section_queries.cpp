#include "engine/scan/section_queries.h"

#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_anchors.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/walk_rules.h"

namespace engine {
namespace {

constexpr float kTol = kPointTolerance;
constexpr float kLongSegment = 0.022f;
constexpr int16_t kFirstTopNumber = 100;
constexpr int16_t kLastTopNumber = 25100;

void limitToTopNumbers(ItemWalk* walk) {
  walk->ranges.count = 1;
  walk->ranges.low[0] = kFirstTopNumber;
  walk->ranges.high[0] = kLastTopNumber;
}

// The lines and Beziers of the line type a walk over the root yields.
int countLinesOfType(EngineContext* workspace, int16_t lineType, bool activeParts) {
  SectionCursor cursor;
  cursor.workspace = workspace;
  cursor.section = workspace->root;
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kTol, nullptr, false, identityTransform(), true, &walk);
  if (!walk) return 0;
  limitToTopNumbers(walk);
  if (activeParts) setWalkWorkspacePartMode(workspace, walk);
  int count = 0;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    if ((item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) && item->typeCode == lineType) ++count;
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  return count;
}

// Copies of every item below the section (SECTION and END items dropped),
// in outer coordinates.
template <typename Take>
void walkCopies(const SectionCursor& cursor, Take&& take) {
  if (!cursor.section) return;
  ItemWalk* walk = nullptr;
  const Transform2D t = cursor.hasTransform ? cursor.transform : identityTransform();
  startItemWalk(cursor, nullptr, kTol, nullptr, false, t, true, &walk);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (item->kind == ItemKind::Section || item->kind == ItemKind::End) freeItem(&item);
    else take(item);
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
}

// The segment's point farthest right.
Point2D rightmostOf(const SegmentGeom& g) {
  Point2D p = g.end.x > g.start.x ? g.end : g.start;
  if (!isStraight(g)) {
    BoundingBox box;
    segmentBox(g, &box);
    if (box.xmax > p.x + kTol) p = {g.centre.x + g.radius, g.centre.y};
  }
  return p;
}

struct Rightmost {
  bool found = false;
  Point2D point{};
  SegmentGeom segment{};
  bool fallbackFound = false;
  Point2D fallback{};
  SegmentGeom fallbackSegment{};

  void consider(const SegmentGeom& g, bool anyLength) {
    const Point2D p = rightmostOf(g);
    if (anyLength || g.length > kLongSegment) {
      if (!found || p.x > point.x) {
        found = true;
        point = p;
        segment = g;
      }
    } else if (!fallbackFound || p.x > fallback.x) {
      fallbackFound = true;
      fallback = p;
      fallbackSegment = g;
    }
  }
};

}  // namespace

Item* collectLinesAndBeziers(const SectionCursor& cursor) {
  Item* list = nullptr;
  Item* tail = nullptr;
  walkCopies(cursor, [&](Item* item) {
    if (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier) appendWithTail(item, &list, &tail);
    else freeItem(&item);
  });
  return list;
}

namespace {

bool isMainLayerName(const std::array<char, kSectionNameLength>& name) {
  if (name[0] != 'L' || name[1] != '1') return false;
  for (size_t i = 2; i < name.size(); ++i)
    if (name[i] != ' ' && name[i] != '\0') return false;
  return true;
}

// The box of the lines and arcs below the section.
BoundingBox mainLayerBox(EngineContext* workspace, ItemTreeNode* layer) {
  BoundingBox box = emptyBox();
  SectionCursor cursor;
  setSectionCursor(workspace, layer, &cursor);
  walkCopies(cursor, [&](Item* item) {
    if (const LineItem* line = asLine(item)) {
      BoundingBox own;
      segmentBox(line->geometry, &own);
      unionBox(own, &box);
    }
    freeItem(&item);
  });
  return box;
}

}  // namespace

bool cursorSectionBox(const SectionCursor& cursor, const ItemFilter* filter, bool usePart, BoundingBox* out) {
  *out = BoundingBox{-1.0f, 1.0f, -1.0f, 1.0f};
  EngineContext* workspace = cursor.workspace;
  if (usePart && workspace && workspace->partCount > 0) {
    const int part = getCurrentPart(workspace);
    if (part > 0) {
      const BoundingBox box = partBox(workspace, part);
      if (!boxIsVoid(box)) {
        *out = box;
        return true;
      }
    }
  }
  if (!cursor.section) return false;
  ItemFilter level;
  initItemFilter(&level);
  if (filter) copyItemFilter(filter, &level);
  level.level = 1;  // external content is not entered either
  const bool layout = workspace && (workspace->mode == 3 || workspace->mode == 6);
  BoundingBox box = emptyBox();
  ItemWalk* walk = nullptr;
  const Transform2D t = cursor.hasTransform ? cursor.transform : identityTransform();
  startItemWalk(cursor, nullptr, kTol, &level, true, t, true, &walk);
  if (walk) walk->skipClass99 = true;
  bool startSection = true;
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    BoundingBox own = emptyBox();
    if (SectionItem* section = asSection(item)) {
      if (startSection) {
        startSection = false;
      } else {
        // A sub-section stands in by its box; it is not entered.
        if (walk) walkSkipCurrent(walk);
        own = section->box;
        if (layout && isMainLayerName(section->name)) {
          if (ItemTreeNode* layer = findSectionNode(cursor.section, item->number))
            own = mainLayerBox(workspace, layer);
        }
      }
    } else if (item->kind != ItemKind::End) {
      itemBox(item, &own);
    }
    if (!boxIsVoid(own)) unionBox(own, &box);
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  engineStatus().statusCode.clear();
  resetItemFilter(&level);
  if (boxIsVoid(box)) return false;
  *out = box;
  return true;
}

bool rightmostPoint(const SectionCursor& cursor, Point2D* point, SegmentGeom* segment) {
  Rightmost r;
  walkCopies(cursor, [&](Item* item) {
    if (const LineItem* line = asLine(item)) {
      r.consider(line->geometry, false);
    } else if (item->kind == ItemKind::Bezier) {
      BoundingBox box;
      itemBox(item, &box);
      if (!r.found || box.xmax > r.point.x) {
        Item* arcs = copyItem(item);
        arcs->next = nullptr;
        approximateBeziersTol(nullptr, kBezierToleranceFixed, kBezierArcTolerance, &arcs);
        for (const Item* arc = arcs; arc; arc = arc->next)
          if (const LineItem* piece = asLine(arc)) r.consider(piece->geometry, true);
        freeItemList(&arcs);
      }
    }
    freeItem(&item);
  });
  engineStatus().statusCode.clear();
  if (r.fallbackFound && (!r.found || r.fallback.x > r.point.x + kLongSegment)) {
    r.found = true;
    r.point = r.fallback;
    r.segment = r.fallbackSegment;
  }
  if (!r.found) return false;
  *point = r.point;
  *segment = r.segment;
  return true;
}

SectionClassSearch::~SectionClassSearch() {
  if (scan) endItemScan(&scan);
}

void startClassSearch(const SectionCursor& cursor, const ItemFilter* filter, const ItemListEntry* list,
                      int16_t wantedClass, SectionClassSearch* search) {
  if (search->scan) endItemScan(&search->scan);
  search->wanted = wantedClass;
  startItemScan(cursor, filter, list, false, identityTransform(), list ? 2 : 0, &search->scan);
  if (!search->scan) {
    engineStatus().statusCode.clear();
    return;
  }
  if (!filter && !list && search->scan->walk) limitToTopNumbers(search->scan->walk);
}

bool findNextSectionOfClass(SectionClassSearch* search, SectionCursor* out) {
  while (search->scan) {
    Item* item = nullptr;
    nextScanItem(&search->scan, &item);
    if (!item) break;
    const SectionItem* section = asSection(item);
    ItemWalk* walk = search->scan ? search->scan->walk : nullptr;
    const bool wanted = section && section->typeCode == search->wanted && walk && walk->top > 1;
    freeItem(&item);
    if (!wanted) continue;
    *out = walk->cursor;
    out->section = walkCurrentSection(walk);
    walkSkipCurrent(walk);
    return true;
  }
  engineStatus().statusCode.clear();
  return false;
}

bool lineTypeInActiveParts(EngineContext* workspace, int16_t lineType) {
  if (!workspace || !workspace->root) return true;
  const int all = countLinesOfType(workspace, lineType, false);
  const int inParts = countLinesOfType(workspace, lineType, true);
  engineStatus().statusCode.clear();
  return all == inParts;
}

bool isItemInListEntries(const ItemListEntry* list, const SectionCursor& cursor, int16_t number) {
  for (const ItemListEntry* entry = list; entry; entry = entry->next) {
    const ItemTreeNode* target = entry->cursor.section;
    const int depth = entry->cursor.depth;
    if (!target || depth > cursor.depth) continue;
    bool sameWay = true;
    for (int i = 0; i < depth; ++i)
      if (entry->cursor.stack[static_cast<size_t>(i)] != cursor.stack[static_cast<size_t>(i)]) sameWay = false;
    if (!sameWay) continue;
    // Climb from the cursor's section to the entry's: the number is the
    // item's own there, else that of the sub-section passed last.
    int16_t n = number;
    const ItemTreeNode* node = cursor.section;
    int level = cursor.depth;
    bool reached = node == target && level == depth;
    while (!reached && node) {
      const ItemTreeNode* parent = node->record ? node->record->parentSection : nullptr;
      if (!parent && level > 0) {  // the top of an external section's content: its section node
        --level;
        node = cursor.stack[static_cast<size_t>(level)];
        if (!node) break;
        n = node->firstNumber;
        parent = node && node->record ? node->record->parentSection : nullptr;
      } else {
        n = node->firstNumber;
      }
      node = parent;
      reached = node == target && level == depth;
    }
    if (!reached) continue;
    for (const NumberRange* range = entry->ranges; range; range = range->next)
      if (n >= range->first && n <= range->last) return true;
  }
  return false;
}

Point2D sectionAnchorPoint(const SectionCursor& cursor, int code) {
  if (!cursor.section) return Point2D{};
  const Transform2D t = cursor.hasTransform ? cursor.transform : identityTransform();
  BoundingBox box;
  bool found = false;
  ItemWalk* walk = nullptr;
  startItemWalk(cursor, nullptr, kTol, nullptr, false, t, true, &walk);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (const SectionItem* section = asSection(item); section && !found && section->typeCode == kClassImageFrame) {
      box = section->box;
      found = true;
    }
    freeItem(&item);
    if (found) break;
  }
  if (walk) endItemWalk(&walk);
  if (!found) transformBox(t, cursor.section->box, &box);
  SectionItem frame;
  frame.kind = ItemKind::Section;
  frame.box = box;
  return itemAnchorPoint(frame, code);
}

Item* collectConnectedChain(Point2D start, const SectionCursor& cursor) {
  Item* pool = collectLinesAndBeziers(cursor);
  Item* chain = nullptr;
  Item* tail = nullptr;
  Point2D end = start;
  for (;;) {
    Item* found = nullptr;
    bool reversed = false;
    for (Item* item = pool; item && !found; item = item->next) {
      if (pointsCoincide(curveItemStart(*item), end)) {
        found = item;
      } else if (pointsCoincide(curveItemEnd(*item), end)) {
        found = item;
        reversed = true;
      }
    }
    if (!found) break;
    unlinkItem(found, &pool);
    if (reversed) reverseItem(*found);
    end = curveItemEnd(*found);
    appendWithTail(found, &chain, &tail);
  }
  if (pool) {
    freeItemList(&pool);
    freeItemList(&chain);
  }
  return chain;
}

Item* collectChainAndEnds(Point2D start, const SectionCursor& cursor, Item** atFirst, Item** atLast) {
  *atFirst = nullptr;
  *atLast = nullptr;
  Item* chain = collectConnectedChain(start, cursor);
  if (!chain) return nullptr;
  const Point2D first = curveItemStart(*chain);
  Item* last = chain;
  while (last->next) last = last->next;
  const Point2D lastEnd = curveItemEnd(*last);
  Item* items = collectLinesAndBeziers(cursor);
  Item* tailFirst = nullptr;
  Item* tailLast = nullptr;
  for (const Item* item = items; item; item = item->next) {
    const Point2D a = curveItemStart(*item);
    const Point2D b = curveItemEnd(*item);
    if (pointsCoincide(a, first) || pointsCoincide(b, first)) appendWithTail(copyItem(item), atFirst, &tailFirst);
    if (pointsCoincide(a, lastEnd) || pointsCoincide(b, lastEnd)) appendWithTail(copyItem(item), atLast, &tailLast);
  }
  freeItemList(&items);
  return chain;
}

}  // namespace engine
