// DIMension: the copy engine runs the automatic-dimension stage, so the
// copies it adds are dimensions of the selected geometry and nothing else.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

#include "engine/geometry/segments.h"
#include "engine/scan_stages/auto_dimensions.h"
#include "item_fixture.h"
#include "testkit/expect_geometry.h"

namespace engine {
namespace {
namespace dimension_command_test {

class DimensionCommandTest : public ItemCommandTest {
 protected:
  // A 100 x 50 rectangle at the origin, items 1.00..4.00.
  static testkit::DesignWriter rectangle() {
    testkit::DesignWriter d("TOP");
    d.number(100);
    d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 50).lineTo(0, 50).lineTo(0, 0);
    return d;
  }
  std::vector<const DimensionItem*> dimensionsFrom(int from) {
    std::vector<const DimensionItem*> out;
    for (int n : numbers(top())) {
      const Item* item = n >= from ? findItem(top(), static_cast<int16_t>(n)) : nullptr;
      if (item != nullptr && isDimensionKind(item->kind)) out.push_back(static_cast<const DimensionItem*>(item));
    }
    return out;
  }
};

TEST_F(DimensionCommandTest, ARectangleGetsOneDimensionAlongEachSideOffTheGeometry) {
  load(rectangle(), 2000, 100);
  ASSERT_EQ(run("DIMENSION 1..4"), "");
  EXPECT_EQ(window.shown, "  2 dimensions created.\n");
  const auto dims = dimensionsFrom(2000);
  ASSERT_EQ(dims.size(), 2u);
  const float step = 2.2f * workspace.textDefaults.size;
  int horizontal = 0, vertical = 0;
  for (const DimensionItem* d : dims) {
    EXPECT_EQ(d->kind, ItemKind::Distance);
    const bool alongX = std::fabs(d->points[0].y - d->points[1].y) < 1e-3f;
    if (alongX) {
      ++horizontal;
      EXPECT_NEAR(d->value, 100.0f, testkit::kChainedTolerance);
      const float y = d->points[0].y;
      EXPECT_TRUE(y <= -1.8f * step + 1e-3f || y >= 50.0f + 1.8f * step - 1e-3f) << y;
    } else {
      ++vertical;
      EXPECT_NEAR(d->value, 50.0f, testkit::kChainedTolerance);
      const float x = d->points[0].x;
      EXPECT_TRUE(x <= -1.8f * step + 1e-3f || x >= 100.0f + 1.8f * step - 1e-3f) << x;
    }
  }
  EXPECT_EQ(horizontal, 1);
  EXPECT_EQ(vertical, 1);
  // The geometry is left as it was.
  EXPECT_EQ(numbers(top()).front(), 100);
  EXPECT_FLOAT_EQ(lineAt(top(), 200)->geometry.end.y, 50.0f);
}

TEST_F(DimensionCommandTest, AStepInTheOutlineIsDimensionedOnTheChain) {
  // An L: x positions 0, 60, 100; y positions 0, 30, 50.
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 30).lineTo(60, 30).lineTo(60, 50).lineTo(0, 50).lineTo(0, 0);
  load(d, 2000, 100);
  ASSERT_EQ(run("DIMENSION"), "");
  // The chains reach every x and every y position: their ends are exactly
  // those positions.
  std::set<int> xs, ys;
  for (const DimensionItem* dim : dimensionsFrom(2000)) {
    ASSERT_EQ(dim->kind, ItemKind::Distance);
    const bool alongX = std::fabs(dim->points[0].y - dim->points[1].y) < 1e-3f;
    for (int i = 0; i < 2; ++i) {
      const Point2D p = dim->points[static_cast<size_t>(i)];
      (alongX ? xs : ys).insert(static_cast<int>(std::lround(alongX ? p.x : p.y)));
    }
  }
  EXPECT_EQ(xs, (std::set<int>{0, 60, 100}));
  EXPECT_EQ(ys, (std::set<int>{0, 30, 50}));
}

TEST_F(DimensionCommandTest, ACircleGetsARadiusDimension) {
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(20, 0).arc(0, 0, 2.0f * std::numbers::pi_v<float>);
  load(d, 2000, 100);
  ASSERT_EQ(run("DIMENSION 1"), "");
  const auto dims = dimensionsFrom(2000);
  ASSERT_EQ(dims.size(), 1u);
  EXPECT_EQ(dims[0]->kind, ItemKind::Radius);
  EXPECT_NEAR(dims[0]->value, 20.0f, testkit::kChainedTolerance);
  EXPECT_EQ(window.shown, "  1 dimension created.\n");
}

TEST_F(DimensionCommandTest, SlopedLinesGetAnAngleOnlyWhenTheSecondPassMeetsThem) {
  // A right triangle: each chain has two positions and ends in its first
  // pass, so the hypotenuse at 30 degrees gets no ANGLE dimension.
  testkit::DesignWriter t("TOP");
  t.number(100);
  t.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 57.735f).lineTo(0, 0);
  load(t, 2000, 100);
  ASSERT_EQ(run("DIMENSION"), "");
  auto dims = dimensionsFrom(2000);
  ASSERT_EQ(dims.size(), 2u);
  for (const DimensionItem* dim : dims) EXPECT_EQ(dim->kind, ItemKind::Distance);
}

TEST_F(DimensionCommandTest, AnAwkwardDistanceToASteepLinesEndBecomesItsAngle) {
  // x positions 0, 23.094 and 100: the first pass goes from 0 to 100; in the
  // second, 23.094 lies at the top of a line 30 degrees off the vertical
  // whose foot (0, 40) is on the chain, so its angle is dimensioned instead.
  testkit::DesignWriter d("TOP");
  d.number(100);
  d.items().moveTo(0, 0).lineTo(100, 0).lineTo(100, 80).lineTo(23.094f, 80).lineTo(0, 40).lineTo(0, 0);
  load(d, 2000, 100);
  ASSERT_EQ(run("DIMENSION"), "");
  int angles = 0;
  for (const DimensionItem* dim : dimensionsFrom(2000)) {
    if (dim->kind == ItemKind::Distance) {
      EXPECT_GT(std::fabs(dim->value - 23.094f), 0.01f) << "no distance to the line's top";
      continue;
    }
    ASSERT_EQ(dim->kind, ItemKind::Angle);
    ++angles;
    EXPECT_NEAR(dim->value, 30.0f, testkit::kChainedTolerance);
    // Its legs meet at the line's foot.
    Point2D vertex;
    lineLineIntersection(dim->points.data(), vertex);
    EXPECT_NEAR(vertex.x, 0.0f, testkit::kChainedTolerance);
    EXPECT_NEAR(vertex.y, 40.0f, testkit::kChainedTolerance);
  }
  EXPECT_EQ(angles, 1);
}

TEST_F(DimensionCommandTest, AnArcOfWholeDegreesGetsTheAngleOfItsStartTangent) {
  // A line at 30 degrees runs smoothly into an arc from -60 to 0 degrees
  // about its centre, which runs on into a vertical line.
  testkit::DesignWriter d("TOP");
  d.number(100);
  const Point2D p{86.60254f, 50.0f};
  d.items().moveTo(0, 0).lineTo(p.x, p.y).arc(66.60254f, 84.641016f, std::numbers::pi_v<float> / 3.0f).lineTo(
      106.60254f, 120.0f);
  load(d, 2000, 100);
  ASSERT_EQ(run("DIMENSION"), "");
  bool found = false;
  for (const DimensionItem* dim : dimensionsFrom(2000)) {
    if (dim->kind != ItemKind::Angle) continue;
    Point2D vertex;
    lineLineIntersection(dim->points.data(), vertex);
    if (std::fabs(vertex.x - p.x) < 1e-2f && std::fabs(vertex.y - p.y) < 1e-2f) {
      found = true;
      EXPECT_NEAR(dim->value, 30.0f, 1e-2);
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(DimensionCommandTest, NothingSelectedCreatesNothing) {
  load(rectangle(), 2000, 100);
  (void)run("DIMENSION TEXTS");
  EXPECT_NE(window.shown.find("no items found"), std::string::npos) << window.shown;
  EXPECT_TRUE(dimensionsFrom(2000).empty());
}

TEST(NiceValueScore, PrefersRoundValues) {
  // Metric: multiples of 10, 5, 1, 0.5 and 0.25 in that order.
  EXPECT_EQ(niceValueScore(40.0f, 1.0f), 25);
  EXPECT_EQ(niceValueScore(35.0f, 1.0f), 20);
  EXPECT_EQ(niceValueScore(37.0f, 1.0f), 15);
  EXPECT_EQ(niceValueScore(37.5f, 1.0f), 8);
  EXPECT_EQ(niceValueScore(37.25f, 1.0f), 6);
  EXPECT_EQ(niceValueScore(37.1f, 1.0f), 0);
  // Inches: one inch is 64/64, halved seven times before it is not whole.
  EXPECT_EQ(niceValueScore(25.4f, 25.4f), 28);
  EXPECT_EQ(niceValueScore(25.4f / 64.0f, 25.4f), 4);
  EXPECT_EQ(niceValueScore(0.0254f * 3.0f, 25.4f), 1);
}

}  // namespace dimension_command_test
}  // namespace
}  // namespace engine
