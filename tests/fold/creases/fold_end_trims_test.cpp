// Fold ends kept back from the junctions where folds meet. A solid board of
// caliper 0.1 (taken as 0.2) has the crease width a = 0.3 (its crease
// profile's sixth offset, pinned in bend_profiles_test); the trims below
// are worked by hand from it.
#include "fold/creases/fold_end_trims.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/creases/bend_profiles.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace fold_end_trims_test {

using engine::Point2D;

constexpr float kTol = 1e-4f;

class FoldEndTrims : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    fillSolidProfileTable(&solidProfileTable());
    design->caliper = 0.1f;
  }
  ~FoldEndTrims() override { freeDesignList(design, kFreeDesignsOnly); }
  Fold* addFold(const std::vector<Point2D>& path) {
    Fold* fold = newFold();
    fold->design = design;
    fold->lineItems = testkit::path(path, 2);
    fold->nextFold = design->folds;
    design->folds = fold;
    return fold;
  }
  float firstPiece(const Fold* fold) const { return engine::itemLength(fold->pieces.get()); }
  SceneDesign* design = newDesign3D();
};

TEST_F(FoldEndTrims, TheCreaseWidthIsPointThree) {
  EXPECT_NEAR(getCreaseProfileValue(ws(), design), 0.3f, kTol);
}

TEST_F(FoldEndTrims, FoldsMeetingAtAnEndStandBackByTheWidthOverTheirAngle) {
  struct Case {
    const char* what;
    Point2D otherEnd;  // of the second fold, from the origin
    float trim;
  };
  const float s = 0.2f;
  const Case cases[] = {
      {"at right angles: t = 1", {0, 10}, 0.3f},
      // |cross| = 0.2: t = 0.34 x 0.62 = 0.2108.
      {"at a shallow angle", {10.0f * std::sqrt(1.0f - s * s), 10.0f * s}, 0.3f / 0.2108f},
      {"straight on: t = 1", {-10, 0}, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    freeFoldList(&design->folds);
    Fold* a = addFold({{0, 0}, {10, 0}});
    Fold* b = addFold({{0, 0}, c.otherEnd});
    trimFoldEnds(ws(), design);
    EXPECT_NEAR(a->startTrim, c.trim, kTol);
    EXPECT_NEAR(b->startTrim, c.trim, kTol);
    EXPECT_EQ(a->endTrim, 0.0f);  // its far end meets nothing
    ASSERT_EQ(engine::countItems(a->pieces.get()), 2);
    EXPECT_NEAR(firstPiece(a), c.trim, kTol);
    EXPECT_EQ(a->pieces.get()->typeCode, 2);
    EXPECT_EQ(a->pieces.get()->next->typeCode, 2);
  }
}

TEST_F(FoldEndTrims, AShortEndPieceIsMergedFirstAndATooLongTrimIsNotApplied) {
  // A first piece of 0.15 is below 0.3 / 0.7 + 0.005: it takes in the rest
  // of the line, which is then trimmed at 0.3.
  Fold* a = addFold({{0, 0}, {0.15f, 0}, {10, 0}});
  Fold* b = addFold({{0, 0}, {0, 10}});
  trimFoldEnds(ws(), design);
  EXPECT_NEAR(a->startTrim, 0.3f, kTol);
  ASSERT_EQ(engine::countItems(a->pieces.get()), 2);
  EXPECT_NEAR(firstPiece(a), 0.3f, kTol);
  EXPECT_NEAR(engine::curveItemEnd(*a->pieces.get()->next).x, 10.0f, kTol);
  (void)b;

  // A fold 0.4 long: a trim of 0.3 is more than 0.7 of it.
  freeFoldList(&design->folds);
  Fold* shortFold = addFold({{0, 0}, {0.4f, 0}});
  addFold({{0, 0}, {0, 10}});
  trimFoldEnds(ws(), design);
  EXPECT_EQ(shortFold->startTrim, 0.0f);
  EXPECT_EQ(engine::countItems(shortFold->pieces.get()), 1);
}

TEST_F(FoldEndTrims, ASingleFoldIsLeftAlone) {
  Fold* a = addFold({{0, 0}, {10, 0}});
  trimFoldEnds(ws(), design);
  EXPECT_EQ(a->pieces.get(), nullptr);
  EXPECT_EQ(a->startTrim, 0.0f);
}

}  // namespace fold_end_trims_test
}  // namespace
}  // namespace fold
