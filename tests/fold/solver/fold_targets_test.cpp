// Targets of a fold solve and their group entries.
#include <gtest/gtest.h>

#include <array>

#include "fold/model/fold_check.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/scene/mated_groups.h"
#include "fold/solver/fold_solve_work.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_targets_test {

class FoldTargets : public testing::SceneFixture {
 protected:
  void TearDown() override { freeFoldSolveWork(&work); }
  FoldGroup* groupOf(SceneDesign* d, std::initializer_list<Fold*> folds) {
    FoldGroup* g = newFoldGroup();
    for (Fold* f : folds) g->folds[g->foldCount++] = f;
    g->next = d->foldGroups;
    d->foldGroups = g;
    return g;
  }
  FoldSolveWork work;
};

TEST_F(FoldTargets, TargetsAreFoundOnceAndCarryTheirTiedMate) {
  SceneDesign *a = addDesign(3), *b = addDesign();
  allocateFoldSolveWork(&work, 2, 4);
  std::array<SceneDesign*, 2> designs{a, b};
  Fold* f = foldAt(a, 1);
  f->angle = 2.0f;
  EXPECT_EQ(findOrAddFoldTarget({}, f, false, &work), nullptr);
  FoldTarget* t = findOrAddFoldTarget(designs, f, false, &work);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->design, a);
  EXPECT_EQ(t->angle, 2.0f);
  EXPECT_EQ(t->state, kTargetFree);
  EXPECT_EQ(t->mate, nullptr);
  EXPECT_EQ(findOrAddFoldTarget(designs, f, false, &work), t);
  EXPECT_EQ(work.targetCount, 1);
  std::array<SceneDesign*, 1> onlyB{b};
  EXPECT_EQ(findOrAddFoldTarget(onlyB, f, false, &work), nullptr);  // not in b's fold order

  // A's mate whose partner on b is tied to the second fold: the partner and b.
  Mate* m = newMate();
  Mate* p = newMate();
  m->state = kMateToPartner, m->design = a, m->partner = p, m->nextInDesign = a->mates, a->mates = m;
  p->state = kMateToPartner, p->design = b, p->partner = m, p->nextInDesign = b->mates, b->mates = p;
  p->boundToFold = 1, p->boundFold = foldAt(a, 2);
  FoldTarget* tied = findOrAddFoldTarget(designs, foldAt(a, 2), false, &work);
  EXPECT_EQ(tied->mate, p);
  EXPECT_EQ(tied->design, b);
  // The array is full: a third fold faults instead of writing past it.
  EXPECT_THROW(findOrAddFoldTarget(designs, foldAt(b, 1), false, &work), FoldFault);
  EXPECT_EQ(work.targetCount, 2);
}

TEST_F(FoldTargets, TargetsAreFiledAtTheirPositionInEveryGroup) {
  SceneDesign* a = addDesign(3);
  Fold *f1 = foldAt(a, 1), *f2 = foldAt(a, 2);
  FoldGroup* first = groupOf(a, {f2, f1});
  FoldGroup* second = groupOf(a, {f1, f2, f1});  // the last position holding it
  std::array<Fold*, 12> many{};
  many.fill(f2);
  many[11] = f1;  // beyond the ten slots
  FoldGroup* wide = newFoldGroup();
  wide->foldCount = 12;
  wide->folds = {};
  for (int i = 0; i < 12; ++i) wide->folds[i] = many[i];
  wide->next = a->foldGroups;
  a->foldGroups = wide;
  allocateFoldSolveWork(&work, 4, 2);
  std::array<SceneDesign*, 1> designs{a};
  FoldTarget* t = findOrAddFoldTarget(designs, f1, true, &work);
  ASSERT_EQ(work.groupEntryCount, 2);  // not filed into the wide group
  // Groups are met newest first: second, then first.
  EXPECT_EQ(work.groupEntries[0].group, second);
  EXPECT_EQ(work.groupEntries[0].slots[2], t);
  EXPECT_EQ(work.groupEntries[0].slots[0], nullptr);
  EXPECT_EQ(work.groupEntries[1].group, first);
  EXPECT_EQ(work.groupEntries[1].slots[1], t);
  EXPECT_EQ(work.groupEntries[1].done, 0);
  // f2's last position in the wide group is 10: filed into the two entries only.
  FoldTarget* t2 = findOrAddFoldTarget(designs, f2, true, &work);
  EXPECT_EQ(work.groupEntryCount, 2);
  EXPECT_EQ(work.groupEntries[0].slots[1], t2);
  EXPECT_EQ(work.groupEntries[1].slots[0], t2);
  // A third group needs a third entry, which has no room.
  groupOf(a, {f2});
  EXPECT_THROW(linkTargetToGroups(designs, t2, &work), FoldFault);
  EXPECT_EQ(work.groupEntryCount, 2);
}

}  // namespace fold_targets_test
}  // namespace
}  // namespace fold
