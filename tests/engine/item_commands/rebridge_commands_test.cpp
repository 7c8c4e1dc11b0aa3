// BRIdge and SPLIT run as command text on chains of lines the design writer
// made; positions and pieces are worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/bridge_codes.h"
#include "engine/base/bridge_layout.h"
#include "engine/item_commands/rebridge_commands.h"
#include "item_fixture.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace rebridge_commands_test {

class RebridgeTest : public ItemCommandTest {
 protected:
  // Collinear cutting lines along x of the given lengths, numbered from
  // `first` in steps of `step` hundredths.
  void loadRun(const std::vector<float>& lengths, int first = 510, int step = 1) {
    testkit::DesignWriter d("TOP");
    d.items().shortAttr(209, 1).moveTo(0, 0);
    float x = 0.0f;
    for (size_t i = 0; i < lengths.size(); ++i) {
      x += lengths[i];
      d.number(first + step * int(i));
      d.items().lineTo(x, 0);
    }
    load(d);
  }
  // Every bridge of the section as a distance from x = 0, in order.
  std::vector<float> bridgesAlongX() {
    std::vector<float> out;
    for (int n : numbers(top())) {
      const LineItem* l = lineAt(top(), n);
      if (!l) continue;
      BridgeLayout layout;
      lineBridgeLayout(l, layout);
      makeBridgePositionsExplicit(l->geometry.length, layout);
      for (int k = 0; k < layout.bridgeCount; ++k) out.push_back(l->geometry.start.x + layout.bridgePositions[size_t(k)]);
    }
    return out;
  }
  static void expectPositions(const std::vector<float>& got, const std::vector<float>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.005f) << i;
  }
};

TEST_F(RebridgeTest, ThreeBridgesOverAChainOfNinetyBecomeOneLineOfEqualPieces) {
  loadRun({40, 50});
  ASSERT_EQ(numbers(top()), (std::vector<int>{510, 511}));
  // 5.1 is the first line; the chain runs on to 5.11.
  ASSERT_EQ(run("BRIDGE 5.1 BRIDGE 3 WIDTH 2"), "");
  ASSERT_EQ(numbers(top()), (std::vector<int>{510}));
  const LineItem* line = lineAt(top(), 510);
  EXPECT_NEAR(line->geometry.length, 90.0f, 0.005f);
  EXPECT_TRUE(testkit::pointsNear(line->geometry.end, {90, 0}, 0.005f));
  BridgeLayout layout;
  lineBridgeLayout(line, layout);
  EXPECT_EQ(layout.mode, 1);
  EXPECT_EQ(layout.bridgeCount, 3);
  expectPositions(bridgesAlongX(), {15, 45, 75});
}

TEST_F(RebridgeTest, LinesAWholeNumberApartNeverFormAChain) {
  loadRun({40, 50}, 500, 100);
  ASSERT_EQ(numbers(top()), (std::vector<int>{500, 600}));
  ASSERT_EQ(run("BRIDGE 5 BRIDGE 2 WIDTH 2"), "");
  expectPositions(bridgesAlongX(), {10, 30});
  EXPECT_EQ(numbers(top()), (std::vector<int>{500, 600}));
}

TEST_F(RebridgeTest, APositionTooNearTheEndNeedsExtend) {
  loadRun({40});
  EXPECT_EQ(run("BRIDGE 5.1 POSITION 39.5,0 WIDTH 2"), "UILCON");
  EXPECT_TRUE(bridgesAlongX().empty());
  ASSERT_EQ(run("BRIDGE 5.1 POSITION 39.5,0 WIDTH 2 EXTEND"), "");
  expectPositions(bridgesAlongX(), {39});
  // A bridge nearer than 1.25 widths to that one replaces it.
  ASSERT_EQ(run("BRIDGE 5.1 POSITION 37,0 WIDTH 2"), "");
  expectPositions(bridgesAlongX(), {37});
}

TEST_F(RebridgeTest, FromRemovesTheNearestBridgeOfTheChain) {
  loadRun({30, 30});
  ASSERT_EQ(run("BRIDGE 5.1 BRIDGE 3 WIDTH 2"), "");
  expectPositions(bridgesAlongX(), {10, 30, 50});
  ASSERT_EQ(run("BRIDGE 5.1 FROM 33,0"), "");
  expectPositions(bridgesAlongX(), {10, 50});
}

TEST_F(RebridgeTest, SplitCutsALineAtAPointButNotAtItsEnds) {
  loadRun({40});
  ASSERT_EQ(run("SPLIT 5.1 POSITION 0.002,0"), "");
  EXPECT_EQ(numbers(top()), (std::vector<int>{510}));
  EXPECT_EQ(run("SPLIT 5.1"), "UIDMIS");
  ASSERT_EQ(run("SPLIT 5.1 POSITION 15,1"), "");
  ASSERT_EQ(numbers(top()), (std::vector<int>{510, 511}));
  EXPECT_TRUE(testkit::pointsNear(lineAt(top(), 510)->geometry.end, {15, 0}, 0.005f));
  EXPECT_NEAR(lineAt(top(), 511)->geometry.length, 25.0f, 0.005f);
}

}  // namespace rebridge_commands_test
}  // namespace
}  // namespace engine
