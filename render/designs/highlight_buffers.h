#pragma once
// The renderer's highlight mesh of a face in the scene's highlight lists
// (fold/model/highlight_list.h): one vertex buffer and five index buffers.
//
// Ownership: the record owns its buffer handles; freeHighlightBuffers
// releases them with the render context current and frees the record.
#include <array>

#include "render/buffers/vertex_buffers.h"

namespace render {

struct RenderState;

inline constexpr int kHighlightIndexBuffers = 5;

struct HighlightBuffers {
  VertexBufferPair vertices;
  std::array<VertexBufferPair, kHighlightIndexBuffers> indices{};
};

// The buffers released and the record freed; the slot is cleared.
void freeHighlightBuffers(RenderState& state, HighlightBuffers** slot);

}  // namespace render
