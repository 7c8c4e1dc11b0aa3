// The lights of a merge: another workspace's designs merged into a scene
// that holds none bring that workspace's lights (its "FOLDA." variables, as
// the renderer reads them) into the scene; a merge into a scene that holds
// designs, or any merge while no reader is installed, leaves the scene's
// lights alone.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/files/design_restore.h"
#include "engine/files/item_stream.h"
#include "engine/geometry/item_list.h"
#include "engine/variables/variable_access.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "fold/scene/scene_lights.h"
#include "fold/state/design_loading.h"
#include "fold/state/fold_state_restore.h"
#include "testkit/expect_geometry.h"
#include "testkit/memory_stream.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_services.h"
#include "view3d/camera/workspace_view.h"

namespace fold {
namespace {
namespace merge_lights_test {

// Runs merges through addUnfoldedDesign between workspaces that each have a 3D scene of their own.
// The fixture reads one flat sample carton, and prepare() loads it into a source workspace and
// then writes that workspace's light variables. A test prepares its sources first, merges them
// into the target scene and compares the target's lights with known angles or with values saved
// beforehand. The light reader is a service that a test has to install itself, so the tests differ
// in whether a reader, a source design or a design in the target is present.
constexpr float kDegree = 0.01745329f;

class MergeLights : public ::testing::Test {
 protected:
  void SetUp() override {
    setPendingDesigns(nullptr, nullptr);
    engine::engineStatus().statusCode.clear();
    for (engine::EngineContext* w : {&scene, &first, &second, &carton}) engine::constructWorkspace(w);
    // The carton workspace gets no 3D scene: it stays flat and only serves as the input of the
    // loads in prepare().
    for (engine::EngineContext* w : {&scene, &first, &second}) newScene3D(&w->scene3d);
    view.reset(engine::newEngineView());
    engine::initEngineView(view.get());
    readCarton();
  }
  void TearDown() override {
    // Pending designs are held outside the fixture, so they are cleared here before the workspaces
    // are released, and again in SetUp.
    setPendingDesigns(nullptr, nullptr);
    view.reset();
    for (engine::EngineContext* w : {&scene, &first, &second, &carton}) engine::releaseWorkspace(w);
    engine::engineStatus().statusCode.clear();
  }
  void readCarton() {
    // The reader and the item stream keep global state; resetting both makes the read independent
    // of whatever was read before.
    engine::resetReaderGlobals();
    engine::itemStreamGlobals() = engine::ItemStreamGlobals{};
    engine::FileLayer fl;
    testkit::ReadOnlyPageStream stream(testkit::writeSampleCarton());
    engine::RestoreOptions options;
    options.fileName = "carton";
    engine::RestoreRequest restore;
    restore.stream = &stream;
    engine::restoreDesign(fl, &carton, options, restore);
    // A failed restore shows in the status text. The fatal failure leaves only this function, but
    // gtest then skips the test body because SetUp has failed.
    ASSERT_EQ(fl.status.trimmed(), "");
  }
  // The carton loaded into the other workspace's own scene, and the lights
  // that workspace keeps for showing its designs elsewhere: light 1 at the
  // azimuth, and a second light.
  void prepare(engine::EngineContext* other, float azimuth, float secondElevation) {
    DesignLoadResult result;
    ASSERT_NE(loadDesignInto3D(other, &carton, nullptr, &result), nullptr);
    // The caller owns the problem items, and the result is local, so they are freed before it goes
    // out of scope.
    engine::freeItemList(&result.problemItems);
    setPendingDesigns(nullptr, nullptr);
    set(other, "FOLDA.LANGLE", azimuth);
    set(other, "FOLDA.LELEV", 15.0f);
    set(other, "FOLDA.NLIGHT", 2.0f);
    set(other, "FOLDA.L1COL", 255.0f);
    set(other, "FOLDA.L2ANG", -30.0f);
    set(other, "FOLDA.L2ELE", secondElevation);
    set(other, "FOLDA.L2COL", 65280.0f);
  }
  // The "FOLDA." group is defined before its member on each call; only the final set is checked,
  // which must return 1.
  static void set(engine::EngineContext* w, const std::string& name, float value) {
    engine::VariableWorkspace* store = &w->variables.store;
    engine::defineVariable(store, engine::engineStatus().statusCode, "FOLDA.");
    engine::defineVariable(store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(engine::setNumberVariable(store, engine::engineStatus().statusCode, name, value), 1) << name;
  }
  Scene3D& scene3d() { return *sceneOf(&scene); }

  engine::EngineContext scene{engine::engineServices()};
  engine::EngineContext first{engine::engineServices()};
  engine::EngineContext second{engine::engineServices()};
  engine::EngineContext carton{engine::engineServices()};
  engine::EngineViewPtr view;
};

TEST_F(MergeLights, AMergeIntoAnEmptySceneTakesTheOtherWorkspacesLights) {
  testkit::ScopedServices scoped;
  scoped.set(&engine::EngineServices::sceneLights, &render::readFoldLights);
  prepare(&first, 40.0f, 60.0f);
  // These angles differ from the first workspace's 40 and 60, so lights taken from the wrong
  // source would show.
  prepare(&second, 80.0f, 5.0f);
  // Starting from one light, the count of 2 below can only come from the merge.
  scene3d().lightCount = 1;

  ASSERT_NE(addUnfoldedDesign(&scene, &first, view.get(), engine::engineStatus()), nullptr);
  // A reference, not a copy: the checks after the second merge read the scene's current lights
  // through it.
  const Scene3D& s = scene3d();
  EXPECT_EQ(s.lightCount, 2);
  EXPECT_NEAR(s.lights[0].azimuth, 40.0f * kDegree, testkit::kRoundingTolerance);
  EXPECT_NEAR(s.lights[0].elevation, 15.0f * kDegree, testkit::kRoundingTolerance);
  EXPECT_EQ(s.lights[0].colour, 255u);
  EXPECT_NEAR(s.lights[1].azimuth, -30.0f * kDegree, testkit::kRoundingTolerance);
  EXPECT_NEAR(s.lights[1].elevation, 60.0f * kDegree, testkit::kRoundingTolerance);
  EXPECT_EQ(s.lights[1].colour, 65280u);

  // The scene now holds a design: the second merge keeps its lights.
  ASSERT_NE(addUnfoldedDesign(&scene, &second, view.get(), engine::engineStatus()), nullptr);
  EXPECT_EQ(countSceneDesigns(&scene3d()), 2);
  // Had the second merge read lights, these would be 80 and 5 degrees.
  EXPECT_NEAR(s.lights[0].azimuth, 40.0f * kDegree, testkit::kRoundingTolerance);
  EXPECT_NEAR(s.lights[1].elevation, 60.0f * kDegree, testkit::kRoundingTolerance);
}

TEST_F(MergeLights, WithoutAReaderTheSceneKeepsItsLights) {
  prepare(&first, 40.0f, 60.0f);
  // Copied by value, since the merge works on the scene's own array.
  const SceneLight before = scene3d().lights[0];
  const int32_t count = scene3d().lightCount;
  // Without a reader the direct call reports false, yet the merge below still returns a design.
  EXPECT_FALSE(readSceneLights(&first, &scene));
  ASSERT_NE(addUnfoldedDesign(&scene, &first, view.get(), engine::engineStatus()), nullptr);
  EXPECT_EQ(scene3d().lightCount, count);
  EXPECT_FLOAT_EQ(scene3d().lights[0].azimuth, before.azimuth);
  EXPECT_FLOAT_EQ(scene3d().lights[0].elevation, before.elevation);
}

// A merge that brings nothing reads no lights.
TEST_F(MergeLights, AMergeThatAddsNothingReadsNoLights) {
  testkit::ScopedServices scoped;
  // With the reader installed and the target scene empty, only the lack of a design in the source
  // can keep the lights unchanged.
  scoped.set(&engine::EngineServices::sceneLights, &render::readFoldLights);
  set(&second, "FOLDA.LANGLE", 70.0f);
  const float azimuth = scene3d().lights[0].azimuth;
  EXPECT_EQ(addUnfoldedDesign(&scene, &second, view.get(), engine::engineStatus()), nullptr);
  EXPECT_FLOAT_EQ(scene3d().lights[0].azimuth, azimuth);
}

}  // namespace merge_lights_test
}  // namespace
}  // namespace fold
