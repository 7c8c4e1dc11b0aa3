// The layout parameters: matching the record's one-ups and order items to
// their "LAYP." entries, the order settings, quantities and inks, the sheet
// limits with the nesting sheet, and writing the entries back.
#include "engine/layouts/layout_parameters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layouts/layout_record_provider.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/layouts/layout_fixture.h"

namespace engine {
namespace {
namespace layout_parameters_test {

using testing::LayoutFixture;

// An order entry c naming a file and a copy id.
void orderEntry(LayoutFixture& t, int c, const std::string& file, float id) {
  // setText and set create the groups LAYP., LAYP.ORD. and LAYP.ORD.I<c>. on the way, so an entry
  // can be written in any order and without its neighbours.
  const std::string prefix = "LAYP.ORD.I" + std::to_string(c) + ".";
  t.setText(prefix + "FN$", file);
  t.set(prefix + "ID", id);
}

// Both result vectors run parallel to the record's one-ups and order items. They hold the
// zero-based index of the matching entry, or -1, although the entries themselves count from 1.
TEST(LayoutParameters, OrderEntriesMatchByFileNameAndCopyId) {
  LayoutFixture t;
  const int a = t.addOneUp();
  for (int i = 0; i < 3; ++i) t.addItem(a, 1);  // copy ids 1, 2, 3 of D1.XRQ
  const int b = t.addOneUp();
  // addItem returns a reference into the orderItems vector, so the id is changed at once, before
  // another item can move the storage.
  t.addItem(b, 1).copyId = 0;  // D2.XRQ without item types
  t.set("LAYP.N1UPS", 2);
  t.setText("LAYP.AROT.FN1$", "D2.XRQ");
  t.setText("LAYP.AROT.FN2$", "d1.xrq");  // one-up names match exactly
  t.set("LAYP.NITEMS", 4);
  orderEntry(t, 1, "d1.xrq", 0);  // copy id 0 or 1 only, the case ignored
  orderEntry(t, 2, "D1.XRQ", 3);
  orderEntry(t, 3, "D2.XRQ", 0);
  orderEntry(t, 4, "D1.XRQ", 3);  // the later entry of the same name and id wins
  std::vector<int> oneUps;
  std::vector<int> items;
  EXPECT_EQ(matchLayoutParameterItems(&t.ws, oneUps, items), 1) << "copy id 2 has no entry";
  // D1.XRQ is stored as "d1.xrq" and so finds nothing. D2.XRQ is found in FN1$, which is index 0.
  EXPECT_EQ(oneUps, (std::vector<int>{-1, 0}));
  // Copy id 1 takes entry 1 (index 0), id 3 takes entry 4 (index 3) over entry 2, and the D2.XRQ
  // item takes entry 3 (index 2).
  EXPECT_EQ(items, (std::vector<int>{0, -1, 3, 2}));

  // Entry 2 now serves copy id 2 and entry 4 is left alone for id 3, so each item has an entry.
  // The result is 0 although FN2$ still matches no one-up: an unmatched one-up alone does not
  // count as a mismatch.
  orderEntry(t, 2, "D1.XRQ", 2);
  EXPECT_EQ(matchLayoutParameterItems(&t.ws, oneUps, items), 0);
  EXPECT_EQ(items, (std::vector<int>{0, 1, 3, 2}));
  // The entries stay as they were, so only the count of 5 against four items can cause the
  // mismatch.
  t.set("LAYP.NITEMS", 5);
  EXPECT_EQ(matchLayoutParameterItems(&t.ws, oneUps, items), 1) << "the counts differ";
}

// The two vectors passed in have the form that matchLayoutParameterItems produces: for each one-up
// or item its zero-based entry index, or -1 for none.
TEST(LayoutParameters, OrderSettingsGiveTargetsOverrunsAndPartnerEntries) {
  LayoutFixture t;
  const int a = t.addOneUp();
  for (int i = 0; i < 4; ++i) t.addItem(a, 1);
  // The four defaults all differ, so a value expected below shows which default it came from.
  t.layout.defaultOverrun = 3.0f;
  t.layout.defaultMaxOverrun = 8.0f;
  t.layout.defaultBleedX = 1.5f;
  t.layout.defaultBleedY = 2.5f;
  // Items 0..2 have the entries 1..3; item 3 has none.
  t.set("LAYP.ORD.I1.ORD", 1000);
  // The overrun is a percentage on the order: 1000 plus 10 percent gives the target 1100. The
  // maximum of 5 is below it and is raised to 10.
  t.set("LAYP.ORD.I1.OVPC", 10);
  t.set("LAYP.ORD.I1.MAXOV", 5);
  t.set("LAYP.ORD.I1.PREV", 40);
  t.set("LAYP.ORD.I2.ORD", 500);
  t.set("LAYP.ORD.I2.ON", 0);
  t.set("LAYP.ORD.I3.ORD", 200);
  // A fraction still counts as on; cutting it to an integer first would turn the item off.
  t.set("LAYP.ORD.I3.ON", 0.5f);
  t.set("LAYP.ORD.I3.MAXOV", 20);
  // The number after A, BX and BY is the partner's entry number, so A2 on entry 1 ends up in
  // allowed[1] of the first item.
  t.set("LAYP.AP.I1.A2", 0);
  t.set("LAYP.AP.I1.A3", 1);
  t.set("LAYP.BLD.I1.BX2", 4);
  t.set("LAYP.BLD.I1.BY3", 6);
  t.set("LAYP.AROT.D2", 0);
  t.layout.oneUps[0].autoRotate = 0;
  readLayoutOrderSettings(&t.ws, {-1}, {0, 1, 2, -1});
  EXPECT_EQ(t.layout.oneUps[0].autoRotate, 1) << "a one-up without an entry may turn";
  // Index 1 selects the entry D2, whose 0 forbids turning.
  readLayoutOrderSettings(&t.ws, {1}, {0, 1, 2, -1});
  EXPECT_EQ(t.layout.oneUps[0].autoRotate, 0);

  const OrderItem& first = t.layout.orderItems[0];
  EXPECT_EQ(first.on, 1);
  EXPECT_EQ(first.previous, 40);
  EXPECT_NEAR(first.target, 1100.0f, testkit::kChainedTolerance);
  EXPECT_FLOAT_EQ(first.maxOverrun, 10.0f) << "never below the overrun";
  EXPECT_EQ(t.layout.orderItems[1].on, 0);
  EXPECT_EQ(t.layout.orderItems[1].target, 0.0f) << "an item that is off has no target";
  EXPECT_EQ(t.layout.orderItems[2].on, 1);
  // The entry has no OVPC, and the target stays at the bare order. The default overrun of 3
  // percent would have given 206, so it applies only to an item without an entry.
  EXPECT_FLOAT_EQ(t.layout.orderItems[2].target, 200.0f);
  EXPECT_FLOAT_EQ(t.layout.orderItems[2].maxOverrun, 20.0f);
  const OrderItem& plain = t.layout.orderItems[3];
  EXPECT_FLOAT_EQ(plain.overrun, 3.0f);
  EXPECT_FLOAT_EQ(plain.maxOverrun, 8.0f);

  EXPECT_EQ(first.allowed[0], 1) << "missing: allowed";
  EXPECT_EQ(first.allowed[1], 0);
  EXPECT_EQ(first.allowed[2], 1);
  EXPECT_FLOAT_EQ(first.bleedX[1], 4.0f);
  // Each axis falls back on its own: partner 3 has BY3 but no BX3, so its x bleed is the default
  // and its y bleed is 6.
  EXPECT_FLOAT_EQ(first.bleedX[2], 1.5f);
  EXPECT_FLOAT_EQ(first.bleedY[2], 6.0f);
  EXPECT_FLOAT_EQ(first.bleedY[1], 2.5f);
  // Toward an item without an entry the defaults hold.
  EXPECT_EQ(first.allowed[3], 1);
  EXPECT_FLOAT_EQ(first.bleedX[3], 1.5f);
}

TEST(LayoutParameters, QuantitiesAndInks) {
  // A fresh fixture for each value keeps the count of one pass from showing up in the next.
  for (float n : {0.0f, -2.0f}) {
    LayoutFixture t;
    t.set("LAYP.NQUANT", n);
    readLayoutQuantitiesAndInks(&t.ws);
    EXPECT_EQ(t.layout.quantityCount, 1) << n;
  }
  LayoutFixture t;
  t.layout.upCountOption = 7;
  t.layout.defaultInkWeight = 2.0f;
  t.set("LAYP.NQUANT", 3);
  t.set("LAYP.OPTMAX", 1);
  t.set("LAYP.INK.NINKS", 12);
  t.setText("LAYP.INK.I1.NAME$", std::string(60, 'C'));
  t.set("LAYP.INK.I1.COST", 4);
  t.set("LAYP.INK.I1.COVER", 50);
  t.set("LAYP.INK.I2.INKWTP", 3);
  readLayoutQuantitiesAndInks(&t.ws);
  EXPECT_EQ(t.layout.quantityCount, 3);
  EXPECT_EQ(t.layout.upCountOption, 7) << "kept while its variable is missing";
  EXPECT_EQ(t.layout.optimiseMaxOverrun, 1);
  EXPECT_EQ(t.layout.inkCount, 10) << "the table has ten slots";
  // The name of 60 characters is cut to 51.
  EXPECT_EQ(t.layout.inks[0].name, std::string(51, 'C'));
  EXPECT_FLOAT_EQ(t.layout.inks[0].cost, 4.0f);
  EXPECT_FLOAT_EQ(t.layout.inks[0].coverage, 50.0f);
  EXPECT_FLOAT_EQ(t.layout.inks[0].weight, 2.0f) << "the default ink weight";
  EXPECT_FLOAT_EQ(t.layout.inks[1].weight, 3.0f);
}

TEST(LayoutParameters, TheSheetLimitsMakeTheNestingSheet) {
  LayoutFixture t;
  // Values left from an earlier read must not survive when the sheet limits are missing, so both
  // fields start out nonzero.
  t.layout.run = 77;
  t.layout.maxHeight = 5.0f;
  EXPECT_EQ(readLayoutSheetParameters(&t.ws), 0);
  EXPECT_EQ(t.layout.run, 0);
  EXPECT_EQ(t.layout.maxHeight, 0.0f);

  t.set("LAYP.SHT.MAXW", 1000);
  t.set("LAY.RUN", 300);
  EXPECT_EQ(readLayoutSheetParameters(&t.ws), 0) << "no maximum height";
  // With only one of the two limits set, the run stays 0 even though LAY.RUN holds 300.
  EXPECT_EQ(t.layout.run, 0);

  t.set("LAYP.SHT.MAXH", 700);
  t.set("LAY.SHT1.LEFT", 10);
  t.set("LAY.SHT1.RIGHT", 20);
  t.set("LAY.SHT1.TOP", 30);
  t.set("LAY.SHT1.BOTTOM", 40);
  t.set("LAYP.ALIGN", 2);
  t.set("LAYP.DIE.CMM", 2);
  t.set("LAYP.DIE.CSQM", 10);
  t.setText("LAYP.DIE.EXP$", "3+4");
  EXPECT_EQ(readLayoutSheetParameters(&t.ws), 0) << "no board rate";
  // With both limits present the run and the die expression are read, even though the result is
  // still 0; only the nesting sheet waits for the board rate.
  EXPECT_EQ(t.layout.run, 300);
  EXPECT_EQ(t.layout.dieCostExpression.text, "3+4");
  EXPECT_EQ(t.layout.dieExpressionRead, 1);
  EXPECT_EQ(t.layout.nestingSheet.area, 0.0f) << "no nesting sheet yet";

  t.set("LAYP.BRDC", 500);
  EXPECT_EQ(readLayoutSheetParameters(&t.ws), 1);
  // This refers to the record's own sheet, so the checks after the second read see the new values
  // through it.
  const NestingSheet& s = t.layout.nestingSheet;
  // Alignment 2 lays the sheet's length along the maximum height; alignment 1 further down lays it
  // along the maximum width and gives direction 1.
  EXPECT_EQ(s.direction, 3);
  EXPECT_EQ(s.aligned, 0);
  EXPECT_FLOAT_EQ(s.length, 700.0f);
  EXPECT_FLOAT_EQ(s.width, 1000.0f);
  EXPECT_FLOAT_EQ(s.usableLength, 630.0f);  // 700 - 30 - 40
  EXPECT_FLOAT_EQ(s.usableWidth, 970.0f);   // 1000 - 10 - 20
  EXPECT_FLOAT_EQ(s.area, 700000.0f);
  EXPECT_FLOAT_EQ(t.layout.boardCostRate, 500.0f);

  // Along the width, with the extra width and the margins in inches.
  t.ws.unitFactor = 25.4f;
  t.set("LAYP.ALIGN", 1);
  t.set("LAYP.SHT.ORUNW", 50);
  t.set("LAYP.SHT.IUSEW", 1);
  t.set("LAYP.SHT.ORUNH", 80);  // not used
  t.set("LAYP.SHT.MINW", 300);
  t.set("LAYP.SHT.MINH", 200);
  EXPECT_EQ(readLayoutSheetParameters(&t.ws), 1);
  EXPECT_EQ(s.direction, 1);
  EXPECT_EQ(s.aligned, 1);
  // The extra width is added to the limit as it stands, 1000 + 50; the unit factor scales the
  // margins only.
  EXPECT_FLOAT_EQ(s.length, 1050.0f);
  EXPECT_FLOAT_EQ(s.width, 700.0f);
  // The left margin starts the length here, 10 x 25.4, and the bottom margin starts the width, 40
  // x 25.4.
  EXPECT_FLOAT_EQ(s.lengthStartMargin, 254.0f);
  EXPECT_FLOAT_EQ(s.widthStartMargin, 1016.0f);
  EXPECT_FLOAT_EQ(s.usableLength, 1050.0f - 30.0f * 25.4f);
  EXPECT_FLOAT_EQ(s.minimumLength, 300.0f);
  EXPECT_FLOAT_EQ(s.minimumWidth, 200.0f);
}

TEST(LayoutParameters, SavingWritesTheEntriesAndASecondLoadMatchesThem) {
  LayoutFixture t;
  const int a = t.addOneUp();
  t.addItem(a, 2);
  t.addItem(a, 1);
  t.layout.built = 1;
  t.layout.run = 250;
  t.layout.inkCount = 1;
  t.layout.inks[0] = InkEntry{"Cyan", 4.0f, 50.0f, 2.0f};
  t.layout.orderItems[0].ordered = 900;
  t.layout.orderItems[0].allowed.assign(kItemSlots, 1);
  // Slot 1 is the second item, so this comes out as A2 below, and bleedX[1] likewise as BX2.
  t.layout.orderItems[0].allowed[1] = 0;
  t.layout.orderItems[0].bleedX.assign(kItemSlots, 0.0f);
  t.layout.orderItems[0].bleedX[1] = 3.0f;
  // Entries of an earlier, larger layout go.
  t.set("LAYP.ORD.I5.ORD", 1);
  t.set("LAYP.SHT.MAXW", 1000);
  saveLayoutParameters(&t.ws);
  EXPECT_EQ(t.layout.built, 0);
  EXPECT_FALSE(t.has("LAYP.ORD.I5.ORD"));
  EXPECT_EQ(t.number("LAYP.SHT.MAXW"), 1000.0f) << "the sheet variables stay";
  EXPECT_EQ(t.number("LAYP.N1UPS"), 1.0f);
  EXPECT_EQ(t.number("LAYP.NITEMS"), 2.0f);
  EXPECT_EQ(t.number("LAY.RUN"), 250.0f);
  EXPECT_EQ(t.number("LAYP.NQUANT"), 1.0f);
  EXPECT_EQ(t.number("CCEN.NCEN"), 0.0f);
  EXPECT_EQ(t.text("LAYP.AROT.FN1$"), "D1.XRQ");
  EXPECT_EQ(t.number("LAYP.AROT.D1"), 1.0f);
  EXPECT_EQ(t.text("LAYP.ORD.I2.FN$"), "D1.XRQ");
  EXPECT_EQ(t.number("LAYP.ORD.I2.ID"), 2.0f);
  EXPECT_EQ(t.number("LAYP.ORD.I1.ORD"), 900.0f);
  EXPECT_EQ(t.number("LAYP.ORD.I1.ON"), 1.0f);
  EXPECT_EQ(t.number("LAYP.AP.I1.A2"), 0.0f);
  EXPECT_EQ(t.number("LAYP.AP.I1.A1"), 1.0f);
  EXPECT_EQ(t.number("LAYP.BLD.I1.BX2"), 3.0f);
  // number() answers -999 for a missing variable, so a 0 shows that the entry was really written.
  EXPECT_EQ(t.number("LAYP.BLD.I2.BY1"), 0.0f);
  EXPECT_EQ(t.text("LAYP.INK.I1.NAME$"), "Cyan");
  EXPECT_EQ(t.number("LAYP.INK.I1.COVER"), 50.0f);
  EXPECT_EQ(t.number("LAYP.INK.NINKS"), 1.0f);

  // Loading again matches every item and writes nothing: a variable put
  // into a rewritten group survives.
  t.set("LAYP.ORD.I9.ORD", 5);
  EXPECT_EQ(loadLayoutRecord(&t.ws, 1, 0, 0, 0, 0, 0, 0, 0, 0), 1);
  // Saving clears the LAYP.ORD. group, as I5 showed above, so a surviving I9 proves that this load
  // did not save.
  EXPECT_TRUE(t.has("LAYP.ORD.I9.ORD"));
  EXPECT_EQ(t.layout.orderItems[0].ordered, 900);
  EXPECT_EQ(t.layout.orderItems[0].allowed[1], 0);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].bleedX[1], 3.0f);
  EXPECT_EQ(t.layout.inks[0].name, "Cyan");
  EXPECT_EQ(t.layout.run, 250);
}

TEST(LayoutParameters, ALoadThatDoesNotMatchWritesTheVariablesAgain) {
  LayoutFixture t;
  t.addItem(t.addOneUp(), 1);
  // Three entries are announced for one order item, which makes the match fail and the load write
  // the variables anew.
  t.set("LAYP.NITEMS", 3);
  t.set("LAYP.ORD.I3.ORD", 5);
  // The centres are remembered, so the load succeeds without "CCEN.".
  t.layout.remembered.push_back(LayoutFixture::centre(1, {}, "Cut"));
  // The arguments 10 and 5 are the default overrun and its maximum, 2 is the x bleed and 4 the
  // colour count. The item has no entry of its own and so takes these defaults.
  EXPECT_EQ(loadLayoutRecord(&t.ws, 1, 0, 0, 10, 5, 2, 3, 0, 4), 1);
  EXPECT_FLOAT_EQ(t.layout.defaultMaxOverrun, 10.0f) << "the larger of the two";
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].overrun, 10.0f);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].bleedX[0], 2.0f);
  EXPECT_EQ(t.layout.colourCount, 4);
  EXPECT_EQ(t.number("LAYP.NITEMS"), 1.0f);
  EXPECT_FALSE(t.has("LAYP.ORD.I3.ORD"));
  // The rewrite covers the cost centres too: the remembered centre becomes the first entry.
  EXPECT_EQ(t.text("CCEN.C1.NAME$"), "Cut");
  EXPECT_EQ(t.number("LAYP.NCOLOR"), 4.0f);
}

}  // namespace layout_parameters_test
}  // namespace
}  // namespace engine
