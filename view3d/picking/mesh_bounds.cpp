/*
 * Measures the axis-aligned box round a mesh's or a whole model's vertices and stores the sphere
 * round that box in the mesh or model. Both paths collect a box and turn it into centre and radius
 * in one shared step. A model without flat vertices is measured through its meshes, which also
 * refreshes each mesh's own sphere.
 */
#include "view3d/picking/mesh_bounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fold/model/solid_model.h"

namespace render {

namespace {

// Starts inside out, so the first point added sets every bound. add widens all three axes
// together, so testing x alone shows whether anything was added.
struct Box {
  float min[3] = {1e11f, 1e11f, 1e11f};
  float max[3] = {-1e11f, -1e11f, -1e11f};
  bool empty() const { return min[0] > max[0]; }
  void add(const float* p) {
    for (int a = 0; a < 3; ++a) {
      min[a] = std::min(min[a], p[a]);
      max[a] = std::max(max[a], p[a]);
    }
  }
};

Box boxOf(const float* xyz, std::int32_t count) {
  Box box;
  for (std::int32_t i = 0; i < count; ++i) box.add(xyz + 3 * static_cast<size_t>(i));
  return box;
}

// Centre and radius (half the diagonal) of the box; 0 for an empty box.
float sphereOf(const Box& box, std::array<float, 3>* centre) {
  if (box.empty()) {
    *centre = {};
    return 0.0f;
  }
  // Sides of 3, 4 and 12 give a diagonal of 13 and a radius of 6.5.
  double diagonal = 0.0;
  for (int a = 0; a < 3; ++a) {
    (*centre)[size_t(a)] = (box.min[a] + box.max[a]) * 0.5f;
    const double side = double(box.max[a]) - box.min[a];
    diagonal += side * side;
  }
  return static_cast<float>(std::sqrt(diagonal) * 0.5);
}

}  // namespace

float calcMeshBounds(fold::Mesh* mesh, float* bounds) {
  if (!mesh) return 0.0f;
  const Box box = mesh->vertices ? boxOf(mesh->vertices, mesh->vertexCount) : Box{};
  // An empty mesh must leave the caller's running bounds alone.
  if (bounds && !box.empty()) {
    for (int a = 0; a < 3; ++a) {
      bounds[2 * a] = std::min(bounds[2 * a], box.min[a]);
      bounds[2 * a + 1] = std::max(bounds[2 * a + 1], box.max[a]);
    }
  }
  mesh->radius = sphereOf(box, &mesh->centre);
  return mesh->radius;
}

float calcModelBounds(fold::SolidModel* model) {
  if (!model) return 0.0f;
  Box box;
  // On this path the meshes keep the centres and radii they had.
  if (model->flatVertices && model->flatVertexCount > 0) {
    box = boxOf(model->flatVertices, model->flatVertexCount);
  } else {
    float bounds[6] = {1e11f, -1e11f, 1e11f, -1e11f, 1e11f, -1e11f};
    for (fold::Mesh* mesh = model->meshes; mesh; mesh = mesh->nextMesh) calcMeshBounds(mesh, bounds);
    for (int a = 0; a < 3; ++a) {
      box.min[a] = bounds[2 * a];
      box.max[a] = bounds[2 * a + 1];
    }
  }
  model->radius = sphereOf(box, &model->centre);
  return model->radius;
}

}  // namespace render
