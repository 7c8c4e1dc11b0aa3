#pragma once
// What a font derives from its own glyphs, once per font record: the slant
// of its upright strokes and its weight (from "["), and the metrics of
// stacked fractions and digit spacing (from "/", "5" and "6").
//
// Glyphs come from glyphOf: the TrueType outline of a system face, or for a
// stroke font the glyph its record's reader reads from the font's file.
#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "engine/plot/font_metrics.h"

namespace engine {

// The glyph item list of a character in font units (the caller frees it);
// null when the font has none. A stroke font's glyph is read by the record's
// glyph reader (none: no glyphs) once per font record and character (also
// when the file has none) and copied after that.
ItemListPtr glyphOf(unsigned char code, const FontMetrics& font);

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
