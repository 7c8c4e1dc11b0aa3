#include "pal/code_pages.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace pal {

namespace {

struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

int32_t unitsUpToZero(const char16_t* text) {
  int32_t n = 0;
  while (text[n]) ++n;
  return n;
}

// Copies the result into the caller's room; 0 when it does not fit.
template <class T>
int copyOut(const std::basic_string<T>& result, T* out, int room) {
  const int n = static_cast<int>(result.size());
  if (room == 0) return n;
  if (!out || n > room) return 0;
  std::memcpy(out, result.data(), result.size() * sizeof(T));
  return n;
}

// Stops at every character the code page lacks, the default-ignorable ones
// too (ICU's own stop callback drops those silently).
void stopAtEveryLack(const void*, UConverterFromUnicodeArgs*, const UChar*, int32_t, UChar32,
                     UConverterCallbackReason, UErrorCode*) {}

// The code-page bytes of one code point through a converter of its own, or
// false when the code page lacks it.
bool encodeAlone(UINT codePage, UChar32 cp, std::string& bytes) {
  Converter c(OpenCodePageConverter(codePage));
  if (!c) return false;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(c.get(), stopAtEveryLack, nullptr, nullptr, nullptr, &err);
  UChar units[2];
  int32_t n = 0;
  U16_APPEND_UNSAFE(units, n, cp);
  char buffer[16];
  err = U_ZERO_ERROR;
  const int32_t written = ucnv_fromUChars(c.get(), buffer, sizeof buffer, units, n, &err);
  if (U_FAILURE(err) || written <= 0) return false;
  bytes.assign(buffer, static_cast<size_t>(written));
  return true;
}

// The best fit of a code point the code page lacks: the first character of
// its compatibility decomposition when everything after it is a combining
// mark (a letter with accents, a width variant, a styled letter).
bool bestFit(UINT codePage, UChar32 cp, std::string& bytes) {
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2* nfkd = icu::Normalizer2::getNFKDInstance(err);
  if (U_FAILURE(err)) return false;
  const icu::UnicodeString decomposed = nfkd->normalize(icu::UnicodeString(cp), err);
  if (U_FAILURE(err) || decomposed.isEmpty()) return false;
  const UChar32 base = decomposed.char32At(0);
  if (base == cp) return false;
  for (int32_t i = U16_LENGTH(base); i < decomposed.length();) {
    const UChar32 mark = decomposed.char32At(i);
    if (u_getCombiningClass(mark) == 0 && u_charType(mark) != U_NON_SPACING_MARK) return false;
    i += U16_LENGTH(mark);
  }
  return encodeAlone(codePage, base, bytes);
}

// Windows' code page 932 beside ICU's Shift-JIS table: its own single
// bytes (the table's controls 0x1A, 0x1C and 0x7F are permuted, and it lacks
// 0x80, 0xA0 and 0xFD..0xFF) and the characters it encodes by best fit.
constexpr UINT kShiftJisCodePage = 932;
struct UnitByte {
  char16_t unit;
  uint8_t byte;
};
constexpr UnitByte kShiftJisSingles[] = {{0x001A, 0x1A}, {0x001C, 0x1C}, {0x007F, 0x7F}, {0x0080, 0x80},
                                         {0xF8F0, 0xA0}, {0xF8F1, 0xFD}, {0xF8F2, 0xFE}, {0xF8F3, 0xFF}};
struct UnitPair {
  char16_t unit;
  uint8_t lead;
  uint8_t trail;
};
constexpr UnitPair kShiftJisBestFit[] = {{0x00A2, 0x81, 0x91}, {0x00A3, 0x81, 0x92}, {0x00AC, 0x81, 0xCA}};

bool isShiftJisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

const UnitByte* shiftJisSingleOfByte(uint8_t b) {
  for (const UnitByte& s : kShiftJisSingles)
    if (s.byte == b) return &s;
  return nullptr;
}

std::string shiftJisBytesOfUnit(char16_t u) {
  for (const UnitByte& s : kShiftJisSingles)
    if (s.unit == u) return std::string(1, static_cast<char>(s.byte));
  for (const UnitPair& p : kShiftJisBestFit)
    if (p.unit == u) return {static_cast<char>(p.lead), static_cast<char>(p.trail)};
  return {};
}

// Decodes a run of bytes onto result; false when the converter refuses it.
bool decodeRun(UConverter* c, const char* bytes, int32_t n, std::u16string& result) {
  if (n <= 0) return true;
  std::u16string part(static_cast<size_t>(n) * 2 + 2, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  const int32_t written =
      ucnv_toUChars(c, reinterpret_cast<UChar*>(part.data()), static_cast<int32_t>(part.size()), bytes, n, &err);
  if (U_FAILURE(err) || written <= 0) return false;
  result.append(part.data(), static_cast<size_t>(written));
  return true;
}

// Encodes a run of units onto result: a character the code page lacks
// takes its best fit or the substitute (and sets used). False when the
// converter fails otherwise.
bool encodeRun(UConverter* c, UINT codePage, const char16_t* text, int32_t n, char substitute, std::string& result,
               bool& used) {
  if (n <= 0) return true;
  ucnv_resetFromUnicode(c);
  const auto* source = reinterpret_cast<const UChar*>(text);
  const UChar* end = source + n;
  char buffer[256];
  for (;;) {
    char* target = buffer;
    UErrorCode err = U_ZERO_ERROR;
    ucnv_fromUnicode(c, &target, buffer + sizeof buffer, &source, end, nullptr, TRUE, &err);
    result.append(buffer, static_cast<size_t>(target - buffer));
    if (err == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_SUCCESS(err)) return true;
    if (err != U_INVALID_CHAR_FOUND && err != U_ILLEGAL_CHAR_FOUND && err != U_TRUNCATED_CHAR_FOUND) return false;
    // The character the code page lacks has been consumed: its best fit or
    // the substitute stands in for it.
    UChar bad[8];
    int8_t badLength = sizeof bad / sizeof bad[0];
    UErrorCode e2 = U_ZERO_ERROR;
    ucnv_getInvalidUChars(c, bad, &badLength, &e2);
    std::string fit;
    UChar32 cp = -1;
    if (U_SUCCESS(e2) && badLength > 0) {
      int32_t i = 0;
      U16_NEXT(bad, i, badLength, cp);
    }
    if (err == U_INVALID_CHAR_FOUND && cp >= 0 && !U_IS_SURROGATE(cp) && bestFit(codePage, cp, fit)) {
      result += fit;
    } else {
      result += substitute;
      used = true;
    }
    ucnv_resetFromUnicode(c);
    if (source >= end) return true;
  }
}

}  // namespace

UConverter* OpenCodePageConverter(UINT codePage) {
  std::vector<std::string> names;
  switch (codePage) {
    case 65001: names = {"UTF-8"}; break;
    case 1200: names = {"UTF-16LE"}; break;
    case 1201: names = {"UTF-16BE"}; break;
    case 20127: names = {"US-ASCII"}; break;
    case 65000: names = {"UTF-7"}; break;
    default:
      if (codePage >= 28591 && codePage <= 28606) names.push_back("ISO-8859-" + std::to_string(codePage - 28590));
      names.push_back("windows-" + std::to_string(codePage));
      names.push_back("ibm-" + std::to_string(codePage));
      names.push_back("cp" + std::to_string(codePage));
  }
  for (const auto& n : names) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open(n.c_str(), &err);
    if (U_SUCCESS(err) && c) return c;
    if (c) ucnv_close(c);
  }
  return nullptr;
}

bool IsValidCodePage(UINT codePage) {
  Converter c(OpenCodePageConverter(codePage));
  return c != nullptr;
}

int MultiByteToWideChar(UINT codePage, DWORD flags, const char* bytes, int length, char16_t* out, int room) {
  if (!bytes || length < -1 || room < 0) return 0;
  const int32_t n = length == -1 ? static_cast<int32_t>(std::strlen(bytes)) + 1 : length;
  if (n == 0) return 0;
  Converter c(OpenCodePageConverter(codePage));
  if (!c) return 0;
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  UErrorCode err = U_ZERO_ERROR;
  if (strict) ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  std::u16string result;
  const auto* b = reinterpret_cast<const uint8_t*>(bytes);
  if (codePage == kShiftJisCodePage) {
    // Runs between Windows' own single bytes go through the table.
    int32_t start = 0;
    int32_t i = 0;
    while (i < n) {
      if (isShiftJisLead(b[i])) {
        i += 2;
        continue;
      }
      const UnitByte* own = shiftJisSingleOfByte(b[i]);
      if (!own) {
        ++i;
        continue;
      }
      if (!decodeRun(c.get(), bytes + start, i - start, result)) return 0;
      result += own->unit;
      start = ++i;
    }
    if (start < n && !decodeRun(c.get(), bytes + start, n - start, result)) return 0;
  } else if (!decodeRun(c.get(), bytes, n, result)) {
    return 0;
  }
  if (result.empty()) return 0;
  return copyOut(result, out, room);
}

int WideCharToMultiByte(UINT codePage, DWORD flags, const char16_t* text, int length, char* out, int room,
                        const char* defaultChar, BOOL* usedDefault) {
  (void)flags;
  if (usedDefault) *usedDefault = FALSE;
  if (!text || length < -1 || room < 0) return 0;
  const int32_t n = length == -1 ? unitsUpToZero(text) + 1 : length;
  if (n == 0) return 0;
  Converter c(OpenCodePageConverter(codePage));
  if (!c) return 0;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(c.get(), stopAtEveryLack, nullptr, nullptr, nullptr, &err);
  ucnv_setFallback(c.get(), TRUE);
  const char substitute = defaultChar && *defaultChar ? *defaultChar : '?';
  std::string result;
  bool used = false;
  if (codePage == kShiftJisCodePage) {
    int32_t start = 0;
    for (int32_t i = 0; i < n; ++i) {
      const std::string own = shiftJisBytesOfUnit(text[i]);
      if (own.empty()) continue;
      if (!encodeRun(c.get(), codePage, text + start, i - start, substitute, result, used)) return 0;
      result += own;
      start = i + 1;
    }
    if (start < n && !encodeRun(c.get(), codePage, text + start, n - start, substitute, result, used)) return 0;
  } else if (!encodeRun(c.get(), codePage, text, n, substitute, result, used)) {
    return 0;
  }
  if (result.empty()) return 0;
  if (usedDefault) *usedDefault = used ? TRUE : FALSE;
  return copyOut(result, out, room);
}

int FoldStringW(DWORD mapFlags, const char16_t* text, int length, char16_t* out, int room) {
  if (!text || length < -1 || room < 0) return 0;
  const int32_t n = length == -1 ? unitsUpToZero(text) + 1 : length;
  if (n == 0) return 0;
  UErrorCode err = U_ZERO_ERROR;
  icu::UnicodeString s(reinterpret_cast<const UChar*>(text), n);
  if (mapFlags & MAP_FOLDCZONE) {
    const icu::Normalizer2* nfkc = icu::Normalizer2::getNFKCInstance(err);
    if (U_FAILURE(err)) return 0;
    icu::UnicodeString folded;
    for (int32_t i = 0; i < s.length();) {
      const UChar32 cp = s.char32At(i);
      if (cp >= 0xF900 && cp <= 0xFFEF)
        folded += nfkc->normalize(icu::UnicodeString(cp), err);
      else
        folded.append(cp);
      i += U16_LENGTH(cp);
    }
    s = folded;
  }
  if (mapFlags & MAP_PRECOMPOSED) {
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(err);
    if (U_FAILURE(err)) return 0;
    s = nfc->normalize(s, err);
  }
  if (U_FAILURE(err)) return 0;
  const std::u16string result(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<size_t>(s.length()));
  return copyOut(result, out, room);
}

}  // namespace pal
