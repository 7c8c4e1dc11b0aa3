// CUT and REBRIdge run through the command runner on a small section of
// lines, and the check of automatic bridge settings. Trimmed ends are worked
// out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/bridge_set.h"
#include "engine/base/bridge_settings.h"
#include "engine/geometry/item_list.h"
#include "engine/item_commands/cut_commands.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/engine/geometry_commands/drawing_fixture.h"

namespace engine {
namespace {
namespace cut_rebridge_test {

constexpr float kTwoPi = 6.28318531f;

class CutTest : public DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    testkit::addCommandHandlers(addCutCommandHandlers);
  }
  LineItem* line(int number, Point2D s, Point2D e, int type = 1) {
    LineItem* item = testkit::line(
        s, e,
        {.type = static_cast<int16_t>(type), .number = static_cast<int16_t>(number * 100), .pointage = 2});
    insertItemInSection(&workspace, item, workspace.root, nullptr);
    return item;
  }
  // A full circle about the centre, starting and ending on top.
  void circle(int number, Point2D centre, float r) {
    LineItem* item = newItemOf<LineItem>();
    item->number = static_cast<int16_t>(number * 100);
    item->typeCode = 1;
    item->pointage = 2;
    item->geometry.radius = r;
    item->geometry.centre = centre;
    item->geometry.start = item->geometry.end = {centre.x, centre.y + r};
    item->geometry.sweep = kTwoPi;
    item->geometry.length = kTwoPi * r;
    insertItemInSection(&workspace, item, workspace.root, nullptr);
  }
  const SegmentGeom& geometryOf(int number) {
    const LineItem* l = asLine(findItem(workspace.root, static_cast<int16_t>(number * 100)));
    EXPECT_NE(l, nullptr);
    return l->geometry;
  }
};

TEST_F(CutTest, OneCrossingKeepsTheSideTheCutterDirectionChooses) {
  // Cutting line 1 runs up x = 5; line 2 crosses it, line 3 lies clear of it.
  line(1, {5, -10}, {5, 10});
  line(2, {0, 0}, {10, 0});
  line(3, {20, 0}, {30, 0});
  EXPECT_EQ(run("CUT 1"), "");
  testkit::expectNear(geometryOf(2).start, {5, 0});
  testkit::expectNear(geometryOf(2).end, {10, 0});
  EXPECT_NEAR(geometryOf(2).length, 5.0f, 1e-4f);
  testkit::expectNear(geometryOf(3).start, {20, 0});
  testkit::expectNear(geometryOf(3).end, {30, 0});
  // The cutter itself is not cut.
  testkit::expectNear(geometryOf(1).start, {5, -10});
}

TEST_F(CutTest, ReversedCutterCutsAwayTheOtherPart) {
  line(1, {5, 10}, {5, -10});
  line(2, {0, 0}, {10, 0});
  EXPECT_EQ(run("CUT 1"), "");
  testkit::expectNear(geometryOf(2).start, {0, 0});
  testkit::expectNear(geometryOf(2).end, {5, 0});
}

TEST_F(CutTest, TwoCrossingsKeepThePartBetween) {
  // A circle of radius 3 about (5, 0) crosses the line at x = 2 and x = 8,
  // for both directions of the line.
  circle(1, {5, 0}, 3);
  line(2, {0, 0}, {10, 0});
  line(3, {10, 1}, {0, 1});
  EXPECT_EQ(run("CUT 1"), "");
  testkit::expectNear(geometryOf(2).start, {2, 0});
  testkit::expectNear(geometryOf(2).end, {8, 0});
  const float x = std::sqrt(8.0f);  // 3^2 - 1^2
  testkit::expectNear(geometryOf(3).start, {5 + x, 1});
  testkit::expectNear(geometryOf(3).end, {5 - x, 1});
}

TEST_F(CutTest, OtherKindsStayAndBadArgumentsAnswerTheirCodes) {
  line(1, {5, -10}, {5, 10});
  TextItem* text = newItemOf<TextItem>();
  text->number = 200;
  insertItemInSection(&workspace, text, workspace.root, nullptr);
  EXPECT_EQ(run("CUT 1"), "");
  EXPECT_EQ(findItem(workspace.root, 200)->kind, ItemKind::Text);
  EXPECT_EQ(run("CUT 2"), "UILDAT");
  EXPECT_EQ(run("CUT 9"), "UILNEX");
}

TEST_F(CutTest, RebridgeGivesTheSelectedLinesTheAutomaticBridges) {
  BridgeSettings s;
  s.widths = {2, 2, 2, 2, 2};
  s.autoMode = 1;
  s.autoOn[0] = 1;
  s.lineCounts = {20, 50, 0, 0, 0};
  workspace.bridgeSettings = s;
  line(1, {0, 0}, {30, 0});
  line(2, {0, 10}, {10, 10});
  EXPECT_EQ(run("REBRIdge"), "");
  const LineItem* one = asLine(findItem(workspace.root, 100));
  ASSERT_NE(one->bridges, nullptr);
  EXPECT_EQ(one->bridges->bridgeCount, 1);
  EXPECT_EQ(asLine(findItem(workspace.root, 200))->bridges, nullptr);
}

TEST_F(CutTest, CrossLinesAreTwoLinesOfTheTypeAboutTheCentre) {
  workspace.textDefaults.pointage = 3;
  Item* raw = nullptr;
  addCrossLines(&workspace, {1, 2}, 3, 5, &raw);
  ItemListPtr list(raw);
  const LineItem* first = asLine(list.get());
  ASSERT_NE(first, nullptr);
  const LineItem* second = asLine(first->next);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->next, nullptr);
  testkit::expectNear(first->geometry.start, {-2, 2});
  testkit::expectNear(first->geometry.end, {4, 2});
  testkit::expectNear(second->geometry.start, {1, -1});
  testkit::expectNear(second->geometry.end, {1, 5});
  EXPECT_FLOAT_EQ(second->geometry.length, 6.0f);
  EXPECT_EQ(first->typeCode, 5);
  EXPECT_EQ(second->pointage, 3);
}

TEST(BridgeSettingsCheck, BridgesTakingMoreThanFourFifthsOfALengthAreRefused) {
  BridgeSettings valid;
  valid.widths = {1, 1, 1, 1, 1};
  valid.thresholds = {100, 0, 0, 0};
  valid.lineCounts = {20, 50, 0, 0, 0};
  valid.arcCounts = {20, 50, 0, 0, 0};
  struct Case {
    const char* what;
    void (*change)(BridgeSettings&);
    bool valid;
  };
  const Case cases[] = {
      {"as set", [](BridgeSettings&) {}, true},
      // One bridge of 16 in 20: 20 * 0.8 - 0.005 is not above 16.
      {"first line length", [](BridgeSettings& s) { s.widths[0] = 16; }, false},
      {"first width just fits", [](BridgeSettings& s) { s.widths[0] = 15.9f; }, true},
      // Two bridges of 20.1 in 50.
      {"second arc length", [](BridgeSettings& s) { s.arcCounts = {0.5f, 50, 0, 0, 0}, s.widths[0] = 20.1f; }, false},
      // The step from 100 uses the larger of its width and the next one's.
      {"length step", [](BridgeSettings& s) { s.widths[2] = 30; }, false},
      // Past the table, one more bridge per 30: 30 * 0.8 - 0.005 against 24.
      {"step past the table", [](BridgeSettings& s) { s.widths[0] = 24; s.lineCounts = {100, 130, 0, 0, 0}; }, false},
  };
  for (const Case& c : cases) {
    BridgeSettings s = valid;
    c.change(s);
    EXPECT_EQ(bridgeSettingsValid(s), c.valid) << c.what;
  }
}

}  // namespace cut_rebridge_test
}  // namespace
}  // namespace engine
