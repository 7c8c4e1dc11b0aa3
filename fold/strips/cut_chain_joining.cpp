/*
 * Turns loose cut chains into continuous paths and divides part outlines along fold paths.
 * joinCutChains edits the caller's two chain lists in place, in three passes: it merges chains
 * that run on from each other, bridges the gaps left between the merged chains, then pulls in
 * set-aside chains by their ends. The order counts, since the later passes look at the ends the
 * merging left. splitPartsAlongFolds works on the list of parts instead, putting each new part
 * right behind the one it came from, so that the same walk reaches it and can split it again.
 */
#include "fold/strips/cut_chain_joining.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/bridge_layout.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_split.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/part_faces.h"
#include "fold/outlines/cut_paths.h"
#include "fold/strips/torn_parts.h"

namespace fold {

namespace {

using engine::Chain;
using engine::Item;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kStep = 1.0f;
// The steps leaving the shared point must lie more than 120 degrees apart, so a straight run (dot
// product -1) joins and a right-angled corner (0) does not.
constexpr float kContinueLimit = 0.5f;
constexpr float kOnOutline = 0.04f;
constexpr float kCrossingTolerance = 0.05f;


bool near(Point2D a, Point2D b, float tolerance) {
  return engine::pointDistance(a, b) < tolerance;
}

// One step from the path's point nearest p towards its middle.
Point2D stepTowardsMiddle(const Item* path, Point2D p) {
  float along = 0.0f;
  engine::nearestPointOnList(path, p, nullptr, &along, nullptr);
  const float length = engine::itemListLength(path);
  // On a path of length 10, a point nearest the start gives the step at 1 and one nearest the end
  // the step at 9. On a path shorter than the step the distance is held to the path: with length
  // 0.6 the step from the start lands on the far end.
  const float d = along < length / 2.0f ? std::min(along + kStep, length) : std::max(along - kStep, 0.0f);
  Point2D q = p;
  engine::pointAtDistanceOnList(path, d, &q);
  return q;
}

}  // namespace

bool pathsContinue(const Item* a, const Item* b, Point2D point, float limit) {
  if (!a || !b) return false;
  const Point2D u = engine::normalized(stepTowardsMiddle(a, point) - point, 0.0f);
  const Point2D v = engine::normalized(stepTowardsMiddle(b, point) - point, 0.0f);
  return dot(u, v) < -limit;
}

namespace {

// Copies the items too, so the copies share nothing with the chains given and have to be freed on
// their own.
Chain* copyChains(const Chain* chains) {
  Chain* out = nullptr;
  for (const Chain* c = chains; c; c = c->next) {
    Chain* copy = engine::newChain();
    copy->items = engine::copyItemList(c->items);
    engine::refreshChainBox(copy);
    engine::appendChainList(copy, &out);
  }
  return out;
}

// Only the two ends of each chain count; a point touching a cut chain midway is not on a cut end.
bool endOnCutEnd(Point2D p, const Chain* cuts) {
  for (const Chain* c = cuts; c; c = c->next)
    if (c->items && (near(p, engine::itemListStart(c->items), kTolerance) || near(p, engine::itemListEnd(c->items), kTolerance)))
      return true;
  return false;
}

}  // namespace

void joinCutChains(const Item* faceOutline, Chain** setAside, Chain** cuts) {
  if (!cuts || !*cuts) return;
  // The gap search takes its list by address, so it gets copies and the items of the real cut
  // chains stay out of its reach.
  Chain* copies = copyChains(*cuts);

  // Chains continuing each other end to start become one.
  for (Chain* p = *cuts; p; p = p->next) {
    // A merged chain has a new end that may meet yet another chain, so p is tried again until
    // nothing joins. Each round takes one chain off the list, which bounds the loop.
    for (bool again = true; again && p->items;) {
      again = false;
      const Point2D end = engine::itemListEnd(p->items);
      int count = 0;
      Chain* other = nullptr;
      bool atStart = false;
      for (Chain* c = *cuts; c; c = c->next) {
        if (c == p || !c->items) continue;
        const bool s = near(end, engine::itemListStart(c->items), kTolerance), e = near(end, engine::itemListEnd(c->items), kTolerance);
        if (s || e) {
          ++count;
          other = c;
          atStart = s;
        }
      }
      // Two or more chains at the end make a branch, where no single continuation can be chosen,
      // and a chain that meets p with its end is not turned round to fit. As `again` is already
      // false, continue leaves the loop here.
      if (count != 1 || !atStart || !pathsContinue(p->items, other->items, end, kContinueLimit)) continue;
      engine::appendItemChain(other->items, &p->items);
      // The items belong to p now; cleared here, and with next cleared below, freeing `other`
      // releases neither them nor the rest of the list.
      other->items = nullptr;
      engine::unlinkChainFrom(other, cuts);
      other->next = nullptr;
      engine::freeChainList(other);
      engine::refreshChainBox(p);
      again = true;
    }
  }

  // Gaps between cut chains.
  Chain* added = nullptr;
  for (Chain* a = *cuts; a; a = a->next) {
    if (!a->items) continue;
    for (Chain* b = a->next; b; b = b->next) {
      if (!b->items) continue;
      const Point2D ea[] = {engine::itemListStart(a->items), engine::itemListEnd(a->items)};
      const Point2D eb[] = {engine::itemListStart(b->items), engine::itemListEnd(b->items)};
      Point2D p = ea[0], q = eb[0];
      // The gap is measured between the closest two of the four end pairings, and p and q keep
      // those ends for the path search.
      float best = 1e30f;
      for (Point2D x : ea)
        for (Point2D y : eb)
          if (engine::pointDistance(x, y) < best) {
            best = engine::pointDistance(x, y);
            p = x;
            q = y;
          }
      if (best <= kTolerance) continue;
      // Only whether a path exists matters here; the path itself is dropped at once.
      if (findConnectingPath(&copies, p, q)) continue;
      if (!setAside) continue;
      if (engine::ItemListPtr bridge = findConnectingPath(setAside, p, q)) {
        Chain* c = engine::newChain();
        c->items = bridge.release();
        engine::refreshChainBox(c);
        // Bridges wait in a list of their own until the end, so that the pair loops do not measure
        // gaps to them and the pass below does not count their ends as cut ends.
        engine::appendChainList(c, &added);
      }
    }
  }

  // Set-aside chains tying cut ends together, or a cut end to the outline.
  if (setAside)
    for (Chain* c = *setAside; c;) {
      // Taken before c can move, because a moved chain loses its link to the rest of the set-aside
      // list.
      Chain* next = c->next;
      if (c->items) {
        const Point2D s = engine::itemListStart(c->items), e = engine::itemListEnd(c->items);
        // The cut list grows during this pass, so a chain moved earlier offers its ends to the
        // chains after it. Chains already passed over are not tried again.
        const bool cs = endOnCutEnd(s, *cuts), ce = endOnCutEnd(e, *cuts);
        const bool os = faceOutline && engine::distanceToList(s, faceOutline) < kTolerance;
        const bool oe = faceOutline && engine::distanceToList(e, faceOutline) < kTolerance;
        // Without two cut ends, exactly one end must meet a cut end and exactly one must lie on
        // the outline; a chain with both ends on the outline and one on a cut end stays set aside.
        if ((cs && ce) || (cs != ce && os != oe)) {
          engine::unlinkChainFrom(c, setAside);
          c->next = nullptr;
          engine::appendChainList(c, cuts);
        }
      }
      c = next;
    }

  engine::freeChainList(copies);
  engine::appendChainList(added, cuts);
}

namespace {

// Where the outline item nearest p crosses the straight line a-b.
bool crossingNear(const Item* outline, Point2D p, Point2D a, Point2D b, Point2D* out) {
  Point2D foot;
  float along = 0.0f;
  const Item* item = engine::nearestItemInList(outline, p, &foot, &along);
  if (!item) return false;
  // A temporary line, freed as soon as the hits are known. When there is no hit, `out` keeps its
  // value and the caller keeps its point.
  engine::LineItem* line = engine::makeLine(a, b);
  int16_t count = 0;
  engine::CurveHit hits[engine::kMaxCurveHits];
  engine::intersectCurves(*line, *item, kCrossingTolerance, count, hits);
  Item* gone = line;
  engine::freeItemList(&gone);
  if (count <= 0) return false;
  int best = 0;
  for (int h = 1; h < count; ++h)
    if (engine::pointDistance(hits[h].point, p) < engine::pointDistance(hits[best].point, p)) best = h;
  *out = hits[best].point;
  return true;
}

Fold* pathFold(const Item* items, int16_t number) {
  Fold* fold = newFold();
  fold->lineItems = engine::copyItemList(items);
  engine::itemListEndPoints(items, &fold->start, &fold->end);
  fold->sourceNumber = number;
  return fold;
}

void setListStart(Item* list, Point2D p) {
  if (!list) return;
  engine::setItemEnds(p, engine::pathEnd(*list), *list);
}

void setListEnd(Item* list, Point2D p) {
  if (!list) return;
  Item* last = list;
  while (last->next) last = last->next;
  // The item's start is read back from the item itself, so on a path of one item the start set by
  // setListStart survives.
  engine::setItemEnds(engine::pathStart(*last), p, *last);
}

}  // namespace

void splitPartsAlongFolds(const FoldPath* foldPaths, PieceFaceEntry* parts) {
  int16_t splits = 0;
  for (PieceFaceEntry* part = parts; part; part = part->next) {
    for (const FoldPath* fp = foldPaths; fp; fp = fp->next) {
      if (!fp->items || !fp->fold || !part->outline || !part->face) continue;
      Point2D a = engine::itemListStart(fp->items), b = engine::itemListEnd(fp->items);
      // A cheap box test on the path's ends, ahead of the distance measures along the whole
      // outline.
      engine::BoundingBox ends{std::min(a.x, b.x) - kTolerance, std::max(a.x, b.x) + kTolerance,
                               std::min(a.y, b.y) - kTolerance, std::max(a.y, b.y) + kTolerance};
      const engine::BoundingBox faceBox = engine::pathListBox(part->face->outline);
      if (ends.xmin > faceBox.xmax || faceBox.xmin > ends.xmax || ends.ymin > faceBox.ymax ||
          faceBox.ymin > ends.ymax)
        continue;
      // Read anew for each fold path, since a split frees the part's outline and puts the first
      // half in its place.
      const Item* outline = part->outline;
      if (engine::distanceToList(a, outline) > kOnOutline || engine::distanceToList(b, outline) > kOnOutline)
        continue;
      const Point2D foldStart = fp->fold->start;
      if (engine::distanceToList(foldStart, outline) <= kOnOutline ||
          engine::classifyPointInList(foldStart, outline, kTolerance) != 1)
        continue;
      // Both crossings are taken on the line between the original ends, even after a has moved. An
      // end 0.02 off the outline is moved to its crossing, while one 0.003 off is near enough to
      // stay.
      const Point2D a0 = a, b0 = b;
      Point2D hit;
      if (engine::distanceToList(a, outline) > kTolerance && crossingNear(outline, a, a0, b0, &hit)) a = hit;
      if (engine::distanceToList(b, outline) > kTolerance && crossingNear(outline, b, a0, b0, &hit)) b = hit;

      Item* first = nullptr;
      Item* second = nullptr;
      splitOutlineCopyAt(outline, a, b, &first, &second);
      // A split needs both halves; with one missing, whatever was made is freed and the part stays
      // whole.
      if (!first || !second) {
        engine::freeItemList(&first);
        engine::freeItemList(&second);
        continue;
      }
      const engine::ItemListPtr path = engine::copyItemListPtr(fp->items);
      setListStart(path.get(), a);
      setListEnd(path.get(), b);
      // The first half runs from a to b and is closed by the path backwards, the second from b to
      // a and is closed by the path forwards, so both loops keep the outline's direction.
      Item* back = engine::copyItemList(path.get());
      engine::reverseItemChain(&back);
      engine::appendItemChain(back, &first);
      engine::appendItemChain(engine::copyItemList(path.get()), &second);

      PieceFaceEntry* added = newPieceFaceEntry();
      added->face = part->face;
      added->group = part->group;
      added->outline = second;
      added->box = engine::pathListBox(second);
      engine::freeItemList(&part->outline);
      part->outline = first;
      part->box = engine::pathListBox(first);
      added->next = part->next;
      part->next = added;

      // Must come before the new folds are added: the path lies on both outlines, so the part's
      // own new fold would pass the test and move to the added part.
      for (Fold** slot = &part->folds; *slot;) {
        Fold* f = *slot;
        if (f->lineItems)
          engine::offsetPointAtDistance(f->lineItems, engine::itemListLength(f->lineItems) / 2.0f, 0.0f,
                                        &f->middle);
        if (f->lineItems && engine::distanceToList(f->middle, added->outline) < kTolerance) {
          *slot = f->nextFold;
          f->nextFold = added->folds;
          added->folds = f;
        } else {
          slot = &f->nextFold;
        }
      }
      // Counted across all parts; the two folds of one split share the number, which ties them
      // together.
      ++splits;
      Fold* inPart = pathFold(path.get(), splits);
      Fold* inAdded = pathFold(path.get(), splits);
      inPart->nextFold = part->folds;
      part->folds = inPart;
      inAdded->nextFold = added->folds;
      added->folds = inAdded;
    }
  }
}

}  // namespace fold
