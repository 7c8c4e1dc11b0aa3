// The scene drawing driver.
#include "render/drawing/scene_drawing.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "engine/images/image_release.h"
#include "engine/sections/section_tree.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/model/scene_lists.h"
#include "fold/model/solid_model.h"
#include "pal/clock.h"
#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_contexts.h"
#include "pal/gl/gl_drawing.h"
#include "pal/gl/gl_state.h"
#include "pal/gl/gl_status.h"
#include "render/designs/copy_frames.h"
#include "render/designs/designs_pass.h"
#include "render/designs/draw_list.h"
#include "render/designs/face_display_lists.h"
#include "render/designs/highlight_buffers.h"
#include "render/drawing/bitmap_drag.h"
#include "render/drawing/edges_bitmap.h"
#include "render/drawing/face_edges.h"
#include "render/drawing/floor_shadow.h"
#include "render/drawing/render_services.h"
#include "render/drawing/mate_overlays.h"
#include "render/drawing/render_states.h"
#include "render/drawing/snap_mark.h"
#include "render/lights/light_markers.h"
#include "render/lines/axis_indicator.h"
#include "render/lines/dimensions_3d.h"
#include "render/lines/manipulator.h"
#include "render/lines/measure_overlays.h"
#include "render/lines/queued_lines.h"
#include "render/lines/selection_boxes.h"
#include "render/offscreen/off_screen.h"
#include "render/pictures/side_pictures.h"
#include "render/release/display_data_release.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"
#include "render/textures/background_picture.h"
#include "render/textures/texture_makers.h"
#include "render/textures/texture_sizes.h"
#include "render/textures/textures.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/workspace_view.h"
#include "view3d/picking/view_selection.h"

namespace render {

namespace {

constexpr float kSmallestFieldOfView = engine::kPointTolerance;
// The rubber band: its line width in pixels, and the mode that draws it as
// an ellipse.
constexpr float kRubberBandPixels = 0.5f;
constexpr std::int16_t kEllipseRubberBand = 2;
constexpr float kDefaultFieldOfView = 0.5235988f;
// The hidden device context of a picture is at most this large a side; a
// larger picture is drawn in tiles.
constexpr std::int32_t kHiddenSide = 2048;

bool isBitmapType(int renderType) { return renderType != kRenderOnScreen; }

bool drawnWhole(const fold::SceneDesign* design) {
  if (fold::getDesignModel(design)) return true;
  return design->displayNode && design->displayNode->buffers;
}

// The entries of the scene's designs and their copies with their depths
// along the line of sight (collectDrawList, for the view); the nearest
// depth less the radius goes to nearest (1e10 when there is no entry).
std::vector<DrawEntry> buildDrawEntries(engine::EngineContext* workspace, fold::Scene3D& scene,
                                        const engine::Camera& camera, double* nearest) {
  std::vector<DrawEntry> entries(static_cast<std::size_t>(countDrawEntries(scene)));
  const engine::Frame3D moved = copyModeFrame(scene);
  DrawListRequest request;
  request.moved = &moved;
  request.copyCount = extraCopies(scene);
  std::int32_t count = 0;
  *nearest = collectDrawList(workspace, camera, entries.data(), &count, static_cast<std::int32_t>(entries.size()),
                             request);
  entries.resize(static_cast<std::size_t>(count));
  return entries;
}

// The farthest depth of the draw: the farthest entry and the depths of the
// mid-points of the scene's 3D dimensions in the camera's frame.
double farthestDepth(const fold::Scene3D& scene, const engine::Camera& camera, const std::vector<DrawEntry>& entries) {
  double farthest = 0.0;
  for (const DrawEntry& entry : entries) farthest = std::max(farthest, static_cast<double>(entry.distance));
  for (const fold::Dimension3D* d = scene.dimensions; d; d = d->next) {
    const engine::Point3D& a = d->measuredPoints[0];
    const engine::Point3D& b = d->measuredPoints[1];
    const engine::Point3D mid = engine::midPoint(a, b);
    engine::Point3D inView;
    engine::transformPoint3D(mid, camera.viewFrame, &inView);
    farthest = std::max(farthest, static_cast<double>(inView.y));
  }
  return farthest;
}

// The context group's settings differ from the scene's: a new context.
bool contextNeedsRenewing(RenderState& state, engine::EngineContext* workspace, const fold::Scene3D& scene,
                          const engine::Camera& camera) {
  if (state.contextWorkspace != workspace) return true;
  const bool wireChange = state.contextWireMode != static_cast<std::uint32_t>(scene.wireMode) &&
                          (state.contextWireMode == 3 || scene.wireMode == 3);
  return state.contextTransparency != static_cast<std::uint32_t>(camera.transparencyMode) || wireChange ||
         state.contextSmoothEdges != static_cast<std::uint32_t>(scene.smoothEdges);
}

// The context of one draw and what has to be put back afterwards.
struct DrawContext {
  pal::HDC dc = nullptr;
  pal::HGLRC kept = nullptr;  // the render state's context, kept aside
  bool ownHiddenDC = false;
};

// Whether the render state's context is the one kept for pictures: made on
// the hidden device context, which it keeps from picture to picture.
bool keepsPictureContext(const RenderState& state) {
  return state.glContext && !state.contextWindow && state.invisibleDC && state.windowDC == state.invisibleDC;
}

// The kept picture context goes with its scene's data and its hidden
// device context.
void dropPictureContext(RenderState& state) {
  releaseContextOf(state);
  if (state.glContext) releaseRenderContext(state, nullptr);
}

// The hidden device context of a picture draw, width x height: the kept
// picture context's own when it has that size, else one of that size in
// the kept context's pixel format, which takes its place. Without a kept
// picture context a new one. False when none can be made.
bool makeHiddenDC(RenderState& state, std::int32_t width, std::int32_t height) {
  if (keepsPictureContext(state)) {
    if (state.invisibleWidth == width && state.invisibleHeight == height) return true;
    pal::HDC resized = pal::createHiddenGLDC(width, height);
    if (resized && pal::SetPixelFormat(resized, pal::GetPixelFormat(state.invisibleDC), nullptr)) {
      (void)pal::setContext(nullptr, nullptr);
      (void)pal::deleteGLDC(state.invisibleDC);
      state.invisibleDC = state.windowDC = resized;
      state.invisibleWidth = width;
      state.invisibleHeight = height;
      return true;
    }
    if (resized) (void)pal::deleteGLDC(resized);
    dropPictureContext(state);
  }
  (void)destroyInvisibleWindow(state);
  state.invisibleWidth = width;
  state.invisibleHeight = height;
  state.invisibleDC = pal::createHiddenGLDC(width, height);
  state.invisibleWindow = nullptr;
  return state.invisibleDC != nullptr;
}

// Makes the draw's context current: the render state's where it was made on
// this device context, else a temporary one sharing its objects, else a new
// one that becomes the render state's (a picture's then keeps its hidden
// device context). False when none can be made current.
bool makeDrawContext(RenderState& state, DrawContext& draw, bool onScreen, pal::HWND window, int samples) {
  int format = 0;
  if (state.glContext && (onScreen ? window != state.contextWindow : !keepsPictureContext(state) || !draw.ownHiddenDC)) {
    draw.kept = state.glContext;
    pal::HGLRC temporary = pal::initWindowContext(draw.dc, nullptr, samples, &format);
    if (!temporary) {
      draw.kept = nullptr;
      return false;
    }
    (void)pal::shareContextData(draw.kept, temporary);
    state.glContext = temporary;
  } else if (!state.glContext) {
    state.glContext = pal::initWindowContext(draw.dc, nullptr, samples, &format);
    if (!state.glContext) return false;
    if (onScreen) {
      state.pixelFormat = format;
      state.windowDC = draw.dc;
      state.contextWindow = window;
    } else if (draw.ownHiddenDC) {
      state.windowDC = draw.dc;
      state.contextWindow = nullptr;
    }
  }
  if (!pal::initOpenGLFP()) return false;
  if (!pal::setContext(draw.dc, state.glContext)) return false;
  (void)pal::clearGLErrors();
  return true;
}

// Puts the kept context back after the draw, deleting the temporary one.
void restoreKeptContext(RenderState& state, DrawContext& draw) {
  if (!draw.kept) return;
  (void)pal::setContext(nullptr, nullptr);
  (void)pal::freeContext(state.glContext);
  state.glContext = draw.kept;
  draw.kept = nullptr;
}

struct PassPlan {
  int renderType = kRenderOnScreen;
  int wireMode = 0;
  bool wireOnly = false;
  bool shadowable = false;
  bool closeUp = false;
  bool renewed = false;
  bool dragRedraw = false;
  // The render type the passes draw for: the window's own for a view's
  // picture.
  int drawTarget = kRenderOnScreen;
  int shadowKind = kShadowNone;
  bool withEdges = false;
  bool background = false;
  DepthRange depth;
  engine::Frame3D copyFrame;
};

void drawPass(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view, fold::Scene3D& scene,
              WndData* window, engine::Camera& camera, PassPlan& plan, std::vector<DrawEntry>& entries, std::int32_t width,
              std::int32_t height, const TileFractions& tile, std::int32_t tileNumber, ScenePasses& passes) {
  RenderStateRequest request;
  request.drawingKind = plan.renderType;
  request.pictureWidth = width;
  request.pictureHeight = height;
  request.backgroundWanted = plan.background && !plan.closeUp && scene.edgesBitmapRequest == 0;
  request.plain = scene.edgesBitmapRequest != 0;
  request.noLight = plan.wireOnly;
  request.forceNewBackground = plan.renewed;
  request.tile = tile;
  request.nearPlane = plan.depth.nearPlane;
  request.farPlane = plan.depth.farPlane;
  request.shadow = plan.shadowKind;
  request.passes = &passes;
  set3DRenderStates(state, workspace, scene, camera, request);

  DesignsPass pass;
  pass.view = view;
  pass.window = !isBitmapType(plan.renderType);
  pass.camera = &camera;
  pass.renderType = plan.renderType;
  pass.entries = entries.data();
  pass.entryCount = static_cast<std::int32_t>(entries.size());
  pass.wireMode = plan.wireMode;
  pass.edgesRequest = scene.edgesBitmapRequest;
  pass.fullWidth = width;
  pass.fullHeight = height;
  pass.tileWidth = camera.pictureWidth;
  pass.tileHeight = camera.pictureHeight;
  pass.copyFrame = &plan.copyFrame;
  pass.tileNumber = tileNumber;
  pass.selectTexture = state.selectTexture;
  pass.edgeIdTable = state.edgeIdTable;
  draw3ddesigns(state, scene, pass);
  plan.copyFrame = copyModeFrame(scene);
  if (plan.shadowable && plan.wireMode > 1 && plan.withEdges && window && window->edgesBitmap)
    passes.drawFaceEdges(state, view, *window, camera, width, height);
  passes.drawDimensions(state, workspace, view, camera, plan.renderType);
  passes.drawExtras(state, workspace, view, camera, window, plan.drawTarget, plan.wireMode, plan.withEdges,
                    plan.shadowable, plan.dragRedraw, plan.closeUp, scene.animationPlaying != 0);
  // The light handles belong to a view window's picture only.
  if (window && !plan.closeUp && scene.edgesBitmapRequest == 0 && scene.showLightMarkers != 0)
    drawLightMarkers(scene, camera);
}

// Draws the picture tile by tile into the off-screen buffer and reads it
// back, column by column; null when no buffer is usable or a read failed.
engine::ImageItem* drawTiles(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                             fold::Scene3D& scene, WndData* window, engine::Camera& camera, PassPlan& plan,
                             std::vector<DrawEntry>& entries, std::int32_t width, std::int32_t height, int retry,
                             ScenePasses& passes) {
  const TileSize tile = initOffScreenRendering(state, scene, width, height, retry);
  if (tile.width <= 0 || tile.height <= 0) return nullptr;
  const std::size_t bytes = pictureBufferBytes(width, height);
  if (bytes == 0) return nullptr;
  std::uint8_t* picture = new (std::nothrow) std::uint8_t[bytes];
  if (!picture) return nullptr;
  if (state.pbuffer) (void)bindGLPbuffer(state);
  const std::int32_t columns = (width + tile.width - 1) / tile.width;
  const std::int32_t rows = (height + tile.height - 1) / tile.height;
  std::int32_t tileNumber = 0;
  for (std::int32_t column = 0; column < columns && picture; ++column)
    for (std::int32_t row = 0; row < rows && picture; ++row, ++tileNumber) {
      const std::int32_t x0 = column * tile.width, y0 = row * tile.height;
      const std::int32_t w = column == columns - 1 ? width - x0 : tile.width;
      const std::int32_t h = row == rows - 1 ? height - y0 : tile.height;
      camera.pictureWidth = w;
      camera.pictureHeight = h;
      const TileFractions fractions{static_cast<float>(x0 + w) / width, static_cast<float>(y0) / height,
                                    static_cast<float>(y0 + h) / height, static_cast<float>(x0) / width};
      drawPass(state, workspace, view, scene, window, camera, plan, entries, width, height, fractions, tileNumber,
               passes);
      pal::finishGL();
      readRenderedTile(state, &picture, width, height, tile, w, h, column, row);
      detachGLFramebuffer(state);
    }
  camera.pictureWidth = width;
  camera.pictureHeight = height;
  engine::ImageItem* image = picture ? finishTiledRender(picture, width, height) : nullptr;
  delete[] picture;
  return image;
}

// Makes the edges picture again when the camera asks for it; the window
// keeps it (its old one freed) with the camera it was made for.
void remakeEdgesBitmap(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                       const fold::Scene3D& scene, WndData* window, const engine::Camera& camera, bool scaledToFit, ScenePasses& passes) {
  if (!edgesBitmapNeedsRemaking(window, camera, scaledToFit) || !scene.designs) return;
  engine::ItemTreeNode* edges = passes.makeEdgesBitmap(state, workspace, view, window, camera);
  if (!window) {
    engine::freeItemTree(&edges);
    return;
  }
  engine::freeItemTree(&window->edgesBitmap);
  window->edgesBitmap = edges;
  window->edgesAzimuth = camera.azimuth;
  window->edgesElevation = camera.elevation;
  window->edgesDistance = camera.distance;
  window->edgesFieldOfView = camera.fieldOfView;
  window->edgesPerspective = camera.perspectiveOn;
}

// The camera of an on-screen draw of the view (not a close-up) before the
// context is touched: its rules, and a pending fit either from the saved
// view (with a background) or to the scene once the viewport changed.
// True when the camera was fitted to the picture.
bool prepareScreenCamera(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                         fold::Scene3D& scene, std::int32_t width, std::int32_t height, bool background) {
  engine::Camera& camera = view->view3d.camera;
  const bool viewportChanged =
      width != state.viewportWidth || height != state.viewportHeight || workspace != state.contextWorkspace;
  camera.pictureWidth = width;
  camera.pictureHeight = height;
  state.viewportWidth = width;
  state.viewportHeight = height;
  const bool noFieldOfView = camera.fieldOfView == 0.0f;
  if (applyScreenCameraRules(workspace, camera)) {
    if (noFieldOfView) (void)pal::setContext(nullptr, nullptr);
    return false;
  }
  if (view->view3d.zoomFlag == 0) return false;
  if (background && view->view3d.zoomFlag == 1) {
    const std::int16_t transparency = camera.transparencyMode;
    const std::uint32_t colour = camera.backgroundColour;
    (void)readFoldCamera(workspace, workspace, &camera);
    camera.transparencyMode = transparency;
    camera.backgroundColour = colour;
    scene.backgroundOn = 1;
    camera.pictureWidth = width;
    camera.pictureHeight = height;
    view->view3d.zoomFlag = 0;
  }
  if (viewportChanged && scene.mode == 0 && view->view3d.zoomFlag == 1) {
    zoomCameraToFit(workspace, &camera, width, height, kFitDesigns, kStandardFitMargin);
    return true;
  }
  return false;
}

// The drag states at the start of a draw (see draw3dScene1); answers
// whether this draw only draws the dragged picture.
struct DragPlan {
  bool dragRedraw = false;
  bool dragDraw = false;
};
DragPlan planDrag(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                  fold::Scene3D& scene, WndData* window, bool onScreen, bool closeUp, bool renewing,
                  std::int32_t width, std::int32_t height, bool withEdges, int shadowKind, ScenePasses& passes) {
  DragPlan plan;
  if (renewing) {
    passes.endBitmapDrag(state);
    if (state.dragMode == kDragRunning) state.dragMode = kDragNone;
  } else if (scene.dragBitmapState == 3) {
    passes.endBitmapDrag(state);
    scene.dragBitmapState = 0;
    scene.snapMarkOn = false;
    plan.dragRedraw = true;
  } else if (state.dragMode == kDragRunning) {
    plan.dragRedraw = true;
    if (static_cast<std::uint32_t>(pal::timeGetTime() - state.dragStartTime) > 600u)
      state.dragMode = kDragFullRedraw;
    else
      passes.endBitmapDrag(state);
  } else if (onScreen && window && scene.dragBitmapState == 1 && state.dragMode == kDragNone && !closeUp) {
    passes.saveDragPicture(state, workspace, *window);
  }
  if (onScreen && window && scene.dragBitmapState == 2 && !closeUp) {
    plan.dragDraw = true;
    if (state.dragBitmapWindow != window->window) {
      passes.endBitmapDrag(state);
      scene.dragBitmapState = 1;
      (void)draw3dScene1(state, workspace, view, nullptr, window, kRenderOnScreen, window->dc, width, height,
                         withEdges, shadowKind, 0, passes);
      scene.dragBitmapState = 2;
    }
  }
  return plan;
}

// The texture level asked for since the last draw.
void applyPendingTextureLevel(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view) {
  if (state.pendingTextureLevel == 0) return;
  (void)setTextureQuality(state, workspace, view, state.pendingTextureLevel);
  state.pendingTextureLevel = 0;
}

}  // namespace

ScenePasses& defaultScenePasses() {
  // The passes built so far: the floor shadow and the edges picture.
  class ProgramPasses : public ScenePasses {
   public:
    bool makeSceneShadow(RenderState& state, engine::EngineContext* workspace) override {
      return render::makeSceneShadow(state, workspace);
    }
    void drawFloorShadow(RenderState& state, engine::EngineContext* workspace, const engine::Camera& camera) override {
      render::drawFloorShadow(state, workspace, camera);
    }
    engine::ItemTreeNode* makeEdgesBitmap(RenderState& state, engine::EngineContext* workspace,
                                          engine::EngineView* view, WndData* window,
                                          const engine::Camera& camera) override {
      return calcEdgesBitmap(state, workspace, view, window, camera, nullptr, nullptr);
    }
    void drawFaceEdges(RenderState& /*state*/, const engine::EngineView* view, WndData& window,
                       const engine::Camera& camera, std::int32_t width, std::int32_t height) override {
      render::drawFaceEdges(view, window, camera, width, height);
    }
    void drawDimensions(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                        const engine::Camera& camera, int renderType) override {
      fold::Scene3D* scene = fold::sceneOf(workspace);
      if (!scene || !scene->dimensions) return;
      render::drawDimensions(state, workspace, view, camera, renderType);
      flushDrawLines(state, *scene, view);
    }
    void drawExtras(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                    const engine::Camera& camera, WndData* window, int renderType, int wireMode, bool withEdges,
                    bool shadowable, bool dragRedraw, bool closeUp, bool animationPlaying) override {
      draw3dextras(state, workspace, view, camera, window, renderType, wireMode, withEdges, shadowable, dragRedraw,
                   closeUp, animationPlaying);
    }    void saveDragPicture(RenderState& state, engine::EngineContext* workspace, WndData& window) override {
      saveBackGrdBitmapDrag(state, workspace, window);
    }
    void endBitmapDrag(RenderState& state) override {
      freeDragBitmap(state);
      state.dragBitmapWindow = nullptr;
    }
    void drawDragPicture(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                         WndData* window, std::int32_t width, std::int32_t height) override {
      drawSceneDragB(state, window ? window->dc : nullptr, workspace, view, window, width, height);
    }
  };
  static ProgramPasses passes;
  return passes;
}

void draw3dextras(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                  const engine::Camera& camera, WndData* window, int renderType, int /*wireMode*/,
                  bool withEdges, bool shadowable, bool dragRedraw, bool closeUp, bool animationPlaying) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !shadowable) return;
  const bool onScreen = !isBitmapType(renderType);
  pal::setMatrixMode(false);
  pal::loadIdentity();
  state.drawLineCount = 0;
  if ((onScreen || withEdges) && !animationPlaying) (void)drawSelectionBoxes(state, workspace, camera, true);
  if (scene->foldSelection || scene->cpinkMode != 0) {
    if (onScreen) {
      for (const fold::FoldSelectionEntry* g = scene->foldSelection; g; g = g->nextGroup)
        for (const fold::FoldSelectionEntry* e = g; e; e = e->nextMember)
          drawFoldLine(state, camera, 0.0f, e->design ? e->design : g->design, e->fold, kSelectedFoldColour,
                       kBoxInFront);
    }
    drawCreasesPink(state, workspace, view, camera, onScreen);
  }
  if (onScreen) drawMates(state, workspace, camera);
  if (onScreen && scene->manipulatorKind != 0) drawManipulator(state, workspace, camera, scene->manipulatorKind);
  if (onScreen && !closeUp && scene->axesOn != 0) (void)drawAxisIndicator(state, workspace, camera);
  if (onScreen && !animationPlaying && scene->hovers) drawHoverHighlight(*scene);
  // The overlays of the screen: none while a bitmap drag runs, nor in the
  // full redraw that ends one.
  if (state.dragMode == kDragFullRedraw) {
    state.dragMode = kDragNone;
  } else if (state.dragMode != kDragRunning) {
    // A close-up window, which has no bitmap drag, shows the ruler here.
    if (state.dragMode == kDragCloseUp && !dragRedraw && scene->rulerOn != 0 && scene->rulerWidth >= 0.0f)
      (void)drawRulerOverlay(state, workspace, view, window);
    if (scene->rubberBandOn != 0)
      drawRubberBand(state, camera, scene->rubberBand.data(), scene->rubberBandOn == kEllipseRubberBand,
                     kRubberBandPixels);
    if (scene->flatMeasureOn == 1) (void)drawFlatMeasureOverlay(state, workspace, view, window);
  }
  // The snap mark, in the window it was found in (any window when the pick
  // named none).
  if (onScreen && !animationPlaying && scene->pickMarkKind != 0 &&
      (scene->pickMarkArea == nullptr || (window && scene->pickMarkArea == window)))
    drawSnapMark(state, *scene, camera);
  if (scene->dragElements) drawScreenDragOutline(*scene, camera);
  if (state.drawLineCount > 0) flushDrawLines(state, *scene, view);
}

void drawScreenDragOutline(const fold::Scene3D& scene, const engine::Camera& camera) {
  if (!scene.dragElements) return;
  int width = 0, height = 0;
  cameraViewport(camera, &width, &height);
  pal::setMatrixMode(true);
  pal::pushMatrix();
  pal::loadIdentity();
  pal::setOrtho(0.0, width, height, 0.0, -1.0, 1.0);
  pal::setMatrixMode(false);
  pal::pushMatrix();
  pal::loadIdentity();
  for (const engine::Item* item = scene.dragElements; item; item = item->next) {
    const engine::Point2D a = engine::itemStartPointValue(item), b = engine::lineEndPointValue(item);
    const float from[3] = {a.x, a.y, 0.0f};
    const float to[3] = {b.x, b.y, 0.0f};
    pal::drawColoredLine(from, to, kDragOutlinePixels, 0.0f, 0.75f, 0.0f);
  }
  pal::setMatrixMode(true);
  pal::popMatrix();
  pal::setMatrixMode(false);
  pal::popMatrix();
}

namespace {

// What the edges picture of a scene depends on besides the camera.
double facesKey(const fold::Scene3D& scene) {
  double key = scene.wireMode * 7.0 + scene.thickMode * 11.0 + scene.showCreases * 13.0;
  double weight = 1.0;
  for (const fold::SceneDesign* design = scene.designs; design; design = design->nextDesign) {
    const auto add = [&](const engine::Frame3D& frame) {
      for (const auto& row : frame.rotation)
        for (float v : row) key += (weight += 0.37) * v;
      for (float v : {frame.translation.x, frame.translation.y, frame.translation.z}) key += (weight += 0.37) * v;
    };
    add(design->frame);
    for (const fold::Face* face = design->faces; face; face = face->nextFace) add(face->frame);
  }
  return key;
}

struct PictureWindow {
  engine::EngineContext* workspace = nullptr;
  engine::EngineView* view = nullptr;
  double key = 0.0;
  WndData window;
};

}  // namespace

// The faces a kept picture context's display data was made for: when
// they moved since (a fold, an undo, a switch), the display data is made
// again; its textures stay.
namespace {
struct KeptPictureFaces {
  const RenderState* state = nullptr;
  double key = 0.0;
};
KeptPictureFaces& keptPictureFaces() {
  static KeptPictureFaces kept;
  return kept;
}
}  // namespace

WndData* pictureWindowState(engine::EngineContext* workspace, engine::EngineView* view, std::int32_t width,
                            std::int32_t height) {
  if (!workspace || !workspace->scene3d || !view) return nullptr;
  static PictureWindow held;
  const double key = facesKey(*fold::sceneOf(workspace->scene3d));
  if (held.workspace != workspace || held.view != view || held.key != key || held.window.width != width ||
      held.window.height != height)
    engine::freeItemTree(&held.window.edgesBitmap);
  held.workspace = workspace;
  held.view = view;
  held.key = key;
  held.window.width = width;
  held.window.height = height;
  held.window.qdrawedges = 1;
  held.window.viewPicture = true;
  return &held.window;
}

engine::ImageItem* renderScenePictureEntry(engine::EngineContext* workspace, engine::EngineView* view,
                                           std::int32_t width, std::int32_t height, std::int32_t kind) {
  const int type = kind == kRenderBitmapStrongShadow ? kRenderBitmapStrongShadow : kRenderBitmap;
  // The picture shows the visible edges as the view's window does: a window
  // state of the picture's size holds its edges for this draw.
  WndData window;
  window.qdrawedges = 1;
  window.width = width;
  window.height = height;
  engine::ImageItem* image =
      draw3dScene(*getRenderState(), workspace, view, &window, type, nullptr, width, height, true);
  engine::freeItemTree(&window.edgesBitmap);
  return image;
}

DepthRange sceneDepthRange(double cameraDistance, double nearestApproach, double farthest) {
  const double candidate = std::min(0.4 * cameraDistance, 0.8 * nearestApproach);
  DepthRange range;
  range.farPlane = farthest > 1.3 * cameraDistance ? 1.3 * farthest : 1.6 * cameraDistance;
  if (0.01 * range.farPlane > candidate)
    range.nearPlane = 0.01 * range.farPlane;
  else if (candidate > range.farPlane)
    range.nearPlane = 0.25 * range.farPlane;
  else
    range.nearPlane = candidate;
  return range;
}

std::int32_t extraCopies(const fold::Scene3D& scene) {
  switch (scene.copyMode) {
    case 2:
    case 4:
      return std::max(scene.copies.copyCount, 0);
    case 6: {
      const auto& counts = scene.copies.arrangementCounts;
      const std::int64_t copies = std::int64_t{counts[0]} + std::int64_t{counts[1]} * counts[2] - 1;
      return static_cast<std::int32_t>(std::clamp<std::int64_t>(copies, 0, 100000));
    }
    case 7:
      return 1;
    default:
      return 0;
  }
}

engine::Frame3D copyModeFrame(const fold::Scene3D& scene) {
  engine::Frame3D frame;
  const fold::SceneCopyState& copies = scene.copies;
  if (scene.copyMode == 1) {
    engine::offsetPoint3D(copies.copyOffset, copies.dragDirection, copies.copyDistance, &frame.translation);
  } else if (scene.copyMode == 3) {
    // The turn about the unit axis k (points are rows: p' = p R, so R is
    // the transpose of c I + s [k]x + (1 - c) k k^T).
    engine::Point3D k = copies.copyAxis;
    if (engine::normalize3D(&k) <= 0.0f) k = {0.0f, 0.0f, 1.0f};
    const double turn = static_cast<double>(copies.copyAngle) + 3.1415927;
    const double c = std::cos(turn), s = std::sin(turn), t = 1.0 - c;
    const double a[3] = {k.x, k.y, k.z};
    const double cross[3][3] = {{0.0, -a[2], a[1]}, {a[2], 0.0, -a[0]}, {-a[1], a[0], 0.0}};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        frame.rotation[static_cast<std::size_t>(j)][static_cast<std::size_t>(i)] =
            static_cast<float>((i == j ? c : 0.0) + s * cross[i][j] + t * a[i] * a[j]);
    engine::Point3D turned;
    engine::transformVector3D(copies.copyPivot, frame, &turned);
    frame.translation = copies.copyPivot - turned;
  }
  return frame;
}

std::int32_t countDrawEntries(const fold::Scene3D& scene) {
  const std::int32_t copies = extraCopies(scene);
  std::int32_t count = 0;
  for (const fold::SceneDesign* design = scene.designs; design; design = design->nextDesign) {
    std::int32_t parts = 0;
    if (drawnWhole(design)) {
      parts = 1;
    } else {
      for (const fold::Face* face = design->faces; face; face = face->nextFace) ++parts;
    }
    count += parts * (1 + (design->copyMark ? copies : 0));
  }
  return count;
}

bool edgesBitmapNeedsRemaking(const WndData* window, const engine::Camera& camera, bool scaledToFit) {
  if (scaledToFit) return true;
  if (!window || window->qdrawedges == 0) return false;
  if (!window->edgesBitmap) return true;
  return std::fabs(camera.azimuth - window->edgesAzimuth) > 1e-5f ||
         std::fabs(camera.elevation - window->edgesElevation) > 1e-5f ||
         std::fabs(camera.distance - window->edgesDistance) > engine::kPointTolerance ||
         std::fabs(camera.fieldOfView - window->edgesFieldOfView) > 1e-5f ||
         camera.perspectiveOn != window->edgesPerspective;
}

bool applyScreenCameraRules(engine::EngineContext* workspace, engine::Camera& camera) {
  bool changed = false;
  if (camera.fieldOfView == 0.0f) {
    camera.roll = 0.0f;
    camera.fieldOfView = kDefaultFieldOfView;
    camera.baseFieldOfView = kDefaultFieldOfView;
    engine::updateCameraEye(&camera);
    changed = true;
  }
  if (camera.distance == 0.0f) {
    const float distance = fold::calcSceneViewDistance(workspace);
    if (distance > 0.0f) {
      camera.distance = distance;
      camera.zoomBaseDistance = 0.0f;
      engine::updateCameraEye(&camera);
    }
    changed = true;
  }
  if (changed) engine::updateCameraMatrix(&camera);
  return changed;
}

Texture* makeSelectTexture(fold::Scene3D& scene) {
  engine::ImageItem* image = makeColorImage(0xFF00FFu);
  if (!image) {
    reportRenderStatus(kRenderOutOfMemory, __FILE__, "makeSelectTexture", __LINE__);
    scene.renderOutOfMemory = 1;
    return nullptr;
  }
  Texture* texture = makeTexture(&scene, image, 1, kOwnPixelCount, scene.renderOutOfMemory != 0);
  engine::freeImageItemAndData(image);
  return texture;
}

engine::ImageItem* draw3dScene(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                               WndData* window, int renderType, pal::HDC dc, std::int32_t width,
                               std::int32_t height, bool withEdges, ScenePasses& passes) {
  if (!workspace || !workspace->scene3d || !view) return nullptr;
  fold::Scene3D& scene = *fold::sceneOf(workspace->scene3d);
  if (scene.blockingState != 0) return nullptr;
  SceneDrawScope scope(state);
  if (!scope.started()) return nullptr;
  engine::Camera& viewCamera = view->view3d.camera;
  if (viewCamera.fieldOfView < kSmallestFieldOfView) view->view3d.zoomFlag = 1;
  scene.sceneDrawn = 1;
  const bool strongShadow = renderType == kRenderBitmapStrongShadow;
  if (strongShadow) renderType = kRenderBitmap;
  const bool bitmap = isBitmapType(renderType);
  const bool background = scene.backgroundOn != 0 && getBackgroundImageItem(workspace) != nullptr;
  const bool edgesWanted = scene.wireMode > 1 && (!window || window->qdrawedges != 0);

  const bool closeUp = !bitmap && window && window->closeUpCamera;
  engine::Camera pictureCamera = viewCamera;
  engine::Camera* camera = nullptr;
  if (bitmap) {
    camera = &pictureCamera;
    view->view3d.zoom.dragStartX = -1;
  } else if (closeUp) {
    camera = window->closeUpCamera;
  }

  int shadowKind = kShadowNone;
  if (scene.shadowOn > 0 && !scene.shadowSuppressed[0] && !scene.shadowSuppressed[1]) {
    if (!bitmap && window && window->qdrawedges != 1) {
      shadowKind = kShadowNormal;
    } else {
      shadowKind = strongShadow ? kShadowStrong : kShadowNormal;
      if (!scene.shadow) (void)passes.makeSceneShadow(state, workspace);
    }
  }

  bool scaledToFit = false;
  if (!bitmap && scene.edgesBitmapRequest == 0 && !closeUp)
    scaledToFit = prepareScreenCamera(state, workspace, view, scene, width, height, background);
  if ((!bitmap || withEdges) && edgesWanted && scene.edgesBitmapRequest == 0)
    remakeEdgesBitmap(state, workspace, view, scene, window, camera ? *camera : viewCamera, scaledToFit, passes);
  engine::ImageItem* image = draw3dScene1(state, workspace, view, camera, window, renderType, dc, width, height,
                                          withEdges, shadowKind, 0, passes);
  state.animationStarting = 0;
  return image;
}

engine::ImageItem* draw3dScene1(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                                engine::Camera* camera, WndData* window, int renderType, pal::HDC dc,
                                std::int32_t width, std::int32_t height, bool withEdges, int shadowKind,
                                int retry, ScenePasses& passes) {
  fold::Scene3D& scene = *fold::sceneOf(workspace->scene3d);
  const bool bitmap = isBitmapType(renderType);
  if (bitmap && pictureBufferBytes(width, height) == 0) return nullptr;
  if (!bitmap && (!window || !window->dc || width <= 0 || height <= 0)) return nullptr;
  engine::Camera& drawCamera = camera ? *camera : view->view3d.camera;
  const bool closeUp = !bitmap && window && window->closeUpCamera;
  if (state.dragMode == kDragNone && closeUp) state.dragMode = kDragCloseUp;

  const bool renewing = contextNeedsRenewing(state, workspace, scene, drawCamera);
  if (renewing) {
    state.windowDC = nullptr;
    state.contextWindow = nullptr;
  }
  const DragPlan drag = planDrag(state, workspace, view, scene, window, !bitmap, closeUp, renewing, width, height,
                                 withEdges, shadowKind, passes);

  if ((renewing || drag.dragDraw) && state.contextWorkspace) {
    if (drag.dragDraw && window) (void)pal::setContext(window->dc, nullptr);
    if (renewing) {
      freeSceneGLData(state, state.contextWorkspace);
      if (state.glContext) releaseRenderContext(state, state.contextWorkspace);
      state.contextWorkspace = nullptr;
    }
  } else {
    const bool textured =
        scene.graphicsMode != 0 && scene.shadowOn >= 0 && scene.edgesBitmapRequest == 0 && scene.wireMode != 4;
    if (static_cast<std::uint32_t>(textured) != state.contextTextured ||
        (state.contextWireMode == 4 && scene.wireMode != 4))
      freeDesignsDisplayData(state, workspace, true);
  }

  PassPlan plan;
  plan.renderType = renderType;
  plan.dragRedraw = drag.dragRedraw;
  plan.shadowable = scene.edgesBitmapRequest == 0 && scene.shadowOn >= 0;
  plan.background = scene.backgroundOn != 0 && getBackgroundImageItem(workspace) != nullptr &&
                    (!bitmap || scene.graphicsMode != 0);

  if (!bitmap && !closeUp) {
    drawCamera.pictureWidth = width;
    drawCamera.pictureHeight = height;
    if (width != state.viewportWidth || height != state.viewportHeight || renewing) freeBackgroundPixels(state);
    state.viewportWidth = width;
    state.viewportHeight = height;
    (void)applyScreenCameraRules(workspace, drawCamera);
    if (view->view3d.zoomFlag == 1 && plan.background) {
      (void)readFoldCamera(workspace, workspace, &drawCamera);
      scene.backgroundOn = 1;
      drawCamera.pictureWidth = width;
      drawCamera.pictureHeight = height;
      view->view3d.zoomFlag = 0;
    }
  } else if (bitmap) {
    drawCamera.pictureWidth = width;
    drawCamera.pictureHeight = height;
  }

  plan.wireMode = scene.edgesBitmapRequest ? 4 : scene.wireMode;
  if (scene.edgesBitmapRequest) plan.background = false;
  if (plan.wireMode == 4 && window && window->qdrawedges == 0) plan.wireMode = 1;
  plan.wireOnly = plan.wireMode == 1;
  plan.closeUp = closeUp;
  plan.renewed = renewing;
  plan.shadowKind = shadowKind;
  plan.withEdges = withEdges;
  plan.drawTarget = bitmap && window && window->viewPicture ? kRenderOnScreen : renderType;

  state.contextTransparency = static_cast<std::uint32_t>(drawCamera.transparencyMode);
  state.contextTextured =
      scene.graphicsMode != 0 && scene.shadowOn >= 0 && scene.edgesBitmapRequest == 0 && scene.wireMode != 4;
  state.contextWireMode = static_cast<std::uint32_t>(scene.wireMode);
  state.contextSmoothEdges = static_cast<std::uint32_t>(scene.smoothEdges);

  DrawContext draw;
  if (bitmap) {
    if (!dc) {
      if (!makeHiddenDC(state, std::min(width, kHiddenSide), std::min(height, kHiddenSide))) return nullptr;
      draw.ownHiddenDC = true;
      draw.dc = state.invisibleDC;
    } else {
      draw.dc = dc;
    }
  } else {
    draw.dc = window->dc;
  }
  const int samples = pal::getMultisampleSupport() ? 1 : scene.smoothEdges;
  if (!makeDrawContext(state, draw, !bitmap, window ? window->window : nullptr, samples)) {
    restoreKeptContext(state, draw);
    if (keepsPictureContext(state)) dropPictureContext(state);
    if (draw.ownHiddenDC) (void)destroyInvisibleWindow(state);
    return nullptr;
  }
  if (drag.dragDraw) {
    passes.drawDragPicture(state, workspace, view, window, width, height);
    restoreKeptContext(state, draw);
    return nullptr;
  }
  if (draw.ownHiddenDC && !draw.kept) {
    KeptPictureFaces& kept = keptPictureFaces();
    const double key = facesKey(scene);
    if (state.contextWorkspace == workspace && (kept.state != &state || kept.key != key))
      freeDesignsDisplayData(state, workspace, false);
    kept.state = &state;
    kept.key = key;
  }
  holdContextWorkspace(state, workspace);
  // The renderer's records hang on the scene from here on: a scene made
  // without the renderer's display services (by a caller without the
  // engine's services) is given them, so that its release lets go of them
  // and of the render context.
  if (!scene.display) scene.display = &foldDisplayServices();
  applyPendingTextureLevel(state, workspace, view);

  const std::uint8_t outOfMemory = scene.renderOutOfMemory;
  if (!plan.wireOnly) {
    if (!state.selectTexture) state.selectTexture = makeSelectTexture(scene);
    makeDisplayLists(state, workspace, scene, &drawCamera, plan.drawTarget);
  }
  if (scene.renderOutOfMemory != outOfMemory && retry == 0) {
    releaseRenderContext(state, workspace);
    state.contextWorkspace = nullptr;
    restoreKeptContext(state, draw);
    if (draw.ownHiddenDC) (void)destroyInvisibleWindow(state);
    return draw3dScene1(state, workspace, view, camera, window, renderType, dc, width, height, withEdges,
                        shadowKind, 1, passes);
  }

  double nearest = 1e10;
  std::vector<DrawEntry> entries = buildDrawEntries(workspace, scene, drawCamera, &nearest);
  // What is blended lies over what is behind it.
  if (plan.shadowable) sortDrawList(scene, drawCamera, entries.data(), entries.size());
  plan.depth = sceneDepthRange(drawCamera.distance, nearest, farthestDepth(scene, drawCamera, entries));
  plan.copyFrame = copyModeFrame(scene);

  engine::ImageItem* image = nullptr;
  if (bitmap && draw.ownHiddenDC) {
    image = drawTiles(state, workspace, view, scene, window, drawCamera, plan, entries, width, height, retry, passes);
  } else {
    drawPass(state, workspace, view, scene, window, drawCamera, plan, entries, width, height, TileFractions{}, 0,
             passes);
    if (bitmap) pal::finishGL();
  }

  // A picture's own context stays with its hidden device context, its
  // textures and buffers for the next picture, not current, so that any
  // thread can draw it; one made on the caller's device context goes.
  const bool keep = bitmap && !draw.kept && draw.ownHiddenDC;
  if (bitmap) {
    if (!draw.kept && !keep) {
      releaseRenderContext(state, workspace);
      state.contextWorkspace = nullptr;
    }
    deleteGLFramebuffer(state);
    deleteGLPbuffer(state);
    if (keep) (void)pal::setContext(nullptr, nullptr);
  } else {
    (void)pal::SwapBuffers(draw.dc);
  }
  restoreKeptContext(state, draw);
  if (draw.ownHiddenDC && !keepsPictureContext(state)) (void)destroyInvisibleWindow(state);
  if (!image && bitmap && draw.ownHiddenDC && retry == 0)
    return draw3dScene1(state, workspace, view, camera, window, renderType, dc, width, height, withEdges, shadowKind,
                        1, passes);
  return image;
}

}  // namespace render
