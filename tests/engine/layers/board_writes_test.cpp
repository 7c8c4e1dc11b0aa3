// Writing a board into the variables of a design or part, reading it in
// millimetres, and the die side of a canvas and its parts.
#include <gtest/gtest.h>

#include <string>

#include "engine/context/workspace.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/board_sides.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {

using engine::testing::LayerWorkspace;

struct BoardWrites : ::testing::Test {
  void SetUp() override { w.workspace.mode = 1; }
  bool has(const std::string& name) {
    float value = 0.0f;
    std::string text;
    return getNumberVariable(w.variables(), name, value) == 1 || getStringVariableStd(w.variables(), name, text) == 1;
  }
  float number(const std::string& name) {
    float value = -999.0f;
    (void)getNumberVariable(w.variables(), name, value);
    return value;
  }
  std::string text(const std::string& name) {
    std::string value;
    (void)getStringVariableStd(w.variables(), name, value);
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
  EXPECT_NEAR(board.outsideGain, 0.508f, 1e-5);
  EXPECT_EQ(getBoardAllowancesScaled(&w.workspace, 1, &board), 1);
  EXPECT_NEAR(board.caliper, 0.0762f, 1e-5);
  EXPECT_NEAR(board.insideLoss, 0.254f, 1e-5);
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

}  // namespace
}  // namespace engine
