/*
 * Implements text as a byte buffer joined to a reference-counted encoding. Methods that search,
 * cut or edit first turn the string itself into UTF-16 through MakeUnicode and then count in units
 * of two bytes, so even a search can change the stored bytes. Comparing, hashing and splitting
 * leave the string alone and take a UTF-16 view from unicodeInto. The encoding pointer changes
 * through setEncoding, which keeps the reference count, except in moves, which hand the reference
 * over.
 */
#include "foundation/strings.h"

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <utility>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/encoding.h"
#include "foundation/exceptions.h"

namespace foundation {

namespace {

[[noreturn]] void throwInvalid() { throw GSimpleException(kInvalidParameterCode); }

// First unit index at or after start where needle's units occur in text.
int32_t findUnits(const GBuffer& text, const GBuffer& needle, int32_t start) {
  const int32_t n = needle.UnitCount();
  // An empty needle matches at 0 whatever the start, so a loop that advances by the match would
  // not end. ReplaceAll and Split rule it out before they search.
  if (n == 0) return 0;
  const int32_t units = text.UnitCount();
  // Stepping by whole units keeps a match from starting at the second byte of a unit. A needle
  // longer than the remaining text leaves the loop unentered.
  for (int32_t i = start; i <= units - n; ++i)
    if (std::memcmp(text.Data() + 2 * i, needle.Data(), static_cast<size_t>(2 * n)) == 0) return i;
  return -1;
}

}  // namespace

GString::GString(const char* text) {
  setEncoding(GEncoding::ASCII());
  if (text && *text) {
    const size_t n = std::strlen(text);
    // Checked before the cast, so that both the length and the extra byte of capacity fit an
    // int32_t.
    if (n > 0x7FFFFFF0u) throw GSimpleException(kBufferTooLongCode);
    GBuffer::Assign(text, static_cast<int32_t>(n), static_cast<int32_t>(n) + 1);
  }
}

GString::GString(const char* text, GEncoding* encoding) { SetText(text, encoding); }

GString::GString(const void* bytes, int32_t byteLength, GEncoding* encoding) { Assign(bytes, byteLength, encoding); }

// The bytes are taken over as they are; the encoding labels them and converts nothing.
GString::GString(GBuffer&& bytes, GEncoding* encoding) : GBuffer(std::move(bytes)) { setEncoding(encoding); }

GString::GString(int32_t value) : GBuffer(value) { setEncoding(GEncoding::ASCII()); }
GString::GString(uint32_t value) : GBuffer(value) { setEncoding(GEncoding::ASCII()); }
GString::GString(uint64_t value) : GBuffer(value) { setEncoding(GEncoding::ASCII()); }
GString::GString(double value, const GBuffer& format) : GBuffer(value, format) { setEncoding(GEncoding::ASCII()); }

GString::GString(const GString& other) : GBuffer(other) { setEncoding(other.encoding_); }

// The base move leaves encoding_ untouched, so it can still be read here. The reference passes to
// this string without a new Acquire, and the null below stops the other destructor from releasing
// it.
GString::GString(GString&& other) noexcept : GBuffer(std::move(other)), encoding_(other.encoding_) {
  other.encoding_ = nullptr;
}

GString& GString::operator=(const GString& other) {
  if (this == &other) return *this;
  GBuffer::operator=(other);
  setEncoding(other.encoding_);
  return *this;
}

// The old bytes and encoding go to the other string, which releases them when it is destroyed.
GString& GString::operator=(GString&& other) noexcept {
  if (this == &other) return *this;
  GBuffer::Swap(other);
  std::swap(encoding_, other.encoding_);
  return *this;
}

GString::~GString() { setEncoding(nullptr); }

void GString::setEncoding(GEncoding* encoding) {
  // The new encoding is acquired before the old one is released, so setting the same encoding
  // again cannot drop its last reference.
  if (encoding) encoding->Acquire();
  GEncoding* old = encoding_;
  encoding_ = encoding;
  if (old) old->Release();
}

void GString::Assign(const void* bytes, int32_t byteLength, GEncoding* encoding) {
  GBuffer::Assign(bytes, byteLength, byteLength);
  setEncoding(encoding);
}

void GString::SetText(const char* text, GEncoding* encoding) {
  int32_t n = 0;
  // The encoding measures the text because a zero byte need not end it: "A" in little-endian
  // UTF-16 is 41 00, where strlen would stop after one byte.
  if (text) n = encoding ? encoding->TerminatedLength(text) : static_cast<int32_t>(std::strlen(text));
  GBuffer::Assign(text, n, n);
  setEncoding(encoding);
}

void GString::Adopt(GBuffer& bytes, GEncoding* encoding) {
  GBuffer::Swap(bytes);
  setEncoding(encoding);
  // After the swap the caller's buffer holds this string's former bytes, so it is emptied.
  bytes = GBuffer();
}

void GString::Clear() {
  GBuffer::Clear();
  setEncoding(nullptr);
}

GConversionStatus GString::EncodeInto(GBuffer& out, const GEncoding* target) const {
  // Without a source or target encoding the result is empty, and the status still reads clean.
  if (!encoding_ || !target) {
    out.Clear();
    return kConversionClean;
  }
  if (target == encoding_) {
    out = static_cast<const GBuffer&>(*this);
    return kConversionClean;
  }
  return target->ConvertFrom(*this, *encoding_, out);
}

GBuffer GString::EncodeTo(const GEncoding* target) const {
  GBuffer out;
  EncodeInto(out, target);
  return out;
}

std::string GString::ToStdString(const GEncoding* target) const {
  const GBuffer bytes = EncodeTo(target);
  return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

// A string without an encoding keeps its bytes and is merely labelled UTF-16; others are
// converted.
void GString::MakeUnicode() {
  GEncoding* unicode = GEncoding::Unicode();
  if (encoding_ && encoding_ != unicode) {
    GBuffer converted;
    encoding_->ConvertToUnicode(*this, *unicode, converted);
    GBuffer::Swap(converted);
  }
  setEncoding(unicode);
}

void GString::unicodeInto(GBuffer& out) const {
  if (!encoding_) {
    out.Clear();
    return;
  }
  GEncoding* unicode = GEncoding::Unicode();
  if (encoding_ == unicode) {
    // Lends this string's own bytes instead of copying them, so the view holds only while the
    // string is unchanged. Format makes its own copy before editing.
    out.Borrow(Data(), Length(), static_cast<int32_t>(Capacity()));
    return;
  }
  encoding_->ConvertToUnicode(*this, *unicode, out);
}

bool GString::operator==(const GString& other) const {
  // Equal encodings are compared byte by byte. Otherwise both sides go through UTF-16, so "true"
  // in ASCII equals "true" in UTF-16.
  if (encoding_ == other.encoding_) return GBuffer::operator==(other);
  GBuffer a;
  GBuffer b;
  unicodeInto(a);
  other.unicodeInto(b);
  return a == b;
}

// Hashing the UTF-16 form gives strings that compare equal across encodings the same hash.
uint32_t GString::Hash() const {
  GBuffer units;
  unicodeInto(units);
  return units.Hash();
}

void GString::Append(const GString& other) {
  // An empty string takes over the other's encoding along with its text, so building from an empty
  // string forces no conversion.
  if (!encoding_ || IsEmpty()) {
    *this = other;
    return;
  }
  if (!other.encoding_ || other.IsEmpty()) return;
  if (encoding_ == other.encoding_) {
    GBuffer::Append(other);
    return;
  }
  // Mixed encodings meet in UTF-16, and this string stays in it afterwards.
  MakeUnicode();
  GBuffer units;
  other.unicodeInto(units);
  GBuffer::Append(units);
}

GString GString::Concat(const GString& a, const GString& b) {
  GString result(a);
  result.Append(b);
  return result;
}

// Start and result count UTF-16 units. An empty needle gives 0 even for a later start.
int32_t GString::Find(const GString& needle, int32_t start) {
  if (start < 0) throwInvalid();
  MakeUnicode();
  GBuffer units;
  needle.unicodeInto(units);
  if (units.UnitCount() == 0) return 0;
  if (UnitCount() == 0) return -1;
  return findUnits(*this, units, start);
}

int32_t GString::FindLastChar(uint16_t unit, int32_t limit) {
  MakeUnicode();
  const int32_t last = UnitCount() - 1;
  // A limit past the end is cut to the last unit. A negative limit or an empty string skips the
  // loop and gives -1.
  for (int32_t i = limit < last ? limit : last; i >= 0; --i)
    if (UnitAt(i) == unit) return i;
  return -1;
}

GString GString::Mid(int32_t start, int32_t count) {
  GString result;
  Mid(start, count, result);
  return result;
}

void GString::Mid(int32_t start, int32_t count, GString& target) {
  if (start < 0) throwInvalid();
  MakeUnicode();
  const int32_t units = UnitCount();
  // The piece is complete before the target is assigned, so the target may be this very string.
  GBuffer bytes;
  if (start < units && (count == -1 || count > 0)) {
    const int32_t rest = units - start;
    // A count of -1 means the rest, and a larger count is cut to it: with 5 units, start 3 and
    // count 10, n is 2 and bytes 6 to 9 are taken.
    const int32_t n = (count == -1 || count > rest) ? rest : count;
    bytes = GBuffer::Mid(2 * start, 2 * n);
  }
  target = GString(std::move(bytes), GEncoding::Unicode());
}

void GString::Erase(int32_t start, int32_t count) {
  MakeUnicode();
  const int32_t units = UnitCount();
  // Unlike Mid, a range past the end throws instead of being cut. The sum is made in 64 bits so
  // that it cannot overflow.
  if (start < 0 || count < 0 || static_cast<int64_t>(start) + count > units) throwInvalid();
  GBuffer::Erase(2 * start, 2 * count);
}

// The pattern and replacement come by value, so converting them leaves the caller's strings alone.
bool GString::ReplaceAll(int32_t start, GString what, GString with) {
  if (what.IsEmpty()) return false;
  MakeUnicode();
  what.MakeUnicode();
  with.MakeUnicode();
  const int32_t whatUnits = what.UnitCount();
  const int32_t withUnits = with.UnitCount();
  if (whatUnits == 0) return false;
  bool replaced = false;
  if (start < 0) throwInvalid();
  int32_t pos = findUnits(*this, what, start);
  while (pos >= 0) {
    GBuffer::Replace(2 * pos, 2 * whatUnits, with);
    replaced = true;
    // The search resumes behind the inserted text, so replacing "a" with "aa" ends instead of
    // matching its own output.
    pos = findUnits(*this, what, pos + withUnits);
  }
  return replaced;
}

// Units are mapped one at a time by the C locale's rules, so the unit count stays the same.
void GString::ToLower() {
  if (!encoding_ || Length() == 0) return;
  MakeUnicode();
  for (int32_t i = 0; i < UnitCount(); ++i)
    SetUnit(i, static_cast<uint16_t>(std::towlower(static_cast<wint_t>(UnitAt(i)))));
}

void GString::ToUpper() {
  if (!encoding_ || Length() == 0) return;
  MakeUnicode();
  for (int32_t i = 0; i < UnitCount(); ++i)
    SetUnit(i, static_cast<uint16_t>(std::towupper(static_cast<wint_t>(UnitAt(i)))));
}

// Fills %1 to %9 by position and %s by the next argument in turn. The two ways do not affect each
// other: in "%1 %s" both take the first argument. A placeholder without an argument stays in the
// text.
void GString::Format(const GArray<GString>& arguments) {
  GBuffer text;
  {
    GBuffer units;
    unicodeInto(units);
    text.SetBytes(units.Data(), units.Length());
  }
  const int32_t argumentCount = arguments.Count();
  GArray<GBuffer> values;
  for (int32_t i = 0; i < argumentCount; ++i) {
    GBuffer units;
    arguments[i].unicodeInto(units);
    values.Append(GBuffer(units.Data(), units.Length()));
  }
  int32_t unitCount = text.UnitCount();
  if (unitCount >= 2) {
    int32_t nextInOrder = 0;
    int32_t j = 0;
    while (j < unitCount - 1) {
      if (text.UnitAt(j) != '%') {
        ++j;
        continue;
      }
      const uint16_t follower = text.UnitAt(j + 1);
      int32_t index = -1;
      if (follower >= '1' && follower <= '9') {
        if (follower - '1' < argumentCount) index = follower - '1';
      } else if (follower == 's' && nextInOrder < argumentCount) {
        index = nextInOrder++;
      }
      if (index < 0) {
        ++j;
        continue;
      }
      const GBuffer& value = values[index];
      // A placeholder is two units, hence 4 bytes. Moving j past the value keeps a percent sign
      // inside an argument from being expanded. For "%1!" with "abc", j goes to 3 and unitCount
      // from 3 to 4.
      text.Replace(2 * j, 4, value);
      j += value.UnitCount();
      unitCount += value.UnitCount() - 2;
    }
  }
  GBuffer::Swap(text);
  setEncoding(GEncoding::Unicode());
}

void GString::Format(const GString& first, const GString& second) {
  GArray<GString> arguments;
  arguments.Append(first);
  arguments.Append(second);
  Format(arguments);
}

// Splitting "a,,b" at "," gives "a", "" and "b" with keepEmpty, and "a" and "b" without. An empty
// separator leaves the text in one piece.
void GString::Split(const GString& separator, GArray<GString>& out, bool keepEmpty) {
  out.Clear();
  if (!keepEmpty && IsEmpty()) return;
  GBuffer text;
  GBuffer sep;
  unicodeInto(text);
  separator.unicodeInto(sep);
  const int32_t units = text.UnitCount();
  auto addPiece = [&](int32_t from, int32_t to) {
    if (!keepEmpty && to <= from) return;
    out.Append(GString(text.Data() + 2 * from, 2 * (to - from), GEncoding::Unicode()));
  };
  const int32_t n = sep.UnitCount();
  int32_t pieceStart = 0;
  if (n > 0) {
    for (int32_t at = findUnits(text, sep, 0); at >= 0; at = findUnits(text, sep, pieceStart)) {
      addPiece(pieceStart, at);
      pieceStart = at + n;
    }
  }
  // What follows the last separator, or the whole text when none was found.
  addPiece(pieceStart, units);
}

void GString::AddBackslashes() {
  MakeUnicode();
  GBuffer::AddBackslashes();
}

void GString::Quote() {
  // Escaping comes first so that the outer quotes are not escaped, and it leaves the string in
  // UTF-16, which AppendUnit needs. The reserve of 4 bytes covers the two quote units.
  AddBackslashes();
  GBuffer quoted;
  quoted.Reserve(Length() + 4);
  quoted.AppendUnit('"');
  quoted.Append(*this);
  quoted.AppendUnit('"');
  GBuffer::Swap(quoted);
}

// Goes through ASCII so that the parser sees one byte per digit.
int32_t GString::ToInt() const { return static_cast<int32_t>(EncodeTo(GEncoding::ASCII()).ToLong()); }

// The case must match: "True" is not true. The encoding does not matter.
bool GString::IsTrue() const { return *this == GString("true"); }

void GString::AppendRecord(const GString& label, const GString& value, const GString& suffix) {
  Append(label);
  Append(GString("\t"));
  Append(value);
  Append(suffix);
  Append(GString("\n"));
}

GBuffer GString::FromTextUnicode(const char* text, GEncoding* encoding) {
  const GString source(text, encoding);
  GBuffer out;
  source.EncodeInto(out, GEncoding::Unicode());
  return GBuffer(out.Data(), out.Length());
}

// Gives functions that return a reference, such as CurrentLanguage, something lasting to refer to.
const GString& GString::Empty() {
  static const GString empty;
  return empty;
}

}  // namespace foundation
