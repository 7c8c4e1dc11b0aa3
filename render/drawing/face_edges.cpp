// The visible edges of a window's edges picture.
#include "render/drawing/face_edges.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/sections/section_tree.h"
#include "pal/gl/gl_state.h"
#include "render/drawing/scene_drawing.h"
#include "render/wireframes/wire_frames.h"

namespace render {

engine::Point3D edgesPicturePoint(const engine::Camera& camera, float x, float y, std::int32_t width,
                                  std::int32_t height, std::int32_t viewportWidth,
                                  std::int32_t viewportHeight) {
  const double vw = viewportWidth, vh = viewportHeight;
  const double wx = (x - width / 2.0) * vw / width + vw / 2.0;
  const double wy = -((y - height / 2.0) * vh / height + vh / 2.0);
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
    pal::setColor((colour & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                  ((colour >> 16) & 0xFF) / 255.0f);
    for (const engine::Point2D& p : {line->geometry.start, line->geometry.end}) {
      const engine::Point3D q = edgesPicturePoint(camera, p.x, p.y, window.edgesWidth, window.edgesHeight,
                                                  viewportWidth, viewportHeight);
      pal::addVertex(q.x, q.z, -q.y);
    }
  });
  pal::endPrimitive();
  pal::enableDepthTest(true);
  pal::enableLighting(true);
  pal::enableTexturing(true);
}

}  // namespace render
