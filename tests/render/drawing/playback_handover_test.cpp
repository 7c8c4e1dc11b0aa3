// The render state handed to the animation worker and taken back: the
// bound workspace is let go both times, and the end waits for a frame still
// being drawn.
#include "render/drawing/playback_handover.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/context/scene3d.h"
#include "engine/context/workspace.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_designs.h"
#include "render/state/render_state.h"

namespace render {
namespace {
namespace playback_handover_test {

// The state comes from getRenderState(), the same object the playback calls return, so what one
// test leaves in it is still there for the next. TearDown therefore puts back the fields the tests
// set.
class PlaybackHandover : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::constructWorkspace(&ws);
    fold::newScene3D(&ws.scene3d);
  }
  void TearDown() override {
    // Cleared before ws is released, so the shared state never points at a workspace that is gone.
    state.contextWorkspace = nullptr;
    // The first test begins playback without ending it, so its count of 1 would carry over.
    state.animationDisplayLists.store(0);
    engine::freeScene3D(&ws.scene3d);
    engine::releaseWorkspace(&ws);
  }
  RenderState& state = *getRenderState();
  engine::EngineContext ws{engine::engineServices()};
};

TEST_F(PlaybackHandover, StartingLetsTheBoundWorkspaceGo) {
  state.contextWorkspace = &ws;
  EXPECT_EQ(beginAnimationPlayback(), &state);
  EXPECT_EQ(state.contextWorkspace, nullptr);
  EXPECT_EQ(state.animationDisplayLists.load(), 1u);
}

TEST_F(PlaybackHandover, StoppingWhileNothingIsDrawnReleasesAtOnce) {
  (void)beginAnimationPlayback();
  state.contextWorkspace = &ws;  // the worker's draws bound it again
  EXPECT_EQ(endAnimationPlayback(&ws), &state);
  EXPECT_EQ(state.contextWorkspace, nullptr);
  EXPECT_EQ(state.animationDisplayLists.load(), 0u);
  EXPECT_EQ(state.drawingSuspended.load(), 0u) << "drawing goes on afterwards";
  EXPECT_EQ(state.drawing.load(), 0u);
}

TEST_F(PlaybackHandover, StoppingWaitsForTheFrameBeingDrawn) {
  (void)beginAnimationPlayback();
  state.contextWorkspace = &ws;
  std::atomic<int> phase{0};
  std::thread worker([&] {
    SceneDrawScope draw(state);
    ASSERT_TRUE(draw.started());
    // Stored only once the draw scope is open, so the main thread calls the end while a draw is
    // surely running.
    phase.store(1);
    // Gives the end call time to arrive during the draw; an end that did not wait would clear
    // contextWorkspace before the next check.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(state.contextWorkspace, &ws) << "nothing is released under a running draw";
    // Set while the scope is still open: an end that waited for the scope to close must see 2.
    phase.store(2);
  });
  while (phase.load() == 0) std::this_thread::yield();
  (void)endAnimationPlayback(&ws);
  // Read before the join, so the 2 is owed to the wait inside endAnimationPlayback and not to the
  // join.
  EXPECT_EQ(phase.load(), 2) << "the end came only after the draw";
  EXPECT_EQ(state.contextWorkspace, nullptr);
  worker.join();
  EXPECT_EQ(state.drawingSuspended.load(), 0u);
}

}  // namespace playback_handover_test
}  // namespace
}  // namespace render
