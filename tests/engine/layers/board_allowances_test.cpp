// The board allowances of a design or part: caliper, inside loss and outside
// gain read alone.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/board_record.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {
namespace board_allowances_test {

TEST(BoardAllowances, ReadsTheThreeValuesOfTheDesignOrPart) {
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  VariableWorkspace* store = &owned->variables.store;
  auto number = [&](const std::string& name, float v) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(store, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(store, engine::engineStatus().statusCode, name);
    setNumberVariable(store, engine::engineStatus().statusCode, name, v);
  };
  BoardRecord board;
  board.code = "left over";
  board.caliper = 9;
  // Nothing defined: an empty record and 0.
  EXPECT_EQ(getBoardAllowances(owned.get(), 0, &board), 0);
  EXPECT_EQ(board.caliper, 0.0f);
  EXPECT_EQ(board.code, "");

  number("IL", 0.25f);
  EXPECT_EQ(getBoardAllowances(owned.get(), 0, &board), 0);  // no caliper
  EXPECT_EQ(board.insideLoss, 0.25f);
  number("CAL", 0.5f);
  number("OG", 0.125f);
  EXPECT_EQ(getBoardAllowances(owned.get(), -3, &board), 1);  // n <= 0: the design
  EXPECT_EQ(board.caliper, 0.5f);
  EXPECT_EQ(board.outsideGain, 0.125f);

  // Part 2 reads its own "DB2.BOARD." values only.
  EXPECT_EQ(getBoardAllowances(owned.get(), 2, &board), 0);
  EXPECT_EQ(board.caliper, 0.0f);
  number("DB2.BOARD.CAL", 1.5f);
  EXPECT_EQ(getBoardAllowances(owned.get(), 2, &board), 1);
  EXPECT_EQ(board.caliper, 1.5f);
  EXPECT_EQ(board.insideLoss, 0.0f);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

}  // namespace board_allowances_test
}  // namespace
}  // namespace engine
