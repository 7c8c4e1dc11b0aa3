#pragma once
// The single-byte encodings of the font and document world, each built from
// a column of glyph names and a table of Unicode values: MacRomanEncoding,
// PDFDocEncoding, WinAnsiEncoding, StandardEncoding and MacExpertEncoding.
// They convert through UTF-16, and by glyph name where Unicode fails.
#include <cstdint>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/encoding.h"
#include "foundation/hash_map.h"
#include "foundation/strings.h"

namespace foundation {

class GSimpleEncoding : public GCustomEncoding {
 public:
  explicit GSimpleEncoding(const char* name);

  GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus FromUnicode(const GBuffer& text, GBuffer& out) const override;
  bool SplitCharacters(const GBuffer& text, GCharacterList& out) const override;
  bool GetGlyphName(const GCharacter& character, GBuffer& name) const override;
  void GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const override;
  const char* GetName() const override { return name_.CStr(); }

  // Gives the byte a glyph name (when the name is not empty, or forced) and
  // a Unicode value (when the character is not empty); the reverse maps keep
  // the first byte defined for a name or a character.
  void DefineCode(uint8_t byte, const GBuffer& glyphName, const GCharacter& character, bool force);
  void DefineGlyphName(uint8_t byte, const GBuffer& glyphName);
  void DefineNamedUnicode(uint8_t byte, const GBuffer& glyphName, uint16_t unit);
  void DefineUnicode(uint8_t byte, uint16_t unit);
  // A byte with a glyph name or a Unicode value.
  bool IsCodeDefined(uint8_t byte) const;

 protected:
  // Bytes 0..255 take the table's non-zero values, in order.
  void defineUnicodeTable(const uint16_t* table);
  // Each row's name together with the hub's character for it.
  void defineNamedByGlyphList(uint8_t byte, const char* glyphName);

 private:
  GBuffer name_;
  GArray<GBuffer> glyphNames_;
  uint8_t nameDefined_[256] = {};
  GHashMap<GBuffer, uint8_t> nameToByte_;
  GArray<GBuffer> unicodeValues_;
  GHashMap<GCharacter, uint8_t> unicodeToByte_;
};

class GMacRomanEncoding final : public GSimpleEncoding {
 public:
  GMacRomanEncoding();
};

class GPDFDocEncoding final : public GSimpleEncoding {
 public:
  GPDFDocEncoding();
};

class GWinAnsiEncoding final : public GSimpleEncoding {
 public:
  GWinAnsiEncoding();
};

class GStandardEncoding final : public GSimpleEncoding {
 public:
  GStandardEncoding();
};

class GMacExpertEncoding final : public GSimpleEncoding {
 public:
  GMacExpertEncoding();
};

}  // namespace foundation
