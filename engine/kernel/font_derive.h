#pragma once
// What a font derives from its own glyphs, once per font record: the slant
// of its upright strokes and its weight (from "["), and the metrics of
// stacked fractions and digit spacing (from "/", "5" and "6").
//
// Glyphs come from glyphOf: the TrueType outline of a system face, or for a
// stroke font the glyph its loader reads from the font's file.
#include <functional>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/font_metrics.h"

namespace engine {

// Reads the glyph of an engine character from a stroke font's file (its
// section ":C" and the character code); null when the font has none.
using StrokeGlyphLoader = std::function<Item*(unsigned char code, const FontMetrics& font)>;
// Installs the loader (the file layer does, above this folder); answers the
// previous one. Without one a stroke font has no glyphs of its own.
StrokeGlyphLoader setStrokeGlyphLoader(StrokeGlyphLoader loader);

// The glyph item list of a character in font units (the caller frees it);
// null when the font has none. A stroke font's glyph is read once per font
// record and character (also when the file has none) and copied after that.
ItemListPtr glyphOf(unsigned char code, const FontMetrics& font);
// Drops the stroke glyphs read so far (a new loader reads them again).
void forgetStrokeGlyphs();

// The slant (radians) of the dominant upright stroke of a glyph: the longest
// straight item (arcs of small curvature weigh 2.5 × their length) whose
// height exceeds a third of its width; 0 without one.
float glyphSlant(const Item* glyph);

// Derives the slant and weight once (flags[0] marks it done).
void deriveFontSlant(FontMetrics& font);
// Derives the fraction metrics, fraction angle and digit spacing once
// (flags[1] marks it done), the slant first.
void deriveFractionMetrics(FontMetrics& font);

}  // namespace engine
