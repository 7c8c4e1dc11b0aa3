// The cost and waste figures of a layout workspace. Expected figures are
// worked out by hand in the comments.
#include "engine/layouts/layout_costs.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/layouts/run_computation.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/layouts/layout_fixture.h"

namespace engine {
namespace {
namespace layout_costs_test {

using testing::LayoutFixture;

// A ":SHEET" section of w x h in the workspace's tree.
void addSheet(LayoutFixture& t, float w, float h) {
  ItemTreeNode* node = nullptr;
  insertItemInSection(&t.ws, newNamedSectionItem("SHEET", 100), t.ws.root, &node);
  ItemTreeNode* sheet = lookupSection(&t.ws, t.ws.root, ":SHEET");
  ASSERT_NE(sheet, nullptr);
  sheet->box.xmin = 0.0f;
  sheet->box.ymin = 0.0f;
  sheet->box.xmax = w;
  sheet->box.ymax = h;
}

CostCentre printing() {
  return LayoutFixture::centre(2,
                               {{kMakeReadySheets, "50"},
                                {kRunSpeed, "5000"},
                                {kCostPerHour, "100"},
                                {kCostPerSheet, "0.01"},
                                {kMakeReadyCost, "20"}},
                               "Press");
}

TEST(LayoutCosts, APrintedSheetOfOneDesign) {
  LayoutFixture t;
  addSheet(t, 1000.0f, 700.0f);
  // Seven ups of 70,000 cover 490,000 of the 700,000 sheet.
  t.addItem(t.addOneUp(70000.0f), 7, 7000);
  t.add(printing());
  t.layout.run = 1000;
  t.addRule(500.0f);
  t.layout.dieCostPerLength = 2.0f;
  t.layout.dieCostPerArea = 10.0f;
  t.layout.dieCostExpression.text = "3";
  t.layout.boardCostRate = 500.0f;
  t.layout.inkCount = 1;
  t.layout.inks[0] = InkEntry{"Cyan", 4.0f, 50.0f, 2.0f};
  const LayoutSummary s = layoutCostSummary(&t.ws);
  // 1000 sheets and 50 make-ready sheets.
  EXPECT_EQ(s.sheets, 1050);
  // 100 x 1000 / 5000 hours + 20 + 0.01 x 1000.
  EXPECT_NEAR(s.printCost, 50.0f, testkit::kChainedTolerance);
  EXPECT_FLOAT_EQ(s.dieCostPerCopy, 0.0f);
  // 2 x 500 + 10 x 0.7 + 3.
  EXPECT_NEAR(s.dieCost, 1010.0f, testkit::kChainedTolerance);
  // 1050 x 0.7 square metres, 500 per thousand.
  EXPECT_NEAR(s.boardArea, 735.0f, testkit::kChainedTolerance);
  EXPECT_NEAR(s.boardCost, 367.5f, testkit::kChainedTolerance);
  // (1000 + 50) x 0.49 x 2 x 50 / 100,000 kilos at 4.
  EXPECT_NEAR(s.inkCost, 0.5145f * 4.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(s.sheetWaste, 30.0f, testkit::kComputedTolerance);
  // 50 of the 1050 sheets.
  EXPECT_NEAR(s.makeReadyWaste, 50.0f * 100.0f / 1050.0f, testkit::kComputedTolerance);
  // 7000 reachable pieces of 70,000 on 735 square metres.
  EXPECT_NEAR(s.totalWaste, 100.0f - 7000.0f * 70000.0f / (735.0f * 10000.0f), testkit::kChainedTolerance);
  EXPECT_FLOAT_EQ(s.cuttingWaste, 0.0f);
  EXPECT_NEAR(s.sheetCost, 367.5f + 1010.0f + 2.058f + 50.0f, 1e-2);
  EXPECT_FLOAT_EQ(s.itemCost, 0.0f);
  EXPECT_NEAR(s.totalCost, s.sheetCost, testkit::kChainedTolerance);

  // Without per-item costing there is no ink cost.
  t.layout.options = 0;
  EXPECT_FLOAT_EQ(layoutCostSummary(&t.ws).inkCost, 0.0f);

  float weight = 0.0f;
  float cost = 0.0f;
  EXPECT_NEAR(inkTotals(&t.ws, &weight, &cost), 0.5145f, testkit::kRoundingTolerance);
  EXPECT_NEAR(cost, 2.058f, testkit::kComputedTolerance);
  int sheets = 0;
  EXPECT_NEAR(sheetBoardCost(&t.ws, &sheets), 367.5f, testkit::kChainedTolerance);
  EXPECT_EQ(sheets, 1050);
  EXPECT_NEAR(dieCost(&t.ws), 1010.0f, testkit::kChainedTolerance);

  // The one item carries everything: the sheet costs and the press's run.
  t.layout.options = 1;
  const RowCost item = itemCostSummary(&t.ws, 0);
  EXPECT_NEAR(item.cost, 1010.0f + 367.5f + 2.058f + 50.0f, 1e-2);
  EXPECT_NEAR(item.costPer1000, item.cost * 1000.0f / 7000.0f, testkit::kChainedTolerance);

  float speed = 0.0f;
  float hours = 0.0f;
  float runSheets = 0.0f;
  ASSERT_TRUE(centreRunFigures(&t.ws, 0, 1, &runSheets, &speed, &hours));
  EXPECT_FLOAT_EQ(runSheets, 1000.0f);
  EXPECT_FLOAT_EQ(hours, 0.2f);
  EXPECT_FLOAT_EQ(speed, 5000.0f);
  EXPECT_FALSE(centreRunFigures(&t.ws, 0, 2, &runSheets, &speed, &hours));
}

TEST(LayoutCosts, APerOneUpCentreMakesReadyOnceForTheLeadAndOnceMoreForEachFurtherItem) {
  LayoutFixture t;
  addSheet(t, 1000.0f, 700.0f);
  const int a = t.addOneUp(1000.0f);
  // Ordered above what the run makes: the made pieces stay in the table.
  for (int i = 0; i < 3; ++i) t.addItem(a, 1, 5000);
  t.add(printing());
  t.add(LayoutFixture::centre(4, {{kMakeReadySheets, "10"},
                                  {kAddedMakeReadySheets, "5"},
                                  {kMakeReadyCost, "8"},
                                  {kAddedMakeReadyCost, "2"},
                                  {kCostPerSheet, "0.5"}}));
  t.layout.run = 1000;
  const LayoutSummary s = layoutCostSummary(&t.ws);
  // Make-ready sheets of the layout: 50; of the one-up: 10 + 2 x 5 of area
  // 1000 each.
  EXPECT_NEAR(s.makeReadyWaste, (50.0f * 700000.0f + 20.0f * 1000.0f) * 100.0f / (1050.0f * 700000.0f),
              testkit::kComputedTolerance);
  // Each item: 1000 made; the lead less 10, the others less 5: 990, 995,
  // 995 sheets at 0.5 and make-ready 8 + 2 x 2.
  EXPECT_NEAR(s.itemCost, 8.0f + 2.0f * 2.0f + 0.5f * (990.0f + 995.0f + 995.0f), testkit::kChainedTolerance);
}

TEST(LayoutCosts, TheLookUpsOfInksItemsAndParameters) {
  LayoutFixture t;
  t.layout.inks[9] = InkEntry{"Black", 1.0f, 2.0f, 3.0f};
  std::string name;
  float cost = 0.0f;
  float coverage = 0.0f;
  float rate = 0.0f;
  getInkEntry(&t.ws, 9, &name, &cost, &coverage, &rate);
  EXPECT_EQ(name, "Black");
  EXPECT_FLOAT_EQ(rate, 3.0f);
  getInkEntry(&t.ws, 10, &name, &cost, &coverage, &rate);
  EXPECT_EQ(name, "");
  EXPECT_FLOAT_EQ(cost, 0.0f);

  t.addItem(t.addOneUp(), 1, 1000, 10.0f);
  t.layout.orderItems[0].overrun = 5.0f;
  t.layout.orderItems[0].previous = 30;
  t.add(LayoutFixture::centre(2, {}));
  t.layout.run = 1200;
  CostCentre c = LayoutFixture::centre(5, {}, "Glue");
  c.parameterName = "G";
  c.parameterValue = 7.0f;
  t.add(c);
  EXPECT_FLOAT_EQ(getCostCentreParameter(&t.ws, 0, "Glue"), 7.0f);
  EXPECT_FLOAT_EQ(getCostCentreParameter(&t.ws, 0, "GLUE"), 0.0f);
  EXPECT_FLOAT_EQ(getCostCentreParameter(&t.ws, 3, "Glue"), 0.0f);

  float overrun = 0.0f;
  float maximum = 0.0f;
  float reachable = 0.0f;
  float percent = 0.0f;
  float excess = 0.0f;
  ASSERT_EQ(getOrderItemDelivery(&t.ws, 0, &overrun, &maximum, &reachable, &percent, &excess), 0);
  // 30 before and 1200 now against 1100 allowed: 130 over; 1070 more pieces
  // reach the allowed total.
  EXPECT_FLOAT_EQ(overrun, 5.0f);
  EXPECT_FLOAT_EQ(maximum, 10.0f);
  EXPECT_FLOAT_EQ(excess, 130.0f);
  EXPECT_FLOAT_EQ(reachable, 1070.0f);
  EXPECT_FLOAT_EQ(percent, 107.0f);
  EXPECT_EQ(getOrderItemDelivery(&t.ws, 1, &overrun, &maximum, &reachable, &percent, &excess), 1);
  float previous = 0.0f;
  float on = 0.0f;
  float ordered = 0.0f;
  getOrderItemOrder(&t.ws, 0, &previous, &on, &ordered);
  EXPECT_FLOAT_EQ(previous, 30.0f);
  EXPECT_FLOAT_EQ(on, 1.0f);
  EXPECT_FLOAT_EQ(ordered, 1000.0f);
  EXPECT_EQ(itemMadeQuantity(&t.ws, 0), 1200);
  EXPECT_EQ(itemMadeQuantity(&t.ws, 5), 0);

  // Centre records: type 5 by item; types 1-3 themselves.
  EXPECT_EQ(findCostRecord(t.layout, 0, 3), &t.layout.centres[0]);
  EXPECT_EQ(findCostRecord(t.layout, 1, 0), &t.layout.centres[1]);
  EXPECT_EQ(findCostRecord(t.layout, 1, 1), nullptr);
  EXPECT_EQ(findCostRecord(t.layout, 2, 0), nullptr);
}

TEST(LayoutCosts, AnItemMadeBeyondItsMaximumIsCostedForWhatItCanReach) {
  LayoutFixture t;
  const int a = t.addOneUp(1000.0f);
  for (int i = 0; i < 2; ++i) t.addItem(a, 1, 100);
  t.add(LayoutFixture::centre(2, {}));
  t.add(LayoutFixture::centre(4, {{kCostPerSheet, "1"}}));
  t.layout.run = 1000;
  // Each item makes 1000 but only 100 are allowed: the per-item sheets are
  // those that give the 100.
  const LayoutSummary s = layoutCostSummary(&t.ws);
  EXPECT_NEAR(s.itemCost, 200.0f, testkit::kChainedTolerance);
  EXPECT_EQ(t.layout.orderItems[0].excess, 900);
  EXPECT_FLOAT_EQ(t.layout.orderItems[1].reachable, 100.0f);
}

TEST(LayoutCosts, ALayoutWithoutUsedCentresHasNoSheetsAndNoCosts) {
  LayoutFixture t;
  t.add(LayoutFixture::centre(2, {{kMakeReadySheets, "50"}}));
  t.layout.centres[0].used = 0;
  const LayoutSummary s = layoutCostSummary(&t.ws);
  EXPECT_EQ(s.sheets, 0);
  EXPECT_FLOAT_EQ(s.printCost, 0.0f);
  EXPECT_FLOAT_EQ(s.sheetWaste, 0.0f);  // no sheet: nothing to measure against
  EXPECT_FLOAT_EQ(s.makeReadyWaste, 0.0f);
  EXPECT_FLOAT_EQ(s.totalCost, 0.0f);
}

}  // namespace layout_costs_test
}  // namespace
}  // namespace engine
