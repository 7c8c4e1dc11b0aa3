/*
 * Shortens the creases of a face so that they stop short of one another where three or more ends
 * meet, and short of the face's outline. fitCreaseChainsInFace runs the steps in order: the
 * junction trims, which may replace the whole chain list, then for each chain an optional clip to
 * the outline and a trim against an inset copy of it. Cuts are given as distances along a chain
 * and split its item list in place; the piece cut off is freed. Widths come from the line type of
 * a chain's first item and stand for the whole chain.
 */
#include "fold/creases/crease_trims.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "fold/board/board_look.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kPassThrough = 0.2f;
constexpr float kInsideOffset = -0.045f;
constexpr int16_t kPrintType = 14;

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// The unit direction from the chain's end into the chain.
Point2D directionInto(const Chain& chain, bool atStart) {
  // The chain must have items, as the item is used unchecked. At the end the tangent points out of
  // the chain, hence the half turn added below.
  const Item* item = atStart ? chain.items : lastOf(chain.items);
  float a = engine::pathTangentAngle(*item, atStart ? 0.0f : 1.0f);
  if (!atStart) a += static_cast<float>(M_PI);
  return {std::cos(a), std::sin(a)};
}

// The list after distance d along it; *list keeps what comes before.
engine::ItemListPtr cutListAt(Item** list, float d) {
  Point2D p;
  // With no point at that distance the list stays whole and the result is null. The result owns
  // the part after the cut, so a caller that ignores it frees that part.
  if (!engine::pointAtDistanceOnList(*list, d, &p)) return nullptr;
  return engine::splitListAtPoint(p, list);
}

// One chain end taking part in a junction, with its direction pointing away from the junction into
// the chain.
struct End {
  Chain* chain;
  bool atStart;
  Point2D point;
  Point2D direction;
};

Point2D endPoint(const Chain& chain, bool atStart) {
  Point2D s{}, e{};
  engine::itemListEndPoints(chain.items, &s, &e);
  return atStart ? s : e;
}

}  // namespace

// The radius grows with the caliper up to a limit of 0.8: a caliper of 1 gives 0.54, and from
// about 2.37 on the limit holds. Solid board for which getBoardKind returns true has a fixed 0.1.
// The design must not be null.
float creaseJunctionRadius(const SceneDesign* design) {
  int32_t kind = kBoardSolid;
  const bool thick = getBoardKind(design, &kind);
  if (kind == kBoardSolid && thick) return 0.1f;
  return std::min(static_cast<float>(design->caliper * 0.19 + 0.35), 0.8f);
}

// Works in two passes: the first only records the cuts wanted at each end, so every junction is
// judged on the untrimmed chains; the second makes them. When anything was cut, the chains are
// collected anew and *chains is replaced, so chain pointers taken before the call must not be used
// after it.
void trimChainsAtJunctions(const SceneDesign* design, Chain** chains) {
  if (!design || !chains || !*chains) return;
  const float reach = 0.2f * creaseJunctionRadius(design) + kTolerance;
  // Cuts wanted at each chain end: [chain][0 start, 1 end].
  std::vector<Chain*> order;
  for (Chain* c = *chains; c; c = c->next) order.push_back(c);
  std::vector<std::array<float, 2>> cuts(order.size(), {0.0f, 0.0f});
  auto indexOf = [&](const Chain* c) { return std::find(order.begin(), order.end(), c) - order.begin(); };
  bool changed = false;
  for (size_t k = 0; k < order.size(); ++k) {
    Chain* chain = order[k];
    if (!chain->items) continue;
    for (int side = 0; side < 2; ++side) {
      const Point2D p = endPoint(*chain, side == 0);
      std::vector<End> ends{{chain, side == 0, p, directionInto(*chain, side == 0)}};
      // Only later chains are gathered, so the earliest chain of a junction sees all its ends and
      // the later ones see fewer.
      for (size_t j = k + 1; j < order.size(); ++j) {
        if (!order[j]->items) continue;
        for (int s = 0; s < 2; ++s) {
          const Point2D q = endPoint(*order[j], s == 0);
          if (engine::pointDistance(p, q) <= reach)
            ends.push_back({order[j], s == 0, q, directionInto(*order[j], s == 0)});
        }
      }
      // Two ends meeting are just a crease going on or turning a corner, and need no room.
      if (ends.size() < 3) continue;
      int passA = -1, passB = -1;
      // The pair pointing most nearly opposite ways is taken as one crease running through and is
      // not cut here. Exactly opposite ends give -1; a pair at 0.2 or more, under about 78 degrees
      // apart, does not count, and then every end is cut.
      float best = kPassThrough;
      for (size_t a = 0; a < ends.size(); ++a)
        for (size_t b = a + 1; b < ends.size(); ++b) {
          const float dot = engine::dot(ends[a].direction, ends[b].direction);
          if (dot < best) {
            best = dot;
            passA = static_cast<int>(a);
            passB = static_cast<int>(b);
          }
        }
      for (size_t a = 0; a < ends.size(); ++a) {
        if (static_cast<int>(a) == passA || static_cast<int>(a) == passB) continue;
        float s = 1e30f;
        for (size_t b = 0; b < ends.size(); ++b) {
          if (b == a) continue;
          const Point2D u = ends[a].direction, v = ends[b].direction;
          const float dot = engine::dot(u, v);
          // Keeps the sine of the sharpest angle to any other end; an end more than a right angle
          // away counts as perpendicular.
          s = std::min(s, dot < 0.0f ? 1.0f : std::fabs(engine::cross(u, v)));
        }
        const float w = bendWidth(design, ends[a].chain->items->typeCode);
        // The sharper the angle, the further back the end must stop for its width to clear its
        // neighbour. At a right angle the cut is 1.04 times the width plus 0.01, at 45 degrees
        // about 2.51 times; the lower limit of 0.2 on the sine holds it to about 10.3 times.
        const float u = w * 1.04f / std::tan(std::asin(std::max(0.2f, std::min(s, 1.0f))) / 2.0f) + 0.01f;
        float& slot = cuts[indexOf(ends[a].chain)][ends[a].atStart ? 0 : 1];
        // An end can be measured from more than one chain of the same junction; the largest cut
        // stays.
        slot = std::max(slot, u);
      }
    }
  }
  for (size_t k = 0; k < order.size(); ++k) {
    Chain* chain = order[k];
    const float u = std::max(cuts[k][0], cuts[k][1]);
    if (u <= 0.0f) continue;
    changed = true;
    // A chain too short to leave a useful piece is emptied instead: with a cut of 0.5, anything
    // under 0.65 goes.
    if (engine::itemListLength(chain->items) < 1.1f * u + 0.1f) {
      engine::freeItemList(&chain->items);
      continue;
    }
    if (cuts[k][1] > 0.0f) (void)cutListAt(&chain->items, engine::itemListLength(chain->items) - cuts[k][1]);
    if (cuts[k][0] > 0.0f) {
      engine::ItemListPtr rest = cutListAt(&chain->items, cuts[k][0]);
      engine::freeItemList(&chain->items);
      chain->items = rest.release();
    }
  }
  if (!changed) return;
  Item* all = engine::mergeChainsToList(chains).release();
  *chains = all ? engine::collectSectionChains(nullptr, all, 0, 0.0f, kTolerance) : nullptr;
}

// Cuts the chain where its band, one bend width to either side, first touches the offset outline,
// so that at a slanting outline the edges of the band stay clear and not just its middle line.
// Returns whether anything was cut.
bool trimChainToOutlineBand(const SceneDesign* design, const Item* offsetOutline, Chain* chain) {
  if (!design || !offsetOutline || !chain || !chain->items) return false;
  const float w = bendWidth(design, chain->items->typeCode);
  engine::ItemListPtr left = engine::offsetListSafe(-w, 0, 0, chain->items);
  engine::ItemListPtr right = engine::offsetListSafe(w, 0, 0, chain->items);
  std::vector<float> positions;
  const Item* bands[] = {left.get(), chain->items, right.get()};
  for (const Item* band : bands)
    for (const Item* b = band; b; b = b->next) {
      if (!engine::isPathItem(b)) continue;
      for (const Item* o = offsetOutline; o; o = o->next) {
        if (!engine::isPathItem(o) || o->typeCode == kPrintType) continue;
        int16_t count = 0;
        engine::CurveHit hits[engine::kMaxCurveHits];
        engine::intersectItems(*b, *o, count, hits);
        for (int h = 0; h < count; ++h) {
          float along = 0.0f;
          // Hits on the side lines are carried over to the chain itself, so that all positions are
          // distances from its start.
          engine::nearestPointOnList(chain->items, hits[h].point, nullptr, &along, nullptr);
          positions.push_back(along);
        }
      }
    }
  left.reset();
  right.reset();
  std::sort(positions.begin(), positions.end());
  std::vector<float> distinct;
  for (float p : positions)
    if (distinct.empty() || p - distinct.back() > kTolerance) distinct.push_back(p);
  const float length = engine::itemListLength(chain->items);
  float e = length, b = 0.0f;
  // Hits in the second half limit the end, the others the start, and the innermost of each wins:
  // on a chain 10 long, hits at 0.3, 0.5, 9.6 and 9.8 keep 0.5 to 9.6.
  for (float p : distinct) {
    if (p >= length / 2.0f) {
      e = std::min(e, p);
    } else {
      b = std::max(b, p);
    }
  }
  bool cut = false;
  // The end is cut first, because both positions count from the untouched start; cutting the start
  // first would shift e.
  if (e < length - kTolerance) {
    (void)cutListAt(&chain->items, e);  // the part after e goes
    cut = true;
  }
  if (b > kTolerance && chain->items) {
    engine::ItemListPtr rest = cutListAt(&chain->items, b);
    engine::freeItemList(&chain->items);
    chain->items = rest.release();
    cut = true;
  }
  if (cut) engine::refreshChainBox(chain);
  return cut;
}

// Changes the list in place, and *chains may end up null. The outline itself is only read; the
// offset is made on a copy.
void fitCreaseChainsInFace(const SceneDesign* design, const Item* outline, bool clip, Chain** chains) {
  if (!design || !outline || !chains) return;
  trimChainsAtJunctions(design, chains);
  if (!*chains) return;
  engine::ItemListPtr inset = engine::copyItemListPtr(outline);
  engine::offsetClosedList(kInsideOffset, 0, inset.head());
  const bool positive = engine::itemListSignedArea(outline) > 0.0;
  for (Chain* c = *chains; c;) {
    // Read before the trims, since c may be freed below.
    Chain* next = c->next;
    // The clip is made only for an outline whose signed area is positive; the band trim below runs
    // either way.
    if (clip && positive && c->items) {
      engine::splitListByRegionSection(outline, true, false, 0, false, kTolerance, &c->items);
      engine::refreshChainBox(c);
    }
    if (inset && c->items) trimChainToOutlineBand(design, inset.get(), c);
    if (!c->items || engine::itemListLength(c->items) < kTolerance) {
      // Unlinked before it is freed, so that the caller's list holds no freed chain.
      engine::unlinkChainFrom(c, chains);
      engine::freeChainList(c);
    }
    c = next;
  }
}

}  // namespace fold
