// A face cut in two along a bend line, its halves joined by a new fold.
// The face is the square 0..10; the design's crease profile value 0.3 (a
// solid board of caliper 0.1) puts the level line at 0.3 + 0.75 x 0.1 =
// 0.375. Areas are worked by hand.
#include "fold/closure_styles/face_bend_split.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/transform2d.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "fold/board/fold_edge_profiles.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace face_bend_split_test {

using engine::Item;
using engine::Point2D;

constexpr float kTol = 0.005f;

float area(const Item* list) { return static_cast<float>(std::fabs(engine::itemListSignedArea(list))); }

class FaceBendSplit : public testing::SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    fillSolidProfileTable(&solidProfileTable());
    design = addDesign(1);
    design->caliper = 0.1f;
    face = design->faces;
    square = testkit::square(0, 0, 10);  // the fixture frees the square it made
    face->outline = square;
  }
  // The outlines the split gave the faces, and the copy it handed back.
  void TearDown() override {
    for (Face* f = design->faces; f; f = f->nextFace)
      if (f->outline != square) engine::freeItemList(&f->outline);
    engine::freeItemList(&square);
    engine::freeItemList(&returned);
  }
  // A fold of the face along the segment (its middle decides where it goes).
  Fold* foldAlong(Point2D p, Point2D q) {
    Fold* fold = newFold();
    fold->design = design;
    fold->nearFace = fold->face1 = face;
    fold->middle = (p + q) * 0.5f;
    fold->start = p;
    fold->end = q;
    fold->nextFold = design->folds;
    design->folds = fold;
    fold->nextInOrder = design->foldOrder;
    design->foldOrder = fold;
    return fold;
  }
  Face* split(Point2D* a, Point2D* b, const Point2D* reference, bool flag, Fold** fold) {
    returned = engine::copyItemList(face->outline);
    return splitFaceWithBend2(ws(), design, face, a, b, reference, 0.0f, flag, engine::identityTransform(),
                              &returned, fold, nullptr);
  }
  SceneDesign* design = nullptr;
  Face* face = nullptr;
  Item* returned = nullptr;
  Item* square = nullptr;
};

TEST_F(FaceBendSplit, ABendCrossingTheLevelLineTurnsAlongIt) {
  // The line x = 5 from 0.5 to 9.5, taken on by 8 calipers (0.8) each way,
  // is clipped to the outline: (5, 0) to (5, 10). It crosses the
  // level line at X = (5, 0.375); b lies farther from X than a, so the cut
  // runs along the level line from its x-max end (a tie) to X, then up to
  // b. The face keeps the part right of x = 5 above the level line: 5 x
  // 9.625 = 48.125; the new face the rest: 50 + 5 x 0.375 = 51.875.
  Fold* left = foldAlong({0, 0}, {0, 10});
  Fold* right = foldAlong({10, 6}, {10, 10});
  Point2D a{5, 0.5f}, b{5, 9.5f};
  Fold* made = nullptr;
  Face* other = split(&a, &b, nullptr, false, &made);
  ASSERT_NE(other, nullptr);
  EXPECT_NEAR(a.x, 5.0f, kTol);
  EXPECT_NEAR(a.y, 0.375f, kTol);
  EXPECT_NEAR(b.y, 10.0f, kTol);
  EXPECT_NEAR(area(face->outline), 48.125f, 0.01f);
  EXPECT_NEAR(area(other->outline), 51.875f, 0.01f);
  EXPECT_NEAR(area(returned), 51.875f, 0.01f);
  ASSERT_NE(made, nullptr);
  ASSERT_NE(made->lineItems, nullptr);
  EXPECT_EQ(made->lineItems->typeCode, 101);
  EXPECT_NEAR(engine::curveItemStart(*made->lineItems).y, 10.0f, kTol);  // from b to a
  EXPECT_NEAR(engine::curveItemEnd(*made->lineItems).y, 0.375f, kTol);
  // The fold on the left edge lies on the new face; the one on the right
  // edge above the level line stays.
  EXPECT_EQ(left->nearFace, other);
  EXPECT_EQ(right->nearFace, face);
  // Line types of the cut in the new face's outline: 102 along the level
  // line, 101 up the bend.
  int level = 0, bend = 0;
  for (const Item* i = other->outline; i; i = i->next) {
    level += i->typeCode == 102;
    bend += i->typeCode == 101;
  }
  EXPECT_EQ(level, 1);
  EXPECT_EQ(bend, 1);
}

TEST_F(FaceBendSplit, TheReferencePointKeepsItsPartWithTheOldFaceAndTheFlagGivesABend) {
  Point2D a{5, 0.5f}, b{5, 9.5f};
  const Point2D reference{1, 1};  // in the larger part
  Fold* made = nullptr;
  Face* other = split(&a, &b, &reference, true, &made);
  ASSERT_NE(other, nullptr);
  EXPECT_NEAR(area(face->outline), 51.875f, 0.01f);
  EXPECT_NEAR(area(other->outline), 48.125f, 0.01f);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->lineItems->typeCode, 206);
}

TEST_F(FaceBendSplit, ABendMissingTheLevelLineIsOnePlainCut) {
  // y = 5 runs beside the level line: one cut of type 101 across, even with
  // the flag; two halves of 50.
  Point2D a{0.5f, 5}, b{9.5f, 5};
  Fold* made = nullptr;
  Face* other = split(&a, &b, nullptr, true, &made);
  ASSERT_NE(other, nullptr);
  EXPECT_NEAR(a.x, 0.0f, kTol);
  EXPECT_NEAR(b.x, 10.0f, kTol);
  EXPECT_NEAR(area(face->outline), 50.0f, 0.01f);
  EXPECT_NEAR(area(other->outline), 50.0f, 0.01f);
  EXPECT_EQ(made->lineItems->typeCode, 101);
}

}  // namespace face_bend_split_test
}  // namespace
}  // namespace fold
