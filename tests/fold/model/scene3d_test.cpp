// The scene record: the state a new scene starts in, the count of live
// scenes, what freeing a scene releases, and the temporary selection marks.
#include "fold/model/scene3d.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_designs.h"
#include "tests/fold/model_fixture.h"

namespace fold {
namespace {
namespace scene3d_test {

// Checks the life of a scene record: its starting values, the count of live scenes, its
// replacement and its release, and the clearing of temporary selection marks. The fixture puts a
// new scene into the workspace's `scene3d` slot before each test, and the tests then replace, free
// or fill what that slot holds. Scenes are created and freed through the address of their slot, so
// the slot follows every change.
class SceneRecord : public ::testing::Test {
 protected:
  void SetUp() override { newScene3D(&workspace->scene3d); }
  // Looks the scene up on each call, so it gives the new one after a replacement. It must not be
  // called once the slot has been emptied.
  Scene3D& scene() { return *sceneOf(workspace.get()); }
  // The appended design belongs to the scene and is released with it, so the returned pointer is
  // good only as long as the scene lives.
  SceneDesign* add(int16_t selection) {
    SceneDesign* design = newDesign3D();
    design->state[kStateSelection] = selection;
    appendSceneDesign(workspace.get(), design);
    return design;
  }
  engine::WorkspacePtr workspace = engine::makeWorkspace(engine::engineServices());
};

TEST_F(SceneRecord, ANewSceneHasThreeLightsAnEmptyBoxAndItsDisplayDefaults) {
  const Scene3D& s = scene();
  EXPECT_EQ(s.lightCount, 3);
  struct Light {
    float azimuth, elevation;
    uint32_t colour;
  };
  // The angles are in radians: 30 degrees for both angles of the first light, 210 and 30 for the
  // second, 30 and -70 for the third.
  const Light expected[] = {{0.5235988f, 0.5235988f, 0xE6E6E6},
                            {3.6651917f, 0.5235988f, 0xAAAAAA},
                            {0.5235988f, -1.2217305f, 0x8C8C8C}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(s.lights[i].azimuth, expected[i].azimuth) << i;
    EXPECT_FLOAT_EQ(s.lights[i].elevation, expected[i].elevation) << i;
    EXPECT_EQ(s.lights[i].colour, expected[i].colour) << i;
  }
  // `lightCount` marks the end of the lights in use; the slots behind it stay zero.
  for (size_t i = 3; i < kMaxSceneLights; ++i) {
    EXPECT_EQ(s.lights[i].colour, 0u) << i;
    EXPECT_EQ(s.lights[i].azimuth, 0.0f) << i;
  }
  EXPECT_EQ(s.ambientColour, 0xC8C8C8u);
  // An empty box has its corners the wrong way round, so that the first point taken in by minimum
  // and maximum becomes both corners: 5 gives 5 and 5. A box starting at zero would always hold
  // the origin too.
  EXPECT_EQ(s.sceneBox.min.x, 1e11f);
  EXPECT_EQ(s.sceneBox.min.z, 1e11f);
  EXPECT_EQ(s.sceneBox.max.y, -1e11f);
  EXPECT_EQ(s.shadowIntensity, 40.0f);
  EXPECT_EQ(s.shadowSize, 80.0f);
  EXPECT_EQ(s.tessellationResolution, -1.0f);
  EXPECT_EQ(s.thickMode, 1);
  EXPECT_EQ(s.graphicsMode, 1);
  EXPECT_EQ(s.textureQuality, 1);
  EXPECT_EQ(s.outlineDetail, 1);
  EXPECT_EQ(s.showInvisible, 1);
  EXPECT_EQ(s.wireMode, 0);
  // The 3D dimensions' text style.
  EXPECT_EQ(s.dimensionStyle.type, 20);
  EXPECT_STREQ(s.dimensionStyle.fontName, "Corvanta");
  EXPECT_STREQ(s.dimensionStyle.fontStyle, "");
  EXPECT_FLOAT_EQ(s.dimensionStyle.textSize, 4.572f);
  EXPECT_EQ(s.dimensionStyle.format, 'D');
  EXPECT_EQ(s.dimensionStyle.decimals, 3);
  EXPECT_EQ(s.dimensionStyle.headSize, 3);
  EXPECT_EQ(s.dimensionStyle.automatic, 1);
  // Nothing in it yet.
  EXPECT_EQ(s.designCount, 0);
  EXPECT_EQ(s.designs, nullptr);
  EXPECT_EQ(s.foldSelection, nullptr);
  EXPECT_TRUE(s.configurations.empty());
}

TEST_F(SceneRecord, ScenesAreCountedUntilFreedAndANewSceneReplacesTheOld) {
  // Taken after `SetUp`, so the fixture's own scene is already in it.
  const int32_t live = engine::liveScene3DCount();
  add(0);
  // One scene freed and one made leaves the count unchanged. The count of 0 designs below shows
  // that nothing is carried over from the old scene.
  newScene3D(&workspace->scene3d);  // the old one is freed with its design
  EXPECT_NE(workspace->scene3d, nullptr);
  EXPECT_EQ(engine::liveScene3DCount(), live);
  EXPECT_EQ(scene().designCount, 0);
  engine::EngineContext other{engine::engineServices()};
  newScene3D(&other.scene3d);
  // The count spans contexts: a scene in another context's slot adds to it.
  EXPECT_EQ(engine::liveScene3DCount(), live + 1);
  engine::freeScene3D(&other.scene3d);
  EXPECT_EQ(other.scene3d, nullptr);
  EXPECT_EQ(engine::liveScene3DCount(), live);
  engine::freeScene3D(&other.scene3d);  // nothing for an empty slot
  EXPECT_EQ(engine::liveScene3DCount(), live);
}

TEST_F(SceneRecord, FreeingTheCurrentSceneLeavesNoCurrentScene) {
  engine::setCurrentContext(workspace.get(), nullptr);
  // Must hold first, or the null check after the release would prove nothing.
  ASSERT_EQ(engine::currentFoldState(), workspace->scene3d);
  engine::freeScene3D(&workspace->scene3d);
  EXPECT_EQ(workspace->scene3d, nullptr);
  EXPECT_EQ(engine::currentFoldState(), nullptr);
  // The current context is a global that outlives the test, while the workspace goes with the
  // fixture, so it is reset here.
  engine::setCurrentContext(nullptr, nullptr);
}

TEST_F(SceneRecord, FreeingASceneReleasesItsSelectionsGlueAndOutlines) {
  const int64_t entries = selectionEntryFreeList().inUse();
  SceneDesign* design = add(1);
  Scene3D& s = scene();
  s.foldSelection = newSelectionEntry();
  s.foldSelection->design = design;
  // Selections chain through `nextMember`; the release has to follow the chain and not stop at the
  // head.
  s.foldSelection->nextMember = newSelectionEntry();
  s.selectedDesigns = newSelectionEntry();
  s.glueLists[1] = newBlock<GlueMark>();
  s.glueLists[1]->next = newBlock<GlueMark>();
  s.gluedFacePairs = newBlock<GluedFacePair>();
  s.curvedFoldFailure = {3, design, nullptr, testing::lines(2)};
  s.dragElements = testing::lines(3);
  s.configurations.push_back({design, {{nullptr, "open", nullptr}}});
  // Three entries are out: two in the fold selection and one in the selected designs. Checking
  // this before the release shows that the final count really fell.
  EXPECT_EQ(selectionEntryFreeList().inUse(), entries + 3);
  engine::freeScene3D(&workspace->scene3d);
  // The sanitizers' leak check sees the blocks and items; the entries went
  // back to their list.
  EXPECT_EQ(selectionEntryFreeList().inUse(), entries);
}

// The value 7 is the temporary mark, and `selectionMarksPending` says whether there are any to
// clear. The design with 1 stands between two marked ones, so the walk has to pass over it and go
// on.
TEST_F(SceneRecord, TemporarySelectionMarksAreClearedOnlyWhilePending) {
  SceneDesign* a = add(7);
  SceneDesign* b = add(1);
  SceneDesign* c = add(7);
  clearTemporarySelectionMarks(workspace.get());  // nothing pending
  EXPECT_EQ(a->state[kStateSelection], 7);
  scene().selectionMarksPending = 1;
  clearTemporarySelectionMarks(workspace.get());
  EXPECT_EQ(a->state[kStateSelection], 0);
  EXPECT_EQ(b->state[kStateSelection], 1);
  EXPECT_EQ(c->state[kStateSelection], 0);
  // The flag goes down with the marks, so a further call has nothing to do.
  EXPECT_EQ(scene().selectionMarksPending, 0);
  clearTemporarySelectionMarks(nullptr);
  // A context without a scene is accepted, just like a null one.
  engine::EngineContext bare{engine::engineServices()};
  clearTemporarySelectionMarks(&bare);
}

}  // namespace scene3d_test
}  // namespace
}  // namespace fold
