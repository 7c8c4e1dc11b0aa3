/*
 * Joins outlines at two levels and answers a few related geometry questions. Closed loops are
 * united through item trees when they share an edge or cross, the first loop taking the result and
 * the second being freed. Open chains are lengthened by pieces of reference chains that run on
 * from their ends, then pooled, cleaned of overlaps and chained again. The remaining code finds
 * coinciding points with a box tree, runs fold ends on to nearby cuts, and turns loose items into
 * loops. Cached boxes and trees must follow every change of a chain's or loop's items, because the
 * next comparison reads them.
 */
#include "fold/outlines/loop_merging.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/design_geometry/overlap_check.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/chain_points.h"
#include "fold/outlines/list_cleanup.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::LineItem;
using engine::Loop;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr int16_t kUnionType = 3;
constexpr int kMergePasses = 3;
// A dot product of 0.95 between unit directions allows a turn of about 18 degrees.
constexpr float kContinues = 0.95f;
// A point no farther than this from either end of a reference chain counts as lying at that end,
// so the chain is not split there.
constexpr float kSplitReach = 0.5f;
constexpr float kChainAngle = 0.8726645f;  // 50 degrees
// Chains whose first item has this type code bypass the merging in mergeChainsWithReference and
// are added unchanged to its result.
constexpr int16_t kSpecialRule = 13;

const LineItem* lineOf(const Item* i) {
  return i && i->kind == engine::ItemKind::Line ? static_cast<const LineItem*>(i) : nullptr;
}

engine::BoundingBox listBox(const Item* list) {
  engine::BoundingBox b;
  engine::itemListBox(list, &b);
  return b;
}

// Boxes up to the tolerance apart still meet: with a.xmax = 10 and b.xmin = 10.004, the test is
// 9.999 <= 10. Touching outlines therefore survive small rounding gaps.
bool boxesMeet(const engine::BoundingBox& a, const engine::BoundingBox& b) {
  return a.xmin - kTolerance <= b.xmax && b.xmin - kTolerance <= a.xmax && a.ymin - kTolerance <= b.ymax &&
         b.ymin - kTolerance <= a.ymax;
}

// Tests whether the midpoint of some line of A lies on B. Loops that only meet corner to corner do
// not qualify, and the order of the arguments matters because B's midpoints are not tried.
bool sharesEdge(const Item* a, const Item* b) {
  for (const Item* i = a; i; i = i->next) {
    if (!lineOf(i)) continue;
    Point2D m{};
    engine::itemMidpoint(*i, m);
    Point2D near{};
    float along = 0.0f;
    if (engine::nearestItemInList(b, m, &near, &along) && engine::pointsCoincide(near, m)) return true;
  }
  return false;
}

// The union of A and a copy of B as the items of one loop, or null.
engine::ItemListPtr unionOf(Loop* a, const Loop* b) {
  // The tree is built on first use and kept on A. The builder gets a local head pointer, so
  // a->items is not redirected.
  if (!a->tree) {
    Item* list = a->items;
    engine::buildItemTree(&list, 0, &a->tree);
  }
  // B is united through a copy because the caller may still reject the result, in which case B has
  // to remain whole.
  Item* copy = engine::copyItemList(b->items);
  Item* list = copy;
  engine::ItemTreeNode* copyTree = nullptr;
  engine::buildItemTree(&list, 0, &copyTree);
  Loop* result = nullptr;
  engine::combineRegions(a->items, a->tree, copy, copyTree, kUnionType, &result);
  // Only a union that forms exactly one loop is usable; an empty result or several loops are freed
  // and reported as null.
  if (!result || result->next) {
    engine::freeLoopList(&result);
    return nullptr;
  }
  engine::releaseItemTree(&result->tree);
  engine::ItemListPtr items(result->items);
  // The items are unhooked before the loop is freed; otherwise they would be freed along with it
  // while being returned.
  result->items = nullptr;
  engine::freeLoopList(&result);
  return items;
}

// Frees B, so a caller walking the list must have read b->next beforehand.
void takeUnion(Loop** loops, Loop* a, Loop* b, engine::ItemListPtr&& items) {
  // Freeing the tree frees the items too. Clearing a->items keeps the call below from freeing them
  // a second time.
  if (a->tree) {
    engine::freeItemTree(&a->tree);  // with the loop's items
    a->items = nullptr;
  }
  engine::freeItemList(&a->items);
  a->items = items.release();
  Item* list = a->items;
  // A may be compared with further loops in the same walk, so it needs a tree that matches its new
  // items.
  engine::buildItemTree(&list, 0, &a->tree);
  for (Loop** slot = loops; *slot; slot = &(*slot)->next)
    if (*slot == b) {
      *slot = b->next;
      b->next = nullptr;
      engine::freeLoopAndContents(&b);
      break;
    }
}

}  // namespace

// Loops that already have a tree or have no items are skipped, so repeated calls do no extra work.
void buildLoopTrees(Loop* loops) {
  for (Loop* l = loops; l; l = l->next)
    if (!l->tree && l->items) {
      Item* list = l->items;
      engine::buildItemTree(&list, 0, &l->tree);
    }
}

void mergeAdjacentLoops(Loop** loops) {
  // A loop that has grown may now touch one it was compared with earlier, which is why the walk is
  // repeated, up to three times or until a pass merges nothing.
  for (int pass = 0; pass < kMergePasses; ++pass) {
    bool merged = false;
    for (Loop* a = *loops; a; a = a->next)
      for (Loop* b = a->next; b;) {
        Loop* next = b->next;
        if (boxesMeet(listBox(a->items), listBox(b->items)) && sharesEdge(a->items, b->items)) {
          const double areaA = std::fabs(engine::itemListSignedArea(a->items));
          const double areaB = std::fabs(engine::itemListSignedArea(b->items));
          if (engine::ItemListPtr items = unionOf(a, b)) {
            const double f = std::fabs(engine::itemListSignedArea(items.get()));
            // The union must have nearly the summed area, short by at most a tenth of the smaller
            // loop. For areas 100 and 20 it has to reach 118 and stay below 132; a loop of 20
            // lying inside the other gives 100 and is refused.
            if (f >= 0.9 * areaB + areaA && f > 0.9 * areaA + areaB && f < 1.1 * (areaA + areaB)) {
              takeUnion(loops, a, b, std::move(items));
              merged = true;
            }
          }
        }
        b = next;
      }
    if (!merged) break;
  }
}

// Makes one pass and accepts any single-loop union without an area test, since crossing loops
// overlap by nature. The trees are built first because the crossing test works on them.
void mergeCrossingLoops(Loop** loops) {
  buildLoopTrees(*loops);
  for (Loop* a = *loops; a; a = a->next)
    for (Loop* b = a->next; b;) {
      Loop* next = b->next;
      bool crossing = false;
      if (boxesMeet(listBox(a->items), listBox(b->items))) engine::itemTreesIntersectCurves(a->tree, b->tree, &crossing);
      if (crossing)
        if (engine::ItemListPtr items = unionOf(a, b)) takeUnion(loops, a, b, std::move(items));
      b = next;
    }
}

namespace {

Point2D tangentAt(const engine::SegmentGeom& s, Point2D p) {
  Point2D t{};
  engine::segmentTangentAt(s, p, t);
  return t;
}

// Gives the zero vector when the first item is not a line; its dot product of 0 can then not pass
// as a continuation.
Point2D startTangent(const Item* list) {
  const LineItem* l = lineOf(list);
  return l ? tangentAt(l->geometry, l->geometry.start) : Point2D{};
}

// The reference chain (the last one) passing through the point.
Chain* chainThrough(Chain* others, Point2D p) {
  Chain* found = nullptr;
  for (Chain* o = others; o; o = o->next) {
    // Reads the stored box, not the items, so a chain whose items change needs refreshChainBox
    // before it can be found reliably.
    const engine::BoundingBox& b = o->box;
    if (p.x < b.xmin - kTolerance || p.x > b.xmax + kTolerance || p.y < b.ymin - kTolerance || p.y > b.ymax + kTolerance)
      continue;
    if (engine::distanceToList(p, o->items) <= kTolerance) found = o;
  }
  return found;
}

// The part of the copy after the point (the copy keeps the part before).
engine::ItemListPtr splitListAt(Item** list, Point2D p) {
  Point2D near{};
  float along = 0.0f;
  const Item* hit = nearestPointAlongList(*list, p, &near, &along);
  for (Item* i = *list; i; i = i->next) {
    if (i != hit) continue;
    // The cast holds because nearestPointAlongList returns only items of kind Line, or null, which
    // matches nothing here.
    LineItem* l = static_cast<LineItem*>(i);
    Item* rest = i->next;
    // At the item's end nothing needs cutting and the second part begins with the next item.
    // Elsewhere the item is divided, and the copy is made before the original is shortened so that
    // it still has the old end.
    if (!engine::pointsCoincide(near, l->geometry.end)) {
      auto* tail = static_cast<LineItem*>(engine::copyItem(l));
      engine::moveItemEnd(engine::kMoveStart, near, *tail);
      engine::moveItemEnd(engine::kMoveEnd, near, *l);
      tail->next = rest;
      rest = tail;
    }
    i->next = nullptr;
    return engine::ItemListPtr(rest);
  }
  return nullptr;
}

// Extends one end of the chain; atStart: the chain's start.
void extendEnd(Chain* chain, bool atStart, Chain** others) {
  const Point2D p = atStart ? chainStartPoint(chain->items) : chainEndPoint(chain->items);
  Point2D out{};
  if (atStart) {
    const Point2D t = startTangent(chain->items);
    // The start tangent points into the chain, so it is negated to point outwards.
    out = {-t.x, -t.y};
  } else {
    const LineItem* last = nullptr;
    for (const Item* i = chain->items; i; i = i->next)
      if (const LineItem* l = lineOf(i)) last = l;
    if (!last) return;
    out = tangentAt(last->geometry, last->geometry.end);
  }
  Chain* other = chainThrough(*others, p);
  if (!other || other == chain) return;
  // The search for a continuation works on a copy, so the early return below leaves the other
  // chain as it was.
  engine::ItemListPtr before = engine::copyItemListPtr(other->items);
  engine::ItemListPtr after;
  const float length = engine::itemListLength(before.get());
  Point2D near{};
  float along = 0.0f;
  nearestPointAlongList(before.get(), p, &near, &along);
  // Both candidates have to start at p. For a chain of length 10, a point at 4 splits it and turns
  // the first part round; a point at 9.8 turns the whole chain round; a point at 0.2 leaves it as
  // it is.
  if (along > kSplitReach && along < length - kSplitReach) {
    after = splitListAt(before.head(), p);
    engine::reverseItemList(before.head());
  } else if (along > length / 2.0f) {
    engine::reverseItemList(before.head());
  }
  // No dot product of unit vectors falls below -1, so -2 marks a missing part that can neither win
  // nor count as a second continuation.
  const float dotBefore = before ? dot(startTangent(before.get()), out) : -2.0f;
  const float dotAfter = after ? dot(startTangent(after.get()), out) : -2.0f;
  Item** cont = dotAfter > dotBefore ? after.head() : before.head();
  Item** rest = dotAfter > dotBefore ? before.head() : after.head();
  const float best = std::max(dotBefore, dotAfter), worst = std::min(dotBefore, dotAfter);
  const LineItem* first = lineOf(*cont);
  // Exactly one part may continue the chain. If both do, the choice would be ambiguous and nothing
  // is changed; a continuation that begins with an arc is refused too.
  if (!(best > kContinues && worst < kContinues) || !first || first->geometry.radius > 0.0f) return;
  // The chain takes a copy of the continuation's first item.
  Item* taken = *cont;
  *cont = taken->next;
  taken->next = nullptr;
  Item* copy = engine::copyItem(taken);
  copy->next = nullptr;
  copy->typeCode = chain->items->typeCode;
  copy->pen = chain->items->pen;
  // The copied item runs away from p. In front of the chain it has to end at p, so it is reversed;
  // behind the chain it already runs the right way.
  if (atStart) {
    engine::reverseItemList(&copy);
    copy->next = chain->items;
    chain->items = copy;
  } else {
    engine::appendItem(&chain->items, copy);
  }
  engine::refreshChainBox(chain);
  // The other chain keeps the remaining part with the item given up (turned
  // back) in front; the rest of the continuation becomes a chain of its own.
  engine::reverseItemList(&taken);
  // If p splits the other chain into R and a continuation T, M, that chain becomes T reversed
  // followed by R, which meet at p, and M is made into a separate chain.
  engine::appendItemChain(*rest, &taken);
  *rest = nullptr;
  engine::freeItemList(&other->items);
  other->items = taken;
  engine::refreshChainBox(other);
  if (*cont) {
    Chain* more = engine::newChain();
    more->items = *cont;
    *cont = nullptr;
    engine::refreshChainBox(more);
    engine::appendChainList(more, others);
  }
}

bool onList(const Item* list, Point2D p) {
  return engine::distanceToList(p, list) <= kTolerance;
}

Point2D pointAlong(const Item* list, float d) {
  for (const Item* i = list; i; i = i->next) {
    const LineItem* l = lineOf(i);
    if (!l) continue;
    // With items of 3 and 5, a distance of 4 lands 1 into the second. A distance of 9 leaves 6 for
    // the last item and is clamped to its end.
    if (d <= l->geometry.length || !i->next) {
      Point2D p = l->geometry.start;
      engine::pointAtDistanceOnSegment(l->geometry, std::clamp(d, 0.0f, l->geometry.length), p);
      return p;
    }
    d -= l->geometry.length;
  }
  return {};
}

void setTypeAndLayer(Item* list, int16_t type) {
  for (Item* i = list; i; i = i->next) {
    i->typeCode = type;
    i->pen = 0;
  }
}

}  // namespace

// Start and end are treated separately, and each can gain one item. The reference list is passed
// by address because the leftover parts are added to it as new chains.
void extendChainsAlongContinuations(Chain* chains, Chain** others) {
  for (Chain* c = chains; c; c = c->next) {
    if (!c->items) continue;
    extendEnd(c, true, others);
    extendEnd(c, false, others);
  }
}

// Empties the list, refills it with the items of the extended chains and returns the merged
// chains. The reference chains are not only read: extending may shorten, reorder or split them.
Chain* mergeChainsWithReference(Item** list, Chain* reference) {
  Chain* chains = engine::collectSectionChains(nullptr, *list, engine::kChainMatchingWithinTurn, kChainAngle, kTolerance);
  *list = nullptr;
  extendChainsAlongContinuations(chains, &reference);
  *list = engine::collectChainItems(chains).release();
  // The box tests further down depend on these boxes, so they are refreshed once extending is
  // done.
  for (Chain* r = reference; r; r = r->next) engine::refreshChainBox(r);
  Chain* setAside = nullptr;
  for (Chain** slot = &chains; *slot;) {
    if ((*slot)->items && (*slot)->items->typeCode == kSpecialRule) {
      Chain* c = *slot;
      *slot = c->next;
      c->next = nullptr;
      engine::appendChainList(c, &setAside);
    } else {
      slot = &(*slot)->next;
    }
  }
  for (Chain* c = chains; c; c = c->next) {
    const float length = engine::itemListLength(c->items);
    // The second test point lies 1 inside each end, or 40 percent of the length for short chains:
    // length 10 gives 1 and 9, length 1.5 gives 0.6 and 0.9. The two points thus keep their order.
    const float probe = std::min(1.0f, 0.4f * length);
    const Point2D s = chainStartPoint(c->items), e = chainEndPoint(c->items);
    const Point2D sp = pointAlong(c->items, probe), ep = pointAlong(c->items, length - probe);
    Item* copied = nullptr;
    bool coversStart = false, coversEnd = false;
    Chain* continuesStart = nullptr;
    Chain* continuesEnd = nullptr;
    int startCount = 0, endCount = 0;
    for (Chain* r = reference; r; r = r->next) {
      if (!boxesMeet(c->box, r->box)) continue;
      // Both the end and the point further in must lie on the reference, so one that merely
      // touches or crosses at the end is not taken as covering it.
      const bool atStart = onList(r->items, s) && onList(r->items, sp);
      const bool atEnd = onList(r->items, e) && onList(r->items, ep);
      if (atStart || atEnd) {
        const Point2D rs = chainStartPoint(r->items), re = chainEndPoint(r->items);
        // A covering reference is copied in only when both its ends lie on the chain, so it cannot
        // lengthen the chain.
        if (onList(c->items, rs) && onList(c->items, re)) engine::appendItemChain(engine::copyItemList(r->items), &copied);
        coversStart = coversStart || atStart;
        coversEnd = coversEnd || atEnd;
        continue;
      }
      const Point2D rs = chainStartPoint(r->items), re = chainEndPoint(r->items);
      const float span = engine::hypotLength(re - rs);
      // Only a nearly straight reference can continue the chain. With a chord of 10, a length of
      // 10.5 or more is skipped; this also keeps out closed references, whose chord is 0, before
      // the division by span.
      if (span * 1.05f <= engine::itemListLength(r->items)) continue;
      const Point2D rd{(re.x - rs.x) / span, (re.y - rs.y) / span};
      auto continues = [&](Point2D at, Point2D outward) {
        const bool fromStart = engine::pointsCoincide(rs, at);
        const bool fromEnd = engine::pointsCoincide(re, at);
        if (!fromStart && !fromEnd) return false;
        // Turned so that the direction leads away from the shared point, whichever end of the
        // reference lies there.
        const Point2D d = fromStart ? rd : Point2D{-rd.x, -rd.y};
        return dot(d, outward) > kContinues;
      };
      const Point2D st = startTangent(c->items);
      const Point2D cd = e - s;
      const float cl = engine::hypotLength(cd);
      // The direction at the end is that of the whole chord, not the last item's tangent. A closed
      // chain has no chord and falls back to its start tangent.
      const Point2D et = cl > 0.0f ? Point2D{cd.x / cl, cd.y / cl} : st;
      if (continues(s, {-st.x, -st.y})) {
        continuesStart = r;
        ++startCount;
      }
      if (continues(e, et)) {
        continuesEnd = r;
        ++endCount;
      }
    }
    // Two or more candidates at an end are ambiguous and add nothing, and neither does an end that
    // a reference already covers.
    if (startCount == 1 && !coversStart) engine::appendItemChain(engine::copyItemList(continuesStart->items), &copied);
    if (endCount == 1 && !coversEnd) engine::appendItemChain(engine::copyItemList(continuesEnd->items), &copied);
    if (!copied) continue;
    engine::appendItemChain(c->items, &copied);
    // The items now belong to the combined list, so the chain lets go of them until the rebuilt
    // list is assigned.
    c->items = nullptr;
    setTypeAndLayer(copied, 1);
    engine::checkListOverlaps(kTolerance, &copied);
    Chain* rebuilt = engine::collectSectionChains(nullptr, copied, engine::kChainMatching, 0.0f, kTolerance);
    // Chaining may give several chains, but this one keeps a single list, so they are merged back
    // into it.
    c->items = engine::mergeChainsToList(&rebuilt).release();
    engine::refreshChainBox(c);
  }
  Item* all = engine::mergeChainsToList(&chains).release();
  // All items get the same type and pen before the overlap check, so no such difference remains
  // between duplicates from separate chains. They leave with type 0, while the chains set aside
  // keep their own types.
  setTypeAndLayer(all, 1);
  engine::checkListOverlaps(kTolerance, &all);
  setTypeAndLayer(all, 0);
  Chain* result = engine::collectSectionChains(nullptr, all, engine::kChainMatchingWithinTurn, kChainAngle, kTolerance);
  engine::appendChainList(setAside, &result);
  return result;
}

namespace {

// Covers the half-open range from i to j, which must not be empty. It is halved by index, not by
// position, so 0 to 5 becomes 0 to 2 and 2 to 5. Children are stored before their parent, which
// puts the root last.
int32_t buildRange(PointBoxTree* tree, int32_t i, int32_t j) {
  PointBoxNode node;
  if (j - i == 1) {
    const Point2D p = tree->points[i];
    // The leaf box is widened by the tolerance and parents enclose their children, so the box test
    // in the search does not discard a point that nearly coincides.
    node.box = {p.x - kTolerance, p.x + kTolerance, p.y - kTolerance, p.y + kTolerance};
    node.point = i;
    node.count = 1;
  } else {
    const int32_t m = i + (j - i) / 2;
    node.first = buildRange(tree, i, m);
    node.second = buildRange(tree, m, j);
    const engine::BoundingBox& a = tree->nodes[size_t(node.first)].box;
    const engine::BoundingBox& b = tree->nodes[size_t(node.second)].box;
    node.box = {std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin), std::max(a.ymax, b.ymax)};
    node.count = j - i;
  }
  tree->nodes.push_back(node);
  return static_cast<int32_t>(tree->nodes.size() - 1);
}

}  // namespace

void buildPointBoxTree(const Point2D* points, int32_t count, PointBoxTree* tree) {
  // Only the pointer is stored, so the array must outlive the tree and keep its order; the results
  // are indices into it.
  tree->points = points;
  tree->pointCount = count;
  tree->nodes.clear();
  // A binary tree over n points has 2n - 1 nodes, for example 9 for 5 points, so the vector does
  // not grow while it is being filled.
  tree->nodes.reserve(size_t(std::max(0, 2 * count)));
  tree->root = count > 0 ? buildRange(tree, 0, count) : -1;
}

// Both results must be negative on entry, as that marks them as free. Indices are found in
// ascending order: matches at 3, 7 and 9 give 3 and 7 when all is set, and the third is ignored.
void searchPointBoxTree(const PointBoxTree& tree, int32_t node, Point2D point, bool all, int32_t* first,
                        int32_t* second) {
  if (node < 0 || node >= static_cast<int32_t>(tree.nodes.size())) return;
  const PointBoxNode& n = tree.nodes[size_t(node)];
  if (n.point >= 0) {
    if (!tree.points || !engine::pointsCoincide(tree.points[n.point], point)) return;
    if (*first < 0)
      *first = n.point;
    else if (*second < 0)
      *second = n.point;
    return;
  }
  const engine::BoundingBox& box = n.box;
  if (point.x < box.xmin || point.x > box.xmax || point.y < box.ymin || point.y > box.ymax) return;
  searchPointBoxTree(tree, n.first, point, all, first, second);
  // Without all, the second half is searched only while nothing has been found, so the search ends
  // at the first match.
  if (*first < 0 || all) searchPointBoxTree(tree, n.second, point, all, first, second);
}

}  // namespace fold

namespace fold {

bool extendFoldEndToCut(engine::EngineContext* workspace, engine::ItemTreeNode* section, const SceneDesign* design,
                        const Fold* fold, Point2D end, Point2D otherEnd) {
  constexpr float kReach = 2.0f;
  constexpr float kSameWay = 0.98f;
  constexpr int16_t kExtensionLayer = 29999;
  constexpr int16_t kLastFreeNumber = 29999;
  if (!section || !fold) return false;
  // The nearest point of a cut line within reach.
  Point2D best{};
  // Starting at the reach means that only points nearer than 2 can replace it; an unchanged value
  // afterwards shows that no cut was found.
  float bestDistance = kReach;
  engine::forEachItemBelow(section, [&](Item* item) {
    const LineItem* l = lineOf(item);
    if (!l || (l->typeCode != 1 && l->typeCode != 261)) return;
    Point2D near{};
    float along = 0.0f, d = 0.0f;
    engine::nearestPointOnItem(end, *l, &near, &along, &d);
    if (d < bestDistance) {
      bestDistance = d;
      best = near;
    }
  });
  // An end already on a cut needs no extension, and a line that short would be degenerate.
  if (bestDistance <= kTolerance || bestDistance >= kReach) return false;
  // Another fold running on from this end.
  const float dl = engine::hypotLength(end - otherEnd);
  const Point2D dir = dl > 0.0f ? Point2D{(end.x - otherEnd.x) / dl, (end.y - otherEnd.y) / dl} : Point2D{};
  for (const Fold* f = design ? design->folds : nullptr; f; f = f->nextFold) {
    if (f == fold) continue;
    for (int k = 0; k < 2; ++k) {
      const Point2D at = k == 0 ? f->start : f->end;
      const Point2D from = k == 0 ? f->end : f->start;
      if (!engine::pointsCoincide(at, end)) continue;
      const float l = engine::hypotLength(at - from);
      if (l > 0.0f && ((at.x - from.x) * dir.x + (at.y - from.y) * dir.y) / l > kSameWay) return false;
    }
  }
  int16_t number = static_cast<int16_t>(engine::lastItemNumber(section) + 1);
  // Numbers normally follow the last one used. Once that is 29999, the highest unused number is
  // searched for downwards instead, and if none is free the fold end stays as it is.
  if (engine::lastItemNumber(section) > kLastFreeNumber - 1) {
    number = 0;
    for (int16_t n = kLastFreeNumber; n > 0 && number == 0; --n)
      if (!engine::hasEntry(section, n)) number = n;
    if (number == 0) return false;
  }
  LineItem* line = engine::makeLine(end, best);
  line->typeCode = 1;
  line->pen = kExtensionLayer;
  line->number = number;
  engine::ItemTreeNode* at = nullptr;
  engine::insertItemInSection(workspace, line, section, &at);
  return true;
}

// An end that cannot be extended is simply passed over. Inserted lines have type 1, so a later
// fold end can find them as cuts and the order of the folds can matter.
void extendFoldsToCuts(engine::EngineContext* workspace, engine::ItemTreeNode* section, const SceneDesign* design) {
  if (!design) return;
  for (const Fold* f = design->folds; f; f = f->nextFold) {
    extendFoldEndToCut(workspace, section, design, f, f->start, f->end);
    extendFoldEndToCut(workspace, section, design, f, f->end, f->start);
  }
}

// Works on a copy, so the caller's items stay untouched, and the returned loops are the caller's
// to free.
engine::Loop* findItemLoops(const engine::Item* items, bool closedOnly) {
  engine::ItemListPtr copy = engine::copyItemListPtr(items);
  engine::Loop* loops = nullptr;
  engine::chainsToLoops(false, false, copy.head(), &loops);
  copy.reset();
  if (closedOnly) {
    for (engine::Loop** slot = &loops; *slot;) {
      engine::Loop* loop = *slot;
      Point2D start;
      Point2D end;
      engine::itemListEndPoints(loop->items, &start, &end);
      // Keeps loops whose ends meet and whose signed area is not negative; open chains and loops
      // running the other way are dropped.
      if (loop->items && engine::pointsCoincide(start, end) && engine::itemListSignedArea(loop->items) >= 0.0) {
        slot = &loop->next;
        continue;
      }
      *slot = loop->next;
      // The loop is cut off from its successors first because freeLoopList frees a whole list.
      loop->next = nullptr;
      engine::freeLoopList(&loop);
    }
    return loops;
  }
  // Without the filter the loops are nested and merged as a set, with numbering that starts afresh
  // on each call.
  int16_t counter = 0;
  engine::nestAndMergeLoops(&loops, &counter);
  return loops;
}

// Items that do not end up in a closed loop of non-negative area are missing from the result. The
// copies are collected before the loops are freed, so the returned list stands on its own.
engine::ItemListPtr rejoinChains(const engine::Item* items) {
  engine::Loop* loops = findItemLoops(items, true);
  engine::ItemListPtr joined = engine::collectLoopItemCopies(loops);
  engine::freeLoopList(&loops);
  return joined;
}

}  // namespace fold
