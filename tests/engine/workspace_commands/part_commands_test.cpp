// "GRAIN" and "SIDE" as command text on a plain design and on a canvas of
// three parts: which grain and side variables each form writes.
#include "tests/engine/workspace_commands/design_fixture.h"

namespace engine {
namespace {
namespace part_commands_test {

class PartCommandsTest : public DesignFixture {
 protected:
  // A canvas (mode 1) of three parts; part 2 is deleted. Design and parts
  // have their board sides at +1.
  void canvas() {
    workspace.mode = 1;
    set("STDR.NPARTS", 3);
    set("STDR.P2.DEL", 1);
    set("SIDE", 1);
    set("DSIDE", 1);
    for (int p = 1; p <= 3; ++p) set("DB" + std::to_string(p) + ".BOARD.DSIDE", 1);
  }
};

TEST_F(PartCommandsTest, GrainChecksItsDirection) {
  const struct {
    const char* text;
    const char* status;
  } cases[] = {{"GRAIN", "UIDMIS"}, {"GRAIN -1", "UIDVAL"}, {"GRAIN 30001", "UIDVAL"}, {"GRAIN 1.5", "UIDINT"}};
  for (const auto& c : cases) {
    set("GRAIN", 2);
    EXPECT_EQ(run(c.text), c.status) << c.text;
    EXPECT_EQ(get("GRAIN"), 2.0f) << c.text;
  }
}

TEST_F(PartCommandsTest, GrainOfAPlainDesignSetsTheDesignGrain) {
  ASSERT_EQ(run("GRAIN 2"), "");
  EXPECT_EQ(get("GRAIN"), 2.0f);
  // Without parts a second value names no part.
  ASSERT_EQ(run("GRAIN 1,3"), "");
  EXPECT_EQ(get("GRAIN"), 1.0f);
  EXPECT_EQ(get("STDR.P3.GRAIN"), 999.0f);
}

TEST_F(PartCommandsTest, DesignGrainFirstGoesToPartsWithoutTheirOwn) {
  canvas();
  set("GRAIN", 2);
  set("STDR.P2.GRAIN", 1);
  ASSERT_EQ(run("GRAIN 1"), "");
  EXPECT_EQ(get("GRAIN"), 1.0f);
  EXPECT_EQ(get("STDR.P1.GRAIN"), 2.0f);
  EXPECT_EQ(get("STDR.P2.GRAIN"), 1.0f);
  EXPECT_EQ(get("STDR.P3.GRAIN"), 2.0f);
}

TEST_F(PartCommandsTest, GrainOfOnePartSetsOnlyThatPart) {
  canvas();
  set("GRAIN", 2);
  ASSERT_EQ(run("GRAIN 1,3"), "");
  EXPECT_EQ(get("STDR.P3.GRAIN"), 1.0f);
  EXPECT_EQ(get("GRAIN"), 2.0f);
  EXPECT_EQ(get("STDR.P1.GRAIN"), 999.0f);
  EXPECT_EQ(run("GRAIN 1,2.5"), "UIDINT");
}

TEST_F(PartCommandsTest, SideAloneTurnsTheBoardOfDesignAndLiveParts) {
  canvas();
  ASSERT_EQ(run("SIDE -1"), "");
  EXPECT_EQ(get("SIDE"), -1.0f);
  EXPECT_EQ(get("DSIDE"), -1.0f);
  EXPECT_EQ(get("DB1.BOARD.DSIDE"), -1.0f);
  EXPECT_EQ(get("DB2.BOARD.DSIDE"), 1.0f);  // deleted part
  EXPECT_EQ(get("DB3.BOARD.DSIDE"), -1.0f);
  // The same side again turns nothing.
  ASSERT_EQ(run("SIDE -2"), "");
  EXPECT_EQ(get("DSIDE"), -1.0f);
}

TEST_F(PartCommandsTest, SideOnALayoutTurnsItsDieToTheOtherSide) {
  workspace.mode = 3;
  set("SIDE", 1);
  set("DIE.X1", 10);
  set("DIE.X2", 110);
  set("DIE.XOFF", 30);
  ASSERT_EQ(run("SIDE -1"), "");
  EXPECT_EQ(get("DIE.X1"), 110.0f);
  EXPECT_EQ(get("DIE.X2"), 10.0f);
  EXPECT_EQ(get("DIE.XOFF"), -70.0f);
  // The same side again turns nothing.
  ASSERT_EQ(run("SIDE -1"), "");
  EXPECT_EQ(get("DIE.X1"), 110.0f);
}

TEST_F(PartCommandsTest, SideWithTwoNumbersSetsTheBoardSideItself) {
  canvas();
  ASSERT_EQ(run("SIDE -1,1"), "");
  EXPECT_EQ(get("SIDE"), -1.0f);
  EXPECT_EQ(get("DSIDE"), 1.0f);
  EXPECT_EQ(get("DB1.BOARD.DSIDE"), 1.0f);
  ASSERT_EQ(run("SIDE 1,-1 DN 3"), "");
  EXPECT_EQ(get("SIDE"), 1.0f);
  EXPECT_EQ(get("DB3.BOARD.DSIDE"), -1.0f);
  EXPECT_EQ(get("DSIDE"), 1.0f);
}

}  // namespace part_commands_test
}  // namespace
}  // namespace engine
