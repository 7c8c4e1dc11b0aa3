// Texts reach the foundation library from the analytics, from preference
// files and from the system: any bytes must convert, split, format and
// decode without a crash, and a clean conversion must come back unchanged;
// bytes in any encoding must be found, split and converted.
// The first byte picks the work done on the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/encoding.h"
#include "foundation/strings.h"

namespace {

using foundation::GArray;
using foundation::GBuffer;
using foundation::GEncoding;
using foundation::GString;

void roundTrip(const uint8_t* data, int32_t size, GEncoding* from, GEncoding* via) {
  const GString text(data, size, from);
  GBuffer converted;
  if (text.EncodeInto(converted, via) != foundation::kConversionClean) return;
  const GString back(converted.Data(), converted.Length(), via);
  GBuffer again;
  back.EncodeInto(again, from);
  if (!(again == static_cast<const GBuffer&>(text))) std::abort();
}

void textOperations(const uint8_t* data, int32_t size) {
  const int32_t half = size / 2;
  GString format(data, half, GEncoding::UTF8());
  GString argument(data + half, size - half, GEncoding::Unicode());
  GString formatted(format);
  formatted.Format(argument, format);
  GArray<GString> pieces;
  GString(format).Split(GString(","), pieces, true);
  GString replaced(formatted);
  replaced.ReplaceAll(0, GString("%"), argument);
  GString quoted(argument);
  quoted.Quote();
  quoted.ToUpper();
  (void)quoted.Find(format, 0);
  (void)quoted.Mid(half, size);
  (void)formatted.Hash();
  (void)(format == argument);
}

void byteOperations(const uint8_t* data, int32_t size) {
  GBuffer bytes(data, size);
  uint32_t value = 0;
  (void)bytes.ParseHex(value);
  GBuffer decoded;
  GBuffer::DecodeHex(reinterpret_cast<const char*>(data), size, decoded);
  GArray<GBuffer> pieces;
  bytes.Split(GBuffer(",;"), pieces, false);
  GBuffer joined;
  GBuffer::Join(pieces, GBuffer("|"), joined);
  GBuffer lines(bytes);
  lines.NormalizeLineEnds();
  lines.AddBackslashes();
  lines.StripEscMark();
  lines.TrimTrailingZeros(true);
  (void)lines.ToLong();
  foundation::GCharacter c;
  c.SetFromUnicodeText(bytes.Mid(0, 4));
  (void)c.IsSingleUnicodeCharacter();
}

// Bytes from outside in every encoding: found, split, converted between the
// font encodings and the code pages, with glyph names where Unicode fails.
void outsideBytes(const uint8_t* data, int32_t size) {
  const GBuffer bytes(data, size);
  GString found;
  (void)bytes.DecodeText(found);
  GBuffer firstClean;
  (void)found.EncodeFirstClean(firstClean);
  foundation::GCharacterList characters;
  GEncoding* const encodings[] = {GEncoding::UTF8(),    GEncoding::Unicode(), GEncoding::Japanese(),
                                  GEncoding::WinAnsi(), GEncoding::MacRoman(), GEncoding::PDFDoc()};
  GBuffer out;
  for (GEncoding* from : encodings) {
    (void)from->SplitCharacters(bytes, characters);
    for (GEncoding* to : encodings) (void)to->ConvertFrom(bytes, *from, out);
  }
  GBuffer name(bytes.Mid(0, 24));
  foundation::GCharacter c;
  GEncoding::Unicode()->GetCharacterForGlyphName(name, c);
  GEncoding::Japanese()->GetCharacterForGlyphName(name, c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  const uint8_t* rest = data + 1;
  const auto n = static_cast<int32_t>(size - 1);
  switch (data[0] % 7) {
    case 0:
      roundTrip(rest, n, GEncoding::UTF8(), GEncoding::Unicode());
      break;
    case 1:
      roundTrip(rest, n, GEncoding::Unicode(), GEncoding::UTF8());
      break;
    case 2:
      roundTrip(rest, n, GEncoding::ASCII(), GEncoding::Unicode());
      break;
    case 5:
      roundTrip(rest, n, GEncoding::System(), GEncoding::Unicode());
      break;
    case 6:
      outsideBytes(rest, n);
      break;
    case 3:
      textOperations(rest, n);
      break;
    default:
      byteOperations(rest, n);
      break;
  }
  return 0;
}
