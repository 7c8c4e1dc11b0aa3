/*
 * Links font records to the system's TrueType faces: it fills a record's width table from a face
 * and later asks the face for text widths and pair advances. The record does not hold the face;
 * each call looks it up by name and style, and a measuring call whose lookup fails returns 0. Text
 * bytes are turned from code page 1252 into UTF-16 before they reach a face. charAdvance also
 * serves stroke fonts, from the record's own tables.
 */
#include "engine/plot/truetype_fonts.h"

#include <array>

#include "pal/fonts/system_fonts.h"

namespace engine {

namespace {

// Bytes 0x80..0x9F of code page 1252.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

pal::fonts::FaceRef faceOf(const FontMetrics& font) {
  return pal::fonts::faceFor(font.name, font.trueTypeStyle);
}

float strokeWidth(const FontMetrics& font, unsigned char c) {
  const float blank = font.widths[0];
  if (c < 32) return blank;
  const float w = font.widths[static_cast<size_t>(c - 32)];
  return w > 0.0f ? w : blank;
}

}  // namespace

char16_t cp1252ToWide(unsigned char c) {
  // Outside 0x80 to 0x9F a byte is its own code point, as in Latin-1; 0x80 gives 0x20AC, the euro
  // sign.
  return c >= 0x80 && c <= 0x9F ? kCp1252High[c - 0x80] : static_cast<char16_t>(c);
}

std::u16string cp1252ToWide(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char c : text) out.push_back(cp1252ToWide(static_cast<unsigned char>(c)));
  return out;
}

FontMetrics makeTrueTypeMetrics(std::string_view source, std::string_view faceName, bool& ok) {
  FontMetrics m;
  m.source = std::string(source);
  m.name = std::string(faceName);
  m.isTrueType = true;
  m.trueTypeStyle = trueTypeStyleOf(source);
  // Stays false on the early return, where the record has its names and style but no widths from a
  // face.
  ok = false;
  const pal::fonts::FaceRef face = faceOf(m);
  if (!face) return m;
  m.fontSize = static_cast<float>(face->unitsPerEm());
  // c is an int because an unsigned char would wrap at 255 and the loop would not end. An advance
  // of 1024 in a substitute face of 2048 units per em is stored as 500 when this face has 1000.
  for (int c = 32; c <= 255; ++c) {
    const char16_t w = cp1252ToWide(static_cast<unsigned char>(c));
    const auto f = pal::fonts::faceForCharacter(face, m.trueTypeStyle, w);
    // Kept in this face's units, whichever face draws the character.
    m.widths[static_cast<size_t>(c - 32)] =
        static_cast<float>(f->advance(w) * face->unitsPerEm() / f->unitsPerEm());
  }
  ok = true;
  return m;
}

float trueTypeTextWidth(const FontMetrics& font, float spacing, std::string_view text, float size) {
  if (text.empty()) return 0.0f;
  const pal::fonts::FaceRef face = faceOf(font);
  if (!face) return 0.0f;
  return static_cast<float>(pal::fonts::textWidth(face, font.trueTypeStyle, cp1252ToWide(text), size, spacing));
}

float charAdvance(const FontMetrics& font, unsigned char c, unsigned char next, float size) {
  if (font.isTrueType) {
    const pal::fonts::FaceRef face = faceOf(font);
    if (!face) return 0.0f;
    return static_cast<float>(
        pal::fonts::pairAdvance(face, font.trueTypeStyle, cp1252ToWide(c), next ? cp1252ToWide(next) : 0, size));
  }
  float units = strokeWidth(font, c);
  if (next != 0)
    for (size_t i = 0; i < font.kernPairs.size(); ++i)
      if (font.kernPairs[i].first == c && font.kernPairs[i].second == next) {
        units += static_cast<float>(font.kernValues[i]) * font.em / 200.0f;
        break;
      }
  return units * size / font.fontSize;
}

void fontStyleAndFace(const FontMetrics* font, std::string& faceName, std::string& styleCode) {
  styleCode.clear();
  if (!font) {
    faceName = kNoFontFaceName;
    return;
  }
  faceName = font->name;
  if (!font->isTrueType) return;
  // "TTF BI" contains "TTF B", so it has to be tried first, or bold italic would come back as
  // bold.
  for (const char* code : {"TTF R", "TTF BI", "TTF B", "TTF I"})
    if (font->source.find(code) != std::string::npos) {
      styleCode = code;
      return;
    }
}

}  // namespace engine
