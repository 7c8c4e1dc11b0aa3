#pragma once
// The print textures of a design: three texture slots and the two raster
// images they are made from. The set belongs to the source design and is
// shared by its copies (SceneDesign::textures); the renderer makes and
// releases the textures and pixel buffers (render/textures/textures.h),
// so a slot's texture is the renderer's record.
//
// The first slot and the second image belong to one side of the board, the
// second and third slots and the first image to the other side: slot 0 holds
// the outside (print side) texture and the second image is the outside
// picture; slot 1 holds the inside texture, slot 2 the board edge's
// corrugation texture, and the first image is the inside picture.
//
// Beside the textures a set keeps what a design drawn as one carton shares
// with its copies: the vertex count of one side and of one edge side (the
// edge buffer holds twice as many), the board edge's texture coordinates,
// and the renderer's index buffers of the outside, inside, edge and glue
// parts (indexBuffers); the vertex buffers belong to the design's display
// node. The carton's triangle lists are kept here too (topTriangles and
// after). A set is made zeroed (newTextureSet); what it points to is owned by
// it, and each release nulls the pointer it frees. The record itself goes
// with freeTextureSet, once, after every design that shared it let go of it.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
struct ImageItem;
}  // namespace engine

namespace render {
struct CartonBuffers;
struct Texture;
}  // namespace render

namespace fold {

struct DisplayReleaseServices;

struct TextureSlot {
  std::uint8_t* pixels = nullptr;  // 24-bit pixels of the texture (new[])
  render::Texture* texture = nullptr;
};

inline constexpr int kOutsideSlot = 0;
inline constexpr int kInsideSlot = 1;
inline constexpr int kEdgeSlot = 2;

using TriangleTriple = std::array<int32_t, 3>;

// The triangles of the band swept along a design's edge-band lines: indices
// into the band vertices of the design's display node.
struct EdgeBand {
  std::vector<TriangleTriple> triangles;
  int32_t vertexCount = 0;
  int32_t designValue = 0;  // the design's edge-band value, kept unchanged
  int32_t reserved = 0;
  int16_t kind = 2;
};

struct TextureSet {
  std::array<TextureSlot, 3> slots{};
  engine::ImageItem* firstImage = nullptr;   // the inside picture
  engine::ImageItem* secondImage = nullptr;  // the outside picture
  std::uint32_t vertexCount = 0;             // of one side
  std::uint32_t edgeVertexCount = 0;         // of one edge side
  float* edgeTextureCoordinates = nullptr;   // two a vertex, or null; owned (new[])
  // (s, t) pairs of every outline vertex of the faces for the outside and
  // the inside picture; empty until made.
  std::vector<float> outsideTextureCoordinates;
  std::vector<float> insideTextureCoordinates;
  render::CartonBuffers* indexBuffers = nullptr;  // the renderer's
  // The design-wide triangles of the carton: point indices numbered face
  // after face (vertexCount points a surface), and two triangles per side
  // wall segment over the edge texture points.
  std::vector<TriangleTriple> topTriangles;
  std::vector<TriangleTriple> bottomTriangles;
  std::vector<TriangleTriple> edgeTriangles;
  std::unique_ptr<EdgeBand> edgeBand;  // null without an edge profile
  int16_t hasEdgeBand = 0;
};

// A zeroed set from the general allocator.
[[nodiscard]] TextureSet* newTextureSet();
// Releases the renderer's textures and index buffers of the set (through the
// scene's display services given, display_services.h); with withData also
// the pixels of the three slots, both pictures and the texture coordinates.
// The record stays.
void releaseTextureSet(const DisplayReleaseServices& display, TextureSet* set, bool withData);
// releaseTextureSet with its data, then the record; the slot is cleared.
void freeTextureSet(const DisplayReleaseServices& display, TextureSet** slot);

}  // namespace fold
