#pragma once
// The engine's side of the system's TrueType faces: font records of "TTF"
// sources filled from the face (advances in font units, the em as unit
// height), widths and pair advances of texts asked of the face, and the
// face name and style code of a record.
//
// Sizes: a TrueType text of size s has an em of s, so a character's width is
// its advance × s / units per em, the same rule as for stroke fonts with the
// record's unit height set to the face's units per em. A face that is not
// installed is replaced by the default face; a record is never left unset.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/plot/font_metrics.h"

namespace engine {

// The face name given to texts without a font record.
inline constexpr const char* kNoFontFaceName = "Corvanta";

// The UTF-16 character of a code page 1252 byte (bytes 1252 leaves undefined
// give the C1 control of the same number).
char16_t cp1252ToWide(unsigned char c);
std::u16string cp1252ToWide(std::string_view text);

// A font record for a "TTF R/I/B/BI" source and a face name, filled from the
// system face (or the default face when that one is not installed); null
// only when no font is installed at all.
FontMetrics makeTrueTypeMetrics(std::string_view source, std::string_view faceName, bool& ok);

// Width of text (code page 1252) in a TrueType record's face at a size, with
// spacing × size between characters; 0 for an empty text.
float trueTypeTextWidth(const FontMetrics& font, float spacing, std::string_view text, float size);

// Advance of a character followed by another (0: none) at a size: for a
// TrueType record the face's advance with the pair's kerning, for a stroke
// font its width (the blank's when below 32 or not positive) plus the
// pair's kerning × kerning scale / 200, scaled by size / unit height.
float charAdvance(const FontMetrics& font, unsigned char c, unsigned char next, float size);

// The face name of a record and, for a TrueType record, the style code
// "TTF R", "TTF BI", "TTF B" or "TTF I" (the first its source contains, in
// that order; empty when none). Without a record: "Corvanta" and no code.
void fontStyleAndFace(const FontMetrics* font, std::string& faceName, std::string& styleCode);

}  // namespace engine
