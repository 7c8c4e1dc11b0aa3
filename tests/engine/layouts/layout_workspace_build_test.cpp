// A canvas layout part turned into a layout workspace: its sheet, one layout
// file per placed part (each a design taken out of the canvas), one entry
// per placement on ":L1", the part's layers as sheet overlays, and the names
// of the layout files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/sheet_upkeep.h"
#include "engine/workspace/design_extraction.h"
#include "engine/workspace_commands/layout_workspace_build.h"
#include "engine/workspace/sheet_layers.h"
#include "engine/sections/section_tree.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace layout_workspace_build_test {

using engine::testing::LayerWorkspace;

// Part 1: a rectangle 0..100 x 0..60 in group U1 of ":S:U:P1", groups U2 and
// U4 too, and a line on the overlay "Die" (":O1", id 7); ":O2" is a layer of
// class 11 with an id. Part 3: a square 200..250 x 0..50. Part 2: a layout
// part in the container ":O3" whose sheet runs 1000..1500 x 200..600 with
// margins 10, placing part 1 three times and part 3 once.
struct Canvas : ::testing::Test {
  void SetUp() override {
    ws().fileTitle = "BOX.XCQ";
    w.setNumber("STDR.NPARTS", 3);
    ws().partCount = 3;
    w.setNumber("STDR.IPART", 1);
    w.setNumber(var(1, "TYPE"), kPartTypeOrdinary);
    w.setNumber(var(3, "TYPE"), kPartTypeOrdinary);
    w.setNumber(var(2, "TYPE"), kPartTypeLayout);
    w.setNumber(var(2, "NSHEET"), 1);
    for (const char* m : {"MARL", "MARR", "MART", "MARB"}) w.setNumber(var(2, m), 10);
    w.setNumber(var(1, "L"), 100);
    w.setNumber("ZNOL", 3);
    w.setNumber("STDR.O1ID", 7);
    w.setNumber("STDR.O2ID", 8);
    w.setText("O1N$", "Die");
    w.setText("O2N$", "Notes");
    w.setText("DBREC.DESC$", "Folding box");

    ItemTreeNode* s = w.addLayer("S", 100);
    w.addLayer("D", 100, 0, s);
    ItemTreeNode* u = w.addLayer("U", 200, 0, w.section(":S"));
    ItemTreeNode* p1 = w.addLayer("P1", 100, 0, u);
    rectangle(w.addLayer("U1", 100, 0, p1), {0, 100, 0, 60});
    rectangle(w.addLayer("U2", 200, 0, w.section(":S:U:P1")), {10, 20, 10, 20});
    rectangle(w.addLayer("U4", 400, 0, w.section(":S:U:P1")), {30, 40, 10, 20});
    rectangle(w.addLayer("U1", 100, 0, w.addLayer("P3", 200, 0, w.section(":S:U"))), {200, 250, 0, 50});
    rectangle(w.addLayer("U1", 100, 0, w.addLayer("P1", 100, 0, w.addLayer("O1", 200, 4))), {0, 100, 0, 5});
    rectangle(w.addLayer("U1", 100, 0, w.addLayer("P1", 100, 0, w.addLayer("O2", 300, 11))), {0, 1, 0, 1});

    ItemTreeNode* container = w.addLayer("O3", 400, kPartsContainerClass);
    ItemTreeNode* p2 = w.addLayer("P2", 100, 0, container);
    rectangle(w.addLayer("EDGE", 100, 0, p2), {1000, 1500, 200, 600});
    w.addLayer("LAYOUT", 200, 0, w.section(":O3:P2"));
    placement("N1P1", 100, 1, 1100, 300);
    placement("N2P1", 200, 1, 1250, 300);
    placement("N3P1", 300, 1, 1100, 450);
    placement("N4P3", 400, 3, 1100, 450);  // the square lands at 1300..1350 x 450..500
  }
  EngineContext& ws() { return w.workspace; }
  static std::string var(int p, const char* member) { return "STDR.P" + std::to_string(p) + "." + member; }
  // Four lines around the box, numbered from 1.00.
  void rectangle(ItemTreeNode* section, BoundingBox b) {
    const Point2D c[] = {{b.xmin, b.ymin}, {b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax}};
    for (int i = 0; i < 4; ++i) {
      LineItem* line = makeLine(c[i], c[(i + 1) % 4]);
      line->number = static_cast<int16_t>(100 * (i + 1));
      line->typeCode = 1;
      w.add(line, section);
    }
    refreshNodePath(section);
  }
  void placement(const char* name, int16_t number, int part, float dx, float dy) {
    ItemTreeNode* layout = w.section(":O3:P2:LAYOUT");
    ItemTreeNode* section = w.addLayer(name, number, 0, layout);
    w.addLayer("R", 200, 0, section);
    ItemTreeNode* reference = findSectionNode(section, 200);
    SectionRef* ref = newSectionRef();
    ref->partNumber = static_cast<int16_t>(part);
    ref->placement = identityTransform();
    ref->placement.ox = dx;
    ref->placement.oy = dy;
    reference->record->ref = ref;
    reference->kind = kExternalNode;
  }
  float number(EngineContext& on, const std::string& name) {
    float v = -999.0f;
    if (getNumberVariable(&on.variables.store, engineStatus().statusCode, name, v) != 1) v = -999.0f;
    engineStatus().statusCode.clear();
    return v;
  }
  std::string text(EngineContext& on, const std::string& name) {
    std::string v;
    (void)getStringVariableStd(&on.variables.store, engineStatus().statusCode, name, v);
    engineStatus().statusCode.clear();
    return v;
  }
  LayerWorkspace w;
  LayerWorkspace target;
};

TEST_F(Canvas, ALayoutPartBecomesALayoutWorkspaceWithItsLayoutFiles) {
  EngineContext& t = target.workspace;
  ASSERT_EQ(buildLayoutFromPart(&ws(), 2, &t), kLayoutBuilt);
  EXPECT_EQ(t.mode, 3);
  EXPECT_FLOAT_EQ(number(t, "LAY.SHT1.SIZEX"), 500.0f);
  EXPECT_FLOAT_EQ(number(t, "LAY.SHT1.SIZEY"), 400.0f);
  EXPECT_FLOAT_EQ(number(t, "LAY.SHT1.LEFT"), 10.0f);
  const ItemTreeNode* usable = target.section(":SHEET:USABLE");
  ASSERT_NE(usable, nullptr);
  EXPECT_NEAR(usable->box.xmin, 10.0f, 0.005f);
  EXPECT_NEAR(usable->box.xmax, 490.0f, 0.005f);
  EXPECT_NEAR(target.section(":SHEET:EDGE")->box.ymax, 400.0f, 0.005f);
  // Two one-ups: part 1 placed three times, part 3 once.
  EXPECT_FLOAT_EQ(number(t, "LAY.N1UPS"), 2.0f);
  EXPECT_FLOAT_EQ(number(t, "LAY.FIL1.NG1"), 3.0f);
  EXPECT_FLOAT_EQ(number(t, "LAY.FIL1.NS1"), 3.0f);
  EXPECT_FLOAT_EQ(number(t, "LAY.FIL2.NG1"), 1.0f);
  EXPECT_EQ(text(t, "LAY.FIL1.NAME$"), "Part1.xrq");
  EXPECT_EQ(text(t, "LAY.FIL1.ONAME$"), "Part1.xrq");
  EXPECT_FLOAT_EQ(number(t, "LAY.FIL2.IPART"), 3.0f);
  EXPECT_EQ(text(t, "LAY.CANV$"), "BOX.XCQ");
  EXPECT_EQ(text(t, "DBREC.DESC$"), "Folding box");
  // The layout files hang in the layout's chain, owned by it.
  ASSERT_NE(t.nextWorkspace, nullptr);
  ASSERT_NE(t.nextWorkspace->nextWorkspace, nullptr);
  EXPECT_EQ(t.nextWorkspace->parentWorkspace, &t);
  EXPECT_EQ(t.nextWorkspace->fileTitle, "Part1.xrq");
  // The entries stand where the placements stand, from the sheet's corner.
  struct Case {
    int16_t number;
    BoundingBox box;
  };
  for (const Case& c : {Case{100, {100, 200, 100, 160}}, Case{200, {250, 350, 100, 160}},
                        Case{300, {100, 200, 250, 310}}, Case{400, {300, 350, 250, 300}}}) {
    ItemTreeNode* entry = findSectionNode(target.section(":L1"), c.number);
    ASSERT_NE(entry, nullptr) << c.number;
    EXPECT_EQ(entry->kind, kExternalNode);
    EXPECT_NEAR(entry->box.xmin, c.box.xmin, 0.005f) << c.number;
    EXPECT_NEAR(entry->box.xmax, c.box.xmax, 0.005f) << c.number;
    EXPECT_NEAR(entry->box.ymin, c.box.ymin, 0.005f) << c.number;
    EXPECT_NEAR(entry->box.ymax, c.box.ymax, 0.005f) << c.number;
  }
  std::string name;
  EXPECT_EQ(getLayoutFileName(&t, 2, name), 1);
  EXPECT_EQ(name, "Part3.xrq");
  EXPECT_EQ(getLayoutFileName(&t, 3, name), 0);
  EXPECT_EQ(findLayoutFile(&t, "PART3.XRQ"), 2);
  EXPECT_EQ(findLayoutFile(&t, "Other.xrq"), 0);
  target.setText("LAY.FIL2.NAME$", "C:\\designs/Part3.xrq");
  EXPECT_EQ(getLayoutFileName(&t, 2, name), 1);
  EXPECT_EQ(name, "Part3.xrq");
  EXPECT_EQ(getLayoutFileName(&ws(), 1, name), -1);  // no layout workspace
}

TEST_F(Canvas, APartWithoutSheetOrLayoutBuildsNothing) {
  EXPECT_EQ(buildLayoutFromPart(&ws(), 1, &target.workspace), kLayoutNotBuilt);
  EXPECT_EQ(target.workspace.nextWorkspace, nullptr);
}

// Part 1 taken out: layer 0 with its groups up to the first gap, the overlay
// with an id, the class-11 layer left out; size and canvas name written.
TEST_F(Canvas, APartTakenOutKeepsItsLayersWithIdsAndItsGroupsUpToAGap) {
  LayerWorkspace design;
  freeItemTree(&design.workspace.root);  // the target starts without a tree
  extractPartWorkspace(&ws(), 1, &design.workspace);
  EXPECT_NE(design.section(":S:U:U1"), nullptr);
  EXPECT_NE(design.section(":S:U:U2"), nullptr);
  EXPECT_EQ(design.section(":S:U:U4"), nullptr);
  engineStatus().statusCode.clear();
  ASSERT_NE(design.section(":O1:U1"), nullptr);
  // The class-11 layer is left out: the design's second layer is the
  // canvas's third, which took an id of its own.
  EXPECT_NE(number(design.workspace, "STDR.O2ID"), 8.0f);
  EXPECT_EQ(design.section(":O2:U1"), nullptr);
  engineStatus().statusCode.clear();
  EXPECT_EQ(text(design.workspace, "O1N$"), "Die");
  EXPECT_FLOAT_EQ(number(design.workspace, "STDR.O1ID"), 7.0f);
  EXPECT_FLOAT_EQ(number(design.workspace, "L"), 100.0f);
  EXPECT_FLOAT_EQ(number(design.workspace, "W"), -999.0f);
  EXPECT_EQ(text(design.workspace, "STDR.CANV$"), "BOX.XCQ");
  EXPECT_FLOAT_EQ(number(design.workspace, "STDR.NPARTS"), -999.0f);
  EXPECT_EQ(text(design.workspace, "DBREC.DESC$"), "");
  EXPECT_EQ(design.workspace.partCount, 0);
}

TEST_F(Canvas, LayersOfAPartBecomeNamedOverlaysOfTheSheet) {
  EngineContext& t = target.workspace;
  t.mode = 3;
  EXPECT_EQ(copyPartLayersToSheet(&t, &ws(), nullptr, 1), 0);
  EXPECT_FLOAT_EQ(number(t, "OLAY.SHT1.N"), 3.0f);
  EXPECT_EQ(text(t, "OLAY.SHT1.O1.NAME$"), "Main Design");
  EXPECT_EQ(text(t, "OLAY.SHT1.O2.NAME$"), "Die");
  EXPECT_FLOAT_EQ(number(t, "OLAY.SHT1.O2.ON"), 1.0f);
  ASSERT_NE(target.section(":L1O2:U1"), nullptr);
  const int first = target.section(":L1O1")->firstNumber / 100;
  const int second = target.section(":L1O2")->firstNumber / 100;
  EXPECT_EQ(text(t, "OLAY.SHT1.O3.NAME$"), "Notes");
  const int third = target.section(":L1O3")->firstNumber / 100;
  EXPECT_EQ(text(t, "STATE.OVSON$"),
            "1,2,3," + std::to_string(first) + "," + std::to_string(second) + "," + std::to_string(third));
  // A second layer named Die becomes "Die (2)"; a third would be that again.
  EXPECT_EQ(uniqueSheetOverlayName(&t, "Die"), "Die (2)");
  EXPECT_EQ(uniqueSheetOverlayName(&t, "Cut"), "Cut");
  int layer = 0;
  EXPECT_NE(findLayerByName(&ws(), "Die", &layer), nullptr);
  EXPECT_EQ(layer, 1);
  EXPECT_EQ(findLayerByName(&ws(), "Main Design", &layer), nullptr);
  EXPECT_EQ(layer, -1);
}

TEST_F(Canvas, TheSelectedLayersGiveTheClassFilterOfTheSheet) {
  w.setText("STDR.LAYSL$", "O1 O2 3");
  EngineContext& t = target.workspace;
  t.mode = 3;
  (void)copyPartLayersToSheet(&t, &ws(), nullptr, 1);
  // O1 is of class 4, O2 of class 11; "3" has no letter and selects nothing.
  EXPECT_EQ(text(t, "STATE.OVCLS$"), "0 100.. 4 11");
  w.setText("STDR.LAYSL$", "O3");
  (void)copyPartLayersToSheet(&t, &ws(), nullptr, 1);
  EXPECT_EQ(text(t, "STATE.OVCLS$"), "0 100..");
}

TEST_F(Canvas, ASheetTakesAtMostAHundredOverlays) {
  EngineContext& t = target.workspace;
  for (int i = 0; i < kMaxSheetOverlays; ++i) ASSERT_NE(addSheetOverlay(&t, "L" + std::to_string(i)), nullptr);
  EXPECT_EQ(addSheetOverlay(&t, "one more"), nullptr);
  EXPECT_FLOAT_EQ(number(t, "OLAY.SHT1.N"), 100.0f);
}

// Part 1 moved 50 to the right: its placements take the opposite shift, so
// the placed copies keep their place on the sheet (1100..1200 for N1P1).
TEST_F(Canvas, PlacementsOfAMovedPartKeepTheirPlaceOnTheSheet) {
  translateSection(w.section(":S:U:P1"), 50, 0);
  translateSection(w.section(":O1:P1"), 50, 0);
  std::vector<Point2D> offsets(251);
  offsets[1] = {50, 0};
  shiftPlacementsForMovedParts(&ws(), nullptr, offsets);
  ItemTreeNode* placement = w.section(":O3:P2:LAYOUT:N1P1");
  ASSERT_NE(placement, nullptr);
  const SectionRef* ref = findSectionNode(placement, 200)->record->ref;
  EXPECT_NEAR(ref->placement.ox, 1050.0f, 0.005f);
  EXPECT_NEAR(placement->box.xmin, 1100.0f, 0.005f);
  EXPECT_NEAR(placement->box.xmax, 1200.0f, 0.005f);
  // Part 3 did not move: its placement keeps its transform.
  EXPECT_NEAR(findSectionNode(w.section(":O3:P2:LAYOUT:N4P3"), 200)->record->ref->placement.ox, 1100.0f, 0.005f);
  // Everything refreshed: nothing is pending any more.
  for (int p = 1; p <= 3; ++p) EXPECT_EQ(ws().parts[size_t(p)].outlineStale, 0) << p;
}

// With the canvas's bleed off, the outline box of part 3 under its placement
// (1300..1350) is all a bleed box adds; the view remembers the bleed part
// until it is switched off.
TEST_F(Canvas, TheViewsBleedPartShowsItsPlacementsBoxes) {
  EngineViewPtr view(newEngineView());
  setPlacementBleedBoxes(&ws(), view.get(), 2, true);
  EXPECT_EQ(view->bleedPart, 2);
  ItemTreeNode* placement = w.section(":O3:P2:LAYOUT:N4P3");
  EXPECT_NEAR(placement->box.xmin, 1300.0f, 0.005f);
  EXPECT_NEAR(placement->box.xmax, 1350.0f, 0.005f);
  setPlacementBleedBoxes(&ws(), view.get(), 9, false);
  EXPECT_EQ(view->bleedPart, 0);
  EXPECT_NEAR(placement->box.xmax, 1350.0f, 0.005f);
}

// The layout part 2 has items on the overlay "Die": they are taken out into a
// section of their own, with the corner of part 2's box; part 1, no part of
// the container, keeps its items there.
TEST_F(Canvas, ALayoutPartsOverlayItemsAreTakenOutForRegrouping) {
  rectangle(w.addLayer("U1", 100, 0, w.addLayer("P2", 200, 0, w.section(":O1"))), {1010, 1020, 210, 220});
  std::vector<DetachedLayerSection> detached = detachPartLayerSections(&ws());
  ASSERT_EQ(detached.size(), 1u);
  EXPECT_EQ(detached[0].layer, 1);
  EXPECT_EQ(detached[0].part, 2);
  ASSERT_TRUE(detached[0].hasCorner);
  EXPECT_NEAR(detached[0].cornerX, 1000.0f, 0.005f);
  EXPECT_NEAR(detached[0].cornerY, 200.0f, 0.005f);
  EXPECT_NEAR(detached[0].section->box.xmin, 1010.0f, 0.005f);
  EXPECT_TRUE(isNodeEmpty(w.section(":O1:P2")));
  EXPECT_FALSE(isNodeEmpty(w.section(":O1:P1")));
  for (DetachedLayerSection& d : detached) freeItemTree(&d.section);
}

}  // namespace layout_workspace_build_test
}  // namespace
}  // namespace engine
