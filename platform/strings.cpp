/*
 * Edits, compares, formats and converts text held as UTF-8, UTF-16 or Windows code page bytes, and
 * opens or queries files by UTF-8 name. UTF-16 is the hub of the conversions: code page bytes are
 * decoded to it before they become UTF-8, and the way back passes through it too. Positions cross
 * the interface as int, so functions test for negatives before casting to size_t, and searches
 * turn npos into -1. Linguistic compares share collators cached per thread, which follow the
 * default locale as it changes. Formatting builds its result in a scratch string and replaces the
 * target only on success.
 */
#include "platform/strings.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>

#include "pal/c_locale.h"
#include "pal/code_pages.h"
#include "pal/file_api.h"
#include "pal/native_path.h"

namespace platform {

namespace {

// Shared by the trims and both number parsers, so they agree on what a blank is. Other Unicode
// spaces, such as the no-break space U+00A0, are ordinary text here.
constexpr char16_t kBlanks[] = u" \n\r\t\f\v";

// The length is passed explicitly because ICU's buffer need not end in a NUL. NULs inside the text
// survive this copy; callers cut them off with upToNul.
std::u16string fromIcu(const icu::UnicodeString& u) {
  return std::u16string(u.getBuffer(), static_cast<size_t>(u.length()));
}

size_t wlen(const char16_t* s) {
  size_t n = 0;
  while (s[n]) ++n;
  return n;
}

// With no NUL, find gives npos and substr copies the whole string; "ab", NUL, "cd" gives "ab".
std::u16string upToNul(const std::u16string& s) { return s.substr(0, s.find(char16_t(0))); }

// The user's locale for linguistic rules. The POSIX locale's collation is
// plain code-point order, which has no notion of case: the root rules stand in.
icu::Locale userLocale() {
  icu::Locale loc = icu::Locale::getDefault();
  if (std::strcmp(loc.getVariant(), "POSIX") == 0) return icu::Locale::getRoot();
  return loc;
}

// One collator per thread and strength, made again when the locale changes.
icu::Collator* collator(icu::Collator::ECollationStrength strength) {
  // A collator together with the name of the locale it was built for, which is how a locale change
  // is noticed.
  struct Cached {
    std::string locale;
    std::unique_ptr<icu::Collator> coll;
  };
  thread_local Cached cache[2];
  // Slot 0 is for SECONDARY, slot 1 for the other strength in use, TERTIARY. The check below
  // compares only the locale, so a third strength would need a slot of its own.
  Cached& c = cache[strength == icu::Collator::SECONDARY ? 0 : 1];
  icu::Locale loc = userLocale();
  if (!c.coll || c.locale != loc.getName()) {
    UErrorCode err = U_ZERO_ERROR;
    c.coll.reset(icu::Collator::createInstance(loc, err));
    // An empty slot makes the next call try again, instead of keeping a collator from a failed
    // creation.
    if (U_FAILURE(err)) c.coll.reset();
    if (!c.coll) return nullptr;
    c.coll->setStrength(strength);
    c.locale = loc.getName();
  }
  // The cache keeps ownership. The pointer is good on this thread until a call for the same slot
  // finds another locale and replaces the collator.
  return c.coll.get();
}

// Gives -2 for "no answer", so callers must not read every negative result as "less". A null text
// counts as empty and is still compared, so two nulls are equal.
int collate(const char* a, const char* b, icu::Collator::ECollationStrength strength) {
  icu::Collator* coll = collator(strength);
  if (!coll) return -2;
  UErrorCode err = U_ZERO_ERROR;
  UCollationResult r = coll->compare(icu::UnicodeString::fromUTF8(a ? a : ""), icu::UnicodeString::fromUTF8(b ? b : ""), err);
  if (U_FAILURE(err)) return -2;
  return r == UCOL_LESS ? -1 : r == UCOL_EQUAL ? 0 : 1;
}

// Lets unique_ptr close the converter on every return path of decode and encode.
struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

// An ICU converter for a Windows code page number; null when there is none.
Converter openCodePage(unsigned cp) {
  // The ANSI placeholder is replaced first, so the tests below and the converter lookup see a real
  // number: 0 becomes 1252.
  if (cp == kCodePageAnsi) cp = ansiCodePage();
  Converter c(pal::OpenCodePageConverter(cp));
  if (c && cp != kCodePageUtf8 && cp != 1200 && cp != 1201 && cp != 65000) {
    // Windows puts '?' for characters the code page lacks.
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &err);
  }
  return c;
}

std::u16string decode(const char* bytes, size_t n, unsigned cp) {
  Converter c = openCodePage(cp);
  if (!c || n == 0) return {};
  // Room for two units per input byte plus two: 3 bytes get 8 units. A result that still does not
  // fit is an ICU failure and ends as empty text.
  std::u16string out(n * 2 + 2, u'\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = ucnv_toUChars(c.get(), out.data(), static_cast<int32_t>(out.size()), bytes, static_cast<int32_t>(n), &err);
  // U_FAILURE ignores warnings, so a result that fills the buffer with no room for a terminator is
  // still accepted; len, not a NUL, sets the size.
  if (U_FAILURE(err) || len <= 0) return {};
  out.resize(static_cast<size_t>(len));
  return upToNul(out);
}

std::string encode(const std::u16string& text, unsigned cp) {
  Converter c = openCodePage(cp);
  if (!c || text.empty()) return {};
  // Four bytes per UTF-16 unit plus four. As in decode, ICU reports an overflow as a failure,
  // which gives an empty string rather than a cut one.
  std::string out(text.size() * 4 + 4, '\0');
  UErrorCode err = U_ZERO_ERROR;
  int32_t len = ucnv_fromUChars(c.get(), out.data(), static_cast<int32_t>(out.size()), text.data(),
                                static_cast<int32_t>(text.size()), &err);
  if (U_FAILURE(err) || len <= 0) return {};
  out.resize(static_cast<size_t>(len));
  return out.substr(0, out.find('\0'));
}

// Taking unsigned char keeps bytes from 0x80 up positive, so differences order them after ASCII.
// Only A to Z change ('A' 65 becomes 97), whatever the locale.
int asciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

}  // namespace

// ---- narrow strings ----

std::string makeString(const char* text) { return text ? std::string(text) : std::string(); }

// Going through c_str() is deliberate: a plain copy would keep what follows a NUL inside s.
std::string copyStringToNul(const std::string& s) { return std::string(s.c_str()); }

std::string& assignString(std::string& s, const char* text) {
  if (text) {
    s.assign(text);
  } else {
    s.clear();
  }
  return s;
}

// The returned pointer belongs to s and holds only until s is next changed or destroyed; the same
// goes for the other functions here that return c_str().
const char* setStringText(std::string& s, const char* text) { return assignString(s, text).c_str(); }

// NULs among the n bytes are kept, unlike in assignString. The clear comes before the copy, so
// buffer must not point into s.
const char* assignStringChars(std::string& s, const char* buffer, int n) {
  s.clear();
  if (buffer && n > 0) s.assign(buffer, static_cast<size_t>(n));
  return s.c_str();
}

const char* appendString(std::string& s, const char* text) {
  if (text) s.append(text);
  return s.c_str();
}

char stringCharAt(const std::string& s, int index) {
  if (index < 0 || static_cast<size_t>(index) >= s.size()) return 0;
  return s[static_cast<size_t>(index)];
}

void eraseStringChars(std::string& s, int pos, int count) {
  // The position test is needed because std::string::erase throws for a position past the end. A
  // count that runs past the end just removes the rest.
  if (pos < 0 || static_cast<size_t>(pos) >= s.size() || count <= 0) return;
  s.erase(static_cast<size_t>(pos), static_cast<size_t>(count));
}

// If one text ends first, its NUL differs from the other's byte and the loop returns there, so
// neither pointer passes its terminator. "abc" against "ABD" gives 99 - 100 = -1, and "ab" against
// "a" gives 98.
int compareNoCase(const char* a, const char* b) {
  if (!a || !b) return 0;
  for (;; ++a, ++b) {
    int d = asciiLower(static_cast<unsigned char>(*a)) - asciiLower(static_cast<unsigned char>(*b));
    if (d != 0 || *a == 0) return d;
  }
}

// Reaching n without a difference counts as equal: "README" and "readable" give 0 for n = 4, but
// 'm' - 'a' = 12 for n = 5.
int compareNoCaseN(const char* a, const char* b, int n) {
  if (!a || !b || n <= 0) return 0;
  for (int i = 0; i < n; ++i, ++a, ++b) {
    int d = asciiLower(static_cast<unsigned char>(*a)) - asciiLower(static_cast<unsigned char>(*b));
    if (d != 0 || *a == 0) return d;
  }
  return 0;
}

// ---- wide strings ----

std::u16string makeWString(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

std::u16string copyWStringToNul(const std::u16string& s) { return upToNul(s); }

std::u16string& assignWString(std::u16string& s, const char16_t* text) {
  if (text) {
    s.assign(text);
  } else {
    s.clear();
  }
  return s;
}

void setWStringToChar(std::u16string& s, char16_t c) { s.assign(1, c); }

// upToNul makes a copy first, so more may be s itself.
std::u16string& appendWString(std::u16string& s, const std::u16string& more) {
  s += upToNul(more);
  return s;
}

void appendWChars(std::u16string& s, const char16_t* more) {
  if (more) s.append(more);
}

char16_t wstringCharAt(const std::u16string& s, int index) {
  if (index < 0 || static_cast<size_t>(index) >= s.size()) return 0;
  return s[static_cast<size_t>(index)];
}

void setWCharAt(std::u16string& s, int index, char16_t c) {
  if (index < 0 || static_cast<size_t>(index) > s.size()) return;
  if (static_cast<size_t>(index) == s.size()) {
    s += c;
  } else {
    s[static_cast<size_t>(index)] = c;
  }
}

// The full size of s counts, including text after a NUL inside it, while other ends at its first
// NUL. "ab" against "abc" agrees over two units and then gives -1 by length.
int compareWString(const std::u16string& s, const char16_t* other) {
  if (!other) return 0;
  size_t n = wlen(other);
  size_t m = std::min(s.size(), n);
  for (size_t i = 0; i < m; ++i) {
    auto a = static_cast<std::uint16_t>(s[i]), b = static_cast<std::uint16_t>(other[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  if (s.size() == n) return 0;
  return s.size() < n ? -1 : 1;
}

// Reads s as a C string, so text after an inner NUL is ignored, unlike in compareWString.
// Surrogates have no lower case of their own, so letters outside the BMP stay case-sensitive.
int compareWStringNoCase(const std::u16string& s, const char16_t* other) {
  if (!other) return 0;
  const char16_t* a = s.c_str();
  for (;; ++a, ++other) {
    int d = static_cast<int>(u_tolower(*a)) - static_cast<int>(u_tolower(*other));
    if (d != 0 || *a == 0) return d;
  }
}

// start may equal the length, where only an empty pattern is found. Searching "abcabc" for "bc"
// from 2 gives 4.
int findWSubstring(const std::u16string& s, const char16_t* pattern, int start) {
  if (!pattern || start < 0 || static_cast<size_t>(start) > s.size()) return -1;
  size_t pos = s.find(pattern, static_cast<size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int findInWString(const std::u16string& s, const char16_t* pattern, int start) {
  return findWSubstring(s, pattern, start);
}

int findWChar(const std::u16string& s, char16_t c) {
  size_t pos = s.find(c);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int findFirstOfWChars(const std::u16string& s, const char16_t* set) {
  if (!set) return -1;
  size_t pos = s.find_first_of(set);
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

// A start past the end needs no test: the search finds nothing and the result is -1.
int findFirstNotOfWChars(const std::u16string& s, const char16_t* set, int start) {
  if (!set || start < 0) return -1;
  size_t pos = s.find_first_not_of(set, static_cast<size_t>(start));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

// A last beyond the end means the final unit. "ab  " with a set of one space and last = 3 gives 1,
// the index of 'b'.
int findLastNotOfWChars(const std::u16string& s, const std::u16string& set, int last) {
  if (s.empty() || last < 0) return -1;
  size_t pos = s.find_last_not_of(set, static_cast<size_t>(last));
  return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

std::u16string wstringLeft(const std::u16string& s, int n) {
  if (n <= 0) return {};
  return s.substr(0, static_cast<size_t>(n));
}

std::u16string wstringRight(const std::u16string& s, int n) {
  if (n < 0) return {};
  // Returning early keeps the subtraction below from wrapping around when n exceeds the length.
  // For "abcdef" and n = 2 the copy starts at 4 and gives "ef".
  if (static_cast<size_t>(n) >= s.size()) return s;
  return s.substr(s.size() - static_cast<size_t>(n));
}

std::u16string wstringFrom(const std::u16string& s, int pos) {
  // pos equal to the length is let through and gives an empty string; substr would throw only
  // beyond that.
  if (pos < 0 || static_cast<size_t>(pos) > s.size()) return {};
  return s.substr(static_cast<size_t>(pos));
}

std::u16string wstringMid(const std::u16string& s, int pos, int n) {
  if (pos < 0 || n <= 0 || static_cast<size_t>(pos) > s.size()) return {};
  return s.substr(static_cast<size_t>(pos), static_cast<size_t>(n));
}

// With no unit of set in s the whole text comes back, as it does for a null set. "key=value" with
// "=;" gives "key".
std::u16string wstringBeforeAny(const std::u16string& s, const char16_t* set) {
  if (!set) return s;
  return s.substr(0, s.find_first_of(set));
}

// The opposite cut to wstringBeforeAny: it keeps units while they are in set, so "123abc" with the
// digits gives "123". A null set has no members, hence the empty result.
std::u16string wstringLeadingRun(const std::u16string& s, const char16_t* set) {
  if (!set) return {};
  return s.substr(0, s.find_first_not_of(set));
}

int removeWChar(std::u16string& s, char16_t c) {
  auto it = std::remove(s.begin(), s.end(), c);
  // Must be counted before the erase, which invalidates it. std::remove has only moved the kept
  // units forward; the string still has its old length here.
  int removed = static_cast<int>(s.end() - it);
  s.erase(it, s.end());
  return removed;
}

void lowerWStringInPlace(std::u16string& s) {
  for (auto& c : s) c = static_cast<char16_t>(u_tolower(c));
}

// Works unit by unit, so the length never changes. A letter whose capital needs two units, such as
// U+00DF, stays as it is, whereas toUpperUtf8 turns it into "SS".
void upperWStringInPlace(std::u16string& s) {
  for (auto& c : s) c = static_cast<char16_t>(u_toupper(c));
}

// For text that is all blanks the search gives npos, which min turns into the length, so
// everything is erased.
void trimLeft(std::u16string& s) { s.erase(0, std::min(s.find_first_not_of(kBlanks), s.size())); }

void trimRight(std::u16string& s) {
  size_t last = s.find_last_not_of(kBlanks);
  s.erase(last == std::u16string::npos ? 0 : last + 1);
}

// With ", " as delims, "a, b" from pos 0 gives "a" and pos 2; the next call skips the blank, gives
// "b" and pos 5; the one after gives an empty token and -1. A loop that waits for -1 needs delims
// that are not empty, since otherwise pos never moves.
void nextWToken(const std::u16string& s, std::u16string& token, const char16_t* delims, int& pos) {
  if (!delims || !*delims) {
    token = s;
    return;
  }
  // A negative pos counts as finished, so calls after the end keep giving an empty token and -1.
  size_t start = pos < 0 ? std::u16string::npos : s.find_first_not_of(delims, static_cast<size_t>(pos));
  if (start == std::u16string::npos) {
    token.clear();
    pos = -1;
    return;
  }
  size_t end = s.find(delims, start);
  if (end == std::u16string::npos) {
    token = s.substr(start);
    // Lies past the end but is not -1: this token is still good, and only the next call reports
    // that nothing is left.
    pos = static_cast<int>(s.size()) + 1;
  } else {
    token = s.substr(start, end - start);
    pos = static_cast<int>(end) + 1;
  }
}

// The ASCII start of the text is copied to narrow characters for from_chars, which ignores the
// locale and stops at the first character that does not fit. " -2.5kg" gives -2.5; text without a
// number gives 0.
double wstringToDouble(const std::u16string& s) {
  size_t i = s.find_first_not_of(kBlanks);
  if (i == std::u16string::npos) return 0.0;
  std::string ascii;
  for (; i < s.size() && s[i] < 0x80 && s[i] != 0; ++i) ascii += static_cast<char>(s[i]);
  const char* b = ascii.c_str();
  bool negative = false;
  // The sign is taken here because from_chars does not accept a leading '+'.
  if (*b == '+' || *b == '-') negative = *b++ == '-';
  double v = 0.0;
  auto r = std::from_chars(b, ascii.c_str() + ascii.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    v = HUGE_VAL;
  } else if (r.ec != std::errc()) {
    return 0.0;
  }
  return negative ? -v : v;
}

std::int32_t wstringToLong(const std::u16string& s) {
  size_t i = s.find_first_not_of(kBlanks);
  if (i == std::u16string::npos) return 0;
  bool negative = false;
  if (s[i] == u'+' || s[i] == u'-') negative = s[i++] == u'-';
  long long v = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    v = v * 10 + (s[i] - u'0');
    // Capping after each digit keeps v from overflowing however many digits follow. The cap is one
    // above INT32_MAX so that "-2147483648" comes out exactly; without a minus the final clamp
    // brings it down to 2147483647.
    if (v > static_cast<long long>(INT32_MAX) + 1) v = static_cast<long long>(INT32_MAX) + 1;
  }
  if (negative) v = -v;
  return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

namespace {

constexpr size_t kFormatLimit = 51199;

// Pads with spaces to at least width units and never cuts: "ab" at width 5 gets three. A width of
// -1 means none was given.
void appendPadded(std::u16string& out, const std::u16string& text, bool left, int width) {
  size_t pad = width > 0 && static_cast<size_t>(width) > text.size() ? width - text.size() : 0;
  if (!left) out.append(pad, u' ');
  out += text;
  if (left) out.append(pad, u' ');
}

// Formats into out; false on a bad or refused conversion.
bool formatInto(std::u16string& out, const char16_t* f, std::va_list args) {
  // Each conversion is parsed into flags, width, precision and size, then rebuilt as a narrow
  // spec. Numbers and pointers go through snprintf with that spec; characters and strings are
  // converted and padded here. On false, out may hold partial text, which the caller must drop.
  while (*f) {
    if (*f != u'%') {
      out += *f++;
      continue;
    }
    ++f;
    if (*f == u'%') {
      out += *f++;
      continue;
    }
    std::string spec = "%";
    bool left = false;
    // The test below 0x80 is needed because the cast drops the high byte: U+012D would otherwise
    // pass for '-'. Testing *f first matters too, since strchr also finds the terminator.
    while (*f && std::strchr("-+ #0", static_cast<char>(*f)) && *f < 0x80) {
      if (*f == u'-') left = true;
      spec += static_cast<char>(*f++);
    }
    // -1 means not given. The digit loop for the width lifts it to 0 before the first digit, so
    // "12" goes through 1 to 12.
    int width = -1, precision = -1;
    if (*f == u'*') {
      width = va_arg(args, int);
      // A negative width argument means left-justified at its absolute value: -8 gives the spec
      // "%-8".
      if (width < 0) {
        left = true;
        spec += '-';
        width = -width;
      }
      ++f;
    } else {
      while (*f >= u'0' && *f <= u'9') width = std::max(width, 0) * 10 + (*f++ - u'0');
    }
    if (width >= 0) spec += std::to_string(width);
    if (*f == u'.') {
      ++f;
      // A dot without digits means precision 0. A negative precision argument counts as not given
      // and is left out of the spec.
      precision = 0;
      if (*f == u'*') {
        precision = va_arg(args, int);
        ++f;
      } else {
        while (*f >= u'0' && *f <= u'9') precision = precision * 10 + (*f++ - u'0');
      }
      if (precision >= 0) spec += "." + std::to_string(precision);
    }
    // Size prefixes, the Windows ones mapped to this platform's.
    std::string size;
    // The I64 and I32 forms must be tested before the plain I, which would otherwise take their
    // first letter. I32 adds nothing because int already has that width; "%I64d" becomes "%lld".
    for (;;) {
      if (*f == u'h' || *f == u'l' || *f == u'L' || *f == u'z' || *f == u'j' || *f == u't' || *f == u'w') {
        size += static_cast<char>(*f++);
      } else if (f[0] == u'I' && f[1] == u'6' && f[2] == u'4') {
        size += "ll";
        f += 3;
      } else if (f[0] == u'I' && f[1] == u'3' && f[2] == u'2') {
        f += 3;
      } else if (*f == u'I') {
        size += "z";
        ++f;
      } else {
        break;
      }
    }
    char16_t conv = *f;
    if (!conv) return false;
    ++f;
    switch (conv) {
      case u'd':
      case u'i':
      case u'u':
      case u'o':
      case u'x':
      case u'X': {
        bool isSigned = conv == u'd' || conv == u'i';
        std::string s = spec + size + static_cast<char>(conv);
        char buf[128];
        int n;
        // Each branch must read exactly the type the size names, because va_arg steps through the
        // list by that type and a wrong one would spoil every later argument too.
        if (size == "ll") {
          n = isSigned ? std::snprintf(buf, sizeof buf, s.c_str(), va_arg(args, long long))
                       : std::snprintf(buf, sizeof buf, s.c_str(), va_arg(args, unsigned long long));
        } else if (size == "l" || size == "w") {
          // "w" is no printf prefix, so both spellings are rebuilt with "l". The argument is this
          // platform's long, which may be wider than the 32-bit Windows one.
          s = spec + "l" + static_cast<char>(conv);
          n = isSigned ? std::snprintf(buf, sizeof buf, s.c_str(), va_arg(args, long))
                       : std::snprintf(buf, sizeof buf, s.c_str(), va_arg(args, unsigned long));
        } else if (size == "z" || size == "j" || size == "t") {
          n = isSigned ? std::snprintf(buf, sizeof buf, s.c_str(), va_arg(args, std::ptrdiff_t))
                       : std::snprintf(buf, sizeof buf, s.c_str(), va_arg(args, std::size_t));
        } else if (size.empty() || size == "h" || size == "hh") {
          n = isSigned ? std::snprintf(buf, sizeof buf, s.c_str(), va_arg(args, int))
                       : std::snprintf(buf, sizeof buf, s.c_str(), va_arg(args, unsigned));
        } else {
          // Mixed prefixes such as "hl" are refused, since they do not say which argument type to
          // read.
          return false;
        }
        // An integer that needs more than 127 characters, for example through a width of 200,
        // fails the whole format; the floating-point branch grows its buffer instead.
        if (n < 0 || static_cast<size_t>(n) >= sizeof buf) return false;
        for (int i = 0; i < n; ++i) out += static_cast<char16_t>(static_cast<unsigned char>(buf[i]));
        break;
      }
      case u'e':
      case u'E':
      case u'f':
      case u'F':
      case u'g':
      case u'G':
      case u'a':
      case u'A': {
        std::string s = spec + (size == "L" ? "L" : "") + static_cast<char>(conv);
        int n;
        // When 512 bytes are too few, snprintf returns the length needed and is run again with a
        // larger buffer. The argument is read into v beforehand because va_arg cannot read it
        // twice.
        std::vector<char> buf(512);
        if (size == "L") {
          long double v = va_arg(args, long double);
          n = std::snprintf(buf.data(), buf.size(), s.c_str(), v);
          if (n >= 0 && static_cast<size_t>(n) >= buf.size()) {
            buf.resize(static_cast<size_t>(n) + 1);
            n = std::snprintf(buf.data(), buf.size(), s.c_str(), v);
          }
        } else {
          double v = va_arg(args, double);
          n = std::snprintf(buf.data(), buf.size(), s.c_str(), v);
          if (n >= 0 && static_cast<size_t>(n) >= buf.size()) {
            buf.resize(static_cast<size_t>(n) + 1);
            n = std::snprintf(buf.data(), buf.size(), s.c_str(), v);
          }
        }
        if (n < 0) return false;
        for (int i = 0; i < n; ++i) out += static_cast<char16_t>(static_cast<unsigned char>(buf[i]));
        break;
      }
      case u'p': {
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, (spec + "p").c_str(), va_arg(args, void*));
        if (n < 0) return false;
        // snprintf returns the length it wanted, not what it stored, so the loop also stops at the
        // 63 characters buf can hold.
        for (int i = 0; i < n && i < static_cast<int>(sizeof buf) - 1; ++i) out += static_cast<char16_t>(buf[i]);
        break;
      }
      case u'c':
      case u'C': {
        int v = va_arg(args, int);
        // %hc and a plain %C take a single ANSI byte, whereas narrow strings in the %s branch are
        // read as UTF-8.
        bool narrow = (conv == u'c' && size == "h") || (conv == u'C' && size != "l" && size != "w");
        std::u16string text(1, static_cast<char16_t>(v));
        if (narrow) {
          char b = static_cast<char>(v);
          text = decode(&b, 1, kCodePageAnsi);
        }
        appendPadded(out, text, left, width);
        break;
      }
      case u's':
      case u'S': {
        bool narrow = (conv == u's' && size == "h") || (conv == u'S' && size != "l" && size != "w");
        std::u16string text;
        if (narrow) {
          const char* p = va_arg(args, const char*);
          text = p ? utf8ToWide(p) : u"(null)";
        } else {
          const char16_t* p = va_arg(args, const char16_t*);
          text = p ? std::u16string(p) : u"(null)";
        }
        // Precision counts UTF-16 units and cuts before padding: "%5.2s" with "abc" gives three
        // spaces and "ab". The argument has been read up to its NUL by then, so it must be
        // terminated even when a precision is given.
        if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.resize(static_cast<size_t>(precision));
        appendPadded(out, text, left, width);
        break;
      }
      default:
        return false;  // %n and anything unknown
    }
    // Literal text and "%%" skip this test through continue, which is why formatWStringV checks
    // the final size again.
    if (out.size() > kFormatLimit) return false;
  }
  return true;
}

}  // namespace

void formatWStringV(std::u16string& s, const char16_t* format, std::va_list args) {
  if (!format) return;
  pal::CLocaleScope cNumbers;
  // Building apart from s leaves s intact on failure and lets s.c_str() be one of the arguments.
  std::u16string out;
  std::va_list copy;
  // formatInto consumes the copy, so the caller's args has not been advanced when this returns.
  va_copy(copy, args);
  bool ok = formatInto(out, format, copy);
  va_end(copy);
  // The counted wide printf is tried with buffers of 100, 200, ... 51200 units;
  // what does not fit the largest leaves the string as it was.
  if (ok && out.size() <= kFormatLimit) s = out;
}

void formatWString(std::u16string& s, const char16_t* format, ...) {
  std::va_list args;
  va_start(args, format);
  formatWStringV(s, format, args);
  va_end(args);
}

// ---- lists ----

void makeStringList(StringList& list) { list.clear(); }

// Returns the index of the new entry: 0 for the first.
int stringListAdd(StringList& list, const std::u16string& s) {
  list.push_back(upToNul(s));
  return static_cast<int>(list.size()) - 1;
}

// Returns a copy. An index outside the list and a stored empty string look the same to the caller.
std::u16string stringListGet(const StringList& list, int index) {
  if (index < 0 || static_cast<size_t>(index) >= list.size()) return {};
  return list[static_cast<size_t>(index)];
}

std::u16string stringListGetAt(const StringList& list, int index) { return stringListGet(list, index); }

void assignStringList(StringList& list, const StringList& other) {
  // Assigning a list to itself empties it; the plain vector assignment below would have kept the
  // contents.
  if (&list == &other) {
    list.clear();
    return;
  }
  list = other;
}

bool stringListIsEmpty(const StringList& list) { return list.empty(); }

// ---- conversions ----

std::u16string utf8ToWide(const char* text) {
  if (!text || !*text) return {};
  // ICU puts U+FFFD in place of malformed bytes, so bad UTF-8 still gives text rather than an
  // empty result.
  return upToNul(fromIcu(icu::UnicodeString::fromUTF8(text)));
}

std::u16string utf8StringToWide(const std::string& text) { return utf8ToWide(text.c_str()); }

std::u16string utf8CharsToWide(const char* bytes, int n) {
  if (!bytes || n <= 0) return {};
  // The bytes need no terminator, but a NUL among them still ends the result.
  return upToNul(fromIcu(icu::UnicodeString::fromUTF8(icu::StringPiece(bytes, n))));
}

std::u16string wstringFromUtf8(const char* text) { return utf8ToWide(text); }

std::u16string wstringFromUtf8String(std::string text) { return utf8ToWide(text.c_str()); }

std::string wideToUtf8(const char16_t* text) {
  if (!text || !*text) return {};
  std::string out;
  // toUTF8String appends, so out has to start empty. An unpaired surrogate comes out as U+FFFD.
  icu::UnicodeString(text).toUTF8String(out);
  return out;
}

std::string wstringToUtf8(const std::u16string& text) { return wideToUtf8(text.c_str()); }

std::u16string codePageToWide(const char* text, unsigned codePage) {
  if (!text) return {};
  return decode(text, std::strlen(text), codePage);
}

std::string wideToCodePage(const char16_t* text, unsigned codePage) {
  if (!text) return {};
  return encode(std::u16string(text), codePage);
}

std::string wstringToAnsi(const std::u16string& text) { return wideToCodePage(text.c_str(), kCodePageAnsi); }

std::string codePageToUtf8(const char* text, unsigned codePage) {
  return wstringToUtf8(codePageToWide(text, codePage));
}

std::string codePageCharsToUtf8(const char* bytes, int n, unsigned codePage) {
  if (!bytes || n <= 0) return {};
  return wstringToUtf8(decode(bytes, static_cast<size_t>(n), codePage));
}

std::string utf8ToCodePage(const char* text, unsigned codePage) {
  std::u16string wide = utf8ToWide(text);
  return wideToCodePage(wide.c_str(), codePage);
}

// ---- code pages, UTF-8 and case ----

unsigned ansiCodePage() { return 1252; }

// Other than for 0, a converter is opened just for the test and closed again at once.
bool isCodePageAvailable(unsigned codePage) { return codePage == 0 || openCodePage(codePage) != nullptr; }

// Bytes that cannot start a character count as 1, so a scanner always moves on. C0 and C1 could
// only begin overlong forms, and leads above F4 would pass U+10FFFF.
int utf8SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool isUtf8Continuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

namespace {

// The high half comes first, always as two digits: byte 0x1B becomes \x1B.
void appendHexByte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += "\\x";
  out.push_back(kHex[byte >> 4]);
  out.push_back(kHex[byte & 15]);
}

// Length of the valid UTF-8 character at text[i], 0 when it is not one.
std::size_t validCharAt(std::string_view text, std::size_t i) {
  const std::size_t n = static_cast<std::size_t>(utf8SequenceLength(static_cast<unsigned char>(text[i])));
  // Tested before the bytes are looked at, so a character cut off by the end of the text is never
  // read past it. A bad lead gets length 1 here and is then rejected by the validity check.
  if (i + n > text.size()) return 0;
  return isValidUtf8Chars(text.data() + i, n) ? n : 0;
}

}  // namespace

std::string escapeControlChars(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\\') {
      out += "\\\\";
      ++i;
      continue;
    }
    if (byte < 0x20 || byte == 0x7F) {
      appendHexByte(out, byte);
      ++i;
      continue;
    }
    const std::size_t n = byte < 0x80 ? 1 : validCharAt(text, i);
    // U+0080..U+009F are C2 80..C2 9F in UTF-8.
    const bool c1 = n == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
    // A malformed byte is escaped alone and the scan resumes at the next one, so a good character
    // after it is kept. A C1 control takes both its bytes: C2 85 becomes \xC2\x85.
    if (n == 0 || c1) {
      for (std::size_t k = 0; k < std::max<std::size_t>(n, 1); ++k) appendHexByte(out, static_cast<unsigned char>(text[i + k]));
      i += std::max<std::size_t>(n, 1);
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

bool isValidUtf8Chars(const char* bytes, std::size_t length) {
  if (!bytes) return length == 0;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0;
  while (i < length) {
    unsigned char lead = p[i];
    size_t n;
    std::uint32_t cp;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      n = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      n = 3;
      cp = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      n = 4;
      cp = lead & 0x07;
    } else {
      return false;
    }
    if (i + n > length) return false;
    // Each continuation byte adds six bits: E2 82 AC goes from 2 through 0x82 to 0x20AC.
    for (size_t k = 1; k < n; ++k) {
      if (!isUtf8Continuation(p[i + k])) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    // Catches what the lead byte alone cannot: E0 80 80 is an overlong form, and ED A0 80 is the
    // surrogate D800. Two-byte forms need no such test, because a lead from C2 up gives at least
    // 0x80.
    if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    i += n;
  }
  return true;
}

bool isValidUtf8(const char* text) { return text && isValidUtf8Chars(text, std::strlen(text)); }

void truncateUtf8(char* dest, const char* text, std::size_t size) {
  if (!dest || size == 0) return;
  if (!text) {
    dest[0] = 0;
    return;
  }
  size_t len = std::strlen(text);
  // Drops one whole character from the end per pass until the terminator fits as well. For the
  // bytes 61 C3 A9 and size 3, the pass steps back over A9 to C3 and leaves length 1, so dest gets
  // "a".
  while (len >= size) {
    size_t i = len - 1;
    while (i > 0 && isUtf8Continuation(static_cast<unsigned char>(text[i]))) --i;
    len = i;
  }
  // memmove because dest may overlap text, as when a buffer is shortened in place.
  std::memmove(dest, text, len);
  dest[len] = 0;
}

namespace {

// Whether ASCII text upper-cases letter by letter in the user's locale: in
// every locale but those whose capital of "i" is a dotted capital I.
bool upperCasesAsAscii(const char* text, std::size_t& length) {
  bool hasSmallI = false;
  std::size_t n = 0;
  for (; text[n] != '\0'; ++n) {
    const auto c = static_cast<unsigned char>(text[n]);
    if (c >= 0x80) return false;
    hasSmallI = hasSmallI || c == 'i';
  }
  // Set only when the whole text is ASCII; toUpperUtf8 uses it only after a true result.
  length = n;
  if (!hasSmallI) return true;
  const icu::Locale& loc = icu::Locale::getDefault();
  // Treats the POSIX variant as the root locale, as userLocale does, so the quick path and the ICU
  // path follow the same rules.
  const char* language = std::strcmp(loc.getVariant(), "POSIX") == 0 ? "" : loc.getLanguage();
  return std::strcmp(language, "tr") != 0 && std::strcmp(language, "az") != 0;
}

}  // namespace

std::string toUpperUtf8(const char* text) {
  if (!text || !*text) return {};
  std::size_t length = 0;
  if (upperCasesAsAscii(text, length)) {
    std::string out(text, length);
    for (char& c : out) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
  }
  // Full case mapping can change the length in bytes, so the result is built apart from the input.
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
  u.toUpper(userLocale());
  std::string out;
  u.toUTF8String(out);
  return out.substr(0, out.find('\0'));
}

// Text after a NUL inside the string is lost, since toUpperUtf8 reads a C string.
void upperCaseInPlace(std::string& text) {
  if (!text.empty()) text = toUpperUtf8(text.c_str());
}

bool upperCaseInPlace(char* text, std::size_t capacity) {
  if (!text || !*text) return true;
  std::string upper = toUpperUtf8(text);
  // The result can outgrow the text: under Turkish rules "i" becomes a two-byte capital and needs
  // a capacity of 3 with the terminator.
  if (upper.size() + 1 > capacity) return false;
  std::memcpy(text, upper.c_str(), upper.size() + 1);
  return true;
}

void upperCaseKeepingLength(char* text, std::size_t length) {
  if (!text) return;
  std::size_t i = 0;
  while (i < length) {
    UChar32 c = 0;
    int32_t next = static_cast<int32_t>(i);
    // Stops at length, so text needs no terminator. For malformed input c is negative while next
    // still moves on, which keeps the loop going and leaves those bytes alone.
    U8_NEXT(reinterpret_cast<const uint8_t*>(text), next, static_cast<int32_t>(length), c);
    const std::size_t n = static_cast<std::size_t>(next) - i;
    if (c >= 0) {
      const UChar32 upper = u_toupper(c);
      // C3 A9 becomes C3 89, both two bytes. The dotless i, U+0131, keeps its form because its
      // capital "I" takes one byte instead of two.
      if (upper != c && static_cast<std::size_t>(U8_LENGTH(upper)) == n) {
        int32_t at = 0;
        uint8_t bytes[4];
        UBool bad = false;
        U8_APPEND(bytes, at, 4, upper, bad);
        if (!bad) std::memcpy(text + i, bytes, n);
      }
    }
    i += n;
  }
}

// Secondary strength ignores case but still tells accents apart, so "e" and "E" are equal while
// "e" and U+00E9 are not.
int compareUtf8NoCase(const char* a, const char* b) { return collate(a, b, icu::Collator::SECONDARY); }

int compareUtf8Linguistic(const char* a, const char* b) { return collate(a, b, icu::Collator::TERTIARY); }

// ---- files ----

std::FILE* openFileUtf8(const char* path, const char* mode) {
  if (!path || !mode || !*path) return nullptr;
  // Keeps the mode up to the first comma, without 't' and spaces: "rt, ccs=UTF-8" becomes "r". The
  // encoding request is dropped, so the caller reads and writes raw bytes.
  std::string m;
  for (const char* c = mode; *c && *c != ','; ++c)
    if (*c != 't' && *c != ' ') m += *c;
  // The caller owns the returned stream and must close it.
  return std::fopen(pal::resolveNativePath(path).c_str(), m.c_str());
}

int statUtf8(const char* path, FileStatus& status) {
  pal::FileStatus st;
  // status is not touched on failure, so it keeps the caller's earlier values.
  if (!path || !pal::GetFileStatus(path, st)) return -1;
  // Folder and file bits exclude each other; a file that can be read and written gives 0x8000 +
  // 0x0100 + 0x0080 = 0x8180.
  status.mode = (st.directory ? 0x4000u : 0x8000u) | (st.readable ? 0x0100u : 0) | (st.writable ? 0x0080u : 0);
  status.size = st.size;
  status.modified = st.modified;
  status.accessed = st.accessed;
  status.created = st.changed;
  return 0;
}

}  // namespace platform
