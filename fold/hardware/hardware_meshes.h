#pragma once
// The meshes of a hardware design's solid model as the classification of
// hardware takes them: all of them merged into one mesh in the scene, with
// coincident vertices welded, and a mesh turned together with its design.
//
// Vertices are equal when every coordinate lies within 0.005 of the other's
// (pointsCoincide3D). Normals are not carried into a merged mesh.
#include "engine/base/frame3d.h"
#include "engine/base/transform2d.h"

namespace fold {

struct Mesh;
struct SceneDesign;

// A new mesh (the caller frees it with freeMesh) holding every mesh of the
// design's solid model in order, each copied without normals and, with
// `weld`, welded before it is joined; a vertex of a later mesh equal to one
// already joined is then taken as that one. The joined vertices are moved by
// the frame; the mesh keeps the first mesh's material and values. Null
// without a model or meshes.
[[nodiscard]] Mesh* mergeMeshes(const SceneDesign* design, const engine::Frame3D& frame, bool weld);

// Whether the model's hardware meshes are merged with welding: fewer than
// 4000 polygons in all.
[[nodiscard]] bool weldsHardwareMeshes(const SceneDesign* design);

// With `weld`, every later vertex equal to an earlier unmapped one is
// mapped to it, the vertex array (and the texture coordinates, normals and
// second positions with it) compacted in order and the indices remapped.
// Without it nothing changes.
void weldVertices(Mesh* mesh, bool weld);

// Every vertex of the mesh moved by the frame, and the design's placement
// frame followed by it.
void moveMeshWithDesign(SceneDesign* design, Mesh* mesh, const engine::Frame3D& frame);

// A quarter turn of the mesh and its design: for axis 1 the rotation rows
// (1, 0, 0), (0, 0, -c), (0, c, 0), for other axes (0, 0, -c), (0, 1, 0),
// (c, 0, 0), c being -1 with `flip` and 1 otherwise, without translation.
// The mesh moves with its design, *frame is followed by the turn, *box gets
// the box of the moved vertices and *turn2D the flat quarter turn (offset
// 0, a 0, b c, c -c, d 0).
void orientMeshAxis(SceneDesign* design, Mesh* mesh, int axis, bool flip, engine::Box3D* box,
                    engine::Frame3D* frame, engine::Transform2D* turn2D);

}  // namespace fold
