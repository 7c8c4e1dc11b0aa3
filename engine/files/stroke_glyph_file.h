#pragma once
// Glyphs of stroke fonts read from disk: a stroke font's workspace file
// holds one section per character, named ":C" and the character's code in
// the engine's character set (":C65" for "A"). The glyph is that section as
// read: its SECTION item (given line type 1001 and class 10, so that it is
// drawn as a fill area when its loops close), its items in font units and
// its END. The engine start hands the reader to the font records through the
// engine's services (strokeFontFiles, stroke_font_file.h).
#include <string_view>

#include "engine/base/item.h"
#include "engine/plot/font_metrics.h"

namespace engine {

// The glyph of an engine character in the stroke font's file (found on the
// search path when its name is relative); the caller owns the list. Null
// when the font has no section for the character: the status stays blank
// then. A file that cannot be read leaves the reader's status.
Item* loadStrokeGlyph(unsigned char code, const FontMetrics& font);

// The same for a file named directly.
Item* readStrokeGlyphFile(std::string_view fileName, unsigned char code);

}  // namespace engine
