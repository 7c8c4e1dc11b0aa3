#pragma once
// Measuring texts: the width of a text's longest line and the height of its
// block, in a font or, without one, one character width per character.
// Lines are separated by "{NL}" in any letter case. A part of a line in
// braces is an inline code: "{R}", "{r}", "{O}", "{o}", "{D}" and the
// diameter sign are symbols of their own widths, a code such as "{3+1/2}" a
// stacked fraction; any other code is measured as ordinary text.
#include <string>
#include <string_view>

#include "engine/base/item.h"
#include "engine/plot/font_metrics.h"

namespace engine {

// Longest text measured at once, in characters.
inline constexpr int kMaxMeasuredText = 4095;

// Width of text (code page 1252 bytes) in a font at a size, with the spacing
// added between characters: for a stroke font advances with kerning in font
// units scaled by size / font size, for a TrueType record the face's own
// advances and kerning at an em of size. 0 for an empty text.
float textWidthInFont(const FontMetrics& font, float spacing, std::string_view text, float size);

// The symbol width of a one-character code (the text between the braces);
// 0 and not found for any other code.
float symbolCodeWidth(std::string_view code, bool& found);
// The width of a stacked-fraction code such as "3+1/2" (text between the
// braces), 0 and not valid when it is none.
float fractionCodeWidth(std::string_view code, bool& valid);

// Width of one line (code page 1252, no line breaks). Returns 0 when the line
// has no inline code, 1 when its last measured code was a symbol, 2 a fraction.
int measureTextSegment(const FontMetrics* font, float spacing, std::string_view line, float size,
                       float& width);

// Width of the longest line and height of the block of a UTF-8 text:
// (lines * 1.5 + 0.2) * size, a little more when the first line holds a code.
void measureText(const FontMetrics* font, float spacing, std::string_view text, float size,
                 float& width, float& height);

// As measureText, with the larger allowance for a first line whose last
// code is a fraction when fractionSwitch is on: 0.204 × size.
void measureTextLines(const FontMetrics* font, float spacing, std::string_view text, float size,
                      bool fractionSwitch, float& width, float& height);

// Widens a measured block by a text's expansion factor e (nothing for e = 1):
// width = (width - 0.53 size) * e + 0.53 size.
void applyTextExpand(TextPlacement& block, float expand);

// Where the next "{NL}" line break (any case) starts, from `from`, or npos.
size_t findLineBreak(std::string_view text, size_t from);

}  // namespace engine
