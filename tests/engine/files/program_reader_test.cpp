/*
 * Writes short program texts to a file, reads them back one statement at a time and checks the
 * text, line number and status of each read. A test opens its text through the fixture, which also
 * resets the parser state, and then calls readFileStatement; the end of the file and refused input
 * show in the engine's status word, which must be blank before reading starts. The last test
 * instead looks up numbered text constants in a byte image held in memory.
 */
#include "engine/files/program_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/files/file_codes.h"
#include "files_fixture.h"

namespace {
namespace program_reader_test {

using namespace engine;

class ProgramReader : public filestest::FilesTest {
 protected:
  void SetUp() override {
    FilesTest::SetUp();
    // Cleared before the layer is built on its status code; a code left by an earlier test would
    // end readAll at its first check.
    engineStatus() = EngineStatus{};
    layer = std::make_unique<FileLayer>(engineStatus().statusCode);
  }
  void TearDown() override {
    layer.reset();
    engineStatus() = EngineStatus{};  // the engine's status word is shared with later tests
    FilesTest::TearDown();
  }
  // Writes the text as a program file and opens it on a code.
  int open(const std::string& text) {
    const std::string p = path("PROG.TXT");
    // Binary mode keeps bytes such as "\r\n" and 0xE9 as given. The temporary stream closes at the
    // end of this statement, so the file is complete before a code is opened on it.
    std::ofstream(p, std::ios::binary) << text;
    const int code = findOrOpenFileCode(*layer, p, kOpenUnit, CFILEREAD);
    EXPECT_GT(code, 0);
    g = ParserState{};
    return code;
  }
  // The statements read until the first failure; the status is left.
  std::vector<std::string> readAll(int code) {
    std::vector<std::string> out;
    // The bound keeps a reader that never reports the end from hanging the test.
    for (int i = 0; i < 50; ++i) {
      readFileStatement(*layer, g, code);
      if (!engineStatus().statusCode.isBlank()) break;
      // The statement text starts at index 1 of commandLine, and lineLength counts from there.
      out.emplace_back(&g.commandLine[1], static_cast<size_t>(g.lineLength));
    }
    return out;
  }
  std::unique_ptr<FileLayer> layer;
  ParserState g;
};

TEST_F(ProgramReader, SplitsStatementsAtSeparatorsOutsideQuotes) {
  const int code = open(
      "A 1;B 2\n"
      "C 'x;y';D \"p;q!\"\n"
      "\n"
      "E [!] 3 ! the rest is a comment; F\n"
      "! a comment line\n"
      "G\t4\r\n");
  // The blank line yields no statement, while the comment line yields an empty one. An exclamation
  // mark in quotes or brackets is text; elsewhere it ends the line, so "; F" opens no new
  // statement. The tab becomes a blank and the carriage return is dropped.
  EXPECT_EQ(readAll(code), (std::vector<std::string>{"A 1", "B 2", "C 'x;y'", "D \"p;q!\"", "E [!] 3 ", "", "G 4"}));
  EXPECT_EQ(engineStatus().statusCode, "UIFEOF");
  EXPECT_EQ(layer->failingFileCode, code);
}

TEST_F(ProgramReader, JoinsContinuationLinesAndKeepsTheFirstLineNumber) {
  const int code = open("X 1\nLINE FROM 0 0 &\n TO 5 5;Y\nZ\n");
  readFileStatement(*layer, g, code);
  EXPECT_EQ(g.currentLineNumber, 1);
  readFileStatement(*layer, g, code);
  // Two blanks remain: one stood before the "&", the other begins the next line.
  EXPECT_EQ(std::string(&g.commandLine[1], static_cast<size_t>(g.lineLength)), "LINE FROM 0 0  TO 5 5");
  EXPECT_EQ(g.currentLineNumber, 2);
  readFileStatement(*layer, g, code);
  EXPECT_EQ(std::string(&g.commandLine[1], static_cast<size_t>(g.lineLength)), "Y");
  readFileStatement(*layer, g, code);
  EXPECT_EQ(g.currentLineNumber, 4);  // the continuation line counted
  EXPECT_TRUE(engineStatus().statusCode.isBlank());
}

TEST_F(ProgramReader, ContinuationAtTheEndOfTheFileIsAnEnd) {
  const int code = open("A &\n");
  readFileStatement(*layer, g, code);
  // The "&" asks for another line and there is none, so the "A " already read does not count as a
  // statement.
  EXPECT_EQ(engineStatus().statusCode, "UIFEOF");
}

TEST_F(ProgramReader, ControlBytesAreReportedButStored) {
  // The literal is split because a hex escape takes in each hex digit that follows, and B is one.
  const int code = open(std::string("A\x01" "B\n", 4));
  readFileStatement(*layer, g, code);
  EXPECT_EQ(engineStatus().statusCode, "INVCHR");
  const FileChannel& ch = layer->channels[layer->codes[code].channel];
  EXPECT_EQ(std::string(ch.lineBuffer.data(), static_cast<size_t>(ch.lineLength)), std::string("A\x01" "B", 3));
}

TEST_F(ProgramReader, AnsiLinesAreConvertedUtf8LinesKept) {
  // 0xE9 followed by a quote is not valid UTF-8, so that line is converted; the second line is
  // valid and keeps its three bytes.
  const int code = open("T 'caf\xE9'\nT '\xE2\x82\xAC'\n");
  EXPECT_EQ(readAll(code), (std::vector<std::string>{"T 'caf\xC3\xA9'", "T '\xE2\x82\xAC'"}));
  EXPECT_EQ(engineStatus().statusCode, "UIFEOF");
}

TEST_F(ProgramReader, JoinedLinesBeyondTheLimitAreRefused) {
  std::string text;
  // 40 lines of 120 characters would join to 4800, so the test needs kJoinedLineLimit to be lower
  // than that.
  for (int i = 0; i < 40; ++i) text += std::string(120, 'A') + "&\n";
  text += "END\n";
  const int code = open(text);
  readFileStatement(*layer, g, code);
  EXPECT_EQ(engineStatus().statusCode, "UITBUF");
  EXPECT_EQ(layer->channels[layer->codes[code].channel].lineLength, kJoinedLineLimit);
}

TEST_F(ProgramReader, PhysicalLineTooLongIsRefused) {
  const int code = open(std::string(200, 'B') + "\n");
  readFileStatement(*layer, g, code);
  EXPECT_EQ(engineStatus().statusCode, "UITBUF");
}

TEST_F(ProgramReader, StoredTextsByNumber) {
  testkit::IcodeWriter w;
  const auto text = [&](std::int32_t at, std::uint8_t opcode, const std::string& chars, std::vector<std::uint8_t> after) {
    std::vector<std::uint8_t> bytes{opcode, static_cast<std::uint8_t>(chars.size())};
    bytes.insert(bytes.end(), chars.begin(), chars.end());
    bytes.insert(bytes.end(), after.begin(), after.end());
    w.putBytes(at, bytes);
  };
  const std::vector<std::uint8_t> end793{223, 25};  // (223 - 220) x 256 + 25
  text(2048, 169, "HELLO", end793);
  // Two leading bytes and four characters fill 3066 to 3071 exactly.
  text(3072 - 6, 170, "WXYZ", {});  // its closing code begins the next page
  w.putBytes(3072, end793);
  text(3200, 168, "NOTE", end793);  // not a text constant
  text(3300, 169, "LOST", {1});    // not closed by 793
  w.writeAddressTable(1038, {{1, 2048, 2060}, {2, 3066, 3074}, {3, 3200, 3210}, {4, 3300, 3310}});
  filestest::MemoryStream stream(w.bytes());
  const int code = openStreamFileCode(*layer, &stream, kOpenRaw, CFILEREAD);
  ASSERT_GT(code, 0);
  const struct {
    int number;
    const char* expected;
  } cases[] = {{1, "HELLO"}, {2, "WXYZ"}, {3, ""}, {4, ""}};
  for (const auto& c : cases) {
    std::array<char, 255> buffer{};
    std::int16_t length = -1;
    readStoredText(*layer, code, c.number, buffer, length);
    EXPECT_TRUE(layer->status.isBlank()) << c.number;
    // A length still at -1 would turn into a huge size_t, hence the lower bound of 0.
    EXPECT_EQ(std::string(buffer.data(), static_cast<size_t>(std::max<std::int16_t>(length, 0))), c.expected)
        << c.number;
  }
  std::array<char, 3> small{};
  std::int16_t length = -1;
  // Five characters do not fit into three: the text is refused whole, not cut, and the length is
  // set to 0.
  readStoredText(*layer, code, 1, small, length);
  EXPECT_EQ(layer->status, "UITBUF");
  EXPECT_EQ(length, 0);
}

}  // namespace program_reader_test
}  // namespace
