// Folds and fold selections: what a fold gives up when it is freed, and the
// selection lists of groups and members.
#include "fold/model/fold.h"

#include <gtest/gtest.h>

#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace fold_test {

using testing::lines;

TEST(Folds, AFoldWithoutExtrasGivesUpOnlyItsItemListsAndKeepsItsSlot) {
  Fold* fold = newFold();
  fold->lineItems = lines(1);
  fold->splitItems = lines(2);
  fold->bendItems = lines(2);
  engine::Item* sectionItems = lines(1);  // the design's sections hold these
  fold->sectionItems = sectionItems;
  const int64_t inUse = foldFreeList().inUse();
  // The call gets a second pointer, so the first stays as the value to compare with. Only the
  // addresses are compared; the fold must not be read after this.
  Fold* slot = fold;
  freeFold(&slot);
  EXPECT_EQ(slot, fold);  // the slot keeps its value
  EXPECT_EQ(foldFreeList().inUse(), inUse - 1);
  // Freeing the fold left these items alone, so the test still has to free them itself.
  engine::freeItemList(&sectionItems);
}

TEST(Folds, AFoldGivesUpItsLoopsCurveAndName) {
  Fold* fold = newFold();
  fold->loops = testing::loopOfLines();
  fold->loops->next = testing::loopOfLines();
  fold->moreLoops = testing::loopOfLines();
  fold->curveData = newBlock<BendCurve>();
  fold->curveData->buffers[0] = allocateBuffer(16);
  // Slot 1 stays empty, so freeing has to pass over a gap instead of stopping at it.
  fold->curveData->buffers[2] = allocateBuffer(8);
  fold->name = copyText("F1");
  freeFold(&fold);
}

TEST(Folds, FreeingTheCurveAloneClearsIt) {
  Fold* fold = newFold();
  fold->curveData = newBlock<BendCurve>();
  fold->curveData->buffers[1] = allocateBuffer(4);
  fold->name = copyText("kept");
  freeFoldCurve(fold);
  EXPECT_EQ(fold->curveData, nullptr);
  EXPECT_STREQ(fold->name, "kept");
  // The curve pointer is null by now, and freeing the fold has to cope with that.
  freeFold(&fold);
}

TEST(Folds, AListIsFreedAlongItsLinksAndItsSlotCleared) {
  Fold* list = newFold();
  list->nextFold = newFold();
  list->nextFold->lineItems = lines(1);
  const int64_t inUse = foldFreeList().inUse();
  freeFoldList(&list);
  // Unlike freeFold, which leaves its slot as it was, the list version sets it to null.
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(foldFreeList().inUse(), inUse - 2);
}

// Two groups: design A with folds 1 and 2, design B with fold 3.
struct Selection {
  Fold folds[4];  // folds[3] is selected nowhere
  FoldSelectionEntry* first = nullptr;
  // Takes three entries from the free list and nothing here gives them back, so each test has to
  // release s.first. The entries only point at the folds, which live in this struct.
  Selection() {
    first = newSelectionEntry();
    first->fold = &folds[0];
    first->nextMember = newSelectionEntry();
    first->nextMember->fold = &folds[1];
    first->nextGroup = newSelectionEntry();
    first->nextGroup->fold = &folds[2];
  }
};

TEST(FoldSelections, AFoldIsSelectedWhenAnyEntryOfAnyGroupNamesIt) {
  Selection s;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(isFoldSelected(s.first, &s.folds[i])) << i;
  EXPECT_FALSE(isFoldSelected(s.first, &s.folds[3]));
  // A null fold is never selected, and a null list selects nothing.
  EXPECT_FALSE(isFoldSelected(s.first, nullptr));
  EXPECT_FALSE(isFoldSelected(nullptr, &s.folds[0]));
  releaseSelectionEntries(&s.first);
}

TEST(FoldSelections, ReleasingAListGivesBackEveryGroupAndMember) {
  // Read before the Selection is made, because its constructor already takes entries.
  const int64_t inUse = selectionEntryFreeList().inUse();
  Selection s;
  releaseSelectionEntries(&s.first);
  EXPECT_EQ(s.first, nullptr);
  EXPECT_EQ(selectionEntryFreeList().inUse(), inUse);
  FoldSelectionEntry* empty = nullptr;
  releaseSelectionEntries(&empty);
  EXPECT_EQ(empty, nullptr);
  FoldSelectionEntry* one = newSelectionEntry();
  freeSelectionEntry(&one);
  EXPECT_EQ(one, nullptr);
  EXPECT_EQ(selectionEntryFreeList().inUse(), inUse);
}

}  // namespace fold_test
}  // namespace
}  // namespace fold
