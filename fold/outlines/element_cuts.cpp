/*
 * Cuts, marks and thins singly linked element lists in place, testing points against elements with
 * one touch tolerance. A point becomes a touch (an element and a distance along the list), the
 * touch decides where the list is split or detached, and one split step links the new second part
 * behind the element it came from. Detached pieces go back to the caller as owning pointers, while
 * elements, chains and loops swallowed by a hole strip are freed here, so pointers held into those
 * lists can go stale.
 */
#include "fold/outlines/element_cuts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "fold/model/fold_check.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kTouch = engine::kPointTolerance;
constexpr float kStretchInset = 0.1f;
constexpr float kStripReach = 0.024f;
constexpr int kStripLoopElements = 4;
constexpr int16_t kCutLineType = 1;
constexpr int16_t kOnOrInside = 1;  // classifyPointInList: 0 on, 1 inside

// A touch of a point on the list: the element and where along the list.
struct Touch {
  Item* element;
  float along;
};

// A point on a joint touches both neighbours and so gives two touches at nearly the same distance.
// Distances count from the list's start: a foot 3 into the second element, after a first of length
// 10, gives 13.
std::vector<Touch> touchesOf(Point2D p, Item* list) {
  std::vector<Touch> touches;
  float run = 0.0f;
  for (Item* e = list; e; e = e->next) {
    Point2D foot;
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnItem(p, *e, &foot, &along, &distance);
    if (distance <= kTouch) touches.push_back({e, run + along});
    run += engine::itemLength(e);
  }
  return touches;
}

Touch nearestTouch(Point2D p, Item* list) {
  Point2D foot;
  float along = 0.0f;
  const Item* e = engine::nearestItemInList(list, p, &foot, &along);
  return {const_cast<Item*>(e), along};
}

bool isClosed(const Item* list) {
  Point2D start, end;
  engine::itemListEndPoints(list, &start, &end);
  return engine::pointsCoincide(start, end);
}

// A null last stands for the place before the first element: the whole list goes to the result and
// *list becomes null. Otherwise last becomes the tail of what *list keeps.
engine::ItemListPtr detachAfter(Item* last, Item** list) {
  if (!last) {
    engine::ItemListPtr all(*list);
    *list = nullptr;
    return all;
  }
  engine::ItemListPtr rest(last->next);
  last->next = nullptr;
  return rest;
}

// Null when the element is the head, which detachAfter reads as taking the whole list.
Item* previousOf(const Item* element, Item* list) {
  Item* before = nullptr;
  for (Item* e = list; e && e != element; e = e->next) before = e;
  return before;
}

bool atElementEnd(Point2D p, const Item& e) {
  return engine::pointsWithin(p, engine::curveItemStart(e), kTouch) ||
         engine::pointsWithin(p, engine::curveItemEnd(e), kTouch);
}

// Splits the element of the list that p lies on away from its ends.
void splitWhereOn(Point2D p, Item* list) {
  // The first element that takes the point is split and the walk stops. The point is then an end
  // of both parts, so the same point given again does not split them a second time.
  for (Item* e = list; e; e = e->next) {
    if (atElementEnd(p, *e) || engine::distanceToItem(p, *e) > kTouch) continue;
    (void)splitElementAt(e, p);
    return;
  }
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

}  // namespace

Item* splitElementAt(Item* element, Point2D p) {
  Item* second = engine::cutPathItemAt(*element, p).release();
  second->next = element->next;
  element->next = second;
  return second;
}

void splitAtChainStarts(const engine::Chain* chains, Item* list) {
  for (const engine::Chain* c = chains; c; c = c->next)
    for (const Item* e = c->items; e; e = e->next) splitWhereOn(engine::curveItemStart(*e), list);
}

engine::ItemListPtr cutOutlineBetween(Point2D p, Point2D other, Item** list) {
  if (!list || !*list) return nullptr;
  std::vector<Touch> atP = touchesOf(p, *list);
  const std::vector<Touch> atOther = touchesOf(other, *list);
  foldCheck(int(atP.size()) > kMaxCutTouches || int(atOther.size()) > kMaxCutTouches, "cutoutl");
  Touch chosen = atP.empty() ? nearestTouch(p, *list) : atP.front();
  // Several touches mean that the outline passes p more than once or that p sits on a joint. The
  // pair of touches with the smallest gap along the list decides; on a tie the earlier touch
  // stays.
  if (atP.size() > 1) {
    const std::vector<Touch> marks = atOther.empty() ? std::vector<Touch>{nearestTouch(other, *list)} : atOther;
    const float total = engine::itemListLength(*list);
    const bool closed = isClosed(*list);
    float best = 1e30f;
    for (const Touch& t : atP)
      for (const Touch& m : marks) {
        float gap = std::fabs(t.along - m.along);
        // On a closed list of length 100, touches at 5 and 95 are 90 apart one way and 10 the
        // other, so 10 counts.
        if (closed) gap = std::min(gap, total - gap);
        if (gap < best) best = gap, chosen = t;
      }
  }
  Item* e = chosen.element;
  Point2D foot;
  float along = 0.0f, distance = 0.0f;
  // The foot is measured again because a touch holds the distance along the list, not the place on
  // the element.
  engine::nearestPointOnItem(p, *e, &foot, &along, &distance);
  const float length = engine::itemLength(e);
  if (along > kTouch && along < length - kTouch) {
    (void)splitElementAt(e, foot);
    return detachAfter(e, list);
  }
  // The foot is at an element end here, where a split would leave a piece of next to no length, so
  // the cut goes to the joint. With length 10, a foot at 0.003 cuts before the element and one at
  // 9.998 after it.
  if (along <= 0.5f * length) return detachAfter(previousOf(e, *list), list);
  return detachAfter(e, list);
}

void markStretchAsCut(const Item* list, Item* other) {
  if (!list || !other) return;
  Point2D start, end;
  engine::itemListEndPoints(list, &start, &end);
  // Both splits come before the marking, so that the cut type ends with the stretch instead of
  // covering the rest of a longer element.
  splitWhereOn(start, other);
  splitWhereOn(end, other);
  const float length = engine::itemListLength(list);
  Point2D a, b;
  // The samples lie a little inside the ends because at a joint two elements are equally near and
  // the one outside the stretch could be picked.
  engine::pointAtDistanceOnList(list, kStretchInset, &a);
  engine::pointAtDistanceOnList(list, length - kStretchInset, &b);
  Point2D foot;
  float along = 0.0f;
  const Item* first = engine::nearestItemInList(other, a, &foot, &along);
  const Item* last = engine::nearestItemInList(other, b, &foot, &along);
  // The stretch runs in the other list's order, whichever end comes first.
  bool inside = false;
  for (Item* e = other; e; e = e->next) {
    const bool bound = e == first || e == last;
    if (bound && !inside) {
      inside = true;
      e->typeCode = kCutLineType;
      if (first == last) break;
      continue;
    }
    if (inside) e->typeCode = kCutLineType;
    if (bound) break;
  }
  engine::mergeContinuingItemsFlag(other, kTouch, 1);
}

void subtractHoleStrip(const Item* strip, engine::Chain** extraChains, engine::Loop** loops, Item** outline) {
  if (!strip || !outline) return;
  Item* e = *outline;
  // Elements leave in pairs with their successor, so the walk ends at the element that has none.
  while (e && e->next) {
    Point2D middle;
    engine::itemMidpoint(*e, middle);
    if (engine::classifyPointInList(middle, strip, kTouch) > kOnOrInside) {
      e = e->next;
      continue;
    }
    for (engine::Chain** slot = extraChains; slot && *slot;) {
      engine::Chain* c = *slot;
      if (engine::distanceToList(middle, c->items) >= kStripReach) {
        slot = &c->next;
        continue;
      }
      *slot = c->next;
      engine::freeItemList(&c->items);
      engine::freeChain(&c);
    }
    for (engine::Loop** slot = loops; slot && *slot;) {
      engine::Loop* l = *slot;
      if (engine::countItems(l->items) != kStripLoopElements || engine::distanceToList(middle, l->items) >= kStripReach) {
        slot = &l->next;
        continue;
      }
      *slot = l->next;
      l->next = nullptr;
      engine::freeLoopAndContents(&l);
    }
    Item* successor = e->next;
    // The neighbours are looked up while the pair still links them; after the unlinking they could
    // not be found from e.
    Item* before = previousOf(e, *outline);
    Item* after = successor->next;
    engine::unlinkItem(successor, outline);
    engine::unlinkItem(e, outline);
    engine::freeItem(&successor);
    engine::freeItem(&e);
    if (!*outline) return;
    if (!before) before = lastOf(*outline);
    if (!after) after = *outline;
    // With a single element left, before and after are the same and there is no gap between two
    // elements to close.
    if (before != after) {
      const Point2D beforeEnd = engine::curveItemEnd(*before), afterStart = engine::curveItemStart(*after);
      // If before ends 0.01 from the strip and after starts 0.5 from it, after is moved to begin
      // at before's end. On a tie before is the one moved.
      if (engine::distanceToList(beforeEnd, strip) < engine::distanceToList(afterStart, strip))
        engine::setItemEnds(beforeEnd, engine::curveItemEnd(*after), *after);
      else
        engine::setItemEnds(engine::curveItemStart(*before), afterStart, *before);
    }
    e = after == *outline ? nullptr : after;
  }
}

}  // namespace fold
