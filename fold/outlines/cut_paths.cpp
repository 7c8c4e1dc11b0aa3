/*
 * Trims paths to an outline, splits chains and outline copies at given points, and searches a way
 * through loose chains. trimPathToOutline picks the face and leaves the cutting to
 * trimPathBetweenOutlinePoints; splitChainsAtFoldEnds, splitOutlineCopyAt and findConnectingPath
 * each work on their own. Paths and chains are edited in place through pointers to their heads, so
 * an item held from before a call may sit in another list afterwards. Outlines are only read or
 * copied.
 */
#include "fold/outlines/cut_paths.h"

#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kOnOutline = engine::kPointTolerance;
constexpr float kFarScore = 1e10f;
constexpr int16_t kCutType = 1;

Item* cutLine(Point2D from, Point2D to) {
  engine::LineItem* line = engine::makeLine(from, to);
  line->typeCode = kCutType;
  return line;
}

Point2D nearestOutlinePoint(const Item* outline, Point2D p) {
  Point2D foot = p;
  float along = 0.0f;
  engine::nearestItemInList(outline, p, &foot, &along);
  return foot;
}

}  // namespace

void trimPathBetweenOutlinePoints(const Item* outline, const Item& item, Item** path) {
  if (!path || !*path || !outline) return;
  engine::splitListByRegionSection(outline, true, false, 0, false, kOnOutline, path);
  if (!*path) return;
  Point2D itemStart{}, itemEnd{};
  engine::itemEndPoints(&item, &itemStart, &itemEnd);
  // When an end of the item lies off the outline, the path keeps the clipping just done but gets
  // no new ends and no connecting cuts.
  if (engine::distanceToList(itemStart, outline) > kOnOutline ||
      engine::distanceToList(itemEnd, outline) > kOnOutline)
    return;

  const float half = engine::itemListLength(*path) / 2.0f;
  Point2D a{}, b{};
  engine::itemListEndPoints(*path, &a, &b);
  float scoreA = engine::distanceToList(a, outline);
  float scoreB = kFarScore;
  float along = 0.0f;
  // With four pieces of length 1, half is 2, so only the first piece's end can replace the start
  // as A. If the start scores 0.3 and the ends 0.1, 0.4, 0.2 and 0, A moves to the first end and B
  // settles on the last. An end that does not become A still competes for B.
  for (const Item* piece = *path; piece; piece = piece->next) {
    if (!engine::isPathItem(piece)) continue;
    along += engine::itemLength(piece);
    const Point2D end = engine::pathEnd(*piece);
    const float score = engine::distanceToList(end, outline);
    if (along < half && score < scoreA) {
      scoreA = score;
      a = end;
    } else if (score < scoreB) {
      scoreB = score;
      b = end;
    }
  }
  // Trim the end first: cutting at A would move the path's items.
  (void)engine::splitListAtPoint(b, path);  // the part after b goes
  // The split gives back the part from A on and leaves the part before it in the path, which is
  // freed. With nothing given back the path stays whole.
  if (Item* from = engine::splitListAtPoint(a, path).release()) {
    engine::freeItemList(path);
    *path = from;
  }
  engine::dropZeroLengthLines(path);
  if (!*path) return;
  // This cut runs from the outline to A and the next from B to the outline, so the path keeps one
  // direction throughout.
  if (engine::distanceToList(a, outline) > kOnOutline)
    engine::prependItem(path, cutLine(nearestOutlinePoint(outline, a), a));
  if (engine::distanceToList(b, outline) > kOnOutline)
    engine::appendItem(path, cutLine(b, nearestOutlinePoint(outline, b)));
}

namespace {

constexpr float kThroughPoint = engine::kPointTolerance;

// Splits the chain at p, on its first item; the new chain follows it.
void splitChainAt(engine::Chain* chain, Point2D p) {
  Item* first = chain->items;
  Item* second = nullptr;
  engine::LineItem* line = engine::asLine(first);
  if (first->typeCode != 0 && first->next && line) {
    const Point2D a = engine::pathStart(*first), b = engine::pathEnd(*first);
    const float cut = engine::projectionAlong(a, b, p);
    Item* rest = first->next;
    // Detached so that first->next holds just the cut-off part after the split, while the
    // followers are shared out separately.
    first->next = nullptr;
    Item* beyond = nullptr;
    Item* kept = nullptr;
    // For a first item from (0,0) to (10,0) cut at x = 4, a follower with its middle at x = 2
    // stays and one at x = 7 goes to the new chain. Appending keeps the followers' order in both
    // lists.
    while (rest) {
      Item* item = rest;
      rest = rest->next;
      item->next = nullptr;
      Point2D middle;
      engine::itemMidpoint(*item, middle);
      engine::appendItem(engine::projectionAlong(a, b, middle) > cut ? &beyond : &kept, item);
    }
    engine::splitItemAtPoint(*line, p);
    second = first->next;
    first->next = kept;
    if (second) {
      second->next = nullptr;
      engine::appendItemChain(beyond, &second);
    } else {
      second = beyond;
    }
  } else {
    second = engine::splitListAtPoint(p, &chain->items).release();
  }
  if (!second) return;
  engine::Chain* added = engine::newChain();
  added->items = second;
  added->next = chain->next;
  chain->next = added;
  engine::refreshChainBox(chain);
  engine::refreshChainBox(added);
}

void splitChainsAtPoint(engine::Chain* chains, Point2D p, float margin) {
  for (engine::Chain* chain = chains; chain; chain = chain->next) {
    const Item* first = chain->items;
    if (!engine::isPathItem(first)) continue;
    Point2D foot;
    float along = 0.0f, distance = 0.0f;
    engine::nearestPointOnPath(*first, p, foot, along, distance);
    if (distance >= kThroughPoint) continue;
    const float length = engine::itemLength(first);
    if (along <= margin || length - along <= margin) continue;
    splitChainAt(chain, foot);
    chain = chain->next;  // the new chain starts at the point
  }
}

}  // namespace

void splitChainsAtFoldEnds(const SceneDesign* design, engine::Chain* chains) {
  if (!design || !chains) return;
  // A caliper of 3 gives a margin of 4: a first item 10 long is split only between 4 and 6 along
  // it, and one of length 8 or less not at all.
  const float margin = 0.5f * design->caliper + 2.5f;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    splitChainsAtPoint(chains, fold->start, margin);
    splitChainsAtPoint(chains, fold->end, margin);
  }
}

void trimPathToOutline(const SceneDesign* design, const Item& item, Item** path) {
  if (!design || !path || !*path) return;
  Point2D middle;
  engine::itemMidpoint(item, middle);
  const Face* found = nullptr;
  // The first pass accepts only a line through the middle, and the looser inside test runs just
  // when it finds none. In both, the face earlier in the design's list wins.
  for (const Face* face = design->faces; face && !found; face = face->nextFace)
    for (const Item* i = face->outline; i; i = i->next)
      if (i->kind == engine::ItemKind::Line && engine::distanceToItem(middle, *i) < kOnOutline) {
        found = face;
        break;
      }
  for (const Face* face = design->faces; face && !found; face = face->nextFace) {
    if (!face->outline) continue;
    const engine::BoundingBox box = engine::pathListBox(face->outline);
    if (middle.x < box.xmin - kOnOutline || middle.x > box.xmax + kOnOutline ||
        middle.y < box.ymin - kOnOutline || middle.y > box.ymax + kOnOutline)
      continue;
    if (engine::classifyPointInList(middle, face->outline, kOnOutline) <= 1) found = face;
  }
  if (found) trimPathBetweenOutlinePoints(found->outline, item, path);
}

void splitOutlineCopyAt(const Item* outline, Point2D p, Point2D q, Item** first, Item** second) {
  Item* head = engine::copyItemList(outline);
  // With edges 1 to 4, p on edge 2 and q on edge 4, the ring becomes 2b, 3, 4, 1, 2a. The second
  // split leaves 2b, 3, 4a as the first part and gives 4b, 1, 2a as the second. Joining the old
  // end to the old start needs a closed outline.
  Item* ring = engine::splitListAtPoint(p, &head).release();
  engine::appendItemChain(head, &ring);
  engine::dropZeroLengthLines(&ring);
  *second = engine::splitListAtPoint(q, &ring).release();
  *first = ring;
  engine::dropZeroLengthLines(first);
  engine::dropZeroLengthLines(second);
}

namespace {

using engine::Chain;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kPathReach = 2.0f;
constexpr int kMaxPathChains = 200;

bool near(Point2D a, Point2D b, float tolerance) {
  return engine::pointDistance(a, b) < tolerance;
}

// A copy of the first item of the list with a straight line from a to b.
Item* straightPiece(const Item* model, Point2D a, Point2D b) {
  engine::LineItem* line = engine::makeLine(a, b);
  // Pen and pointage are taken over only from a line; another item passes on its type and subtype.
  if (const engine::LineItem* m = engine::asLine(model)) {
    line->typeCode = m->typeCode;
    line->subtype = m->subtype;
    line->pen = m->pen;
    line->pointage = m->pointage;
  } else if (model) {
    line->typeCode = model->typeCode;
    line->subtype = model->subtype;
  }
  return line;
}

void refreshEnds(Chain* chain) {
  engine::refreshChainBox(chain);
}

}  // namespace

engine::ItemListPtr findConnectingPath(Chain** chains, Point2D from, Point2D to) {
  if (!chains || near(from, to, kTolerance)) return nullptr;
  for (Chain* c = *chains; c; c = c->next) {
    if (c->items) engine::mergeContinuingItems(c->items, kTolerance, 0);
    refreshEnds(c);
  }
  std::vector<Item*> copies;
  Chain* taken = nullptr;
  Point2D current = from;
  bool found = near(current, to, kPathReach);
  bool failed = false;
  while (!found && !failed) {
    Chain* fit = nullptr;
    bool reversed = false;
    for (Chain* c = *chains; c && !fit; c = c->next) {
      if (!c->items) continue;
      const Point2D s = engine::itemListStart(c->items), e = engine::itemListEnd(c->items);
      const float ds = engine::pointDistance(current, s), de = engine::pointDistance(current, e);
      if (std::min(ds, de) < kPathReach) {
        fit = c;
        // From (0,0), a chain from (5,0) to (1,0) has ds = 5 and de = 1, so its copy is reversed
        // and the path goes on from (5,0).
        reversed = de < ds;
      }
    }
    if (fit) {
      // Counts the chains in the present path, not those tried, so dead ends already dropped do
      // not use up the limit.
      if (static_cast<int>(copies.size()) >= kMaxPathChains) {
        failed = true;
        break;
      }
      engine::unlinkChainFrom(fit, chains);
      fit->next = nullptr;
      // A chain on the taken list is not tried again, even after its copy is dropped. Each round
      // therefore uses up a chain or a copy, and the search must end.
      engine::appendChainList(fit, &taken);
      Item* copy = engine::copyItemList(fit->items);
      if (reversed) engine::reverseItemChain(&copy);
      copies.push_back(copy);
      current = engine::itemListEnd(copy);
      found = near(current, to, kPathReach);
      continue;
    }
    if (copies.empty()) {
      failed = true;
      break;
    }
    // At a dead end the last copy goes and the search resumes from the end of the one before it,
    // or from the starting point.
    engine::freeItemList(&copies.back());
    copies.pop_back();
    current = copies.empty() ? from : engine::itemListEnd(copies.back());
  }
  // Comes before both returns, so the caller gets the taken chains back on failure too.
  engine::appendChainList(taken, chains);
  if (failed || copies.empty()) {
    for (Item*& c : copies) engine::freeItemList(&c);
    return nullptr;
  }
  Item* path = nullptr;
  for (Item* c : copies) engine::appendItemChain(c, &path);
  const Point2D s = engine::itemListStart(path), e = engine::itemListEnd(path);
  if (!near(s, from, kTolerance)) engine::prependItem(&path, straightPiece(path, from, s));
  if (!near(e, to, kTolerance)) {
    Item* last = path;
    while (last->next) last = last->next;
    engine::appendItem(&path, straightPiece(last, e, to));
  }
  return engine::ItemListPtr(path);
}

}  // namespace fold
