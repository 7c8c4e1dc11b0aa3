// What the feedback drawing asks of the engine: Bezier segment counts,
// drawable parts of texts and dimensions, outlines of file windows and
// the geometry of items.
#include "frontend/feedback_entries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/base/chained_string.h"
#include "engine/geometry/item_list.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace {
namespace feedback_entries_test {

using namespace engine;

// For the arched curve the second difference a - 2b + c is (10, -10), of length 14.14. With
// tolerance 0.01 that gives sqrt(0.75 * 14.14 / 0.01) = 32.6, rounded up to 33; with tolerance 1
// it gives 3.26, so 4. The straight curve has no second difference and a zero tolerance cannot be
// divided by; both give the minimum of one segment.
TEST(FeedbackEntries, BezierSegmentsFollowTheCurvature) {
  struct Case {
    const char* name;
    Point2D a, b, c, d;
    float tolerance;
    int segments;
  };
  // n = ceil(sqrt(0.75 * largest second difference / tolerance)).
  const Case cases[] = {
      {"straight", {0, 0}, {1, 0}, {2, 0}, {3, 0}, 0.01f, 1},
      {"arched", {0, 0}, {0, 10}, {10, 10}, {10, 0}, 0.01f, 33},  // d = 14.14..
      {"arched, coarse", {0, 0}, {0, 10}, {10, 10}, {10, 0}, 1.0f, 4},
      {"no tolerance", {0, 0}, {0, 10}, {10, 10}, {10, 0}, 0.0f, 1},
  };
  for (const Case& c : cases) {
    Item* item = testkit::bezier(c.a, c.b, c.c, c.d, 0);
    EXPECT_EQ(engineBezierSegments(c.tolerance, item), c.segments) << c.name;
    freeItem(&item);
  }
}

TEST(FeedbackEntries, TextsBreakIntoTextPartsAndOtherKindsAreRefused) {
  auto* text = newItemOf<TextItem>();
  text->placement.size = 5.0f;
  packStdString("one", &text->text);
  // A non-null junk pointer shows that the entry sets the output itself; it must never be followed
  // or freed.
  Item* parts = reinterpret_cast<Item*>(1);
  ASSERT_TRUE(engineItemToParts(nullptr, nullptr, text, &parts, 1));
  ASSERT_NE(parts, nullptr);
  for (const Item* part = parts; part; part = part->next) EXPECT_EQ(part->kind, ItemKind::Text);
  // The parts are a separate list owned by the caller, so freeing them must leave the text item
  // usable.
  freeItemList(&parts);
  EXPECT_EQ(stringToStd(text->text), "one");  // the item itself is left alone
  // freeItem takes the address of an Item pointer, and the address of a TextItem pointer does not
  // convert to that, hence the extra variable.
  Item* item = text;
  freeItem(&item);

  Item* line = newItemOf<LineItem>();
  parts = reinterpret_cast<Item*>(1);
  // A line is refused, and the output is reset to null so that the caller has nothing to free.
  EXPECT_FALSE(engineItemToParts(nullptr, nullptr, line, &parts, 1));
  EXPECT_EQ(parts, nullptr);
  freeItem(&line);
}

// The corners (1, 2) and (11, 7) span 10 by 5, so the four lines add up to 2 * (10 + 5) = 30.
TEST(FeedbackEntries, FileWindowsAreOutlinedByTheirExtent) {
  auto* window = newItemOf<FileWinItem>();
  window->start = {1, 2};
  window->end = {11, 7};
  Item* outline = nullptr;
  ASSERT_TRUE(engineFileWindowToItems(nullptr, nullptr, window, &outline, 1));
  EXPECT_EQ(countItems(outline), 4);
  float length = 0.0f;
  for (const Item* item = outline; item; item = item->next) length += asLine(item)->geometry.length;
  EXPECT_FLOAT_EQ(length, 30.0f);
  freeItemList(&outline);
  Item* item = window;
  freeItem(&item);
}

// A quarter turn counterclockwise from (10, 0) to (0, 10) runs round the origin with radius 10.
// The sign of the sweep picks the side: a clockwise quarter between the same points would have its
// centre at (10, 10).
TEST(FeedbackEntries, CurvedArrowsHaveTheirArc) {
  auto* arrow = newItemOf<ArrowItem>();
  arrow->start = {10, 0};
  arrow->end = {0, 10};
  arrow->sweep = std::numbers::pi_v<float> / 2;
  Point2D centre;
  float radius = 0.0f;
  ASSERT_TRUE(engineArrowArc(arrow, centre, radius));
  EXPECT_NEAR(centre.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(centre.y, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(radius, 10.0f, testkit::kComputedTolerance);
  // Without a sweep the arrow is straight and has no centre, so the entry answers false.
  arrow->sweep = 0.0f;
  EXPECT_FALSE(engineArrowArc(arrow, centre, radius));
  Item* item = arrow;
  freeItem(&item);
}

}  // namespace feedback_entries_test
}  // namespace
