// TACK: tacks spread along the cutting lines of the current section, about
// one step apart, each line carrying its tacks as a bridge layout.
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "engine/base/bridge_set.h"
#include "engine/item_commands/tack_command.h"
#include "item_fixture.h"

namespace engine {
namespace {
namespace tack_command_test {

class TackTest : public ItemCommandTest {
 protected:
  // Straight lines along x, one after the other, of the given lengths.
  static testkit::DesignWriter lines(const std::vector<float>& lengths) {
    testkit::DesignWriter d("TOP");
    d.number(100);
    float x = 0.0f;
    d.items().shortAttr(209, 1).moveTo(0, 0);  // cutting lines
    for (float l : lengths) {
      x += l;
      d.items().lineTo(x, 0);
    }
    return d;
  }
  int count(int number) {
    const LineItem* line = lineAt(top(), number);
    return line && line->bridges ? line->bridges->bridgeCount : 0;
  }
};

TEST_F(TackTest, StepAndWidthAreRequired) {
  load(lines({100}));
  EXPECT_EQ(run("TACK STEP 10"), "UIDMIS");
  EXPECT_EQ(run("TACK WIDTH 1"), "UIDMIS");
  EXPECT_EQ(count(100), 0);
}

TEST_F(TackTest, LongLinesGetTheirCountAndShortOnesOneInTheMiddle) {
  struct Case {
    float length;
    int tacks;
  };
  for (const Case& c : {Case{100, 10}, Case{14, 1}, Case{15, 2}}) {
    load(lines({c.length}));
    ASSERT_EQ(run("TACK STEP 10 WIDTH 1.5 TACKTYPE 3 LEFT"), "") << c.length;
    EXPECT_EQ(count(100), c.tacks) << c.length;
    const BridgeSet* set = lineAt(top(), 100)->bridges;
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->sideCode, 13);
    EXPECT_FLOAT_EQ(set->bridgeWidth, 1.5f);
    releaseWorkspace(&workspace);
    constructWorkspace(&workspace);
  }
}

TEST_F(TackTest, SegmentsTooShortForATackGetNone) {
  load(lines({10, 10, 10, 10, 10}));
  ASSERT_EQ(run("TACK STEP 20 WIDTH 1"), "");
  for (int n = 100; n <= 500; n += 100) EXPECT_EQ(count(n), 0) << n;
}

TEST_F(TackTest, TacksGoOnTheLongSegmentsAboutAStepApart) {
  // 20, 5, 20, 5, 20: the 20s take the tacks, the 5s stay free.
  load(lines({20, 5, 20, 5, 20}));
  ASSERT_EQ(run("TACK STEP 25 WIDTH 1"), "");
  EXPECT_EQ(count(100) + count(300) + count(500), 3);
  EXPECT_EQ(count(200) + count(400), 0);
}

TEST_F(TackTest, ACircleWithTwoFacingTacksGetsAThird) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().shortAttr(209, 1).moveTo(10, 0).arc(0, 0, 2 * std::numbers::pi_v<float>);
  load(d);
  ASSERT_EQ(run("TACK STEP 30 WIDTH 1"), "");
  EXPECT_EQ(count(100), 3);
}

}  // namespace tack_command_test
}  // namespace
}  // namespace engine
