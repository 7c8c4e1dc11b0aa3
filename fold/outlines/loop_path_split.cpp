/*
 * Cuts a loop in two along a path that leaves its outline, passes through candidate pieces and
 * round closed chains, and comes back to the outline. splitLoopAlongPath grows the path record by
 * record, while takeChainAt and takeAdjacentLoop unlink the next one from the caller's lists and
 * turn it to begin at the contact. Two lists then go round each chain on opposite sides, and each
 * is closed with one part of the start loop. Records used up end in the output list, or in the
 * loops list when they are chains wide enough to remain.
 */
#include "fold/outlines/loop_path_split.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace fold {

namespace {

using engine::Item;
using engine::Loop;
using engine::Point2D;

constexpr float kOn = engine::kPointTolerance;
constexpr float kNarrowInset = 5.0f;
constexpr int kOutsideClass = 2;

// The loop's items as its own list: a tree is released, its items copied.
void releaseTree(Loop* loop) {
  if (!loop->tree) return;
  Item* linked = nullptr;
  engine::collectItemNodes(loop->tree, &linked);
  Item* items = engine::copyItemList(linked);
  engine::freeItemTree(&loop->tree);  // with the items it held
  loop->items = items;
}

// The items of a loop for reading (its tree's when it has one).
const Item* itemsOf(const Loop& loop) {
  // Either way the items still belong to the loop: the list must not be freed, and for a tree it
  // is gone once the tree is released.
  if (!loop.tree) return loop.items;
  Item* linked = nullptr;
  engine::collectItemNodes(loop.tree, &linked);
  return linked;
}

Point2D firstPoint(const Item* list) {
  Point2D s{}, e{};
  engine::itemListEndPoints(list, &s, &e);
  return s;
}

Point2D lastPoint(const Item* list) {
  Point2D s{}, e{};
  engine::itemListEndPoints(list, &s, &e);
  return e;
}

bool onList(Point2D p, const Item* list) {
  return list && engine::distanceToList(p, list) <= kOn;
}

// Follows next from the loop given, so a loop standing in a longer list is tested together with
// its followers.
bool touchesAny(Point2D p, const Loop* loops) {
  for (const Loop* l = loops; l; l = l->next)
    if (onList(p, itemsOf(*l))) return true;
  return false;
}

Point2D middleOf(const Item* list) {
  const float half = engine::itemListLength(list) / 2.0f;
  float along = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    const float length = engine::itemLength(item);
    if (along + length >= half && engine::isPathItem(item)) {
      Point2D p;
      engine::itemMidpoint(*item, p);
      // Returning here keeps the division by length below away from zero.
      if (length <= 0.0f) return p;
      // The point at the remaining distance along a line; an arc's middle
      // stands for it otherwise.
      const engine::LineItem* line = engine::asLine(item);
      if (line && line->geometry.radius <= 0.0f) {
        // Lines of 4 and 6 have a half of 5: the first ends at 4, so the point lies 5 - 4 = 1 into
        // the second, t = 1 / 6.
        const float t = (half - along) / length;
        const Point2D a = line->geometry.start, b = line->geometry.end;
        return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
      }
      return p;
    }
    along += length;
  }
  return firstPoint(list);
}

// The closed list turned to start at its point nearest p.
engine::ItemListPtr openRingAt(engine::ItemListPtr&& ring, Point2D p) {
  // The split leaves the part before p in ring and returns the part from p on; hanging the first
  // behind the second turns the ring without losing an item.
  engine::ItemListPtr from = engine::splitListAtPoint(p, ring.head());
  engine::appendItemChain(ring.release(), from.head());
  engine::dropZeroLengthLines(from.head());
  return from;
}

// Null for an empty list. A gap between the ends wider than the tolerance is bridged by a straight
// line, a smaller one is left as it is.
engine::ItemListPtr closedCopy(const Item* items) {
  engine::ItemListPtr copy = engine::copyItemListPtr(items);
  if (!copy) return nullptr;
  const Point2D s = firstPoint(copy.get()), e = lastPoint(copy.get());
  if (engine::pointDistance(s, e) > kOn) engine::appendItem(copy.head(), engine::makeLine(e, s));
  return copy;
}

void makeCounterclockwise(Item** list) {
  if (engine::itemListSignedArea(*list) < 0.0) engine::reverseItemList(list);
}

// Takes over the items. The kind follows the direction of the run: an area of zero or more gives
// an outer loop, a negative one a hole.
Loop* loopOf(Item* items) {
  Loop* loop = engine::newLoop();
  loop->items = items;
  loop->kind = engine::itemListSignedArea(items) >= 0.0 ? engine::kLoopOuter : engine::kLoopHole;
  return loop;
}

void insertAfter(Loop* where, Loop* loop) {
  loop->next = where->next;
  where->next = loop;
}

void pushTo(Loop** list, Loop* loop) {
  loop->next = nullptr;
  engine::appendLoop(loop, list);
}

// A ring that passes one point twice is split there into two rings (the
// first such pair of item ends).
engine::ItemListPtr splitAtTouchingPoint(Item** ring) {
  std::vector<Item*> items;
  for (Item* i = *ring; i; i = i->next) items.push_back(i);
  for (size_t i = 0; i + 1 < items.size(); ++i)
    for (size_t j = i + 1; j + 1 < items.size(); ++j) {
      // With six items where the ends of items 1 and 4 coincide, items 2 to 4 become the inner
      // ring and item 1 is linked to item 5. The last item's end is left out, being the start of a
      // closed ring, so items[j + 1] exists here.
      if (engine::pointDistance(engine::pathEnd(*items[i]), engine::pathEnd(*items[j])) > kOn) continue;
      // items i + 1 .. j close on themselves; the rest keeps the ring.
      engine::ItemListPtr inner(items[i + 1]);
      items[i]->next = items[j + 1];
      items[j]->next = nullptr;
      return inner;
    }
  return nullptr;
}

// One step of the path. A chain is a ring that the two halves pass on opposite sides; another
// piece is a run that both halves take whole as their common edge. The record is owned by the path
// until it is pushed to a list.
struct PathPiece {
  Loop* record;
  bool chain;
};

// The chain of the list that the point lies on, taken out of it and opened
// there; null when none.
Loop* takeChainAt(Loop** chains, Point2D p) {
  for (Loop** slot = chains; *slot; slot = &(*slot)->next) {
    Loop* chain = *slot;
    if (!onList(p, itemsOf(*chain))) continue;
    *slot = chain->next;
    chain->next = nullptr;
    releaseTree(chain);
    // Opening at p makes the chain's first point the place where the path enters it;
    // takeAdjacentLoop and chainMeetsCorner both rely on that.
    chain->items = openRingAt(engine::ItemListPtr(chain->items), p).release();
    return chain;
  }
  return nullptr;
}

// Where a chain meets the start loop: the start of one of its items (not the
// first) lying on the start of one of the loop's items.
bool chainMeetsCorner(const Item* chain, const Item* loopItems, Point2D* at) {
  // The first item is skipped because it starts where the path came in, which would close the path
  // at its own entry.
  for (const Item* item = chain ? chain->next : nullptr; item; item = item->next) {
    if (!engine::isPathItem(item)) continue;
    const Point2D p = engine::pathStart(*item);
    for (const Item* s = loopItems; s; s = s->next)
      if (engine::isPathItem(s) && engine::pointDistance(p, engine::pathStart(*s)) <= kOn) {
        *at = p;
        return true;
      }
  }
  return false;
}

}  // namespace

// Unlinks the first candidate whose middle gets class 1 against the loop and which has an end on
// the target; the caller then owns it. With a list in loops, one of its ends must also touch a
// loop of that list; null drops this condition. When loop and target are the same, the tests that
// tell them apart are left out.
Loop* takeAdjacentLoop(const Loop* loop, const Loop* target, const Loop* loops, Loop** candidates) {
  if (!loop || !target || !candidates) return nullptr;
  const Item* loopItems = itemsOf(*loop);
  const Item* targetItems = itemsOf(*target);
  if (!loopItems || !targetItems) return nullptr;
  const bool differ = loop != target;
  const Point2D targetStart = firstPoint(targetItems);
  engine::BoundingBox targetBox = engine::loopBox(*target);
  // Grown by the tolerance, so that a candidate touching the target only within kOn is not lost in
  // the box test.
  targetBox.xmin -= kOn, targetBox.ymin -= kOn, targetBox.xmax += kOn, targetBox.ymax += kOn;
  for (Loop** slot = candidates; *slot; slot = &(*slot)->next) {
    Loop* candidate = *slot;
    const Item* items = itemsOf(*candidate);
    if (!items || !engine::boxesOverlap(engine::loopBox(*candidate), targetBox)) continue;
    const Point2D middle = middleOf(items);
    if (engine::classifyPointInOutlines(middle, loopItems, kOn) != 1) continue;
    if (differ && engine::classifyPointInOutlines(middle, targetItems, kOn) != kOutsideClass) continue;
    const Point2D ends[2] = {firstPoint(items), lastPoint(items)};
    int touching = -1;
    for (int k = 0; k < 2 && touching < 0; ++k) {
      if (!onList(ends[k], targetItems)) continue;
      // The target's first point is where the path entered it; a candidate touching there would
      // lead off from the entry instead of onwards.
      if (differ && engine::pointDistance(ends[k], targetStart) <= kOn) continue;
      touching = k;
    }
    if (touching < 0) continue;
    if (loops && !touchesAny(ends[0], loops) && !touchesAny(ends[1], loops)) continue;
    *slot = candidate->next;
    candidate->next = nullptr;
    releaseTree(candidate);
    // The touching end comes first, so the path can go on from the last point. The list can be
    // reversed only now that releaseTree has made it the loop's own.
    if (touching == 1) engine::reverseItemList(&candidate->items);
    return candidate;
  }
  return nullptr;
}

// Narrow means that an inset of 5 leaves nothing or less than half of the area. A 40 by 40 square
// keeps 30 * 30 = 900 of 1600 and is not narrow, as 1600 is below 1800; a 100 by 20 strip keeps 90
// * 10 = 900 of 2000 and is. An empty list counts as narrow, so callers may use closedCopy without
// a null test after a false result.
bool isNarrowPiece(const Item* items) {
  engine::ItemListPtr closed = closedCopy(items);
  if (!closed) return true;
  makeCounterclockwise(closed.head());
  const double area = std::fabs(engine::itemListSignedArea(closed.get()));
  // Inwards is to the left of a counterclockwise run.
  engine::ItemListPtr inset = engine::copyItemListPtr(closed.get());
  engine::offsetClosedList(-kNarrowInset, engine::kOffsetSharpCorners, inset.head());
  const double insetArea = inset ? std::fabs(engine::itemListSignedArea(inset.get())) : 0.0;
  return !(insetArea > 0.0) || area > 2.0 * insetArea;
}

// True when the path closed: start then holds one half and the other follows it in its list. On
// false, start keeps its items, but the records taken from chains and candidates are not put back;
// they go to output.
bool splitLoopAlongPath(Loop* start, Loop* firstPiece, Loop** loops, Loop** chains, Loop** candidates,
                        Loop** output) {
  if (!start || !firstPiece || !loops || !chains || !candidates || !output) return false;
  for (Loop** slot = candidates; *slot; slot = &(*slot)->next)
    if (*slot == firstPiece) {
      *slot = firstPiece->next;
      break;
    }
  firstPiece->next = nullptr;
  releaseTree(firstPiece);
  const Item* startItems = itemsOf(*start);
  if (!onList(firstPoint(firstPiece->items), startItems) && onList(lastPoint(firstPiece->items), startItems))
    engine::reverseItemList(&firstPiece->items);

  // Start loop as a list of its own for the tests against it.
  Loop* alone = engine::newLoop();
  alone->items = engine::copyItemList(startItems);

  std::vector<PathPiece> path{{firstPiece, false}};
  Point2D closing{};
  bool closed = false;
  // Each round either ends the loop or takes one record out of chains or candidates, so the search
  // stops at the latest when both are used up.
  while (true) {
    const PathPiece& piece = path.back();
    if (!piece.chain && onList(lastPoint(piece.record->items), alone->items)) {
      closing = lastPoint(piece.record->items);
      closed = true;
      break;
    }
    if (piece.chain && chainMeetsCorner(piece.record->items, alone->items, &closing)) {
      closed = true;
      break;
    }
    Loop* next = nullptr;
    bool nextIsChain = false;
    if (!piece.chain) {
      next = takeChainAt(chains, lastPoint(piece.record->items));
      nextIsChain = next != nullptr;
      // Pieces leading to a remaining chain are preferred; only then is one accepted that merely
      // touches the current piece.
      if (!next && *chains) next = takeAdjacentLoop(start, piece.record, *chains, candidates);
      if (!next && *chains) next = takeAdjacentLoop(start, piece.record, nullptr, candidates);
    } else {
      if (*chains) next = takeAdjacentLoop(start, piece.record, *chains, candidates);
      // The one-loop copy is passed rather than start, because touchesAny would run on into the
      // loops that follow start.
      if (!next) next = takeAdjacentLoop(start, piece.record, alone, candidates);
      if (!next && *chains) next = takeAdjacentLoop(start, piece.record, nullptr, candidates);
    }
    if (!next) break;
    path.push_back({next, nextIsChain});
  }
  engine::freeLoopAndContents(&alone);
  if (!closed) {
    for (const PathPiece& piece : path) pushTo(output, piece.record);
    return false;
  }

  // The two sides of the path, both from its start to the closing point.
  engine::ItemListPtr first;
  engine::ItemListPtr second;
  const Point2D pathStart = firstPoint(path.front().record->items);
  for (size_t k = 0; k < path.size(); ++k) {
    const PathPiece& piece = path[k];
    if (!piece.chain) {
      engine::appendItemChain(engine::copyItemList(piece.record->items), first.head());
      engine::appendItemChain(engine::copyItemList(piece.record->items), second.head());
      continue;
    }
    // The chain begins at the entry, so cutting it at the leaving point gives entry to leave in
    // there and leave to entry in back. With back reversed, both run from entry to leave, one on
    // each side of the ring.
    const Point2D leave = k + 1 < path.size() ? firstPoint(path[k + 1].record->items) : closing;
    engine::ItemListPtr there = engine::copyItemListPtr(piece.record->items);
    engine::ItemListPtr back = engine::splitListAtPoint(leave, there.head());
    engine::dropZeroLengthLines(there.head());
    engine::dropZeroLengthLines(back.head());
    engine::reverseItemList(back.head());
    engine::appendItemChain(there.release(), second.head());
    engine::appendItemChain(back.release(), first.head());
  }

  // The start loop cut at the path's two ends.
  engine::ItemListPtr partA = openRingAt(engine::copyItemListPtr(itemsOf(*start)), pathStart);
  // partA now runs from the path's start to the closing point, partB from there back to the start.
  engine::ItemListPtr partB = engine::splitListAtPoint(closing, partA.head());
  engine::dropZeroLengthLines(partA.head());
  engine::dropZeroLengthLines(partB.head());
  engine::reverseItemList(first.head());
  engine::appendItemChain(first.release(), partA.head());   // start to closing, then back along the path
  engine::appendItemChain(partB.release(), second.head());  // along the path, then closing back to the start
  Item* halfOne = partA.release();
  Item* halfTwo = second.release();

  // The old items can go only now, after the copy for partA was made from them. A start loop that
  // had a tree gets a new one over its half.
  const bool hadTree = start->tree != nullptr;
  if (hadTree) {
    engine::freeItemTree(&start->tree);
  } else {
    engine::freeItemList(&start->items);
  }
  start->items = halfOne;
  if (hadTree) {
    Item* list = start->items;
    engine::buildItemTree(&list, 0, &start->tree);
  }
  Loop* other = loopOf(halfTwo);
  insertAfter(start, other);

  // A chain that closes the path may touch the start loop at further corners, which a half then
  // passes twice; hence the splitting of the halves below.
  const PathPiece last = path.back();
  Loop* after = other;
  if (last.chain) {
    if (!isNarrowPiece(last.record->items)) {
      engine::ItemListPtr copy = closedCopy(last.record->items);
      makeCounterclockwise(copy.head());
      Loop* own = loopOf(copy.release());
      insertAfter(other, own);
      after = own;
    }
    // With all parts present the list reads start, the ring split from start, other, the chain's
    // own loop, the ring split from other. A tree is taken down first, since the split relinks a
    // plain list, and is rebuilt afterwards.
    for (Loop* half : {start, other}) {
      const bool tree = half->tree != nullptr;
      if (tree) releaseTree(half);
      if (engine::ItemListPtr inner = splitAtTouchingPoint(&half->items))
        insertAfter(half == start ? start : after, loopOf(inner.release()));
      if (tree) {
        Item* list = half->items;
        engine::buildItemTree(&list, 0, &half->tree);
      }
    }
  }
  for (size_t k = 0; k + 1 < path.size(); ++k) {
    Loop* record = path[k].record;
    // Chains passed on the way stay as loops of their own when wide enough; the path's pieces and
    // narrow chains are used up.
    if (path[k].chain && !isNarrowPiece(record->items)) {
      engine::ItemListPtr items = closedCopy(record->items);
      makeCounterclockwise(items.head());
      engine::freeItemList(&record->items);
      record->items = items.release();
      record->kind = engine::kLoopOuter;
      pushTo(loops, record);
    } else {
      pushTo(output, record);
    }
  }
  // The last record goes to output even when it is a wide chain, because its closed copy already
  // stands behind other.
  pushTo(output, last.record);
  return true;
}

}  // namespace fold
