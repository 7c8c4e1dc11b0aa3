/*
 * Merges loose chains into the special-rule chains nearest to them, builds four-point chains,
 * changes line types, and answers which side of a fold a point lies on and whether one list strays
 * from another's region. The functions are independent of each other, except that
 * attachChainsToSpecialRules has orderCutsAlongRule sort each special chain once the loose chains
 * are in. Ordering is done by projecting points onto a list and sorting by the distance along it.
 */
#include "fold/creases/crease_chains.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/cursor.h"
#include "engine/drawing/bend_types.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/section_chains.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/layers/board_record.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/face_beside.h"
#include "fold/creases/face_lines.h"
#include "fold/model/fold.h"
#include "fold/outlines/chain_points.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr int16_t kSpecialRule = 13;
constexpr int16_t kCut = 1;

// The smallest distance from the start, middle and end of the list to the
// special-rule items of the chain.
float distanceToRule(const Item* list, const Chain& special) {
  // Stays at 1e30 for a chain without rule items, so any chain that has some nearby is preferred
  // to it.
  float best = 1e30f;
  for (const Item* i = special.items; i; i = i->next) {
    if (i->typeCode != kSpecialRule) continue;
    for (Point2D p : {chainStartPoint(list), chainMiddlePoint(list), chainEndPoint(list)}) best = std::min(best, engine::distanceToItem(p, *i));
  }
  return best;
}

// Unlinks the cut items and returns them in their old order. Walking by slot, the address of the
// link, lets the head be removed like any other item.
engine::ItemListPtr takeCuts(Item** list) {
  engine::ItemListPtr cuts;
  for (Item** slot = list; *slot;) {
    if ((*slot)->typeCode == kCut) {
      Item* item = *slot;
      *slot = item->next;
      // Cleared before appending, or the rest of the source list would come along.
      item->next = nullptr;
      engine::appendItem(cuts.head(), item);
    } else {
      slot = &(*slot)->next;
    }
  }
  return cuts;
}

// The cut items of the special chain chained, turned along the rule and
// put back in order of their middles along it.
void orderCutsAlongRule(Chain* special) {
  // What stays in the chain is the rule the cuts are measured along.
  engine::ItemListPtr cuts = takeCuts(&special->items);
  if (!cuts) return;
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
  Chain* chains = engine::collectSectionChains(nullptr, cuts.release(), engine::kChainMatching, 0.0f, kTolerance);
  for (Chain* c = chains; c; c = c->next) {
    float diff = along(chainEndPoint(c->items)) - along(chainStartPoint(c->items));
    // On a closed rule 100 long, a cut from 95 to 5 gives -90. That is more than half the length,
    // so the cut really runs forward through the seam; the sign is flipped and the cut is not
    // reversed.
    if (closed && std::fabs(diff) > length / 2.0f) diff = -diff;
    if (diff < 0.0f) engine::reverseItemList(&c->items);
    keyed.emplace_back(along(chainMiddlePoint(c->items)), c->items);
    // The items are held by keyed from here on, so freeing the chains must not reach them.
    c->items = nullptr;
  }
  engine::freeChainList(chains);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  // Appended only after every key is taken, because the cuts go onto the very list that along
  // measures on.
  for (auto& [key, items] : keyed) engine::appendItemChain(items, &special->items);
  engine::refreshChainBox(special);
}

}  // namespace

void attachChainsToSpecialRules(Chain** specialChains, Chain** chains) {
  while (Chain* c = *chains) {
    *chains = c->next;
    // Detached so that appending or freeing concerns this one chain.
    c->next = nullptr;
    Chain* nearest = nullptr;
    float best = 0.0f;
    for (Chain* s = *specialChains; s; s = s->next) {
      const float d = distanceToRule(c->items, *s);
      if (!nearest || d < best) {
        nearest = s;
        best = d;
      }
    }
    // Happens only when there are no special chains at all; the loose chain is then freed with its
    // items.
    if (!nearest) {
      engine::freeChainList(c);
      continue;
    }
    engine::appendItemChain(c->items, &nearest->items);
    c->items = nullptr;
    engine::freeChain(&c);
  }
  // Sorting waits until every loose chain is in, since each may bring cuts for the same rule.
  for (Chain* s = *specialChains; s; s = s->next) orderCutsAlongRule(s);
}

void addQuadChain(Point2D a, Point2D b, Point2D c, Point2D d, Chain** chains) {
  constexpr float kLeastArea = 0.001f;
  Item* list = nullptr;
  const Point2D corners[4] = {a, b, c, d};
  for (int k = 0; k < 4; ++k) {
    const Point2D p = corners[k], q = corners[(k + 1) % 4];
    // Coinciding neighbours give no edge, so two equal corners leave a triangle.
    if (engine::hypotLength(q - p) <= 0.0f) continue;
    engine::appendItem(&list, engine::makeLine(p, q));
  }
  // The area is signed, so clockwise corners fail too. A unit square has area 1 against a limit of
  // 0.004 and passes; a strip 1 by 0.001 has 0.001 against about 0.002 and is dropped.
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
  // The list is searched from the middle of the fold element, not from the point, so the normal is
  // taken beside the fold.
  engine::itemMidpoint(*element, middle);
  Point2D near{};
  const Item* item = engine::nearestItemInList(list, middle, &near, &along);
  if (!item || item->kind != engine::ItemKind::Line) return false;
  Point2D n{};
  engine::segmentNormalAt(static_cast<const LineItem*>(item)->geometry, near, n);
  // With the normal (0, 1), the foot (3, 0) and the point (3, -2) the product is -2 and the answer
  // is true. A point on the fold gives 0 and false.
  return (point.x - onFold.x) * n.x + (point.y - onFold.y) * n.y < 0.0f;
}

int listLeavesRegion(const Item* list, engine::ItemTreeNode* region, bool closed, const Item* other,
                     engine::ItemTreeNode* otherRegion) {
  constexpr int kCapacity = 203;
  constexpr float kReach = 0.01f;
  constexpr int16_t kOutside = 2;
  if (!list || !other || !region || !otherRegion) return 1;
  std::vector<Point2D> points(kCapacity);
  int count = 0;
  engine::collectTreeIntersectionPoints(kCapacity, kReach, region, otherRegion, &count, points.data());
  if (count == 0) return 1;
  // Distinct points in order along the list.
  std::vector<std::pair<float, Point2D>> keyed;
  for (int k = 0; k < count; ++k) {
    const Point2D p = points[size_t(k)];
    bool seen = false;
    // Coinciding crossings count once; otherwise a single touching point could pass as two
    // crossings.
    for (const auto& q : keyed) seen = seen || engine::pointsCoincide(q.second, p);
    if (seen) continue;
    Point2D near{};
    float along = 0.0f;
    nearestPointAlongList(list, p, &near, &along);
    keyed.push_back({along, p});
  }
  if (keyed.size() < 2) return 0;
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  Point2D from = keyed.front().second;
  Point2D to = keyed.back().second;
  if (closed) {
    // The span leaving out the largest gap, measured round the list.
    const float length = engine::itemListLength(list);
    size_t widest = keyed.size() - 1;
    // The gap across the list's seam is the first guess. With length 100 and stations 10, 20 and
    // 90 it is 20, but the gap from 20 to 90 is 70, so the span runs from 90 through the seam to
    // 20.
    float gap = keyed.front().first + length - keyed.back().first;
    for (size_t k = 0; k + 1 < keyed.size(); ++k) {
      if (keyed[k + 1].first - keyed[k].first > gap) {
        gap = keyed[k + 1].first - keyed[k].first;
        widest = k;
      }
    }
    from = keyed[(widest + 1) % keyed.size()].second;
    to = keyed[widest].second;
  }
  // The copy of `other` between the two points, in its own order.
  engine::ItemListPtr copy = engine::copyItemListPtr(other);
  Point2D near{};
  float alongFrom = 0.0f, alongTo = 0.0f;
  nearestPointAlongList(copy.get(), from, &near, &alongFrom);
  nearestPointAlongList(copy.get(), to, &near, &alongTo);
  // The copy is cut first at from and then at to, so from has to come first in the copy's own
  // order.
  if (alongFrom > alongTo) std::swap(from, to);
  engine::ItemListPtr tail = engine::splitListAtPoint(from, copy.head());
  copy.reset();
  (void)engine::splitListAtPoint(to, tail.head());  // the part after to goes
  int leaves = 0;
  // Begins with the second item, because the first one starts at the crossing itself.
  for (const Item* i = tail ? tail->next : nullptr; i && !leaves; i = i->next) {
    Point2D start{}, end{};
    if (!engine::itemEndPoints(i, &start, &end)) continue;
    if (closed) leaves = engine::classifyPointInSectionTol(start, region, kReach) == kOutside;
    else leaves = engine::distanceToList(start, list) > kReach;
  }
  return leaves;
}

}  // namespace fold
