#pragma once
// Texts drawn filled in the 3D view: glyph outlines cut into triangles in
// the plane y = 0 of the scene (x across, z up), and the text a drag shows
// beside the pointer.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
struct Item;
}  // namespace engine

namespace render {

// The most vertices a filled text draws.
inline constexpr std::uint32_t kTextFillVertices = 8000;

// Cuts the outline's closed loops into triangles: every run of line items
// is one loop (other items part the runs), its continuing items merged
// (0.012); a loop of n > 2 items gives n - 2 triangles over the starts of
// its items, each vertex origin + x (1, 0, 0) + y (0, 0, 1) with the normal
// (0, -1, 0) with flip, else (0, 1, 0). Vertices are written while the
// counter is below the capacity; the call stops before a loop when the
// capacity is below 3n + counter - 6. The outline's items are consumed.
// Missing arrays or a capacity of 0: "Invalid input", nothing done.
void setCharFaceTriangles(engine::EngineContext* workspace, engine::Item** outline,
                          const engine::Point3D& origin, bool flip, float* positions, float* normals,
                          std::uint32_t capacity, std::uint32_t* counter);

// Fills the glyph faces of the outline (consumed) at the view-space
// position (at most kTextFillVertices vertices) and draws them as
// triangles in the current colour, positions and normals in OpenGL axes.
void drawTextFill(engine::EngineContext* workspace, engine::Item** outline, const engine::Point3D& position);

// The text a drag shows (its first `length` bytes) at the window position
// (x, y) in the colour (each part 0 to 1): the engine's current font at
// size 16, turned upright for window rows that run downwards, its curves
// cut into lines (0.124), drawn filled with lighting and colour material
// off. Nothing without a font or an outline. Answers 0.
int draw3DDragText(engine::EngineContext* workspace, const char* text, std::int32_t length, float x, float y,
                   float red, float green, float blue);

}  // namespace render
