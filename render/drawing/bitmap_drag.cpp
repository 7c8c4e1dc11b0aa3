// Bitmap drags of the 3D view.
#include "render/drawing/bitmap_drag.h"

#include <algorithm>
#include <cmath>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "engine/base/vectors.h"
#include "engine/context/view.h"
#include "engine/geometry/points.h"
#include "engine/geometry/transform.h"
#include "fold/model/scene3d.h"
#include "pal/clock.h"
#include "pal/gl/gl_state.h"
#include "render/designs/copy_frames.h"
#include "render/drawing/drag_render.h"
#include "render/drawing/render_services.h"
#include "render/lines/measure_overlays.h"
#include "render/lines/overlay_lines.h"
#include "render/lines/text_fill.h"
#include "render/state/draw_lines.h"
#include "render/state/render_state.h"
#include "view3d/camera/projection.h"
#include "view3d/camera/view_window.h"
#include "view3d/picking/snapping.h"

namespace render {

namespace {

// Red sits in the lowest byte, so the channels are taken from the bottom up: kDragMarkColour
// 0xFF00FF gives 1, 0, 1 and kDragMeasureColour 0x006400 gives 0, 100/255 (about 0.39), 0.
OverlayLine overlayColour(std::uint32_t colour) {
  return OverlayLine{static_cast<float>(colour & 0xFFu) / 255.0f, static_cast<float>((colour >> 8) & 0xFFu) / 255.0f,
                     static_cast<float>((colour >> 16) & 0xFFu) / 255.0f};
}

// What one overlay paint draws with: the window's size and transform, and
// the camera its 3D points are projected with.
struct DragPaint {
  // Must be set before a 3D point is converted, since windowOf dereferences it unchecked; the
  // window below may be null, and then the identity transform stands in.
  const engine::Camera* camera = nullptr;
  const WndData* window = nullptr;
  std::int32_t height = 0;

  // Maps a flat design point to window pixels. The y value is taken from the height because the
  // drag projection has y pointing down: with the identity transform and a height of 600, the
  // point (29, 58) lands at about (100, 400).
  engine::Point2D windowOf(const engine::Point2D& design) const {
    engine::Point2D device;
    engine::transformPoint(design, window ? window->transform : engine::identityTransform(), device);
    return {device.x / kDeviceUnitsPerPixel, static_cast<float>(height) - device.y / kDeviceUnitsPerPixel};
  }
  // Projects a 3D point with the paint's camera. The result is cut to whole pixels towards zero,
  // so 12.9 becomes 12.
  engine::Point2D windowOf(const engine::Point3D& point) const {
    float x = 0.0f, y = 0.0f;
    (void)projectToScreen(*camera, nullptr, point, &x, &y);
    return {std::trunc(x), std::trunc(y)};
  }
};

void line(const engine::Point2D& from, const engine::Point2D& to, float width, std::uint32_t colour) {
  drawLineSegment(overlayColour(colour), from, to.x, to.y, width, 0.5f);
}

// The outline of the square of a mark round a window point.
void mark(const engine::Point2D& at, std::uint32_t colour) {
  // With a half side of 3, a mark at (100, 50) spans 97 to 103 across and 47 to 53 down.
  const float h = kDragMarkHalfSide;
  const engine::Point2D a{at.x - h, at.y - h}, b{at.x + h, at.y - h}, c{at.x + h, at.y + h}, d{at.x - h, at.y + h};
  line(a, b, 2.0f, colour);
  line(b, c, 2.0f, colour);
  line(c, d, 2.0f, colour);
  line(d, a, 2.0f, colour);
}

// A rectangle from two corners: its left, bottom, right and top sides.
void rectangle(float x0, float y0, float x1, float y1, float width, std::uint32_t colour) {
  line({x0, y0}, {x0, y1}, width, colour);
  line({x0, y1}, {x1, y1}, width, colour);
  line({x1, y1}, {x1, y0}, width, colour);
  line({x1, y0}, {x0, y0}, width, colour);
}

void label(engine::EngineContext* workspace, const fold::Scene3D& scene, const DragPaint& paint,
           const engine::Point2D& at) {
  if (scene.overlayText.empty()) return;
  engine::Point2D device;
  // The same mapping as DragPaint::windowOf, with the text then set 4 pixels to the right of its
  // point.
  engine::transformPoint(at, paint.window ? paint.window->transform : engine::identityTransform(), device);
  const OverlayLine c = overlayColour(kDragMeasureColour);
  (void)draw3DDragText(workspace, scene.overlayText.c_str(), static_cast<std::int32_t>(scene.overlayText.size()),
                       device.x / kDeviceUnitsPerPixel + 4.0f,
                       static_cast<float>(paint.height) - device.y / kDeviceUnitsPerPixel, c.red, c.green, c.blue);
}

void drawRuler(engine::EngineContext* workspace, const fold::Scene3D& scene, const DragPaint& paint) {
  // A ruler without length has no direction to set its width off from.
  if (engine::pointsCoincide(scene.rulerStart, scene.rulerEnd)) return;
  const engine::Transform2D& t = paint.window ? paint.window->transform : engine::identityTransform();
  const float d = engine::transformScale(t);
  // The scale divides below, so zero and negative scales stop here; written this way round, the
  // test also rejects a NaN.
  if (!(d > 0.0f)) return;
  const engine::Point2D u = engine::normalizedOr(scene.rulerEnd - scene.rulerStart, 0.0f, engine::Point2D{1.0f, 0.0f});
  const engine::Point2D n{u.y, -u.x};
  // The ruler's width in pixels, at least 2 so that a thin or far zoomed-out ruler still shows two
  // separate sides.
  const float w = std::max(2.0f, d * scene.rulerWidth / kDeviceUnitsPerPixel);
  // Half that width turned back into design units. At scale 2 a ruler 2.9 wide is 20 pixels, so h
  // is 1.45, exactly half; a ruler of width 0 at scale 1 gets the 2 pixel minimum and h is 0.29.
  const float h = w * kDeviceUnitsPerPixel / d / 2.0f;
  // The corners run round the outline in order, so that joining each to the next, and the last to
  // the first, draws the four sides without a diagonal.
  const engine::Point2D corners[4] = {scene.rulerStart + n * h, scene.rulerStart - n * h, scene.rulerEnd - n * h,
                                      scene.rulerEnd + n * h};
  for (int i = 0; i < 4; ++i)
    line(paint.windowOf(corners[i]), paint.windowOf(corners[(i + 1) % 4]), 1.0f, kDragMeasureColour);
  for (const GuideDash& dash :
       rulerGuideDashes(scene, pixelSizeAtTarget(*paint.camera), paint.camera->pictureWidth, paint.camera->pictureHeight))
    line(paint.windowOf(dash.start), paint.windowOf(dash.end), 1.0f, kDragMeasureColour);
  label(workspace, scene, paint, scene.rulerLabelAt);
}

void drawFlatMeasure(engine::EngineContext* workspace, const fold::Scene3D& scene, const DragPaint& paint) {
  line(paint.windowOf(scene.flatMeasureFrom1), paint.windowOf(scene.flatMeasureTo1), 1.0f, kDragMeasureColour);
  // When both ends of the two measure lines coincide, the second would only cover the first and is
  // left out.
  const bool same = engine::pointsCoincide(scene.flatMeasureFrom1, scene.flatMeasureFrom2) &&
                    engine::pointsCoincide(scene.flatMeasureTo1, scene.flatMeasureTo2);
  if (!same)
    line(paint.windowOf(scene.flatMeasureFrom2), paint.windowOf(scene.flatMeasureTo2), 1.0f, kDragMeasureColour);
  label(workspace, scene, paint, scene.flatMeasureLabelAt);
}

void drawSnapMark(const fold::Scene3D& scene, const DragPaint& paint) {
  // Kinds 1 and 2 hold 3D points, projected anew at each paint; kinds 3 and 4 use pickMarkPoints
  // directly as window positions.
  switch (scene.pickMarkKind) {
    case 2:
      mark(paint.windowOf(scene.pickMarkEdgeStart.point), kDragMarkColour);
      break;
    case 1: {
      const engine::Point2D a = paint.windowOf(scene.pickMarkEdgeStart.point);
      const engine::Point2D b = paint.windowOf(scene.pickMarkEdgeEnd.point);
      mark(a, kDragMarkColour);
      mark(b, kDragMarkColour);
      // The middle is taken in space and then projected; under a perspective camera this differs
      // from the middle of the two projected ends.
      mark(paint.windowOf(engine::midPoint(scene.pickMarkEdgeStart.point, scene.pickMarkEdgeEnd.point)),
           kDragMarkColour);
      line(a, b, 2.0f, kDragMarkColour);
      break;
    }
    case 4:
      mark(scene.pickMarkPoints[0], kDragMarkColour);
      break;
    case 3:
      for (const engine::Point2D& p : scene.pickMarkPoints) mark(p, kDragMarkColour);
      line(scene.pickMarkPoints[2], scene.pickMarkPoints[0], 2.0f, kDragMarkColour);
      break;
    default:
      break;
  }
}

// Keeps the hit's window position and depth beside its 3D point; drawSnapMark reads only the 3D
// point.
fold::Scene3D::PickMarkEnd markEnd(const PickHit& hit) {
  fold::Scene3D::PickMarkEnd end;
  end.windowX = hit.screenX;
  end.windowY = hit.screenY;
  end.depth = hit.depth;
  end.point = {hit.worldX, hit.worldY, hit.worldZ};
  return end;
}

}  // namespace

// Frees nothing, whatever its name suggests: it marks the drag as running and stamps its start
// time.
RenderState& clear3DBitmapDrag0(RenderState& state) {
  state.dragMode = kDragRunning;
  state.dragStartTime = pal::timeGetTime();
  return state;
}

RenderState& clearDragBitmap1(RenderState& state, engine::EngineContext* workspace) {
  freeDragBitmap(state);
  state.dragBitmapWindow = nullptr;
  if (fold::Scene3D* scene = fold::sceneOf(workspace)) {
    // A pending ending must outlast this call, or the next paint would not learn that it has to
    // draw in full. The render state's dragMode is left alone; callers that want a redraw set it
    // themselves.
    if (scene->dragBitmapState != 3) scene->dragBitmapState = 0;
    scene->flatMeasureOn = 0;
  }
  return state;
}

RenderState& clearDragBitmap2(RenderState& state, engine::EngineContext* workspace) {
  (void)clearDragBitmap1(state, workspace);
  if (fold::Scene3D* scene = fold::sceneOf(workspace)) scene->dragBitmapState = 3;
  // Set even without a scene, unlike the scene's own state above.
  state.dragMode = kDragFullRedraw;
  return state;
}

RenderState& clearDragBitmap(RenderState& state, engine::EngineContext* workspace) {
  // Asked before clearDragBitmap1 runs, because that call frees the picture.
  const bool existed = state.dragBitmap != nullptr;
  (void)clearDragBitmap1(state, workspace);
  if (existed) {
    if (fold::Scene3D* scene = fold::sceneOf(workspace)) scene->dragBitmapState = 3;
    state.dragMode = kDragFullRedraw;
  }
  return state;
}

bool clearPickMarks(fold::Scene3D* scene) {
  if (!scene) return false;
  const bool had = scene->pickMarkKind != 0;
  // Only the kind is reset; the mark's stored points and window stay behind but count for nothing
  // while the kind is 0.
  scene->pickMarkKind = 0;
  return had;
}

// States 1 to 3 all refuse, so a drag that is wanted, saved or ending is never asked for a second
// time.
bool bitmapDragMayStart(const RenderState& state, const fold::Scene3D& scene) {
  return scene.dragBitmapState == 0 && state.dragMode == kDragNone && scene.matePreviewOn == 0 &&
         scene.manipulatorKind == 0;
}

int trackPointedElement(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                        WndData* window, std::int32_t x, std::int32_t y, float tolerance) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !view || !scene->pointerTracking) return 0;
  // A close-up window is picked with its own camera, the same one drawSceneDragB projects the mark
  // with.
  const engine::Camera& camera =
      window && window->closeUpCamera ? *window->closeUpCamera : view->view3d.camera;
  SnapResult snap;
  const int32_t found = snap3DPoint(workspace, camera, static_cast<float>(x), static_cast<float>(y), tolerance,
                                    kSnapEdgePoint, &snap, nullptr);
  // A miss leaves an earlier mark in place; clearPickMarks is what removes it.
  if (found == kSnapNothing) return 0;
  const engine::Point2D pointer{static_cast<float>(x), static_cast<float>(y)};
  // Pointer distances to the edge's start (a) and end (b), in pixels. With a tolerance of 5, a = 4
  // and b = 3 mark the end, a = 3 and b = 4 the start, and a = 20 and b = 30 the whole edge. Equal
  // distances within the tolerance go to the start.
  const float a = length(engine::Point2D{snap.start.screenX, snap.start.screenY} - pointer);
  const float b = length(engine::Point2D{snap.end.screenX, snap.end.screenY} - pointer);
  // A snap onto the point where two faces meet gives that point exactly.
  const bool exact = found == kSnapSpecial;
  if (!exact && tolerance > b && a > b) {
    scene->pickMarkKind = 2;
    // Both ends get the same hit, so the mark is a single point whichever of them is read.
    scene->pickMarkEdgeStart = scene->pickMarkEdgeEnd = markEnd(snap.end);
  } else if (!exact && tolerance > a) {
    scene->pickMarkKind = 2;
    scene->pickMarkEdgeStart = scene->pickMarkEdgeEnd = markEnd(snap.start);
  } else {
    scene->pickMarkKind = 1;
    scene->pickMarkEdgeStart = markEnd(snap.start);
    scene->pickMarkEdgeEnd = markEnd(snap.end);
  }
  scene->pickMarkArea = window;
  // The mark is stored even when no drag may start; only the request for one depends on it.
  if (bitmapDragMayStart(state, *scene)) scene->dragBitmapState = 1;
  return 1;
}

void saveBackGrdBitmapDrag(RenderState& state, engine::EngineContext* workspace, WndData& window) {
  // Recorded with the picture, as a saved picture is of use only to the window it was read from.
  state.dragBitmapWindow = window.window;
  get3DScreenshot(state, window);
  if (fold::Scene3D* scene = fold::sceneOf(workspace)) scene->dragBitmapState = 2;
}

void drawSceneDragB(RenderState& state, pal::HDC dc, engine::EngineContext* workspace, engine::EngineView* view,
                    WndData* window, std::int32_t width, std::int32_t height) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !view) return;
  const bool ownSettings = window && window->closeUpCamera;
  // Nothing has been changed in the GL state when this fails, so leaving at once needs no
  // clean-up. On success two matrices stay pushed for the end of the paint to deal with.
  if (start3DDragRender(state, width, height) == 0) return;
  // The overlays are flat lines over a picture, so depth, light and texture must not affect them.
  pal::enableDepthTest(false);
  pal::enableLighting(false);
  pal::enableTexturing(false);
  // Starts the queue of lines afresh, so that none left from an earlier paint is drawn over this
  // picture.
  state.drawLineCount = 0;
  DragPaint paint;
  paint.camera = ownSettings ? window->closeUpCamera : &view->view3d.camera;
  paint.window = window;
  paint.height = height;
  // A negative ruler width also means no ruler.
  if (!ownSettings && scene->rulerOn != 0 && scene->rulerWidth >= 0.0f) drawRuler(workspace, *scene, paint);
  if (scene->rubberBandOn != 0) {
    // The rubber band's corners are window pixels already and skip windowOf.
    const auto& r = scene->rubberBand;
    rectangle(r[0], r[1], r[2], r[3], 1.0f, kRubberBandColour);
  }
  if (scene->flatMeasureOn == 1) drawFlatMeasure(workspace, *scene, paint);
  // The mark belongs to one window; others showing the same scene must not draw it.
  if (scene->pickMarkKind != 0 && window && scene->pickMarkArea == window) drawSnapMark(*scene, paint);
  finish3DDragRender(state, dc, *scene, view);
  pal::enableDepthTest(true);
}

}  // namespace render
