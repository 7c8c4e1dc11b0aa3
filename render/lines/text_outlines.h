#pragma once
// Texts of the 3D view as geometry: the glyph outlines of a text in a font.
//
// Ownership: the outline list is the caller's (engine::freeItemList).
#include <cstdint>

namespace engine {
struct EngineContext;
struct FontMetrics;
struct Item;
}  // namespace engine

namespace render {

// The outline items of the first `length` bytes of the text at the size in
// the font (the type code its font number; the layer the subtype
// of the text and of every outline item), in text coordinates from the text's bottom left corner: the glyphs' fill areas, or the stroke font's
// strokes. The text's measured width and height go to the out values (0
// when nothing is made). A length of 0 or below reports "Invalid input"
// and gives null; so does a missing text.
engine::Item* getTextOutline3D(engine::EngineContext* workspace, const char* text, std::int32_t length,
                               const engine::FontMetrics* font, std::int16_t typeCode, std::uint8_t layer,
                               float size,
                               float* width, float* height);

}  // namespace render
