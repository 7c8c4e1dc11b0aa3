// The foundation library's byte buffers, encoded strings and built-in
// encodings: ownership and growth, the checked positions, the text
// operations' exact results, the conversions and their statuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/arrays.h"
#include "foundation/buffer.h"
#include "foundation/character.h"
#include "foundation/encoding.h"
#include "foundation/exceptions.h"
#include "foundation/hash_map.h"
#include "foundation/strings.h"

namespace foundation {
namespace {

// Pins down the exact behaviour of GBuffer, GString, GEncoding and GCharacter: bytes, capacities,
// error codes, hashes and reference counts. The helpers turn a buffer into a std::string, zero
// bytes included, build UTF-16 buffers from units and reduce a thrown exception to its code. A
// GString is treated as bytes tagged with an encoding, and many of its text operations leave the
// result in UTF-16, which unicodeText checks in passing. The built-in encodings are shared by the
// whole process and count references, so a test that replaces one must put it back and balance its
// own references.
std::string bytesOf(const GBuffer& b) {
  return std::string(reinterpret_cast<const char*>(b.Data()), static_cast<size_t>(b.Length()));
}

// The text of a string read as UTF-8 (and checked to be in UTF-16).
std::string unicodeText(const GString& s) {
  // This check does not stop the test, so a wrong encoding is reported and the text is still
  // compared. Use the helper only on results that should have been converted; an untouched ASCII
  // string fails here.
  EXPECT_EQ(s.Encoding(), GEncoding::Unicode());
  return s.ToStdString(GEncoding::UTF8());
}

GBuffer utf16(std::initializer_list<uint16_t> units) {
  GBuffer b;
  for (uint16_t u : units) b.AppendUnit(u);
  return b;
}

// Returns 0 when nothing is thrown, so it suits only non-zero expected codes. Exceptions not
// derived from GException pass through and fail the test.
template <class F>
int32_t thrownCode(F&& f) {
  try {
    f();
  } catch (const GException& e) {
    return e.GetCode();
  }
  return 0;
}

TEST(Buffers, ViewsOfLiteralsAndOwnedCopies) {
  static const char kLiteral[] = "abcdef";
  GBuffer view;
  view.BorrowText(kLiteral);
  EXPECT_FALSE(view.IsOwned());
  // Six letters and the literal's own terminator make 7.
  EXPECT_EQ(view.Capacity(), 7u);
  EXPECT_EQ(view.CStr(), kLiteral);  // terminated within its capacity

  GBuffer copy(view);
  EXPECT_FALSE(copy.IsOwned());
  EXPECT_EQ(copy.Data(), view.Data());
  // The first write to a shared view makes an owned copy, leaving the literal and the other view
  // intact. Both bytes of the unit are 0x5A, so "ZZ" results in either byte order.
  copy.SetUnit(0, 0x5A5A);
  EXPECT_TRUE(copy.IsOwned());
  EXPECT_EQ(bytesOf(copy), "ZZcdef");
  EXPECT_STREQ(kLiteral, "abcdef");
  EXPECT_EQ(bytesOf(view), "abcdef");

  // A view with no room behind its bytes is copied before it is terminated.
  GBuffer part;
  // The literal has 'd' right after these three bytes, so terminating in place would mean writing
  // into constant data.
  part.Borrow(kLiteral, 3);
  const char* c = part.CStr();
  EXPECT_NE(c, kLiteral);
  EXPECT_STREQ(c, "abc");
  EXPECT_TRUE(part.IsOwned());

  GBuffer owned("xyz");
  GBuffer ownedCopy(owned);
  EXPECT_TRUE(ownedCopy.IsOwned());
  EXPECT_NE(ownedCopy.Data(), owned.Data());
  // Owned storage keeps two spare bytes, enough for a UTF-16 terminator: 3 + 2 = 5.
  EXPECT_EQ(owned.Capacity(), 5u);

  // Clearing keeps owned storage; clearing a view lets go of the bytes.
  const uint8_t* block = owned.Data();
  owned.Clear();
  EXPECT_EQ(owned.Data(), block);
  view.Clear();
  EXPECT_EQ(view.Data(), nullptr);
  EXPECT_EQ(view.Capacity(), 0u);
  EXPECT_STREQ(GBuffer().CStr(), "");
}

TEST(Buffers, GrowthFollowsTheThirdsRule) {
  GBuffer b;
  b.AppendByte('a');
  EXPECT_EQ(b.Capacity(), 8u);  // the rule alone gives 4
  // Six bytes and the two spare ones fill the capacity of 8, so the seventh byte is the first that
  // must grow the block.
  for (int i = 1; i < 6; ++i) b.AppendByte('a');
  EXPECT_EQ(b.Capacity(), 8u);
  b.AppendByte('a');  // L = 6 owned: 6 + 3 + 7 / 3
  EXPECT_EQ(b.Capacity(), 11u);

  GBuffer u;
  u.AppendUnit(1);
  EXPECT_EQ(u.Capacity(), 8u);

  GBuffer a("0123456789");  // exactly 12
  EXPECT_EQ(a.Capacity(), 12u);
  // The block of 12 is full at ten bytes. The new length 13 needs 15 with the spare bytes, and a
  // third of that is added: 15 + 5 = 20.
  a.Append("abc", 3);  // N = 13: 15 + 5
  EXPECT_EQ(a.Capacity(), 20u);
  // An explicit reservation adds only the two spare bytes and no third. A smaller request
  // afterwards does not shrink the block.
  a.Reserve(100);
  EXPECT_EQ(a.Capacity(), 102u);
  a.Reserve(10);
  EXPECT_EQ(a.Capacity(), 102u);

  // A view whose known capacity suffices stays a view.
  GBuffer view;
  view.Borrow("abcdefgh", 8, 9);
  view.Reserve(7);
  EXPECT_FALSE(view.IsOwned());
  // Lengthening a view gives it owned room for the new bytes.
  view.SetLength(20);
  EXPECT_TRUE(view.IsOwned());
  EXPECT_GE(view.Capacity(), 22u);
  EXPECT_EQ(bytesOf(view).substr(0, 8), "abcdefgh");
  // The twelve added bytes are filled before they are read, since lengthening promises room and
  // nothing about its contents.
  std::memset(view.Data() + 8, 'z', 12);
  EXPECT_EQ(std::string(view.CStr()), "abcdefghzzzzzzzzzzzz");
}

TEST(Buffers, CheckedPositionsAndLengths) {
  GBuffer b("abcdef");
  // Positions 4 to 6 would be needed, but the last byte is at 5. The whole range must exist, and a
  // refused call leaves the bytes unchanged.
  EXPECT_EQ(thrownCode([&] { b.Replace(4, 3, "x", 1); }), kInvalidParameterCode);
  EXPECT_EQ(thrownCode([&] { b.Erase(-1, 1); }), kInvalidParameterCode);
  // The index counts two-byte units: unit 3 would be bytes 6 and 7, past the end of six bytes.
  EXPECT_EQ(thrownCode([&] { b.SetUnit(3, 1); }), kInvalidParameterCode);
  EXPECT_EQ(thrownCode([&] { (void)b.Mid(-1, 2); }), kInvalidParameterCode);
  EXPECT_EQ(bytesOf(b), "abcdef");
  EXPECT_EQ(thrownCode([&] { b.Reserve(-1); }), kBufferTooLongCode);
  // With the two spare bytes this size would exceed the largest int32_t. A negative size gets the
  // same code, not the invalid-parameter one.
  EXPECT_EQ(thrownCode([&] { b.Reserve(0x7FFFFFFE); }), kBufferTooLongCode);
  EXPECT_EQ(bytesOf(b), "abcdef");

  b.Replace(1, 2, "XYZ", 3);
  EXPECT_EQ(bytesOf(b), "aXYZdef");
  b.Erase(0, 4);
  EXPECT_EQ(bytesOf(b), "def");
  // The insertion moves the very bytes it is reading, so Replace has to cope with a source that
  // overlaps its destination.
  b.Replace(0, 0, b);  // bytes from its own block
  EXPECT_EQ(bytesOf(b), "defdef");

  struct MidCase {
    int32_t start, count;
    const char* expected;
  };
  // A count of -1 means up to the end, while -2 gives nothing. Too large a count is cut off and a
  // start past the end gives an empty result; only a negative start throws.
  for (const MidCase& c : {MidCase{2, -1, "cdef"}, MidCase{2, 10, "cdef"}, MidCase{7, 1, ""}, MidCase{6, 1, ""},
                           MidCase{1, -2, ""}, MidCase{1, 0, ""}, MidCase{0, 2, "ab"}}) {
    EXPECT_EQ(bytesOf(GBuffer("abcdef").Mid(c.start, c.count)), c.expected) << c.start << "," << c.count;
  }
  EXPECT_EQ(GBuffer("abcabc").FindByte('c', 3), 5);
  EXPECT_EQ(GBuffer("abcabc").FindByte('c', 9), -1);
  // The backward search includes its start position, and a start past the end means the last byte.
  EXPECT_EQ(GBuffer("abcabc").FindLastByte('a', 2), 0);
  EXPECT_EQ(GBuffer("abcabc").FindLastByte('a', 99), 3);
}

TEST(Buffers, NumberTexts) {
  EXPECT_EQ(bytesOf(GBuffer(int32_t{-42})), "-42");
  EXPECT_EQ(bytesOf(GBuffer(uint32_t{4294967295u})), "4294967295");
  EXPECT_EQ(bytesOf(GBuffer(uint64_t{18446744073709551615ull})), "18446744073709551615");
  struct Case {
    double value;
    const char* format;
    const char* expected;
  };
  // Plain "%f" loses its trailing zeros and a bare point, so 0.500000 becomes "0.5", but the zeros
  // of 100 stay. The padded formats keep their leading zeros.
  for (const Case& c : {Case{0.5, "%f", "0.5"}, Case{100.0, "%f", "100"}, Case{2.5, "%f", "2.5"},
                        Case{3.0, "%f", "3"}, Case{7, "%02.f", "07"}, Case{2026, "%04.f", "2026"},
                        Case{100, "%04.f", "0100"}}) {
    EXPECT_EQ(bytesOf(GBuffer(c.value, GBuffer(c.format))), c.expected) << c.value << " " << c.format;
  }
  EXPECT_EQ(GBuffer("  -17abc").ToLong(), -17);
  EXPECT_EQ(GBuffer("x").ToLong(), 0);
}

TEST(Buffers, HexadecimalParsingAndDecoding) {
  struct Case {
    const char* text;
    bool ok;
    uint32_t value;
  };
  for (const Case& c : {Case{"FFFFFFFF", true, 4294967295u}, Case{"100000000", false, 0x10000000u},
                        Case{"12G", false, 0x12u}, Case{"", true, 0u}, Case{"abCD", true, 0xABCDu}}) {
    // The odd starting value shows that the result is written even on failure: "12G" leaves 0x12,
    // and nine digits leave the value of the first eight.
    uint32_t value = 77;
    EXPECT_EQ(GBuffer(c.text).ParseHex(value), c.ok) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  GBuffer out("keep");
  // After decoding, backslash escapes are resolved too: 5C 6E is a backslash and 'n', which
  // becomes CR LF. The old contents are replaced.
  GBuffer::DecodeHex("41425C6E43", 10, out);
  EXPECT_EQ(bytesOf(out), "AB\r\nC");
  GBuffer::DecodeHex("A574", 4, out);  // 0xA5 counts as a backslash
  EXPECT_EQ(bytesOf(out), "\t");
  // The pairs combine as 0xFF, then 0x40 | 0xFF = 0xFF, then 0xF0 | 0x04 = 0xF4, each kept to one
  // byte.
  GBuffer::DecodeHex("zz4ZZ4", 6, out);  // a non-digit counts as 0xFF, shifted or not
  EXPECT_EQ(bytesOf(out), "\xFF\xFF\xF4");
  GBuffer::DecodeHex("414", 3, out);  // an odd last digit is not read
  EXPECT_EQ(bytesOf(out), "A");
  GBuffer::DecodeHex("41", 0, out);
  EXPECT_TRUE(out.IsEmpty());
}

TEST(Buffers, SplitJoinAndRewrites) {
  GArray<GBuffer> pieces;
  GBuffer("a,,b,").Split(GBuffer(","), pieces, false);
  ASSERT_EQ(pieces.Count(), 2);
  EXPECT_EQ(bytesOf(pieces[0]), "a");
  EXPECT_EQ(bytesOf(pieces[1]), "b");
  // With true, empty pieces are kept, including the one after the last comma: "a", "", "b", "".
  // Each call replaces the array's earlier contents.
  GBuffer("a,,b,").Split(GBuffer(","), pieces, true);
  ASSERT_EQ(pieces.Count(), 4);
  EXPECT_EQ(bytesOf(pieces[1]), "");
  EXPECT_EQ(bytesOf(pieces[3]), "");
  GBuffer().Split(GBuffer(","), pieces, true);
  EXPECT_EQ(pieces.Count(), 1);
  GBuffer joined("old");
  // For buffers the separator is a set of bytes, so ';' and ' ' each divide the text.
  // GString::Split instead matches its separator as a whole.
  GBuffer("x;y z").Split(GBuffer("; "), pieces, false);
  GBuffer::Join(pieces, GBuffer("+"), joined);
  EXPECT_EQ(bytesOf(joined), "x+y+z");
  GBuffer::Join(GArray<GBuffer>(), GBuffer("+"), joined);
  EXPECT_TRUE(joined.IsEmpty());

  GBuffer text = utf16({'a', '\r', '\n', 'b', '\n', '\r', 'c', '\r', '\r', '\t', '"', '\\'});
  // CR LF and LF CR each become a single \n escape, while CR CR becomes two.
  text.AddBackslashes();
  EXPECT_EQ(text, utf16({'a', '\\', 'n', 'b', '\\', 'n', 'c', '\\', 'n', '\\', 'n', '\\', 't', '\\', '"', '\\', '\\'}));

  struct EscCase {
    std::initializer_list<uint16_t> in, out;
  };
  // An ESC, the two letters after it and the closing ESC are removed together. An ESC with no
  // partner stays in the text.
  for (const EscCase& c : {EscCase{{27, 'e', 'n', 27, 'T', 'e', 'x', 't'}, {'T', 'e', 'x', 't'}},
                           EscCase{{'A', 'B', 27, 'd', 'e', 27, 'C'}, {'A', 'B', 'C'}},
                           EscCase{{'A', 27, 'B'}, {'A', 27, 'B'}}}) {
    GBuffer b = utf16(c.in);
    b.StripEscMark();
    EXPECT_EQ(b, utf16(c.out));
  }

  GBuffer ends("a\nb\r\nc\rd\n\re");
  // Here LF CR counts as two line ends, unlike in AddBackslashes, so "d\n\re" gains an empty line.
  ends.NormalizeLineEnds();
  EXPECT_EQ(bytesOf(ends), "a\r\nb\r\nc\r\nd\r\n\r\ne");

  GBuffer zeros("ab\0\0\0", 5);
  zeros.TrimTrailingZeros(false);
  EXPECT_EQ(bytesOf(zeros), "ab");
  GBuffer units = utf16({'a', 0x100, 0, 0});
  // With true only whole zero units are dropped, so 0x100 survives although one of its bytes is
  // zero.
  units.TrimTrailingZeros(true);
  EXPECT_EQ(units, utf16({'a', 0x100}));
  GBuffer allZero("\0\0\0\0", 4);
  allZero.TrimTrailingZeros(true);
  EXPECT_TRUE(allZero.IsEmpty());

  GBuffer swapped = utf16({0x0041, 0x1234});
  swapped.SwapUnitBytes();
  EXPECT_EQ(swapped, utf16({0x4100, 0x3412}));
}

TEST(Buffers, MurmurHashOfTheBytes) {
  // Values from an independent implementation of the 32-bit hash, seed 0.
  EXPECT_EQ(GBuffer().Hash(), 0u);
  EXPECT_EQ(GBuffer("a").Hash(), 0x92685F5Eu);
  EXPECT_EQ(GBuffer("abc").Hash(), 0x13577C9Bu);
  // Eleven bytes cover both parts of the hash, two four-byte blocks and a tail of three; the
  // shorter inputs are tail only.
  EXPECT_EQ(GBuffer("hello world").Hash(), 0x44A81419u);
}

TEST(Strings, EqualityAndHashAcrossEncodings) {
  GString ascii("abc");
  // The length is in bytes, so three UTF-16 units are 6.
  GString unicode(utf16({'a', 'b', 'c'}).Data(), 6, GEncoding::Unicode());
  GString utf8("abc", GEncoding::UTF8());
  EXPECT_EQ(ascii.Encoding(), GEncoding::ASCII());
  EXPECT_TRUE(ascii == unicode);
  EXPECT_TRUE(utf8 == unicode);
  // Strings that compare equal must hash alike, or the map lookup below would miss a key stored in
  // another encoding. Hashing the UTF-16 form ensures this, and is why the value differs from that
  // of the buffer "abc".
  EXPECT_EQ(ascii.Hash(), unicode.Hash());
  EXPECT_EQ(ascii.Hash(), 0x1D57A586u);  // the UTF-16 bytes' hash
  EXPECT_FALSE(GString("abc") == GString("ABC"));
  EXPECT_TRUE(GString() == GString::Empty());

  GHashMap<GString, int> map(7);
  EXPECT_EQ(map.Capacity(), 17u);
  map.Insert(GString("key"), 5);
  GString key16("key");
  key16.MakeUnicode();
  ASSERT_NE(map.Find(key16), nullptr);
  EXPECT_EQ(*map.Find(key16), 5);
  GHashMap<GBuffer, int> bytes;
  bytes.Insert(GBuffer("k"), 1);
  EXPECT_NE(bytes.Find(GBuffer("k")), nullptr);
}

TEST(Strings, SubRangesSearchesAndCharacterOperations) {
  GString s("abcdef");
  EXPECT_EQ(unicodeText(s.Mid(2, -1)), "cdef");
  EXPECT_EQ(unicodeText(s.Mid(2, 10)), "cdef");
  EXPECT_EQ(unicodeText(s.Mid(7, 1)), "");
  EXPECT_EQ(unicodeText(s.Mid(1, -2)), "");
  // Taking a sub-range converts the source string itself to UTF-16, not just the result.
  EXPECT_EQ(s.Encoding(), GEncoding::Unicode());
  EXPECT_EQ(thrownCode([&] { (void)s.Mid(-1, 1); }), kInvalidParameterCode);
  EXPECT_EQ(thrownCode([&] { s.Erase(5, 2); }), kInvalidParameterCode);

  // An empty pattern is found at 0 whatever the start position.
  EXPECT_EQ(GString("abcdef").Find(GString(""), 5), 0);
  EXPECT_EQ(GString("abcabc").Find(GString("ca"), 0), 2);
  EXPECT_EQ(GString("abcabc").Find(GString("bc"), 2), 4);
  EXPECT_EQ(GString("abc").Find(GString("c"), 3), -1);
  EXPECT_EQ(GString("").Find(GString("c"), 0), -1);
  EXPECT_EQ(GString("a/b/c").FindLastChar('/', 99), 3);
  EXPECT_EQ(GString("a/b/c").FindLastChar('/', 2), 1);

  GString lower("MiXeD");
  lower.ToLower();
  EXPECT_EQ(unicodeText(lower), "mixed");
  GString upper("abc");
  upper.ToUpper();
  EXPECT_EQ(unicodeText(upper), "ABC");
  GString none;
  // A string without an encoding is left so; there is nothing to convert.
  none.ToLower();
  EXPECT_EQ(none.Encoding(), nullptr);

  GString e("abcdef");
  e.Erase(1, 3);
  EXPECT_EQ(unicodeText(e), "aef");
}

TEST(Strings, FormatSubstitutesOnceFromLeftToRight) {
  GArray<GString> args;
  args.Append(GString("December"));
  args.Append(GString(int32_t{25}));
  args.Append(GString(int32_t{2026}));
  GString date("%2 %1, %3");
  date.Format(args);
  EXPECT_EQ(unicodeText(date), "25 December, 2026");

  struct Case {
    const char* format;
    std::vector<const char*> arguments;
    const char* expected;
  };
  // "%s" takes the next argument in turn and numbered marks do not advance that turn, so
  // "%s-%2-%s" gives a, b, b. Marks with no argument stay as written, and inserted text is not
  // scanned again, as the "%1%1" case shows.
  for (const Case& c : {Case{"%s and %s", {"one"}, "one and %s"}, Case{"%0 %1", {"x"}, "%0 x"},
                        Case{"%", {"x"}, "%"}, Case{"%%1", {"x"}, "%x"}, Case{"%1%1", {"%1"}, "%1%1"},
                        Case{"%3", {"a", "b"}, "%3"}, Case{"%s-%2-%s", {"a", "b"}, "a-b-b"}}) {
    GArray<GString> a;
    for (const char* t : c.arguments) a.Append(GString(t));
    GString f(c.format);
    f.Format(a);
    EXPECT_EQ(unicodeText(f), c.expected) << c.format;
  }
  GString moving("Moving %1 to %2");
  moving.Format(GString("a"), GString("b"));
  EXPECT_EQ(unicodeText(moving), "Moving a to b");
}

TEST(Strings, ReplaceAllAndSplit) {
  GString path("a/b/c");
  EXPECT_TRUE(path.ReplaceAll(0, GString("/"), GString("\\")));
  EXPECT_EQ(unicodeText(path), "a\\b\\c");
  GString as("aaa");
  // The search resumes after the inserted text; rescanning it would never finish here.
  EXPECT_TRUE(as.ReplaceAll(0, GString("a"), GString("aa")));
  EXPECT_EQ(unicodeText(as), "aaaaaa");
  GString same("abc");
  // An empty pattern matches nothing, and the string is not even converted.
  EXPECT_FALSE(same.ReplaceAll(0, GString(""), GString("x")));
  EXPECT_EQ(same.Encoding(), GEncoding::ASCII());
  GString late("a-a-a");
  EXPECT_TRUE(late.ReplaceAll(2, GString("a"), GString("b")));
  EXPECT_EQ(unicodeText(late), "a-b-b");

  GArray<GString> out;
  GString("").Split(GString(","), out, false);
  EXPECT_EQ(out.Count(), 0);
  GString("").Split(GString(","), out, true);
  ASSERT_EQ(out.Count(), 1);
  EXPECT_TRUE(out[0].IsEmpty());
  GString("a--b----c--").Split(GString("--"), out, false);
  ASSERT_EQ(out.Count(), 3);
  EXPECT_EQ(unicodeText(out[2]), "c");
  // The pieces are "a", "b", "", "c" and "": the doubled separator and the final one each leave an
  // empty piece.
  GString("a--b----c--").Split(GString("--"), out, true);
  EXPECT_EQ(out.Count(), 5);
  GString("a,b").Split(GString(""), out, false);  // no separator: the whole text
  ASSERT_EQ(out.Count(), 1);
  EXPECT_EQ(unicodeText(out[0]), "a,b");
}

TEST(Strings, AppendQuoteAndRecords) {
  GString a("ab");
  a.Append(GString("cd"));
  EXPECT_EQ(a.Encoding(), GEncoding::ASCII());
  a.Append(GString("\xC3\xA9", GEncoding::UTF8()));  // two encodings, neither UTF-16
  EXPECT_EQ(unicodeText(a), "abcd\xC3\xA9");
  GString empty;
  empty.Append(GString("x", GEncoding::UTF8()));
  EXPECT_EQ(empty.Encoding(), GEncoding::UTF8());
  GString self("xy");
  // Growing may replace the block that the argument also refers to, so the source needs care when
  // it is the string itself.
  self.Append(self);
  EXPECT_EQ(self.ToStdString(GEncoding::ASCII()), "xyxy");
  EXPECT_EQ(unicodeText(GString::Concat(GString("p"), GString(reinterpret_cast<const char*>(u"q"), GEncoding::Unicode()))),
            "pq");

  GString q("say \"hi\"\n");
  q.Quote();
  EXPECT_EQ(unicodeText(q), "\"say \\\"hi\\\"\\n\"");

  GString report;
  // A record is a name, a tab, the value with an optional suffix, and a newline.
  report.AppendRecord(GString("OS"), GString("Linux"));
  report.AppendRecord(GString("CPU"), GString("4"), GString(" cores"));
  EXPECT_EQ(report.ToStdString(GEncoding::UTF8()), "OS\tLinux\nCPU\t4 cores\n");

  EXPECT_EQ(GString(" 12x").ToInt(), 12);
  EXPECT_TRUE(GString("true").IsTrue());
  EXPECT_FALSE(GString("True").IsTrue());

  GString reused("a longer text");
  const uint8_t* block = reused.Data();
  reused.Clear();
  EXPECT_EQ(reused.Encoding(), nullptr);
  // Clearing dropped the encoding but kept the storage, and the shorter text fits in the same
  // block.
  reused.SetText("short", GEncoding::ASCII());
  EXPECT_EQ(reused.Data(), block);

  GBuffer wide = GString::FromTextUnicode("Ab", GEncoding::ASCII());
  EXPECT_EQ(wide, utf16({'A', 'b'}));
  const char16_t terminated[] = u"hi";
  GString fromWide(reinterpret_cast<const char*>(terminated), GEncoding::Unicode());
  // The encoding tells the constructor to stop at a zero unit, not at the zero byte inside 'h';
  // two units are 4 bytes.
  EXPECT_EQ(fromWide.Length(), 4);
}

TEST(Encodings, ConversionStatuses) {
  struct Case {
    std::string bytes;
    GEncoding* from;
    GEncoding* to;
    std::string expected;
    GConversionStatus status;
  };
  // Malformed input gives status 4 and no output: an overlong form, an encoded surrogate, a value
  // above 0x10FFFF or half of a pair. Characters that do not fit become '@', but the status
  // depends on the route: "é" to ASCII gives 3 from UTF-8 and 2 from UTF-16. The expected UTF-16
  // bytes are written low byte first.
  const std::vector<Case> cases = {
      {"abc", GEncoding::UTF8(), GEncoding::ASCII(), "abc", 1},
      {"\xC3\xA9", GEncoding::UTF8(), GEncoding::ASCII(), "@", 3},
      {"\xC3", GEncoding::UTF8(), GEncoding::ASCII(), "", 4},
      {std::string("a\x80", 2), GEncoding::ASCII(), GEncoding::UTF8(), "a@", 1},
      {std::string("a\x80", 2), GEncoding::ASCII(), GEncoding::Unicode(), std::string("a\0@\0", 4), 2},
      {std::string("\x01", 1), GEncoding::ASCII(), GEncoding::Unicode(), std::string("@\0", 2), 2},
      {"\x7F", GEncoding::ASCII(), GEncoding::Unicode(), std::string("\x7F\0", 2), 1},
      {"\xC0\x80", GEncoding::UTF8(), GEncoding::Unicode(), "", 4},
      {"\xED\xA0\x80", GEncoding::UTF8(), GEncoding::Unicode(), "", 4},
      {"\xF4\x90\x80\x80", GEncoding::UTF8(), GEncoding::Unicode(), "", 4},
      {std::string("a\0b", 3), GEncoding::UTF8(), GEncoding::Unicode(), std::string("a\0\0\0b\0", 6), 2},
      {"\xF0\x9F\x98\x80", GEncoding::UTF8(), GEncoding::Unicode(), std::string("\x3D\xD8\x00\xDE", 4), 1},
      {std::string("\x3D\xD8\x00\xDE", 4), GEncoding::Unicode(), GEncoding::UTF8(), "\xF0\x9F\x98\x80", 1},
      {std::string("\x00\xDE", 2), GEncoding::Unicode(), GEncoding::UTF8(), "", 4},
      {"\x3D\xD8", GEncoding::Unicode(), GEncoding::UTF8(), "", 4},
      {std::string("a\0\0\0", 4), GEncoding::Unicode(), GEncoding::UTF8(), std::string("a\0", 2), 2},
      {std::string("a\0b", 3), GEncoding::Unicode(), GEncoding::UTF8(), "a", 2},
      {std::string("\0\0", 2), GEncoding::Unicode(), GEncoding::ASCII(), "@", 2},
      {std::string("\xE9\x00", 2), GEncoding::Unicode(), GEncoding::ASCII(), "@", 2},
  };
  for (const Case& c : cases) {
    GString s(c.bytes.data(), static_cast<int32_t>(c.bytes.size()), c.from);
    // Old contents show that the output is replaced in every case, failures included.
    GBuffer out("stale");
    EXPECT_EQ(s.EncodeInto(out, c.to), c.status) << c.from->GetName() << " " << c.to->GetName();
    EXPECT_EQ(bytesOf(out), c.expected) << c.from->GetName() << " " << c.to->GetName();
  }
  GBuffer out("stale");
  EXPECT_EQ(GString().EncodeInto(out, GEncoding::UTF8()), 1u);
  EXPECT_TRUE(out.IsEmpty());

  EXPECT_TRUE(GEncoding::ASCII()->IsValid(GBuffer()));
  EXPECT_FALSE(GEncoding::ASCII()->IsValid(GBuffer("\x06")));
  EXPECT_TRUE(GEncoding::ASCII()->IsValid(GBuffer("\x07\x7F")));
  // Validity is stricter than conversion: the table above converts this same text, with status 2.
  EXPECT_FALSE(GEncoding::UTF8()->IsValid(GBuffer("a\0b", 3)));
  EXPECT_TRUE(GEncoding::UTF8()->IsValid(GBuffer("\xC3\xA9")));
  EXPECT_FALSE(GEncoding::Unicode()->IsValid(utf16({0xDE00})));
}

TEST(Encodings, NamesAndReferenceCounts) {
  EXPECT_STREQ(GEncoding::ASCII()->GetName(), "ASCIIEncoding");
  EXPECT_STREQ(GEncoding::UTF8()->GetName(), "UTF-8Encoding");
  EXPECT_STREQ(GEncoding::Unicode()->GetName(), "UnicodeEncoding");
  EXPECT_TRUE(GEncoding::ASCII()->HasName("ASCIIEncoding"));
  EXPECT_FALSE(GEncoding::ASCII()->HasName("asciiencoding"));
  // These names are not what GetName returns for UTF-8, and ASCII is not found at all, so a name
  // cannot in general be passed from one to the other.
  EXPECT_EQ(GEncoding::FromName("UTF8Encoding"), GEncoding::UTF8());
  EXPECT_EQ(GEncoding::FromName("UnicodeEncoding"), GEncoding::Unicode());
  EXPECT_EQ(GEncoding::FromName("UTF-8Encoding"), nullptr);
  EXPECT_EQ(GEncoding::FromName("ASCIIEncoding"), nullptr);

  GEncoding* utf8 = GEncoding::UTF8();
  // Others may hold references already, so the counts are checked against this starting value and
  // not against fixed numbers.
  const int32_t base = utf8->RefCount();
  {
    GString a("x", utf8);
    GString b(a);
    EXPECT_EQ(utf8->RefCount(), base + 2);
    a.Clear();
    EXPECT_EQ(utf8->RefCount(), base + 1);
  }
  EXPECT_EQ(utf8->RefCount(), base);

  // Strings of one encoding made and dropped on several threads at once.
  std::vector<std::thread> threads;
  // A count updated without synchronisation would be likely to drift from the base over these 8000
  // rounds. All threads are joined before it is read.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([utf8] {
      for (int i = 0; i < 2000; ++i) {
        GString s("text", utf8);
        GString copy(s);
        (void)copy;
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(utf8->RefCount(), base);

  // A setter takes its reference before the old one goes; the last
  // release destroys an encoding nobody else holds.
  utf8->Acquire();  // the built-in one outlives its slot meanwhile
  auto* mine = new GUTF8Encoding;
  GEncoding::SetUTF8(mine);
  // The single reference belongs to the built-in slot, so this test must not release it.
  EXPECT_EQ(mine->RefCount(), 1);
  {
    GString s("y", GEncoding::UTF8());
    EXPECT_EQ(mine->RefCount(), 2);
    // Restoring the old encoding drops the slot's reference and leaves the string as the last
    // holder. The pointer must not be used after the block ends.
    GEncoding::SetUTF8(utf8);
    EXPECT_EQ(mine->RefCount(), 1);
  }  // the string's release deletes it
  EXPECT_EQ(GEncoding::UTF8(), utf8);
  utf8->Release();
  EXPECT_EQ(utf8->RefCount(), base);
}

TEST(Characters, RecordsInlineAndOnTheHeap) {
  GCharacter e;
  EXPECT_TRUE(e.SetCodePoint(0xE9));
  EXPECT_EQ(e.Length(), 2);
  EXPECT_EQ(e.Value(), 0x00E9u);
  GCharacter smile;
  EXPECT_TRUE(smile.SetCodePoint(0x1F600));
  // 0x1F600 - 0x10000 = 0xF600; its upper bits 0x3D give 0xD83D and its lower ten, 0x200, give
  // 0xDE00. The value holds the pair with the high surrogate first.
  EXPECT_EQ(smile.Value(), 0xD83DDE00u);
  EXPECT_TRUE(smile.IsSingleUnicodeCharacter());
  EXPECT_FALSE(GCharacter::FromUnit(0xDE00).IsSingleUnicodeCharacter());
  EXPECT_TRUE(GCharacter::FromUnit(0x41).IsSingleUnicodeCharacter());
  // These are both ends of the surrogate range and the first value past Unicode. A refused value
  // leaves the earlier contents.
  for (uint32_t refused : {0xD800u, 0xDFFFu, 0x110000u}) {
    GCharacter c = GCharacter::FromByte('x');
    EXPECT_FALSE(c.SetCodePoint(refused));
    EXPECT_EQ(c, GCharacter::FromByte('x'));
  }
  EXPECT_EQ(GCharacter::FromInteger(0x123456, 3).Value(), 0x123456u);
  EXPECT_TRUE(GCharacter::FromInteger(7, 0).IsEmpty());
  EXPECT_EQ(GCharacter::FromByte(0x41).SingleByte(), 0x41);
  EXPECT_EQ(GCharacter().Hash(), 0u);
  // A short record hashes to its value, whereas the sixteen-byte one below hashes as a buffer of
  // the same bytes.
  EXPECT_EQ(e.Hash(), 0xE9u);

  const char fifteen[] = "abcdefghijklmno";
  const char sixteen[] = "abcdefghijklmnop";
  GCharacter inlined;
  inlined.SetBytes(fifteen, 15);
  GCharacter onHeap;
  onHeap.SetBytes(sixteen, 16);
  // Fifteen bytes fit inside the object and sixteen do not. Comparing the data address with the
  // object's first 16 bytes tells the two layouts apart.
  EXPECT_TRUE(inlined.Bytes() >= reinterpret_cast<const uint8_t*>(&inlined) &&
              inlined.Bytes() < reinterpret_cast<const uint8_t*>(&inlined) + 16);
  EXPECT_FALSE(onHeap.Bytes() >= reinterpret_cast<const uint8_t*>(&onHeap) &&
               onHeap.Bytes() < reinterpret_cast<const uint8_t*>(&onHeap) + 16);
  const GCharacter inlinedCopy(inlined);
  GCharacter heapCopy;
  heapCopy = onHeap;
  EXPECT_EQ(inlinedCopy, inlined);
  EXPECT_EQ(heapCopy, onHeap);
  EXPECT_NE(heapCopy.Bytes(), onHeap.Bytes());
  EXPECT_EQ(onHeap.Hash(), GBuffer(sixteen).Hash());
  // Self-assignment must not free the heap block before copying from it.
  heapCopy = heapCopy;
  EXPECT_EQ(heapCopy, onHeap);
  EXPECT_EQ(thrownCode([&] { heapCopy.SetBytes(std::string(256, 'x').data(), 256); }), kInvalidParameterCode);

  GBuffer text;
  // Records hold the high byte of a unit first, so this swaps to the order used in UTF-16 buffers,
  // and SetFromUnicodeText swaps back. Appending a record to a buffer, as below, copies its bytes
  // unswapped.
  smile.CopySwappedTo(text);
  EXPECT_EQ(text, utf16({0xD83D, 0xDE00}));
  GCharacter back;
  back.SetFromUnicodeText(text);
  EXPECT_EQ(back, smile);
  GBuffer raw("a");
  raw.Append(e);
  EXPECT_EQ(bytesOf(raw), std::string("a\x00\xE9", 3));

  GCharacterList list;
  // One heap record and one inline record, so that clearing the list meets both layouts.
  list.Append(onHeap);
  list.Append(e);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  GHashMap<GCharacter, int> map;
  map.Insert(e, 1);
  // The lookup goes by content: a separately built record with the same two bytes finds the entry.
  EXPECT_NE(map.Find(GCharacter::FromUnit(0xE9)), nullptr);
}

}  // namespace
}  // namespace foundation
