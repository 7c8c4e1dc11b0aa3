/*
 * Runs option sets through getPositionArgs and getPlacementPoint and compares the mapped points to
 * within 1e-4, or the status when the set is refused. Each part of a test records its options in
 * typing order, reads them, and clears the command state before the next part. The state lives in
 * the fixture's own EngineGlobals.
 */
#include "engine/commands/placement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/commands/command_filter.h"
#include "engine/commands/parsed_command.h"
#include "engine/geometry/transform.h"

namespace {

using namespace engine;

class PlacementTest : public ::testing::Test {
 public:
  void SetUp() override { clearCommandState(*g); }
  PlacementTest& opt(const char* option, std::vector<float> values) {
    for (float v : values) EXPECT_TRUE(pushNumber(*g, v));
    recordOptionParameter(*g, optionKeywordNumber(option));
    return *this;
  }
  // The image of a point under the command's placement.
  Point2D map(Point2D p) {
    // Reading does not use the options up, so two points can be mapped in a row.
    Placement pl;
    EXPECT_TRUE(getPositionArgs(*g, 1.0f, pl)) << g->statusCode.str();
    Point2D out;
    transformPoint(p, pl.transform, out);
    return out;
  }
  std::string statusOf() {
    Placement pl;
    EXPECT_FALSE(getPositionArgs(*g, 1.0f, pl));
    return g->statusCode.str();
  }
  std::unique_ptr<EngineGlobals> g = std::make_unique<EngineGlobals>();
};

void expectPoint(Point2D p, float x, float y) {
  EXPECT_NEAR(p.x, x, 1e-4);
  EXPECT_NEAR(p.y, y, 1e-4);
}

TEST_F(PlacementTest, ScaleAboutTheBase) {
  // The base (10, 0) stays put, and the point 1 to its right moves to 2 to its right.
  opt("SCAle", {2.0f}).opt("ABOut", {10.0f, 0.0f});
  expectPoint(map({11.0f, 0.0f}), 12.0f, 0.0f);
}

TEST_F(PlacementTest, NegativeScaleAndNegateMirror) {
  opt("STRetch", {-1.0f, 1.0f});
  expectPoint(map({3.0f, 4.0f}), -3.0f, 4.0f);
  clearCommandState(*g);
  opt("SCAle", {-1.0f}).opt("ABOut", {1.0f, 0.0f});  // both factors negative
  expectPoint(map({3.0f, 4.0f}), -1.0f, -4.0f);
  clearCommandState(*g);
  // The value 3 flips both axes; the value 1 used in the next test flips x alone.
  opt("NEGate", {3.0f});
  expectPoint(map({3.0f, 4.0f}), -3.0f, -4.0f);
}

TEST_F(PlacementTest, RotateAndMirrorInTheOrderTyped) {
  opt("ROTate", {90.0f}).opt("NEGate", {1.0f});  // rotate, then mirror x
  expectPoint(map({1.0f, 0.0f}), 0.0f, 1.0f);
  expectPoint(map({0.0f, 1.0f}), 1.0f, 0.0f);
  clearCommandState(*g);
  // (1, 0) becomes (-1, 0), then (0, -1); rotating first gave (0, 1) for the same point.
  opt("NEGate", {1.0f}).opt("ROTate", {90.0f});  // mirror x, then rotate
  expectPoint(map({1.0f, 0.0f}), 0.0f, -1.0f);
}

TEST_F(PlacementTest, OffsetsAndTargets) {
  // BY counts from the from point, so the target is (1 + 5, 1 + 2) while the offset stays (5, 2).
  opt("FROm", {1.0f, 1.0f}).opt("BY", {5.0f, 2.0f});
  Placement pl;
  ASSERT_TRUE(getPositionArgs(*g, 1.0f, pl));
  expectPoint(pl.target, 6.0f, 3.0f);
  expectPoint(pl.offset, 5.0f, 2.0f);

  clearCommandState(*g);
  opt("BYANGLE", {90.0f}).opt("BYLENGTH", {4.0f});
  expectPoint(map({0.0f, 0.0f}), 0.0f, 4.0f);

  clearCommandState(*g);
  // The rotation must leave the from point on the typed position.
  opt("FROm", {2.0f, 3.0f}).opt("POSition", {10.0f, 10.0f}).opt("ROTate", {90.0f});
  Transform2D t;
  ASSERT_TRUE(getPlacementPoint(*g, 1.0f, t));
  Point2D landed;
  transformPoint({2.0f, 3.0f}, t, landed);
  expectPoint(landed, 10.0f, 10.0f);
}

TEST_F(PlacementTest, RefusedCombinations) {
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
    // Emptied so that each code compared comes from its own case.
    g->statusCode.clear();
    for (const auto& [name, values] : c.options) opt(name, values);
    EXPECT_EQ(statusOf(), c.status) << c.options.front().first;
  }
}

TEST_F(PlacementTest, PickupWithTwoNumbersIsIgnored) {
  // Two numbers leave the length at 5; four give points 2 apart, and 5 - 2 = 3.
  opt("BYANGLE", {0.0f}).opt("BYLENGTH", {5.0f}).opt("PICKUP", {1.0f, 1.0f});
  expectPoint(map({0.0f, 0.0f}), 5.0f, 0.0f);
  clearCommandState(*g);
  opt("BYANGLE", {0.0f}).opt("BYLENGTH", {5.0f}).opt("PICKUP", {0.0f, 0.0f, 2.0f, 0.0f});
  expectPoint(map({0.0f, 0.0f}), 3.0f, 0.0f);
}

}  // namespace
