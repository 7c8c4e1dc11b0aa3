// The built-in encodings: ASCII, UTF-8 and UTF-16 with its 8-bit tables.
#include <utf8.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/code_page_encodings.h"
#include "foundation/encoding.h"
#include "foundation/encoding_tables.h"

namespace foundation {

namespace tables {

uint8_t gMacRomanReverse[256];
uint8_t gWinAnsiReverse[256];
uint8_t gPDFDocReverse[256];

void BuildReverseTables() {
  const struct {
    const uint16_t* forward;
    uint8_t* reverse;
  } pairs[] = {{kMacRomanTable, gMacRomanReverse}, {kWinAnsiTable, gWinAnsiReverse}, {kPDFDocTable, gPDFDocReverse}};
  for (const auto& p : pairs) {
    std::memset(p.reverse, 0, 256);
    for (int b = 0; b < 256; ++b) {
      const uint16_t v = p.forward[b];
      if (v >= 0x01 && v <= 0xFF && p.reverse[v] == 0) p.reverse[v] = static_cast<uint8_t>(b);
    }
  }
}

}  // namespace tables

namespace {

// The longest UTF-16 text a decoding gives: 2^30 - 1 units.
constexpr size_t kLongestUnicodeUnits = 0x3FFFFFFF;

bool asciiDefined(uint8_t byte) { return tables::kASCIITable[byte] != 0; }

// The lowest byte whose forward value is the unit, 0 when none.
uint8_t searchForward(const uint16_t* forward, uint16_t unit) {
  for (int b = 0; b < 256; ++b)
    if (forward[b] == unit) return static_cast<uint8_t>(b);
  return 0;
}

enum class Table { ASCII, MacRoman, WinAnsi, PDFDoc };

uint8_t encodeUnit(Table table, uint16_t u) {
  switch (table) {
    case Table::ASCII:
      return (u <= 0xFF && asciiDefined(static_cast<uint8_t>(u))) ? static_cast<uint8_t>(u) : 0;
    case Table::MacRoman:
      return u <= 0xFF ? tables::gMacRomanReverse[u] : searchForward(tables::kMacRomanTable, u);
    case Table::PDFDoc:
      return u <= 0xFF ? tables::gPDFDocReverse[u] : searchForward(tables::kPDFDocTable, u);
    case Table::WinAnsi:
      if (u <= 0xFF) return tables::gWinAnsiReverse[u];
      if (u == 0x2022) return 0x95;
      return searchForward(tables::kWinAnsiTable, u);
  }
  return 0;
}

GConversionStatus encodeTable(Table table, const GBuffer& text, GBuffer& out) {
  out.Clear();
  const int32_t units = text.UnitCount();
  out.Reserve(units);
  GConversionStatus status = kConversionClean;
  for (int32_t i = 0; i < units; ++i) {
    const uint8_t b = encodeUnit(table, text.UnitAt(i));
    if (b == 0) {
      out.AppendByte(kReplacementByte);
      status = kConversionLossy;
    } else {
      out.AppendByte(b);
    }
  }
  return status;
}

// Decodes UTF-16 units (an odd last byte ignored) into code points; false for
// a lone or unpaired surrogate.
bool decodeUnits(const GBuffer& text, std::vector<uint32_t>& points) {
  const int32_t units = text.UnitCount();
  points.reserve(static_cast<size_t>(units));
  for (int32_t i = 0; i < units; ++i) {
    const uint32_t u = text.UnitAt(i);
    if (u >= 0xDC00 && u <= 0xDFFF) return false;
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 >= units) return false;
      const uint32_t low = text.UnitAt(i + 1);
      if (low < 0xDC00 || low > 0xDFFF) return false;
      points.push_back(0x10000 + (u - 0xD800) * 0x400 + (low - 0xDC00));
      ++i;
      continue;
    }
    points.push_back(u);
  }
  return true;
}

// The code points of UTF-8 bytes; false for a malformed sequence.
bool decodeUtf8(const uint8_t* bytes, int32_t length, std::vector<uint32_t>& points) {
  const auto* it = reinterpret_cast<const char*>(bytes);
  const char* end = it + length;
  try {
    while (it != end) points.push_back(utf8::next(it, end));
  } catch (const utf8::exception&) {
    return false;
  }
  return true;
}

// The hub's glyph names for a one-character UTF-16 text.
bool glyphNameOfUnicodeText(const GBuffer& wide, GBuffer& name) {
  GCharacter c;
  c.SetFromUnicodeText(wide);
  return GEncoding::Unicode()->GetGlyphName(c, name);
}

}  // namespace

// ASCII

bool GASCIIEncoding::IsValid(const GBuffer& text) const {
  for (int32_t i = 0; i < text.Length(); ++i)
    if (!asciiDefined(text.Data()[i])) return false;
  return true;
}

GConversionStatus GASCIIEncoding::ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const {
  return source.ConvertToASCII(text, *this, out);
}

GConversionStatus GASCIIEncoding::ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  out.Clear();
  out.Reserve(text.Length() * 2);
  GConversionStatus status = kConversionClean;
  for (int32_t i = 0; i < text.Length(); ++i) {
    const uint16_t v = tables::kASCIITable[text.Data()[i]];
    if (v != 0) {
      out.AppendUnit(v);
    } else {
      out.AppendUnit(kReplacementByte);
      status = kConversionLossy;
    }
  }
  return status;
}

bool GASCIIEncoding::SplitCharacters(const GBuffer& text, GCharacterList& out) const {
  out.Clear();
  for (int32_t i = 0; i < text.Length(); ++i) out.Append(GCharacter::FromByte(text.Data()[i]));
  return true;
}

bool GASCIIEncoding::GetGlyphName(const GCharacter& character, GBuffer& name) const {
  name.Clear();
  if (character.Length() != 1) return false;
  return Unicode()->GetGlyphName(GCharacter::FromUnit(tables::kASCIITable[character.SingleByte()]), name);
}

void GASCIIEncoding::GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const {
  GCharacter wide;
  Unicode()->GetCharacterForGlyphName(name, wide);
  out.Clear();
  if (!wide.IsSingleUnicodeCharacter()) return;
  GBuffer text;
  GBuffer bytes;
  wide.CopySwappedTo(text);
  if (Unicode()->ConvertToASCII(text, *this, bytes) == kConversionClean && bytes.Length() == 1)
    out.SetBytes(bytes.Data(), 1);
}

// UTF-8

bool GUTF8Encoding::IsValid(const GBuffer& text) const {
  const auto* begin = reinterpret_cast<const char*>(text.Data());
  if (text.Length() == 0) return true;
  if (std::memchr(begin, 0, static_cast<size_t>(text.Length()))) return false;
  return utf8::is_valid(begin, begin + text.Length());
}

GConversionStatus GUTF8Encoding::ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const {
  out.Clear();
  if (text.Length() == 0) return kConversionClean;
  GEncoding* unicode = Unicode();
  GBuffer scratch;
  const GConversionStatus first = source.ConvertToUnicode(text, *unicode, scratch);
  if (first == kConversionFailed) return first;
  return unicode->ConvertToUTF8(scratch, *this, out);
}

GConversionStatus GUTF8Encoding::ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  out = text;
  return kConversionClean;
}

GConversionStatus GUTF8Encoding::ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  out.Clear();
  if (text.Length() == 0) return kConversionClean;
  std::u16string units;
  try {
    const auto* begin = reinterpret_cast<const char*>(text.Data());
    utf8::utf8to16(begin, begin + text.Length(), std::back_inserter(units));
  } catch (const utf8::exception&) {
    return kConversionFailed;
  }
  GConversionStatus status = kConversionClean;
  if (units.size() > kLongestUnicodeUnits) {
    units.resize(kLongestUnicodeUnits);
    status = kConversionLossy;
  }
  out.Reserve(static_cast<int32_t>(units.size() * 2));
  for (char16_t u : units) {
    if (u == 0) status = kConversionLossy;
    out.AppendUnit(static_cast<uint16_t>(u));
  }
  return status;
}

bool GUTF8Encoding::SplitCharacters(const GBuffer& text, GCharacterList& out) const {
  out.Clear();
  std::vector<uint32_t> points;
  if (!decodeUtf8(text.Data(), text.Length(), points)) return false;
  GEncoding* unicode = Unicode();
  GCharacter wide;
  GBuffer little;
  GBuffer bytes;
  for (uint32_t cp : points) {
    wide.Clear();
    wide.SetCodePoint(cp);
    wide.CopySwappedTo(little);
    if (unicode->ConvertToUTF8(little, *this, bytes) != kConversionClean) {
      out.Clear();
      return false;
    }
    GCharacter c;
    c.SetBytes(bytes.Data(), bytes.Length());
    out.Append(c);
  }
  return true;
}

bool GUTF8Encoding::GetGlyphName(const GCharacter& character, GBuffer& name) const {
  name.Clear();
  GBuffer bytes;
  GBuffer wide;
  character.CopyTo(bytes);
  if (ConvertToUnicode(bytes, *Unicode(), wide) != kConversionClean) return false;
  return glyphNameOfUnicodeText(wide, name);
}

void GUTF8Encoding::GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const {
  GCharacter wide;
  Unicode()->GetCharacterForGlyphName(name, wide);
  out.Clear();
  if (!wide.IsSingleUnicodeCharacter()) return;
  GBuffer text;
  GBuffer bytes;
  wide.CopySwappedTo(text);
  if (Unicode()->ConvertToUTF8(text, *this, bytes) == kConversionClean) out.SetBytes(bytes.Data(), bytes.Length());
}

// UTF-16

bool GUnicodeEncoding::IsValid(const GBuffer& text) const {
  GBuffer scratch;
  return ConvertToUTF8(text, *this, scratch) == kConversionClean;
}

GConversionStatus GUnicodeEncoding::ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const {
  return source.ConvertToUnicode(text, *this, out);
}

GConversionStatus GUnicodeEncoding::ConvertToPDFDoc(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  return encodeTable(Table::PDFDoc, text, out);
}

GConversionStatus GUnicodeEncoding::ConvertToCustom(const GBuffer& text, const GCustomEncoding& target,
                                                    GBuffer& out) const {
  return target.FromUnicode(text, out);
}

GConversionStatus GUnicodeEncoding::ConvertToWinAnsi(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  return encodeTable(Table::WinAnsi, text, out);
}

GConversionStatus GUnicodeEncoding::ConvertToASCII(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  return encodeTable(Table::ASCII, text, out);
}

GConversionStatus GUnicodeEncoding::ConvertToMacRoman(const GBuffer& text, const GEncoding& target,
                                                      GBuffer& out) const {
  (void)target;
  return encodeTable(Table::MacRoman, text, out);
}

GConversionStatus GUnicodeEncoding::ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  out.Clear();
  GConversionStatus status = (text.Length() % 2 != 0) ? kConversionLossy : kConversionClean;
  if (text.UnitCount() == 0) return status;
  std::vector<uint32_t> points;
  if (!decodeUnits(text, points)) return kConversionFailed;
  std::string bytes;
  try {
    for (uint32_t cp : points) utf8::append(cp, std::back_inserter(bytes));
  } catch (const utf8::exception&) {
    out.Clear();
    return kConversionFailed;
  }
  if (bytes.find('\0') != std::string::npos) status = kConversionLossy;
  out.Append(bytes.data(), static_cast<int32_t>(bytes.size()));
  return status;
}

GConversionStatus GUnicodeEncoding::ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  out = text;
  return kConversionClean;
}

bool GUnicodeEncoding::SplitCharacters(const GBuffer& text, GCharacterList& out) const {
  out.Clear();
  GBuffer bytes;
  if (ConvertToUTF8(text, *this, bytes) != kConversionClean) return false;
  std::vector<uint32_t> points;
  if (!decodeUtf8(bytes.Data(), bytes.Length(), points)) return false;
  for (uint32_t cp : points) {
    GCharacter c;
    c.SetCodePoint(cp);
    out.Append(c);
  }
  return true;
}

int32_t GUnicodeEncoding::TerminatedLength(const void* text) const {
  if (!text) return 0;
  const auto* p = static_cast<const uint8_t*>(text);
  int32_t units = 0;
  while (p[2 * units] != 0 || p[2 * units + 1] != 0) ++units;
  return units * 2;
}

void GUnicodeEncoding::NormalizeText(GBuffer& text) const {
  auto* system = dynamic_cast<GPlatformEncoding*>(System());
  if (system) system->FoldText(text, false);
}

}  // namespace foundation
