// Junctions of grooves.
//
// trimBevelJunction (L the plain bevel, P its end at the junction): every
// groove M of a group that starts at P (then every one that ends there)
// counts when exactly one or all three of these hold: L folds the other way
// (269), M cuts the other way (270), M lies farther than half its group's
// width from its line before the offset. For a counting M, copies of L and
// M are cut back to the crossing of their offset lines and joined
// (cutCornerBetween); the side of the joining piece (cross product of L's
// tangent at P with the piece's middle) picks where the M copy is kept (the
// last of each side), the shortest L copy gives the end E, and the longest
// is kept as K. With K: when E lies more than 0.01 from P, the part of K
// between its P end and E becomes a cut piece of its own (layer 1) and K
// begins at E; L and its section line take K's geometry, and each kept M
// copy gives its geometry to its groove and the groove's section line.
#include "fold/bevels/bevel_junctions.h"

#include <cmath>
#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/drawing/bend_types.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/section_tree.h"
#include "fold/bevels/bevel_line_services.h"
#include "fold/creases/fold_queries.h"
#include "fold/outlines/part_lines.h"

namespace fold {

namespace {

using engine::Item;
using engine::ItemTreeNode;
using engine::LineItem;
using engine::Point2D;
using engine::SegmentGeom;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kClusterReach = 0.015f;
constexpr float kChainReach = 0.1f;
constexpr float kSeparateEnd = 0.01f;
constexpr float kPartnerLimit = 1000.0f;
constexpr float kSearchFactor = 1.6f;
constexpr int16_t kCut = 1;
constexpr int16_t kJoinLayer = 1;

Point2D startOf(const Item& item) {
  return engine::itemStartPointValue(&item);
}
Point2D endOf(const Item& item) {
  return engine::lineEndPointValue(&item);
}

Point2D pointAlong(const SegmentGeom& s, float share) {
  Point2D p{};
  engine::pointAtDistanceOnSegment(s, share * s.length, p);
  return p;
}

LineItem* lineCopy(const LineItem& line) {
  LineItem* copy = static_cast<LineItem*>(engine::copyItem(&line));
  copy->next = nullptr;
  (void)engine::setLineBridgesPlain(nullptr, copy);
  return copy;
}

// Sets the geometry of the section line lying on `before` (when there is
// one) to `after`.
void carryToSection(ItemTreeNode* section, const SegmentGeom& before, const SegmentGeom& after) {
  LineItem* line = nullptr;
  ItemTreeNode* leaf = findSectionLeafOnSegment(section, before, &line);
  if (!leaf || !line) return;
  line->geometry = after;
  refreshLineLeaf(leaf);
}

// A kept copy of a groove and the groove it was made of.
struct KeptGroove {
  LineItem* copy = nullptr;
  LineItem* origin = nullptr;
};

void keep(KeptGroove& slot, LineItem* copy, LineItem* origin) {
  if (slot.copy) engine::freeItem(reinterpret_cast<Item**>(&slot.copy));
  slot.copy = copy;
  slot.origin = origin;
}

}  // namespace

ItemTreeNode* findSectionLeafOnSegment(ItemTreeNode* section, const SegmentGeom& segment, LineItem** line) {
  if (line) *line = nullptr;
  if (!section || segment.length <= 0.0f) return nullptr;
  const Point2D a = pointAlong(segment, 0.4f), b = pointAlong(segment, 0.6f);
  ItemTreeNode* found = nullptr;
  auto visit = [&](LineItem* candidate, ItemTreeNode* leaf) {
    if (engine::distanceToItem(a, *candidate) > kTolerance ||
        engine::distanceToItem(b, *candidate) > kTolerance)
      return;
    found = leaf;
    if (line) *line = candidate;
  };
  forEachLineWithLeaf(section, visit);
  return found;
}

void trimBevelJunction(engine::EngineContext* workspace, ItemTreeNode* section, LineItem* bevel,
                       Point2D junction, float width, const BevelGroup* groups, int groupCount, Item** out) {
  if (!bevel || !groups || bevel->geometry.length <= 0.0f) return;
  (void)engine::setLineBridgesPlain(nullptr, bevel);
  const int16_t bendType = engine::getBendType(workspace, bevel, nullptr, nullptr);
  const bool atStart = engine::pointDistance(junction, bevel->geometry.start) <=
                       engine::pointDistance(junction, bevel->geometry.end);
  Point2D tangent{};
  engine::segmentTangentAt(bevel->geometry, junction, tangent);

  LineItem* longest = nullptr;  // K
  float shortest = 0.0f;
  Point2D cutBack = junction;  // E
  bool haveCutBack = false;
  KeptGroove negative, positive;

  for (int g = 0; g < groupCount; ++g) {
    const float halfWidth = std::fabs(groups[g].width) / 2.0f;
    for (const bool fromStart : {true, false}) {
      for (Item* i = groups[g].lines; i; i = i->next) {
        LineItem* groove = engine::asLine(i);
        if (!groove || groove == bevel) continue;
        const Point2D end = fromStart ? groove->geometry.start : groove->geometry.end;
        if (engine::pointDistance(end, junction) > kTolerance) continue;
        SegmentGeom partner{};
        const Item* partners = groups[g].partners;
        const float apart = nearestParallelItem(&partners, 1, kPartnerLimit, *groove, &partner);
        const bool reverseBevel = bendType == engine::kBendFoldReverse;
        const bool reverseGroove =
            engine::getBendType(workspace, groove, nullptr, nullptr) == engine::kBendCutReverse;
        const bool offsetAway = apart > halfWidth;
        const bool counts = (reverseBevel != reverseGroove) != offsetAway;
        if (!counts) continue;
        LineItem* bevelCopy = lineCopy(*bevel);
        LineItem* grooveCopy = lineCopy(*groove);
        Item* pieces = nullptr;
        if (!cutCornerBetween(junction, bevelCopy, width, grooveCopy, groups[g].width, &pieces) || !pieces) {
          engine::freeItem(reinterpret_cast<Item**>(&bevelCopy));
          engine::freeItem(reinterpret_cast<Item**>(&grooveCopy));
          continue;
        }
        Point2D middle{};
        engine::itemMidpoint(*pieces, middle);
        const float side = engine::crossProduct(tangent, middle - junction);
        const float length = bevelCopy->geometry.length;
        if (!haveCutBack || length < shortest) {
          shortest = length;
          cutBack = atStart ? bevelCopy->geometry.start : bevelCopy->geometry.end;
          haveCutBack = true;
        }
        if (!longest || length > longest->geometry.length) {
          if (longest) engine::freeItem(reinterpret_cast<Item**>(&longest));
          longest = bevelCopy;
        } else {
          engine::freeItem(reinterpret_cast<Item**>(&bevelCopy));
        }
        keep(side < 0.0f ? negative : positive, grooveCopy, groove);
        (void)engine::appendItemChain(pieces, out);
      }
    }
  }

  if (longest) {
    const Point2D near = atStart ? longest->geometry.start : longest->geometry.end;
    if (engine::pointDistance(cutBack, junction) > kSeparateEnd) {
      LineItem* piece = lineCopy(*longest);
      piece->typeCode = kCut;
      piece->pen = kJoinLayer;
      piece->geometry = engine::straightSegment(near, cutBack);
      if (piece->geometry.length < kTolerance)
        engine::freeItem(reinterpret_cast<Item**>(&piece));
      else
        engine::appendItem(out, piece);
      engine::moveItemEnd(atStart ? engine::kMoveStart : engine::kMoveEnd, cutBack, *longest);
    }
    carryToSection(section, bevel->geometry, longest->geometry);
    bevel->geometry = longest->geometry;
    engine::freeItem(reinterpret_cast<Item**>(&longest));
  }
  for (KeptGroove* kept : {&negative, &positive}) {
    if (!kept->copy) continue;
    carryToSection(section, kept->origin->geometry, kept->copy->geometry);
    kept->origin->geometry = kept->copy->geometry;
    engine::freeItem(reinterpret_cast<Item**>(&kept->copy));
  }
}

bool crossesAnyItem(const Item* item, const Item* list) {
  const LineItem* line = engine::asLine(item);
  if (!line) return false;
  for (const Item* i = list; i; i = i->next) {
    const LineItem* other = engine::asLine(i);
    if (!other || other == line) continue;
    Point2D a{}, b{};
    if (engine::intersectSegments(line->geometry, other->geometry, a, b) != 0) return true;
  }
  return false;
}

bool endNearChains(const Item* item, const engine::Chain* chains) {
  if (!item) return false;
  const Point2D ends[] = {startOf(*item), endOf(*item)};
  for (const engine::Chain* c = chains; c; c = c->next)
    for (const Point2D end : ends)
      if (engine::distanceToList(end, c->items) <= kChainReach) return true;
  return false;
}

void snapEndClusters(ItemTreeNode* section, Item* list) {
  struct Cluster {
    Point2D at;
    int weight;
  };
  std::vector<LineItem*> lines;
  for (Item* i = list; i; i = i->next)
    if (LineItem* l = engine::asLine(i)) lines.push_back(l);
  for (size_t k = 0; k < lines.size(); ++k) {
    for (const bool fromStart : {true, false}) {
      const Point2D e = fromStart ? lines[k]->geometry.start : lines[k]->geometry.end;
      std::vector<Cluster> clusters{{e, 1}};
      bool separate = false;
      // Adds the end to the cluster it falls on, or starts a new one; true
      // when it started one.
      const auto gather = [&](Point2D p, int weight) {
        if (engine::pointDistance(p, e) > kClusterReach) return false;
        for (Cluster& c : clusters)
          if (engine::pointDistance(p, c.at) <= kTolerance) {
            c.weight += weight;
            return false;
          }
        clusters.push_back({p, 1});
        return true;
      };
      for (size_t later = k + 1; later < lines.size(); ++later)
        for (const Point2D p : {lines[later]->geometry.start, lines[later]->geometry.end})
          if (gather(p, 1)) separate = true;
      auto visit = [&](LineItem* line, ItemTreeNode*) {
        (void)gather(line->geometry.start, 2);
        (void)gather(line->geometry.end, 2);
      };
      forEachLineWithLeaf(section, visit);
      if (!separate) continue;
      const Cluster* heaviest = &clusters.front();
      for (const Cluster& c : clusters)
        if (c.weight > heaviest->weight) heaviest = &c;
      const Point2D to = heaviest->at;
      for (LineItem* l : lines) {
        bool moved = false;
        if (engine::pointDistance(l->geometry.start, e) <= kClusterReach) {
          l->geometry.start = to;
          moved = true;
        }
        if (engine::pointDistance(l->geometry.end, e) <= kClusterReach) {
          l->geometry.end = to;
          moved = true;
        }
        if (moved) (void)engine::normaliseSegment(l->geometry);
      }
    }
  }
}

const Item* nearestCutNearPoint(ItemTreeNode* section, const Item* const* lists, int listCount,
                                const Item* const* partners, float offset, const Item* excluded,
                                const SegmentGeom& segment, Point2D point, Point2D* nearest, int* listIndex) {
  if (listIndex) *listIndex = -1;
  const float reach = kSearchFactor * std::fabs(offset) + kTolerance;
  const Point2D segmentEnd =
      engine::pointDistance(point, segment.start) <= engine::pointDistance(point, segment.end) ? segment.start
                                                                                               : segment.end;
  // Whether the candidate, as it lay before the offset, reaches the segment.
  const auto reachesSegment = [&](const SegmentGeom& before) {
    if (engine::pointDistance(before.start, segmentEnd) <= reach ||
        engine::pointDistance(before.end, segmentEnd) <= reach)
      return true;
    Point2D a{}, b{};
    return engine::intersectSegments(before, segment, a, b) != 0;
  };
  const Item* best = nullptr;
  float bestDistance = reach;
  const auto consider = [&](const Item& candidate, const SegmentGeom& before, int from) {
    Point2D at{};
    float along = 0.0f, d = 0.0f;
    engine::nearestPointOnItem(point, candidate, &at, &along, &d);
    if (d > bestDistance || (best && d >= bestDistance) || !reachesSegment(before)) return;
    best = &candidate;
    bestDistance = d;
    if (nearest) *nearest = at;
    if (listIndex) *listIndex = from;
  };
  Point2D excludedMiddle{};
  if (excluded) engine::itemMidpoint(*excluded, excludedMiddle);
  auto visit = [&](LineItem* line, ItemTreeNode*) {
    if (line->typeCode != kCut || line == excluded) return;
    if (excluded) {
      Point2D middle{};
      engine::itemMidpoint(*line, middle);
      if (engine::distanceToItem(middle, *excluded) <= kTolerance ||
          engine::distanceToItem(excludedMiddle, *line) <= kTolerance)
        return;
    }
    consider(*line, line->geometry, -1);
  };
  forEachLineWithLeaf(section, visit);
  for (int k = 0; k < listCount; ++k)
    for (const Item* i = lists[k]; i; i = i->next) {
      const LineItem* line = engine::asLine(i);
      if (!line || i == excluded) continue;
      SegmentGeom before = line->geometry;
      if (partners && partners[k]) {
        const Item* own = partners[k];
        (void)nearestParallelItem(&own, 1, kPartnerLimit, *line, &before);
      }
      consider(*i, before, k);
    }
  return best;
}

}  // namespace fold
