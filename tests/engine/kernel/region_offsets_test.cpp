// Offsets by regions on small outlines whose joins are worked out by hand
// (the shapes against shapely are in numpy/list_offset_check.py).
#include "engine/kernel/region_offsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace engine {
namespace {
namespace region_offsets_test {

constexpr float kTol = engine::kPointTolerance;
constexpr float kPi = 3.14159265f;

const SegmentGeom& geom(const Item* item) { return asLine(item)->geometry; }
bool near(Point2D p, float x, float y) { return testkit::pointsNear(p, {x, y}, kTol); }

bool hasLine(const Item* list, Point2D a, Point2D b) {
  for (const Item* at = list; at; at = at->next) {
    if (geom(at).radius <= 0 && near(geom(at).start, a.x, a.y) && near(geom(at).end, b.x, b.y)) return true;
  }
  return false;
}

Item* offset(float d, uint8_t mitre, const Item* source) {
  Item* result = nullptr;
  offsetByRegions(d, 0, mitre, 1, source, &result);
  return result;
}

// A right angle mitred: tan 45 = 1, the two mitre points coincide and no
// bevel is made, so every edge of the grown square stays axis-parallel.
// Rounded, the corners are quarter circles of radius 1 about the corners.
TEST(RegionOffsets, SquareGrownMitredOrRounded) {
  const ItemListPtr source(testkit::polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  const ItemListPtr mitred(offset(1.0f, 1, source.get()));
  EXPECT_NEAR(itemListSignedArea(mitred.get()), 144.0, 0.01);
  for (const Item* at = mitred.get(); at; at = at->next) {
    const SegmentGeom& g = geom(at);
    EXPECT_TRUE(std::fabs(g.start.x - g.end.x) < kTol || std::fabs(g.start.y - g.end.y) < kTol);
  }
  const ItemListPtr rounded(offset(1.0f, 0, source.get()));
  EXPECT_NEAR(itemListSignedArea(rounded.get()), 140.0 + kPi, 0.01);
  int arcs = 0;
  for (const Item* at = rounded.get(); at; at = at->next) {
    const SegmentGeom& g = geom(at);
    if (g.radius <= 0) continue;
    ++arcs;
    EXPECT_NEAR(g.radius, 1.0f, kTol);
    EXPECT_TRUE(near(g.centre, 0, 0) || near(g.centre, 10, 0) || near(g.centre, 10, 10) || near(g.centre, 0, 10));
  }
  EXPECT_EQ(arcs, 4);
}

// A 135-degree turn: g = tan 67.5 (2.41) is held at 2, so the mitre points
// lie 2 beyond the offset ends and a bevel joins them. At the corner (10, 0)
// of this triangle: A = (10, -1) + 2 (1, 0) = (12, -1); S = (10, 0) +
// (0.7071, 0.7071), B = S + 2 (0.7071, -0.7071) = (12.1213, -0.7071).
TEST(RegionOffsets, SharpTurnGetsABevel) {
  const ItemListPtr source(testkit::polygon({{0, 0}, {10, 0}, {0, 10}}));
  const ItemListPtr result(offset(1.0f, 1, source.get()));
  EXPECT_TRUE(hasLine(result.get(), {12, -1}, {12.1213f, -0.7071f}));
}

// Join pieces take the line type of a tangent neighbour (of two equally
// long ones, the one after); none keeps the join mark.
// Join pieces lose their mark, also when the item at the last join has
// line type 0 (the corners of an untyped square then are 0 too).
TEST(RegionOffsets, JoinPiecesTakeNeighbourTypes) {
  for (const std::vector<int16_t>& types : {std::vector<int16_t>{2, 3, 4, 5}, std::vector<int16_t>{0, 0, 0, 0}}) {
    const ItemListPtr source(testkit::polygonOfTypes({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, types));
    const ItemListPtr result(offset(1.0f, 0, source.get()));
    ASSERT_NE(result, nullptr);
    for (const Item* at = result.get(); at; at = at->next) {
      EXPECT_NE(at->typeCode, kJoinPieceLineType);
      if (geom(at).radius <= 0) continue;
      const Item* after = at->next ? at->next : result.get();
      EXPECT_EQ(at->typeCode, after->typeCode);
    }
  }
}

// Shrunk beyond half its width nothing is left; a circle of radius 1 shrunk
// by 1.2 gives no piece at all.
TEST(RegionOffsets, NothingLeft) {
  const ItemListPtr square(testkit::polygon({{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
  EXPECT_EQ(offset(-1.2f, 0, square.get()), nullptr);
  Item* circle = testkit::arc({0, 0}, 1, 0, kPi);
  appendItem(&circle, testkit::arc({0, 0}, 1, kPi, kPi));
  const ItemListPtr owned(circle);
  EXPECT_EQ(offset(-1.2f, 0, circle), nullptr);
}

// Items that continue each other get no join (P meets S): the slot grown by
// 1 is two lines at y = -1 and 5 and two half circles of radius 3.
TEST(RegionOffsets, TangentItemsNeedNoJoin) {
  Item* slot = makeLine({0, 0}, {10, 0});
  appendItem(&slot, testkit::arc({10, 2}, 2, -kPi / 2, kPi));
  appendItem(&slot, makeLine({10, 4}, {0, 4}));
  appendItem(&slot, testkit::arc({0, 2}, 2, kPi / 2, kPi));
  const ItemListPtr source(slot);
  const ItemListPtr result(offset(1.0f, 0, source.get()));
  ASSERT_EQ(countItems(result.get()), 4);
  EXPECT_TRUE(hasLine(result.get(), {0, -1}, {10, -1}));
  EXPECT_TRUE(hasLine(result.get(), {10, 5}, {0, 5}));
  for (const Item* at = result.get(); at; at = at->next) {
    if (geom(at).radius > 0) {
      EXPECT_NEAR(geom(at).radius, 3.0f, kTol);
    }
  }
}

// A line that turns back on itself (D = -1) on the offset side gets a half
// circle about each turning point: the band around the line, 20 + pi.
TEST(RegionOffsets, TurnBackGetsAHalfCircle) {
  Item* doubled = makeLine({0, 0}, {10, 0});
  appendItem(&doubled, makeLine({10, 0}, {0, 0}));
  const ItemListPtr source(doubled);
  const ItemListPtr result(offset(1.0f, 0, source.get()));
  EXPECT_NEAR(std::fabs(itemListSignedArea(result.get())), 20.0 + kPi, 0.01);
  int halfCircles = 0;
  for (const Item* at = result.get(); at; at = at->next) {
    if (geom(at).radius > 0 && std::fabs(std::fabs(geom(at).sweep) - kPi) < 1e-3) ++halfCircles;
  }
  EXPECT_EQ(halfCircles, 2);
}

}  // namespace region_offsets_test
}  // namespace
}  // namespace engine
