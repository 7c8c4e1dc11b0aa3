#pragma once
// Annotation texts as single-line pieces for output: a text is cut into its
// lines at "{NL}" (either letter case), each line placed by the text's
// justification, and each line turned into plain TEXT items, one per run of
// ordinary characters and one per part of a markup group ({R}, {r}, {O},
// {o}, the O-stroke, the diameter sign {D}, stacked fractions such as
// {1+3/4}). Devices then draw only texts without markup.
//
// The pieces are bottom-left justified TEXT items (number 0) appended to the
// caller's list, which owns them.
#include <cstdint>
#include <string_view>

#include "engine/base/item.h"
#include "engine/plot/font_metrics.h"

namespace engine {

struct EngineContext;

// Texts at or above this length are not unpacked; they stop with "UITBUF".
inline constexpr int kUnpackedTextLimit = 4096;

// The text's geometry and style as the pieces inherit them.
struct TextLineStyle {
  TextPlacement block;         // size, angle, slant, position, width, height
  int16_t justification = 6;   // row * 3 + column
  int16_t fontNumber = 0;
  float spacing = 0.0f;        // extra advance per character, in text sizes
  float widthFactor = 1.0f;    // horizontal stretch
};

// Appends the TEXT pieces of every line of text to *out. The font's metrics
// come from the workspace (none without one: the stroke-font rules). An empty
// text yields nothing; a text of 4096 characters or more leaves "UITBUF" and
// yields nothing. Nothing is done while the status is set.
void explodeTextLines(EngineContext* workspace, std::string_view text, const TextLineStyle& style,
                      Item** out);

// The pieces of one line, text[first, end), starting at lineStart.
void explodeTextLineMarkup(const FontMetrics* font, std::string_view text, size_t first, size_t end,
                           Point2D lineStart, const TextLineStyle& style, Item** out);

// Re-fits a TEXT item to the built-in stroke font (font 0): its size is
// scaled by the ratio of a sample's width in its font to that in the stroke
// font and its position moved to keep the baseline's look; its width and
// height are measured again. A font without metrics only sets font 0. A text
// of 4096 characters or more leaves "UITBUF" and the item unchanged.
void substituteStandardFont(EngineContext* workspace, TextItem& item);

}  // namespace engine
