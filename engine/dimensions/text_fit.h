#pragma once
// Fitting texts: the engine's current font, a text shrunk (and if need be
// shortened with "...") to fit a width, a text item fitted into a closed
// area, the value text of a distance, radius or diameter dimension measured
// again, and a text item's box measured in its font.
#include <cstdint>
#include <string>

#include "engine/base/item.h"
#include "engine/plot/font_metrics.h"

namespace engine {

struct EngineContext;

// The font record of the engine's current font (the stroke-font file and
// face of the engine defaults), found or added in the workspace's font
// table; null, with font number 20, when there is none.
const FontMetrics* currentFontMetrics(EngineContext* workspace, int& fontNumber);
// The same, with the current font "TTF R" replaced by "TTF I".
const FontMetrics* currentItalicFontMetrics(EngineContext* workspace, int& fontNumber);

// The font "TTF R" of the system's message font face (the default face of
// the system's fonts here); the current font when the system has none.
const FontMetrics* systemFaceFontMetrics(EngineContext* workspace, int& fontNumber);

// Fits the text into width w in the current font: the size that makes it
// about 0.93 w wide, at most largestSize (with minimumSize, at least just
// below 2.9). A text still far too wide (more than 1.5 w) is cut and ends in
// "..." when a cut of more than five characters fits within 1.5 w; otherwise
// (and for texts of eight characters or fewer) length becomes 0: nothing is
// to be drawn. text and length are updated; size is the size found.
void fitTextToWidth(EngineContext* workspace, std::string& text, int& length, float w, float largestSize,
                    bool minimumSize, float& size);

// Fits a text item into the closed outlines of `area`: a text whose middle
// line does not fit is shrunk by the part of it that lies inside (at least
// 0.4 of it unless keepSmall), optionally tried at angles 0 and a quarter
// turn (turn), and moved to the middle of the inside piece.
void fitTextInArea(bool turn, bool keepSmall, const Item* area, TextItem& text);

// Measures the string of a text item in the font into its box and applies
// the width expansion.
void measureTextItemBox(const FontMetrics* font, TextItem& text);
// The same, for callers that name the font record they measure in.
void measureTextBoxInFont(const FontMetrics* font, TextItem& text);
// The same in the font of the text's font number in the workspace's table;
// nothing while a workspace file is being read.
void measureTextAttributes(EngineContext* workspace, TextItem& text);

// For distance, radius and diameter dimensions: the value becomes the
// distance of the two defining points (doubled for a diameter), the text is
// expanded, measured and placed again. Other kinds are left alone.
void updateDimensionText(EngineContext* workspace, DimensionItem& dim);

}  // namespace engine
