/*
 * Checks how neighbouring lines and arcs of a list are joined into longer items, and when they
 * must stay apart. Each test builds a chain, usually with listOf, merges it in place, then counts
 * what is left and reads the geometry of the survivor. mergeContinuingItems and
 * flattenArcsThenMerge take the head by value, so an owner may already hold the list.
 * mergeAndCloseList takes the head's address and may change it, so there the owner is created from
 * the raw pointer afterwards.
 */
#include "engine/geometry/item_merging.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace item_merging_test {

constexpr float kPi = 3.14159265f;

using testkit::arc;
using testkit::line;

// Chains the items in the order given and passes them to the returned owner, so callers must not
// free them. No items give an owner of null.
ItemListPtr listOf(std::vector<Item*> items) {
  Item* head = nullptr;
  for (Item* i : items) appendItem(&head, i);
  return ItemListPtr(head);
}

int count(const Item* list) {
  int n = 0;
  for (; list; list = list->next) ++n;
  return n;
}

// The cast is unchecked, so the item must be a LineItem, as the lines and arcs built here are.
const SegmentGeom& geom(const Item* item) { return static_cast<const LineItem*>(item)->geometry; }

TEST(ItemMerging, LinesOnOneLineMergeByMode) {
  struct Case {
    const char* what;
    Point2D secondEnd;
    int16_t secondType;
    int mode;
    int left;
  } cases[] = {
      {"same type, mode 1", {10, 0}, 1, 1, 1},
      {"same type, mode 0", {10, 0}, 1, 0, 1},
      {"far end 0.004 off the line", {10, 0.004f}, 1, 1, 1},
      {"far end 0.006 off the line", {10, 0.006f}, 1, 1, 2},
      {"other line type, mode 1", {10, 0}, 2, 1, 2},
      {"other line type, mode 3", {10, 0}, 2, 3, 2},
      {"other line type, mode 2", {10, 0}, 2, 2, 1},
      {"right-angle corner, mode 2", {5, 10}, 1, 2, 2},
  };
  // Both lines of a row start out 5 long where they are collinear. The ends at 0.004 and 0.006
  // enclose the sideways limit. Differing line types keep the lines apart in modes 1 and 3 but not
  // in mode 2, while a corner blocks the merge even in mode 2.
  for (const Case& c : cases) {
    ItemListPtr list = listOf({line({0, 0}, {5, 0}), line({5, 0}, c.secondEnd, c.secondType)});
    mergeContinuingItems(list.get(), engine::kPointTolerance, c.mode);
    ASSERT_EQ(count(list.get()), c.left) << c.what;
    // The checks below describe the merged line, so rows that keep two items stop here.
    if (c.left != 1) continue;
    EXPECT_LT(geom(list.get()).radius, 0.0f) << c.what;
    EXPECT_FLOAT_EQ(geom(list.get()).end.x, 10.0f) << c.what;
    EXPECT_NEAR(geom(list.get()).length, 10.0f, testkit::kRoundingTolerance) << c.what;
    EXPECT_EQ(list->typeCode, 1) << c.what << ": the longer (first when equal) item's line type";
  }
}

TEST(ItemMerging, ArcsOnOneCircleMergeUpToAFullCircle) {
  ItemListPtr half = listOf({arc({0, 0}, 2, 0, kPi / 2), arc({0, 0}, 2, kPi / 2, kPi / 2)});
  mergeContinuingItems(half.get(), engine::kPointTolerance, 1);
  ASSERT_EQ(count(half.get()), 1);
  EXPECT_NEAR(geom(half.get()).sweep, kPi, testkit::kComputedTolerance);
  EXPECT_NEAR(geom(half.get()).centre.x, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(geom(half.get()).radius, 2.0f, testkit::kComputedTolerance);

  // Four clockwise quarters, each starting at the angle where the one before it stops: 0, -pi/2,
  // -pi, -3 pi/2. The merged sweep must reach -2 pi rather than wrap to 0, although start and end
  // then coincide; the length is 3 x 2 pi.
  ItemListPtr circle = listOf({arc({1, 1}, 3, 0, -kPi / 2), arc({1, 1}, 3, -kPi / 2, -kPi / 2),
                               arc({1, 1}, 3, -kPi, -kPi / 2), arc({1, 1}, 3, -3 * kPi / 2, -kPi / 2)});
  mergeContinuingItems(circle.get(), engine::kPointTolerance, 1);
  ASSERT_EQ(count(circle.get()), 1);
  EXPECT_NEAR(geom(circle.get()).sweep, -2 * kPi, testkit::kComputedTolerance)
      << "the first arc's turning sense";
  EXPECT_NEAR(geom(circle.get()).length, 6 * kPi, testkit::kChainedTolerance);
  EXPECT_NEAR(geom(circle.get()).centre.y, 1.0f, testkit::kChainedTolerance);
}

TEST(ItemMerging, AZeroLengthLineIsAbsorbedWhateverItsType) {
  // In mode 1 a differing type normally blocks a merge, but the type 7 line has no length. It
  // vanishes, and the two lines around it join into one ending at x = 10.
  ItemListPtr list = listOf({line({0, 0}, {5, 0}), line({5, 0}, {5, 0}, 7), line({5, 0}, {10, 0})});
  mergeContinuingItems(list.get(), engine::kPointTolerance, 1);
  ASSERT_EQ(count(list.get()), 1);
  EXPECT_FLOAT_EQ(geom(list.get()).end.x, 10.0f);
}

TEST(ItemMerging, BridgesBlockModeZeroAndJoinInModeOne) {
  // Writes the bridges into the line and returns the same pointer, so the call can sit inside a
  // listOf argument. The positions are copied without a bounds check and must fit the layout's
  // array.
  auto withBridges = [](LineItem* l, std::vector<float> at) {
    BridgeLayout layout;
    layout.mode = 3;
    layout.bridgeWidth = 0.25f;
    layout.bridgeCount = static_cast<int16_t>(at.size());
    for (size_t i = 0; i < at.size(); ++i) layout.bridgePositions[i] = at[i];
    setLineBridges(&layout, l);
    return l;
  };
  // These lines share a type and a direction and would merge in mode 0 without the bridge, as the
  // first test shows.
  ItemListPtr blocked = listOf({withBridges(line({0, 0}, {5, 0}), {1}), line({5, 0}, {10, 0})});
  mergeContinuingItems(blocked.get(), engine::kPointTolerance, 0);
  EXPECT_EQ(count(blocked.get()), 2);

  // Bridge positions count from the start of their own line. After the merge 1 and 3 stay as they
  // are, and the second line's 2 becomes 5 + 2 = 7.
  ItemListPtr joined = listOf({withBridges(line({0, 0}, {5, 0}), {1, 3}), withBridges(line({5, 0}, {8, 0}), {2})});
  mergeContinuingItems(joined.get(), engine::kPointTolerance, 1);
  ASSERT_EQ(count(joined.get()), 1);
  BridgeLayout out;
  lineBridgeLayout(joined.get(), out);
  ASSERT_EQ(out.bridgeCount, 3);
  EXPECT_EQ(out.mode, 3);
  EXPECT_NEAR(out.bridgePositions[0], 1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(out.bridgePositions[1], 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(out.bridgePositions[2], 7.0f, testkit::kRoundingTolerance)
      << "the second item's bridge shifted by the first's length";
}

TEST(ItemMerging, CloseListsAcrossTheirStart) {
  // A circle drawn as two half arcs starting at the top.
  Item* raw = nullptr;
  // The second half ends where the first begins, at the top, so both joints have to close for one
  // full circle to remain.
  appendItem(&raw, arc({0, 0}, 1, kPi / 2, kPi));
  appendItem(&raw, arc({0, 0}, 1, 3 * kPi / 2, kPi));
  mergeAndCloseList(&raw, engine::kPointTolerance, 1);
  ItemListPtr circle(raw);
  ASSERT_EQ(count(circle.get()), 1);
  EXPECT_NEAR(geom(circle.get()).sweep, 2 * kPi, testkit::kComputedTolerance);

  // A square whose list starts in the middle of its bottom edge and ends
  // 0.003 short of it.
  raw = nullptr;
  for (Item* l : {line({5, 0}, {10, 0}), line({10, 0}, {10, 10}), line({10, 10}, {0, 10}), line({0, 10}, {0, 0}),
                  line({0, 0}, {4.997f, 0})})
    appendItem(&raw, l);
  // The last line stops at x = 4.997 and the first starts at x = 5, a gap within the tolerance, so
  // the two halves of the bottom edge join across the list's ends. Five lines become four, and the
  // joined edge runs from 0 to 10.
  mergeAndCloseList(&raw, engine::kPointTolerance, 1);
  ItemListPtr square(raw);
  ASSERT_EQ(count(square.get()), 4);
  EXPECT_FLOAT_EQ(geom(square.get()).start.x, 0.0f) << "the merged bottom edge starts the list";
  EXPECT_FLOAT_EQ(geom(square.get()).end.x, 10.0f);
}

TEST(ItemMerging, FlattenThenMergeStraightensNearlyStraightArcs) {
  // Radius 1000, length 2: sagitta 0.0005.
  LineItem* flat = arc({0, -1000}, 1000, kPi / 2, -0.002f);
  // Sets the start to exactly the end of the line before it, whatever rounding the angle pi/2 left
  // at a radius of 1000.
  flat->geometry.start = {0, 0};
  ItemListPtr list = listOf({line({-5, 0}, {0, 0}), flat});
  // As an arc the second item could not continue a straight line. Flattened to its chord it
  // deviates by about 0.001 radians, and the two become one straight item.
  flattenArcsThenMerge(engine::kPointTolerance, list.get());
  ASSERT_EQ(count(list.get()), 1);
  EXPECT_LT(geom(list.get()).radius, 0.0f);
}

}  // namespace item_merging_test
}  // namespace
}  // namespace engine
