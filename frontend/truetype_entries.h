#pragma once
// TrueType fonts for the design plotting: finding a font by name, the style
// code of a font code text, a text's width and a pair's kerned advance in a
// style, and the outline of a character as line and cubic Bezier items. The
// faces come from the platform's font services (fontconfig and FreeType); a
// character the font lacks is outlined in the face fontconfig chooses for it.
//
// Styles: 1 (or any value other than 2 to 4) regular, 2 italic, 3 bold, 4
// bold italic. Measurements and outlines use the font at its work size, a
// height of 999 units (ascender to descender), its width scaled alike.
#include <cstdint>
#include <string>

#include "engine/base/item.h"

namespace engine {

struct TrueTypeFontDescription {
  std::string faceName;  // at most 31 characters
  int charSet = 0;
  int weight = 400;
  bool italic = false;
  int height = 0;  // ascender to descender, font units
  int width = 0;   // average character width, font units
};

// True when a family of that name is installed; the description is its
// first font. The character set follows the system's code page (932
// Shift-JIS, 1255 Hebrew, 1256 Arabic, else the default set); a specific set
// that finds nothing is tried again with the default set.
bool findTrueTypeFont(const std::string& name, TrueTypeFontDescription& out);

// "TTF", one character, then the style letter: "R" 1, "I" 2, "B" 3, "B"
// followed by "I" 4; anything else 0. 0 also when the font is not installed
// or the text does not begin with "TTF".
int fontStyleOfCode(const std::string& code, const std::string& fontName);

// Weight 400 for styles 1 and 2, 700 for 3 and 4; italic for 2 and 4.
void setFontStyle(TrueTypeFontDescription& font, int style);

// The width of the text at the work size with an extra spacing of (the
// font's width times spacing) after each character, times size times
// 1.569 / 999; 0 when the font is missing or the text has no extent.
float trueTypeTextWidth(const std::string& fontName, int style, float spacing, float size, const std::u16string& text);

// (width of the pair - width of the second character) times size times
// 1.569 / 999; the size itself when the font is missing, either character
// is 0 or a width is 0.
float trueTypePairAdvance(const std::string& fontName, int style, float size, char16_t first, char16_t second);

// Appends the outline of the text's first character to the list: for each
// contour, from its start point, line items (kind 1) and cubic Bezier items
// (kind 11; a quadratic piece P0, C, P2 has the inner points (P0 + 2C) / 3
// and (2C + P2) / 3), closed back to the start; line type 14, numbered
// 1.00, 2.00, ... in the order made (a line whose ends coincide is not made),
// coordinates in work-size units times 0.29. Nothing when the font is
// missing or the text is empty.
void trueTypeGlyphOutline(const std::string& fontName, int style, const std::u16string& text, Item** list);

}  // namespace engine
