#pragma once
// Drawing the draw-line list (render/state/draw_lines.h) at the end of the
// extras pass: each call draws the undrawn entries of one colour and one
// kind and marks them drawn (kind 4); the caller picks the colour and kind
// of the first undrawn entry and repeats until none is left.
//
// Thin lines become OpenGL lines of width 1, at most 4,096 a call. Thick
// lines become solid boxes lit like the model, at most 220 a call, drawn
// with the depth test (kind 3: they hide behind the model) or without it
// (kind 2: always in front). Points reach OpenGL as (x, z, -y).
#include <cstdint>

#include "render/buffers/vertex_buffers.h"

namespace engine {
struct EngineView;
}  // namespace engine

namespace fold {
struct Scene3D;
}  // namespace fold

namespace render {

struct DrawLine;
struct RenderState;

inline constexpr std::uint32_t kThinLinesPerCall = 4096;
inline constexpr std::uint32_t kBoxesPerCall = 220;
inline constexpr std::uint32_t kBoxVertices = 24;
inline constexpr std::uint32_t kBoxIndices = 36;
// The width of a thin line drawn as a box.
inline constexpr float kThinLineBoxWidth = 0.75f;

// The thin lines (kind 1) of the colour, in list order, as one batch of
// OpenGL lines with depth test, lighting and texturing off and the
// identity model-view matrix.
void drawThinLines(RenderState& state, std::uint32_t colour);

// The entries of the kind (2 or 3) and colour as boxes, with the view
// camera's lights and a material of the colour shaded at 30 percent. When
// the boxes' buffers cannot be made, nothing is drawn, the taken entries
// stay marked and the scene's render-out-of-memory flag is set.
void drawLineBoxes(RenderState& state, fold::Scene3D& scene, const engine::EngineView* view,
                   std::uint32_t colour, std::int32_t kind);

// Draws and empties the list: the first undrawn entry's colour and kind are
// drawn (thin lines or boxes) until every entry is drawn; then the depth
// test is on, the vertex and normal arrays and colour material off, the
// lighting on with the scene's lights. Nothing for an empty list.
void flushDrawLines(RenderState& state, fold::Scene3D& scene, const engine::EngineView* view);

// Appends the box of one entry (24 vertices, 36 indices): from start to end
// across the side vector with the entry's width and height, or, when start
// and end coincide, a cube of the width centred on the point along model x
// and y. The six faces are lit from outside.
void setVertexBox(const DrawLine& line, RenderVertex* vertices, std::uint16_t* indices,
                  std::uint32_t* vertexCount, std::uint32_t* indexCount);

}  // namespace render
