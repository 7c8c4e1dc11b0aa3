/*
 * Turns a flat outline into a triangle buffer: the items' start points are triangulated in the
 * plane's own 2D coordinates, carried through the plane frame and stored as one buffer pair. The
 * camera affects only the normal's sign and the winding order, both settled by one test of its
 * viewing direction.
 */
#include "render/lines/plane_fill.h"

#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/context/camera.h"
#include "engine/context/workspace.h"
#include "engine/geometry/line_items.h"
#include "fold/mesh/triangulation.h"
#include "fold/model/scene3d.h"
#include "render/buffers/vertex_buffers.h"

namespace render {

void makePlaneFillBuffer(engine::EngineContext* workspace, const engine::Frame3D& plane, const engine::Item* outline,
                         const engine::Camera& camera, VertexBufferPair* buffer) {
  if (!buffer) return;
  std::vector<engine::Point2D> points;
  for (const engine::Item* item = outline; item; item = item->next) points.push_back(engine::itemStartPointValue(item));
  // On this return, and when the triangulation gives nothing, the caller's pair is left untouched.
  if (points.size() < 3) return;
  // The frame's third axis (the image of (0, 0, 1)), turned towards the eye.
  engine::Point3D normal{plane.rotation[2][0], plane.rotation[2][1], plane.rotation[2][2]};
  const bool turned = engine::dot(normal, camera.target - camera.eye) < 0.0f;
  if (turned) normal = -1.0f * normal;
  std::vector<RenderVertex> vertices;
  for (const fold::TriangleIndices& t :
       fold::triangulatePolygon(points.data(), static_cast<std::int32_t>(points.size()), 0)) {
    const int order[3] = {turned ? t[0] : t[2], t[1], turned ? t[2] : t[0]};
    for (int k : order) {
      const engine::Point2D& p = points[static_cast<std::size_t>(k)];
      engine::Point3D at;
      engine::transformPoint3D({p.x, p.y, 0.0f}, plane, &at);
      RenderVertex v;
      // Position and normal take the same axis change, so (1, 2, 3) becomes (1, 3, -2). It is a
      // pure rotation and keeps the winding.
      v.x = at.x;
      v.y = at.z;
      v.z = -at.y;
      v.nx = normal.x;
      v.ny = normal.z;
      v.nz = -normal.y;
      vertices.push_back(v);
    }
  }
  if (vertices.empty()) return;
  // Triangles share no vertices here, so index i is simply vertex i; two triangles take six of
  // each.
  std::vector<std::uint16_t> indices(vertices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint16_t>(i);
  bool outOfMemory = false;
  setVertexBuffer2(buffer, vertices.data(), indices.data(), false, static_cast<std::uint32_t>(vertices.size()),
                   static_cast<std::uint32_t>(indices.size()), &outOfMemory);
  fold::Scene3D* scene = workspace ? fold::sceneOf(workspace->scene3d) : nullptr;
  if (outOfMemory && scene) scene->renderOutOfMemory = 1;
}

}  // namespace render
