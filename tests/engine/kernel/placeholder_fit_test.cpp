// Placeholder rectangles taken from listed items, squared-off outline
// corners and region extents, on shapes worked out by hand.
#include "engine/kernel/placeholder_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace placeholder_fit_test {

// A record that owns item lists cannot be copied: a copy would free them twice.
static_assert(!std::is_copy_constructible_v<PlaceholderRecord> &&
              !std::is_copy_assignable_v<PlaceholderRecord>);

constexpr float kTol = engine::kPointTolerance;
constexpr float kPi = 3.14159265f;

Item* madeLines(const std::vector<testkit::Segment>& segments) {
  return testkit::lines(segments, {.type = testkit::kMadeLineType});
}

Item* polygon(const std::vector<Point2D>& p) {
  return testkit::polygon(p, testkit::kMadeLineType);
}

bool near(Point2D p, float x, float y) { return testkit::pointsNear(p, {x, y}, kTol); }

TEST(PlaceholderRectangle, FourPerpendicularLinesInOneClosedChain) {
  struct Case {
    const char* what;
    std::vector<testkit::Segment> segments;
    Point2D start;
    float angle;
  } const cases[] = {
      {"counterclockwise",
       {{{0, 0}, {100, 0}}, {{100, 0}, {100, 40}}, {{100, 40}, {0, 40}}, {{0, 40}, {0, 0}}},
       {0, 0},
       0},
      // Made counterclockwise, starting at the side that runs up as the
      // first listed line does.
      {"clockwise",
       {{{0, 0}, {0, 40}}, {{0, 40}, {100, 40}}, {{100, 40}, {100, 0}}, {{100, 0}, {0, 0}}},
       {100, 0},
       kPi / 2},
      {"shuffled, one reversed",
       {{{100, 40}, {0, 40}}, {{0, 0}, {100, 0}}, {{0, 0}, {0, 40}}, {{100, 0}, {100, 40}}},
       {100, 40},
       kPi},
  };
  for (const Case& c : cases) {
    Item* items = madeLines(c.segments);
    PlaceholderRecord record;
    ASSERT_EQ(rectangleFromItems(record, items), 1) << c.what;
    EXPECT_EQ(record.fromSelection, 1);
    EXPECT_EQ(countItems(record.rectangle), 4);
    EXPECT_TRUE(near(itemListStart(record.rectangle), c.start.x, c.start.y)) << c.what;
    EXPECT_NEAR(std::remainder(record.angle - c.angle, 2 * kPi), 0.0f, testkit::kRoundingTolerance) << c.what;
    // Counterclockwise and connected.
    float area = 0;
    for (const Item* at = record.rectangle; at; at = at->next) {
      const SegmentGeom& g = asLine(at)->geometry;
      area += g.start.x * g.end.y - g.end.x * g.start.y;
      const Point2D next = at->next ? asLine(at->next)->geometry.start : itemListStart(record.rectangle);
      EXPECT_TRUE(near(g.end, next.x, next.y)) << c.what;
    }
    EXPECT_NEAR(area / 2, 4000.0f, 0.1f) << c.what;
    releasePlaceholderRecord(record);
    freeItemList(&items);
  }
}

TEST(PlaceholderRectangle, OtherShapesAreRefused) {
  const std::vector<std::vector<testkit::Segment>> refused = {
      {{{0, 0}, {100, 0}},
       {{100, 0}, {120, 40}},
       {{120, 40}, {20, 40}},
       {{20, 40}, {0, 0}}},                                                                  // parallelogram
      {{{0, 0}, {100, 0}}, {{100, 0}, {100, 40}}, {{100, 40}, {0, 40}}},                     // three lines
      {{{0, 0}, {100, 0}}, {{100, 0}, {100, 40}}, {{100, 40}, {0, 40}}, {{0, 40}, {0, 1}}},  // open
  };
  for (const auto& segments : refused) {
    Item* items = madeLines(segments);
    PlaceholderRecord record;
    EXPECT_EQ(rectangleFromItems(record, items), 0);
    EXPECT_EQ(record.rectangle, nullptr);
    freeItemList(&items);
  }
  // An arc among the items, and a text.
  Item* items =
      madeLines({{{0, 0}, {100, 0}}, {{100, 0}, {100, 40}}, {{100, 40}, {0, 40}}, {{0, 40}, {0, 0}}});
  LineItem* arc = asLine(items->next);
  segmentFromSweep({100, 0}, {100, 40}, kPi, &arc->geometry);
  PlaceholderRecord record;
  EXPECT_EQ(rectangleFromItems(record, items), 0);
  freeItemList(&items);
  items = madeLines({{{0, 0}, {100, 0}}, {{100, 0}, {100, 40}}, {{100, 40}, {0, 40}}, {{0, 40}, {0, 0}}});
  appendItem(&items, newItemOf<TextItem>());
  EXPECT_EQ(rectangleFromItems(record, items), 0);
  freeItemList(&items);
}

// 100 x 40 with every corner cut by a chamfer of legs c.
Item* chamferedBox(float c) {
  return polygon(
      {{c, 0}, {100 - c, 0}, {100, c}, {100, 40 - c}, {100 - c, 40}, {c, 40}, {0, 40 - c}, {0, c}});
}

TEST(PlaceholderCorners, SmallChamfersBecomeSquareCorners) {
  Item* outline = chamferedBox(1);
  squareOffCorners(2, &outline);
  ASSERT_EQ(countItems(outline), 4);
  std::vector<Point2D> corners;
  for (const Item* at = outline; at; at = at->next) corners.push_back(asLine(at)->geometry.start);
  for (Point2D want : {Point2D{0, 0}, Point2D{100, 0}, Point2D{100, 40}, Point2D{0, 40}}) {
    bool found = false;
    for (Point2D p : corners) found = found || near(p, want.x, want.y);
    EXPECT_TRUE(found) << want.x << "," << want.y;
  }
  EXPECT_NEAR(itemListLength(outline), 280, kTol);
  freeItemList(&outline);

  // Chamfers larger than the limit stay.
  outline = chamferedBox(3);
  squareOffCorners(2, &outline);
  EXPECT_EQ(countItems(outline), 8);
  freeItemList(&outline);
}

TEST(PlaceholderRegion, ExtentAlongADirection) {
  // A trapezoid: 100 wide at the bottom, 60 at the top, 40 high.
  Item* region = polygon({{0, 0}, {100, 0}, {80, 40}, {20, 40}});
  EXPECT_NEAR(regionExtentInDirection(0, region), 60, kTol);        // the top runs in -x
  EXPECT_NEAR(regionExtentInDirection(kPi, region), 100, kTol);     // the bottom, turned
  EXPECT_NEAR(regionExtentInDirection(kPi / 2, region), 40, kTol);  // no side runs in -x: the box
  freeItemList(&region);
  region = polygon({{0, 0}, {100, 0}, {100, 40}, {0, 40}});
  EXPECT_NEAR(regionExtentInDirection(kPi / 2, region), 40, kTol);
  EXPECT_NEAR(regionExtentInDirection(-kPi / 2, region), 40, kTol);
  freeItemList(&region);
}

}  // namespace placeholder_fit_test
}  // namespace
}  // namespace engine
