// Writing a board into the variables of a design or part, reading it in
// millimetres, and the die side of a canvas and its parts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/layers/board_record.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/board_sides.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace board_writes_test {

using engine::testing::LayerWorkspace;

struct BoardWrites : ::testing::Test {
  void SetUp() override { w.workspace.mode = 1; }
  bool has(const std::string& name) {
    float value = 0.0f;
    std::string text;
    return getNumberVariable(w.variables(), engine::engineStatus().statusCode, name, value) == 1 ||
           getStringVariableStd(w.variables(), engine::engineStatus().statusCode, name, text) == 1;
  }
  float number(const std::string& name) {
    float value = -999.0f;
    (void)getNumberVariable(w.variables(), engine::engineStatus().statusCode, name, value);
    return value;
  }
  std::string text(const std::string& name) {
    std::string value;
    (void)getStringVariableStd(w.variables(), engine::engineStatus().statusCode, name, value);
    return value;
  }
  LayerWorkspace w;
};

BoardRecord fluted() {
  BoardRecord board;
  board.keyId = 7;
  board.code = "EB";
  board.description = "E flute brown";
  board.caliper = 1.5f;
  board.insideLoss = 0.25f;
  board.flute = "E";
  board.basisCost = 2.0f;
  board.basisWeight = 400.0f;
  board.insideColor = 0x102030;
  board.outsideColor = -1;
  board.insideNp = -1;
  board.wopt = 2;
  board.linerCount = 1;
  board.liners[0] = BoardLayer{"Kraft", "K", 0.3f, -1};
  board.mediumCount = 1;
  board.mediums[0] = BoardLayer{"Fluting", "F", 1.0f, 0x00FF00};
  board.mediumFlutes[0] = BoardFlute{"E", 1.2f, 3.4f};
  return board;
}

// Written and read back, the record is the same; the code is the grade too;
// the colours and settings that are negative are not stored; the groups of
// the liners beyond the count go.
TEST_F(BoardWrites, APartsBoardWrittenReadsBackTheSame) {
  w.setText("DB2.BRD.LIN3.BDD$", "left from before");
  w.setNumber("SIDE", 1);
  const BoardRecord board = fluted();
  setPartBoard(&w.workspace, nullptr, 2, board);
  BoardRecord back;
  ASSERT_EQ(getPartBoard(&w.workspace, 2, &back), 1);
  EXPECT_EQ(back.keyId, 7);
  EXPECT_EQ(back.code, "EB");
  EXPECT_EQ(back.description, "E flute brown");
  EXPECT_FLOAT_EQ(back.caliper, 1.5f);
  EXPECT_FLOAT_EQ(back.insideLoss, 0.25f);
  EXPECT_EQ(back.insideColor, 0x102030);
  EXPECT_EQ(back.outsideColor, -1);
  EXPECT_EQ(back.insideNp, -1);
  EXPECT_EQ(back.wopt, 2);
  EXPECT_EQ(back.linerCount, 1);
  EXPECT_EQ(back.liners[0].description, "Kraft");
  EXPECT_EQ(back.liners[0].color, -1);
  EXPECT_EQ(back.mediumCount, 1);
  EXPECT_EQ(back.mediums[0].color, 0x00FF00);
  EXPECT_FLOAT_EQ(back.mediumFlutes[0].flutePitch, 3.4f);
  EXPECT_EQ(text("DB2.BOARD.GRD$"), "EB");
  EXPECT_FALSE(has("DB2.BRD.OCOL"));
  EXPECT_FALSE(has("DB2.BRD.LIN3.BDD$"));
  // 2 per area over 400 per area, per tonne: 5000.
  EXPECT_FLOAT_EQ(number("DB2.BOARD.CSTWGH"), 5000.0f);
  // A fluted board on a design that is not reversed: knife side up.
  EXPECT_EQ(number("DB2.BOARD.DSIDE"), 1.0f);
  EXPECT_EQ(w.workspace.parts[2].outlineStale, 1);

  // The design's own board: plain names, its key under "DBREC.BOARD.".
  BoardRecord plain = fluted();
  plain.basisWeight = 0.0f;
  plain.flute.clear();
  setPartBoard(&w.workspace, nullptr, 0, plain);
  EXPECT_EQ(text("BRD$"), "EB");
  EXPECT_EQ(text("GRD$"), "EB");
  EXPECT_EQ(number("DBREC.BOARD.KEYID"), 7.0f);
  EXPECT_EQ(number("CSTWGH"), 0.0f);
  EXPECT_EQ(number("BRD.ICOL"), static_cast<float>(0x102030));
  EXPECT_EQ(number("DSIDE"), -1.0f);  // no flute, not reversed
}

// An inch workspace answers millimetres; the caliper is at least 0.1 and the
// inside loss at most the caliper.
TEST_F(BoardWrites, ScaledBoardsAreInMillimetres) {
  w.workspace.variables.store.unitScale = 25.4f;
  w.setText("DB1.BOARD.BRD$", "B");
  w.setText("DB1.BOARD.BDD$", "thin");
  w.setNumber("DB1.BOARD.CAL", 0.003f);
  w.setNumber("DB1.BOARD.IL", 0.01f);
  w.setNumber("DB1.BOARD.OG", 0.02f);
  BoardRecord board;
  EXPECT_EQ(getPartBoardScaled(&w.workspace, 1, &board), 1);
  EXPECT_FLOAT_EQ(board.caliper, 0.1f);
  EXPECT_FLOAT_EQ(board.insideLoss, 0.1f);
  EXPECT_NEAR(board.outsideGain, 0.508f, testkit::kRoundingTolerance);
  EXPECT_EQ(getBoardAllowancesScaled(&w.workspace, 1, &board), 1);
  EXPECT_NEAR(board.caliper, 0.0762f, testkit::kRoundingTolerance);
  EXPECT_NEAR(board.insideLoss, 0.254f, testkit::kRoundingTolerance);
}

// The knife side of a canvas and its manufacturing parts, only in a 2D
// workspace.
TEST_F(BoardWrites, TheDieSideOfACanvasTakesItsManufacturingParts) {
  w.setNumber("STDR.NPARTS", 2);
  w.workspace.partCount = 2;
  w.setNumber("STDR.P2.TYPE", kPartTypeLayout);
  setDieSideWithParts(&w.workspace, 0, false);
  EXPECT_EQ(number("DSIDE"), -1.0f);
  EXPECT_EQ(number("DB1.BOARD.DSIDE"), -1.0f);
  EXPECT_FALSE(has("DB2.BOARD.DSIDE"));
  setDieSideWithParts(&w.workspace, 1, true);
  EXPECT_EQ(number("DB1.BOARD.DSIDE"), 1.0f);
  EXPECT_EQ(number("DSIDE"), -1.0f);
  w.workspace.mode = 0;
  setDieSideWithParts(&w.workspace, 0, true);
  EXPECT_EQ(number("DSIDE"), -1.0f);
}

// A design made from part 2 takes the part's design record and board under
// the design's own names; the canvas's own record groups win over the
// part's; a missing board value reads 0 or empty.
TEST_F(BoardWrites, APartsBoardIsCopiedIntoItsDesign) {
  BoardRecord board = fluted();
  board.insideColor = 0x123456;
  board.linerCount = 1;
  board.liners[0].description = "Kraft liner";
  setPartBoard(&w.workspace, nullptr, 2, board);
  w.setText("DB2.CUST.NAME$", "Acme");
  w.setText("DB2.DSGNR.NAME$", "From the part");
  w.setText("DBREC.DSGNR.NAME$", "From the canvas");
  deleteVariable(w.variables(), engine::engineStatus().statusCode, "DB2.BOARD.TEST");

  LayerWorkspace design;
  design.setNumber("TEST", 99);
  copyPartBoardToDesign(&w.workspace, &design.workspace, 2);
  const auto textOf = [&](const char* name) {
    std::string value;
    (void)getStringVariableStd(design.variables(), engine::engineStatus().statusCode, name, value);
    return value;
  };
  const auto numberOf = [&](const char* name) {
    float value = -999.0f;
    (void)getNumberVariable(design.variables(), engine::engineStatus().statusCode, name, value);
    return value;
  };
  EXPECT_EQ(textOf("DBREC.CUST.NAME$"), "Acme");
  EXPECT_EQ(textOf("DBREC.DSGNR.NAME$"), "From the canvas");
  EXPECT_EQ(textOf("BRD$"), board.code);
  EXPECT_EQ(textOf("GRD$"), board.code);
  EXPECT_EQ(textOf("BDD$"), board.description);
  EXPECT_EQ(textOf("FLU$"), board.flute);
  EXPECT_FLOAT_EQ(numberOf("CAL"), board.caliper);
  EXPECT_FLOAT_EQ(numberOf("IL"), board.insideLoss);
  EXPECT_FLOAT_EQ(numberOf("TEST"), 0.0f);
  EXPECT_FLOAT_EQ(numberOf("BRD.ICOL"), float(0x123456));
  EXPECT_EQ(textOf("BRD.LIN1.BDD$"), "Kraft liner");
  // Read back as the design's own board.
  BoardRecord read;
  EXPECT_EQ(getPartBoard(&design.workspace, 0, &read), 1);
  EXPECT_EQ(read.code, board.code);
  EXPECT_EQ(read.linerCount, 1);
}

// A new caliper pushes the lines whose offset follows it, each grown by its
// offset at the larger caliper: a bevel cut at 45 degrees (pointage 214)
// moves by the caliper itself. The view is then drawn whole.
TEST_F(BoardWrites, ACaliperChangeRedrawsTheLinesThatFollowIt) {
  ItemTreeNode* s = w.addLayer("S", 100);
  ItemTreeNode* user = w.addLayer("U", 200, 0, s);
  ItemTreeNode* part = w.addLayer("P1", 100, 0, user);
  LineItem* bevel = makeLine({0, 0}, {100, 0});
  bevel->number = 100;
  bevel->typeCode = 268;
  bevel->pointage = 214;
  w.add(bevel, part);
  LineItem* plain = makeLine({0, 50}, {100, 50});
  plain->number = 110;
  plain->typeCode = 1;
  w.add(plain, part);
  w.workspace.partCount = 1;
  w.setNumber("STDR.NPARTS", 1);
  BoardRecord board = fluted();
  board.caliper = 0.5f;
  setPartBoard(&w.workspace, nullptr, 1, board);

  EngineView view;
  view.changeRegion = std::make_unique<ViewChangeRegion>();
  board.caliper = 0.502f;  // within 0.005: nothing
  EXPECT_FALSE(addCaliperRedrawAreas(&w.workspace, &view, 1, board));
  board.caliper = 2.0f;
  EXPECT_FALSE(addCaliperRedrawAreas(&w.workspace, &view, 0, board));  // a canvas needs its part
  ASSERT_TRUE(addCaliperRedrawAreas(&w.workspace, &view, 1, board));
  ASSERT_EQ(view.changeRegion->boxes.size(), 1u);
  const BoundingBox& area = view.changeRegion->boxes[0];
  EXPECT_NEAR(area.xmin, -2.0f, engine::kPointToleranceD);
  EXPECT_NEAR(area.xmax, 102.0f, engine::kPointToleranceD);
  EXPECT_NEAR(area.ymin, -2.0f, engine::kPointToleranceD);
  EXPECT_NEAR(area.ymax, 2.0f, engine::kPointToleranceD);

  view.changeRegion->boxes.clear();
  setPartBoard(&w.workspace, &view, 1, board);
  EXPECT_EQ(view.changeRegion->full, 1);
  EXPECT_TRUE(view.changeRegion->boxes.empty());
  EXPECT_FLOAT_EQ(number("DB1.BOARD.CAL"), 2.0f);
  // The stored caliper is the new one: nothing more to redraw.
  EXPECT_FALSE(addCaliperRedrawAreas(&w.workspace, &view, 1, board));
}

}  // namespace board_writes_test
}  // namespace
}  // namespace engine
