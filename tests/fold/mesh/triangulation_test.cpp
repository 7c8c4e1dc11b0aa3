// Face outlines cut into triangles: the slit search, the failure below three
// points, the outlines handed over in mode 1, the crossing test of the slit
// splitter and the triangle normal. Whether the triangles cover their
// outlines is checked against shapely (shapely/triangulation_check.py).
#include "fold/mesh/triangulation.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "fold/model/fold_check.h"

namespace fold {
namespace {
namespace triangulation_test {

using engine::Point2D;

// The outer square 0..10 with a hole 3..7 reached by a slit leaving (10, 5)
// to the left: the slit is seen from both of its ends.
const std::vector<Point2D> kSquareWithHole = {{0, 0}, {10, 0}, {10, 5}, {7, 5},  {7, 3},   {3, 3},
                                              {3, 7}, {7, 7},  {7, 5},  {10, 5}, {10, 10}, {0, 10}};

std::vector<std::pair<int32_t, int32_t>> slitsOf(const std::vector<Point2D>& points) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  for (const SlitPair& s : findPolygonSlits(points.data(), static_cast<int32_t>(points.size())))
    pairs.emplace_back(s.first, s.second);
  return pairs;
}

TEST(Triangulation, ASquareIsTwoTrianglesWithoutSlits) {
  const std::vector<Point2D> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  EXPECT_TRUE(slitsOf(square).empty());
  const auto triangles = triangulatePolygon(square.data(), 4, 0);
  ASSERT_EQ(triangles.size(), 2u);
  const auto one = triangulatePolygon(square.data(), 3, 0);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (TriangleIndices{0, 1, 2}));
}

TEST(Triangulation, SlitsAreFoundWhereTheOutlineComesBackAlongACut) {
  using Pairs = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(slitsOf(kSquareWithHole), (Pairs{{2, 9}, {3, 8}}));
  // Mode 2 does not look for them, and still covers the face.
  EXPECT_EQ(triangulatePolygon(kSquareWithHole.data(), 12, kNoSlitMode).size(), 10u);
  // A cut 0.05 to the left that comes back after a further point: a slit
  // from its start (2, 6); from the cut's end it comes straight back
  // (k = j + 2), which is no slit.
  const std::vector<Point2D> cut = {{0, 0},      {12, 0}, {12, 5},  {11.95f, 5}, {11.9f, 4},
                                    {11.95f, 5}, {12, 5}, {12, 10}, {0, 10}};
  EXPECT_EQ(slitsOf(cut), (Pairs{{2, 6}}));
  // A cut of less than 0.04 is none.
  const std::vector<Point2D> shortCut = {{0, 0},      {12, 0}, {12, 5},  {11.97f, 5}, {11.9f, 4},
                                         {11.97f, 5}, {12, 5}, {12, 10}, {0, 10}};
  EXPECT_TRUE(slitsOf(shortCut).empty());
}

TEST(Triangulation, FewerThanThreePointsAreAFoldFault) {
  const Point2D two[] = {{0, 0}, {1, 0}};
  try {
    triangulatePolygon(two, 2, 0);
    FAIL() << "no fault";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "splitpa");
  }
  TriangulationWork work;
  work.points = two;
  const int32_t indexes[] = {0, 1};
  EXPECT_THROW(splitIntoTriangles(&work, indexes, 2, 0), FoldFault);
}

TEST(Triangulation, ModeOneHandsThePartsOverAsOutlines) {
  takeQueuedPolygonOutlines();
  EXPECT_TRUE(triangulatePolygon(kSquareWithHole.data(), 12, kOutlineMode).empty());
  std::vector<engine::Item*> outlines = takeQueuedPolygonOutlines();
  ASSERT_EQ(outlines.size(), 2u);  // the two parts either side of the split
  int32_t edges = 0;
  for (engine::Item*& outline : outlines) {
    for (const engine::Item* line = outline; line; line = line->next) {
      EXPECT_EQ(line->typeCode, 1);
      ++edges;
    }
    engine::freeItemList(&outline);
  }
  EXPECT_EQ(edges, 14);  // 12 points and the two ends of the split
  EXPECT_TRUE(takeQueuedPolygonOutlines().empty());
}

TEST(Triangulation, AConnectionCrossesAnEdgeOnlyAwayFromItsEnds) {
  const Point2D points[] = {{5, -1}, {5, 1}, {0.003f, -1}, {0.003f, 1}, {5, 2}, {6, 2}};
  const auto crosses = [&](std::initializer_list<int32_t> chain) {
    const std::vector<int32_t> list(chain);
    return diagonalCrossesEdge({0, 0}, {10, 0}, points, list.data(), static_cast<int32_t>(list.size()));
  };
  EXPECT_TRUE(crosses({0, 1}));        // upwards across the middle
  EXPECT_TRUE(crosses({1, 0}));        // downwards
  EXPECT_FALSE(crosses({2, 3}));       // 0.003 from its start
  EXPECT_FALSE(crosses({4, 5}));       // beside it
  EXPECT_TRUE(crosses({4, 5, 1, 0}));  // the chain's later edge
  EXPECT_FALSE(crosses({0}));
}

TEST(Triangulation, TheNormalOfATriangle) {
  engine::Point3D n;
  EXPECT_EQ(triangleNormal({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, &n), 0.0f);
  EXPECT_FLOAT_EQ(n.z, 1.0f);
  EXPECT_FLOAT_EQ(n.x, 0.0f);
  // Unit edges meeting at a right angle: length 1, the normal along -x.
  EXPECT_FLOAT_EQ(triangleNormal({0, 0, 0}, {0, 2, 0}, {0, 2, 3}, &n), 1.0f);
  EXPECT_FLOAT_EQ(n.x, 1.0f);
  EXPECT_FLOAT_EQ(n.y, 0.0f);
  EXPECT_FLOAT_EQ(n.z, 0.0f);
}

TEST(Triangulation, AConvexQuadrilateralIsTwoTrianglesSharingADiagonal) {
  const std::vector<Point2D> quad = {{0, 0}, {6, 1}, {7, 5}, {1, 4}};
  const std::vector<TriangleIndices> t = triangulatePolygon(quad.data(), 4, 0);
  ASSERT_EQ(t.size(), 2u);
  int shared = 0;
  for (int32_t a : t[0])
    for (int32_t b : t[1]) shared += a == b;
  EXPECT_EQ(shared, 2);
}

TEST(Triangulation, ATriangleBeyondTheTablesRoomIsAFoldFault) {
  const std::vector<Point2D> square = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  const int32_t indexes[] = {0, 1, 2, 3};
  TriangulationWork work;
  work.points = square.data();
  work.capacity = 1;
  EXPECT_THROW(splitIntoTriangles(&work, indexes, 4, 0), FoldFault);
}

// Two triangles of 0.125 touching at (-0.5, 2.5), as a label's clip leaves
// them: every triangle turns the outline's way and they cover 0.25, no
// triangle falling in the gap between them.
TEST(Triangulation, AnOutlineTouchingItselfGetsNoTriangleOutsideIt) {
  const std::vector<Point2D> touching = {{-1, 2}, {-0.5f, 2}, {-0.5f, 2.5f}, {0, 2.5f}, {0, 3}, {-0.49999997f, 2.5f}};
  double covered = 0.0;
  for (const TriangleIndices& t : triangulatePolygon(touching.data(), 6, 0)) {
    const Point2D a = touching[size_t(t[0])], b = touching[size_t(t[1])], c = touching[size_t(t[2])];
    const double turn = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    EXPECT_GT(turn, -1e-6);  // slivers along the touching point aside
    covered += turn / 2;
  }
  EXPECT_NEAR(covered, 0.25, 1e-6);
}

}  // namespace triangulation_test
}  // namespace
}  // namespace fold
