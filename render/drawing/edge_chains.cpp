/*
 * Joins the item chains of a linked list into longer paths, in place. For each chain joinEdgePaths
 * asks nearestChain for a neighbour at the start and, if that gives no join, at the end; it then
 * appends the items, moves the end onto a crossing, or has trimStart cut off a run back along the
 * neighbour. Items move between chains by release and reset, and emptied chains stay linked until
 * a last pass frees them, which keeps the walk and its pointers valid.
 */
#include "render/drawing/edge_chains.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/segment_geom.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "engine/sections/boxes.h"
#include "render/designs/drawing_services.h"

namespace render {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kNearPaths = 14.0f;
constexpr float kJoinReach = 0.5f;
constexpr float kSameWay = 0.8f;
constexpr float kCrossingTolerance = 3.0f;
constexpr float kParallel = 1e-3f;  // the sine below which two lines run along each other
constexpr float kCleanTolerance = 0.1f;
constexpr float kTrimStart = 3.0f;
constexpr float kTrimReach = 1.5f;
constexpr float kShortestKept = 2.5f;

Item* lastItem(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

Point2D startOf(const Item* list, Point2D* tangent) {
  return engine::itemTangentAt(*list, 0.0f, *tangent);
}

Point2D endOf(Item* list, Point2D* tangent) {
  return engine::itemTangentAt(*lastItem(list), 1.0f, *tangent);
}

void refreshBox(EdgeChain* chain) {
  engine::itemListBox(chain->items.get(), &chain->box);
}

engine::BoundingBox grown(const engine::BoundingBox& box, float by) {
  return {box.xmin - by, box.xmax + by, box.ymin - by, box.ymax + by};
}

// The item's end moved onto the point (the item turned round, its start
// moved, turned back).
void moveItemEnd(Point2D point, Item** slot) {
  // The item is cut from its list first, as reversing would otherwise turn the following items
  // round as well; they are hung back on afterwards.
  Item* item = *slot;
  Item* rest = item->next;
  item->next = nullptr;
  engine::reverseItemList(&item);
  engine::moveItemStartPoint(point, *item);
  engine::reverseItemList(&item);
  item->next = rest;
  *slot = item;
}

// Gives the pointer that holds the last item rather than the item, so that the caller can replace
// it; for an empty list it is the head itself.
Item** lastSlot(Item** list) {
  while (*list && (*list)->next) list = &(*list)->next;
  return list;
}

struct Candidate {
  EdgeChain* chain = nullptr;
  const Item* item = nullptr;  // its item nearest to the end
  Point2D nearest;
  float along = 0.0f;
  // Starts far above kNearPaths, so the first neighbour found always wins and a search without one
  // fails the distance tests.
  float weighted = 1e30f;
};

Candidate nearestChain(EdgeChain* list, EdgeChain* self, Point2D end, Point2D tangent, float k) {
  Candidate best;
  // The boxes are a quick filter and must be current. Chains further down the list are compared
  // before joinEdgePaths refreshes them, so their boxes have to be filled before it is called.
  const engine::BoundingBox reach = grown(self->box, kNearPaths);
  for (EdgeChain* other = list; other; other = other->next) {
    if (other == self || !other->items || !engine::boxesOverlap(reach, other->box)) continue;
    Point2D nearest;
    float along = 0.0f;
    const Item* item = engine::nearestItemInList(other->items.get(), end, &nearest, &along);
    if (!item) continue;
    const Point2D d = end - nearest;
    const float across = engine::cross(d, tangent), ahead = engine::dot(d, tangent);
    // Distance sideways to the path weighs more than distance ahead, favouring neighbours in line
    // with it. For 2 across and 3 ahead, k = 16 gives about 8.5, within kNearPaths (14), while k =
    // 64 gives about 16.3 and is turned down.
    const float weighted = std::sqrt(k * across * across + ahead * ahead);
    if (weighted < best.weighted) best = {other, item, nearest, along, weighted};
  }
  return best;
}

// Where the two items cross within the tolerance of both; false when not.
bool crossing(const Item& a, const Item& b, Point2D* at) {
  const engine::LineItem* la = engine::asLine(&a);
  const engine::LineItem* lb = engine::asLine(&b);
  if (la && lb) {
    // Lines along one another do not cross.
    const Point2D da = la->geometry.end - la->geometry.start, db = lb->geometry.end - lb->geometry.start;
    const float span = engine::length(da) * engine::length(db);
    // The cross product over the product of the lengths is the sine of the angle; a line without
    // length has none and counts as no crossing.
    if (!(span > 0.0f) || std::fabs(engine::cross(da, db)) <= kParallel * span) return false;
    Point2D points[2];
    if (engine::intersectSegmentsBounded(la->geometry, lb->geometry, kCrossingTolerance, points) < 1) return false;
    *at = points[0];
    return true;
  }
  engine::CurveHit hits[engine::kMaxCurveHits];
  std::int16_t count = 0;
  (void)engine::intersectCurves(a, b, kCrossingTolerance, count, hits);
  for (int i = 0; i < count; ++i) {
    const float la = engine::itemLength(&a), lb = engine::itemLength(&b);
    // The hit's parameters become distances along each item, which may overshoot either end by the
    // tolerance. On an item 20 long, 1.1 is 22 and passes, 1.2 is 24 and is skipped.
    const float ta = hits[i].t1 * la, tb = hits[i].t2 * lb;
    if (ta < -kCrossingTolerance || ta > la + kCrossingTolerance || tb < -kCrossingTolerance ||
        tb > lb + kCrossingTolerance)
      continue;
    *at = hits[i].point;
    return true;
  }
  return false;
}

// Cuts off the start of the chain where it runs back along the other chain;
// true when nothing is left of it.
bool trimStart(EdgeChain* chain, EdgeChain* other, Point2D start, Point2D tangent) {
  Point2D nearest;
  float along = 0.0f;
  const Item* item = engine::nearestItemInList(other->items.get(), start, &nearest, &along);
  if (!item || engine::length(start - nearest) > kTrimReach) return false;
  Point2D otherTangent;
  engine::itemTangentAtPoint(*item, nearest, otherTangent);
  // Only a path running against the other is trimmed; one going the same way or across it is kept.
  if (engine::dot(tangent, otherTangent) >= -kSameWay) return false;
  float run = 0.0f, gap = 0.0f;
  int count = 0;
  for (Item* walk = chain->items.get(); walk; walk = walk->next) {
    Point2D t;
    const Point2D end = engine::itemTangentAt(*walk, 1.0f, t);
    const Point2D middle = engine::itemTangentAt(*walk, 0.5f, t);
    const float gapEnd = engine::distanceToList(end, other->items.get());
    // Both the middle and the end must stay near, so an arc that bulges away ends the run although
    // its end comes back.
    if (gapEnd > kTrimReach || engine::distanceToList(middle, other->items.get()) > kTrimReach) break;
    run += engine::itemLength(walk);
    gap = gapEnd;
    ++count;
  }
  // The run must be long compared with the gap at its end: with a gap of 0.5 it has to exceed 6,
  // otherwise the closeness may just be a short piece beside the other path.
  if (count == 0 || run <= 10.0f * gap + 1.0f) return false;
  for (int i = 0; i < count; ++i) {
    Item* first = chain->items.release();
    Item* rest = first->next;
    // Unlinked first, so that freeing this item does not take the rest of the chain with it.
    first->next = nullptr;
    const engine::ItemListPtr cut(first);
    chain->items.reset(rest);
  }
  if (!chain->items) return true;
  Point2D t, onOther;
  // What remains now starts where the cut was made; its start is moved onto the other chain to
  // leave no gap.
  const Point2D rest = startOf(chain->items.get(), &t);
  float a = 0.0f;
  if (engine::nearestItemInList(other->items.get(), rest, &onOther, &a))
    engine::moveItemStartPoint(onOther, *chain->items);
  return false;
}

}  // namespace

void freeEdgeChains(EdgeChain** list) {
  while (EdgeChain* chain = *list) {
    *list = chain->next;
    delete chain;
  }
}

void joinEdgePaths(EdgeChain** list, int mode) {
  if (!list) return;
  // The weight of sideways distance in nearestChain: mode 1 demands a closer line-up than the
  // other modes.
  const float k = mode == 1 ? 64.0f : 16.0f;
  for (EdgeChain* p = *list; p; p = p->next) {
    if (!p->items) continue;
    refreshBox(p);
    Point2D tS, tE;
    const Point2D s = startOf(p->items.get(), &tS);
    bool joined = false;
    const Candidate atStart = nearestChain(*list, p, s, tS, k);
    if (atStart.chain && atStart.weighted < kNearPaths) {
      EdgeChain* q = atStart.chain;
      Point2D tQ;
      const Point2D qEnd = endOf(q->items.get(), &tQ);
      const float qLength = engine::itemListLength(q->items.get());
      // A join needs the nearest place to be q's very end (its last item, within 0.5 of its full
      // length) and both paths heading the same way there.
      if (atStart.item == lastItem(q->items.get()) && atStart.along > qLength - kJoinReach &&
          engine::dot(tQ, tS) > kSameWay) {
        // Closes the gap before the items are appended; p is then left empty and q carries the
        // whole path.
        engine::moveItemStartPoint(qEnd, *p->items);
        Item** tail = lastSlot(q->items.head());
        if (*tail)
          (*tail)->next = p->items.release();
        else
          q->items.reset(p->items.release());
        mergeCollinearLines(q->items.head(), kCleanTolerance, false);
        refreshBox(q);
        joined = true;
      } else if (Point2D at; crossing(*p->items, *atStart.item, &at) && engine::length(at - s) <= kCrossingTolerance) {
        // No join, but the paths cross near the start, so the start is moved to the crossing; p
        // stays a path of its own.
        engine::moveItemStartPoint(at, *p->items);
      }
    }
    if (!joined) {
      const Point2D e = endOf(p->items.get(), &tE);
      const Candidate atEnd = nearestChain(*list, p, e, tE, k);
      if (atEnd.chain && atEnd.weighted < kNearPaths) {
        EdgeChain* r = atEnd.chain;
        Point2D tR;
        const Point2D rStart = startOf(r->items.get(), &tR);
        if (atEnd.item == r->items.get() && atEnd.along < kJoinReach && engine::dot(tR, tE) > kSameWay) {
          moveItemEnd(rStart, lastSlot(p->items.head()));
          // r's items are released before r takes over p's list, since the reset would free
          // whatever r still held. The joined path keeps p's items first.
          lastItem(p->items.get())->next = r->items.release();
          r->items.reset(p->items.release());
          mergeCollinearLines(r->items.head(), kCleanTolerance, false);
          refreshBox(r);
          joined = true;
        } else if (Point2D at;
                   crossing(*lastItem(p->items.get()), *atEnd.item, &at) && engine::length(at - e) <= kCrossingTolerance) {
          moveItemEnd(at, lastSlot(p->items.head()));
        }
      }
      // Runs back along another path at either end are cut off.
      if (!joined && atStart.chain && atStart.weighted < kTrimStart && p->items &&
          trimStart(p, atStart.chain, startOf(p->items.get(), &tS), tS))
        p->items.reset();
      if (!joined && atEnd.chain && atEnd.weighted < kTrimStart && p->items) {
        // trimStart works on starts only, so both chains are turned round to make p's end its
        // start; turning both keeps their directions relative to each other.
        engine::reverseItemList(p->items.head());
        engine::reverseItemList(atEnd.chain->items.head());
        Point2D t;
        const Point2D start = startOf(p->items.get(), &t);
        const bool emptied = trimStart(p, atEnd.chain, start, t);
        // The neighbour is turned back in either case, while p is turned back only when something
        // is left of it.
        engine::reverseItemList(atEnd.chain->items.head());
        if (emptied)
          p->items.reset();
        else
          engine::reverseItemList(p->items.head());
      }
      if (p->items) refreshBox(p);
    }
    if (!p->items) continue;
    // Mode 2 also drops short leftovers: a path of length 2 that found no partner goes, one of 2.5
    // stays.
    if (mode == 2 && !joined && engine::itemListLength(p->items.get()) < kShortestKept) p->items.reset();
  }
  // Paths left without items are unlinked and freed.
  for (EdgeChain** slot = list; *slot;) {
    EdgeChain* chain = *slot;
    if (chain->items) {
      // The slot moves on only past a kept chain; after a removal it already points to the next
      // one.
      slot = &chain->next;
      continue;
    }
    *slot = chain->next;
    delete chain;
  }
}

}  // namespace render
