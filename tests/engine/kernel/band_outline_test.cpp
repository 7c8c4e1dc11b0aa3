// Band outlines of slot centre lines, by hand: the obround of a straight
// line, a very short line lengthened (and turned) first, an almost closed
// line banded as two halves, and the line type every band item carries.
// The shapes against shapely are in numpy/band_outline_check.py.
#include "engine/kernel/band_outline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_items.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace band_outline_test {

constexpr float kPi = 3.14159265f;

std::vector<const LineItem*> itemsOf(const ItemListPtr& list) {
  std::vector<const LineItem*> out;
  for (const Item* i = list.get(); i; i = i->next) out.push_back(asLine(i));
  return out;
}

TEST(BandOutline, AStraightLineBecomesAnObroundOfLineType101) {
  LineItem* centre = testkit::line({0, 0}, {10, 0});
  centre->typeCode = 1;
  centre->pointage = 2;
  centre->subtype = 7;
  ItemListPtr band = slotOutline(nullptr, 0.02f, ItemListPtr(centre));
  const std::vector<const LineItem*> items = itemsOf(band);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_NEAR(items[0]->geometry.start.y, -0.02f, 1e-6f);
  EXPECT_NEAR(items[0]->geometry.length, 10.0f, 1e-4f);
  EXPECT_NEAR(items[1]->geometry.radius, 0.02f, 1e-6f);
  EXPECT_NEAR(items[1]->geometry.centre.x, 10.0f, 1e-5f);
  EXPECT_NEAR(items[2]->geometry.start.y, 0.02f, 1e-6f);
  EXPECT_NEAR(items[2]->geometry.end.x, 0.0f, 1e-5f);
  EXPECT_NEAR(items[3]->geometry.radius, 0.02f, 1e-6f);
  EXPECT_NEAR(items[3]->geometry.end.y, -0.02f, 1e-5f);  // back at the start
  for (const LineItem* item : items) {
    EXPECT_EQ(item->typeCode, kBandLineType);
    EXPECT_EQ(item->pointage, 0);
    EXPECT_EQ(item->subtype, 0);
  }
}

TEST(BandOutline, AVeryShortLineIsLengthenedAndTurnedFirst) {
  ItemListPtr band = slotOutline(nullptr, 0.02f, ItemListPtr(testkit::line({0, 0}, {0.004f, 0})));
  const std::vector<const LineItem*> items = itemsOf(band);
  ASSERT_EQ(items.size(), 4u);
  // The centre now runs from 0.009 back to -0.005: 0.014 long.
  EXPECT_NEAR(items[0]->geometry.length, 0.014f, 1e-5f);
  EXPECT_NEAR(items[0]->geometry.start.x, 0.009f, 1e-5f);
  EXPECT_NEAR(items[0]->geometry.end.x, -0.005f, 1e-5f);
  EXPECT_NEAR(items[0]->geometry.start.y, 0.02f, 1e-5f);  // the +x side of a line running left
}

TEST(BandOutline, AnAlmostClosedLineGivesTwoBands) {
  // A circle of circumference 1 starting and ending at (r, 0).
  const float r = 1.0f / (2 * kPi);
  LineItem* circle = testkit::arc({0, 0}, r, 0, 2 * kPi);
  circle->geometry.start = circle->geometry.end = {r, 0};
  ItemListPtr band = slotOutline(nullptr, 0.02f, ItemListPtr(circle));
  const std::vector<const LineItem*> items = itemsOf(band);
  ASSERT_EQ(items.size(), 8u);
  // Each half piece runs 0.5 - 2 x 0.03 = 0.44 along the centre.
  for (int k : {0, 4}) {
    const SegmentGeom& side = items[static_cast<size_t>(k)]->geometry;
    EXPECT_NEAR(side.radius, r + 0.02f, 1e-5f);
    EXPECT_NEAR(std::fabs(side.sweep), 0.44f / r, 1e-3f);
  }
}

TEST(BandOutline, NothingToBandGivesNull) {
  EXPECT_FALSE(bandOutline(0.02f, nullptr));
  EXPECT_FALSE(slotOutline(nullptr, 0.02f, nullptr));
}

}  // namespace band_outline_test
}  // namespace
}  // namespace engine
