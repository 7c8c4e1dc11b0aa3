#pragma once
// The renderer's highlight mesh of a face in the scene's highlight lists
// (fold/model/highlight_list.h): one vertex buffer and five index buffers,
// and the drawing of the face the pointer rests on (the scene's hover list)
// over the model.
//
// A face's mesh is its display node's positions and normals with, in the
// first index buffer, every triangle of its tessellation (each primitive is
// a fan: first vertex, vertex l + 1, vertex l + 2).
//
// Ownership: the record owns its buffer handles; freeHighlightBuffers
// releases them with the render context current and frees the record.
#include <array>
#include <cstdint>
#include <vector>

#include "pal/gl/gl_buffers.h"
#include "render/buffers/vertex_buffers.h"

namespace fold {
struct FaceTessellation;
struct HighlightEntry;
struct Scene3D;
}  // namespace fold

namespace render {

struct RenderState;

inline constexpr int kHighlightIndexBuffers = 5;
// The hovered face: red at 0.3 opacity.
inline constexpr std::uint32_t kHoverColour = 0x0000FF;
inline constexpr float kHoverOpacity = 0.3f;

struct HighlightBuffers {
  VertexBufferPair vertices;
  std::array<VertexBufferPair, kHighlightIndexBuffers> indices{};
};

// The triangles of primitive p of the tessellation appended as a fan.
void appendPrimitiveFan(const fold::FaceTessellation& t, int p, std::vector<pal::TriangleRecord>* out);

// The entry's mesh made when it has none (nothing for an entry without a
// face, or a face without a tessellation); false when it cannot be made
// (the scene's render-out-of-memory flag set when memory ran out).
bool makeHighlightBuffers(fold::Scene3D& scene, fold::HighlightEntry* entry);

// The current face of the scene's hover list (its first without a current
// one) drawn at the face's frame in kHoverColour at kHoverOpacity, in front of everything, lit,
// without texture and from both sides.
void drawHoverHighlight(fold::Scene3D& scene);

// The buffers released and the record freed; the slot is cleared.
void freeHighlightBuffers(RenderState& state, HighlightBuffers** slot);

}  // namespace render
