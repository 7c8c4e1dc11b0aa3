// Gable-top cartons: the tops recognised in the testkit's blank, with the
// groups, folds and block values worked out by hand from its layout.
#include "fold/closure_styles/milk_carton.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "fold/closure_styles/corner_closure_entries.h"
#include "fold/closure_styles/five_fold_closure.h"
#include "fold/closure_styles/fold_corners.h"
#include "fold/closure_styles/marrick_closure.h"
#include "fold/closures/closure_erection.h"
#include "fold/closures/closure_services.h"
#include "fold/model/closure_analysis.h"
#include "fold/model/fold_group.h"
#include "fold/model/scene_design.h"
#include "fold/placement/solver_closure_hooks.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/gable_carton_fixture.h"
#include "tests/fold/scene_fixture.h"

namespace fold::testing {
namespace {
namespace milk_carton_test {

constexpr float kDeg = 0.01745329f;

class GableTop : public SceneFixture {
 public:
  void SetUp() override {
    SceneFixture::SetUp();
    carton = addGableCarton(ws(), &faces);
  }

  // The corners of the blank, as the closure recognition collects them.
  void collect() {
    std::array<Fold*, 64> shortFolds{};
    int32_t shortCount = 0;
    collectFoldCorners(carton, four.data(), five.data(), &fourCount, &fiveCount, 64, shortFolds.data(),
                       &shortCount);
    sortCornerFolds(four.data(), fourCount);
    sortCornerFolds(five.data(), fiveCount);
    for (int32_t i = 0; i < shortCount; ++i) shortFolds[static_cast<size_t>(i)]->broken = 0;
  }
  bool recognise() {
    collect();
    return checkMilkCarton(carton, five.data(), fiveCount, four.data(), fourCount);
  }
  Fold* crease(float x1, float y1, float x2, float y2) const {
    return creaseBetween(carton, {x1, y1}, {x2, y2});
  }
  int groupCount() const {
    int n = 0;
    for (const FoldGroup* g = carton->foldGroups; g; g = g->next) ++n;
    return n;
  }

  SceneDesign* carton = nullptr;
  std::vector<Face*> faces;
  std::array<FoldCorner, kMaxFoldCorners> four{}, five{};
  int32_t fourCount = 0, fiveCount = 0;
};

TEST_F(GableTop, BlankHasSixFiveFoldAndFourFourFoldCorners) {
  collect();
  EXPECT_EQ(fiveCount, 6);
  EXPECT_EQ(fourCount, 4);
}

TEST_F(GableTop, TopIsRecognisedWithItsGroupsAndFolds) {
  ASSERT_TRUE(recognise());
  const FiveFoldClosureData* block = milkCartonBlock(carton);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->nMilkVuvo, 1);
  EXPECT_EQ(block->qnclosure, 1);
  EXPECT_EQ(block->qOrthogonal, 0);
  EXPECT_EQ(block->topVariant, 0);
  const MilkCartonTop& top = block->vuvo[0];

  // The row runs from the back's corner to the glue flap's: the glue flap
  // owns the shortest fold (10 mm), so it ends the row.
  const float rowX[4] = {210, 150, 70, 10};
  // Rotated with the body crease first: the corners left of a gusset have
  // their upward fold in slot 2, the others in slot 3.
  struct Roles {
    int16_t c, b, a, infold;
  };
  const Roles roles[4] = {{2, 1, 4, 3}, {3, 4, 1, 2}, {2, 1, 4, 3}, {3, 4, 1, 2}};
  for (int g = 0; g < 4; ++g) {
    SCOPED_TRACE(g);
    const FoldGroup* cg = top.cornerGroup[static_cast<size_t>(g)];
    ASSERT_NE(cg, nullptr);
    EXPECT_EQ(cg->kind, kMilkCornerGroup);
    EXPECT_FLOAT_EQ(cg->vertex.x, rowX[g]);
    EXPECT_FLOAT_EQ(cg->vertex.y, 100.0f);
    EXPECT_EQ(cg->roleIndexC, roles[g].c);
    EXPECT_EQ(cg->roleIndexB, roles[g].b);
    EXPECT_EQ(cg->roleIndexA, roles[g].a);
    EXPECT_EQ(cg->infoldIndex, roles[g].infold);
    EXPECT_FLOAT_EQ(cg->angles[static_cast<size_t>(roles[g].c)], 1.3962634f);
    EXPECT_FLOAT_EQ(cg->angles[static_cast<size_t>(roles[g].infold)], -1.5707964f);
    EXPECT_EQ(cg->hasTopFour, 1);
    EXPECT_EQ(top.downFold[static_cast<size_t>(g)], crease(rowX[g], 0, rowX[g], 100));
  }
  Fold* rowS1 = crease(10, 100, 70, 100);
  Fold* rowFront = crease(70, 100, 150, 100);
  Fold* rowS2 = crease(150, 100, 210, 100);
  Fold* rowBack = crease(210, 100, 290, 100);
  Fold* rowGlue = crease(0, 100, 10, 100);
  EXPECT_EQ(top.edgeFold, rowBack);
  EXPECT_EQ(top.rowFold, (std::array<Fold*, 4>{rowS2, rowFront, rowS1, rowGlue}));
  // The glue flap's corner is the skipped one (its side fold is the
  // shortest), the back's corner lies farthest from it; no main fold is the
  // shortest, so there are no parallel folds.
  EXPECT_EQ(top.skipCorner, 3);
  EXPECT_EQ(top.farCorner, 0);
  EXPECT_EQ(top.qParMain, 0);
  EXPECT_EQ(top.nParFolds, 0);
  EXPECT_EQ(top.mainFolds, (std::array<Fold*, 2>{rowS2, rowS1}));
  EXPECT_EQ(top.sideFolds, (std::array<Fold*, 2>{rowBack, rowFront}));

  EXPECT_EQ(top.qTopFour, 1);
  const float midX[2] = {180, 40};
  for (int k = 0; k < 2; ++k) {
    const FoldGroup* mg = top.midGroup[static_cast<size_t>(k)];
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(mg->kind, kMilkMidGroup);
    EXPECT_FLOAT_EQ(mg->vertex.x, midX[k]);
    EXPECT_FLOAT_EQ(mg->vertex.y, 130.0f);
    EXPECT_EQ(mg->roleIndexC, 3);
    for (size_t s = 1; s <= 3; ++s) EXPECT_FLOAT_EQ(mg->angles[s], -2.6179936f);
    // Turned so that the two lower diagonals come first.
    EXPECT_EQ(mg->folds[0], crease(midX[k] - 30, 100, midX[k], 130));
    EXPECT_EQ(mg->folds[1], crease(midX[k] + 30, 100, midX[k], 130));
  }
  const std::array<Fold*, 4> gussets{crease(180, 150, 210, 150), crease(150, 150, 180, 150),
                                     crease(40, 150, 70, 150), crease(10, 150, 40, 150)};
  for (int l = 0; l < 4; ++l) {
    SCOPED_TRACE(l);
    const FoldGroup* tg = top.topFourGroup[static_cast<size_t>(l)];
    ASSERT_NE(tg, nullptr);
    EXPECT_EQ(tg->kind, kMilkTopFourGroup);
    EXPECT_FLOAT_EQ(tg->vertex.x, rowX[l]);
    EXPECT_FLOAT_EQ(tg->vertex.y, 150.0f);
    EXPECT_EQ(tg->folds[0], crease(rowX[l], 100, rowX[l], 150));
    EXPECT_EQ(tg->roleIndexB, 0);
    EXPECT_EQ(tg->roleIndexC, 2);
    EXPECT_EQ(tg->roleIndexA, 4);
  }
  EXPECT_EQ(top.gussetFold, gussets);
  EXPECT_FLOAT_EQ(top.minGussetAngle, 0.0f);

  const FiveFoldClosure& entry = block->closures[0];
  EXPECT_EQ(entry.mainfold, (std::array<Fold*, 2>{rowS2, rowS1}));
  EXPECT_EQ(entry.sidefold, (std::array<Fold*, 2>{rowBack, rowFront}));
  EXPECT_EQ(entry.qMated, 0);
  // Every face of the blank lies in a group of the top: no extra folds.
  EXPECT_EQ(block->extraGableFoldCount, (std::array<int16_t, 2>{0, 0}));
  EXPECT_EQ(groupCount(), 10);
}

TEST_F(GableTop, RefusedTopsLeaveNoBlockAndNoGroups) {
  struct Case {
    const char* name;
    void (*spoil)(GableTop*);
  };
  const Case cases[] = {
      {"three five-fold corners", [](GableTop* t) { t->fiveCount = 3; }},
      // The last row corner's upward fold, measured to its middle, more than
      // five times as long as its diagonal (21.2 mm): 250 mm. The groups of
      // the three corners before it are taken out again.
      {"long upward fold",
       [](GableTop* t) {
         t->crease(10, 100, 10, 150)->middle = {10, 350};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freeFoldGroupList(&carton->foldGroups);
    collect();
    c.spoil(this);
    EXPECT_FALSE(checkMilkCarton(carton, five.data(), fiveCount, four.data(), fourCount));
    EXPECT_EQ(carton->fiveFoldClosure, nullptr);
    EXPECT_EQ(groupCount(), 0);
  }
}

TEST_F(GableTop, ThreeSquareBodyCreasesSnapAllFourToNinety) {
  for (float x : {210.0f, 150.0f, 70.0f}) crease(x, 0, x, 100)->angle = 89.6f * kDeg;
  crease(10, 0, 10, 100)->angle = 60.0f * kDeg;
  ASSERT_TRUE(recognise());
  EXPECT_EQ(milkCartonBlock(carton)->qOrthogonal, 1);
  for (float x : {210.0f, 150.0f, 70.0f, 10.0f}) EXPECT_EQ(crease(x, 0, x, 100)->angle, 1.5707964f);
}

TEST_F(GableTop, UnequalMidGroupFoldsMarkATopVariant) {
  struct Case {
    float more;
    int16_t variant;
    float width;
  };
  for (const Case& c : {Case{0.1f, 0, 0.0f}, Case{3.0f, 17, 3.0f}, Case{8.0f, 0, 0.0f}}) {
    SCOPED_TRACE(c.more);
    carton = addGableCarton(ws(), &faces);
    // Folds 2 and 4 of the second gusset's mid group: its upper diagonals.
    lengthenLineItems(crease(180, 130, 210, 150), c.more);
    ASSERT_TRUE(recognise());
    EXPECT_EQ(milkCartonBlock(carton)->topVariant, c.variant);
    EXPECT_NEAR(milkCartonBlock(carton)->topVariantWidth, c.width, testkit::kChainedTolerance);
  }
}

TEST_F(GableTop, CornerClosureRecognitionFindsTheCarton) {
  EXPECT_EQ(find5FoldClosure(ws(), carton), 12);
  const FiveFoldClosureData* block = milkCartonBlock(carton);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->nMilkVuvo, 1);
  EXPECT_EQ(block->closures[0].closureType, 12u);
  EXPECT_EQ(block->vuvo[0].qTopFour, 1);
}

// The fold library's tables carry the carton's erection, glue update and
// solver coupling beside the other styles' entries: after each solver pass
// the carton couples its folds first, and a fold angle the Marrick bottom
// does not take goes to the carton.
TEST_F(GableTop, TheLibrarysTablesCarryTheCartonBesideTheOtherStyles) {
  EXPECT_NE(closureStyles().erectMilkCarton, nullptr);
  EXPECT_NE(closureStyles().erectMarrickClosure, nullptr);
  EXPECT_EQ(closureStyles().describeClosureData, &describeFiveFoldClosures);
  EXPECT_EQ(closureServices().updateMilkCartonGlue, &updateMilkCartonGlue);
  EXPECT_NE(solverClosureHooks().afterSolvePass, nullptr);
  EXPECT_NE(solverClosureHooks().closureFoldAngle, nullptr);
  EXPECT_EQ(solverClosureHooks().solveSpecialClosure, &solveMarrickGroup);
  // A design answers to them unless it holds its own.
  EXPECT_EQ(&closureStylesOf(carton), &closureStyles());
  const SolverClosureHooks none;
  const ClosureTables own{.solver = &none};
  carton->closureTables = &own;
  EXPECT_EQ(&solverClosureHooksOf(carton), &none);
  EXPECT_EQ(&closureStylesOf(carton), &closureStyles());
  carton->closureTables = nullptr;
}

}  // namespace milk_carton_test
}  // namespace
}  // namespace fold::testing
