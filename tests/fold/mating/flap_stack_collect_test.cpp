// Gathering the flaps around a face and marking flaps that lie on flaps.
// Boards of 1 mm lie level in planes z = const (their normals +z); a third
// board 4 above the first is beyond the narrow limit 0.8 x 2 + 1.5 = 3.1.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/base/item.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "fold/mating/flap_stack.h"
#include "fold/mesh/face_display.h"
#include "fold/model/display_release.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/record_lists.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "testkit/expect_geometry.h"
#include "testkit/geometry_kit.h"
#include "tests/fold/model_fixture.h"
#include "fold/model/display_services.h"

namespace fold {
namespace {
namespace flap_stack_collect_test {

class FlapStackCollect : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    newScene3D(&ws.scene3d);
    scene = sceneOf(&ws);
  }
  void TearDown() override {
    for (SceneDesign* d = scene->designs; d; d = d->nextDesign) {
      freeFaceDisplayData(fold::DisplayReleaseServices{}, scene->designs, d);
      for (Face* f = d->faces; f; f = f->nextFace) engine::freeItemList(&f->outline);
    }
    engine::releaseWorkspace(&ws);
  }

  // A face at height z with its normal up (the frame's third row down).
  Face* face(SceneDesign* design, engine::Item* outline, float z) {
    Face* f = testing::appendNewFace(&design->faces);
    f->outline = outline;
    f->frame.rotation = {{{1, 0, 0}, {0, -1, 0}, {0, 0, -1}}};
    f->frame.translation = {0, 0, z};
    return f;
  }
  SceneDesign* board(float z) {
    SceneDesign* design = newDesign3D();
    design->caliper = 1.0f;
    appendSceneDesign(&ws, design);
    face(design, testkit::rectangle(0, 0, 40, 30, testkit::kMadeLineType), z);
    return design;
  }
  Fold* fold(SceneDesign* design, Face* a, Face* b, engine::Point2D middle, float angle) {
    Fold* f = newFold();
    f->face1 = a;
    f->face2 = b;
    f->middle = middle;
    f->start = {middle.x - 5, middle.y};
    f->end = {middle.x + 5, middle.y};
    f->angle = angle;
    f->nextFold = design->folds;
    design->folds = f;
    return f;
  }

  engine::EngineContext ws{engine::engineServices()};
  engine::EngineView view;
  Scene3D* scene = nullptr;
};

TEST_F(FlapStackCollect, BoardsOnEachOtherFormOneStack) {
  SceneDesign* lower = board(0.0f);
  SceneDesign* upper = board(1.0f);
  board(4.0f);
  StackEntry entries[kMaxFlapStack];
  engine::Point3D axis;
  int32_t flag = 7;
  const int32_t count = collectFlapStack(&ws, &view.view3d.camera, lower, lower->faces, kMaxFlapStack, true, -1.0f, -1.0f,
                                         entries, &axis, &flag, nullptr);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(entries[0].design, lower);
  EXPECT_EQ(entries[0].order, 1);
  EXPECT_EQ(entries[1].design, upper);
  EXPECT_NEAR(entries[0].height, 0.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(entries[1].height, 1.0f, testkit::kComputedTolerance);
  EXPECT_NEAR(axis.z, 1.0f, testkit::kRoundingTolerance);
  // Narrow without all designs: only the face's own design.
  EXPECT_EQ(collectFlapStack(&ws, &view.view3d.camera, lower, lower->faces, kMaxFlapStack, false, -1.0f, -1.0f, entries,
                             &axis, &flag, nullptr),
            1);
}

TEST_F(FlapStackCollect, AFullTableInWideModeSaysSo) {
  SceneDesign* lower = board(0.0f);
  board(1.0f);
  board(2.0f);
  StackEntry entries[2];
  engine::Point3D axis;
  int32_t flag = 0, overflow = 0;
  EXPECT_EQ(collectFlapStack(&ws, &view.view3d.camera, lower, lower->faces, 2, false, -1.0f, -1.0f, entries, &axis, &flag,
                             &overflow),
            2);
  EXPECT_EQ(overflow, 1);
  overflow = 7;
  StackEntry room[kMaxFlapStack];
  EXPECT_EQ(collectFlapStack(&ws, &view.view3d.camera, lower, lower->faces, kMaxFlapStack, false, -1.0f, -1.0f, room, &axis,
                             &flag, &overflow),
            3);
  EXPECT_EQ(overflow, 0);
}

// One design: a base panel A (40 x 30), a small flap K on it (10 x 10 at
// z = 1) hanging on a fold to a third face H.
TEST_F(FlapStackCollect, FlapsOnFlapsAndFlapsFoldedBack) {
  SceneDesign* design = newDesign3D();
  design->caliper = 1.0f;
  appendSceneDesign(&ws, design);
  Face* a = face(design, testkit::rectangle(0, 0, 40, 30, testkit::kMadeLineType), 0.0f);
  Face* k = face(design, testkit::rectangle(10, 10, 20, 20, testkit::kMadeLineType), 1.0f);
  Face* h = face(design, testkit::rectangle(10, 20, 20, 40, testkit::kMadeLineType), 1.0f);
  Fold* hinge = fold(design, k, h, {15, 20}, 1.5707964f);
  const auto stack = [&](Fold* onK, Fold* onH) {
    std::array<StackEntry, 3> e{};
    e[0] = StackEntry{a, design};
    e[1] = StackEntry{k, design, onK};
    e[2] = StackEntry{h, design, onH};
    return e;
  };

  // The fold's middle (15, 20) lies 10 inside A, beyond 1 + 2: K on A.
  auto entries = stack(hinge, nullptr);
  int32_t count = 2;
  filterStackedFlaps(entries.data(), &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(entries[0].turnFlat, 2);
  EXPECT_EQ(entries[1].turnFlat, 1);

  // 2.5 from A's edge (within 3): no flap on a flap.
  hinge->middle = {15, 27.5f};
  entries = stack(hinge, nullptr);
  count = 2;
  filterStackedFlaps(entries.data(), &count);
  EXPECT_EQ(entries[0].turnFlat, 0);
  EXPECT_EQ(entries[1].turnFlat, 0);

  // Folded back to 170 degrees onto H, which is in the stack: K is dropped;
  // at 160 degrees exactly it stays.
  hinge->angle = 2.9670596f;
  entries = stack(hinge, nullptr);
  count = 3;
  filterStackedFlaps(entries.data(), &count);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(entries[1].face, h);
  hinge->angle = 2.7925265f;
  entries = stack(hinge, nullptr);
  count = 3;
  filterStackedFlaps(entries.data(), &count);
  EXPECT_EQ(count, 3);
}

}  // namespace flap_stack_collect_test
}  // namespace
}  // namespace fold
