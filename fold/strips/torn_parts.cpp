/*
 * Cuts a design's faces along its tear and cut chains and gathers the resulting parts into pieces.
 * One walk over the chains feeds two results: a cut list of copied items, and per-fold slots
 * holding the rest of each chain that lies on a fold. The slots change the folds' lines first; the
 * cut list is then chained and traced through each face to give parts. A part's group number
 * carries the grouping: it starts unique, is merged for parts that hang together, is packed to run
 * from 0, and ends as the index into the design's piece array. The cut chains must outlive the
 * grouping, because a join counts only away from a cut.
 */
#include "fold/strips/torn_parts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/section_chains.h"
#include "fold/creases/face_lines.h"
#include "fold/creases/fold_line_edits.h"
#include "fold/faces/face_inside_lines.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/part_faces.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/cut_paths.h"
#include "fold/strips/cut_chain_joining.h"
#include "fold/strips/face_part_tracing.h"
#include "fold/strips/hole_bend_chains.h"

namespace fold {

namespace {

using engine::BoundingBox;
using engine::Chain;
using engine::Item;
using engine::Point2D;

constexpr float kTolerance = engine::kPointTolerance;
constexpr float kNearFold = 0.015f;
constexpr float kRestGap = 0.01f;
constexpr float kCutChainAngle = 0.8726645f;  // 50 degrees
constexpr float kNearBentFold = 0.25f;
constexpr float kOnCut = 0.01f;
// Upper limit for the overlap two parts must share, so that large parts do not need an ever longer
// common crease.
constexpr float kMaxJoinRun = 7.0f;
constexpr float kSharedCreaseAngle = 0.1f;
constexpr int16_t kBentFold = 2;
constexpr int16_t kBridgedTearType = 105;

// A box of zero width or height is not empty, so the box of a vertical or horizontal line still
// counts.
bool boxEmpty(const BoundingBox& b) {
  return b.xmin > b.xmax || b.ymin > b.ymax;
}

// Empty boxes are skipped so that their reversed limits cannot stretch the result.
void growBox(BoundingBox* box, const BoundingBox& b) {
  if (boxEmpty(b)) return;
  box->xmin = std::min(box->xmin, b.xmin);
  box->xmax = std::max(box->xmax, b.xmax);
  box->ymin = std::min(box->ymin, b.ymin);
  box->ymax = std::max(box->ymax, b.ymax);
}

// The comparisons include equality, so with a margin of 0 boxes that merely touch still meet. An
// empty box meets nothing.
bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float margin) {
  if (boxEmpty(a) || boxEmpty(b)) return false;
  return a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin && a.ymin <= b.ymax + margin &&
         b.ymin <= a.ymax + margin;
}

BoundingBox itemBox(const Item& item) {
  engine::ItemListPtr copy = engine::copyItemListPtr(&item);
  // The copy brings the item's followers with it; they are freed first, or the box would cover the
  // rest of the list too.
  engine::freeItemList(&copy->next);
  const BoundingBox box = engine::pathListBox(copy.get());
  copy.reset();
  return box;
}

Point2D middleOf(const Item& item) {
  Point2D m;
  engine::itemMidpoint(item, m);
  return m;
}

// The point half way along the list.
Point2D halfWay(const Item* items) {
  Point2D p;
  engine::offsetPointAtDistance(items, engine::itemListLength(items) / 2.0f, 0.0f, &p);
  return p;
}

float distanceToChains(Point2D p, const Chain* chains) {
  // With no chains the distance stays huge, so callers testing for "farther than the tolerance
  // from a cut" pass when there are no cuts.
  float best = 1e30f;
  for (const Chain* c = chains; c; c = c->next)
    if (c->items) best = std::min(best, engine::distanceToList(p, c->items));
  return best;
}

// Types 13 and 205 are not in this set: 205 is admitted separately by isPartBoundingChain, and 13
// gets through only on layer 3 or 4.
bool isTearType(int16_t t) {
  return t == 3 || t == 4 || t == 5 || t == 6 || t == 15 || t == 107 || t == 256;
}

// The rest of a chain changes its line type, has a gap above 0.01 or starts
// with a fold line.
bool restStandsApart(const Item* rest) {
  // A chain of one item has no rest and so is never filed on a fold.
  if (!rest) return false;
  if (isFoldElement(rest)) return true;
  for (const Item* i = rest; i->next; i = i->next) {
    if (i->next->typeCode != i->typeCode) return true;
    if (engine::isPathItem(i) && engine::isPathItem(i->next) &&
        engine::pointDistance(engine::pathEnd(*i), engine::pathStart(*i->next)) > kRestGap)
      return true;
  }
  return false;
}

// The cut items a tear chain gives.
engine::ItemListPtr cutItemsOf(const SceneDesign* design, const Chain& chain) {
  const Item* first = chain.items;
  if (first->typeCode == 13) {
    // A chain led by type 13 gives its own type 1 items, trimmed against the design; the list may
    // come out empty, and then there is nothing to bridge.
    engine::ItemListPtr cuts(engine::copyItemsOfType(1, chain.items));
    trimPathToOutline(design, *first, cuts.head());
    if (cuts) {
      const engine::ItemListPtr along(engine::copyItemsOfType(13, chain.items));
      if (along) (void)bridgeGapsAlongOutline(cuts.get(), along.get(), kBridgedTearType);  // the cuts are bridged
    }
    return cuts;
  }
  engine::ItemListPtr copy(engine::copyItem(first));  // the first item alone
  // Any other chain is represented by its first item, retyped so that the cut list holds just two
  // kinds from here: 107 and 4 become 4, the rest, such as 3 or 205, become 1.
  copy->typeCode = first->typeCode == 107 || first->typeCode == 4 ? 4 : 1;
  return copy;
}

// Returns the first fold in list order within the distance, not the nearest one. Bent folds are
// passed over.
const Fold* foldUnder(const SceneDesign* design, Point2D p) {
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (fold->bendType != kBentFold && fold->lineItems &&
        engine::distanceToList(p, fold->lineItems) <= kNearFold)
      return fold;
  return nullptr;
}

// Files the chain's rest in the slot of the fold it lies on.
void fileOnFold(const SceneDesign* design, const Chain& chain, std::vector<FoldChainEntry>* slots) {
  const Item* first = chain.items;
  const Fold* fold = foldUnder(design, middleOf(*first));
  if (!fold) return;
  // The rest is a copy owned here: it is freed on each early exit and otherwise handed to the
  // chain added to the slot.
  Item* rest = first->next ? engine::copyItemList(first->next) : nullptr;
  if (!restStandsApart(rest)) {
    engine::freeItemList(&rest);
    return;
  }
  FoldChainEntry* slot = nullptr;
  for (FoldChainEntry& s : *slots)
    if (s.fold == fold) slot = &s;
  if (!slot) {
    engine::freeItemList(&rest);
    return;
  }
  // Only items of the same type as the fold line's first item are turned into type 3. Once that is
  // done the lead is 3, so a second chain filed on this fold changes nothing here.
  const int16_t lead = slot->fold->lineItems->typeCode;
  if (lead == 251 || lead == 252)
    for (Item* i = slot->fold->lineItems; i; i = i->next)
      if (i->typeCode == lead) i->typeCode = 3;
  Chain* added = engine::newChain();
  added->items = rest;
  added->flag = engine::isFoldableLineType(first->typeCode) && first->subtype == 2 ? 1 : 0;
  engine::refreshChainBox(added);
  engine::appendChainList(added, &slot->chains);
  if (first->typeCode == 13) slot->flag = 1;
}

bool faceHasBentFold(const SceneDesign* design, const Face* face) {
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold)
    if (fold->bendType == kBentFold && (fold->nearFace == face || fold->farFace == face)) return true;
  return false;
}

void dropCutsAtBentFolds(const SceneDesign* design, Chain** cuts) {
  for (Chain* c = *cuts; c;) {
    // The successor is read before the chain may be freed.
    Chain* next = c->next;
    bool drop = false;
    for (const Fold* fold = design->folds; fold && !drop; fold = fold->nextFold)
      drop = fold->bendType == kBentFold && engine::distanceToList(fold->middle, c->items) <= kNearBentFold;
    if (!drop && c->items) {
      // A cut away from the bent folds themselves is still dropped when its half-way point lies
      // inside a face that borders one; a point on the outline does not count as inside.
      const Point2D middle = halfWay(c->items);
      for (const Face* face = design->faces; face && !drop; face = face->nextFace)
        drop = face->outline && faceHasBentFold(design, face) &&
               engine::classifyPointInList(middle, face->outline, kTolerance) == 1;
    }
    if (drop) {
      engine::unlinkChainFrom(c, cuts);
      engine::freeChainList(c);
    }
    c = next;
  }
}

// Copies of the chains of line type 107, each a chain of its own.
Chain* connectorChains(const Chain* chains) {
  Chain* out = nullptr;
  for (const Chain* c = chains; c; c = c->next) {
    if (!c->items || c->items->typeCode != 107) continue;
    Chain* copy = engine::newChain();
    copy->items = engine::copyItemList(c->items);
    engine::refreshChainBox(copy);
    engine::appendChainList(copy, &out);
  }
  return out;
}

// The partial cuts (line type 4) of all chains on layer 0, chained.
Chain* partialCutChains(engine::EngineContext* workspace, const Chain* chains) {
  Item* items = nullptr;
  for (const Chain* c = chains; c; c = c->next)
    engine::appendItemChain(engine::copyItemsOfType(4, c->items), &items);
  for (Item* i = items; i; i = i->next) i->subtype = 0;
  return items ? engine::collectSectionChains(workspace, items, 0, 0.0f, kTolerance) : nullptr;
}

float signedArea(const Item* outline) {
  return static_cast<float>(engine::itemListSignedArea(outline));
}

// Group numbers must already run from 0 to groups - 1, since they index the arrays directly. Parts
// of one group are linked in the order they come in.
void storePieces(SceneDesign* design, std::vector<PieceFaceEntry*>& parts, int groups) {
  std::vector<PieceFaceEntry*> heads(groups, nullptr), tails(groups, nullptr);
  std::vector<double> areas(groups, 0.0);
  for (PieceFaceEntry* part : parts) {
    part->next = nullptr;
    if (tails[part->group])
      tails[part->group]->next = part;
    else
      heads[part->group] = part;
    tails[part->group] = part;
    areas[part->group] += engine::itemListSignedArea(part->outline);
  }
  // Bubble sort by total area, largest first: 5, 9, 7 becomes 9, 5, 7 and then 9, 7, 5. The strict
  // comparison leaves pieces of equal area in their order. The tails need no swapping because
  // nothing is appended any more.
  for (int pass = 0; pass + 1 < groups; ++pass)
    for (int k = 0; k + 1 < groups - pass; ++k)
      if (areas[k] < areas[k + 1]) {
        std::swap(areas[k], areas[k + 1]);
        std::swap(heads[k], heads[k + 1]);
      }
  design->pieceFaces = new PieceFaceEntry*[groups];
  for (int k = 0; k < groups; ++k) {
    design->pieceFaces[k] = heads[k];
    // The sort moved the lists, so each part's group is rewritten to match its piece's place in
    // the array.
    for (PieceFaceEntry* p = heads[k]; p; p = p->next) p->group = static_cast<int16_t>(k);
  }
  design->pieceCount = static_cast<int16_t>(groups);
}

}  // namespace

bool isPartBoundingChain(int16_t lineType, int16_t layer) {
  // Types below 1 never bound a part, whatever their layer. Type 1 does so on layer 3 or 4 but not
  // on layer 0, while type 3 does on any layer.
  return lineType >= 1 && (isTearType(lineType) || lineType == 205 || layer == 3 || layer == 4);
}

bool findDesignPieces(engine::EngineContext* workspace, Chain* chains, const FoldPath* foldPaths,
                      SceneDesign* design) {
  // This return comes before the old pieces are freed, so an empty chain list leaves the design as
  // it was.
  if (!chains || !design) return true;
  freeDesignPieces(design);

  BoundingBox all;
  for (const Face* face = design->faces; face; face = face->nextFace)
    growBox(&all, engine::pathListBox(face->outline));

  std::vector<FoldChainEntry> slots;
  if (design->folds) {
    // The chains are cut at the fold ends before the walk below, because a chain is matched to a
    // fold by the middle of its first item alone.
    splitChainsAtFoldEnds(design, chains);
    for (Fold* fold = design->folds; fold; fold = fold->nextFold) slots.push_back({fold, nullptr, 0});
  }

  Item* cutList = nullptr;
  for (const Chain* chain = chains; chain; chain = chain->next) {
    const Item* first = chain->items;
    if (!first) continue;
    const int16_t type = first->typeCode, layer = first->subtype;
    if (!isPartBoundingChain(type, layer)) continue;
    // Chains whose box misses the box around all faces cannot part anything and are skipped.
    if (!boxesMeet(engine::pathListBox(chain->items), all, 0.0f)) continue;
    // The two uses are independent: type 3 on layer 2 is only filed on a fold, type 1 on layer 3
    // only cuts, and type 3 on layer 4 does both.
    if (layer == 3 || layer == 4 || layer == 5 || type == 205)
      engine::appendItemChain(cutItemsOf(design, *chain).release(), &cutList);
    if (layer != 3) fileOnFold(design, *chain, &slots);
  }

  const bool filed =
      std::any_of(slots.begin(), slots.end(), [](const FoldChainEntry& s) { return s.chains; });
  if (filed) {
    dropHoleBendChains(design, slots.data(), static_cast<int32_t>(slots.size()));
    markFoldLineUnderChains(workspace, design, slots.data(), static_cast<int32_t>(slots.size()));
  }
  // The slots own the copied rests, which are finished with once the fold lines have been marked.
  for (FoldChainEntry& s : slots) engine::freeChainList(s.chains);
  buildFaceInsideLines(workspace, design, chains);
  // Set before the return below, so the design has its tear chains even when nothing is cut and no
  // pieces are stored.
  design->tearChains = chains;
  if (!cutList) return true;

  Chain* cuts = engine::collectSectionChains(workspace, cutList, 1, kCutChainAngle, kTolerance);
  dropCutsAtBentFolds(design, &cuts);

  Chain* connectors = connectorChains(chains);
  Chain* partialCuts = partialCutChains(workspace, chains);

  std::vector<PieceFaceEntry*> parts;
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (!face->outline) continue;
    for (PieceFaceEntry* part =
             traceFaceParts(workspace, design, face, cuts, chains, connectors, partialCuts);
         part;) {
      // Each part is unlinked from the traced list, since the vector holds the order until the
      // parts are linked again further down.
      PieceFaceEntry* next = part->next;
      part->next = nullptr;
      parts.push_back(part);
      part = next;
    }
  }
  engine::freeChainList(connectors);
  engine::freeChainList(partialCuts);

  // Each part starts as a group of its own.
  for (size_t k = 0; k < parts.size(); ++k) parts[k]->group = static_cast<int16_t>(k + 1);
  for (size_t i = 0; i < parts.size(); ++i)
    for (size_t j = i + 1; j < parts.size(); ++j) {
      if (parts[i]->group == parts[j]->group) continue;
      // More than a query: for parts of one face it may add folds to both. The group check above
      // spares pairs that are already connected through other parts.
      if (!arePartsJoined(design, cuts, parts[i], parts[j])) continue;
      const int16_t from = parts[j]->group, to = parts[i]->group;
      // The whole group is relabelled, not just one part. With groups 1, 2, 3, joining the first
      // and third gives 1, 2, 1; joining the second and third then turns every 1 into 2, so all
      // three share a group.
      for (PieceFaceEntry* p : parts)
        if (p->group == from) p->group = to;
    }
  engine::freeChainList(cuts);

  // Groups 0, 1, ... in order of their smallest number.
  std::vector<int16_t> numbers;
  for (const PieceFaceEntry* p : parts) numbers.push_back(p->group);
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  // Packs the surviving numbers without gaps: groups 2 and 5 become 0 and 1, as storePieces needs.
  for (PieceFaceEntry* p : parts)
    p->group =
        static_cast<int16_t>(std::lower_bound(numbers.begin(), numbers.end(), p->group) - numbers.begin());
  if (!parts.empty()) {
    // The split works on a linked list and may lengthen it, so the parts are linked for the call
    // and the vector is read back from the list afterwards.
    for (size_t k = 0; k + 1 < parts.size(); ++k) parts[k]->next = parts[k + 1];
    parts.back()->next = nullptr;
    splitPartsAlongFolds(foldPaths, parts.front());
    std::vector<PieceFaceEntry*> split;
    for (PieceFaceEntry* p = parts.front(); p; p = p->next) split.push_back(p);
    parts.swap(split);
  }
  if (!parts.empty()) storePieces(design, parts, static_cast<int>(numbers.size()));
  return true;
}

namespace {

// The longest stretch of an item of b's outline of the crease's type lying
// on its line and running against it: from the projection of the item's
// end to that of its start, along the crease.
bool longestOpposedRun(const Item& crease, const Item* outline, float* from, float* to) {
  const Point2D s = engine::pathStart(crease), e = engine::pathEnd(crease);
  const float length = engine::pointDistance(s, e);
  // A crease whose ends coincide has no direction to project on, and the division below would
  // fail.
  if (length <= 0.0f) return false;
  const Point2D d{(e.x - s.x) / length, (e.y - s.y) / length};
  auto along = [&](Point2D p) { return (p.x - s.x) * d.x + (p.y - s.y) * d.y; };
  auto off = [&](Point2D p) { return std::fabs((p.x - s.x) * d.y - (p.y - s.y) * d.x); };
  float best = 0.0f;
  bool found = false;
  for (const Item* i = outline; i; i = i->next) {
    if (!engine::isPathItem(i) || i->typeCode != crease.typeCode) continue;
    const Point2D a = engine::pathStart(*i), b = engine::pathEnd(*i);
    if (off(a) > kTolerance || off(b) > kTolerance) continue;
    // The item's end gives the low limit and its start the high one, so only opposed items leave a
    // positive length. On a crease from 0 to 10, an item running from 8 to 3 gives 3 to 8; one
    // running from 3 to 8 gives a length of -5 and is passed over.
    const float lo = std::max(along(b), 0.0f), hi = std::min(along(a), length);
    if (hi - lo > best) {
      best = hi - lo;
      *from = lo;
      *to = hi;
      found = true;
    }
  }
  return found;
}

// Here t is a distance from the crease's start, not a fraction; a crease of no length gives its
// start.
Point2D pointAlong(const Item& crease, float t) {
  const Point2D s = engine::pathStart(crease), e = engine::pathEnd(crease);
  const float length = engine::pointDistance(s, e);
  const float k = length > 0.0f ? t / length : 0.0f;
  return {s.x + (e.x - s.x) * k, s.y + (e.y - s.y) * k};
}

Fold* sharedCreaseFold(const Item* items, int16_t number) {
  Fold* fold = newFold();
  fold->lineItems = engine::copyItemList(items);
  engine::itemListEndPoints(items, &fold->start, &fold->end);
  fold->sourceNumber = number;
  return fold;
}

}  // namespace

// Looks for a shared crease first and tries the folds between the two faces only if that finds
// nothing. The folds for shared creases are made at the end, whichever way the answer falls.
int arePartsJoined(SceneDesign* design, const Chain* cutChains, PieceFaceEntry* a, PieceFaceEntry* b) {
  if (!a || !b || !boxesMeet(a->box, b->box, kTolerance)) return 0;
  // The required overlap grows with the parts' width: a 4 by 10 rectangle gives 40 / 28, about
  // 1.43, while a 100 by 100 square would give 25 and is held to 7. The smaller part decides.
  // Outlines are expected to have a positive signed area.
  const float f = std::min({signedArea(b->outline) / engine::itemListLength(b->outline),
                            signedArea(a->outline) / engine::itemListLength(a->outline), kMaxJoinRun});
  const bool sameFace = a->face == b->face;
  Item* aside = nullptr;
  int joined = 0;
  for (const Item* s = a->outline; s && !joined; s = s->next) {
    if (!engine::isPathItem(s)) continue;
    const int16_t t = s->typeCode;
    if (sameFace ? (t != 2 && t != 8) : !engine::isFoldableLineType(t)) continue;
    if (engine::itemLength(s) <= f || !boxesMeet(itemBox(*s), b->box, 0.0f)) continue;
    float from = 0.0f, to = 0.0f;
    if (!longestOpposedRun(*s, b->outline, &from, &to) || to - from <= f) continue;
    if (sameFace) {
      // Collected before the cut test, so a crease lying under a cut gets its pair of folds too.
      // The walk ends at the first crease clear of the cuts.
      Item* copy = engine::copyItemList(s);
      engine::freeItemList(&copy->next);
      engine::appendItem(&aside, copy);
    }
    // Tested at the middle of the overlap, not of the crease: for an overlap from 3 to 8 that is
    // 5.5 along it.
    if (distanceToChains(pointAlong(*s, (from + to) / 2.0f), cutChains) > kOnCut) joined = 1;
  }
  for (const Fold* fold = design ? design->folds : nullptr; fold && !joined; fold = fold->nextFold) {
    const bool between = (fold->nearFace == a->face && fold->farFace == b->face) ||
                         (fold->nearFace == b->face && fold->farFace == a->face);
    if (!between) continue;
    for (const Item* i = fold->lineItems; i && !joined; i = i->next) {
      if (!engine::isPathItem(i)) continue;
      const Point2D m = middleOf(*i);
      const int sum = engine::classifyPointInList(m, a->outline, kTolerance) +
                      engine::classifyPointInList(m, b->outline, kTolerance);
      // A point on an outline counts 0 and one inside counts 1, so a sum of at most 1 admits a
      // middle on both outlines, or on one and inside the other, but not one inside both.
      if (sum <= 1 && distanceToChains(m, cutChains) > kOnCut) joined = 1;
    }
  }
  if (aside) {
    // Numbering starts 10 above the design's fold count: with 4 folds the first run gets 14 and
    // the next 15. Both folds of a pair carry the same number, which ties them together.
    int16_t number = static_cast<int16_t>((design ? design->foldCount : 0) + 10);
    Chain* runs = engine::collectSectionChains(nullptr, aside, 1, kSharedCreaseAngle, kTolerance);
    for (const Chain* run = runs; run; run = run->next) {
      if (!run->items) continue;
      Fold* inA = sharedCreaseFold(run->items, number);
      Fold* inB = sharedCreaseFold(run->items, number);
      ++number;
      // Each part needs a fold object of its own because the list link is stored in the fold.
      // These folds go into the parts' lists and are not added to the design's.
      inA->nextFold = a->folds;
      a->folds = inA;
      inB->nextFold = b->folds;
      b->folds = inB;
    }
    engine::freeChainList(runs);
  }
  return joined;
}

}  // namespace fold
