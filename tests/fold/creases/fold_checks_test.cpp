// Curved creases that are all but straight, and folds over lines of mixed
// line types.
#include "fold/creases/fold_checks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"

namespace fold {
namespace {
namespace fold_checks_test {

using engine::Item;

struct FoldOf {
  Fold* fold = newFold();
  explicit FoldOf(Item* lines, int16_t kind = 2) {
    fold->lineItems = lines;
    fold->kind = kind;
  }
  ~FoldOf() { freeFold(&fold); }
};

TEST(StraightenCreaseFold, ACurvedCreaseWithinOnePercentOfItsChordBecomesStraight) {
  // A crease arc of radius 100 over 0.2 rad: its length 20 against the
  // chord 200 sin(0.1) = 19.967, 0.17 % longer: straight. Over 1 rad: 100
  // against 95.89, 4.3 % longer: stays curved.
  FoldOf shallow(testkit::arc({0, 0}, 100.0f, -0.1f, 0.2f, 2));
  const engine::Point2D start = engine::curveItemStart(*shallow.fold->lineItems);
  EXPECT_EQ(straightenCreaseFold(shallow.fold), 0);
  EXPECT_EQ(shallow.fold->kind, 0);
  ASSERT_EQ(engine::countItems(shallow.fold->lineItems), 1);
  EXPECT_LT(engine::asLine(shallow.fold->lineItems)->geometry.radius, 0.0f);
  EXPECT_NEAR(engine::itemLength(shallow.fold->lineItems), 200.0 * std::sin(0.1), 0.005);
  EXPECT_NEAR(engine::curveItemStart(*shallow.fold->lineItems).x, start.x, 0.005f);

  FoldOf deep(testkit::arc({0, 0}, 100.0f, -0.5f, 1.0f, 2));
  EXPECT_EQ(straightenCreaseFold(deep.fold), 1);
  EXPECT_EQ(deep.fold->kind, 2);

  // Two creases along one line make one; a cut, a v-notch or a plain fold
  // is left alone.
  FoldOf pieces(testkit::path({{0, 0}, {5, 0.01f}, {10, 0}}, 2));
  EXPECT_EQ(straightenCreaseFold(pieces.fold), 0);
  EXPECT_EQ(engine::countItems(pieces.fold->lineItems), 1);
  FoldOf cut(testkit::arc({0, 0}, 100.0f, -0.1f, 0.2f, 1));
  EXPECT_EQ(straightenCreaseFold(cut.fold), 0);
  EXPECT_EQ(cut.fold->kind, 2);
  FoldOf notch(testkit::arc({0, 0}, 100.0f, -0.1f, 0.2f, 2));
  notch.fold->vNotch = 1;
  EXPECT_EQ(straightenCreaseFold(notch.fold), 0);
  EXPECT_EQ(notch.fold->kind, 2);
}

TEST(MarkMixedTypeFolds, OnlyConsecutiveDifferentPositiveTypes) {
  SceneDesign* design = newDesign3D();
  struct Case {
    std::vector<int16_t> types;
    int16_t mixed;
  };
  const Case cases[] = {{{2, 2, 2}, 0}, {{2, 4}, 1}, {{2, 0, 2}, 0}, {{1}, 0}};
  std::vector<Fold*> folds;
  for (const Case& c : cases) {
    std::vector<engine::Point2D> points;
    for (size_t i = 0; i <= c.types.size(); ++i) points.push_back({float(i), 0});
    Fold* fold = newFold();
    fold->lineItems = testkit::pathOfTypes(points, c.types);
    fold->nextFold = design->folds;
    design->folds = fold;
    folds.push_back(fold);
  }
  markMixedTypeFolds(design);
  for (size_t i = 0; i < folds.size(); ++i) EXPECT_EQ(folds[i]->mixedLineTypes, cases[i].mixed) << i;
  freeDesignList(design, kFreeDesignsOnly);
}

}  // namespace fold_checks_test
}  // namespace
}  // namespace fold
