// The ruler and the flat measure drawn with the scene.
#include "render/lines/measure_overlays.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/colour_model.h"
#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/view.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/plot/font_metrics.h"
#include "fold/model/material_colours.h"
#include "fold/model/scene3d.h"
#include "fold/outlines/arc_tessellation.h"
#include "pal/gl/gl_state.h"
#include "render/lights/materials.h"
#include "render/lines/text_fill.h"
#include "render/lines/text_outlines.h"
#include "render/state/draw_lines.h"
#include "render/state/gl_frames.h"
#include "render/state/render_state.h"
#include "view3d/camera/view_window.h"

namespace render {

namespace {

// Depths in this overlay are fractions of camera.distance, so they scale with it: at a distance of
// 100 the lines lie at depth 45.
constexpr float kOverlayDepth = 0.45f;
// A factor on top of kOverlayDepth, not a depth of its own: at a distance of 100 the text lies at
// 0.995 x 45 = 44.775, just nearer the eye than the lines it labels.
constexpr float kTextDepth = 0.995f;
constexpr float kTextPixels = 11.0f;
// Bounds one run of dashes and sizes the scratch buffer in rulerGuideDashes, so the two have to
// stay tied to this constant.
constexpr std::int32_t kMostDashes = 2000;

// The reference points into the window or the view, so it holds only while they do. The view must
// not be null when there is no close-up camera; the two drawing functions test it before calling.
const engine::Camera& overlayCamera(const engine::EngineView* view, const WndData* window) {
  return window && window->closeUpCamera ? *window->closeUpCamera : view->view3d.camera;
}

void queue(RenderState& state, const engine::Camera& camera, const engine::Point2D& from, const engine::Point2D& to,
           float pixels) {
  (void)addScreenLine(state, camera, overlayPointToWorld(camera, from), overlayPointToWorld(camera, to), pixels,
                      kMeasureOverlayColour, kBoxInFront);
}

// The overlay text at the view-plane point, 11 pixels high, in the current
// font, as filled glyphs facing the eye. The model-view is the camera's
// view-to-scene turn while it draws, the identity after.
void drawOverlayText(engine::EngineContext* workspace, const fold::Scene3D& scene, const engine::Camera& camera,
                     const engine::Point2D& at) {
  // The early returns all come before the material and the matrix are touched, so a missing text,
  // font or outline leaves the drawing state as it was.
  if (scene.overlayText.empty()) return;
  int fontNumber = 0;
  const engine::FontMetrics* font = engine::currentFontMetrics(workspace, fontNumber);
  if (!font) return;
  const float p = pixelSizeAtTarget(camera);
  // p turns pixels into view-plane units: with p = 0.5 the text is 5.5 units high.
  const float size = kTextPixels * p;
  float width = 0.0f, height = 0.0f;
  engine::ItemListPtr outline(
      getTextOutline3D(workspace, scene.overlayText.c_str(), static_cast<std::int32_t>(scene.overlayText.size()), font,
                       static_cast<std::int16_t>(fontNumber), 0, size, &width, &height));
  if (!outline) return;
  // The glyph arcs are cut up before the fill is drawn. The second argument grows slightly with
  // the text: a size of 5.5 gives 0.00825 + 0.1 = 0.10825.
  fold::tessellateArcs(outline.head(), size * 0.0015f + 0.1f);
  fold::MaterialColours material;
  material.baseColour = kMeasureTextColour;
  material.shadedColour = engine::scaleColorref(kMeasureTextColour, 0.3);
  applyMaterial(material, 1.0f);
  engine::Frame3D toScene;
  // The text position below is given in view coordinates, so the inverse of the view frame is
  // needed to carry it into the scene.
  engine::invertTransform3D(camera.viewFrame, &toScene);
  // The matrix mode is chosen before the load, because OpenGL loads replace the matrix of the
  // current mode.
  pal::setMatrixMode(false);
  loadFrameMatrix(toScene);
  drawTextFill(workspace, outline.head(), {at.x, kTextDepth * kOverlayDepth * camera.distance, at.y});
  // The queued lines are already in scene coordinates, so the text's matrix must not stay loaded
  // for what is drawn next.
  pal::loadIdentity();
}

}  // namespace

// In view space the second coordinate is the depth, so the plane's y goes into z: at a distance of
// 100 the point (3, 2) becomes (3, 45, 2) before it is carried back into the scene.
engine::Point3D overlayPointToWorld(const engine::Camera& camera, const engine::Point2D& point) {
  const engine::Point3D inView{point.x, kOverlayDepth * camera.distance, point.y};
  engine::Point3D world;
  engine::inverseTransformPoint3D(inView, camera.viewFrame, &world);
  return world;
}

std::int32_t guideDashes(const engine::Point2D& from, const engine::Point2D& direction, float length, float pixel,
                         GuideDash* out, std::int32_t capacity) {
  const float dash = kGuideDashPixels * pixel;
  // Written as negated comparisons so that a NaN is turned away along with zero and negative
  // values; a dash of zero would otherwise never advance the loop.
  if (!(dash > 0.0f) || !(length > 0.0f) || !out) return 0;
  std::int32_t n = 0;
  // Each step covers a dash and its gap, and the last dash is cut at the length: with a pixel of
  // 0.5 and a length of 9 the dashes run 0 to 2, 4 to 6 and 8 to 9. A capacity of zero or less
  // writes nothing.
  for (float at = 0.0f; at < length && n < std::min(capacity, kMostDashes); at += 2.0f * dash, ++n) {
    out[n].start = from + direction * at;
    out[n].end = from + direction * std::min(at + dash, length);
  }
  return n;
}

std::vector<GuideDash> rulerGuideDashes(const fold::Scene3D& scene, float pixel, std::int32_t width,
                                        std::int32_t height) {
  std::vector<GuideDash> dashes;
  if (scene.rulerGuide == 0 || !(pixel > 0.0f)) return dashes;
  // One scratch buffer serves both runs: each call fills it from the front and its n dashes are
  // copied out before the next call overwrites them.
  std::vector<GuideDash> run(kMostDashes);
  const auto add = [&](const engine::Point2D& from, const engine::Point2D& direction, float length) {
    const std::int32_t n = guideDashes(from, direction, length, pixel, run.data(), kMostDashes);
    dashes.insert(dashes.end(), run.begin(), run.begin() + n);
  };
  const engine::Point2D along = scene.rulerEnd - scene.rulerStart;
  // A ruler too short to give a reliable direction takes the label branch below, even with setting
  // 2.
  if (scene.rulerGuide == 2 && length(along) > 0.01f) {
    const engine::Point2D u = engine::normalizedOr(along, 0.0f, engine::Point2D{1.0f, 0.0f});
    // The picture size is raised to at least one pixel so that the length stays positive. For 800
    // x 600 pixels at 0.5 units each, the diagonal is that of 400 x 300, which is 500.
    const float diagonal = length(engine::Point2D{static_cast<float>(std::max(width, 1)) * pixel,
                                                  static_cast<float>(std::max(height, 1)) * pixel});
    add(scene.rulerEnd + u * (kGuideStartPixels * pixel), u, diagonal);
    add(scene.rulerStart - u * (kGuideStartPixels * pixel), u * -1.0f, diagonal);
  } else {
    // When the label sits on the ruler's end the length is zero, and guideDashes then adds
    // nothing.
    const engine::Point2D toLabel = scene.rulerLabelAt - scene.rulerEnd;
    add(scene.rulerEnd, engine::normalizedOr(toLabel, 0.0f, engine::Point2D{1.0f, 0.0f}), length(toLabel));
  }
  return dashes;
}

std::int32_t drawRulerOverlay(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                              const WndData* window) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !view || engine::pointsCoincide(scene->rulerStart, scene->rulerEnd)) return 0;
  const engine::Camera& camera = overlayCamera(view, window);
  const float p = pixelSizeAtTarget(camera);
  // This must come before the ruler's width is divided by p.
  if (!(p > 0.0f)) return 0;
  std::int32_t lines = 0;
  // The scene keeps the width in view-plane units: 2 units at p = 0.5 make 4 pixels, while 0.1
  // units make 0.2 and are raised to 1.2.
  queue(state, camera, scene->rulerStart, scene->rulerEnd, std::max(kMeasureLinePixels, scene->rulerWidth / p));
  ++lines;
  for (const GuideDash& dash : rulerGuideDashes(*scene, p, camera.pictureWidth, camera.pictureHeight)) {
    queue(state, camera, dash.start, dash.end, 1.0f);
    ++lines;
  }
  drawOverlayText(workspace, *scene, camera, scene->rulerLabelAt);
  return lines;
}

// Coinciding ends are not tested for the first line, so with a scene and a view the answer is 1 or
// 2.
std::int32_t drawFlatMeasureOverlay(RenderState& state, engine::EngineContext* workspace, engine::EngineView* view,
                                    const WndData* window) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || !view) return 0;
  const engine::Camera& camera = overlayCamera(view, window);
  queue(state, camera, scene->flatMeasureFrom1, scene->flatMeasureTo1, kMeasureLinePixels);
  std::int32_t lines = 1;
  // Both pairs of ends have to coincide for the second line to be dropped; two lines that share
  // just one end are both queued.
  if (!(engine::pointsCoincide(scene->flatMeasureFrom1, scene->flatMeasureFrom2) &&
        engine::pointsCoincide(scene->flatMeasureTo1, scene->flatMeasureTo2))) {
    queue(state, camera, scene->flatMeasureFrom2, scene->flatMeasureTo2, kMeasureLinePixels);
    ++lines;
  }
  drawOverlayText(workspace, *scene, camera, scene->flatMeasureLabelAt);
  return lines;
}

}  // namespace render
