// The render state: zero before the first draw, its own buffers released
// to null and zero, and the draw gate that keeps draws and the end of
// playback apart, also when the two run on different threads.
#include "render/state/render_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/base/item.h"
#include "render/state/draw_lines.h"

namespace render {
namespace {
namespace render_state_test {

// Whether every byte of the record is 0 (its atomics are plain words).
bool allZero(const RenderState& state) {
  unsigned char bytes[sizeof(RenderState)];
  std::memcpy(bytes, static_cast<const void*>(&state), sizeof bytes);
  for (unsigned char b : bytes)
    if (b != 0) return false;
  return true;
}

// Other tests of this program draw, so the state is looked at in a process
// of its own that has drawn nothing.
TEST(RenderState, TheProgramsOneStateIsZeroBeforeAnyDrawAndReleasingItChangesNothing) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RenderState* state = getRenderState();
        bool ok = state != nullptr && getRenderState() == state && allZero(*state);
        if (state != nullptr) releaseRenderStateBuffers(*state);
        ok = ok && allZero(*state);
        std::_Exit(ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(RenderState, ReleasingTheBuffersNullsThemAndZeroesTheirCounts) {
  static RenderState state;  // zero-initialised, padding included
  const float p[3] = {0, 0, 0};
  addDrawLine1(state, p, p, p, 1, 1, 0, 1);
  state.normalVertices = new float[1500];
  state.normalSums = new float[1500];
  state.normalCapacity = 500;
  state.cornerIndices = new std::int32_t[500];
  state.cornerCapacity = 500;
  state.faceNormals = new float[1500];
  state.faceNormalCapacity = 500;
  state.axisItemLists = new engine::Item* [3] {};
  engine::newItem(&state.axisItemLists[1], static_cast<std::int32_t>(engine::ItemKind::Line));
  state.backgroundPixels = new std::uint8_t[12];
  state.backgroundImage = reinterpret_cast<engine::ImageItem*>(&state);  // never followed
  state.backgroundWidth = 2;
  state.backgroundHeight = 2;
  state.edgeIdTable = new EdgeIdEntry[2];
  state.dragBitmap = new std::uint8_t[12];
  state.dragBitmapWidth = 2;
  state.dragBitmapHeight = 2;
  releaseRenderStateBuffers(state);
  EXPECT_TRUE(allZero(state));
}

TEST(RenderState, ADrawWhileSuspendedDoesNotStartAndChangesNoField) {
  RenderState state{};
  state.drawingSuspended = 1;
  state.animationStarting = 1;
  {
    SceneDrawScope draw(state);
    EXPECT_FALSE(draw.started());
  }
  EXPECT_EQ(state.drawing.load(), 0u);
  EXPECT_EQ(state.animationStarting.load(), 1);

  resumeDrawing(state);
  {
    SceneDrawScope draw(state);
    EXPECT_TRUE(draw.started());
    EXPECT_EQ(state.drawing.load(), 1u);
  }
  // The end of a draw clears drawing and the pending animation start.
  EXPECT_EQ(state.drawing.load(), 0u);
  EXPECT_EQ(state.animationStarting.load(), 0);
}

TEST(RenderState, ADrawUnwoundByAnExceptionLetsTheSuspensionGoOn) {
  RenderState state{};
  try {
    SceneDrawScope draw(state);
    throw 1;
  } catch (int) {
  }
  DrawingSuspension suspended(state);  // would wait for ever on a draw left running
  EXPECT_EQ(state.drawingSuspended.load(), 1u);
}

// One thread draws as fast as it can while another suspends drawing again
// and again, as the end of playback does, and checks inside each suspension
// that no draw is running; each draw checks that no suspension is under way.
TEST(RenderState, DrawsNeverRunWhileAnotherThreadHasDrawingSuspended) {
  RenderState state{};
  std::atomic<int> drawsRunning{0};
  std::atomic<bool> suspensionRunning{false};
  std::atomic<int> overlaps{0};
  std::atomic<bool> stop{false};
  std::atomic<int> draws{0};

  std::thread drawer([&] {
    while (!stop.load()) {
      SceneDrawScope draw(state);
      if (!draw.started()) continue;
      drawsRunning.fetch_add(1);
      if (suspensionRunning.load()) overlaps.fetch_add(1);
      std::this_thread::yield();
      if (suspensionRunning.load()) overlaps.fetch_add(1);
      drawsRunning.fetch_sub(1);
      draws.fetch_add(1);
    }
  });
  constexpr int kSuspensions = 60;
  for (int i = 0; i < kSuspensions; ++i) {
    DrawingSuspension suspended(state);
    suspensionRunning.store(true);
    if (drawsRunning.load() != 0) overlaps.fetch_add(1);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (drawsRunning.load() != 0) overlaps.fetch_add(1);
    suspensionRunning.store(false);
  }
  // On a loaded machine the drawer may not have been scheduled between the
  // suspensions: let it draw once with nothing suspended before it stops.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (draws.load() == 0 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  stop.store(true);
  drawer.join();

  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_GT(draws.load(), 0);
  EXPECT_EQ(state.drawing.load(), 0u);
  EXPECT_EQ(state.drawingSuspended.load(), 0u);
}

}  // namespace render_state_test
}  // namespace
}  // namespace render
