/*
 * Finds partial cuts (line types 4 and 9) that lie beside each other and changes the caller's
 * lists to suit. pairReversePartialCuts moves type 9 lines out of the list, chains them and
 * returns those that closely follow a type 4 chain, putting the others back. markPartialCutPairs
 * searches on chained copies, then uses markUnder to carry the finding over to the original
 * creases and lines by position. pointAlongList gives it comparable points on two chains.
 */
#include "fold/creases/tear_strips.h"

#include <algorithm>
#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/type_params.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/section_chains.h"
#include "fold/outlines/chain_points.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kLeastLength = 5.0f;
constexpr float kLengthRatio = 0.6f;
constexpr int16_t kPartialCut = 4;
constexpr int16_t kReversePartialCut = 9;

// Every item's start, middle and end lies within reach of the other list.
bool everywhereNear(const Item* list, const Item* other) {
  for (const Item* i = list; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line) continue;
    const auto& g = static_cast<const LineItem*>(i)->geometry;
    Point2D m{};
    engine::itemMidpoint(*i, m);
    for (Point2D p : {g.start, m, g.end})
      if (engine::distanceToList(p, other) >= kPartialCutPairReach) return false;
  }
  return true;
}

// Takes out of the lines the item joining the two points (either way).
Item* takeJoiner(Item** lines, Point2D a, Point2D b) {
  // The first match is unlinked and then belongs to the caller. It keeps its own direction,
  // whichever way round it joined the points.
  for (Item** slot = lines; *slot; slot = &(*slot)->next) {
    const LineItem* l = (*slot)->kind == engine::ItemKind::Line ? static_cast<const LineItem*>(*slot) : nullptr;
    if (!l) continue;
    const bool forward = engine::pointsCoincide(l->geometry.start, a) && engine::pointsCoincide(l->geometry.end, b);
    const bool backward = engine::pointsCoincide(l->geometry.start, b) && engine::pointsCoincide(l->geometry.end, a);
    if (!forward && !backward) continue;
    Item* item = *slot;
    *slot = item->next;
    item->next = nullptr;
    return item;
  }
  return nullptr;
}

}  // namespace

Chain* pairReversePartialCuts(Item** lines) {
  Item* partial = nullptr;
  for (const Item* i = *lines; i; i = i->next)
    if (i->typeCode == kPartialCut) {
      // Type 4 lines are copied and stay in the list, as they serve just for comparison. Type 9
      // lines are moved out below, because they are either returned or put back.
      Item* copy = engine::copyItem(i);
      copy->next = nullptr;
      copy->pen = 0;
      engine::appendItem(&partial, copy);
    }
  Item* reverse = nullptr;
  for (Item** slot = lines; *slot;) {
    if ((*slot)->typeCode == kReversePartialCut) {
      Item* item = *slot;
      *slot = item->next;
      item->next = nullptr;
      engine::appendItem(&reverse, item);
    } else {
      slot = &(*slot)->next;
    }
  }
  // With one of the two types missing there is nothing to pair; the type 9 lines go back, now at
  // the end of the list.
  if (!partial || !reverse) {
    engine::freeItemList(&partial);
    engine::appendItemChain(reverse, lines);
    return nullptr;
  }
  Chain* partialChains = engine::collectSectionChains(nullptr, partial, engine::kChainMatching, 0.0f, kTolerance);
  Chain* reverseChains = engine::collectSectionChains(nullptr, reverse, engine::kChainMatching, 0.0f, kTolerance);
  Chain* paired = nullptr;
  while (Chain* r = reverseChains) {
    reverseChains = r->next;
    r->next = nullptr;
    const float length = engine::itemListLength(r->items);
    const Point2D middle = chainMiddlePoint(r->items);
    Chain* nearest = nullptr;
    float best = 0.0f;
    // A type 4 chain is not used up by a pair, so it can be the nearest for several reverse
    // chains. At equal distance the earlier one stays.
    for (Chain* p = partialChains; p; p = p->next) {
      const float d = engine::distanceToList(middle, p->items);
      if (!nearest || d < best) {
        nearest = p;
        best = d;
      }
    }
    bool pairs = nearest && best < kPartialCutPairReach && best < length;
    if (pairs) {
      const float other = engine::itemListLength(nearest->items);
      // Both chains must be longer than 5 and each longer than 0.6 of the other: 10 and 7 can
      // pair, as 7 exceeds 6, but 10 and 5.5 cannot.
      pairs = length > kLeastLength && other > kLeastLength && length > kLengthRatio * other &&
              other > kLengthRatio * length && everywhereNear(r->items, nearest->items) &&
              everywhereNear(nearest->items, r->items);
    }
    if (!pairs) {
      engine::appendItemChain(r->items, lines);
      // The items are back in the caller's list, so the chain must let go of them before it is
      // freed.
      r->items = nullptr;
      engine::freeChain(&r);
      continue;
    }
    const Point2D rs = chainStartPoint(r->items), re = chainEndPoint(r->items);
    Point2D ps = chainStartPoint(nearest->items), pe = chainEndPoint(nearest->items);
    // Matches the ends when the chains run opposite ways. For (0,0) to (10,0) beside (10,1) to
    // (0,1) the sum is -100, so the swap makes (0,1) the partner of (0,0).
    if ((re.x - rs.x) * (pe.x - ps.x) + (re.y - rs.y) * (pe.y - ps.y) < 0.0f) std::swap(ps, pe);
    // A line closing the gap between matching ends joins the chain, at the front here and at the
    // back below, and gets the paired type with the rest.
    if (Item* front = takeJoiner(lines, rs, ps)) {
      front->next = r->items;
      r->items = front;
    }
    if (Item* back = takeJoiner(lines, re, pe)) engine::appendItem(&r->items, back);
    for (Item* i = r->items; i; i = i->next) i->typeCode = kPairedPartialCutType;
    engine::refreshChainBox(r);
    engine::appendChainList(r, &paired);
  }
  engine::freeChainList(partialChains);
  return paired;
}

}  // namespace fold

namespace fold {

namespace {

constexpr float kBesideReach = 6.5f;
constexpr float kParallel = 0.9f;
constexpr float kUnderReach = 0.02f;
constexpr int16_t kStripMark = 6;

bool isPartialCutBase(int16_t base) {
  return base == kPartialCut || base == kReversePartialCut;
}

// The item of the list whose nearest point to p coincides with it.
Item* itemAt(Item* list, Point2D p) {
  for (Item* i = list; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line) continue;
    if (engine::distanceToItem(p, *i) <= kTolerance) return i;
  }
  return nullptr;
}

void unlink(Item** list, Item* item) {
  // Items are compared by address, and the one taken out is not freed; an item not in the list
  // changes nothing.
  for (Item** slot = list; *slot; slot = &(*slot)->next)
    if (*slot == item) {
      *slot = item->next;
      item->next = nullptr;
      return;
    }
}

// The creases and other lines under the chain's items become strip lines.
void markUnder(const Item* chainItems, Item** creases, Item** others) {
  for (const Item* i = chainItems; i; i = i->next) {
    Point2D m{};
    engine::itemMidpoint(*i, m);
    // A crease under the item's middle leaves the crease list. If another line already lies within
    // 0.02 of that point the crease is freed, so the place is not covered twice; otherwise it
    // moves over as a strip line.
    if (Item* crease = itemAt(*creases, m)) {
      unlink(creases, crease);
      if (engine::distanceToList(m, *others) <= kUnderReach) {
        engine::freeItem(&crease);
      } else {
        crease->pen = kStripMark;
        engine::appendItem(others, crease);
      }
    }
    // Pens other than 0, 3 and 5 are left as they are.
    if (Item* other = itemAt(*others, m); other && (other->pen == 0 || other->pen == 3 || other->pen == 5))
      other->pen = kStripMark;
  }
}

}  // namespace

void markPartialCutPairs(engine::EngineContext* workspace, Item** creases, Item** others) {
  Item* copies = nullptr;
  for (const Item* i = *creases; i; i = i->next) {
    Item* c = engine::copyItem(i);
    c->next = nullptr;
    // Pen 0 lets the copied creases stand as the second chain of a pair, though not as the first,
    // which needs pen 3 or 4.
    c->pen = 0;
    engine::appendItem(&copies, c);
  }
  engine::appendItemChain(engine::copyItemList(*others), &copies);
  Chain* chains = engine::collectSectionChains(workspace, copies, engine::kChainMatching, 0.0f, kTolerance);
  for (Chain* a = chains; a; a = a->next) {
    const Item* fa = a->items;
    if (!fa || (fa->pen != 3 && fa->pen != 4) || !isPartialCutBase(engine::itemBaseLineType(workspace, fa))) continue;
    for (Chain* b = chains; b; b = b->next) {
      const Item* fb = b->items;
      if (b == a || !fb || (fb->pen != 0 && fb->pen != 3 && fb->pen != 5) ||
          !isPartialCutBase(engine::itemBaseLineType(workspace, fb)))
        continue;
      const Point2D as = chainStartPoint(a->items), ae = chainEndPoint(a->items);
      const Point2D bs = chainStartPoint(b->items), be = chainEndPoint(b->items);
      const bool aStart = engine::pointsCoincide(as, bs) || engine::pointsCoincide(as, be);
      const bool aEnd = engine::pointsCoincide(ae, bs) || engine::pointsCoincide(ae, be);
      if (!aStart && !aEnd) continue;
      const Point2D shared = aStart ? as : ae;
      const float la = engine::itemListLength(a->items), lb = engine::itemListLength(b->items);
      // Both points lie half the shorter length from the shared end. With lengths 20 and 8 that is
      // 4, so a chain of 20 sharing its far end is measured at 16.
      const float m = std::min(la, lb) / 2.0f;
      Point2D pa{}, ta{}, pb{}, tb{};
      pointAlongList(a->items, aStart ? m : la - m, &pa, &ta);
      pointAlongList(b->items, engine::pointsCoincide(bs, shared) ? m : lb - m, &pb, &tb);
      // The sign is ignored because the chains may run opposite ways. For unit tangents, 0.9
      // allows about 26 degrees between them.
      if (std::fabs(dot(ta, tb)) <= kParallel) continue;
      if (engine::distanceToList(pa, b->items) >= kBesideReach) continue;
      // Marking the copies keeps this chain from being chosen again in either role, as 6 passes
      // neither pen test.
      for (Item* i = b->items; i; i = i->next) i->pen = kStripMark;
      markUnder(b->items, creases, others);
    }
  }
  engine::freeChainList(chains);
}

void pointAlongList(const Item* list, float d, Point2D* at, Point2D* tangent) {
  for (const Item* i = list; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line) continue;
    const auto& g = static_cast<const LineItem*>(i)->geometry;
    // For items 4 and 10 long, a distance of 6 falls 2 into the second. The last item also takes
    // distances beyond the end, clamped to its length. A list without lines writes nothing, so
    // callers give both outputs a starting value.
    if (d <= g.length || !i->next) {
      *at = g.start;
      engine::pointAtDistanceOnSegment(g, std::clamp(d, 0.0f, g.length), *at);
      engine::segmentTangentAt(g, *at, *tangent);
      return;
    }
    d -= g.length;
  }
}

}  // namespace fold
