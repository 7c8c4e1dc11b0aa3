// The layout record provider: one-ups and order items built from the
// designs chained behind a layout, the figures counted on its main layer,
// the made quantities of a run, and when the record counts as loaded.
#include "engine/layouts/layout_record_provider.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/geometry/line_items.h"
#include "engine/layouts/costing_tables.h"
#include "engine/layouts/layout_entries.h"
#include "engine/layouts/layout_parameters.h"
#include "engine/layouts/layout_record.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/layouts/layout_fixture.h"

namespace engine {
namespace {
namespace layout_record_provider_test {

using testing::LayoutFixture;

// A 40 x 25 rectangle of cutting lines: outline area 1000, rule length 130.
void drawBlank(EngineContext* design) {
  // The modulo joins the last corner back to the first, so the four lines close into a loop. An
  // open outline would not give the area and length the tests below expect.
  const Point2D corners[] = {{0, 0}, {40, 0}, {40, 25}, {0, 25}};
  for (int i = 0; i < 4; ++i) {
    LineItem* line = makeLine(corners[i], corners[(i + 1) % 4]);
    line->typeCode = 1;
    line->number = static_cast<int16_t>(100 * (i + 1));
    ItemTreeNode* node = nullptr;
    insertItemInSection(design, line, design->root, &node);
  }
}

// Writes the item types into the design's own variables, not the layout's. Groups are numbered
// from 1, and NITEMS is written last because k has only then reached the number of types: three
// pairs give TYPES.I1 to TYPES.I3 and NITEMS 3.
void itemTypes(EngineContext* design, std::initializer_list<std::pair<int, const char*>> types) {
  int k = 0;
  for (const auto& [id, name] : types) {
    ++k;
    const std::string prefix = "TYPES.I" + std::to_string(k) + ".";
    LayoutFixture::setIn(design, prefix + "ID", static_cast<float>(id));
    (void)setStringVariable(&design->variables.store, engine::engineStatus().statusCode, prefix + "NAME$",
                            name);
  }
  LayoutFixture::setIn(design, "TYPES.NITEMS", static_cast<float>(k));
}

// Sets the sheet parameters without which provideLayoutRecord answers 0 even when a design is
// chained.
void sheetParameters(LayoutFixture& t) {
  for (const char* name : {"LAYP.SHT.MAXW", "LAYP.SHT.MAXH", "LAYP.DIE.CMM", "LAYP.DIE.CSQM", "LAYP.BRDC"})
    t.set(name, 1000);
}

TEST(LayoutRecordProvider, OrderItemsComeFromTheItemTypesOfEachDesignInChainOrder) {
  LayoutFixture t;
  // The layout's own SIDE and GRAIN are the reference for each design: the carton's -1 and 2
  // differ from 1 and 1 and raise both flags, while the box's equal values leave them at 0.
  t.set("SIDE", 1);
  t.set("GRAIN", 1);
  EngineContext* carton = t.addDesign("CARTON.XRQ");
  itemTypes(carton, {{11, "Lid"}, {12, "Base"}, {13, "Tray"}});
  LayoutFixture::setIn(carton, "SIDE", -1);
  LayoutFixture::setIn(carton, "GRAIN", 2);
  EngineContext* note = t.addDesign("NOTE.XRQ");
  // The mode keeps this design out of the build: three designs are chained but only two one-ups
  // result, and the box takes index 1, not 2.
  note->mode = kNoteWorkspaceMode;
  // This design has no item types, so it yields a single item with copy id 0, named after the file
  // without its extension.
  EngineContext* box = t.addDesign("box.mfg");
  drawBlank(box);
  LayoutFixture::setIn(box, "SIDE", 1);
  LayoutFixture::setIn(box, "GRAIN", 1);
  t.layout.defaultOverrun = 4.0f;
  t.layout.defaultMaxOverrun = 6.0f;

  EXPECT_EQ(buildLayoutItems(&t.ws), 1);
  ASSERT_EQ(t.layout.oneUps.size(), 2u);
  // Three items from the carton's types plus the one that stands for the whole box.
  ASSERT_EQ(t.layout.orderItems.size(), 4u);
  EXPECT_EQ(t.layout.built, 1);
  const OneUpRecord& first = t.layout.oneUps[0];
  EXPECT_EQ(first.design, carton);
  EXPECT_EQ(first.otherSide, 1);
  EXPECT_EQ(first.otherGrain, 1);
  EXPECT_EQ(first.outlineArea, 0.0f) << "no outline";
  const OneUpRecord& second = t.layout.oneUps[1];
  EXPECT_EQ(second.otherSide, 0);
  EXPECT_EQ(second.otherGrain, 0);
  EXPECT_NEAR(second.outlineArea, 1000.0f, 0.01f);
  EXPECT_NEAR(second.ruleLength, 130.0f, 0.01f);
  // The status is shared by the whole engine, so variables the box lacks, such as its item types,
  // must not leave a code behind for later calls.
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  const OrderItem& tray = t.layout.orderItems[2];
  EXPECT_EQ(tray.copyId, 13);
  EXPECT_EQ(tray.name, "Tray");
  EXPECT_EQ(tray.oneUp, 0);
  const OrderItem& plain = t.layout.orderItems[3];
  EXPECT_EQ(plain.copyId, 0);
  EXPECT_EQ(plain.name, "box");
  EXPECT_EQ(plain.oneUp, 1);
  EXPECT_EQ(plain.on, 1);
  EXPECT_FLOAT_EQ(plain.overrun, 4.0f);
  EXPECT_FLOAT_EQ(plain.maxOverrun, 6.0f);
  // Each one-up's items form one type.
  ASSERT_EQ(t.layout.itemTypes.size(), 2u);
  EXPECT_EQ(t.layout.orderItems[1].itemType, 0);
  EXPECT_EQ(plain.itemType, 1);
  // Type names count from 0 like the index, so type 1 is "item1".
  EXPECT_EQ(t.layout.itemTypes[1].name, "item1");

  // Ups by item type on the main layer: Lid once, Tray twice, the box three
  // times in any class.
  t.place(carton, 11);
  // The second argument is matched against an item's copy id, here 13 for Tray.
  t.place(carton, 13);
  t.place(carton, 13);
  for (int16_t c : {0, 1, 7}) t.place(box, c);
  // Base (id 12) is never placed and stays at 0. The box's copy id 0 accepts the classes 0, 1 and
  // 7 alike, which makes 3.
  const int ups[] = {1, 0, 2, 3};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(itemUps(&t.ws, k), ups[k]) << k;
  EXPECT_EQ(itemUps(&t.ws, 4), 0) << "past the chain";
  // The used area counts every entry of a design; the box covers 3000.
  EXPECT_NEAR(layoutUsedArea(&t.ws), 3000.0f, 0.05f);
  // The carton has no outline, so its three placements add no area: the box holds 3000 of 3000,
  // and Lid has a share of 0 although it is placed once.
  EXPECT_NEAR(itemAreaShare(&t.ws, 3), 1.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(itemAreaShare(&t.ws, 0), 0.0f);
}

TEST(LayoutRecordProvider, SixCopiesOfOneDesignCoverSixTimesItsOutline) {
  LayoutFixture t;
  EngineContext* design = t.addDesign("BLANK.XRQ");
  drawBlank(design);
  for (int i = 0; i < 6; ++i) t.place(design, 0, 50.0f * static_cast<float>(i));
  ASSERT_EQ(buildLayoutItems(&t.ws), 1);
  EXPECT_NEAR(layoutUsedArea(&t.ws), 6000.0f, 0.1f);
  EXPECT_EQ(itemUps(&t.ws, 0), 6);
  // The rule length of ":L1" runs through the placed designs: 6 x 130.
  EXPECT_NEAR(layoutCutLength(&t.ws), 780.0f, 0.05f);
  // Each item is made run times ups: 100 x 6 = 600. The one-up's total is the sum over its items,
  // here just this one.
  setMadeQuantitiesForRun(&t.ws, 100.0f);
  EXPECT_FLOAT_EQ(t.layout.orderItems[0].made, 600.0f);
  EXPECT_EQ(t.layout.oneUps[0].madeTotal, 600);
}

TEST(LayoutRecordProvider, TheItemOfLargestSurplusLeadsItsOneUp) {
  LayoutFixture t;
  const int a = t.addOneUp();
  // Run 10 with one up each: made 10, surpluses 5, 9, 9.
  t.addItem(a, 1, 5);
  t.addItem(a, 1, 1);
  t.addItem(a, 1, 1);
  const int b = t.addOneUp();
  t.addItem(b, 1, 20);
  setMadeQuantitiesForRun(&t.ws, 10.0f);
  // Surplus is made minus ordered. Items 1 and 2 tie at 9 and the earlier one leads; item 3 leads
  // its own one-up even with 10 - 20 = -10, because it has no rival there.
  const uint8_t leading[] = {0, 1, 0, 1};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(t.layout.orderItems[static_cast<size_t>(i)].leading, leading[i]) << i;
  EXPECT_EQ(t.layout.oneUps[0].madeTotal, 30);
  EXPECT_FLOAT_EQ(t.layout.orderItems[3].madeCopy, 10.0f);
}

TEST(LayoutRecordProvider, TooManyDesignsStopTheBuild) {
  LayoutFixture t;
  sheetParameters(t);
  for (int i = 0; i < 33; ++i) t.addDesign("D" + std::to_string(i) + ".XRQ");
  // Result 3 means the build was refused. ensureLayoutRecordLoaded turns it into 0, and built
  // stays 0 so that no partial record passes for a loaded one.
  EXPECT_EQ(provideLayoutRecord(&t.ws), 3);
  EXPECT_EQ(ensureLayoutRecordLoaded(&t.ws), 0);
  EXPECT_EQ(t.layout.built, 0);
}

TEST(LayoutRecordProvider, TheResultTellsWhatIsThereToLoad) {
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  // Asking for the record does not create it; provideLayoutRecord does, even when it answers 0.
  EXPECT_EQ(layoutRecordOf(owned.get()), nullptr);
  EXPECT_EQ(provideLayoutRecord(owned.get()), 0) << "no sheet parameters";
  ASSERT_NE(layoutRecordOf(owned.get()), nullptr) << "made on demand";
  EXPECT_EQ(layoutRecordOf(owned.get())->keptQuantity, -1);

  LayoutFixture t;
  t.addDesign("A.XRQ");
  EXPECT_EQ(provideLayoutRecord(&t.ws), 0);
  sheetParameters(t);
  EXPECT_EQ(provideLayoutRecord(&t.ws), 1);
  t.layout.remembered.push_back(LayoutFixture::centre(1, {}, "Cut"));
  EXPECT_EQ(provideLayoutRecord(&t.ws), 2) << "built, with remembered centres";
  // Clearing built forces a new build. One sheet parameter is missing as well, yet the result is 2
  // and not the 0 seen before anything was built or remembered.
  t.layout.built = 0;
  t.set("LAYP.SHT.MAXW", 0);
  (void)deleteVariable(t.store(), engine::engineStatus().statusCode, "LAYP.SHT.MAXW");
  EXPECT_EQ(provideLayoutRecord(&t.ws), 2) << "the items are built again";

  // Loading keeps the items: the first load writes the entries, the second
  // finds them.
  LayoutFixture u;
  u.addDesign("A.XRQ");
  sheetParameters(u);
  u.set("CCEN.NCEN", 1);
  u.set("CCEN.C1.TYPE", 2);
  u.setText("CCEN.C1.NAME$", "Press");
  EXPECT_EQ(ensureLayoutRecordLoaded(&u.ws), 1);
  EXPECT_EQ(u.number("LAYP.NITEMS"), 1.0f);
  EXPECT_EQ(u.text("LAYP.ORD.I1.FN$"), "A.XRQ");
  // Both loads return 1, so the return value does not tell them apart: after the first, which
  // saves the entries, built is 0, and only the second leaves it at 1.
  EXPECT_EQ(u.layout.built, 0) << "saved";
  EXPECT_EQ(ensureLayoutRecordLoaded(&u.ws), 1);
  EXPECT_EQ(u.layout.built, 1);
  ASSERT_EQ(u.layout.centres.size(), 1u);
  EXPECT_EQ(u.layout.centres[0].name, "Press");
}

TEST(LayoutRecordProvider, GuttersSwitchedOffClearTheDefaultBleed) {
  LayoutFixture t;
  t.layout.defaultBleedX = 3.0f;
  readLayoutBleedSwitches(&t.ws);
  // Neither switch has been set yet, so these are the defaults: bleeds off, gutters on.
  EXPECT_EQ(t.layout.useBleeds, 0);
  EXPECT_EQ(t.layout.useGutters, 1);
  EXPECT_FLOAT_EQ(t.layout.defaultBleedX, 3.0f);
  t.set("LAY.USEBLD", 1);
  t.set("LAY.USEGUT", 0);
  readLayoutBleedSwitches(&t.ws);
  EXPECT_EQ(t.layout.useBleeds, 1);
  EXPECT_EQ(t.layout.useGutters, 0);
  // The gutter switch alone decides this: the bleed is cleared although bleeds have just been
  // switched on.
  EXPECT_EQ(t.layout.defaultBleedX, 0.0f);
}

TEST(LayoutRecordProvider, TheMainLayerCountsThePlacedDesigns) {
  LayoutFixture t;
  EngineContext* design = t.addDesign("A.XRQ");
  t.place(design, 0);
  t.place(design, 2);
  // A section whose item 2.00 places the design counts only in a canvas
  // with parts.
  ItemTreeNode* node = nullptr;
  // Item numbers are in hundredths: 5000 is item 50.00, and the 200 below it is the 2.00 that has
  // to place the design.
  insertItemInSection(&t.ws, newNamedSectionItem("P", 5000), t.mainLayer, &node);
  ItemTreeNode* group = findSectionNode(t.mainLayer, 5000);
  insertItemInSection(&t.ws, newNamedSectionItem("Q", 200), group, &node);
  testing::makeExternal(findSectionNode(group, 200), design, testing::shift(0.0f, 0.0f));
  EXPECT_EQ(countLayoutEntries(&t.ws), 2);
  // Class 0 matches both placements, whereas class 2 matches just the second.
  EXPECT_EQ(countLayerItemsByFile(&t.ws, "a.xrq", 0), 2) << "the name in any case";
  EXPECT_EQ(countLayerItemsByFile(&t.ws, "a.xrq", 2), 1);
  EXPECT_EQ(countLayerItemsByFile(&t.ws, "B.XRQ", 0), 0);
  // A part count above 0 makes the workspace a canvas with parts, so the nested placement now
  // counts too: 2 + 1 = 3.
  t.ws.partCount = 1;
  EXPECT_EQ(countLayoutEntries(&t.ws), 3);
  WorkspacePtr bare = makeWorkspace(engine::engineServices());
  EXPECT_EQ(countLayoutEntries(bare.get()), 0);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace layout_record_provider_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Outside a formula the n-th costing row whose design the main layer
// places with the row's item type.
TEST(LayoutRecordProvider, PresentItemRowsCountOnlyPlacedDesigns) {
  testing::LayoutFixture t;
  const int first = t.addOneUp(), second = t.addOneUp();
  t.addItem(first, 0).name = "Lid";   // not placed
  t.addItem(second, 2).name = "Lid";  // placed twice, as item type 1
  testing::LayoutFixture::setIn(t.layout.oneUps[1].design, "TYPES.I1.ID", 1);
  t.groupsIn(&t.layout.oneUps[1].design->variables.store, "TYPES.I1.NAME$");
  (void)setStringVariable(&t.layout.oneUps[1].design->variables.store, engineStatus().statusCode, "TYPES.I1.NAME$",
                          "Lid");
  EngineGlobals& g = engineGlobals();
  g.costingFallbackWorkspace = &t.ws;
  // Row 0 is skipped because its design is not placed, so the first present row is 1.
  EXPECT_EQ(presentItemRow(g, 0), 1);
  EXPECT_EQ(presentItemRow(g, 1), 1) << "the rows run out: n itself";
  // A set costingWorkspace is what marks a running formula; n then comes back unchanged and no row
  // is skipped.
  g.costingWorkspace = &t.ws;
  EXPECT_EQ(presentItemRow(g, 0), 0) << "inside a formula: n itself";
  // The globals outlive this test while the workspace they point to does not, so both are cleared
  // before it goes. With neither set, n is returned as it is.
  g.costingWorkspace = nullptr;
  g.costingFallbackWorkspace = nullptr;
  EXPECT_EQ(presentItemRow(g, 3), 3);
  t.ws.costingTables.reset();
}

}  // namespace
}  // namespace engine
