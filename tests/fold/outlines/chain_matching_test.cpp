// Rigid placements of one outline onto another, and matching mates.
#include "fold/outlines/chain_matching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "testkit/expect_geometry.h"

namespace fold {
namespace {
namespace chain_matching_test {

using engine::Item;
using engine::Point2D;

// A closed path through the corners, as one owned list.
struct Path {
  explicit Path(const std::vector<Point2D>& corners) {
    for (size_t i = 0; i < corners.size(); ++i)
      engine::appendItem(&list, engine::makeLine(corners[i], corners[(i + 1) % corners.size()]));
  }
  ~Path() { engine::freeItemList(&list); }
  Item* list = nullptr;
};

Point2D apply(const engine::Transform2D& t, Point2D p) {
  return {t.a * p.x + t.b * p.y + t.ox, t.c * p.x + t.d * p.y + t.oy};
}

// Every corner of a, placed, is a corner of b (checked by hand, not by the
// matcher's own test).
bool cornersLandOn(const engine::Transform2D& t, const std::vector<Point2D>& a, const std::vector<Point2D>& b) {
  for (Point2D p : a) {
    const Point2D q = apply(t, p);
    bool found = false;
    for (Point2D r : b)
      found = found || (std::fabs(q.x - r.x) < engine::kPointTolerance &&
                        std::fabs(q.y - r.y) < engine::kPointTolerance);
    if (!found) return false;
  }
  return true;
}

TEST(ChainMatching, RectanglesMatchWhereverTheyStart) {
  const std::vector<Point2D> rect = {{0, 0}, {20, 0}, {20, 10}, {0, 10}};
  const std::vector<Point2D> rectFromCorner = {{20, 0}, {20, 10}, {0, 10}, {0, 0}};
  Path a(rect), same(rect), other(rectFromCorner);
  engine::Transform2D t;
  ASSERT_TRUE(matchChains(a.list, same.list, false, &t));
  EXPECT_NEAR(t.a, 1, testkit::kRoundingTolerance);
  EXPECT_NEAR(t.b, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(t.ox, 0, engine::kPointToleranceD);
  EXPECT_NEAR(t.oy, 0, engine::kPointToleranceD);

  ASSERT_TRUE(matchChains(a.list, other.list, false, &t));
  // A turn by a multiple of a quarter turn.
  EXPECT_NEAR(std::fabs(t.a) + std::fabs(t.b), 1.0, testkit::kRoundingTolerance);
  EXPECT_NEAR(t.a * t.d - t.b * t.c, 1.0, testkit::kRoundingTolerance);
  EXPECT_TRUE(cornersLandOn(t, rect, rectFromCorner));
}

TEST(ChainMatching, AMirrorImageMatchesOnlyWithTheMirror) {
  const std::vector<Point2D> ell = {{0, 0}, {30, 0}, {30, 5}, {5, 5}, {5, 15}, {0, 15}};
  std::vector<Point2D> mirrored;
  for (Point2D p : ell) mirrored.push_back({100 - p.x, p.y});
  Path a(ell), b(mirrored);
  engine::Transform2D t;
  EXPECT_FALSE(matchChains(a.list, b.list, false, &t));
  ASSERT_TRUE(matchChains(a.list, b.list, true, &t));
  EXPECT_NEAR(t.a * t.d - t.b * t.c, -1.0, testkit::kRoundingTolerance);
  EXPECT_TRUE(cornersLandOn(t, ell, mirrored));
}

TEST(ChainMatching, CountsOrLengthsThatDifferNeverMatch) {
  Path a({{0, 0}, {20, 0}, {20, 10}, {0, 10}});
  Path longer({{0, 0}, {20.006f, 0}, {20.006f, 10}, {0, 10}});
  Path triangle({{0, 0}, {20, 0}, {0, 10}});
  engine::Transform2D t;
  EXPECT_FALSE(matchChains(a.list, longer.list, false, &t));
  EXPECT_FALSE(matchChains(a.list, triangle.list, false, &t));
}

TEST(ChainMatching, MatchingMateLiesNearerThanATenth) {
  DesignListPtr design(newDesign3D());
  Mate probe;
  probe.kind = 2;
  probe.anchor = {0, 0};
  struct Case {
    float dx;
    int16_t kind;
    bool found;
  };
  for (const Case& c : {Case{0.1f, 2, false}, Case{0.09f, 2, true}, Case{0.0f, 3, false}}) {
    Mate* mate = newMate();
    mate->kind = c.kind;
    mate->anchor = {c.dx, 0};
    mate->nextInDesign = design->mates;
    design->mates = mate;
    EXPECT_EQ(findMatchingMate(design.get(), &probe) == mate, c.found) << c.dx << " kind " << c.kind;
    design->mates = mate->nextInDesign;
    freeMate(&mate);
  }
}

}  // namespace chain_matching_test
}  // namespace
}  // namespace fold
