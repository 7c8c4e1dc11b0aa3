// The board look of a design read from its workspace's board variables.
#include "fold/board/board_look.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/variables/variable_access.h"

namespace fold {
namespace {
namespace board_look_test {

// Each test starts from a freshly constructed workspace, fills it through number and text, and
// then checks what readBoardLook makes of those variables. Table index 0 reads the plain names
// such as "BRD.LIN1.CAL", while index 2 reads the same names behind "DB2.".
class BoardLookTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::constructWorkspace(&workspace); }
  void TearDown() override { engine::releaseWorkspace(&workspace); }
  void number(const std::string& name, float value) {
    // The groups come first because the variable is stored inside them. A failed ASSERT here
    // leaves only this helper, so the calling test still runs on.
    defineGroups(name);
    ASSERT_EQ(
        engine::setNumberVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
        1)
        << name;
  }
  void text(const std::string& name, const std::string& value) {
    defineGroups(name);
    ASSERT_EQ(
        engine::setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
        1)
        << name;
  }
  // Every group the name lies in ("A.", "A.B.").
  void defineGroups(const std::string& name) {
    // "BRD.LIN1.CAL" defines "BRD." and then "BRD.LIN1.", outer group before inner; a name without
    // a dot, such as "WGHARA", defines nothing. The status is dropped because variables of one
    // group define that group again.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      (void)engine::defineVariable(&workspace.variables.store, engine::engineStatus().statusCode,
                                   name.substr(0, dot + 1));
  }
  engine::EngineContext workspace{engine::engineServices()};
};

TEST_F(BoardLookTest, LayersCountUpToTheFirstIncompleteOne) {
  number("BRD.LIN1.CAL", 0.3f);
  text("BRD.LIN1.BRD$", "Kraft");
  number("BRD.LIN1.COLOR", 12.7f);
  number("BRD.LIN2.CAL", 0.2f);
  text("BRD.LIN2.BRD$", "Test");
  number("BRD.LIN3.CAL", 0.2f);  // no name: not counted
  // Layer 4 is complete but lies behind the gap at layer 3, so a reader that skipped gaps would
  // count 3 instead of 2.
  number("BRD.LIN4.CAL", 0.2f);
  text("BRD.LIN4.BRD$", "Never");
  number("BRD.MED1.CAL", 3.0f);
  text("BRD.MED1.BRD$", "Fluting");
  text("BRD.MED1.FLU$", "C");
  number("BRD.MED1.FLUH", 3.6f);
  number("BRD.MED1.FLUP", 7.9f);
  number("LIN3B.CAL", 0.25f);
  text("LIN3B.BRD$", "White");
  const BoardLook look = readBoardLook(&workspace, 0);
  EXPECT_EQ(look.linerCount, 2);
  EXPECT_EQ(look.liners[0].name, "Kraft");
  // The stored 12.7 is cut to a whole colour number, not rounded to 13.
  EXPECT_EQ(look.liners[0].colour, 12);
  EXPECT_FLOAT_EQ(look.liners[1].caliper, 0.2f);
  EXPECT_EQ(look.mediumCount, 1);
  EXPECT_EQ(look.flutes[0].name, "C");
  EXPECT_FLOAT_EQ(look.flutes[0].height, 3.6f);
  EXPECT_FLOAT_EQ(look.flutes[0].pitch, 7.9f);
  EXPECT_EQ(look.hasThirdLiner, 1);
  EXPECT_EQ(look.thirdLiner.name, "White");
  // Board 2 of the table reads its own prefix: nothing there.
  EXPECT_EQ(readBoardLook(&workspace, 2).linerCount, 0);
}

TEST_F(BoardLookTest, SmallPicturesAndUnknownOptionsReadAsZero) {
  struct Case {
    float oimh, wopt;
    float expectedOimh;
    uint16_t expectedWopt;
  };
  // A height of 0.05 reads as 0 while 0.1 is kept, so the limit lies between them, with 0.1 on the
  // kept side. Options 3 and -1 fall back to 0. The rounds share one workspace, each overwriting
  // the values of the one before.
  for (const Case& c : {Case{0.05f, 3, 0.0f, 0}, Case{0.1f, 2, 0.1f, 2}, Case{5.0f, -1, 5.0f, 0}}) {
    number("DB2.BRD.OIMH", c.oimh);
    number("DB2.BRD.WOPT", c.wopt);
    const BoardLook look = readBoardLook(&workspace, 2);
    EXPECT_FLOAT_EQ(look.outsidePictureHeight, c.expectedOimh) << c.oimh;
    EXPECT_EQ(look.weightOption, c.expectedWopt) << c.wopt;
  }
}

TEST_F(BoardLookTest, BasisWeightOfAnInchWorkspaceIsConverted) {
  number("WGHARA", 0.05f);
  number("DB1.BOARD.WGHARA", 0.05f);
  EXPECT_FLOAT_EQ(readBoardLook(&workspace, 0).basisWeight, 0.05f);
  // Only the scale changes, not the stored 0.05, so the conversion must happen on reading: 0.05
  // becomes 244.12, a factor of about 4882.4.
  workspace.variables.store.unitScale = 25.4f;
  EXPECT_NEAR(readBoardLook(&workspace, 0).basisWeight, 244.12, 0.01);
  EXPECT_NEAR(readBoardLook(&workspace, 1).basisWeight, 244.12, 0.01);
}

}  // namespace board_look_test
}  // namespace
}  // namespace fold
