// PLACEHOLD: the centre region of a rectangle in an outline, the largest
// rectangle, and placeholders placed in a panel or taken from four lines.
// Regions and places are checked against rectangles worked out by hand.
#include "engine/geometry_commands/placeholder_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "drawing_fixture.h"
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace placeholder_command_test {

TEST(PlaceholderRegionTest, TheCentreRegionKeepsTheRectangleInside) {
  struct Case {
    std::initializer_list<Point2D> outline;
    float w, h;
    double area;  // by hand
  };
  const Case cases[] = {
      // 100 x 50 with a 20 x 10 rectangle: centres in 80 x 40.
      {{{0, 0}, {100, 0}, {100, 50}, {0, 50}}, 20, 10, 80.0 * 40.0},
      // An L of a 100 x 20 foot and a 20 x 60 leg, a 10 x 10 rectangle:
      // 90 x 10 along the foot and 10 x 40 up the leg.
      {{{0, 0}, {100, 0}, {100, 20}, {20, 20}, {20, 60}, {0, 60}}, 10, 10, 90.0 * 10.0 + 10.0 * 40.0},
  };
  for (const Case& c : cases) {
    Item* outline = testkit::polygon(c.outline);
    Item* region = rectangleCentreRegion(c.w, c.h, outline);
    ASSERT_NE(region, nullptr);
    EXPECT_NEAR(std::fabs(itemListSignedArea(region)), c.area, 0.5);
    freeItemList(&region);
    // Too large for the outline: no region.
    region = rectangleCentreRegion(120, 10, outline);
    EXPECT_EQ(region, nullptr);
    freeItemList(&region);
    freeItemList(&outline);
  }
}

TEST(PlaceholderRegionTest, TheLargestRectangleOfABoxIsTheBox) {
  Item* outline = testkit::polygon({{0, 0}, {100, 0}, {100, 50}, {0, 50}});
  float w = 0, h = 0;
  maxRectangleSize(outline, &w, &h);
  EXPECT_NEAR(w, 100.0f, 0.01f);
  EXPECT_NEAR(h, 50.0f, 0.01f);
  freeItemList(&outline);
}

class PlaceholdTest : public DrawingFixture {
 protected:
  int16_t next_ = 100;
  void line(float x0, float y0, float x1, float y1, int16_t type = 1) {
    LineItem* l = newItemOf<LineItem>();
    l->number = next_;
    next_ = static_cast<int16_t>(next_ + 100);
    l->typeCode = type;
    l->geometry = straightSegment({x0, y0}, {x1, y1});
    insertItemInSection(&workspace, l, workspace.root, nullptr);
  }
  void SetUp() override {
    DrawingFixture::SetUp();
    // Two panels 0..60 and 60..100 of a 50 high blank.
    line(0, 0, 100, 0), line(100, 0, 100, 50), line(100, 50, 0, 50), line(0, 50, 0, 0);
    line(60, 0, 60, 50, 2);
    view->viewItemNumber = 5000;
  }
  ItemTreeNode* group(const char* path) { return lookupSection(&workspace, workspace.root, path); }
  // The box of the lines of the section.
  static void boxOf(ItemTreeNode* section, float* x0, float* y0, float* x1, float* y1) {
    *x0 = *y0 = 1e9f, *x1 = *y1 = -1e9f;
    forEachItemBelow(section, [&](const Item* item) {
      const LineItem* l = asLine(item);
      if (!l) return;
      EXPECT_EQ(l->typeCode, kPlaceholderLineType);
      for (Point2D p : {l->geometry.start, l->geometry.end}) {
        *x0 = std::min(*x0, p.x), *y0 = std::min(*y0, p.y), *x1 = std::max(*x1, p.x), *y1 = std::max(*y1, p.y);
      }
    });
  }
};

TEST_F(PlaceholdTest, ACentredPlaceholderSitsInTheMiddleOfItsPanel) {
  ASSERT_EQ(run("PLACEHOLD PICKUP 30 25 LENGTH 20 WIDTH 10 ENDPT 4 SIZE 2"), "");
  ItemTreeNode* da = group("DA50");
  ASSERT_NE(da, nullptr);
  EXPECT_EQ(da->record->sectionClass, kPlaceholderClass);
  float x0, y0, x1, y1;
  boxOf(group(":DA50:L1"), &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, 20, 0.01f);
  EXPECT_NEAR(x1, 40, 0.01f);
  EXPECT_NEAR(y0, 20, 0.01f);
  EXPECT_NEAR(y1, 30, 0.01f);
  EXPECT_NE(group(":DA50:B1"), nullptr);
  EXPECT_NE(group(":DA50:X0"), nullptr);
  // The next placeholder takes the next running number.
  ASSERT_EQ(run("PLACEHOLD PICKUP 80 25 LENGTH 10 WIDTH 10 ENDPT 4 SIZE 2"), "");
  EXPECT_NE(group(":DA51:B2"), nullptr);
}

TEST_F(PlaceholdTest, AnOpenWidthIsFoundByTheSearch) {
  ASSERT_EQ(run("PLACEHOLD PICKUP 30 25 LENGTH 0 WIDTH 40 ENDPT 4 SIZE 2"), "");
  float x0, y0, x1, y1;
  boxOf(group(":DA50:L1"), &x0, &y0, &x1, &y1);
  // As wide as the 60-wide panel allows, 40 high.
  EXPECT_GT(x1 - x0, 59.9f);
  EXPECT_LE(x1 - x0, 60.005f);
  EXPECT_NEAR(y1 - y0, 40, 0.01f);
  EXPECT_GE(x0, -engine::kPointTolerance);
  EXPECT_LE(x1, 60.005f);
}

TEST_F(PlaceholdTest, ANegativeLengthScalesTheDefaultSizeAsFarAsItFits) {
  // 20 x 10 scaled in the 60 x 50 panel: up to 60 x 30.
  ASSERT_EQ(run("PLACEHOLD PICKUP 30 25 LENGTH (-1) DLENGTH 20 10 ENDPT 4 SIZE 2"), "");
  float x0, y0, x1, y1;
  boxOf(group(":DA50:L1"), &x0, &y0, &x1, &y1);
  EXPECT_GT(x1 - x0, 59.9f);
  EXPECT_LE(x1 - x0, 60.005f);
  EXPECT_NEAR((x1 - x0) / (y1 - y0), 2.0f, testkit::kChainedTolerance);
}

TEST_F(PlaceholdTest, AQuarterTurnStandsTheRectangleUp) {
  ASSERT_EQ(run("PLACEHOLD PICKUP 30 25 LENGTH 20 WIDTH 10 ENDPT 4 ORIENT 1 SIZE 2"), "");
  float x0, y0, x1, y1;
  boxOf(group(":DA50:L1"), &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x1 - x0, 10, 0.01f);
  EXPECT_NEAR(y1 - y0, 20, 0.01f);
  EXPECT_NEAR(0.5f * (x0 + x1), 30, 0.01f);
  EXPECT_NEAR(0.5f * (y0 + y1), 25, 0.01f);
}

TEST_F(PlaceholdTest, FourListedLinesAreThePlaceholderUnlessTheyAreNoRectangle) {
  line(10, 10, 30, 10, 14), line(30, 10, 30, 20, 14), line(30, 20, 10, 20, 14), line(10, 20, 10, 10, 14);
  ASSERT_EQ(run("PLACEHOLD 6..9 SIZE 2"), "");
  float x0, y0, x1, y1;
  boxOf(group(":DA50:L1"), &x0, &y0, &x1, &y1);
  EXPECT_NEAR(x0, 10, testkit::kComputedTolerance);
  EXPECT_NEAR(x1, 30, testkit::kComputedTolerance);
  EXPECT_NEAR(y0, 10, testkit::kComputedTolerance);
  EXPECT_NEAR(y1, 20, testkit::kComputedTolerance);
  // A parallelogram.
  line(40, 10, 50, 10, 14), line(50, 10, 55, 20, 14), line(55, 20, 45, 20, 14), line(45, 20, 40, 10, 14);
  EXPECT_EQ(run("PLACEHOLD 10..13 SIZE 2"), "UIDINV");
}

TEST_F(PlaceholdTest, NoRoomForTheRectangle) {
  EXPECT_EQ(run("PLACEHOLD PICKUP 80 25 LENGTH 45 WIDTH 10 ENDPT 0 SIZE 2"), "UIKNON");
  // Nothing closes round a point off the design.
  EXPECT_EQ(run("PLACEHOLD PICKUP 300 300 LENGTH 10 WIDTH 10 SIZE 2"), "UINPTH");
  EXPECT_EQ(group("DA50"), nullptr);
}

}  // namespace placeholder_command_test
}  // namespace
}  // namespace engine
