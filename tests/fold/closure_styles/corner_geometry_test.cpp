// Corner and fold measures on the flat design: corner points from the
// crossings of fold lines (weighted means worked out by hand), spurious
// corner folds, fold end offsets, crossings with an item and inset face
// outlines.
#include "fold/closure_styles/corner_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/context/workspace.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "fold/model/face.h"
#include "fold/model/fold_group.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/corner_fixture.h"

namespace fold {
namespace {
namespace corner_geometry_test {

using engine::Point2D;
using testing::CornerDesign;
using testing::cornerOf;

engine::Item* polygon(const std::vector<Point2D>& p) {
  engine::Item* first = nullptr;
  engine::Item** slot = &first;
  for (size_t k = 0; k < p.size(); ++k, slot = &(*slot)->next)
    *slot = engine::makeLine(p[k], p[(k + 1) % p.size()]);
  return first;
}

double signedArea(const engine::Item* list) {
  double twice = 0.0;
  for (const engine::Item* item = list; item; item = item->next) {
    const Point2D a = engine::curveItemStart(*item), b = engine::curveItemEnd(*item);
    twice += double(a.x) * b.y - double(b.x) * a.y;
  }
  return twice / 2.0;
}

TEST(CornerPoint, WeightedMeanOfTheFoldLineCrossings) {
  // y = 0 and x = 10 cross at (10, 0) at a sine of 1; the diagonal
  // y = x - 9.4 crosses them at (9.4, 0) and (10, 0.6) at a sine of w.
  CornerDesign d;
  FoldCorner c =
      cornerOf({0, 0}, {d.add({0, 0}, {9, 0}), d.add({10, 1}, {10, 30}), d.add({12, 2.6f}, {30, 20.6f})});
  cornerPointFromFolds(&c);
  const double w = std::sqrt(0.5);
  EXPECT_NEAR(c.point.x, (10 + 19.4 * w) / (1 + 2 * w), testkit::kComputedTolerance);
  EXPECT_NEAR(c.point.y, 0.6 * w / (1 + 2 * w), testkit::kComputedTolerance);

  // Crossings within 0.005 of each other add their weights; lines of all
  // one direction leave the point as it was.
  FoldCorner star =
      cornerOf({1, 1}, {d.add({-5, 0}, {-1, 0}), d.add({0, -5}, {0, -1}), d.add({1, 1}, {4, 4})});
  cornerPointFromFolds(&star);
  EXPECT_NEAR(star.point.x, 0, testkit::kRoundingTolerance);
  EXPECT_NEAR(star.point.y, 0, testkit::kRoundingTolerance);
  FoldCorner parallel = cornerOf({3, 4}, {d.add({0, 0}, {9, 0}), d.add({0, 1}, {9, 1.1f})});
  cornerPointFromFolds(&parallel);
  EXPECT_EQ(parallel.point.x, 3);
  EXPECT_EQ(parallel.point.y, 4);
}

TEST(CornerPruning, SpuriousFoldsAndDoubledCorners) {
  {
    SCOPED_TRACE("of two folds one way the farther goes");
    CornerDesign d;
    FoldCorner c = cornerOf({0, 0}, {d.ray({0, 0}, 0, 40), d.ray({0, 0}, 90, 40), d.add({3, 0}, {40, 0}),
                                     d.ray({0, 0}, 180, 40), d.ray({0, 0}, 270, 40)});
    Fold* kept = c.folds[3];
    pruneCornerFolds(d.design, &c, engine::kPointTolerance);
    EXPECT_EQ(c.foldCount, 4);
    EXPECT_EQ(c.folds[2], kept);
    EXPECT_EQ(c.folds[4], nullptr);
  }
  {
    SCOPED_TRACE("a fold behind a face's outline goes");
    CornerDesign d;
    Face* across = d.face();
    across->outline = polygon({{-5, -0.5f}, {5, -0.5f}, {5, -9}, {-5, -9}});
    FoldCorner c = cornerOf({0, 0}, {d.ray({0, 0}, 0, 40), d.ray({0, 0}, 90, 40), d.ray({0, 0}, 180, 40),
                                     d.add({0, -1}, {0, -40})});
    pruneCornerFolds(d.design, &c, engine::kPointTolerance);
    EXPECT_EQ(c.foldCount, 3);
    engine::freeItemList(&across->outline);
  }
  {
    SCOPED_TRACE("a fold doubled by another drops the corner");
    CornerDesign d;
    FoldCorner c = cornerOf({0, 0}, {d.ray({0, 0}, 0, 40), d.ray({0, 0}, 90, 40), d.ray({0, 0}, 180, 40),
                                     d.ray({0, 0}, 270, 40)});
    d.add({0.001f, 0}, {0, 40});  // the 90 degree fold once more
    pruneCornerFolds(d.design, &c, engine::kPointTolerance);
    EXPECT_EQ(c.foldCount, 0);
  }
  {
    SCOPED_TRACE("three folds are left alone");
    CornerDesign d;
    FoldCorner c = cornerOf({0, 0}, {d.ray({0, 0}, 0, 40), d.add({2, 0}, {40, 0}), d.ray({0, 0}, 90, 40)});
    pruneCornerFolds(d.design, &c, engine::kPointTolerance);
    EXPECT_EQ(c.foldCount, 3);
  }
}

TEST(CornerMeasures, ClampUnit) {
  float v = 1.0000001f;
  EXPECT_EQ(clampUnit(&v), 0.0f);
  EXPECT_EQ(v, 1.0f);
  v = -0.5f;
  EXPECT_EQ(clampUnit(&v), 0.5f);
  EXPECT_EQ(v, -0.5f);
  v = -3.0f;
  EXPECT_EQ(clampUnit(&v), 0.0f);
  EXPECT_EQ(v, -1.0f);
}

TEST(CornerMeasures, FoldEndOffsetByTheFoldAngle) {
  // Caliper 2 (half of it 1); B along x from the corner, A's second face
  // the square below it: B's far end moves down by 1.
  CornerDesign d(2.0f);
  engine::WorkspacePtr ws = engine::makeWorkspace(engine::engineServices());
  engine::ItemListPtr items{polygon({{0, 0}, {0, -10}, {10, -10}, {10, 0}})};
  engine::ItemTreeNode* section = engine::newNamedSectionNode("OUTSIDE");
  ASSERT_TRUE(engine::insertNumberedItems(ws.get(), std::move(items), section, 29900));
  Face* below = d.face();
  below->outlineSection = section;
  Fold* a = d.add({0, 0}, {0, -10});
  a->face2 = below;
  Fold* b = d.add({10, 0}, {0, 0});  // its far end is its start
  FoldGroup group;
  group.vertex = {0, 0};
  const struct {
    float degrees, share;
  } cases[] = {
      {45, 0.4f},                      // 0.5 - 0.2 x 0.5
      {-45, -0.4f},                    // signed with the angle
      {100, 0.3f * (1 - 10.0f / 45)},  // 0.3 fading to 0 at 135
      {150, 0},                        // nothing from 135 on
      {0, 0.5f},                       // folded right over
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.degrees);
    b->angle = c.degrees * testing::kDegree;
    Point2D point;
    float value = 9;
    foldEndOffset(d.design, &group, a, b, &point, &value);
    EXPECT_NEAR(value, c.share, testkit::kRoundingTolerance);
    EXPECT_NEAR(point.x, 10, testkit::kRoundingTolerance);
    EXPECT_NEAR(point.y, -1, testkit::kRoundingTolerance);
  }
  below->outlineSection = nullptr;
  engine::freeItemTree(&section);
}

TEST(CornerMeasures, CrossingsOfAnItemWithAList) {
  engine::Item* line = engine::makeLine({0, 0}, {10, 0});
  engine::Item* list = nullptr;
  engine::appendItem(&list, engine::makeLine({5, -1}, {5, 1}));
  engine::appendItem(&list, engine::makeLine({5, -2}, {5, 2}));  // the same crossing
  engine::appendItem(&list, engine::makeLine({8, -1}, {8, 1}));
  engine::appendItem(&list, engine::makeLine({12, -1}, {12, 1}));  // beyond the item
  std::vector<Point2D> points{{8, 0.001f}};
  collectCrossings(list, line, &points);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[1].x, 5, testkit::kRoundingTolerance);
  EXPECT_NEAR(points[1].y, 0, testkit::kRoundingTolerance);
  engine::freeItemList(&list);
  engine::freeItemList(&line);
}

TEST(CornerMeasures, InsetFaceOutline) {
  // A 10 x 10 square in two pieces along its bottom edge, offset by 1 with
  // sharp corners: the square 1 in or out (area 64 or 144).
  Face* face = newFace();
  face->outline = polygon({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
  const engine::ItemListPtr inset = insetFaceOutline(1.0f, face);
  ASSERT_NE(inset.get(), nullptr);
  const double area = std::fabs(signedArea(inset.get()));
  EXPECT_TRUE(std::fabs(area - 64) < 1e-3 || std::fabs(area - 144) < 1e-3) << area;
  EXPECT_EQ(engine::countItems(face->outline), 5);  // the face keeps its own
  EXPECT_EQ(engine::countItems(inset.get()), 4);    // the bottom merged
  engine::freeItemList(&face->outline);
  freeFace(&face);
  EXPECT_EQ(insetFaceOutline(1.0f, nullptr).get(), nullptr);
}

}  // namespace corner_geometry_test
}  // namespace
}  // namespace fold
