#pragma once
// The vertex buffers of a solid model, built through colour lists: the
// model's meshes are grouped by material (the four colours, opacity and
// print image), so that the model is drawn with one state change per
// material, and each group becomes one or more buffer pairs of interleaved
// vertices and 16-bit triangle indices (render/buffers/solid_parts.h).
//
// The builder of a model's buffers calls, in this order:
//   buildColorLists              group the meshes, give each its list index;
//   allocVertexDataForColorList  size each list and its finished part;
//   copyVertexDataForColorList   the meshes' vertices in OpenGL axes
//                                ((x, z, -y)) and their polygons as fans;
//   addBackSideToColorList       two-sided models only: lists count .. 2 x
//                                count - 1 as the back sides of the first;
//   createColorListVertexBuffer  the lists cut into chunks of at most the
//                                chunk size triangles, each chunk one pair;
// and frees the lists afterwards (freeAllVertexData4); the finished parts
// (VertexBufferList) stay with the model.
//
// A mesh is highlighted while the scene's fold selection names it: it is
// drawn opaque magenta 0xFF00FF (shaded at 30 percent) whatever its
// material. A mesh is textured when it has image coordinates and a print
// image, both the make-textures and the textured switches are on and it is
// not highlighted; its colours are then greyed so that the texture shows at
// full brightness.
//
// Arrays: `lists` and `parts` are arrays of `capacity` zeroed records made
// by the caller; a list that would not fit is not made (the mesh keeps list
// index -1 and is left out). Out of memory in any step answers false (or 0)
// at once; the caller then frees the lists and the parts and sets the
// scene's render-out-of-memory flag.
#include <cstdint>

#include "render/buffers/solid_parts.h"

namespace engine {
struct Camera;
}  // namespace engine

namespace fold {
struct Mesh;
struct Scene3D;
struct SolidModel;
}  // namespace fold

namespace render {

// The smallest power of two of at least 2048 not below `largest`, at most
// 16384: how many triangles one buffer pair of a model holds.
std::int32_t colourListChunkSize(std::int32_t largest);

// How the mesh stands in the scene's fold selection. Every entry whose
// design has the model as its own or its override model answers: 1 when it
// names no mesh (the whole model), 2 when it or a member of its group names
// this mesh. The last entry that answers decides; 0 when none does.
int isSolidSelected(const fold::Scene3D& scene, const fold::SolidModel* model, const fold::Mesh* mesh);

// Groups the model's meshes with polygons into colour lists (from *listCount
// on; the count grows) and gives each mesh its list index. A mesh joins the
// last list of equal opacity, colours and image; otherwise a new list is
// appended, highlighted for a highlighted mesh and, for a textured mesh,
// with its image and a texture made from it (unless the render-out-of-memory
// flag is set). The opacity is 1 - transparency / 100, halved in drawing
// kind 1 when the camera's or the scene's transparency switch is on; in
// wire-frame mode 3 the shaded colour is the base colour halfway to white.
// With countTextured, *texturedCount counts the textured meshes.
void buildColorLists(fold::Scene3D& scene, const engine::Camera* camera, int drawingKind,
                     fold::SolidModel* model, ColorList* lists, std::int32_t capacity, std::int32_t* listCount,
                     std::int32_t* texturedCount, bool makeTextures, bool textured, bool countTextured);

// Copies each list's opacity, colours, highlight, texture and image into its
// part, gives the part ceil(triangles / chunk) groups, and allocates the
// list's vertices, triangle indices and zeroed part table.
[[nodiscard]] bool allocVertexDataForColorList(ColorList* lists, VertexBufferList* parts, std::int32_t count,
                                               std::int32_t chunk);

// Copies every mesh with polygons into its list after the meshes before it:
// positions and normals as (x, z, -y), texture coordinates from the image
// coordinates over the image's box (u from its left edge, v from its top,
// clamped to 0..1 for a clamped mesh; 0 without an image), and a polygon of
// k corners as the k - 2 triangles of a fan around its first corner. With
// separateTextured, a textured mesh of a single-sided model also gets a list
// of its own at *texturedIndex (its back side, with the faded back texture
// when its back-texture level is at least 0.5), which its vertex-buffer
// index names; *texturedIndex then grows by one.
[[nodiscard]] bool copyVertexDataForColorList(fold::Scene3D& scene, fold::SolidModel* model,
                                              ColorList* lists, VertexBufferList* parts, std::int32_t capacity,
                                              std::int32_t count, std::int32_t* texturedIndex, std::int32_t chunk,
                                              bool separateTextured);

// Lists count + i become the back sides of lists i (normals negated,
// winding reversed), with a back texture for an image list of opacity 0.5
// or more. 1, or 0 when out of memory (or the arrays cannot hold them).
int addBackSideToColorList(fold::Scene3D& scene, fold::SolidModel* model, ColorList* lists,
                           VertexBufferList* parts, std::int32_t capacity, std::int32_t count, int drawingKind,
                           std::int32_t chunk);

// Cuts each of the count lists into chunks of `chunk` triangles (the last
// the remainder) and makes one buffer pair of each (textured when the part
// has a texture or the list an image). Vertices are renumbered per chunk;
// a degenerate triangle (first index equal to the second or the third) is
// left out. The scratch arrays hold 3 x chunk vertices and indices. When a
// pair cannot be made the render-out-of-memory flag is set and no further
// list is processed; the answer is still 1. 0 when out of memory otherwise.
int createColorListVertexBuffer(fold::Scene3D& scene, fold::SolidModel* model, ColorList* lists,
                                VertexBufferList* parts, RenderVertex* scratchVertices,
                                std::uint16_t* scratchIndices, std::int32_t count, std::int32_t chunk);

// One triangle of a chunk: marks it used and, unless degenerate, appends
// its vertices not yet in the chunk (recording where they went in the
// vertex map) and its three chunk indices.
void addTriangleToChunk(const RenderVertex* vertices, const std::int32_t* triangles, std::int32_t triangle,
                        std::int32_t* vertexMap, std::uint8_t* used, RenderVertex* chunkVertices,
                        std::uint16_t* chunkIndices, std::uint32_t* chunkIndexCount,
                        std::uint32_t* chunkVertexCount);

}  // namespace render
