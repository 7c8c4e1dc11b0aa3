#pragma once
// The scene drawing driver: draws the 3D scene of a workspace on screen into
// a 3D view window or off screen into a picture of any size, which it
// returns as a 24-bit image.
//
// draw3dScene prepares what depends on the view (the camera to draw with,
// the shadow kind) and hands over to draw3dScene1, which owns the OpenGL
// context of the render state: it decides whether the context can be kept,
// makes it and makes it current, builds what the designs are drawn from,
// builds and sorts the draw entries, chooses the depth range and runs the
// passes, once on screen or once a tile off screen, reading each tile into
// the picture. A picture draw makes a hidden device context for the call
// and destroys it before it returns.
//
// What later passes add (the extras over the designs, the edges picture,
// the floor shadow, bitmap drags, the view's settings) is reached through
// ScenePasses, whose defaults do nothing.
//
// Ownership: the returned image is the caller's. The render state keeps the
// context and its settings between calls; the hidden device context, the
// off-screen buffers and the draw entries live for one call.
#include <cstdint>

#include "pal/gl/wgl.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
struct ImageItem;
}  // namespace engine

namespace fold {
struct Scene3D;
}

namespace render {

struct DrawEntry;
struct RenderState;

// Render types.
inline constexpr int kRenderOnScreen = 1;
inline constexpr int kRenderBitmap = 2;
inline constexpr int kRenderBitmapStrongShadow = 6;

// Shadow kinds.
inline constexpr int kShadowNone = 0;
inline constexpr int kShadowNormal = 1;
inline constexpr int kShadowStrong = 2;

// The draw state of a 3D view window.
struct WndData {
  pal::HWND window = nullptr;
  pal::HDC dc = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t qdrawedges = 0;
  engine::Camera* closeUpCamera = nullptr;  // a close-up window's own camera; null otherwise
  // A close-up window: the window point of its top-left corner in the view,
  // its zoom, the request to copy the view camera afresh, and the zoom and
  // size the close-up camera was last made for.
  std::int32_t closeUpX = 0;
  std::int32_t closeUpY = 0;
  float closeUpZoom = 1.0f;
  bool closeUpReset = false;
  float closeUpLastZoom = 0.0f;
  std::int32_t closeUpLastWidth = 0;
  std::int32_t closeUpLastHeight = 0;
};

// The passes built by other parts of the renderer; each default does
// nothing (no extras, no edges picture, no shadow, no bitmap drag).
class ScenePasses {
 public:
  virtual ~ScenePasses() = default;
  // The extras over the designs (axes, dimensions, tools, highlights).
  virtual void drawExtras(RenderState& /*state*/, engine::EngineContext* /*workspace*/, fold::Scene3D& /*scene*/,
                          int /*wireMode*/, bool /*withEdges*/, bool /*shadowable*/, bool /*dragRedraw*/,
                          bool /*closeUp*/) {}
  // Makes the edges picture of the scene for the camera.
  virtual void makeEdgesBitmap(RenderState& /*state*/, engine::EngineContext* /*workspace*/,
                               const engine::Camera& /*camera*/) {}
  // Makes the scene's floor shadow image; false when there is none.
  virtual bool makeSceneShadow(engine::EngineContext* /*workspace*/) { return false; }
  // Draws the dragged picture of a running bitmap drag; false when none runs.
  virtual bool drawDragPicture(RenderState& /*state*/, engine::EngineContext* /*workspace*/, WndData* /*window*/) {
    return false;
  }
};

// The passes that do nothing.
ScenePasses& defaultScenePasses();

// Draws the scene (see above). renderType kRenderOnScreen draws into the
// window (window and its device context given) and swaps its buffers;
// kRenderBitmap and kRenderBitmapStrongShadow draw a width x height picture
// off screen and return it (null when it cannot be drawn, or the scene has
// no 3D part, or drawing is suspended). The view is never null.
engine::ImageItem* draw3dScene(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                               WndData* window, int renderType, pal::HDC dc, std::int32_t width,
                               std::int32_t height, bool withEdges, ScenePasses& passes = defaultScenePasses());

// The part that owns the context; camera is the one to draw with for a
// picture or a close-up (else null: the view's). retry is 1 on the second
// attempt of a picture, which then uses no framebuffer object.
engine::ImageItem* draw3dScene1(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                                engine::Camera* camera, WndData* window, int renderType, pal::HDC dc,
                                std::int32_t width, std::int32_t height, bool withEdges, int shadowKind,
                                int retry, ScenePasses& passes);

// The picture entry the front end installs for the engine's picture
// commands (engine/context/scene_pictures.h): a picture of kind 2 or 6 drawn
// with the view's camera on the program's render state.
engine::ImageItem* renderScenePictureEntry(engine::EngineContext* workspace, engine::EngineView* view,
                                           std::int32_t width, std::int32_t height, std::int32_t kind);

// The depth range of a draw (double precision): near from the camera
// distance and the nearest part, never below 0.01 x far; far from the
// farthest part, at least 1.6 x the camera distance.
struct DepthRange {
  double nearPlane = 0.0;
  double farPlane = 0.0;
};
DepthRange sceneDepthRange(double cameraDistance, double nearestApproach, double farthest);

// The number of draw entries of the scene's designs: one for a design drawn
// whole (a solid model, or a carton from its buffers), one a face for every
// other design.
std::int32_t countDrawEntries(const fold::Scene3D& scene);

}  // namespace render
