// Arc fitting over item runs and merging in both directions.
#include "engine/kernel/arc_fitting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace arc_fitting_test {

Item* polyline(const std::vector<Point2D>& points) {
  return testkit::path(points, testkit::kMadeLineType);
}

std::vector<Point2D> quarterChords(float r, int n) {
  std::vector<Point2D> points;
  for (int i = 0; i <= n; ++i) {
    const double a = 1.5707963267948966 * i / n;
    points.push_back({float(r * std::cos(a)), float(r * std::sin(a))});
  }
  return points;
}

// Counts from zero without a bounds check, so the list must hold more than i items; the tests
// assert the count first.
const LineItem& lineAt(const Item* list, int i) {
  while (i-- > 0) list = list->next;
  return *asLine(list);
}

TEST(ArcFitting, ChordsOfAQuarterCircleBecomeOneArc) {
  ItemListPtr list(polyline(quarterChords(5, 8)));
  // The head is passed by value, so the first node has to survive the fit for list to stay valid.
  fitArcsOverRuns(list.get(), 0.05f, false);
  ASSERT_EQ(countItems(list.get()), 1);
  const SegmentGeom& g = asLine(list.get())->geometry;
  EXPECT_NEAR(g.radius, 5.0f, kPointTolerance);
  testkit::expectNear(g.centre, {0, 0}, kPointTolerance);
  // The positive sweep is the counterclockwise way from (5, 0) to (0, 5).
  EXPECT_NEAR(g.sweep, kQuarterTurn, testkit::kComputedTolerance);
  testkit::expectNear(g.start, {5, 0}, testkit::kChainedTolerance);
  testkit::expectNear(g.end, {0, 5}, testkit::kChainedTolerance);
}

TEST(ArcFitting, RunsStopAndStay) {
  const struct {
    const char* name;
    std::vector<Point2D> points;
    float tolerance;
    int count;  // items after fitting
  } cases[] = {
      {"collinear lines become one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, 0.05f, 1},
      {"a right angle stops the run", {{0, 0}, {5, 0}, {5, 5}}, 0.05f, 2},
      {"chords too coarse for the tolerance", quarterChords(5, 3), 0.05f, 3},
      // A long line that dominates its run and lies off the fitted chord
      // is kept, and the scan goes on from it without fitting it again.
      {"a dominant item is kept", {{-1, 0}, {0, 0}, {10, 0}, {11, 0.3f}}, 0.5f, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ItemListPtr list(polyline(c.points));
    fitArcsOverRuns(list.get(), c.tolerance, false);
    EXPECT_EQ(countItems(list.get()), c.count);
    testkit::expectNear(asLine(list.get())->geometry.start, c.points.front(), testkit::kChainedTolerance);
  }
  ItemListPtr line(polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}}));
  fitArcsOverRuns(line.get(), 0.05f, false);
  // A negative radius marks a straight segment, so the run became a line and not a very flat arc.
  EXPECT_LT(asLine(line.get())->geometry.radius, 0.0f);
  EXPECT_NEAR(asLine(line.get())->geometry.length, 3.0f, testkit::kRoundingTolerance);
}

TEST(ArcFitting, KeptMarks) {
  ItemListPtr list(polyline({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
  asLine(list.get())->marker = 7;
  LineItem* third = asLine(list->next->next);
  // Keeping the item from (2, 0) to (3, 0) cuts the run in two: the two lines before it merge, and
  // the single line after it has nothing to merge with, which leaves three items.
  third->marker = kKeepItemMarker;
  fitArcsOverRuns(list.get(), 0.05f, true);
  ASSERT_EQ(countItems(list.get()), 3);
  EXPECT_EQ(lineAt(list.get(), 0).marker, 0);  // fitted items lose their mark
  testkit::expectNear(lineAt(list.get(), 0).geometry.end, {2, 0}, testkit::kChainedTolerance);
  EXPECT_EQ(lineAt(list.get(), 1).marker, kKeepItemMarker);
  testkit::expectNear(lineAt(list.get(), 2).geometry.start, {3, 0}, testkit::kChainedTolerance);
}

TEST(ArcFitting, DominantItemOfRun) {
  // At x = 10 this chord is about 0.27 high, so the 10-long item ending at (10, 0) lies clearly
  // off it and is returned even without the keep flag.
  const SegmentGeom chord = straightSegment({0, 0}, {11, 0.3f});
  ItemListPtr run(polyline({{0, 0}, {10, 0}, {11, 0.3f}}));
  EXPECT_EQ(dominantItemOfRun(false, run.get(), chord), run.get());
  // On the candidate: replaced without keep; with keep two long items stay.
  const SegmentGeom along = straightSegment({0, 0}, {30, 0});
  ItemListPtr longRun(polyline({{0, 0}, {15, 0}, {30, 0}}));
  EXPECT_EQ(dominantItemOfRun(false, longRun.get(), along), nullptr);
  EXPECT_EQ(dominantItemOfRun(true, longRun.get(), along), longRun.get());
  ItemListPtr shortRun(polyline({{0, 0}, {1, 0}, {2, 0}}));
  // Flag and candidate are the same as for the 15-long items above, so it is the length of 1 that
  // lets these be replaced.
  EXPECT_EQ(dominantItemOfRun(true, shortRun.get(), along), nullptr);
}

// The segments of a list as unordered pairs of ends, in order along it.
std::vector<std::pair<Point2D, Point2D>> segmentsOf(const Item* list) {
  std::vector<std::pair<Point2D, Point2D>> out;
  for (; list; list = list->next) out.emplace_back(itemStartPointValue(list), lineEndPointValue(list));
  return out;
}

TEST(ArcFitting, MergingBothWaysDoesNotDependOnDirection) {
  const std::vector<std::vector<Point2D>> shapes = {
      {{0, 0}, {5, 0.003f}, {10, 0}, {15, 0.004f}, {20, 0}, {25, 0}},
      {{0, 0}, {3, 0}, {6, 0}, {6, 4}, {6, 8}},
      quarterChords(5, 6),
  };
  for (const auto& points : shapes) {
    // The point counts 6, 5 and 7 differ, so the count is enough to tell which shape failed.
    SCOPED_TRACE(points.size());
    ItemListPtr forward(polyline(points));
    Item* head = forward.get();
    mergeContinuingItemsBothWays(forward.get(), engine::kPointTolerance);
    EXPECT_EQ(forward.get(), head);  // the list keeps its first node
    // Stays a raw pointer until the second reversal, because each reversal changes the head; only
    // then does an ItemListPtr take ownership. Reversing back also puts the segments in the same
    // order and direction as the forward result, so they can be compared index by index.
    Item* reversed = polyline(points);
    reverseItemList(&reversed);
    mergeContinuingItemsBothWays(reversed, engine::kPointTolerance);
    reverseItemList(&reversed);
    ItemListPtr back(reversed);
    const auto a = segmentsOf(forward.get());
    const auto b = segmentsOf(back.get());
    // The loop below indexes b by the size of a, so a mismatch has to end the test here.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      testkit::expectNear(a[i].first, b[i].first, kPointTolerance);
      testkit::expectNear(a[i].second, b[i].second, kPointTolerance);
    }
  }
  // The comparison above would also pass if nothing were merged at all. Here the two lines along y
  // = 0 must become one while the corner at (6, 0) stays, taking three items to two.
  ItemListPtr collinear(polyline({{0, 0}, {3, 0}, {6, 0}, {6, 4}}));
  mergeContinuingItemsBothWays(collinear.get(), engine::kPointTolerance);
  EXPECT_EQ(countItems(collinear.get()), 2);
}

}  // namespace arc_fitting_test
}  // namespace
}  // namespace engine
