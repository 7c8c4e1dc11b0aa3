// Releasing mates: mate folds freed or, for a mate in closure state 4, only
// marked; which fold groups go and which stay; closure glue undone through
// the closure analysis; and the fold-group lookups.
#include "fold/mates/mate_release.h"

#include <gtest/gtest.h>

#include "fold/model/closure_analysis.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace mate_release_test {

// The helpers hang mates, groups and folds on a design's lists by hand, so a test sets only the
// links that a release is meant to follow or clear.
class MateRelease : public testing::SceneFixture {
 protected:
  Mate* addMate(SceneDesign* design) {
    Mate* mate = newMate();
    mate->design = design;
    appendMate(design, mate);
    return mate;
  }
  static FoldGroup* addGroup(SceneDesign* design, int32_t kind, std::initializer_list<Face*> faces = {}) {
    FoldGroup* group = newFoldGroup();
    group->kind = kind;
    // faceCount serves as the next free index as well as the count: two faces fill slots 0 and 1
    // and leave it at 2.
    for (Face* f : faces) group->faces[static_cast<size_t>(group->faceCount++)] = f;
    // Groups are appended at the tail, so list order is call order. The lookups that return the
    // last match and the checks of list heads depend on this.
    FoldGroup** slot = &design->foldGroups;
    while (*slot) slot = &(*slot)->next;
    *slot = group;
    return group;
  }
  static Fold* addMateFold(SceneDesign* design) {
    Fold* fold = newFold();
    // Folds go in at the front, unlike groups, so the fold added last heads the list.
    fold->nextFold = design->mateFolds;
    design->mateFolds = fold;
    return fold;
  }
  static int countGroups(const SceneDesign* design) {
    int n = 0;
    for (const FoldGroup* g = design->foldGroups; g; g = g->next) ++n;
    return n;
  }
  // Only addresses are compared and the group asked about is not read, so the question can be put
  // after a release.
  static bool holdsGroup(const SceneDesign* design, const FoldGroup* group) {
    for (const FoldGroup* g = design->foldGroups; g; g = g->next)
      if (g == group) return true;
    return false;
  }
};

// Releasing one mate also releases its partner. Groups go for one of two reasons: a mate of the
// pair links to them, or they hold one of the freed folds. Design a starts with four groups and
// keeps two: the kind-8 one, although it holds the fold, and the kind-2 one that nothing ties to
// the connection.
TEST_F(MateRelease, FoldsAndTheGroupsOfTheConnectionGo) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* mate = addMate(a);
  Mate* partner = addMate(b);
  Mate* bystander = addMate(a);
  mate->partner = partner;
  partner->partner = mate;
  mate->mateFold = addMateFold(a);
  partner->mateFold = addMateFold(b);
  Fold* unrelated = addMateFold(a);

  FoldGroup* own = addGroup(a, 2);
  FoldGroup* partners = addGroup(b, 10);
  FoldGroup* holdsGlue = addGroup(a, 5);
  holdsGlue->folds[0] = mate->mateFold;
  holdsGlue->foldCount = 1;
  FoldGroup* otherClosure = addGroup(a, 8);  // a kind that is never released
  otherClosure->folds[0] = mate->mateFold;
  otherClosure->foldCount = 1;
  FoldGroup* untouched = addGroup(a, 2);
  mate->foldGroupLinks[0] = own;
  partner->foldGroupLinks[0] = partners;
  // The bystander is not part of the connection, but it links to a group that goes, so its link
  // has to be emptied too or it would dangle.
  bystander->foldGroupLinks[0] = holdsGlue;

  SceneDesign* designs[] = {a, b};
  releaseMate(ws(), designs, 2, mate, nullptr, false);
  EXPECT_EQ(mate->mateFold, nullptr);
  EXPECT_EQ(partner->mateFold, nullptr);
  EXPECT_EQ(a->mateFolds, unrelated);
  // The mate's fold followed this one in the list; a null next shows it was unlinked from behind
  // the head.
  EXPECT_EQ(unrelated->nextFold, nullptr);
  EXPECT_EQ(b->mateFolds, nullptr);
  EXPECT_TRUE(holdsGroup(a, otherClosure));
  EXPECT_TRUE(holdsGroup(a, untouched));
  EXPECT_EQ(countGroups(a), 2);
  EXPECT_EQ(countGroups(b), 0);
  EXPECT_EQ(mate->foldGroupLinks[0], nullptr);
  EXPECT_EQ(partner->foldGroupLinks[0], nullptr);
  EXPECT_EQ(bystander->foldGroupLinks[0], nullptr);
}

// In this state the fold stays both in the design's list and on the mate, and the mark of 2 is the
// only trace of the release.
TEST_F(MateRelease, AClosureStateFourMateKeepsItsFoldsMarked) {
  SceneDesign* a = addDesign();
  Mate* mate = addMate(a);
  mate->closureState = 4;
  Fold* fold = addMateFold(a);
  mate->mateFold = fold;
  SceneDesign* designs[] = {a};
  releaseMate(ws(), designs, 1, mate, nullptr, false);
  EXPECT_EQ(a->mateFolds, fold);
  EXPECT_EQ(mate->mateFold, fold);
  EXPECT_EQ(fold->marked, 2);
}

TEST_F(MateRelease, ClosureGlueClearsTheAnalysisMatesAndKindElevenGroups) {
  SceneDesign* a = addDesign();
  a->closureAnalysis = newClosureAnalysis();
  ClosureAnalysis* analysis = a->closureAnalysis;
  Mate* mate = addMate(a);
  Mate* base = addMate(a);
  Mate* lockedIn = addMate(a);
  mate->closureState = 3;
  mate->state = 1;
  base->closureState = 2;
  base->state = 1;
  lockedIn->closureState = 4;
  analysis->flapMates[0] = mate;
  analysis->baseMates[0] = base;
  FoldGroup* first = addGroup(a, 11);
  addGroup(a, 11);
  FoldGroup* kept = addGroup(a, 2);
  mate->foldGroupLinks[0] = first;

  // An analysis not erected is left alone when asked to keep it; the
  // design's closure is no longer done.
  a->closureData = newBlock<ClosureData>();
  a->closureData->erectFlag = 1;
  analysis->erected = 0;
  FoldGroup* removed = nullptr;
  releaseClosureGlue(ws(), mate, true, &removed, nullptr);
  // The group linked from the mate is taken out of the design and handed back through removed,
  // which leaves two of the three groups.
  EXPECT_EQ(removed, first);
  EXPECT_EQ(a->closureData->erectFlag, 0);
  EXPECT_EQ(analysis->flapMates[0], mate);
  EXPECT_EQ(countGroups(a), 2);

  // Erected: level 2 clears the flap mates (not the base mates), every
  // kind-11 group and the closure states, a state-4 mate excepted.
  analysis->erected = 1;
  // That group is already out of the design's list, so the link is emptied and the second call
  // must reach the remaining kind-11 group without it.
  mate->foldGroupLinks[0] = nullptr;
  releaseClosureGlue(ws(), mate, true, &removed, nullptr);
  EXPECT_EQ(analysis->flapMates[0], nullptr);
  EXPECT_EQ(analysis->baseMates[0], base);
  EXPECT_EQ(analysis->erected, 0);
  EXPECT_EQ(a->foldGroups, kept);
  EXPECT_EQ(kept->next, nullptr);
  EXPECT_EQ(mate->closureState, 0);
  EXPECT_EQ(mate->state, 0);
  EXPECT_EQ(base->closureState, 0);
  EXPECT_EQ(lockedIn->closureState, 4);
  // Groups handed out through removed no longer belong to the design's list, so the test frees
  // them.
  freeFoldGroupList(&removed);
}

TEST_F(MateRelease, GroupLookups) {
  SceneDesign* a = addDesign(6);
  Face* f[6];
  Face* face = a->faces;
  for (Face*& slot : f) {
    slot = face;
    face = face->nextFace;
  }
  FoldGroup* g1 = addGroup(a, 2, {f[0], f[1]});
  // The same two faces in reverse order still match, so the order of faces within a group does not
  // count.
  FoldGroup* g2 = addGroup(a, 2, {f[1], f[0]});
  FoldGroup* g3 = addGroup(a, 1, {f[2]});
  Face* pair[] = {f[0], f[1]};
  EXPECT_EQ(findFoldGroup(a, pair, 2), g2);  // the last of two equal groups
  EXPECT_EQ(findFoldGroup(a, pair, 1), nullptr);
  // With no faces to compare, the last group in the list is returned.
  EXPECT_EQ(findFoldGroup(a, nullptr, 0), g3);

  EXPECT_EQ(findClosureFoldGroup(a), nullptr);  // no analysis
  a->closureAnalysis = newClosureAnalysis();
  a->closureAnalysis->panels = {f[0], f[1], f[2], f[3], f[4]};
  EXPECT_EQ(findClosureFoldGroup(a), nullptr);  // two panels are too few
  // Three panels, f[0], f[2] and f[4], are enough, and f[5], which is no panel, does not spoil the
  // match.
  FoldGroup* closure = addGroup(a, 2, {f[0], f[2], f[4], f[5]});
  addGroup(a, 1, {f[0], f[2], f[4]});  // not kind 2
  EXPECT_EQ(findClosureFoldGroup(a), closure);

  removeFoldGroup(a, g1, nullptr);
  EXPECT_EQ(a->foldGroups, g2);
  // This group lives on the stack, so a removal that freed it without first finding it in the list
  // would corrupt memory.
  FoldGroup stray;
  removeFoldGroup(a, &stray, nullptr);  // not in the list: nothing happens
  EXPECT_EQ(countGroups(a), 4);
}

}  // namespace mate_release_test
}  // namespace
}  // namespace fold
