/*
 * Checks the narrow and wide string helpers, from editing, searching and formatting to code page
 * conversion, case mapping and the escaping of control characters. Wide positions and lengths
 * count UTF-16 units, and the searches return -1 when nothing is found. Many cases pin what
 * happens at the edges: null pointers, indexes outside the text, embedded NULs and results that do
 * not fit. The locale test changes a process-wide default and restores it, and the file test works
 * in a folder of its own.
 */
#include "platform/strings.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include "pal/file_api.h"

#include <cstring>
#include <filesystem>

using namespace platform;

namespace {
namespace strings_test {

TEST(NarrowStrings, NullIsEmptyAndIndexesOutsideChangeNothing) {
  EXPECT_EQ(makeString(nullptr), "");
  std::string s = "abc";
  EXPECT_STREQ(setStringText(s, nullptr), "");
  EXPECT_STREQ(appendString(s, "xy"), "xy");
  EXPECT_STREQ(appendString(s, nullptr), "xy");
  EXPECT_STREQ(assignStringChars(s, "hello", 3), "hel");
  EXPECT_STREQ(assignStringChars(s, nullptr, 3), "");
  // The explicit length puts a real NUL inside the string; the copy ends there.
  EXPECT_EQ(copyStringToNul(std::string("ab\0cd", 5)), "ab");

  s = "hello";
  // Valid indexes are 0 to 4. Outside them the result is 0, which cannot be told from a stored
  // NUL.
  EXPECT_EQ(stringCharAt(s, -1), 0);
  EXPECT_EQ(stringCharAt(s, 5), 0);
  EXPECT_EQ(stringCharAt(s, 4), 'o');
  eraseStringChars(s, 5, 1);
  EXPECT_EQ(s, "hello");
  // The count is clipped to what is left, so only "lo" goes.
  eraseStringChars(s, 3, 100);
  EXPECT_EQ(s, "hel");
  eraseStringChars(s, -1, 1);
  EXPECT_EQ(s, "hel");

  EXPECT_EQ(compareNoCase("ABC", "abc"), 0);
  EXPECT_LT(compareNoCase("abc", "ABD"), 0);
  // A null argument yields 0 even against "x", so 0 does not prove that two texts are equal.
  EXPECT_EQ(compareNoCase(nullptr, "x"), 0);
  EXPECT_EQ(compareNoCaseN("abcX", "ABCy", 3), 0);
  EXPECT_NE(compareNoCaseN("abcX", "ABCy", 4), 0);
  EXPECT_EQ(compareNoCaseN("a", "b", 0), 0);
}

TEST(WideStrings, EditingAndComparing) {
  std::u16string s = u"abc";
  // An index equal to the length appends, while one further out, such as 9, is ignored.
  setWCharAt(s, 3, u'd');
  setWCharAt(s, 9, u'z');
  setWCharAt(s, 0, u'A');
  EXPECT_EQ(s, u"Abcd");
  EXPECT_EQ(wstringCharAt(s, 4), 0);
  EXPECT_EQ(wstringCharAt(s, -1), 0);

  // The results are exactly -1, 0 or 1, and a text sorts after its own prefix.
  EXPECT_EQ(compareWString(u"ab", u"abc"), -1);
  EXPECT_EQ(compareWString(u"abc", u"ab"), 1);
  EXPECT_EQ(compareWString(u"ab", nullptr), 0);
  // Read as a signed 16-bit number, 0xFFFF would be -1 and sort before "a".
  EXPECT_EQ(compareWString(u"\xFFFF", u"a"), 1);  // unsigned units
  EXPECT_EQ(compareWStringNoCase(u"Straße", u"STRASSE") != 0, true);  // per unit, not full folding
  EXPECT_EQ(compareWStringNoCase(u"Äb", u"äB"), 0);

  std::u16string t = u"a,b,,a";
  // The return value is the number of characters removed, here the three commas.
  EXPECT_EQ(removeWChar(t, u','), 3);
  EXPECT_EQ(t, u"aba");
  std::u16string list;
  appendWChars(list, nullptr);
  // The string is three units long, but appending stops at its NUL and adds only "x".
  appendWString(list, std::u16string(u"x\0y", 3));
  EXPECT_EQ(list, u"x");
}

TEST(WideStrings, SearchesAndCuts) {
  const std::u16string s = u"key = value";
  EXPECT_EQ(findWSubstring(s, u"val", 0), 6);
  // The match starts at 6, so a search from 7 misses it.
  EXPECT_EQ(findWSubstring(s, u"val", 7), -1);
  // An empty text is found at any start up to the length, 11, but not beyond it.
  EXPECT_EQ(findWSubstring(s, u"", 11), 11);
  EXPECT_EQ(findWSubstring(s, u"", 12), -1);
  EXPECT_EQ(findInWString(s, nullptr, 0), -1);
  EXPECT_EQ(findWChar(u"", u'a'), -1);
  EXPECT_EQ(findFirstOfWChars(s, u"= "), 3);
  EXPECT_EQ(findFirstOfWChars(s, nullptr), -1);
  // The set covers the three letters and the blank, so the first character outside it is "=" at 4.
  EXPECT_EQ(findFirstNotOfWChars(s, u"key ", 0), 4);
  // A start beyond the end is pulled back to the last character. Going backwards, the letters of
  // "value" are skipped and the blank at 5 stops the search.
  EXPECT_EQ(findLastNotOfWChars(s, u"eluav", 100), 5);
  EXPECT_EQ(findLastNotOfWChars(u"", u"x", 0), -1);

  EXPECT_EQ(wstringLeft(s, 3), u"key");
  EXPECT_EQ(wstringLeft(s, 99), s);
  EXPECT_EQ(wstringRight(s, 5), u"value");
  EXPECT_EQ(wstringRight(s, 99), s);
  EXPECT_EQ(wstringRight(s, -1), u"");
  EXPECT_EQ(wstringFrom(s, 6), u"value");
  EXPECT_EQ(wstringFrom(s, 12), u"");
  EXPECT_EQ(wstringMid(s, 6, 3), u"val");
  // Only two characters follow position 9, so the count of 10 is clipped.
  EXPECT_EQ(wstringMid(s, 9, 10), u"ue");
  EXPECT_EQ(wstringMid(s, 20, 1), u"");
  EXPECT_EQ(wstringBeforeAny(s, u"=:"), u"key ");
  // A null set stops nothing, so the whole text comes back, whereas the leading run of a null set
  // is empty.
  EXPECT_EQ(wstringBeforeAny(s, nullptr), s);
  EXPECT_EQ(wstringLeadingRun(u"  \tx ", u" \t"), u"  \t");
  EXPECT_EQ(wstringLeadingRun(s, nullptr), u"");

  std::u16string blanks = u" \t\nA\r\f\v ";
  trimLeft(blanks);
  trimRight(blanks);
  EXPECT_EQ(blanks, u"A");
  // A text of blanks only must end up empty without the trim running past its start.
  std::u16string all = u" \t ";
  trimRight(all);
  EXPECT_EQ(all, u"");
}

TEST(WideStrings, TokenizerWalksAndEnds) {
  const std::u16string s = u"a,b";
  std::u16string tok;
  // The position carries the state between calls. It starts at 0 and moves just past each
  // separator; after the last token it is one past the length, here 4, and the call from there
  // returns an empty token and -1.
  int pos = 0;
  nextWToken(s, tok, u",", pos);
  EXPECT_EQ(tok, u"a");
  EXPECT_EQ(pos, 2);
  nextWToken(s, tok, u",", pos);
  EXPECT_EQ(tok, u"b");
  EXPECT_EQ(pos, 4);
  nextWToken(s, tok, u",", pos);
  EXPECT_EQ(tok, u"");
  EXPECT_EQ(pos, -1);
  // The delimiter text is one whole separator when searched for.
  pos = 0;
  nextWToken(u"x::y:z", tok, u"::", pos);
  EXPECT_EQ(tok, u"x");
  nextWToken(u"x::y:z", tok, u"::", pos);
  EXPECT_EQ(tok, u"y:z");
  // Without a delimiter the whole text is the token, whatever the position, and the position does
  // not move.
  pos = 3;
  nextWToken(s, tok, nullptr, pos);
  EXPECT_EQ(tok, s);
  EXPECT_EQ(pos, 3);
}

TEST(WideStrings, NumbersFromText) {
  // Leading blanks are skipped and reading stops at the first character that cannot continue the
  // number; with no number at all the result is 0.
  EXPECT_DOUBLE_EQ(wstringToDouble(u"  -12.5e1xyz"), -125.0);
  EXPECT_DOUBLE_EQ(wstringToDouble(u"abc"), 0.0);
  EXPECT_EQ(wstringToLong(u" +42 "), 42);
  EXPECT_EQ(wstringToLong(u"-17abc"), -17);
  // Values beyond 32 bits are clamped to the nearest limit instead of wrapping.
  EXPECT_EQ(wstringToLong(u"99999999999"), INT32_MAX);
  EXPECT_EQ(wstringToLong(u"-99999999999"), INT32_MIN);
}

TEST(WideStrings, FormattingFollowsTheWideConventionsAndItsSizeLimit) {
  std::u16string s = u"old";
  // "%s" takes UTF-16 text and "%hs" UTF-8 text. "%5.2f" pads 3.14 to five places, which gives the
  // second blank before it.
  formatWString(s, u"%s=%d %5.2f|%-4c|%hs|%x", u"wide", -7, 3.14159, u'Z', "narr\xC3\xB6w", 255u);
  EXPECT_EQ(s, u"wide=-7  3.14|Z   |narröw|ff");
  formatWString(s, u"%lld %zu %3s%%", 1LL << 40, std::size_t{9}, u"ab");
  EXPECT_EQ(s, u"1099511627776 9  ab%");

  std::u16string longer(150, u'q');
  formatWString(s, u"%s", longer.c_str());
  EXPECT_EQ(s, longer);  // needs the second buffer size
  // With the NUL this makes 51200 units and still fits. The text of 60000 does not, and the target
  // then keeps its old content rather than a cut result.
  std::u16string limit(51199, u'r');
  formatWString(s, u"%s", limit.c_str());
  EXPECT_EQ(s, limit);
  std::u16string tooLong(60000, u't');
  formatWString(s, u"%s", tooLong.c_str());
  EXPECT_EQ(s, limit);  // unchanged

  formatWString(s, nullptr);
  EXPECT_EQ(s, limit);
  int n = 0;
  s = u"kept";
  // "%n" would store a count through its argument. The format is refused as a whole, so not even
  // "abc" reaches the target.
  formatWString(s, u"abc%n", &n);
  EXPECT_EQ(s, u"kept");
}

TEST(StringLists, AddGetAndAssign) {
  StringList list{u"stale"};
  // The list is emptied even if it already held items.
  makeStringList(list);
  EXPECT_TRUE(stringListIsEmpty(list));
  // Adding returns the index of the new item.
  EXPECT_EQ(stringListAdd(list, u"one"), 0);
  EXPECT_EQ(stringListAdd(list, std::u16string(u"tw\0o", 4)), 1);
  EXPECT_EQ(stringListGet(list, 1), u"tw");
  EXPECT_EQ(stringListGetAt(list, 2), u"");
  EXPECT_EQ(stringListGet(list, -1), u"");
  StringList other;
  assignStringList(other, list);
  EXPECT_EQ(other, list);
  // Assigning a list to itself leaves it empty, so a caller who wants to keep the items must not
  // pass one list as both arguments.
  assignStringList(other, other);
  EXPECT_TRUE(stringListIsEmpty(other));
}

TEST(Conversions, Utf8AndCodePages) {
  EXPECT_EQ(utf8ToWide("Größe €"), u"Größe €");
  EXPECT_EQ(utf8ToWide(nullptr), u"");
  EXPECT_EQ(utf8CharsToWide("abcdef", 3), u"abc");
  EXPECT_EQ(wstringToUtf8(u"Größe €"), "Größe €");
  EXPECT_EQ(wideToUtf8(nullptr), "");
  EXPECT_EQ(utf8StringToWide(std::string("a\0b", 3)), u"a");
  // Invalid UTF-8 becomes replacement characters, never an error.
  EXPECT_EQ(utf8ToWide("a\xFF" "b"), u"a\xFFFD" "b");

  // The literals are split because a hex escape swallows every hex digit that follows, and the "e"
  // would become part of it. Byte 0x80 is the euro sign in code page 1252.
  EXPECT_EQ(codePageToUtf8("Gr\xF6\xDF" "e \x80", 1252), "Größe €");
  EXPECT_EQ(utf8ToCodePage("Größe €", 1252), "Gr\xF6\xDF" "e \x80");
  EXPECT_EQ(utf8ToCodePage("Größe", 0), "Gr\xF6\xDF" "e");  // the ANSI code page
  EXPECT_EQ(wstringToAnsi(u"日本"), "??");                 // characters the code page lacks
  // Code page 932 uses two bytes for each of these characters, so four bytes give two.
  EXPECT_EQ(codePageCharsToUtf8("\x93\xFA\x96\x7B", 4, 932), "日本");
  EXPECT_EQ(utf8ToCodePage("日本", 932), "\x93\xFA\x96\x7B");
  // An unknown code page gives an empty text, just as empty input does; isCodePageAvailable tells
  // the two apart.
  EXPECT_EQ(codePageToWide("abc", 12345), u"");  // no such code page
  EXPECT_TRUE(isCodePageAvailable(0));
  EXPECT_TRUE(isCodePageAvailable(1252));
  EXPECT_TRUE(isCodePageAvailable(65001));
  EXPECT_FALSE(isCodePageAvailable(12345));
  EXPECT_EQ(ansiCodePage(), 1252u);
}

TEST(Utf8, SequenceLengthsAndStrictValidity) {
  // The length comes from the lead byte alone. Bytes that cannot start a sequence count as 1, so a
  // scan still moves forward: 0xC1 could only begin an overlong form, and 0xF5 would lie above
  // U+10FFFF.
  struct Lead {
    unsigned char byte;
    int length;
  } leads[] = {{0x41, 1}, {0x80, 1}, {0xC1, 1}, {0xC2, 2}, {0xDF, 2}, {0xE0, 3}, {0xEF, 3}, {0xF0, 4}, {0xF4, 4}, {0xF5, 1}, {0xFF, 1}};
  for (const auto& l : leads) EXPECT_EQ(utf8SequenceLength(l.byte), l.length) << int(l.byte);
  EXPECT_TRUE(isUtf8Continuation(0x80));
  EXPECT_TRUE(isUtf8Continuation(0xBF));
  EXPECT_FALSE(isUtf8Continuation(0xC0));

  struct Text {
    const char* bytes;
    bool valid;
  } texts[] = {
      {"plain", true},           {"\xC3\xA9", true},         {"\xE2\x82\xAC", true},     {"\xF0\x9F\x98\x80", true},
      {"\xED\xA0\x80", false},   // encoded surrogate
      {"\xE0\x80\x80", false},   // overlong
      {"\xC0\x80", false},       {"\xC3", false},            {"\xC3\x41", false},        {"\xF4\x90\x80\x80", false},
      {"\xF0\x80\x80\x80", false},
  };
  // "\xF4\x90\x80\x80" would be U+110000, one past the last code point, and "\xF0\x80\x80\x80" is
  // an overlong NUL.
  for (const auto& t : texts) EXPECT_EQ(isValidUtf8(t.bytes), t.valid) << t.bytes;
  EXPECT_FALSE(isValidUtf8(nullptr));
  EXPECT_TRUE(isValidUtf8Chars("\xC3\xA9xx", 2));
  // A length of 1 cuts the two-byte character in half.
  EXPECT_FALSE(isValidUtf8Chars("\xC3\xA9xx", 1));
}

TEST(Utf8, TruncationKeepsWholeCharacters) {
  char buf[16];
  // Filled with a visible letter, so a missing NUL would show in the comparisons.
  std::memset(buf, 'Z', sizeof buf);
  truncateUtf8(buf, "ab\xC3\xA9", 4);  // the two-byte character would end at byte 4
  EXPECT_STREQ(buf, "ab");
  truncateUtf8(buf, "ab\xC3\xA9", 5);
  EXPECT_STREQ(buf, "ab\xC3\xA9");
  // The size includes the NUL, so a size of 1 leaves room for nothing else.
  truncateUtf8(buf, "abc", 1);
  EXPECT_STREQ(buf, "");
  std::strcpy(buf, "keep");
  // With size 0 there is no room even for the NUL, so the buffer is not touched.
  truncateUtf8(buf, "other", 0);
  EXPECT_STREQ(buf, "keep");
}

TEST(CaseMapping, SimpleUpperCasingKeepsTheLength) {
  // The sharp s stays (its upper form is two letters), the dotless i stays
  // (its upper form is one byte shorter), bytes of no valid UTF-8 stay.
  std::string s = "stra\xC3\x9F" "e \xC3\xA9 \xC4\xB1 \xFF" "a";
  // The bytes are changed in place, so a character can be replaced only by one of equal length, as
  // C3 A9 becomes C3 89.
  upperCaseKeepingLength(s.data(), s.size());
  EXPECT_EQ(s, "STRA\xC3\x9F" "E \xC3\x89 \xC4\xB1 \xFF" "A");
  std::string cut = "a\xC3";  // a sequence cut short at the end
  upperCaseKeepingLength(cut.data(), cut.size());
  EXPECT_EQ(cut, "A\xC3");
}

// ASCII text is upper-cased letter by letter, but for the capital of "i" in
// the locales that dot it.
TEST(CaseMapping, AsciiUpperCasingFollowsTheLocalesCapitalI) {
  const icu::Locale saved = icu::Locale::getDefault();
  // One error code runs through all the calls. ICU leaves a failure standing in it, so the single
  // check at the end covers them all.
  UErrorCode err = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("en", "US"), err);
  EXPECT_EQ(toUpperUtf8("gosub twice_1;"), "GOSUB TWICE_1;");
  icu::Locale::setDefault(icu::Locale("tr", "TR"), err);
  EXPECT_EQ(toUpperUtf8("twice"), "TW\xC4\xB0" "CE");
  // Without an "i" the Turkish result is the same as the English one.
  EXPECT_EQ(toUpperUtf8("step 2"), "STEP 2");
  icu::Locale::setDefault(icu::Locale("az"), err);
  EXPECT_EQ(toUpperUtf8("i"), "\xC4\xB0");
  icu::Locale::setDefault(saved, err);
  EXPECT_TRUE(U_SUCCESS(err));
}

TEST(CaseMapping, UpperCasingAndLinguisticCompare) {
  EXPECT_EQ(toUpperUtf8("straße é"), "STRASSE É");
  EXPECT_EQ(toUpperUtf8(nullptr), "");
  std::string s = "abc";
  upperCaseInPlace(s);
  EXPECT_EQ(s, "ABC");
  // The buffer form refuses a result that would not fit rather than overrun.
  char buf[6] = "maß";  // 4 bytes + NUL; "MASS" needs 5
  EXPECT_TRUE(upperCaseInPlace(buf, sizeof buf));
  EXPECT_STREQ(buf, "MASS");
  char tight[3] = "\xC5\x89";  // U+0149 upper-cases to two characters of three bytes
  // The result needs three bytes and the NUL, one more than the array has. On refusal the old text
  // stays; the array of four just fits.
  EXPECT_FALSE(upperCaseInPlace(tight, sizeof tight));
  EXPECT_STREQ(tight, "\xC5\x89");
  char roomy[4] = "\xC5\x89";
  EXPECT_TRUE(upperCaseInPlace(roomy, sizeof roomy));
  EXPECT_STREQ(roomy, "\xCA\xBCN");

  EXPECT_EQ(compareUtf8NoCase("a", "A"), 0);
  EXPECT_EQ(compareUtf8NoCase("Ärger", "äRGER"), 0);
  EXPECT_EQ(compareUtf8NoCase("apple", "Banana"), -1);
  EXPECT_EQ(compareUtf8NoCase("b", "A"), 1);
  EXPECT_EQ(compareUtf8NoCase(nullptr, ""), 0);
  // The linguistic comparison, unlike the one above, tells upper from lower case.
  EXPECT_NE(compareUtf8Linguistic("a", "A"), 0);
  EXPECT_EQ(compareUtf8Linguistic("abc", "abc"), 0);
}

TEST(Utf8Files, OpenAndStatThroughTheEnginePathForms) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path dir = fs::temp_directory_path() / ("zoreza-strings-files-" + std::to_string(pal::GetCurrentProcessId()));
  fs::remove_all(dir);
  fs::create_directories(dir / "Földer");
  // The separators are mixed on purpose: native ones from the folder, a backslash before the file
  // name.
  std::string name = (dir / "Földer").string() + "\\Data.TXT";
  std::FILE* f = openFileUtf8(name.c_str(), "wt, ccs=UTF-8");
  ASSERT_NE(f, nullptr);
  std::fputs("12345", f);
  std::fclose(f);
  FileStatus st;
  EXPECT_EQ(statUtf8((dir.string() + "/FÖLDER/data.txt").c_str(), st), 0);
  // Five bytes for five characters: the encoding named in the open mode adds no byte order mark.
  EXPECT_EQ(st.size, 5);
  // These bits mark a regular file, and 0x4000 below marks a folder.
  EXPECT_EQ(st.mode & 0x8000u, 0x8000u);
  EXPECT_EQ(statUtf8((dir / "Földer").string().c_str(), st), 0);
  EXPECT_EQ(st.mode & 0x4000u, 0x4000u);
  EXPECT_EQ(statUtf8((dir / "missing").string().c_str(), st), -1);
  EXPECT_EQ(openFileUtf8((dir / "missing").string().c_str(), "r"), nullptr);
  fs::remove_all(dir);
}

}  // namespace strings_test
}  // namespace

namespace {
namespace strings_test {

// Texts from a design printed in the listing: nothing in them can end the
// line, move the cursor or start a terminal sequence.
TEST(EscapeControlChars, ControlCharactersAndBadBytesArePrintedAsEscapes) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  // Escapes have the form \xHH, one for each byte, with capital hex digits. Doubling the backslash
  // keeps them unambiguous: a text that really contains "\x41" prints differently from an escaped
  // byte. U+00A0 is the first character after the C1 range.
  const Case cases[] = {
      {"plain text and UTF-8 stay", "Caf\xC3\xA9 \xE2\x82\xAC 1", "Caf\xC3\xA9 \xE2\x82\xAC 1"},
      {"a line end cannot forge a listing line", "a\nSECTION X\r", "a\\x0ASECTION X\\x0D"},
      {"an escape sequence loses its ESC", "\x1B[2J", "\\x1B[2J"},
      {"NUL and DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
      {"C1 controls (CSI U+009B)", "x\xC2\x9B" "31m", "x\\xC2\\x9B31m"},
      {"U+00A0 is no control", "\xC2\xA0", "\xC2\xA0"},
      {"bytes outside UTF-8", "\xFF\xC3", "\\xFF\\xC3"},
      {"a backslash is doubled", "a\\x41", "a\\\\x41"},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::escapeControlChars(c.in), c.out) << c.what;
}

}  // namespace strings_test
}  // namespace
