// The fold selection's groups per design, toggling folds with their sets,
// a whole design's folds, and the paired fold taking a fold's angle.
#include "fold/scene/fold_selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "fold/model/fold.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/solver/selection_angles.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_selection_test {

using testing::SceneFixture;

class FoldSelection : public SceneFixture {
 protected:
  // The designs of the group chain and, per group, its folds in order.
  std::vector<std::vector<Fold*>> groups() {
    std::vector<std::vector<Fold*>> out;
    for (const FoldSelectionEntry* g = scene().foldSelection; g; g = g->nextGroup) {
      out.emplace_back();
      for (const FoldSelectionEntry* e = g; e; e = e->nextMember) {
        EXPECT_EQ(e->design, g->design);
        out.back().push_back(e->fold);
      }
    }
    return out;
  }

  FoldGroup* addGroup(SceneDesign* design, int32_t kind, std::vector<Fold*> folds) {
    FoldGroup* group = newFoldGroup();
    group->kind = kind;
    group->foldCount = static_cast<int32_t>(folds.size());
    for (size_t i = 0; i < folds.size(); ++i) group->folds[i] = folds[i];
    group->next = design->foldGroups;
    design->foldGroups = group;
    return group;
  }
};

TEST_F(FoldSelection, GroupsPerDesignAndTheirHeads) {
  SceneDesign* a = addDesign(4);
  SceneDesign* b = addDesign(2);
  Fold* a1 = foldAt(a, 1);
  Fold* a2 = foldAt(a, 2);
  Fold* a3 = foldAt(a, 3);
  Fold* b1 = foldAt(b, 1);
  EXPECT_EQ(addFoldToSelection(&scene(), a, a1, false), kFoldAdded);
  EXPECT_EQ(a1->updateMark, 0);  // only a toggle marks
  EXPECT_EQ(addFoldToSelection(&scene(), b, b1, true), kFoldAdded);
  EXPECT_EQ(b1->updateMark, 1);
  EXPECT_EQ(addFoldToSelection(&scene(), a, a2, false), kFoldAdded);
  EXPECT_EQ(addFoldToSelection(&scene(), a, a3, false), kFoldAdded);
  // A design not yet selected went to the end of the chain; the further
  // folds behind its group's last member.
  EXPECT_EQ(groups(), (std::vector<std::vector<Fold*>>{{a1, a2, a3}, {b1}}));
  EXPECT_EQ(addFoldToSelection(&scene(), a, a2, false), kFoldToggleNone);  // already in, no toggle
  EXPECT_EQ(selectedFoldCount(scene()), 4);

  // The head of a group of three leaves: the second heads the group and
  // keeps the link to the next group.
  EXPECT_EQ(addFoldToSelection(&scene(), a, a1, true), kFoldRemoved);
  EXPECT_EQ(a1->updateMark, 1);
  EXPECT_EQ(groups(), (std::vector<std::vector<Fold*>>{{a2, a3}, {b1}}));
  // The only member of a group leaves with its group.
  EXPECT_EQ(addFoldToSelection(&scene(), b, b1, true), kFoldRemoved);
  EXPECT_EQ(groups(), (std::vector<std::vector<Fold*>>{{a2, a3}}));
  EXPECT_EQ(addFoldToSelection(&scene(), a, a3, true), kFoldRemoved);
  EXPECT_EQ(groups(), (std::vector<std::vector<Fold*>>{{a2}}));
  EXPECT_EQ(addFoldToSelection(&scene(), nullptr, a3, true), kFoldToggleNone);
}

TEST_F(FoldSelection, AFoldGroupTogglesFoldByFoldOnce) {
  SceneDesign* d = addDesign(4);
  Fold* f1 = foldAt(d, 1);
  Fold* f2 = foldAt(d, 2);
  Fold* f3 = foldAt(d, 3);
  addGroup(d, 4, {f1, f2});
  // f2 alone is in: each fold of the group flips, the last result counts.
  ASSERT_EQ(addFoldToSelection(&scene(), d, f2, false), kFoldAdded);
  EXPECT_EQ(toggleFoldInSelection(&scene(), d, f1), kFoldRemoved);
  EXPECT_EQ(groups(), (std::vector<std::vector<Fold*>>{{f1}}));
  // The update marks keep a marked fold from being toggled again.
  EXPECT_EQ(toggleFoldInSelection(&scene(), d, f1), kFoldToggleNone);
  // The design-wide form clears the marks around its change.
  EXPECT_EQ(toggleDesignFoldSelection(&scene(), d, f1, false), kFoldAdded);  // f1 out, f2 in
  EXPECT_EQ(groups(), (std::vector<std::vector<Fold*>>{{f2}}));
  for (Fold* f = d->folds; f; f = f->nextFold) EXPECT_EQ(f->updateMark, 0);
  // A fold of no group goes alone.
  EXPECT_EQ(toggleDesignFoldSelection(&scene(), d, f3, false), kFoldAdded);
  EXPECT_EQ(groups(), (std::vector<std::vector<Fold*>>{{f2, f3}}));
  EXPECT_EQ(toggleDesignFoldSelection(&scene(), nullptr, f3, false), kFoldToggleNone);
}

TEST_F(FoldSelection, AllFoldsOfADesignLeaveOutMarkedAndUnpickedFolds) {
  SceneDesign* d = addDesign(5);
  Fold* f1 = foldAt(d, 1);
  Fold* f2 = foldAt(d, 2);
  Fold* f3 = foldAt(d, 3);
  Fold* f4 = foldAt(d, 4);
  f2->marked = 1;
  f3->noPick = 1;
  ASSERT_EQ(addFoldToSelection(&scene(), d, f4, false), kFoldAdded);
  // Every other fold flips on its own: f1 in, f4 out.
  EXPECT_EQ(toggleDesignFoldSelection(&scene(), d, f1, true), kFoldRemoved);
  EXPECT_EQ(groups(), (std::vector<std::vector<Fold*>>{{f1}}));
  EXPECT_EQ(toggleDesignFoldSelection(&scene(), d, nullptr, true), kFoldAdded);
  EXPECT_EQ(groups(), (std::vector<std::vector<Fold*>>{{f4}}));
  for (Fold* f = d->folds; f; f = f->nextFold) EXPECT_EQ(f->updateMark, 0);
}

TEST_F(FoldSelection, PairedFoldTakesTheAngleInGroupsOfPairs) {
  SceneDesign* d = addDesign(6);
  Fold* f[5] = {foldAt(d, 1), foldAt(d, 2), foldAt(d, 3), foldAt(d, 4), foldAt(d, 5)};
  addGroup(d, 3, {f[0], f[1], f[2], f[3]});
  addGroup(d, 4, {f[3], f[4]});  // not a group of pairs
  f[3]->angle = 1.25f;
  copyAngleToPairedFold(d, f[3]);
  EXPECT_FLOAT_EQ(f[2]->angle, 1.25f);
  EXPECT_EQ(f[2]->updateMark, 1);
  EXPECT_FLOAT_EQ(f[4]->angle, kFlatFoldAngle);
  EXPECT_FLOAT_EQ(f[0]->angle, kFlatFoldAngle);
  EXPECT_FLOAT_EQ(f[1]->angle, kFlatFoldAngle);
}

TEST_F(FoldSelection, TargetsAndTheChangeTest) {
  SceneDesign* d = addDesign(3);
  Fold* plain = foldAt(d, 1);
  Fold* reversed = foldAt(d, 2);
  reversed->reversed = 1;
  EXPECT_FLOAT_EQ(selectionTargetAngle(*plain, 90.0f), 90.0f * 0.01745329f);
  EXPECT_FLOAT_EQ(selectionTargetAngle(*reversed, 90.0f), -90.0f * 0.01745329f);
  EXPECT_EQ(selectionTargetAngle(*reversed, 0.0f), -1e-7f);  // stays on its side
  ASSERT_EQ(addFoldToSelection(&scene(), d, plain, false), kFoldAdded);
  ASSERT_EQ(addFoldToSelection(&scene(), d, reversed, false), kFoldAdded);
  plain->angle = 90.0f * 0.01745329f;
  reversed->angle = -90.0f * 0.01745329f + 5e-6f;  // within 1e-5
  EXPECT_FALSE(selectionChangesAt(scene(), 90.0f));
  reversed->angle = -90.0f * 0.01745329f + 2e-5f;
  EXPECT_TRUE(selectionChangesAt(scene(), 90.0f));
  // Near 0 the finer limit holds.
  plain->angle = 5e-7f;
  reversed->angle = -1e-7f;
  EXPECT_TRUE(selectionChangesAt(scene(), 0.0f));
  plain->angle = 5e-8f;
  EXPECT_FALSE(selectionChangesAt(scene(), 0.0f));
}

}  // namespace fold_selection_test
}  // namespace
}  // namespace fold
