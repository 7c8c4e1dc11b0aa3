#pragma once
// The solid model and mesh records: a design of the 3D scene given as
// polygon meshes instead of a folded model (an imported solid, a hardware
// part, a solid built from a design). A design refers to its model through
// solidModel or overrideModel (scene_design.h); the scene keeps its models
// in one list through nextModel.
//
// A Mesh is one polygon mesh of a model with one material: its vertices,
// optional image coordinates and normals, and its polygons as runs of
// vertex indices (polygon i uses indices polygonStarts[i] up to
// polygonStarts[i + 1]). Beside the geometry a mesh keeps what the renderer
// derives from it: its bounding sphere, the colour list and vertex-buffer
// list its triangles went into, and a display flag cleared when its normals
// are made.
//
// This edition holds the fields the renderer reads and writes; the words a
// workspace file keeps with a model, its part and material lists and its
// texts come with the solid-model builder and the file reader.
//
// Ownership: a model owns its meshes (through nextMesh) and a mesh its five
// arrays (general-allocator blocks, newArray / freeBuffer). The renderer's
// display data of a model (partBuffers: one material group ready to draw
// each) and the meshes' print images are not freed here: the renderer
// releases the display data first (render/solids/solid_drawing.h) and the
// images belong to whoever placed them. Meshes come zeroed from their free
// list; models from the general allocator.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/model/material_colours.h"
#include "fold/model/record_lists.h"

namespace engine {
struct ImageItem;
}  // namespace engine

namespace render {
struct VertexBufferList;
}  // namespace render

namespace fold {

// Model kinds 23 to 25 are hardware parts that bend.
inline constexpr int32_t kFirstHardwareModelKind = 23;
inline constexpr int32_t kLastHardwareModelKind = 25;

struct Mesh {
  int32_t vertexCount;
  int32_t polygonCount;
  float* vertices;        // vertexCount x (x, y, z)
  float* texCoords;       // vertexCount x (x, y) image coordinates, or null
  float* normals;         // vertexCount x 3, null until made
  int32_t* indices;       // the vertex indices of all polygons, polygon after polygon
  int32_t* polygonStarts; // polygonCount + 1 offsets into indices
  MaterialColours material;  // colours and shininess of the mesh
  float transparency;        // percent
  engine::ImageItem* image;  // print image (not owned); null without
  uint8_t clampTexture;      // image coordinates clamped to 0..1
  float backTextureLevel;    // show-through percentage of the back side
  // What the renderer writes.
  std::array<float, 3> centre;
  float radius;
  int32_t colourList;    // index of the colour list it joined
  int32_t vertexBuffer;  // index of its own textured list; -1 none once the lists are made
  uint8_t displayFlag;   // cleared when the normals are made
  int16_t active;        // 1 for a mesh made at run time
  Mesh* nextMesh;        // the next mesh of the model; the free-list link
};

struct SolidModel {
  SolidModel() = default;
  SolidModel(const SolidModel&) = delete;
  SolidModel& operator=(const SolidModel&) = delete;

  std::array<int16_t, 2> words{};  // kept with the model in workspace files
  int32_t kind = 0;                // 23 to 25 bendable hardware
  uint8_t modelFlag = 0;           // compared when a model is looked up by kind
  uint8_t twoSided = 0;            // both sides of every polygon are drawn
  Mesh* meshes = nullptr;          // owned, through nextMesh
  // An optional flat array of vertex triples over all meshes; owned.
  float* flatVertices = nullptr;
  int32_t flatVertexCount = 0;
  std::array<float, 3> centre{};  // bounding sphere
  float radius = 0.0f;
  std::array<float, 3> bendAngles{};  // degrees
  // The renderer's display data: one part per material group (null until
  // made); released by the renderer.
  render::VertexBufferList* partBuffers = nullptr;
  int32_t partBufferCount = 0;
  SolidModel* sourceModel = nullptr;  // ref
  SolidModel* nextModel = nullptr;    // the next model of the scene
};

// A zeroed mesh from the mesh free list with active 1.
Mesh* newMesh();
// Frees the five arrays, pushes the mesh onto its free list and clears the
// slot; nothing for a null slot or mesh.
void freeMesh(Mesh** slot);
// freeMesh along nextMesh; the slot is cleared.
void freeMeshList(Mesh** slot);
// A new model from the general allocator, every field zero.
SolidModel* newSolidModel();
// Frees the meshes, the flat vertex array and the record, and clears the
// slot. The renderer's display data is released before, by the renderer:
// this library cannot release OpenGL objects.
void freeSolidModel(SolidModel** slot);

// The free list, for checks.
const FreeList<Mesh, &Mesh::nextMesh>& meshFreeList();

}  // namespace fold
