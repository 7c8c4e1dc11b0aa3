#pragma once
// The bounds of solid models' meshes: the box of a mesh's or a model's
// vertices and the sphere round it, which picks test before they look at a
// mesh's polygons and the renderer keeps for drawing
// (render/meshes/mesh_normals.h).
namespace fold {
struct Mesh;
struct SolidModel;
}  // namespace fold

namespace render {

// The box of the mesh's positions widens the six bounds given (x minimum,
// x maximum, y minimum, y maximum, z minimum, z maximum; may be null); the
// mesh's centre becomes the box's centre and its radius half the box's
// diagonal, which is returned.
float calcMeshBounds(fold::Mesh* mesh, float* bounds);
// The same over the model's flat vertex array when it has one, else over
// the boxes of all its meshes (from the empty box 1e11 / -1e11); the model
// keeps its centre and radius.
float calcModelBounds(fold::SolidModel* model);

}  // namespace render
