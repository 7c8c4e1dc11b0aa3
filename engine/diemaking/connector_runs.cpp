/*
 * Turns a loose list of lines into connector runs, each a chain of items that leads from a strip
 * piece or the sheet edge to another such place. collectConnectorRuns drives the work: it cuts the
 * list at crossings, stretches free chain ends to the sheet edge, then picks an attached item and
 * follows its neighbours until a second attachment turns up. findAttachment is the test shared by
 * these steps, and it reports the sheet edge as a hit without a piece. Items are relinked from
 * list to list rather than shared, so a list passed in is emptied, rebuilt or reduced. Branches
 * that lead nowhere are gathered apart and still come back as edges.
 */
#include "engine/diemaking/connector_runs.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/layout_blank_outlines.h"
#include "engine/diemaking/waste_records.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/section_chains.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr float kCrossingTolerance = 0.0125f;
// Added to the search distance for points close to a side of the sheet; see findAttachment.
constexpr float kNearSheetReach = 3.0f;
constexpr float kWideJoin = 0.6f;
constexpr float kNarrowJoin = 0.25f;
// Split pieces carry their line type raised by this mark while the tree is cut.
constexpr int16_t kSplitMark = 30000;
// Types from here up keep their value when the mark is taken off. A marked type therefore lies
// between 30000 and 32763, which leaves room for original types up to 2763.
constexpr int16_t kFirstTraceType = 32764;

bool pointInGrownBox(Point2D p, const BoundingBox& box, float margin) {
  return p.x >= box.xmin - margin && p.x <= box.xmax + margin && p.y >= box.ymin - margin &&
         p.y <= box.ymax + margin;
}

// The point of the rectangle's four sides nearest to p.
Point2D nearestSheetPoint(const BoundingBox& b, Point2D p) {
  // Clamping keeps the candidates on the sides even when p lies outside. On a sheet of 100 by 50
  // the point (90,20) is 90, 10, 20 and 30 away from the four candidates, which gives (100,20). Of
  // equal distances the first wins.
  const float cx = std::clamp(p.x, b.xmin, b.xmax);
  const float cy = std::clamp(p.y, b.ymin, b.ymax);
  const Point2D candidates[4] = {{b.xmin, cy}, {b.xmax, cy}, {cx, b.ymin}, {cx, b.ymax}};
  Point2D best = candidates[0];
  float bestDistance = pointDistance(p, best);
  for (int i = 1; i < 4; ++i) {
    const float d = pointDistance(p, candidates[i]);
    if (d < bestDistance) {
      bestDistance = d;
      best = candidates[i];
    }
  }
  return best;
}

// The edge argument is null for items of the outline. The next pointer is read after the visit, so
// the visitor must not unlink the item.
template <typename F>
void forEachPieceItem(StripPiece* piece, F&& visit) {
  for (Item* i = piece->outline; i; i = i->next) visit(i, static_cast<PieceEdge*>(nullptr));
  for (PieceEdge* e = piece->edges; e; e = e->next)
    for (Item* i = e->items; i; i = i->next) visit(i, e);
}

Point2D endTangent(const Item& item) {
  const float angle = pathTangentAngle(item, 1.0f);
  return Point2D{std::cos(angle), std::sin(angle)};
}

void translateItem(Item* item, Point2D by) {
  const Transform2D shift{by.x, by.y, 1.0f, 0.0f, 0.0f, 1.0f};
  transformItem(shift, item);
}

void appendToList(Item* items, Item** list) {
  if (items) appendItemChain(items, list);
}

void appendEdge(PieceEdge* edge, PieceEdge** list) {
  PieceEdge** slot = list;
  while (*slot) slot = &(*slot)->next;
  *slot = edge;
}

// An end of a chain as the neighbour test of the sheet-edge step sees it.
struct ChainEnds {
  // Taken before the chains are changed; see extendChainsToSheetEdge.
  BoundingBox box;
  Point2D start;
  Point2D end;
};

}  // namespace

// Returns 0 with an inverted, empty box when there is no sheet, otherwise 1.
int getSheetBox(EngineContext* workspace, BoundingBox* box) {
  *box = BoundingBox{1e10f, -1e10f, 1e10f, -1e10f};
  if (!workspace || !workspace->root) return 0;
  ItemTreeNode* sheet = lookupSection(workspace, workspace->root, "SHEET");
  if (!sheet) return 0;
  *box = sheet->box;
  if (ItemTreeNode* usable = lookupSection(workspace, sheet, "USABLE")) {
    const BoundingBox& u = usable->box;
    const BoundingBox s = *box;
    // A side that the usable area reaches is pushed out by 1. A sheet from 0 to 100 with a usable
    // area from 0 to 95 gives -1 to 100 in x.
    if (u.xmin <= s.xmin + kTol) box->xmin -= 1.0f;
    if (u.xmax >= s.xmax - kTol) box->xmax += 1.0f;
    if (u.ymin <= s.ymin + kTol) box->ymin -= 1.0f;
    if (u.ymax >= s.ymax - kTol) box->ymax += 1.0f;
  }
  return 1;
}

// Returns true with an empty out when p is on or beyond the sheet edge, and true with a piece when
// an item lies near enough. Callers tell the two apart by out->piece. On false, out is empty.
bool findAttachment(const BoundingBox& b, StripPiece* pieces, Point2D p, float d, EdgeAttachment* out) {
  *out = EdgeAttachment{};
  if (p.x < b.xmin + kTol || p.x > b.xmax - kTol || p.y < b.ymin + kTol || p.y > b.ymax - kTol) return true;
  const float e = std::min({p.x - b.xmin, b.xmax - p.x, p.y - b.ymin, b.ymax - p.y});
  // With d = 1, a point 3.5 from the nearest side searches within 4, while a point 5 away searches
  // within 1.
  const float r = e <= d + kNearSheetReach ? d + kNearSheetReach : d;
  // Starting at the reach makes it an exclusive limit. Each hit narrows it, so the nearest item
  // remains, and of equal ones the first.
  float best = r;
  bool found = false;
  const BoundingBox window{p.x - r, p.x + r, p.y - r, p.y + r};
  for (StripPiece* piece = pieces; piece; piece = piece->next) {
    if (!pointInGrownBox(p, piece->box, r)) continue;
    forEachPieceItem(piece, [&](Item* item, PieceEdge* edge) {
      if (!isPathItem(item)) return;
      BoundingBox ib;
      itemBox(item, &ib);
      if (ib.xmax < window.xmin || ib.xmin > window.xmax || ib.ymax < window.ymin || ib.ymin > window.ymax) return;
      Point2D foot;
      float along = 0.0f, distance = 0.0f;
      nearestPointOnPath(*item, p, foot, along, distance);
      if (distance >= best) return;
      best = distance;
      found = true;
      // The position on the item is stored as a fraction of its length; an item without length
      // gets 0 instead of a division by zero.
      const float length = itemLength(item);
      *out = EdgeAttachment{piece, edge, item, foot, length > 0.0f ? along / length : 0.0f};
    });
  }
  return found;
}

// Works on chains that are attached at one end: the free end is lined up with the sheet edge, then
// the whole list is clipped to the sheet. The caller's list is replaced by new items.
void extendChainsToSheetEdge(EngineContext* workspace, const BoundingBox& b, StripPiece* pieces, Item** list) {
  if (!list || !*list) return;
  BoundingBox u;
  for (StripPiece* p = pieces; p; p = p->next) unionBox(p->box, &u);
  BoundingBox l;
  itemListBox(*list, &l);
  // The lines reach past the pieces to the left or right but stop more than 0.1 short of the sheet
  // side. The larger join distance is then used for all chains.
  const bool wide = (l.xmin < u.xmin - kTol && l.xmin > b.xmin + 0.1f) ||
                    (l.xmax > u.xmax + kTol && l.xmax < b.xmax - 0.1f);
  const float join = wide ? kWideJoin : kNarrowJoin;

  Chain* chains = collectSectionChains(workspace, *list, kChainAnyNeighbour, 0.0f, kTol);
  *list = nullptr;
  // The loop below moves, trims and empties the chains one after another. This snapshot lets each
  // be compared with the ends the others had at the start.
  std::vector<ChainEnds> ends;
  for (const Chain* c = chains; c; c = c->next) {
    BoundingBox box;
    itemListBox(c->items, &box);
    ends.push_back({box, itemListStart(c->items), itemListEnd(c->items)});
  }

  for (Chain* c = chains; c; c = c->next) {
    if (!c->items) continue;
    EdgeAttachment a;
    const bool atStart = findAttachment(b, pieces, itemListStart(c->items), join, &a);
    const bool atEnd = findAttachment(b, pieces, itemListEnd(c->items), join, &a);
    // With both ends attached there is nothing to extend, and with neither attached there is no
    // fixed end to extend from.
    if (atStart != atEnd) {
      // From here on the attached end is meant to be the start and the free end the last point.
      if (atEnd) reverseItemChain(&c->items);
      {
        const Point2D s = itemListStart(c->items);
        const Point2D e = itemListEnd(c->items);
        if (pointInGrownBox(e, b, kTol) && !pointInGrownBox(s, b, kTol)) reverseItemChain(&c->items);
      }
      Point2D e = itemListEnd(c->items);
      BoundingBox around{e.x - kTol, e.x + kTol, e.y - kTol, e.y + kTol};
      int touching = 0;
      for (const ChainEnds& other : ends)
        if (boxesOverlap(other.box, around) &&
            (pointsWithin(other.start, e, kTol) || pointsWithin(other.end, e, kTol)))
          ++touching;
      // The chain finds itself in the snapshot, which counts as one. Two or more means that
      // another chain ends here too, so the end is not free.
      if (touching < 2) {
        Point2D n = nearestSheetPoint(b, e);
        Point2D v{0.0f, 0.0f};
        float dist = pointDistance(n, e);
        if (dist >= kTol) {
          v = Point2D{(n.x - e.x) / dist, (n.y - e.y) / dist};
        } else {
          dist = 0.0f;
        }
        const float total = itemListLength(c->items);
        bool trimmed = false;
        // Drops end items that run more than about 37 degrees off the direction to the sheet edge
        // (cosine below 0.8). It stops before 20 percent or less of the original length would
        // remain: of a length of 10, more than 2 has to be left.
        while (c->items && c->items->next) {
          Item* last = lastItemOf(c->items);
          const Point2D t = endTangent(*last);
          if (std::fabs(dotProduct(t, v)) >= 0.8f) break;
          if (itemListLength(c->items) - itemLength(last) <= 0.2f * total) break;
          deleteLastItem(&c->items);
          trimmed = true;
        }
        if (trimmed) {
          // The free end is now the end of the trimmed chain.
          e = itemListEnd(c->items);
          n = nearestSheetPoint(b, e);
          dist = pointDistance(n, e);
          v = dist >= kTol ? Point2D{(n.x - e.x) / dist, (n.y - e.y) / dist} : Point2D{0.0f, 0.0f};
          if (dist < kTol) dist = 0.0f;
        }
        const Point2D t = endTangent(*lastItemOf(c->items));
        // The chain is moved when the edge is less than 20 away and the last item heads for it
        // within about 26 degrees (cosine above 0.9).
        if (dist < 20.0f && dotProduct(t, v) > 0.9f) {
          const Point2D by = n - e;
          Item* first = c->items;
          // Read before the item changes. The attached start stays fixed, the first item is
          // stretched and the others are shifted. With the free end at (97,20) and the edge at x =
          // 100, everything after the start moves by (3,0) and the end lands on the edge.
          const Point2D firstEnd = pathEnd(*first);
          moveItemEnd(kMoveEnd, firstEnd + by, *first);
          for (Item* i = first->next; i; i = i->next) translateItem(i, by);
        }
      }
    }
    appendToList(c->items, list);
    // The items now belong to the list; without this freeChainList would find them still in the
    // chain.
    c->items = nullptr;
  }
  freeChainList(chains);

  // Only what lies inside the sheet stays.
  Item* clipped = nullptr;
  for (const Item* i = *list; i; i = i->next) clipItemToBox(*i, b, &clipped);
  freeItemList(list);
  *list = clipped;
}

// Depth-first search from the end of last. On success the items found are linked behind last and
// out holds the far attachment. On failure last stays with the caller, and the items tried are in
// dead.
bool followConnectorRun(const BoundingBox& b, float d, StripPiece* pieces, Item* last, Item** loose,
                        EdgeAttachment* out, Item** dead) {
  const Point2D p = pathEnd(*last);
  if (findAttachment(b, pieces, p, d, out)) {
    // The end is snapped onto the piece. A hit on the sheet edge has no piece and leaves the end
    // as it is.
    if (out->piece) moveItemEnd(kMoveEnd, out->point, *last);
    return true;
  }
  std::vector<Item*> candidates;
  // All items with an end within d of p in x and in y leave the loose list before one is followed.
  // A deeper call cannot meet them again, so the recursion ends.
  for (Item** slot = loose; *slot;) {
    Item* item = *slot;
    const Point2D s = pathStart(*item);
    const Point2D e = pathEnd(*item);
    const bool startNear = std::fabs(s.x - p.x) < d && std::fabs(s.y - p.y) < d;
    const bool endNear = std::fabs(e.x - p.x) < d && std::fabs(e.y - p.y) < d;
    if (!startNear && !endNear) {
      slot = &item->next;
      continue;
    }
    *slot = item->next;
    item->next = nullptr;
    // Turned so that the item starts at p. If both ends are near, the direction stays. The start
    // is then moved exactly onto p, which closes the gap.
    if (!startNear) reverseItem(*item);
    moveItemEnd(kMoveStart, p, *item);
    candidates.push_back(item);
  }
  for (size_t k = 0; k < candidates.size(); ++k) {
    Item* candidate = candidates[k];
    // The first candidate that gets through wins. Its untried siblings go to dead, and so does all
    // that a failed branch had taken up, which later candidates can no longer use.
    if (followConnectorRun(b, d, pieces, candidate, loose, out, dead)) {
      last->next = candidate;
      for (size_t rest = k + 1; rest < candidates.size(); ++rest) appendToList(candidates[rest], dead);
      return true;
    }
    appendToList(candidate, dead);
  }
  return false;
}

// A width of 2 gives a join distance of 1.25.
float connectorJoinDistance(float knifePatternWidth) { return knifePatternWidth / 2.0f + 0.25f; }

// Returns the runs as edges that own their items. Items that attach at neither end and were not
// taken up by a run stay in the caller's list.
PieceEdge* collectConnectorRuns(EngineContext* workspace, const BoundingBox& b, StripPiece* pieces, Item** list) {
  if (!list || !*list) return nullptr;
  const float d = connectorJoinDistance(maxKnifePatternWidth(workspace));
  // The crossings are cut first, so that the chains built by the next step can end at them.
  splitListAtCrossings(list);
  extendChainsToSheetEdge(workspace, b, pieces, list);
  PieceEdge* runs = nullptr;
  Item* dead = nullptr;
  for (;;) {
    Item* q = nullptr;
    EdgeAttachment first;
    // The search stops at the first hit, so first still describes the item in q. Starts are tried
    // over the whole list before ends.
    for (Item* i = *list; i && !q; i = i->next)
      if (findAttachment(b, pieces, pathStart(*i), d, &first)) q = i;
    if (!q) {
      for (Item* i = *list; i && !q; i = i->next)
        if (findAttachment(b, pieces, pathEnd(*i), d, &first)) q = i;
      if (!q) break;
      // The attached end becomes the start, as followConnectorRun goes on from the end of the
      // item.
      reverseItem(*q);
    }
    if (first.piece) moveItemEnd(kMoveStart, first.point, *q);
    unlinkItem(q, list);
    q->next = nullptr;
    EdgeAttachment second;
    if (!followConnectorRun(b, d, pieces, q, list, &second, &dead)) {
      appendToList(q, &dead);
      continue;
    }
    // Both ends lie on or beyond the sheet edge. The run is kept if at least one of its items ends
    // inside the sheet or on its border, otherwise it is freed.
    if (!first.piece && !second.piece) {
      bool inside = false;
      for (const Item* i = q; i && !inside; i = i->next) inside = pointInGrownBox(pathEnd(*i), b, kTol);
      if (!inside) {
        freeItemList(&q);
        continue;
      }
    }
    appendEdge(newPieceEdgeOf(kEdgeConnector, q, nullptr), &runs);
  }
  // The dead ends are not lost: they are chained by their end points and added behind the attached
  // runs.
  if (dead) {
    Chain* chains = collectSectionChains(workspace, dead, kChainAnyNeighbour, 0.0f, kTol);
    for (Chain* c = chains; c; c = c->next) {
      appendEdge(newPieceEdgeOf(kEdgeConnector, c->items, nullptr), &runs);
      c->items = nullptr;
    }
    freeChainList(chains);
  }
  return runs;
}

// Each chain becomes one edge of the given kind. The items pass from the list to the edges, and
// the list is left empty.
PieceEdge* listToPieceEdges(EngineContext* workspace, Item** list, int kind) {
  if (!list || !*list) return nullptr;
  Chain* chains = collectSectionChains(workspace, *list, kChainAnyNeighbour, 0.0f, kTol);
  *list = nullptr;
  PieceEdge* edges = nullptr;
  for (Chain* c = chains; c; c = c->next) {
    PieceEdge* edge = newPieceEdgeOf(kind, c->items, nullptr);
    c->items = nullptr;
    appendEdge(edge, &edges);
  }
  freeChainList(chains);
  return edges;
}

// Cuts the list in its given order, without searching for neighbours: a loop closes when an item
// ends at the point where the loop began. A single closed item makes a loop of its own, and the
// last loop stays open if the list ends early.
Loop* splitListIntoLoops(Item** list) {
  Loop* loops = nullptr;
  Loop* open = nullptr;
  Item** tail = nullptr;
  Point2D first;
  while (list && *list) {
    Item* item = *list;
    *list = item->next;
    item->next = nullptr;
    if (!open) {
      open = newLoop();
      appendLoop(open, &loops);
      tail = &open->items;
      first = pathStart(*item);
    }
    *tail = item;
    tail = &item->next;
    if (pointsWithin(pathEnd(*item), first, kTol)) open = nullptr;
  }
  return loops;
}

void splitListAtCrossings(Item** list) {
  if (!list || !*list) return;
  ItemTreeNode* tree = nullptr;
  buildItemTree(list, 0, &tree);
  // The tree is intersected with itself, so the items of the one list are cut where they cross
  // each other.
  intersectItemTrees(tree, tree, kCrossingTolerance);
  Item* pieces = nullptr;
  collectItemNodes(tree, &pieces);
  releaseItemTree(&tree);
  // Takes the mark off the split pieces, so that 30001 becomes 1 again. Pieces without the mark
  // keep their type.
  for (Item* i = pieces; i; i = i->next)
    if (i->typeCode >= kSplitMark && i->typeCode < kFirstTraceType) i->typeCode -= kSplitMark;
  *list = pieces;
}

}  // namespace engine
