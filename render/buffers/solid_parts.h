#pragma once
// The records a solid model is drawn from: its parts, each one material
// group ready to draw as vertex buffer pairs (VertexBufferList), and the
// colour lists its parts are gathered into while those buffers are made
// (ColorList). The model holds the array of parts and its count.
//
// Ownership: a part owns its group array (new[]) with the pairs' handles
// and its texture; its image belongs to the solid model. A colour list owns
// its vertices, triangle indices and part table (new[]) and, until the
// finished parts take it, its texture. Their releases are below.
#include <cstdint>

#include "fold/model/material_colours.h"
#include "render/buffers/vertex_buffers.h"

namespace engine {
struct ImageItem;
}  // namespace engine

namespace render {

struct Texture;

struct VertexBufferList {
  std::int32_t groupCount = 0;
  VertexBufferPair* groups = nullptr;  // a group of kind 2 is textured
  fold::MaterialColours colours;
  std::uint8_t selected = 0;
  float opacity = 1.0f;  // 1 opaque
  Texture* texture = nullptr;
  engine::ImageItem* image = nullptr;  // what the texture is made from
};

// The first triangle and the first vertex of one part in a colour list.
struct ColorListPart {
  std::int32_t firstTriangle = 0;
  std::int32_t firstVertex = 0;
};

struct ColorList {
  std::int32_t vertexCount = 0;
  std::int32_t triangleCount = 0;
  std::int32_t partCount = 0;
  std::int32_t currentPart = 0;  // counters used while copying
  std::int32_t trianglesFilled = 0;
  std::uint8_t highlight = 0;      // drawn in the highlight colours
  ColorListPart* parts = nullptr;  // partCount + 1 entries; entry 0 is (0, 0)
  fold::MaterialColours colours;
  float opacity = 1.0f;
  engine::ImageItem* image = nullptr;   // the parts' print image
  std::uint8_t textureCoordinates = 0;  // image coordinates clamped to 0..1
  Texture* texture = nullptr;
  RenderVertex* vertices = nullptr;
  std::int32_t* triangles = nullptr;  // three vertex indices a triangle
};

// The texture of every part of a solid model, each part's pointer nulled.
void freeSolidTextures(RenderState& state, VertexBufferList* parts, std::int32_t partCount);

// One part: every group's vertex and index data (group by group), the group
// array (null, count 0), with withTexture the texture too; the image
// pointer is always cleared (the image is the model's).
void releaseVertexBufferList(RenderState& state, VertexBufferList* part, bool withTexture);

// releaseVertexBufferList on each of count parts; nothing for a null array
// or a count of 0 or less.
void freeAllVertexData3(RenderState& state, VertexBufferList* parts, std::int32_t count, bool withTexture);

// The vertices, triangle indices and part table of each of count colour
// lists, with withTexture their textures too (the finished parts keep them
// otherwise); nothing for a null array or a count of 0 or less.
void freeAllVertexData4(RenderState& state, ColorList* colorLists, std::int32_t count, bool withTexture);

}  // namespace render
