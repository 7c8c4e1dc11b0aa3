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
int deliver(const std::basic_string<T>& result, T* out, int room) {
  const int n = static_cast<int>(result.size());
  if (room == 0) return n;
  if (!out || n > room) return 0;
  std::memcpy(out, result.data(), result.size() * sizeof(T));
  return n;
}

// The code-page bytes of one code point through a converter of its own, or
// false when the code page lacks it.
bool encodeAlone(UINT codePage, UChar32 cp, std::string& bytes) {
  Converter c(OpenCodePageConverter(codePage));
  if (!c) return false;
  UErrorCode err = U_ZERO_ERROR;
  ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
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
  UErrorCode err = U_ZERO_ERROR;
  if (flags & MB_ERR_INVALID_CHARS)
    ucnv_setToUCallBack(c.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  std::u16string result(static_cast<size_t>(n) * 2 + 2, u'\0');
  err = U_ZERO_ERROR;
  const int32_t written = ucnv_toUChars(c.get(), reinterpret_cast<UChar*>(result.data()),
                                        static_cast<int32_t>(result.size()), bytes, n, &err);
  if (U_FAILURE(err) || written <= 0) return 0;
  result.resize(static_cast<size_t>(written));
  return deliver(result, out, room);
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
  ucnv_setFromUCallBack(c.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
  ucnv_setFallback(c.get(), TRUE);
  const std::string substitute = defaultChar && *defaultChar ? std::string(1, *defaultChar) : std::string("?");
  std::string result;
  bool used = false;
  const auto* source = reinterpret_cast<const UChar*>(text);
  const UChar* end = source + n;
  char buffer[256];
  for (;;) {
    char* target = buffer;
    err = U_ZERO_ERROR;
    ucnv_fromUnicode(c.get(), &target, buffer + sizeof buffer, &source, end, nullptr, TRUE, &err);
    result.append(buffer, static_cast<size_t>(target - buffer));
    if (err == U_BUFFER_OVERFLOW_ERROR) continue;
    if (U_SUCCESS(err)) break;
    if (err != U_INVALID_CHAR_FOUND && err != U_ILLEGAL_CHAR_FOUND && err != U_TRUNCATED_CHAR_FOUND) return 0;
    // The character the code page lacks has been consumed: its best fit or
    // the default character stands in for it.
    UChar bad[8];
    int8_t badLength = sizeof bad / sizeof bad[0];
    UErrorCode e2 = U_ZERO_ERROR;
    ucnv_getInvalidUChars(c.get(), bad, &badLength, &e2);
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
    ucnv_resetFromUnicode(c.get());
    if (source >= end) break;
  }
  if (usedDefault) *usedDefault = used ? TRUE : FALSE;
  return deliver(result, out, room);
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
  return deliver(result, out, room);
}

}  // namespace pal
