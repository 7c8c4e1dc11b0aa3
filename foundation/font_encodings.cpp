/*
 * Keeps each single-byte encoding as tables indexed by byte and answers conversions and glyph-name
 * queries from them. The constructors fill the tables through helpers that end in DefineCode,
 * which updates the forward arrays and the reverse maps together. A later definition replaces the
 * forward entry of its byte, while the reverse maps keep the first byte, so the order of
 * definitions in a constructor decides what converts back to which byte.
 */
#include "foundation/font_encodings.h"

#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/encoding.h"
#include "foundation/encoding_tables.h"

namespace foundation {

namespace {

constexpr uint32_t kCodeRoom = 256;
constexpr char kBullet[] = "bullet";

// The code of a Latin-table row in one encoding's column.
using Column = uint8_t tables::LatinRow::*;

void defineLatinColumn(GSimpleEncoding& encoding, Column column) {
  for (const tables::LatinRow& row : tables::kLatinCharacterSet) {
    const uint8_t code = row.*column;
    // Zero marks a row without a code in this column. When two rows share a code, GetGlyphName
    // answers the later name, yet both names lead to the byte.
    if (code != 0) encoding.DefineGlyphName(code, GBuffer(row.name));
  }
}

}  // namespace

GSimpleEncoding::GSimpleEncoding(const char* name) : name_(name), nameToByte_(kCodeRoom), unicodeToByte_(kCodeRoom) {
  glyphNames_.Reserve(256);
  unicodeValues_.Reserve(256);
  // All 256 slots must exist, since the other methods index them by byte without a check.
  for (int i = 0; i < 256; ++i) {
    glyphNames_.Append(GBuffer());
    unicodeValues_.Append(GBuffer());
  }
}

void GSimpleEncoding::DefineCode(uint8_t byte, const GBuffer& glyphName, const GCharacter& character, bool force) {
  if (force || !glyphName.IsEmpty()) {
    glyphNames_[byte] = glyphName;
    // The flag is kept apart from the name because a forced empty name also counts as defined.
    nameDefined_[byte] = 1;
    if (!nameToByte_.Find(glyphName)) nameToByte_.Insert(glyphName, byte);
  }
  if (!character.IsEmpty()) {
    // The forward value is stored swapped, ready for ConvertToUnicode to append; the reverse map
    // is keyed by the unswapped character that FromUnicode looks up.
    character.CopySwappedTo(unicodeValues_[byte]);
    if (!unicodeToByte_.Find(character)) unicodeToByte_.Insert(character, byte);
  }
}

void GSimpleEncoding::DefineGlyphName(uint8_t byte, const GBuffer& glyphName) {
  DefineCode(byte, glyphName, GCharacter(), false);
}

void GSimpleEncoding::DefineNamedUnicode(uint8_t byte, const GBuffer& glyphName, uint16_t unit) {
  DefineCode(byte, glyphName, GCharacter::FromUnit(unit), false);
}

void GSimpleEncoding::DefineUnicode(uint8_t byte, uint16_t unit) {
  DefineCode(byte, GBuffer(), GCharacter::FromUnit(unit), false);
}

bool GSimpleEncoding::IsCodeDefined(uint8_t byte) const {
  return nameDefined_[byte] != 0 || !unicodeValues_[byte].IsEmpty();
}

void GSimpleEncoding::defineUnicodeTable(const uint16_t* table) {
  for (int b = 0; b < 256; ++b)
    if (table[b] != 0) DefineUnicode(static_cast<uint8_t>(b), table[b]);
}

void GSimpleEncoding::defineNamedByGlyphList(uint8_t byte, const char* glyphName) {
  const GBuffer name(glyphName);
  GCharacter character;
  // A name the hub cannot resolve leaves the character empty, so the byte gets its name but no
  // Unicode value.
  Unicode()->GetCharacterForGlyphName(name, character);
  DefineCode(byte, name, character, false);
}

GConversionStatus GSimpleEncoding::ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  out.Clear();
  out.Reserve(text.Length() * 2);
  GConversionStatus status = kConversionClean;
  for (int32_t i = 0; i < text.Length(); ++i) {
    const GBuffer& value = unicodeValues_[text.Data()[i]];
    if (value.IsEmpty()) {
      out.AppendUnit(kReplacementByte);
      status = kConversionLossy;
    } else {
      out.Append(value);
    }
  }
  return status;
}

GConversionStatus GSimpleEncoding::FromUnicode(const GBuffer& text, GBuffer& out) const {
  out.Clear();
  const int32_t units = text.UnitCount();
  out.Reserve(units);
  GConversionStatus status = kConversionClean;
  GCharacter unit;
  // Each unit is looked up alone, so a character of two units is never matched as a whole and
  // takes two output bytes.
  for (int32_t i = 0; i < units; ++i) {
    unit.SetUnit(text.UnitAt(i));
    if (const uint8_t* byte = unicodeToByte_.Find(unit)) {
      out.AppendByte(*byte);
    } else {
      out.AppendByte(kReplacementByte);
      status = kConversionLossy;
    }
  }
  return status;
}

bool GSimpleEncoding::SplitCharacters(const GBuffer& text, GCharacterList& out) const {
  out.Clear();
  for (int32_t i = 0; i < text.Length(); ++i) out.Append(GCharacter::FromByte(text.Data()[i]));
  return true;
}

bool GSimpleEncoding::GetGlyphName(const GCharacter& character, GBuffer& name) const {
  name.Clear();
  if (character.Length() != 1 || !nameDefined_[character.SingleByte()]) return false;
  name = glyphNames_[character.SingleByte()];
  return true;
}

void GSimpleEncoding::GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const {
  if (const uint8_t* byte = nameToByte_.Find(name))
    out.SetByte(*byte);
  else
    out.Clear();
}

GMacRomanEncoding::GMacRomanEncoding() : GSimpleEncoding("MacRomanEncoding") {
  defineLatinColumn(*this, &tables::LatinRow::macRoman);
  defineUnicodeTable(tables::kMacRomanTable);
}

GPDFDocEncoding::GPDFDocEncoding() : GSimpleEncoding("PDFDocEncoding") {
  defineLatinColumn(*this, &tables::LatinRow::pdfDoc);
  defineUnicodeTable(tables::kPDFDocTable);
}

GWinAnsiEncoding::GWinAnsiEncoding() : GSimpleEncoding("WinAnsiEncoding") {
  // Defined first so that the name "bullet" and U+2022 lead back to 0x95, although the loop below
  // gives the same name to unused bytes.
  DefineNamedUnicode(0x95, GBuffer(kBullet), 0x2022);
  defineLatinColumn(*this, &tables::LatinRow::winAnsi);
  // Runs before the Unicode table, whose values would make bytes without a glyph name count as
  // defined and miss the filler name.
  for (int b = 0x21; b <= 0xFF; ++b)
    if (!IsCodeDefined(static_cast<uint8_t>(b))) DefineGlyphName(static_cast<uint8_t>(b), GBuffer(kBullet));
  defineUnicodeTable(tables::kWinAnsiTable);
}

GStandardEncoding::GStandardEncoding() : GSimpleEncoding("StandardEncoding") {
  // No Unicode table follows: the values come from the hub's glyph list, which must be built
  // before this constructor runs.
  for (const tables::LatinRow& row : tables::kLatinCharacterSet)
    if (row.standard != 0) defineNamedByGlyphList(row.standard, row.name);
}

GMacExpertEncoding::GMacExpertEncoding() : GSimpleEncoding("MacExpertEncoding") {
  for (const tables::CodeName& row : tables::kMacExpertTable) defineNamedByGlyphList(row.code, row.name);
}

}  // namespace foundation
