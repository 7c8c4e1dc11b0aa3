/*
 * Moves and reads a 3D view's camera, edits the scene's lights and display switches, and handles
 * dimension picks, drags and picture output. Camera entries go through withCamera, most others
 * straight through callSceneEntry, and the lambda then works on the scene, the view's settings or
 * both. Changes that outdate prepared drawing data clear displayDataValid or hasShadowImage, so
 * the flags must be kept in step with the fields. The field zoom.dragStartX links the camera
 * entries: a pan needs it non-negative, and entries such as engineInitSceneView set it to -1.
 */
#include "frontend/scene_view_entries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/device_area.h"
#include "engine/context/scene3d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_plot/view_images.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_release.h"
#include "engine/images/raster_image.h"
#include "engine/geometry/item_list.h"
#include "engine/variables/variable_access.h"
#include "fold/designs/scene_clearing.h"
#include "fold/extents/camera_view.h"
#include "fold/extents/scene_extents.h"
#include "fold/model/animation.h"
#include "fold/model/display_release.h"
#include "fold/model/highlight_list.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_lists.h"
#include "fold/placement/face_mapping.h"
#include "fold/undo/undo_steps.h"
#include "fold/scene/scene_edge_pictures.h"
#include "frontend/scene_entry_support.h"
#include "frontend/view_entries.h"
#include "frontend/zoom_entries.h"
#include "render/drawing/bitmap_drag.h"
#include "render/drawing/fold_view_options.h"
#include "render/drawing/fold_view_settings.h"
#include "render/lights/light_handles.h"
#include "render/state/render_state.h"
#include "view3d/camera/levelling.h"
#include "view3d/camera/camera_fitting.h"
#include "view3d/camera/camera_operations.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/view_camera.h"
#include "view3d/camera/workspace_view.h"
#include "view3d/picking/scene_pick.h"
#include "view3d/picking/snapping.h"
#include "view3d/tools/tool_picks.h"

namespace engine {

using fold::Scene3D;
using fold::SceneLight;
using fold::SceneRenderState;
using fold::SceneTextStyle;
using fold::kMaxSceneLights;

namespace {

constexpr float kFullTurn = 6.2831855f;
constexpr float kStartPerspectiveAmount = 0.5f;
// A step camera's field of view at or below this is not worked out yet.
constexpr float kUnsetFrameFieldOfView = 1e-5f;

// A number variable, or nothing: a failed read leaves no status behind.
bool readNumber(EngineContext* workspace, const std::string& name, float& value) {
  if (getNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, name, value) == 1)
    return true;
  // The failed read may have left its code in the shared engine status; clearing it keeps an
  // absent variable, which is an ordinary case here, from looking like a failure of the entry that
  // asked.
  engineStatus().statusCode.clear();
  return false;
}

// Runs a camera entry: the target gets the scene and the view's 3D
// settings with its camera; without a scene or view the answer is `none`.
template <typename Result, typename Target>
Result withCamera(const EntryForm& form, EngineContext* workspace, EngineView* view, Result none,
                  Target&& target, const char* where = __builtin_FUNCTION()) {
  // The default value of where is evaluated at the call site, so the name passed on is that of the
  // entry that called withCamera, not withCamera itself.
  return callSceneEntry(
      form, workspace, view, none,
      [&](Scene3D* scene) -> Result {
        // callSceneEntry is also used with a null view in this file, so the view has to be tested
        // here before a reference to its settings is formed.
        if (!view) return none;
        return target(scene, view->view3d);
      },
      where);
}

// The height of the view's window in pixels: its display height, or its
// camera's picture height while that is unset.
int32_t windowHeight(const EngineView& view) {
  return view.displayHeight > 0 ? view.displayHeight : view.view3d.camera.pictureHeight;
}

// Falls back in the same way as windowHeight, but independently of it: a view with just one
// display side set takes the other from the camera's picture.
int32_t windowWidth(const EngineView& view) {
  return view.displayWidth > 0 ? view.displayWidth : view.view3d.camera.pictureWidth;
}

// Light numbers count from 0, so with three lights 0 to 2 pass and 3 fails. Callers test this
// before indexing the lights array, since entries beyond lightCount may hold leftovers.
bool validLight(const Scene3D* scene, int32_t light) { return light >= 0 && light < scene->lightCount; }


// In this mode the factor and rectangle zooms are passed to the view zoom entries and leave the 3D
// camera functions alone.
bool flatDisplay(const Scene3D* scene) { return scene->mode == 2; }

}  // namespace

// ---- camera and view ----

bool enginePanSceneView(EngineContext* workspace, EngineView* view, int32_t x, int32_t y) {
  return withCamera(kContext, workspace, view, false, [&](Scene3D*, View3DSettings& settings) {
    // A negative dragStartX means that no drag is under way. Entries that replace the camera or
    // set its roll store -1 here, so a pan cannot go on from a point that belonged to the earlier
    // camera.
    if (settings.zoom.dragStartX < 0) return false;  // no drag to measure from
    render::panViewTo(workspace, view, windowHeight(*view), x, y);
    return true;
  });
}

bool engineRollSceneView(EngineContext* workspace, EngineView* view, int32_t mode, int32_t dx, int32_t dy) {
  // Passes roll mode 1 and uses its own mode as the step, so the range test for steps applies to
  // it. The view is tested before windowHeight reads it; a null view then gets its false answer
  // from withCamera.
  return engineRotateSceneView(workspace, view, view ? windowHeight(*view) : 0, 1, mode, dx, dy);
}

bool engineRotateSceneView(EngineContext* workspace, EngineView* view, int32_t height, int32_t rollMode,
                           int32_t step, int32_t x, int32_t y) {
  return withCamera(kContext, workspace, view, false, [&](Scene3D*, View3DSettings& settings) {
    // Steps 0 to 4 are accepted, and step 0 alone depends on a drag start recorded earlier. The
    // other four work without one.
    if (step < 0 || step > 4 || (step == 0 && settings.zoom.dragStartX < 0)) return false;
    render::rotateViewByInput(workspace, view, height, rollMode, step, x, y);
    return true;
  });
}

bool engineRollSceneViewTo(EngineContext* workspace, EngineView* view, float roll, float turn) {
  return withCamera(kContext, workspace, view, false, [&](Scene3D* scene, View3DSettings&) {
    render::rotateView(workspace, view, scene->rotateDirect != 0, windowHeight(*view), true, false, roll, turn);
    return true;
  });
}

bool engineRotateSceneDown(EngineContext* workspace, EngineView* view) {
  return withCamera(kContext, workspace, view, false, [&](Scene3D*, View3DSettings&) {
    render::rotateViewQuarterDown(workspace, view);
    return true;
  });
}

bool engineRotateSceneRight(EngineContext* workspace, EngineView* view) {
  return withCamera(kContext, workspace, view, false, [&](Scene3D*, View3DSettings&) {
    render::rotateViewQuarterRight(workspace, view);
    return true;
  });
}

bool engineFitSceneOrthogonal(EngineContext* workspace, EngineView* view, int32_t) {
  return callSceneEntry(kContext, workspace, view, false, [](Scene3D*) { return refuseSceneWork(kContext, false); });
}

bool engineLevelSceneDesigns(EngineContext* workspace, EngineView* view) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D* scene) {
    // Levelling needs both a view and at least one design, so an empty scene answers false and its
    // camera stays as it was.
    if (!view || !scene->designs) return false;
    render::levelDesigns(workspace, view);
    return true;
  });
}

bool engineSnap3DViewToAxes(EngineContext* workspace, EngineView* view, int32_t width, int32_t height) {
  return withCamera(kContext, workspace, view, false, [&](Scene3D*, View3DSettings&) {
    render::squareUpViewCamera(workspace, view, width, height);
    return true;
  });
}

// Does the work of engineSetViewRollAngle without a lock or guard of its own. It looks up the
// scene itself because callEntry, unlike callSceneEntry, hands none to its lambda.
void setViewRoll(EngineContext* workspace, EngineView* view, float degrees) {
  Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !view) return;
  View3DSettings& settings = view->view3d;
  // The camera keeps its angles in radians: 90 degrees is stored as about 1.5708. The matrix is
  // worked out from the angles, so it must be updated after this line and before the camera is
  // used again.
  settings.camera.roll = degrees * kRadiansPerDegree;
  updateCameraMatrix(&settings.camera);
  render::saveCameraAngles(workspace, view);
  settings.zoom.dragStartX = -1;
}

void engineSetViewRollAngle(EngineContext* workspace, EngineView* view, float degrees) {
  callEntry(kContext, workspace, view, [&] { setViewRoll(workspace, view, degrees); });
}

bool engineZoomSceneView(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor) {
  // These tests stand ahead of the guarded call because the flat branch below reads the scene
  // first. A factor must be finite and above 0, which turns away NaN, infinities and the zero that
  // engineZoomSceneViewStep can produce.
  if (!workspace || !workspace->scene3d || !std::isfinite(factor) || factor <= 0.0f) return false;
  if (flatDisplay(fold::sceneOf(workspace))) return engineZoomViewByFactor(workspace, view, area, factor);
  return withCamera(kContext, workspace, view, false, [&](Scene3D*, View3DSettings&) {
    render::zoomViewBy(workspace, view, factor);
    return true;
  });
}

bool engineZoomSceneViewStep(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t motion,
                             int32_t steps) {
  // Keeps the division below from running with a zero or negative step count.
  if (steps <= 0) return false;
  // Turns a motion into a factor around 1: with 200 steps, a motion of 50 gives 1.25 and one of
  // -50 gives 0.75. A motion of -200 gives 0, which engineZoomSceneView refuses.
  const float factor = 1.0f + static_cast<float>(motion) / static_cast<float>(steps);
  return engineZoomSceneView(workspace, view, area, factor);
}

bool engineZoomToScreenBox(EngineContext* workspace, EngineView* view, DeviceArea* area, int32_t x1, int32_t y1,
                           int32_t x2, int32_t y2) {
  if (!workspace || !workspace->scene3d) return false;
  // The flat branch comes before the click test, so in that mode a rectangle of no size is passed
  // on and engineZoomViewToPixelRect decides about it.
  if (flatDisplay(fold::sceneOf(workspace))) return engineZoomViewToPixelRect(workspace, view, area, x1, y1, x2, y2);
  // Both sides must be zero to count as a click; a rectangle with no width but some height still
  // goes to the zoom.
  if (x1 == x2 && y1 == y2) return false;  // a click, not a rectangle
  return withCamera(kContext, workspace, view, false, [&](Scene3D*, View3DSettings&) {
    render::zoomViewToRect(workspace, view, nullptr, x1, y1, x2, y2);
    return true;
  });
}

bool engineZoomAtPoint(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor,
                       const Point2D* point) {
  if (!workspace || !workspace->scene3d) return false;
  // The display mode is not looked at here: whatever the mode, the zoom about a point goes to
  // engineZoomViewAboutPoint.
  return engineZoomViewAboutPoint(workspace, view, area, factor, point);
}

bool engineTurnSceneView(EngineContext* workspace, EngineView* view, float azimuth, float elevation) {
  return withCamera(kContextErrorCode, workspace, view, false, [&](Scene3D*, View3DSettings&) {
    fold::setViewAngles(workspace, view, azimuth, elevation);
    return true;
  });
}

bool engineRestoreSceneView(EngineContext* workspace, EngineView* view, EngineContext*) {
  return callSceneEntry(kContextErrorCode, workspace, view, false,
                        [](Scene3D*) { return refuseSceneWork(kContextErrorCode, false); });
}

void engineClearDragAngle(EngineContext* workspace, EngineView* view) {
  withCamera(kContextErrorCode, workspace, view, 0, [](Scene3D*, View3DSettings& settings) {
    // Stores 0 and not -1. Since pan and rotation step 0 test for a negative start, both are still
    // accepted after this call.
    settings.zoom.dragStartX = 0;
    return 0;
  });
}

bool engineGetViewAngles(EngineContext* workspace, EngineView* view, float* azimuth, float* elevation) {
  return withCamera(kContextErrorCode, workspace, view, false, [&](Scene3D*, View3DSettings& settings) {
    float a = settings.camera.azimuth;
    // Brings a negative azimuth into the range callers expect: -30 degrees is answered as 330. One
    // turn is added at most, and the elevation is answered with its sign as stored.
    if (a < 0.0f) a += kFullTurn;
    if (azimuth) *azimuth = degreesFromRadians(a);
    if (elevation) *elevation = degreesFromRadians(settings.camera.elevation);
    return true;
  });
}

float engineGetViewRollAngle(EngineContext* workspace, EngineView* view) {
  return withCamera(kLocked, workspace, view, 0.0f,
                    [](Scene3D*, View3DSettings& settings) { return degreesFromRadians(settings.camera.roll); });
}

float engineGetViewPerspective(EngineContext* workspace, EngineView* view, int32_t* on) {
  return withCamera(kContextErrorCode, workspace, view, 0.0f, [&](Scene3D*, View3DSettings& settings) {
    if (on) *on = settings.camera.perspectiveOn ? 1 : 0;
    // The amount and the on state are kept apart: on comes from the camera, the amount from the
    // view's settings, so an amount can be answered while perspective is off. Amounts below
    // 0.00001 count as 0.
    return settings.perspectiveAmount < 1e-5f ? 0.0f : settings.perspectiveAmount;
  });
}

void engineSetViewPerspective(EngineContext* workspace, EngineView* view, int32_t on, float amount) {
  withCamera(kContextErrorCode, workspace, view, 0, [&](Scene3D*, View3DSettings& settings) {
    // The amount is stored even when perspective is being switched off, so
    // engineGetViewPerspective still reports it afterwards.
    settings.perspectiveAmount = amount;
    fold::setCameraPerspective(workspace, &settings.camera, on != 0, amount);
    return 0;
  });
}

const std::array<const char*, 3>& foldDisplayVariableNames() {
  // The order matters: readFoldDisplay stores the value of name i in displayFlags[i], so a name
  // moved here would set a different switch. Each pattern takes the prefix in front, as in
  // FOLD.THICK or FOLDA.WIRE.
  static const std::array<const char*, 3> names{"%sTHICK", "%sGRAPH", "%sWIRE"};
  return names;
}

namespace {

// Reads the fold display variables under the prefix into the view's 3D
// settings; whether any was found.
bool readFoldDisplay(EngineContext* source, const char* prefix, View3DSettings& settings) {
  bool found = false;
  const auto& names = foldDisplayVariableNames();
  for (size_t i = 0; i < names.size(); ++i) {
    char name[40];
    // The longest name made from the prefixes used here, FOLDA.THICK or FOLDA.GRAPH, has 11
    // characters, well inside the buffer; snprintf would cut a longer one short.
    std::snprintf(name, sizeof name, names[i], prefix);
    float value = 0.0f;
    // A variable that is absent leaves its switch at the value it had, so a source with just one
    // of the three changes that one alone.
    if (!readNumber(source, name, value)) continue;
    // The cast drops the fraction, so a stored 1.9 becomes 1.
    settings.displayFlags[i] = static_cast<int16_t>(value);
    found = true;
  }
  return found;
}

}  // namespace

bool engineRestoreViewSettings(EngineContext* workspace, EngineContext* source, EngineView* view) {
  return withCamera(kContext, workspace, view, false, [&](Scene3D*, View3DSettings& settings) {
    if (!source) return false;
    // A workspace reads its own variables under FOLD. and another source's under FOLDA.; the
    // comparison of the two pointers makes the choice. The switches are taken over before the
    // camera is read, so they may have changed even when the answer is false.
    readFoldDisplay(source, source == workspace ? "FOLD." : "FOLDA.", settings);
    Camera camera;
    if (!render::readFoldCamera(source, workspace, &camera)) return false;
    // The picture size belongs to the window of this view, not to the saved camera. It is copied
    // into the new camera first, because the assignment below replaces the whole record.
    camera.pictureWidth = settings.camera.pictureWidth;
    camera.pictureHeight = settings.camera.pictureHeight;
    settings.camera = camera;
    render::saveCameraAngles(workspace, view);
    settings.zoom.dragStartX = -1;
    return true;
  });
}

bool engineInitSceneView(EngineContext* workspace, EngineView* view, int32_t width, int32_t height) {
  return withCamera(kContext, workspace, view, false, [&](Scene3D* scene, View3DSettings& settings) {
    // The order of the steps counts: saved settings are loaded first, the new picture size is put
    // over them, the fit then uses that size, and the angles are saved once the camera is final.
    readFoldDisplay(workspace, "FOLD.", settings);
    settings.perspectiveAmount = kStartPerspectiveAmount;
    // The new view's camera: the workspace's own saved 3D view settings.
    if (scene->designs) render::loadFoldViewSettings(workspace, nullptr, view);
    settings.camera.pictureWidth = width;
    settings.camera.pictureHeight = height;
    // An empty scene has nothing to fit.
    render::zoomViewToFit(workspace, view, width, height, render::kFitDesigns, render::kStandardFitMargin);
    render::saveCameraAngles(workspace, view);
    settings.zoom.dragStartX = -1;
    return true;
  });
}

bool engineFitSceneCamera(EngineContext* workspace, EngineView* view) {
  return withCamera(kLocked, workspace, view, false, [&](Scene3D* scene, View3DSettings&) {
    // Without designs there is nothing to fit to, so the camera is left alone and the answer is
    // false.
    if (!scene->designs) return false;
    render::fitViewToScene(workspace, view, windowWidth(*view), windowHeight(*view), render::kStandardFitMargin);
    return true;
  });
}

bool engineSetCameraForFrame(EngineContext* workspace, EngineView* view, int32_t frame) {
  return callSceneEntry(kLocked, workspace, view, false, [&](Scene3D* s) {
    // The false asks findAnimation for an existing animation, and a null answer is refused on the
    // next line. Frames count from 1, so 1 and frameCount are both accepted.
    SceneAnimation* a = findAnimation(s, false);
    if (!view || !a || frame < 1 || frame > a->frameCount) return false;
    bool set = false;
    // The list of fits may be shorter than the frame count, so its length is tested separately.
    // Frame 1 uses entry 0.
    if (static_cast<size_t>(frame) <= a->frameFits.size()) {
      const SceneAnimation::FrameFit& fit = a->frameFits[static_cast<size_t>(frame - 1)];
      if (fit.on) {
        view->view3d.camera = fit.fitted;
        set = true;
      }
    }
    // Runs after the fit on purpose: a fit replaces the whole camera, while an animated step
    // camera replaces the field of view alone. With both present, the result is the fitted camera
    // with the step's field of view.
    fold::Animation* frames = a->frames.get();
    if (frames && frames->cameraMode == fold::kCameraModeAnimated) {
      const fold::AnimationCamera* camera = fold::stepCamera(frames, frame);
      if (camera && camera->fieldOfView > kUnsetFrameFieldOfView) {
        view->view3d.camera.fieldOfView = camera->fieldOfView;
        set = true;
      }
    }
    // False means that neither source had anything for the frame and the view's camera is
    // unchanged.
    return set;
  });
}

bool engineSceneViewBox(EngineContext* workspace, EngineView* view, float*) {
  return callSceneEntry(kLocked, workspace, view, false, [](Scene3D*) { return refuseSceneWork(kLocked, false); });
}

bool engineSceneItemsBox(EngineContext* workspace, EngineView* view, float*) {
  return callSceneEntry(kLocked, workspace, view, false, [](Scene3D*) { return refuseSceneWork(kLocked, false); });
}

int32_t engineApplyFoldDisplay(EngineContext* workspace, EngineView* view, EngineContext* other) {
  if (!other) return 0;
  return withCamera(kContext, workspace, view, 0, [&](Scene3D*, View3DSettings& settings) {
    // Chooses the prefix by the same rule as engineRestoreViewSettings but leaves the camera as it
    // is. The answer is 1 as soon as one of the three variables was found.
    return readFoldDisplay(other, other == workspace ? "FOLD." : "FOLDA.", settings) ? 1 : 0;
  });
}

bool engineGet3DViewSettings(EngineContext* workspace, EngineView* view, std::array<int16_t, 12>* switches,
                             float* value1, float* value2) {
  return withCamera(kLocked, workspace, view, false, [&](Scene3D*, View3DSettings& settings) {
    if (switches) *switches = settings.displayFlags;
    if (value1) *value1 = settings.displayValues[0];
    if (value2) *value2 = settings.displayValues[1];
    return true;
  });
}

void engineSet3DDisplay(EngineContext* workspace, EngineView* view, int32_t storeMode, int16_t mode,
                        const std::array<int16_t, 12>& switches) {
  withCamera(kContext, workspace, view, 0, [&](Scene3D* scene, View3DSettings& settings) {
    // The mode belongs to the scene and is written on request, while the twelve switches belong to
    // the view and are replaced as a whole each time.
    if (storeMode) scene->displayMode = mode;
    settings.displayFlags = switches;
    if (switches[3] == 0) scene->hasDisplayNode = false;
    return 0;
  });
}

bool engineGet3DViewSettings(EngineContext* workspace, EngineView* view, View3DDisplayRecord* record) {
  return withCamera(kLocked, workspace, view, false, [&](Scene3D* scene, View3DSettings&) {
    if (!record) return false;
    render::FoldViewFlags flags;
    // The record below is filled by position, so the flags must be listed in the order of the
    // record's members. A member added to either type needs the same care here and in
    // engineSet3DViewSettings.
    render::getFoldViewFlags(*scene, *view, flags);
    *record = {flags.displayMode, flags.thickness,    flags.graphics,         flags.transparency,
               flags.creases,     flags.sixth,        flags.perspective,      flags.dimensions,
               flags.showInvisible, flags.backgroundColour, flags.backgroundPicture, flags.axes};
    return true;
  });
}

void engineSet3DViewSettings(EngineContext* workspace, EngineView* view, const View3DDisplayRecord& record,
                             int32_t savedMode) {
  withCamera(kContext, workspace, view, 0, [&](Scene3D* scene, View3DSettings&) {
    // The faces' display data are made for the board's thickness and its
    // print: a change of either makes them anew at the next draw.
    if (scene->thickMode != record.boardThickness || scene->graphicsMode != record.graphics) {
      // The comparison reads the scene's present modes, so it has to stay ahead of
      // setFoldViewFlags, which brings in the new ones. If neither mode differs, the prepared data
      // is kept.
      scene->displayDataValid = false;
      fold::freeSceneDisplayData(workspace, true);
    }
    // The scene's own display mode follows the record just when savedMode is set; the flags passed
    // on below carry the mode in either case.
    if (savedMode) scene->displayMode = record.displayMode;
    render::FoldViewFlags flags{record.displayMode, record.boardThickness, record.graphics,
                                record.transparent, record.pinkCreases,    record.sixthSwitch,
                                record.perspective, record.dimensionsVisible, record.invisibleDesigns,
                                record.backgroundColour, record.backgroundImage, record.axes};
    // The background picture can be switched off here, never on.
    if (!scene->backgroundOn) flags.backgroundPicture = 0;
    render::setFoldViewFlags(workspace, view, flags);
    return 0;
  });
}

bool engineGetEditLineDisplay(EngineContext* workspace, EngineView* view, int32_t* on, int32_t* mode,
                              int32_t* first, int32_t* second) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D* scene) {
    // Levels above 0 all read as on. The values for first and second are fixed at 1 and 2 and do
    // not come from the scene.
    if (on) *on = scene->editLineLevel > 0 ? 1 : 0;
    if (mode) *mode = scene->editLineMode;
    if (first) *first = 1;
    if (second) *second = 2;
    return true;
  });
}

bool engineGetEditLineDisplayChecked(EngineContext* workspace, EngineView* view, int32_t* on, int32_t* mode,
                                     int32_t* first, int32_t* second) {
  // Gives the same answers as engineGetEditLineDisplay and differs in the entry form it runs
  // under, so a change to one belongs in both.
  return callSceneEntry(kContextErrorCode, workspace, view, false, [&](Scene3D* scene) {
    if (on) *on = scene->editLineLevel > 0 ? 1 : 0;
    if (mode) *mode = scene->editLineMode;
    if (first) *first = 1;
    if (second) *second = 2;
    return true;
  });
}

void engineSetEditLineDisplay(EngineContext* workspace, EngineView* view, int32_t on, int32_t mode) {
  callSceneEntry(kContextErrorCode, workspace, view, 0, [&](Scene3D* scene) {
    const int16_t level = on ? 1 : 0;
    // Compares on and off, not the raw levels, before the fields are overwritten: going from level
    // 2 to on stores 1 but keeps the display data, while a new mode or a switch between on and off
    // marks it outdated.
    if ((scene->editLineLevel > 0) != (level > 0) || scene->editLineMode != mode) scene->displayDataValid = false;
    scene->editLineLevel = level;
    scene->editLineMode = static_cast<int16_t>(mode);
    fold::endSceneBitmapDrag(scene);
    return 0;
  });
}

bool engineSetHighResolutionMode(EngineContext* workspace, EngineView* view, int32_t on) {
  return withCamera(kContext, workspace, view, false, [&](Scene3D* scene, View3DSettings& settings) {
    settings.highResolution = on != 0;
    // Tests the workspace's mode, not the scene's mode that flatDisplay reads. Edit lines that are
    // already on keep their level, and switching high resolution off does not turn them off again.
    if (on && workspace->mode == 2 && scene->editLineLevel <= 0) {
      scene->editLineLevel = 1;
      scene->displayDataValid = false;
    }
    return true;
  });
}

void engineSetWorkspace3DMode(EngineContext* workspace, int16_t mode) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    // Mode 2 is the value flatDisplay looks for, so this entry decides which way later zooms go.
    scene->mode = mode;
    return 0;
  });
}

// ---- lights ----

int32_t engineAddSceneLight(EngineContext* workspace, EngineView* view) {
  return callSceneEntry(kContext, workspace, view, 0, [](Scene3D* scene) {
    // The lights array has a fixed size, so a full scene answers 0 and nothing is written past its
    // end.
    if (scene->lightCount >= kMaxSceneLights) return 0;
    // The new light starts as a copy of the current one, or of light 0 when the current number is
    // out of range.
    const int32_t from = validLight(scene, scene->currentLight) ? scene->currentLight : 0;
    scene->lights[static_cast<size_t>(scene->lightCount)] = scene->lights[static_cast<size_t>(from)];
    // The increment takes effect after the old count is used: with three lights the copy goes to
    // index 3, which becomes current, and the count becomes 4. The copy above must come first
    // because it uses the old count as its target.
    scene->currentLight = scene->lightCount++;
    render::dropSceneShadow(scene);
    return 1;
  });
}

void engineDeleteSceneLight(EngineContext* workspace, int32_t light) {
  callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D* scene) { return render::deleteLight(scene, light); });
}

bool engineGetLightAngles(EngineContext* workspace, EngineView* view, int32_t light, float* angle,
                          float* elevation) {
  return callSceneEntry(kContextErrorCode, workspace, view, false, [&](Scene3D* scene) {
    if (!validLight(scene, light)) return false;
    const SceneLight& l = scene->lights[static_cast<size_t>(light)];
    // The angle handed out runs against the stored azimuth: a stored 90 degrees reads as 270. The
    // two tests bring results back by one turn, so a stored -30 gives 390 and then 30. A stored 0
    // reads as 360, since the upper test leaves a full turn alone.
    float a = kFullTurn - l.azimuth;
    if (a > kFullTurn) a -= kFullTurn;
    if (a < 0.0f) a += kFullTurn;
    if (angle) *angle = degreesFromRadians(a);
    if (elevation) *elevation = degreesFromRadians(l.elevation);
    return true;
  });
}

void engineSetLightAngles(EngineContext* workspace, EngineView* view, int32_t light, float angle,
                          float elevation) {
  callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* scene) {
    if (!validLight(scene, light)) return 0;
    SceneLight& l = scene->lights[static_cast<size_t>(light)];
    // The reverse of the conversion in engineGetLightAngles, without bringing the result into
    // range. An angle of -30 is stored as 390 degrees in radians, which the getter reads as -30
    // and answers as 330.
    l.azimuth = kFullTurn - radiansFromDegrees(angle);
    l.elevation = radiansFromDegrees(elevation);
    // Editing a light makes it the current one, and so the one that engineAddSceneLight copies
    // next.
    scene->currentLight = light;
    if (view) view->view3d.zoom.lowPerspective = 0;
    return 0;
  });
}

uint32_t engineGetLightColour(EngineContext* workspace, int32_t light) {
  return callSceneEntry(kContext, workspace, nullptr, 0u, [&](Scene3D* scene) {
    // The number -1 stands for the ambient colour here and in engineSetLightColour.
    if (light == -1) return scene->ambientColour;
    // Another number out of range reads the colour of light 0, whereas engineSetLightColour
    // ignores such a number.
    return scene->lights[validLight(scene, light) ? static_cast<size_t>(light) : 0].colour;
  });
}

void engineSetLightColour(EngineContext* workspace, int32_t light, uint32_t colour) {
  callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D* scene) {
    if (light == -1) {
      // Setting the ambient colour leaves the current light as it was; setting the colour of a
      // light makes that light current.
      scene->ambientColour = colour;
    } else if (validLight(scene, light)) {
      scene->lights[static_cast<size_t>(light)].colour = colour;
      scene->currentLight = light;
    }
    return 0;
  });
}

bool enginePlaceLight(EngineContext* workspace, EngineView* view, int32_t light, int32_t x, int32_t y) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D* scene) {
    if (!view || !validLight(scene, light)) return false;
    render::dragLightTo(scene, view->view3d.camera, light, static_cast<float>(x), static_cast<float>(y));
    return true;
  });
}

int32_t enginePickLightAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y) {
  return callSceneEntry(kContext, workspace, view, -1, [&](Scene3D* scene) {
    // The answer for no view is -1 because 0 is the number of the first light.
    if (!view) return -1;
    return render::pickLight(scene, view->view3d.camera, static_cast<float>(x), static_cast<float>(y), 0.0f);
  });
}

int32_t engine3DHighlightAt(EngineContext* workspace, EngineView* view, DeviceArea*, int32_t x, int32_t y,
                            float tolerance) {
  return callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* scene) {
    // The old highlight is dropped before anything else, so moving the pointer to an empty place,
    // or calling without a view, still removes it.
    fold::freeHoverList(workspace);
    if (!view) return 0;
    render::SnapResult snap;
    if (render::snap3DPoint(workspace, view->view3d.camera, static_cast<float>(x), static_cast<float>(y), tolerance,
                            render::kSnapEdgePoint, &snap, nullptr) == render::kSnapNothing)
      return 0;
    // The face the point lies on is the one drawn highlighted; a hardware
    // mesh or a box edge has none, and is highlighted by the snap alone.
    if (snap.face) {
      // The list was emptied above, so the appended entry is the sole one: first, last and current
      // all refer to it.
      scene->hoverLast = fold::appendHighlightEntry(&scene->hovers, snap.design, snap.face);
      scene->hoverCurrent = scene->hovers;
    }
    // The edge or end under the pointer becomes the snap mark.
    if (render::RenderState* state = render::getRenderState())
      (void)render::trackPointedElement(*state, workspace, view, nullptr, x, y, tolerance);
    return 1;
  });
}

int32_t engineClear3DHighlight(EngineContext* workspace, EngineView* view) {
  return callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* scene) {
    // Must be read before the list is freed, as the answer tells whether there was anything to
    // clear.
    const bool set = scene->hovers != nullptr;
    fold::freeHoverList(workspace);
    // Kept in a variable of its own so that the marks are cleared even when a hover was found;
    // written directly into the || below, the call would be skipped in that case.
    const bool marked = render::clearPickMarks(scene);
    return truthValue(set || marked);
  });
}

int32_t engineGetSceneLightPair(EngineContext* workspace, int32_t* count) {
  return callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D* scene) {
    if (count) *count = scene->lightCount;
    // The answer is the number of the current light, and the count goes out through the pointer,
    // which may be null.
    return scene->currentLight;
  });
}

void engineSetLightCount(EngineContext* workspace, int32_t count) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    // At least one light remains, which engineGetLightColour relies on when it falls back to light
    // 0. The current light is then pulled into range: with light 5 current, a count of 3 makes it
    // 2.
    scene->lightCount = std::clamp(count, 1, kMaxSceneLights);
    if (scene->currentLight >= scene->lightCount) scene->currentLight = scene->lightCount - 1;
    return 0;
  });
}

// ---- display switches ----

bool engineGetFloorShadow(EngineContext* workspace, float* value1, float* value2) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](Scene3D* scene) {
    if (value1) *value1 = scene->shadowIntensity;
    if (value2) *value2 = scene->shadowSize;
    return scene->shadowOn != 0;
  });
}

void engineSetFloorShadow(EngineContext* workspace, int32_t on, float value1, float value2) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    // Differences up to 0.1 are stored but do not outdate the shadow picture: going from 50 to
    // 50.05 keeps it, going to 50.5 drops it. The comparison must come before the fields are
    // overwritten.
    const bool changed = (scene->shadowOn != 0) != (on != 0) || std::fabs(scene->shadowIntensity - value1) > 0.1f ||
                         std::fabs(scene->shadowSize - value2) > 0.1f;
    scene->shadowOn = on != 0 ? 1 : 0;
    scene->shadowIntensity = value1;
    scene->shadowSize = value2;
    if (changed) scene->hasShadowImage = false;
    return 0;
  });
}

bool engineFreeSceneShadow(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [](Scene3D* scene) {
    // The flag is read before it is cleared, so a second call in a row answers false.
    const bool had = scene->hasShadowImage;
    scene->hasShadowImage = false;
    return had;
  });
}

namespace {
// A field of the scene read or written under the lock; 0 without a scene.
template <typename Field>
Field readSceneField(EngineContext* workspace, Field Scene3D::*field) {
  // Field{} is zero for number types, and it is the answer without a scene; the getters that
  // return int32_t widen a 16-bit field afterwards.
  return callSceneEntry(kLocked, workspace, nullptr, Field{}, [&](Scene3D* scene) { return scene->*field; });
}
// Field is deduced from the member pointer and from the value, and the two must agree exactly.
// That is why the setters that take an int32_t cast it for a 16-bit field.
template <typename Field>
void writeSceneField(EngineContext* workspace, Field Scene3D::*field, Field value) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    scene->*field = value;
    return 0;
  });
}
}  // namespace

int32_t engineGetShowConstrainedAreas(EngineContext* w) { return readSceneField(w, &Scene3D::showConstrainedAreas); }
void engineSetShowConstrainedAreas(EngineContext* w, int32_t on) {
  writeSceneField(w, &Scene3D::showConstrainedAreas, on);
}
int32_t engineGetShowRuler(EngineContext* w) { return readSceneField(w, &Scene3D::showRuler); }
void engineSetShowRuler(EngineContext* w, int32_t on) { writeSceneField(w, &Scene3D::showRuler, on); }
int32_t engineGetBoundingBox(EngineContext* w) { return readSceneField(w, &Scene3D::boundingBoxOn); }
void engineSetBoundingBox(EngineContext* w, int32_t on) {
  // The switch is stored first and the box made in a second locked call. Switching off leaves a
  // box that was already made in place.
  writeSceneField(w, &Scene3D::boundingBoxOn, static_cast<int16_t>(on));
  // Switched on, the box is made when the scene has none yet.
  if (on != 0) (void)callSceneEntry(kLocked, w, nullptr, 0, [&](Scene3D*) { return fold::ensureSceneBox(w); });
}
int32_t engineGetShowMates(EngineContext* w) { return readSceneField(w, &Scene3D::showMates); }
void engineSetShowMates(EngineContext* w, int32_t on) { writeSceneField(w, &Scene3D::showMates, static_cast<int16_t>(on)); }
void engineSetSampleCount(EngineContext* w, int32_t count) {
  // The sample count is kept in the smoothEdges field, which engineGetSampleCount reads back. It
  // is cut to 16 bits and not checked against a range.
  writeSceneField(w, &Scene3D::smoothEdges, static_cast<int16_t>(count));
}
int32_t engineGetSampleCount(EngineContext* w) { return readSceneField(w, &Scene3D::smoothEdges); }
void engineSetTextureFilter(EngineContext* w, int32_t filter) {
  writeSceneField(w, &Scene3D::filterMode, static_cast<int16_t>(filter));
}
void engineSetAltEdges(EngineContext* workspace, int32_t on) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    // The value is brought to 0 or 1 before the comparison, so 5 after 1 counts as no change and
    // the display data stays valid.
    const auto value = static_cast<int16_t>(on != 0 ? 1 : 0);
    if (scene->altEdges != value) scene->displayDataValid = false;
    scene->altEdges = value;
    return 0;
  });
}
void engineResetCameraAngles(EngineContext* workspace, EngineView* view) {
  withCamera(kContext, workspace, view, 0, [&](Scene3D*, View3DSettings& settings) {
    // The reset works on the camera in memory; the save after it stores the new angles, so the two
    // calls must stay in this order.
    render::resetCameraAngles(&settings.camera);
    render::saveCameraAngles(workspace, view);
    return 0;
  });
}
int32_t engineGetSceneSwitchA(EngineContext* w) { return readSceneField(w, &Scene3D::switchA); }
void engineSetSceneSwitchA(EngineContext* w, int32_t value) { writeSceneField(w, &Scene3D::switchA, value); }
int16_t engineGetSceneSwitchB(EngineContext* w) { return readSceneField(w, &Scene3D::switchB); }
int32_t engineGetSceneSwitchC(EngineContext* w) { return readSceneField(w, &Scene3D::switchC); }
void engineSetSceneSwitchC(EngineContext* w, int32_t value) { writeSceneField(w, &Scene3D::switchC, value); }
int32_t engineGetSceneSwitchD(EngineContext* w) { return readSceneField(w, &Scene3D::switchD); }
void engineSetSceneSwitchE(EngineContext* w, int16_t value) { writeSceneField(w, &Scene3D::switchE, value); }

bool engineGetSceneViewSwitches(EngineContext* workspace, int16_t* first, int16_t* second, int16_t* third) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](Scene3D* scene) {
    if (first) *first = scene->viewSwitches[0];
    if (second) *second = scene->viewSwitches[1];
    if (third) *third = scene->viewSwitches[2];
    return true;
  });
}

void engineSetSceneViewSwitches(EngineContext* workspace, int16_t first, int16_t second, int16_t third) {
  // The three values are written as one array under a single lock, so a reader that takes the lock
  // sees either the old three or the new three.
  writeSceneField(workspace, &Scene3D::viewSwitches, std::array<int16_t, 3>{first, second, third});
}

bool engineIsEdgeDisplayMode(EngineContext* workspace) {
  const Scene3D* scene = fold::sceneOf(workspace);
  // Display modes 0 and 1 answer false, 2 and above true, and a missing scene false.
  return scene && scene->displayMode > 1;
}

void engineFreeSceneDragOutline(EngineContext* workspace) {
  if (Scene3D* scene = fold::sceneOf(workspace)) freeItemList(&scene->dragElements);
}

void engineSetBackgroundMode(EngineContext* workspace, int16_t mode) {
  writeSceneField(workspace, &Scene3D::backgroundMode, mode);
}

int16_t engineGetBackgroundMode(EngineContext* workspace) { return readSceneField(workspace, &Scene3D::backgroundMode); }

void engineSetSceneFlagA(EngineContext* workspace, EngineView* view, int16_t value) {
  callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* scene) {
    scene->flagA = value;
    return 0;
  });
}

void engineSetSceneFlagB(EngineContext* workspace, EngineView* view, int16_t value) {
  callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* scene) {
    scene->flagB = value;
    return 0;
  });
}

int32_t engineSceneBoardGrey(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, 0,
                        [](Scene3D* scene) { return (scene->boardGreyLevel * 100 + 127) / 255; });
}

void engineSetSceneBoardGrey(EngineContext* workspace, int32_t percent) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    // The reverse of engineSceneBoardGrey, with 50 added for rounding: 50 percent gives 12800 /
    // 100, which is 128 and reads back as 50. Values outside 0 to 100 are clamped first, so 120 is
    // stored as 255.
    scene->boardGreyLevel = (std::clamp(percent, 0, 100) * 255 + 50) / 100;
    return 0;
  });
}

bool engineGetDragOffsets(EngineContext* workspace, float* x, float* y) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](Scene3D* scene) {
    if (x) *x = scene->dragOffsets[0];
    if (y) *y = scene->dragOffsets[1];
    return true;
  });
}

// ---- text, dimensions and pictures ----

void engineSetSceneDisplayValues(EngineContext* workspace, int16_t first, int16_t second, float value) {
  callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D* scene) {
    scene->displayShorts = {first, second};
    scene->displayValue = value;
    return 0;
  });
}

bool engineGetSceneTextStyle(EngineContext* workspace, SceneTextStyle* style) {
  return callSceneEntry(kContext, workspace, nullptr, false, [&](Scene3D* scene) {
    if (style) *style = scene->textStyle;
    return style != nullptr;
  });
}

namespace {
// The font's entry in the workspace's font table, added when missing.
void findOrAddFont(EngineContext* workspace, std::string_view name) {
  for (const FontEntry& font : workspace->fonts.entries)
    if (font.name == name) return;
  FontEntry entry;
  entry.name = std::string(name.substr(0, 50));
  int32_t highest = 0;
  // The new number is one above the highest in use, so gaps are not filled: with fonts 2 and 7 the
  // next is 8, and in an empty table it is 1.
  for (const FontEntry& font : workspace->fonts.entries) highest = std::max(highest, font.number);
  entry.number = highest + 1;
  workspace->fonts.entries.push_back(std::move(entry));
}
}  // namespace

bool engineApplySceneTextStyle(EngineContext* workspace, const SceneTextStyle& style, std::string_view fontName,
                               std::string_view text) {
  return callSceneEntry(kContext, workspace, nullptr, false, [&](Scene3D* scene) {
    // Tested before anything is stored, so a call without a font name leaves the scene's style,
    // font and text as they were.
    if (fontName.empty()) return false;
    scene->textStyle = style;
    findOrAddFont(workspace, fontName);
    scene->textFontName = std::string(fontName);
    scene->textStyleText = std::string(text);
    return true;
  });
}

bool engineSetSceneFont(EngineContext* workspace, std::string_view fontName) {
  return callSceneEntry(kContext, workspace, nullptr, false, [&](Scene3D* scene) {
    if (fontName.empty()) return false;
    // Changes the font name alone; the text style, its text and the workspace's font table are not
    // touched.
    scene->textFontName = std::string(fontName);
    return true;
  });
}

void engineSet3DDimensionStyle(EngineContext* workspace, const std::vector<uint8_t>& style) {
  callSceneEntry(kContext, workspace, nullptr, 0, [&](Scene3D* scene) {
    scene->dimensionStyleBytes = style;
    return 0;
  });
}

void engineSet3DDimensionMode(EngineContext* workspace, EngineView* view, int16_t mode) {
  callSceneEntry(kContext, workspace, view, 0, [&](Scene3D* scene) {
    scene->dimensionMode = mode;
    // The companion value is reset on each mode change, while the dimension record in the render
    // state is cleared just when the mode goes to 0.
    scene->dimensionCompanion = 0;
    if (mode == 0) scene->render.dimensionRecord = 0;
    fold::endSceneBitmapDrag(scene);
    return 0;
  });
}

// A face counts as under the point within a pixel of it.
constexpr float kFacePickPixels = 1.0f;

bool enginePickFaceAt(EngineContext* workspace, EngineView* view, int32_t x, int32_t y) {
  if (!view) return false;
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D*) {
    // The face under the point gives the first reference of a new
    // dimension: the point where the pointer meets it.
    render::ScenePickRecord* record = render::scenePickRecord(fold::sceneOf(workspace));
    // Everything that can fail is done before the record's picks are touched, so an unsuccessful
    // pick keeps the references of the one before it.
    if (!record) return false;
    fold::Mesh* mesh = nullptr;
    fold::Face* face = nullptr;
    int32_t polygon = 0;
    fold::SceneDesign* design =
        render::pickSceneDesign(workspace, view, x, y, kFacePickPixels, &mesh, &face, &polygon, nullptr);
    // A design can be hit without a face, and then there is no surface to place the point on, so
    // both are required.
    if (!design || !face) return false;
    engine::Point2D onFace;
    // Results from kPickMiss upwards are misses. A hit gives the point in the face's own two
    // coordinates, which the next step maps to the world through the design.
    if (render::facePointAtViewPosition(view->view3d.camera, design, face, static_cast<float>(x),
                                        static_cast<float>(y), nullptr, &onFace) >= render::kPickMiss)
      return false;
    engine::Point3D world, normal;
    if (!fold::mapFacePointToWorld(design, face, onFace, &world, &normal)) return false;
    render::DimensionToolPicks& picks = record->dimension;
    // The old picks are cleared as a whole before the first reference is set. Both first points
    // and the axis origin start at the same world point, and kDimensionFirst records how far the
    // tool has come.
    picks = render::DimensionToolPicks{};
    picks.firstA = picks.firstB = picks.axisOrigin = world;
    picks.currentPoint = render::kDimensionFirst;
    return true;
  });
}

bool engineMove3DDimension(EngineContext* workspace, EngineView* view, int32_t dx, int32_t dy) {
  if (!view) return false;
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D* scene) {
    render::DimensionToolPicks picks;
    const fold::StateSnapshot* opened = nullptr;
    fold::Dimension3D* d = render::beginDimensionAlign(workspace, &picks);
    if (!d) return false;
    // The step that is current once the alignment has begun is remembered here, so that a refused
    // move can cancel exactly that one.
    opened = fold::currentUndoStep(workspace);
    // The line follows the motion of its text point on the screen.
    const float t = d->textStyle.textFraction;
    // The text anchor is used when there is one and the text has a width. Otherwise the point lies
    // on the line between the two measured points: with a fraction of 0.25 it is three quarters of
    // the first plus one quarter of the second.
    const engine::Point3D at = d->hasTextAnchor && d->textWidth > 0.0f
                           ? d->textAnchor
                           : (d->measuredPoints[0] * (1.0f - t)) + (d->measuredPoints[1] * t);
    // The motion is in pixels, so it is added after the projection: a text point at (400, 300)
    // moved by (10, -5) asks for (410, 295).
    float x = 0.0f, y = 0.0f;
    (void)render::projectToScreen(view->view3d.camera, nullptr, at, &x, &y);
    if (render::addDimension3D(workspace, view, &picks, render::kDimensionMove, x + static_cast<float>(dx),
                               y + static_cast<float>(dy)) != 1) {
      // A refused move ends by cancelling the undo step and does not reach endDimensionAlign,
      // which closes the successful case.
      fold::cancelUndoStep(workspace, opened);
      return false;
    }
    render::endDimensionAlign(workspace);
    scene->redrawRequested = 1;
    return true;
  });
}

bool engineSetBackgroundImage(EngineContext* workspace, std::string_view fileName) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](Scene3D* scene) {
    // The picture is loaded for the scene's current view, as the entry takes none of its own. A
    // result other than 1 counts as failure.
    return render::loadBackgroundImage(workspace, scene->currentView, std::string(fileName)) == 1;
  });
}

bool engineMakeFaceImage(EngineContext* workspace, EngineView* view) {
  return callSceneEntry(kContext, workspace, view, false, [](Scene3D*) { return refuseSceneWork(kContext, false); });
}

// ---- render state and drags ----

SceneRenderState* engineRenderStateRecord(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, static_cast<SceneRenderState*>(nullptr),
                        [](Scene3D* scene) { return &scene->render; });
}

SceneRenderState* engineRenderStateOf() {
  Scene3D* scene = fold::sceneOf(currentFoldState());
  return scene ? &scene->render : nullptr;
}

bool engineSetBitmapDrag(EngineContext* workspace, EngineView* view, int32_t x, int32_t y) {
  return callSceneEntry(kLocked, workspace, view, false, [&](Scene3D* scene) {
    render::RenderState* state = render::getRenderState();
    // Both branches pass four numbers, the first corner and then the second. During a drag whose
    // rectangle starts at (100, 80), a call at (150, 120) passes 100, 80, 150, 120; outside a drag
    // the same call passes 150, 120 twice.
    if (!state) return false;
    // The first call starts the drag at the point; later ones move its
    // second corner.
    const std::array<int32_t, 4> at = scene->render.bitmapDragActive
                                          ? std::array<int32_t, 4>{scene->dragRectangle[0], scene->dragRectangle[1], x, y}
                                          : std::array<int32_t, 4>{x, y, x, y};
    render::setSceneDrag(*state, workspace, true, at[0], at[1], at[2], at[3]);
    return true;
  });
}

void engineClearDragBitmap(EngineContext* workspace) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [&](Scene3D* scene) {
    // The scene's drag is ended whether or not there is a render state; the saved picture can be
    // cleared just when there is one.
    fold::endSceneBitmapDrag(scene);
    // A saved drag picture goes, and the next paint is a full one.
    if (render::RenderState* state = render::getRenderState()) (void)render::clearDragBitmap(*state, workspace);
    return 0;
  });
}

void engineClear3DBitmapDrag(EngineContext* workspace) { engineClearDragBitmap(workspace); }

void engineEndSceneDrag(EngineContext* workspace) {
  callSceneEntry(kLocked, workspace, nullptr, 0, [](Scene3D* scene) {
    scene->hasDragRecord = false;
    // Cleared together with the drag record, so engineGetDragOffsets answers 0 and 0 until a new
    // drag sets them. Unlike engineClearDragBitmap, this entry does not ask the render state to
    // clear its picture.
    scene->dragOffsets = {0.0f, 0.0f};
    fold::endSceneBitmapDrag(scene);
    return 0;
  });
}

bool engineBitmapDragActive(EngineContext* workspace) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [](Scene3D* scene) {
    // Both flags are required: a drag marked active is reported as inactive while bitmap drags are
    // not allowed.
    return scene->render.bitmapDragsAllowed && scene->render.bitmapDragActive;
  });
}

int32_t engineRenderViewImage(EngineContext* workspace, EngineView* view, std::string_view fileName,
                              int32_t width, int32_t height) {
  if (!workspace || !workspace->scene3d || fileName.empty()) return 0;
  if (width < 1 || height < 1 || width > kMaxDecodedSide || height > kMaxDecodedSide) return 0;
  // The length of a row of 24-bit pixels, rounded up to a multiple of four bytes: a width of 5
  // needs 15 bytes and gets 16. The width is widened before the multiplication, so the product
  // does not overflow 32 bits.
  const std::size_t stride = (static_cast<std::size_t>(width) * 24 + 31) / 32 * 4;
  if (stride * static_cast<std::size_t>(height) > static_cast<std::size_t>(kMaxImageBytes)) return 0;
  // The picture is drawn through a view of its own: the caller's settings
  // and camera, or the workspace's own with the camera fitted to the scene.
  EngineViewPtr own(newEngineView());
  initEngineView(own.get());
  // Works on a copy, so the changes of size and aspect below do not reach the caller's view.
  if (view) copyEngineView(own.get(), *view);
  return callEntry(kContext, workspace, own.get(), [&]() -> int32_t {
    if (!view) {
      render::loadFoldViewSettings(workspace, nullptr, own.get());
      render::zoomCameraToFit(workspace, &own->view3d.camera, width, height, render::kFitWithSceneBox,
                              render::kStandardFitMargin);
    }
    // Done for both kinds of view, and after the fit, so that the camera matches the proportions
    // of the requested picture and not those of the window it came from.
    render::adjustCameraAspect(&own->view3d.camera, width, height);
    fold::setViewPixelSize(own.get(), width, height);
    ImageItem* image = renderFoldViewWithBackground(workspace, own.get(), width, height, 0,
                                                    own->view3d.camera.backgroundColour, false);
    if (!image) return 0;
    const ImagePixels* p = image->pixels.get();
    bool written = false;
    // The copy below reads width * 3 bytes from each row, so depth, size, row length and buffer
    // length are all tested first. If one does not match, no file is written and the answer is 0.
    if (p && p->bitsPerPixel == 24 && p->width == width && p->height == height && p->bytesPerRow >= width * 3 &&
        p->pixels.size() >= static_cast<std::size_t>(p->bytesPerRow) * static_cast<std::size_t>(height)) {
      std::vector<uint8_t> rows(stride * static_cast<std::size_t>(height), 0);
      // Rows are copied one by one because the source's row length may differ from the stride
      // worked out above; the padding bytes stay at the zero the buffer was filled with.
      for (int32_t r = 0; r < height; ++r)
        std::copy_n(p->pixels.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(p->bytesPerRow),
                    static_cast<std::size_t>(width) * 3, rows.data() + static_cast<std::size_t>(r) * stride);
      written = writePngFile(width, height, nullptr, -1, rows.data(), std::string(fileName));
    }
    // Reached whether or not the file was written, so the picture is released in both cases. The
    // pixel pointer p belongs to this item and must not be used after this line.
    freeImageItemAndData(image);
    return written ? 1 : 0;
  });
}

}  // namespace engine
