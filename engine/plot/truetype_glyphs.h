#pragma once
// TrueType glyph outlines for texts that become geometry: the contours of a
// character in a record's face, in font units (the record's unit height is
// the face's em), made once per face, style and character and kept for the
// life of the process, whatever size the text is drawn at.
#include <string>

#include "engine/plot/font_metrics.h"
#include "pal/fonts/system_fonts.h"

namespace engine {

// The key of a face's glyphs: face name, " - " and the style number.
std::string trueTypeFontKey(const FontMetrics& font);

// The outline of a UTF-16 character in a TrueType record's face (a face
// that lacks it gives the outline from a face that has it, scaled to this
// face's em); null when no installed face has the character or the record
// is not a TrueType one. The outline stays valid until the program ends.
const pal::fonts::GlyphOutline* trueTypeGlyphOutline(char16_t c, const FontMetrics& font);

// How many outlines were made from the fonts so far (each made once).
int trueTypeOutlinesMade();

}  // namespace engine
