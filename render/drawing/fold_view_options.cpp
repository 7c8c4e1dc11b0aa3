/*
 * Carries the fold view's settings between stored variables, the scene and the camera, and manages
 * the background picture, the picture in the ":FOLDED" section, the undo record of placements and
 * the state of a bitmap drag. The functions share the workspace's scene record and mostly do
 * nothing without one. A change of thickness, or of graphics through setGraphicsAndThickness,
 * frees the scene's display data. A background has to be loaded before it can be fitted. During a
 * drag, setSceneDrag moves the scene's drag state and clear3DBitmapDrag the renderer's, and
 * isBitmapDragActive reads the scene's state together with the saved picture.
 */
#include "render/drawing/fold_view_options.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/fit_scale.h"
#include "engine/images/image_codecs.h"
#include "engine/images/image_release.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "fold/model/display_release.h"
#include "fold/model/scene3d.h"
#include "fold/model/snapshot.h"
#include "fold/state/fold_state_writers.h"
#include "fold/undo/design_placements.h"
#include "pal/clock.h"
#include "platform/status_word.h"
#include "render/drawing/folded_view_image.h"
#include "render/pictures/section_transforms.h"
#include "render/state/render_state.h"
#include "render/textures/background_picture.h"
#include "view3d/tools/tool_picks.h"

namespace render {

namespace {

constexpr float kFullTurn = 6.2831855f;
constexpr float kRadiansPerDegree = 0.01745329f;
constexpr int16_t kBackgroundSectionNumber = 400;
constexpr int16_t kBackgroundItemNumber = 100;
constexpr int16_t kFoldedPictureNumber = 150;
constexpr int16_t kCaptionGroupNumber = 100;
// The share of the window's pixels the design plot of the view spans.
constexpr float kPlotAreaShare = 0.29f;

bool readNumber(engine::EngineContext* source, const std::string& name, float* value) {
  platform::StatusWord status;
  return engine::getNumberVariable(&source->variables.store, status, name, *value) == 1;
}

void readSwitch(engine::EngineContext* source, const std::string& name, int16_t* to) {
  float value = 0.0f;
  if (readNumber(source, name, &value)) *to = static_cast<int16_t>(value);
}

}  // namespace

int readFoldViewOptions(engine::EngineContext* workspace, engine::EngineContext* source, engine::Camera* camera) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!source || !scene || !camera) return 0;
  const bool own = source == workspace;
  const std::string prefix = own ? "FOLD." : "FOLDA.";
  float value = 0.0f;
  // THICK decides whether there are settings to read: without it, nothing in the scene or camera
  // is touched.
  if (!readNumber(source, prefix + "THICK", &value)) return 0;
  const int16_t thickness = static_cast<int16_t>(value);
  if (thickness != scene->thickMode) {
    scene->thickMode = thickness;
    fold::freeSceneDisplayData(workspace, false);
  }
  readSwitch(source, prefix + "GRAPH", &scene->graphicsMode);
  if (scene->graphicsMode == 2) scene->graphicsMode = 1;
  readSwitch(source, prefix + "WIRE", &scene->wireMode);
  readSwitch(source, prefix + "CPINK", &scene->cpinkMode);
  readSwitch(source, prefix + "DIMVIS", &scene->dimensionsVisible);
  // Without the variable, a camera at distance 0 gets perspective off; another keeps its setting.
  if (readNumber(source, prefix + "PERSP", &value)) camera->perspectiveOn = static_cast<int16_t>(value);
  else if (camera->distance == 0.0f) camera->perspectiveOn = 0;
  readSwitch(source, prefix + "TRANSP", &camera->transparencyMode);
  // Goes through a signed 64-bit integer, because casting a negative float straight to an unsigned
  // type is undefined; -1 becomes 0xFFFFFFFF.
  if (readNumber(source, prefix + "BCOLOR", &value))
    camera->backgroundColour = static_cast<uint32_t>(static_cast<int64_t>(value));
  readSwitch(source, prefix + "SMATES", &scene->showMates);
  readSwitch(source, prefix + "ALTEDG", &scene->altEdges);
  // Another source leaves these settings of the scene as they are.
  if (own) {
    readSwitch(source, "FOLD.SHINV", &scene->showInvisible);
    readSwitch(source, "FOLD.BBOX", &scene->boundingBoxOn);
    readSwitch(source, "FOLD.SHADOW", &scene->shadowOn);
    if (readNumber(source, "FOLD.SHADWI", &value)) scene->shadowIntensity = value;
    if (readNumber(source, "FOLD.SHADWS", &value)) scene->shadowSize = value;
    readSwitch(source, "FOLD.AXES", &scene->axesOn);
    readSwitch(source, "FOLD.SMEDGE", &scene->smoothEdges);
    readSwitch(source, "FOLD.FILTER", &scene->filterMode);
  }
  scene->appliedWireMode = scene->wireMode;
  scene->viewSettingsRead = 1;
  engine::updateCameraMatrix(camera);
  return 1;
}

// Both values are compared before they are stored, so that a change of either is noticed. The
// tool's bitmap drag is ended even when nothing changed.
void setGraphicsAndThickness(engine::EngineContext* workspace, int graphics, int thickness) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene) return;
  const int16_t g = graphics > 0 ? 1 : 0;
  const int16_t t = static_cast<int16_t>(thickness);
  const bool changed = g != scene->graphicsMode || t != scene->thickMode;
  scene->graphicsMode = g;
  scene->thickMode = t;
  if (changed) fold::freeSceneDisplayData(workspace, false);
  endToolBitmapDrag(scene);
}

GraphicsState getGraphicsState(engine::EngineContext* workspace) {
  GraphicsState out;
  const fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene) return out;
  out.graphicsOn = scene->graphicsMode > 0 ? 1 : 0;
  out.thickness = scene->thickMode;
  return out;
}

void getViewAngles(const engine::EngineView& view, float* azimuth, float* elevation) {
  float a = view.view3d.camera.azimuth;
  // A quarter turn back, -1.5708, becomes 4.7124 and comes out as 270 degrees. One turn is added,
  // so the angle must lie above -6.28 to come out positive. The elevation keeps its sign.
  if (a < 0.0f) a += kFullTurn;
  if (azimuth) *azimuth = a / kRadiansPerDegree;
  if (elevation) *elevation = view.view3d.camera.elevation / kRadiansPerDegree;
}

int loadBackgroundImage(engine::EngineContext* workspace, engine::EngineView* view, const std::string& path) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene || !workspace->root || path.empty()) return 0;
  // Read before the tree is touched, so an unreadable file leaves the old background in place.
  engine::ImageItem* picture = engine::readImageFile(path);
  if (!picture) return 0;
  engine::ItemTreeNode* root = workspace->root;
  // The old section is taken out of its parent before it is freed, so the tree keeps no pointer to
  // it. This comes before the number check: when that refuses, the old background is already gone.
  if (engine::ItemTreeNode* old = engine::lookupSection(workspace, root, "BACKGRD")) {
    engine::ItemTreeNode* parent = old->record ? old->record->parentSection : nullptr;
    engine::ItemTreeNode* taken = parent ? engine::detachSectionNode(parent, old->firstNumber) : nullptr;
    engine::freeItemTree(&taken);
  }
  if (engine::hasEntry(root, kBackgroundSectionNumber)) {
    // The number is another entry's: the picture has no place.
    engine::freeImageItemAndData(picture);
    return 0;
  }
  engine::ItemTreeNode* section =
      engine::defineSection(engine::newNamedSectionNode("BACKGRD"), "BACKGRD", kBackgroundSectionNumber, root);
  picture->next = nullptr;
  picture->number = kBackgroundItemNumber;
  engine::insertItemInSection(workspace, picture, section, nullptr);
  scene->backgroundOn = 1;
  // A null view is allowed: the picture is placed, but no view settings are written.
  if (view) {
    view->view3d.zoom.lowPerspective = 0;
    fold::writeFoldViewSettings(workspace, workspace, view);
  }
  return 1;
}

bool fitBackgroundImage(engine::EngineContext* workspace, engine::EngineView* view, int32_t width, int32_t height) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  engine::ImageItem* picture = getBackgroundImage(workspace);
  if (!scene || !view || !picture) return false;
  const float a = kPlotAreaShare * static_cast<float>(width);
  const float b = kPlotAreaShare * static_cast<float>(height);
  engine::BoundingBox box;
  engine::imageBox(*picture, &box);
  const float k = engine::fitScale(a, b, box, 0.0f);
  const float cx = (box.xmin + box.xmax) / 2.0f, cy = (box.ymin + box.ymax) / 2.0f;
  scene->backgroundMode = 2;
  view->plotState.windowOrigin = {0.0f, 0.0f};
  view->plotState.windowExtent = {a, b};
  // Moves the box's centre to the plot's centre: with a = 290, k = 0.5 and cx = 100 the shift is
  // 145 - 50 = 95, and x = 100 lands on 95 + 50 = 145.
  view->plotState.plotTransform = engine::Transform2D{a / 2.0f - k * cx, b / 2.0f - k * cy, k, 0.0f, 0.0f, k};
  return true;
}

// The folded view of the whole scene with its visible edges and dimensions
// (fit mode 0).
engine::ItemTreeNode* FoldedViewPicture::make(engine::EngineContext* workspace, engine::EngineView* view, bool,
                                              int32_t* width, int32_t* height, int32_t* status) {
  // Both sizes start at 0, and each out pointer may be null. The unnamed flag has no effect here.
  if (width) *width = 0;
  if (height) *height = 0;
  engine::ItemTreeNode* picture =
      makeFoldedViewImage(workspace, view, false, 0, 0.0f, 0.0f, 0.0f, 0.0f, width, height);
  if (status) *status = picture ? kRenderSuccess : kRenderInvalidInput;
  return picture;
}

FoldedViewPicture& defaultFoldedViewPicture() {
  static FoldedViewPicture maker;
  return maker;
}

// Swaps the content of the ":FOLDED" section for a new picture from the maker. Kind 1 passes false
// to the maker, kinds 0 and 2 hand back the picture's size, and kind 2 also writes the caption.
int32_t makeFoldedSection(engine::EngineContext* workspace, engine::EngineView* view, int kind, float width,
                          float height, const std::string& caption, int32_t* widthOut, int32_t* heightOut,
                          FoldedViewPicture& maker) {
  if (!workspace || !workspace->scene3d || !workspace->root) return kRenderInvalidInput;
  engine::ItemTreeNode* folded = engine::lookupSection(workspace, workspace->root, ":FOLDED");
  if (!folded) return kRenderInvalidInput;
  // The picture first: without one the section keeps what it holds.
  int32_t w = 0, h = 0, status = kRenderSuccess;
  engine::ItemTreeNode* picture = maker.make(workspace, view, kind != 1, &w, &h, &status);
  // A missing picture is never reported as success, even if the maker left the status at that.
  if (!picture) return status == kRenderSuccess ? kRenderInvalidInput : status;
  engine::clearItemNode(folded);
  // A width of 0 or less leaves the picture unscaled, whatever the height.
  if (width > 0.0f) {
    engine::Transform2D fit;
    engine::fitBoxTransform(picture->box, 0.0f, width, 0.0f, height, false, true, 1.0f, 0.0f, &fit);
    transformSectionItems(workspace, fit, picture);
  }
  (void)engine::defineSection(picture, "CS", kFoldedPictureNumber, folded);
  if (kind == 0 || kind == 2) {
    if (widthOut) *widthOut = w;
    if (heightOut) *heightOut = h;
  }
  if (kind == 2) {
    // The caption is the text item 100 inside the group 100. A picture without it still counts as
    // success.
    engine::ItemTreeNode* group = engine::findItemByNumber(picture, kCaptionGroupNumber);
    engine::ItemTreeNode* leaf = nullptr;
    if (group && engine::findItemByNumber(group, kCaptionGroupNumber, &leaf) && leaf) {
      engine::Item* item = engine::findItem(group, kCaptionGroupNumber);
      if (item && item->kind == engine::ItemKind::Text) {
        auto* text = static_cast<engine::TextItem*>(item);
        // Released before its pointer is overwritten, or the old text would leak.
        engine::freeString(&text->text);
        engine::packStdString(caption, &text->text);
      }
    }
  }
  return kRenderSuccess;
}

void recordSelectedPlacements(engine::EngineContext* workspace) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene || (scene->undoRecordingMode != 1 && scene->undoRecordingMode != 2)) return;
  fold::StateSnapshot* step = scene->undoSteps;
  // The flag lets the first call of an undo step count, so later calls cannot replace the
  // placements recorded first.
  if (!step || step->placementsRecorded) return;
  fold::recordSelectedDesigns(workspace, step);
  step->placementsRecorded = 1;
}

// The scene's dragBitmapState goes from 0 to 1 when a drag begins and to 3 when it ends. A drag
// that left it at 0 ends without a forced redraw.
void setSceneDrag(RenderState& state, engine::EngineContext* workspace, bool active, int32_t r0, int32_t r1,
                  int32_t r2, int32_t r3) {
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  if (!scene) return;
  scene->render.bitmapDragActive = active;
  if (active) {
    const bool foldTool = scene->pickRecord && scene->pickRecord->fold.toolKind != 0;
    // Leaves 0 only with no drag mode set and no fold tool picked, so repeated calls during a drag
    // renew just the rectangle.
    if (scene->dragBitmapState == 0 && state.dragMode == kDragNone && !foldTool) scene->dragBitmapState = 1;
    scene->dragRectangle = {r0, r1, r2, r3};
  } else if (scene->dragBitmapState > 0) {
    // The next draw frees the saved picture and draws the scene in full.
    scene->dragBitmapState = 3;
    scene->render.forceFullRedraw = true;
  }
}

// Mode 0 marks the drag as running and stamps its start time; another mode is stored as given and
// leaves the start time alone.
RenderState& clear3DBitmapDrag(RenderState& state, int32_t mode) {
  if (mode != 0) {
    state.dragMode = mode;
  } else {
    state.dragMode = kDragRunning;
    state.dragStartTime = pal::timeGetTime();
  }
  return state;
}

bool isBitmapDragActive(const RenderState& state, engine::EngineContext* workspace) {
  const fold::Scene3D* scene = workspace ? fold::sceneOf(workspace) : nullptr;
  // State 3 still counts as active while the saved picture exists, so a drag that has just ended
  // reads as active until that is cleared up.
  return scene && state.dragBitmap && scene->dragBitmapState != 0;
}

}  // namespace render
