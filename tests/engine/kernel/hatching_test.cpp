// Hatching the regions of a section: spacing limits, alternating lines at
// the heights the spacing gives, holes left empty, the style copied from the
// section and the numbering limits of the target.
#include "engine/kernel/hatching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"

namespace engine {
namespace {
namespace hatching_test {

// Holds the outlines to hatch in regions and the result in target. A test adds outlines with
// square(), runs hatch() and reads the result with lines(). TearDown frees both trees, and regions
// may already be null there because a completed hatching releases it.
class HatchingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    freeItemTree(&regions);
    freeItemTree(&target);
  }
  // A square from (x0, y0) of the size, counterclockwise (clockwise with cw).
  void square(float x0, float y0, float size, bool cw = false, int16_t type = 1) {
    Point2D p[4] = {{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}};
    for (int i = 0; i < 4; ++i) {
      // With cw the corners are taken in the order 0, 3, 2, 1 and back to 0, so the same square is
      // traced the other way round.
      const Point2D a = cw ? p[(4 - i) % 4] : p[i];
      const Point2D b = cw ? p[(3 - i) % 4] : p[(i + 1) % 4];
      LineItem* l = makeLine(a, b);
      l->typeCode = type;
      // The value differs from the 1 that hatch() puts in its style, so a test can tell which of
      // the two a line got.
      l->pointage = 3;
      appendNumberedItem(l, &regions, &counter);
    }
  }
  void hatch(float spacing, float angle, bool wide = false, bool copyStyle = false) {
    // The target is made once and kept, so a second hatch() in the same test adds its lines to
    // those of the first.
    if (!target) {
      target = newNamedSectionNode("");
      target->kind = kSectionNode;
    }
    HatchStyle style;
    style.lineType = 7;
    style.pointage = 1;
    hatchSectionRegions(&space.workspace, spacing, angle, engine::kPointTolerance, &regions, target, wide,
                        copyStyle, style);
  }
  std::vector<const LineItem*> lines() {
    Item* list = nullptr;
    collectItemNodes(target, &list);
    std::vector<const LineItem*> out;
    // Nothing is freed here: the items stay with target, and the pointers hold until it is freed.
    for (Item* i = list; i; i = i->next) out.push_back(asLine(i));
    return out;
  }

  testing::TreeWorkspace space;
  ItemTreeNode* regions = nullptr;
  ItemTreeNode* target = nullptr;
  int16_t counter = 0;
};

TEST_F(HatchingTest, SpacingBelowTheLimitDrawsNothing) {
  // Both signs are tried because the limit applies to the size of the spacing, while the sign
  // chooses between many lines and one.
  for (float spacing : {0.014f, -0.014f}) {
    square(0, 0, 1);
    hatch(spacing, 0);
    EXPECT_TRUE(lines().empty()) << spacing;
    EXPECT_NE(regions, nullptr);  // left alone
    freeItemTree(&regions);
    counter = 0;
  }
}

TEST_F(HatchingTest, AUnitSquareGetsThreeAlternatingLines) {
  square(0, 0, 1);
  hatch(0.25f, 0);
  EXPECT_EQ(regions, nullptr);  // the section's nodes are released
  const auto got = lines();
  ASSERT_EQ(got.size(), 3u);
  // Multiples 0 and 4 of the spacing fall on the square's bottom and top edges and give no line,
  // which leaves three.
  const float heights[] = {0.25f, 0.5f, 0.75f};
  for (size_t i = 0; i < got.size(); ++i) {
    const SegmentGeom& g = got[i]->geometry;
    EXPECT_NEAR(g.start.y, heights[i], testkit::kRoundingTolerance);
    EXPECT_NEAR(g.length, 1.0f, testkit::kComputedTolerance);
    EXPECT_EQ(g.start.x < g.end.x, i % 2 == 0) << i;  // alternating directions
    EXPECT_EQ(got[i]->typeCode, 7);
    EXPECT_EQ(got[i]->pointage, 1);
  }
}

TEST_F(HatchingTest, ANegativeSpacingDrawsOneLine) {
  square(0, 0, 1);
  hatch(-0.25f, 0);
  const auto got = lines();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0]->geometry.start.y, 0.25f, testkit::kRoundingTolerance);
}

TEST_F(HatchingTest, AHoleStaysEmptyAndTheStyleCanComeFromTheSection) {
  square(0, 0, 10, false, 2);
  // The hole runs clockwise, against the direction of the outer square.
  square(3, 3, 4, true, 2);  // a hole
  hatch(1.0f, 0, false, true);
  const auto got = lines();
  double inside = 0.0;
  for (const LineItem* l : got) {
    const SegmentGeom& g = l->geometry;
    // With copyStyle set, the lines carry the 2 and 3 of the outline instead of the 7 and 1 of the
    // style passed in.
    EXPECT_EQ(l->typeCode, 2);
    EXPECT_EQ(l->pointage, 3);
    const float mx = (g.start.x + g.end.x) / 2, my = (g.start.y + g.end.y) / 2;
    // The rows at 3 and 7 lie on the hole's edges and stay whole, so the bounds are drawn in by
    // 0.01 to let them pass. The rows at 4, 5 and 6 are the ones that are cut.
    EXPECT_FALSE(mx > 3.01f && mx < 6.99f && my > 3.01f && my < 6.99f) << mx << "," << my;
    inside += g.length;
  }
  // Nine rows of 10, less the hole's three rows of 4.
  EXPECT_NEAR(inside, 90.0 - 12.0, 1e-2);
}

TEST_F(HatchingTest, TurnedLinesAndTheNumberLimits) {
  square(0, 0, 10);
  hatch(2.0f, 1.5707964f);  // vertical lines at x = 2, 4, 6, 8
  auto got = lines();
  ASSERT_EQ(got.size(), 4u);
  for (const LineItem* l : got) {
    EXPECT_NEAR(l->geometry.start.x, l->geometry.end.x, testkit::kComputedTolerance);
    EXPECT_LE(l->number, 15000);
  }
  const int16_t last = got.back()->number;
  square(0, 0, 10);
  hatch(2.0f, 0.0f, true);  // the second pass numbers on after the first
  got = lines();
  ASSERT_EQ(got.size(), 8u);
  // The lines of the first pass are collected first, so the new ones start at index 4.
  for (size_t i = 4; i < got.size(); ++i) {
    EXPECT_GT(got[i]->number, last);
    EXPECT_LE(got[i]->number, 30000);
  }
}

TEST_F(HatchingTest, MoreLinesThanNumbersAreRefusedBeforeAnyIsMade) {
  square(0, 0, 1000);  // 1000 / 0.05 = 20,000 lines: above 150.00
  // The status is shared by the whole engine. It is cleared first so that an old code cannot
  // satisfy the check, and again at the end so that this one does not reach later tests.
  engineStatus().statusCode.clear();
  hatch(0.05f, 0);
  EXPECT_TRUE(engineStatus().statusCode == status::UILSPA);
  EXPECT_TRUE(lines().empty());
  engineStatus().statusCode.clear();
}

}  // namespace hatching_test
}  // namespace
}  // namespace engine
