#pragma once
// Encodings: how the bytes of a GString are to be read, and the conversions
// between them. UTF-16 (little-endian, no byte-order mark) is the hub: a text
// without a direct path decodes to UTF-16 first. Conversions never throw for
// bad input: they answer a GConversionStatus and write 0x40 for a character
// the target cannot hold. The font encodings are in font_encodings.h, the
// system code pages in code_page_encodings.h.
#include <atomic>
#include <cstdint>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/character.h"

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

class GCustomEncoding;
class GPlatformEncodingFactory;

// An encoding. A text argument holds bytes in the encoding named; an out
// argument is emptied first and then filled.
class GEncoding : public GRefCount {
 public:
  // Whether the text is well-formed in this encoding.
  virtual bool IsValid(const GBuffer& text) const = 0;
  // Converts text of the source encoding into out, in this encoding.
  virtual GConversionStatus ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const = 0;
  // Text of this encoding into the target's kind; without a direct path
  // through UTF-16 (the statuses of both steps by OR; for UTF-8 the second
  // step's alone).
  virtual GConversionStatus ConvertToPDFDoc(const GBuffer& text, const GEncoding& target, GBuffer& out) const;
  virtual GConversionStatus ConvertToCustom(const GBuffer& text, const GCustomEncoding& target, GBuffer& out) const;
  virtual GConversionStatus ConvertToWinAnsi(const GBuffer& text, const GEncoding& target, GBuffer& out) const;
  virtual GConversionStatus ConvertToASCII(const GBuffer& text, const GEncoding& target, GBuffer& out) const;
  virtual GConversionStatus ConvertToMacRoman(const GBuffer& text, const GEncoding& target, GBuffer& out) const;
  virtual GConversionStatus ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const;
  // Decodes text of this encoding into UTF-16.
  virtual GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const = 0;
  // The characters of the text in order; false and an empty list when the
  // text does not split cleanly.
  virtual bool SplitCharacters(const GBuffer& text, GCharacterList& out) const;
  // The glyph name of a character of this encoding, as ASCII bytes.
  virtual bool GetGlyphName(const GCharacter& character, GBuffer& name) const = 0;
  // The character of a glyph name; emptied when there is none.
  virtual void GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const = 0;
  virtual const char* GetName() const = 0;
  // Same length and bytes as GetName (case-sensitive).
  virtual bool HasName(const GBuffer& name) const;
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
  static GEncoding* MacRoman();
  static GEncoding* PDFDoc();
  static GEncoding* WinAnsi();
  static void SetASCII(GEncoding* encoding);
  static void SetUTF8(GEncoding* encoding);
  static void SetUnicode(GEncoding* encoding);
  static void SetMacRoman(GEncoding* encoding);
  static void SetPDFDoc(GEncoding* encoding);
  static void SetWinAnsi(GEncoding* encoding);
  static void SetMacExpert(GEncoding* encoding);
  static void SetStandard(GEncoding* encoding);
  // The encodings of the system code page and of Japanese text (932).
  static GEncoding* System();
  static GEncoding* Japanese();
  // The singleton for a name, compared byte for byte; null when none.
  static GEncoding* FromName(const GBuffer& name);

  // The encodings' part of the library's start: the code-page factory, the
  // glyph tables, then the singletons in their order; and its end. Texts
  // made before the library's start install them on first use.
  static void InstallBuiltIns();
  static void ReleaseBuiltIns();
};

// An encoding that converts through UTF-16 with FromUnicode, falling back
// to glyph names when the Unicode path is not clean.
class GCustomEncoding : public GEncoding {
 public:
  bool IsValid(const GBuffer& text) const override;
  GConversionStatus ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const override;
  // Encodes UTF-16 text into this encoding.
  virtual GConversionStatus FromUnicode(const GBuffer& text, GBuffer& out) const = 0;
};

class GASCIIEncoding final : public GEncoding {
 public:
  bool IsValid(const GBuffer& text) const override;
  GConversionStatus ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const override;
  GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  bool SplitCharacters(const GBuffer& text, GCharacterList& out) const override;
  bool GetGlyphName(const GCharacter& character, GBuffer& name) const override;
  void GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const override;
  const char* GetName() const override { return "ASCIIEncoding"; }
};

class GUTF8Encoding final : public GEncoding {
 public:
  bool IsValid(const GBuffer& text) const override;
  GConversionStatus ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const override;
  GConversionStatus ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  bool SplitCharacters(const GBuffer& text, GCharacterList& out) const override;
  bool GetGlyphName(const GCharacter& character, GBuffer& name) const override;
  void GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const override;
  const char* GetName() const override { return "UTF-8Encoding"; }
};

// UTF-16, the hub: it carries the built-in 8-bit tables, the compatibility
// map and the glyph list.
class GUnicodeEncoding final : public GEncoding {
 public:
  bool IsValid(const GBuffer& text) const override;
  GConversionStatus ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const override;
  GConversionStatus ConvertToPDFDoc(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToCustom(const GBuffer& text, const GCustomEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToWinAnsi(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToASCII(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToMacRoman(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  bool SplitCharacters(const GBuffer& text, GCharacterList& out) const override;
  bool GetGlyphName(const GCharacter& character, GBuffer& name) const override;
  void GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const override;
  const char* GetName() const override { return "UnicodeEncoding"; }
  void Normalize(GBuffer& text) const override { NormalizeText(text); }
  int32_t TerminatedLength(const void* text) const override;

  // The glyph names of a character of one or two bytes, preferred first.
  void GetGlyphNames(const GCharacter& character, GArray<GBuffer>& names) const;
  // The compatibility decomposition of a character; false (out untouched)
  // when it has none.
  bool GetCompatibilityCharacter(const GCharacter& character, GCharacter& out) const;
  // Decomposed sequences become precomposed characters where the system
  // knows them.
  void NormalizeText(GBuffer& text) const;

  // Names that carry their value: uniXXXX, uXXXX..uXXXXXX; and ligature
  // names joined by "_".
  static bool ParseUnicodeGlyphName(const GBuffer& name, GCharacter& out);
  static bool ParseLigatureGlyphName(const GBuffer& name, GCharacter& out);

  // The reverse tables, the compatibility map and the glyph maps: built by
  // the library's start before any encoding exists, released at its end.
  static void InitGlyphTables();
  static void ReleaseGlyphTables();
};

}  // namespace foundation
