// A scene made again from a workspace a 3D file was read into, and the
// settling of design masters.
#include "fold/state/folded_scene_restore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "fold/model/solid_model.h"
#include "fold/scene/fold_sections.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "tests/fold/scene_fixture.h"

namespace fold {
namespace {
namespace folded_scene_restore_test {

class FoldedSceneRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::engineStatus().statusCode.clear();
    engine::constructWorkspace(&workspace);
  }
  void TearDown() override {
    engine::releaseWorkspace(&workspace);
    engine::engineStatus().statusCode.clear();
  }
  void read(std::vector<std::uint8_t> bytes) {
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(std::move(bytes));
    engine::RestoreOptions options;
    options.fileName = "carton.x3q";
    engine::RestoreRequest request;
    request.stream = &stream;
    request.want3D = true;
    engine::restoreDesign(fl, &workspace, options, request);
    ASSERT_EQ(fl.status.trimmed(), "");
  }
  engine::EngineContext workspace{engine::engineServices()};
};

TEST_F(FoldedSceneRestore, TheRestoreDropsPasteAndLeavesASettledNumberedScene) {
  read(testkit::writeSampleFoldedCarton());
  ASSERT_NE(workspace.root, nullptr);
  (void)engine::defineSection(engine::newNamedSectionNode(""), "PASTE", 29100, workspace.root);
  ASSERT_NE(childNamed(workspace.root, "PASTE"), nullptr);
  newScene3D(&workspace.scene3d);
  Scene3D* scene = sceneOf(&workspace);

  SceneDesign* design = restoreFoldedScene(&workspace, scene, nullptr, engine::engineStatus());
  ASSERT_NE(design, nullptr);
  EXPECT_TRUE(engine::engineStatus().statusCode.isBlank());
  EXPECT_EQ(childNamed(workspace.root, "PASTE"), nullptr);
  EXPECT_EQ(design->masterDesign, design);
  EXPECT_EQ(design->masterNumber, 1);
  // Each face k is bound to FACE<k> of the design's section.
  int k = 1;
  for (const Face* f = design->faces; f; f = f->nextFace, ++k) {
    ASSERT_NE(f->faceSection, nullptr) << k;
    EXPECT_EQ(f->faceSection, childNamed(design->section, ("FACE" + std::to_string(k)).c_str())) << k;
  }
  // The tree folds carry distinct order numbers.
  std::set<int> numbers;
  int tree = 0;
  for (const Fold* f = design->foldOrder; f; f = f->nextInOrder)
    if (f->broken == 0) {
      ++tree;
      EXPECT_GT(f->sourceNumber, 0);
      numbers.insert(f->sourceNumber);
    }
  EXPECT_EQ(static_cast<int>(numbers.size()), tree);
  EXPECT_EQ(scene->sourceWorkspaceCount, 1);

  // Another scene than the workspace's is refused.
  Scene3D other;
  EXPECT_EQ(restoreFoldedScene(&workspace, &other, nullptr, engine::engineStatus()), nullptr);
}

class MasterSettling : public testing::SceneFixture {};

TEST_F(MasterSettling, DesignsWithoutASoundMasterBecomeTheirOwnOrTakeTheRootMaster) {
  SceneDesign* d1 = addDesign(2);
  SceneDesign* d2 = addDesign(2);
  SceneDesign* d3 = addDesign(2);
  SceneDesign* d4 = addDesign(2);
  SceneDesign* d5 = addDesign(2);
  SceneDesign* d6 = addDesign(2);
  SceneDesign* d7 = addDesign(2);
  SceneDesign* outside = newDesign3D();
  d2->masterDesign = d1;  // a sound copy: kept
  d2->masterNumber = 1;
  d3->masterDesign = nullptr;  // none
  d4->masterDesign = d2;       // a copy of a copy: takes the copy's master
  d5->masterDesign = outside;  // a master not in the scene
  d6->masterDesign = d7;       // copies each other: no master at the end
  d7->masterDesign = d6;
  settleMasterDesigns(ws());
  struct Want {
    SceneDesign* design;
    SceneDesign* master;
    int number;
  } wants[] = {{d1, d1, 1}, {d2, d1, 1}, {d3, d3, 3}, {d4, d1, 1}, {d5, d5, 5}, {d6, d6, 6}, {d7, d6, 6}};
  for (const Want& w : wants) {
    EXPECT_EQ(w.design->masterDesign, w.master) << w.number;
    EXPECT_EQ(w.design->masterNumber, w.number) << w.number;
  }
  freeDesign3D(&outside);
}

// Masters ready their faces before the mates are bound: a face without a
// frame stands at the identity, a closed outline gets its display copy, an
// outline with a gap none; copies and model designs are left alone.
TEST_F(MasterSettling, MasterFacesTakeAFrameAndACopyOfAClosedOutline) {
  SceneDesign* master = addDesign(2);
  SceneDesign* copy = addDesign(1);
  copy->masterDesign = master;
  Face* closed = master->faces;
  Face* open = master->faces->nextFace;
  // The second face's outline loses its last side: a gap of 1.
  engine::Item* last = open->outline;
  while (last->next->next) last = last->next;
  engine::freeItemList(&last->next);
  for (Face* face : {closed, open, copy->faces}) face->frame = engine::kZeroFrame3D;
  prepareMasterFaces(ws());
  ASSERT_NE(closed->displayOutline, nullptr);
  EXPECT_NE(closed->displayOutline, closed->outline);  // a copy of its own
  EXPECT_EQ(open->displayOutline, nullptr);
  EXPECT_EQ(copy->faces->displayOutline, nullptr);
  EXPECT_FLOAT_EQ(closed->frame.rotation[0][0], 1.0f);
  EXPECT_FLOAT_EQ(open->frame.rotation[2][2], 1.0f);
  EXPECT_FLOAT_EQ(copy->faces->frame.rotation[0][0], 0.0f);
  engine::Item* shown = closed->displayOutline;
  prepareMasterFaces(ws());  // a face that has one keeps it
  EXPECT_EQ(closed->displayOutline, shown);
}

}  // namespace folded_scene_restore_test
}  // namespace
}  // namespace fold
