// The fold-loop walk of a mate: a strip of four faces glued end to end
// closes one loop across its three folds; the fold lists come back as the
// fold orders whether or not a loop was found.
#include "fold/closures/fold_loops.h"

#include <gtest/gtest.h>

#include <vector>

#include "fold/creases/fold_stack.h"
#include "fold/model/fold_group.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_loops_test {

struct ClosingCall {
  const Fold* fold;
  std::vector<const Fold*> walked;
};
std::vector<ClosingCall> gCalls;
int gAnswer = 0;

int recordClosingLoop(SceneDesign* design, const Fold* fold, const Fold* processed) {
  ClosingCall call{fold, {}};
  for (const Fold* f = processed; f; f = f->nextFold) call.walked.push_back(f);
  gCalls.push_back(call);
  if (gAnswer == 1) {
    // The fold stack makes the loop's group at the end of the list.
    FoldGroup* group = newFoldGroup();
    group->kind = 2;
    FoldGroup** tail = &design->foldGroups;
    while (*tail) tail = &(*tail)->next;
    *tail = group;
  }
  return gAnswer;
}

class FoldLoops : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    gCalls.clear();
    services.findClosingLoop = recordClosingLoop;
  }
  // The walk's loop search, recording its calls.
  FoldStackServices services;

  // Faces 1 and 4 of a strip of four are the mated faces: marked, with the
  // folds on them (1 and 3) taken off the fold list into list A.
  Fold* startWalk(SceneDesign* design) {
    design->faces->walkMark = 1;
    Face* last = design->faces;
    while (last->nextFace) last = last->nextFace;
    last->walkMark = 1;
    Fold* a = nullptr;
    EXPECT_TRUE(removeFold(foldAt(design, 1), &design->folds, &a));
    EXPECT_TRUE(removeFold(foldAt(design, 3), &design->folds, &a));
    return a;
  }
  static std::vector<Fold*> listOf(Fold* list) {
    std::vector<Fold*> folds;
    for (Fold* f = list; f; f = f->nextFold) folds.push_back(f);
    return folds;
  }
  static std::vector<Fold*> orderOf(SceneDesign* design) {
    std::vector<Fold*> folds;
    for (Fold* f = design->foldOrder; f; f = f->nextInOrder) folds.push_back(f);
    return folds;
  }
};

TEST_F(FoldLoops, TheMiddleFoldClosesTheStrip) {
  SceneDesign* design = addDesign(4);
  FoldGroup* before = newFoldGroup();
  design->foldGroups = before;
  gAnswer = 1;
  FoldGroup* found = closeFoldLoops(design, design, startWalk(design), services);
  // The walk reaches faces 2 and 3 across folds 1 and 3; fold 2 then has
  // both faces reached and is asked about with folds 1 and 3 walked.
  ASSERT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(gCalls[0].fold, foldAt(design, 2));
  EXPECT_EQ(gCalls[0].walked, (std::vector<const Fold*>{foldAt(design, 1), foldAt(design, 3)}));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, before->next);
  EXPECT_EQ(listOf(design->folds), orderOf(design));
  EXPECT_EQ(design->foldStack, nullptr);
}

TEST_F(FoldLoops, NoLoopGivesNullAndTheFoldListsBack) {
  SceneDesign* first = addDesign(4);
  SceneDesign* second = addDesign(2);
  gAnswer = 0;
  EXPECT_EQ(closeFoldLoops(first, second, startWalk(first), services), nullptr);
  EXPECT_EQ(listOf(first->folds), orderOf(first));
  EXPECT_EQ(listOf(second->folds), orderOf(second));
  // A fold outside the folding order stays in its design's fold list.
  Fold* loose = foldAt(first, 3);
  foldAt(first, 2)->nextInOrder = nullptr;
  Fold* a = nullptr;
  ASSERT_TRUE(removeFold(foldAt(first, 1), &first->folds, &a));
  EXPECT_EQ(closeFoldLoops(first, second, a, services), nullptr);
  EXPECT_EQ(listOf(first->folds).size(), 3u);
  EXPECT_EQ(listOf(first->folds).back(), loose);
  loose->nextInOrder = nullptr;
  foldAt(first, 2)->nextInOrder = loose;  // put back for the fixture's release
}

TEST_F(FoldLoops, ABrokenFoldEndsTheWalk) {
  SceneDesign* design = addDesign(4);
  gAnswer = 1;
  Fold* a = startWalk(design);
  a->broken = 1;
  EXPECT_EQ(closeFoldLoops(design, design, a, services), nullptr);
  EXPECT_TRUE(gCalls.empty());
  EXPECT_EQ(listOf(design->folds), orderOf(design));
}

}  // namespace fold_loops_test
}  // namespace
}  // namespace fold
