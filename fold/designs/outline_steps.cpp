/*
 * Turns raw outline pieces into geometry the fold model can use, and works on lists, chains and
 * section trees that belong to the caller. An outline is reduced by tracing closed loops through a
 * temporary tree and discarding what is left over. Chains are filtered by walking the current
 * section for tear lines, and a fold's ends are moved onto the crease lines its two faces share.
 * The entry points keep no state between calls. Several replace or free what they are handed, so
 * pointers into a list must not be kept across such a call.
 */
#include "fold/designs/outline_steps.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/path_follow.h"
#include "engine/kernel/section_chains.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "fold/creases/fold_variable_readers.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;

constexpr int kLoopPasses = 4;
// A fold-class line becomes the start only when the longest other line is shorter than a fifth of
// it: with a fold of 100, another line of 15 loses to it (20 > 15) and one of 25 wins.
constexpr float kFoldLonger = 0.2f;
// Tried from tight to loose; the first gap that yields a closed path with area ends the search, so
// a loose gap cannot bridge pieces that already join at a tight one.
constexpr float kFollowGaps[] = {0.01f, 0.1f, 0.25f};
constexpr float kThinLoop = engine::kPointTolerance;
constexpr float kSmallerLoop = 0.1f;
constexpr float kOnLoop = 0.1f;
constexpr float kJoinGap = engine::kPointTolerance;
constexpr float kCloseTolerance = 0.02f;
constexpr float kAheadMinimum = engine::kPointTolerance;

LineItem* lineOf(Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<LineItem*>(item) : nullptr;
}

// Both pointers refer into the caller's list and dangle once takeOutNear frees those elements, so
// a choice is good for one pass.
struct StartChoice {
  LineItem* start = nullptr;
  LineItem* second = nullptr;  // the second longest other line
};

// The start element of a pass (null: nothing to follow).
StartChoice chooseStart(Item* list) {
  LineItem* fold = nullptr;
  LineItem* other = nullptr;
  LineItem* second = nullptr;
  for (Item* item = list; item; item = item->next) {
    LineItem* line = lineOf(item);
    if (!line) continue;
    // This works on the list's own line, not on a copy, and comes before the length is read for
    // the comparisons below.
    engine::normaliseSegment(line->geometry);
    const float length = line->geometry.length;
    if (isFoldOrBendType(line->typeCode)) {
      if (!fold || length > fold->geometry.length) fold = line;
    } else if (!other || length > other->geometry.length) {
      // The former longest line moves down to second place. Lengths 10, 30, 20 give other = 10,
      // then 30 with second 10, and finally second = 20.
      second = other;
      other = line;
    } else if (!second || length > second->geometry.length) {
      second = line;
    }
  }
  StartChoice choice{other, second};
  // Without another line the fold is taken, and if there is no fold either, the start stays null,
  // which ends the passes in cleanOffsetOutline.
  if (!other || (fold && kFoldLonger * fold->geometry.length > other->geometry.length)) choice.start = fold;
  return choice;
}

// A place to start following from and the direction to leave it, in radians as atan2 gives them.
struct Heading {
  Point2D point;
  float angle = 0.0f;
};

Heading headingOf(const LineItem& line) {
  // The middle of the line is used because a corner belongs to two elements, while here the
  // direction is that of one line alone.
  Point2D tangent;
  const Point2D middle = engine::itemTangentAt(line, 0.5f, tangent);
  return {middle, std::atan2(tangent.y, tangent.x)};
}

bool hasArea(const Item* path) {
  // The area is weighed against the path's length, so a path running out and back along the same
  // line is rejected at whatever size. A strip 100 long and w wide has an area of 100w and a
  // length of about 200, so w must exceed roughly twice the tolerance.
  return path && std::fabs(engine::itemListSignedArea(path)) > kThinLoop * engine::itemListLength(path);
}

// A closed path through the tree from the heading, within the gap.
engine::ItemListPtr followClosed(const engine::ItemTreeNode* tree, Heading heading, float gap) {
  // Start and end are the same point, which makes the path come back to where it began.
  Point2D start = heading.point;
  Point2D end = heading.point;
  engine::ItemListPtr path(engine::followPathFromSection(tree, start, heading.angle, end, 0, gap));
  if (!hasArea(path.get())) path.reset();
  return path;
}

// Needs a choice with a start. The tree is built from a copy, because the list itself must stay
// whole for takeOutNear to pick the loop's elements out of it afterwards.
engine::ItemListPtr traceLoop(Item* list, const StartChoice& choice, Heading* heading) {
  Item* copy = engine::copyItemList(list);
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&copy, 0, &tree);
  if (!tree) return nullptr;
  *heading = headingOf(*choice.start);
  engine::ItemListPtr path;
  for (const float gap : kFollowGaps) {
    path = followClosed(tree, *heading, gap);
    if (path) break;
  }
  // The second longest line is a last resort and gets the tightest gap alone, so a poor start is
  // not combined with a loose search.
  if (!path && choice.second) path = followClosed(tree, headingOf(*choice.second), kFollowGaps[0]);
  engine::freeItemTree(&tree);
  return path;
}

// The element passes within 0.1 of the loop.
bool nearLoop(const Item& element, const Item* loop) {
  Point2D start;
  Point2D end;
  engine::itemEndPoints(&element, &start, &end);
  Point2D middle;
  engine::itemMidpoint(element, middle);
  // Three sample points are enough for an element that lies on the loop or touches it with an end.
  if (engine::distanceToList(start, loop) <= kOnLoop || engine::distanceToList(end, loop) <= kOnLoop ||
      engine::distanceToList(middle, loop) <= kOnLoop)
    return true;
  // A long line can cut through the loop while its ends and middle are all farther than 0.1 away,
  // so lines are also tested for crossing the loop's lines. Arcs and Beziers are judged by the
  // three points alone.
  const LineItem* line = element.kind == engine::ItemKind::Line ? static_cast<const LineItem*>(&element) : nullptr;
  for (const Item* item = loop; line && item; item = item->next) {
    if (item->kind != engine::ItemKind::Line) continue;
    Point2D hits[2];
    if (engine::intersectSegmentsBounded(line->geometry, static_cast<const LineItem*>(item)->geometry, 0.0f, hits) != 0)
      return true;
  }
  return false;
}

void takeOutNear(const Item* loop, Item** list) {
  // Slot points at the link that leads to the current element, so the head of the list is removed
  // the same way as an inner element.
  Item** slot = list;
  while (*slot) {
    if (nearLoop(**slot, loop)) {
      Item* gone = *slot;
      *slot = gone->next;
      // Unlinked before it is freed, so that the element no longer leads into the remaining list.
      gone->next = nullptr;
      engine::freeItem(&gone);
    } else {
      slot = &(*slot)->next;
    }
  }
}

// The start and end points of the list's fold-class elements.
std::vector<Point2D> foldEnds(const Item* loop) {
  std::vector<Point2D> ends;
  for (const Item* item = loop; item; item = item->next) {
    if (!isFoldOrBendType(engine::itemLineType(item))) continue;
    Point2D s;
    Point2D e;
    engine::itemEndPoints(item, &s, &e);
    ends.push_back(s);
    ends.push_back(e);
  }
  return ends;
}

// Joins several loops at their nearest fold-class ends and traces the
// joined list from the first heading; the first loop when no pair exists.
engine::ItemListPtr joinLoops(std::vector<engine::ItemListPtr>& loops, Heading first) {
  engine::ItemListPtr bridges;
  bool paired = false;
  // Each pair of loops is looked at once, so three loops can get up to three bridges: 0-1, 0-2 and
  // 1-2.
  for (size_t i = 0; i < loops.size(); ++i)
    for (size_t j = i + 1; j < loops.size(); ++j) {
      const std::vector<Point2D> a = foldEnds(loops[i].get());
      const std::vector<Point2D> b = foldEnds(loops[j].get());
      float best = 3.4e38f;
      Point2D p;
      Point2D q;
      for (const Point2D& u : a)
        for (const Point2D& v : b)
          if (const float d = engine::pointDistance(u, v); d < best) {
            best = d;
            p = u;
            q = v;
          }
      // A loop without fold-class elements has no ends to offer, and its pairs do not count.
      if (a.empty() || b.empty()) continue;
      // Set before the distance is tested: loops that already touch need no bridge line but must
      // still be joined.
      paired = true;
      if (best > kJoinGap) engine::appendItem(bridges.head(), engine::makeLine(p, q));
    }
  if (!paired) return std::move(loops[0]);
  engine::ItemListPtr joined;
  // Release hands the elements over to the joined list and leaves null entries in the caller's
  // vector, so nothing is freed twice.
  for (engine::ItemListPtr& loop : loops) engine::appendItemChain(loop.release(), joined.head());
  engine::appendItemChain(bridges.release(), joined.head());
  // The tree gets a copy, since the joined list is the result when no path can be followed through
  // it.
  Item* copy = engine::copyItemList(joined.get());
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&copy, 0, &tree);
  Point2D start = first.point;
  Point2D end = first.point;
  engine::ItemListPtr path(tree ? engine::followPathFromSectionMode(tree, start, first.angle, end, 0, kFollowGaps[0],
                                                                   engine::kFollowUntilFirst)
                                : nullptr);
  engine::freeItemTree(&tree);
  return path ? std::move(path) : std::move(joined);
}

}  // namespace

// Replaces the list by a single outline built from at most four traced loops. When no loop can be
// traced, the elements are freed all the same and nothing takes their place.
void cleanOffsetOutline(Item** list) {
  if (!list) return;
  std::vector<engine::ItemListPtr> loops;
  Heading first;
  float firstArea = 0.0f;
  for (int pass = 0; pass < kLoopPasses && *list; ++pass) {
    const StartChoice choice = chooseStart(*list);
    if (!choice.start) break;
    Heading heading;
    engine::ItemListPtr loop = traceLoop(*list, choice, &heading);
    if (!loop) break;
    // The sign depends on the direction of travel, so sizes are compared without it.
    const float area = std::fabs(static_cast<float>(engine::itemListSignedArea(loop.get())));
    if (pass == 0) {
      first = heading;
      // The first loop sets the scale for the later ones: with an area of 5000, a later loop of
      // 500 or less ends the search and is dropped.
      firstArea = area;
    } else if (area <= kSmallerLoop * firstArea) {
      break;
    }
    // Must happen before the next pass, which would otherwise choose the same start line and trace
    // the same loop again.
    takeOutNear(loop.get(), list);
    loops.push_back(std::move(loop));
  }
  // What remains here belongs to no accepted loop. The loops hold their own elements, so they
  // outlive the list.
  engine::freeItemList(list);
  if (loops.empty()) return;
  *list = (loops.size() == 1 ? std::move(loops[0]) : joinLoops(loops, first)).release();
  engine::mergeAndCloseList(list, kCloseTolerance, 0);
}

// The largest distance of the elements' middles and ends from the straight line between the list's
// two ends; 0 for an empty list. An arc from (0,0) to (10,0) with its middle at (5,2) gives 2.
float chordDeviation(const Item* list) {
  if (!list) return 0.0f;
  Point2D chordStart;
  Point2D chordEnd;
  engine::itemListEndPoints(list, &chordStart, &chordEnd);
  engine::SegmentGeom chord;
  chord.start = chordStart;
  chord.end = chordEnd;
  chord.radius = -1.0f;
  chord.length = engine::pointDistance(chordStart, chordEnd);
  const auto fromChord = [&](Point2D p) {
    Point2D foot;
    float along = 0.0f;
    float offset = 0.0f;
    engine::projectPointOnSegment(p, chord, foot, along, offset);
    // Bulges to either side count alike.
    return std::fabs(offset);
  };
  float largest = 0.0f;
  for (const Item* item = list; item; item = item->next) {
    Point2D start;
    Point2D end;
    Point2D middle;
    engine::itemEndPoints(item, &start, &end);
    engine::itemMidpoint(*item, middle);
    // Starts are not measured: in a connected list a start is the end of the element before it,
    // and the first one lies on the chord itself.
    largest = std::fmax(largest, std::fmax(fromChord(middle), fromChord(end)));
  }
  return largest;
}

// After a removal, slot stays where it is and already leads to the following chain, so several
// empty chains in a row are all taken out.
void removeEmptyChains(engine::Chain** chains) {
  if (!chains) return;
  engine::Chain** slot = chains;
  while (*slot) {
    engine::Chain* chain = *slot;
    if (chain->items) {
      slot = &chain->next;
      continue;
    }
    *slot = chain->next;
    // Cut off first, so that freeing this chain cannot reach the ones after it.
    chain->next = nullptr;
    engine::freeChain(&chain);
  }
}

namespace {

constexpr float kTearWindowMargin = engine::kPointTolerance;
constexpr int kTearKind = 3;

// The chain's box brought into the walked section's frame, widened.
engine::BoundingBox windowOf(engine::Chain* chain, const engine::Transform2D& transform) {
  engine::refreshChainBox(chain);
  const engine::BoundingBox& b = chain->box;
  engine::BoundingBox out;
  // The box starts inside out, so the first corner sets all four limits.
  out.xmin = out.ymin = 3.4e38f;
  out.xmax = out.ymax = -3.4e38f;
  // All four corners are needed because the transform may turn the box: the corners (0,0) and
  // (10,10) alone, turned by 45 degrees, would give a box without width.
  for (const Point2D corner : {Point2D{b.xmin, b.ymin}, Point2D{b.xmax, b.ymin}, Point2D{b.xmin, b.ymax},
                               Point2D{b.xmax, b.ymax}}) {
    Point2D p;
    engine::untransformPoint(corner, transform, p);
    out.xmin = std::min(out.xmin, p.x);
    out.ymin = std::min(out.ymin, p.y);
    out.xmax = std::max(out.xmax, p.x);
    out.ymax = std::max(out.ymax, p.y);
  }
  out.xmin -= kTearWindowMargin;
  out.ymin -= kTearWindowMargin;
  out.xmax += kTearWindowMargin;
  out.ymax += kTearWindowMargin;
  return out;
}

// Walks the current section within the chain's window and looks for a line whose midpoint lies on
// the chain and whose fold key belongs to the tear kind. Items delivered by the walk are owned
// here and freed one by one.
bool runsAlongTearLine(engine::EngineContext* workspace, const engine::Transform2D& transform,
                       const engine::ItemFilter* filter, engine::Chain* chain) {
  engine::ItemWalk* walk = nullptr;
  engine::startItemWalk(workspace->currentSection, nullptr, kTearWindowMargin, filter, false, transform, true,
                        &walk);
  if (!walk) return false;
  engine::setWalkWindow(windowOf(chain, transform), walk);
  bool tear = false;
  while (Item* item = engine::nextWalkItem(&walk)) {
    item->next = nullptr;
    // Once a tear line is found, the remaining items are just fetched and freed, which lets the
    // walk run to its end.
    if (!tear && item->kind == engine::ItemKind::Line) {
      const auto& g = static_cast<const LineItem*>(item)->geometry;
      Point2D middle;
      engine::pointAtDistanceOnSegment(g, 0.5f * g.length, middle);
      Point2D nearest;
      float along = 0.0f;
      if (engine::nearestItemInList(chain->items, middle, &nearest, &along) &&
          engine::pointsCoincide(nearest, middle)) {
        // The key is made while the walk still stands at this item; an empty key means no match,
        // so the call's own result is not needed.
        std::string key;
        (void)makeFoldKey(workspace, walk, item, &key);
        int count = 0;
        int found = 0;
        tear = !key.empty() && findFoldKind(workspace, kTearKind, key, &count, &found) != 0;
      }
    }
    engine::freeItem(&item);
    // The walk is passed by address and may be gone after the last item, hence this test and the
    // one before endItemWalk.
    if (!walk) break;
  }
  if (walk) engine::endItemWalk(&walk);
  return tear;
}

}  // namespace

void keepTearLineChains(engine::EngineContext* workspace, const engine::Transform2D& transform,
                        const engine::ItemFilter* filter, engine::Chain** chains) {
  // Chains that fail the test are first emptied and then removed in a second step, because
  // unlinking them inside the loop would pull the next pointer away from under it. Without a
  // workspace no chain passes.
  if (!chains) return;
  for (engine::Chain* chain = *chains; chain; chain = chain->next)
    if (!workspace || !chain->items || !runsAlongTearLine(workspace, transform, filter, chain))
      engine::freeItemList(&chain->items);
  removeEmptyChains(chains);
}

void releaseSpatialTree(engine::ItemTreeNode** tree) {
  if (tree) engine::freeItemTree(tree);
}

void releaseTreeSet(ItemTreeSet* set) {
  // The trees go before the array that holds their pointers. The entries must come from new[], and
  // the set itself stays with the caller, with no entries left.
  if (!set) return;
  releaseSpatialTree(&set->root);
  for (int32_t i = 0; i < set->count && set->entries; ++i) releaseSpatialTree(&set->entries[i].tree);
  delete[] set->entries;
  set->entries = nullptr;
  set->count = 0;
}

namespace {

// The target moved onto the corner's normal at A (the distance it lies
// along it), when that point lies inside the section.
Point2D targetOnNormal(Point2D a, Point2D target, const Item* outline, const engine::ItemTreeNode* section) {
  // Looks for the element that starts at A; with several, the last one counts. Without one the
  // target stays as it is.
  const Item* incoming = nullptr;
  for (const Item* item = outline; item; item = item->next) {
    Point2D s;
    Point2D e;
    engine::itemEndPoints(item, &s, &e);
    if (engine::pointsCoincide(s, a)) incoming = item;
  }
  if (!incoming) return target;
  // The outline is treated as a ring, so the last element is followed by the first.
  const Item* following = incoming->next ? incoming->next : outline;
  Point2D t1;
  Point2D t2;
  engine::itemTangentAt(*incoming, 0.0f, t1);
  engine::itemTangentAt(*following, 0.0f, t2);
  Point2D sum = engine::addPoints(t1, t2);
  Point2D normal;
  float length = 0.0f;
  // The normal is the sum of both tangents turned a quarter to the left: (1,0) and (0,1) add up to
  // (1,1), which gives (-0.71, 0.71). Opposite tangents cancel out, the length is 0 and the target
  // is kept.
  engine::unitVectorBetween({0.0f, 0.0f}, {-sum.y, sum.x}, normal, length);
  if (length <= 0.0f) return target;
  Point2D v;
  engine::subtractPoints(a, target, v);
  const float along = engine::dotProduct(v, normal);
  if (along <= kAheadMinimum) return target;
  Point2D moved;
  engine::offsetPoint(a, normal, along, moved);
  if (!section || engine::classifyPointInSectionTol(moved, section, kAheadMinimum) > 1) return target;
  return moved;
}

}  // namespace

int pickAheadVertex(const Point2D* points, const int* indices, int n, Point2D target, const Item* outline,
                    const engine::ItemTreeNode* section, int i) {
  // The result is a position in indices, not a point number, and i must itself be a valid position
  // from 0 to n - 1. Empty input gives 0.
  if (!points || !indices || n <= 0) return 0;
  const Point2D a = points[indices[i]];
  if (outline) target = targetOnNormal(a, target, outline, section);
  // Used when no vertex qualifies: the position halfway round the ring. With n = 6 and i = 4 this
  // is 7 % 6 = 1.
  int best = (i + n / 2) % n;
  Point2D d;
  float distance = 0.0f;
  engine::unitVectorBetween(a, target, d, distance);
  float bestScore = 3.4e38f;
  for (int k = 0; k < n; ++k) {
    Point2D v;
    engine::subtractPoints(target, points[indices[k]], v);
    const float along = engine::dotProduct(v, d);
    if (along <= kAheadMinimum) continue;
    const float across = std::fabs(engine::crossProduct(v, d));
    // Sideways distance costs double, and beyond 45 degrees six times more on top. Along 10 and
    // across 2 scores 14, while along 2 and across 3 scores 8 + 18 = 26, so the farther but
    // straighter vertex wins.
    float score = along + 2.0f * across;
    if (along < across) score += 6.0f * across;
    // On equal scores the vertex met first is kept.
    if (score < bestScore) {
      bestScore = score;
      best = k;
    }
  }
  return best;
}

namespace {

constexpr int16_t kRegionClass = 1000;
constexpr float kRegionShare = 0.9999f;

// Size means width plus height, not area: a region of 100 by 1 (101) counts as larger than one of
// 40 by 40 (80).
float regionSize(const engine::ItemTreeNode* node) {
  return (node->box.xmax - node->box.xmin) + (node->box.ymax - node->box.ymin);
}

}  // namespace

void keepLargestRegion(engine::ItemTreeNode* section) {
  if (!section) return;
  // Numbers and sizes are gathered first and sections detached later, so the tree does not change
  // while its entries are being visited.
  std::vector<std::pair<int16_t, float>> regions;
  engine::forEachEntry(section, [&](const engine::SectionEntry& entry) {
    const engine::ItemTreeNode* node = entry.section;
    if (!node || !node->record || node->record->sectionClass != kRegionClass) return;
    if (entry.number() > engine::kLastItemNumber) return;
    regions.emplace_back(entry.number(), regionSize(node));
  });
  float largest = 0.0f;
  for (const auto& region : regions) largest = std::fmax(largest, region.second);
  for (const auto& [number, size] : regions) {
    // Regions practically as large as the largest stay too: next to one of 200 the limit is
    // 199.98, so 199.99 is kept and 199.9 goes.
    if (size >= kRegionShare * largest) continue;
    engine::ItemTreeNode* node = engine::detachSectionNode(section, number);
    engine::freeItemTree(&node);
  }
}

namespace {

constexpr float kSharedReach = 0.05f;
constexpr float kCoverStart = 0.65f;
constexpr float kChainTolerance = engine::kPointTolerance;
constexpr float kInLine = 0.01f;
constexpr float kTightReach = 0.01f;
constexpr float kLooseReach = 0.25f;
constexpr float kLooseGain = 2.0f;

engine::ItemListPtr creaseCopies(const Item* outline) {
  engine::ItemListPtr copies;
  for (const Item* item = outline; item; item = item->next)
    if (item->kind == engine::ItemKind::Line && isFoldOrBendType(item->typeCode))
      engine::appendItem(copies.head(), engine::copyItem(item));
  return copies;
}

// Copies of the lines of a that lie on b at both ends and the middle.
engine::ItemListPtr sharedLines(const Item* a, const Item* b) {
  // The test runs one way, against b as a whole. A line from 0 to 10 is shared if b covers it in
  // two pieces, but not if b ends at 4, because its far end then lies 6 away.
  engine::ItemListPtr shared;
  for (const Item* item = a; item; item = item->next) {
    Point2D s;
    Point2D e;
    Point2D m;
    engine::itemEndPoints(item, &s, &e);
    engine::itemMidpoint(*item, m);
    if (engine::distanceToList(s, b) <= kSharedReach && engine::distanceToList(e, b) <= kSharedReach &&
        engine::distanceToList(m, b) <= kSharedReach)
      engine::appendItem(shared.head(), engine::copyItem(item));
  }
  return shared;
}

// Coordinates relative to a fold: along is signed and measured from its start, off is the distance
// to either side. With start (0,0) and u (1,0), the point (3,-2) has along 3 and off 2. Both rely
// on u having length 1.
struct FoldLine {
  Point2D start;
  Point2D u;
  float length = 0.0f;
  float along(Point2D p) const { return (p.x - start.x) * u.x + (p.y - start.y) * u.y; }
  float off(Point2D p) const { return std::fabs((p.x - start.x) * u.y - (p.y - start.y) * u.x); }
};

// The lines pointing along the fold, sorted by where they start on it.
engine::ItemListPtr orientAndSort(engine::ItemListPtr&& lines, const FoldLine& line) {
  std::vector<Item*> items;
  for (Item* item = lines.release(); item;) {
    Item* next = item->next;
    item->next = nullptr;
    Point2D t;
    engine::itemTangentAt(*item, 0.0f, t);
    // Turning comes before sorting, since the sort reads the start points: a line running from 8
    // back to 5 becomes 5 to 8 and is placed at 5.
    if (engine::dotProduct(t, line.u) < 0.0f) engine::reverseItem(*item);
    items.push_back(item);
    item = next;
  }
  const auto startOf = [&](const Item* item) {
    Point2D s;
    Point2D e;
    engine::itemEndPoints(item, &s, &e);
    return line.along(s);
  };
  std::stable_sort(items.begin(), items.end(), [&](Item* a, Item* b) { return startOf(a) < startOf(b); });
  engine::ItemListPtr sorted;
  for (Item* item : items) engine::appendItem(sorted.head(), item);
  return sorted;
}

// Expects lines already turned and sorted, and looks at the outermost ends alone; gaps in between
// do not matter. For a fold of 100 the first start must lie between -0.05 and 0.65 and the last
// end between 99.35 and 100.05.
bool coversFold(const Item* lines, const FoldLine& line) {
  Point2D firstStart;
  Point2D lastEnd;
  engine::itemListEndPoints(lines, &firstStart, &lastEnd);
  const float a = line.along(firstStart);
  const float b = line.along(lastEnd);
  return line.off(firstStart) <= kSharedReach && line.off(lastEnd) <= kSharedReach && a >= -kSharedReach &&
         a <= kCoverStart && b >= line.length - kCoverStart && b <= line.length + kSharedReach;
}

// A chain takes over the next one when that lies on the line through the
// chain's ends and starts between them.
void joinChainsInLine(engine::Chain** chains) {
  // Only neighbours in the chain list are compared, so passes repeat until one joins nothing:
  // removing an emptied chain brings new neighbours together.
  bool joined = true;
  while (joined) {
    joined = false;
    for (engine::Chain* c = *chains; c && c->next; c = c->next) {
      Point2D s;
      Point2D e;
      Point2D ns;
      Point2D ne;
      engine::itemListEndPoints(c->items, &s, &e);
      engine::itemListEndPoints(c->next->items, &ns, &ne);
      Point2D u;
      float length = 0.0f;
      engine::unitVectorBetween(s, e, u, length);
      if (length <= 0.0f) continue;
      const FoldLine through{s, u, length};
      const float at = through.along(ns);
      // For a chain from 0 to 10, a next chain in line with it that starts at 6 is taken over,
      // while one starting at 10 or later stays separate.
      if (through.off(ns) > kInLine || through.off(ne) > kInLine || at <= 0.0f || at >= length) continue;
      engine::appendItemChain(c->next->items, &c->items);
      // The elements now belong to the chain before; the pointer is cleared so that removing the
      // emptied chain does not free them.
      c->next->items = nullptr;
      joined = true;
    }
    removeEmptyChains(chains);
  }
}

struct Candidate {
  float along;
  Point2D point;
};

}  // namespace

// Moves the fold's ends onto the crease pieces shared by its two faces. False means it was left
// alone: a face is missing, fewer than two pieces are shared, or they already reach both ends.
// True means the pieces were examined, even if the ends then stayed put.
bool prepareFoldGeometry(Fold* fold) {
  if (!fold || !fold->face1 || !fold->face2) return false;
  engine::ItemListPtr common =
      sharedLines(creaseCopies(fold->face1->outline).get(), creaseCopies(fold->face2->outline).get());
  if (engine::countItems(common.get()) <= 1) return false;
  FoldLine line{fold->start, {}, 0.0f};
  engine::unitVectorBetween(fold->start, fold->end, line.u, line.length);
  common = orientAndSort(std::move(common), line);
  if (coversFold(common.get(), line)) return false;
  // The chains take over the shared pieces, which are freed with them below; the candidates store
  // their points by value and remain usable.
  engine::Chain* chains = engine::collectSectionChains(nullptr, common.release(), 0, 0.0f, kChainTolerance);
  joinChainsInLine(&chains);
  engine::Chain* chosen = nullptr;
  float nearest = 3.4e38f;
  for (engine::Chain* c = chains; c; c = c->next) {
    // The chain closest to the fold's start is used, and the first of equally close ones.
    const float d = engine::distanceToList(fold->start, c->items);
    if (d < nearest) {
      nearest = d;
      chosen = c;
    }
  }
  // The start values lie far outside, so the first point within reach replaces them.
  Candidate tightStart{1e10f, {}};
  Candidate looseStart{1e10f, {}};
  Candidate tightEnd{-1e10f, {}};
  Candidate looseEnd{-1e10f, {}};
  for (const Item* item = chosen ? chosen->items : nullptr; item; item = item->next) {
    Point2D ends[2];
    engine::itemEndPoints(item, &ends[0], &ends[1]);
    for (const Point2D& p : ends) {
      const float t = line.along(p);
      const float off = line.off(p);
      if (off < kTightReach && t < tightStart.along) tightStart = {t, p};
      if (off < kLooseReach && t < looseStart.along) looseStart = {t, p};
      if (off < kTightReach && t > tightEnd.along) tightEnd = {t, p};
      if (off < kLooseReach && t > looseEnd.along) looseEnd = {t, p};
    }
  }
  engine::freeChainList(chains);
  // A point up to 0.25 off the line is accepted if it lengthens the fold by more than 2: with the
  // tight start at 5, a loose one at 2 is taken and one at 3.5 is not.
  if (tightStart.along - looseStart.along > kLooseGain) tightStart = looseStart;
  // Both ends move together or not at all. Without a point within 0.01 of the line, the tight end
  // is still -1e10, the test fails and the fold keeps its ends.
  if (tightEnd.along > tightStart.along) {
    fold->start = tightStart.point;
    fold->end = looseEnd.along - tightEnd.along > kLooseGain ? looseEnd.point : tightEnd.point;
  }
  return true;
}

}  // namespace fold
