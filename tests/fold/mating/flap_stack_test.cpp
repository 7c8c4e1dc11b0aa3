// Stack axes and heights of flaps, worked by hand on flat faces placed by
// their frames: flaps A and B each hang on a fold to a face of their own.
#include "fold/mating/flap_stack.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace flap_stack_test {

class FlapStack : public ::testing::Test {
 protected:
  void SetUp() override {
    design = newDesign3D();
    design->caliper = 1.0f;
    for (Face** f : {&flapA, &baseA, &flapB, &baseB}) {
      *f = testing::appendNewFace(&design->faces);
      (*f)->outline = testkit::square(0, 0, 10.0f, false, testkit::kMadeLineType);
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

// Boards of 1 mm lying flat in a scene: the floor (40 x 30 at z = 0, its
// normal -z) and boards under it.
class StackedFaces : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    newScene3D(&ws.scene3d);
    floor = board(0, 0, 40, 30, 0);
  }
  void TearDown() override {
    for (SceneDesign* d = sceneOf(&ws)->designs; d; d = d->nextDesign)
      for (Face* f = d->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    engine::releaseWorkspace(&ws);
  }
  Face* board(float x0, float y0, float x1, float y1, float z) {
    SceneDesign* design = newDesign3D();
    design->caliper = 1.0f;
    appendSceneDesign(&ws, design);
    Face* face = testing::appendNewFace(&design->faces);
    const engine::Point2D p[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int k = 0; k < 4; ++k) engine::appendItem(&face->outline, engine::makeLine(p[k], p[(k + 1) % 4]));
    face->frame.translation.z = z;
    return face;
  }
  SceneDesign* designOf(Face* face) {
    for (SceneDesign* d = sceneOf(&ws)->designs; d; d = d->nextDesign)
      if (d->faces == face) return d;
    return nullptr;
  }

  engine::EngineContext ws{engine::engineServices()};
  Face* floor = nullptr;
};

TEST_F(StackedFaces, GrowsThroughNearBoardsOnly) {
  Face* under = board(10, 5, 50, 25, -1);   // on the floor's far side, 1 down
  Face* next = board(0, 0, 40, 30, -3.5f);  // 3.5 down: reached through the board above it
  board(0, 0, 40, 30, -7);                  // 3.5 further: beyond 0.8 x 2 + 1.5
  board(38, 0, 60, 30, -0.5f);              // overlaps in a strip 2 wide only
  StackEntry entries[4];
  ASSERT_EQ(findStackedFaces(&ws, nullptr, designOf(floor), floor, nullptr, 4, entries), 3);
  EXPECT_EQ(entries[0].face, floor);
  EXPECT_FLOAT_EQ(entries[0].height, 0.0f);
  EXPECT_EQ(entries[1].face, under);
  EXPECT_NEAR(entries[1].height, 1.0f, testkit::kRoundingTolerance);
  EXPECT_EQ(entries[2].face, next);
  EXPECT_NEAR(entries[2].height, 3.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(entries[0].stackNormal.z, -1.0f, 1e-6f);

  // Room for two: the lower of the two others is kept.
  ASSERT_EQ(findStackedFaces(&ws, nullptr, designOf(floor), floor, nullptr, 2, entries), 2);
  EXPECT_EQ(entries[1].face, under);
  // A camera below the boards: heights run away from its eye, upward.
  engine::Camera camera;
  camera.eye = {20, 15, -100};
  camera.target = {20, 15, 0};
  ASSERT_EQ(findStackedFaces(&ws, &camera, designOf(floor), floor, nullptr, 4, entries), 3);
  EXPECT_NEAR(entries[2].height, -1.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(entries[1].height, -3.5f, testkit::kRoundingTolerance);
  // A clip outline away from the boards' boxes leaves the floor alone.
  engine::Item* clip = engine::makeLine({100, 100}, {120, 100});
  EXPECT_EQ(findStackedFaces(&ws, nullptr, designOf(floor), floor, clip, 4, entries), 1);
  engine::freeItemList(&clip);
}

}  // namespace flap_stack_test
}  // namespace
}  // namespace fold
