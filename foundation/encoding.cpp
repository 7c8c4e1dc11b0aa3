/*
 * Keeps the built-in encodings in reference-counted slots, fills them at the first request, and
 * supplies the conversions that encodings share. UTF-16 is the hub: text is decoded by its source
 * and the Unicode encoding then converts it to the target. Custom encodings add a second route
 * that matches characters by glyph name when the Unicode route isn't clean. Installing also
 * creates the platform encoding factory, which is why System() and Japanese() trigger it before
 * they ask for one. After ReleaseBuiltIns() the getters answer null until a slot is set or
 * AllowEncodingReinstall() is called.
 */
#include "foundation/encoding.h"
#include "foundation/encoding_lifetime.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/code_page_encodings.h"
#include "foundation/font_encodings.h"

namespace foundation {

namespace {

GEncoding* gASCII = nullptr;
GEncoding* gUTF8 = nullptr;
GEncoding* gUnicode = nullptr;
GEncoding* gMacRoman = nullptr;
GEncoding* gPDFDoc = nullptr;
GEncoding* gWinAnsi = nullptr;
GEncoding* gMacExpert = nullptr;
GEncoding* gStandard = nullptr;

// Set once the encodings were installed (or released on purpose): the
// getters then answer the slots as they stand.
std::atomic<bool> gInstalled{false};
// The thread that is installing them reads the slots while it fills them.
thread_local bool tInstalling = false;

// Acquires before it releases: if the slot is given the encoding it already holds, the reverse
// order could destroy it in between. A null encoding just empties the slot.
void setSlot(GEncoding*& slot, GEncoding* encoding) {
  if (encoding) encoding->Acquire();
  GEncoding* old = slot;
  slot = encoding;
  if (old) old->Release();
}

// Takes the slot by reference so that it is read after the installation, not before.
GEncoding* installed(GEncoding*& slot) {
  // A getter called while this thread installs must skip the lock: the mutex is not recursive, and
  // taking it twice would hang. Other threads wait here and find the flag set when they get in.
  if (!gInstalled.load(std::memory_order_acquire) && !tInstalling) {
    static std::mutex lock;
    std::lock_guard<std::mutex> hold(lock);
    if (!gInstalled.load(std::memory_order_relaxed)) GEncoding::InstallBuiltIns();
  }
  return slot;
}

// At process exit a slot that still holds an encoding releases it.
struct SlotsAtExit {
  ~SlotsAtExit() {
    // After ReleaseBuiltIns() the slots are null and this does nothing, unless one was set again.
    for (GEncoding** slot : {&gWinAnsi, &gUTF8, &gUnicode, &gStandard, &gPDFDoc, &gMacRoman, &gMacExpert, &gASCII})
      setSlot(*slot, nullptr);
  }
} gSlotsAtExit;

// Decodes the text with the source, then converts the UTF-16 form with the
// hub's operation of the target's kind.
template <class Step>
GConversionStatus throughUnicode(const GEncoding& source, const GBuffer& text, GBuffer& out, bool secondAlone,
                                 Step step) {
  // out is cleared before text is read, so the two must be different buffers. The Unicode encoding
  // has to answer the step's operation itself; if it inherited the version below, the call would
  // come back here without end.
  out.Clear();
  GEncoding* unicode = GEncoding::Unicode();
  GBuffer scratch;
  const GConversionStatus first = source.ConvertToUnicode(text, *unicode, scratch);
  // Stops with out empty: the target's conversion isn't tried on text that couldn't be decoded.
  if (first == kConversionFailed) return first;
  const GConversionStatus second = step(*unicode, scratch);
  // Normally both statuses are combined, so a loss in decoding still shows after a clean second
  // step. With secondAlone it doesn't.
  return secondAlone ? second : (first | second);
}

}  // namespace

bool GEncoding::HasName(const GBuffer& name) const {
  const char* own = GetName();
  if (!own) return false;
  // Lengths are compared first, so memcmp stays within both texts and a mere prefix doesn't match.
  const size_t n = std::strlen(own);
  return static_cast<size_t>(name.Length()) == n && std::memcmp(own, name.Data(), n) == 0;
}

// Counts bytes up to the first zero byte, so it suits only text in which no character contains
// one. In UTF-16 the letter A is 41 00 and would end the count at 1.
int32_t GEncoding::TerminatedLength(const void* text) const {
  return text ? static_cast<int32_t>(std::strlen(static_cast<const char*>(text))) : 0;
}

GConversionStatus GEncoding::ConvertToPDFDoc(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  return throughUnicode(*this, text, out, false,
                        [&](GEncoding& u, const GBuffer& s) { return u.ConvertToPDFDoc(s, target, out); });
}

GConversionStatus GEncoding::ConvertToCustom(const GBuffer& text, const GCustomEncoding& target, GBuffer& out) const {
  return throughUnicode(*this, text, out, false,
                        [&](GEncoding& u, const GBuffer& s) { return u.ConvertToCustom(s, target, out); });
}

GConversionStatus GEncoding::ConvertToWinAnsi(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  return throughUnicode(*this, text, out, false,
                        [&](GEncoding& u, const GBuffer& s) { return u.ConvertToWinAnsi(s, target, out); });
}

GConversionStatus GEncoding::ConvertToASCII(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  return throughUnicode(*this, text, out, false,
                        [&](GEncoding& u, const GBuffer& s) { return u.ConvertToASCII(s, target, out); });
}

GConversionStatus GEncoding::ConvertToMacRoman(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  return throughUnicode(*this, text, out, false,
                        [&](GEncoding& u, const GBuffer& s) { return u.ConvertToMacRoman(s, target, out); });
}

GConversionStatus GEncoding::ConvertToUTF8(const GBuffer& text, const GEncoding& target, GBuffer& out) const {
  // UTF-8 passes true: a decoding that was lossy but didn't fail leaves no trace in the status.
  return throughUnicode(*this, text, out, true,
                        [&](GEncoding& u, const GBuffer& s) { return u.ConvertToUTF8(s, target, out); });
}

// Splits the UTF-16 form, then converts each piece back to this encoding's bytes. It is all or
// nothing: one character that doesn't come back cleanly empties the list and answers false.
bool GEncoding::SplitCharacters(const GBuffer& text, GCharacterList& out) const {
  out.Clear();
  GEncoding* unicode = Unicode();
  GBuffer wide;
  if (ConvertToUnicode(text, *unicode, wide) != kConversionClean || !unicode->SplitCharacters(wide, out)) {
    out.Clear();
    return false;
  }
  GBuffer little;
  GBuffer bytes;
  for (GCharacter& c : out) {
    // The converters read UTF-16 low byte first, so the character's bytes are swapped before the
    // call.
    c.CopySwappedTo(little);
    if (ConvertFrom(little, *unicode, bytes) != kConversionClean) {
      out.Clear();
      return false;
    }
    c.SetBytes(bytes.Data(), bytes.Length());
  }
  return true;
}

GEncoding* GEncoding::ASCII() { return installed(gASCII); }
GEncoding* GEncoding::UTF8() { return installed(gUTF8); }
GEncoding* GEncoding::Unicode() { return installed(gUnicode); }
GEncoding* GEncoding::MacRoman() { return installed(gMacRoman); }
GEncoding* GEncoding::PDFDoc() { return installed(gPDFDoc); }
GEncoding* GEncoding::WinAnsi() { return installed(gWinAnsi); }
void GEncoding::SetASCII(GEncoding* encoding) { setSlot(gASCII, encoding); }
void GEncoding::SetUTF8(GEncoding* encoding) { setSlot(gUTF8, encoding); }
void GEncoding::SetUnicode(GEncoding* encoding) { setSlot(gUnicode, encoding); }
void GEncoding::SetMacRoman(GEncoding* encoding) { setSlot(gMacRoman, encoding); }
void GEncoding::SetPDFDoc(GEncoding* encoding) { setSlot(gPDFDoc, encoding); }
void GEncoding::SetWinAnsi(GEncoding* encoding) { setSlot(gWinAnsi, encoding); }
void GEncoding::SetMacExpert(GEncoding* encoding) { setSlot(gMacExpert, encoding); }
void GEncoding::SetStandard(GEncoding* encoding) { setSlot(gStandard, encoding); }

GEncoding* GEncoding::System() {
  // Called for its effect, not its result: the installation creates the factory that Instance()
  // answers.
  installed(gASCII);
  GPlatformEncodingFactory* factory = GPlatformEncodingFactory::Instance();
  return factory ? factory->GetSystemEncoding() : nullptr;
}

GEncoding* GEncoding::Japanese() {
  installed(gASCII);
  GPlatformEncodingFactory* factory = GPlatformEncodingFactory::Instance();
  return factory ? factory->GetJapaneseEncoding() : nullptr;
}

GEncoding* GEncoding::FromName(const GBuffer& name) {
  auto is = [&](const char* text) {
    const size_t n = std::strlen(text);
    return static_cast<size_t>(name.Length()) == n && std::memcmp(name.Data(), text, n) == 0;
  };
  if (is("WinAnsiEncoding")) return WinAnsi();
  if (is("MacRomanEncoding")) return MacRoman();
  if (is("UnicodeEncoding")) return Unicode();
  // This name leads to the factory's code page 932 encoding, and gives null when there is no
  // factory.
  if (is("ShiftJISEncoding")) return Japanese();
  if (is("UTF8Encoding")) return UTF8();
  return nullptr;
}

void GEncoding::InstallBuiltIns() {
  // A nested call leaves the flag to the outermost one; clearing it early would send the outer
  // call's getters back to the lock.
  const bool outer = !tInstalling;
  tInstalling = true;
  try {
    GPlatformEncodingFactory::Install();
    GUnicodeEncoding::InitGlyphTables();
    // Only empty slots are filled, so an encoding set beforehand stays. After an exception
    // gInstalled is still unset, and the next getter tries again, keeping what was already made.
    if (!gASCII) SetASCII(new GASCIIEncoding);
    if (!gMacRoman) SetMacRoman(new GMacRomanEncoding);
    if (!gPDFDoc) SetPDFDoc(new GPDFDocEncoding);
    if (!gUnicode) SetUnicode(new GUnicodeEncoding);
    if (!gMacExpert) SetMacExpert(new GMacExpertEncoding);
    if (!gStandard) SetStandard(new GStandardEncoding);
    if (!gUTF8) SetUTF8(new GUTF8Encoding);
    if (!gWinAnsi) SetWinAnsi(new GWinAnsiEncoding);
  } catch (...) {
    if (outer) tInstalling = false;
    throw;
  }
  if (outer) tInstalling = false;
  gInstalled.store(true, std::memory_order_release);
}

void GEncoding::ReleaseBuiltIns() {
  // Set first, so that a getter called during the release doesn't start a new installation.
  gInstalled.store(true, std::memory_order_release);
  GUnicodeEncoding::ReleaseGlyphTables();
  SetWinAnsi(nullptr);
  SetUTF8(nullptr);
  SetUnicode(nullptr);
  SetStandard(nullptr);
  SetPDFDoc(nullptr);
  SetMacRoman(nullptr);
  SetMacExpert(nullptr);
  SetASCII(nullptr);
  GPlatformEncodingFactory::Uninstall();
}

// The next getter call installs again, filling whichever slots are empty.
void AllowEncodingReinstall() { gInstalled.store(false, std::memory_order_release); }

// Custom encodings

bool GCustomEncoding::IsValid(const GBuffer& text) const {
  GBuffer wide;
  return Unicode()->ConvertFrom(text, *this, wide) == kConversionClean;
}

// Tries the Unicode route first. If that isn't clean, each character is looked up by glyph name,
// and that result replaces the first only when all characters have a match.
GConversionStatus GCustomEncoding::ConvertFrom(const GBuffer& text, const GEncoding& source, GBuffer& out) const {
  out.Clear();
  GEncoding* unicode = Unicode();
  GBuffer wide;
  GConversionStatus status = source.ConvertToUnicode(text, *unicode, wide);
  // Skipped when decoding wasn't clean; out is then still empty when it is set aside.
  if (status == kConversionClean) status = FromUnicode(wide, out);
  if (status == kConversionClean) return status;

  // Characters that carry the same glyph name in both encodings still
  // convert when their Unicode values differ or are missing.
  GBuffer setAside;
  setAside.Swap(out);
  out.Clear();
  // UTF-16 is read two bytes at a time, so 41 00 becomes unit 0x0041; any other source is read
  // byte by byte. The loop takes whole steps only: of 5 bytes of UTF-16, the last is left out.
  const bool units = &source == unicode;
  const int32_t step = units ? 2 : 1;
  GCharacter character;
  GCharacter matched;
  GBuffer name;
  for (int32_t at = 0; at + step <= text.Length(); at += step) {
    if (units)
      character.SetUnit(static_cast<uint16_t>(text.Data()[at] | (text.Data()[at + 1] << 8)));
    else
      character.SetByte(text.Data()[at]);
    // Keeps the previous character's match from being appended again when this one has none.
    matched.Clear();
    if (source.GetGlyphName(character, name) && !name.IsEmpty()) GetCharacterForGlyphName(name, matched);
    // One unmatched character gives up the whole attempt: out gets back the Unicode route's text,
    // and the caller sees that route's status.
    if (name.IsEmpty() || matched.IsEmpty()) {
      out.Swap(setAside);
      return status;
    }
    out.Append(matched);
  }
  return kConversionClean;
}

}  // namespace foundation
