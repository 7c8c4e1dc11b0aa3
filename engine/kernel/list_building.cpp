// Builders and tidiers of item lists (see list_building.h).
#include "engine/kernel/list_building.h"

#include <cmath>
#include <vector>

#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segment_items.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

// Builds closed outlines of line items (rectangles, ribbons, bands) and tidies or rotates existing
// item lists in place. For a band, each line item becomes a circle or a ribbon, a ribbon is joined
// from offsets of the item and half circle caps, and the outlines are then united into loops.
// removeRetracingPairs and the checked form share one walk and differ only in what they do with
// its reports of removed pairs. Rotations relink the nodes without copying, so pointers to items
// stay valid while the head of the list changes.
constexpr float kBuildTolerance = kPointTolerance;
constexpr float kBuildPi = 3.14159265f;
constexpr int kBuildCheckedPlaces = 10;
constexpr int16_t kBuildCheckedTypeLimit = 90;

LineItem* typedLine(Point2D p, Point2D q, int16_t lineType) {
  LineItem* line = makeLine(p, q);
  line->typeCode = lineType;
  line->number = 0;
  return line;
}

Item* closedFour(Point2D a, Point2D b, Point2D c, Point2D d, int16_t lineType) {
  Item* first = typedLine(a, b, lineType);
  first->next = typedLine(b, c, lineType);
  first->next->next = typedLine(c, d, lineType);
  first->next->next->next = typedLine(d, a, lineType);
  return first;
}

bool retraces(const Item* x, const Item* y) {
  return x && y && x->kind == y->kind && itemsEqualGeometry(*x, *y);
}

// The item before `item` in the list starting at first (null for first).
Item* itemBefore(Item* first, const Item* item) {
  Item* before = nullptr;
  for (Item* p = first; p && p != item; p = p->next) before = p;
  return before;
}

// The walk of removeRetracingPairs; each removed pair reported with the run
// it belongs to (a run: removals without a step forward between them).
template <typename OnRemove, typename OnRunEnd>
void unwindPairs(Item* first, OnRemove onRemove, OnRunEnd onRunEnd) {
  if (!first) return;
  Item* before = first;  // the item before the pair
  bool inRun = false;
  // After a removal the walk steps one item back, because the items on either side of the gap may
  // now retrace each other. With A, B, C, C', B', D the pair C, C' goes first, before returns to
  // A, and B, B' goes next in the same run. At the first item there is nothing to step back to, so
  // before stays there.
  while (before->next && before->next->next) {
    Item* x = before->next;
    Item* y = x->next;
    if (retraces(x, y)) {
      onRemove(*x, !inRun);
      inRun = true;
      // The list is joined past y while y can still be read; its next is gone once it is freed.
      before->next = y->next;
      freeItem(&x);
      freeItem(&y);
      Item* back = itemBefore(first, before);
      if (back) before = back;
      continue;
    }
    if (inRun) onRunEnd();
    inRun = false;
    before = x;
  }
  if (inRun) onRunEnd();
}

Point2D directionVector(const Item& item) {
  Point2D s;
  Point2D e;
  itemEndPoints(&item, &s, &e);
  return e - s;
}

float itemRadius(const Item& item) {
  const LineItem* line = item.kind == ItemKind::Line ? static_cast<const LineItem*>(&item) : nullptr;
  // Items other than lines get -1, the radius itemRibbon gives a flattened cap, so they compare as
  // straight.
  return line ? line->geometry.radius : -1.0f;
}

bool lastContinuesFirst(const Item& first, const Item& last) {
  Point2D u = directionVector(first);
  Point2D v = directionVector(last);
  float cross = engine::cross(u, v);
  // For a straight first item, the cross product divided by its length is how far the last chord
  // drifts sideways, so the limit allows one tolerance of drift. A first of (10, 0) and a last of
  // (4, 0.004) give 0.04 against a limit of 0.05.
  float limit = kBuildTolerance * itemLength(&first);
  return std::fabs(cross) <= limit && std::fabs(itemRadius(first) - itemRadius(last)) <= kBuildTolerance;
}

void moveLastToFront(Item** list) {
  Item* before = nullptr;
  Item* last = *list;
  while (last->next) {
    before = last;
    last = last->next;
  }
  if (!before) return;
  before->next = nullptr;
  last->next = *list;
  *list = last;
}

// Rotates so that `item` (in the list) comes first.
void rotateToItem(Item** list, Item* item) {
  if (*list == item) return;
  // The item must be in the list: for any other, itemBefore returns the last node and the old list
  // would be lost when the head is replaced.
  Item* before = itemBefore(*list, item);
  Item* last = lastListNode(*list);
  last->next = *list;
  before->next = nullptr;
  *list = item;
}

// A cap from p to q, or null when the points coincide.
LineItem* cap(const LineItem& tmpl, Point2D p, Point2D q) {
  if (pointsCoincide(p, q)) return nullptr;
  LineItem* half = nullptr;
  halfCircleFromItem(nullptr, tmpl, p, q, half);
  half->next = nullptr;
  return half;
}

void cutCapEnd(LineItem& c, Point2D p) {
  c.geometry.end = p;
  // Only the end point has been written, so centre, sweep and length still describe the uncut arc
  // until the refit.
  refitArc(c.geometry);
}

void cutCapStart(LineItem& c, Point2D p) {
  c.geometry.start = p;
  refitArc(c.geometry);
}

LineItem* fullCircle(const LineItem& tmpl, Point2D centre, float radius) {
  LineItem* circle = static_cast<LineItem*>(copyItem(&tmpl));
  circle->next = nullptr;
  SegmentGeom& g = circle->geometry;
  g.centre = centre;
  g.radius = radius;
  // Start and end coincide at the lowest point, so sweep and length are written out rather than
  // derived from the ends. Centre (10, 10) with radius 2 starts at (10, 8) and is about 12.57
  // long.
  g.start = {centre.x, centre.y - radius};
  g.end = g.start;
  g.sweep = 2.0f * kBuildPi;
  g.length = 2.0f * kBuildPi * radius;
  return circle;
}

}  // namespace

ItemListPtr makeRectangle(float a, float b, float c, float d) {
  return ItemListPtr(closedFour({a, b}, {c, b}, {c, d}, {a, d}, 14));
}

ItemListPtr boxToItemList(const BoundingBox& box, int16_t lineType) {
  return ItemListPtr(closedFour({box.xmin, box.ymin}, {box.xmax, box.ymin}, {box.xmax, box.ymax},
                                {box.xmin, box.ymax}, lineType));
}

ItemListPtr makeRectangleTyped(Point2D p, Point2D q, int16_t lineType) {
  // The direction follows the two points: (0,0) and (4,3) give a counterclockwise list, (4,0) and
  // (0,3) a clockwise one.
  return ItemListPtr(closedFour(p, {q.x, p.y}, q, {p.x, q.y}, lineType));
}

ItemTreeNode* boxToItemTree(const BoundingBox& box) {
  Item* list = boxToItemList(box, 14).release();
  ItemTreeNode* tree = nullptr;
  buildItemTree(&list, 0, &tree);
  return tree;
}

void removeRetracingPairs(Item* first) {
  unwindPairs(
      first, [](const Item&, bool) {}, [] {});
}

void removeBacktracks(Item** list) {
  int16_t count = 0;
  removeTinyLines(list, &count);
  if (!*list) return;
  // This leaves the first item alone, so pairs that involve it are left to the wrap loop and the
  // start check below.
  removeRetracingPairs(*list);
  while (*list && (*list)->next) {
    Item* first = *list;
    Item* last = lastListNode(first);
    Point2D firstStart;
    Point2D firstEnd;
    Point2D lastStart;
    Point2D lastEnd;
    itemEndPoints(first, &firstStart, &firstEnd);
    itemEndPoints(last, &lastStart, &lastEnd);
    // Last and first only meet in a closed list, hence the test of the points. Each removal
    // exposes a new last and first, which the loop compares again.
    if (!pointsCoincide(lastEnd, firstStart) || !retraces(last, first)) break;
    deleteFirstItem(list);
    deleteLastItem(list);
  }
  if (*list && retraces(*list, (*list)->next)) {
    deleteFirstItem(list);
    deleteFirstItem(list);
  }
}

void removeBacktracksChecked(Item* first, const BacktrackCheck& check) {
  std::vector<Point2D> places;
  bool noted = false;
  int pairs = 0;
  float length = 0.0f;
  auto onRemove = [&](const Item& x, bool runStart) {
    // x of the first pair removed in a run is the innermost one, so its end is the point where the
    // path turned back. Later pairs of the run only add to the count and to the length, which
    // measures one way and not both.
    if (runStart) {
      noted = false;
      pairs = 0;
      length = 0.0f;
      if (check.given && places.size() < kBuildCheckedPlaces && x.typeCode < kBuildCheckedTypeLimit) {
        Point2D s;
        Point2D e;
        itemEndPoints(&x, &s, &e);
        places.push_back(e);
        noted = true;
      }
    }
    ++pairs;
    length += itemLength(&x);
  };
  auto onRunEnd = [&] {
    // noted means that this run pushed the last place, so the pop takes back its own entry and
    // frees the slot. With a minimum of 2 pairs, a run of one pair is dropped here whatever its
    // length.
    if (noted && (pairs < check.minimumPairs || length < check.minimumLength)) places.pop_back();
    noted = false;
  };
  unwindPairs(first, onRemove, onRunEnd);
  if (!check.mark) return;
  for (Point2D p : places) check.mark(p, check.context);
}

void rotateListToCorner(Item** list) {
  if (!*list || !(*list)->next) return;
  // The old second item reaches the front after n - 1 moves, when the whole list is one run. For
  // A, B, C, D that is after D, C and B have moved; without this stop a full circle of matching
  // items would rotate for ever.
  Item* stop = (*list)->next;
  while (*list != stop) {
    Item* last = lastListNode(*list);
    if (!lastContinuesFirst(**list, *last)) break;
    moveLastToFront(list);
  }
}

void rotateListToLineType(int16_t lineType, Item** list, int mode, bool* found) {
  *found = false;
  if (!*list) return;
  if (mode == 1 || mode == 2) {
    // This rotation stands even if no item of the line type is found afterwards.
    Item* longest = const_cast<Item*>(longestItem(*list));
    if (longest) rotateToItem(list, longest);
  }
  Item* typed = *list;
  while (typed && typed->typeCode != lineType) typed = typed->next;
  if (!typed) return;
  *found = true;
  // The head is of another type here, so the first match begins its run and no run wraps round the
  // end.
  if (typed != *list) {
    rotateToItem(list, typed);
    return;
  }
  if (mode == 2) return;
  // The head is of the type, so its run may begin at the tail. In T, T, O, T the last other item
  // is O, and starting after it gives T, T, T, O. If the list ends with another type, or has none,
  // the head already starts the run.
  Item* lastOther = nullptr;
  for (Item* p = *list; p; p = p->next) {
    if (p->typeCode != lineType) lastOther = p;
  }
  if (lastOther && lastOther->next) rotateToItem(list, lastOther->next);
}

ItemListPtr itemRibbon(const Item& item, float x, bool flatEnd) {
  if (item.kind != ItemKind::Line) return nullptr;
  const LineItem& line = static_cast<const LineItem&>(item);
  Point2D aStart;
  Point2D aEnd;
  Point2D bStart;
  Point2D bEnd;
  // The end points are used for the caps even when one of the offsets is null.
  LineItem* a = offsetElement(line, -x, false, kBuildTolerance, &aStart, &aEnd);
  LineItem* b = offsetElement(line, x, false, kBuildTolerance, &bStart, &bEnd);
  if (!a && !b) return nullptr;
  LineItem* cap1 = cap(line, aStart, bStart);
  LineItem* cap2 = cap(line, bEnd, aEnd);
  // The ribbon of the next item brings its own half circle at the shared point, so the far end can
  // be flat here; the last item of a list keeps its round end.
  if (flatEnd && item.next && cap2) {
    cap2->geometry.radius = -1.0f;
    normaliseSegment(cap2->geometry);
  }
  std::vector<Item*> order;
  if (a && b) {
    // Reversed, a runs from aEnd to aStart, cap1 on to bStart, b to bEnd and cap2 back to aEnd,
    // which closes the outline.
    reverseItem(*a);
    order = {a, cap1, b, cap2};
  } else if (cap1 && cap2) {
    Point2D hit1;
    Point2D hit2;
    int hits = intersectSegments(cap1->geometry, cap2->geometry, hit1, hit2);
    if (a) reverseItem(*a);
    if (hits > 0) {
      // The caps meet where the missing side would run: they close the
      // outline without it.
      if (!b) {
        cutCapEnd(*cap1, hit1);
        cutCapStart(*cap2, hit1);
        order = {a, cap1, cap2};
      } else {
        cutCapEnd(*cap2, hit1);
        cutCapStart(*cap1, hit1);
        order = {cap1, b, cap2};
      }
    } else if (!b) {
      // Where the caps do not meet, a straight line stands in for the missing offset.
      order = {a, cap1, typedLine(bStart, bEnd, line.typeCode), cap2};
    } else {
      order = {typedLine(aEnd, aStart, line.typeCode), cap1, b, cap2};
    }
  } else {
    order = {a ? static_cast<Item*>(a) : b, cap1 ? cap1 : cap2};
    if (a) reverseItem(*a);
  }
  Item* head = nullptr;
  Item* tail = nullptr;
  for (Item* piece : order) {
    if (piece) appendWithTail(piece, &head, &tail);
  }
  return ItemListPtr(head);
}

ItemListPtr itemRibbonRound(const Item& item, float x) {
  return itemRibbon(item, x, false);
}

void listBandOutline(EngineContext* workspace, float width, Item** list) {
  approximateBeziers(workspace, list);
  float h = width / 2.0f;
  std::vector<Item*> outlines;
  for (Item* item = *list; item; item = item->next) {
    LineItem* line = asLine(item);
    if (!line) continue;
    const SegmentGeom& g = line->geometry;
    if (itemLength(item) < kBuildTolerance) {
      outlines.push_back(fullCircle(*line, g.start, h));
    } else if (g.radius > 0.0f && g.length > 2.0f * kBuildPi * g.radius - kBuildTolerance) {
      // Only the outer edge is kept, so the band of a circle has no hole: radius 3 with width 2
      // gives a circle of radius 4.
      outlines.push_back(fullCircle(*line, g.centre, g.radius + h));
    } else {
      if (ItemListPtr ribbon = itemRibbon(*item, h, true)) outlines.push_back(ribbon.release());
    }
  }
  // The outlines are items of their own, so the source list can go before they are united.
  freeItemList(list);
  if (outlines.empty()) return;
  Loop* loops = nullptr;
  uniteRegions(std::move(outlines), true, &loops);
  *list = collectLoopItems(&loops).release();
}

Item* lastListNode(Item* first) {
  if (!first) return nullptr;
  while (first->next) first = first->next;
  return first;
}

void itemTreeBox(const ItemTreeNode* node, const Transform2D& t, BoundingBox* box) {
  if (!node) return;
  if (node->kind == kExternalNode) {
    BoundingBox placed;
    // The stored box of an external node is placed as a whole; its contents are not visited.
    transformBox(t, node->box, &placed);
    unionBox(placed, box);
    return;
  }
  if (node->kind == kLeafNode) {
    for (int i = 0; i < leafCount(node); ++i) {
      const Item* item = leafItem(node, i);
      if (item->kind == ItemKind::Con || item->kind == ItemKind::Mask) continue;
      // transformItem changes the item it is given, so the measuring is done on a copy and the
      // tree stays as it was.
      Item* copy = copyItem(item);
      copy->next = nullptr;
      transformItem(t, copy);
      BoundingBox b;
      itemBox(copy, &b);
      unionBox(b, box);
      freeItem(&copy);
    }
    return;
  }
  itemTreeBox(node->first, t, box);
  itemTreeBox(node->second, t, box);
}

}  // namespace engine
