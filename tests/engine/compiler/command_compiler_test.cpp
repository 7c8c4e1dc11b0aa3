// The command-line compiler: the I-code of whole lines, byte for byte, the
// errors it reports with their columns, and compileCommandText's output.
#include "engine/compiler/command_compiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expressions/expression_tree.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {
namespace command_compiler_test {

using Bytes = std::vector<uint8_t>;

// One code as the writer encodes it.
Bytes op(int code) {
  if (code <= 220) return {static_cast<uint8_t>(code)};
  return {static_cast<uint8_t>(220 + code / 256), static_cast<uint8_t>(code % 256)};
}
Bytes command(const char* word) { return op(icode::commandOpcode(lookupCommandVerb(word))); }
Bytes text(int code, std::string_view s) {
  Bytes out{static_cast<uint8_t>(code), static_cast<uint8_t>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}
Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct CompilerFixture : ::testing::Test {
  IcodeCompiler& c = icodeCompiler();
  Bytes out;
  void SetUp() override {
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
  }
  void TearDown() override { engineGlobals().statusCode.clear(); }
  std::string compile(std::string_view line, ExpressionKind kind = kCommandLineKind) {
    engineGlobals().statusCode.clear();
    engineGlobals().errorColumn = kNoErrorColumn;
    (void)compileCommandText(c, line, out, kind);
    const auto& s = engineGlobals().statusCode;
    return s.isBlank() ? std::string() : s.trimmed();
  }
  // The code without the end code and the zero fill.
  Bytes code() const {
    size_t n = out.size();
    while (n > 0 && out[n - 1] == 0) --n;
    EXPECT_GT(n, 0u);
    EXPECT_EQ(out[n - 1], icode::kEnd);
    return Bytes(out.begin(), out.begin() + static_cast<long>(n) - 1);
  }
};

TEST_F(CompilerFixture, LinesCompileToTheirCode) {
  const Bytes leadingFive = {14, 132, 5, 13};  // item list "5": no section, item 5, list end
  struct Case {
    const char* line;
    Bytes expected;
  } cases[] = {
      {"TSIZE 5", cat({{132, 5}, command("TSIZE")})},
      // BY X 10 becomes BYX; BY 3,4 stays BY with a coordinate.
      {"TRA 5 BY X 10", cat({leadingFive, {9, 61, 132, 10}, op(67), command("TRANSFORM")})},
      {"TRA 5 BY 3,4", cat({leadingFive, {9, 61, 132, 3, 132, 4}, op(66), command("TRANSFORM")})},
      // A line opening with a drawing option is the implied drawing command.
      {"FROM 1,2 TO 3,4", cat({{10, 11}, op(75), {132, 3, 132, 4}, op(87), op(128)})},
      {"ITEM LAST", cat({{9}, command("ITEM")})},
      {"UNITS MM", cat({{11}, command("UNITS")})},
      {"DIC YES", cat({{10}, op(829)})},  // the form writes the command code itself
      {"JOURNAL OFF", cat({op(543), command("JOURNAL")})},
      {"OPTION FOLLOW ON", cat({{132, 14}, command("OPTION")})},
      {"PRINT 'it''s'", cat({text(169, "it's"), command("PRINT")})},
      // After PROcess, FILL is a value and not the FILL keyword.
      {"TRA 5 PROCESS FILL", cat({leadingFive, {9, 61}, text(169, "FILL"), op(557), command("TRANSFORM")})},
      // A registered #-name: the line is compiled again after its registration.
      {"PRINT #ABC$", cat({{10}, text(169, "ABC$"), op(833), op(834), {131, 201}, command("PRINT")})},
      {"SET A=1", cat({{10, 157}, {251, 164, 179, 73}})},  // SET has no command code
      // A "(non-empty)" leading argument may be left out; ZOOm takes one or two points.
      {"ZOOM", command("ZOOM")},
      {"ZOOM 1,2", cat({{10, 11}, command("ZOOM")})},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(compile(k.line), "") << k.line;
    EXPECT_EQ(code(), k.expected) << k.line;
  }
}

TEST_F(CompilerFixture, ErrorsWithTheirColumns) {
  struct Case {
    const char* line;
    const char* status;
    int column;
  } cases[] = {
      {"TSIZE", "UIDMIS", 6},               // a required leading argument
      {"TSIZE 'a", "UIQMIS", 8},            // unclosed quote, at the last column
      {"TSIZE 1)", "UIDOPN", 8},
      {"TRA 5 BY 3,4 BY 1,2", "UIKDUP", 14},  // at the repeated keyword
      {"SECTION A FILL", "UIKCON", 11},     // a keyword the command does not take
      {"ARROW 5", "UIKNAM", 7},             // a command without a leading argument
      {"CUT 1 2 3", "UIDSUR", 7},
      {"IF A", "UITUSE", 4},                // block statements are not compiled
      {"ZOOM 1,2 3,4 5,6", "UIDSUR", 17},
      {"DSETCOORD A", "UIDMIS", 12},        // two targets and a coordinate
  };
  for (const Case& k : cases) {
    EXPECT_EQ(compile(k.line), k.status) << k.line;
    EXPECT_EQ(engineGlobals().errorColumn, k.column) << k.line;
    EXPECT_TRUE(out.empty()) << k.line;
  }
}

TEST_F(CompilerFixture, CoordinateStoresTheSecondTargetFirst) {
  EXPECT_EQ(compile("DSETCOORD A B 1,2"), "");
  const Bytes bytes = code();
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes[0], 10);
  EXPECT_EQ(bytes[1], 11);
  EXPECT_EQ(bytes[2], icode::kGroupStore);  // DSETCoord stores as a workspace variable
}

TEST_F(CompilerFixture, RadiusThatDoesNotFitIsTheImpliedDrawingCommand) {
  EXPECT_EQ(compile("RADIUS 5 TO 3,4"), "");
  EXPECT_EQ(engineGlobals().commandCode, kImpliedDrawCommand);
  EXPECT_EQ(code(), cat({{132, 5}, op(83), {132, 3, 132, 4}, op(87), op(128)}));
}

TEST_F(CompilerFixture, CompiledTextIsPaddedAndLeavesTheProgramPagesAlone) {
  ASSERT_TRUE(emitIcodeByte(c, 42));
  const int32_t before = absolutePosition(c.writer);
  EXPECT_EQ(compile("TSIZE 5"), "");
  EXPECT_EQ(out.size(), 80u);
  EXPECT_EQ(absolutePosition(c.writer), before);
  EXPECT_EQ(icodeBytesSince(c, icode::kPageBytes), Bytes{42});
}

TEST_F(CompilerFixture, TextsThatCannotBeCompiledAreRefusedWhole) {
  EXPECT_EQ(compile("PRINT A[1]"), "UITUSE");
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(compile("TSIZE 5" + std::string(kCommandLineSize, ' ')), "UITBUF");
  EXPECT_TRUE(out.empty());
  // Code longer than a page is refused rather than cut at the page end.
  EXPECT_EQ(compile("PRINT '" + std::string(1500, 'x') + "'"), "EXPLNG");
  EXPECT_TRUE(out.empty());
}

TEST_F(CompilerFixture, ExpressionKinds) {
  EXPECT_EQ(compile("1+2", 350), "");
  EXPECT_EQ(code(), (Bytes{10, 11, 29}));
  EXPECT_EQ(compile("1=1", 348), "");
  EXPECT_EQ(code(), (Bytes{10, 10, 20}));
}

// Commands whose whole argument is optional compile alone to their own code,
// except those whose table code is 0 (ENDMENu among them), which the
// statement reader hands to the dispatcher itself.
TEST_F(CompilerFixture, CommandsAloneCompileToTheirCode) {
  EXPECT_EQ(compile("DIRECTORY"), "");
  EXPECT_EQ(code(), op(792));
  EXPECT_EQ(compile("VERSION"), "");
  EXPECT_EQ(code(), op(793));
  EXPECT_EQ(compile("ENDMENU"), "");
  EXPECT_EQ(engineGlobals().commandCode, lookupCommandVerb("ENDMENU"));
  EXPECT_EQ(code(), Bytes{});
  EXPECT_EQ(compile("DIRECTORY 'x'"), "");
  EXPECT_EQ(code(), cat({text(169, "x"), op(792)}));
}

TEST_F(CompilerFixture, EveryCommandWordEndsWithAStatusOrCode) {
  const char* tails[] = {"", " 1", " 1,2 3,4", " X 'a' (3) BY 2 TO 1,1 FILL", " ,,) '"};
  for (CommandCode code = 0; code < kCommandVerbCount; ++code) {
    std::string word(commandKeywords()[static_cast<size_t>(code)].text, 10);
    word.erase(word.find_last_not_of(' ') + 1);
    for (const char* tail : tails) {
      const std::string status = compile(word + tail);
      if (status.empty()) EXPECT_GE(out.size(), 80u) << word << tail;
      else EXPECT_TRUE(out.empty()) << word << tail;
    }
  }
}

// A line compiled again comes from the store of compiled lines, found last of
// its kind or by its hash, also after the store has started again empty; its
// code and the parser record it leaves are those of its first compilation.
TEST_F(CompilerFixture, ALineCompiledAgainLeavesWhatItsFirstCompilationLeft) {
  struct Left {
    Bytes code;
    std::string status;
    ParserState record;
  };
  const auto fieldsOf = [](const ParserState& p) {
    return std::vector<int>{p.lineLength, p.wordStart, p.wordEnd, p.wordLength, p.argumentStart,
                            p.parsePosition, p.errorColumn, p.scanPosition, p.commandCode};
  };
  const auto compileFrom = [&](std::string_view line, ExpressionKind kind) {
    ParserState& p = engineGlobals();
    p = ParserState{};
    p.commandCode = lookupCommandVerb("GOTO");
    p.wordStart = 1;
    p.wordEnd = 5;
    p.wordLength = 4;
    p.argumentStart = 6;
    const std::string status = compile(line, kind);
    return Left{out, status, p};
  };
  struct Case {
    const char* line;
    ExpressionKind kind;
  } cases[] = {{"SET I=I+1", kCommandLineKind}, {"SET J=2", kCommandLineKind}, {"1", expr::kNumber},
               {"1", expr::kLogical},           {"I<5", expr::kLogical},       {"I<5", expr::kInteger}};
  std::vector<Left> first;
  for (const Case& k : cases) first.push_back(compileFrom(k.line, k.kind));
  const auto compare = [&](const char* when) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      const Left again = compileFrom(cases[i].line, cases[i].kind);
      EXPECT_EQ(again.code, first[i].code) << cases[i].line << " " << when;
      EXPECT_EQ(again.status, first[i].status) << cases[i].line << " " << when;
      EXPECT_EQ(fieldsOf(again.record), fieldsOf(first[i].record)) << cases[i].line << " " << when;
      EXPECT_EQ(again.record.commandLine, first[i].record.commandLine) << cases[i].line << " " << when;
    }
  };
  compare("found again");
  // The same text from another parser record is another line: the record
  // it leaves is its own.
  for (const Case& k : cases) {
    ParserState& p = engineGlobals();
    p = ParserState{};
    p.commandCode = lookupCommandVerb("IF");
    p.wordStart = 2;
    p.wordEnd = 4;
    p.wordLength = 2;
    p.argumentStart = 5;
    (void)compile(k.line, k.kind);
    if (k.kind == kCommandLineKind) continue;  // a command line scans its own word
    EXPECT_EQ(p.wordStart, 2) << k.line;
    EXPECT_EQ(p.argumentStart, 5) << k.line;
  }
  compare("found again after another record");
  for (int n = 0; n < 4100; ++n) (void)compileFrom("SET K=" + std::to_string(n), kCommandLineKind);
  compare("after the store started again");
  EXPECT_EQ(first[0].status, "");
}

// A status is cleared by its first letter: the letters of the code it held
// stay behind the blank (a check that tried one kind of argument and then
// another leaves them). A line compiled from such a status is kept and found
// again as a line of its own, leaving the status as its compilation left it.
TEST_F(CompilerFixture, ALineCompiledFromAClearedStatusIsFoundAgainWithItsLetters) {
  const auto compileAfter = [&](const char* status) {
    ParserState& p = engineGlobals();
    p = ParserState{};
    engineGlobals().statusCode = platform::StatusWord(std::string_view(status, 6));
    (void)compileCommandText(c, "SET T$=STRING(I)", out, kCommandLineKind);
    return std::make_pair(engineGlobals().statusCode.str(), code());
  };
  const auto clean = compileAfter("      ");
  const auto cleared = compileAfter(" IVTYP");
  EXPECT_EQ(cleared.first, " IVTYP");
  EXPECT_EQ(cleared.second, clean.second);
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(compileAfter(" IVTYP"), cleared) << round;
    EXPECT_EQ(compileAfter("      "), clean) << round;
  }
}

}  // namespace command_compiler_test
}  // namespace
}  // namespace engine
