#include "foundation/encoding.h"

#include <utf8.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/buffer.h"

namespace foundation {

namespace {

// The longest UTF-16 text a decoding gives: 2^30 - 1 units.
constexpr size_t kLongestUnicodeUnits = 0x3FFFFFFF;

GEncoding* gASCII = nullptr;
GEncoding* gUTF8 = nullptr;
GEncoding* gUnicode = nullptr;
bool gInstalled = false;
std::once_flag gFirstUse;

void setSlot(GEncoding*& slot, GEncoding* encoding) {
  if (encoding) encoding->Acquire();
  GEncoding* old = slot;
  slot = encoding;
  if (old) old->Release();
}

void installOnFirstUse() {
  std::call_once(gFirstUse, [] {
    if (!gInstalled) GEncoding::InstallBuiltIns();
  });
}

bool asciiDefined(uint8_t byte) { return byte >= 0x07 && byte <= 0x7F; }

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

}  // namespace

bool GEncoding::HasName(const char* name) const {
  const char* own = GetName();
  if (!own || !name) return false;
  return std::strcmp(own, name) == 0;
}

int32_t GEncoding::TerminatedLength(const void* text) const {
  return text ? static_cast<int32_t>(std::strlen(static_cast<const char*>(text))) : 0;
}

GConversionStatus GEncoding::ConvertToASCII(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  out.Clear();
  GBuffer scratch;
  const GConversionStatus first = ConvertToUnicode(text, *Unicode(), scratch);
  if (first == kConversionFailed) return first;
  return first | Unicode()->ConvertToASCII(scratch, target, out);
}

GConversionStatus GEncoding::ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  out.Clear();
  GBuffer scratch;
  const GConversionStatus first = ConvertToUnicode(text, *Unicode(), scratch);
  if (first == kConversionFailed) return first;
  return Unicode()->ConvertToUTF8(scratch, target, out);
}

GEncoding* GEncoding::ASCII() {
  installOnFirstUse();
  return gASCII;
}
GEncoding* GEncoding::UTF8() {
  installOnFirstUse();
  return gUTF8;
}
GEncoding* GEncoding::Unicode() {
  installOnFirstUse();
  return gUnicode;
}
void GEncoding::SetASCII(GEncoding* encoding) { setSlot(gASCII, encoding); }
void GEncoding::SetUTF8(GEncoding* encoding) { setSlot(gUTF8, encoding); }
void GEncoding::SetUnicode(GEncoding* encoding) { setSlot(gUnicode, encoding); }

GEncoding* GEncoding::FromName(const char* name) {
  if (!name) return nullptr;
  if (std::strcmp(name, "UnicodeEncoding") == 0) return Unicode();
  if (std::strcmp(name, "UTF8Encoding") == 0) return UTF8();
  return nullptr;
}

void GEncoding::InstallBuiltIns() {
  gInstalled = true;
  if (!gASCII) SetASCII(new GASCIIEncoding);
  if (!gUTF8) SetUTF8(new GUTF8Encoding);
  if (!gUnicode) SetUnicode(new GUnicodeEncoding);
}

void GEncoding::ReleaseBuiltIns() {
  gInstalled = true;
  SetASCII(nullptr);
  SetUTF8(nullptr);
  SetUnicode(nullptr);
}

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
    const uint8_t b = text.Data()[i];
    if (asciiDefined(b)) {
      out.AppendUnit(b);
    } else {
      out.AppendUnit(kReplacementByte);
      status = kConversionLossy;
    }
  }
  return status;
}

// UTF-8

bool GUTF8Encoding::IsValid(const GBuffer& text) const {
  const auto* begin = reinterpret_cast<const char*>(text.Data());
  const char* end = begin + text.Length();
  if (text.Length() == 0) return true;
  if (std::memchr(begin, 0, static_cast<size_t>(text.Length()))) return false;
  return utf8::is_valid(begin, end);
}

GConversionStatus GUTF8Encoding::ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const {
  out.Clear();
  if (text.Length() == 0) return kConversionClean;
  GBuffer scratch;
  const GConversionStatus first = source.ConvertToUnicode(text, *Unicode(), scratch);
  if (first == kConversionFailed) return first;
  return Unicode()->ConvertToUTF8(scratch, *this, out);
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

// UTF-16

bool GUnicodeEncoding::IsValid(const GBuffer& text) const {
  GBuffer scratch;
  return ConvertToUTF8(text, *UTF8(), scratch) == kConversionClean;
}

GConversionStatus GUnicodeEncoding::ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const {
  return source.ConvertToUnicode(text, *this, out);
}

GConversionStatus GUnicodeEncoding::ConvertToASCII(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  (void)target;
  out.Clear();
  const int32_t units = text.UnitCount();
  out.Reserve(units);
  GConversionStatus status = kConversionClean;
  for (int32_t i = 0; i < units; ++i) {
    const uint16_t u = text.UnitAt(i);
    if (u <= 0xFF && asciiDefined(static_cast<uint8_t>(u))) {
      out.AppendByte(static_cast<uint8_t>(u));
    } else {
      out.AppendByte(kReplacementByte);
      status = kConversionLossy;
    }
  }
  return status;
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

int32_t GUnicodeEncoding::TerminatedLength(const void* text) const {
  if (!text) return 0;
  const auto* p = static_cast<const uint8_t*>(text);
  int32_t units = 0;
  while (p[2 * units] != 0 || p[2 * units + 1] != 0) ++units;
  return units * 2;
}

}  // namespace foundation
