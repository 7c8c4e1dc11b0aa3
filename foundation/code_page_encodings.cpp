/*
 * Converts text between UTF-16 and Windows code pages through MultiByteToWideChar,
 * WideCharToMultiByte and FoldStringW, and hands the encodings out from a reference-counted cache.
 * Glyph names go by way of UTF-16: a character is decoded and the Unicode encoding is asked for
 * its name, and the way back takes the same steps in reverse. Instance() answers null until
 * Install() has run and again after Uninstall(), which drops the factory's references to the
 * encodings it made.
 */
#include "foundation/code_page_encodings.h"

#include <cstdint>
#include <string>

#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/encoding.h"
#include "pal/code_pages.h"
#include "platform/settings.h"

namespace foundation {

namespace {

constexpr uint32_t kJapaneseCodePage = 932;
constexpr uint32_t kChineseCodePage = 936;
constexpr char kNamePrefix[] = "WinPlatformEncoding_CodePage";
const char kDefaultCharacter[] = {static_cast<char>(kReplacementByte), 0};

// Owned here: Install() fills it and Uninstall() deletes it.
GPlatformEncodingFactory* gFactory = nullptr;

const char16_t* unitsOf(const GBuffer& text) { return reinterpret_cast<const char16_t*>(text.Data()); }

}  // namespace

// Platform encodings: glyph names through UTF-16

bool GPlatformEncoding::GetGlyphName(const GCharacter& character, GBuffer& name) const {
  name.Clear();
  if (character.IsEmpty() || character.Length() > 4) return false;
  GBuffer bytes;
  GBuffer wide;
  character.CopyTo(bytes);
  ConvertToUnicode(bytes, *Unicode(), wide);
  // Two bytes are exactly one UTF-16 unit. A surrogate pair, or bytes that decode to two
  // characters, give 4 and get no name.
  if (wide.Length() != 2) return false;
  return Unicode()->GetGlyphName(GCharacter::FromUnit(wide.UnitAt(0)), name);
}

void GPlatformEncoding::GetCharacterForGlyphName(const GBuffer& name, GCharacter& out) const {
  GCharacter wide;
  Unicode()->GetCharacterForGlyphName(name, wide);
  out.Clear();
  if (!wide.IsSingleUnicodeCharacter()) return;
  GBuffer text;
  GBuffer bytes;
  wide.CopySwappedTo(text);
  // Only a clean conversion counts: a lossy one would deliver the default character instead of the
  // glyph asked for. Otherwise out stays empty, which GCustomEncoding::ConvertFrom takes as no
  // match.
  if (Unicode()->ConvertToCustom(text, *this, bytes) == kConversionClean) out.SetBytes(bytes.Data(), bytes.Length());
}

// One code page

PWinPlatformEncoding::PWinPlatformEncoding(uint32_t codePage) : codePage_(codePage), name_(kNamePrefix) {
  name_.Append(GBuffer(codePage));
}

GConversionStatus PWinPlatformEncoding::ConvertToUnicode(const GBuffer& text, const GEncoding& target,
                                                         GBuffer& out) const {
  (void)target;
  out.Clear();
  // The platform call fails on a length of zero, so empty text is answered before it.
  if (text.Length() == 0) return kConversionClean;
  const auto* bytes = reinterpret_cast<const char*>(text.Data());
  // Room for one UTF-16 unit per input byte. A single-byte and a double-byte character, 3 bytes
  // together, reserve 6 bytes and fill 4; SetLength then cuts the buffer to what was written.
  out.Reserve(2 * text.Length());
  auto* room = reinterpret_cast<char16_t*>(out.Data());
  int units = pal::MultiByteToWideChar(codePage_, pal::MB_ERR_INVALID_CHARS | pal::MB_PRECOMPOSED, bytes,
                                       text.Length(), room, text.Length());
  GConversionStatus status = kConversionClean;
  // The strict call returns 0 at an invalid sequence. The second call drops that check, so out
  // still receives what can be decoded while the status reports the failure.
  if (units == 0) {
    units = pal::MultiByteToWideChar(codePage_, pal::MB_PRECOMPOSED, bytes, text.Length(), room, text.Length());
    status = kConversionFailed;
  }
  out.SetLength(2 * units);
  return status;
}

GConversionStatus PWinPlatformEncoding::FromUnicode(const GBuffer& text, GBuffer& out) const {
  out.Clear();
  if (text.Length() == 0) return kConversionClean;
  // The room the bytes need first: a character of a multi-byte code page
  // can take more bytes than its UTF-16 form.
  const int room = pal::WideCharToMultiByte(codePage_, 0, unitsOf(text), text.UnitCount(), nullptr, 0,
                                            kDefaultCharacter, nullptr);
  if (room <= 0) return kConversionFailed;
  out.Reserve(room);
  pal::BOOL usedDefault = pal::FALSE;
  // Page, flags and default character must match the measuring call, or the room may not fit.
  // usedDefault turns true when a character has no form in the code page; out is then complete,
  // with kDefaultCharacter standing in for it.
  const int bytes = pal::WideCharToMultiByte(codePage_, 0, unitsOf(text), text.UnitCount(),
                                             reinterpret_cast<char*>(out.Data()), room, kDefaultCharacter,
                                             &usedDefault);
  if (bytes == 0) return kConversionFailed;
  out.SetLength(bytes);
  return usedDefault ? kConversionLossy : kConversionClean;
}

// Measures, folds into a second buffer and swaps it in only on success, so empty text or a failed
// call leaves text as it was. The second buffer is needed because FoldStringW can't write over its
// source. Precomposing turns U+0065 U+0301 into U+00E9: 4 bytes become 2.
void PWinPlatformEncoding::FoldText(GBuffer& text, bool foldCompatibility) const {
  const pal::DWORD mapping = foldCompatibility ? pal::MAP_FOLDCZONE : pal::MAP_PRECOMPOSED;
  const int units = pal::FoldStringW(mapping, unitsOf(text), text.UnitCount(), nullptr, 0);
  if (units <= 0) return;
  GBuffer folded;
  folded.Reserve(2 * units);
  const int written =
      pal::FoldStringW(mapping, unitsOf(text), text.UnitCount(), reinterpret_cast<char16_t*>(folded.Data()), units);
  if (written <= 0) return;
  folded.SetLength(2 * written);
  text.Swap(folded);
}

// The factory

GPlatformEncodingFactory* GPlatformEncodingFactory::Instance() { return gFactory; }

void GPlatformEncodingFactory::Install() {
  if (!gFactory) gFactory = new PWinPlatformEncodingFactory;
}

void GPlatformEncodingFactory::Uninstall() {
  delete gFactory;
  gFactory = nullptr;
}

// system_ and japanese_ hold references besides the cache's own. With 932 as the system code page
// both point to one encoding, which then carries three references from here, and each must be
// given back.
PWinPlatformEncodingFactory::~PWinPlatformEncodingFactory() {
  if (system_) system_->Release();
  if (japanese_) japanese_->Release();
  if (cache_) {
    {
      // The inner block ends the iteration before the map it walks is deleted.
      GHashMap<uint32_t, PWinPlatformEncoding*>::Iteration walk(*cache_);
      while (walk.Next()) walk.Value()->Release();
    }
    delete cache_;
  }
}

PWinPlatformEncoding* PWinPlatformEncodingFactory::GetEncodingForCodePage(uint32_t codePage) {
  if (!cache_) cache_ = new GHashMap<uint32_t, PWinPlatformEncoding*>();
  if (PWinPlatformEncoding** cached = cache_->Find(codePage)) return *cached;
  auto* encoding = new PWinPlatformEncoding(codePage);
  // This reference belongs to the cache; if the insert throws, it is given back so the encoding
  // doesn't leak.
  encoding->Acquire();
  try {
    cache_->Insert(codePage, encoding);
  } catch (...) {
    encoding->Release();
    throw;
  }
  return encoding;
}

GPlatformEncoding* PWinPlatformEncodingFactory::GetSystemEncoding() {
  if (!system_) {
    // Read once: a later change of the setting doesn't alter the system encoding of this factory.
    systemCodePage_ = platform::systemCodePage();
    system_ = GetEncodingForCodePage(static_cast<uint32_t>(systemCodePage_));
    system_->Acquire();
  }
  return system_;
}

GPlatformEncoding* PWinPlatformEncodingFactory::GetJapaneseEncoding() {
  if (!japanese_) {
    japanese_ = GetEncodingForCodePage(kJapaneseCodePage);
    japanese_->Acquire();
  }
  return japanese_;
}

GPlatformEncoding* PWinPlatformEncodingFactory::GetChineseEncoding() { return GetEncodingForCodePage(kChineseCodePage); }

// Asks the settings on each call, so unlike GetSystemEncoding() it follows a change.
GPlatformEncoding* PWinPlatformEncodingFactory::GetKeyboardEncoding() {
  // The keyboard's language comes from the same locale settings as the
  // system code page here.
  return GetEncodingForCodePage(platform::systemCodePage());
}

}  // namespace foundation
