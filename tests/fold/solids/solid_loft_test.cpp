// The loft of a solid's cross sections: the bands stitched between rings
// and the vertex and triangle numbering over a section list.
#include "fold/solids/solid_loft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/record_lists.h"
#include "fold/model/solid_sections.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace solid_loft_test {

using engine::Item;
using engine::Point2D;

// A closed counterclockwise ring of lines through the points.
Item* ring(const std::vector<Point2D>& points) { return testkit::polygon(points, testkit::kMadeLineType); }

Item* square(float half) {
  return ring({{-half, -half}, {half, -half}, {half, half}, {-half, half}});
}

Item* polygon(int count, float radius) {
  std::vector<Point2D> points;
  for (int k = 0; k < count; ++k) {
    const double a = -M_PI / 2 + 2 * M_PI * k / count;
    points.push_back({float(radius * std::cos(a)), float(radius * std::sin(a))});
  }
  return ring(points);
}

struct Corner {
  int upper, lower, third, advancedUpper;
  bool operator==(const Corner& o) const {
    return upper == o.upper && lower == o.lower && third == o.third && advancedUpper == o.advancedUpper;
  }
};

std::vector<Corner> corners(const LoftTriangle* band, int count) {
  std::vector<Corner> out;
  for (int k = 0; k < count; ++k)
    out.push_back({band[k].vertices[0], band[k].vertices[1], band[k].vertices[2], band[k].advancedUpper});
  return out;
}

TEST(StitchRings, IdenticalSquaresGiveTwoTrianglesPerSideWithoutTwist) {
  Item* lower = square(1);
  Item* upper = square(1);
  ASSERT_EQ(loftTriangleBandSize(lower, upper), 8);
  std::vector<LoftTriangle> band(8);
  // The lower ring's vertices from 10, the upper's from 14.
  stitchRings(lower, upper, 10, band.data());
  // Worked by hand: every corner pairs with the corner above it; from the
  // first pair the band steps along the lower ring, then up to the next
  // corner, side by side.
  const std::vector<Corner> expected = {{14, 10, 11, 0}, {14, 11, 15, 1}, {15, 11, 12, 0}, {15, 12, 16, 1},
                                        {16, 12, 13, 0}, {16, 13, 17, 1}, {17, 13, 10, 0}, {17, 10, 14, 1}};
  EXPECT_EQ(corners(band.data(), 8), expected);
  engine::freeItemList(&lower);
  engine::freeItemList(&upper);
}

TEST(StitchRings, APointRingGetsAFanOfTheOtherRing) {
  Item* lower = square(1);
  Item* top = testkit::line({0, 0}, {0, 0}, testkit::kMadeLineType);
  ASSERT_EQ(loftTriangleBandSize(lower, top), 4);
  std::vector<LoftTriangle> band(4);
  stitchRings(lower, top, 0, band.data());
  const std::vector<Corner> expected = {{4, 0, 1, 0}, {4, 1, 2, 0}, {4, 2, 3, 0}, {4, 3, 0, 0}};
  EXPECT_EQ(corners(band.data(), 4), expected);
  engine::freeItemList(&lower);
  engine::freeItemList(&top);
}

// The angle of a ring point about the axis.
double angleOf(Point2D p) {
  return std::atan2(p.y, p.x);
}

TEST(StitchRings, RingsOfVerySizesLinkAlongTheirAnglesAndUseEveryEdgeOnce) {
  struct Case {
    int lowerCount;
    float lowerRadius;
    int upperCount;
    float upperRadius;
  };
  const Case cases[] = {{4, 1.4f, 16, 0.3f}, {16, 0.3f, 4, 1.4f}, {24, 2.0f, 6, 0.5f}, {8, 1.0f, 12, 0.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lowerCount << " / " << c.upperCount);
    Item* lower = polygon(c.lowerCount, c.lowerRadius);
    Item* upper = polygon(c.upperCount, c.upperRadius);
    std::vector<Point2D> points;
    for (Item* l : {lower, upper})
      for (Item* item = l; item; item = item->next) points.push_back(engine::itemStartPointValue(item));
    const int total = loftTriangleBandSize(lower, upper);
    ASSERT_EQ(total, c.lowerCount + c.upperCount);
    std::vector<LoftTriangle> band(static_cast<size_t>(total));
    stitchRings(lower, upper, 0, band.data());
    std::vector<int> lowerEdges(static_cast<size_t>(c.lowerCount)),
        upperEdges(static_cast<size_t>(c.upperCount));
    for (const LoftTriangle& t : band) {
      const int u = t.vertices[0], l = t.vertices[1], third = t.vertices[2];
      ASSERT_GE(u, c.lowerCount);
      ASSERT_LT(l, c.lowerCount);
      if (t.advancedUpper) {
        ASSERT_EQ(third, c.lowerCount + (u - c.lowerCount + 1) % c.upperCount);
        ++upperEdges[size_t(u - c.lowerCount)];
      } else {
        ASSERT_EQ(third, (l + 1) % c.lowerCount);
        ++lowerEdges[size_t(l)];
      }
      // A link stays within a quarter turn of the other ring's point: the
      // band does not twist round the axis.
      double d = std::fabs(angleOf(points[size_t(u)]) - angleOf(points[size_t(l)]));
      if (d > M_PI) d = 2 * M_PI - d;
      EXPECT_LT(d, M_PI / 2 + 1e-3);
    }
    for (int e : lowerEdges) EXPECT_EQ(e, 1);
    for (int e : upperEdges) EXPECT_EQ(e, 1);
    engine::freeItemList(&lower);
    engine::freeItemList(&upper);
  }
}

// The link crosses the ring at an edge that does not end at either of its
// points (in the plane; a strict crossing).
bool crossesRing(Point2D a, Point2D b, const std::vector<Point2D>& ring) {
  const auto side = [](Point2D p, Point2D q, Point2D r) {
    return (double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x);
  };
  const auto same = [](Point2D p, Point2D q) {
    return std::fabs(p.x - q.x) < 1e-6f && std::fabs(p.y - q.y) < 1e-6f;
  };
  for (size_t k = 0; k < ring.size(); ++k) {
    const Point2D c = ring[k], d = ring[(k + 1) % ring.size()];
    if (same(c, a) || same(d, a) || same(c, b) || same(d, b)) continue;
    const double s1 = side(a, b, c), s2 = side(a, b, d), s3 = side(c, d, a), s4 = side(c, d, b);
    if (((s1 > 0 && s2 < 0) || (s1 < 0 && s2 > 0)) && ((s3 > 0 && s4 < 0) || (s3 < 0 && s4 > 0))) return true;
  }
  return false;
}

// Flat rings (depth below 13 percent of width): a flat bar and a flat U
// whose notch lies over the bar, its bottom a single long edge; the
// nearest point across the bottom edge is in the notch.
TEST(StitchRings, FlatRingsNeverLinkAcrossThemselves) {
  std::vector<Point2D> bar;
  for (int k = -5; k <= 5; ++k) bar.push_back({float(k), -0.5f});
  for (int k = 5; k >= -5; --k) bar.push_back({float(k), 0.5f});
  const std::vector<Point2D> notched = {{-4, -0.4f}, {4, -0.4f},  {4, 0.4f},  {3, 0.4f}, {3, -0.2f},
                                        {0, -0.2f},  {-3, -0.2f}, {-3, 0.4f}, {-4, 0.4f}};
  for (bool notchedBelow : {true, false}) {
    SCOPED_TRACE(notchedBelow);
    const std::vector<Point2D>& lowerPoints = notchedBelow ? notched : bar;
    const std::vector<Point2D>& upperPoints = notchedBelow ? bar : notched;
    Item* lower = ring(lowerPoints);
    Item* upper = ring(upperPoints);
    const int total = loftTriangleBandSize(lower, upper);
    std::vector<LoftTriangle> band(static_cast<size_t>(total));
    stitchRings(lower, upper, 0, band.data());
    const int c = int(lowerPoints.size());
    for (const LoftTriangle& t : band) {
      const Point2D u = upperPoints[size_t(t.vertices[0] - c)];
      const Point2D l = lowerPoints[size_t(t.vertices[1])];
      EXPECT_FALSE(crossesRing(l, u, lowerPoints)) << t.vertices[0] << " " << t.vertices[1];
      EXPECT_FALSE(crossesRing(l, u, upperPoints)) << t.vertices[0] << " " << t.vertices[1];
    }
    engine::freeItemList(&lower);
    engine::freeItemList(&upper);
  }
}

struct SectionList {
  SolidSection* first = nullptr;
  ~SectionList() { freeSolidSections(&first); }
  SolidSection* add(Item* outline, float height) {
    SolidSection** slot = &first;
    while (*slot) slot = &(*slot)->next;
    *slot = newSolidSection();
    (*slot)->outline = outline;
    (*slot)->height = height;
    return *slot;
  }
};

TEST(LoftSections, NumbersVerticesAndBandsFromTheBottomAndFreesTheOutlines) {
  SectionList list;
  SolidSection* bottom = list.add(square(1), 0.0f);
  SolidSection* middle = list.add(square(0.5f), 2.0f);
  SolidSection* top = list.add(testkit::line({0, 0}, {0, 0}, testkit::kMadeLineType), 3.0f);
  int32_t vertexCount = 0, triangleCount = 0;
  engine::Point3D* vertices = nullptr;
  LoftTriangle* triangles = nullptr;
  // Resolution -1: a step of 0.1 e^2 of the length, longer than every side.
  loftSections(-1.0f, list.first, &vertexCount, &triangleCount, &vertices, &triangles);
  EXPECT_EQ(vertexCount, 9);
  EXPECT_EQ(triangleCount, 12);
  EXPECT_EQ(bottom->pointCount, 4);
  EXPECT_EQ(middle->pointCount, 4);
  EXPECT_EQ(top->pointCount, 1);
  EXPECT_EQ(bottom->firstVertex, 0);
  EXPECT_EQ(middle->firstVertex, 4);
  EXPECT_EQ(top->firstVertex, 8);
  EXPECT_EQ(bottom->triangleCount, 8);
  EXPECT_EQ(middle->triangleCount, 4);
  EXPECT_EQ(top->triangleCount, 0);
  EXPECT_EQ(bottom->firstTriangle, 0);
  EXPECT_EQ(middle->firstTriangle, 8);
  EXPECT_EQ(top->firstTriangle, 12);
  for (SolidSection* s : {bottom, middle, top}) EXPECT_EQ(s->outline, nullptr);
  // The ring points are the items' starts at the section heights.
  const float expected[9][3] = {{-1, -1, 0},     {1, -1, 0},        {1, 1, 0},
                                {-1, 1, 0},      {-0.5f, -0.5f, 2}, {0.5f, -0.5f, 2},
                                {0.5f, 0.5f, 2}, {-0.5f, 0.5f, 2},  {0, 0, 3}};
  for (int k = 0; k < 9; ++k) {
    EXPECT_FLOAT_EQ(vertices[k].x, expected[k][0]) << k;
    EXPECT_FLOAT_EQ(vertices[k].y, expected[k][1]) << k;
    EXPECT_FLOAT_EQ(vertices[k].z, expected[k][2]) << k;
  }
  // The band to the top is a fan on the top point.
  for (int k = 8; k < 12; ++k) EXPECT_EQ(triangles[k].vertices[0], 8);
  freeBuffer(&vertices);
  freeBuffer(&triangles);
}

TEST(LoftSections, CutsLongSidesByTheResolution) {
  struct Case {
    float resolution;
    int points;  // of a square of side 2 (length 8)
  };
  // Step 0.1 e^(-2r) x 8; each side of 2 is cut into int(2 / step) + 1.
  const Case cases[] = {{-1.0f, 4}, {0.0f, 12}, {0.5f, 28}};
  for (const Case& c : cases) {
    SectionList list;
    SolidSection* s = list.add(square(1), 0.0f);
    int32_t vertexCount = 0, triangleCount = 0;
    engine::Point3D* vertices = nullptr;
    LoftTriangle* triangles = nullptr;
    loftSections(c.resolution, list.first, &vertexCount, &triangleCount, &vertices, &triangles);
    EXPECT_EQ(s->pointCount, c.points) << c.resolution;
    EXPECT_EQ(vertexCount, c.points);
    EXPECT_EQ(triangleCount, 0);
    EXPECT_EQ(triangles, nullptr);
    freeBuffer(&vertices);
  }
}

}  // namespace solid_loft_test
}  // namespace
}  // namespace fold
