// BRIADD, BRIDEL, BRIMOVE, NICKADD, NICKDEL and NICKMOVE run as command text
// on designs the design writer made; the positions are worked by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/item_commands/bridge_edit_commands.h"
#include "item_fixture.h"

namespace engine {
namespace {
namespace bridge_edit_commands_test {

// Runs bridge and nick commands as text on small designs and then decodes the line again to see
// what was stored. A test loads a design, calls run(), whose answer is the status and empty on
// success, and compares the layout. Item numbers are stored in hundredths, so command item 1 is
// the line numbered 100. Layouts are copies: one taken before a command says nothing about the
// line after it.
class BridgeEditTest : public ItemCommandTest {
 protected:
  // One cutting line 1.00 from (0, 0) to (length, 0).
  void loadLine(float length) {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().shortAttr(209, 1).moveTo(0, 0).lineTo(length, 0);
    load(d);
  }
  // A null section means the top one. The layout is decoded afresh on each call.
  BridgeLayout layoutOf(int number, ItemTreeNode* section = nullptr) {
    BridgeLayout layout;
    lineBridgeLayout(lineAt(section ? section : top(), number), layout);
    return layout;
  }
  // Only the first bridgeCount entries of the position array count, so just these are copied.
  std::vector<float> bridges(int number = 100) {
    const BridgeLayout l = layoutOf(number);
    return {l.bridgePositions.begin(), l.bridgePositions.begin() + l.bridgeCount};
  }
  std::vector<float> nicks(int number = 100, ItemTreeNode* section = nullptr) {
    const BridgeLayout l = layoutOf(number, section);
    return {l.nickPositions.begin(), l.nickPositions.begin() + l.nickCount};
  }
  // The size is asserted first so that the loop cannot index past got. A failed ASSERT leaves only
  // this function, not the calling test.
  static void expectPositions(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.005f) << i;
  }
};

TEST_F(BridgeEditTest, AddedBridgesLandWhereTheOptionsSay) {
  struct Case {
    const char* command;
    std::vector<float> positions;
    float width;
  };
  // Position (20, 3) lies off the line and is dropped onto it at 20. OFFSET2 measures from the far
  // end, 50 - 10 = 40.
  const std::vector<Case> cases = {
      {"BRIADD 1 POSITION 20,3 WIDTH 2", {20}, 2},
      {"BRIADD 1 OFFSET 10 WIDTH 2", {10}, 2},
      {"BRIADD 1 OFFSET2 10 WIDTH 2", {40}, 2},
      // A bridge narrower than the line is kept half its width from an end.
      {"BRIADD 1 OFFSET 0 WIDTH 2", {1}, 2},
  };
  for (const Case& c : cases) {
    loadLine(50);
    ASSERT_EQ(run(c.command), "") << c.command;
    expectPositions(bridges(), c.positions);
    EXPECT_EQ(layoutOf(100).mode, 3) << c.command;
    EXPECT_FLOAT_EQ(layoutOf(100).bridgeWidth, c.width) << c.command;
    // Each case needs an untouched line, so the workspace is released and built anew, ready for
    // the next load.
    releaseWorkspace(&workspace);
    constructWorkspace(&workspace);
  }
}

TEST_F(BridgeEditTest, TimesAndStepPlaceAGroupOfNicksCentredOnThePosition) {
  loadLine(50);
  // Three nicks 5 apart span 10, so the first lies at 25 - 10 / 2 = 20.
  ASSERT_EQ(run("NICKADD 1 OFFSET 25 NICKWIDTH 1 TIMES 3 STEP 5"), "");
  expectPositions(nicks(), {20, 25, 30});
}

TEST_F(BridgeEditTest, APositionOffTheLineIsRefusedAndWithoutOneNothingIsAdded) {
  loadLine(50);
  // The line ends at 50, so x = 60 misses it. A missing position gives a different status, as does
  // BRIDEL with neither FROM nor ALL.
  EXPECT_EQ(run("BRIADD 1 POSITION 60,0 WIDTH 2"), "UIRERR");
  EXPECT_EQ(run("BRIADD 1 WIDTH 2"), "UIDMIS");
  EXPECT_TRUE(bridges().empty());
  EXPECT_EQ(run("BRIDEL 1"), "UIDMIS");
}

TEST_F(BridgeEditTest, ANewBridgeTooNearAnOldOneReplacesIt) {
  loadLine(50);
  ASSERT_EQ(run("BRIADD 1 OFFSET 20 WIDTH 2"), "");
  ASSERT_EQ(run("BRIADD 1 OFFSET 40 WIDTH 2"), "");
  ASSERT_EQ(run("BRIADD 1 OFFSET 22 WIDTH 2"), "");  // 2 < 1.25 x 2 from 20
  // The bridge at 40 is 18 away from the new one and stays.
  expectPositions(bridges(), {22, 40});
}

TEST_F(BridgeEditTest, DeletingTakesTheNearestOrAll) {
  loadLine(50);
  ASSERT_EQ(run("BRIADD 1 OFFSET 10 WIDTH 2"), "");
  ASSERT_EQ(run("BRIADD 1 OFFSET 30 WIDTH 2"), "");
  // From x = 27 the bridge at 30 is 3 away and the one at 10 is 17 away, so the one at 30 goes.
  ASSERT_EQ(run("BRIDEL 1 FROM 27,1"), "");
  expectPositions(bridges(), {10});
  ASSERT_EQ(run("BRIDEL 1 ALL"), "");
  EXPECT_TRUE(bridges().empty());
  EXPECT_EQ(layoutOf(100).mode, 0);
  // Nothing to delete is no error.
  EXPECT_EQ(run("BRIDEL 1 FROM 5,0"), "");
}

TEST_F(BridgeEditTest, AWiderBridgeGivesEveryBridgeItsOwnWidthAndAMovedOneKeepsIt) {
  loadLine(100);
  ASSERT_EQ(run("BRIADD 1 OFFSET 20 WIDTH 2"), "");
  ASSERT_EQ(run("BRIADD 1 OFFSET 60 WIDTH 4"), "");
  // Two different widths switch the line to perWidth, where bridgeWidths runs parallel to
  // bridgePositions.
  BridgeLayout l = layoutOf(100);
  ASSERT_EQ(l.perWidth, 1);
  ASSERT_EQ(l.bridgeCount, 2);
  EXPECT_FLOAT_EQ(l.bridgeWidths[0], 2.0f);
  EXPECT_FLOAT_EQ(l.bridgeWidths[1], 4.0f);
  // WIDTH 3 has no effect on a move: the bridge arrives at 80 with its own width of 4.
  ASSERT_EQ(run("BRIMOVE 1 FROM 60,0 POSITION 80,0 WIDTH 3"), "");
  l = layoutOf(100);
  ASSERT_EQ(l.bridgeCount, 2);
  EXPECT_NEAR(l.bridgePositions[1], 80.0f, 0.005f);
  EXPECT_FLOAT_EQ(l.bridgeWidths[1], 4.0f);
}

TEST_F(BridgeEditTest, NicksNeedAWidthFirstAndGoToTheMiddleWithoutAPosition) {
  loadLine(50);
  // The line has no nick width yet and the command gives none, so it is refused. With a width but
  // no position the nick goes to 50 / 2 = 25.
  EXPECT_EQ(run("NICKADD 1"), "UIDMIS");
  ASSERT_EQ(run("NICKADD 1 NICKWIDTH 1 NICKRIGHT"), "");
  expectPositions(nicks(), {25});
  EXPECT_EQ(layoutOf(100).nickSide, 1);
  EXPECT_FLOAT_EQ(layoutOf(100).nickWidth, 1.0f);
  ASSERT_EQ(run("NICKMOVE 1 FROM 25,0 POSITION 10,0"), "");
  expectPositions(nicks(), {10});
  ASSERT_EQ(run("NICKDEL 1 ALL"), "");
  EXPECT_TRUE(nicks().empty());
}

TEST_F(BridgeEditTest, TheLimitsOfALineAreRefusedWithoutAChange) {
  // 300 bridges 2 apart from 2 to 600, then one more beyond them.
  loadLine(1000);
  // A spacing of 2 is more than 1.25 x the width of 1, so no bridge replaces its neighbour and the
  // count really reaches 300.
  for (int k = 1; k <= 300; ++k)
    ASSERT_EQ(run("BRIADD 1 OFFSET " + std::to_string(2 * k) + " WIDTH 1"), "") << k;
  ASSERT_EQ(bridges().size(), 300u);
  // There is room at 900; it is the count of 300 that refuses the bridge.
  EXPECT_EQ(run("BRIADD 1 OFFSET 900 WIDTH 1"), "UIDVAL");
  EXPECT_EQ(bridges().size(), 300u);
  EXPECT_NEAR(bridges().back(), 600.0f, 0.01f);

  // 120 nicks 2 apart span 238, from 381 to 619, well inside the line. They are counted apart from
  // the 300 bridges, and the next one is refused.
  ASSERT_EQ(run("NICKADD 1 OFFSET 500 NICKWIDTH 1 TIMES 120 STEP 2"), "");
  ASSERT_EQ(nicks().size(), 120u);
  EXPECT_EQ(run("NICKADD 1 OFFSET 900 NICKWIDTH 1"), "UIDVAL");
  EXPECT_EQ(nicks().size(), 120u);
}

TEST_F(BridgeEditTest, AnItemThatIsNoLineIsRefused) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().shortAttr(209, 1).moveTo(0, 0).lineTo(10, 0);
  d.open("P", 500);
  d.number(100);
  d.items().shortAttr(209, 1).moveTo(0, 0).lineTo(10, 0);
  d.close();
  load(d);
  // The design holds only 1.00 and section P as 5.00 at the top, so number 9 finds nothing.
  EXPECT_EQ(run("BRIADD 9 OFFSET 5 WIDTH 1"), "UILNEX");
}

TEST_F(BridgeEditTest, NicksOnAPathGoToTheLinesTheyFallOn) {
  // Section 5.00 holds two lines of 20 in a row; a nick at 30 along the path
  // lands on the second line, 10 from its start.
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().shortAttr(209, 1).moveTo(100, 100).lineTo(101, 100);
  d.open("R", 500);
  d.number(100);
  d.items().shortAttr(209, 1).moveTo(0, 0).lineTo(20, 0).lineTo(40, 0);
  d.close();
  load(d);
  // Item 5 is the section itself, so the offset runs along its lines as one path.
  ASSERT_EQ(run("NICKADD 5 OFFSET 30 NICKWIDTH 1"), "");
  ItemTreeNode* path = child("R");
  ASSERT_NE(path, nullptr);
  // The line numbers are read from the section rather than assumed. The first line uses up 20 of
  // the 30, which leaves 10 on the second.
  const std::vector<int> lines = numbers(path);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_TRUE(nicks(lines[0], path).empty());
  expectPositions(nicks(lines[1], path), {10});
}

}  // namespace bridge_edit_commands_test
}  // namespace
}  // namespace engine
