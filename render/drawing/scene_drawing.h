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
// the picture. A picture draw on no device context of the caller's draws
// on a hidden device context that it keeps with the context it made there,
// so that the next picture finds its textures and buffers; it moves to one
// of the picture's size when the size changes, and both go when the context
// is released (a new scene, workspace or set-up).
//
// What the passes beside the designs add (the extras over the designs, the
// edges picture, the floor shadow, bitmap drags, the view's settings) is
// reached through ScenePasses, whose own methods do nothing; the program's
// passes (defaultScenePasses) make and draw the floor shadow and the edges
// picture. The edges picture is drawn over the designs of a draw in wire
// modes 2 to 4 with edges, when the window given holds one.
//
// Ownership: the returned image is the caller's. The render state keeps the
// context and its settings between calls (a picture's with its hidden
// device context, not current); the off-screen buffers and the draw entries
// live for one call.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "pal/gl/wgl.h"
#include "view3d/camera/view_window.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
struct ImageItem;
struct ItemTreeNode;
}  // namespace engine

namespace fold {
struct Scene3D;
}

namespace render {

struct DrawEntry;
struct RenderState;
struct Texture;

// Render types.
inline constexpr int kRenderOnScreen = 1;
inline constexpr int kRenderBitmap = 2;
inline constexpr int kRenderBitmapStrongShadow = 6;

// Shadow kinds.
inline constexpr int kShadowNone = 0;
inline constexpr int kShadowNormal = 1;
inline constexpr int kShadowStrong = 2;

// The passes built by other parts of the renderer; each default does
// nothing (no extras, no edges picture, no shadow, no bitmap drag).
class ScenePasses {
 public:
  virtual ~ScenePasses() = default;
  // The extras over the designs (selection boxes, selected folds and
  // creases, tools, highlights). renderType is kRenderOnScreen for a draw of
  // a view's window, also one drawn as its picture.
  virtual void drawExtras(RenderState& /*state*/, engine::EngineContext* /*workspace*/,
                          engine::EngineView* /*view*/, const engine::Camera& /*camera*/, WndData* /*window*/,
                          int /*renderType*/, int /*wireMode*/, bool /*withEdges*/, bool /*shadowable*/,
                          bool /*dragRedraw*/, bool /*closeUp*/, bool /*animationPlaying*/) {}
  // The scene's 3D dimensions for the render type (kRenderOnScreen or a
  // picture), drawn after the designs.
  virtual void drawDimensions(RenderState& /*state*/, engine::EngineContext* /*workspace*/,
                              engine::EngineView* /*view*/, const engine::Camera& /*camera*/,
                              int /*renderType*/) {}
  // Makes the edges picture of the scene for the camera: a new item tree
  // (the caller's), or null when none is made. The window, when given,
  // supplies the size and receives the size used.
  virtual engine::ItemTreeNode* makeEdgesBitmap(RenderState& /*state*/, engine::EngineContext* /*workspace*/,
                                                engine::EngineView* /*view*/, WndData* /*window*/,
                                                const engine::Camera& /*camera*/) {
    return nullptr;
  }
  // Draws the window's edges picture over the designs (the camera's
  // viewport is width x height pixels).
  virtual void drawFaceEdges(RenderState& /*state*/, const engine::EngineView* /*view*/, WndData& /*window*/,
                             const engine::Camera& /*camera*/, std::int32_t /*width*/, std::int32_t /*height*/) {}
  // Makes the scene's floor shadow image; false when there is none.
  virtual bool makeSceneShadow(RenderState& /*state*/, engine::EngineContext* /*workspace*/) { return false; }
  // Draws the scene's floor shadow into the pass (its states are set).
  virtual void drawFloorShadow(RenderState& /*state*/, engine::EngineContext* /*workspace*/,
                               const engine::Camera& /*camera*/) {}
  // Saves the window's picture for a bitmap drag (the window recorded in
  // the render state, the scene's drag state then 2).
  virtual void saveDragPicture(RenderState& /*state*/, engine::EngineContext* /*workspace*/, WndData& /*window*/) {}
  // Ends a bitmap drag: the saved picture is let go.
  virtual void endBitmapDrag(RenderState& /*state*/) {}
  // Draws the dragged picture of a running bitmap drag (the overlays over
  // the saved picture of a width x height window).
  virtual void drawDragPicture(RenderState& /*state*/, engine::EngineContext* /*workspace*/,
                               engine::EngineView* /*view*/, WndData* /*window*/, std::int32_t /*width*/,
                               std::int32_t /*height*/) {}
};

// The passes the program draws with: the floor shadow (render/drawing/
// floor_shadow.h), the edges picture (render/drawing/edges_bitmap.h) and its
// lines (render/drawing/face_edges.h), the 3D dimensions (render/lines/
// dimensions_3d.h), the extras (draw3dextras) and the bitmap drags
// (render/drawing/bitmap_drag.h).
ScenePasses& defaultScenePasses();

// The extras drawn over the designs of a draw that may have them (no
// edges-picture request, a shadow setting not below 0: shadowable): the
// selection boxes (render/lines/selection_boxes.h) of a window's draw or a
// picture with edges, unless an animation plays; the folds of the scene's
// fold selection in the selection colour, in front of everything, in a
// window's draw, and the creases while the scene shows them
// (render/drawing/face_edges.h), the selected ones among them in a picture;
// the snap mark of the pointed element (render/drawing/snap_mark.h) in a
// window's draw; unless a bitmap drag runs or ends (a full redraw is due:
// the drag mode goes back to none), the scene's rubber band, the flat
// measure and, in a close-up window, the ruler (render/lines/
// measure_overlays.h); then the queued lines are drawn.
void draw3dextras(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                  const engine::Camera& camera, WndData* window, int renderType, int wireMode, bool withEdges,
                  bool shadowable, bool dragRedraw, bool closeUp, bool animationPlaying);
// The scene's screen drag outline (its lines in window pixels of the
// camera's viewport, y down) in front of everything, 2 pixels wide in green
// (0, 0.75, 0); the matrices are left as they were.
inline constexpr float kDragOutlinePixels = 2.0f;
void drawScreenDragOutline(const fold::Scene3D& scene, const engine::Camera& camera);
// The colour of the selected folds (0x00BBGGRR).
inline constexpr std::uint32_t kSelectedFoldColour = 0xFF00FF;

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

// The window state of a 3D view whose window shows the scene as a picture
// drawn off screen: it keeps the view's edges picture from paint to paint,
// drawing edges, and lets it go when another view or workspace is drawn,
// the picture's size changes or the scene's faces moved (their frames, the
// wire mode, the thickness and crease switches). One for the program, the
// last view drawn; the edges picture is freed with the next change.
WndData* pictureWindowState(engine::EngineContext* workspace, engine::EngineView* view, std::int32_t width,
                            std::int32_t height);

// The picture entry the front end installs for the engine's picture
// commands (engine/context/scene_pictures.h): a picture of kind 2 or 6 drawn
// with the view's camera on the program's render state, with the visible
// edges in the edge display modes as the view's window shows them.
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
// other design; a design marked for copying once more for each copy its
// copy mode adds (extraCopies).
std::int32_t countDrawEntries(const fold::Scene3D& scene);
// The copies the scene's copy mode adds to each design marked for copying:
// the copy count in modes 2 and 4, one in mode 7, first + second x third -
// 1 of the arrangement in mode 6, none otherwise.
std::int32_t extraCopies(const fold::Scene3D& scene);
// The frame that moves the designs marked for copying in copy modes 1 (by
// the offset plus the distance along the direction) and 3 (a turn of the
// angle plus pi about the axis through the pivot); the identity otherwise.
engine::Frame3D copyModeFrame(const fold::Scene3D& scene);

// Whether the window's edges picture is made again for the camera: always
// just after a fit to the picture; with a window, when it has none while it
// draws edges, or when the camera moved from the values it was made for
// (angles and field of view by more than 1e-5, the distance by more than
// 0.005, any change of the perspective switch); never for a window that
// draws no edges.
bool edgesBitmapNeedsRemaking(const WndData* window, const engine::Camera& camera, bool scaledToFit);

// The camera rules of an on-screen draw: a field of view of 0 becomes 30
// degrees with the roll 0; a distance of 0 becomes the scene's view
// distance when that is positive; in both cases the eye and the view frame
// are placed again. True when the camera changed.
bool applyScreenCameraRules(engine::EngineContext* workspace, engine::Camera& camera);

// The selection texture: a 64 x 64 magenta picture made into a texture at
// 256 x 256. Without the picture the render status is 1 and the scene's
// out-of-memory flag is set; null then, or when the texture fails.
Texture* makeSelectTexture(fold::Scene3D& scene);

}  // namespace render
