#pragma once
// Vertex pools in which a solid's mesh is rebuilt when a label is cut out of
// it: one pool for the plain part and one for the textured part, which also
// carries the label coordinates of its vertices.
//
// Triangles are appended one at a time; a corner shares a vertex already in
// the pool when it is equal within 0.005 in every coordinate (its position,
// and in the textured pool its label coordinates too), so that pieces cut
// from neighbouring triangles stay joined. The pools grow as needed.
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"

namespace engine {
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct LabelUv;
struct Mesh;
struct SolidLabel;
struct SolidModel;

// One corner of a triangle: its 3D position and its label coordinates.
struct PoolCorner {
  engine::Point3D position;
  float u = 0.0f;
  float v = 0.0f;
};

struct MeshPool {
  explicit MeshPool(bool withCoords = false) : textured(withCoords) {}
  bool textured = false;
  std::vector<float> vertices;  // three floats per vertex
  std::vector<float> coords;    // two floats per vertex (textured pools)
  std::vector<int32_t> indices;
  std::vector<int32_t> starts{0};  // polygon offsets, the last the index count

  int32_t vertexCount() const { return static_cast<int32_t>(vertices.size() / 3); }
  int32_t polygonCount() const { return static_cast<int32_t>(starts.size()) - 1; }
  // Room for the polygons and vertices of a mesh of that size once cut.
  void reserveFor(int32_t polygons, int32_t meshVertices);
};

// Appends one triangle to the plain pool (positions only) or the textured
// pool (positions and label coordinates).
void addPlainTriangle(const PoolCorner& a, const PoolCorner& b, const PoolCorner& c, MeshPool* plain);
void addTexturedTriangle(const PoolCorner& a, const PoolCorner& b, const PoolCorner& c, MeshPool* textured);

// Gives the mesh the pool's geometry in place of its own (no arrays when the
// pool is empty): vertices, label coordinates for a textured pool, polygon
// offsets and indices; the mesh's normals are dropped. Throws
// std::bad_alloc without memory, the mesh then left without geometry.
void takeMeshPool(const MeshPool& pool, Mesh* mesh);

// Cuts the model's first mesh along the label's outline, in the label's
// plane: triangles whose corners all have label coordinates and that lie
// inside the outline go to a textured mesh (at the end of the model's mesh
// list, or the first mesh itself when nothing stays plain) that shows the
// label's image; triangles the outline crosses are cut and each side
// triangulated again; the rest stays in the first mesh. uvs holds one entry
// per vertex of the first mesh; the outline tree is only read.
void splitMeshByLabel(SolidModel* model, SolidLabel* label, const LabelUv* uvs,
                      const engine::ItemTreeNode* outline);

}  // namespace fold
