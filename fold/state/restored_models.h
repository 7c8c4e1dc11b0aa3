#pragma once
// The solid models of a design file's 3D part made into the scene's models.
//
// A model of the current level brings its meshes: each mesh its vertices,
// its image coordinates when the file stores them, its polygons (runs of
// vertex indices, the file's part starts giving where each begins), its
// material and three further colour values, and the second position of
// every vertex when the file's mesh-vertex section holds them. A model of
// the older levels brings one mesh of triangles from its vertex and face
// tables. A mesh
// whose polygons name a vertex it does not have, or whose starts run
// backwards or past its indices, is left out, so a damaged file never
// hands the renderer an index outside its arrays; a model may so end up
// with no meshes, and its designs are then not shown.
//
// Meshes read from a file start inactive (Mesh::active 0).
namespace engine {
struct MaterialColours;
struct SolidModelRecord;
}  // namespace engine

namespace fold {

struct MaterialColours;
struct Mesh;
struct SolidModel;

// A file's material colours (CMYK, the four colours, shininess) into a
// scene material.
void copyMaterial(const engine::MaterialColours& from, MaterialColours* to);

// A new model for the record (not attached to a scene); its meshes in file
// order, its name as the model's name. Null without memory.
[[nodiscard]] SolidModel* solidModelFromRecord(const engine::SolidModelRecord& record);

// Whether the mesh's polygons stay within its vertices and indices.
[[nodiscard]] bool meshIsSound(const Mesh& mesh);

}  // namespace fold
