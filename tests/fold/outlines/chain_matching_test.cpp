// Rigid placements of one outline onto another, and matching mates.
#include "fold/outlines/chain_matching.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/chains.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/mate.h"
#include "fold/model/scene_designs.h"
#include "testkit/geometry_kit.h"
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

// A path, turned a quarter and moved by (3, 4), matches from its start
// point and direction; changed, it does not; mirrored in x it matches with
// the mirror flag. The placement carries (10, 5) where the other path has it.
TEST(OutlineMatching, ListsMatchByAPointAndADirection) {
  engine::Item* items = testkit::path({{0, 0}, {10, 0}, {10, 5}});
  engine::Item* turned = testkit::path({{3, 4}, {3, 14}, {-2, 14}});
  engine::Item* changed = testkit::path({{3, 4}, {3, 14}, {-2, 15}});
  engine::Item* mirrored = testkit::path({{0, 0}, {-10, 0}, {-10, 5}});
  engine::Transform2D t;
  ASSERT_TRUE(listsMatchByPointPair({0, 0}, {3, 4}, {1, 0}, {0, 1}, false, items, turned, &t));
  EXPECT_NEAR(t.a * 10 + t.b * 5 + t.ox, -2.0f, 1e-5f);
  EXPECT_NEAR(t.c * 10 + t.d * 5 + t.oy, 14.0f, 1e-5f);
  EXPECT_FALSE(listsMatchByPointPair({0, 0}, {3, 4}, {1, 0}, {0, 1}, false, items, changed, &t));
  EXPECT_FALSE(listsMatchByPointPair({0, 0}, {0, 0}, {1, 0}, {-1, 0}, false, items, mirrored, &t));
  ASSERT_TRUE(listsMatchByPointPair({0, 0}, {0, 0}, {1, 0}, {-1, 0}, true, items, mirrored, &t));
  EXPECT_NEAR(t.a * 10 + t.b * 5 + t.ox, -10.0f, 1e-5f);
  for (engine::Item** l : {&items, &turned, &changed, &mirrored}) engine::freeItemList(l);
}

// An end within 0.02 of the point wins over a line of another chain.
TEST(OutlineMatching, APointOnChainsPrefersAnEnd) {
  engine::Chain* a = engine::newChain();
  engine::Chain* b = engine::newChain();
  a->items = testkit::path({{0, 0}, {10, 0}});
  b->items = testkit::path({{5, -5}, {5.01f, 5}, {20, 5}});  // passes (5, 0)
  const engine::Chain* const both[2] = {b, a};
  EXPECT_EQ(pointOnChains(both, 2, {10.01f, 0}), 2);
  EXPECT_EQ(pointOnChains(both, 2, {5, 0.01f}), 1);
  EXPECT_EQ(pointOnChains(both, 2, {7, 0.03f}), 0);
  EXPECT_EQ(pointOnChains(both, 2, {5.01f, 5.015f}), 2);
  for (engine::Chain* c : {a, b}) engine::freeChainList(c);
}

// Beside the fold (0, 0)-(10, 0) the kept face (2 above it) stands unless a
// face nearer than 1.5 on its side does; a nearer face on the other side,
// one marked dropped and the dropped face do not count.
TEST(OutlineMatching, AReplacementSideFaceLiesOnTheKeptFacesSide) {
  SceneDesign* design = newDesign3D();
  auto face = [&](float y0, float y1) {
    Face** slot = &design->faces;
    while (*slot) slot = &(*slot)->nextFace;
    *slot = newFace();
    (*slot)->outline = testkit::rectangle(0, y0, 10, y1);
    return *slot;
  };
  Face* kept = face(2, 5);
  Face* above = face(1, 3);
  Face* below = face(-1.2f, -0.5f);
  Face* marked = face(0.2f, 1);
  marked->faceMark = 99;
  Face* dropped = face(0.1f, 0.9f);
  Fold fold;
  fold.start = {0, 0};
  fold.end = {10, 0};
  fold.middle = {5, 0};
  fold.direction = {1, 0};
  EXPECT_EQ(replacementSideFace(design, &fold, dropped, kept), above);
  above->faceMark = 99;
  EXPECT_EQ(replacementSideFace(design, &fold, dropped, kept), kept);
  (void)below;
  fold.middle = {5, 2.1f};  // the kept face's outline within 0.15
  EXPECT_EQ(replacementSideFace(design, &fold, dropped, kept), kept);
  for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
  freeDesignList(design, kFreeDesignsOnly);
}

}  // namespace chain_matching_test
}  // namespace
}  // namespace fold
