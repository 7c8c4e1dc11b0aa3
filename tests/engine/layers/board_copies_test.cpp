// One part's board handed to another: to a plain part, and to every sheet of
// a layout part's job, with the die side of the source.
#include "engine/layers/board_copies.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/board_record.h"
#include "engine/layers/parts_table.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace board_copies_test {

using engine::testing::LayerWorkspace;

struct BoardCopies : ::testing::Test {
  void SetUp() override {
    w.workspace.mode = 1;
    w.setNumber("STDR.NPARTS", 7);
    w.workspace.partCount = 7;
    BoardRecord board;
    board.code = "EB";
    board.description = "E flute brown";
    board.caliper = 1.5f;
    board.flute = "E";
    setPartBoard(&w.workspace, nullptr, 0, board);
    w.setNumber("DSIDE", -1);
  }
  std::string code(int part) {
    BoardRecord board;
    return getPartBoard(&w.workspace, part, &board) == 1 ? board.code : std::string();
  }
  float number(const std::string& name) {
    float value = -999.0f;
    if (getNumberVariable(w.variables(), engine::engineStatus().statusCode, name, value) != 1)
      engineStatus().statusCode.clear();
    return value;
  }
  LayerWorkspace w;
};

TEST_F(BoardCopies, APlainPartTakesTheBoardAndTheDieSide) {
  copyPartBoard(&w.workspace, nullptr, 0, 2);
  EXPECT_EQ(code(2), "EB");
  EXPECT_EQ(number("DB2.BOARD.DSIDE"), -1.0f);
  EXPECT_EQ(code(3), "");
}

TEST_F(BoardCopies, ALayoutPartHandsItToEverySheetOfItsJob) {
  // Part 5 is a layout part whose master is part 4 with sheets 5 and 6;
  // part 7 is a sheet of another job.
  for (int part : {4, 5, 6, 7}) setPartType(&w.workspace, part, kPartTypeLayout);
  w.setNumber("STDR.P4.NSHEET", 3);
  w.setNumber("STDR.P5.MASTER", 4);
  w.setNumber("STDR.P6.MASTER", 4);
  w.setNumber("STDR.P7.MASTER", 1);
  copyPartBoard(&w.workspace, nullptr, 0, 5);
  for (int part : {4, 5, 6}) EXPECT_EQ(code(part), "EB") << part;
  EXPECT_EQ(code(7), "");
  EXPECT_EQ(number("DB5.BOARD.DSIDE"), -1.0f);

  // A layout part without a master writes no board, only its die side.
  setPartType(&w.workspace, 3, kPartTypeLayout);
  copyPartBoard(&w.workspace, nullptr, 0, 3);
  EXPECT_EQ(code(3), "");
  EXPECT_EQ(number("DB3.BOARD.DSIDE"), -1.0f);
}

}  // namespace board_copies_test
}  // namespace
}  // namespace engine
