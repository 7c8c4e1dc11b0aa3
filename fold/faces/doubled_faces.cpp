/*
 * Marks faces doubled over by two joined main folds, in two passes over the design's faces. The
 * first pass finds such faces and remembers a pair of main folds; the second ties member folds on
 * split faces to that pair by comparing their parent fold with it. Without a pair the second pass
 * does not run and nothing is changed.
 */
#include "fold/faces/doubled_faces.h"

#include "fold/creases/fold_stack.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene_lookups.h"

namespace fold {

namespace {

constexpr int16_t kMainFold = 1;
constexpr int16_t kMemberFold = 2;
constexpr int16_t kDoubledMainFold = 3;
constexpr int16_t kDoubledMemberFold = 4;

bool onSide(const Fold* fold, const Face* face) { return fold->face1 == face || fold->face2 == face; }

}  // namespace

bool markDoubledFaceFolds(SceneDesign* design) {
  Fold* first = nullptr;
  Fold* second = nullptr;
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (face->kind != kFaceBetweenMainFolds) continue;
    Fold* found[2] = {nullptr, nullptr};
    int count = 0;
    for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
      if (fold->groupRole != kMainFold || !onSide(fold, face)) continue;
      if (count < 2) found[count] = fold;
      // Counting goes on past two, so a face touching three main folds is told apart and left
      // alone.
      ++count;
    }
    if (count != 2) continue;
    // A later qualifying face overwrites the pair, so the second pass works with that of the last
    // one.
    first = found[0];
    second = found[1];
    face->kind = kDoubledFace;
  }
  if (!first) return false;

  bool marked = false;
  for (Face* face = design->faces; face; face = face->nextFace) {
    if (face->kind != kFaceSplitByMembers) continue;
    Fold* b = nullptr;
    Fold* a = nullptr;
    for (Fold* fold = design->folds; fold; fold = fold->nextFold) {
      if (fold->groupRole != kMemberFold || !onSide(fold, face)) continue;
      Fold* parent = getParentFold(design, fold);
      if (parent == first) b = fold;
      if (parent == second) a = fold;
    }
    if (b) {
      first->groupRole = kDoubledMainFold;
      // Role 4 fails the member test above, so a later face sharing this fold does not find it
      // again.
      b->groupRole = kDoubledMemberFold;
      b->broken = kBrokenFold;
      b->locked = kBrokenFold;
      if (a) face->kind = kDoubledSplitFace;
      marked = true;
    }
    if (a) {
      second->groupRole = kDoubledMainFold;
      a->groupRole = kDoubledMemberFold;
    }
  }
  return marked;
}

}  // namespace fold
