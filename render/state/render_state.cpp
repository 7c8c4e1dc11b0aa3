/*
 * Holds the one render state of the program, frees its buffers, keeps the last error report and
 * decides when a scene may be drawn. Drawing and suspending exclude each other through two flags:
 * a draw starts only while drawing is not suspended, and suspending waits until no draw is
 * running. Each successful beginSceneDraw therefore needs its endSceneDraw, or suspendDrawing
 * waits forever.
 */
#include "render/state/render_state.h"

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/geometry/item_list.h"
#include "pal/gl/gl_contexts.h"
#include "render/state/draw_lines.h"

namespace render {

namespace {

RenderState gRenderState;

// Frees the render state's buffers when the program ends.
struct ExitRelease {
  ~ExitRelease() { releaseRenderStateBuffers(gRenderState); }
};
// Defined after gRenderState, so it is destroyed first and the state still exists when its buffers
// are freed.
ExitRelease gExitRelease;

// The test of `drawingSuspended` with the setting of `drawing`, and the
// test of `drawing` with the setting of `drawingSuspended`, each as one
// step; held only for those steps, never across a draw.
std::mutex gDrawGate;

// One report per thread, so an error has to be asked for on the thread that met it.
thread_local RenderStatusReport gLastReport;

// Setting the pointer to null makes a second release harmless.
template <class T>
void freeArray(T*& block) {
  delete[] block;
  block = nullptr;
}

void freeAxisLetters(RenderState& state) {
  if (!state.axisItemLists) return;
  for (int i = 0; i < 3; ++i) engine::freeItemList(&state.axisItemLists[i]);
  freeArray(state.axisItemLists);
}

}  // namespace

RenderState* getRenderState() {
  return &gRenderState;
}

void reportRenderStatus(RenderStatus status, const char* /*file*/, const char* operation, int /*line*/) {
  // Success does not wipe an earlier report; clear it first to learn whether one particular
  // operation failed.
  if (status == kRenderSuccess) return;
  gLastReport = RenderStatusReport{status, operation ? operation : ""};
}

RenderStatusReport lastRenderStatusReport() {
  return gLastReport;
}

void clearRenderStatusReport() {
  gLastReport = RenderStatusReport{};
}

void releaseRenderStateBuffers(RenderState& state) {
  freeArray(state.drawLines);
  // Must drop to 0 with the array, since addDrawLine1 trusts the capacity and would write through
  // the null pointer.
  state.drawLineCapacity = 0;
  state.drawLineCount = 0;
  freeArray(state.normalVertices);
  freeArray(state.normalSums);
  freeArray(state.normalImageCoords);
  state.normalCapacity = 0;
  freeArray(state.cornerIndices);
  state.cornerCapacity = 0;
  freeArray(state.faceNormals);
  state.faceNormalCapacity = 0;
  freeAxisLetters(state);
  freeArray(state.backgroundPixels);
  state.backgroundImage = nullptr;  // the image stays its owner's
  state.backgroundWidth = 0;
  state.backgroundHeight = 0;
  freeArray(state.edgeIdTable);
  freeDragBitmap(state);
}

void freeDragBitmap(RenderState& state) {
  freeArray(state.dragBitmap);
  state.dragBitmapWidth = 0;
  state.dragBitmapHeight = 0;
}

bool renderContextIsCurrent() {
  return pal::wglGetCurrentContext() != nullptr;
}

void makeRenderContextCurrent(RenderState& state) {
  // Any context already current on this thread is kept, even if it is not the state's own.
  if (renderContextIsCurrent() || !state.glContext) return;
  if (state.contextWindow) {
    pal::HDC dc = pal::getGLWindowDC(state.contextWindow);
    if (dc) {
      (void)pal::setContext(dc, state.glContext);
      (void)pal::releaseGLWindowDC(state.contextWindow, dc);
    }
    return;
  }
  if (state.windowDC) (void)pal::setContext(state.windowDC, state.glContext);
}

bool beginSceneDraw(RenderState& state) {
  // Without the gate, suspendDrawing could see no draw running between the test and the store
  // below, and both sides would go ahead.
  std::lock_guard<std::mutex> gate(gDrawGate);
  if (state.drawingSuspended.load() != 0) return false;
  state.drawing.store(1);
  return true;
}

void endSceneDraw(RenderState& state) {
  // Cleared before drawing, so a thread that sees the draw ended also sees this flag at 0.
  state.animationStarting.store(0);
  state.drawing.store(0);
}

// Must not be called between beginSceneDraw and endSceneDraw on the same thread, as it would wait
// for itself.
void suspendDrawing(RenderState& state) {
  for (;;) {
    {
      std::lock_guard<std::mutex> gate(gDrawGate);
      if (state.drawing.load() == 0) {
        state.drawingSuspended.store(1);
        return;
      }
    }
    // Sleeps with the gate released, so other threads can pass through it meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Suspensions are not counted: one resume ends them however many calls were made.
void resumeDrawing(RenderState& state) {
  state.drawingSuspended.store(0);
}

}  // namespace render
