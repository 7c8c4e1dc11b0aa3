/*
 * Tidies a list of loose cuts around wide lines, where two bends cross but the items along them
 * stop short of each other. The problem list is split into chains, pieces that only bridge to a
 * wide line are marked as removed, and each wide line is paired with the item lying along it.
 * Pairs that cross without their items meeting are replaced by a joining line with a circle at
 * each end. Removal is only a type code until the list is put together again at the end, so item
 * pointers stay valid throughout.
 */
#include "fold/designs/bend_gaps.h"

#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/section_chains.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/section_tree.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr float kEndTolerance = engine::kPointTolerance;
// A cosine: tangents up to about 8 degrees apart count as parallel.
constexpr float kParallel = 0.99f;
constexpr float kMarkFactor = 0.014f;
// Marks an item for freeing when the list is rebuilt. An item that arrives with this type is freed
// as well.
constexpr int16_t kRemoved = 0;
constexpr int16_t kMarkType = 3;
constexpr int16_t kJoinType = 1;
constexpr int kWideKind = 14;

struct WideLine {
  const LineItem* line;
  float width;
  bool paired;  // its type's first value is positive
};

// The wide line is only read. The item belongs to the chains and may be reversed or marked as
// removed.
struct Pair {
  const LineItem* wide;
  LineItem* item;
};

// On an arc this is the radius turned by a quarter: with the centre at (0, 0), the point (2, 0)
// gives (0, 1). Straight lines, and a point on the centre itself, use the direction from start to
// end, and a line without length gives (1, 0).
Point2D tangentAt(const LineItem& line, Point2D p) {
  const engine::SegmentGeom& g = line.geometry;
  if (g.radius > 0.0f) {
    const float dx = p.x - g.centre.x, dy = p.y - g.centre.y;
    const float r = std::sqrt(dx * dx + dy * dy);
    if (r > 0.0f) return {-dy / r, dx / r};
  }
  const float dx = g.end.x - g.start.x, dy = g.end.y - g.start.y;
  const float l = std::sqrt(dx * dx + dy * dy);
  return l > 0.0f ? Point2D{dx / l, dy / l} : Point2D{1.0f, 0.0f};
}

float distanceTo(Point2D p, const Item& item) {
  return engine::distanceToItem(p, item);
}

std::vector<WideLine> wideLinesOf(engine::EngineContext* workspace, const Item* list) {
  std::vector<WideLine> wide;
  for (const Item* item = list; item; item = item->next) {
    const LineItem* line = engine::asLine(item);
    if (!line || !isWideLine(workspace, item)) continue;
    // No null check is needed, since isWideLine has just found the entry for the same type.
    const engine::LineTypeEntry* entry = engine::findLineType(workspace, item->typeCode);
    wide.push_back({line, entry->width, entry->valueA > 0.0f});
  }
  return wide;
}

}  // namespace

bool isWideLine(engine::EngineContext* workspace, const Item* item) {
  if (!item || !engine::asLine(item)) return false;
  const engine::LineTypeEntry* entry = engine::findLineType(workspace, item->typeCode);
  return entry && static_cast<int>(entry->kind) == kWideKind;
}

void resolveBendGaps(engine::EngineContext* designWorkspace, const engine::ItemTreeNode* foldTree,
                     const Item* references, const Item* wideLines, int32_t* status, Item** problems) {
  // Only a list reported with the loose cuts status is worked on; in any other case list and
  // status stay as they are.
  if (!status || *status != kLooseCutsStatus || !problems || !*problems || !foldTree) return;
  const std::vector<WideLine> wide = wideLinesOf(designWorkspace, wideLines);
  if (wide.empty()) return;

  // From here the chains hold the items, and the caller's list is empty until it is rebuilt at the
  // end.
  Item* list = *problems;
  *problems = nullptr;
  engine::Chain* chains =
      engine::collectSectionChains(designWorkspace, list, engine::kChainMatching, 0.0f, kEndTolerance);

  // The line ends: those of the references (the lines as drawn), else the
  // wide lines' own.
  std::vector<Point2D> lineEnds;
  for (const Item* item = references; item; item = item->next) {
    Point2D a, b;
    if (engine::itemEndPoints(item, &a, &b) == 0) continue;
    lineEnds.push_back(a);
    lineEnds.push_back(b);
  }
  // The wide lines' own ends are used only when no references are passed, not when the references
  // yield no ends.
  if (!references)
    for (const WideLine& w : wide) {
      lineEnds.push_back(w.line->geometry.start);
      lineEnds.push_back(w.line->geometry.end);
    }

  // Pieces bridging from a line end across to a wide line go.
  for (engine::Chain* chain = chains; chain; chain = chain->next)
    for (Item* item = chain->items; item; item = item->next) {
      Point2D ends[2];
      if (engine::itemEndPoints(item, &ends[0], &ends[1]) == 0) continue;
      for (const WideLine& w : wide) {
        bool bridges = false;
        // Both directions are tried: one end must lie on a line end and the other within the wide
        // line's width. With a width of 2, a piece ending 1.5 from the wide line goes.
        for (int e = 0; e < 2 && !bridges; ++e)
          for (const Point2D& lineEnd : lineEnds)
            if (engine::pointDistance(ends[e], lineEnd) <= kEndTolerance &&
                distanceTo(ends[1 - e], *w.line) <= w.width + kEndTolerance)
              bridges = true;
        if (bridges) {
          item->typeCode = kRemoved;
          break;
        }
      }
    }

  // Each wide line with its chain item lying along it.
  std::vector<Pair> pairs;
  for (const WideLine& w : wide) {
    // Lines whose first value is not positive still took part in the removal above, but get no
    // joins.
    if (!w.paired) continue;
    const Point2D middle = engine::midPoint(w.line->geometry.start, w.line->geometry.end);
    LineItem* best = nullptr;
    Point2D bestPoint{};
    // Starting at the limit makes it the cutoff too: an item this far away or farther is never
    // chosen.
    float bestDistance = w.width + kEndTolerance;
    for (engine::Chain* chain = chains; chain; chain = chain->next)
      for (Item* item = chain->items; item; item = item->next) {
        LineItem* line = engine::asLine(item);
        if (!line || item->typeCode == kRemoved) continue;
        Point2D nearest{};
        float along = 0.0f, d = 0.0f;
        engine::nearestPointOnItem(middle, *item, &nearest, &along, &d);
        if (d < bestDistance) {
          bestDistance = d;
          best = line;
          bestPoint = nearest;
        }
      }
    if (!best) continue;
    // The directions are compared where the two lie closest, so that an arc is judged by its
    // tangent there and not by its chord.
    const float dot = engine::dotProduct(tangentAt(*best, bestPoint), tangentAt(*w.line, middle));
    if (std::fabs(dot) <= kParallel) continue;
    // The item is turned to run the same way as its wide line.
    if (dot < 0.0f) (void)engine::reverseItem(*best);
    pairs.push_back({w.line, best});
  }

  // Crossing wide lines whose items stop short of each other: the gap is
  // shown by a line between the items' ends and a circle on each end.
  const engine::BoundingBox& box = foldTree->box;
  // The circles scale with the design: a box of 200 by 100 gives a mark size of 2.8.
  const float mark = kMarkFactor * std::fmax(box.xmax - box.xmin, box.ymax - box.ymin);
  Item* added = nullptr;
  for (size_t i = 0; i < pairs.size(); ++i)
    for (size_t j = i + 1; j < pairs.size(); ++j) {
      Pair& a = pairs[i];
      Pair& b = pairs[j];
      // Two wide lines can share one item, which leaves no gap to join. An item used in an earlier
      // join is marked as removed and is not joined twice.
      if (a.item == b.item || a.item->typeCode == kRemoved || b.item->typeCode == kRemoved) continue;
      Point2D crossing{}, second{};
      if (engine::intersectSegments(a.wide->geometry, b.wide->geometry, crossing, second) < 1) continue;
      Point2D h1{}, h2{};
      // Items that already meet need no join; only the wide lines have to cross.
      if (engine::intersectSegments(a.item->geometry, b.item->geometry, h1, h2) > 0) continue;
      // The gap lies at the end nearer the crossing: with the crossing at (10, 0), an item from
      // (0, 0) to (8, 0) gives (8, 0). On a tie the start is taken.
      const auto nearerEnd = [&](const LineItem* item) {
        const Point2D s = item->geometry.start, e = item->geometry.end;
        return engine::pointDistance(s, crossing) <= engine::pointDistance(e, crossing) ? s : e;
      };
      const Point2D p = nearerEnd(a.item), q = nearerEnd(b.item);
      // Both items go as a whole, and the join and its circles stand in for them.
      a.item->typeCode = kRemoved;
      b.item->typeCode = kRemoved;
      LineItem* join = engine::makeLine(p, q);
      join->typeCode = kJoinType;
      engine::appendItem(&added, join);
      engine::appendItem(&added, engine::makeCircle(p, mark, kMarkType));
      engine::appendItem(&added, engine::makeCircle(q, mark, kMarkType));
    }

  // The chains go back into the list, less the items that went.
  Item* kept = nullptr;
  for (engine::Chain* chain = chains; chain; chain = chain->next) {
    Item* items = chain->items;
    // The items are detached first, so that freeing the chains later does not take them along.
    chain->items = nullptr;
    while (items) {
      // The next item is read before the link is cut, and the cut makes each item go over on its
      // own.
      Item* next = items->next;
      items->next = nullptr;
      if (items->typeCode == kRemoved)
        engine::freeItem(&items);
      else
        engine::appendItem(&kept, items);
      items = next;
    }
  }
  engine::freeChainList(chains);
  // New joins follow the kept items and set the joined status. Without joins, an empty list clears
  // the status to 0, and a list with items left keeps the loose cuts status.
  if (added) {
    (void)engine::appendItemChain(added, &kept);
    *status = kBendGapsJoined;
  } else if (!kept) {
    *status = 0;
  }
  *problems = kept;
}

}  // namespace fold
