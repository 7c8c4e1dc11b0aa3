#pragma once
// Encodings: how the bytes of a GString are to be read, and the conversions
// between them. UTF-16 (little-endian, no byte-order mark) is the hub: a text
// without a direct path decodes to UTF-16 first.
#include <atomic>
#include <cstdint>

#include "foundation/buffer.h"

namespace foundation {

// A reference-counted object: the count starts at 0, whoever stores the
// object acquires a reference, and releasing the last one deletes it. The
// count is atomic: texts that share an encoding may live on several threads.
class GRefCount {
 public:
  GRefCount() = default;
  GRefCount(const GRefCount&) = delete;
  GRefCount& operator=(const GRefCount&) = delete;
  virtual ~GRefCount() = default;

  void Acquire() const { count_.fetch_add(1, std::memory_order_relaxed); }
  void Release() const {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int32_t RefCount() const { return count_.load(std::memory_order_relaxed); }

 private:
  mutable std::atomic<int32_t> count_{0};
};

// Result of a conversion; two-step conversions combine theirs by OR, and
// only exactly kConversionClean counts as clean.
using GConversionStatus = uint32_t;
inline constexpr GConversionStatus kConversionClean = 1;
inline constexpr GConversionStatus kConversionLossy = 2;
inline constexpr GConversionStatus kConversionFailed = 4;

// The byte written for a character the target cannot hold.
inline constexpr uint8_t kReplacementByte = 0x40;

class GEncoding : public GRefCount {
 public:
  // Whether the text is well-formed in this encoding.
  virtual bool IsValid(const GBuffer& text) const = 0;
  // Converts text of the source encoding into out, in this encoding.
  virtual GConversionStatus ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const = 0;
  // Converts text of this encoding into the target's kind; without a direct
  // path through UTF-16.
  virtual GConversionStatus ConvertToASCII(const GBuffer& text, const GEncoding& target, GBuffer& out) const;
  virtual GConversionStatus ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const;
  // Decodes text of this encoding into UTF-16.
  virtual GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const = 0;
  virtual const char* GetName() const = 0;
  bool HasName(const char* name) const;
  // Normalises UTF-16 text in place; nothing in most encodings.
  virtual void Normalize(GBuffer& text) const { (void)text; }
  // Bytes before the terminator: a zero byte, or a zero unit for UTF-16.
  virtual int32_t TerminatedLength(const void* text) const;

  // The process-wide encodings; a getter hands out the stored pointer
  // without a reference, a setter acquires the new one before it releases
  // the old one (null releases the slot).
  static GEncoding* ASCII();
  static GEncoding* UTF8();
  static GEncoding* Unicode();
  static void SetASCII(GEncoding* encoding);
  static void SetUTF8(GEncoding* encoding);
  static void SetUnicode(GEncoding* encoding);
  // The singleton for a name, compared byte for byte; null when none.
  static GEncoding* FromName(const char* name);

  // Installs the built-in ASCII, UTF-8 and UTF-16 encodings in their slots,
  // and releases them again. Strings made from text before the library's
  // start-up install them on first use.
  static void InstallBuiltIns();
  static void ReleaseBuiltIns();
};

class GASCIIEncoding final : public GEncoding {
 public:
  bool IsValid(const GBuffer& text) const override;
  GConversionStatus ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const override;
  GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  const char* GetName() const override { return "ASCIIEncoding"; }
};

class GUTF8Encoding final : public GEncoding {
 public:
  bool IsValid(const GBuffer& text) const override;
  GConversionStatus ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const override;
  GConversionStatus ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  const char* GetName() const override { return "UTF-8Encoding"; }
};

class GUnicodeEncoding final : public GEncoding {
 public:
  bool IsValid(const GBuffer& text) const override;
  GConversionStatus ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const override;
  GConversionStatus ConvertToASCII(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  const char* GetName() const override { return "UnicodeEncoding"; }
  int32_t TerminatedLength(const void* text) const override;
};

}  // namespace foundation
