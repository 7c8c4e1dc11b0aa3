/*
 * Edits lists and chains of 2D outline items for fold layouts, and adds a few helpers that place
 * or test whole sections and solid models. offsetOutlineRun is meant to be called run by run,
 * since each call consumes a run and joins it to the result built so far. openCreaseGlueJoint goes
 * through shortenAtJoint, so strip elements, their offsets and the chains passing the joint change
 * together. The searches share one pattern: set a filter and a cursor, walk to the end, free what
 * the walk hands out, then reset the filter. No state is kept between calls; results go back
 * through the lists and records passed in.
 */
#include "fold/scene/outline_utilities.h"

#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segment_intersection.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/run_offsets.h"
#include "engine/kernel/section_chains.h"
#include "engine/layers/layout_parts.h"
#include "engine/scan/section_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/sections/tree_build.h"
#include "engine/walks/item_walk.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

using engine::Item;
using engine::LineItem;
using engine::Point2D;
using engine::Point3D;

// Shares of the offset distance x that a run is moved by: with x = 2, a boundary run moves 0.3, a
// fold run 1.0 and a long crease without branches 0.2.
constexpr float kBoundaryShare = 0.15f;
constexpr float kFoldShare = 0.5f;
constexpr float kCreaseShare = 0.1f;
constexpr int16_t kCreaseType = 3;
constexpr int16_t kCutType = 1;
constexpr float kBranchReach = 2.0f;
constexpr float kWalkTolerance = engine::kPointTolerance;
// Neighbouring items whose ends lie further apart than this count as broken apart in
// removeListDetour.
constexpr float kDetourGap = 0.025f;
constexpr float kSplitShift = 0.1f;
constexpr const char* kBranchClasses = "0..2,100..";
constexpr const char* kBranchTypes = "1..6,8..9,15,100,108..109,205..206,223..224,251..256,261,267..270";

// Null-tolerant downcast: callers pass the result of a search or an empty list straight in and
// test only the returned pointer.
LineItem* lineOf(Item* item) {
  return item && item->kind == engine::ItemKind::Line ? static_cast<LineItem*>(item) : nullptr;
}

Item* lastOf(Item* list) {
  while (list && list->next) list = list->next;
  return list;
}

// Some line or arc of the design's section starts or ends at the joint and
// reaches with its other end more than 2 from both far ends.
bool branchesAt(engine::EngineContext* workspace, engine::ItemTreeNode* section, Point2D joint, Point2D before,
                Point2D after) {
  // The window set around the joint keeps the walk to items near it, so the loop only has to test
  // which end touches and how far the other end reaches.
  engine::ItemFilter filter;
  engine::initRangeFilter(kBranchClasses, kBranchTypes, &filter);
  engine::SectionCursor start;
  engine::setSectionCursor(workspace, section, &start);
  engine::ItemWalk* walk = nullptr;
  engine::startItemWalk(start, nullptr, kWalkTolerance, &filter, false, engine::identityTransform(), true, &walk);
  if (walk) engine::setWalkWindowAround(joint, kWalkTolerance, walk);
  bool found = false;
  // The loop keeps going after a match because each item handed out has to be freed here; `found`
  // only stops further testing.
  while (Item* item = walk ? engine::nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    if (const LineItem* line = lineOf(item); line && !found) {
      const auto& g = line->geometry;
      const bool atStart = engine::pointsCoincide(g.start, joint);
      const bool atEnd = engine::pointsCoincide(g.end, joint);
      const Point2D other = atStart ? g.end : g.start;
      // Measuring against both far ends keeps the run's own two elements from counting as
      // branches, since their other ends lie at `before` or `after`.
      found = (atStart || atEnd) && engine::pointDistance(other, before) > kBranchReach &&
              engine::pointDistance(other, after) > kBranchReach;
    }
    engine::freeItem(&item);
  }
  if (walk) engine::endItemWalk(&walk);
  engine::resetItemFilter(&filter);
  return found;
}

// Every joint of the run passes the branch test (the last element has none).
bool branchesAtEveryJoint(engine::EngineContext* workspace, SceneDesign* design, Item* run) {
  // A missing design, workspace or section gives false, which runShare treats like a run without
  // branches.
  engine::ItemTreeNode* section = design ? getDesignSection(workspace, design) : nullptr;
  if (!workspace || !section) return false;
  // A run of n items has n - 1 joints, and one joint without a branch settles the answer. An empty
  // or single-item run gives true.
  for (Item* item = run; item && item->next; item = item->next) {
    Point2D start;
    Point2D joint;
    Point2D nextStart;
    Point2D nextEnd;
    engine::itemEndPoints(item, &start, &joint);
    engine::itemEndPoints(item->next, &nextStart, &nextEnd);
    if (!branchesAt(workspace, section, joint, start, nextEnd)) return false;
  }
  return true;
}

// The boundary flag wins over the line type, and a type that is neither fold nor bend gives 0, so
// the run stays in place. The branch test searches the design's section once per joint, so it
// comes last and only for type 3 runs of more than 3 items.
float runShare(engine::EngineContext* workspace, SceneDesign* design, int16_t lineType, bool boundary, Item* run) {
  if (boundary) return kBoundaryShare;
  if (!isFoldOrBendType(lineType)) return 0.0f;
  if (lineType == kCreaseType && engine::countItems(run) > 3 && !branchesAtEveryJoint(workspace, design, run))
    return kCreaseShare;
  return kFoldShare;
}

// Closes the gap between the end of the result and the start of the run, trying the cheapest
// remedy first: nothing if they meet, then a common corner, then a bridging line. The run itself
// is appended by the caller afterwards, so its first element may still be moved here.
void joinToResult(float x, Item* run, Item** result) {
  Point2D resultStart;
  Point2D resultEnd;
  Point2D runStart;
  Point2D runEnd;
  engine::itemListEndPoints(*result, &resultStart, &resultEnd);
  engine::itemListEndPoints(run, &runStart, &runEnd);
  if (engine::pointsCoincide(resultEnd, runStart)) return;
  LineItem* last = lineOf(lastOf(*result));
  LineItem* first = lineOf(run);
  Point2D hits[2];
  // Both elements are moved to the same hit, so the corner closes exactly; x also goes into the
  // intersection as its bound.
  if (last && first && engine::intersectSegmentsBounded(last->geometry, first->geometry, x, hits) > 0) {
    engine::moveItemEnd(engine::kMoveEnd, hits[0], *last);
    // A run whose start and end coincide is a closed loop and cannot continue an open result, so
    // the earlier result is dropped and the loop starts it afresh.
    engine::moveItemEnd(engine::kMoveStart, hits[0], *first);
  } else if (engine::pointsCoincide(runStart, runEnd)) {
    engine::freeItemList(result);
  } else {
    LineItem* bridge = engine::makeLine(resultEnd, runStart);
    // The bridge is new material between two runs, so it gets the cut type instead of inheriting
    // one from its neighbours.
    bridge->typeCode = kCutType;
    engine::appendItem(result, bridge);
  }
}

}  // namespace

// Takes ownership of *run and clears the caller's pointer at once, even when nothing is offset.
// The run ends up in *result, either as it came or as its offset copy.
void offsetOutlineRun(engine::EngineContext* workspace, SceneDesign* design, float x, int16_t lineType,
                      bool boundary, Item** run, Item** result) {
  Item* own = run ? *run : nullptr;
  if (run) *run = nullptr;
  if (!own) return;
  const float c = runShare(workspace, design, lineType, boundary, own) * x;
  // A zero share or a negative x skips the offset, but the run is still joined and appended.
  if (c > 0.0f) {
    engine::ItemListPtr copy = engine::copyItemListPtr(own);
    engine::offsetRun(-c, copy.head(), engine::kSharpCorners, 0);
    // An offset can collapse a short or tightly bent run, so the copy replaces the original only
    // if it keeps more than half the length: a run of 10 needs a copy longer than 5. Otherwise the
    // original goes on unmoved.
    if (copy && engine::itemListLength(copy.get()) > 0.5f * engine::itemListLength(own)) {
      engine::freeItemList(&own);
      own = copy.release();
    } else {
      copy.reset();
    }
  }
  if (*result) joinToResult(x, own, result);
  engine::appendItemChain(own, result);
}

namespace {

// Splits the list's item nearest to the point there (nothing at an end).
void splitNearest(Item* list, Point2D p) {
  Point2D nearest;
  float along = 0.0f;
  const Item* item = engine::nearestItemInList(list, p, &nearest, &along);
  // The cast is needed because the search returns a const item, although the item belongs to the
  // caller's mutable list.
  if (LineItem* line = lineOf(const_cast<Item*>(item))) engine::splitItemAtPointUnlessEnd(*line, p);
}

bool passesThrough(const Item* list, Point2D p) {
  Point2D nearest;
  float along = 0.0f;
  return engine::nearestItemInList(list, p, &nearest, &along) && engine::pointsCoincide(nearest, p);
}

// The stretch of the chain from p1 to p2 becomes one cut from p1 to p2:
// the piece ending at p2, its start moved to p1.
void bridgeStretch(engine::Chain* chain, Point2D p1, Point2D p2) {
  // Both splits must come before the loop, which recognises p1 and p2 only as ends of items.
  splitNearest(chain->items, p1);
  splitNearest(chain->items, p2);
  Item* before = nullptr;
  // With pieces A ending at p1, then B, C ending at p2, and D, the loop remembers A, frees B and
  // leaves A, C, D with C running from p1 to p2. The search is in list order: if p2 comes before
  // p1 and not again after it, nothing is bridged.
  for (Item* item = chain->items; item; item = item->next) {
    Point2D s;
    Point2D e;
    engine::itemEndPoints(item, &s, &e);
    if (!before && engine::pointsCoincide(e, p1)) {
      before = item;
      continue;
    }
    if (!before || !engine::pointsCoincide(e, p2)) continue;
    Item* between = before->next;
    if (between != item) {
      Item* last = between;
      while (last->next != item) last = last->next;
      // The stretch is cut off before `item` first, otherwise freeing it would take the rest of
      // the chain along.
      last->next = nullptr;
      engine::freeItemList(&between);
      before->next = item;
    }
    engine::moveItemEnd(engine::kMoveStart, p1, *item);
    item->typeCode = kCutType;
    // The shape of the chain has changed, so its stored box has to be brought up to date before
    // the chain is used again.
    engine::refreshChainBox(chain);
    return;
  }
}

}  // namespace

// Pulls the end of c and the start of d back from their joint by `distance`, then cuts straight
// across in the chains that pass both new points. With a last element of length 10 and a distance
// of 2, p1 lies 8 along it. Nothing happens unless both elements at the joint are lines or arcs.
void shortenAtJoint(engine::Chain* c, engine::Chain* d, float distance, engine::Chain* chains) {
  LineItem* last = c ? lineOf(lastOf(c->items)) : nullptr;
  LineItem* first = d ? lineOf(d->items) : nullptr;
  if (!last || !first) return;
  Point2D p1;
  Point2D p2;
  // Both points are computed before either element moves, because p1 depends on the element's
  // original length.
  engine::pointAtDistanceOnSegment(last->geometry, last->geometry.length - distance, p1);
  engine::pointAtDistanceOnSegment(first->geometry, distance, p2);
  engine::moveSegmentEnd(engine::kMoveEnd, p1, last->geometry);
  engine::moveSegmentEnd(engine::kMoveStart, p2, first->geometry);
  // A chain that touches only one of the points does not run along this joint and is left alone.
  for (engine::Chain* chain = chains; chain; chain = chain->next)
    if (passesThrough(chain->items, p1) && passesThrough(chain->items, p2)) bridgeStretch(chain, p1, p2);
}

namespace {

constexpr int16_t kGlueType = 103;
// Cosine limit for a joint that runs straight on: tangents up to about 8 degrees apart pass.
constexpr float kStraightOn = 0.99f;

bool isStripCrease(int16_t type) { return type == 2 || type == kCreaseType; }

// Offsets follow the same distance as the elements, so both stay level at the opened joint; an
// empty offset chain is simply skipped.
void shortenOffsetEnd(engine::Chain* offsets, float distance) {
  LineItem* last = offsets ? lineOf(lastOf(offsets->items)) : nullptr;
  if (!last) return;
  Point2D p;
  engine::pointAtDistanceOnSegment(last->geometry, last->geometry.length - distance, p);
  engine::moveSegmentEnd(engine::kMoveEnd, p, last->geometry);
}

void shortenOffsetStart(engine::Chain* offsets, float distance) {
  LineItem* first = offsets ? lineOf(offsets->items) : nullptr;
  if (!first) return;
  Point2D p;
  engine::pointAtDistanceOnSegment(first->geometry, distance, p);
  engine::moveSegmentEnd(engine::kMoveStart, p, first->geometry);
}

}  // namespace

// Opens the joint between a strip node and the next one when one side is a crease (type 2 or 3)
// and the other has type 103, in either order, and the joint runs nearly straight. `node` is only
// read: the shortening is done on `copy` and `offsets` for this side, but directly on the next
// node's elements and offsets.
void openCreaseGlueJoint(HoleStripRecord* record, const HoleStripNode* node, engine::Chain* copy,
                         engine::Chain* offsets, engine::Chain* chains, float distance) {
  const HoleStripNode* next = node ? node->next : nullptr;
  if (!next || !node->elements || !next->elements) return;
  const Item* last = lastOf(node->elements->items);
  const Item* first = next->elements->items;
  if (!last || !first) return;
  // The type of a node is read from its first element, while the tangent is taken at its last one,
  // where the joint is.
  const int16_t a = node->elements->items->typeCode;
  const int16_t b = first->typeCode;
  if (!((isStripCrease(a) && b == kGlueType) || (a == kGlueType && isStripCrease(b)))) return;
  Point2D endTangent;
  Point2D startTangent;
  (void)engine::itemTangentAt(*last, 1.0f, endTangent);
  (void)engine::itemTangentAt(*first, 0.0f, startTangent);
  // Unit tangents give the cosine of the turn, so a corner of 90 degrees gives 0 and the joint
  // stays closed.
  if (engine::dotProduct(endTangent, startTangent) <= kStraightOn) return;
  shortenAtJoint(copy, next->elements, distance, chains);
  shortenOffsetEnd(offsets, distance);
  shortenOffsetStart(next->offsets, distance);
  if (record) record->jointOpened = 1;
}

// Besides answering, this changes the list: items of type 100 become creases. That is why the loop
// runs to the end even once a gap is known. An item of type 99 counts as a gap by itself, and the
// distance from the last item back to the first is not tested.
bool hasOpenGap(Item* list) {
  bool open = false;
  for (Item* item = list; item; item = item->next) {
    if (item->typeCode == 99) {
      open = true;
      continue;
    }
    if (item->typeCode == 100) item->typeCode = kCreaseType;
    // Once open, the remaining items need only the type change above, so measuring their joints is
    // skipped.
    if (!item->next || open) continue;
    Point2D start;
    Point2D end;
    Point2D nextStart;
    Point2D nextEnd;
    engine::itemEndPoints(item, &start, &end);
    engine::itemEndPoints(item->next, &nextStart, &nextEnd);
    if (!engine::pointsCoincide(end, nextStart)) open = true;
  }
  return open;
}

// Finds the first and the last break in the list and removes what lies between them if the list
// closes up without it. For A, B, C, D with breaks after A and after C, B and C are freed when the
// end of A meets the start of D. The first item always stays, so *list itself never changes.
void removeListDetour(Item** list) {
  if (!list) return;
  Item* first = nullptr;
  Item* last = nullptr;
  for (Item* item = *list; item && item->next; item = item->next) {
    Point2D start;
    Point2D end;
    Point2D nextStart;
    Point2D nextEnd;
    engine::itemEndPoints(item, &start, &end);
    engine::itemEndPoints(item->next, &nextStart, &nextEnd);
    if (engine::pointDistance(end, nextStart) <= kDetourGap) continue;
    if (!first) first = item;
    last = item;
  }
  // One break alone encloses no stretch to remove, so at least two are needed.
  if (!first || last == first) return;
  // Never null, because a break is only recorded at an item that has a successor.
  Item* after = last->next;
  Point2D firstStart;
  Point2D firstEnd;
  Point2D afterStart;
  Point2D afterEnd;
  engine::itemEndPoints(first, &firstStart, &firstEnd);
  engine::itemEndPoints(after, &afterStart, &afterEnd);
  if (!engine::pointsCoincide(firstEnd, afterStart)) return;
  Item* detour = first->next;
  // Ending the detour here keeps the free below from running on into `after`.
  last->next = nullptr;
  first->next = after;
  engine::freeItemList(&detour);
}

// Regroups the list in chain order and returns the number of chains. The chains are only a means:
// their items are put back into *list as one list and the chain records are released. An empty
// list gives 0.
int sortIntoChains(engine::EngineContext* workspace, Item** list) {
  if (!list || !*list) return 0;
  engine::Chain* chains = engine::collectSectionChains(workspace, *list, 0, 0.0f, kWalkTolerance);
  *list = nullptr;
  const int count = engine::countChains(chains);
  *list = engine::freeChainItems(&chains).release();
  return count;
}

namespace {

constexpr const char* kMarkerClasses = "0,22,23,907,1000";
constexpr const char* kMarkerTypes = "84,211";
constexpr int16_t kMarkerClass = 907;
constexpr int16_t kMarkerOutline = 100;

// Width plus height, enough to rank two boxes; unlike the area it stays above zero for a flat
// outline.
float boxSize(const engine::BoundingBox& box) { return (box.xmax - box.xmin) + (box.ymax - box.ymin); }

// Compares each line or arc of one list with each of the other, so the cost is the product of the
// two lengths; other items are passed over.
bool listsCross(const Item* a, const Item* b) {
  for (const Item* p = a; p; p = p->next)
    for (const Item* q = b; q; q = q->next) {
      const LineItem* u = lineOf(const_cast<Item*>(p));
      const LineItem* v = lineOf(const_cast<Item*>(q));
      Point2D h1;
      Point2D h2;
      if (u && v && engine::intersectSegments(u->geometry, v->geometry, h1, h2) > 0) return true;
    }
  return false;
}

// The start of the smaller list lies on or inside the larger one.
bool startInside(const Item* outline, const Item* marker) {
  engine::BoundingBox a;
  engine::BoundingBox b;
  engine::itemListBox(outline, &a);
  engine::itemListBox(marker, &b);
  // On equal size the marker counts as the larger one, so its copy becomes the tree and the
  // outline's start is tested.
  const bool outlineLarger = boxSize(a) > boxSize(b);
  // The tree is built from a copy, which leaves the caller's lists intact when the tree is freed.
  Item* larger = engine::copyItemList(outlineLarger ? outline : marker);
  const Item* other = outlineLarger ? marker : outline;
  engine::ItemTreeNode* tree = nullptr;
  engine::buildItemTree(&larger, 0, &tree);
  Point2D start;
  Point2D end;
  engine::itemEndPoints(other, &start, &end);
  // Without a tree the value 3 stands in, which the test below takes as not inside.
  const int16_t where = tree ? engine::classifyPointInSectionTol(start, tree, kWalkTolerance) : 3;
  engine::freeItemTree(&tree);
  return where == 0 || where == 1;
}

}  // namespace

// Returns 1 when the outline crosses a marker of the design's source workspace or one of the two
// holds the other. Crossing alone would miss full containment, which is why startInside is asked
// as well. Without a source workspace, its root or an outline the answer is 0.
int outlineHitsMarker(SceneDesign* design, const Item* outline) {
  engine::EngineContext* source = design ? design->sourceWorkspace : nullptr;
  if (!source || !source->root || !outline) return 0;
  // The side transform is applied to a copy, so the outline can be compared with the markers while
  // the caller's list keeps its coordinates.
  engine::ItemListPtr copy = engine::copyItemListPtr(outline);
  engine::Transform2D side;
  getSideTransform(source, &side);
  engine::transformItemList(side, copy.get());
  engine::BoundingBox box;
  engine::itemListBox(copy.get(), &box);
  engine::ItemFilter filter;
  engine::initRangeFilter(kMarkerClasses, kMarkerTypes, &filter);
  engine::SectionCursor start;
  engine::setSectionCursor(source, source->root, &start);
  bool hit = false;
  {
    // The inner block ends the life of the search before the filter it was given is reset.
    engine::SectionClassSearch search;
    engine::startClassSearch(start, &filter, nullptr, kMarkerClass, &search);
    engine::SectionCursor at;
    while (engine::findNextSectionOfClass(&search, &at)) {
      engine::ItemTreeNode* marker = at.section;
      // The box test spares copying the marker's items when the two cannot meet.
      if (!marker || !engine::boxesOverlap(marker->box, box)) continue;
      engine::ItemTreeNode* entry = engine::findSectionNode(marker, kMarkerOutline);
      if (!entry) continue;
      std::vector<Item*> items;
      // Copies are collected, since chaining the section's own items through `next` would disturb
      // the section.
      engine::forEachItemBelow(entry, [&](Item* item) { items.push_back(engine::copyItem(item)); });
      Item* shape = nullptr;
      for (Item* item : items) engine::appendItem(&shape, item);
      if (shape && (listsCross(copy.get(), shape) || startInside(copy.get(), shape))) hit = true;
      engine::freeItemList(&shape);
    }
  }
  engine::resetItemFilter(&filter);
  return hit ? 1 : 0;
}

// Picks the polygon vertex whose nearest touch point is furthest away by a weighted distance, and
// returns its position in `polygon`, not in `points`. Equal values keep the earlier vertex, and
// with no touches all values are equal, so 0 is chosen. Missing arrays or an empty polygon also
// return 0, but leave *out untouched.
int chooseSplitVertex(const Point2D* points, const int* polygon, int n, const int* touches, int m, Point2D* out) {
  if (!points || !polygon || n <= 0) return 0;
  int best = 0;
  float bestValue = -1.0f;
  for (int i = 0; i < n; ++i) {
    const Point2D v = points[polygon[i]];
    float value = m > 0 ? 3.4e38f : 1e10f;
    for (int j = 0; j < m; ++j) {
      const float dx = points[touches[j]].x - v.x;
      const float dy = points[touches[j]].y - v.y;
      const float ax = std::fabs(dx);
      const float ay = std::fabs(dy);
      // Mostly vertical distance, damped when it exceeds the horizontal one by more than 1, plus a
      // surcharge for touches to the right of the vertex. For dx = 3, dy = 10 this is 0.2 * 10 + 3
      // + 1 = 6, plus 3, so 9; for dx = -3 it stays 6.
      const float f = (ay > ax + 1.0f ? 0.2f * ay + ax + 1.0f : ay) + std::fmax(dx, 0.0f);
      value = std::fmin(value, f);
    }
    if (value > bestValue) {
      bestValue = value;
      best = i;
    }
  }
  const Point2D v = points[polygon[best]];
  // Adding n - 1 instead of subtracting 1 keeps the index from going negative at the first vertex.
  const Point2D prev = points[polygon[(best + n - 1) % n]];
  const Point2D next = points[polygon[(best + 1) % n]];
  Point2D a;
  Point2D b;
  Point2D u;
  float d = 0.0f;
  engine::unitVectorBetween(prev, v, a, d);
  engine::unitVectorBetween(v, next, b, d);
  // The sum of the incoming and outgoing directions is the mean direction through the vertex. For
  // (0,0), (1,0), (1,1) it is (0.71, 0.71), so the point is shifted along (-0.71, 0.71), to the
  // left of travel, which is the inner side of this counterclockwise corner.
  engine::unitVectorBetween({0.0f, 0.0f}, engine::addPoints(a, b), u, d);
  if (out) engine::offsetPoint(v, {-u.y, u.x}, kSplitShift, *out);
  return best;
}

namespace {

// The normal kept perpendicular to its face under the frame: two tangents
// of the face are mapped and crossed again.
Point3D turnNormal(const Point3D& n, const engine::Frame3D& frame) {
  // Crossing with the x axis fails when the normal lies almost along it, so below a length of 0.2
  // the y axis is used instead.
  Point3D u = cross(n, Point3D{1.0f, 0.0f, 0.0f});
  if (length(u) < 0.2f) u = cross(n, Point3D{0.0f, 1.0f, 0.0f});
  u = engine::normalizedCopy3D(u);
  // The order matters: u crossed with n x u gives n again. For n = (0,0,1), u is (0,1,0) and v is
  // (-1,0,0), and their cross product is (0,0,1), so an identity frame returns the normal
  // unchanged.
  const Point3D v = engine::normalizedCopy3D(cross(n, u));
  Point3D mu;
  Point3D mv;
  engine::transformVector3D(u, frame, &mu);
  engine::transformVector3D(v, frame, &mv);
  return engine::normalizedCopy3D(cross(mu, mv));
}

// `count` is the number of points, not of floats; a null array is skipped.
void transformTriples(float* values, int32_t count, const engine::Frame3D& frame) {
  for (int32_t i = 0; values && i < count; ++i) {
    Point3D p{values[3 * i], values[3 * i + 1], values[3 * i + 2]};
    engine::transformPoint3D(p, frame, &p);
    values[3 * i] = p.x;
    values[3 * i + 1] = p.y;
    values[3 * i + 2] = p.z;
  }
}

void transformCentre(std::array<float, 3>& centre, const engine::Frame3D& frame) {
  Point3D c{centre[0], centre[1], centre[2]};
  engine::transformPoint3D(c, frame, &c);
  centre = {c.x, c.y, c.z};
}

}  // namespace

// Moves vertices, mesh centres and the model centre through the frame, while the radii are only
// multiplied by k. The caller must therefore pass a k that matches the scale of the frame, or the
// radii no longer fit the vertices.
void transformSolidModel(const engine::Frame3D& frame, float k, bool turnNormals, SolidModel* model) {
  if (!model) return;
  for (Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) {
    transformTriples(mesh->vertices, mesh->vertexCount, frame);
    transformCentre(mesh->centre, frame);
    mesh->radius *= k;
    if (!turnNormals || !mesh->normals) continue;
    // Normals are stored one per vertex, so the vertex count bounds this array too.
    for (int32_t i = 0; i < mesh->vertexCount; ++i) {
      float* n = mesh->normals + 3 * i;
      const Point3D turned = turnNormal({n[0], n[1], n[2]}, frame);
      n[0] = turned.x;
      n[1] = turned.y;
      n[2] = turned.z;
    }
  }
  transformCentre(model->centre, frame);
  model->radius *= k;
  // The name is emptied in place once the geometry has changed; the buffer stays with the model.
  if (model->fileName) model->fileName[0] = '\0';
}

namespace {

constexpr const char* kCentringClasses = "0..2,6,100..899,991..";
constexpr const char* kCentringTypes = "10";

}  // namespace

// Shifts the section by minus the centre of the box around the source's filtered items, as seen
// through the transform. For a box from 10 to 30 in x and 0 to 8 in y, the section moves by (-20,
// -4). The source items themselves do not move, and without matching items the section stays put.
void centreSectionOnItems(engine::EngineContext* /*target*/, engine::EngineContext* source,
                          const engine::Transform2D& transform, engine::ItemTreeNode* section) {
  if (!source || !source->root || !section) return;
  engine::ItemFilter filter;
  engine::initRangeFilter(kCentringClasses, kCentringTypes, &filter);
  engine::SectionCursor start;
  engine::setSectionCursor(source, source->root, &start);
  engine::ItemWalk* walk = nullptr;
  engine::startItemWalk(start, nullptr, kWalkTolerance, &filter, true, transform, true, &walk);
  Item* copies = nullptr;
  Item** tail = &copies;
  while (Item* item = walk ? engine::nextWalkItem(&walk) : nullptr) {
    item->next = nullptr;
    // Section and end entries only mark the structure of the walk and would have no place in the
    // box.
    if (item->kind == engine::ItemKind::Section || item->kind == engine::ItemKind::End) {
      engine::freeItem(&item);
      continue;
    }
    *tail = item;
    // Keeping the address of the last link appends each item without running through the list
    // again.
    tail = &item->next;
  }
  if (walk) engine::endItemWalk(&walk);
  engine::resetItemFilter(&filter);
  if (!copies) return;
  engine::BoundingBox box;
  engine::itemListBox(copies, &box);
  engine::freeItemList(&copies);
  engine::translateSection(section, -0.5f * (box.xmin + box.xmax), -0.5f * (box.ymin + box.ymax));
}

}  // namespace fold
