// I-code written for expressions and argument forms, byte for byte.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/expressions/argument_forms.h"
#include "engine/expressions/compound_forms.h"
#include "engine/session/phrase_dictionary.h"
#include "engine/expressions/icode_ops.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {
namespace icode_emit_test {

using namespace expr;
using Bytes = std::vector<uint8_t>;

// The compiler is one shared object, so each test begins by resetting it. A test may call start
// again for another line, which drops the bytes written so far.
struct IcodeFixture : ::testing::Test {
  IcodeCompiler& c = icodeCompiler();
  void SetUp() override { start(""); }
  void TearDown() override { engineGlobals().statusCode.clear(); }
  void start(std::string_view line) {
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
    engineGlobals().errorColumn = kNoErrorColumn;
    setCommandLine(line);
    engineGlobals().parsePosition = 1;
    // Separators are marked on the line just set, so this has to follow setCommandLine. A test
    // that changes the line without start must mark them again.
    markSeparators(c, 1, engineGlobals().lineLength);
  }
  int end() const { return engineGlobals().lineLength; }
  // Page numbers start at 1, so the first byte written is at offset kPageBytes and not at 0.
  Bytes bytes() const { return icodeBytesSince(c, icode::kPageBytes); }
  // Compiles from a fresh start, so switches set on the compiler beforehand do not reach this
  // expression.
  Bytes expr(std::string_view line, ExpressionKind kind) {
    start(line);
    EXPECT_TRUE(parseExpressionOfKind(c, 1, end(), kind)) << line << " " << status();
    return bytes();
  }
  std::string status() const {
    const auto& s = engineGlobals().statusCode;
    return s.isBlank() ? std::string() : s.trimmed();
  }
};

// A text field is its code, one length byte and the characters, so a field holds at most 255
// bytes.
Bytes textField(int code, const std::string& text) {
  Bytes out{static_cast<uint8_t>(code), static_cast<uint8_t>(text.size())};
  out.insert(out.end(), text.begin(), text.end());
  return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Functions, options and commands are each numbered from 0, so the same number has a different
// code in each range: 0 gives 400, 500 and 101. A code of 0 means that nothing is written.
TEST(IcodeOps, TableCodesOfEachRange) {
  EXPECT_EQ(icode::functionOpcode(0), 400);    // ABSolute
  EXPECT_EQ(icode::functionOpcode(332), 29);   // ADD
  EXPECT_EQ(icode::functionOpcode(336), 0);    // unary plus is dropped
  EXPECT_EQ(icode::functionOpcode(339), 35);   // CONCATINT
  EXPECT_EQ(icode::optionOpcode(0), 500);      // ABOut
  EXPECT_EQ(icode::optionOpcode(1), 1114);     // ABOUTLINE
  EXPECT_EQ(icode::optionOpcode(98), 518);     // EXCept
  EXPECT_EQ(icode::optionOpcode(292), 94);     // WITh
  EXPECT_EQ(icode::optionOpcode(294), 693);    // WSIDE
  EXPECT_EQ(icode::optionOpcode(295), 61);     // the leading argument
  EXPECT_EQ(icode::commandOpcode(0), 101);     // ACTion
  EXPECT_EQ(icode::commandOpcode(lookupCommandVerb("DIC")), 829);
  EXPECT_EQ(icode::commandOpcode(lookupCommandVerb("QNVAREXE")), 833);
  EXPECT_EQ(icode::commandOpcode(391), 128);   // the implied drawing command
  EXPECT_EQ(icode::opcodeEntry(340), 0);
  EXPECT_EQ(icode::opcodeEntry(1032), 0);
}

TEST_F(IcodeFixture, CodesFrom256TakeTwoBytes) {
  ASSERT_TRUE(emitIcodeByte(c, 220));
  ASSERT_TRUE(emitIcodeByte(c, 829));
  ASSERT_TRUE(emitIcodeByte(c, 1114));
  // Above 255 the first byte is 220 plus the high part and the second is the low part: 829 is 3 *
  // 256 + 61, written 223, 61, and 1114 is 4 * 256 + 90, written 224, 90. 220 itself still fits
  // into one byte.
  EXPECT_EQ(bytes(), (Bytes{220, 223, 61, 224, 90}));
}

TEST_F(IcodeFixture, FieldThatDoesNotFitStartsOnTheNextPageAfterZeros) {
  // 1022 bytes leave two of the page's 1024, too few for a code with four bytes. The two are
  // filled with zeros and the field starts page 2, which makes 1024 + 5 bytes in all.
  for (int i = 0; i < 1022; ++i) ASSERT_TRUE(emitIcodeByte(c, 1));
  ASSERT_TRUE(emitCode32(c, icode::kNumberVariable, 0x01020304));
  EXPECT_EQ(c.writer.page, 2);
  EXPECT_EQ(c.writer.position, 5);
  const Bytes all = bytes();
  ASSERT_EQ(all.size(), 1029u);
  EXPECT_EQ(all[1022], 0);
  EXPECT_EQ(all[1023], 0);
  EXPECT_EQ(Bytes(all.begin() + 1024, all.end()), (Bytes{155, 1, 2, 3, 4}));
}

TEST_F(IcodeFixture, MoreThan64PagesInMemoryIsTooLong) {
  // This fills the 64 pages to the last byte, so the very next one is refused.
  for (int i = 0; i < 64 * 1024; ++i) ASSERT_TRUE(emitIcodeByte(c, 1));
  EXPECT_FALSE(emitIcodeByte(c, 1));
  EXPECT_EQ(status(), "EXPLNG");
}

TEST_F(IcodeFixture, SmallIntegers) {
  struct Case { int n; Bytes code; };
  // 0, 1 and 2 have codes of their own. Up to 255 the number follows 132 in one byte, and above
  // that it follows 144 in two, high byte first.
  for (const Case& k : {Case{0, {9}}, Case{1, {10}}, Case{2, {11}}, Case{3, {132, 3}}, Case{255, {132, 255}},
                        Case{256, {144, 1, 0}}, Case{32767, {144, 0x7F, 0xFF}}}) {
    start("");
    ASSERT_TRUE(emitSmallInteger(c, k.n));
    EXPECT_EQ(bytes(), k.code) << k.n;
  }
}

TEST_F(IcodeFixture, NumberLiteralsAndIntegersAndItemNumbers) {
  EXPECT_EQ(expr("0", kNumber), (Bytes{9}));
  EXPECT_EQ(expr("255", kNumber), (Bytes{132, 255}));
  EXPECT_EQ(expr("256", kNumber), (Bytes{144, 1, 0}));
  // 2.5 is a whole number of hundredths, 250, and is written as such after 143. 1.125 is not, so
  // it takes 160 and the four bytes of a single-precision number.
  EXPECT_EQ(expr("2.5", kNumber), (Bytes{143, 0, 250}));
  EXPECT_EQ(expr("1.125", kNumber), (Bytes{160, 0x3F, 0x90, 0x00, 0x00}));
  start("");
  ExprNode item;
  item.kind = kItemNumber;
  item.number = 12.05f;
  ASSERT_TRUE(emitExprNode(c, item));
  EXPECT_EQ(bytes(), (Bytes{143, 0x04, 0xB5}));  // 1205
}

TEST_F(IcodeFixture, OperatorsArePostOrder) {
  // 1 + 2 * 3: 1, 2, 3, MULt, ADD
  EXPECT_EQ(expr("1+2*3", kNumber), (Bytes{10, 11, 132, 3, 31, 29}));
  // The sign's code follows its operand. A plus writes nothing, as its table code is 0.
  EXPECT_EQ(expr("-4", kNumber), (Bytes{132, 4, 33}));
  EXPECT_EQ(expr("+4", kNumber), (Bytes{132, 4}));
}

TEST_F(IcodeFixture, TextLiterals) {
  // An empty text has the one-byte code 14 instead of a field of length 0.
  EXPECT_EQ(expr("''", kText), (Bytes{14}));
  EXPECT_EQ(expr("'It''s'", kText), textField(169, "It's"));
  start("'Hello'");
  // Dictionary mode is set after start, which resets the compiler. It turns 169 into 170 for texts
  // that can be translated.
  c.dictionaryMode = true;
  ASSERT_TRUE(parseExpressionOfKind(c, 1, end(), kText));
  EXPECT_EQ(bytes(), textField(170, "Hello"));
  start("'123'");
  c.dictionaryMode = true;
  ASSERT_TRUE(parseExpressionOfKind(c, 1, end(), kText));
  EXPECT_EQ(bytes(), textField(169, "123"));  // no letter: not translatable
}

TEST_F(IcodeFixture, LongTextsAreCutInto255BytePieces) {
  const std::string t300(300, 'a');
  // The first piece has code 169 and those that continue it have 168: 300 bytes become 255 and 45,
  // and 600 become 255, 255 and 90.
  EXPECT_EQ(expr("'" + t300 + "'", kText), cat({textField(169, t300.substr(0, 255)), textField(168, t300.substr(255))}));
  const std::string t600(600, 'b');
  start("");
  ASSERT_TRUE(emitTextChunks(c, t600));
  EXPECT_EQ(bytes(), cat({textField(169, t600.substr(0, 255)), textField(168, t600.substr(255, 255)),
                          textField(168, t600.substr(510))}));
}

TEST_F(IcodeFixture, PiecesNeverSplitAUtf8Character) {
  // 254 ASCII bytes then "é" (2 bytes): the first piece stops before it.
  const std::string text = std::string(254, 'x') + "\xC3\xA9" + "yz";
  ASSERT_TRUE(emitTextChunks(c, text));
  // The 255th byte would be the first half of the character, so the first piece ends at 254 and
  // the character goes whole into the next.
  EXPECT_EQ(bytes(), cat({textField(169, std::string(254, 'x')), textField(168, "\xC3\xA9yz")}));
  // A three-byte character across the cut.
  start("");
  const std::string euro = std::string(253, 'x') + "\xE2\x82\xAC" + "!";
  ASSERT_TRUE(emitTextChunks(c, euro));
  EXPECT_EQ(bytes(), cat({textField(169, std::string(253, 'x')), textField(168, "\xE2\x82\xAC!")}));
  // A four-byte character whose last byte would be the 256th.
  start("");
  const std::string face = std::string(252, 'x') + "\xF0\x9F\x98\x80";
  ASSERT_TRUE(emitTextChunks(c, face));
  EXPECT_EQ(bytes(), cat({textField(169, std::string(252, 'x')), textField(168, "\xF0\x9F\x98\x80")}));
}

TEST_F(IcodeFixture, VariablesByPackedName) {
  VariableName a;
  splitVariableName(engine::parserState(), engine::engineStatus().statusCode, 1, 1,
                    a);  // after setCommandLine below
  start("A");
  splitVariableName(engine::parserState(), engine::engineStatus().statusCode, 1, 1, a);
  // The name is packed into 32 bits and written high byte first. It does not depend on the line,
  // so it can be worked out here and compared with later compiles.
  const auto u = static_cast<uint32_t>(a.parts[0]);
  const Bytes packed{static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
                     static_cast<uint8_t>(u)};
  EXPECT_EQ(expr("A", kNumber), cat({{155}, packed}));
  EXPECT_EQ(expr("A+1", kNumber), cat({{155}, packed, {10, 29}}));
  start("A.B");
  VariableName ab;
  splitVariableName(engine::parserState(), engine::engineStatus().statusCode, 1, 3, ab);
  ASSERT_TRUE(emitVariableRef(c, icode::kVariableReference, ab, 1));
  const Bytes b = bytes();
  // A name of two parts is written with a length: the code, the length byte 8 and four bytes for
  // each part make 10.
  ASSERT_EQ(b.size(), 10u);
  EXPECT_EQ(b[0], 178);
  EXPECT_EQ(b[1], 8);
}

TEST_F(IcodeFixture, LocalAndAddedTablesGiveIndexedCodes) {
  start("&X");
  VariableName x;
  splitVariableName(engine::parserState(), engine::engineStatus().statusCode, 1, 2, x);
  ASSERT_GE(x.parts[0], 0);
  c.localTableActive = true;
  // The 111 is there to put X second. Positions count from 1 and take two bytes, so X is written
  // as 0, 2 after the code.
  c.localNames = {111, x.parts[0]};
  ASSERT_TRUE(emitVariableRef(c, icode::kNumberVariable, x, 1));
  ASSERT_TRUE(emitVariableRef(c, icode::kStoreText, x, 1));
  // With X no longer among the local names, the next reference enters it in the added names, where
  // it is the first: 139, 0, 1.
  c.localNames.clear();
  ASSERT_TRUE(emitVariableRef(c, icode::kNumberVariable, x, 1));
  EXPECT_EQ(bytes(), (Bytes{135, 0, 2, 138, 0, 2, 139, 0, 1}));
  EXPECT_EQ(c.addedNames.size(), 1u);
}

TEST_F(IcodeFixture, ComputedTextWithSubscriptAndTextPiece) {
  // ABC[N]DEF with N an integer: ABC, N, 35, DEF, 16.
  start("ABC[N]DEF");
  VariableName n;
  splitVariableName(engine::parserState(), engine::engineStatus().statusCode, 5, 5, n);
  const auto u = static_cast<uint32_t>(n.parts[0]);
  const Bytes packed{static_cast<uint8_t>(u >> 24), static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 8),
                     static_cast<uint8_t>(u)};
  ASSERT_TRUE(compileBracketedText(c, 1, end())) << status();
  // 35 is the table's code for CONCATINT, which joins the number to the text before it; 16 then
  // joins the last text. No separate conversion of N is written.
  EXPECT_EQ(bytes(), cat({textField(169, "ABC"), {155}, packed, {35}, textField(169, "DEF"), {16}}));
  // A bracket that is not a subscript: its content as text, then 46 and 16.
  start("A-['x']");
  ASSERT_TRUE(compileBracketedText(c, 1, end())) << status();
  EXPECT_EQ(bytes(), cat({textField(169, "A-"), textField(169, "x"), {46, 16}}));
}

TEST_F(IcodeFixture, BracketsThatWouldRunACommandStayText) {
  for (std::string_view line : {"[DO rm -rf x]", "[DIR /tmp]", "[!SEArch abc]"}) {
    start(line);
    ASSERT_TRUE(compileBracketedText(c, 1, end())) << line << status();
    // The line comes out as one plain text, brackets included, so nothing between them is compiled
    // as an expression.
    EXPECT_EQ(bytes(), textField(169, std::string(line))) << line;
  }
}

TEST_F(IcodeFixture, HashCodes) {
  // #DCA5.3$ is attribute 148 with 13 and 11, written without an index.
  EXPECT_EQ(expr("#DCA5.3$", kText), (Bytes{169, 3, 148, 13, 11}));
  // #Date$ is display subject 5.
  EXPECT_EQ(expr("#Date$", kText), (Bytes{131, 5}));
  // A name in neither table is the first user name: 201.
  c.check.userNames.clear();
  EXPECT_EQ(expr("#ABC$", kText), (Bytes{131, 201}));
  ASSERT_TRUE(emitRegisteredNames(c));
  const Bytes all = bytes();
  // The first two bytes are the reference itself and are left out. After them come the integer 1,
  // the name with its "$", and the two-byte codes 833 and 834.
  EXPECT_EQ(Bytes(all.begin() + 2, all.end()), cat({{10}, textField(169, "ABC$"), {223, 65, 223, 66}}));
}

TEST_F(IcodeFixture, NumberFormats) {
  start("10:2");
  ASSERT_TRUE(compileFormatSpec(c, 1, end())) << status();
  // The width counts 16 each, and the sum is written as a small integer: 162 fits into one byte,
  // while 4227 below needs two.
  EXPECT_EQ(bytes(), (Bytes{132, 162}));  // D: 0 + 10 * 16 + 2
  start("8/");
  ASSERT_TRUE(compileFormatSpec(c, 1, end())) << status();
  EXPECT_EQ(bytes(), (Bytes{144, 0x10, 0x83}));  // F 4096 + 128 + 3
  start("200:2");
  EXPECT_FALSE(compileFormatSpec(c, 1, end()));
  EXPECT_EQ(status(), "UIDVAL");
  // Letter codes are multiples of 4096, clear of the width and decimals beneath them: Q is 6 *
  // 4096 and Z is 7 * 4096. A small letter counts as its capital.
  EXPECT_EQ(formatLetterCode('q'), 24576);
  EXPECT_EQ(formatLetterCode('Z'), 28672);
}

TEST_F(IcodeFixture, OptionSettings) {
  start("FOLlow ON");
  ASSERT_TRUE(compileOptionSetting(c));
  // The option and its ON or OFF become a single number. An empty setting is allowed and writes 0,
  // but an unknown option is an error.
  EXPECT_EQ(bytes(), (Bytes{132, 14}));
  start("DEBug OFF");
  ASSERT_TRUE(compileOptionSetting(c));
  EXPECT_EQ(bytes(), (Bytes{132, 33}));
  start("");
  ASSERT_TRUE(compileOptionSetting(c));
  EXPECT_EQ(bytes(), (Bytes{9}));
  start("NOSUCH ON");
  EXPECT_FALSE(compileOptionSetting(c));
  EXPECT_EQ(status(), "UIDINV");
}

TEST_F(IcodeFixture, KeypadKeys) {
  start("CAN");
  ASSERT_TRUE(compileKeypadKey(c, 1, end()));
  EXPECT_EQ(bytes(), (Bytes{132, 202}));
  start("SIDEWAYS");
  EXPECT_FALSE(compileKeypadKey(c, 1, end()));
  EXPECT_EQ(status(), "UIKNAM");
  // An unknown key is reported at the last column of its name.
  EXPECT_EQ(engineGlobals().errorColumn, end());
}

TEST_F(IcodeFixture, SearchTargets) {
  start("abc");
  ASSERT_TRUE(compileSearchTargets(c)) << status();
  // Without quotes or a type letter the text is written three times, with the types 1, 0 and 2 in
  // that order. Quotes and a letter, as below, give one target, and its text is put into capitals.
  EXPECT_EQ(bytes(), cat({textField(169, "abc"), {10}, textField(169, "abc"), {9}, textField(169, "abc"), {11}}));
  start("'a b',L");
  ASSERT_TRUE(compileSearchTargets(c)) << status();
  EXPECT_EQ(bytes(), cat({textField(169, "A B"), {132, 3}}));
  start("x,TT");
  // The same type letter twice is a duplicate, while two different letters together are invalid.
  EXPECT_FALSE(compileSearchTargets(c));
  EXPECT_EQ(status(), "UIDDUP");
  start("x,LT");
  EXPECT_FALSE(compileSearchTargets(c));
  EXPECT_EQ(status(), "UIDINV");
}

TEST_F(IcodeFixture, PathSegments) {
  start("(0,0) LINETO (5,5)");
  ASSERT_TRUE(compilePathSegments(c, 1, end())) << status();
  // Each coordinate is a small integer, so 0 takes one byte and 5 takes two. The segment's number,
  // 3, stands between its start and its end point.
  EXPECT_EQ(bytes(), (Bytes{9, 9, 132, 3, 132, 5, 132, 5}));  // start, LINETO, end point
  start("(0,0) ARCTHRO (5,5)");
  // The arc needs more than the one point given, and a start point without a segment, as below, is
  // no path either.
  EXPECT_FALSE(compilePathSegments(c, 1, end()));
  EXPECT_EQ(status(), "UIDMIS");
  start("(0,0)");
  EXPECT_FALSE(compilePathSegments(c, 1, end()));
  EXPECT_EQ(status(), "UIDMIS");
}

TEST_F(IcodeFixture, ValueAndItemLists) {
  start("1,2 3");
  int count = 0;
  ASSERT_TRUE(compileValueList(c, 1, end(), kNumber, count));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(bytes(), (Bytes{10, 11, 132, 3}));
  start("");
  // An end before the start is an empty range, and a list must hold at least one value.
  EXPECT_FALSE(compileValueList(c, 1, 0, kNumber, count));
  EXPECT_EQ(status(), "UIDMIS");
  start("1..4 7");
  ASSERT_TRUE(compileItemList(c, 1, end(), kNumber)) << status();
  // A range is its two bounds with nothing after them, while the single item 7 is closed by 13. A
  // range without an upper bound is closed by 12.
  EXPECT_EQ(bytes(), (Bytes{10, 132, 4, 132, 7, 13}));
  start("5..");
  ASSERT_TRUE(compileItemList(c, 1, end(), kNumber)) << status();
  EXPECT_EQ(bytes(), (Bytes{132, 5, 12}));
}

TEST_F(IcodeFixture, ItemListElementsWriteTheirSectionOncePerElement) {
  // Each element's number, then its section; a repeated section of more than
  // one character is "*"; a range has one section after its upper end.
  start("(sec,5) (SEC,7.5) (B,2)..(B,4) 9");
  ASSERT_TRUE(compileItemList(c, 1, end(), kItemReference)) << status();
  EXPECT_EQ(bytes(), cat({{132, 5, 13}, textField(169, "SEC"), {143, 2, 238, 13}, textField(169, "*"),
                          {11, 132, 4}, textField(169, "B"),
                          {14, 132, 9, 13}}));  // no section part: the reference as it stands
  // Sections of one character are written again, never as "*".
  start("(A,1) (A,2)");
  ASSERT_TRUE(compileItemList(c, 1, end(), kItemReference)) << status();
  EXPECT_EQ(bytes(), cat({{10, 13}, textField(169, "A"), {11, 13}, textField(169, "A")}));
  // A section with no number after its comma is refused, even though a complete item follows it.
  start("(A,) 3");
  EXPECT_FALSE(compileItemList(c, 1, end(), kItemReference));
  EXPECT_EQ(status(), "UIDMIS");
}

// Ranges inside an element's parentheses: one list of the section per
// range, as if each range had been written as an element of its own.
TEST_F(IcodeFixture, RangesInsideAnElementListTheSectionOncePerRange) {
  start("(:S:U,1..3,5,7..) (:O3,0..) (B,..2)");
  ASSERT_TRUE(compileItemList(c, 1, end(), kItemReference)) << status();
  // The section is written in full for each range, not as "*", although it repeats. A range
  // without a lower bound starts at 0: "..2" is 9, 11.
  EXPECT_EQ(bytes(), cat({{10, 132, 3}, textField(169, ":S:U"), {132, 5, 13}, textField(169, ":S:U"),
                          {132, 7, 12}, textField(169, ":S:U"), {9, 12}, textField(169, ":O3"),
                          {9, 11}, textField(169, "B")}));
}

TEST_F(IcodeFixture, RecordedItemListsNoteObjectSectionsAndNumbers) {
  ReferenceRecording& r = engineGlobals().references;
  clearReferenceRecording(r);
  // Recording needs both the level and the switch. They belong to the engine and not to the
  // compiler, so start does not reset them and the test has to put them back.
  r.level = 1;
  r.itemReferences = 1;
  start("(:O12,5) (S:,7.5)");
  ASSERT_TRUE(compileItemList(c, 1, end(), kItemReference)) << status();
  ASSERT_EQ(r.objectReferences.size(), 2u);
  EXPECT_EQ(r.objectReferences[0].object, 12);
  // Columns 3 to 5 are "O12", without the colon before it.
  EXPECT_EQ(r.objectReferences[0].start, 3);
  EXPECT_EQ(r.objectReferences[0].end, 5);
  EXPECT_EQ(r.objectReferences[0].itemHundredths, 500);
  // The second section names no object, so 0 is noted for it. Its item still counts among the
  // numbers, in hundredths like the first.
  EXPECT_EQ(r.objectReferences[1].object, 0);
  EXPECT_EQ(r.itemNumbers, (std::vector<int32_t>{500, 750}));
  clearReferenceRecording(r);
  r.level = 0;
  r.itemReferences = 0;
}

// Writing into pages that go to a file: the pages handed over, by number.
struct FilePagesFixture : IcodeFixture {
  std::map<int32_t, IcodePage> file;
  // The callbacks are in place before start, and the tests rely on them staying through its reset.
  void SetUp() override {
    c.writer.pageSink = [this](int32_t page, const IcodePage& bytes) {
      file[page] = bytes;
      return true;
    };
    c.writer.pageSource = [this](int32_t page, IcodePage& bytes) {
      bytes = file.at(page);
      return true;
    };
    start("");
  }
  void TearDown() override {
    // Both callbacks hold a pointer to this fixture while the compiler lives on, so they must be
    // taken out before the fixture is gone.
    c.writer.pageSink = nullptr;
    c.writer.pageSource = nullptr;
    c.sourceName.clear();
    resetDictionaries();
    resetIcodeCompiler(c);
    IcodeFixture::TearDown();
  }
  Bytes current() const {
    const IcodePage& p = c.writer.pages.back();
    return Bytes(p.begin(), p.begin() + c.writer.position);
  }
  // A text expression compiled after what the page holds, the switches kept.
  Bytes text(std::string_view line) {
    const int32_t from = c.writer.position;
    engineGlobals().statusCode.clear();
    setCommandLine(line);
    markSeparators(c, 1, end());
    EXPECT_TRUE(parseExpressionOfKind(c, 1, end(), kText)) << line << " " << status();
    const IcodePage& p = c.writer.pages.back();
    return Bytes(p.begin() + from, p.begin() + c.writer.position);
  }
};

TEST_F(FilePagesFixture, SeekingToAnEarlierPageFetchesItAndKeepsTheCurrentOne) {
  const std::string filler(250, 'x');
  // A field takes 2 + 250 bytes, so four of them fill 1008 of the 1024. The fifth does not fit,
  // which hands page 1 to the file and starts page 2.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(emitCodeText(c, icode::kText, filler));  // 4 fields fill page 1
  ASSERT_EQ(c.writer.page, 2);
  ASSERT_EQ(file.count(1), 1u);
  ASSERT_TRUE(seekIcodePosition(c, icode::kPageBytes + 10));
  EXPECT_EQ(c.writer.page, 1);
  EXPECT_EQ(c.writer.position, 10);
  EXPECT_EQ(current(), Bytes(file[1].begin(), file[1].begin() + 10));
  EXPECT_EQ(c.writer.pages.back()[10], 0);  // the rest of the fetched page is cleared
  ASSERT_EQ(file.count(2), 1u);             // the page left was handed over first
  EXPECT_EQ(file[2][0], icode::kText);
  // Without a way to fetch pages back nothing moves.
  c.writer.pageSource = nullptr;
  // The failure comes before any change, so the writer is still on page 1 and can go on there.
  EXPECT_FALSE(seekIcodePosition(c, 2 * icode::kPageBytes));
  EXPECT_EQ(status(), "UICSYS");
  EXPECT_EQ(c.writer.page, 1);
}

TEST_F(FilePagesFixture, ACompiledProgramCarriesTheTranslationOfItsTexts) {
  Dictionary& d = newDictionary("MSG.DIC");
  DictionaryEntry e;
  e.name = "MENU";
  e.number = 1;
  e.phrase = std::make_shared<const std::string>("Cancel");
  e.translations[0] = "Abbrechen";
  appendDictionaryEntry(d, std::move(e));
  engineGlobals().dictionaryFileName = "MSG.DIC";
  engineGlobals().dictionaryActive = 1;
  c.dictionaryMode = true;
  c.sourceName = "C:\\PROGS\\MENU";
  engineGlobals().currentLineNumber = 7;
  // The text is found by its phrase, and the translation is written in its place, still with code
  // 170.
  EXPECT_EQ(text("\"Cancel\""), textField(170, "Abbrechen"));
  EXPECT_EQ(text("\"Open\""), textField(170, "Open"));
  ASSERT_EQ(d.entries.size(), 2u);  // the unknown phrase is entered under this program and line
  // The entry is named after the last part of the program's path and numbered with the current
  // line.
  EXPECT_EQ(d.entries[1].name, "MENU");
  EXPECT_EQ(d.entries[1].number, 7);
  // A text without a letter is not translatable and never looked up.
  EXPECT_EQ(text("\"12\""), textField(169, "12"));
  EXPECT_EQ(d.entries.size(), 2u);
  // Switched off, the text stands as written.
  engineGlobals().dictionaryActive = 0;
  EXPECT_EQ(text("\"Cancel\""), textField(170, "Cancel"));
}

TEST_F(IcodeFixture, ASectionPathThenItemNumbersAndRanges) {
  ReferenceRecording& r = engineGlobals().references;
  clearReferenceRecording(r);
  r.level = 1;
  r.itemReferences = 1;
  start("SEC 1 2..5 ..7 8..");
  ASSERT_TRUE(compileTackList(c, 1, end())) << status();
  const Bytes sec = textField(169, "SEC");
  // The section follows each item and each range and is written out every time. "..7" begins at 0,
  // and "8.." ends with 12 in place of an upper bound.
  EXPECT_EQ(bytes(), cat({{10, 13}, sec, {11, 132, 5}, sec, {9, 132, 7}, sec, {132, 8, 12}, sec}));
  // Numbers are noted in hundredths, and both bounds of a range are noted. A bound left open is
  // noted as 30000, on either side: "..7" gives 30000, 700.
  EXPECT_EQ(r.itemNumbers, (std::vector<int32_t>{100, 200, 500, 30000, 700, 800, 30000}));
  clearReferenceRecording(r);
  r.level = 0;
  r.itemReferences = 0;
  struct Case {
    const char* line;
    const char* status;
  } errors[] = {{"SEC", "UIDMIS"}, {"SEC 1.234", "UILINV"}};
  for (const Case& k : errors) {
    start(k.line);
    EXPECT_FALSE(compileTackList(c, 1, end())) << k.line;
    EXPECT_EQ(status(), k.status) << k.line;
  }
}

TEST_F(IcodeFixture, SectionRanges) {
  start("A:B..A:C");
  ASSERT_TRUE(compileRangeSelection(c, 1, end())) << status();
  // Both ends of a range must lie in the same parent section: A:B and A:C do, A:B and X:C do not.
  start("A:B..X:C");
  EXPECT_FALSE(compileRangeSelection(c, 1, end()));
  EXPECT_EQ(status(), "UIRERR");
}

TEST_F(IcodeFixture, VariableLists) {
  start("A B C D E F G H I J");
  ASSERT_TRUE(compileVariableList(c, 1, end())) << status();
  start("A B C D E F G H I J K");
  EXPECT_FALSE(compileVariableList(c, 1, end()));
  EXPECT_EQ(status(), "UIVNUM");
  // Ten variables are the limit. The eleventh, K, is at column 1 + 10 * 2 = 21, and the error
  // points to it.
  EXPECT_EQ(engineGlobals().errorColumn, 21);
  start("A(3) T$");
  ASSERT_TRUE(compileVariableList(c, 1, end())) << status();
  const Bytes b = bytes();
  // Each variable is its default and then a reference of five bytes: 3 takes two bytes, and the
  // empty text that stands for T$'s absent default takes one.
  ASSERT_EQ(b.size(), 2u + 5u + 1u + 5u);
  EXPECT_EQ(b[0], 132);  // the default 3, then the reference
  EXPECT_EQ(b[2], 159);
  EXPECT_EQ(b[7], 14);   // a text variable without default
  EXPECT_EQ(b[8], 159);
}

}  // namespace icode_emit_test
}  // namespace
}  // namespace engine
