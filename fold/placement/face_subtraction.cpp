/*
 * Tests whether face outlines overlap or contain each other, cuts a smaller face out of a larger
 * one, and swaps a face for its mate's across a fold. The tests sample points of one outline
 * against the other. The subtraction works on copies: it cuts both outlines where they meet, drops
 * the stretches they share, reverses what is left of the smaller one and chains the rest together.
 * The larger face changes only when that yields one closed loop.
 */
#include "fold/placement/face_subtraction.h"

#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curve_intersection.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/section_chains.h"
#include "engine/kernel/tree_intersections.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/element_cuts.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr float kCrossTolerance = engine::kPointTolerance;
constexpr float kShared = 0.02f;
constexpr float kChainGap = 0.02f;
constexpr int16_t kConnectedMate = 1;
constexpr int16_t kPointInside = 1;
constexpr int16_t kPointOutside = 2;

// Points where the list's elements are to be cut: the crossings with the
// other list and the other list's element ends that lie on them.
std::vector<Point2D> cutPoints(const Item* list, const Item* other) {
  // The points are gathered without regard to which element they belong to; cutAt finds the
  // element and ignores points that lie on none.
  std::vector<Point2D> points;
  for (const Item* a = list; a; a = a->next)
    for (const Item* b = other; b; b = b->next) {
      engine::CurveHit hits[engine::kMaxPairHits];
      const int n = engine::intersectPathItems(*a, *b, kCrossTolerance, hits);
      for (int k = 0; k < n; ++k) points.push_back(hits[k].point);
    }
  for (const Item* b = other; b; b = b->next) {
    points.push_back(engine::curveItemStart(*b));
    points.push_back(engine::curveItemEnd(*b));
  }
  return points;
}

// Cuts the list's elements at each point that lies on one away from its ends.
void cutAt(const std::vector<Point2D>& points, Item* list) {
  for (Point2D p : points)
    for (Item* e = list; e; e = e->next) {
      // A point at an element's end needs no cut there, but the search goes on, as it may lie
      // inside another element. One split per point is enough.
      if (engine::pointsWithin(p, engine::curveItemStart(*e), kCrossTolerance) ||
          engine::pointsWithin(p, engine::curveItemEnd(*e), kCrossTolerance))
        continue;
      if (engine::distanceToItem(p, *e) > kCrossTolerance) continue;
      (void)splitElementAt(e, p);
      break;
    }
}

void clearMarks(Item* list) {
  for (Item* e = list; e; e = e->next)
    if (engine::LineItem* line = engine::asLine(e)) line->marker = 0;
}

// Moves the elements of *a lying along *b to the returned list and frees
// the element of *b each lies on.
engine::ItemListPtr takeShared(Item** a, Item** b) {
  // Both lists must have been cut against each other first, so that an element's midpoint can
  // stand for the whole element. Matches go one for one: each element taken from *a uses up one of
  // *b, and once *b is empty the rest of *a stays.
  engine::ItemListPtr shared;
  for (Item** slot = a; *slot;) {
    Item* e = *slot;
    Point2D middle, foot;
    engine::itemMidpoint(*e, middle);
    float along = 0.0f;
    const Item* nearest = *b ? engine::nearestItemInList(*b, middle, &foot, &along) : nullptr;
    if (!nearest || engine::pointDistance(middle, foot) > kShared) {
      slot = &e->next;
      continue;
    }
    *slot = e->next;
    e->next = nullptr;
    engine::appendItem(shared.head(), e);
    Item* gone = const_cast<Item*>(nearest);
    engine::unlinkItem(gone, b);
    engine::freeItem(&gone);
  }
  return shared;
}

// Takes over the items. Without a section tree the face's outline owns its elements and is freed
// directly; with one, the elements belong to the tree, so the outline pointer is only cleared
// before the tree is freed, then collected again from the new tree.
void replaceOutline(Face* face, Item** items) {
  if (!face->outlineSection) {
    engine::freeItemList(&face->outline);
    face->outline = *items;
    *items = nullptr;
    return;
  }
  face->outline = nullptr;
  engine::freeItemTree(&face->outlineSection);
  engine::buildItemTree(items, 0, &face->outlineSection);
  engine::collectItemNodes(face->outlineSection, &face->outline);
}

// The points of the outline that the face tests look at: each element's
// start and midpoint and an interior point of the whole.
std::vector<Point2D> testPoints(const Item* outline) {
  std::vector<Point2D> points;
  for (const Item* e = outline; e; e = e->next) {
    Point2D middle;
    engine::itemMidpoint(*e, middle);
    points.push_back(engine::curveItemStart(*e));
    points.push_back(middle);
  }
  Point2D inner;
  // Two identical squares show why this is needed: their starts and midpoints all lie on the
  // other's boundary, and only the interior point can answer inside.
  if (engine::interiorPointOfList(outline, &inner)) points.push_back(inner);
  return points;
}

bool anyPointInside(const Item* of, const Item* outline) {
  for (Point2D p : testPoints(of))
    if (engine::classifyPointInList(p, outline, kCrossTolerance) == kPointInside) return true;
  return false;
}

// The tolerance makes boxes that merely touch count as meeting.
bool boxesMeet(const Item* a, const Item* b) {
  engine::BoundingBox ba, bb;
  engine::itemListBox(a, &ba);
  engine::itemListBox(b, &bb);
  return ba.xmin <= bb.xmax + kCrossTolerance && bb.xmin <= ba.xmax + kCrossTolerance &&
         ba.ymin <= bb.ymax + kCrossTolerance && bb.ymin <= ba.ymax + kCrossTolerance;
}

}  // namespace

bool facesOverlap(const Face* a, const Face* b) {
  if (!a || !b || !a->outline || !b->outline || !boxesMeet(a->outline, b->outline)) return false;
  // Both directions are needed: a small face in one corner of a large one may hold none of the
  // large one's test points, while its own lie inside.
  return anyPointInside(a->outline, b->outline) || anyPointInside(b->outline, a->outline);
}

bool faceInside(const Face* inner, const Face* outer) {
  if (!inner || !outer || !inner->outline || !outer->outline) return false;
  bool inside = false;
  for (Point2D p : testPoints(inner->outline)) {
    const int16_t where = engine::classifyPointInList(p, outer->outline, kCrossTolerance);
    // One outside point settles it. Boundary points count neither way, so at least one point must
    // be truly inside.
    if (where == kPointOutside) return false;
    inside = inside || where == kPointInside;
  }
  return inside;
}

bool subtractSmallerFace(const Face* smaller, Face* larger) {
  if (!smaller || !larger || !smaller->outline || !larger->outline) return false;
  engine::ItemListPtr a = engine::copyItemListPtr(larger->outline);
  engine::ItemListPtr b = engine::copyItemListPtr(smaller->outline);
  // Both sets of points are taken before either copy is cut, so each comes from the uncut
  // outlines.
  const std::vector<Point2D> onA = cutPoints(a.get(), b.get()), onB = cutPoints(b.get(), a.get());
  cutAt(onA, a.get());
  cutAt(onB, b.get());
  clearMarks(a.get());
  clearMarks(b.get());
  // Measured before takeShared, which removes the shared elements from this list; afterwards the
  // list holds only the unshared rest.
  const float length = engine::itemListLength(b.get());
  const float sharedLength = engine::itemListLength(takeShared(a.head(), b.head()).get());
  // A 2 by 2 square in the corner of a 10 by 10 one has length 8, of which 4 is shared and 4 is
  // left. If that passes both limits, the larger keeps 36 of its 40 and gains the 4, giving an L
  // with outline 40.
  if (!(sharedLength > kSharedOutlinePart * length && engine::itemListLength(b.get()) > kSmallerRestPart * length))
    return false;
  // When both outlines run the same way round, the smaller one's rest must be reversed to continue
  // the larger one's direction along the notch.
  engine::reverseItemList(b.head());
  engine::appendItemChain(b.release(), a.head());
  engine::Chain* chains = engine::collectSectionChains(nullptr, a.release(), engine::kChainAll, 0.0f, kChainGap);
  bool changed = false;
  // More than one chain means the cut left separate pieces, which a single outline cannot hold, so
  // the larger face stays as it was.
  if (chains && !chains->next) {
    Point2D start, end;
    engine::itemListEndPoints(chains->items, &start, &end);
    if (engine::pointsWithin(start, end, kChainGap)) {
      Item* items = chains->items;
      // Detached so that freeing the chains below does not free the items handed to the face.
      chains->items = nullptr;
      replaceOutline(larger, &items);
      changed = true;
    }
  }
  engine::freeChainList(chains);
  return changed;
}

void mateFaceAcrossFold(const SceneDesign* design, const Fold* fold, Face** face) {
  if (!design || !face) return;
  const Mate* taken = nullptr;
  // Both ends of each mate are checked, since the face may be on either. There is no early exit,
  // so the last match wins; without a match *face is unchanged.
  for (const Mate* m = design->mates; m; m = m->nextInDesign)
    for (const Mate* tied : {m, static_cast<const Mate*>(m->partner)}) {
      if (!tied || tied->face != *face || tied->state != kConnectedMate) continue;
      if (tied->boundToFold && tied->boundFold == fold) taken = tied;
    }
  if (taken && taken->partner) *face = taken->partner->face;
}

}  // namespace fold
