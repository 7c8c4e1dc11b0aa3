#pragma once
// Solid models and their meshes.
//
// A SolidModel is a design of the 3D scene given as triangle meshes instead
// of a folded model: an imported solid, a hardware part, or a solid built
// from a design (the solid-model builder of the fold solvers makes them, the
// renderer draws them). A design refers to its model through solidModel or
// overrideModel (scene_design.h); the scene keeps its models in one list
// through nextModel and owns them.
//
// A Mesh is one polygon mesh of a model: its vertices (with image
// coordinates and normals when present) and its polygons as runs of vertex
// indices (polygon i uses indices polygonStarts[i] up to
// polygonStarts[i + 1]), with the material it is drawn in. Beside the
// geometry a mesh keeps what the renderer derives from it: its bounding
// sphere, the colour list and vertex-buffer list its triangles went into,
// and a display flag cleared when its normals are made.
//
// Ownership: a model owns its meshes (linked through nextMesh), its parts
// (each owning an item list), its texture parts (each owning its section),
// its materials, its two buffers, the extra buffer, the flat vertex array
// and its three texts; a mesh owns its five
// arrays (general-allocator blocks, newArray / freeBuffer). The renderer's
// display data of a model (partBuffers: one material group ready to draw
// each; the display list and partTextures) and the meshes' print images are
// not freed here: the renderer releases its display data first
// (render/solids/solid_drawing.h), as this library cannot release OpenGL
// objects, and the images belong to whoever placed them.
//
// Meshes, parts and materials come zeroed from their free lists
// (record_lists.h); a model comes from the general allocator and is freed at
// once. The fields kept without a name are the solid-model builder's and the
// renderer's: zero on construction, freed with the model.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/model/material_colours.h"
#include "fold/model/record_lists.h"

namespace engine {
struct EngineContext;
struct ImageItem;
struct Item;
struct ItemTreeNode;
}  // namespace engine

namespace render {
struct VertexBufferList;
}  // namespace render

namespace fold {

// Model kinds 23 to 25 are hardware parts that bend.
inline constexpr int32_t kFirstHardwareModelKind = 23;
inline constexpr int32_t kLastHardwareModelKind = 25;

struct LoftTriangle;
struct ModelMaterial;
struct SceneDesign;
struct SolidLabel;
struct SolidSection;

// The kind of a solid lofted from a design's profile and cross sections.
inline constexpr int32_t kLoftedSolidModel = 1;

// One part of a model: the items it was made from.
struct ModelPart {
  ModelPart() = default;
  ModelPart(const ModelPart&) = delete;
  ModelPart& operator=(const ModelPart&) = delete;

  engine::Item* items = nullptr;  // owned
  int32_t value = 0;
  ModelPart* next = nullptr;  // the free-list link
};

// A texture part of a model: artwork placed on some of its meshes. Its
// section holds the artwork (item 90), the outline the picture is made
// over (item 100) and the rendered picture (item 200); the picture below
// is that item 200, or null while there is none. Meshes name their part by
// number (Mesh::texturePartNumber).
struct TexturePart {
  TexturePart() = default;
  TexturePart(const TexturePart&) = delete;
  TexturePart& operator=(const TexturePart&) = delete;
  int32_t kind = 0;
  int32_t number = 0;
  engine::ItemTreeNode* section = nullptr;  // owned, outside the workspace's tree
  engine::ImageItem* picture = nullptr;     // ref: item 200 of the section
  TexturePart* next = nullptr;
};

// A group of a hardware model: its section "G<number>" in the design's
// section, that section's "CLIP" section and the entry at 2.00 of the group
// section (all references into the design's section tree, linked again by
// relinkModelGroups whenever those sections are read or copied anew).
struct ModelGroup {
  ModelGroup() = default;
  ModelGroup(const ModelGroup&) = delete;
  ModelGroup& operator=(const ModelGroup&) = delete;
  int32_t number = 0;
  engine::ItemTreeNode* section = nullptr;      // ref
  engine::ItemTreeNode* clipSection = nullptr;  // ref
  engine::ItemTreeNode* items = nullptr;        // ref: the entry at 2.00
  ModelGroup* next = nullptr;
};
// An entry of the model that uses a group's items.
struct ModelGroupUse {
  ModelGroupUse() = default;
  ModelGroupUse(const ModelGroupUse&) = delete;
  ModelGroupUse& operator=(const ModelGroupUse&) = delete;
  ModelGroup* group = nullptr;            // ref: a group of the same model
  engine::ItemTreeNode* items = nullptr;  // ref: the group's items when last linked
  ModelGroupUse* next = nullptr;
};

// A material entry of a model.
struct ModelMaterial {
  ModelMaterial() = default;
  ModelMaterial(const ModelMaterial&) = delete;
  ModelMaterial& operator=(const ModelMaterial&) = delete;

  MaterialColours colours;
  std::array<float, 4> values{};
  ModelMaterial* next = nullptr;  // the free-list link
};

// The material a mesh is drawn in: the colour record of a board side, then
// further colour values.
struct MeshMaterial {
  MaterialColours colours;
  std::array<float, 4> moreColour{};
};

struct Mesh {
  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;

  int32_t vertexCount = 0;
  int32_t polygonCount = 0;
  float* vertices = nullptr;         // owned: vertexCount points of three floats
  float* texCoords = nullptr;        // owned or null: vertexCount pairs
  float* normals = nullptr;          // owned or null: vertexCount vectors of three floats
  int32_t* indices = nullptr;        // owned: the vertex indices of all polygons, one polygon after another
  int32_t* polygonStarts = nullptr;  // owned: polygonCount + 1 offsets into indices; the last is their number
  // A second position per vertex, as stored with the mesh in its file;
  // owned, vertexCount points of three floats, or null. The flag marks a
  // mesh that has them.
  float* secondVertices = nullptr;
  uint8_t hasSecondVertices = 0;
  MeshMaterial material;
  // The renderer's values.
  float transparency = 0.0f;                 // percent
  float backTextureLevel = 0.0f;             // show-through percentage of the back side
  int16_t backingKind = 0;                   // above 0: the back shows the print faded by that percentage
  ModelMaterial* displayMaterial = nullptr;  // ref
  engine::ImageItem* image = nullptr;        // ref: the print image; null without
  int32_t texCoordsStored = 0;
  std::array<float, 4> colour{};
  uint8_t clampTexture = 0;       // image coordinates clamped to 0..1
  // A textured part of a lofted solid: the label it shows (its image is
  // image above, its coordinates texCoords) and that label's number.
  SolidLabel* sourceLabel = nullptr;  // ref
  int32_t labelOrdinal = 0;
  std::array<float, 3> centre{};  // bounding sphere
  float radius = 0.0f;
  int32_t colourList = 0;    // index of the colour list it joined
  int32_t vertexBuffer = 0;  // index of its own textured list; -1 none once the lists are made
  uint8_t displayFlag = 0;   // cleared when the normals are made
  int32_t texturePartNumber = 0;         // 0: no texture part
  TexturePart* texturePart = nullptr;    // ref: the model's part of that number, once linked
  Mesh* nextMesh = nullptr;  // the next mesh of the model; the free-list link
  // 1 for a mesh made at run time; a mesh read from a file starts at 0 until
  // the file's mesh-state section sets it.
  int16_t active = 0;

  // The number of indices (polygonStarts[polygonCount]; 0 without polygons).
  int32_t indexCount() const { return polygonStarts && polygonCount > 0 ? polygonStarts[polygonCount] : 0; }
};

struct SolidModel {
  SolidModel() = default;
  SolidModel(const SolidModel&) = delete;
  SolidModel& operator=(const SolidModel&) = delete;

  std::array<int16_t, 2> words{};  // kept with the model in workspace files
  int32_t kind = 0;                // 23 to 25 hardware kinds
  uint8_t modelFlag = 0;           // compared when a model is looked up by kind
  uint8_t twoSided = 0;            // both sides of every polygon are drawn
  int32_t builderValue = 0;
  std::array<int64_t, 2> builderWords{};
  void* buffer1 = nullptr;  // owned; freed with buffer2 when present
  float buffer1Value = 0.0f;
  void* buffer2 = nullptr;  // owned
  float buffer2Value = 0.0f;
  ModelPart* parts = nullptr;          // owned
  ModelMaterial* materials = nullptr;  // owned
  TexturePart* textureParts = nullptr;  // owned, each with its section
  std::array<float, 6> box{};          // of the model
  int32_t boxValue = 0;
  Mesh* meshes = nullptr;       // owned, through nextMesh
  void* extraBuffer = nullptr;  // owned general-allocator block (the 64-bit value after the meshes)
  // An optional flat array of vertex triples over all meshes; owned.
  float* flatVertices = nullptr;
  int32_t flatVertexCount = 0;
  std::array<float, 3> centre{};  // bounding sphere
  float radius = 0.0f;
  std::array<float, 3> bendAngles{};  // degrees
  char* modelFile = nullptr;          // owned: the file the model was read from
  char* partName = nullptr;           // owned: a second name
  int32_t displayList = 0;            // the renderer's display list; 0 none
  int32_t displayValue = 0;
  void* partTextures = nullptr;  // the renderer's per-part textures, freed with its display list
  int32_t partTextureCount = 0;
  // The renderer's display data: one part per material group (null until
  // made); released by the renderer.
  render::VertexBufferList* partBuffers = nullptr;
  int32_t partBufferCount = 0;
  char* fileName = nullptr;  // owned
  std::array<int64_t, 6> builderData{};
  SolidModel* sourceModel = nullptr;  // ref
  ModelGroup* groups = nullptr;       // owned records
  ModelGroupUse* groupUses = nullptr;  // owned records
  int32_t useCount = 0;               // designs of the scene showing the model
  // A solid lofted from a design (kind kLoftedSolidModel, solid_sections.h):
  // the loft's vertices and triangles until its meshes are made, its cross
  // sections and its labels. Owned.
  engine::Point3D* loftVertices = nullptr;
  int32_t loftVertexCount = 0;
  LoftTriangle* loftTriangles = nullptr;
  int32_t loftTriangleCount = 0;
  SolidSection* sections = nullptr;
  SolidLabel* labels = nullptr;
  SolidModel* nextModel = nullptr;    // the next model of the scene
};

// A new model not attached to a scene: every field zero or null, the three
// texts empty. Null when there is no memory.
[[nodiscard]] SolidModel* newSolidModel();
// A new model appended at the end of the workspace's scene's model list;
// null (and nothing appended) without a scene or without memory.
SolidModel* newSceneModel(engine::EngineContext* workspace);
// Frees the parts (each part's items, then the part to its list), the
// materials, the two buffers (when the first is present), every mesh with
// its arrays, the extra buffer, the flat vertex array, the three texts, the
// group records, the loft arrays, sections and labels and the record; the
// slot is cleared. The renderer's display data is released
// before, by the renderer.
void freeSolidModel(SolidModel** slot);
// freeSolidModel for every model along nextModel; the slot is cleared.
void freeSolidModelList(SolidModel** slot);

// A zeroed mesh from its free list, with active 1.
Mesh* newMesh();
// Frees the mesh's arrays (vertices, polygon starts, indices, and the
// texture coordinates, normals and second positions when present), pushes
// it onto its list
// and clears the slot.
void freeMesh(Mesh** slot);
// Frees only the arrays, leaving the counts.
void freeMeshArrays(Mesh* mesh);
// freeMesh for every mesh along nextMesh; the slot is cleared.
void freeMeshList(Mesh** slot);
// Gives the target new arrays of the source's sizes with its contents (the
// normals only with withNormals, the texture coordinates and second
// positions when present) and the two counts; the target's own arrays are freed first. Without memory
// the target is left without arrays and counts and std::bad_alloc is
// thrown (the renderer turns it into its status).
void copyMeshGeometry(const Mesh& source, bool withNormals, Mesh* target);
// copyMeshGeometry, then the material and the active value; the target's
// link and the renderer's values are kept.
void copyMesh(const Mesh& source, bool withNormals, Mesh* target);

// A texture part from the general allocator, and the release of a list of
// them with their sections (the slot is cleared).
TexturePart* newTexturePart();
void freeTexturePartList(TexturePart** slot);

// Zeroed parts and materials from their free lists.
ModelPart* newModelPart();
ModelMaterial* newModelMaterial();
// Frees each part's items and pushes the parts onto their list; the slot is
// cleared.
void freeModelPartList(ModelPart** slot);
// Pushes one material onto its list and clears the slot.
void freeModelMaterial(ModelMaterial** slot);

// The lists, for checks.
const FreeList<Mesh, &Mesh::nextMesh>& meshFreeList();
const FreeList<ModelPart, &ModelPart::next>& modelPartFreeList();
const FreeList<ModelMaterial, &ModelMaterial::next>& modelMaterialFreeList();

// Whether the design has a solid model of kind 23, 24 or 25 (bendable
// hardware); its model's kind goes to *kind whenever it has a model (kind
// may be null, and stays untouched without a model).
bool isHardwareModelKind(const engine::EngineContext* workspace, const SceneDesign* design, int32_t* kind);

// The model name without a trailing " (n)" suffix that starts after its
// first character.
std::string modelBaseName(const std::string& name);

// A new model with the design's model's kind and name; added to the scene
// it is named "<name> (n)" with the first n no other model has. Its use
// count is 1.
SolidModel* makeModelCopy(engine::EngineContext* workspace, SceneDesign* design, bool addToScene);

// makeModelCopy with copies of every mesh of the design's model; selection
// entries naming an old mesh name its copy. Its use count is 0.
SolidModel* copySolidModel(engine::EngineContext* workspace, SceneDesign* design, bool addToScene);

// Each model's use count becomes the number of designs showing it; models
// without users move to the end of the list, keeping their order.
void recountModelUsage(engine::EngineContext* workspace);

}  // namespace fold
