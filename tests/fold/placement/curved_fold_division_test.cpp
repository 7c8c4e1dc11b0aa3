// The curves of curved folds divided into points: counts, the spread of the
// points along the curve by length, sub-folds taking their main fold's
// points, short items absorbed first, and the fold fault when a curve
// cannot be divided. Expected points are worked by hand.
#include "fold/placement/curved_fold_division.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace curved_fold_division_test {

using engine::Item;
using engine::Point2D;

constexpr float kNear = 0.005f;

class CurvedFoldDivision : public ::testing::Test {
 protected:
  ~CurvedFoldDivision() override { freeDesignList(design, kFreeDesignsOnly); }
  // A fold of the group role drawn by the items, with one further curve
  // over the whole line wanting the count.
  Fold* addFold(int16_t role, Item* items, Point2D start, Point2D end, int32_t wanted) {
    Fold* fold = newFold();
    fold->design = design;
    fold->groupRole = role;
    fold->lineItems = items;
    fold->start = start;
    fold->end = end;
    fold->middle = (start + end) * 0.5f;
    fold->curves = std::make_unique<FoldCurveSet>();
    fold->curves->further.push_back(FoldCurve{start, end, wanted, {}});
    fold->nextFold = design->folds;
    design->folds = fold;
    fold->nextInOrder = design->foldOrder;
    design->foldOrder = fold;
    return fold;
  }
  SceneDesign* design = newDesign3D();
};

TEST_F(CurvedFoldDivision, AnArcWantingTenGetsElevenPointsAtEqualSteps) {
  // A curved crease: a quarter circle of radius 10 about the origin. Ten
  // segments of 1.1 x 15.708 / 10 fit one item; the points lie at angles
  // i x pi / 20.
  Item* arc = testkit::arc({0, 0}, 10.0f, 0.0f, 1.5707963f, 2);
  Fold* fold = addFold(1, arc, {10, 0}, {0, 10}, 10);
  divideCurvedFolds(design, 1);
  const FoldCurve& curve = fold->curves->further.front();
  ASSERT_EQ(curve.points.size(), 11u);
  for (size_t i = 0; i < curve.points.size(); ++i) {
    const double angle = double(i) * M_PI / 20.0;
    EXPECT_NEAR(curve.points[i].point.x, 10.0 * std::cos(angle), kNear) << i;
    EXPECT_NEAR(curve.points[i].point.y, 10.0 * std::sin(angle), kNear) << i;
    EXPECT_EQ(curve.points[i].lineType, 2);
  }
  // The divided curve is ten straight pieces through them; the fold's
  // joined line (a main fold's curve) takes a copy.
  EXPECT_EQ(engine::countItems(fold->dividedCurve.get()), 10);
  EXPECT_EQ(engine::countItems(fold->joinedLine), 10);
  EXPECT_NEAR(engine::itemListLength(fold->dividedCurve.get()), 20.0 * 10.0 * std::sin(M_PI / 40.0), kNear);
}

TEST_F(CurvedFoldDivision, PointsFollowTheLengthWithAPointPerItem) {
  struct Case {
    const char* what;
    std::vector<Point2D> path;
    int32_t wanted;
    std::vector<float> xs;  // the points' x, all on y = 0
  };
  const Case cases[] = {
      // Wanted 2 is raised to 4: the line of 4 gets points 1 apart.
      {"at least four", {{0, 0}, {4, 0}}, 2, {0, 1, 2, 3, 4}},
      // Items 3 and 1 long, 4 points: the first ends at round(3 / 1) = 3.
      {"by length", {{0, 0}, {3, 0}, {4, 0}}, 4, {0, 1, 2, 3, 4}},
      // Items 3.9 and 0.1 (not short) long: the first would end at
      // round(3.9) = 4, one too many for the item after it.
      {"a point left for the last item", {{0, 0}, {3.9f, 0}, {4, 0}}, 4, {0, 1.3f, 2.6f, 3.9f, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FoldCurve curve{c.path.front(), c.path.back(), c.wanted, {}};
    Item* items = testkit::path(c.path, 2);
    engine::ItemListPtr pieces(divideCurveItems(&curve, &items, false));
    engine::freeItemList(&items);
    ASSERT_EQ(curve.points.size(), c.xs.size());
    for (size_t i = 0; i < c.xs.size(); ++i) {
      EXPECT_NEAR(curve.points[i].point.x, c.xs[i], kNear) << i;
      EXPECT_NEAR(curve.points[i].point.y, 0.0f, kNear) << i;
    }
    EXPECT_EQ(engine::countItems(pieces.get()), int(c.xs.size()) - 1);
  }
}

TEST_F(CurvedFoldDivision, TooManyItemsForThePointsIsTheFoldFault) {
  // Ten items 1 long each need a segment of their own; four segments of
  // even 1.61051 x 2.75 cannot hold them.
  std::vector<Point2D> zigzag;
  for (int i = 0; i <= 10; ++i) zigzag.push_back({float(i), (i % 2) ? 0.5f : 0.0f});
  FoldCurve curve{zigzag.front(), zigzag.back(), 4, {}};
  Item* items = testkit::path(zigzag, 2);
  try {
    engine::ItemListPtr pieces(divideCurveItems(&curve, &items, false));
    ADD_FAILURE() << "divided";
  } catch (const FoldFault& fault) {
    EXPECT_STREQ(fault.label(), "nsegs");
  }
  engine::freeItemList(&items);
  // A curve of no length has nothing to divide by.
  FoldCurve point{{1, 1}, {1, 1}, 4, {}};
  Item* dot = testkit::line({1, 1}, {1, 1}, 2);
  EXPECT_THROW(engine::ItemListPtr(divideCurveItems(&point, &dot, false)), FoldFault);
  engine::freeItemList(&dot);
}

TEST_F(CurvedFoldDivision, ASubFoldTakesItsMainFoldsPointsBetweenItsEnds) {
  // The main fold (role 1) along y = 0 from 0 to 10 with a main curve
  // wanting 10 points apart by 1; its sub-fold (role 2) from 2 to 6 takes
  // the main fold's line and points between 2 and 6.
  Fold* main = addFold(1, testkit::line({0, 0}, {10, 0}, 2), {0, 0}, {10, 0}, 10);
  main->curves->main = FoldCurve{{0, 0}, {10, 0}, 10, {}};
  Fold* sub = addFold(2, testkit::line({2, 0}, {6, 0}, 2), {2, 0}, {6, 0}, 4);
  prepareCurvedFolds(nullptr, design);
  ASSERT_EQ(main->curves->main.points.size(), 11u);
  const std::vector<CurvePoint>& points = sub->curves->further.front().points;
  ASSERT_EQ(points.size(), 5u);
  for (size_t i = 0; i < points.size(); ++i) EXPECT_NEAR(points[i].point.x, 2.0f + float(i), kNear);
  ASSERT_NE(sub->dividedCurve.get(), nullptr);
  EXPECT_NEAR(engine::itemListLength(sub->dividedCurve.get()), 4.0f, kNear);
  EXPECT_NEAR(engine::curveItemStart(*sub->dividedCurve.get()).x, 2.0f, kNear);
  // Every line of the divided folds is on layer 0.
  for (const Item* i = sub->lineItems; i; i = i->next) EXPECT_EQ(i->pen, 0);
}

TEST(AbsorbShortItems, AShortItemGoesToTheShorterNeighbourOfItsType) {
  struct Case {
    const char* what;
    std::vector<Point2D> path;
    std::vector<int16_t> types;
    std::vector<Point2D> after;  // the ends of the items left
    float tolerance = 0.04f;
  };
  const Case cases[] = {
      {"the shorter neighbour takes it", {{0, 0}, {5, 0}, {5.02f, 0}, {10, 0}}, {2, 2, 2}, {{0, 0}, {5, 0}, {10, 0}}},
      {"a short first item takes its successor", {{0, 0}, {0.02f, 0}, {3, 0}}, {2, 2}, {{0, 0}, {3, 0}}},
      {"a short last item goes to the one before", {{0, 0}, {3, 0}, {3.02f, 0}}, {2, 2}, {{0, 0}, {3.02f, 0}}},
      {"perforations never absorb", {{0, 0}, {5, 0}, {5.02f, 0}, {10, 0}}, {3, 3, 3},
       {{0, 0}, {5, 0}, {5.02f, 0}, {10, 0}}},
      {"another line type between", {{0, 0}, {5, 0}, {5.02f, 0}, {10, 0}}, {2, 1, 2},
       {{0, 0}, {5, 0}, {5.02f, 0}, {10, 0}}},
      // A's end would move to (5, 0.035), 0.035 from the old joint.
      {"a joint off the moved item stays", {{0, 0}, {5, 0}, {5, 0.035f}, {10, 5}}, {2, 2, 2},
       {{0, 0}, {5, 0}, {5, 0.035f}, {10, 5}}, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Item*> parts;
    for (size_t i = 0; i + 1 < c.path.size(); ++i) parts.push_back(testkit::line(c.path[i], c.path[i + 1], c.types[i]));
    Item* list = testkit::listOf(parts);
    absorbShortItems(0.04f, c.tolerance, &list);
    ASSERT_EQ(engine::countItems(list), int(c.after.size()) - 1);
    size_t k = 0;
    for (const Item* i = list; i; i = i->next, ++k) {
      EXPECT_NEAR(engine::curveItemStart(*i).x, c.after[k].x, 1e-4f);
      EXPECT_NEAR(engine::curveItemEnd(*i).x, c.after[k + 1].x, 1e-4f);
      EXPECT_NEAR(engine::curveItemEnd(*i).y, c.after[k + 1].y, 1e-4f);
    }
    engine::freeItemList(&list);
  }
}

}  // namespace curved_fold_division_test
}  // namespace
}  // namespace fold
