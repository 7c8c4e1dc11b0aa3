// A two-frame animation of the sample folded carton, built here on the
// scene the 3D document opens: frame 1 the carton as it stands (its three
// folds at a right angle), frame 2 laid flat in 2 s. Both frames are fitted
// to the window, so their cameras differ; played on a test clock the folds
// turn and the field of view runs from frame 1's to frame 2's. A change
// made at frame 2, taken into that frame, replaces what it showed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/workspace/workspace_load.h"
#include "fold/model/animation.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/snapshot.h"
#include "fold/scene/fold_angles.h"
#include "fold/solver/placement_passes.h"
#include "fold/undo/undo_steps.h"
#include "frontend/animation_playback_entries.h"
#include "frontend/engine_start.h"
#include "frontend/guarded_3d_entries.h"
#include "frontend/load_entry.h"
#include "frontend/scene_view_entries.h"
#include "testkit/expect_geometry.h"
#include "testkit/icode_writer.h"
#include "testkit/sample_designs.h"
#include "testkit/scoped_env.h"
#include "testkit/scratch_folder.h"

namespace engine {
namespace {
namespace carton_animation_test {

constexpr float kRight = 1.5707963f;
constexpr float kFlat = 3.1415927f;

uint64_t g_now = 0;
uint64_t testClock() {
  return g_now;
}

std::string lastError() {
  return std::string(engineLastErrorCode().data(), 6);
}

class CartonAnimation : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string message;
    ASSERT_TRUE(startEngine(message)) << message;
    setAnimationClock(&testClock);
    constructWorkspace(&workspace);
    initWorkspace(&workspace);
    view.reset(newEngineView());
    initEngineView(view.get());
    const std::string path = (folder / "CARTON.X3Q").string();
    ASSERT_TRUE(testkit::writeFileBytes(path, testkit::writeSampleFoldedCarton()));
    WorkspaceLoadRequest request;
    LoadEntryOutcome outcome;
    ASSERT_EQ(engineLoadWorkspaceFile(1, path, path, &workspace, request, outcome), 1) << lastError();
    ASSERT_EQ(irestorefolded(&workspace), 1) << lastError();
    ASSERT_TRUE(engineInitSceneView(&workspace, view.get(), 640, 480)) << lastError();
    design = fold::sceneOf(&workspace)->designs;
    ASSERT_NE(design, nullptr);
    for (fold::Fold* f = design->folds; f; f = f->nextFold) folds.push_back(f);
    ASSERT_EQ(folds.size(), 3u);
  }
  void TearDown() override {
    setAnimationClock(nullptr);
    view.reset();
    releaseWorkspace(&workspace);
    stopEngine();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
  }

  // The animation: frame 2 lays every fold flat and takes 2 s.
  fold::Animation* buildAnimation() {
    fold::Scene3D* scene = fold::sceneOf(&workspace);
    scene->animations.resize(1);
    SceneAnimation& a = scene->animations[0];
    a.name = "ANIM";
    a.frameCount = 2;
    a.steps = {0.0f, 2.0f};
    scene->currentAnimation = 0;
    fold::Animation* frames = fold::animationFrames(&a);
    fold::StateSnapshot* flat = fold::newSnapshot();
    for (fold::Fold* f : folds) {
      fold::FoldState* state = fold::newFoldState();
      state->fold = f;
      state->design = design;
      state->angle = kFlat;
      state->next = flat->foldStates;
      flat->foldStates = state;
    }
    frames->toPlay = flat;
    frames->frameCount = 1;
    return frames;
  }
  int32_t current() {
    int32_t frame = -1;
    (void)engineGetAnimationFrameCount(&workspace, &frame);
    return frame;
  }
  void expectAngles(float first, float others, const char* where) {
    EXPECT_NEAR(folds[0]->angle, first, testkit::kRoundingTolerance) << where;
    for (size_t i = 1; i < folds.size(); ++i)
      EXPECT_NEAR(folds[i]->angle, others, testkit::kRoundingTolerance) << where << " fold " << i + 1;
  }

  std::filesystem::path folder = testkit::testScratchFolder("zrz-carton-animation-");
  testkit::ScopedEnv config{"XDG_CONFIG_HOME", folder.c_str()};
  testkit::ScopedEnv data{"ZOREZA_DATA_DIR", folder.c_str()};
  testkit::ScopedEnv root{"GUIROOTDIR", folder.c_str()};
  testkit::ScopedEnv search{"CRVSEARCH", folder.c_str()};
  EngineContext workspace{engine::engineServices()};
  EngineViewPtr view;
  fold::SceneDesign* design = nullptr;
  std::vector<fold::Fold*> folds;
};

TEST_F(CartonAnimation, TwoFramesPlayWithTheirCamerasAndAnUpdatedFrameReplacesTheOld) {
  fold::Animation* frames = buildAnimation();
  expectAngles(kRight, kRight, "as it stands");
  // Both frames fitted: each keys its step camera, the flat carton needing
  // more of the picture than the folded one.
  engineSetFrameFitFlag(&workspace, view.get(), 1, 1);
  engineSetFrameFitFlag(&workspace, view.get(), 2, 1);
  ASSERT_EQ(frames->cameraMode, fold::kCameraModeAnimated);
  const fold::AnimationCamera* one = fold::stepCamera(frames, 1);
  const fold::AnimationCamera* two = fold::stepCamera(frames, 2);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(two, nullptr);
  const float fov1 = one->fieldOfView, fov2 = two->fieldOfView;
  EXPECT_GT(fov1, 1e-3f);
  EXPECT_GT(std::fabs(fov2 - fov1), 1e-3f) << "the frames' cameras differ";
  EXPECT_EQ(engineShowAnimationFrame(&workspace, view.get(), 1, 2), 2);
  EXPECT_EQ(current(), 1);
  EXPECT_NEAR(view->view3d.camera.fieldOfView, fov1, 1e-5f);

  g_now = uint64_t{1} << 36;
  ASSERT_EQ(engineStartAnimationPlayback(&workspace, view.get(), 1, 2), 2);
  g_now += 1000;  // halfway
  EXPECT_NEAR(engineAdvanceAnimation(&workspace, view.get()), 1.5f, testkit::kRoundingTolerance);
  expectAngles(0.75f * kFlat, 0.75f * kFlat, "halfway");
  EXPECT_NEAR(view->view3d.camera.fieldOfView, (fov1 + fov2) / 2, 1e-5f);
  g_now += 1000;
  EXPECT_NEAR(engineAdvanceAnimation(&workspace, view.get()), 2.0f, testkit::kRoundingTolerance);
  expectAngles(kFlat, kFlat, "at frame 2");
  EXPECT_NEAR(view->view3d.camera.fieldOfView, fov2, 1e-5f);
  engineEndAnimationPlayback(&workspace);
  engineSetAnimationStepping(&workspace, 1);
  EXPECT_EQ(current(), 2);

  // The user folds the first fold to 2 radians at frame 2 and takes it into
  // the frame.
  {
    fold::UndoStepScope step(&workspace, fold::kUndoRecording);
    ASSERT_NE(step.step(), nullptr);
    fold::setFoldAngle(&workspace, design, folds[0], 2.0f, false);
    fold::refreshDesignPlacement(&workspace, design);
    step.end();
  }
  EXPECT_EQ(engineAnimationFrameModified(&workspace, view.get()), 1);
  EXPECT_EQ(engineUpdateAnimationFrame(&workspace, view.get()), 1);
  EXPECT_EQ(engineAnimationFrameModified(&workspace, view.get()), 0);
  EXPECT_EQ(engineGetAnimationFrameCount(&workspace, nullptr), 2) << "the frame is replaced, none added";
  const struct {
    int32_t frame;
    float first, others;
  } shown[] = {{1, kRight, kRight}, {2, 2.0f, kFlat}, {1, kRight, kRight}, {2, 2.0f, kFlat}};
  for (const auto& s : shown) {
    ASSERT_EQ(engineApplyAnimationFrame(&workspace, view.get(), s.frame), 1);
    expectAngles(s.first, s.others, s.frame == 1 ? "frame 1" : "frame 2 updated");
  }
}

}  // namespace carton_animation_test
}  // namespace
}  // namespace engine
