/*
 * Grows chains from copies of the input items and uses the pointage of the inputs to record which
 * are taken. joinItemsIntoChains goes through the items in list order; each one not yet marked
 * seeds a chain, which uniqueJoin and mayJoin extend item by item, first forward, then backward.
 * The inputs are freed only after the last chain is made, because each search runs over all of
 * them.
 */
#include "engine/kernel/connected_chains.h"

#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"

namespace engine {

namespace {

constexpr float kEndReach = 0.01f;
constexpr float kBoxMargin = kPointTolerance;
// The pointage an item is marked with once it is copied into a chain.
constexpr int16_t kChainedMark = 0x7FFF;

bool isLineOrBezier(const Item* item) { return item->kind == ItemKind::Line || item->kind == ItemKind::Bezier; }

// The item must be a line or a Bezier, since any other kind would be cast to a Bezier;
// joinItemsIntoChains filters its list for this.
int16_t& pointageOf(Item* item) {
  if (item->kind == ItemKind::Line) return static_cast<LineItem*>(item)->pointage;
  return static_cast<BezierItem*>(item)->pointage;
}

int16_t pointageOf(const Item* item) { return pointageOf(const_cast<Item*>(item)); }

bool endsMeet(Point2D a, Point2D b) {
  return hypotLength(a - b) <= kEndReach;
}

struct Join {
  Item* item = nullptr;
  bool reversed = false;
};

// The one item that meets the point (forward: with its start in its own
// direction, its end reversed; backward the other way round), other than
// `except`; none when no item or more than one meets it.
Join uniqueJoin(const std::vector<Item*>& items, const Item* except, Point2D at, bool forward) {
  Join found;
  int count = 0;
  for (Item* item : items) {
    if (item == except) continue;
    const bool startMeets = endsMeet(pathStart(*item), at);
    const bool endMeets = endsMeet(pathEnd(*item), at);
    if (!startMeets && !endMeets) continue;
    // Items already in a chain count too, so a point where three items meet stays a junction for
    // later chains.
    ++count;
    found.item = item;
    found.reversed = forward ? !startMeets : startMeets;
  }
  return count == 1 ? found : Join{};
}

bool mayJoin(int mode, const Item* candidate, const Item* first) {
  // A taken input carries kChainedMark while first, a copy, keeps its original pointage, so this
  // comparison also shuts out chained items.
  if (mode == kJoinMatchingItems)
    return candidate->typeCode == first->typeCode && candidate->subtype == first->subtype &&
           pointageOf(candidate) == pointageOf(first);
  return pointageOf(candidate) != kChainedMark;
}

Item* chainedCopy(Item* item, bool reversed) {
  // Copying comes before marking, so the copy keeps the original pointage.
  Item* copy = copyItem(item);
  copy->next = nullptr;
  if (reversed) (void)reverseItem(*copy);
  pointageOf(item) = kChainedMark;
  return copy;
}

}  // namespace

Chain* joinItemsIntoChains(int mode, Item* list) {
  std::vector<Item*> items;
  for (Item* item = list; item; item = item->next) if (isLineOrBezier(item)) items.push_back(item);
  Chain* head = nullptr;
  Chain** tail = &head;
  for (Item* seed : items) {
    if (pointageOf(seed) == kChainedMark) continue;
    Item* first = chainedCopy(seed, false);
    Item* last = first;
    const Item* lastInput = seed;
    for (;;) {  // forward from the end
      const Join join = uniqueJoin(items, lastInput, pathEnd(*last), true);
      // A closed run stops here: the one item met at its end is the seed, which is already marked.
      if (!join.item || !mayJoin(mode, join.item, first)) break;
      last->next = chainedCopy(join.item, join.reversed);
      last = last->next;
      lastInput = join.item;
    }
    const Item* firstInput = seed;
    for (;;) {  // backward from the start
      const Join join = uniqueJoin(items, firstInput, pathStart(*first), false);
      if (!join.item || !mayJoin(mode, join.item, first)) break;
      Item* copy = chainedCopy(join.item, join.reversed);
      copy->next = first;
      first = copy;
      firstInput = join.item;
    }
    // Snapping can move ends, so it comes before the box is taken.
    snapListEnds(first);
    Chain* chain = newChain();
    chain->items = first;
    itemListBox(first, &chain->box);
    chain->box.xmin -= kBoxMargin;
    chain->box.xmax += kBoxMargin;
    chain->box.ymin -= kBoxMargin;
    chain->box.ymax += kBoxMargin;
    *tail = chain;
    tail = &chain->next;
  }
  for (Item* item = list; item;) {
    Item* next = item->next;
    freeItem(&item);
    item = next;
  }
  return head;
}

}  // namespace engine
