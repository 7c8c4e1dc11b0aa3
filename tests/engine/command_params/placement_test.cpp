/*
 * Feeds typed options to the placement code and checks where points land or which status refuses
 * them. A test pushes an option's values and records it; getPositionArgs or getPlacementPoint then
 * reads the recorded options, and transformPoint gives the point to compare. Options stay recorded
 * until clearCommandState, so that call stands between the parts of a test. The first fixture
 * works on its own EngineGlobals, the second on the shared engineGlobals() with a loaded design
 * current.
 */
#include "engine/command_params/placement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/guide_line.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/transform.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/item_commands/item_fixture.h"

namespace {
namespace placement_test {

using namespace engine;

class PlacementTest : public ::testing::Test {
 public:
  void SetUp() override { clearCommandState(*g); }
  // The values are pushed before the option that owns them is recorded. Returning the fixture lets
  // a test chain options in typing order, on which the rotate and mirror test depends.
  PlacementTest& opt(const char* option, std::vector<float> values) {
    for (float v : values) EXPECT_TRUE(pushNumber(*g, v));
    recordOptionParameter(*g, optionKeywordNumber(option));
    return *this;
  }
  // The image of a point under the command's placement.
  Point2D map(Point2D p) {
    // Reads the recorded options again on each call without clearing them, so several points can
    // be mapped under one set.
    Placement pl;
    EXPECT_TRUE(getPositionArgs(*g, 1.0f, pl)) << g->statusCode.str();
    Point2D out;
    transformPoint(p, pl.transform, out);
    return out;
  }
  std::string statusOf() {
    Placement pl;
    // A command that is accepted fails the test here. The caller empties statusCode first, so the
    // code returned belongs to this read.
    EXPECT_FALSE(getPositionArgs(*g, 1.0f, pl));
    return g->statusCode.str();
  }
  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

TEST_F(PlacementTest, ScaleAboutTheBase) {
  // Distances from the base double: x = 10 + 2 * (11 - 10) = 12.
  opt("SCAle", {2.0f}).opt("ABOut", {10.0f, 0.0f});
  testkit::expectNear(map({11.0f, 0.0f}), {12.0f, 0.0f}, testkit::kComputedTolerance);
}

TEST_F(PlacementTest, NegativeScaleAndNegateMirror) {
  opt("STRetch", {-1.0f, 1.0f});
  testkit::expectNear(map({3.0f, 4.0f}), {-3.0f, 4.0f}, testkit::kComputedTolerance);
  clearCommandState(*g);
  // x = 1 - (3 - 1) = -1 and y = 0 - 4 = -4, which is a half turn about the base.
  opt("SCAle", {-1.0f}).opt("ABOut", {1.0f, 0.0f});  // both factors negative
  testkit::expectNear(map({3.0f, 4.0f}), {-1.0f, -4.0f}, testkit::kComputedTolerance);
  clearCommandState(*g);
  opt("NEGate", {3.0f});
  testkit::expectNear(map({3.0f, 4.0f}), {-3.0f, -4.0f}, testkit::kComputedTolerance);
}

TEST_F(PlacementTest, RotateAndMirrorInTheOrderTyped) {
  // (0, 1) turns to (-1, 0) and is mirrored to (1, 0); (1, 0) turns to (0, 1), which the mirror
  // leaves in place.
  opt("ROTate", {90.0f}).opt("NEGate", {1.0f});  // rotate, then mirror x
  testkit::expectNear(map({1.0f, 0.0f}), {0.0f, 1.0f}, testkit::kComputedTolerance);
  testkit::expectNear(map({0.0f, 1.0f}), {1.0f, 0.0f}, testkit::kComputedTolerance);
  clearCommandState(*g);
  // (1, 0) is mirrored to (-1, 0), then turned to (0, -1). The other order gave (0, 1), so
  // handling options in a fixed order would fail here.
  opt("NEGate", {1.0f}).opt("ROTate", {90.0f});  // mirror x, then rotate
  testkit::expectNear(map({1.0f, 0.0f}), {0.0f, -1.0f}, testkit::kComputedTolerance);
}

TEST_F(PlacementTest, OffsetsAndTargets) {
  opt("FROm", {1.0f, 1.0f}).opt("BY", {5.0f, 2.0f});
  Placement pl;
  ASSERT_TRUE(getPositionArgs(*g, 1.0f, pl));
  testkit::expectNear(pl.target, {6.0f, 3.0f}, testkit::kComputedTolerance);
  testkit::expectNear(pl.offset, {5.0f, 2.0f}, testkit::kComputedTolerance);

  clearCommandState(*g);
  opt("BYANGLE", {90.0f}).opt("BYLENGTH", {4.0f});
  testkit::expectNear(map({0.0f, 0.0f}), {0.0f, 4.0f}, testkit::kComputedTolerance);

  clearCommandState(*g);
  // The from point must land on the position although a rotation is typed too. A turn about the
  // origin after the move would carry (10, 10) on to (-10, 10).
  opt("FROm", {2.0f, 3.0f}).opt("POSition", {10.0f, 10.0f}).opt("ROTate", {90.0f});
  Transform2D t;
  ASSERT_TRUE(getPlacementPoint(*g, 1.0f, t));
  Point2D landed;
  transformPoint({2.0f, 3.0f}, t, landed);
  testkit::expectNear(landed, {10.0f, 10.0f}, testkit::kComputedTolerance);
}

TEST_F(PlacementTest, RefusedCombinations) {
  // An angle with one component needs a division, and BYX over cos 90 or BYY over sin 0 divides by
  // zero. An angle alone lacks its length, 800 degrees is out of range, FROm alone has no target,
  // and ABOut cannot stand beside FROm.
  const struct {
    std::vector<std::pair<const char*, std::vector<float>>> options;
    const char* status;
  } cases[] = {
      {{{"BYANGLE", {90.0f}}, {"BYX", {1.0f}}}, "UIDIVZ"},
      {{{"BYANGLE", {0.0f}}, {"BYY", {1.0f}}}, "UIDIVZ"},
      {{{"BYANGLE", {30.0f}}}, "UIDMIS"},
      {{{"BYANGLE", {800.0f}}, {"BYX", {1.0f}}}, "UIDVAL"},
      {{{"FROm", {1.0f, 1.0f}}}, "UIKPOS"},
      {{{"ABOut", {0.0f, 0.0f}}, {"FROm", {1.0f, 1.0f}}}, "UIKABO"},
  };
  for (const auto& c : cases) {
    clearCommandState(*g);
    g->statusCode.clear();
    for (const auto& [name, values] : c.options) opt(name, values);
    EXPECT_EQ(statusOf(), c.status) << c.options.front().first;
  }
}

TEST_F(PlacementTest, PickupWithTwoNumbersIsIgnored) {
  // With two numbers the length stays 5. Four numbers are two points, here 2 apart, and that
  // distance comes off the length: 5 - 2 = 3.
  opt("BYANGLE", {0.0f}).opt("BYLENGTH", {5.0f}).opt("PICKUP", {1.0f, 1.0f});
  testkit::expectNear(map({0.0f, 0.0f}), {5.0f, 0.0f}, testkit::kComputedTolerance);
  clearCommandState(*g);
  opt("BYANGLE", {0.0f}).opt("BYLENGTH", {5.0f}).opt("PICKUP", {0.0f, 0.0f, 2.0f, 0.0f});
  testkit::expectNear(map({0.0f, 0.0f}), {3.0f, 0.0f}, testkit::kComputedTolerance);
}

// The guide runs forward from the from point: a hit behind it does not count,
// a hit at the from point is passed over for the next, a target beyond the
// first 100 units is still met, and LEFt and RIGht choose by x.
TEST_F(PlacementTest, GuideLineHitsAheadOfTheFromPoint) {
  const SegmentGeom line = straightSegment({-50.0f, 8.0f}, {50.0f, 8.0f});
  SegmentGeom circle;  // radius 5 about the origin
  circle.radius = 5.0f;
  circle.start = circle.end = {5.0f, 0.0f};
  circle.centre = {0.0f, 0.0f};
  circle.sweep = 6.2831853f;
  circle.length = 31.415926f;
  // From (0.5, -150) the line is 158 units ahead. From (-10, 0) the guide cuts the circle at x =
  // -5 and x = 5, and the option picks one. A miss leaves the point empty, as only its status is
  // compared.
  const struct {
    const char* option;  // null: the angle alone
    float angle;         // degrees
    Point2D from;
    const SegmentGeom* target;
    bool hit;
    Point2D at;
  } cases[] = {
      {nullptr, 90.0f, {0.5f, 0.0f}, &line, true, {0.5f, 8.0f}},
      {nullptr, 270.0f, {0.5f, 0.0f}, &line, false, {}},            // behind the start
      {nullptr, 90.0f, {0.5f, -150.0f}, &line, true, {0.5f, 8.0f}},  // beyond the first 100
      {nullptr, 90.0f, {0.0f, -10.0f}, &circle, true, {0.0f, -5.0f}},
      {nullptr, 90.0f, {0.0f, -5.0f}, &circle, true, {0.0f, 5.0f}},  // the hit at the start is passed over
      {"LEFt", 0.0f, {-10.0f, 0.0f}, &circle, true, {-5.0f, 0.0f}},
      {"RIGht", 0.0f, {-10.0f, 0.0f}, &circle, true, {5.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    clearCommandState(*g);
    g->statusCode.clear();
    // The angle goes in twice: in degrees as the AT option, and in radians as an argument of the
    // call.
    opt("AT", {c.angle});
    if (c.option != nullptr) opt(c.option, {});
    Point2D out{};
    const bool hit = intersectGuideLine(*g, 1.0f, c.from, c.angle * 0.01745329f, *c.target, false, false, out);
    EXPECT_EQ(hit, c.hit) << c.angle << " from " << c.from.x << "," << c.from.y;
    if (c.hit) {
      testkit::expectNear(out, {c.at.x, c.at.y}, testkit::kComputedTolerance);
    } else {
      EXPECT_EQ(g->statusCode, "UILCON");
    }
  }
}

// While the workspace is rebuilt a target shrunk to a point places at the
// foot of its start on the guide; a real target that is missed still fails.
TEST_F(PlacementTest, RebuildingPlacesOnAPointTarget) {
  // At 0.001 long this target counts as a point. The guide runs straight up from the origin, so
  // the foot of (3, 7) on it is (0, 7).
  const SegmentGeom point = straightSegment({3.0f, 7.0f}, {3.001f, 7.0f});
  const SegmentGeom missed = straightSegment({10.0f, -5.0f}, {10.0f, -1.0f});
  opt("AT", {90.0f});
  Point2D out{};
  // The second flag says that the workspace is being rebuilt. With it false the same target fails,
  // and with it true the 4-unit target still does.
  ASSERT_TRUE(intersectGuideLine(*g, 1.0f, {0.0f, 0.0f}, 1.5707963f, point, false, true, out));
  testkit::expectNear(out, {0.0f, 7.0f}, testkit::kComputedTolerance);
  g->statusCode.clear();
  EXPECT_FALSE(intersectGuideLine(*g, 1.0f, {0.0f, 0.0f}, 1.5707963f, point, false, false, out));
  EXPECT_EQ(g->statusCode, "UILCON");
  g->statusCode.clear();
  EXPECT_FALSE(intersectGuideLine(*g, 1.0f, {0.0f, 0.0f}, 1.5707963f, missed, false, true, out));
  EXPECT_EQ(g->statusCode, "UILCON");
}

// Target lines are referenced in the sample design: section C holds the
// line (0, 8)-(1, 8), A the line (0, 6)-(1, 6), and item 10.00 of the top is
// section A.
class TargetLineTest : public ItemCommandTest {
 public:
  void SetUp() override {
    ItemCommandTest::SetUp();
    load(sample());
    clearCommandState(g);
    scope = std::make_unique<CurrentContextScope>(&workspace, view.get());
  }
  // The scope ends before the base class tears down, since it was given pointers to the workspace
  // and view. Options and status are emptied because g is shared with other tests.
  void TearDown() override {
    scope.reset();
    clearCommandState(g);
    g.statusCode.clear();
    ItemCommandTest::TearDown();
  }
  TargetLineTest& opt(const char* option, std::vector<float> values, const char* text = nullptr) {
    if (text != nullptr) {
      EXPECT_TRUE(pushText(g, text));
    }
    for (float v : values) EXPECT_TRUE(pushNumber(g, v));
    recordOptionParameter(g, optionKeywordNumber(option));
    return *this;
  }
  EngineGlobals& g = engineGlobals();
  std::unique_ptr<CurrentContextScope> scope;
};

TEST_F(TargetLineTest, FromPointLandsWhereTheGuideMeetsTheLine) {
  // The guide starts at (0.5, 0) in each row. TOX sets x to 0.25, while BYX adds 0.25 to give
  // 0.75. The line runs towards +x, so 2 to its left means y = 8 + 2 = 10.
  const struct {
    const char* guide;
    std::vector<float> value;
    const char* line;
    std::vector<float> reference;
    Point2D landed;
  } cases[] = {
      {"AT", {90.0f}, "TOLine", {1.0f}, {0.5f, 8.0f}},
      {"TOX", {0.25f}, "TOLine", {1.0f}, {0.25f, 8.0f}},
      {"BYX", {0.25f}, "TOLine", {1.0f}, {0.75f, 8.0f}},
      {"AT", {90.0f}, "TOLINEOFF", {1.0f, 2.0f}, {0.5f, 10.0f}},  // offset to the left of the line
  };
  for (const auto& c : cases) {
    clearCommandState(g);
    opt("FROm", {0.5f, 0.0f}).opt(c.guide, c.value).opt(c.line, c.reference, "C");
    Placement pl;
    ASSERT_TRUE(getPositionArgs(g, 1.0f, pl)) << c.guide << " " << g.statusCode.str();
    testkit::expectNear(pl.target, {c.landed.x, c.landed.y}, testkit::kComputedTolerance);
    Point2D moved;
    transformPoint(pl.from, pl.transform, moved);
    testkit::expectNear(moved, {c.landed.x, c.landed.y}, testkit::kComputedTolerance);
    testkit::expectNear(pl.offset, {c.landed.x - 0.5f, c.landed.y}, testkit::kComputedTolerance);
  }
}

TEST_F(TargetLineTest, TargetLineFailures) {
  // Without a guide there is no direction in which to seek the line. The last row reports its item
  // number, which falls between hundredths, and not UILCON, though x = 5 would miss line C as
  // well.
  const struct {
    const char* guide;  // null: no guide
    const char* section;
    float item;
    const char* status;
  } cases[] = {
      {nullptr, "C", 1.0f, "UIDMIS"},
      {"TOX", "A", 2.0f, "UILCON"},  // x = 5 misses the short line
      {"TOX", "", 10.0f, "UILDAT"},  // a section is no line
      {"TOX", "C", 1.005f, "UILINV"},
  };
  for (const auto& c : cases) {
    clearCommandState(g);
    g.statusCode.clear();
    opt("FROm", {0.5f, 0.0f});
    if (c.guide != nullptr) opt(c.guide, {5.0f});
    opt("TOLine", {c.item}, c.section);
    Placement pl;
    EXPECT_FALSE(getPositionArgs(g, 1.0f, pl));
    EXPECT_EQ(g.statusCode, c.status) << c.section << " " << c.item;
  }
}

}  // namespace placement_test
}  // namespace
