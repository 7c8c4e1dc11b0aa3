// Chains broken at sharp corners and at crossings with other chains.
#include "engine/kernel/chain_corners.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/tree_intersections.h"

namespace engine {
namespace {

constexpr float kJoinTolerance = kPointTolerance;
constexpr float kBoxMargin = kPointTolerance;
// Caps the slant allowance: however flat the crossing, the width counts at most four times.
constexpr float kSmallestSine = 0.25f;
constexpr float kThresholdMargin = 0.05f;
constexpr float kUnknownTypeThreshold = 0.5f;

// Boxes that touch, or lie apart by no more than the margin, count as meeting.
bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float margin) {
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

// The parameter t runs from 0 at the item's start to 1 at its end.
Point2D unitTangent(const Item& item, float t) {
  const float a = pathTangentAngle(item, t);
  return {std::cos(a), std::sin(a)};
}

// The split threshold of one chain from the line type of the other chain's
// first item, for a crossing at sine s.
float splitThreshold(EngineContext* workspace, const Chain& other, float s) {
  const LineTypeEntry* entry = other.items ? findLineType(workspace, other.items->typeCode) : nullptr;
  if (!entry) return kUnknownTypeThreshold;
  // A band of the given width, crossed at a slant, covers width / s of the crossing chain: width 2
  // at sine 0.5 gives 4 + 0.05 = 4.05.
  return std::fabs(entry->width) / s + kThresholdMargin;
}

// Distance along the chain to the point at parameter t of the item, and the
// chain's whole length.
void distanceAlong(const Chain& chain, const Item* at, float t, float* along, float* total) {
  // When the item is not in the chain, the distance along is left as the caller set it.
  float sum = 0.0f;
  for (const Item* item = chain.items; item; item = item->next) {
    const float length = itemLength(item);
    if (item == at) *along = sum + t * length;
    sum += length;
  }
  *total = sum;
}

// Splits the pair at its first crossing that meets either threshold. True
// when a chain was split.
bool splitPair(EngineContext* workspace, Chain* a, Chain* b) {
  for (Item* ia = a->items; ia; ia = ia->next) {
    if (!isPathItem(ia)) continue;
    for (Item* ib = b->items; ib; ib = ib->next) {
      if (!isPathItem(ib)) continue;
      CurveHit hits[kMaxPairHits];
      const int count = intersectPathItems(*ia, *ib, kJoinTolerance, hits);
      for (int k = 0; k < count; ++k) {
        float alongA = 0.0f, totalA = 0.0f, alongB = 0.0f, totalB = 0.0f;
        distanceAlong(*a, ia, hits[k].t1, &alongA, &totalA);
        distanceAlong(*b, ib, hits[k].t2, &alongB, &totalB);
        // The distance to the nearer end of the chain decides: a crossing at 7 of 10 counts as 3.
        // Crossings close to an end therefore leave the chain whole.
        const float ua = std::min(alongA, totalA - alongA);
        const float ub = std::min(alongB, totalB - alongB);
        const Point2D ta = unitTangent(*ia, hits[k].t1);
        const Point2D tb = unitTangent(*ib, hits[k].t2);
        const float s = std::max(kSmallestSine, std::fabs(cross(ta, tb)));
        // Each chain is measured against the line type of the other one, so one may be cut while
        // the other stays whole.
        const float limitA = splitThreshold(workspace, *b, s);
        const float limitB = splitThreshold(workspace, *a, s);
        const bool splitA = limitA < ua;
        const bool splitB = limitB < ub;
        if (!splitA && !splitB) continue;
        const Point2D p = hits[k].point;
        bool split = false;
        // The call stands before the "or" so that the second chain is still cut after the first
        // one was. The search ends here because cutting relinks the items being walked.
        if (splitA) split = splitChainAtPointInPlace(p, a, false) || split;
        if (splitB) split = splitChainAtPointInPlace(p, b, false) || split;
        return split;
      }
    }
  }
  return false;
}

}  // namespace

bool splitCrossingChains(EngineContext* workspace, Chain** chains) {
  if (!chains || !*chains) return false;
  bool any = false;
  // A pair is cut at one crossing per pass at most, so a further crossing of the same two chains
  // waits for the second pass, which is the last.
  for (int pass = 0; pass < 2; ++pass) {
    // The chains of this pass; the pieces split off join the next pass.
    std::vector<Chain*> list;
    // Boxes are renewed before any pair is compared, as pieces from the previous pass may not have
    // theirs yet.
    for (Chain* c = *chains; c; c = c->next) {
      refreshChainBox(c);
      list.push_back(c);
    }
    bool splitThisPass = false;
    for (size_t i = 0; i < list.size(); ++i) {
      for (size_t j = i + 1; j < list.size(); ++j) {
        if (!boxesMeet(list[i]->box, list[j]->box, kBoxMargin)) continue;
        if (splitPair(workspace, list[i], list[j])) {
          splitThisPass = true;
          // The later pairs of this pass must be tested against the shortened chains.
          refreshChainBox(list[i]);
          refreshChainBox(list[j]);
        }
      }
    }
    any = any || splitThisPass;
    if (!splitThisPass) break;
  }
  // Covers the pieces split off in the last pass, which no later pass would reach.
  for (Chain* c = *chains; c; c = c->next) refreshChainBox(c);
  return any;
}

// Works on copies, so the given items stay as they are. Crossings are cut first, then corners
// within each resulting chain; without a workspace only the corners are cut. The joint between a
// closed chain's last and first item is not tested.
Chain* splitChainsAtCorners(EngineContext* workspace, const Item* items, float angle) {
  Chain* chains = collectSectionChains(workspace, copyPathItems(items).release(), kChainMatching, 0.0f, kJoinTolerance);
  if (workspace) splitCrossingChains(workspace, &chains);
  const float limit = std::cos(angle);
  for (Chain* chain = chains; chain; chain = chain->next) {
    for (Item* item = chain->items; item && item->next; item = item->next) {
      const Point2D end = unitTangent(*item, 1.0f);
      const Point2D start = unitTangent(*item->next, 0.0f);
      // The dot product of unit tangents is the cosine of the turn, so a value below the limit
      // means a turn sharper than the angle. With an angle of 0.5 radians the limit is about 0.88:
      // a right-angle corner gives 0 and is cut, a smooth joint gives 1 and stays.
      if (dot(end, start) >= limit) continue;
      Chain* rest = newChain();
      rest->items = item->next;
      rest->placement = chain->placement;
      item->next = nullptr;
      // The remainder is linked in directly behind this chain, so the outer loop visits it next
      // and finds its further corners.
      rest->next = chain->next;
      chain->next = rest;
      break;
    }
    refreshChainBox(chain);
  }
  return chains;
}

}  // namespace engine
