#pragma once
// Colours, fonts and line types from command parameters: a colour given as
// four CMYK percentages with an optional name, a font as a source and a face
// name or by number with a style word, and the questions drawing and output
// code ask about line-type codes (the plain type a code behaves as, whether
// it is reserved).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/item.h"
#include "engine/plot/font_metrics.h"

namespace engine {

struct EngineContext;

// Option numbers read here.
inline constexpr int kOptionCmyk = 40;
inline constexpr int kOptionFillCmyk = 105;
inline constexpr int kOptionFont = 114;
inline constexpr int kOptionFontStyle = 120;
inline constexpr int kOptionType = 278;

// The colour number parameter readers give for "-": no colour.
inline constexpr int kNoColourNumber = 1000;
// Longest face name of FONt and style word of FSTYLE.
inline constexpr int kFontParamField = 131;

// The number (1-based) of the workspace's colour equal to the percentages,
// adding it (without a name) when there is none. 0 when the status is set on
// entry, and 0 when the table is full and the colour could not be added:
// never a number that names no colour.
int findOrAddColour(EngineContext* workspace, float cyan, float magenta, float yellow, float black);
// The colour of the CMYK option (four percentages, an optional name): 1000
// for the name "-" (nothing added); otherwise findOrAddColour, and a given
// name becomes the colour's NAME$. 0 when no colour could be had.
int defineColourParam(EngineContext* workspace);
// The same from the FCMYK option on the current workspace.
int defineFillColourParam();

// The font that the options FONt, TYPe and FSTYLE name; fontNumber is in/out
// (the caller's number stands when TYPe is absent). FONt: its source and
// optional face name, found or added; TYPe: a font number; FSTYLE: BOLD,
// REGULAR, ITALIC or BOLDITALIC (any case) moves a system face to that
// style. Null when the font has no metrics (number 20 when a font was asked
// for and not had). A face name or style word over 131 characters leaves
// "UITBUF" and gives none; statuses of the option getters stay.
const FontMetrics* readTextFontParams(EngineContext* workspace, int& fontNumber);
// When the workspace's font of that number is a system face ("TTF ..."),
// the font of the given face name with the same system name, found or added:
// its number goes back through fontNumber and its entry is returned;
// otherwise the font's own entry (null when there is none).
FontEntry* retargetTrueTypeFont(EngineContext* workspace, std::string_view faceName, int& fontNumber);
// findOrAddFont on the current workspace.
bool findOrAddFontCurrent(std::string_view source, std::string_view name, FontEntry*& entry);

// Base code of a line-type code: user types 41..79 by their entry (0 when
// there is none), bevel codes 267..270 as 2, 1, 8, 1, others themselves.
int16_t baseLineType(EngineContext* workspace, int16_t code);
// baseLineType of the item's line type; 0 for no item or one that is not a
// LINE or BEZIER.
int16_t itemBaseLineType(EngineContext* workspace, const Item* item);
// As itemBaseLineType, with waves and zigzags that leave no nicks (NICKW
// below 0.005, not partly cut) counted as plain cuts (1).
int16_t itemSolidBaseLineType(EngineContext* workspace, const Item* item);
// The first cut-and-gap type (LANEND 0, LAND above 0) of which a LINE item
// numbered 1.00..251.00 at the workspace's top ends with a land just short
// of its LAND (by at most 0.005): true with its name; false with an empty one.
bool findLineTypeWithMatchingEndLand(EngineContext* workspace, std::string& name);
// The element whose next link is node; null when the list starts with the
// node or is empty, or the node is not in it.
Item* findPredecessor(Item* list, const Item* node);

}  // namespace engine
