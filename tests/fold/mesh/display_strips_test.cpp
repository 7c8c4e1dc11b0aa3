// The pieces of a face display: holes joined leftwards to the outline, and
// the triangles of bend strips and flat pieces, checked against vertices
// and areas worked out by hand.
#include "fold/mesh/display_strips.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/point2d.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/loops.h"
#include "fold/mesh/constraint_edges.h"
#include "fold/model/fold_check.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace display_strips_test {

using engine::Point2D;

std::vector<Point2D> vertices(const engine::Item* list) {
  std::vector<Point2D> out;
  for (const engine::Item* e = list; e; e = e->next) out.push_back(engine::itemStartPointValue(e));
  return out;
}

TEST(SplitOutlineLeftOfLoops, EachBandSplitsTheOutlineLeftOfItsLeftmostLoop) {
  // A 100 x 200 outline, band 25. B replaces A (its left edge is further
  // left), C lies right of B and is passed over, D has a band of its own.
  engine::Item* outline = testkit::path({{0, 0}, {100, 0}, {100, 200}, {0, 200}, {0, 0}});
  struct Square {
    float x0, y0, x1, y1;
  } squares[] = {{40, 30, 50, 40}, {20, 35, 30, 45}, {60, 32, 70, 38}, {40, 70, 50, 80}};
  engine::Loop* loops = nullptr;
  engine::Loop** slot = &loops;
  for (const Square& s : squares) {
    *slot = engine::newLoop();
    (*slot)->items = testkit::path({{s.x0, s.y0}, {s.x1, s.y0}, {s.x1, s.y1}, {s.x0, s.y1}, {s.x0, s.y0}});
    slot = &(*slot)->next;
  }
  splitOutlineLeftOfLoops(loops, outline);
  // The leftmost ends (the first of equal x): B's (20, 45), D's (40, 80).
  const std::vector<Point2D> v = vertices(outline);
  const std::vector<Point2D> expected = {{0, 0}, {100, 0}, {100, 200}, {0, 200}, {0, 80}, {0, 45}};
  ASSERT_EQ(v.size(), expected.size());
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].x, expected[i].x, testkit::kComputedTolerance) << i;
    EXPECT_NEAR(v[i].y, expected[i].y, testkit::kComputedTolerance) << i;
  }
  engine::freeLoopList(&loops);
  engine::freeItemList(&outline);
}

// Every distinct point of the pieces, in order of first appearance.
std::vector<Point2D> tableOf(const engine::Chain* pieces) {
  std::vector<Point2D> points;
  for (const engine::Chain* c = pieces; c; c = c->next)
    for (const engine::Item* e = c->items; e; e = e->next)
      for (Point2D p : {engine::itemStartPointValue(e), engine::lineEndPointValue(e)}) {
        bool known = false;
        for (Point2D q : points)
          known = known || (std::fabs(p.x - q.x) < 1e-4 && std::fabs(p.y - q.y) < 1e-4);
        if (!known) points.push_back(p);
      }
  return points;
}

double area(const std::vector<Point2D>& points, const std::vector<int32_t>& triangles, int32_t count) {
  double sum = 0.0;
  for (int32_t i = 0; i < count; ++i) {
    const Point2D a = points[size_t(triangles[size_t(3 * i)])],
                  b = points[size_t(triangles[size_t(3 * i + 1)])],
                  c = points[size_t(triangles[size_t(3 * i + 2)])];
    sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
  }
  return sum;
}

// A bend strip along the fold (0, 0)-(10, 0): five profile steps up to the
// inner side at y = 1 (ending at x = far), its inner side, five steps back
// down at x = 0.
engine::Chain* strip(int16_t foldType, float far) {
  std::vector<Point2D> p = {{0, 0}, {10, 0}};
  for (int i = 1; i <= 5; ++i) p.push_back({10 + (far - 10) * i / 5.0f, 0.2f * i});
  p.push_back({0, 1});
  for (int i = 4; i >= 0; --i) p.push_back({0, 0.2f * i});
  engine::Chain* c = engine::newChain();
  c->items = testkit::pathOfTypes(p, {foldType, 1, 1, 1, 1, 1, 14, 1});
  c->code = 2;
  return c;
}

TEST(TriangulateFacePieces, StripsGiveTwoTrianglesAFacetAndPolygonsTheirArea) {
  struct Case {
    const char* name;
    int16_t foldType;
    float far;  // where the inner side starts
    int32_t triangles;
    double area;
  } cases[] = {
      {"crease", 2, 10, 10, 10.0},
      {"partial cut: four facets", 4, 10, 8, 8.0},
      {"inner side of no length: one rung is a point", 2, 0, 9, 5.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Chain* piece = strip(c.foldType, c.far);
    const std::vector<Point2D> points = tableOf(piece);
    const MeshVertexTable table{points.data(), int32_t(points.size())};
    std::vector<int32_t> triangles(3 * 20);
    const int32_t n = triangulateFacePieces(piece, table, 20, triangles.data());
    EXPECT_EQ(n, c.triangles);
    EXPECT_NEAR(area(points, triangles, n), c.area, testkit::kComputedTolerance);
    if (c.foldType == 2 && c.far == 10) {
      // (A0, A1, B5) first: the fold's end, the first profile point, the fold's start.
      EXPECT_EQ(points[size_t(triangles[0])].x, 10.0f);
      EXPECT_NEAR(points[size_t(triangles[1])].y, 0.2f, 1e-6);
      EXPECT_EQ(points[size_t(triangles[2])].x, 0.0f);
    }
    engine::freeChainList(piece);
  }

  // A flat square with a tiny step in it, and a sliver that is skipped.
  engine::Chain* square = engine::newChain();
  square->items = testkit::path({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 5}, {0.004f, 5}, {0, 0}});
  square->next = engine::newChain();
  square->next->items = testkit::path({{0, 20}, {10, 20}, {10, 20.001f}, {0, 20}}, 102);
  const std::vector<Point2D> points = tableOf(square);
  const MeshVertexTable table{points.data(), int32_t(points.size())};
  std::vector<int32_t> triangles(3 * 20);
  const int32_t n = triangulateFacePieces(square, table, 20, triangles.data());
  EXPECT_NEAR(area(points, triangles, n), 100.0,
              testkit::kComputedTolerance);  // the sliver's 0.005 stays out

  // Faults: a point the table lacks, and more triangles than the room.
  const MeshVertexTable partial{points.data(), 3};
  try {
    triangulateFacePieces(square, partial, 20, triangles.data());
    ADD_FAILURE() << "no fault";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "facepiecev");
  }
  try {
    triangulateFacePieces(square, table, 1, triangles.data());
    ADD_FAILURE() << "no fault";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "facepiecek");
  }
  engine::freeChainList(square);
}

void expectVertices(const engine::Item* list, const std::vector<Point2D>& expected) {
  const std::vector<Point2D> v = vertices(list);
  ASSERT_EQ(v.size(), expected.size());
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].x, expected[i].x, testkit::kRoundingTolerance) << i;
    EXPECT_NEAR(v[i].y, expected[i].y, testkit::kRoundingTolerance) << i;
  }
}

TEST(SplitAtListStarts, StartsOnAnElementAwayFromItsEndsSplitIt) {
  engine::Item* line = testkit::path({{0, 0}, {10, 0}});
  // On it; at its start; off it; on it again.
  engine::Item* starts = nullptr;
  for (Point2D p : {Point2D{3, 0.004f}, Point2D{0.003f, 0}, Point2D{5, 1}, Point2D{7, 0}})
    engine::appendItem(&starts, engine::makeLine(p, {p.x, p.y + 1}));
  splitAtListStarts(starts, line);
  const std::vector<Point2D> v = vertices(line);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_NEAR(v[1].x, 3, testkit::kRoundingTolerance);
  EXPECT_NEAR(v[1].y, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(v[2].x, 7, testkit::kRoundingTolerance);

  // The element starts of pieces split an outline the same way: (0, 4)
  // splits it, (0, 6) is no element's start.
  engine::Chain* piece = engine::newChain();
  piece->items = testkit::path({{0, 4}, {-1, 4}, {-1, 6}, {0, 6}});
  engine::Item* outline = testkit::path({{0, 0}, {0, 10}});
  splitOutlineAtPieceVertices(piece, outline);
  expectVertices(outline, {{0, 0}, {0, 4}});
  engine::freeItemList(&starts);
  engine::freeChainList(piece);
  engine::freeItemList(&outline);
  engine::freeItemList(&line);
}

TEST(SplitPinchedLoops, TwoCutsMeetingWhereAnotherElementEndsSplitTheLoop) {
  // Two unit squares touching at (1, 1), run as one loop.
  engine::Loop* loops = engine::newLoop();
  loops->items = testkit::path({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}});
  loops->next = engine::newLoop();
  loops->next->items = testkit::path({{5, 5}, {6, 5}, {6, 6}, {5, 5}});  // no pinch
  EXPECT_TRUE(splitPinchedLoops(loops));
  ASSERT_EQ(engine::countLoops(loops), 3);
  expectVertices(loops->items, {{1, 1}, {2, 1}, {2, 2}, {1, 2}});
  expectVertices(loops->next->items, {{1, 1}, {0, 1}, {0, 0}, {1, 0}});
  EXPECT_FALSE(splitPinchedLoops(loops));
  engine::freeLoopList(&loops);

  // Creases only: no cuts, no split.
  loops = engine::newLoop();
  loops->items = testkit::path({{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}, {1, 2}, {1, 1}, {0, 1}, {0, 0}}, 2);
  EXPECT_FALSE(splitPinchedLoops(loops));
  engine::freeLoopList(&loops);
}

}  // namespace display_strips_test
}  // namespace
}  // namespace fold
