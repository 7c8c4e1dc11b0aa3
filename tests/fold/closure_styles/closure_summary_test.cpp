// The closure summary of the design selection that the erect and mate
// commands are offered by.
#include "fold/closure_styles/closure_summary.h"

#include <gtest/gtest.h>

#include "fold/closure_styles/five_fold_closure.h"
#include "fold/model/record_lists.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace closure_summary_test {

class ClosureSummaryTest : public testing::SceneFixture {
 protected:
  void select(SceneDesign* design) {
    FoldSelectionEntry* entry = newSelectionEntry();
    entry->design = design;
    FoldSelectionEntry** slot = &scene().selectedDesigns;
    while (*slot) slot = &(*slot)->nextGroup;
    *slot = entry;
  }
  // A design with a five-fold block holding closures of the given type.
  SceneDesign* withBlock(uint32_t type, int closures, bool firstMated, bool secondMated) {
    SceneDesign* design = addDesign(2);
    FiveFoldClosureData* block = newFiveFoldClosureData();
    block->blockType = type;
    block->qnclosure = static_cast<int16_t>(closures);
    block->closures[0].closureType = type;
    block->closures[0].qMated = firstMated ? 1 : 0;
    block->closures[1].closureType = type;
    block->closures[1].qMated = secondMated ? 1 : 0;
    design->fiveFoldClosure = block;
    return design;
  }
  SceneDesign* withClosureData(int32_t kind, bool erected) {
    SceneDesign* design = addDesign(2);
    design->closureData = newBlock<ClosureData>();
    design->closureData->closureKind = kind;
    design->closureData->erectFlag = erected ? 1 : 0;
    return design;
  }
  ClosureSummary summary;
};

TEST_F(ClosureSummaryTest, AnOpenGussetClosureOffersItsKindFlapSideAndTopVariant) {
  SceneDesign* design = withBlock(9, 1, false, false);
  design->fiveFoldClosure->topVariant = 3;
  design->fiveFoldClosure->topVariantWidth = 8.5f;
  select(design);
  EXPECT_EQ(selectedClosureSummary(ws(), &summary), 1);
  EXPECT_EQ(summary.kind, 9);
  EXPECT_TRUE(summary.flagB);  // flap side 0
  EXPECT_FALSE(summary.flagA);
  EXPECT_EQ(summary.code, 3);
  EXPECT_FLOAT_EQ(summary.value, 8.5f);

  design->fiveFoldClosure->closures[0].flapSide = 2;
  design->caliper = 4.0f;  // a thick board gives code 19 first
  EXPECT_EQ(selectedClosureSummary(ws(), &summary), 1);
  EXPECT_FALSE(summary.flagB);
  EXPECT_EQ(summary.code, 19);
  EXPECT_FLOAT_EQ(summary.value, 4.0f);
}

TEST_F(ClosureSummaryTest, AClosedGableTopAndTheSecondOpenEntry) {
  select(withBlock(12, 1, true, false));
  EXPECT_EQ(selectedClosureSummary(ws(), &summary), 2);
  EXPECT_EQ(summary.kind, 12);
  EXPECT_TRUE(summary.flagA);
  // With two entries, the first closed and the second open, the second counts.
  SceneDesign* two = withBlock(12, 2, true, false);
  scene().selectedDesigns->design = two;
  EXPECT_EQ(selectedClosureSummary(ws(), &summary), 1);
}

TEST_F(ClosureSummaryTest, KindsMergeOrConflict) {
  struct Case {
    int32_t first, second;
    int32_t answer, kind;
  };
  const Case cases[] = {
      {3, 5, 1, 2},    // kinds 2 to 8 merge as 2
      {2, 9, 1, 14},   // kinds that differ
      {1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first * 100 + c.second);
    releaseSelectionEntries(&scene().selectedDesigns);
    select(withClosureData(c.first, false));
    if (c.second == 9)
      select(withBlock(9, 1, false, false));
    else
      select(withClosureData(c.second, false));
    EXPECT_EQ(selectedClosureSummary(ws(), &summary), c.answer);
    EXPECT_EQ(summary.kind, c.kind);
    if (c.kind == 14) EXPECT_FALSE(summary.flagB);
  }
  // Everything closed: answer 2, and for kind 1 flag A.
  releaseSelectionEntries(&scene().selectedDesigns);
  select(withClosureData(1, true));
  EXPECT_EQ(selectedClosureSummary(ws(), &summary), 2);
  EXPECT_TRUE(summary.flagA);
}

TEST_F(ClosureSummaryTest, ADesignWithoutClosuresOffersNothing) {
  select(addDesign(3));  // too few folds to be analysed
  summary.kind = 7;
  EXPECT_EQ(selectedClosureSummary(ws(), &summary), 0);
  EXPECT_EQ(summary.kind, 0);
  EXPECT_EQ(selectedClosureSummary(nullptr, &summary), 0);
}

}  // namespace closure_summary_test
}  // namespace
}  // namespace fold
