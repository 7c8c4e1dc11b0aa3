// The risky 3D entry points without a fold engine: each answers its failure
// value and leaves "UICSYS" rather than claim work it did not do; destroying
// a document's workspace or view empties it; restoring a folded design gives
// the workspace a new scene; a flat display fits its background picture.
#include "frontend/guarded_3d_entries.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/current_context.h"
#include "engine/context/device_area.h"
#include "engine/context/scene3d.h"
#include "engine/context/scene_operations.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/scene3d.h"
#include "frontend/command_runner.h"

namespace engine {
namespace {
namespace guarded_3d_entries_test {

std::string lastError() {
  return std::string(engineLastErrorCode().data(), 6);
}
std::string status() {
  const platform::StatusWord& word = engineStatus().statusCode;
  return std::string(word.text.data(), word.text.size());
}

class Guarded3DEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    engineStatus().statusCode.clear();
    clearEngineLastError();
    constructWorkspace(&workspace);
    workspace.root = newNamedSectionNode("");
    fold::newScene3D(&workspace.scene3d);
    view.reset(newEngineView());
    initEngineView(view.get());
  }
  void TearDown() override {
    engineStatus().statusCode.clear();
    view.reset();
    releaseWorkspace(&workspace);
  }
  // Without the fold engine, whatever an earlier test of the program
  // installed when it started the engine.
  EngineContext workspace{builtinServices()};
  EngineViewPtr view;
};

TEST_F(Guarded3DEntries, MateClicksOverNothingChangeNothingAndMateAllIsRefused) {
  // Nothing lies under the point in an empty scene.
  uint8_t redraw = 1;
  EXPECT_EQ(iDeleteMate(&workspace, view.get(), nullptr, nullptr, 1, 1, 5.0f, 1, &redraw), 0);
  EXPECT_EQ(redraw, 0);
  EXPECT_EQ(iGlueFaces(&workspace, view.get(), nullptr, nullptr, 1, 2, 5.0f), 0);
  EXPECT_EQ(iUnGlueFaces(&workspace, view.get(), nullptr, 1, 1, 5.0f), 0);
  EXPECT_EQ(imateall(&workspace, view.get()), 99);
  EXPECT_EQ(status(), "UICSYS");
  // The context registers are put back.
  EXPECT_EQ(currentWorkspace(), nullptr);
  // Without a scene the mate tool's click fails.
  engine::freeScene3D(&workspace.scene3d);
  EXPECT_EQ(iGlueFaces(&workspace, view.get(), nullptr, nullptr, 1, 2, 5.0f), 99);
}

TEST_F(Guarded3DEntries, BaseFacesAndAddedDesignsReportTheRefusal) {
  EXPECT_EQ(isetbaseface(&workspace, view.get(), 1, 1), 0);
  EXPECT_EQ(lastError(), "UICSYS");
  clearEngineLastError();
  // Without a design to load, the loader answers that nothing could be folded.
  int32_t code = -1;
  EXPECT_EQ(iaddunfolded(&workspace, nullptr, view.get(), &code), nullptr);
  EXPECT_EQ(code, 6);
  EXPECT_EQ(workspace.scene3d->designs, nullptr);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(Guarded3DEntries, RestoringAFoldedDesignGivesANewSceneAndAnswersTheStatus) {
  fold::sceneOf(&workspace)->mode = 2;
  EXPECT_EQ(irestorefolded(&workspace), 0);
  ASSERT_NE(workspace.scene3d, nullptr);
  EXPECT_EQ(fold::sceneOf(&workspace)->mode, 0);  // a new scene
  EXPECT_EQ(lastError(), "UICSYS");
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_EQ(irestorefolded(nullptr), 0);
}

TEST_F(Guarded3DEntries, SavingFoldVariablesAndThePlotTransformChangeNothing) {
  isavefoldvars(&workspace, view.get());
  EXPECT_EQ(status(), "UICSYS");
  engineStatus().statusCode.clear();
  DeviceArea area;
  area.width = 300;
  area.height = 200;
  Transform2D transform = identityTransform();
  transform.ox = 7;
  int32_t box[4] = {-1, -1, -1, -1};
  iget3dplottrans(&workspace, view.get(), &area, &transform, box);
  EXPECT_EQ(transform.ox, 7);
  EXPECT_EQ(box[1], -1);
  EXPECT_EQ(status(), "UICSYS");
}

TEST_F(Guarded3DEntries, AFlatDisplayFitsItsBackgroundPicture) {
  ItemTreeNode* background = defineSection(newNamedSectionNode(""), "BACKGRD", 300, workspace.root);
  LineItem* line = makeLine({0, 0}, {100, 50});
  line->number = 100;
  insertItemInSection(&workspace, line, background, nullptr);
  DeviceArea area;
  area.width = 508;
  area.height = 508;
  area.m11 = area.m22 = 5.0f;
  iscaleToFit3D2(&workspace, view.get(), &area, 1.0f);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());  // not flat: the camera fit, here of an empty scene
  EXPECT_EQ(area.m11, 5.0f);
  engineStatus().statusCode.clear();
  fold::sceneOf(&workspace)->mode = 2;
  iscaleToFit3D2(&workspace, view.get(), &area, 1.0f);
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
  EXPECT_NE(area.m11, 5.0f);  // refitted to the picture
}

TEST_F(Guarded3DEntries, DestroyingAViewAndAWorkspaceEmptiesThem) {
  view->markerItems = makeLine({0, 0}, {1, 1});
  view->sectionCursor.section = workspace.root;
  idestroyview(view.get());
  EXPECT_EQ(view->markerItems, nullptr);
  EXPECT_EQ(view->sectionCursor.section, nullptr);
  workspace.load.loadCount = 2;
  idestroydoc(&workspace);
  EXPECT_EQ(workspace.root, nullptr);
  EXPECT_EQ(workspace.scene3d, nullptr);
  EXPECT_EQ(currentWorkspace(), nullptr);
  idestroydoc(nullptr);
  idestroyview(nullptr);
}

}  // namespace guarded_3d_entries_test
}  // namespace
}  // namespace engine
