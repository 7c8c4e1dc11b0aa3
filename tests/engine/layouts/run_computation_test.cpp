// The run through the cost centres, the run search for an item's quantity
// and the excess over an item's allowed maximum. Expected figures are worked
// out by hand in the comments.
#include "engine/layouts/run_computation.h"

#include <gtest/gtest.h>

#include "testkit/expect_geometry.h"
#include "tests/engine/layouts/layout_fixture.h"

namespace engine {
namespace {
namespace run_computation_test {

using testing::LayoutFixture;

TEST(RunComputation, SheetCentresSubtractMakeReadyFromTheSecondOnAndRunningWasteEverywhere) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 2);
  t.add(LayoutFixture::centre(2, {{kMakeReadySheets, "50"}, {kRunningWaste, "10"}}));
  t.add(LayoutFixture::centre(1, {{kMakeReadySheets, "30"}, {kRunningWaste, "0"}}));
  computeRunQuantities(&t.ws, 1000, 0, true);
  // First centre: 1000 in, 900 out. Second: 900 in, less 30 = 870.
  EXPECT_EQ(t.layout.centres[0].sheets, 1000);
  EXPECT_EQ(t.layout.centres[1].sheets, 870);
  // 870 sheets of 2 ups.
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 1740.0f);
  EXPECT_EQ(t.layout.oneUps[0].madeTotal, 1740);
  ASSERT_EQ(t.layout.itemTypes.size(), 1u);
  EXPECT_FLOAT_EQ(t.layout.itemTypes[0].madeTotal, 1740.0f);
  EXPECT_EQ(t.layout.keptRun, 1000);
  EXPECT_FLOAT_EQ(makeReadyAllowance(t.layout), 130.0f);
}

TEST(RunComputation, AKeptComputationIsNotRepeated) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 1);
  t.add(LayoutFixture::centre(2, {{kRunningWaste, "10"}}));
  computeRunQuantities(&t.ws, 1000, 1, true);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 900.0f);
  t.layout.centres[0].formulas[kRunningWaste].text = "50";
  computeRunQuantities(&t.ws, 1000, 1, true);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 900.0f);
  // Another quantity index computes again, forcing every formula.
  computeRunQuantities(&t.ws, 1000, 2, true);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 500.0f);
  // Unkept: a formula that does not depend on the layout keeps its value.
  t.layout.centres[0].formulas[kRunningWaste].text = "20";
  computeRunQuantities(&t.ws, 1000, 3, false);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 500.0f);
  EXPECT_EQ(t.layout.keptRun, 0);
}

TEST(RunComputation, PerOneUpAndPerItemCentresTakeMakeReadyFromTheMadePieces) {
  LayoutFixture t;
  const int a = t.addOneUp();
  const int b = t.addOneUp();
  t.addItem(a, 2, 0);  // surplus 2000 - 0: leads one-up a
  t.addItem(a, 1, 500);
  t.addItem(b, 1);
  t.add(LayoutFixture::centre(2, {}));
  CostCentre window = LayoutFixture::centre(
      4, {{kMakeReadySheets, "40"}, {kAddedMakeReadySheets, "10"}, {kRunningWaste, "50"}});
  window.more.push_back(LayoutFixture::centre(4, {{kMakeReadySheets, "7"}, {kRunningWaste, "0"}}));
  t.add(window);
  CostCentre pack = LayoutFixture::centre(5, {{kMakeReadySheets, "100"}});
  pack.more.push_back(LayoutFixture::centre(5, {}));
  pack.more.push_back(LayoutFixture::centre(5, {{kRunningWaste, "20"}}));
  pack.more[0].used = 0;
  t.add(pack);
  computeRunQuantities(&t.ws, 1000, 0, true);
  // Made before the window: 2000, 1000, 1000.
  // Window, one-up a: item 0 leads (-40) 1960, item 1 (-10) 990, then half
  // of each: 980, 495. One-up b: 1000 - 7 = 993, no waste.
  const CostCentre& w = t.layout.centres[1];
  EXPECT_EQ(w.itemSheets[0], 1960);
  EXPECT_EQ(w.itemSheets[1], 990);
  EXPECT_EQ(w.itemSheets[2], 993);
  EXPECT_EQ(w.sheets, 980 + 495);
  EXPECT_EQ(w.more[0].sheets, 993);
  // Pack: item 0: 980 - 100 = 880; item 1 unused: 495; item 2: 993, less
  // 20 percent = 794.4.
  const CostCentre& p = t.layout.centres[2];
  EXPECT_EQ(p.itemSheets[0], 880);
  EXPECT_EQ(p.sheets, 880);
  EXPECT_EQ(p.more[1].sheets, 794);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 880.0f);
  EXPECT_FLOAT_EQ(t.layout.orderItems[1].made, 495.0f);
  EXPECT_NEAR(t.layout.orderItems[2].made, 794.4f, testkit::kChainedTolerance);
  EXPECT_EQ(t.layout.oneUps[a].madeTotal, 880 + 495);
  EXPECT_EQ(t.layout.oneUps[b].madeTotal, 794);
  // The pieces of item 2 for 1000 entering the record centres:
  // 1000 - 7 = 993, then 993 less 20 percent: 794.
  EXPECT_EQ(itemOutputForInput(&t.ws, firstRecordCentre(t.layout), 2, 1000), 794);
}

TEST(RunComputation, TheRunSearchFindsTheRunForAnItemsQuantity) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 2);
  t.add(LayoutFixture::centre(2, {{kMakeReadySheets, "50"}, {kRunningWaste, "10"}}));
  t.layout.run = 500;
  computeRunQuantities(&t.ws, 500, 0, true);
  setRunForItemQuantity(&t.ws, 0, 1800);
  // 500 sheets make 900; the first step tries 100 + 400 x 1800 / 900 = 900
  // (1620 pieces); the secant then gives 500 + 900 x 400 / 720 = 1000,
  // which makes 1800 exactly.
  EXPECT_EQ(t.layout.run, 1000);
  EXPECT_EQ(t.number("LAY.RUN"), 1000.0f);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 1800.0f);
}

TEST(RunComputation, TheRunSearchStopsWhenTheFirstStepChangesNothing) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 2);
  t.add(LayoutFixture::centre(2, {{kRunningWaste, "10.025"}}));
  t.layout.run = 1000;
  computeRunQuantities(&t.ws, 1000, 0, true);
  // 1000 sheets make 2 x 899.75 = 1799.5 of the 1800 wanted; the first step
  // comes back to 100 + 900 x 1800 / 1799.5 = 1000 sheets, which makes no
  // more, and 1799.5 is above half the wanted: the run stays (the secant
  // would have tried 1000 + 100).
  setRunForItemQuantity(&t.ws, 0, 1800);
  EXPECT_EQ(t.layout.run, 1000);
  EXPECT_EQ(t.number("LAY.RUN"), 1000.0f);
}

TEST(RunComputation, SettingTheRunOfAQuantityWritesItAndKeepsTheComputation) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 3);
  t.add(LayoutFixture::centre(2, {}));
  setRunOfQuantity(&t.ws, 1, 400);
  EXPECT_EQ(t.layout.run, 400);
  EXPECT_EQ(t.number("LAY.RUN"), 400.0f);
  EXPECT_EQ(t.layout.keptRun, 400);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 1200.0f);
}

TEST(RunComputation, TheExcessIsWhatGoesBeyondTheMaximumOverrun) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 1, 1000, 10.0f);
  t.add(LayoutFixture::centre(2, {}));
  t.layout.run = 1200;
  computeRunQuantities(&t.ws, 1200, 0, true);
  reduceItemExcess(&t.ws, 0);
  // 1200 made, 1100 allowed.
  EXPECT_EQ(t.layout.orderItems[0].excess, 100);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].reachable, 1100.0f);

  // Within the maximum: no excess, everything made is reachable.
  t.layout.orderItems[0].maxOverrun = 30.0f;
  reduceItemExcess(&t.ws, 0);
  EXPECT_EQ(t.layout.orderItems[0].excess, 0);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].reachable, 1200.0f);
}

TEST(RunComputation, TheReachableQuantitySearchesTheInputThroughThePerItemCentres) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 1, 1000, 10.0f);
  t.add(LayoutFixture::centre(2, {}));
  t.add(LayoutFixture::centre(5, {{kMakeReadySheets, "20"}}));
  t.layout.run = 1200;
  computeRunQuantities(&t.ws, 1200, 0, true);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 1180.0f);
  reduceItemExcess(&t.ws, 0);
  // 1180 made, 1100 allowed: 80 over; 1120 pieces in give the 1100.
  EXPECT_EQ(t.layout.orderItems[0].excess, 80);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].reachable, 1100.0f);
}

TEST(RunComputation, FreeingTheRecordLeavesTheWorkspaceWithout) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 1);
  t.add(LayoutFixture::centre(2, {}));
  freeLayoutRecord(&t.ws);
  EXPECT_EQ(layoutRecordOf(&t.ws), nullptr);
  freeLayoutRecord(&t.ws);
  computeRunQuantities(&t.ws, 10, 0, true);  // no record: nothing
}

}  // namespace run_computation_test
}  // namespace
}  // namespace engine
