/*
 * Gives folds that lack a face the face whose outline runs along them, moves those that stay
 * without any face to a loose list, and removes empty, overlapping and duplicate folds. A fold
 * hangs in two lists, the fold list by nextFold and the fold order by nextInOrder, and a removal
 * must leave neither pointing at it. unlinkAndFree mends both at once; the passes that unlink from
 * the fold list alone call resetFoldOrder afterwards. Attaching also uses up the caller's loose
 * items, which LooseChains holds as chains meanwhile.
 */
#include "fold/creases/fold_cleanup.h"

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_measures.h"
#include "engine/sections/boxes.h"
#include "fold/creases/fold_order.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"

namespace fold {

using engine::kPointTolerance;

namespace {

constexpr float kOverlapDistance = 0.1f;
constexpr float kThinFaceRatio = 0.1f;
constexpr float kSameFacesDistance = 0.02f;
constexpr float kPresetAngleLimit = 1e-5f;
constexpr int16_t kCutLineType = 1;

bool samePoint(engine::Point2D a, engine::Point2D b) {
  return std::fabs(a.x - b.x) <= kPointTolerance && std::fabs(a.y - b.y) <= kPointTolerance;
}

float elementLength(const Fold* fold) { return engine::itemListLength(fold->lineItems); }

// Compares area with a tenth of the outline's length: a strip of 100 by 0.1 has area 10 against
// 20.02 and is thin, a square of side 10 has 100 against 4 and is not. The area is signed by the
// outline's direction, hence fabs.
bool isThinFace(const Face* face) {
  const double area = std::fabs(engine::itemListSignedArea(face->outline));
  return area < kThinFaceRatio * engine::itemListLength(face->outline);
}

bool hasBothFaces(const Fold* fold) { return fold->face1 && fold->face2; }

int16_t firstLineType(const Fold* fold) { return engine::itemLineType(fold->lineItems); }

// Takes the fold out of the design's fold list and fold order and frees it.
void unlinkAndFree(SceneDesign* design, Fold* fold, const FoldForget& forget = {}) {
  for (Fold** slot = &design->folds; *slot; slot = &(*slot)->nextFold)
    if (*slot == fold) {
      *slot = fold->nextFold;
      break;
    }
  for (Fold** slot = &design->foldOrder; *slot; slot = &(*slot)->nextInOrder)
    if (*slot == fold) {
      *slot = fold->nextInOrder;
      break;
    }
  fold->nextFold = nullptr;
  // The callback runs while the fold is still alive but already out of both lists, so the caller
  // can drop its own pointers to it.
  if (forget) forget(fold);
  freeFold(&fold);
}

int16_t countFaces(const SceneDesign* design) {
  int16_t count = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) ++count;
  return count;
}

bool areDuplicates(const Fold* a, const Fold* b) {
  // Ends are compared in the same direction only; a fold drawn the other way round has to pass the
  // face test below.
  if (samePoint(a->start, b->start) && samePoint(a->end, b->end) && samePoint(a->middle, b->middle)) return true;
  if (firstLineType(a) != kCutLineType && firstLineType(b) != kCutLineType) return false;
  // The faces may be swapped between the two folds, and two folds without faces count as having
  // the same ones.
  const bool sameFaces = (a->face1 == b->face1 && a->face2 == b->face2) || (a->face1 == b->face2 && a->face2 == b->face1);
  if (!sameFaces) return false;
  return engine::distanceToList(a->middle, b->lineItems) <= kSameFacesDistance ||
         engine::distanceToList(b->middle, a->lineItems) <= kSameFacesDistance;
}

enum class DuplicateStep { None, Removed, Kept };

// One pass from the head of the fold list over the pairs.
DuplicateStep removeOneDuplicate(SceneDesign* design, const FoldForget& forget) {
  for (Fold* a = design->folds; a; a = a->nextFold)
    for (Fold* b = a->nextFold; b; b = b->nextFold) {
      if (!areDuplicates(a, b)) continue;
      // The fold with the higher broken value goes; on a tie it is b, the later one in the list.
      Fold* loser = a->broken > b->broken ? a : b;
      // A preset angle on the loser ends the whole pass, not just this pair, and the caller's loop
      // stops with it.
      if (std::fabs(loser->presetAngle) > kPresetAngleLimit) return DuplicateStep::Kept;
      unlinkAndFree(design, loser, forget);
      // The scan cannot go on from here, since a or b has just been freed.
      return DuplicateStep::Removed;
    }
  return DuplicateStep::None;
}

constexpr float kFaceSearch = 0.1f;
constexpr float kOnOutline = 0.02f;
constexpr float kSameWay = 0.8f;
constexpr float kChainNearFold = 0.025f;

// The last face whose outline runs the given way through the point.
Face* faceAlong(const SceneDesign* design, engine::Point2D point, engine::Point2D direction) {
  Face* found = nullptr;
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (!face->outline) continue;
    engine::BoundingBox box;
    engine::itemListBox(face->outline, &box);
    if (!engine::pointInBox(point, box, kFaceSearch)) continue;
    float parameter = 0.0f;
    engine::Point2D nearest;
    const engine::Item* item = engine::nearestItemAndParameter(face->outline, point, &parameter, &nearest);
    if (!item || engine::pointDistance(point, nearest) > kOnOutline) continue;
    engine::Point2D tangent;
    engine::itemTangentAt(*item, parameter, tangent);
    // For unit vectors 0.8 allows about 37 degrees of deviation. An outline running the opposite
    // way gives a negative product, which is what tells the faces on the two sides of a fold
    // apart. A later match replaces an earlier one.
    if (dot(tangent, direction) > kSameWay) found = face;
  }
  return found;
}

// The caller's items as chains, made on first need.
struct LooseChains {
  engine::Item** items;
  engine::Chain* chains = nullptr;
  bool made = false;

  void make() {
    if (made) return;
    // Set before the work, so the caller's list is emptied into chains once, however many folds
    // find a face.
    made = true;
    engine::Item* list = *items;
    *items = nullptr;
    while (list) {
      engine::Item* item = list;
      list = list->next;
      item->next = nullptr;
      engine::Chain* chain = engine::newChain();
      chain->items = item;
      engine::refreshChainBox(chain);
      engine::appendChainList(chain, &chains);
    }
    // Each item starts as a chain of its own; joining repeats until a call reports nothing more to
    // join.
    while (engine::joinOpenChains(kPointTolerance, 0, &chains)) {
    }
  }
  void dropLastNear(engine::Point2D point) {
    make();
    engine::Chain* last = nullptr;
    // Takes at most one chain per call: the last in the list within 0.025 of the point.
    for (engine::Chain* c = chains; c; c = c->next)
      if (engine::distanceToList(point, c->items) <= kChainNearFold) last = c;
    if (!last) return;
    engine::unlinkChainFrom(last, &chains);
    engine::freeItemList(&last->items);
    engine::freeChain(&last);
  }
  int32_t giveBack() {
    // Counted before the merge, which takes the chain list over. If no fold found a face, no
    // chains were made and the caller's items were never taken out of their list.
    const int32_t count = engine::countChains(chains);
    engine::Item** tail = items;
    while (*tail) tail = &(*tail)->next;
    *tail = engine::mergeChainsToList(&chains).release();
    return count;
  }
};

}  // namespace

void attachLooseFolds(SceneDesign* design, Fold** loose, int32_t* chainCount, engine::Item** items) {
  *chainCount = 0;
  if (!design) return;
  LooseChains chains{items};
  Fold** looseTail = loose;
  while (*looseTail) looseTail = &(*looseTail)->nextFold;
  for (Fold** slot = &design->folds; *slot;) {
    Fold* fold = *slot;
    if (!fold->face1) {
      // The first face must run from the fold's start to its end, the second from end to start, so
      // the two searches differ only in the sign of the direction.
      fold->face1 = faceAlong(design, fold->middle, engine::normalized(fold->end - fold->start, 0.0f));
      if (fold->face1) chains.dropLastNear(fold->middle);
    }
    if (!fold->face2) {
      fold->face2 = faceAlong(design, fold->middle, engine::normalized(fold->start - fold->end, 0.0f));
      // A fold that gains both faces drops up to two chains, one for each face found.
      if (fold->face2) chains.dropLastNear(fold->middle);
    }
    if (fold->face1 || fold->face2) {
      slot = &fold->nextFold;
      continue;
    }
    *slot = fold->nextFold;
    fold->nextFold = nullptr;
    *looseTail = fold;
    // Appending at the tail keeps the loose folds in their former order, behind any the caller
    // already had.
    looseTail = &fold->nextFold;
  }
  resetFoldOrder(design);
  // The moved folds still carry order links into the design's list, so these are rewritten to
  // follow the loose list itself.
  for (Fold* f = *loose; f; f = f->nextFold) f->nextInOrder = f->nextFold;
  *chainCount = chains.giveBack();
}

Fold* findFoldNearItem(const SceneDesign* design, const engine::Item* item, float limit) {
  if (!design || !item) return nullptr;
  engine::Point2D half;
  engine::Item* lone = engine::copyItem(item);  // measured alone, without the rest of its list
  if (!lone) return nullptr;
  lone->next = nullptr;
  engine::pointAtDistanceOnList(lone, 0.5f * engine::itemLength(lone), &half);
  engine::freeItem(&lone);
  Fold* nearest = nullptr;
  float best = 1e10f;
  for (Fold* f = design->folds; f; f = f->nextFold) {
    const float d = engine::distanceToList(half, f->lineItems);
    if (d < best) {
      best = d;
      nearest = f;
    }
  }
  // The limit itself is excluded: a fold at exactly that distance is not returned.
  return limit > best ? nearest : nullptr;
}

void dropEmptyFolds(SceneDesign* design, const FoldForget& forget) {
  if (!design) return;
  for (Fold** slot = &design->folds; *slot;) {
    Fold* fold = *slot;
    if (fold->lineItems) {
      slot = &fold->nextFold;
      continue;
    }
    *slot = fold->nextFold;
    fold->nextFold = nullptr;
    if (forget) forget(fold);
    freeFold(&fold);
  }
  // The loop mends only the fold list, so until this call the fold order can still lead to freed
  // folds; forget must not walk it.
  resetFoldOrder(design);
}

void dropOverlappingFolds(SceneDesign* design) {
  if (!design) return;
  std::vector<Fold*> order;
  for (Fold* f = design->foldOrder; f; f = f->nextInOrder) order.push_back(f);
  std::vector<char> marked(order.size(), 0);
  for (size_t i = 0; i < order.size(); ++i)
    for (size_t j = i + 1; j < order.size(); ++j) {
      Fold* a = order[i];
      Fold* b = order[j];
      // Of two equally long folds the earlier in the order counts as the shorter and is the one
      // marked.
      const bool aShorter = elementLength(a) <= elementLength(b);
      Fold* shorter = aShorter ? a : b;
      Fold* longer = aShorter ? b : a;
      if (engine::distanceToList(shorter->middle, longer->lineItems) > kOverlapDistance) continue;
      // Near folds are both kept only when all four faces exist and none is thin.
      if (hasBothFaces(a) && hasBothFaces(b) && !isThinFace(a->face1) && !isThinFace(a->face2) &&
          !isThinFace(b->face1) && !isThinFace(b->face2))
        continue;
      // Marking first and freeing later keeps every pair comparable, so a marked fold can still
      // cause a shorter one to be marked.
      marked[aShorter ? i : j] = 1;
    }
  for (size_t i = 0; i < order.size(); ++i)
    if (marked[i]) unlinkAndFree(design, order[i]);
}

void dropDuplicateFolds(SceneDesign* design, const FoldForget& forget) {
  if (!design) return;
  for (;;) {
    const DuplicateStep step = removeOneDuplicate(design, forget);
    // Each further round has one fold less, so the loop ends; order and face count are taken again
    // before the next scan.
    if (step != DuplicateStep::Removed) break;
    resetFoldOrder(design);
    design->faceCount = countFaces(design);
  }
}

}  // namespace fold
