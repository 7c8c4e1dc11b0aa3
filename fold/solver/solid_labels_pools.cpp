/*
 * Gathers triangles in a growing pool in which nearby corners share one vertex, then copies the
 * finished pool into a mesh. Each corner is looked up among the vertices already pooled and
 * appended only when none lies close enough; the triangle itself is stored as indices.
 * takeMeshPool comes last: it replaces all arrays of the mesh, which owns its copies, and leaves
 * the pool as it was.
 */
#include "fold/solver/solid_labels_pools.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "fold/model/record_lists.h"
#include "fold/model/solid_model.h"

namespace fold {
namespace {

// The limit is strict and applies per coordinate, to positions and texture coordinates alike: a
// difference of 0.004 merges, 0.006 does not.
constexpr float kPoolNear = 0.005f;

bool poolNear(float a, float b) {
  return std::fabs(a - b) < kPoolNear;
}

// Searches from the front, so the earliest match wins and the cost grows with the pool. In a
// textured pool, corners at one place with different texture coordinates stay separate vertices.
int32_t poolVertex(const PoolCorner& corner, MeshPool* pool) {
  const int32_t n = pool->vertexCount();
  const engine::Point3D& p = corner.position;
  for (int32_t i = 0; i < n; ++i) {
    const float* q = &pool->vertices[3 * static_cast<size_t>(i)];
    if (!poolNear(q[0], p.x) || !poolNear(q[1], p.y) || !poolNear(q[2], p.z)) continue;
    if (pool->textured) {
      const float* t = &pool->coords[2 * static_cast<size_t>(i)];
      if (!poolNear(t[0], corner.u) || !poolNear(t[1], corner.v)) continue;
    }
    return i;
  }
  pool->vertices.insert(pool->vertices.end(), {p.x, p.y, p.z});
  if (pool->textured) pool->coords.insert(pool->coords.end(), {corner.u, corner.v});
  return n;
}

void addPoolTriangle(const PoolCorner& a, const PoolCorner& b, const PoolCorner& c, MeshPool* pool) {
  for (const PoolCorner* corner : {&a, &b, &c}) pool->indices.push_back(poolVertex(*corner, pool));
  // The index count now closes this triangle: in a pool that had no indices, 3 after the first and
  // 6 after the second.
  pool->starts.push_back(static_cast<int32_t>(pool->indices.size()));
}

template <typename T>
T* poolArray(const std::vector<T>& values) {
  if (values.empty()) return nullptr;
  T* array = newArray<T>(values.size());
  if (!array) throw std::bad_alloc();
  std::memcpy(array, values.data(), values.size() * sizeof(T));
  return array;
}

}  // namespace

void MeshPool::reserveFor(int32_t polygons, int32_t meshVertices) {
  // Only an estimate that avoids regrowth: 100 polygons give p = 400, so room for 1200 indices and
  // 401 starts.
  const size_t p = static_cast<size_t>(3.5 * polygons) + 50;
  const size_t v = static_cast<size_t>(3.5 * meshVertices) + 50;
  indices.reserve(3 * p);
  starts.reserve(p + 1);
  vertices.reserve(3 * v);
  if (textured) coords.reserve(2 * v);
}

void addPlainTriangle(const PoolCorner& a, const PoolCorner& b, const PoolCorner& c, MeshPool* plain) {
  addPoolTriangle(a, b, c, plain);
}

void addTexturedTriangle(const PoolCorner& a, const PoolCorner& b, const PoolCorner& c, MeshPool* textured) {
  addPoolTriangle(a, b, c, textured);
}

void takeMeshPool(const MeshPool& pool, Mesh* mesh) {
  freeMeshArrays(mesh);
  mesh->vertices = nullptr;
  mesh->texCoords = nullptr;
  mesh->normals = nullptr;
  mesh->indices = nullptr;
  mesh->polygonStarts = nullptr;
  mesh->secondVertices = nullptr;
  mesh->hasSecondVertices = 0;
  mesh->vertexCount = 0;
  mesh->polygonCount = 0;
  if (pool.polygonCount() <= 0) return;
  try {
    mesh->vertices = poolArray(pool.vertices);
    if (pool.textured) mesh->texCoords = poolArray(pool.coords);
    mesh->indices = poolArray(pool.indices);
    mesh->polygonStarts = poolArray(pool.starts);
  } catch (const std::bad_alloc&) {
    // Frees whatever was copied before the failure. The counts are set only after every copy
    // succeeded, so a failed mesh stays at zero vertices and polygons.
    freeMeshArrays(mesh);
    mesh->vertices = nullptr;
    mesh->texCoords = nullptr;
    mesh->indices = nullptr;
    mesh->polygonStarts = nullptr;
    throw;
  }
  mesh->vertexCount = pool.vertexCount();
  mesh->polygonCount = pool.polygonCount();
}

}  // namespace fold
