#pragma once
// The constant data of the encodings, written by
// scripts/generate-encoding-tables into encoding_tables.cpp.
#include <cstdint>

namespace foundation::tables {

// A glyph name and its value: one UTF-16 unit, or two with the first in the
// upper 16 bits. The list ends with a row without name.
struct GlyphRow {
  uint32_t value;
  const char* name;
};
extern const GlyphRow kGlyphList[];

// Unicode values by byte, 0 for an undefined byte.
extern const uint16_t kASCIITable[256];
extern const uint16_t kMacRomanTable[256];
extern const uint16_t kWinAnsiTable[256];
extern const uint16_t kPDFDocTable[256];

// The Latin character set of the font encodings: a glyph name and its code
// in each (0 where the encoding lacks it), in name order, then the second
// codes of "hyphen" and "space".
struct LatinRow {
  const char* name;
  uint8_t standard;
  uint8_t macRoman;
  uint8_t winAnsi;
  uint8_t pdfDoc;
};
inline constexpr int kLatinRowCount = 231;
extern const LatinRow kLatinCharacterSet[kLatinRowCount];

struct CodeName {
  uint8_t code;
  const char* name;
};
inline constexpr int kMacExpertRowCount = 165;
extern const CodeName kMacExpertTable[kMacExpertRowCount];

// A character and its compatibility decomposition: one unit, or two (second
// 0 when there is one).
struct CompatibilityRow {
  uint16_t character;
  uint16_t first;
  uint16_t second;
};
inline constexpr int kCompatibilityRowCount = 675;
extern const CompatibilityRow kCompatibilityMap[kCompatibilityRowCount];

}  // namespace foundation::tables

namespace foundation::tables {

// Unicode values 0x01..0xFF to the lowest byte that decodes to them (0 for
// none), filled from the forward tables by the library's start.
extern uint8_t gMacRomanReverse[256];
extern uint8_t gWinAnsiReverse[256];
extern uint8_t gPDFDocReverse[256];
void BuildReverseTables();

}  // namespace foundation::tables
