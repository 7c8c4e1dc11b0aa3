/*
 * Runs parsed and hand-built filters through three consumers: the fixed-size table of number
 * ranges, the transform that carries a filter into another frame, and the match of an item's
 * attributes against the categories. The table test reads the shared engine status, so it clears
 * that status around the overflowing call.
 */
#include "engine/filters/filter_services.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/filters/item_attributes.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/transform.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "testkit/filter_probe.h"

namespace engine {
namespace {
namespace filter_services_test {



TEST(NumberRanges, TheWalkTableTakesCategoryEightUpToItsSize) {
  ItemFilterPtr f = newItemFilter();
  f->categories = parseRangeList("100..200,500", kCatItems);
  NumberRangeTable table;
  collectNumberRanges(&table, 1, f.get(), engineGlobals().statusCode);
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.low[0], 100);
  EXPECT_EQ(table.high[0], 200);
  EXPECT_EQ(table.low[1], 500);
  EXPECT_EQ(table.high[1], 500);
  // The table still holds two ranges from the call before; with 0 as the second argument the count
  // goes back to zero although the filter has ranges.
  collectNumberRanges(&table, 0, f.get(), engineGlobals().statusCode);
  EXPECT_EQ(table.count, 0);

  // A list longer than the table fills it and stops with a status.
  std::string text;
  // Each number becomes a range of its own, so slot i holds i + 1 and the last slot that fits
  // holds kMaxWalkRanges. The five numbers beyond it are dropped, and the comma at the end adds no
  // range.
  for (int i = 1; i <= kMaxWalkRanges + 5; ++i) text += std::to_string(i) + ",";
  ItemFilterPtr many = newItemFilter();
  many->categories = parseRangeList(text.c_str(), kCatItems);
  clearStatus(engineGlobals());
  collectNumberRanges(&table, 1, many.get(), engineGlobals().statusCode);
  EXPECT_EQ(table.count, kMaxWalkRanges);
  EXPECT_EQ(table.high[kMaxWalkRanges - 1], kMaxWalkRanges);
  EXPECT_EQ(engineGlobals().statusCode.trimmed(), "UIDSUR");
  clearStatus(engineGlobals());
}

TEST(FilterFrames, MeasuredRangesFollowTheTransform) {
  ItemFilterPtr f = newItemFilter();
  RangeNode* orient = newRangeNode();
  orient->category = kCatOrients;
  orient->lowReal = 0.0f;
  orient->highReal = 1.0f;
  RangeNode* size = newRangeNode();
  size->category = kCatSizes;
  size->lowReal = 2.0f;
  size->highReal = 4.0f;
  // Two categories are chained, so the transform has to carry over the whole chain and not just
  // its head.
  size->nextCategory = orient;
  f->categories = size;
  f->windows = newRangeNode();
  f->windows->category = kCatWindow;
  f->level = 2;

  ItemFilterPtr out = newItemFilter();
  const Transform2D mirror{50, 50, -2, 0, 0, 2};  // mirror in x, scale 2, moved
  transformItemFilter(f.get(), mirror, out.get());
  EXPECT_EQ(out->level, 2);
  // The window does not survive the mirroring transform, while the level is carried over
  // unchanged.
  EXPECT_EQ(out->windows, nullptr);
  const RangeNode* s = findFilterCategory(out.get(), kCatSizes);
  ASSERT_NE(s, nullptr);
  // Sizes grow by the scale without regard to the mirror's sign: 2..4 times 2 gives 4..8.
  EXPECT_FLOAT_EQ(s->lowReal, 4.0f);
  EXPECT_FLOAT_EQ(s->highReal, 8.0f);
  const RangeNode* o = findFilterCategory(out.get(), kCatOrients);
  ASSERT_NE(o, nullptr);
  // A mirror in x takes angle a to pi - a, so 0..1 turns into pi - 1..pi and the bounds change
  // places.
  EXPECT_NEAR(o->lowReal, 3.1415927f - 1.0f, testkit::kRoundingTolerance);  // a' - w .. a' with a' = pi
  EXPECT_NEAR(o->highReal, 3.1415927f, testkit::kRoundingTolerance);

  transformItemFilter(f.get(), identityTransform(), out.get());
  EXPECT_NE(out->windows, nullptr);
  // Under the identity the window is kept as a node of its own, so the two filters never share
  // one.
  EXPECT_NE(out->windows, f->windows);
  EXPECT_FLOAT_EQ(findFilterCategory(out.get(), kCatSizes)->highReal, 4.0f);
}

TEST(ItemAttributes, LinesAndCurvesAreSelectedByTheirSubtype) {
  ItemFilterPtr f = newItemFilter();
  f->categories = parseRangeList("5..6", kCatSubtypes);
  ItemPtr line{makeLine({0, 0}, {10, 0})};
  ItemPtr curve{newItemOf<BezierItem>()};
  for (Item* item : {line.get(), curve.get()}) {
    ItemAttributes at;
    for (const auto& [subtype, selected] : {std::pair{5, true}, {6, true}, {7, false}, {0, false}}) {
      item->subtype = static_cast<uint8_t>(subtype);
      // The attributes object is reused for all four subtypes, so the call must overwrite what the
      // previous round left.
      itemFilterAttributes(item, &at);
      EXPECT_EQ(at.subtype, subtype);
      EXPECT_EQ(itemMatchesCategories(nullptr, at, f.get()), selected) << int(item->kind) << " " << subtype;
    }
  }
}

}  // namespace filter_services_test
}  // namespace
}  // namespace engine
