#pragma once
// The 3D number text of the fitting feedback: solid glyphs of the
// characters "0123456789+-/." made once per scene from the engine's default
// font (fold/model/digit_glyphs.h) and laid out into a vertex buffer pair.
#include <cstdint>
#include <string_view>

namespace engine {
struct EngineContext;
}

namespace render {

struct VertexBufferPair;

inline constexpr std::size_t kLongestDigitText = 15;
// The size the glyphs are made at, and the capacity of one glyph's vertices.
inline constexpr float kDigitGlyphSize = 10.0f;
inline constexpr std::uint32_t kDigitGlyphVertices = 400;

// Fills the pair with the text's glyphs at the size: laid left to right by
// their advances, centred on x = 0, in the x-z plane facing -y (OpenGL axes
// in the pair, indices 0, 1, 2, ...). *width receives the running advance
// plus 0.8 x (size / 10) x size. 0, the pair untouched, for an empty text,
// one longer than kLongestDigitText or one with a character outside the
// set; 1 otherwise (also when memory ran out, which sets the scene's
// renderOutOfMemory flag and leaves the pair empty).
int make3DDigits(engine::EngineContext* workspace, std::string_view text, float size, VertexBufferPair* buffer,
                 float* width);

}  // namespace render
