// Keeping dimensions right: the drag re-layout, texts kept level after a
// transform, the ANGLE from its legs, imported angle arc ends and the default
// number format.
#include "engine/dimensions/dimension_maintenance.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/dimensions/text_fixtures.h"

namespace engine {
namespace {
namespace dimension_maintenance_test {

using testing_text::makeDimension;

constexpr float kPi = 3.14159265f;
constexpr float kNear = testkit::kComputedTolerance;

Item* newCopy(const DimensionItem& dim) {
  DimensionItem* item = newDimensionItem(dim.kind);
  *item = dim;
  item->next = nullptr;
  return item;
}

TEST(DimensionDrag, AlignmentKeepsADiameterAndTellsWhetherAllRunParallel) {
  testing_text::Workspace w;
  const DimensionItem first = makeDimension(5, {0, 0}, {10, 0}, {0, -1}, {10, -1}, {5, 0});
  const DimensionItem second = makeDimension(5, {0, 5}, {8, 5}, {0, 4}, {8, 4}, {4, 5});
  const DimensionItem diameter = makeDimension(8, {0, 0}, {3, 4}, {5, 5}, {0, 0}, {1, 1});
  ItemListPtr selection(newCopy(first));
  appendItem(selection.head(), newCopy(second));
  appendItem(selection.head(), newCopy(diameter));
  ItemListPtr out;
  float angle = 0.0f;
  const float offset = relayoutDimensionsForDrag(&w.ws, selection.get(), {3, -6}, kDragAlignExtensions, out.head(),
                                                 &angle);
  EXPECT_NEAR(angle, 0.0f, kNear);  // both run along x
  ASSERT_EQ(countItems(out.get()), 3);
  const DimensionItem* movedFirst = asDimension(out.get());
  // The point lies 11 below the second's line (the last aligned); the first's
  // extension lines now run down towards it (their ends then kept off the
  // geometry by the gap).
  EXPECT_NEAR(offset, 11.0f, kNear);
  EXPECT_NEAR(movedFirst->points[2].x, 0.0f, kNear);
  EXPECT_NEAR(movedFirst->points[3].x, 10.0f, kNear);
  EXPECT_LT(movedFirst->points[2].y, -1.0f);
  const DimensionItem* keptDiameter = asDimension(out.get()->next->next);
  EXPECT_EQ(keptDiameter->kind, ItemKind::Diameter);
  testkit::expectNear(keptDiameter->points[2], {5, 5}, kNear);  // unchanged
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  // An angle whose chord runs another way makes the answer "not parallel".
  const DimensionItem angled = makeDimension(6, {10, 0}, {0, 10}, {20, 0}, {0, 20}, {7, 7});
  ItemListPtr mixed(newCopy(first));
  appendItem(mixed.head(), newCopy(angled));
  ItemListPtr out2;
  (void)relayoutDimensionsForDrag(&w.ws, mixed.get(), {3, -6}, kDragAlignExtensions, out2.head(), &angle);
  EXPECT_EQ(angle, 1e10f);
  // A second direction that is the first's reverse still counts as parallel.
  const DimensionItem reversed = makeDimension(5, {10, 9}, {0, 9}, {10, 8}, {0, 8}, {5, 9});
  ItemListPtr pair(newCopy(second));
  appendItem(pair.head(), newCopy(reversed));
  ItemListPtr out3;
  (void)relayoutDimensionsForDrag(&w.ws, pair.get(), {3, -6}, kDragAlignExtensions, out3.head(), &angle);
  EXPECT_NEAR(angle, 0.0f, kNear);
}

TEST(DimensionDrag, TextPositionOnlyAndAnEmptySelection) {
  testing_text::Workspace w;
  ItemListPtr selection(newCopy(makeDimension(5, {0, 0}, {10, 0}, {0, -1}, {10, -1}, {5, 0})));
  ItemListPtr out;
  float angle = 0.0f;
  (void)relayoutDimensionsForDrag(&w.ws, selection.get(), {4, 7}, kDragTextPositionOnly, out.head(), &angle);
  ASSERT_NE(out.get(), nullptr);
  testkit::expectNear(asDimension(out.get())->placement.position, {4, 7}, kNear);
  EXPECT_EQ(angle, 1e10f);
  engineStatus().statusCode.set(platform::StatusCode{"UIDINV"});
  EXPECT_EQ(relayoutDimensionsForDrag(&w.ws, selection.get(), {0, 0}, kDragMoveText, out.head(), &angle), 0.0f);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());  // the pending status is cleared, nothing done
}

TEST(DimensionTexts, ARotationBelowEightDegreesKeepsHorizontalTextsLevel) {
  testing_text::Workspace w;
  // The text read horizontally before the transform when its direction,
  // turned back through it, has x above 0.99: cos 5 degrees is, cos 10 not.
  const struct {
    float degrees;
    bool levelled;
  } cases[] = {{5.0f, true}, {10.0f, false}, {-5.0f, true}};
  for (const auto& c : cases) {
    ItemTreePtr owned(newNamedSectionNode("S"));
    ItemTreeNode* section = owned.get();
    const float a = c.degrees * kPi / 180.0f;
    const float cs = std::cos(a), sn = std::sin(a);
    auto turned = [&](Point2D p) { return Point2D{cs * p.x - sn * p.y, sn * p.x + cs * p.y}; };
    DimensionItem* dim = newDimensionItem(ItemKind::Distance);
    *dim = makeDimension(5, turned({0, 0}), turned({10, 0}), turned({0, -1}), turned({10, -1}), {50, 50}, "{V}");
    dim->value = 10.0f;
    dim->number = 100;
    dim->next = nullptr;
    insertItemInSection(&w.ws, dim, section, nullptr);
    SectionCursor cursor;
    setSectionCursor(&w.ws, section, &cursor);
    keepDimensionTextsLevel(&w.ws, Transform2D{0.0f, 0.0f, cs, -sn, sn, cs}, cursor, 1, 30000);
    const DimensionItem* after = asDimension(findItem(section, 100));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->placement.angle, 0.0f);
    // Laid out again: the text left its stray place for the line's.
    const bool moved = pointDistance(after->placement.position, {50, 50}) > 1.0f;
    EXPECT_EQ(moved, c.levelled) << c.degrees;
  }
}

TEST(AngleDimension, TheLegsGiveTheVertexTheArcAndTheValue) {
  DimensionItem dim = makeDimension(6, {20, 0}, {0, 30}, {20, 0}, {0, 30});
  // Leg 1 along x (normal (0, -1)), leg 2 along y (normal (1, 0)).
  angleDimensionFromDirections(2.5f, {0, -1}, {1, 0}, true, true, false, dim);
  ASSERT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_NEAR(dim.value, 90.0f, 1e-3f);
  // Radius: leg 1's reach, 20.
  testkit::expectNear(dim.points[0], {20, 0}, kNear);
  testkit::expectNear(dim.points[1], {0, 20}, kNear);
  const float r = 20.0f / std::sqrt(2.0f);
  testkit::expectNear(dim.placement.position, {r, r}, kNear);

  // A reach below 4.4 text sizes: the extension lines start at the vertex.
  DimensionItem close = makeDimension(6, {2, 0}, {0, 3}, {2, 0}, {0, 3});
  angleDimensionFromDirections(2.5f, {0, -1}, {1, 0}, true, true, false, close);
  testkit::expectNear(close.points[0], {11, 0}, kNear);
  testkit::expectNear(close.points[2], {0, 0}, kNear);

  DimensionItem parallel = makeDimension(6, {0, 0}, {0, 5}, {0, 0}, {0, 5});
  angleDimensionFromDirections(2.5f, {0, 1}, {0, -1}, true, true, false, parallel);
  EXPECT_EQ(engineStatus().statusCode, platform::StatusCode{"UIDZER"});
  engineStatus().statusCode.clear();
}

TEST(AngleDimension, ImportedArcEnds) {
  DimensionItem dim = makeDimension(6, {}, {}, {10, 0}, {0, 5.5f});
  dim.placement.size = 2.0f;
  float a1 = 0.0f, a2 = 0.0f;
  const float returned = placeAngleArcEnds(dim, {0, 0}, 5, {1, 0}, {0, 1}, &a1, &a2);
  testkit::expectNear(dim.points[0], {5, 0}, kNear);
  testkit::expectNear(dim.points[1], {0, 5}, kNear);
  testkit::expectNear(dim.points[2], {10, 0}, kNear);  // already farther than 1: left
  testkit::expectNear(dim.points[3], {0, 6}, kNear);    // 0.5 beyond point 2: kept 1 off, on its side
  EXPECT_NEAR(a1, 0.0f, kNear);
  EXPECT_NEAR(a2, kPi / 2, kNear);
  EXPECT_EQ(returned, a2);
  DimensionItem atVertex = makeDimension(6, {}, {}, {3, 0}, {0, 3});
  (void)placeAngleArcEnds(atVertex, {1, 1}, 0, {-1, 0}, {0, -1}, &a1, &a2);
  testkit::expectNear(atVertex.points[0], {1, 1}, kNear);
  testkit::expectNear(atVertex.points[1], {1, 1}, kNear);
  EXPECT_NEAR(a1, kPi, kNear);
  EXPECT_NEAR(a2, 1.5f * kPi, kNear);
}

TEST(DimensionFormat, TheDefaultFormatOfAWorkspace) {
  testing_text::Workspace w;
  w.ws.drawingDefaults.dimension.metricDecimals = 2;
  w.ws.drawingDefaults.dimension.decimals = 4;
  const struct {
    float textUnit;
    char code;
    bool alternative;
    char letter;
    int16_t decimals;
  } cases[] = {
      {1.0f, 'F', false, 'D', 2},  {1.0f, 'F', true, '.', 2},  {25.4f, 'F', false, 'F', 4},
      {25.4f, 'F', true, 'f', 4},  {25.4f, 'Q', false, 'Q', 4}, {25.4f, 'Q', true, 'q', 4},
      {25.4f, 'S', false, '`', 4}, {25.4f, 'S', true, '\'', 4}, {25.4f, 'X', false, 'D', 4},
      {25.4f, 'X', true, '.', 4},
  };
  for (const auto& c : cases) {
    w.ws.textUnit = c.textUnit;
    w.ws.drawingDefaults.dimension.formatLetter = c.code;
    w.ws.drawingDefaults.dimension.trailingZeros = c.alternative ? 1 : 0;
    char letter = 0;
    int16_t decimals = -1, width = -1;
    defaultDimensionFormat(&w.ws, &letter, &decimals, &width);
    EXPECT_EQ(letter, c.letter) << c.code << c.alternative << c.textUnit;
    EXPECT_EQ(decimals, c.decimals);
    EXPECT_EQ(width, 0);
  }
}

}  // namespace dimension_maintenance_test
}  // namespace
}  // namespace engine
