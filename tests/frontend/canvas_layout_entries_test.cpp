// The layout parts of a canvas through the front end's entries: the parts
// container and its part sections, placements, the checks that mark faulty
// placements, moving layout parts clear of the designs, and board records.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/layouts/layout_checks.h"
#include "engine/context/workspace.h"
#include "engine/drawing/font_table.h"
#include "frontend/app_entries.h"
#include "frontend/canvas_settings_entries.h"
#include "frontend/canvas_sheet_entries.h"
#include "frontend/command_runner.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace canvas_layout_entries_test {

using engine::testing::TreeWorkspace;

// A rectangle xmin..xmax by ymin..ymax as four lines numbered from n.
void addRectangle(TreeWorkspace& t, ItemTreeNode* section, BoundingBox b, int16_t n) {
  const Point2D corners[] = {{b.xmin, b.ymin}, {b.xmax, b.ymin}, {b.xmax, b.ymax}, {b.xmin, b.ymax}};
  for (int i = 0; i < 4; ++i) {
    LineItem* line = makeLine(corners[i], corners[(i + 1) % 4]);
    line->number = static_cast<int16_t>(n + 100 * i);
    t.add(line, section);
  }
}

// Parts 1..6: 1, 3 and 5 designs, 2 deleted, 4 and 6 layout parts (each its
// own master; 6 hidden). The container, layer ":O2" (2.00, class 98), holds P4 with an
// "EDGE" of 0..1000 x 0..700 and a "LAYOUT" with the placements N1P1 and
// N2P3, and P6. Designs lie in ":S:U:P<n>" at x 0..400.
class CanvasLayouts : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    clearEngineLastError();
    EngineContext& w = t.workspace;
    w.mode = 1;
    set("STDR.NPARTS", 6);
    w.partCount = 6;
    setPartDeleted(&w, 2, true);
    for (int part : {1, 3, 5}) setPartType(&w, part, kPartTypeOrdinary);
    for (int part : {4, 6}) {
      setPartType(&w, part, kPartTypeLayout);
      set("STDR.P" + std::to_string(part) + ".NSHEET", 1);
    }
    set("ZNOL", 2);  // layers 1 and 2; the container is layer 2
    container = t.addSection("O2", 200);
    container->record->sectionClass = kPartsContainerClass;
    p4 = t.addSection("P4", 100, container);
    edge = t.addSection("EDGE", 100, p4);
    addRectangle(t, edge, {1000, 2000, 0, 700}, 100);
    layout = t.addSection("LAYOUT", 200, p4);
    first = placement("N1P1", 100, 1, {1100, 1300, 100, 300});
    second = placement("N2P3", 200, 3, {1400, 1600, 100, 300});
    ItemTreeNode* p6 = t.addSection("P6", 200, container);
    p6->record->sectionClass = kHiddenPartClass;
    addRectangle(t, t.addSection("EDGE", 100, p6), {3000, 3500, 0, 400}, 100);
  }
  // A placement section numbered n placing part j: a reference at 2.00 and,
  // standing for the placed part, the box's rectangle.
  ItemTreeNode* placement(const char* name, int16_t n, int16_t j, BoundingBox box) {
    ItemTreeNode* section = t.addSection(name, n, layout);
    auto* ref = static_cast<SectionItem*>(newNamedSectionItem("REF", 200));
    ref->external = 1;
    ref->fileName[0] = 'x';
    ref->partNumber = j;
    ref->placement = identityTransform();
    ref->box = box;
    t.add(ref, section);
    addRectangle(t, section, box, 300);
    return section;
  }
  void set(const std::string& name, float value) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode,
                     name.substr(0, dot + 1));
    defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setNumberVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  }
  void setText(const std::string& name, const std::string& value) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode,
                     name.substr(0, dot + 1));
    defineVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setStringVariable(&t.workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
  }
  std::vector<int> codes(int part) {
    int out[8];
    int count = 0;
    checkLayoutPart(&t.workspace, part, out, &count, 8);
    return std::vector<int>(out, out + count);
  }
  TreeWorkspace t;
  ItemTreeNode* container = nullptr;
  ItemTreeNode* p4 = nullptr;
  ItemTreeNode* edge = nullptr;
  ItemTreeNode* layout = nullptr;
  ItemTreeNode* first = nullptr;
  ItemTreeNode* second = nullptr;
};

TEST_F(CanvasLayouts, TheContainerListsItsPartsAndTheirPlacements) {
  EngineContext* w = &t.workspace;
  EXPECT_EQ(findPartsContainer(w), container);
  EXPECT_EQ(listContainerParts(w), (std::vector<int>{4, 6}));
  EXPECT_EQ(engineLastLayoutIndex(w), 2);
  EXPECT_EQ(engineCountLaidOutParts(w), 2);
  // Ordinals: parts 1, 3, 4, 5, 6 are 1..5.
  EXPECT_EQ(enginePartInLayout(w, 3), 1);  // part 4, shown
  EXPECT_EQ(enginePartInLayout(w, 5), 0);  // part 6, hidden
  EXPECT_EQ(enginePartInLayout(w, 1), 0);  // part 1 has no master
  BoundingBox box;
  EXPECT_EQ(getPartEdgeBox(w, 4, &box), 1);
  EXPECT_EQ(box.xmin, 1000);
  EXPECT_EQ(getPartEdgeBox(w, 6, &box), 2);
  EXPECT_EQ(getPartEdgeBox(w, 1, &box), 0);
  EXPECT_EQ(placementPartNumber(second), 3);
  EXPECT_EQ(placementPartNumber(edge), 0);
  // The sheet measures by its edge, whatever its variables say.
  set("STDR.P4.SHEETW", 800);
  SheetSettings sheet;
  engineGetPartSheet(w, 4, &sheet);
  EXPECT_EQ(sheet.width, 1000);
  EXPECT_EQ(sheet.height, 700);
  EXPECT_EQ(engineLastErrorCode()[0], ' ');
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(CanvasLayouts, WithoutAContainerTheEntriesAnswerZeroAndRefuseNothing) {
  container->record->sectionClass = 0;
  // A class-98 section numbered 290.00 or above is not the container either.
  ItemTreeNode* late = t.addSection("LATE", 29000);
  late->record->sectionClass = kPartsContainerClass;
  EngineContext* w = &t.workspace;
  EXPECT_EQ(findPartsContainer(w), nullptr);
  EXPECT_EQ(engineLastLayoutIndex(w), 0);
  EXPECT_EQ(engineCountLaidOutParts(w), 0);
  EXPECT_EQ(engineShowAllLayouts(w, nullptr), 0);
  EXPECT_EQ(engineFitCanvasView(w, nullptr), 0);
  EXPECT_EQ(enginePartInLayout(w, 3), 0);
  EXPECT_EQ(engineArrangeParts(w, nullptr, 0), 0);
  EXPECT_EQ(engineLastErrorCode()[0], ' ');
  EXPECT_EQ(engineLastLayoutIndex(nullptr), 0);
}

TEST_F(CanvasLayouts, ChecksFindOverlapsMarginsPartTypesAndBoards) {
  EngineContext* w = &t.workspace;
  EXPECT_EQ(codes(4), (std::vector<int>{0, 0}));
  // A gutter of 220 gives each placement 110 of clearance: they now meet.
  set("STDR.P4.GUTTER", 220);
  EXPECT_EQ(codes(4), (std::vector<int>{1, 1}));
  set("STDR.P4.GUTTER", 0);
  // A left margin of 150 (0.96 x 150 = 144) leaves the first placement outside.
  set("STDR.P4.MARL", 150);
  EXPECT_EQ(codes(4), (std::vector<int>{1, 0}));
  set("STDR.P4.MARL", 0);
  setPartType(w, 3, kPartTypeDesign3D);
  EXPECT_EQ(codes(4), (std::vector<int>{0, 2}));
  setPartType(w, 3, kPartTypeOrdinary);
  // The sheet's board and part 1's differ.
  setText("DB4.BOARD.BRD$", "K200");
  setText("DB3.BOARD.BRD$", "K200");
  EXPECT_EQ(codes(4), (std::vector<int>{3, 0}));
}

TEST_F(CanvasLayouts, PlacementsOverlapByTheirOutlinesNotTheirBoxes) {
  // Two triangles whose boxes overlap, their long sides 21 apart.
  auto triangle = [](Point2D a, Point2D b, Point2D c) {
    Item* list = makeLine(a, b);
    list->next = makeLine(b, c);
    list->next->next = makeLine(c, a);
    return list;
  };
  EngineContext* w = &t.workspace;
  w->parts[1].outline = triangle({1100, 100}, {1300, 100}, {1100, 300});
  w->parts[3].outline = triangle({1310, 120}, {1310, 320}, {1110, 320});
  EXPECT_EQ(codes(4), (std::vector<int>{0, 0}));
  // A gutter of 60 keeps each outline 29.9 clear: now they meet.
  set("STDR.P4.GUTTER", 60);
  EXPECT_EQ(codes(4), (std::vector<int>{1, 1}));
  set("STDR.P4.GUTTER", 20);
  EXPECT_EQ(codes(4), (std::vector<int>{0, 0}));
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(CanvasLayouts, AFaultyPlacementIsMarkedWithTheColouredOutline) {
  EngineContext* w = &t.workspace;
  set("STDR.P4.MARL", 150);  // the first placement is outside
  w->parts[1].outline = makeLine({1100, 100}, {1300, 300});
  EXPECT_EQ(engineShowAllLayouts(w, nullptr), 2);
  ItemTreeNode* mark = findSectionNode(first, 100);
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(mark->record, nullptr);
  EXPECT_GT(mark->record->sectionClass, 1000);
  EXPECT_EQ(mark->record->marginMode, 10);
  EXPECT_FALSE(hasEntry(second, 100));  // fine: no mark
  // Once the placement is fine again its mark goes.
  set("STDR.P4.MARL", 0);
  engineShowAllLayouts(w, nullptr);
  EXPECT_FALSE(hasEntry(first, 100));
}

TEST_F(CanvasLayouts, APlacementTurnedAgainstTheGrainIsMarkedWhileTheHighlightIsOn) {
  EngineContext* w = &t.workspace;
  w->parts[1].outline = makeLine({1100, 100}, {1300, 300});
  set("STDR.P4.GRAIN", 1);
  set("STDR.P1.GRAIN", 1);
  // The first placement is turned by a quarter about its centre (1200, 200).
  SectionRef* ref = findSectionNode(first, 200)->record->ref;
  ASSERT_NE(ref, nullptr);
  // A turn by the angle whose sine and cosine are given.
  const auto turn = [](float sine, float cosine) {
    Transform2D t;
    t.a = cosine;
    t.b = -sine;
    t.c = sine;
    t.d = cosine;
    return t;
  };
  ref->placement = turn(1.0f, 0.0f);
  ref->placement.ox = 1400.0f;
  ref->placement.oy = -1000.0f;
  const auto markColour = [&]() -> int {
    const ItemTreeNode* mark = findSectionNode(first, 100);
    return mark && mark->record ? mark->record->sectionClass - 1000 : -1;
  };
  // Highlight off: the turn is not a fault.
  engineSetHighlightDifferentGrain(false);
  EXPECT_EQ(engineUpdatePartsGrain(w, nullptr), 2);
  EXPECT_EQ(markColour(), -1);
  engineSetHighlightDifferentGrain(true);
  EXPECT_EQ(engineUpdatePartsGrain(w, nullptr), 2);
  const int colour = markColour();
  ASSERT_GT(colour, 0);
  int c = 0, m = 0, y = 0, k = 0;
  colourCmyk(w, colour, c, m, y, k);
  EXPECT_EQ(m, 15);
  EXPECT_EQ(y, 60);
  EXPECT_FALSE(hasEntry(second, 100));  // not turned
  // A quarter turn of a part whose grain is the other one is with the grain.
  set("STDR.P1.GRAIN", 2);
  engineUpdatePartsGrain(w, nullptr);
  EXPECT_EQ(markColour(), -1);
  // Half a degree is no turn.
  set("STDR.P1.GRAIN", 1);
  const float a = std::cos(0.5f * 0.01745329f);
  const float b = std::sin(0.5f * 0.01745329f);
  ref->placement = turn(b, a);
  engineUpdatePartsGrain(w, nullptr);
  EXPECT_EQ(markColour(), -1);
  engineSetHighlightDifferentGrain(false);
}

TEST_F(CanvasLayouts, ArrangingMovesLayoutPartsClearOfTheDesigns) {
  EngineContext* w = &t.workspace;
  // A design part ending at x 990 beside the layout at x 1000: the layout
  // moves to stand the gutter (30) right of it.
  ItemTreeNode* user = t.addSection("S", 100);
  ItemTreeNode* p1 = t.addSection("P1", 100, t.addSection("U", 100, user));
  addRectangle(t, p1, {600, 990, 0, 500}, 100);
  EXPECT_EQ(engineArrangeParts(w, nullptr, 0), 1);
  EXPECT_NEAR(edge->box.xmin, 1020, 0.01);
  EXPECT_NEAR(first->box.xmin, 1120, 0.01);
  // Clear already: nothing more moves.
  EXPECT_EQ(engineArrangeParts(w, nullptr, 0), 1);
  EXPECT_NEAR(edge->box.xmin, 1020, 0.01);
}

TEST(BoardRecords, ThePartsBoardIsReadFromItsVariablesWhenComplete) {
  TreeWorkspace t;
  VariableWorkspace* store = &t.workspace.variables.store;
  auto define = [&](const std::string& name) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(store, engine::engineStatus().statusCode, name);
  };
  auto number = [&](const std::string& name, float v) {
    define(name), setNumberVariable(store, engine::engineStatus().statusCode, name, v);
  };
  auto text = [&](const std::string& name, const std::string& v) {
    define(name), setStringVariable(store, engine::engineStatus().statusCode, name, v);
  };
  BoardRecord board;
  text("DB2.BOARD.BRD$", "EB");
  text("DB2.BOARD.BDD$", "E flute brown");
  number("DB2.BRD.ICOL", 70000.4f);
  number("DB2.BRD.OCOL", 3e7f);
  text("DB2.BRD.IIMG$", "in.png");
  // Without a caliper the board is incomplete: colours only.
  EXPECT_EQ(getPartBoard(&t.workspace, 2, &board), 0);
  EXPECT_EQ(board.code, "EB");
  EXPECT_EQ(board.insideColor, 70000);
  EXPECT_EQ(board.outsideColor, 0xFFFFFF);
  EXPECT_EQ(board.insideAmbient, -1);
  EXPECT_EQ(board.insideImage, "");
  number("DB2.BOARD.CAL", 1.5f);
  text("DB2.BRD.LIN1.BDD$", "Kraft");
  number("DB2.BRD.LIN1.CAL", 0.3f);
  text("DB2.BRD.LIN3.BDD$", "skipped: liner 2 is missing");
  text("DB2.BRD.MED1.BDD$", "Fluting");
  text("DB2.BRD.MED1.FLU$", "E");
  number("DB2.BRD.WOPT", 7);
  EXPECT_EQ(getPartBoard(&t.workspace, 2, &board), 1);
  EXPECT_EQ(board.caliper, 1.5f);
  EXPECT_EQ(board.insideImage, "in.png");
  EXPECT_EQ(board.linerCount, 1);
  EXPECT_EQ(board.liners[0].description, "Kraft");
  EXPECT_EQ(board.liners[0].color, -1);
  EXPECT_EQ(board.mediumCount, 1);
  EXPECT_EQ(board.mediumFlutes[0].flute, "E");
  EXPECT_EQ(board.wopt, 0);  // above 2
  EXPECT_EQ(board.hasLiner3B, 0);
  // The design's own board: plain names and its key under "DBREC.BOARD.".
  text("BRD$", "B");
  text("BDD$", "B flute");
  number("CAL", 3);
  number("DBREC.BOARD.KEYID", 42.9f);
  EXPECT_EQ(getPartBoard(&t.workspace, 0, &board), 1);
  EXPECT_EQ(board.keyId, 42);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  // Through the entry: ordinal 0 is the design.
  EXPECT_EQ(engineGetPartBoard(&t.workspace, 0, &board), 1);
  EXPECT_EQ(board.description, "B flute");
  EXPECT_EQ(engineGetPartBoard(nullptr, 0, &board), 0);
}

}  // namespace canvas_layout_entries_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace canvas_layout_entries_test {

// Ordinals 1, 2, 3, 4, 5 are parts 1, 3, 4, 5, 6: the job of part 4 places
// parts 1 and 3 (part 1 twice: listed once); part 6 has no "LAYOUT", a
// design no master. Part 4's sheets are shown, part 6's hidden.
TEST_F(CanvasLayouts, TheSheetPartsOfAJobAreThePartsPlacedOnIt) {
  EngineContext* w = &t.workspace;
  (void)placement("N3P1", 300, 1, {1700, 1900, 100, 300});
  std::vector<int32_t> placed = {9};
  EXPECT_EQ(engineLayoutSheetParts(w, 3, &placed), 2);
  EXPECT_EQ(placed, (std::vector<int32_t>{1, 2}));
  for (int ordinal : {5, 1, 0}) {
    EXPECT_EQ(engineLayoutSheetParts(w, ordinal, &placed), 0) << ordinal;
    EXPECT_TRUE(placed.empty()) << ordinal;
  }
  EXPECT_EQ(engineLayoutSheetParts(nullptr, 3), 0);
  EXPECT_TRUE(engineLayoutShown(w, 3));
  EXPECT_FALSE(engineLayoutShown(w, 1));
  EXPECT_FALSE(engineLayoutShown(nullptr, 3));
  set("STDR.P6.NSHEET", 1);
  EXPECT_FALSE(engineLayoutShown(w, 5));
  // Without "NSHEET" a layout part has no sheets to list.
  set("STDR.P4.NSHEET", 0);
  EXPECT_EQ(engineLayoutSheetParts(w, 3), 0);
}

TEST_F(CanvasLayouts, APartsViewCountIsItsStoredNumberOf3DViews) {
  set("STDR.P3.V3D", 2);
  EXPECT_EQ(enginePartViewCount(&t.workspace, 3), 2);
  EXPECT_EQ(enginePartViewCount(&t.workspace, 1), 0);
  EXPECT_EQ(enginePartViewCount(nullptr, 3), 0);
}

}  // namespace canvas_layout_entries_test
}  // namespace
}  // namespace engine
