// Measuring a workspace's dimensions again after a change of units.
#include "frontend/dimension_refresh_entries.h"

#include <gtest/gtest.h>

#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/layers/layers_fixture.h"

namespace engine {
namespace {
namespace dimension_refresh_entries_test {

DimensionItem* dimension(ItemKind kind, int32_t code, int16_t unit, int16_t number) {
  DimensionItem* dim = newDimensionItem(kind);
  dim->dimensionKind = code;
  dim->settings[1] = unit;
  dim->number = number;
  dim->value = 99.0f;  // stale: what the old units showed
  return dim;
}

// A horizontal distance of 25.4 measured at the text's level (y = 5).
void placeDistance(DimensionItem* dim) {
  dim->points = {Point2D{0.0f, 0.0f}, Point2D{25.4f, 0.0f}, Point2D{0.0f, -1.0f}, Point2D{25.4f, -1.0f}};
  dim->placement.position = {12.7f, 5.0f};
}

TEST(DimensionRefresh, LengthsAreMeasuredAgainInTheirUnitAndAnglesAreLeft) {
  testing::LayerWorkspace ws;
  ItemTreeNode* layer = ws.addLayer("O1", 100);
  DimensionItem* inches = dimension(ItemKind::Distance, 5, 1, 100);
  placeDistance(inches);
  DimensionItem* metric = dimension(ItemKind::Distance, 5, 2, 200);
  placeDistance(metric);
  DimensionItem* radius = dimension(ItemKind::Radius, 7, 2, 300);
  radius->points[1] = {0.0f, 0.0f};
  radius->points[3] = {3.0f, 4.0f};
  DimensionItem* diameter = dimension(ItemKind::Diameter, 8, 2, 400);
  diameter->points = radius->points;
  DimensionItem* angle = dimension(ItemKind::Angle, 6, 2, 500);
  for (Item* item : {static_cast<Item*>(inches), static_cast<Item*>(metric), static_cast<Item*>(radius),
                     static_cast<Item*>(diameter), static_cast<Item*>(angle)})
    ws.add(item, layer);

  std::vector<BoundingBox> areas;
  EXPECT_TRUE(engineRefreshDimensions(&ws.workspace, nullptr, nullptr, &areas));
  EXPECT_NEAR(inches->value, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(metric->value, 25.4f, testkit::kComputedTolerance);
  EXPECT_NEAR(radius->value, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(diameter->value, 10.0f, testkit::kComputedTolerance);
  EXPECT_EQ(angle->value, 99.0f);
  EXPECT_NEAR(inches->points[0].y, 5.0f, testkit::kComputedTolerance);  // moved to the text's level
  ASSERT_FALSE(areas.empty());
  EXPECT_LE(areas.size(), 4u);
}

TEST(DimensionRefresh, ADetailsDimensionsMeasureAtItsScale) {
  testing::LayerWorkspace ws;
  ws.addLayer("DET1", 100, 905);
  // "C" twice the size of "D": the detail shows its contents at half size.
  ws.addLayer("C", 100, 0, ws.section("DET1"));
  ws.addLayer("D", 200, 0, ws.section("DET1"));
  ws.add(makeLine({0, 0}, {20, 10}), ws.section("DET1:C"));
  ws.add(makeLine({0, 0}, {10, 5}), ws.section("DET1:D"));
  DimensionItem* inside = dimension(ItemKind::Distance, 5, 2, 300);
  placeDistance(inside);
  ws.add(inside, ws.section("DET1"));
  DimensionItem* outside = dimension(ItemKind::Distance, 5, 2, 100);
  placeDistance(outside);
  ws.add(outside, ws.addLayer("O1", 200));
  std::vector<BoundingBox> areas;
  EXPECT_TRUE(engineRefreshDimensions(&ws.workspace, nullptr, nullptr, &areas));
  EXPECT_NEAR(inside->value, 50.8f, testkit::kChainedTolerance);
  EXPECT_NEAR(outside->value, 25.4f, testkit::kComputedTolerance);
}

TEST(DimensionRefresh, NothingToMeasureAnswersFalse) {
  testing::LayerWorkspace ws;
  ws.add(dimension(ItemKind::Angle, 6, 2, 100), ws.addLayer("O1", 100));
  std::vector<BoundingBox> areas;
  EXPECT_FALSE(engineRefreshDimensions(&ws.workspace, nullptr, nullptr, &areas));
  EXPECT_TRUE(areas.empty());
  EXPECT_FALSE(engineRefreshDimensions(nullptr, nullptr, nullptr, &areas));
}

}  // namespace dimension_refresh_entries_test
}  // namespace
}  // namespace engine
