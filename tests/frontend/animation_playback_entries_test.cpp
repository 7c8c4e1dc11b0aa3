// The animation playback entries over a small scene: a design whose first
// fold each recorded frame turns, its frames' durations, fit flags and
// titles, the timed playback on a test clock, and recording the pending
// changes as a new frame.
#include "frontend/animation_playback_entries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/context/view.h"
#include "fold/history/animation_steps.h"
#include "fold/model/animation.h"
#include "fold/model/snapshot.h"
#include "frontend/scene_entries.h"
#include "frontend/scene_view_entries.h"
#include "testkit/expect_geometry.h"
#include "tests/fold/scene_fixture.h"

namespace {
namespace animation_playback_entries_test {

using fold::testing::SceneFixture;

uint64_t g_now = 0;
uint64_t testClock() {
  return g_now;
}

class AnimationPlaybackEntries : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    engine::setAnimationClock(&testClock);
    design = addDesign(2);
  }
  void TearDown() override { engine::setAnimationClock(nullptr); }

  // An animation of `frames` frames: frame k + 1 has the first fold at k
  // radians (frame 1 is the design as it stands).
  fold::Animation* animate(int frames) {
    scene().animations.resize(1);
    scene().animations[0].name = "ANIM";
    scene().animations[0].frameCount = frames;
    scene().currentAnimation = 0;
    fold::Animation* animation = fold::animationFrames(&scene().animations[0]);
    fold::StateSnapshot** tail = &animation->toPlay;
    for (int k = 1; k < frames; ++k) {
      fold::StateSnapshot* frame = fold::newSnapshot();
      frame->foldStates = fold::newFoldState();
      frame->foldStates->fold = foldAt(design, 1);
      frame->foldStates->design = design;
      frame->foldStates->angle = float(k);
      *tail = frame;
      tail = &frame->next;
    }
    animation->frameCount = frames - 1;
    return animation;
  }
  engine::SceneAnimation& animation() { return scene().animations[0]; }
  float angle() { return foldAt(design, 1)->angle; }
  int32_t current() {
    int32_t frame = -1;
    (void)engine::engineGetAnimationFrameCount(ws(), &frame);
    return frame;
  }

  fold::SceneDesign* design = nullptr;
  engine::EngineView view;
};

TEST_F(AnimationPlaybackEntries, FramesAreShownByNumber) {
  EXPECT_EQ(engine::engineApplyAnimationFrame(ws(), &view, 1), 0);  // no animation
  animate(3);
  EXPECT_EQ(engine::engineGetAnimationFrameCount(ws(), nullptr), 3);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(engine::engineApplyAnimationFrame(ws(), &view, 3), 1);
  EXPECT_EQ(angle(), 2.0f);
  EXPECT_EQ(current(), 3);
  EXPECT_EQ(engine::engineApplyAnimationFrame(ws(), &view, 2), 1);
  EXPECT_EQ(angle(), 1.0f);
  for (int32_t outside : {0, 4, -1}) EXPECT_EQ(engine::engineApplyAnimationFrame(ws(), &view, outside), 0);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(engine::engineApplyAnimationFrame(ws(), &view, 1), 1);
  EXPECT_EQ(angle(), fold::kFlatFoldAngle);
}

TEST_F(AnimationPlaybackEntries, DurationsKeepTheirFloorAndIgnoreTinyChanges) {
  EXPECT_EQ(engine::engineGetFrameDuration(ws()), 0.0f);  // no animation
  animate(2);
  animation().speed = 1.5f;
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(ws()), 1.5f);  // the default for a frame without its own
  struct Case {
    float set, expected;
  } cases[] = {{3.0f, 3.0f},  {3.005f, 3.0f}, {3.0052f, 3.0052f},
               {0.0f, 0.02f}, {-4.0f, 0.02f}, {60.0f, 60.0f}};
  for (const Case& c : cases) {
    engine::engineSetFrameDuration(ws(), c.set);
    EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(ws()), c.expected) << c.set;
  }
  // Each frame has its own; the second still has the default.
  ASSERT_EQ(engine::engineApplyAnimationFrame(ws(), &view, 2), 1);
  EXPECT_FLOAT_EQ(engine::engineGetFrameDuration(ws()), 1.5f);
  EXPECT_FLOAT_EQ(engine::engineGetPlayingStepDuration(ws()), 1.5f);
}

TEST_F(AnimationPlaybackEntries, PlaybackFollowsTheClockToTheLastFrame) {
  animate(3);
  animation().steps = {0.0f, 0.5f, 1.0f};  // each frame's time to reach it from the one before
  ASSERT_EQ(engine::engineApplyAnimationFrame(ws(), &view, 3), 1);
  g_now = 10000;
  // From the last frame the playing starts at frame 1.
  EXPECT_EQ(engine::engineStartAnimationPlayback(ws(), &view, 3, 3), 3);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(angle(), fold::kFlatFoldAngle);
  struct Tick {
    uint32_t at;
    float position;
    float angle;
  } ticks[] = {
      // No time yet counts as one millisecond: 0.002 of the way from pi to 1.
      {10000, 1.002f, 0.998f * fold::kFlatFoldAngle + 0.002f},
      {10250, 1.5f, 0.5f * fold::kFlatFoldAngle + 0.5f},  // halfway from pi to 1
      {10500, 2.0f, 1.0f},
      {11250, 2.75f, 1.75f},  // three quarters of the way from 1 to 2
      {11600, 3.0f, 2.0f},
      {20000, 3.0f, 2.0f},
  };
  for (const Tick& t : ticks) {
    g_now = t.at;
    EXPECT_NEAR(engine::engineAdvanceAnimation(ws(), &view), t.position, testkit::kRoundingTolerance) << t.at;
    EXPECT_NEAR(angle(), t.angle, testkit::kRoundingTolerance) << t.at;
  }
  EXPECT_EQ(scene().animationWorkingState, nullptr) << "no start pose is kept at the last frame";
  engine::engineSetAnimationStepping(ws(), 1);
  EXPECT_EQ(scene().playbackSwitch, 0);
  EXPECT_EQ(scene().playbackCounters[0], 0);
  EXPECT_EQ(scene().playbackCounters[1], 0);
}

// Restarting the clock drops the time since the step in progress began and
// keeps the steps completed; outside a playback it changes nothing.
TEST_F(AnimationPlaybackEntries, ARestartedClockDropsOnlyTheTimeOfTheStepInProgress) {
  animate(3);
  animation().steps = {0.0f, 0.5f, 1.0f};
  g_now = 9000;
  engine::engineRestartAnimationClock(ws());
  EXPECT_EQ(scene().playbackCounters[0], 0) << "no playback prepared";
  g_now = 10000;
  ASSERT_EQ(engine::engineStartAnimationPlayback(ws(), &view, 1, 3), 3);
  struct Tick {
    uint32_t at;
    bool restart;  // the clock restarted before the advance
    float position;
  } ticks[] = {
      {10250, false, 1.5f},
      {10400, true, 1.002f},  // 150 ms gone: the step begins again (no time counts as 1 ms)
      {10650, false, 1.5f},   // 250 ms since the restart
      {10900, false, 2.0f},   // frame 2 reached: 500 ms done
      {11000, false, 2.1f},
      {11500, true, 2.0f},  // 600 ms into frame 3's second: back to its start
      {12000, false, 2.5f},
  };
  for (const Tick& t : ticks) {
    g_now = t.at;
    if (t.restart) engine::engineRestartAnimationClock(ws());
    EXPECT_NEAR(engine::engineAdvanceAnimation(ws(), &view), t.position, testkit::kRoundingTolerance) << t.at;
  }
  engine::engineEndAnimationPlayback(ws());
  engine::engineSetAnimationStepping(ws(), 1);
  g_now = 13000;
  engine::engineRestartAnimationClock(ws());
  EXPECT_EQ(scene().playbackCounters[0], 0) << "the playback has ended";
}

// Played back from frame 3 to frame 1 the positions fall: leaving frame 3
// takes frame 3's duration (1 s), leaving frame 2 frame 2's (0.5 s); the
// fold goes back through the same angles.
TEST_F(AnimationPlaybackEntries, PlaybackRunsBackToAnEarlierFrame) {
  animate(3);
  animation().steps = {0.0f, 0.5f, 1.0f};
  ASSERT_EQ(engine::engineApplyAnimationFrame(ws(), &view, 3), 1);
  g_now = 5000;
  EXPECT_EQ(engine::engineStartAnimationPlayback(ws(), &view, 3, 1), 3);
  EXPECT_EQ(current(), 3);
  struct Tick {
    uint32_t at;
    float position;
    float angle;
  } ticks[] = {
      {5500, 2.5f, 1.5f},   // halfway from 2 to 1
      {6000, 2.0f, 1.0f},   // frame 2 applied
      {6250, 1.5f, 0.5f * fold::kFlatFoldAngle + 0.5f},
      {6600, 1.0f, fold::kFlatFoldAngle},
      {9000, 1.0f, fold::kFlatFoldAngle},
  };
  for (const Tick& t : ticks) {
    g_now = t.at;
    EXPECT_NEAR(engine::engineAdvanceAnimation(ws(), &view), t.position, testkit::kRoundingTolerance) << t.at;
    EXPECT_NEAR(angle(), t.angle, testkit::kRoundingTolerance) << t.at;
  }
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(scene().animationWorkingState, nullptr);
  EXPECT_EQ(scene().matedGroupCache, nullptr) << "the cache goes on arrival";
}

TEST_F(AnimationPlaybackEntries, FitFlagsAndTitlesBelongToTheirFrames) {
  animate(2);
  EXPECT_EQ(engine::engineGetFrameFitFlag(ws(), 1), 0);  // no table yet
  view.view3d.camera.distance = 123.0f;
  engine::engineSetFrameFitFlag(ws(), &view, 2, 1);
  EXPECT_EQ(engine::engineGetFrameFitFlag(ws(), 2), 1);
  EXPECT_EQ(engine::engineGetFrameFitFlag(ws(), 1), 0);
  ASSERT_EQ(animation().frameFits.size(), 2u);
  view.view3d.camera.distance = 7.0f;
  engine::engineSetFrameFitFlag(ws(), &view, 2, 0);
  EXPECT_EQ(engine::engineGetFrameFitFlag(ws(), 2), 0);
  EXPECT_EQ(view.view3d.camera.distance, 123.0f);    // the camera from before the fit
  engine::engineSetFrameFitFlag(ws(), &view, 5, 1);  // no such frame
  EXPECT_EQ(engine::engineGetFrameFitFlag(ws(), 5), 0);

  engine::engineSetFrameTitle(ws(), 2, "Zárás");
  engine::engineSetFrameTitle(ws(), 3, "none");
  EXPECT_EQ(engine::engineGetFrameTitle(ws(), 2), "Zárás");
  EXPECT_EQ(engine::engineGetFrameTitle(ws(), 1), "");
  EXPECT_EQ(engine::engineGetFrameTitle(ws(), 3), "");
}

// A fitted frame keys its step camera; every key frame is then fitted again
// (here the scene has no outline to fit, so the view's field of view stays),
// the frames between keys take theirs by time, and playing runs the camera's
// field of view from one frame's to the next.
TEST_F(AnimationPlaybackEntries, FittedFramesKeyTheCamerasThePlayingFollows) {
  fold::Animation* frames = animate(3);
  animation().steps = {0.0f, 1.0f, 3.0f};  // frames reached after 1 and 3 more seconds
  view.view3d.camera.distance = 100.0f;
  view.view3d.zoomFlag = 1;
  engine::engineSetFrameFitFlag(ws(), &view, 1, 1);
  ASSERT_EQ(frames->cameraCount, 3);
  EXPECT_EQ(frames->cameraMode, fold::kCameraModeAnimated);
  EXPECT_EQ(frames->zoomState, fold::kZoomPrepared);
  EXPECT_EQ(view.view3d.zoomFlag, 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frames->cameras[i].fieldOfView, view.view3d.camera.fieldOfView) << i;
  EXPECT_EQ(scene().undoSteps, nullptr) << "the frames shown to fit them leave no undo step";
  EXPECT_EQ(current(), 1);

  // Keys at frames 1 and 3 with 0.2 and 0.8: frame 2, a quarter of the way
  // by time (frames start at 0, 1 and 4 seconds), gets 0.35.
  frames->cameras[0].fieldOfView = 0.2f;
  frames->cameras[2] = {1, 0.8f};
  const float starts[] = {0.0f, 1.0f, 4.0f};
  ASSERT_TRUE(fold::fillStepCameras(frames, starts, 3));
  EXPECT_NEAR(frames->cameras[1].fieldOfView, 0.35f, 1e-6);

  g_now = 1000;
  ASSERT_EQ(engine::engineStartAnimationPlayback(ws(), &view, 3, 3), 3);
  const float start = angle();
  g_now = 1500;  // half of the way to frame 2
  EXPECT_NEAR(engine::engineAdvanceAnimation(ws(), &view), 1.5f, testkit::kRoundingTolerance);
  EXPECT_NEAR(view.view3d.camera.fieldOfView, 0.275f, 1e-6);
  EXPECT_NEAR(angle(), (start + 1.0f) / 2, testkit::kRoundingTolerance) << "the fold turns half way too";
  g_now = 4000;  // two thirds of the way to frame 3
  EXPECT_NEAR(engine::engineAdvanceAnimation(ws(), &view), 2.0f + 2.0f / 3.0f, testkit::kRoundingTolerance);
  EXPECT_NEAR(view.view3d.camera.fieldOfView, 0.35f / 3.0f + 2.0f * 0.8f / 3.0f, 1e-6);
  engine::engineSetAnimationStepping(ws(), 1);

  // Unkeying every frame ends the animated mode.
  engine::engineSetFrameFitFlag(ws(), &view, 1, 0);
  engine::engineSetFrameFitFlag(ws(), &view, 3, 0);
  EXPECT_EQ(frames->cameraMode, fold::kCameraModeFixed);
  EXPECT_EQ(frames->zoomState, fold::kZoomNothing);
}

// A frame stored with no time is reached at once: the playing goes straight
// on towards the frame after it, with no step of its own and nothing
// divided by its zero duration. A clock far beyond its start counts 1 ms.
TEST_F(AnimationPlaybackEntries, AFrameOfNoTimeIsReachedAtOnce) {
  animate(3);
  animation().steps = {0.5f, 0.0f, 1.0f};
  g_now = uint64_t{1} << 40;  // a 64-bit clock reading
  ASSERT_EQ(engine::engineStartAnimationPlayback(ws(), &view, 1, 3), 3);
  struct Tick {
    uint64_t after;  // ms since the start
    float position;
    float angle;
  } ticks[] = {
      {0, 2.001f, 1.001f},        // frame 2 reached in no time; 1 ms of the second to frame 3
      {500, 2.5f, 1.5f},          // halfway from 1 to 2
      {4000001, 2.001f, 1.001f},  // beyond 4,000,000 ms: 1 ms
      {1000, 3.0f, 2.0f},
  };
  for (const Tick& t : ticks) {
    g_now = (uint64_t{1} << 40) + t.after;
    const float position = engine::engineAdvanceAnimation(ws(), &view);
    EXPECT_TRUE(std::isfinite(position));
    EXPECT_NEAR(position, t.position, testkit::kRoundingTolerance) << t.after;
    EXPECT_NEAR(angle(), t.angle, testkit::kRoundingTolerance) << t.after;
  }
}

// The camera of a frame: a fitted frame gives its fitted camera, a frame
// of an animated field of view its step camera's field of view once worked
// out; showing a frame takes the camera first (the last frame wrapping to
// frame 1), setting one fits the camera unless the frame has its own.
TEST_F(AnimationPlaybackEntries, FramesGiveTheViewTheirCameras) {
  EXPECT_FALSE(engine::engineSetCameraForFrame(ws(), &view, 1));  // no animation
  EXPECT_EQ(engine::engineShowAnimationFrame(ws(), &view, 1, 3), 0);
  EXPECT_EQ(engine::engineSetAnimationFrame(ws(), &view, 1), 0);
  fold::Animation* frames = animate(3);
  animation().frameFits.resize(3);
  animation().frameFits[1].on = 1;
  animation().frameFits[1].fitted.distance = 123.0f;
  animation().frameFits[1].fitted.fieldOfView = 0.7f;
  view.view3d.camera.distance = 50.0f;
  view.view3d.camera.fieldOfView = 0.5f;
  EXPECT_FALSE(engine::engineSetCameraForFrame(ws(), &view, 1)) << "a frame that keeps no camera";
  EXPECT_FALSE(engine::engineSetCameraForFrame(ws(), nullptr, 2));
  EXPECT_FALSE(engine::engineSetCameraForFrame(ws(), &view, 4));
  EXPECT_EQ(view.view3d.camera.distance, 50.0f);
  EXPECT_TRUE(engine::engineSetCameraForFrame(ws(), &view, 2));
  EXPECT_EQ(view.view3d.camera.distance, 123.0f);
  EXPECT_EQ(view.view3d.camera.fieldOfView, 0.7f);

  ASSERT_TRUE(fold::makeStepCameras(frames, 3));
  frames->cameraMode = fold::kCameraModeAnimated;
  fold::stepCamera(frames, 3)->fieldOfView = 0.9f;
  EXPECT_FALSE(engine::engineSetCameraForFrame(ws(), &view, 1)) << "a field of view not worked out";
  EXPECT_TRUE(engine::engineSetCameraForFrame(ws(), &view, 3));
  EXPECT_EQ(view.view3d.camera.fieldOfView, 0.9f);

  // Showing frame 3 of 3 wraps to frame 1.
  ASSERT_EQ(engine::engineApplyAnimationFrame(ws(), &view, 2), 1);
  EXPECT_EQ(engine::engineShowAnimationFrame(ws(), &view, 3, 3), 3);
  EXPECT_EQ(current(), 1);
  EXPECT_EQ(angle(), fold::kFlatFoldAngle);
  view.view3d.camera.distance = 50.0f;
  EXPECT_EQ(engine::engineShowAnimationFrame(ws(), &view, 2, 3), 3);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(angle(), 1.0f);
  EXPECT_EQ(view.view3d.camera.distance, 123.0f);
  view.view3d.camera.distance = 50.0f;
  EXPECT_EQ(engine::engineSetAnimationFrame(ws(), &view, 2), 1);
  EXPECT_EQ(view.view3d.camera.distance, 123.0f) << "a fitted frame keeps its own camera";
  EXPECT_EQ(engine::engineSetAnimationFrame(ws(), &view, 3), 1);
  EXPECT_EQ(current(), 3);
  EXPECT_EQ(angle(), 2.0f);
  EXPECT_EQ(engine::engineSetAnimationFrame(ws(), &view, 4), 0);
  EXPECT_EQ(current(), 3);
}

TEST_F(AnimationPlaybackEntries, PendingChangesBecomeTheNextFrame) {
  animate(2);
  animation().steps = {0.5f, 2.0f};
  EXPECT_EQ(engine::engineAnimationFrameModified(ws(), &view), 0);
  EXPECT_EQ(engine::engineInsertAnimationFrame(ws(), &view), 0);  // nothing to record
  // The user folds to 3 on frame 1; the pending frame keeps what was there.
  foldAt(design, 1)->angle = 3.0f;
  fold::StateSnapshot* pending = fold::newSnapshot();
  pending->foldStates = fold::newFoldState();
  pending->foldStates->fold = foldAt(design, 1);
  pending->foldStates->design = design;
  pending->foldStates->angle = fold::kFlatFoldAngle;
  scene().pendingFrame = pending;
  EXPECT_EQ(engine::engineAnimationFrameModified(ws(), &view), 1);
  EXPECT_EQ(engine::engineInsertAnimationFrame(ws(), &view), 1);
  EXPECT_EQ(scene().pendingFrame, nullptr);
  EXPECT_EQ(engine::engineGetAnimationFrameCount(ws(), nullptr), 3);
  EXPECT_EQ(current(), 2);
  EXPECT_EQ(angle(), 3.0f);
  ASSERT_EQ(animation().steps.size(), 3u);
  EXPECT_FLOAT_EQ(animation().steps[0], 0.5f);
  EXPECT_FLOAT_EQ(animation().steps[2], 2.0f);  // the old second frame moved on
  const float expected[] = {fold::kFlatFoldAngle, 3.0f, 1.0f, 3.0f};
  const int32_t frames[] = {1, 2, 3, 2};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(engine::engineApplyAnimationFrame(ws(), &view, frames[i]), 1);
    EXPECT_EQ(angle(), expected[i]) << frames[i];
  }
  EXPECT_EQ(engine::engineUpdateAnimationFrame(ws(), &view), 0);  // nothing pending
}

}  // namespace animation_playback_entries_test
}  // namespace
