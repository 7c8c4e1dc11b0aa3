#pragma once
// The 3D renderer's one render state and its status codes.
//
// Everything the renderer keeps from one drawing call to the next lives in
// one record for the whole program: the OpenGL context and the windows and
// device contexts it was made on, the hidden window and off-screen buffers
// of bitmap rendering, the settings the context was made for, cached
// textures and pixel copies, growable scratch arrays, the state of bitmap
// drags and the flags that let the end of animation playback stop drawing
// safely. getRenderState gives its address to the renderer's entry points;
// below them every operation takes the record as a parameter, so a test
// works on a record of its own.
//
// The record is plain and zero at program start; nothing is made before
// the first draw. It owns every pointer in it: heap blocks (new[]) are freed
// and nulled, with their counts zeroed, in the same step; the item lists of
// the axis letters go with the item-list release; OpenGL names are deleted
// only with the render context current (makeRenderContextCurrent). At
// program exit the scratch arrays, the axis letters, the background pixels,
// the edge-identity table and the drag picture are freed; OpenGL handles and
// windows are left to the process's end.
//
// Threads: drawing runs under the front end's engine lock, on the interface
// thread or on the animation worker. The end of playback runs on the worker
// outside that lock while a draw may be in progress, and coordinates with it
// through `drawing` and `drawingSuspended` (beginSceneDraw, suspendDrawing):
// no draw starts while drawing is suspended, and suspendDrawing waits for a
// running draw to end without holding anything that draw needs. The flags
// that both threads write are atomic.
#include <atomic>
#include <cstdint>

#include "pal/gl/wgl.h"

namespace engine {
struct EngineContext;
struct ImageItem;
struct Item;
}  // namespace engine

namespace fold {
struct Face;
struct SceneDesign;
}  // namespace fold

namespace render {

struct DrawLine;
struct Texture;
struct FramebufferRecord;
struct PbufferRecord;

// What a renderer operation reports when it fails; diagnostic only.
using RenderStatus = std::int32_t;
inline constexpr RenderStatus kRenderSuccess = 0;
inline constexpr RenderStatus kRenderOutOfMemory = 1;
inline constexpr RenderStatus kRenderInvalidInput = 2;

// Drag modes of the render state.
inline constexpr std::int32_t kDragNone = 0;
inline constexpr std::int32_t kDragCloseUp = 1;     // a window with its own close-up camera is drawn
inline constexpr std::int32_t kDragRunning = 2;     // a bitmap drag is running
inline constexpr std::int32_t kDragFullRedraw = 3;  // a full redraw is due

// One face drawn in colour numbers while the edges picture is made: its
// edges' colour numbers start at firstColour.
struct EdgeIdEntry {
  fold::Face* face;
  fold::SceneDesign* design;
  std::int32_t firstColour;
};
static_assert(sizeof(EdgeIdEntry) == 24, "an edge-identity entry is 24 bytes");

struct RenderState {
  // --- the context group: kept while workspace, window and settings stay ---
  engine::EngineContext* contextWorkspace;  // whose display data the context holds
  std::int32_t pendingTextureLevel;         // applied at the next draw; 0 none
  std::int32_t textureFailed;               // a background texture could not be made
  std::uint32_t contextTransparency;        // the camera's transparency switch at set-up
  std::uint32_t contextTextured;            // set up for textured drawing
  std::uint32_t contextWireMode;            // the scene's wire-frame mode at set-up
  std::uint32_t contextSmoothEdges;         // the scene's smooth-edges switch at set-up
  pal::HGLRC glContext;                     // the one OpenGL context; null when none
  pal::HDC windowDC;                        // the device context glContext was made on
  pal::HWND contextWindow;                  // the view window; null for bitmap rendering
  pal::HWND invisibleWindow;                // the hidden window of bitmap rendering
  pal::HDC invisibleDC;
  std::int32_t invisibleWidth;  // the screen's size when it was made
  std::int32_t invisibleHeight;
  std::int32_t pixelFormat;    // of the last window context
  pal::HWND dragBitmapWindow;  // whose background picture was saved; null none
  // --- the draw-line list (render/state/draw_lines.h) ---
  DrawLine* drawLines;
  std::int32_t drawLineCapacity;
  std::int32_t drawLineCount;
  // --- scratch arrays of the mesh normals, grown in steps of 500 ---
  float* normalVertices;        // triples
  std::int32_t normalCapacity;  // of normalVertices, normalSums and normalImageCoords
  float* normalSums;            // triples
  float* normalImageCoords;     // pairs
  std::int32_t faceNormalCapacity;
  std::int32_t* cornerIndices;
  std::int32_t cornerCapacity;
  float* faceNormals;  // triples
  // --- caches ---
  engine::Item** axisItemLists;  // three item lists: the letters X, Y and Z
  Texture* selectTexture;
  std::int32_t dragMode;               // kDragNone .. kDragFullRedraw
  std::uint32_t dragStartTime;         // milliseconds
  engine::ImageItem* backgroundImage;  // whose pixels backgroundPixels holds
  std::uint8_t* backgroundPixels;
  Texture* backgroundTexture;
  engine::ImageItem* backgroundTextureImage;
  std::int32_t backgroundWidth;
  std::int32_t backgroundHeight;
  std::int32_t viewportWidth;  // of the last on-screen drawing
  std::int32_t viewportHeight;
  FramebufferRecord* framebuffer;
  // --- flags shared with the animation worker ---
  std::atomic<std::uint32_t> drawingSuspended;       // while set, no draw starts
  std::atomic<std::uint32_t> drawing;                // 1 while a draw runs
  std::atomic<std::int32_t> animationStarting;       // the next draw takes the start time
  std::atomic<std::uint32_t> animationDisplayLists;  // 1 while playback runs
  // --- the edges picture and the drag picture ---
  EdgeIdEntry* edgeIdTable;
  std::uint8_t* dragBitmap;  // 24-bit pixels
  std::int32_t dragBitmapWidth;
  std::int32_t dragBitmapHeight;
  PbufferRecord* pbuffer;
};

// The one render state of the program; never null.
RenderState* getRenderState();

// A failure of the operation at the place given; status 0 is ignored.
// Nothing is written: the failing operation goes on by its own failure
// path. The calling thread keeps its last report for the renderer's tests.
void reportRenderStatus(RenderStatus status, const char* file, const char* operation, int line);
struct RenderStatusReport {
  RenderStatus status = kRenderSuccess;
  const char* operation = "";
};
RenderStatusReport lastRenderStatusReport();
void clearRenderStatusReport();

// Frees the render state's own buffers (the draw-line list, the normal
// scratch arrays, the axis letters with their holder, the background
// pixels, with the image they were copied from forgotten, the
// edge-identity table and the drag picture), nulling each and zeroing its
// counts and sizes. What holds OpenGL names is left alone.
void releaseRenderStateBuffers(RenderState& state);
// Frees the saved drag picture and forgets its size; a second call does
// nothing.
void freeDragBitmap(RenderState& state);

// Makes the render context current before OpenGL names are deleted: nothing
// when a context is current on the calling thread or the state has none;
// otherwise on the device context of contextWindow, else on windowDC.
void makeRenderContextCurrent(RenderState& state);
// Whether OpenGL names can be deleted now: a context is current.
bool renderContextIsCurrent();

// --- the draw gate ---
// A draw starts only while drawing is not suspended: false then, and
// nothing changes; else `drawing` is 1 and true. The test and the setting
// are one step against suspendDrawing.
[[nodiscard]] bool beginSceneDraw(RenderState& state);
// Clears `animationStarting` and `drawing`.
void endSceneDraw(RenderState& state);
// Waits while a draw runs (testing every 10 ms), then sets
// `drawingSuspended`: no draw starts until resumeDrawing. Never called from
// inside a draw on the same thread.
void suspendDrawing(RenderState& state);
void resumeDrawing(RenderState& state);

// One draw: begun when it can start, ended when it goes, also when a fold
// fault unwinds it, so that a waiting suspendDrawing goes on.
class SceneDrawScope {
 public:
  explicit SceneDrawScope(RenderState& state) : state_(state), started_(beginSceneDraw(state)) {}
  ~SceneDrawScope() {
    if (started_) endSceneDraw(state_);
  }
  SceneDrawScope(const SceneDrawScope&) = delete;
  SceneDrawScope& operator=(const SceneDrawScope&) = delete;
  bool started() const { return started_; }

 private:
  RenderState& state_;
  bool started_;
};

// Suspends drawing for its lifetime.
class DrawingSuspension {
 public:
  explicit DrawingSuspension(RenderState& state) : state_(state) { suspendDrawing(state); }
  ~DrawingSuspension() { resumeDrawing(state_); }
  DrawingSuspension(const DrawingSuspension&) = delete;
  DrawingSuspension& operator=(const DrawingSuspension&) = delete;

 private:
  RenderState& state_;
};

}  // namespace render
