#pragma once
// Geometry of the meshes of solid models and hardware parts prepared for
// drawing: smooth vertex normals (with vertices split where one normal
// cannot serve the polygons around a vertex), the unit normal of one
// polygon, bounding boxes and spheres of meshes and models, and a plain
// copy of a mesh's arrays.
//
// Normals: the polygons around a vertex fall into at most two groups of
// directions that differ by less than about 37 degrees (dot above 0.8);
// the first polygon keeps the vertex, every other group and every polygon
// that fits no group gets a vertex of its own, appended at the end of the
// mesh (a copy of the position and image coordinates). A cube's 8 corners
// thus become 24 vertices, while the facets of a smooth cylinder keep
// theirs. A degenerate polygon shares the first group's vertex.
//
// The work arrays live in the render state (normalVertices, normalSums,
// normalImageCoords, faceNormals) and only grow, in steps of 500 elements,
// so that meshes are processed without allocation once the largest has been
// seen. Mesh arrays are general-allocator blocks (fold/model/solid_model.h);
// the ones made here replace the mesh's own. When memory runs out the mesh
// is left as it was and render status 1 is reported.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace fold {
struct Mesh;
struct SolidModel;
}  // namespace fold

namespace render {

struct RenderState;

// Makes the mesh's vertex normals; nothing when it has normals already or no
// vertices. The display flag is cleared.
void calcPartNormals(RenderState& state, fold::Mesh* mesh);
// calcPartNormals for every mesh of the model.
void calcModelNormals(RenderState& state, fold::SolidModel* model);

// The unit normal of the triangle p, q, r from its unit edge vectors (p to
// q, p to r): (0, 0, 1) when the cross product is 1e-5 long or shorter.
// Returns that length.
float triangleNormal(const engine::Point3D& p, const engine::Point3D& q, const engine::Point3D& r,
                     engine::Point3D* out);
// The unit normal of the polygon whose corners are the indices from first up
// to end: its first three corners, and for more corners also its first,
// second and last; the one with the larger cross product wins (the first on
// a tie), and that length is returned.
float polygonNormal(const fold::Mesh& mesh, std::int32_t first, std::int32_t end, engine::Point3D* out);

// New arrays of the target for the source's positions, indices, polygon
// starts, image coordinates (when the source has them) and, withNormals,
// its normals (when it has them); the counts are copied. The target's own
// arrays are freed first. False, the target without arrays, when memory
// runs out.
[[nodiscard]] bool copyMeshArrays(const fold::Mesh& mesh, fold::Mesh* target, bool withNormals);

}  // namespace render
