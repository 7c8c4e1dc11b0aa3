#pragma once
// GString: a GBuffer of encoded bytes with a counted reference to the
// encoding they are to be read in. Character operations first convert the
// string in place to UTF-16; their positions and counts are in UTF-16 units.
#include <cstdint>
#include <string>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/encoding.h"
#include "foundation/hash_map.h"

namespace foundation {

class GString : public GBuffer {
 public:
  GString() = default;
  // Narrow text in ASCII.
  GString(const char* text);  // NOLINT(google-explicit-constructor)
  // Text up to its terminator as the encoding measures it; null text gives
  // an empty string in that encoding.
  GString(const char* text, GEncoding* encoding);
  GString(const void* bytes, int32_t byteLength, GEncoding* encoding);
  // Takes over the buffer's storage.
  GString(GBuffer&& bytes, GEncoding* encoding);
  explicit GString(int32_t value);
  explicit GString(uint32_t value);
  explicit GString(uint64_t value);
  GString(double value, const GBuffer& format);

  GString(const GString& other);
  GString(GString&& other) noexcept;
  GString& operator=(const GString& other);
  GString& operator=(GString&& other) noexcept;
  ~GString();

  static void* operator new(size_t size) { return ::operator new(size); }
  static void operator delete(void* block) { ::operator delete(block); }

  GEncoding* Encoding() const { return encoding_; }

  void Assign(const void* bytes, int32_t byteLength, GEncoding* encoding);
  void SetText(const char* text, GEncoding* encoding);
  // Exchanges storage with the buffer, which is used up.
  void Adopt(GBuffer& bytes, GEncoding* encoding);
  void Clear();
  bool IsEmpty() const { return Length() == 0; }

  // The text's bytes in the target encoding, and the conversion's status.
  GConversionStatus EncodeInto(GBuffer& out, const GEncoding* target) const;
  GBuffer EncodeTo(const GEncoding* target) const;
  std::string ToStdString(const GEncoding* target) const;
  void MakeUnicode();
  // The text in the first of the candidates (none: ASCII, WinAnsiEncoding,
  // MacRomanEncoding, the system code page, PDFDocEncoding, the Japanese
  // code page, UTF-16) that holds it cleanly; false and an empty out when
  // none does.
  bool EncodeFirstClean(GBuffer& out, const GArray<GEncoding*>* candidates = nullptr) const;

  bool operator==(const GString& other) const;
  bool operator!=(const GString& other) const { return !(*this == other); }
  uint32_t Hash() const;

  void Append(const GString& other);
  static GString Concat(const GString& a, const GString& b);

  // Unit index of the first occurrence at or after start (an empty needle:
  // 0); -1 when none.
  int32_t Find(const GString& needle, int32_t start);
  int32_t FindLastChar(uint16_t unit, int32_t limit);
  // The units [start, start + count) (count -1: to the end) as a UTF-16
  // string; a start at or behind the end gives an empty string.
  GString Mid(int32_t start, int32_t count = -1);
  void Mid(int32_t start, int32_t count, GString& target);
  void Erase(int32_t start, int32_t count);
  bool ReplaceAll(int32_t start, GString what, GString with);
  void ToLower();
  void ToUpper();

  // Substitutes "%1".."%9" and "%s" once, from left to right.
  void Format(const GArray<GString>& arguments);
  void Format(const GString& first, const GString& second);

  // Pieces between occurrences of the separator, as UTF-16 strings. An
  // empty separator gives the whole text as the one piece.
  void Split(const GString& separator, GArray<GString>& out, bool keepEmpty);

  void Quote();
  void AddBackslashes();
  int32_t ToInt() const;
  bool IsTrue() const;
  // label TAB value suffix LF
  void AppendRecord(const GString& label, const GString& value, const GString& suffix = Empty());

  // UTF-16 bytes of narrow text read in the encoding.
  static GBuffer FromTextUnicode(const char* text, GEncoding* encoding);

  // The library's empty string: no bytes, no encoding.
  static const GString& Empty();

 private:
  void setEncoding(GEncoding* encoding);
  // The UTF-16 form into out (a view of the bytes when already UTF-16).
  void unicodeInto(GBuffer& out) const;

  GEncoding* encoding_ = nullptr;
};

template <>
struct GHashTraits<GBuffer> {
  static uint32_t Hash(const GBuffer& key) { return key.Hash(); }
  static bool Equal(const GBuffer& a, const GBuffer& b) { return a == b; }
};

template <>
struct GHashTraits<GString> {
  static uint32_t Hash(const GString& key) { return key.Hash(); }
  static bool Equal(const GString& a, const GString& b) { return a == b; }
};

}  // namespace foundation
