// The scene drawing driver.
#include "render/state/scene_drawing.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "engine/base/frame3d.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/scene/scene3d.h"
#include "pal/gl/gl_capabilities.h"
#include "pal/gl/gl_contexts.h"
#include "pal/gl/gl_state.h"
#include "pal/gl/gl_status.h"
#include "render/designs/designs_pass.h"
#include "render/designs/face_display_lists.h"
#include "render/offscreen/off_screen.h"
#include "render/state/render_services.h"
#include "render/state/render_state.h"
#include "render/state/render_states.h"

namespace render {

namespace {

// In radians, about 0.29 degrees. A smaller angle only makes draw3dScene set the view's zoomFlag;
// the angle itself is not raised to this limit.
constexpr float kSmallestFieldOfView = 0.005f;
constexpr float kDefaultFieldOfView = 0.5235988f;
// The hidden device context of a picture is at most this large a side; a
// larger picture is drawn in tiles.
constexpr std::int32_t kHiddenSide = 2048;

// Every type but the on-screen one counts as a bitmap, so a render type added later takes the
// bitmap path by default.
bool isBitmapType(int renderType) { return renderType != kRenderOnScreen; }

// Decides whether a design is one draw entry or one entry for each face. countDrawEntries and
// buildDrawEntries both ask here, which keeps the count and the list in step.
bool drawnWhole(const fold::SceneDesign* design) {
  if (fold::getDesignModel(design)) return true;
  return design->displayNode && design->displayNode->buffers;
}

// Measures to the origin of the part's frame after the design's placement, not to its nearest
// point, so a large part can reach closer to the eye than its distance tells. An origin placed at
// (3, 4, 0) with the eye at (0, 0, 0) gives 5.
float distanceFromEye(const engine::Camera& camera, const engine::Frame3D& frame, const engine::Frame3D& placement) {
  engine::Point3D origin;
  engine::transformPoint3D(frame.translation, placement, &origin);
  const double dx = origin.x - camera.eye.x, dy = origin.y - camera.eye.y, dz = origin.z - camera.eye.z;
  return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The entries of the scene's designs with their distances from the eye;
// the nearest approach goes to nearest (1e10 when there is no entry).
std::vector<DrawEntry> buildDrawEntries(fold::Scene3D& scene, const engine::Camera& camera, double* nearest) {
  std::vector<DrawEntry> entries;
  entries.reserve(static_cast<std::size_t>(countDrawEntries(scene)));
  *nearest = 1e10;
  for (fold::SceneDesign* design = scene.designs; design; design = design->nextDesign) {
    if (drawnWhole(design)) {
      // A whole design is measured at its own origin, and the null face in its entry marks it as
      // whole.
      const engine::Frame3D identity;
      entries.push_back({design, nullptr, distanceFromEye(camera, identity, design->frame), 0});
    } else {
      for (fold::Face* face = design->faces; face; face = face->nextFace)
        entries.push_back({design, face, distanceFromEye(camera, face->frame, design->frame), 0});
    }
  }
  for (const DrawEntry& entry : entries) *nearest = std::min(*nearest, static_cast<double>(entry.distance));
  return entries;
}

// Far parts first, so that what is blended lies over what is behind it.
void sortDrawEntries(std::vector<DrawEntry>& entries) {
  // The stable sort leaves entries at equal distance in scene order, so an unchanged scene is
  // drawn in the same order each time.
  std::stable_sort(entries.begin(), entries.end(),
                   [](const DrawEntry& a, const DrawEntry& b) { return a.distance > b.distance; });
}

// The context group's settings differ from the scene's: a new context.
bool contextNeedsRenewing(RenderState& state, engine::EngineContext* workspace, const fold::Scene3D& scene,
                          const engine::Camera& camera) {
  // With another workspace, or none after a release, the other recorded settings say nothing about
  // this scene, so renewing is certain.
  if (state.contextWorkspace != workspace) return true;
  // A change of wire mode counts only when it enters or leaves mode 3: going from 1 to 2 keeps the
  // context, going from 2 to 3 renews it.
  const bool wireChange = state.contextWireMode != static_cast<std::uint32_t>(scene.wireMode) &&
                          (state.contextWireMode == 3 || scene.wireMode == 3);
  return state.contextTransparency != static_cast<std::uint32_t>(camera.transparencyMode) || wireChange ||
         state.contextSmoothEdges != static_cast<std::uint32_t>(scene.smoothEdges);
}

// The camera rules of an on-screen draw: a field of view of 0 becomes 30
// degrees, a distance of 0 is left to the view's fit.
void applyScreenCameraRules(engine::Camera& camera) {
  // Only an angle of exactly 0 is replaced; small ones stay. The camera is changed in place, so
  // the default lasts beyond this draw.
  if (camera.fieldOfView == 0.0f) {
    camera.roll = 0.0f;
    camera.fieldOfView = kDefaultFieldOfView;
    camera.baseFieldOfView = kDefaultFieldOfView;
  }
}

// The context of one draw and what has to be put back afterwards.
struct DrawContext {
  pal::HDC dc = nullptr;
  pal::HGLRC kept = nullptr;  // the render state's context, kept aside
  // Set when the draw made its own hidden device context. It then has to be destroyed on every way
  // out, and the picture is drawn in tiles.
  bool ownHiddenDC = false;
};

// Makes the draw's context current: the render state's where it was made on
// this device context, else a temporary one sharing its objects, else a new
// one that becomes the render state's. False when none can be made current.
bool makeDrawContext(RenderState& state, DrawContext& draw, bool onScreen, pal::HWND window, int samples) {
  int format = 0;
  // An on-screen draw reuses the context only in the window it was made for; a bitmap draw never
  // does and takes a temporary one whenever a context exists.
  if (state.glContext && (onScreen ? window != state.contextWindow : true)) {
    draw.kept = state.glContext;
    pal::HGLRC temporary = pal::initWindowContext(draw.dc, nullptr, samples, &format);
    if (!temporary) {
      // state.glContext is still the kept context here. Forgetting it in kept stops
      // restoreKeptContext, which the caller runs on failure, from freeing the render state's own
      // context.
      draw.kept = nullptr;
      return false;
    }
    (void)pal::shareContextData(draw.kept, temporary);
    // The temporary one stands in for the render state's context during the draw, so code that
    // reads state.glContext works on the right one.
    state.glContext = temporary;
  } else if (!state.glContext) {
    state.glContext = pal::initWindowContext(draw.dc, nullptr, samples, &format);
    if (!state.glContext) return false;
    // Only an on-screen context is tied to a window here; one made for a bitmap leaves the
    // recorded window and device context as they were.
    if (onScreen) {
      state.pixelFormat = format;
      state.windowDC = draw.dc;
      state.contextWindow = window;
    }
  }
  // A failure from here on leaves a temporary context in state.glContext, so the caller must still
  // run restoreKeptContext.
  if (!pal::initOpenGLFP()) return false;
  if (!pal::setContext(draw.dc, state.glContext)) return false;
  (void)pal::clearGLErrors();
  return true;
}

// Puts the kept context back after the draw, deleting the temporary one.
void restoreKeptContext(RenderState& state, DrawContext& draw) {
  // Without a kept context there is nothing to undo. Otherwise the temporary one is taken off the
  // thread before it is deleted, and no context is current on return: the next draw makes its own
  // current.
  if (!draw.kept) return;
  (void)pal::setContext(nullptr, nullptr);
  (void)pal::freeContext(state.glContext);
  state.glContext = draw.kept;
  draw.kept = nullptr;
}

// The choices of one draw, settled by draw3dScene1 before the first pass and the same for all its
// tiles. The depth range is filled in last, since it needs the distances of the draw entries.
struct PassPlan {
  int renderType = kRenderOnScreen;
  int wireMode = 0;
  bool wireOnly = false;
  bool shadowable = false;
  bool closeUp = false;
  bool renewed = false;
  int shadowKind = kShadowNone;
  bool withEdges = false;
  bool background = false;
  DepthRange depth;
};

// Draws the scene once, for the whole picture or for one tile. width and height are the whole
// picture's; the tile's own size is read from the camera, so the caller sets it there first.
void drawPass(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view, fold::Scene3D& scene,
              engine::Camera& camera, const PassPlan& plan, std::vector<DrawEntry>& entries, std::int32_t width,
              std::int32_t height, const TileFractions& tile, std::int32_t tileNumber, ScenePasses& passes) {
  RenderStateRequest request;
  request.drawingKind = plan.renderType;
  request.pictureWidth = width;
  request.pictureHeight = height;
  // The edges picture gets no background, since its pixels would be mistaken for colour numbers;
  // close-up windows get none either.
  request.backgroundWanted = plan.background && !plan.closeUp && scene.edgesBitmapRequest == 0;
  request.plain = scene.edgesBitmapRequest != 0;
  request.noLight = plan.wireOnly;
  // After a renewal the cached background texture may belong to the released context, so it is
  // made again.
  request.forceNewBackground = plan.renewed;
  request.tile = tile;
  request.nearPlane = plan.depth.nearPlane;
  request.farPlane = plan.depth.farPlane;
  request.shadow = plan.shadowKind;
  set3DRenderStates(state, workspace, scene, camera, request);

  engine::Frame3D copy;
  DesignsPass pass;
  pass.view = view;
  pass.window = !isBitmapType(plan.renderType);
  pass.camera = &camera;
  pass.renderType = plan.renderType;
  // The pass points into the entries vector and at the local copy frame, so it is good only for
  // this call and the vector must not grow meanwhile.
  pass.entries = entries.data();
  pass.entryCount = static_cast<std::int32_t>(entries.size());
  pass.wireMode = plan.wireMode;
  pass.edgesRequest = scene.edgesBitmapRequest;
  pass.fullWidth = width;
  pass.fullHeight = height;
  pass.tileWidth = camera.pictureWidth;
  pass.tileHeight = camera.pictureHeight;
  pass.copyFrame = &copy;
  pass.tileNumber = tileNumber;
  pass.selectTexture = state.selectTexture;
  pass.edgeIdTable = state.edgeIdTable;
  draw3ddesigns(state, scene, pass);
  passes.drawExtras(state, workspace, scene, plan.wireMode, plan.withEdges, plan.shadowable, false, plan.closeUp);
}

// Draws the picture tile by tile into the off-screen buffer and reads it
// back; null when no buffer is usable or a read failed.
engine::ImageItem* drawTiles(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                             fold::Scene3D& scene, engine::Camera& camera, const PassPlan& plan,
                             std::vector<DrawEntry>& entries, std::int32_t width, std::int32_t height, int retry) {
  // The off-screen buffer settles the tile size, which can be smaller than the picture; a size of
  // 0 means that no buffer could be had.
  const TileSize tile = initOffScreenRendering(state, scene, width, height, retry);
  if (tile.width <= 0 || tile.height <= 0) return nullptr;
  const std::size_t bytes = pictureBufferBytes(width, height);
  if (bytes == 0) return nullptr;
  // An allocation failure gives null instead of an exception, so that draw3dScene1 still puts the
  // contexts back.
  std::uint8_t* picture = new (std::nothrow) std::uint8_t[bytes];
  if (!picture) return nullptr;
  if (state.pbuffer) (void)bindGLPbuffer(state);
  // Rounds up so that a remainder gets its own tile: a width of 5000 with tiles of 2048 gives 7047
  // / 2048 = 3 columns, the last 5000 - 4096 = 904 wide.
  const std::int32_t columns = (width + tile.width - 1) / tile.width;
  const std::int32_t rows = (height + tile.height - 1) / tile.height;
  std::int32_t tileNumber = 0;
  for (std::int32_t column = 0; column < columns && picture; ++column)
    for (std::int32_t row = 0; row < rows && picture; ++row, ++tileNumber) {
      // Full tile sizes place every tile; only the last column and row are cut to what is left, so
      // no tile reaches past the picture.
      const std::int32_t x0 = column * tile.width, y0 = row * tile.height;
      const std::int32_t w = column == columns - 1 ? width - x0 : tile.width;
      const std::int32_t h = row == rows - 1 ? height - y0 : tile.height;
      camera.pictureWidth = w;
      camera.pictureHeight = h;
      // The order is right, bottom, top, left. For the middle column of a picture 5000 wide with
      // tiles of 2048, the right edge is 4096 / 5000 = 0.8192 and the left edge 0.4096.
      const TileFractions fractions{static_cast<float>(x0 + w) / width, static_cast<float>(y0) / height,
                                    static_cast<float>(y0 + h) / height, static_cast<float>(x0) / width};
      drawPass(state, workspace, view, scene, camera, plan, entries, width, height, fractions, tileNumber,
               defaultScenePasses());
      // Drawing has to be complete before the tile is read back. The read gets the address of the
      // buffer pointer, and a null pointer afterwards ends both loops.
      pal::finishGL();
      readRenderedTile(state, &picture, width, height, tile, w, h, column, row);
      detachGLFramebuffer(state);
    }
  // The loop left the last tile's size in the camera; the full size goes back even when a read
  // failed.
  camera.pictureWidth = width;
  camera.pictureHeight = height;
  engine::ImageItem* image = picture ? finishTiledRender(picture, width, height) : nullptr;
  // The buffer belongs to this function and is freed whether or not an image came of it; deleting
  // null does nothing.
  delete[] picture;
  return image;
}

}  // namespace

// Made at the first call and shared by the whole program from then on.
ScenePasses& defaultScenePasses() {
  static ScenePasses passes;
  return passes;
}

// Any kind other than the strong-shadow one becomes the ordinary bitmap. With neither window nor
// device context given, the draw makes a hidden one and works in tiles.
engine::ImageItem* renderScenePictureEntry(engine::EngineContext* workspace, engine::EngineView* view,
                                           std::int32_t width, std::int32_t height, std::int32_t kind) {
  const int type = kind == kRenderBitmapStrongShadow ? kRenderBitmapStrongShadow : kRenderBitmap;
  return draw3dScene(*getRenderState(), workspace, view, nullptr, type, nullptr, width, height, true);
}

// With camera distance 100, nearest part at 60 and farthest at 120, the candidate is min(40, 48) =
// 40 and the far plane 160, so near is 40. An empty scene, with nearest 1e10 and farthest 0, gives
// the same planes.
DepthRange sceneDepthRange(double cameraDistance, double nearestApproach, double farthest) {
  const double candidate = std::min(0.4 * cameraDistance, 0.8 * nearestApproach);
  DepthRange range;
  range.farPlane = farthest > 1.3 * cameraDistance ? 1.3 * farthest : 1.6 * cameraDistance;
  // The near plane is held at a hundredth of the far plane or more, because depth precision falls
  // off quickly as the ratio grows. A nearest approach of 1 with a far plane of 160 gives 1.6, not
  // 0.8.
  if (0.01 * range.farPlane > candidate)
    range.nearPlane = 0.01 * range.farPlane;
  else if (candidate > range.farPlane)
    range.nearPlane = 0.25 * range.farPlane;
  else
    range.nearPlane = candidate;
  return range;
}

// One for a design drawn whole, otherwise one for each of its faces: a whole design beside one
// with six faces gives 7.
std::int32_t countDrawEntries(const fold::Scene3D& scene) {
  std::int32_t count = 0;
  for (const fold::SceneDesign* design = scene.designs; design; design = design->nextDesign) {
    if (drawnWhole(design)) {
      ++count;
      continue;
    }
    for (const fold::Face* face = design->faces; face; face = face->nextFace) ++count;
  }
  return count;
}

// Prepares the camera, the shadow and the edges picture, then leaves the drawing to draw3dScene1.
// An image comes back only for bitmap types, so null from an on-screen draw does not mean failure.
engine::ImageItem* draw3dScene(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                               WndData* window, int renderType, pal::HDC dc, std::int32_t width,
                               std::int32_t height, bool withEdges, ScenePasses& passes) {
  if (!workspace || !workspace->scene3d || !view) return nullptr;
  // Taken before anything is changed and held through the preparation, the draw and a possible
  // second try; its destructor opens the gate again on every return.
  SceneDrawScope scope(state);
  if (!scope.started()) return nullptr;
  fold::Scene3D& scene = *fold::sceneOf(workspace->scene3d);
  engine::Camera& viewCamera = view->view3d.camera;
  if (viewCamera.fieldOfView < kSmallestFieldOfView) view->view3d.zoomFlag = 1;
  // A strong shadow changes only the shadow kind; from here on the draw is an ordinary bitmap.
  const bool strongShadow = renderType == kRenderBitmapStrongShadow;
  if (strongShadow) renderType = kRenderBitmap;

  // A bitmap draw works on this copy, so the picture size and tile sizes written into the camera
  // never reach the view. When camera stays null, draw3dScene1 uses the view's own camera.
  engine::Camera pictureCamera = viewCamera;
  engine::Camera* camera = nullptr;
  if (isBitmapType(renderType)) {
    camera = &pictureCamera;
    view->view3d.zoom.dragStartX = -1;
  } else if (window && window->closeUpCamera) {
    camera = window->closeUpCamera;
  }

  int shadowKind = kShadowNone;
  if (scene.shadowOn > 0) {
    // A window whose qdrawedges is not 1 only gets the shadow kind; the other cases also make the
    // scene's shadow here if it has none yet.
    if (!isBitmapType(renderType) && window && window->qdrawedges != 1) {
      shadowKind = kShadowNormal;
    } else {
      shadowKind = strongShadow ? kShadowStrong : kShadowNormal;
      if (!scene.shadow) (void)passes.makeSceneShadow(workspace);
    }
  }
  const bool edgesWanted = scene.wireMode > 1 && (!window || window->qdrawedges != 0);
  // While an edges picture is being asked for, no further one is started, so drawing that picture
  // cannot call itself without end. A bitmap gets edges only when the caller wants them.
  if (edgesWanted && scene.edgesBitmapRequest == 0 && (!isBitmapType(renderType) || withEdges))
    passes.makeEdgesBitmap(state, workspace, camera ? *camera : viewCamera);
  return draw3dScene1(state, workspace, view, camera, window, renderType, dc, width, height, withEdges, shadowKind,
                      0, passes);
}

// Renews the context if its settings changed, makes it current, builds display lists and entries,
// draws, then puts contexts and hidden device back. retry is 0 on the first try and 1 on the
// second, which limits the repeat to one. The caller holds the draw gate and has checked
// workspace, scene and view.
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

  // Asked before the new settings are recorded further down; after that the difference could no
  // longer be seen.
  const bool renewing = contextNeedsRenewing(state, workspace, scene, drawCamera);
  if (renewing) {
    if (state.dragMode == kDragRunning) state.dragMode = kDragNone;
    if (state.contextWorkspace) {
      // The release is made for the workspace that the context was set up for, which can differ
      // from the one now drawn.
      releaseRenderContext(state, state.contextWorkspace);
      state.contextWorkspace = nullptr;
    }
    state.windowDC = nullptr;
    state.contextWindow = nullptr;
  }
  // When the drag picture has been drawn it stands for the whole scene, and the draw ends before
  // any context is touched.
  if (!bitmap && !closeUp && passes.drawDragPicture(state, workspace, window)) return nullptr;

  PassPlan plan;
  plan.renderType = renderType;
  // The edges picture is drawn in mode 4 whatever the scene's own mode. A window with qdrawedges 0
  // turns mode 4 into 1, which also leaves out lighting and display lists.
  plan.wireMode = scene.edgesBitmapRequest ? 4 : scene.wireMode;
  if (plan.wireMode == 4 && window && window->qdrawedges == 0) plan.wireMode = 1;
  plan.wireOnly = plan.wireMode == 1;
  plan.shadowable = scene.edgesBitmapRequest == 0 && scene.shadowOn >= 0;
  plan.closeUp = closeUp;
  plan.renewed = renewing;
  plan.shadowKind = shadowKind;
  plan.withEdges = withEdges;
  // On screen a background image and its switch are enough; a bitmap also needs a graphicsMode
  // other than 0.
  plan.background = scene.backgroundOn != 0 && getBackgroundImageItem(workspace) != nullptr &&
                    (!bitmap || scene.graphicsMode != 0);

  if (!bitmap && !closeUp) {
    drawCamera.pictureWidth = width;
    drawCamera.pictureHeight = height;
    // Saved background pixels fit one viewport size only. The comparison has to come before the
    // new size is recorded, or a change would go unseen.
    if (width != state.viewportWidth || height != state.viewportHeight || renewing) freeBackgroundPixels(state);
    state.viewportWidth = width;
    state.viewportHeight = height;
    applyScreenCameraRules(drawCamera);
  } else if (bitmap) {
    drawCamera.pictureWidth = width;
    drawCamera.pictureHeight = height;
  }

  // These records are what contextNeedsRenewing compares at the next draw.
  state.contextTransparency = static_cast<std::uint32_t>(drawCamera.transparencyMode);
  state.contextTextured =
      scene.graphicsMode != 0 && scene.shadowOn >= 0 && scene.edgesBitmapRequest == 0 && scene.wireMode != 4;
  state.contextWireMode = static_cast<std::uint32_t>(scene.wireMode);
  state.contextSmoothEdges = static_cast<std::uint32_t>(scene.smoothEdges);

  DrawContext draw;
  if (bitmap) {
    if (!dc) {
      // The hidden device is limited on each side by itself: a picture of 5000 by 1500 gets 2048
      // by 1500, and the tiles make up the rest.
      state.invisibleWidth = std::min(width, kHiddenSide);
      state.invisibleHeight = std::min(height, kHiddenSide);
      state.invisibleDC = pal::createHiddenGLDC(state.invisibleWidth, state.invisibleHeight);
      if (!state.invisibleDC) return nullptr;
      state.invisibleWindow = nullptr;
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
    // The temporary context goes first, then the hidden device context it was made on.
    restoreKeptContext(state, draw);
    if (draw.ownHiddenDC) (void)destroyInvisibleWindow(state);
    return nullptr;
  }
  state.contextWorkspace = workspace;

  // Remembered so that only a change during this call to makeDisplayLists starts the second try; a
  // flag already set from earlier does not.
  const std::uint8_t outOfMemory = scene.renderOutOfMemory;
  if (!plan.wireOnly) makeDisplayLists(state, workspace, scene, &drawCamera, renderType);
  if (scene.renderOutOfMemory != outOfMemory && retry == 0) {
    releaseRenderContext(state, workspace);
    // With no workspace recorded, contextNeedsRenewing is sure to renew in the second try. The
    // kept context and the hidden device go back first, since that call makes its own.
    state.contextWorkspace = nullptr;
    restoreKeptContext(state, draw);
    if (draw.ownHiddenDC) (void)destroyInvisibleWindow(state);
    return draw3dScene1(state, workspace, view, camera, window, renderType, dc, width, height, withEdges,
                        shadowKind, 1, passes);
  }

  double nearest = 1e10;
  std::vector<DrawEntry> entries = buildDrawEntries(scene, drawCamera, &nearest);
  // The edges picture, and a scene whose shadowOn is negative, keep the scene's order. Sorting
  // does not affect the depth range, which needs only the smallest and largest distance.
  if (plan.shadowable) sortDrawEntries(entries);
  double farthest = 0.0;
  for (const DrawEntry& entry : entries) farthest = std::max(farthest, static_cast<double>(entry.distance));
  plan.depth = sceneDepthRange(drawCamera.distance, nearest, farthest);

  engine::ImageItem* image = nullptr;
  // Only a picture on its own hidden device goes through tiles and gives an image; a bitmap on a
  // device context passed in is drawn there in one pass and returns null.
  if (bitmap && draw.ownHiddenDC) {
    image = drawTiles(state, workspace, view, scene, drawCamera, plan, entries, width, height, retry);
    // A failed first try drops the off-screen buffers so that the second one sets them up anew.
    if (!image && retry == 0) {
      deleteGLFramebuffer(state);
      deleteGLPbuffer(state);
    }
  } else {
    drawPass(state, workspace, view, scene, drawCamera, plan, entries, width, height, TileFractions{}, 0, passes);
    if (bitmap) pal::finishGL();
  }

  if (bitmap) {
    // Without a kept context, the one in the render state was made for this picture alone and is
    // released with it. Otherwise restoreKeptContext deletes the temporary one below.
    if (!draw.kept) {
      releaseRenderContext(state, workspace);
      state.contextWorkspace = nullptr;
    }
    deleteGLFramebuffer(state);
    deleteGLPbuffer(state);
  } else {
    (void)pal::SwapBuffers(draw.dc);
  }
  restoreKeptContext(state, draw);
  if (draw.ownHiddenDC) (void)destroyInvisibleWindow(state);
  // Tried again only after everything has been put back, and only for tiled pictures, because the
  // other draws return null even when they succeed.
  if (!image && bitmap && draw.ownHiddenDC && retry == 0)
    return draw3dScene1(state, workspace, view, camera, window, renderType, dc, width, height, withEdges, shadowKind,
                        1, passes);
  return image;
}

}  // namespace render
