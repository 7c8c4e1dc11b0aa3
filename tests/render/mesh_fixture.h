#pragma once
// Small solid models for the renderer's tests: meshes built from vertex
// triples and polygons given as index lists, owned by the model they are
// hung on (fold::freeSolidModel).
#include <cstring>
#include <initializer_list>
#include <vector>

#include "fold/model/record_lists.h"
#include "fold/model/solid_model.h"

namespace render_test {

struct Vec {
  float x, y, z;
};

template <class T>
T* blockOf(const std::vector<T>& values) {
  T* block = fold::newArray<T>(values.size());
  if (!values.empty()) std::memcpy(block, values.data(), values.size() * sizeof(T));
  return block;
}

// A mesh of the points and polygons, without normals.
inline fold::Mesh* makeMesh(const std::vector<Vec>& points, const std::vector<std::vector<int>>& polygons) {
  fold::Mesh* mesh = fold::newMesh();
  std::vector<float> xyz;
  for (const Vec& p : points) xyz.insert(xyz.end(), {p.x, p.y, p.z});
  std::vector<std::int32_t> indices;
  std::vector<std::int32_t> starts{0};
  for (const auto& polygon : polygons) {
    indices.insert(indices.end(), polygon.begin(), polygon.end());
    starts.push_back(static_cast<std::int32_t>(indices.size()));
  }
  mesh->vertexCount = static_cast<std::int32_t>(points.size());
  mesh->polygonCount = static_cast<std::int32_t>(polygons.size());
  mesh->vertices = blockOf(xyz);
  mesh->indices = blockOf(indices);
  mesh->polygonStarts = blockOf(starts);
  return mesh;
}

// Image coordinates, one pair a vertex.
inline void setImageCoordinates(fold::Mesh* mesh, const std::vector<float>& pairs) {
  fold::freeBuffer(&mesh->texCoords);
  mesh->texCoords = blockOf(pairs);
}

// A model holding the meshes in order.
inline fold::SolidModel* makeModel(std::initializer_list<fold::Mesh*> meshes) {
  fold::SolidModel* model = fold::newSolidModel();
  fold::Mesh** tail = &model->meshes;
  for (fold::Mesh* mesh : meshes) {
    *tail = mesh;
    tail = &mesh->nextMesh;
  }
  return model;
}

// The unit cube from (0, 0, 0) to (1, 1, 1): 8 shared corners, 6 quads
// wound counterclockwise seen from outside.
inline fold::Mesh* makeCube() {
  return makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
                  {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}});
}

}  // namespace render_test
