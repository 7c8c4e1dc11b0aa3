#pragma once
// The solid glyphs of the 3D number text, kept by the scene once made: one
// slot per character of kDigitGlyphCharacters, each its triangles (three
// vertices of three floats, the glyph lying in the x-z plane at size 10),
// its advance width at size 10; one normal shared by all glyphs.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"

namespace fold {

inline constexpr char kDigitGlyphCharacters[] = "0123456789+-/.";
inline constexpr std::size_t kDigitGlyphCount = sizeof(kDigitGlyphCharacters) - 1;

struct DigitGlyph {
  std::vector<float> vertices;  // 3 floats a vertex
  std::int32_t vertexCount = 0;
  float advance = 0.0f;
};

struct DigitGlyphCache {
  std::array<DigitGlyph, kDigitGlyphCount> glyphs{};
  engine::Point3D normal;
};

}  // namespace fold
