/*
 * Takes open chains with a free end out of a section and returns them as loops. The items are
 * retagged in the section itself, then chained from copies, thinned if very many, split where
 * other chains end on them, and tested end by end. After the retagging the section changes only by
 * being rebuilt from the chains. A rebuild frees the old tree, so item pointers collected from it
 * must not be used afterwards.
 */
#include "fold/faces/dangling_chains.h"

#include <algorithm>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/connected_chains.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/outlines/chain_repairs.h"

namespace fold {
namespace {

using engine::Chain;
using engine::Item;
using engine::Point2D;

constexpr int16_t kCutType = 1;
constexpr int16_t kKeptCutType = 261;
constexpr int16_t kKeptLayer = 99;
constexpr int kManyChains = 1400;
constexpr int kThinnedChains = 1000;
constexpr int kMostChains = 2000;
constexpr int kFewestChains = 20;
constexpr float kSmallChain = 1000.0f;
constexpr float kNearSize = 1.03f;
constexpr float kClosedGap = 0.02f;
constexpr double kDroppedShare = 0.3;
constexpr double kMostDropped = 6000.0;

Point2D chainStart(const Chain* chain) { return engine::itemStartPointValue(chain->items); }

Point2D chainEnd(const Chain* chain) {
  const Item* last = chain->items;
  while (last && last->next) last = last->next;
  return last ? engine::curveItemEnd(*last) : Point2D{};
}

float chainLength(const Chain* chain) {
  float total = 0.0f;
  for (const Item* item = chain->items; item; item = item->next) total += engine::itemLength(item);
  return total;
}

// Width plus height of the chain's box, which is cheaper than its length and serves as the measure
// for thinning.
float chainSize(const Chain* chain) { return (chain->box.xmax - chain->box.xmin) + (chain->box.ymax - chain->box.ymin); }

bool closedChain(const Chain* chain) {
  return chain->items && engine::pointDistance(chainStart(chain), chainEnd(chain)) <= kClosedGap;
}

// Drops the smallest closed chains, pass by pass, while more than 1,000
// remain (see the header). True when the section stays too large.
bool thinChains(Chain** chains) {
  double dropped = 0.0;
  bool droppedLast = true;
  int count = engine::countChains(*chains);
  // Each pass drops the closed chains about as small as the smallest one left. A pass that drops
  // nothing ends the loop, as otherwise it would repeat for ever.
  while (count > kThinnedChains && droppedLast) {
    double total = 0.0;
    float smallest = -1.0f;
    for (const Chain* c = *chains; c; c = c->next) {
      total += chainSize(c);
      if (closedChain(c) && (smallest < 0.0f || chainSize(c) < smallest)) smallest = chainSize(c);
    }
    droppedLast = false;
    // The value is still -1 when no closed chain is left; open chains are not thinned.
    if (smallest < 0.0f || smallest >= kSmallChain) break;
    // A smallest size of 10 gives a limit of 10.3 plus the tolerance. The added tolerance lets the
    // strict comparison below also catch chains of size 0.
    const float limit = kNearSize * smallest + engine::kPointTolerance;
    for (Chain** slot = chains; *slot && count > kFewestChains;) {
      Chain* c = *slot;
      if (closedChain(c) && chainSize(c) < limit) {
        dropped += chainSize(c);
        *slot = c->next;
        // Cut off from its successors first, since freeing a chain list would take the rest of the
        // chains along.
        c->next = nullptr;
        engine::freeChainList(c);
        --count;
        droppedLast = true;
        continue;
      }
      slot = &c->next;
    }
    // The sum dropped over all passes is held against the total at the start of this pass: with a
    // total of 10000, dropping more than 3000 gives up.
    if (dropped > kDroppedShare * total || dropped > kMostDropped) return true;
  }
  return count > kMostChains;
}

// The section built again from copies of the chains' items.
void rebuildSection(const Chain* chains, engine::ItemTreeNode** section) {
  // The copies must be made before the tree is freed.
  engine::ItemListPtr items = engine::collectChainItems(chains);
  engine::freeItemTree(section);
  Item* list = items.release();
  if (list) *section = engine::buildLargeItemTree(nullptr, &list);
}

Chain* buildChains(engine::ItemTreeNode* section) {
  Item* items = nullptr;
  engine::collectItemNodes(section, &items);
  // Chaining works on a copy, so the section's own items keep their links.
  return engine::joinItemsIntoChains(engine::kJoinAnyItems, engine::copyItemList(items));
}

// Whether another chain's end lies within the gap of p; else whether p lies
// on another chain more than 0.01 from its ends, which is split there.
bool endJoined(Point2D p, const Chain* self, float gap, Chain* chains) {
  for (const Chain* c = chains; c; c = c->next) {
    if (c == self || !c->items) continue;
    // Ends are compared with all chains before any split is tried, so a chain is cut only when no
    // other chain's end is near enough.
    if (engine::pointDistance(chainStart(c), p) < gap || engine::pointDistance(chainEnd(c), p) < gap) return true;
  }
  for (Chain* c = chains; c; c = c->next)
    if (c != self && c->items && engine::splitChainAtPointInPlace(p, c, false)) return true;
  return false;
}

}  // namespace

engine::Loop* separateDanglingChains(float gapTolerance, engine::ItemTreeNode** section, bool keepLayers,
                                     DanglingChainsReport* report) {
  DanglingChainsReport local;
  DanglingChainsReport& out = report ? *report : local;
  // Reset before the early return, so the caller never reads flags of an earlier run.
  out = DanglingChainsReport{};
  if (!section || !*section) return nullptr;
  Item* items = nullptr;
  engine::collectItemNodes(*section, &items);
  for (Item* item = items; item; item = item->next) {
    // The fold engine keeps an item's layer mark in its pen.
    if (!keepLayers || item->pen != kKeptLayer) item->pen = 0;
    if (item->typeCode != kKeptCutType) item->typeCode = kCutType;
  }

  Chain* chains = buildChains(*section);
  if (engine::countChains(chains) > kManyChains) {
    out.manyChains = true;
    out.tooMany = thinChains(&chains);
  }
  const int before = engine::countChains(chains);
  if (splitChainsAtEnds(&chains) && engine::countChains(chains) != before) {
    rebuildSection(chains, section);
    engine::freeChainList(chains);
    chains = buildChains(*section);
  }

  engine::Loop* dangling = nullptr;
  engine::Loop** tail = &dangling;
  // A single pass: a chain taken out no longer supports the ones after it, but chains already kept
  // are not tested again.
  for (Chain** slot = &chains; *slot;) {
    Chain* c = *slot;
    bool free = false;
    if (c->items) {
      const Point2D start = chainStart(c), end = chainEnd(c);
      // The length term keeps short pieces from passing as closed. With a tolerance of 0.5, a
      // straight piece 0.3 long gets a limit of about 0.125, so its ends, 0.3 apart, are still
      // tested.
      const float apart = std::min(gapTolerance, 0.4f * chainLength(c) + engine::kPointTolerance);
      if (engine::pointDistance(start, end) >= apart)
        free = !endJoined(start, c, gapTolerance, chains) || !endJoined(end, c, gapTolerance, chains);
    }
    if (!free) {
      slot = &c->next;
      continue;
    }
    *slot = c->next;
    engine::Loop* loop = engine::newLoop();
    loop->items = c->items;
    loop->kind = engine::kLoopOpen;
    // The loop owns the items now, so the chain is emptied before it is freed.
    c->items = nullptr;
    c->next = nullptr;
    engine::freeChain(&c);
    *tail = loop;
    tail = &loop->next;
  }
  if (dangling) rebuildSection(chains, section);
  engine::freeChainList(chains);
  return dangling;
}

}  // namespace fold
