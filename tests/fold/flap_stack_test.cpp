// Stack axes and heights of flaps, worked by hand on flat faces placed by
// their frames: flaps A and B each hang on a fold to a face of their own.
#include "fold/mating/flap_stack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene_design.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {

engine::Item* square(float side) {
  const engine::Point2D p[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  engine::Item* list = nullptr;
  for (int k = 0; k < 4; ++k) engine::appendItem(&list, engine::makeLine(p[k], p[(k + 1) % 4]));
  return list;
}

class FlapStack : public ::testing::Test {
 protected:
  void SetUp() override {
    design = newDesign3D();
    design->caliper = 1.0f;
    for (Face** f : {&flapA, &baseA, &flapB, &baseB}) {
      *f = testing::appendNewFace(&design->faces);
      (*f)->outline = square(10.0f);
    }
    foldA = addFold(flapA, baseA, {0, 0}, {10, 0});
    foldB = addFold(flapB, baseB, {0, 0}, {0, 10});
    a = {flapA, design, foldA, {0, 0, -1}};
    b = {flapB, design, foldB, {0, 0, -1}};
  }
  void TearDown() override {
    for (Face* f = design->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    freeDesignList(design, kFreeDesignsOnly);
  }

  Fold* addFold(Face* one, Face* two, engine::Point2D start, engine::Point2D end) {
    Fold** slot = &design->folds;
    while (*slot) slot = &(*slot)->nextFold;
    *slot = newFold();
    (*slot)->face1 = one;
    (*slot)->face2 = two;
    (*slot)->start = start;
    (*slot)->end = end;
    (*slot)->middle = {(start.x + end.x) / 2, (start.y + end.y) / 2};
    return *slot;
  }

  SceneDesign* design = nullptr;
  Face *flapA = nullptr, *baseA = nullptr, *flapB = nullptr, *baseB = nullptr;
  Fold *foldA = nullptr, *foldB = nullptr;
  StackEntry a, b;
};

TEST_F(FlapStack, PairAxisAcrossCrossingAndParallelFolds) {
  // Folds along x and y: x cross y = +z, turned to A's normal -z.
  engine::Point3D axis{9, 9, 9};
  ASSERT_TRUE(flapPairAxis(a, b, &axis));
  EXPECT_NEAR(axis.x, 0.0f, 1e-6f);
  EXPECT_NEAR(axis.y, 0.0f, 1e-6f);
  EXPECT_NEAR(axis.z, -1.0f, 1e-6f);
  // Parallel folds 5 apart: across A's fold and the longest join (0,0) to
  // (10,5), that is +z again, turned to -z.
  foldB->start = {0, 5};
  foldB->end = {10, 5};
  axis = {9, 9, 9};
  ASSERT_TRUE(flapPairAxis(a, b, &axis));
  EXPECT_NEAR(axis.z, -1.0f, 1e-6f);
  // Folds on one line give nothing; neither does a fold of kind 2.
  foldB->start = {20, 0};
  foldB->end = {30, 0};
  axis = {9, 9, 9};
  EXPECT_FALSE(flapPairAxis(a, b, &axis));
  EXPECT_FLOAT_EQ(axis.x, 9.0f);
  foldB->start = {0, 0};
  foldB->end = {0, 10};
  foldB->kind = 2;
  EXPECT_FALSE(flapPairAxis(a, b, &axis));
}

TEST_F(FlapStack, HeightsAxisAndLayers) {
  baseB->frame.translation = {0, 0, 3};
  StackEntry entries[2] = {a, b};
  setStackHeights(entries, 2, {0, 0, 1});
  EXPECT_FLOAT_EQ(entries[0].height, 0.0f);
  EXPECT_FLOAT_EQ(entries[1].height, 3.0f);
  // The pair axis (-z) agrees with the normal: the sum is 1 long and the
  // axis stays -z (the face across A's fold lies in its plane).
  engine::Point3D axis;
  EXPECT_NEAR(stackAxis(entries, 2, false, &axis), 1.0f, 1e-6f);
  EXPECT_NEAR(axis.z, -1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(stackAxis(entries, 2, true, &axis), 0.0f);

  // 1 mm board: layered above 0.455 apart.
  struct Case {
    float top;
    bool layered;
  };
  for (const Case& c : {Case{1.0f, true}, Case{0.45f, false}, Case{0.0f, false}}) {
    StackEntry two[2] = {a, b};
    two[1].height = c.top;
    int32_t count = 2;
    EXPECT_EQ(flapsAlreadyLayered(two, &count, {0, 0, 1}), c.layered) << c.top;
    EXPECT_EQ(count, 2);
  }
}

}  // namespace
}  // namespace fold
