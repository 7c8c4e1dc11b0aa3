/*
 * Checks the points where two items meet, with lines, arcs and Bezier curves as input. The
 * intersect calls write a count and an array of CurveHit; a hit holds the point and its parameter
 * on the first and on the second item. Parameters run from 0 to 1 along an item, and
 * intersectItemsAll may report values outside that range. Later tests go below this level, to the
 * list that collects the hits and to the root and split routines that work on a CurveForm.
 */
#include "engine/geometry/curve_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace curve_intersection_test {

constexpr float kPi = 3.14159265f;

// The returned pointer owns the item, so a test must keep it alive for as long as it passes the
// reference on.
ItemPtrOf<BezierItem> bezier(Point2D p0, Point2D p1, Point2D p2, Point2D p3) {
  ItemPtrOf<BezierItem> b(newItemOf<BezierItem>());
  b->start = p0;
  b->control1 = p1;
  b->control2 = p2;
  b->end = p3;
  return b;
}

// A negative t2 means that the second parameter is not compared.
struct Expected {
  Point2D point;
  float t1, t2;
};

// Compares hits by index, so the expected list must be in the order of t1. Swapping the two items
// swaps the parameters and can change that order.
void expectHits(const Item& a, const Item& b, const std::vector<Expected>& want, const char* what,
                float tolerance = engine::kPointTolerance) {
  CurveHit hits[kMaxCurveHits];
  // Starts at -1 so that a call which leaves the count unwritten fails even when no hits are
  // expected.
  int16_t count = -1;
  const int n = intersectCurves(a, b, tolerance, count, hits);
  ASSERT_EQ(n, count) << what;
  // A wrong count ends the helper here, before the loop could read past the expected values.
  ASSERT_EQ(count, static_cast<int>(want.size())) << what;
  for (int i = 0; i < count; ++i) {
    EXPECT_NEAR(hits[i].point.x, want[i].point.x, 2e-3) << what << " hit " << i;
    EXPECT_NEAR(hits[i].point.y, want[i].point.y, 2e-3) << what << " hit " << i;
    EXPECT_NEAR(hits[i].t1, want[i].t1, testkit::kChainedTolerance) << what << " hit " << i;
    if (want[i].t2 >= 0) {
      EXPECT_NEAR(hits[i].t2, want[i].t2, testkit::kChainedTolerance) << what << " hit " << i;
    }
  }
}

TEST(CurveIntersection, LineCrossesAnSCurveThreeTimesInOrder) {
  // x = 3t; y = 20t^3 - 30t^2 + 12t - 1 = (t - 1/2)(20t^2 - 20t + 2):
  // roots 1/2 and (5 -+ sqrt 15) / 10.
  auto s = bezier({0, -1}, {1, 3}, {2, -3}, {3, 1});
  ItemPtrOf<LineItem> line(makeLine({-1, 0}, {4, 0}));
  const float r1 = (5 - std::sqrt(15.0f)) / 10, r3 = (5 + std::sqrt(15.0f)) / 10;
  // The line is 5 long and starts at x = -1, so its parameter is (x + 1) / 5; the middle hit at x
  // = 1.5 gives 0.5.
  expectHits(*line, *s,
             {{{3 * r1, 0}, (3 * r1 + 1) / 5, r1}, {{1.5f, 0}, 0.5f, 0.5f}, {{3 * r3, 0}, (3 * r3 + 1) / 5, r3}},
             "line first");
  // The same points with t1 and t2 exchanged. Both items run towards larger x, so the order of the
  // hits stays the same.
  expectHits(*s, *line,
             {{{3 * r1, 0}, r1, (3 * r1 + 1) / 5}, {{1.5f, 0}, 0.5f, 0.5f}, {{3 * r3, 0}, r3, (3 * r3 + 1) / 5}},
             "curve first");
}

TEST(CurveIntersection, TouchingCurvesMeetOnce) {
  // y = 6t(1 - t), x = 3t: the top (1.5, 1.5) at t = 1/2, radius of
  // curvature 0.75 there.
  auto hump = bezier({0, 0}, {1, 2}, {2, 2}, {3, 0});
  ItemPtrOf<LineItem> top(makeLine({0, 1.5f}, {3, 1.5f}));
  expectHits(*hump, *top, {{{1.5f, 1.5f}, 0.5f, 0.5f}}, "tangent line");
  // The circle starts at angle -pi and turns counterclockwise, so its lowest point at -pi / 2 is a
  // quarter of the way round: t2 = 0.25.
  auto above = ItemPtrOf<LineItem>(testkit::arc({1.5f, 2.5f}, 1, -kPi, 2 * kPi, 0));
  expectHits(*hump, *above, {{{1.5f, 1.5f}, 0.5f, 0.25f}}, "circle resting on the top");
  auto clear = ItemPtrOf<LineItem>(testkit::arc({1.5f, 2.52f}, 1, -kPi, 2 * kPi, 0));
  expectHits(*hump, *clear, {}, "circle 0.02 above the top");
}

TEST(CurveIntersection, StraightBezierAlongALineGivesTheCommonStretch) {
  // The Bezier runs from 5 to 15 (x = 5 + 9t + 3t^2 - 2t^3, 10 at t = 1/2).
  ItemPtrOf<LineItem> line(makeLine({0, 0}, {10, 0}));
  auto along = bezier({5, 0}, {8, 0}, {12, 0}, {15, 0});
  // An overlap has no single meeting point, so its two ends are reported. At x = 5 the line is at
  // 0.5 and the curve at its start; at x = 10 the line ends and the curve is at 0.5.
  expectHits(*line, *along, {{{5, 0}, 0.5f, 0.0f}, {{10, 0}, 1.0f, 0.5f}}, "half its length on the line");
}

TEST(CurveIntersection, LinesAndArcsGoToTheSegmentSolver) {
  ItemPtrOf<LineItem> chord(makeLine({-10, 3}, {10, 3}));
  // The chord is 20 long, so x = -4 gives t1 = 6 / 20 = 0.3. That hit comes first although its t2
  // is the larger, because t1 sets the order.
  auto circle = ItemPtrOf<LineItem>(testkit::arc({0, 0}, 5, 0, 2 * kPi, 0));
  // On the circle from (5, 0): atan2(3, 4) and atan2(3, -4) over a full turn.
  expectHits(*chord, *circle, {{{-4, 3}, 0.3f, 0.3975836f}, {{4, 3}, 0.7f, 0.1024164f}}, "chord");
  ItemPtrOf<LineItem> shortLine(makeLine({0, 0}, {2, 0}));
  ItemPtrOf<LineItem> upright(makeLine({2.05f, -1}, {2.05f, 1}));
  expectHits(*shortLine, *upright, {}, "0.05 beyond the end", engine::kPointTolerance);
  // The gap of 0.05 is now within the tolerance. The hit is placed on the end of the short line,
  // which keeps t1 at 1 and not 1.025.
  expectHits(*shortLine, *upright, {{{2, 0}, 1.0f, 0.5f}}, "within a tolerance of 0.1, clamped to the end", 0.1f);
  ItemPtrOf<LineItem> text(newItemOf<LineItem>());
  text->kind = ItemKind::Text;
  CurveHit hits[kMaxCurveHits];
  int16_t count = 0;
  EXPECT_EQ(intersectItems(*chord, *text, count, hits), 0) << "other kinds give nothing";
  // The item was made as a LineItem, so its kind is restored before the pointer releases it.
  text->kind = ItemKind::Line;
}

TEST(CurveIntersection, HitListKeepsOrderDropsDuplicatesAndStopsAtEight) {
  CurveHit hits[kMaxCurveHits];
  int16_t count = 0;
  // The result object points to the caller's count and array, so each insertion changes those
  // variables directly.
  CurveIntersection r;
  r.count = &count;
  r.hits = hits;
  for (float t : {0.5f, 0.1f, 0.9f}) insertCurveHit(t, t, {t * 10, 0}, r);
  // Duplicates are judged by the point: (5.004, 0) is 0.004 from the stored (5, 0) and is dropped
  // although its t2 differs.
  insertCurveHit(0.5f, 0.2f, {5.004f, 0}, r);
  ASSERT_EQ(count, 3) << "a point within 0.005 of a stored one";
  EXPECT_FLOAT_EQ(hits[0].t1, 0.1f);
  EXPECT_FLOAT_EQ(hits[2].t1, 0.9f);
  // These ten points lie 1 apart and far from the stored ones, so none is a duplicate. With the
  // three already held they exceed the array, and the list has to stop at its limit while staying
  // sorted.
  for (int i = 0; i < 10; ++i) insertCurveHit(0.01f * i, 0, {0, float(i + 1)}, r);
  EXPECT_EQ(count, kMaxCurveHits);
  for (int i = 1; i < count; ++i) EXPECT_LE(hits[i - 1].t1, hits[i].t1);
}

TEST(CurveIntersection, ExtendedItemsReportHitsBeyondTheirEnds) {
  CurveHit hits[kMaxCurveHits];
  int16_t count = 0;
  ItemPtrOf<LineItem> stub(makeLine({0, 0}, {1, 0}));
  auto circle = ItemPtrOf<LineItem>(testkit::arc({5, 0}, 1, 0, 2 * kPi, 0));
  // The stub is 1 long, so t1 equals x: the circle is met at 4 and 6, well past the end at 1.
  ASSERT_EQ(intersectItemsAll(*stub, *circle, count, hits), 2);
  EXPECT_NEAR(hits[0].t1, 4.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(hits[1].t1, 6.0f, testkit::kComputedTolerance);
  // A quarter arc from 0 to 90 degrees against x = -0.5: the circle meets
  // it at 120 degrees (t1 = 4/3) and at 240 degrees, reached backwards
  // from the start (t1 = -4/3).
  auto quarter = ItemPtrOf<LineItem>(testkit::arc({0, 0}, 1, 0, kPi / 2, 0));
  ItemPtrOf<LineItem> upright(makeLine({-0.5f, -2}, {-0.5f, 2}));
  ASSERT_EQ(intersectItemsAll(*quarter, *upright, count, hits), 2);
  // The order of hits is left open here, so the smaller and larger values are compared.
  EXPECT_NEAR(std::fmin(hits[0].t1, hits[1].t1), -4.0f / 3, testkit::kChainedTolerance);
  EXPECT_NEAR(std::fmax(hits[0].t1, hits[1].t1), 4.0f / 3, testkit::kChainedTolerance);
}

TEST(CurveIntersection, RootsAndMonotoneCuts) {
  struct Case {
    float a, b, c;
    std::vector<float> roots;
  } cases[] = {
      {1, -1, 0.21f, {0.7f, 0.3f}},  // the root with +sqrt first
      {0, 2, -1, {0.5f}},
      {1, -3, 2, {}},                // roots 1 and 2: not strictly inside
      {1, 0, 1, {}},
  };
  for (const Case& c : cases) {
    float values[4];
    int n = 0;
    // With a = 1, b = -1, c = 0.21 the discriminant is 0.16, giving (1 + 0.4) / 2 = 0.7 and (1 -
    // 0.4) / 2 = 0.3. With a = 0 the equation is linear, and dividing by 2a must be avoided.
    quadraticRootsInUnit(c.a, c.b, c.c, n, values);
    ASSERT_EQ(n, static_cast<int>(c.roots.size()));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(values[i], c.roots[i], 1e-6);
  }
  auto circle = ItemPtrOf<LineItem>(testkit::arc({0, 0}, 1, 0, 2 * kPi, 0));
  CurveForm form;
  itemToCurve(*circle, form);
  float cuts[6];
  int n = 0;
  monotoneSplitParams(form, n, cuts);
  // The circle turns back in x or y at each quarter. The turning point at (1, 0) is its own start
  // and end, so three inner cuts remain.
  ASSERT_EQ(n, 3);
  EXPECT_NEAR(cuts[0], 0.25f, testkit::kRoundingTolerance);
  EXPECT_NEAR(cuts[2], 0.75f, testkit::kRoundingTolerance);
  auto hump = bezier({0, 0}, {1, 2}, {2, 2}, {3, 0});
  itemToCurve(*hump, form);
  monotoneSplitParams(form, n, cuts);
  ASSERT_EQ(n, 1);
  // x = 3t never turns back, and y = 6t(1 - t) turns at its top, t = 1/2.
  EXPECT_NEAR(cuts[0], 0.5f, testkit::kRoundingTolerance);
}

}  // namespace curve_intersection_test
}  // namespace
}  // namespace engine
