/*
 * Derives a mate's geometry from its lines: a closed outline, a point inside it, and a point and
 * direction for mates that act along an edge. The outline is sought in three stages, each tried
 * only when the one before gives nothing: the lines as they stand, a closed path traced through
 * them, then a walk round their separate chains. The input lists are only read, since every stage
 * cuts, joins or reverses copies. The edge and anchor functions use no outline and depend on item
 * order instead, taking the first item, or the first and third, as the reference.
 */
#include "fold/placement/mate_geometry.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_offsets.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/path_queries.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/creases/face_lines.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kJoin = engine::kPointTolerance;
// A ratio of area to length acts as a least width: a long strip of width w has an area near L*w
// and a length near 2L, so 0.025 asks for w above about 0.05.
constexpr float kAreaRatio = 0.025f;

Point2D itemMiddle(const Item& item) {
  // A full circle is represented by its centre, because its midpoint would be a point on the rim
  // that depends on where the circle starts.
  if (engine::isFullCircle(&item)) return static_cast<const engine::LineItem&>(item).geometry.centre;
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

// Counts from zero and gives null when the list is shorter, which is how mateEdgeFrame detects too
// few items.
const Item* nthItem(const Item* list, int n) {
  for (int i = 0; list && i < n; ++i) list = list->next;
  return list;
}

}  // namespace

namespace {

constexpr float kPathAreaRatio = engine::kPointTolerance;
constexpr float kPathGaps[] = {0.01f, 0.1f, 0.25f};
constexpr float kMinimumBand = 0.5f;
constexpr float kNearPoint = engine::kPointTolerance;
constexpr float kTurnFloor = -0.5f;
constexpr float kTurnSeam = -3.1415827f;
constexpr int kCrossingLimit = 100000;
constexpr int kFollowClosed = 4;

float absArea(const Item* list) {
  return static_cast<float>(std::fabs(engine::itemListSignedArea(list)));
}

// Copies lines and Beziers only, so the later cutting and joining leaves the caller's list
// untouched. The result is null when neither kind occurs.
engine::ItemListPtr pathCopies(const Item* items) {
  engine::ItemListPtr out;
  for (const Item* i = items; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line && i->kind != engine::ItemKind::Bezier) continue;
    Item* copy = engine::copyItem(i);
    copy->next = nullptr;
    engine::appendItem(out.head(), copy);
  }
  return out;
}

// A closed path through the items' tree, cut where they cross, from the
// middle of the longest piece (pieces running past a corner are stubs no
// closed path takes), along it either way, with the gaps in turn; the first
// enclosing more than 0.005 times its length.
engine::ItemListPtr closedPathThrough(const Item* items) {
  // Works on its own copies, which must outlive the tree built over them. The tree is therefore
  // freed before this function returns.
  engine::ItemListPtr all = pathCopies(items);
  if (!all) return nullptr;
  engine::splitAtSelfCrossings(all.head(), kCrossingLimit);
  const Item* longest = engine::longestItem(all.get());
  if (!longest) longest = all.get();
  Point2D start;
  engine::itemMidpoint(*longest, start);
  const float angle = engine::pathTangentAngle(*longest, 0.5f);
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(all.head(), 0, &tree);
  engine::ItemListPtr found;
  // Tighter gaps come first, so a path that closes within 0.01 is preferred to one that has to
  // bridge 0.25. Both directions are tried at one gap before the gap is widened.
  for (float gap : kPathGaps) {
    for (float a : {angle, angle + static_cast<float>(M_PI)}) {
      // Both points are set back to the start for each try, so no attempt begins from where an
      // earlier one stopped.
      Point2D from = start, end = start;
      engine::ItemListPtr path = engine::followPathInTree(tree, from, a, end, 0, kFollowClosed, gap);
      // This floor is lower than the one in mateOutline. A closed 100 by 0.04 strip has area 4 and
      // length 200.08: it fails there, where 5.002 is needed, but passes here, where about 1.0 is
      // enough.
      if (path && absArea(path.get()) > kPathAreaRatio * engine::itemListLength(path.get())) {
        found = std::move(path);
        break;
      }
    }
    if (found) break;
  }
  engine::freeItemTree(&tree);
  if (found) engine::mergeContinuingItems(found.get(), kJoin, 0);
  return found;
}

struct Extreme {
  Point2D point;
  int chain;
};

// The item point (ends and middles) of the list farthest from p.
Point2D farthestPoint(const Item* list, Point2D p) {
  Point2D best = p;
  // Starting below zero lets the first path item replace p even at distance 0. On equal distances
  // the earlier point stays, and p itself comes back when the list has no path item.
  float d = -1.0f;
  for (const Item* i = list; i; i = i->next) {
    if (!engine::isPathItem(i)) continue;
    Point2D m;
    engine::itemMidpoint(*i, m);
    for (Point2D q : {engine::pathStart(*i), engine::pathEnd(*i), m})
      if (engine::pointDistance(p, q) > d) {
        d = engine::pointDistance(p, q);
        best = q;
      }
  }
  return best;
}

// Brings an angle into the range above -pi up to pi. Values within about 0.00001 of -pi become
// +pi, so rounding cannot make a turn straight back fall below kTurnFloor. It stays allowed but is
// the last choice, which a single chain needs to walk from its second extreme back to its first.
float normalisedTurn(float a) {
  const float pi = static_cast<float>(M_PI);
  while (a > pi) a -= 2.0f * pi;
  while (a <= -pi) a += 2.0f * pi;
  return a <= kTurnSeam ? pi : a;
}

// The walk round the chains' extreme points (see mateOutline).
engine::ItemListPtr walkRoundChains(float width, const Item* items) {
  engine::ItemListPtr copies = pathCopies(items);
  if (!copies) return nullptr;
  engine::Chain* chains = engine::collectSectionChains(nullptr, copies.release(), 0, 0.0f, kJoin);
  // Half the width, but at least 0.5: a width of 3 gives 1.5, while a width of 0.6 gives 0.5
  // rather than 0.3.
  const float half = std::max(kMinimumBand, width / 2.0f);
  std::vector<Item*> loops;
  std::vector<Extreme> extremes;
  for (engine::Chain* c = chains; c; c = c->next) {
    if (!c->items) continue;
    Item* loop = engine::copyItemList(c->items);
    Point2D s, e;
    engine::itemListEndPoints(loop, &s, &e);
    // Only open chains are widened into a band; a closed chain already bounds an area and is used
    // as it is.
    if (engine::pointDistance(s, e) > kJoin) engine::offsetBothSides(half, &loop);
    if (!loop) continue;
    Point2D inner;
    // The point only seeds the search for the extremes, so the box middle will do even if it lies
    // outside the loop.
    if (!engine::interiorPointOfList(loop, &inner)) {
      engine::BoundingBox b;
      engine::itemListBox(loop, &b);
      inner = {0.5f * (b.xmin + b.xmax), 0.5f * (b.ymin + b.ymax)};
    }
    // Two farthest-point searches in a row give two points far apart on the loop, which stand for
    // the whole chain in the walk.
    const Point2D a = farthestPoint(loop, inner);
    const Point2D b = farthestPoint(loop, a);
    const int index = static_cast<int>(loops.size());
    extremes.push_back({a, index});
    extremes.push_back({b, index});
    loops.push_back(loop);
  }
  engine::freeChainList(chains);
  if (loops.empty()) return nullptr;

  // From the rightmost extreme with the heading straight up, no other extreme lies to the right,
  // so taking the least turn leads counter-clockwise round the outside.
  size_t at = 0;
  for (size_t k = 1; k < extremes.size(); ++k)
    if (extremes[k].point.x > extremes[at].point.x) at = k;
  std::vector<size_t> visited{at};
  float heading = static_cast<float>(M_PI) / 2.0f;
  Item* outline = nullptr;
  for (size_t steps = 0; steps <= extremes.size(); ++steps) {
    const Point2D p = extremes[at].point;
    size_t next = extremes.size();
    float best = 1e30f;
    for (size_t k = 0; k < extremes.size(); ++k) {
      const Point2D q = extremes[k].point;
      // Extremes at the same place are passed over, since they would give a side of no length and
      // no usable heading.
      if (engine::pointDistance(p, q) <= kNearPoint) continue;
      const float turn = normalisedTurn(std::atan2(q.y - p.y, q.x - p.x) - heading);
      // From (10,0) heading up, (10,10) needs a turn of 0 and (0,0) a turn of pi/2, so (10,10) is
      // taken. The slightly negative floor still allows a small turn to the right.
      if (turn > kTurnFloor && turn < best) {
        best = turn;
        next = k;
      }
    }
    if (next == extremes.size()) break;
    const Point2D q = extremes[next].point;
    if (extremes[next].chain == extremes[at].chain) {
      engine::appendItemChain(sublistBetweenPoints(loops[extremes[at].chain], p, q).release(), &outline);
    } else {
      engine::LineItem* line = engine::makeLine(p, q);
      engine::appendItem(&outline, line);
    }
    heading = std::atan2(q.y - p.y, q.x - p.x);
    at = next;
    // Reaching any extreme already visited ends the walk, not just the first one, so it cannot
    // circle for ever.
    if (std::find(visited.begin(), visited.end(), at) != visited.end()) break;
    visited.push_back(at);
  }
  // Without any side the loops have not been handed on to the union, so they are freed here.
  if (!outline) {
    for (Item*& l : loops) engine::freeItemList(&l);
    return nullptr;
  }
  if (items) engine::setListType(outline, items->typeCode);
  // The outline is made to run with positive area before it is united with the loops; the result
  // is turned the same way below.
  if (engine::itemListSignedArea(outline) < 0.0) engine::reverseItemChain(&outline);
  std::vector<Item*> regions{outline};
  regions.insert(regions.end(), loops.begin(), loops.end());
  engine::UniteRegionsOptions options;
  options.closeAlways = true;
  options.strict = true;
  engine::Loop* united = nullptr;
  engine::uniteRegions(regions, options, &united);
  engine::ItemListPtr result;
  // The union may give several loops; only the largest is kept, and it is copied before the united
  // loops are released.
  if (engine::Loop* largest = engine::largestLoop(united)) result = engine::copyItemListPtr(largest->items);
  engine::releaseLoopTreesAndItems(&united);
  if (result) {
    if (engine::itemListSignedArea(result.get()) < 0.0) engine::reverseItemChain(result.head());
    engine::mergeContinuingItems(result.get(), kJoin, 0);
  }
  return result;
}

}  // namespace

engine::ItemListPtr mateOutline(engine::EngineContext* workspace, float width, const Item* items) {
  (void)workspace;
  engine::Chain* chains = nullptr;
  for (const Item* i = items; i; i = i->next) {
    if (i->kind != engine::ItemKind::Line && i->kind != engine::ItemKind::Bezier) continue;
    engine::Chain* chain = engine::newChain();
    chain->items = engine::copyItem(i);
    chain->items->next = nullptr;
    engine::refreshChainBox(chain);
    engine::appendChainList(chain, &chains);
  }
  // Each pass may bring further ends together, so joining repeats until a pass joins nothing.
  while (engine::joinOpenChains(kJoin, 0, &chains)) {
  }
  engine::ItemListPtr outline;
  if (chains && !chains->next) {
    Point2D start, end;
    engine::itemListEndPoints(chains->items, &start, &end);
    const float length = engine::itemListLength(chains->items);
    const double area = std::fabs(engine::itemListSignedArea(chains->items));
    // The chains serve only for the test. The copy is taken from the input list, so it keeps the
    // input's item order and also the kinds left out of the chains.
    if (engine::pointDistance(start, end) <= kJoin && area > kAreaRatio * length)
      outline = engine::copyItemListPtr(items);
  }
  for (engine::Chain* c = chains; c; c = c->next) engine::freeItemList(&c->items);
  engine::freeChainList(chains);
  if (!outline) outline = closedPathThrough(items);
  if (!outline) outline = walkRoundChains(width, items);
  return outline;
}

bool mateInteriorPoint(const Item* items, const Item* outline, Point2D* out) {
  if (!items || !outline) return false;
  engine::BoundingBox box;
  engine::itemListBox(items, &box);
  const Point2D c{0.5f * (box.xmin + box.xmax), 0.5f * (box.ymin + box.ymax)};
  const auto farthestFrom = [&](Point2D p) {
    Point2D best = itemMiddle(*outline);
    float distance = -1.0f;
    for (const Item* i = outline; i; i = i->next) {
      const Point2D m = itemMiddle(*i);
      if (engine::pointDistance(m, p) > distance) {
        distance = engine::pointDistance(m, p);
        best = m;
      }
    }
    return best;
  };
  // The line from a to b approximates the outline's longest direction. If both are the same point,
  // as for a single full circle, the angle is atan2(0, 0) = 0 and nothing is turned.
  const Point2D a = farthestFrom(c);
  const Point2D b = farthestFrom(a);
  const Point2D middle{0.5f * (a.x + b.x), 0.5f * (a.y + b.y)};
  engine::Transform2D turn;
  engine::rotationAboutPoint(-std::atan2(b.y - a.y, b.x - a.x), 1.0f, middle, turn);
  engine::ItemListPtr turned = engine::copyItemListPtr(outline);
  for (Item* i = turned.get(); i; i = i->next)
    if (i->kind == engine::ItemKind::Line)
      engine::transformSegment(turn, static_cast<engine::LineItem*>(i)->geometry);
  Point2D inside;
  const bool found = engine::interiorPointOfList(turned.get(), &inside);
  turned.reset();
  if (!found) return false;
  // The point was found in the turned outline, so the inverse transform brings it back to design
  // coordinates.
  engine::untransformPoint(inside, turn, *out);
  return true;
}

bool mateEdgeFrame(int kind, const Item* items, Point2D* point, Point2D* tangent, Point2D* normal) {
  const Item* first = nthItem(items, 0);
  const Item* third = nthItem(items, 2);
  if (!first || !third) return false;
  const Point2D m1 = itemMiddle(*first);
  const Point2D m3 = itemMiddle(*third);
  *point = m3;
  if (kind == 6 || kind == 7 || kind == 10) *point = {0.5f * (m1.x + m3.x), 0.5f * (m1.y + m3.y)};
  engine::itemTangentAt(*first, 0.0f, *tangent);
  *normal = {tangent->y, -tangent->x};
  // With a tangent of (1,0) the normal starts as (0,-1). If the first middle is (0,0) and the
  // third (0,10), the product is -10 and the normal becomes (0,1).
  if (normal->x * (m3.x - m1.x) + normal->y * (m3.y - m1.y) < 0.0f) *normal = {-normal->x, -normal->y};
  return true;
}

bool buildMateOutline(Item** closed, const Item* chain, Point2D* anchor) {
  if (!chain) return false;
  Item* copy = engine::copyItemList(chain);
  Item* last = copy;
  while (last && last->next) last = last->next;
  Point2D start, end;
  engine::itemListEndPoints(copy, &start, &end);
  // The closing line runs from end to start to continue the chain's direction, and takes the type
  // code of the chain's first item. A chain whose ends already meet gets no extra item.
  if (last && !engine::pointsCoincide(start, end)) {
    last->next = engine::makeLine(end, start);
    last->next->typeCode = chain->typeCode;
  }
  if (!mateInteriorPoint(copy, copy, anchor)) *anchor = start;
  *closed = copy;
  return true;
}

bool computeMateAnchor(int kind, const Item* chain, Point2D* anchor2, Point2D* point, Point2D* direction) {
  if (!chain) return false;
  Point2D start, end, tangent;
  engine::itemListEndPoints(chain, &start, &end);
  engine::itemTangentAt(*chain, 0.0f, tangent);
  const float length = engine::hypotLength(tangent);
  // Written as a negated test so that a NaN length is refused too, before the division and before
  // any output is written.
  if (!(length > 0.0f)) return false;
  tangent = {tangent.x / length, tangent.y / length};
  // For a closed chain, start and end coincide, the product is 0 and the tangent keeps the
  // direction of the first item.
  if (tangent.x * (end.x - start.x) + tangent.y * (end.y - start.y) < 0.0f)
    tangent = {-tangent.x, -tangent.y};
  *point = start;
  *direction = tangent;
  if (kind == 6 || kind == 7 || kind == 10) *anchor2 = {0.5f * (start.x + end.x), 0.5f * (start.y + end.y)};
  return true;
}

}  // namespace fold
