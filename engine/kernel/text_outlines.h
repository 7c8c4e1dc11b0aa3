#pragma once
// Texts turned into geometry: one small list of line, arc, Bezier and fill
// items per character, placed, scaled, slanted, stretched and turned like
// the text. The glyphs come from a TrueType face of the system (outlines
// turned into fill areas, made once per face, style and character) or from
// the engine's built-in stroke font. Arcs that a stretch or slant makes
// elliptic are replaced by arc pieces.
//
// Ownership: drawTextItem consumes the text item and appends new items to
// the out list; glyph caches live until the program ends.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/item.h"
#include "engine/base/transform2d.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/font_metrics.h"
#include "pal/fonts/system_fonts.h"

namespace engine {

// Unit height of the built-in stroke font.
inline constexpr float kBuiltInUnitHeight = 9.144f;

// Appends the character outlines of the text to *out and frees the text.
// With builtIn, or without a font record, the built-in stroke font draws
// (imitating the record's slant and widths when one is given); otherwise
// the record's own glyphs draw: TrueType outlines, or a stroke font's glyphs
// from its file placed by the font's x and y offsets. With a clip window,
// each character is cut to it: the built-in font's items one by one, other
// glyphs' fill areas as areas.
void drawTextItem(const FontMetrics* font, bool builtIn, TextItem* text, Item** out,
                  const BoundingBox* clipWindow = nullptr);

// Cuts one character's placed items in place: itemByItem for the built-in
// font's strokes, otherwise the character is a glyph's fill area (or a
// stroke font's items) to be cut as an area.
using CharacterClipper = std::function<void(bool itemByItem, Item** character)>;
// The same with each character handed to the clipper before it is appended
// (an item walk clips through its own window and fill clipping).
void drawTextItem(const FontMetrics* font, bool builtIn, TextItem* text, Item** out,
                  const CharacterClipper& clipper);

// The text as engine characters, accented letters reduced to their base
// letters.
std::string plainTextOf(std::u16string_view text);

// The fill area of a glyph outline in font units: a section "P1" of line
// type 1000 and class 10 holding one section "P1", "P2", ... of class 20
// per contour; a glyph of fewer than two contours is a single section "P1"
// of class 10. Conic pieces become cubic Beziers.
ItemListPtr outlineToFillSections(const pal::fonts::GlyphOutline& outline);

// A copy of the cached TrueType glyph of a character in the record's face;
// null when no face has it.
ItemListPtr trueTypeGlyph(char16_t c, const FontMetrics& font);

// The built-in glyph of an engine character (33..126; others draw nothing)
// in font units, with line type 20, and its cached left and right x.
ItemListPtr builtInGlyph(unsigned char code, float& left, float& right);
// Marks every cached glyph extent as not worked out.
void resetBuiltInGlyphExtents();

// Replaces an arc by arc pieces through the transform: n pieces by the two
// stretch factors and the tolerance, each the arc through the images of its
// start, middle and end. Other items are transformed whole. n = 0 drops the
// arc (the item is freed and null is answered). Answers the first item of
// the replacement chain. With bridges, a bridged arc of b bridges is cut
// into the first of b, 3b, 5b, ... pieces that is at least n, and each
// group of n / b pieces carries one bridge on its middle piece (at most 0.8
// times that piece's length); the other pieces have none.
ItemListPtr arcPieces(const Transform2D& transform, float stretchX, float stretchY, float tolerance, Item* item,
                      bool bridges = false);

}  // namespace engine
