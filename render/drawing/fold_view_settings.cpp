/*
 * Carries a 3D view's display state between the workspace's scene, the view and its camera, and
 * one flat set of values, and works out the view's picture size. Part of the state lies on the
 * scene and part on the view, so reading and writing the set need both. A change is made by
 * reading the set, editing it and writing it back whole. A view's camera is filled separately,
 * from another view or from the workspace. The picture sizes all end in the same fit and differ
 * only in where the width and height come from.
 */
#include "render/drawing/fold_view_settings.h"

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/images/raster_image.h"
#include "fold/extents/camera_view.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/display_services.h"
#include "fold/model/scene3d.h"
#include "fold/solver/placement_passes.h"
#include "fold/state/folded_state_save.h"
#include "render/offscreen/off_screen.h"
#include "render/state/render_state.h"
#include "render/textures/background_picture.h"
#include "view3d/camera/workspace_view.h"

namespace render {
namespace {

// The perspective amount a view takes its workspace's settings with.
constexpr float kLoadedPerspectiveAmount = 0.5f;

// The background picture the scene shows, when the workspace has one.
const engine::ImageItem* shownBackground(engine::EngineContext* workspace) {
  const engine::ImageItem* image = getShownBackgroundImage(workspace);
  // An image without pixels or with a zero side counts as none, so a caller may read the pixels'
  // size without testing it again.
  return image && image->pixels && image->pixels->width > 0 && image->pixels->height > 0 ? image : nullptr;
}

}  // namespace

void getFoldViewFlags(const fold::Scene3D& scene, const engine::EngineView& view, FoldViewFlags& out) {
  const engine::Camera& camera = view.view3d.camera;
  out.displayMode = scene.wireMode;
  out.thickness = scene.thickMode;
  out.graphics = scene.graphicsMode;
  out.transparency = camera.transparencyMode;
  out.creases = scene.cpinkMode;
  out.sixth = view.view3d.displayFlags[5];
  out.perspective = camera.perspectiveOn;
  out.dimensions = scene.dimensionsVisible;
  out.showInvisible = scene.showInvisible;
  out.backgroundColour = camera.backgroundColour;
  out.backgroundPicture = scene.backgroundOn;
  out.axes = scene.axesOn;
}

namespace {

// A change of display mode that changes the folded model: any but between
// solid and solid with edges.
bool modeChangesModel(int m0, int m1) { return m0 != m1 && m0 + m1 != 2; }

}  // namespace

bool foldViewChangesModel(const FoldViewFlags& from, const FoldViewFlags& to) {
  // Unequal modes that sum to 2 can only be 0 and 2 among modes 0 to 4, so 0 to 2 leaves the model
  // alone, while 2 to 3 sums to 5 and changes it.
  return modeChangesModel(from.displayMode, to.displayMode) || from.thickness != to.thickness ||
         from.sixth != to.sixth || from.graphics != to.graphics || from.transparency != to.transparency;
}

// Every field is stored, so a set filled only in part resets the rest to its defaults. Without a
// scene or a view nothing is touched, the render state included.
void setFoldViewFlags(engine::EngineContext* workspace, engine::EngineView* view, const FoldViewFlags& flags) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene || !view) return;
  FoldViewFlags old;
  // Taken before the first write, because the comparisons below need the values being replaced.
  getFoldViewFlags(*scene, *view, old);
  engine::Camera& camera = view->view3d.camera;
  scene->wireMode = flags.displayMode;
  scene->thickMode = flags.thickness;
  view->view3d.displayFlags[5] = flags.sixth;
  scene->graphicsMode = flags.graphics;
  camera.transparencyMode = flags.transparency;
  scene->cpinkMode = flags.creases;
  camera.perspectiveOn = flags.perspective;
  scene->dimensionsVisible = flags.dimensions;
  scene->showInvisible = flags.showInvisible;
  scene->axesOn = flags.axes;
  camera.backgroundColour = flags.backgroundColour;
  // Without a picture the switch is forced to 0, which also makes the test below drop the cached
  // background.
  scene->backgroundOn = getBackgroundImage(workspace) ? flags.backgroundPicture : int16_t{0};
  if (modeChangesModel(old.displayMode, flags.displayMode) || old.thickness != flags.thickness ||
      old.sixth != flags.sixth)
    fold::invalidateSceneModel(workspace);
  RenderState& state = *getRenderState();
  // Tests the stored switch rather than a change, so the cache goes on every call that leaves the
  // background off.
  if (scene->backgroundOn == 0 || old.backgroundColour != flags.backgroundColour) (void)freeBackgroundPixels(state);
  freeDragBitmap(state);
  // Only a running drag is reset; other drag modes stay as they are.
  if (state.dragMode == kDragRunning) state.dragMode = kDragNone;
  fold::endSceneBitmapDrag(scene);
}

void loadFoldViewSettings(engine::EngineContext* workspace, const engine::EngineView* source,
                          engine::EngineView* target) {
  if (!target) return;
  engine::Camera& camera = target->view3d.camera;
  if (source) {
    camera = source->view3d.camera;
  } else {
    (void)readFoldCamera(workspace, workspace, &camera);
    fold::setCameraPerspective(workspace, &camera, camera.perspectiveOn != 0, kLoadedPerspectiveAmount);
  }
  // Applies to a copied camera as well as to one read from the variables. Without a workspace the
  // distance stays 0.
  if (camera.distance == 0.0f) {
    const float distance = workspace ? fold::calcSceneViewDistance(workspace) : 0.0f;
    if (distance > 0.0f) {
      camera.distance = distance;
      camera.zoomBaseDistance = 0.0f;
      // The eye follows from the distance, so it is rebuilt only after a new one is stored.
      engine::updateCameraEye(&camera);
    }
  }
  engine::updateCameraMatrix(&camera);
}

bool foldViewExtents(engine::EngineContext* workspace, const engine::Camera& camera, float* width, float* height) {
  // The renderer's measure, which the folded picture takes too.
  const fold::DisplayReleaseServices& services = fold::displayServicesOf(workspace);
  return services.foldViewExtents && services.foldViewExtents(workspace, camera, width, height);
}

bool foldViewPictureSize(engine::EngineContext* workspace, const engine::Camera& camera, int a, int b, int* width,
                         int* height) {
  float w = 0.0f, h = 0.0f;
  // Leaves before the fit, so the caller's sizes keep their values.
  if (!foldViewExtents(workspace, camera, &w, &h)) return false;
  fold::fitPictureToWindow(w, h, a, b, width, height);
  return true;
}

void pictureSizeForWindow(engine::EngineContext* workspace, float width, float height, int a, int b, int* outWidth,
                          int* outHeight) {
  if (const engine::ImageItem* image = shownBackground(workspace)) {
    // The picture's size replaces the one given: 800 by 600 with a 400 by 300 picture is fitted as
    // 400 by 300.
    width = static_cast<float>(image->pixels->width);
    height = static_cast<float>(image->pixels->height);
  }
  fold::fitPictureToWindow(width, height, a, b, outWidth, outHeight);
}

}  // namespace render
