/*
 * Edits engine item lists in place and answers distance and crossing queries on them, keeping no
 * state between calls. Arc fitting finds a line that can start a run, extends the run line by
 * line, fits one circle and overwrites the first line before freeing the others. The removal
 * routines share one helper that unlinks a stretch and frees it, and the search for pairs begins
 * again at the head after each hit. Routines that can change which item comes first take the
 * address of the head, so a caller must not go on using an old copy of it.
 */
#include "fold/outlines/outline_repairs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/tree_intersections.h"
#include "fold/model/fold_line_types.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kLengthStep = 0.045f;
constexpr float kLengthShare = 0.15f;
constexpr float kTolerance = engine::kPointTolerance;
constexpr float kCutTurn = 0.8f;
constexpr float kOtherTurn = 0.97f;
constexpr float kFullTurn = 6.2831855f;
constexpr float kShortFirst = 0.025f;
constexpr float kChainSplitReach = 0.01f;

// A negative radius marks a straight segment, so arcs give null just as other item kinds and a
// null item do. Callers can pass an unchecked next pointer and test only the result.
LineItem* straightLine(Item* item) {
  if (!item || item->kind != engine::ItemKind::Line) return nullptr;
  auto* line = static_cast<LineItem*>(item);
  return line->geometry.radius < 0.0f ? line : nullptr;
}

Point2D direction(const SegmentGeom& g) {
  Point2D u;
  float d = 0.0f;
  engine::unitVectorBetween(g.start, g.end, u, d);
  return u;
}

// Both limits must hold. Lengths 0.1 and 0.13 differ by 0.03, under the fixed step but over 0.15 x
// 0.1 + 0.005 = 0.02, so they fail; 1.0 and 1.05 pass the share but fail the step. From a shorter
// length of about 0.27 upwards the fixed step is the stricter limit.
bool similarLength(float a, float b) {
  const float diff = std::fabs(a - b);
  return diff < kLengthStep && diff < kLengthShare * std::min(a, b) + kTolerance;
}

// The line continues the run ending at `last`: straight, short enough, of
// the run's line type, starting at its end and of the first line's length.
bool continuesRun(const LineItem& first, const LineItem& last, Item* next, float maxLength) {
  const LineItem* line = straightLine(next);
  return line && line->geometry.length < maxLength && line->typeCode == first.typeCode &&
         engine::pointsCoincide(last.geometry.end, line->geometry.start) &&
         similarLength(first.geometry.length, line->geometry.length);
}

bool startsRun(const LineItem& first, float maxLength) {
  if (first.geometry.length >= maxLength) return false;
  // The first line also serves as the last of the run here. Passing this test proves that the next
  // item is a straight line, which the cast in the direction test below depends on.
  if (!continuesRun(first, first, first.next, maxLength)) return false;
  const float turn = first.typeCode == 1 || first.typeCode == 261 ? kCutTurn : kOtherTurn;
  return engine::dotProduct(direction(first.geometry), direction(static_cast<LineItem*>(first.next)->geometry)) > turn;
}

// Counts from one, so 1 gives the first line itself, and gives null when the list is shorter.
// fitRun reads the result without a test, so its count must not exceed the lines already walked.
const LineItem* nthLine(const LineItem* first, int oneBased) {
  const Item* at = first;
  for (int i = 1; i < oneBased && at; ++i) at = at->next;
  return static_cast<const LineItem*>(at);
}

// The circle (or full circle) of the run of `count` lines from `first`, when
// every end point of the run lies within the tolerance of it.
bool fitRun(const LineItem* first, int count, float tolerance, SegmentGeom& arc) {
  const Point2D start = first->geometry.start;
  const Point2D end = nthLine(first, count)->geometry.end;
  const bool closed = engine::pointsCoincide(start, end);
  const Point2D middle = nthLine(first, count / 2)->geometry.end;
  // In a closed run the end coincides with the start and adds no third point, so beyond six lines
  // the quarter point is used: eight lines give the ends of the fourth and of the second.
  const Point2D third = closed && count > 6 ? nthLine(first, count / 4)->geometry.end : end;
  engine::arcThroughThreePoints(start, middle, third, arc);
  if (closed) {
    if (arc.radius <= 0.0f) return false;
    // Start and end are the same point on a full circle, so the direction of travel has to come
    // from the turn between the first two lines; a negative cross product gives a negative sweep.
    const float turn = engine::crossProduct(direction(first->geometry), direction(nthLine(first, 2)->geometry));
    arc.start = start;
    arc.end = start;
    arc.sweep = turn < 0.0f ? -kFullTurn : kFullTurn;
    arc.length = arc.radius * kFullTurn;
  } else {
    arc.start = start;
    arc.end = end;
  }
  // Only end points are measured, since each line's start is the previous line's end and the run's
  // own start was used to build the circle. One point too far off rejects the whole run.
  const Item* at = first;
  for (int i = 0; i < count; ++i, at = at->next) {
    const Point2D p = static_cast<const LineItem*>(at)->geometry.end;
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    engine::projectPointOnSegment(p, arc, foot, along, offset);
    if (std::fabs(offset) > tolerance) return false;
  }
  return true;
}

}  // namespace

void fitArcsToSegments(Item** list, float tolerance, float maxLength) {
  if (!list) return;
  // When a fit is rejected the list is unchanged and the search moves on by one line, so a run
  // beginning later among the same lines still gets its own try.
  for (Item* item = *list; item; item = item->next) {
    LineItem* first = straightLine(item);
    if (!first || !startsRun(*first, maxLength)) continue;
    int count = 2;
    const LineItem* last = static_cast<const LineItem*>(first->next);
    // Stops as soon as the run returns to its start, so that a closed outline is not followed into
    // a second round.
    while (!engine::pointsCoincide(first->geometry.start, last->geometry.end) &&
           continuesRun(*first, *last, last->next, maxLength)) {
      last = static_cast<const LineItem*>(last->next);
      ++count;
    }
    SegmentGeom arc;
    if (!fitRun(first, count, tolerance, arc)) continue;
    // Only the geometry is replaced. The first item keeps its line type and its place in the list,
    // so the head stays valid even when the run begins there.
    first->geometry = arc;
    for (int i = 1; i < count; ++i) {
      // Each line is unlinked on both sides before it is freed, so the list does not point at
      // freed memory and the freed item does not lead back into the list.
      Item* gone = first->next;
      first->next = gone->next;
      gone->next = nullptr;
      engine::freeItem(&gone);
    }
    engine::flattenArcItem(first);
  }
}

void mergeShortFirstItem(Item** list) {
  if (!list || !*list || !(*list)->next) return;
  if ((*list)->kind != engine::ItemKind::Line || (*list)->next->kind != engine::ItemKind::Line) return;
  auto* first = static_cast<LineItem*>(*list);
  auto* second = static_cast<LineItem*>(first->next);
  if (first->geometry.length >= kShortFirst) return;
  SegmentGeom joined;
  joined.start = first->geometry.start;
  joined.end = second->geometry.end;
  joined.radius = -1.0f;
  joined.length = engine::pointDistance(joined.start, joined.end);
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  engine::projectPointOnSegment(first->geometry.end, joined, foot, along, offset);
  // The offset tells how far the old joint lies from the direct line. A first line of 0.02 at
  // right angles to a straight second of length 1 leaves the joint about 0.02 away, so the corner
  // is too sharp to drop and only the second's start is moved.
  if (std::fabs(offset) <= kTolerance) {
    second->geometry = joined;
  } else {
    engine::moveItemEnd(engine::kMoveStart, first->geometry.start, *second);
  }
  // In both cases the second item now begins where the first did, so the list's start point is
  // kept. The first item's line type is lost and the second's remains.
  engine::deleteFirstItem(list);
}

void startAtLongestCrease(Item** list) {
  if (!list) return;
  Item* best = nullptr;
  float longest = -1.0f;
  for (Item* item = *list; item; item = item->next) {
    if (item->kind != engine::ItemKind::Line) continue;
    const int16_t type = item->typeCode;
    if (type != 1 && type != 102 && type != 261) continue;
    const float length = static_cast<LineItem*>(item)->geometry.length;
    // The strict comparison keeps the earliest of equally long creases, and the initial -1 lets a
    // crease of zero length still be chosen.
    if (length > longest) {
      longest = length;
      best = item;
    }
  }
  engine::rotateListStart(best, list);
}

void startAtFoldableItem(Chain* chain) {
  if (!chain) return;
  for (Item* item = chain->items; item; item = item->next) {
    if (isFoldOrBendType(engine::itemLineType(item))) {
      engine::rotateListStart(item, &chain->items);
      // The walk has to end here, because the list it is following has just been given a new
      // start.
      return;
    }
  }
}

bool splitChainAtPoint(Point2D point, Chain* chains) {
  for (Chain* chain = chains; chain; chain = chain->next) {
    Point2D start;
    Point2D end;
    engine::itemListEndPoints(chain->items, &start, &end);
    if (engine::pointDistance(start, point) <= kChainSplitReach || engine::pointDistance(end, point) <= kChainSplitReach)
      continue;
    Point2D nearest;
    float along = 0.0f;
    const Item* on = engine::nearestItemInList(chain->items, point, &nearest, &along);
    if (!on || engine::pointDistance(nearest, point) > kChainSplitReach || on->kind != engine::ItemKind::Line) continue;
    auto* cut = const_cast<LineItem*>(static_cast<const LineItem*>(on));
    // The last item that stays in the first chain: the cut item itself when the point is at its
    // end or inside it, or the item before it when the point is at its start.
    Item* tail = cut;
    if (engine::pointsCoincide(nearest, cut->geometry.start)) {
      tail = chain->items;
      while (tail->next != cut) tail = tail->next;
    } else if (!engine::pointsCoincide(nearest, cut->geometry.end)) {
      engine::splitItemAtPoint(*cut, nearest);
    }
    Item* rest = tail->next;
    if (!rest) return false;
    // The second chain is obtained before the list is cut, so a failure leaves all items linked in
    // the first chain.
    Chain* second = engine::newChain();
    if (!second) return false;
    tail->next = nullptr;
    second->items = rest;
    second->next = chain->next;
    chain->next = second;
    // Both boxes have to be rebuilt, because the first chain has lost items and the second has
    // only just received its own.
    engine::refreshChainBox(chain);
    engine::refreshChainBox(second);
    return true;
  }
  return false;
}

namespace {

constexpr float kLoopSearchStart = 10000.0f;
constexpr float kCrossingClearance = 0.01f;

bool runsBack(const Item* a, const Item* b) { return a && b && engine::itemsEqualGeometry(*a, *b); }

// Frees the items after `before` up to and including `last`.
void freeAfter(Item* before, Item* last, Item** list) {
  Item* first = before ? before->next : *list;
  // The successor is read before the stretch is ended with null. That null is what stops the list
  // from being freed beyond the last item.
  Item* after = last->next;
  last->next = nullptr;
  if (before)
    before->next = after;
  else
    *list = after;
  engine::freeItemList(&first);
}

// Returns right after one removal because the item being visited is gone. Callers repeat the call,
// which also catches nested pairs: in A B B' A' the inner two go first, and then A and A' are
// neighbours.
bool removeOnePair(Item** list) {
  Item* before = nullptr;
  for (Item* a = *list; a && a->next; before = a, a = a->next) {
    if (!runsBack(a, a->next)) continue;
    freeAfter(before, a->next, list);
    return true;
  }
  return false;
}

}  // namespace

namespace {

constexpr float kSlotLow = 0.019f;
constexpr float kSlotHigh = 0.021f;
constexpr float kSlotLength = 0.05f;

bool isCutLine(const Item* item) {
  const LineItem* line = straightLine(const_cast<Item*>(item));
  return line && line->typeCode == 1;
}

// The width is taken across the open end, from this line's start to the next line's end. A line
// from (0,0) to (1,0) followed by one to (0,0.02) gives 0.02 and passes.
bool isSlotItem(const Item& item) {
  if (!isCutLine(&item) || !isCutLine(item.next)) return false;
  const auto& g = static_cast<const LineItem&>(item).geometry;
  const float width = engine::pointDistance(g.start, static_cast<const LineItem*>(item.next)->geometry.end);
  return g.length > kSlotLength && width >= kSlotLow && width <= kSlotHigh;
}

}  // namespace

const Item* nearestItemPreferSlot(const Item* list, Point2D point) {
  const Item* nearest = nullptr;
  const Item* slot = nullptr;
  float best = 3.4e38f;
  float bestSlot = 3.4e38f;
  for (const Item* item = list; item; item = item->next) {
    const float d = engine::distanceToItem(point, *item);
    if (d < best) {
      best = d;
      nearest = item;
    }
    if (d < bestSlot && isSlotItem(*item)) {
      bestSlot = d;
      slot = item;
    }
  }
  // The slot side wins only when the point practically lies on it, even if another item is nearer
  // still; otherwise the plain nearest item is returned, which is null for an empty list.
  return slot && bestSlot < kTolerance ? slot : nearest;
}

bool removeDoubledItems(Item** list) {
  if (!list) return false;
  bool removed = false;
  for (Item* earlier = *list; earlier; earlier = earlier->next) {
    Point2D s;
    Point2D end;
    engine::itemEndPoints(earlier, &s, &end);
    for (Item* back = earlier->next; back && back->next; back = back->next) {
      if (back == earlier->next) continue;
      Point2D bs;
      Point2D be;
      engine::itemEndPoints(back, &bs, &be);
      // In A X Y A' the stretch X Y leaves the end of A and comes back to it before A' retraces A.
      // Freeing X Y makes A and A' neighbours, and the pair removal at the end then takes them out
      // too.
      if (!engine::pointsCoincide(be, end) || !runsBack(earlier, back->next)) continue;
      freeAfter(earlier, back, list);
      removed = true;
      // The inner walk cannot continue, because the item it stands on has just been freed.
      break;
    }
  }
  while (removeOnePair(list)) removed = true;
  return removed;
}

void removeDoubledPairs(Item** list) {
  if (!list) return;
  while (removeOnePair(list)) {
  }
}

float nearestPointOnLoops(engine::Loop* loops, Point2D point, Point2D* out) {
  float best = kLoopSearchStart;
  for (engine::Loop* loop = loops; loop; loop = loop->next) {
    const engine::BoundingBox box = engine::loopBox(*loop);
    // A loop whose box is farther away than the best distance in x or y cannot improve it. With a
    // best of 2 and a box starting at x = 5, a point at x = 2.5 lies below 3 and the loop is
    // skipped.
    if (point.x < box.xmin - best || point.x > box.xmax + best || point.y < box.ymin - best ||
        point.y > box.ymax + best)
      continue;
    Point2D nearest;
    float along = 0.0f;
    const Item* item = engine::nearestItemInList(loop->items, point, &nearest, &along);
    if (!item) continue;
    const float d = engine::pointDistance(nearest, point);
    if (d < best) {
      best = d;
      if (out) *out = nearest;
    }
  }
  // When no item is nearer than 10000 this is still the start value and the output point has not
  // been written.
  return best;
}

int crossingLineType(const Item* items, const Item* a, const Item* b) {
  // Copies are joined so that the lists behind a and b stay separate. The joint between them
  // becomes an inner point, and crossings there count.
  engine::ItemListPtr joined = engine::copyItemListPtr(a);
  engine::appendItemChain(engine::copyItemList(b), joined.head());
  Point2D start;
  Point2D end;
  engine::itemListEndPoints(joined.get(), &start, &end);
  int result = 0;
  for (const Item* item = items; item; item = item->next) {
    for (const Item* on = joined.get(); on; on = on->next) {
      engine::CurveHit hits[engine::kMaxPairHits];
      const int count = engine::intersectPathItems(*item, *on, kTolerance, hits);
      for (int i = 0; i < count; ++i) {
        if (engine::pointDistance(hits[i].point, start) <= kCrossingClearance ||
            engine::pointDistance(hits[i].point, end) <= kCrossingClearance)
          continue;
        // Each counted crossing overwrites the result, so the order of the items decides: a cut
        // followed by a crossing fold gives 2, not 1.
        result = engine::itemLineType(item) == 1 ? 1 : 2;
      }
    }
  }
  return result;
}

}  // namespace fold
