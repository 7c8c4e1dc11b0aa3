// Prints what the foundation library's encodings make of every row of their
// tables, for encoding_tables_test.py to compare with independent
// references. Usage:
//   encoding_dump decode ENCODING      every byte, and for code pages every
//                                      two-byte sequence with a lead >= 0x80
//   encoding_dump encode ENCODING      every UTF-16 unit outside the surrogates
//   encoding_dump utf8                 UTF-8 of every code point, and the
//                                      statuses of the malformed samples
//   encoding_dump glyphs               the character of every glyph name and
//                                      the names of every character
// ENCODING: ascii, macroman, winansi, pdfdoc, standard, macexpert or cpN.
// A line is: input (hex) TAB output (hex) TAB status.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/code_page_encodings.h"
#include "foundation/encoding.h"
#include "foundation/encoding_tables.h"
#include "foundation/font_encodings.h"

namespace {

using namespace foundation;

std::string hexOf(const uint8_t* p, int32_t n) {
  std::string out;
  char two[3];
  for (int32_t i = 0; i < n; ++i) {
    std::snprintf(two, sizeof two, "%02X", p[i]);
    out += two;
  }
  return out;
}
std::string hexOf(const GBuffer& b) { return hexOf(b.Data(), b.Length()); }

void line(const GBuffer& in, const GBuffer& out, GConversionStatus status) {
  std::printf("%s\t%s\t%u\n", hexOf(in).c_str(), hexOf(out).c_str(), status);
}

GEncoding* encodingNamed(const std::string& name, GSimpleEncoding*& owned) {
  GEncoding::System();
  if (name == "ascii") return GEncoding::ASCII();
  if (name == "macroman") return GEncoding::MacRoman();
  if (name == "winansi") return GEncoding::WinAnsi();
  if (name == "pdfdoc") return GEncoding::PDFDoc();
  if (name == "standard") return owned = new GStandardEncoding;
  if (name == "macexpert") return owned = new GMacExpertEncoding;
  if (name.rfind("cp", 0) == 0) {
    auto* factory = static_cast<PWinPlatformEncodingFactory*>(GPlatformEncodingFactory::Instance());
    return factory->GetEncodingForCodePage(static_cast<uint32_t>(std::stoul(name.substr(2))));
  }
  return nullptr;
}

void decodeAll(GEncoding& e, bool pairs) {
  GBuffer out;
  for (int b = 0; b < 256; ++b) {
    const uint8_t byte = static_cast<uint8_t>(b);
    GBuffer in(&byte, 1);
    line(in, out, e.ConvertToUnicode(in, *GEncoding::Unicode(), out) & 0xFF);
  }
  if (!pairs) return;
  for (int lead = 0x80; lead < 256; ++lead)
    for (int trail = 0; trail < 256; ++trail) {
      const uint8_t two[2] = {static_cast<uint8_t>(lead), static_cast<uint8_t>(trail)};
      GBuffer in(two, 2);
      line(in, out, e.ConvertToUnicode(in, *GEncoding::Unicode(), out));
    }
}

void encodeAll(GEncoding& e) {
  GBuffer out;
  for (uint32_t u = 0; u < 0x10000; ++u) {
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    GBuffer in;
    in.AppendUnit(static_cast<uint16_t>(u));
    line(in, out, e.ConvertFrom(in, *GEncoding::Unicode(), out));
  }
}

void utf8All() {
  GEncoding* u8 = GEncoding::UTF8();
  GEncoding* u16 = GEncoding::Unicode();
  GBuffer out;
  GBuffer back;
  for (uint32_t cp = 0; cp <= 0x10FFFF; cp += (cp < 0x10000 ? 1 : 0x3F)) {
    GCharacter c;
    if (!c.SetCodePoint(cp)) continue;
    GBuffer wide;
    c.CopySwappedTo(wide);
    const GConversionStatus status = u8->ConvertFrom(wide, *u16, out);
    const GConversionStatus again = u16->ConvertFrom(out, *u8, back);
    std::printf("%s\t%s\t%u\t%s\t%u\n", hexOf(wide).c_str(), hexOf(out).c_str(), status, hexOf(back).c_str(), again);
  }
  // Every sequence of up to two bytes and the three- and four-byte forms of
  // the edges: decoded as UTF-8.
  auto decode = [&](const uint8_t* bytes, int32_t n) {
    GBuffer in(bytes, n);
    std::printf("D\t%s\t%s\t%u\n", hexOf(in).c_str(), hexOf(out).c_str(), u8->ConvertToUnicode(in, *u16, out));
  };
  for (int a = 0x80; a < 256; ++a) {
    const uint8_t one[1] = {static_cast<uint8_t>(a)};
    decode(one, 1);
    for (int b = 0; b < 256; ++b) {
      const uint8_t two[2] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b)};
      decode(two, 2);
    }
  }
  for (int a = 0xE0; a <= 0xF4; ++a)
    for (int b = 0x80; b < 0xC0; b += 0x0F) {
      const uint8_t three[3] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b), 0x80};
      decode(three, 3);
      const uint8_t four[4] = {static_cast<uint8_t>(a), static_cast<uint8_t>(b), 0x80, 0x80};
      decode(four, 4);
    }
}

void glyphsAll() {
  const auto* u = static_cast<const GUnicodeEncoding*>(GEncoding::Unicode());
  GCharacter c;
  for (const tables::GlyphRow* row = tables::kGlyphList; row->name; ++row) {
    u->GetCharacterForGlyphName(GBuffer(row->name), c);
    std::printf("N\t%s\t%s\n", row->name, hexOf(c.Bytes(), c.Length()).c_str());
  }
  GArray<GBuffer> names;
  for (uint32_t v = 1; v < 0x10000; ++v) {
    u->GetGlyphNames(GCharacter::FromUnit(static_cast<uint16_t>(v)), names);
    if (names.IsEmpty()) continue;
    std::printf("C\t%04X", v);
    for (const GBuffer& n : names) std::printf("\t%.*s", n.Length(), reinterpret_cast<const char*>(n.Data()));
    std::printf("\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string mode = argv[1];
  if (mode == "utf8") {
    utf8All();
    return 0;
  }
  if (mode == "glyphs") {
    glyphsAll();
    return 0;
  }
  if (argc < 3) return 2;
  GSimpleEncoding* owned = nullptr;
  GEncoding* e = encodingNamed(argv[2], owned);
  if (!e) return 2;
  if (owned) owned->Acquire();
  if (mode == "decode")
    decodeAll(*e, std::strncmp(argv[2], "cp", 2) == 0);
  else if (mode == "encode")
    encodeAll(*e);
  else
    return 2;
  if (owned) owned->Release();
  return 0;
}
