// Selecting a hole for hardware in the 3D scene: what is found without the
// scene's faces and the renderer's pick.
#include "engine/context/hole_selection.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/engine_status.h"
#include "fold/model/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "platform/status_codes.h"

namespace engine {
namespace {
namespace hole_selection_test {

// Checks the hole selection's two ways of finding nothing. Without a scene, without a workspace,
// or with a design that is not in the workspace's scene, the status stays blank; when a design is
// there to work on, the status becomes UICSYS. Both return the same code and leave the caller's
// index alone, so only the status tells them apart.
TEST(HoleSelection, NothingIsFoundWithoutASceneOrForADesignOfAnotherScene) {
  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
  engineStatus().statusCode.clear();
  // No call here may write the index, so the odd start value -7 must survive them all.
  int32_t index = -7;
  EXPECT_EQ(select3DHole(workspace.get(), nullptr, 1, 1, 5, kHardwareSelectionMode, nullptr, true, &index),
            kHoleNothingChanged);
  EXPECT_EQ(select3DHole(nullptr, nullptr, 1, 1, 5, 1, nullptr, true, &index), kHoleNothingChanged);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());

  fold::newScene3D(&workspace->scene3d);
  // This design is never appended to the scene, so it has its own owner here, while the scene does
  // hold another design.
  fold::DesignListPtr stranger(fold::newDesign3D());
  fold::appendSceneDesign(workspace.get(), fold::newDesign3D());
  EXPECT_EQ(select3DHole(workspace.get(), nullptr, 1, 1, 5, 1, stranger.get(), true, &index), kHoleNothingChanged);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(index, -7);
  freeScene3D(&workspace->scene3d);
}

TEST(HoleSelection, WorkThatNeedsFacesOrTheRenderersPickIsRefused) {
  WorkspacePtr workspace = makeWorkspace(engine::engineServices());
  fold::newScene3D(&workspace->scene3d);
  fold::appendSceneDesign(workspace.get(), fold::newDesign3D());
  fold::SceneDesign* design = fold::newDesign3D();
  fold::appendSceneDesign(workspace.get(), design);  // the second: found along the list
  int32_t index = -7;
  // Runs once with the second design named and once with none. The cast gives both list elements
  // one type, which the braced list needs.
  for (const fold::SceneDesign* given : {design, static_cast<fold::SceneDesign*>(nullptr)}) {
    engineStatus().statusCode.clear();
    EXPECT_EQ(select3DHole(workspace.get(), nullptr, 1, 1, 5, kHardwareSelectionMode, given, true, &index),
              kHoleNothingChanged);
    EXPECT_TRUE(engineStatus().statusCode == status::UICSYS);
    EXPECT_EQ(index, -7);
  }
  // The status is shared by the whole process, so the expected UICSYS is cleared before the next
  // test.
  engineStatus().statusCode.clear();
  freeScene3D(&workspace->scene3d);
}

}  // namespace hole_selection_test
}  // namespace
}  // namespace engine
