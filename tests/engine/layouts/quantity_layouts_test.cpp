// Multi-quantity layouts: reading and writing "LAYMQ." and selecting a
// quantity with its run search.
#include "engine/layouts/quantity_layouts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layouts/layout_costs.h"
#include "engine/layouts/run_computation.h"
#include "tests/engine/layouts/layout_fixture.h"

namespace engine {
namespace {
namespace quantity_layouts_test {

using testing::LayoutFixture;

// Writes one complete "LAYMQ.Q<q>." group. The sheet width is 1000 + q, so a test can tell which
// quantity was read, and up j lies at x = 10j. Only the second up is rotated. With ups = 0 the
// loop writes no positions and NUP is 0, which gives the incomplete quantity.
void oneQuantity(LayoutFixture& t, int q, int ups, int run, int ordered) {
  const std::string g = "LAYMQ.Q" + std::to_string(q) + ".";
  t.set(g + "NUP", static_cast<float>(ups));
  t.set(g + "RUN", static_cast<float>(run));
  t.set(g + "ORD", static_cast<float>(ordered));
  t.set(g + "SIZEX", 1000.0f + static_cast<float>(q));
  t.set(g + "SIZEY", 700.0f);
  for (int j = 1; j <= ups; ++j) {
    t.set(g + "X" + std::to_string(j), 10.0f * static_cast<float>(j));
    t.set(g + "Y" + std::to_string(j), 5.0f);
    t.set(g + "R" + std::to_string(j), j == 2 ? 1.0f : 0.0f);
  }
}

// A count of one is no multi-quantity layout: the read returns 0 and builds no entries, yet it
// still stores the count and leaves the variables in place.
TEST(QuantityLayouts, OneQuantityReadsNothing) {
  LayoutFixture t;
  t.set("LAYMQ.NQUANT", 1);
  t.set("LAYMQ.Q1.NUP", 4);
  EXPECT_EQ(readQuantityLayouts(&t.ws), 0);
  EXPECT_TRUE(t.layout.quantityLayouts.empty());
  EXPECT_EQ(t.layout.quantityCount, 1);
  EXPECT_EQ(t.number("LAYMQ.Q1.NUP"), 4.0f);
}

TEST(QuantityLayouts, EachQuantityIsReadWithItsUpsAndAnIncompleteOneDropsAll) {
  LayoutFixture t;
  // The item starts with 0 ups, so the pieces checked below can come only from the ups of the
  // quantity that is read.
  t.addItem(t.addOneUp(), 0);
  t.add(LayoutFixture::centre(2, {}));
  t.set("LAYMQ.NQUANT", 2);
  t.set("LAYMQ.ILAY", 2);
  oneQuantity(t, 1, 2, 300, 500);
  oneQuantity(t, 2, 3, 400, 1200);
  ASSERT_EQ(readQuantityLayouts(&t.ws), 1);
  ASSERT_EQ(t.layout.quantityLayouts.size(), 2u);
  // Entries are indexed from 0, so quantity 2 is entry 1. Its width is 1000 + 2, and its third up,
  // ups[2], lies at 10 x 3 = 30.
  const QuantityLayout& second = t.layout.quantityLayouts[1];
  EXPECT_EQ(second.numberOfUps, 3);
  EXPECT_FLOAT_EQ(second.sheetX, 1002.0f);
  ASSERT_EQ(second.ups.size(), 3u);
  EXPECT_FLOAT_EQ(second.ups[2].x, 30.0f);
  EXPECT_EQ(second.ups[1].rotated, 1);
  EXPECT_EQ(second.upSet, (std::vector<int16_t>{1, 2, 3}));
  // Unlike the entries, this table is indexed by the quantity number itself, from 1.
  EXPECT_EQ(t.layout.quantities[2].ordered, 1200);
  EXPECT_EQ(t.layout.currentQuantity, 2);
  EXPECT_EQ(t.layout.heldQuantity, 2);
  // Valid quantities keep their runs; the first item holds quantity 2's
  // order and its made pieces are 3 ups x 400.
  EXPECT_EQ(t.layout.run, 400);
  EXPECT_EQ(t.layout.orderItems[0].ordered, 1200);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 1200.0f);

  // Quantity 1 is complete here, but the bad second one makes the read drop both. The count of 2
  // survives the failure.
  LayoutFixture u;
  u.set("LAYMQ.NQUANT", 2);
  oneQuantity(u, 1, 2, 300, 500);
  oneQuantity(u, 2, 0, 400, 1200);  // no ups
  EXPECT_EQ(readQuantityLayouts(&u.ws), 0);
  EXPECT_TRUE(u.layout.quantityLayouts.empty());
  EXPECT_EQ(u.layout.quantityCount, 2);
}

// With upCountOption 1 the three quantities share a single entry, so only order and run differ
// between them. Group 2 is the only one that carries a NUP, and it is also the current quantity:
// its run, 200 x 2 = 400, becomes the layout's.
TEST(QuantityLayouts, SharedUpsServeEveryQuantityWithItsOwnRun) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 0);
  t.add(LayoutFixture::centre(2, {}));
  t.layout.upCountOption = 1;
  t.set("LAYMQ.NQUANT", 3);
  t.set("LAYMQ.ILAY", 2);
  for (int q = 1; q <= 3; ++q) {
    const std::string g = "LAYMQ.Q" + std::to_string(q) + ".";
    t.set(g + "ORD", 1000.0f * static_cast<float>(q));
    t.set(g + "RUN", 200.0f * static_cast<float>(q));
  }
  t.set("LAYMQ.Q2.NUP", 5);
  ASSERT_EQ(readQuantityLayouts(&t.ws), 1);
  ASSERT_EQ(t.layout.quantityLayouts.size(), 1u);
  EXPECT_EQ(t.layout.quantityLayouts[0].numberOfUps, 5);
  EXPECT_EQ(t.layout.run, 400);
  // Here q counts from 0, so q = 2 asks for quantity 3: 5 ups x 600 = 3000 made of 3000 ordered,
  // 100 percent. Two of the cases ask for a quantity other than the current one.
  const struct {
    int q;
    float ordered, made, run;
  } cases[] = {{0, 1000, 1000, 200}, {2, 3000, 3000, 600}, {1, 2000, 2000, 400}};
  for (const auto& c : cases) {
    float ordered = 0, made = 0, percent = 0, run = 0, ups = 0;
    quantityYield(&t.ws, c.q, &ordered, &made, &percent, &run, &ups);
    EXPECT_EQ(ordered, c.ordered) << c.q;
    EXPECT_FLOAT_EQ(made, c.made) << c.q;  // 5 ups x the quantity's run
    EXPECT_FLOAT_EQ(percent, 100.0f) << c.q;
    EXPECT_EQ(run, c.run) << c.q;
    EXPECT_EQ(ups, 5.0f) << c.q;
  }
}

TEST(QuantityLayouts, WritingThreeQuantitiesDeletesTheGroupsAboveThem) {
  LayoutFixture t;
  t.layout.quantityCount = 3;
  t.layout.currentQuantity = 2;
  for (int q = 1; q <= 3; ++q) {
    QuantityLayout ql = newQuantityLayout(&t.ws, q, 100 * q, 900.0f, 600.0f);
    // Quantity q gets q ups at x = 0, 1, and so on, so the second up of quantity 2 is written as
    // X2 = 1.
    for (int j = 0; j < q; ++j) ql.ups.push_back(UpPlacement{0, 1.0f * static_cast<float>(j), 2.0f, 0});
    t.layout.quantityLayouts.push_back(ql);
    t.layout.quantities[static_cast<size_t>(q)].ordered = 1000 * q;
  }
  // Leftovers of a longer list. Group 4 follows directly on the last one written; group 10 comes
  // after a gap and has two digits, so a deletion that stopped at the first absent group, or
  // compared only one digit, would miss it.
  t.set("LAYMQ.Q4.NUP", 7);
  t.set("LAYMQ.Q10.RUN", 7);
  writeQuantityLayouts(&t.ws);
  EXPECT_EQ(t.number("LAYMQ.NQUANT"), 3.0f);
  EXPECT_EQ(t.number("LAYMQ.ILAY"), 2.0f);
  EXPECT_EQ(t.number("LAYMQ.Q3.ORD"), 3000.0f);
  EXPECT_EQ(t.number("LAYMQ.Q3.RUN"), 300.0f);
  EXPECT_EQ(t.number("LAYMQ.Q3.NUP"), 3.0f);
  EXPECT_EQ(t.number("LAYMQ.Q2.X2"), 1.0f);
  EXPECT_EQ(t.number("LAYMQ.Q2.SIZEX"), 900.0f);
  EXPECT_FALSE(t.has("LAYMQ.Q4.NUP"));
  EXPECT_FALSE(t.has("LAYMQ.Q10.RUN"));

  // Without quantity layouts the group goes.
  t.layout.quantityLayouts.clear();
  // quantityCount is still 3 at this point; the empty list of entries alone makes the write remove
  // the group.
  writeQuantityLayouts(&t.ws);
  EXPECT_FALSE(t.has("LAYMQ.NQUANT"));
}

TEST(QuantityLayouts, TheItemWithFewestUpsForWhatRemainsSetsTheRun) {
  LayoutFixture t;
  const int a = t.addOneUp();
  t.addItem(a, 4, 1000);
  t.addItem(t.addOneUp(), 2, 1000);
  t.add(LayoutFixture::centre(2, {}));
  // The entry comes in with a run of 100, which the search must replace both in the layout and in
  // the entry itself.
  t.layout.quantityLayouts.push_back(newQuantityLayout(&t.ws, 6, 100, 0.0f, 0.0f));
  // The quantity is passed counting from 1, while currentLayout below is the index from 0.
  selectQuantityLayout(&t.ws, false, 1);
  // Ratios 4 / 1000 and 2 / 1000: the second item binds; 1000 pieces of 2
  // ups take 500 sheets.
  EXPECT_EQ(t.layout.run, 500);
  EXPECT_EQ(t.layout.quantityLayouts[0].run, 500);
  EXPECT_FLOAT_EQ(t.layout.orderItems[1].made, 1000.0f);
  // The item that does not bind is overproduced: 4 ups x 500 sheets = 2000 for an order of 1000.
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 2000.0f);
  EXPECT_EQ(t.layout.currentLayout, 0);
}

TEST(QuantityLayouts, NothingRemainingLeavesTheRun) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 4, 1000);
  t.layout.orderItems[0].previous = 1000;  // nothing remains
  t.add(LayoutFixture::centre(2, {}));
  // With 1000 ordered and 1000 made before, the 250 given here is the run that selecting leaves in
  // the layout.
  t.layout.quantityLayouts.push_back(newQuantityLayout(&t.ws, 4, 250, 0.0f, 0.0f));
  selectQuantityLayout(&t.ws, false, 1);
  EXPECT_EQ(t.layout.run, 250);
}

TEST(QuantityLayouts, TheCurrentQuantityIsSelectedWhenAnotherOnesFiguresAreHeld) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 0);
  t.add(LayoutFixture::centre(2, {}));
  t.set("LAYMQ.NQUANT", 2);
  t.set("LAYMQ.ILAY", 1);
  oneQuantity(t, 1, 2, 300, 500);
  oneQuantity(t, 2, 3, 400, 1200);
  ASSERT_EQ(readQuantityLayouts(&t.ws), 1);
  EXPECT_EQ(t.layout.run, 300);
  // The read left quantity 1 current with its run of 300. Switching must bring in the other
  // quantity's figures as well as its number: run 400 and 3 ups x 400 = 1200 made.
  setCurrentQuantityLayout(&t.ws, 2);
  EXPECT_EQ(t.layout.heldQuantity, 2);
  EXPECT_EQ(t.layout.run, 400);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 1200.0f);
  // Takes no quantity number: it clears the valid flag of the current one, now quantity 2 at index
  // 1.
  invalidateCurrentQuantityLayout(&t.ws);
  EXPECT_EQ(t.layout.quantityLayouts[1].valid, 0);
}

}  // namespace quantity_layouts_test
}  // namespace
}  // namespace engine
