// A fold dropped while fold pieces are joined is let go by everything in the
// scene that held it: run against really freed records too, a holder left
// pointing at it shows as a use after free when the scene is released.
#include "fold/creases/dropped_folds.h"

#include <gtest/gtest.h>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/creases/broken_fold_joining.h"
#include "fold/model/edge_table.h"
#include "fold/model/fold_group.h"
#include "fold/model/mate.h"
#include "fold/model/record_lists.h"
#include "fold/scene/fold_selection.h"
#include "fold/undo/undo_steps.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace dropped_folds_test {

class DroppedFolds : public testing::SceneFixture {};

TEST_F(DroppedFolds, AnEmptyFoldIsLetGoByEveryHolderBeforeItIsFreed) {
  SceneDesign* design = addDesign(3);
  Fold* kept = design->folds;
  Fold* empty = kept->nextFold;
  // The first fold gets a line and the second gets none, which is why the joining keeps one and
  // drops the other as empty.
  kept->lineItems = engine::makeLine(kept->start, kept->end);
  Face* face = design->faces;

  // Holders of the empty fold across the scene.
  Mate* mate = newMate();
  mate->design = design;
  mate->boundFold = empty;
  mate->boundToFold = 1;
  mate->foldRef = empty;
  mate->foldEntry = empty;
  design->mates = mate;
  FoldGroup* group = newFoldGroup();
  group->foldCount = 2;
  group->folds = {kept, empty};
  FoldGroup* other = newFoldGroup();
  other->foldCount = 1;
  other->folds = {kept};
  design->foldGroups = group;
  group->next = other;
  // The links go in as group, then other. Finding other in slot 0 after the joining therefore
  // shows that the remaining link moved down and left no hole.
  ASSERT_TRUE(addGroupToMate(group, mate));
  ASSERT_TRUE(addGroupToMate(other, mate));
  face->edgeTable = newFaceEdgeTable(0, 0, 2);
  face->edgeTable->folds[0] = kept;
  face->edgeTable->folds[1] = empty;
  face->curveData = newFaceCurve();
  face->curveData->entries[0].foldA = empty;
  face->curveData->axis.secondFold = empty;
  face->curveData->foldCount = 2;
  face->curveData->folds = newArray<Fold*>(3);
  face->curveData->folds[0] = empty;
  face->curveData->folds[1] = kept;
  // This holder sits in another design's face table, so a search limited to the dropped fold's own
  // design would miss it.
  SceneDesign* copy = addDesign(3);
  copy->masterDesign = design;  // draws from the master's tables
  copy->faces->edgeTable = newFaceEdgeTable(0, 0, 1);
  copy->faces->edgeTable->folds[0] = empty;
  SceneDesign* partner = addDesign(2);
  // The partner design is not linked to the first one here; its made fold reaches the empty fold
  // through sourceFold alone.
  Fold* made = newFold();
  made->sourceFold = empty;
  partner->mateFolds = made;
  StateSnapshot* step = newSnapshot();
  // Both folds are recorded in one step, so the drop has to take out one record and leave its
  // neighbour linked.
  recordFoldState(step, design, kept);
  recordFoldState(step, design, empty);
  scene().undoSteps = step;
  ASSERT_EQ(toggleSelectedFold(&scene(), design, empty), kFoldAdded);
  ASSERT_EQ(toggleSelectedFold(&scene(), design, kept), kFoldAdded);

  // The workspace is passed so that the call can also reach holders outside the design, such as
  // the undo step, the selection and the other designs.
  joinFoldPieces(design, ws());

  EXPECT_EQ(design->folds, kept);
  EXPECT_EQ(kept->nextFold, nullptr);
  EXPECT_EQ(design->foldOrder, kept);
  EXPECT_EQ(kept->nextInOrder, nullptr);
  EXPECT_EQ(design->foldCount, 1);
  EXPECT_EQ(mate->boundFold, nullptr);
  EXPECT_EQ(mate->boundToFold, 0);
  EXPECT_EQ(mate->foldRef, nullptr);
  EXPECT_EQ(mate->foldEntry, nullptr);
  // The group that held it goes, and the mate's links close up.
  EXPECT_EQ(design->foldGroups, other);
  EXPECT_EQ(other->next, nullptr);
  EXPECT_EQ(mate->foldGroupLinks[0], other);
  EXPECT_EQ(mate->foldGroupLinks[1], nullptr);
  // Table slots are cleared in place and not closed up, so the kept fold stays at the index it
  // had.
  EXPECT_EQ(face->edgeTable->folds[0], kept);
  EXPECT_EQ(face->edgeTable->folds[1], nullptr);
  EXPECT_EQ(face->curveData->entries[0].foldA, nullptr);
  EXPECT_EQ(face->curveData->axis.secondFold, nullptr);
  // The curve's array behaves like the edge table: slot 0 turns null and the kept fold remains at
  // index 1.
  EXPECT_EQ(face->curveData->folds[0], nullptr);
  EXPECT_EQ(face->curveData->folds[1], kept);
  EXPECT_EQ(copy->faces->edgeTable->folds[0], nullptr);
  EXPECT_EQ(made->sourceFold, nullptr);
  // Stops the test here if the list is empty, since the next checks read through its head.
  ASSERT_NE(step->foldStates, nullptr);
  EXPECT_EQ(step->foldStates->fold, kept);
  EXPECT_EQ(step->foldStates->next, nullptr);
  // Both folds were selected before the joining, so the count falls from 2 to 1.
  EXPECT_EQ(selectedFoldCount(scene()), 1);
  // No expectation follows: the call works on the step after the drop, when a record still naming
  // the freed fold would do harm.
  captureFoldStatesAfter(step);
}

TEST_F(DroppedFolds, WithoutAWorkspaceTheDesignsOwnHoldersStillLetGo) {
  SceneDesign* design = addDesign(3);
  Fold* kept = design->folds;
  Fold* empty = kept->nextFold;
  kept->lineItems = engine::makeLine(kept->start, kept->end);
  Mate* mate = newMate();
  mate->design = design;
  mate->boundFold = empty;
  design->mates = mate;
  // The group holds nothing but the empty fold, so when it goes the design's group list must end
  // up null.
  FoldGroup* group = newFoldGroup();
  group->foldCount = 1;
  group->folds = {empty};
  design->foldGroups = group;
  design->foldStack = empty;  // a stack list left by a walk

  // Without a workspace argument the call has just the design to work from, so the holders set up
  // here all hang off it.
  joinFoldPieces(design);

  EXPECT_EQ(design->folds, kept);
  EXPECT_EQ(design->foldStack, nullptr);
  EXPECT_EQ(design->foldGroups, nullptr);
  EXPECT_EQ(mate->boundFold, nullptr);
}

}  // namespace dropped_folds_test
}  // namespace
}  // namespace fold
