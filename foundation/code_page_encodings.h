#pragma once
// Encodings of the system's code pages (the ANSI code page, Shift-JIS, GBK
// and any other), converted by the platform's code-page functions. One
// encoding is made per code page on first request and kept by the factory
// for the life of the library.
#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/encoding.h"
#include "foundation/hash_map.h"

namespace foundation {

class GPlatformEncoding : public GCustomEncoding {
 public:
  // Folds UTF-16 text in place: decomposed sequences become precomposed
  // characters, or with foldCompatibility the characters of the
  // compatibility zone become their standard forms.
  virtual void FoldText(GBuffer& text, bool foldCompatibility) const = 0;
  bool GetGlyphName(const GCharacter& character, GBuffer& name) const override;
  void GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const override;
};

class PWinPlatformEncoding final : public GPlatformEncoding {
 public:
  explicit PWinPlatformEncoding(uint32_t codePage);

  GConversionStatus ConvertToUnicode(const GBuffer& text, const GEncoding& target, GBuffer& out) const override;
  GConversionStatus FromUnicode(const GBuffer& text, GBuffer& out) const override;
  void FoldText(GBuffer& text, bool foldCompatibility) const override;
  const char* GetName() const override { return name_.CStr(); }
  uint32_t CodePage() const { return codePage_; }

 private:
  uint32_t codePage_;
  GBuffer name_;
};

class GPlatformEncodingFactory {
 public:
  GPlatformEncodingFactory() = default;
  GPlatformEncodingFactory(const GPlatformEncodingFactory&) = delete;
  GPlatformEncodingFactory& operator=(const GPlatformEncodingFactory&) = delete;

  // Each answers an encoding without a new reference for the caller.
  virtual GPlatformEncoding* GetSystemEncoding() = 0;
  virtual GPlatformEncoding* GetJapaneseEncoding() = 0;
  virtual GPlatformEncoding* GetChineseEncoding() = 0;
  virtual GPlatformEncoding* GetKeyboardEncoding() { return GetSystemEncoding(); }
  virtual ~GPlatformEncodingFactory() = default;

  // The factory of the library, installed by its start, released at its end.
  static GPlatformEncodingFactory* Instance();
  static void Install();
  static void Uninstall();
};

class PWinPlatformEncodingFactory final : public GPlatformEncodingFactory {
 public:
  PWinPlatformEncodingFactory() = default;
  ~PWinPlatformEncodingFactory() override;

  GPlatformEncoding* GetSystemEncoding() override;
  GPlatformEncoding* GetJapaneseEncoding() override;
  GPlatformEncoding* GetChineseEncoding() override;
  GPlatformEncoding* GetKeyboardEncoding() override;
  // The cached encoding of the code page, made on first request.
  PWinPlatformEncoding* GetEncodingForCodePage(uint32_t codePage);

 private:
  GHashMap<uint32_t, PWinPlatformEncoding*>* cache_ = nullptr;
  PWinPlatformEncoding* japanese_ = nullptr;
  int64_t systemCodePage_ = -1;
  PWinPlatformEncoding* system_ = nullptr;
};

}  // namespace foundation
