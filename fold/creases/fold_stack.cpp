/*
 * Walks from the base face across folds and gives each fold its state. buildFoldTree resets marks
 * and states and fills the stack with the base face's folds; procfoldstack then takes folds off
 * its front, and a tree fold places its far face, whose own folds pushFaceFolds adds to the stack.
 * The walk steers by the placed marks of the faces, so buildFoldTree has to run first. As the
 * lists share the nextFold link, a fold must be unlinked from one before it is appended to
 * another.
 */
#include "fold/creases/fold_stack.h"

#include <utility>

#include "engine/base/item.h"
#include "engine/geometry/points.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"

namespace fold {

namespace {


constexpr float kShortestFollowedFold = 1.5f;
constexpr double kShortFoldAllowance = 3.0;

// Returns the address of the list's closing null link, which for an empty list is the head itself,
// so callers can append without a special case.
Fold** tailOf(Fold** list) {
  while (*list) list = &(*list)->nextFold;
  return list;
}

void append(Fold** list, Fold* fold) {
  fold->nextFold = nullptr;
  *tailOf(list) = fold;
}

Fold* takeFirst(Fold** list) {
  Fold* first = *list;
  *list = first->nextFold;
  first->nextFold = nullptr;
  return first;
}

engine::Item* reversedItems(engine::Item* first) {
  engine::Item* reversed = nullptr;
  while (first) {
    engine::Item* next = first->next;
    first->next = reversed;
    reversed = first;
    first = next;
  }
  return reversed;
}

float foldLength(const Fold* fold) { return engine::pointDistance(fold->start, fold->end); }

// Whether a fold group of the design holds the fold.
bool inFoldGroup(const SceneDesign* design, const Fold* fold) {
  for (const FoldGroup* group = design->foldGroups; group; group = group->next)
    for (const Fold* member : group->folds)
      if (member == fold) return true;
  return false;
}

// Stable exchange sort, highest priority first.
void sortByClosurePriority(const FoldStackServices& services, const SceneDesign* design, Fold** list) {
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    // Only a strictly higher priority is exchanged, so folds of equal priority keep their order.
    // After an exchange the link moves on to a, which can sink further in the same pass.
    for (Fold** link = list; *link && (*link)->nextFold; link = &(*link)->nextFold) {
      Fold* a = *link;
      Fold* b = a->nextFold;
      if (services.closurePriority(design, b) > services.closurePriority(design, a)) {
        a->nextFold = b->nextFold;
        b->nextFold = a;
        *link = b;
        exchanged = true;
      }
    }
  }
}

// Folds shorter than the limit go, in their order, behind all the others.
void moveShortFoldsBack(const SceneDesign* design, Fold** stack) {
  // With a board thickness of 0.5 the limit is 4.0: a fold 3.9 long goes back, one exactly 4.0
  // long stays in front.
  const float limit = static_cast<float>(2.0 * static_cast<double>(design->caliper) + kShortFoldAllowance);
  Fold* longer = nullptr;
  Fold* shorter = nullptr;
  while (*stack) {
    Fold* fold = takeFirst(stack);
    append(foldLength(fold) < limit ? &shorter : &longer, fold);
  }
  *tailOf(&longer) = shorter;
  *stack = longer;
}

// The state a fold taken off the stack gets when the check is on; `loops`
// counts the folds found to close a loop.
int16_t classify(const FoldStackServices& services, const SceneDesign* design, const Fold* fold,
                 const Fold* processed, int* loops) {
  if (!fold->nearFace || !fold->farFace || fold->locked == kBrokenFold) return kBrokenFold;
  if (fold->nearFace == fold->farFace) return kBrokenFold;
  // The far face is already reached. A role given by the closure code decides first, then
  // membership of a fold group, which leaves the fold's state as it is, and only then the loop
  // search.
  if (fold->farFace->placed) {
    if (design->ignoreConnections) return kBrokenFold;
    if (services.closureFoldRole && services.closureFoldRole(design, fold, 0) != 0) return kClosingFold;
    if (inFoldGroup(design, fold)) return fold->broken;
    const int closes = services.findClosingLoop
                           ? services.findClosingLoop(const_cast<SceneDesign*>(design), fold, processed)
                           : 0;
    if (closes == 1) ++*loops;
    // Turns the search's answer into a state: 1 becomes 2 (closing), 0 becomes 1 (broken).
    return static_cast<int16_t>(closes + 1);
  }
  // Too short to be followed: the far face stays unplaced here and may still be reached across
  // another fold.
  if (foldLength(fold) < kShortestFollowedFold) return kBrokenFold;
  return fold->broken;
}

void prepareClosures(const FoldStackServices& services, engine::EngineContext* workspace, SceneDesign* design) {
  // The last fold is noted before the analysis runs, because detachAddedFolds needs to know where
  // the added folds begin.
  Fold* last = design->folds;
  while (last && last->nextFold) last = last->nextFold;
  if (services.analyseClosures) services.analyseClosures(workspace, design);
  if (last && services.detachAddedFolds) services.detachAddedFolds(design, last);
}

void postProcessClosures(const FoldStackServices& services, engine::EngineContext* workspace, SceneDesign* design,
                         int loops) {
  const auto run = [design](void (*step)(SceneDesign*)) {
    if (step) step(design);
  };
  run(services.pairMirroredFolds);
  if (loops > 0) {
    run(services.alignFiveFoldClosures);
    if (services.classifyFoldLoops) services.classifyFoldLoops(workspace, design);
    run(services.syncClosureFoldAngles);
  }
  run(services.findParallelFoldPairs);
  run(services.copyKind5Closures);
}

}  // namespace

bool removeFold(Fold* fold, Fold** source, Fold** target) {
  for (Fold** link = source; *link; link = &(*link)->nextFold) {
    if (*link != fold) continue;
    *link = fold->nextFold;
    append(target, fold);
    return true;
  }
  return false;
}

void flipFold(Fold* fold) {
  std::swap(fold->nearFace, fold->farFace);
  std::swap(fold->link1, fold->link2);
  std::swap(fold->start, fold->end);
  fold->direction = {-fold->direction.x, -fold->direction.y};
}

void reverseFold(Fold* fold) {
  std::swap(fold->start, fold->end);
  fold->direction = {-fold->direction.x, -fold->direction.y};
  fold->angle = -fold->angle;
  fold->lineItems = reversedItems(fold->lineItems);
  fold->splitItems = reversedItems(fold->splitItems);
}

void pushFaceFolds(SceneDesign* design, int mode, Face* face, Fold** list, Fold** stack,
                   const FoldStackServices& services) {
  Fold* collected = nullptr;
  int count = 0;
  Fold** link = list;
  while (*link) {
    Fold* fold = *link;
    if (fold->broken != kTreeFold || (fold->nearFace != face && fold->farFace != face)) {
      link = &fold->nextFold;
      continue;
    }
    // The flip leaves nextFold alone, so the fold can still be unlinked through it. The link then
    // points at the following fold and must not be advanced.
    if (fold->farFace == face) flipFold(fold);
    *link = fold->nextFold;
    append(&collected, fold);
    ++count;
  }
  // procfoldstack passes its check value as this mode, so during the walk the sorting depends on
  // check, not on the walk's own mode.
  if (mode == 2 && count >= 2 && design->foldGroups && services.closurePriority)
    sortByClosurePriority(services, design, &collected);
  *tailOf(stack) = collected;
  // Reorders the whole stack, not just the folds added here, so a long new fold overtakes short
  // ones already waiting.
  moveShortFoldsBack(design, stack);
}

bool buildFoldTree(SceneDesign* design, int mode, Fold** stack, const FoldStackServices& services) {
  *stack = nullptr;
  for (Face* face = design->faces; face; face = face->nextFace) face->placed = 0;
  for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
    fold->broken = fold->locked;
    const bool sides = (fold->nearFace == fold->face1 && fold->farFace == fold->face2) ||
                       (fold->nearFace == fold->face2 && fold->farFace == fold->face1);
    if (!sides) {
      fold->nearFace = fold->face1;
      fold->farFace = fold->face2;
    }
  }
  if (!design->baseFace) return false;
  design->baseFace->placed = 1;
  pushFaceFolds(design, mode, design->baseFace, &design->folds, stack, services);
  return *stack != nullptr;
}

void procfoldstack(engine::EngineContext* workspace, SceneDesign* design, int mode, int check, Fold** stack,
                   const FoldStackServices& services) {
  const int given = check;
  if (check == 0 && mode == 1 && !design->ignoreConnections) check = 1;
  if (workspace && !design->ignoreConnections && (given != 0 || mode == 1)) prepareClosures(services, workspace, design);

  Fold* processed = nullptr;
  int loops = 0;
  while (*stack) {
    Fold* fold = *stack;
    // Classified before the fold joins the processed list, so the loop search sees just the folds
    // handled earlier.
    if (check) fold->broken = classify(services, design, fold, processed, &loops);
    takeFirst(stack);
    append(&processed, fold);
    if (fold->broken == kTreeFold && fold->farFace) {
      // The mark has to be set before later folds are classified: if two folds join the same two
      // faces, the first places the far face and the second is then found to reach a placed one.
      fold->farFace->placed = 1;
      pushFaceFolds(design, check, fold->farFace, &design->folds, stack, services);
    }
  }
  if (mode == 1 || mode == 2) postProcessClosures(services, workspace, design, loops);
  *tailOf(&design->foldStack) = processed;
}

}  // namespace fold
