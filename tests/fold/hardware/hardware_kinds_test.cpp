// The kind tests of hardware models and the small hardware services: which
// kinds are bendable hardware and which are hand kinds, the hardware
// selection, a mesh's slot in its model, and the axis cycle after two frames.
#include <gtest/gtest.h>

#include "engine/context/workspace.h"
#include "fold/hardware/bend_state.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"

namespace fold {
namespace {
namespace hardware_kinds_test {

TEST(HardwareKinds, BendableAndHandKinds) {
  struct Case {
    int32_t kind;
    bool bendable, hand;
  };
  for (const Case c : {Case{21, false, false}, Case{22, false, true}, Case{23, true, true}, Case{24, true, false},
                       Case{25, true, false}, Case{26, false, false}}) {
    SolidModel model;
    model.kind = c.kind;
    SceneDesign* design = newDesign3D();
    design->solidModel = &model;
    int32_t kind = -1;
    EXPECT_EQ(isHardwareModelKind(nullptr, design, &kind), c.bendable) << c.kind;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(isHandKind(c.kind), c.hand) << c.kind;
    design->solidModel = nullptr;
    freeDesign3D(&design);
  }
  // Without a model: not hardware, and the kind is left alone.
  SceneDesign* plain = newDesign3D();
  int32_t kind = 77;
  EXPECT_FALSE(isHardwareModelKind(nullptr, plain, &kind));
  EXPECT_EQ(kind, 77);
  freeDesign3D(&plain);
}

TEST(HardwareKinds, TheSelectionHoldsHardwareWhenAnEntryShowsABendableModel) {
  engine::EngineContext ws{engine::engineServices()};
  engine::constructWorkspace(&ws);
  EXPECT_FALSE(hasHardwareModels(&ws));  // no scene
  newScene3D(&ws.scene3d);
  Scene3D& scene = *sceneOf(ws.scene3d);
  EXPECT_FALSE(hasHardwareModels(&ws));  // an empty selection
  SolidModel handHold, clip;
  handHold.kind = 22;
  clip.kind = 25;
  SceneDesign* a = newDesign3D();
  SceneDesign* b = newDesign3D();
  appendSceneDesign(&ws, a);
  appendSceneDesign(&ws, b);
  a->solidModel = &handHold;
  scene.hardwareSelection.push_back({});
  scene.hardwareSelection.back().design = a;
  EXPECT_FALSE(hasHardwareModels(&ws));
  b->solidModel = &clip;
  scene.hardwareSelection.push_back({});
  scene.hardwareSelection.back().design = b;
  EXPECT_TRUE(hasHardwareModels(&ws));
  a->solidModel = b->solidModel = nullptr;
  engine::freeScene3D(&ws.scene3d);
  engine::releaseWorkspace(&ws);
}

TEST(HardwareKinds, MeshSlotsCountFromOne) {
  SolidModel model;
  Mesh first, second, stranger;
  model.meshes = &first;
  first.nextMesh = &second;
  EXPECT_EQ(meshSlotNumber(&model, &first), 1);
  EXPECT_EQ(meshSlotNumber(&model, &second), 2);
  EXPECT_EQ(meshSlotNumber(&model, &stranger), 0);
  EXPECT_EQ(meshSlotNumber(nullptr, &first), 0);
  EXPECT_EQ(meshSlotNumber(&model, nullptr), 0);
  first.nextMesh = nullptr;
  model.meshes = nullptr;
}

TEST(HardwareKinds, TheAxisCycleFollowsBothFrames) {
  // a: a shift by (1, 2, 3); b: a quarter turn about z (x to y). The point
  // (1, 0, 0): shifted (2, 2, 3), turned (-2, 2, 3), cycled to (3, -2, 2).
  engine::Frame3D a, b, out;
  a.translation = {1, 2, 3};
  b.rotation = {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
  composeWithAxisCycle(a, b, &out);
  engine::Point3D p;
  engine::transformPoint3D({1, 0, 0}, out, &p);
  EXPECT_NEAR(p.x, 3, 1e-6f);
  EXPECT_NEAR(p.y, -2, 1e-6f);
  EXPECT_NEAR(p.z, 2, 1e-6f);
}

}  // namespace hardware_kinds_test
}  // namespace
}  // namespace fold
