// Simplifying chains of segments: which runs are replaced, under which
// tolerances, and how the progressive passes of a gap are chosen.
#include "engine/geometry/outline_simplify.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segment_fit.h"
#include "engine/geometry/segments.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace outline_simplify_test {

const SegmentGeom& geometryAt(const Item* list, int index) {
  for (int i = 0; i < index; ++i) list = list->next;
  return static_cast<const LineItem*>(list)->geometry;
}

TEST(OutlineSimplify, CollinearUnitSegmentsCollapseIntoOneLineInEitherMode) {
  for (int mode : {kGapMode, kFittingMode}) {
    std::vector<Point2D> points;
    for (int i = 0; i <= 10; ++i) points.push_back({static_cast<float>(i), 0});
    FitContext context;
    context.chain = testkit::path(points);
    EXPECT_EQ(simplifyChain(mode, 0.1f, context), 1) << mode;
    ASSERT_EQ(countItems(context.chain), 1) << mode;
    const SegmentGeom& s = geometryAt(context.chain, 0);
    EXPECT_TRUE(isStraight(s));
    EXPECT_FLOAT_EQ(s.start.x, 0);
    EXPECT_FLOAT_EQ(s.end.x, 10);
    EXPECT_EQ(context.chain->typeCode, mode == kFittingMode ? kFittedType : 1);
    freeItemList(&context.chain);
  }
}

TEST(OutlineSimplify, ARightAngleIsNoCandidateInGapMode) {
  FitContext context;
  context.chain = testkit::path({{0, 0}, {10, 0}, {10, 10}});
  EXPECT_EQ(simplifyChain(kGapMode, 5.0f, context), 0);
  EXPECT_EQ(countItems(context.chain), 2);
  freeItemList(&context.chain);
}

TEST(OutlineSimplify, AnArcOfChordsBecomesOneArc) {
  // Sixty-four chords of a half circle of radius 50.
  std::vector<Point2D> points;
  for (int i = 0; i <= 64; ++i) {
    const float a = 3.14159265f * static_cast<float>(i) / 64.0f;
    points.push_back({50 * std::cos(a), 50 * std::sin(a)});
  }
  FitContext context;
  context.chain = testkit::path(points);
  smoothItemList(2.0f, context);
  ASSERT_EQ(countItems(context.chain), 1);
  const SegmentGeom& s = geometryAt(context.chain, 0);
  EXPECT_FALSE(isStraight(s));
  EXPECT_NEAR(s.radius, 50.0f, 0.5f);
  EXPECT_NEAR(s.sweep, 3.14159265f, 0.01f);
  EXPECT_FLOAT_EQ(context.scale, kDesignChainScale);
  freeItemList(&context.chain);
}

TEST(OutlineSimplify, AShortChainIsNotSmoothedAtAll) {
  // A gentle zig-zag 2 long: 16/3 x gap = 2.67 for a gap of 0.5, so no pass
  // runs; a larger chain of the same shape is smoothed.
  auto zigzag = [](float step) {
    std::vector<Point2D> points;
    for (int i = 0; i <= 8; ++i) points.push_back({step * static_cast<float>(i), (i % 2) ? 0.01f * step : 0.0f});
    return testkit::path(points);
  };
  FitContext context;
  context.chain = zigzag(0.25f);
  smoothItemList(0.5f, context);
  EXPECT_EQ(countItems(context.chain), 8);
  freeItemList(&context.chain);
  context.chain = zigzag(2.5f);
  smoothItemList(0.5f, context);
  EXPECT_LT(countItems(context.chain), 8);
  freeItemList(&context.chain);
}

TEST(OutlineSimplify, MarkedSegmentsTightenTheFittingLimit) {
  // Two segments meeting at a bend whose replacement deviates by about 0.23:
  // unmarked the limit is the tolerance, with one mark tolerance / 1.5,
  // with two tolerance / 2.5.
  struct Case {
    int16_t first, second;
    float tolerance;
    int replacements;
  } cases[] = {{1, 1, 0.3f, 1}, {82, 1, 0.3f, 0}, {82, 1, 0.4f, 1}, {82, 82, 0.4f, 0}, {82, 82, 0.7f, 1}};
  for (const Case& c : cases) {
    FitContext context;
    context.chain = testkit::path({{0, 0}, {10, 1}, {20, 0}});
    context.chain->typeCode = c.first;
    context.chain->next->typeCode = c.second;
    EXPECT_EQ(simplifyChain(kFittingMode, c.tolerance, context), c.replacements)
        << c.first << " " << c.second << " " << c.tolerance;
    freeItemList(&context.chain);
  }
}

TEST(OutlineSimplify, ThreePointArcsAndFlatArcs) {
  // A quarter turn at the middle gives a half circle; flattening halves the turn.
  SegmentGeom s = arcFromThreePoints({0, 0}, {1, 1}, {2, 0}, 0.0f);
  EXPECT_NEAR(std::fabs(s.sweep), 3.14159265f, testkit::kComputedTolerance);
  EXPECT_NEAR(s.radius, 1.0f, testkit::kComputedTolerance);
  s = arcFromThreePoints({0, 0}, {1, 1}, {2, 0}, 0.5f);
  EXPECT_NEAR(std::fabs(s.sweep), 3.14159265f / 2, testkit::kComputedTolerance);
  EXPECT_TRUE(isStraight(arcFromThreePoints({0, 0}, {1, 0}, {2, 0}, 0.0f)));
  // A reversal of about 150 degrees is straight.
  EXPECT_TRUE(isStraight(arcFromThreePoints({0, 0}, {10, 0}, {1.4f, 5}, 0.0f)));
  // Nearly flat: length^2 / radius 100 / 1000 = 0.1 < 8 x 0.1 x 1.
  SegmentGeom flat = segmentWithSweep({0, 0}, {10, 0}, 0.01f);
  straightenIfFlat(1.0f, 0.1f, flat);
  EXPECT_TRUE(isStraight(flat));
  SegmentGeom round = segmentWithSweep({0, 0}, {10, 0}, 2.0f);
  straightenIfFlat(1.0f, 0.1f, round);
  EXPECT_FALSE(isStraight(round));
  // An arc record of radius 0 is taken as straight, never divided by.
  SegmentGeom degenerate = round;
  degenerate.radius = 0.0f;
  straightenIfFlat(1.0f, 0.1f, degenerate);
  EXPECT_TRUE(isStraight(degenerate));
  EXPECT_FLOAT_EQ(degenerate.length, 10.0f);
}

}  // namespace outline_simplify_test
}  // namespace
}  // namespace engine
