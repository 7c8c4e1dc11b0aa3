/*
 * Hands loose chains to the special-rule chain they lie nearest and sorts the cuts gathered there
 * along its rule; it also builds four-point chains, swaps line types and tells on which side of a
 * fold a point lies. Ordering starts only after the incoming list is used up, since it needs the
 * full set of cuts. Items move between chains without being copied, so a chain must let go of its
 * items before it is freed.
 */
#include "fold/faces/crease_chains.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/section_chains.h"
#include "fold/faces/chain_points.h"
#include "fold/faces/list_cleanup.h"
#include "fold/model/fold.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTolerance = 0.005f;
constexpr int16_t kSpecialRule = 13;
constexpr int16_t kCut = 1;

// The smallest distance from the start, middle and end of the list to the
// special-rule items of the chain.
float distanceToRule(const Item* list, const Chain& special) {
  // Stays at 1e30 when the chain holds no special-rule item, so a chain with a rule within reach
  // wins over it.
  float best = 1e30f;
  for (const Item* i = special.items; i; i = i->next) {
    if (i->typeCode != kSpecialRule) continue;
    for (Point2D p : {chainStartPoint(list), chainMiddlePoint(list), chainEndPoint(list)}) best = std::min(best, engine::distanceToItem(p, *i));
  }
  return best;
}

Item* takeCuts(Item** list) {
  Item* cuts = nullptr;
  // After a removal the slot already leads to the following item, so it advances only past items
  // that stay; cuts in a row are thus all taken.
  for (Item** slot = list; *slot;) {
    if ((*slot)->typeCode == kCut) {
      Item* item = *slot;
      *slot = item->next;
      item->next = nullptr;
      engine::appendItem(&cuts, item);
    } else {
      slot = &(*slot)->next;
    }
  }
  return cuts;
}

// The cut items of the special chain chained, turned along the rule and
// put back in order of their middles along it.
void orderCutsAlongRule(Chain* special) {
  Item* cuts = takeCuts(&special->items);
  if (!cuts) return;
  // With the cuts taken out, whatever is left in the chain, of any line type, serves as the rule
  // for measuring.
  const Item* rule = special->items;
  const float length = engine::itemListLength(rule);
  const bool closed = rule && engine::pointsCoincide(chainStartPoint(rule), chainEndPoint(rule));
  auto along = [&](Point2D p) {
    Point2D near{};
    float d = 0.0f;
    nearestPointAlongList(rule, p, &near, &d);
    return d;
  };
  std::vector<std::pair<float, Item*>> keyed;
  Chain* chains = engine::collectSectionChains(nullptr, cuts, engine::kChainMatching, 0.0f, kTolerance);
  for (Chain* c = chains; c; c = c->next) {
    float diff = along(chainEndPoint(c->items)) - along(chainStartPoint(c->items));
    // On a closed rule a cut may pass the point where the measure starts again. With length 100, a
    // cut from 95 to 5 gives -90; being more than half the length, it becomes 90, and the cut is
    // rightly not reversed.
    if (closed && std::fabs(diff) > length / 2.0f) diff = -diff;
    if (diff < 0.0f) engine::reverseItemList(&c->items);
    keyed.emplace_back(along(chainMiddlePoint(c->items)), c->items);
    // The items now belong to the keyed list; without this, freeing the chains below would free
    // them too.
    c->items = nullptr;
  }
  engine::freeChainList(chains);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [key, items] : keyed) engine::appendItemChain(items, &special->items);
  engine::refreshChainBox(special);
}

}  // namespace

void attachChainsToSpecialRules(Chain** specialChains, Chain** chains) {
  while (Chain* c = *chains) {
    *chains = c->next;
    c->next = nullptr;
    Chain* nearest = nullptr;
    float best = 0.0f;
    for (Chain* s = *specialChains; s; s = s->next) {
      const float d = distanceToRule(c->items, *s);
      // The strict comparison leaves a tie with the earlier special chain.
      if (!nearest || d < best) {
        nearest = s;
        best = d;
      }
    }
    // Without special chains there is nowhere to put the items, so they are freed with their chain
    // and the incoming list still ends empty.
    if (!nearest) {
      engine::freeChainList(c);
      continue;
    }
    engine::appendItemChain(c->items, &nearest->items);
    c->items = nullptr;
    engine::freeChain(&c);
  }
  for (Chain* s = *specialChains; s; s = s->next) orderCutsAlongRule(s);
}

void addQuadChain(Point2D a, Point2D b, Point2D c, Point2D d, Chain** chains) {
  constexpr float kLeastArea = 0.001f;
  Item* list = nullptr;
  const Point2D corners[4] = {a, b, c, d};
  for (int k = 0; k < 4; ++k) {
    const Point2D p = corners[k], q = corners[(k + 1) % 4];
    // A repeated corner adds no zero-length line, so three distinct corners still close as a
    // triangle.
    if (std::hypot(q.x - p.x, q.y - p.y) <= 0.0f) continue;
    engine::appendItem(&list, engine::makeLine(p, q));
  }
  // The signed area is negative for clockwise corners, which therefore fail as well. A strip of 10
  // by 0.0005 has area 0.005 against a limit of about 0.02 and is dropped.
  if (!list || engine::itemListSignedArea(list) < kLeastArea * engine::itemListLength(list)) {
    engine::freeItemList(&list);
    return;
  }
  Chain* chain = engine::newChain();
  chain->items = list;
  engine::refreshChainBox(chain);
  engine::appendChainList(chain, chains);
}

void replaceLineType(Item* list, int16_t from, int16_t to) {
  for (Item* i = list; i; i = i->next)
    if (i->typeCode == from) i->typeCode = to;
}

bool pointOnNegativeSide(const Item* list, const Fold* fold, Point2D point) {
  if (!list || !fold || !fold->lineItems) return false;
  Point2D onFold{};
  float along = 0.0f;
  const Item* element = engine::nearestItemInList(fold->lineItems, point, &onFold, &along);
  if (!element) return false;
  Point2D middle{};
  engine::itemMidpoint(*element, middle);
  Point2D near{};
  // The list item is looked up from the middle of the fold element, not from the point itself, so
  // a point far from the fold still gets the normal of the item beside the fold.
  const Item* item = engine::nearestItemInList(list, middle, &near, &along);
  if (!item || item->kind != engine::ItemKind::Line) return false;
  Point2D n{};
  engine::segmentNormalAt(static_cast<const LineItem*>(item)->geometry, near, n);
  // The offset is taken from the point's foot on the fold. With normal (0, 1), foot (5, 0) and
  // point (5, -2) the product is -2, hence true; a point on the fold gives 0, hence false.
  return (point.x - onFold.x) * n.x + (point.y - onFold.y) * n.y < 0.0f;
}

}  // namespace fold
