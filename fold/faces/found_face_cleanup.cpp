/*
 * Removes what is not wanted among found faces and folds: thin faces, faces present twice, folds
 * without two different faces, stubs and crooked folds, and surplus loops and chains. Lists are
 * walked through a pointer to the link itself, so the head and later elements are unlinked in the
 * same way. Folds refer to faces by plain pointers, so they are marked or moved to another face
 * before a face is freed. Where faces or folds are swept out in bulk, the counts are then taken
 * afresh from the lists.
 */
#include "fold/faces/found_face_cleanup.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/section_tree.h"
#include "fold/creases/fold_joining.h"
#include "fold/creases/fold_order.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/crease_lines.h"
#include "fold/placement/face_subtraction.h"

namespace fold {

namespace {

using engine::Item;
using engine::Point2D;

constexpr int16_t kThinFaceMark = 99;
constexpr int16_t kDroppedFoldKind = 99;
constexpr float kStubAlways = 0.5f;
constexpr float kStubAtMost = 2.0f;
constexpr float kStubItemFactor = 1.5f;
constexpr float kStubOnLine = 0.02f;
constexpr float kCrooked = 0.65f;
constexpr float kAligned = 0.573f;
constexpr float kSharpTurn = 0.6f;
constexpr float kTightSweep = 0.52359873f;
constexpr float kTightRadius = 20.0f;
constexpr float kShortened = engine::kPointTolerance;
constexpr float kNearPresetItem = 0.15f;
constexpr int16_t kNarrowBendTypes[] = {267, 269};
constexpr double kLoopFactor = 1.3;
constexpr double kChainFactor = 1.03;
constexpr double kChainSlack = engine::kPointToleranceD;
constexpr double kChainSizeLimit = 1000.0;
constexpr int kChainsKept = 20;
constexpr double kRemovedShare = 0.3;
constexpr double kRemovedLimit = 6000.0;
constexpr float kOnList = 0.025f;
constexpr double kSameRegionArea = 0.01;
constexpr float kSameLength = engine::kPointTolerance;

// Unlinks the fold from the design's fold list and frees it.
void dropFold(SceneDesign* design, Fold* fold) {
  for (Fold** slot = &design->folds; *slot; slot = &(*slot)->nextFold) {
    if (*slot != fold) continue;
    *slot = fold->nextFold;
    freeFold(&fold);
    return;
  }
}

// The fold order follows the fold list again.
void relinkOrder(SceneDesign* design) {
  // The order runs through the folds' own nextInOrder links, which could still lead to a freed
  // fold after a removal. Whatever order was there before is replaced by list order.
  int16_t count = 0;
  for (Fold* f = design->folds; f; f = f->nextFold, ++count) f->nextInOrder = f->nextFold;
  design->foldOrder = design->folds;
  design->foldCount = count;
}

Point2D tangent(const Item& item, float t) {
  Point2D out{1.0f, 0.0f};
  (void)engine::itemTangentAt(item, t, out);
  return out;
}

bool tightArc(const Item& item) {
  const engine::LineItem* line = engine::asLine(&item);
  // A radius of 0 marks a straight line. The sweep limit is 30 degrees, so radius 10 over 45
  // degrees is tight, while radius 25 is not at any sweep.
  return line && line->geometry.radius > 0.0f && std::fabs(line->geometry.sweep) > kTightSweep &&
         line->geometry.radius < kTightRadius;
}

// The removal level of the fold (0 keeps it), its elements cut down to the
// run in line with it when that is possible.
int removalLevel(Fold* fold) {
  const float elements = engine::itemListLength(fold->lineItems);
  const float chord = engine::pointDistance(fold->start, fold->end);
  // With elements 10 long and ends 6 apart, 6.5 > 6 makes the fold crooked. This is decided before
  // anything is cut, so such a fold keeps its elements.
  if (kCrooked * elements > chord) return kPruneCrooked;
  std::vector<Item*> items;
  for (Item* i = fold->lineItems; i; i = i->next) items.push_back(i);
  int first = -1, last = -1;
  for (size_t k = 0; k < items.size(); ++k) {
    // A tight arc, or a turn of more than about 53 degrees between neighbours, keeps the fold
    // whole. Both tests sit in the gathering loop, so they return before any element has been
    // freed.
    if (tightArc(*items[k])) return 0;
    if (k + 1 < items.size() && dot(tangent(*items[k], 1.0f), tangent(*items[k + 1], 0.0f)) < kSharpTurn) return 0;
    // Both ends of the element must lie within about 55 degrees of the fold's direction; the
    // absolute value lets an element run backwards.
    const bool aligned = std::fabs(dot(tangent(*items[k], 0.0f), fold->direction)) > kAligned &&
                         std::fabs(dot(tangent(*items[k], 1.0f), fold->direction)) > kAligned;
    if (aligned) {
      if (first < 0) first = int(k);
      last = int(k);
    }
  }
  if (first < 0) return 0;
  // The run from the first to the last aligned element stays.
  for (size_t k = 0; k < items.size(); ++k) {
    // Elements out of line between two aligned ones stay, which keeps the run connected. If the
    // second and fourth of five are aligned, the first and fifth are freed and the middle three
    // are linked again.
    if (int(k) >= first && int(k) <= last) continue;
    Item* gone = items[k];
    gone->next = nullptr;
    engine::freeItem(&gone);
  }
  for (int k = first; k <= last; ++k) items[size_t(k)]->next = k < last ? items[size_t(k + 1)] : nullptr;
  fold->lineItems = items[size_t(first)];
  updateFoldLine(fold);
  if (fold->kind != 4) refreshFoldData(fold);
  // The chord was measured before the cut and the ends are read after updateFoldLine, so the two
  // differ by what the cut took off. A fold that returns 0 here may still have lost elements.
  return engine::pointDistance(fold->start, fold->end) < chord - kShortened ? kPruneShortened : 0;
}

bool nearKeptItem(engine::EngineContext* workspace, const Fold* fold, const Item* items) {
  for (const Item* item = items; item; item = item->next) {
    if (engine::distanceToItem(fold->middle, *item) >= kNearPresetItem) continue;
    float width = 0.0f;
    int32_t bend = 0;
    const int16_t type = fold::getBendType(workspace, item, &width, &bend);
    // A near item of one of the listed types does not protect the fold, and the search goes on to
    // the next item.
    if (std::find(std::begin(kNarrowBendTypes), std::end(kNarrowBendTypes), type) == std::end(kNarrowBendTypes))
      return true;
  }
  return false;
}

bool outlineHoldsLongerCrease(const Face* face, const Fold* fold, float length) {
  if (!face) return false;
  for (const Item* item = face->outline; item; item = item->next) {
    if (!engine::asLine(item) || !engine::isFoldableLineType(item->typeCode)) continue;
    // The crease must be clearly longer than the stub: for a stub of 1.2 it has to exceed 1.8.
    // Sharing an end and passing within 0.02 of the stub's middle then means that the stub lies
    // along it.
    if (engine::itemLength(item) <= kStubItemFactor * length) continue;
    const Point2D a = engine::curveItemStart(*item), b = engine::curveItemEnd(*item);
    const bool sharesEnd = engine::pointsCoincide(a, fold->start) || engine::pointsCoincide(a, fold->end) ||
                           engine::pointsCoincide(b, fold->start) || engine::pointsCoincide(b, fold->end);
    if (sharesEnd && engine::distanceToItem(fold->middle, *item) < kStubOnLine) return true;
  }
  return false;
}

int itemCount(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// The face with its outline (held by its outline tree when it has one) and
// its hole loops.
void freeFoundFace(Face* face) {
  if (face->outlineSection) engine::freeItemTree(&face->outlineSection);
  else engine::freeItemList(&face->outline);
  // Cleared in both cases, so freeFace is not handed an outline that has just been freed.
  face->outline = nullptr;
  engine::freeLoopList(&face->holes);
  freeFace(&face);
}

// Whether the two faces are one region twice: the same outline, or a face
// overlapping a larger one that holds it together with another face. A
// face that alone lies inside a larger one is cut out of it instead.
bool isDuplicatePair(const std::vector<Face*>& faces, const std::set<const Face*>& gone, const Face* q, Face* r) {
  // The cheap area test comes first. The points are then tested both ways, since one outline's
  // points can all lie on the other while the other reaches further. Signed areas keep outlines of
  // opposite turning apart.
  if (std::fabs(engine::itemListSignedArea(q->outline) - engine::itemListSignedArea(r->outline)) <= kSameRegionArea &&
      allPointsOnList(r->outline, q->outline) && allPointsOnList(q->outline, r->outline))
    return true;
  if (!facesOverlap(q, r)) return false;
  const bool qBigger = engine::itemListSignedArea(q->outline) > engine::itemListSignedArea(r->outline);
  Face* big = qBigger ? const_cast<Face*>(q) : r;
  const Face* small = qBigger ? static_cast<const Face*>(r) : q;
  if (!faceInside(small, big)) return false;
  // The count starts at 1 for the small face itself. With one more overlapping face inside the big
  // one it reaches 2 and the pair is a duplicate; at 1 the small face is cut out of the big one,
  // so this test can change an outline.
  int inside = 1;
  for (const Face* other : faces)
    if (other != q && other != r && !gone.count(other) && facesOverlap(other, big) && faceInside(other, big)) ++inside;
  if (inside > 1) return true;
  (void)subtractSmallerFace(small, big);
  return false;
}

}  // namespace

// A slit is a bend line item together with the first later one that ends where it starts. Both are
// freed and the items between them move to the returned list, which the caller owns. From A q B C
// r D the list keeps A D and B C is returned. The moved items are not searched for further slits.
engine::ItemListPtr cutBendLineSlits(Item** list) {
  engine::ItemListPtr cutOut;
  Item** slot = list;
  while (*slot) {
    Item* q = *slot;
    if (q->typeCode != kBendLineType) {
      slot = &q->next;
      continue;
    }
    const Point2D start = engine::curveItemStart(*q);
    Item* r = q->next;
    while (r && !(r->typeCode == kBendLineType && engine::pointsCoincide(engine::curveItemEnd(*r), start))) r = r->next;
    if (!r) {
      slot = &q->next;
      continue;
    }
    // Taken before r is detached: the link that led to q is joined to this item, and the scan goes
    // on from it.
    Item* after = r->next;
    Item* between = q->next != r ? q->next : nullptr;
    if (between) {
      Item* tail = between;
      while (tail->next != r) tail = tail->next;
      tail->next = nullptr;
      (void)engine::appendItemChain(between, cutOut.head());
    }
    q->next = nullptr;
    r->next = nullptr;
    engine::freeItem(&q);
    engine::freeItem(&r);
    *slot = after;
  }
  return cutOut;
}

bool removeThinFaces(SceneDesign* design) {
  std::vector<Face*> thin;
  for (Face* face = design->faces; face && int(thin.size()) < kThinFaceLimit; face = face->nextFace) {
    // Half the outline's length is set against its area: a strip of 10 by 1 gives 11 > 10 and is
    // thin, one of 10 by 2 gives 12 against 20 and is not. The area is signed, so an outline
    // turning the negative way also passes as thin.
    if (!(0.5 * engine::itemListLength(face->outline) > engine::itemListSignedArea(face->outline))) continue;
    // Slits add length but hardly any area, so a face that seems thin is measured again without
    // them. This is done on a copy because the face must keep its outline if it stays. If no slit
    // was found, the first verdict stands.
    engine::ItemListPtr copy = engine::copyItemListPtr(face->outline);
    const int before = itemCount(copy.get());
    (void)cutBendLineSlits(copy.head());  // the slit's items go
    const bool removed = itemCount(copy.get()) != before;
    const bool stillThin = !removed || 0.5 * engine::itemListLength(copy.get()) > engine::itemListSignedArea(copy.get());
    copy.reset();
    if (stillThin) thin.push_back(face);
  }
  if (thin.empty()) return false;
  // The folds are marked through their faces' marks while those faces still exist. After the sweep
  // below, face1 and face2 of these folds point to freed memory and must not be read.
  for (Face* face : thin) face->faceMark = kThinFaceMark;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold)
    if ((fold->face1 && fold->face1->faceMark == kThinFaceMark) ||
        (fold->face2 && fold->face2->faceMark == kThinFaceMark))
      fold->kind = kDroppedFoldKind;
  for (Face** slot = &design->faces; *slot;) {
    Face* face = *slot;
    if (face->faceMark != kThinFaceMark) {
      slot = &face->nextFace;
      continue;
    }
    *slot = face->nextFace;
    face->nextFace = nullptr;
    if (design->baseFace == face) design->baseFace = nullptr;
    freeFoundFace(face);
  }
  for (Fold** slot = &design->folds; *slot;) {
    Fold* fold = *slot;
    if (fold->kind != kDroppedFoldKind) {
      slot = &fold->nextFold;
      continue;
    }
    *slot = fold->nextFold;
    freeFold(&fold);
  }
  relinkOrder(design);
  int16_t faces = 0;
  for (const Face* face = design->faces; face; face = face->nextFace) ++faces;
  design->faceCount = faces;
  return true;
}

bool isDupFace(SceneDesign* design) {
  std::vector<Face*> faces;
  for (Face* face = design->faces; face; face = face->nextFace) faces.push_back(face);
  std::set<const Face*> gone;
  // Faces without an outline count as gone from the start: they are compared with nothing and the
  // sweep below frees them, which also makes the result true.
  for (const Face* face : faces)
    if (!face->outline) gone.insert(face);
  for (size_t i = 0; i < faces.size(); ++i)
    for (size_t j = i + 1; j < faces.size(); ++j) {
      Face* q = faces[i];
      Face* r = faces[j];
      // Asked anew for each pair, since q or r may have been dropped by an earlier one. Nothing is
      // freed until all pairs are done, because the vector still points to every face.
      if (gone.count(q) || gone.count(r)) continue;
      if (!isDuplicatePair(faces, gone, q, r)) continue;
      // The face of the longer outline goes (the later one of equal length).
      const float lq = engine::itemListLength(q->outline), lr = engine::itemListLength(r->outline);
      Face* removed = lq > lr + kSameLength ? q : r;
      Face* kept = removed == q ? r : q;
      gone.insert(removed);
      // A fold that lay between the two faces now has the same face on both sides, which
      // dropSpuriousFolds treats as spurious when it runs afterwards.
      for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
        if (fold->face1 == removed) fold->face1 = kept;
        if (fold->face2 == removed) fold->face2 = kept;
      }
      if (design->baseFace == removed) design->baseFace = kept;
    }
  bool removed = false;
  for (Face** slot = &design->faces; *slot;) {
    Face* face = *slot;
    if (!gone.count(face)) {
      slot = &face->nextFace;
      continue;
    }
    *slot = face->nextFace;
    face->nextFace = nullptr;
    freeFoundFace(face);
    removed = true;
  }
  int16_t count = 0;
  for (const Face* face = design->faces; face; face = face->nextFace) ++count;
  design->faceCount = count;
  return removed;
}

int dropSpuriousFolds(SceneDesign* design, Item** unfollowed) {
  int dropped = 0;
  for (Fold** slot = &design->folds; *slot;) {
    Fold* fold = *slot;
    if (fold->face1 && fold->face2 && fold->face1 != fold->face2) {
      slot = &fold->nextFold;
      continue;
    }
    *slot = fold->nextFold;
    // The elements pass to the caller's list and are taken off the fold, so that they are not
    // freed along with it. Without such a list they stay on the fold.
    if (unfollowed && fold->lineItems) {
      (void)engine::appendItemChain(fold->lineItems, unfollowed);
      fold->lineItems = nullptr;
    }
    freeFold(&fold);
    ++dropped;
  }
  relinkOrder(design);
  return dropped;
}

void removeStubFolds(SceneDesign* design) {
  // Gathered first and dropped afterwards, since dropFold frees the fold and the walk still needs
  // its nextFold.
  std::vector<Fold*> stubs;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if (!fold->face1 || !fold->face2) continue;
    const float length = engine::pointDistance(fold->start, fold->end);
    if (length >= kStubAtMost) continue;
    // Below 0.5 the length alone is enough. From 0.5 up to 2 the fold goes only if one of its
    // faces has a longer crease running over it.
    if (length < kStubAlways || outlineHoldsLongerCrease(fold->face1, fold, length) ||
        outlineHoldsLongerCrease(fold->face2, fold, length))
      stubs.push_back(fold);
  }
  for (Fold* fold : stubs) dropFold(design, fold);
}

void pruneFolds(engine::EngineContext* workspace, SceneDesign* design, const Item* items, int level) {
  std::vector<Fold*> gone;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    // This call may trim the fold's elements even when the fold stays, whatever the level.
    const int removal = removalLevel(fold);
    if (removal == 0 || removal > level) continue;
    // A fold with a preset angle can go only when the items are there to check and none of them
    // protects its middle.
    if (fold->presetAngle != 0.0f && (!workspace || !items || nearKeptItem(workspace, fold, items))) continue;
    gone.push_back(fold);
  }
  for (Fold* fold : gone) dropFold(design, fold);
}

void keepLargestLoops(int count, engine::Loop** loops) {
  auto countOf = [&] {
    int n = 0;
    for (const engine::Loop* l = *loops; l; l = l->next) ++n;
    return n;
  };
  while (countOf() > count) {
    double smallest = 1e10;
    for (const engine::Loop* l = *loops; l; l = l->next)
      smallest = std::min(smallest, std::fabs(engine::itemListSignedArea(l->items)));
    for (engine::Loop** slot = loops; *slot;) {
      // All loops up to 1.3 times the smallest area go in one round, so fewer than count may
      // remain: with areas 10, 12, 50 and 60 and a count of 3, the limit of 13 removes two loops
      // and leaves two.
      if (std::fabs(engine::itemListSignedArea((*slot)->items)) <= kLoopFactor * smallest) {
        engine::Loop* loop = *slot;
        *slot = loop->next;
        loop->next = nullptr;
        engine::freeLoopAndContents(&loop);
      } else {
        slot = &(*slot)->next;
      }
    }
  }
}

bool dropSmallestClosedChains(int count, engine::Chain** chains) {
  // Size is the box's width plus height, not the length of the chain.
  auto size = [](const engine::Chain* c) { return double(c->box.xmax - c->box.xmin) + (c->box.ymax - c->box.ymin); };
  auto closed = [](const engine::Chain* c) {
    if (!c->items) return false;
    const Item* last = c->items;
    while (last->next) last = last->next;
    return engine::pointsCoincide(engine::curveItemStart(*c->items), engine::curveItemEnd(*last));
  };
  double removed = 0.0;
  bool excessive = false;
  int remaining = 0;
  for (;;) {
    int n = 0;
    double total = 0.0, smallest = 1e10;
    for (const engine::Chain* c = *chains; c; c = c->next) {
      ++n;
      total += size(c);
      // Open chains add to the total but are not candidates. If no chain is closed, smallest stays
      // at 1e10 and nothing is freed.
      if (closed(c)) smallest = std::min(smallest, size(c));
    }
    remaining = n;
    bool freed = false;
    if (smallest < kChainSizeLimit) {
      // Removal stops at 20 chains even in the middle of a round, so a list of 20 or fewer is left
      // whole whatever count says.
      for (engine::Chain** slot = chains; *slot && remaining > kChainsKept;) {
        engine::Chain* c = *slot;
        if (closed(c) && size(c) < kChainFactor * smallest + kChainSlack) {
          removed += size(c);
          *slot = c->next;
          c->next = nullptr;
          engine::freeChainList(c);
          --remaining;
          freed = true;
        } else {
          slot = &c->next;
        }
      }
    }
    // The removed size adds up over all rounds, while the total is what this round began with. If
    // 310 has gone and the round began at 1000, that is over 0.3 and the rounds stop.
    excessive = removed > kRemovedShare * total || removed > kRemovedLimit;
    if (!(remaining > count && freed && !excessive)) break;
  }
  // True tells the caller that too much is left or too much was taken: with a count of 30, 61
  // remaining chains give true and 60 do not.
  return remaining > 2 * count || excessive;
}

bool allPointsOnList(const Item* list, const Item* other) {
  for (const Item* item = list; item; item = item->next) {
    Point2D nearest;
    float along = 0.0f;
    // Only the start of each item is tested, so the bulge of an arc goes unchecked, as does the
    // end of an open list. An empty list gives true.
    const Point2D p = engine::curveItemStart(*item);
    if (!engine::nearestItemInList(other, p, &nearest, &along)) return false;
    if (engine::pointDistance(p, nearest) > kOnList) return false;
  }
  return true;
}

}  // namespace fold
