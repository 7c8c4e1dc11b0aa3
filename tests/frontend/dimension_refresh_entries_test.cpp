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

// The stored dimension of that number (re-measuring puts a new record in its place).
const DimensionItem* stored(ItemTreeNode* section, int16_t number) { return asDimension(findItem(section, number)); }

TEST(DimensionRefresh, OnlyLengthsInTheWorkspacesUnitAreMeasuredAgain) {
  testing::LayerWorkspace ws;
  ws.workspace.unitFactor = 25.4f;  // the workspace now counts in inches
  ItemTreeNode* layer = ws.addLayer("O1", 100);
  DimensionItem* following = dimension(ItemKind::Distance, 5, 0, 100);
  placeDistance(following);
  DimensionItem* inches = dimension(ItemKind::Distance, 5, 1, 200);
  placeDistance(inches);
  DimensionItem* metric = dimension(ItemKind::Distance, 5, 2, 300);
  placeDistance(metric);
  DimensionItem* radius = dimension(ItemKind::Radius, 7, 0, 400);
  radius->points[1] = {0.0f, 0.0f};
  radius->points[3] = {3.0f * 25.4f, 4.0f * 25.4f};
  DimensionItem* diameter = dimension(ItemKind::Diameter, 8, 0, 500);
  diameter->points = radius->points;
  DimensionItem* angle = dimension(ItemKind::Angle, 6, 0, 600);
  for (Item* item : {static_cast<Item*>(following), static_cast<Item*>(inches), static_cast<Item*>(metric),
                     static_cast<Item*>(radius), static_cast<Item*>(diameter), static_cast<Item*>(angle)})
    ws.add(item, layer);

  std::vector<BoundingBox> areas;
  EXPECT_TRUE(engineRefreshDimensions(&ws.workspace, nullptr, nullptr, &areas));
  EXPECT_NEAR(stored(layer, 100)->value, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(stored(layer, 400)->value, 5.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(stored(layer, 500)->value, 10.0f, testkit::kComputedTolerance);
  // Unit codes 1 and 2 keep their own unit; an angle has none.
  EXPECT_EQ(stored(layer, 200)->value, 99.0f);
  EXPECT_EQ(stored(layer, 300)->value, 99.0f);
  EXPECT_EQ(stored(layer, 600)->value, 99.0f);
  // The changed areas merged where they overlap.
  ASSERT_FALSE(areas.empty());
  EXPECT_LE(areas.size(), 3u);
}

TEST(DimensionRefresh, ADetailsDimensionsMeasureAtItsScale) {
  testing::LayerWorkspace ws;
  ws.addLayer("DET1", 100, 905);
  // "C" twice the size of "D": the detail shows its contents at half size.
  ws.addLayer("C", 100, 0, ws.section("DET1"));
  ws.addLayer("D", 200, 0, ws.section("DET1"));
  ws.add(makeLine({0, 0}, {20, 10}), ws.section("DET1:C"));
  ws.add(makeLine({0, 0}, {10, 5}), ws.section("DET1:D"));
  DimensionItem* inside = dimension(ItemKind::Distance, 5, 0, 300);
  placeDistance(inside);
  ws.add(inside, ws.section("DET1"));
  DimensionItem* outside = dimension(ItemKind::Distance, 5, 0, 100);
  placeDistance(outside);
  ItemTreeNode* layer = ws.addLayer("O1", 200);
  ws.add(outside, layer);
  std::vector<BoundingBox> areas;
  EXPECT_TRUE(engineRefreshDimensions(&ws.workspace, nullptr, nullptr, &areas));
  EXPECT_NEAR(stored(ws.section("DET1"), 300)->value, 50.8f, testkit::kChainedTolerance);
  EXPECT_NEAR(stored(layer, 100)->value, 25.4f, testkit::kComputedTolerance);
}

TEST(DimensionRefresh, NothingToMeasureAnswersFalse) {
  testing::LayerWorkspace ws;
  ws.add(dimension(ItemKind::Angle, 6, 0, 100), ws.addLayer("O1", 100));
  ws.add(dimension(ItemKind::Distance, 5, 2, 200), ws.section("O1"));
  std::vector<BoundingBox> areas;
  EXPECT_FALSE(engineRefreshDimensions(&ws.workspace, nullptr, nullptr, &areas));
  EXPECT_TRUE(areas.empty());
  EXPECT_FALSE(engineRefreshDimensions(nullptr, nullptr, nullptr, &areas));
}

}  // namespace dimension_refresh_entries_test
}  // namespace
}  // namespace engine
