// The visible edges of a window's edges picture, fold lines and the
// creases of the shown designs.
#include "render/drawing/face_edges.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/sections/section_tree.h"
#include "fold/model/fold.h"
#include "fold/model/fold_line_types.h"
#include "fold/model/scene3d.h"
#include "fold/model/scene_design.h"
#include "fold/placement/face_mapping.h"
#include "pal/gl/gl_state.h"
#include "render/designs/copy_frames.h"
#include "render/drawing/scene_drawing.h"
#include "render/state/draw_lines.h"
#include "render/wireframes/wire_frames.h"

namespace render {

// Undoes the projection for one pixel: scaled to the viewport, measured from its centre and
// divided by the pixels per scene unit, it lands on the plane at the camera's distance, and the
// inverse of the view frame carries it into the scene. The sizes and the distance must be above 0,
// which drawFaceEdges checks first.
engine::Point3D edgesPicturePoint(const engine::Camera& camera, float x, float y, std::int32_t width,
                                  std::int32_t height, std::int32_t viewportWidth,
                                  std::int32_t viewportHeight) {
  const double vw = viewportWidth, vh = viewportHeight;
  // The picture's y runs down, so wy is negated. In a 200 x 100 picture on a 400 x 200 viewport,
  // point (150, 25) gives wx = 300 and wy = -50, which is 100 right of and 50 above the centre.
  const double wx = (x - width / 2.0) * vw / width + vw / 2.0;
  const double wy = -((y - height / 2.0) * vh / height + vh / 2.0);
  // Pixels per scene unit in that plane, taken from the vertical field of view and used for both
  // axes. With vh = 200, a half-angle tangent of 0.5 and distance 10, s = 100 / 5 = 20, so the
  // point above lies 5 across and 2.5 up.
  const double s = (vh / 2.0) / (std::tan(camera.fieldOfView / 2.0) * camera.distance);
  const engine::Point3D inView{static_cast<float>((wx - vw / 2.0) / s), camera.distance,
                               static_cast<float>((wy + vh / 2.0) / s)};
  engine::Point3D world;
  engine::inverseTransformPoint3D(inView, camera.viewFrame, &world);
  return world;
}

void drawFaceEdges(const engine::EngineView* view, WndData& window, const engine::Camera& camera,
                   std::int32_t viewportWidth, std::int32_t viewportHeight) {
  if (window.qdrawedges == 0 || !window.edgesBitmap || window.edgesWidth < 1 || window.edgesHeight < 1)
    return;
  if (viewportWidth < 1 || viewportHeight < 1 || camera.distance <= 0.0f) return;
  // Stored after the checks above, so a window that draws nothing keeps its former camera values.
  window.edgesAzimuth = camera.azimuth;
  window.edgesElevation = camera.elevation;
  window.edgesDistance = camera.distance;
  window.edgesFieldOfView = camera.fieldOfView;
  window.edgesPerspective = camera.perspectiveOn;
  pal::setMatrixMode(false);
  pal::loadIdentity();
  pal::enableLighting(false);
  pal::enableDepthTest(false);
  pal::enableTexturing(false);
  pal::enableColorMaterial(true);
  pal::setLineWidth(1.0f);
  pal::beginLines();
  engine::forEachItemBelow(window.edgesBitmap, [&](const engine::Item* item) {
    const engine::LineItem* line = engine::asLine(item);
    if (!line) return;
    const std::uint32_t colour = lineColorInView(view, line->typeCode);
    // The low byte goes in first: 0x0080FF gives 1.0, about 0.5 and 0.
    pal::setColor((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                  ((colour >> 16) & 0xFF) / 255.0f);
    for (const engine::Point2D& p : {line->geometry.start, line->geometry.end}) {
      const engine::Point3D q = edgesPicturePoint(camera, p.x, p.y, window.edgesWidth, window.edgesHeight,
                                                  viewportWidth, viewportHeight);
      // Turns the scene's z-up axes into OpenGL's y-up ones: (1, 2, 3) becomes (1, 3, -2).
      pal::addVertex(q.x, q.z, -q.y);
    }
  });
  pal::endPrimitive();
  // Switched on whatever they were before; colour material stays enabled and the line width stays
  // 1.
  pal::enableDepthTest(true);
  pal::enableLighting(true);
  pal::enableTexturing(true);
}

namespace {

// The wire mode that draws hidden lines removed from the edges picture.
constexpr std::int16_t kHiddenLinesMode = 4;
// A fold shorter than this has no line to draw.
constexpr float kShortestFold = engine::kPointTolerance;
// The creases move toward the eye by this share of the field of view.
constexpr float kCreaseOffsetPerRadian = 0.001f;

// Both ends must map onto the same face, and a and b count only when the result is true. The
// mapping also yields a normal, which is dropped.
bool carried(const fold::SceneDesign* design, const fold::Face* face, const fold::Fold& fold, engine::Point3D* a,
             engine::Point3D* b) {
  engine::Point3D normal;
  return face && fold::mapFacePointToWorld(design, face, fold.start, a, &normal) &&
         fold::mapFacePointToWorld(design, face, fold.end, b, &normal);
}

// A list of lists: the entry heading a group is itself a member, so the inner walk starts at it.
// Folds are matched by address.
bool inFoldSelection(const fold::Scene3D& scene, const fold::Fold* fold) {
  for (const fold::FoldSelectionEntry* g = scene.foldSelection; g; g = g->nextGroup)
    for (const fold::FoldSelectionEntry* e = g; e; e = e->nextMember)
      if (e->fold == fold) return true;
  return false;
}

}  // namespace

void drawFoldLine(RenderState& state, const engine::Camera& camera, float offsetFraction,
                  const fold::SceneDesign* design, const fold::Fold* fold, std::uint32_t colour, std::int32_t kind) {
  if (!design || !fold) return;
  if (engine::hypotLength(fold->end - fold->start) < kShortestFold) return;
  engine::Point3D a, b;
  // The far face is tried for both ends anew, so a line never mixes points of two faces.
  if (!carried(design, fold->nearFace, *fold, &a, &b) && !carried(design, fold->farFace, *fold, &a, &b)) return;
  if (offsetFraction > 0.0f) {
    a = offsetTowardEye(camera, offsetFraction, design, a);
    b = offsetTowardEye(camera, offsetFraction, design, b);
  }
  (void)addScreenLine(state, camera, a, b, kFoldLinePixels, colour, kind);
}

void drawCreasesPink(RenderState& state, engine::EngineContext* workspace, const engine::EngineView* view,
                     const engine::Camera& camera, bool skipSelected) {
  fold::Scene3D* scene = fold::sceneOf(workspace);
  if (!scene || scene->cpinkMode == 0 || scene->wireMode == kHiddenLinesMode) return;
  const float offset = kCreaseOffsetPerRadian * camera.fieldOfView;
  for (const fold::SceneDesign* design = scene->designs; design; design = design->nextDesign) {
    if (design->state[fold::kStateHidden] != 0) continue;
    // The colour of a run of equal line types is looked up once.
    std::int16_t lineType = -1;
    std::uint32_t colour = 0;
    for (const fold::Fold* f = design->folds; f; f = f->nextFold) {
      // A fold read back from a scene may come without its crease items:
      // its line (drawFoldLine leaves out a fold without one) still shows.
      if (skipSelected && inFoldSelection(*scene, f)) continue;
      const std::int16_t type = fold::getFoldLineType(f);
      // Folds of types 2, 2, 3, 2 need three lookups; the run starts afresh with the next design.
      if (type != lineType) {
        lineType = type;
        colour = lineColorInView(view, type);
      }
      drawFoldLine(state, camera, offset, design, f, colour, kBoxWithDepth);
    }
  }
}

}  // namespace render
