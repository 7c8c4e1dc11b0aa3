// Corner joins of run offsets on small open runs, with the expected points
// worked out by hand.
#include "engine/kernel/run_offsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/geometry/element_offsets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace run_offsets_test {

constexpr float kPi = 3.14159265f;
constexpr float kTol = engine::kPointTolerance;

Item* chain(const std::vector<Point2D>& p) {
  return testkit::path(p, testkit::kMadeLineType);
}

std::vector<const SegmentGeom*> segments(const Item* list) {
  std::vector<const SegmentGeom*> out;
  for (const Item* at = list; at; at = at->next) out.push_back(&asLine(at)->geometry);
  return out;
}

std::string describe(const std::vector<const SegmentGeom*>& s) {
  std::string out;
  for (const SegmentGeom* g : s) {
    out += "(" + std::to_string(g->start.x) + "," + std::to_string(g->start.y) + ")-(" + std::to_string(g->end.x) +
           "," + std::to_string(g->end.y) + ") r" + std::to_string(g->radius) + "; ";
  }
  return out;
}

// Every item starts where the one before it ends.
void expectConnected(const std::vector<const SegmentGeom*>& s) {
  for (size_t i = 1; i < s.size(); ++i)
    testkit::expectNear(s[i]->start, {s[i - 1]->end.x, s[i - 1]->end.y}, kTol);
}

// Two lines back to back: the parallel offsets never meet. Sharp corners
// square the turn (two extensions of |d| and a half circle of radius |d|),
// round ones put a half circle about the turning point.
TEST(RunOffsets, ReversalIsSquaredOrRounded) {
  struct Case {
    uint8_t sharp;
    size_t items;
    float centreX;
    float length;
  };
  for (const Case& c : {Case{kSharpCorners, 5, 11.0f, 22.0f + kPi}, Case{kRoundCorners, 3, 10.0f, 20.0f + kPi}}) {
    Item* run = chain({{0, 0}, {10, 0}, {0, 0}});
    EXPECT_EQ(offsetRun(1.0f, &run, c.sharp, 0), 0);
    const ItemListPtr owned(run);
    const auto s = segments(run);
    ASSERT_EQ(s.size(), c.items) << int(c.sharp);
    expectConnected(s);
    testkit::expectNear(s.front()->start, {0, -1}, kTol);
    testkit::expectNear(s.back()->end, {0, 1}, kTol);
    const SegmentGeom& turn = *s[s.size() / 2];
    EXPECT_NEAR(turn.radius, 1.0f, kTol);
    testkit::expectNear(turn.centre, {c.centreX, 0}, kTol);
    EXPECT_NEAR(turn.sweep, kPi, testkit::kChainedTolerance);
    float length = 0;
    for (const SegmentGeom* g : s) length += g->length;
    EXPECT_NEAR(length, c.length, 0.01f);
  }
}

// A shallow turn is mitred even with round corners (the mitre reaches less
// than |d| / 4); a 60 degree turn is mitred only with sharp corners.
TEST(RunOffsets, ShallowTurnsMitreSteepOnesRound) {
  const float shallow = std::atan(0.2f);
  const float steep = kPi / 3;
  struct Case {
    float turn;
    uint8_t sharp;
    size_t items;
  };
  for (const Case& c : {Case{shallow, kRoundCorners, 2}, Case{shallow, kSharpCorners, 2},
                        Case{steep, kRoundCorners, 3}, Case{steep, kSharpCorners, 2}}) {
    Item* run = chain({{0, 0}, {10, 0}, {10 + 10 * std::cos(c.turn), 10 * std::sin(c.turn)}});
    (void)offsetRun(1.0f, &run, c.sharp, 0);
    const ItemListPtr owned(run);
    const auto s = segments(run);
    ASSERT_EQ(s.size(), c.items) << c.turn << " " << int(c.sharp);
    expectConnected(s);
    if (c.items == 2)
      testkit::expectNear(s[0]->end, {10 + std::tan(c.turn / 2), -1}, kTol);
    else EXPECT_NEAR(s[1]->radius, 1.0f, kTol);
  }
}

// An inside corner at the start of an open run whose first offset lies
// wholly beyond the second: the first is dropped, the second starts at the
// crossing of their lines.
TEST(RunOffsets, InsideCornerDropsFirstOffset) {
  Item* run = chain({{0, 0}, {0.5f, 0}, {0.5f, 10}});
  (void)offsetRun(-1.0f, &run, kRoundCorners, 0);
  const ItemListPtr owned(run);
  const auto s = segments(run);
  ASSERT_EQ(s.size(), 1u);
  testkit::expectNear(s[0]->start, {-0.5f, 1}, kTol);
  testkit::expectNear(s[0]->end, {-0.5f, 10}, kTol);
}

// A quarter arc of radius 1 between two lines, offset inward by 1.2: the arc
// collapses to a chord, which is cut out where the line offsets meet.
TEST(RunOffsets, CollapsedArcChordIsCutOut) {
  Item* run = makeLine({-5, 0}, {0, 0});
  LineItem* arc = newItemOf<LineItem>();
  arc->geometry = SegmentGeom{kPi / 2, 1.0f, {0, 0}, {1, 1}, {0, 1}, kPi / 2};
  appendItem(&run, arc);
  appendItem(&run, makeLine({1, 1}, {1, 6}));
  (void)offsetRun(-1.2f, &run, kRoundCorners, 0);
  const ItemListPtr owned(run);
  const auto s = segments(run);
  ASSERT_EQ(s.size(), 2u) << describe(s);
  testkit::expectNear(s[0]->start, {-5, 1.2f}, kTol);
  testkit::expectNear(s[0]->end, {-0.2f, 1.2f}, kTol);
  testkit::expectNear(s[1]->end, {-0.2f, 6}, kTol);
  for (const Item* at = run; at; at = at->next) EXPECT_NE(asLine(at)->bridgeMode, kCollapsedArcBridgeMode);
}

// An open run whose last offset crosses its first is reported closed; one
// that stops short is not.
TEST(RunOffsets, OpenRunClosingOnItself) {
  struct Case {
    float lastY;
    int closes;
  };
  for (const Case& c : {Case{0.5f, 1}, Case{3.0f, 0}}) {
    Item* run = chain({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, c.lastY}});
    EXPECT_EQ(offsetRun(-1.0f, &run, kSharpCorners, 0), c.closes) << c.lastY;
    const ItemListPtr owned(run);
    expectConnected(segments(run));
  }
}

}  // namespace run_offsets_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace run_offsets_test {

// A thousand random star-shaped polygons (corners turning both ways, some
// edges nearly zero), offset both ways in both styles: every call returns
// finite items, and the sanitizers see no fault or leak.
TEST(RunOffsets, RandomPolygonsStayFinite) {
  uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int k = 0; k < 1000; ++k) {
    const int n = 3 + static_cast<int>(next() * 12);
    std::vector<Point2D> p;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * kPi * (i + 0.8f * next()) / n;
      const float r = 1 + 9 * next();
      p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    p.push_back(p.front());
    const float d = (next() - 0.5f) * 4;
    Item* run = chain(p);
    (void)offsetRun(d, &run, static_cast<uint8_t>(k % 2), 1);
    const ItemListPtr owned(run);
    for (const SegmentGeom* g : segments(run)) {
      ASSERT_TRUE(std::isfinite(g->start.x) && std::isfinite(g->start.y) && std::isfinite(g->end.x) &&
                  std::isfinite(g->end.y) && std::isfinite(g->length))
          << k;
    }
  }
}

}  // namespace run_offsets_test
}  // namespace
}  // namespace engine
