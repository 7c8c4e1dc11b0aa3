// The foundation library's encodings beyond the built-in coders: the
// conversion protocol with its glyph-name fallback, glyph names, the font
// encodings, the system code pages, and finding the encoding of outside
// bytes. Every row of the tables is compared with independent references
// by encoding_tables_test.py; these tests pin the named cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/code_page_encodings.h"
#include "foundation/encoding.h"
#include "foundation/font_encodings.h"
#include "foundation/strings.h"

namespace foundation {
namespace {

// Compares conversions, glyph names, splitting and detection with expected bytes written as hex
// text. Conversions between two byte encodings pass through UTF-16, and a status tells how they
// went: 1 when nothing was replaced, 2 when 40 stands in for some character, 4 when the conversion
// failed. Code pages come from the platform factory, which is reached only after the library's
// encodings are installed, and encodings are shared objects compared by address. Outputs are often
// filled with old content first, to show whether a call clears them or leaves them alone.
std::string plainText(const GBuffer& b) {
  return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

std::string hexOf(const uint8_t* p, int32_t n) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (int32_t i = 0; i < n; ++i) {
    if (i) out += ' ';
    out += digits[p[i] >> 4];
    out += digits[p[i] & 15];
  }
  return out;
}
std::string hexOf(const GBuffer& b) { return hexOf(b.Data(), b.Length()); }
// A character prints its high byte first while a UTF-16 buffer prints the low byte first, so
// U+20AC reads 20 AC here and AC 20 in a buffer.
std::string hexOf(const GCharacter& c) { return hexOf(c.Bytes(), c.Length()); }

// Little-endian UTF-16 bytes of the units.
GBuffer units(std::initializer_list<uint16_t> list) {
  GBuffer b;
  for (uint16_t u : list) b.AppendUnit(u);
  return b;
}

PWinPlatformEncodingFactory& factory() {
  GEncoding::System();  // installs the library's encodings
  // The cast is not checked, so these tests need the Windows factory to be the one installed.
  return *static_cast<PWinPlatformEncodingFactory*>(GPlatformEncodingFactory::Instance());
}

// An unknown number still gives an object that can be called; its conversions then fail with
// status 4.
GEncoding* codePage(uint32_t cp) { return factory().GetEncodingForCodePage(cp); }

// One row of a conversion table: text is in the encoding from, and expected is what the encoding
// to must make of it.
struct Conversion {
  const char* label;
  GEncoding* from;
  GBuffer text;
  GEncoding* to;
  std::string expected;  // hex bytes
  GConversionStatus status;
};

void checkConversions(const std::vector<Conversion>& cases) {
  for (const Conversion& c : cases) {
    // The old content must be gone afterwards, even from a failed conversion whose expected output
    // is empty.
    GBuffer out("stale");
    EXPECT_EQ(c.to->ConvertFrom(c.text, *c.from, out), c.status) << c.label;
    EXPECT_EQ(hexOf(out), c.expected) << c.label;
  }
}

TEST(Encodings, TableTargetsAndSingleByteEncodings) {
  GEncoding* u = GEncoding::Unicode();
  GEncoding* win = GEncoding::WinAnsi();
  GEncoding* mac = GEncoding::MacRoman();
  GEncoding* pdf = GEncoding::PDFDoc();
  // Decoding and encoding are not mirror images. WinAnsi 81 decodes to U+2022, which encodes to
  // 95; A0 decodes to a plain space, and U+00A0 itself becomes 40 with status 2. In PDFDoc, 87
  // decodes to U+00F7 but is named fraction, so both U+00F7 and U+2044 encode to it, the latter by
  // name.
  checkConversions({
      {"WinAnsi U+2022", u, units({0x2022}), win, "95", 1},
      {"WinAnsi U+0020", u, units({0x20}), win, "20", 1},
      {"WinAnsi U+00A0", u, units({0xA0}), win, "40", 2},
      {"WinAnsi U+00AD", u, units({0xAD}), win, "40", 2},
      {"WinAnsi 0x81", win, GBuffer("\x81"), u, "22 20", 1},
      {"WinAnsi 0xA0", win, GBuffer("\xA0"), u, "20 00", 1},
      {"MacRoman U+00C4", u, units({0xC4}), mac, "80", 1},
      {"MacRoman U+2260", u, units({0x2260}), mac, "40", 2},
      {"MacRoman U+20AC", u, units({0x20AC}), mac, "40", 2},
      {"MacRoman U+00A0", u, units({0xA0}), mac, "40", 2},
      {"MacRoman 0x80", mac, GBuffer("\x80"), u, "C4 00", 1},
      {"MacRoman 0xAD", mac, GBuffer("\xAD"), u, "40 00", 2},
      {"PDFDoc U+20AC", u, units({0x20AC}), pdf, "A0", 1},
      // No byte holds U+2044, but 0x87 carries its glyph name.
      {"PDFDoc U+2044 by name", u, units({0x2044}), pdf, "87", 1},
      {"PDFDoc U+00F7", u, units({0xF7}), pdf, "87", 1},
      {"PDFDoc 0x87", pdf, GBuffer("\x87"), u, "F7 00", 1},
      {"PDFDoc 0xA0", pdf, GBuffer("\xA0"), u, "AC 20", 1},
      {"ASCII U+0000", u, units({0}), GEncoding::ASCII(), "40", 2},
      // Two steps combine: a clean decoding and a lossy encoding.
      {"UTF-8 to WinAnsi", GEncoding::UTF8(), GBuffer("a\xE4\xB8\x80"), win, "61 40", 2},
      {"malformed UTF-8 to WinAnsi", GEncoding::UTF8(), GBuffer("a\xC3"), win, "", 4},
      {"MacRoman to WinAnsi", mac, GBuffer("\x80\xDB"), win, "C4 A4", 1},
  });
  // The hub's direct table operations, for callers that call them: tables
  // alone, no glyph names.
  GBuffer out;
  // The same U+2044 that reached 87 by name above becomes 40 here, since no names are tried, and
  // that one loss sets the status of the whole text to 2.
  EXPECT_EQ(u->ConvertToPDFDoc(units({0x2044, 0x20AC, 0xF7}), *pdf, out), 2u);
  EXPECT_EQ(hexOf(out), "40 A0 87");
  EXPECT_EQ(u->ConvertToWinAnsi(units({0x2022, 0x41}), *win, out), 1u);
  EXPECT_EQ(hexOf(out), "95 41");
  EXPECT_EQ(GEncoding::UTF8()->ConvertToMacRoman(GBuffer("\xC3\x84"), *mac, out), 1u);
  EXPECT_EQ(hexOf(out), "80");
}

TEST(Encodings, StandardAndExpertByGlyphName) {
  GEncoding* u = GEncoding::Unicode();
  GStandardEncoding standard;
  GMacExpertEncoding expert;
  // StandardEncoding has curly quotes where ASCII has straight ones: 27 decodes to U+2019 and 60
  // to U+2018, so the straight U+0027 must encode to A9 and not to its own number.
  checkConversions({
      {"Standard 0x27", &standard, GBuffer("\x27"), u, "19 20", 1},
      {"Standard 0x60", &standard, GBuffer("\x60"), u, "18 20", 1},
      {"Standard U+0027", u, units({0x27}), &standard, "A9", 1},
      {"Standard U+00E9", u, units({0xE9}), &standard, "40", 2},
      // Neither the Unicode path nor the glyph name reaches StandardEncoding.
      {"AEsmall to Standard", &expert, GBuffer("\xBE"), &standard, "40", 2},
      {"Expert fi to Standard", &expert, GBuffer("\x57"), &standard, "AE", 1},
  });
  GBuffer name;
  EXPECT_TRUE(expert.GetGlyphName(GCharacter::FromByte(0xBE), name));
  EXPECT_EQ(plainText(name), "AEsmall");
  // A two-byte character has no name in a single-byte encoding. The call also clears the name left
  // by the lookup before it.
  EXPECT_FALSE(standard.GetGlyphName(GCharacter::FromUnit(0x4141), name));
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_STREQ(standard.GetName(), "StandardEncoding");
}

TEST(Encodings, GlyphNamesOfTheSingleByteEncodings) {
  struct Case {
    GEncoding* encoding;
    uint8_t byte;
    const char* name;
  };
  // Names belong to the byte, not to the character it decodes to: PDFDoc 87 is named fraction
  // although it decodes to the division sign, and several bytes may share one name.
  const Case cases[] = {
      {GEncoding::WinAnsi(), 0x81, "bullet"}, {GEncoding::WinAnsi(), 0x95, "bullet"},
      {GEncoding::WinAnsi(), 0xA0, "space"},  {GEncoding::PDFDoc(), 0x87, "fraction"},
      {GEncoding::MacRoman(), 0xCA, "space"}, {GEncoding::MacRoman(), 0xDB, "currency"},
  };
  for (const Case& c : cases) {
    GBuffer name;
    EXPECT_TRUE(c.encoding->GetGlyphName(GCharacter::FromByte(c.byte), name)) << c.name;
    EXPECT_EQ(plainText(name), c.name);
  }
  // The first byte defined for a name or a character is the one it encodes to.
  GCharacter c;
  // Bytes 81 and 95 are both named bullet, and 95 is the answer, so the lowest number does not
  // decide.
  GEncoding::WinAnsi()->GetCharacterForGlyphName(GBuffer("bullet"), c);
  EXPECT_EQ(hexOf(c), "95");
  GEncoding::WinAnsi()->GetCharacterForGlyphName(GBuffer("space"), c);
  EXPECT_EQ(hexOf(c), "20");
  GEncoding::MacRoman()->GetCharacterForGlyphName(GBuffer("nothing"), c);
  // An unknown name empties the result, which still held 20 from the call before.
  EXPECT_TRUE(c.IsEmpty());
}

TEST(GlyphNames, NamesToCharacters) {
  const GEncoding* u = GEncoding::Unicode();
  // The hex forms ignore letter case but refuse surrogates, values past 10FFFF and digits that are
  // not hex. u1F600 gives a surrogate pair: F600 above 10000 splits into D83D and DE00. A suffix
  // after a dot is dropped from a.sc but spoils uni0041.sc. Parts joined by underscores are looked
  // up one by one: an empty part is skipped, an unknown one voids the whole name, and f_f_i gives
  // the single ligature FB03 while T_h gives two characters.
  const struct {
    const char* name;
    const char* bytes;
  } cases[] = {
      {"A", "00 41"},
      {"uni20AC", "20 AC"},
      {"u20AC", "20 AC"},
      {"uni20ac", "20 AC"},
      {"u1F600", "D8 3D DE 00"},
      {"uniD800", ""},
      {"u110000", ""},
      {"uni20AG", ""},
      {"a.sc", "00 61"},
      {"uni0041.sc", ""},
      {".notdef", ""},
      {"f_f_i", "FB 03"},
      {"T_h", "00 54 00 68"},
      {"A__B", "00 41 00 42"},
      {"f_uni0069", "00 66 00 69"},
      {"f_nothing", ""},
      {"dalethatafpatah", "05 D3 05 B2"},
      {"a1", "27 01"},
      {"UPPER BLADE SCISSORS", "27 01"},
  };
  for (const auto& c : cases) {
    // Filled beforehand, so an empty expectation proves that a refused name clears the character.
    GCharacter out = GCharacter::FromByte('x');
    u->GetCharacterForGlyphName(GBuffer(c.name), out);
    EXPECT_EQ(hexOf(out), c.bytes) << c.name;
  }
}

TEST(GlyphNames, CharactersToNames) {
  const auto* u = static_cast<const GUnicodeEncoding*>(GEncoding::Unicode());
  // The way back yields one name for each character: a1 and UPPER BLADE SCISSORS both lead to
  // U+2701, and only the latter is returned. An empty name stands for a character that has none.
  const struct {
    uint16_t unit;
    const char* name;
  } cases[] = {
      {0x41, "A"}, {0xA0, "nbspace"}, {0x20, "space"}, {0x2701, "UPPER BLADE SCISSORS"}, {0xE000, ""},
  };
  for (const auto& c : cases) {
    GBuffer name("stale");
    EXPECT_EQ(u->GetGlyphName(GCharacter::FromUnit(c.unit), name), *c.name != 0) << c.name;
    EXPECT_EQ(plainText(name), c.name);
  }
  GArray<GBuffer> names;
  u->GetGlyphNames(GCharacter::FromUnit(0x05B8), names);
  EXPECT_EQ(names.Count(), 17);
  // These two characters are what dalethatafpatah stands for, yet a sequence gets no names, and
  // the 17 from the previous call are cleared.
  u->GetGlyphNames(GCharacter::FromInteger(0x05D305B2, 4), names);
  EXPECT_EQ(names.Count(), 0);

  // The other encodings answer through the hub.
  GBuffer name;
  EXPECT_TRUE(GEncoding::ASCII()->GetGlyphName(GCharacter::FromByte('A'), name));
  EXPECT_EQ(plainText(name), "A");
  // The UTF-8 bytes C3 A9 are turned into U+00E9 first and named from there.
  EXPECT_TRUE(GEncoding::UTF8()->GetGlyphName(GCharacter(GCharacter::FromInteger(0xC3A9, 2)), name));
  EXPECT_EQ(plainText(name), "eacute");
  EXPECT_TRUE(codePage(1252)->GetGlyphName(GCharacter::FromByte(0x41), name));
  EXPECT_EQ(plainText(name), "A");
  GCharacter c;
  GEncoding::UTF8()->GetCharacterForGlyphName(GBuffer("eacute"), c);
  EXPECT_EQ(hexOf(c), "C3 A9");
  GEncoding::ASCII()->GetCharacterForGlyphName(GBuffer("eacute"), c);
  // The name is known but ASCII cannot hold the character, so the C3 A9 left from the call before
  // is replaced by nothing.
  EXPECT_TRUE(c.IsEmpty());
  codePage(932)->GetCharacterForGlyphName(GBuffer("uni3042"), c);
  EXPECT_EQ(hexOf(c), "82 A0");
}

TEST(Encodings, SplittingAndCompatibility) {
  GCharacterList list;
  // The three characters take 1, 2 and 4 bytes, and each is kept in the bytes of the encoding that
  // split it.
  ASSERT_TRUE(GEncoding::UTF8()->SplitCharacters(GBuffer("a\xC3\xA9\xF0\x9F\x98\x80"), list));
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(hexOf(list[1]), "C3 A9");
  EXPECT_EQ(hexOf(list[2]), "F0 9F 98 80");
  EXPECT_FALSE(GEncoding::UTF8()->SplitCharacters(GBuffer("a\xC3"), list));
  // One incomplete sequence voids the split: the valid a before it is not kept either.
  EXPECT_EQ(list.Count(), 0);

  ASSERT_TRUE(GEncoding::Unicode()->SplitCharacters(units({0x41, 0xD83D, 0xDE00}), list));
  ASSERT_EQ(list.Count(), 2);
  // A surrogate pair counts as one character of four bytes.
  EXPECT_EQ(hexOf(list[1]), "D8 3D DE 00");
  // A zero unit makes a UTF-16 split fail, although the unit before it is good.
  EXPECT_FALSE(GEncoding::Unicode()->SplitCharacters(units({0x41, 0}), list));
  EXPECT_EQ(list.Count(), 0);

  // Code pages split through UTF-16: one character of two bytes, one of one.
  ASSERT_TRUE(codePage(932)->SplitCharacters(GBuffer("\x82\xA0" "A"), list));
  // The literal above is in two pieces because A is a hex digit and would otherwise be read as
  // part of the escape before it.
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(hexOf(list[0]), "82 A0");
  EXPECT_EQ(hexOf(list[1]), "41");

  const auto* u = static_cast<const GUnicodeEncoding*>(GEncoding::Unicode());
  GCharacter out;
  EXPECT_TRUE(u->GetCompatibilityCharacter(GCharacter::FromUnit(0xFB01), out));
  EXPECT_EQ(hexOf(out), "00 66 00 69");
  EXPECT_TRUE(u->GetCompatibilityCharacter(GCharacter::FromUnit(0xA0), out));
  EXPECT_EQ(hexOf(out), "00 20");
  out = GCharacter::FromByte('x');
  // Without a compatibility form the output keeps its old value, 78 for x, unlike the name
  // lookups, which clear theirs.
  EXPECT_FALSE(u->GetCompatibilityCharacter(GCharacter::FromUnit(0x41), out));
  EXPECT_EQ(hexOf(out), "78");

  GBuffer text = units({0x65, 0x301, 0x41});
  // Works in place: e and the combining acute, 65 and 301, become the single E9, and the A after
  // them is untouched.
  GEncoding::Unicode()->Normalize(text);
  EXPECT_EQ(hexOf(text), "E9 00 41 00");
}

TEST(CodePages, ConversionsAndStatuses) {
  GEncoding* u = GEncoding::Unicode();
  GEncoding* cp1252 = codePage(1252);
  GEncoding* cp932 = codePage(932);
  GEncoding* unknown = codePage(12345);
  // A best fit counts as clean: U+0101 becomes a plain 61 with status 1, so status 1 does not
  // promise that the text can be turned back. A lone surrogate costs one 40 and the text after it
  // goes on.
  checkConversions({
      {"1252 0x80", cp1252, GBuffer("\x80"), u, "AC 20", 1},
      {"1252 U+4E00", u, units({0x4E00}), cp1252, "40", 2},
      {"1252 U+0101 best fit", u, units({0x0101}), cp1252, "61", 1},
      {"1252 U+FF21 best fit", u, units({0xFF21}), cp1252, "41", 1},
      {"932 82 A0", cp932, GBuffer("\x82\xA0"), u, "42 30", 1},
      {"932 U+3042", u, units({0x3042}), cp932, "82 A0", 1},
      {"932 lone surrogate", u, units({0xD800, 0x41}), cp932, "40 41", 2},
      {"unknown decode", unknown, GBuffer("abc"), u, "", 4},
      {"unknown encode", u, units({0x41}), unknown, "", 4},
      {"UTF-8 into 1252", GEncoding::UTF8(), GBuffer("\xC3\xA9"), cp1252, "E9", 1},
  });
  // A lone lead byte at the end fails, with the platform's substitute in out.
  GBuffer out;
  EXPECT_EQ(cp932->ConvertToUnicode(GBuffer("A\x82"), *u, out), 4u);
  // Unlike the malformed UTF-8 case, the output is not emptied on failure. What follows the A is
  // the platform's choice, so only the first unit is pinned.
  EXPECT_GE(out.UnitCount(), 1);
  EXPECT_EQ(out.UnitAt(0), 0x41);
  EXPECT_FALSE(cp932->IsValid(GBuffer("A\x82")));
  EXPECT_TRUE(cp932->IsValid(GBuffer("\x82\xA0")));

  GCharacterList list;
  EXPECT_FALSE(cp932->SplitCharacters(GBuffer("A\x82"), list));
  EXPECT_EQ(list.Count(), 0);

  // Folding: composition, or the compatibility zone's standard forms.
  auto* platform = static_cast<GPlatformEncoding*>(cp1252);
  GBuffer text = units({0x41, 0x30A, 0xFF21, 0xFB01});
  // Without the compatibility forms, A and the combining ring join into C5 while the wide A and
  // the fi ligature stay.
  platform->FoldText(text, false);
  EXPECT_EQ(hexOf(text), "C5 00 21 FF 01 FB");
  // Runs on the result of the first call: the wide A becomes 41 and the ligature becomes the two
  // letters 66 and 69.
  platform->FoldText(text, true);
  EXPECT_EQ(hexOf(text), "C5 00 41 00 66 00 69 00");

  EXPECT_STREQ(cp1252->GetName(), "WinPlatformEncoding_CodePage1252");
  // Asking again gives the same object, which is what lets encodings be compared by address here.
  EXPECT_EQ(codePage(1252), cp1252);
  EXPECT_EQ(GEncoding::System(), codePage(1252));
  EXPECT_EQ(GEncoding::Japanese(), cp932);
  EXPECT_EQ(factory().GetChineseEncoding(), codePage(936));
}

TEST(Encodings, FromName) {
  EXPECT_EQ(GEncoding::FromName("WinAnsiEncoding"), GEncoding::WinAnsi());
  EXPECT_EQ(GEncoding::FromName("MacRomanEncoding"), GEncoding::MacRoman());
  EXPECT_EQ(GEncoding::FromName("ShiftJISEncoding"), GEncoding::Japanese());
  // The lookup is exact in letter case and is not the reverse of GetName: PDFDocEncoding is the
  // name its encoding reports, yet it finds nothing.
  for (const char* none : {"UTF-8Encoding", "PDFDocEncoding", "StandardEncoding", "MacExpertEncoding", "winansiencoding"})
    EXPECT_EQ(GEncoding::FromName(none), nullptr) << none;
  EXPECT_STREQ(GEncoding::PDFDoc()->GetName(), "PDFDocEncoding");
}

TEST(Encodings, DecodingOutsideBytes) {
  // A byte order mark settles the encoding and is removed, and big-endian text comes out low byte
  // first. Without a mark, the place of the zero bytes shows the order: 41 00 42 00 and 00 41 00
  // 42 both read as AB. Zeros at the end only are dropped, leaving ASCII. E9 alone is neither
  // ASCII nor complete UTF-8 and falls to WinAnsi, while three bytes with a zero inside match
  // nothing. Rows with zeros give their length, or the string would stop there.
  const struct {
    std::string bytes;
    const char* encoding;  // null: none found
    std::string text;      // hex of the result's bytes
  } cases[] = {
      {std::string("\xFF\xFE\x41\x00", 4), "UnicodeEncoding", "41 00"},
      {std::string("\xFE\xFF\x00\x41", 4), "UnicodeEncoding", "41 00"},
      {"\xEF\xBB\xBF\x41", "UTF-8Encoding", "41"},
      {std::string("\x41\x00\x42\x00", 4), "UnicodeEncoding", "41 00 42 00"},
      {std::string("\x00\x41\x00\x42", 4), "UnicodeEncoding", "41 00 42 00"},
      {"ABC", "ASCIIEncoding", "41 42 43"},
      {std::string("AB\0\0", 4), "ASCIIEncoding", "41 42"},
      {"\xE9", "WinAnsiEncoding", "E9"},
      {std::string("\x41\x00\x42", 3), nullptr, ""},
  };
  for (const auto& c : cases) {
    GBuffer bytes(c.bytes.data(), static_cast<int32_t>(c.bytes.size()));
    GString out("stale");
    EXPECT_EQ(bytes.DecodeText(out), c.encoding != nullptr) << hexOf(bytes);
    // Looked at only for rows that expect an encoding; where none is found, the empty text still
    // has to replace the old one.
    if (c.encoding) EXPECT_STREQ(out.Encoding()->GetName(), c.encoding) << hexOf(bytes);
    EXPECT_EQ(hexOf(out), c.text) << hexOf(bytes);
  }
  // Candidates given: UTF-16-looking bytes only when they include UTF-16.
  GArray<GEncoding*> latin;
  latin.Append(GEncoding::MacRoman());
  GString out;
  EXPECT_TRUE(GBuffer("\x80").DecodeText(out, &latin));
  // The given list replaces the usual candidates: 80 would also decode in WinAnsi, but only
  // MacRoman was offered.
  EXPECT_EQ(out.Encoding(), GEncoding::MacRoman());
  EXPECT_FALSE(GBuffer(std::string("\x41\x00\x42\x00", 4).data(), 4).DecodeText(out, &latin));
}

TEST(Encodings, FirstCleanEncoding) {
  // The encoding that wins is the first to hold the whole text with nothing replaced, so the bytes
  // tell which one it was: one byte for E9, two Japanese code page bytes for U+4E00, and plain
  // UTF-16, low byte first, for U+AC00.
  const struct {
    std::initializer_list<uint16_t> text;
    std::string bytes;
  } cases[] = {
      {{'a', 'b', 'c'}, "61 62 63"},
      {{0xE9}, "E9"},
      {{0x4E00}, "88 EA"},  // the Japanese code page is the first to hold it
      {{0xAC00}, "00 AC"},  // none but UTF-16
  };
  for (const auto& c : cases) {
    GBuffer text = units(c.text);
    GString s(text.Data(), text.Length(), GEncoding::Unicode());
    GBuffer out;
    EXPECT_TRUE(s.EncodeFirstClean(out)) << c.bytes;
    EXPECT_EQ(hexOf(out), c.bytes);
  }
  GArray<GEncoding*> ascii;
  ascii.Append(GEncoding::ASCII());
  // The length is in bytes, so 2 covers the single unit. The temporary buffer lasts only to the
  // end of this declaration.
  GString s(units({0xE9}).Data(), 2, GEncoding::Unicode());
  GBuffer out("stale");
  // With ASCII as the only candidate there is no fallback to UTF-16: the call fails and clears the
  // old output.
  EXPECT_FALSE(s.EncodeFirstClean(out, &ascii));
  EXPECT_TRUE(out.IsEmpty());
}

}  // namespace
}  // namespace foundation
