// The mate pairs an undo step connected: recorded by the mate tool's
// connection, opened by undo with what the connection made, connected again
// by redo, and kept across merged steps.
#include "fold/mates/step_mates.h"

#include <gtest/gtest.h>

#include "engine/geometry/line_items.h"
#include "fold/history/apply_snapshot.h"
#include "fold/mates/mate_connect.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/snapshot.h"
#include "fold/undo/undo_steps.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace step_mates_test {

using engine::Point2D;

class StepMates : public testing::SceneFixture {
 protected:
  Mate* addMate(SceneDesign* design, int16_t kind, Point2D anchor) {
    Mate* mate = newMate();
    mate->kind = kind;
    mate->design = design;
    mate->face = design->faces;
    mate->anchor = anchor;
    mate->items = engine::makeLine({0.0f, 0.0f}, {1.0f, 0.0f});
    setMateName(mate, "Tab");
    appendMate(design, mate);
    return mate;
  }
  // A group the connection made, held by the mate.
  static FoldGroup* giveGroup(SceneDesign* design, Mate* mate) {
    FoldGroup* group = newFoldGroup();
    group->kind = 2;
    group->next = design->foldGroups;
    design->foldGroups = group;
    mate->foldGroupLinks = {group};
    return group;
  }
};

TEST_F(StepMates, UndoOpensThePairAndRedoConnectsItAgain) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* tab = addMate(a, 1, {0.0f, 0.5f});
  Mate* slot = addMate(b, 3, {0.5f, 0.5f});
  Fold* aFold = foldAt(a, 1);
  Fold* bFold = foldAt(b, 1);

  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  ASSERT_NE(step, nullptr);
  ASSERT_EQ(applyMate(ws(), tab, kMateModeClick, step, nullptr), kMateConnected);
  ASSERT_NE(step->stepMates, nullptr);
  EXPECT_EQ(step->stepMates->mate, tab);
  EXPECT_EQ(step->stepMates->partner, slot);
  EXPECT_EQ(step->stepMates->value, kStepMateConnected);
  EXPECT_EQ(step->stepMates->next, nullptr);
  // The mate entry at the front names the mate and the value; both designs
  // are placed in the step.
  ASSERT_NE(step->mateStates, nullptr);
  EXPECT_EQ(step->mateStates->mate, tab);
  EXPECT_EQ(step->mateStates->mode, kStepMateConnected);
  EXPECT_NE(findPlacement(step, a), nullptr);
  EXPECT_NE(findPlacement(step, b), nullptr);
  giveGroup(a, tab);
  // The folds of the mated faces are out of the folding orders now.
  EXPECT_EQ(a->foldOrder, nullptr);
  EXPECT_EQ(b->foldOrder, nullptr);
  (void)trimUndoSnapshots(ws());

  EXPECT_NE(applySnapshot(ws(), kApplyUndo, nullptr), kApplyNothing);
  EXPECT_EQ(tab->state, 0);
  EXPECT_EQ(slot->state, 0);
  EXPECT_EQ(tab->foldGroupLinks[0], nullptr);
  EXPECT_EQ(a->foldGroups, nullptr);  // the group the connection made is gone
  EXPECT_EQ(a->foldOrder, aFold);     // and the folds fold again
  EXPECT_EQ(b->foldOrder, bFold);
  EXPECT_EQ(a->folds, aFold);
  // The entry still names its mate for the next redo.
  ASSERT_EQ(scene().redoSteps, step);
  EXPECT_EQ(step->mateStates->mate, tab);
  EXPECT_EQ(step->stepMates->released, 1);

  EXPECT_NE(applySnapshot(ws(), kApplyRedo, nullptr), kApplyNothing);
  EXPECT_EQ(tab->state, 1);
  EXPECT_EQ(slot->state, 1);
  EXPECT_EQ(tab->partner, slot);
  EXPECT_EQ(slot->partner, tab);
  EXPECT_EQ(step->stepMates->released, 0);

  // And once more back.
  EXPECT_NE(applySnapshot(ws(), kApplyUndo, nullptr), kApplyNothing);
  EXPECT_EQ(tab->state, 0);
  EXPECT_EQ(slot->state, 0);
}

TEST_F(StepMates, OneUndoOfMateAllOpensEveryPairItConnected) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  a->sourceDesign = a;  // mate all walks the designs of a source
  b->sourceDesign = b;
  Mate* tab = addMate(a, 1, {0.0f, 0.5f});
  Mate* slot = addMate(b, 3, {0.5f, 0.5f});
  Mate* lock = addMate(a, 2, {1.5f, 0.5f});
  Mate* keeper = addMate(b, 3, {1.6f, 0.5f});
  setMateName(lock, "Lock");
  setMateName(keeper, "Lock");
  ASSERT_EQ(mateAll(ws()), kMateConnected);
  for (const Mate* m : {tab, slot, lock, keeper}) EXPECT_EQ(m->state, 1);
  ASSERT_NE(scene().undoSteps, nullptr);
  int pairs = 0;
  for (const StepMate* e = scene().undoSteps->stepMates; e; e = e->next) ++pairs;
  EXPECT_EQ(pairs, 2);
  EXPECT_NE(applySnapshot(ws(), kApplyUndo, nullptr), kApplyNothing);
  for (const Mate* m : {tab, slot, lock, keeper}) EXPECT_EQ(m->state, 0);
  EXPECT_NE(applySnapshot(ws(), kApplyRedo, nullptr), kApplyNothing);
  for (const Mate* m : {tab, slot, lock, keeper}) EXPECT_EQ(m->state, 1);
}

TEST_F(StepMates, OnlyTheMateToolsAndMateAllRecordThePair) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* tab = addMate(a, 1, {0.0f, 0.5f});
  addMate(b, 3, {0.5f, 0.5f});
  StateSnapshot* step = beginUndoStep(&scene(), kUndoRecording);
  ASSERT_EQ(applyMate(ws(), tab, kMateModeRestore, step, nullptr), kMateConnected);
  EXPECT_EQ(step->stepMates, nullptr);
  EXPECT_EQ(step->mateStates, nullptr);
  cancelUndoStep(ws(), step);
}

TEST_F(StepMates, AMergedStepKeepsThePairsOfBoth) {
  SceneDesign* a = addDesign();
  SceneDesign* b = addDesign();
  Mate* first = addMate(a, 1, {0.0f, 0.5f});
  Mate* firstSlot = addMate(b, 3, {0.5f, 0.5f});
  Mate* second = addMate(a, 2, {1.0f, 0.5f});
  Mate* secondSlot = addMate(b, 3, {1.5f, 0.5f});
  setMateName(second, "Lock");
  setMateName(secondSlot, "Lock");

  StateSnapshot* older = beginUndoStep(&scene(), kUndoRecording);
  addStepMateRecord(ws(), older, first, firstSlot, kStepMateConnected);
  (void)trimUndoSnapshots(ws());
  StateSnapshot* newer = beginUndoStep(&scene(), kUndoRecording);
  addStepMateRecord(ws(), newer, second, secondSlot, kStepMateConnected);
  (void)trimUndoSnapshots(ws());
  mergeUndoSteps(ws());
  ASSERT_EQ(scene().undoSteps, newer);
  ASSERT_NE(newer->stepMates, nullptr);
  EXPECT_EQ(newer->stepMates->mate, second);
  ASSERT_NE(newer->stepMates->next, nullptr);
  EXPECT_EQ(newer->stepMates->next->mate, first);

  // Nothing without a step or a mate.
  addStepMateRecord(ws(), nullptr, first, firstSlot, kStepMateConnected);
  addStepMateRecord(ws(), newer, nullptr, firstSlot, kStepMateConnected);
  EXPECT_EQ(newer->stepMates->next->next, nullptr);
}

}  // namespace step_mates_test
}  // namespace
}  // namespace fold
