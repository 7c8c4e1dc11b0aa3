// Small services of the 3D drawers and tools.
#include "render/designs/drawing_services.h"

#include <vector>

#include "engine/base/item.h"
#include "engine/context/camera.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/sections/section_tree.h"
#include "fold/model/display_node.h"
#include "fold/model/face.h"
#include "fold/model/mate.h"
#include "fold/model/scene_design.h"
#include "fold/model/solid_model.h"
#include "fold/solver/face_mapping.h"
#include "render/camera/camera_fitting.h"

namespace render {

namespace {

constexpr float kOneSurfaceLift = 1e-4f;

// The mesh's vertices at the index positions first .. end - 1; empty when
// the range is not within the index list.
std::vector<engine::Point3D> polygonVertices(const fold::Mesh* mesh, std::int32_t first, std::int32_t end) {
  std::vector<engine::Point3D> points;
  if (!mesh || !mesh->indices || !mesh->vertices || !mesh->polygonStarts || first < 0 || end - first < 2 ||
      end > mesh->polygonStarts[mesh->polygonCount])
    return points;
  for (std::int32_t i = first; i < end; ++i) {
    const std::int32_t v = mesh->indices[i];
    if (v < 0 || v >= mesh->vertexCount) return {};
    points.push_back({mesh->vertices[3 * v], mesh->vertices[3 * v + 1], mesh->vertices[3 * v + 2]});
  }
  return points;
}

}  // namespace

engine::Point3D designOrigin(const fold::SceneDesign* design) {
  if (!design) return {};
  if (design->solidModel) return design->frame.translation;
  return design->baseFace ? design->baseFace->frame.translation : engine::Point3D{};
}

float mateSurfaceOffset(const fold::SceneDesign* design, const fold::Mate* mate) {
  if (!design || !mate || mate->kind == 4 || mate->kind == 5 || mate->kind == 8) return 0.0f;
  const float half = design->caliper / 2.0f;
  return mate->sideFlag == 1 ? -half : half;
}

float faceSurfacePoint(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                       float sideSign, const engine::Point2D* at, engine::Point3D* normal,
                       engine::Point3D* point) {
  if (!design || !face) return 0.0f;
  engine::Point2D p;
  if (at) {
    p = *at;
  } else if (face->outline) {
    p = engine::itemStartPointValue(face->outline);
  } else if (face->outlineSection) {
    const engine::BoundingBox& b = face->outlineSection->box;
    p = {(b.xmin + b.xmax) / 2.0f, (b.ymin + b.ymax) / 2.0f};
  }
  engine::Point3D world, n;
  (void)fold::mapFacePointToWorld(design, face, p, &world, &n);
  if (normal) *normal = n;
  const bool twoSurfaces = face->displayNode && face->displayNode->thickness > 0.0f;
  float lift = twoSurfaces ? design->caliper / 2.0f : kOneSurfaceLift;
  const float facing =
      (world.x - camera.eye.x) * n.x + (world.y - camera.eye.y) * n.y + (world.z - camera.eye.z) * n.z;
  if ((sideSign < 0.0f) != (facing < 0.0f)) lift = -lift;
  if (point) *point = {world.x + n.x * lift, world.y + n.y * lift, world.z + n.z * lift};
  return lift;
}

engine::Item* meshPolygonLines(const fold::Mesh* mesh, std::int32_t first, std::int32_t end) {
  const std::vector<engine::Point3D> points = polygonVertices(mesh, first, end);
  engine::Item* chain = nullptr;
  for (size_t i = 0; i < points.size(); ++i) {
    const engine::Point3D& a = points[i];
    const engine::Point3D& b = points[(i + 1) % points.size()];
    engine::LineItem* line = engine::makeLine({a.x, a.y}, {b.x, b.y});
    line->geometry.centre = {a.z, b.z};
    engine::appendItemChain(line, &chain);
  }
  return chain;
}

engine::Item* projectedPolygonLines(const engine::Camera& camera, const fold::Mesh* mesh,
                                    const engine::Frame3D* viewFrame, std::int32_t first, std::int32_t end) {
  const std::vector<engine::Point3D> points = polygonVertices(mesh, first, end);
  std::vector<engine::Point2D> shown;
  for (const engine::Point3D& p : points) {
    float x = 0.0f, y = 0.0f;
    (void)projectToPicture(camera, viewFrame, p, &x, &y);
    shown.push_back({x, -y});
  }
  engine::Item* chain = nullptr;
  for (size_t i = 0; i < shown.size(); ++i)
    engine::appendItemChain(engine::makeLine(shown[i], shown[(i + 1) % shown.size()]), &chain);
  return chain;
}

}  // namespace render
