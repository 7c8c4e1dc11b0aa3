/*
 * Checks how bridge counts and widths are read from tables by line length, and how autoBridgeLine
 * applies them to a line. The table lookups need nothing but a BridgeSettings. The fixture tests
 * change the settings inside a workspace and call autoBridgeLine again, which either stores new
 * bridges or removes those the line had. Mode 1 takes the count from the tables and centres the
 * bridges, while mode 2 works out count and start from distances.
 */
#include "engine/base/bridge_settings.h"
#include "engine/drawing/workspace_bridges.h"

#include <gtest/gtest.h>

#include "engine/base/bridge_layout.h"
#include "engine/base/bridge_set.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "testkit/line_type_defs.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace bridge_settings_test {

TEST(BridgeSettings, CountsByLengthTable) {
  BridgeSettings s;
  s.lineCounts = {10, 50, 100, 0, 0};
  s.arcCounts = {0, 50, 0, 0, 0};  // a first 0 ends the table at once
  struct Case {
    float length;
    int count;
  };
  // The entries are the lengths at which the count rises by one. Past the last, its step of 50
  // goes on: 380 is 280 beyond 100, which gives 3 + 5 = 8, and 400 gives 3 + 6 = 9.
  for (const Case& c : {Case{5, 0}, Case{30, 1}, Case{80, 2}, Case{100, 3}, Case{380, 8}, Case{400, 9}})
    EXPECT_EQ(bridgeCountFromSettings(s, c.length, false), c.count) << c.length;
  EXPECT_EQ(bridgeCountFromSettings(s, 400, true), 0);
  // A full table of five goes on by its last step, capped at 100.
  s.lineCounts = {1, 2, 3, 4, 5};
  // Five entries are passed and 2.5 steps of 1 remain, cut to 2, so the count is 7.
  EXPECT_EQ(bridgeCountFromSettings(s, 7.5f, false), 7);
  EXPECT_EQ(bridgeCountFromSettings(s, 1e6f, false), 100);
  // Equal last entries (no step) cannot divide by zero.
  s.lineCounts = {1, 5, 5, 0, 0};
  // With no step to go on by, a length past the last entry gets the cap.
  EXPECT_EQ(bridgeCountFromSettings(s, 50, false), 100);
}

TEST(BridgeSettings, WidthsByLengthSteps) {
  BridgeSettings s;
  s.widths = {3, 4, 5, 0, 0};
  s.thresholds = {100, 200, 0, 0};
  EXPECT_FLOAT_EQ(bridgeWidthFromSettings(s, 50), 3.0f);
  EXPECT_FLOAT_EQ(bridgeWidthFromSettings(s, 99.996f), 4.0f);  // within the tolerance
  EXPECT_FLOAT_EQ(bridgeWidthFromSettings(s, 150), 4.0f);
  EXPECT_FLOAT_EQ(bridgeWidthFromSettings(s, 250), 5.0f);
  // A first width this small counts as unset, and the next one is used.
  s.widths[0] = 0.001f;
  EXPECT_FLOAT_EQ(bridgeWidthFromSettings(s, 50), 4.0f);
  // Without settings the width is zero.
  EXPECT_FLOAT_EQ(bridgeWidthForLength(nullptr, 50), 0.0f);
}

class AutoBridgeTest : public ::testing::Test {
 protected:
  AutoBridgeTest() {
    workspace_.bridgeSettings.autoOn[0] = 1;
    workspace_.bridgeSettings.widths = {2, 0, 0, 0, 0};
  }
  ~AutoBridgeTest() override {
    // The lines are freed by hand because members would be destroyed only after this body, when
    // the table is already empty.
    items_.clear();
    ownedWorkspace_.reset();  // before the bridge-set table
    clearBridgeSetTable();
  }
  LineItem* line(float length, int16_t lineType = 1) {
    LineItem* l = testkit::line({0, 0}, {length, 0}, lineType);
    items_.emplace_back(l);
    return l;
  }
  int bridges(const LineItem* l) const { return l->bridges ? l->bridges->bridgeCount : 0; }
  // This has to stay declared before workspace_: members are initialised in order of declaration,
  // and the reference is bound to what it points to.
  WorkspacePtr ownedWorkspace_ = makeWorkspace(engine::engineServices());
  EngineContext& workspace_ = *ownedWorkspace_;
  std::vector<ItemPtr> items_;
};

TEST_F(AutoBridgeTest, CountTablesForCuttingLinesOnly) {
  workspace_.bridgeSettings.autoMode = 1;
  workspace_.bridgeSettings.lineCounts = {10, 50, 0, 0, 0};
  LineItem* cut = line(60);
  ASSERT_NE(autoBridgeLine(&workspace_, *cut), nullptr);
  EXPECT_EQ(cut->bridgeMode, 1);
  // A length of 60 has passed both entries, 10 and 50.
  EXPECT_EQ(bridges(cut), 2);
  EXPECT_FLOAT_EQ(cut->bridges->bridgeWidth, 2.0f);

  // Not a cutting line type, no workspace, bridging off: the bridges go.
  for (int16_t type : {int16_t(12), int16_t(300), int16_t(-1)}) {
    cut->typeCode = type;
    EXPECT_EQ(autoBridgeLine(&workspace_, *cut), nullptr) << type;
    EXPECT_EQ(cut->bridges, nullptr);
    cut->typeCode = 1;
    // The bridges are put back so that the next type again has some to lose.
    autoBridgeLine(&workspace_, *cut);
  }
  EXPECT_EQ(autoBridgeLine(nullptr, *cut), nullptr);
  autoBridgeLine(&workspace_, *cut);
  workspace_.bridgeSettings.autoOn[0] = 0;
  EXPECT_EQ(autoBridgeLine(&workspace_, *cut), nullptr);
  EXPECT_EQ(cut->bridgeMode, 0);
}

TEST_F(AutoBridgeTest, UserTypesWithoutAutomaticBridges) {
  workspace_.bridgeSettings.autoMode = 1;
  workspace_.bridgeSettings.lineCounts = {10, 0, 0, 0, 0};
  // 41 a tear tape (kind 15): never bridged; 42 a plain cutting type.
  testkit::setLineTypeCount(&workspace_, 2);
  for (auto [member, value] : {std::pair{"TCODE", 41.0f}, {"GENTP", 1.0f}, {"TEARTP", 1.0f}, {"WIDTH", 3.0f}})
    ASSERT_TRUE(testkit::setLineTypeMember(&workspace_, 1, member, value));
  for (auto [member, value] : {std::pair{"TCODE", 42.0f}, {"GENTP", 1.0f}, {"WIDTH", 1.0f}})
    ASSERT_TRUE(testkit::setLineTypeMember(&workspace_, 2, member, value));
  EXPECT_EQ(autoBridgeLine(&workspace_, *line(60, 41)), nullptr);
  EXPECT_NE(autoBridgeLine(&workspace_, *line(60, 42)), nullptr);
  EXPECT_NE(autoBridgeLine(&workspace_, *line(60, 43)), nullptr);  // not defined: a cutting type
}

TEST_F(AutoBridgeTest, SpacingMode) {
  BridgeSettings& s = workspace_.bridgeSettings;
  s.autoMode = 2;
  s.leastLength = 20;
  s.endDistance = 5;
  s.leastMultiFree = 30;
  s.spacing = 20;
  s.shortFree = 0;

  LineItem* tooShort = line(10);
  // The length 10 is below leastLength, so there is no bridge at all.
  EXPECT_EQ(autoBridgeLine(&workspace_, *tooShort), nullptr);

  LineItem* one = line(35);  // free length 25 < 30: one centred bridge
  autoBridgeLine(&workspace_, *one);
  EXPECT_EQ(one->bridgeMode, 1);
  EXPECT_EQ(bridges(one), 1);

  LineItem* spaced = line(110);  // free 100: int(99.995 / 20 + 2) = 6 from 5
  autoBridgeLine(&workspace_, *spaced);
  BridgeLayout layout;
  lineBridgeLayout(spaced, layout);
  EXPECT_EQ(layout.mode, 2);
  // Six bridges leave five gaps of exactly 20 between 5 and 105. Without the 0.005 taken off, 100
  // / 20 + 2 would give 7 and gaps below the spacing asked for.
  EXPECT_EQ(layout.bridgeCount, 6);
  EXPECT_FLOAT_EQ(layout.bridgePositions[0], 5.0f);

  s.spacing = 0;  // no spacing: the most bridges
  LineItem* dense = line(1000);
  autoBridgeLine(&workspace_, *dense);
  // The cap in this mode is 300, not the 100 of the count tables.
  EXPECT_EQ(bridges(dense), 300);
}

}  // namespace bridge_settings_test
}  // namespace
}  // namespace engine
