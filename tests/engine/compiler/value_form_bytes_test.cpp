// Option values and leading arguments whose forms are chosen by the option
// and the command: the code written, byte for byte, and the refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiler/command_compiler.h"
#include "engine/expressions/option_values.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_name.h"
#include "tests/engine/compiler/icode_bytes.h"

namespace engine {
namespace {
namespace value_form_bytes_test {

using icode_bytes::Bytes;
using icode_bytes::cat;
using icode_bytes::command;
using icode_bytes::op;
using icode_bytes::option;
using icode_bytes::packed;
using icode_bytes::text;
using icode_bytes::variable;
using icode_bytes::word32;

struct ValueForms : ::testing::Test {
  IcodeCompiler& c = icodeCompiler();
  Bytes out;
  void SetUp() override { resetIcodeCompiler(c); }
  void TearDown() override {
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
  }
  std::string status() const {
    const auto& s = engineGlobals().statusCode;
    return s.isBlank() ? std::string() : s.trimmed();
  }
  // A whole line through the compiler.
  std::string compile(std::string_view line) {
    engineGlobals().statusCode.clear();
    engineGlobals().errorColumn = kNoErrorColumn;
    (void)compileCommandText(c, line, out, kCommandLineKind);
    return status();
  }
  Bytes code() const {
    size_t n = out.size();
    while (n > 0 && out[n - 1] == 0) --n;
    if (n == 0) return {};
    return Bytes(out.begin(), out.begin() + static_cast<long>(n) - 1);
  }
  // One option's value as the command compiles it.
  std::string value(const char* commandWord, int optionNumber, std::string_view text) {
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
    engineGlobals().errorColumn = kNoErrorColumn;
    setCommandLine(text);
    markSeparators(c, 1, engineGlobals().lineLength);
    engineGlobals().commandCode = lookupCommandVerb(commandWord);
    engineGlobals().parsePosition = 1;
    int chosen = 0;
    (void)compileOptionValue(c, optionNumber, 1, engineGlobals().lineLength, chosen);
    out = icodeBytesSince(c, icode::kPageBytes);
    return status();
  }
};

struct LineCase {
  const char* line;
  Bytes expected;
};
struct ValueCase {
  const char* command;
  int option;
  const char* value;
  Bytes expected;
};
struct ErrorCase {
  const char* line;
  const char* status;
  int column;
};

TEST_F(ValueForms, LeadingArgumentsByCommand) {
  const LineCase cases[] = {
      {"UNITS INCHES", cat({{10}, command("UNITS")})},
      {"UNITS", cat({{9}, command("UNITS")})},
      // An item number has at most one significant decimal; a whole one is an integer.
      {"ITEM 12.5", cat({{143, 0x04, 0xE2}, command("ITEM")})},
      {"ITEM LAST 3", cat({{9, 132, 3}, command("ITEM")})},
      {"EXIT abcde", cat({text("ABCDE"), command("EXIT")})},
      {"EXIT 'bye now'", cat({text("bye now"), command("EXIT")})},
      {"QNVARITEM 1 'a' 2 'b'", cat({{10}, text("a"), {11}, text("b"), command("QNVARITEM")})},
      {"QNVARITEM 1", cat({{10}, command("QNVARITEM")})},
      {"TRACE ALL", cat({{132, '>'}, command("TRACE")})},
      {"TRACE IL EXCEPT ZOOM", cat({{132, 128, 144, 2, 6, 144, 1, 134}, command("TRACE")})},
      {"DIC GET d.txt", cat({{11}, text("d.txt"), op(829)})},
      {"DIC OUT d.txt", cat({{132, 3}, text("d.txt"), op(829)})},
      {"DIC LIST", cat({{132, 6}, op(829)})},
      {"DIC NO", cat({{9}, op(829)})},
      {"ANGLEOFF 1 2 3", cat({{10, 11, 132, 3}, command("ANGLEOFF")})},
      {"COPYPART 1 2", cat({{10, 11}, command("COPYPART")})},
      {"COLORSWAP 1 2", cat({{10, 11}, command("COLORSWAP")})},
      {"DELPART 4 5 6", cat({{132, 4}, command("DELPART")})},
      {"SIDE 1 2", cat({{10, 11}, command("SIDE")})},
      {"CREATE f.dsn 2", cat({text("f.dsn"), {11}, command("CREATE")})},
      {"GRAIN 1 2", cat({{10, 11}, command("GRAIN")})},
      {"CHECK anything at all", command("CHECK")},
      {"FORMAT 8:2", cat({{132, 130}, command("FORMAT")})},
      {"CONSTRUCT X 5", cat({{132, 5, 10}, command("CONSTRUCT")})},
  };
  for (const LineCase& k : cases) {
    EXPECT_EQ(compile(k.line), "") << k.line;
    EXPECT_EQ(code(), k.expected) << k.line;
  }
}

TEST_F(ValueForms, LeadingArgumentRefusals) {
  const ErrorCase cases[] = {
      {"UNITS FEET", "UIDINV", 7},
      {"ITEM", "UIDMIS", 5},
      {"QNVARITEM 1 'a'", "UIDMIS", 16},
      {"QNVARITEM 1 'a' 2 'b' 3", "UIDSUR", 23},
      {"TRACE FOO", "UICNAM", 7},
      {"DIC MAYBE", "UIDINV", 5},
      {"JOURNAL OUTPUT", "UIDMIS", 15},
      {"ANGLEOFF 1", "UIDMIS", 11},
      {"BLEND3 5", "UIDMIS", 9},
      {"ARROW 5", "UIKNAM", 7},
      {"RETURN 5", "UITUSE", 8},
      {"DEFINE", "UIDMIS", 7},
  };
  for (const ErrorCase& k : cases) {
    EXPECT_EQ(compile(k.line), k.status) << k.line;
    EXPECT_EQ(engineGlobals().errorColumn, k.column) << k.line;
  }
}

TEST_F(ValueForms, OptionValuesByCommand) {
  const ValueCase cases[] = {
      // NEGate: X, Y or both in either order.
      {"TRANSFORM", 170, "Y X", cat({{132, 3}, option(170)})},
      {"TRANSFORM", 170, "x", cat({{10}, option(170)})},
      // BRIdge: the end words by the abbreviation rule, else an integer.
      {"CUT", 15, "BOTH", cat({{132, 254}, option(15)})},
      {"CUT", 15, "sta", cat({{132, 252}, option(15)})},
      {"CUT", 15, "4", cat({{132, 4}, option(15)})},
      // LEVel: ALL is code 9; an empty value is allowed.
      {"LIST", 151, "ALL", cat({{9}, option(151)})},
      {"LIST", 151, "", option(151)},
      {"LIST", 151, "3", cat({{132, 3}, option(151)})},
      // CMYK: four integers and a text.
      {"CHANGE", 40, "1,2,3,4,'x'", cat({{10, 11, 132, 3, 132, 4}, text("x"), option(40)})},
      {"CHANGE", 40, "1,2,3,4", cat({{10, 11, 132, 3, 132, 4}, option(40)})},
      // PEN: the kinds by the number of parts.
      {"PLOT", 196, "3", cat({{132, 3}, option(196)})},
      {"PLOT", 196, "3,4", cat({{132, 3, 132, 4}, option(196)})},
      {"PLOT", 196, "3,4,5,6", cat({{132, 3, 132, 4, 132, 5, 132, 6}, option(196)})},
      // FCC: a coordinate, then a number after the last mark.
      {"CHANGE", 104, "1,2,3", cat({{10, 11, 132, 3}, option(104)})},
      // AXIs: a letter, two points, then 9 for X and 10 for Y.
      {"TRANSFORM", 7, "Y 0,0 1,0", cat({{9, 9, 10, 9, 10}, option(7)})},
      // BY X 10 becomes BYX.
      {"TRANSFORM", 22, "X 10", cat({{132, 10}, option(25)})},
      {"TRANSFORM", 22, "y 10", cat({{132, 10}, option(26)})},
      // ZUVAzedi's WITh: name=value pairs, a number or a text by the name.
      {"ZUVAZEDI", 292, "A=5 T$='x y'", cat({variable(159, "A"), {132, 5}, variable(159, "T$"), text("x y"), option(292)})},
      // PLOt's WITh is a text.
      {"PLOT", 292, "'abc'", cat({text("abc"), option(292)})},
      // FILe: a channel on CLOse, a file elsewhere.
      {"CLOSE", 107, "3", cat({{132, 3}, option(107)})},
      {"LIST", 107, "a.dsn", cat({text("a.dsn"), option(107)})},
      // SECtion: a section name on INClude, a path elsewhere.
      {"LIST", 225, "A:B", cat({text("A:B"), option(225)})},
      // TOLINEOFF: a reference and a number.
      {"ZOOM", 269, "5,2", cat({{14, 132, 5, 11}, option(269)})},
  };
  for (const ValueCase& k : cases) {
    EXPECT_EQ(value(k.command, k.option, k.value), "") << k.command << " " << k.option << " " << k.value;
    EXPECT_EQ(out, k.expected) << k.command << " " << k.option << " " << k.value;
  }
}

TEST_F(ValueForms, OptionValueRefusals) {
  struct Refusal {
    const char* command;
    int option;
    const char* value;
    const char* status;
  } cases[] = {
      {"TRANSFORM", 170, "X X", "UIDINV"},
      {"TRANSFORM", 170, "Z", "UIDINV"},
      {"TRANSFORM", 170, "", "UIDMIS"},
      {"TRANSFORM", 7, "Z 0,0 1,0", "UIDINV"},
      {"TRANSFORM", 7, "", "UIDMIS"},
      {"CHANGE", 40, "1,2,3", "UIDMIS"},
      {"CONSTRUCT", 169, "1,2", "UIDMIS"},
      {"CONSTRUCT", 169, "1,2 3,4 5,6 7,8", "UIDSUR"},
      {"ENVELOPE", 193, "1,2,3,4", "UIDMIS"},
      {"ENVELOPE", 193, "1,2,3,4,5,6", "UIDAGN"},
      {"PLOT", 193, "1,2,3,4,5", "UIDMIS"},
      {"PLOT", 142, "1", "UIDMIS"},
      {"PLOT", 191, "1,2 3,4 5,6", "UIDSUR"},
      {"PLOT", 196, "1,2,3,4,5", "UIDSUR"},
      {"ZUVAZEDI", 292, "A", "UIDINV"},
      {"ZOOM", 269, "5", "UIDMIS"},
      {"CHANGE", 104, "1", "UIDMIS"},
      // An option without a form for the command takes no value.
      {"ZOOM", 15, "3", "UIKNAM"},
      {"LIST", 4, "3", "UIKNAM"},
  };
  for (const Refusal& k : cases)
    EXPECT_EQ(value(k.command, k.option, k.value), k.status) << k.command << " " << k.option << " " << k.value;
  // A range cannot run on from the end of another.
  EXPECT_EQ(value("LIST", 138, "1..2..3"), "UIRERR");
  // A list holds at most 799 elements.
  std::string many;
  for (int k = 0; k < 799; ++k) many += "1 ";
  EXPECT_EQ(value("LIST", 138, many), "");
  EXPECT_EQ(value("LIST", 138, many + "1"), "EXPLNG");
}

TEST_F(ValueForms, AssignmentsByCommand) {
  const LineCase cases[] = {
      // SETI and SETM convert the number before it is stored.
      {"SETI A=1", cat({{10, 42}, variable(157, "A")})},
      {"SETM A=1", cat({{10, 45}, variable(157, "A")})},
      // A group takes a whole group: the source, the target, then code 7.
      {"SET G.=H.", cat({variable(159, "H."), variable(159, "G."), {7}})},
      // Through FILe the store's code is 172, and 256 follows.
      {"SET FILE A=1", cat({{10}, variable(172, "A"), op(256)})},
  };
  for (const LineCase& k : cases) {
    EXPECT_EQ(compile(k.line), "") << k.line;
    EXPECT_EQ(code(), k.expected) << k.line;
  }
  const ErrorCase errors[] = {
      {"SET G.=1", "UIVTYP", 8},
      {"SET G.=A+1", "UIVTYP", 8},
      {"SET =1", "UIDMIS", 5},
      {"SET A", "UIDMIS", 6},
  };
  for (const ErrorCase& k : errors) {
    EXPECT_EQ(compile(k.line), k.status) << k.line;
    EXPECT_EQ(engineGlobals().errorColumn, k.column) << k.line;
  }
}

TEST_F(ValueForms, DeclarationsAndTheirLimits) {
  EXPECT_EQ(compile("RECORD A B C D E F G H"), "");
  EXPECT_EQ(compile("RECORD A B C D E F G H I"), "UIVNUM");
  EXPECT_EQ(compile("OLDVAR A B"), "UIVNUM");
  EXPECT_EQ(compile("OLDVAR A"), "");
  EXPECT_EQ(code(), cat({variable(159, "A"), command("OLDVAR")}));
  EXPECT_EQ(compile("PARAMETER &A[1]"), "UITUSE");
}

TEST_F(ValueForms, JournalWordsThenCommandNames) {
  EXPECT_EQ(compile("JOURNAL j.txt APPEND ZOOM"), "");
  EXPECT_EQ(code(), cat({text("j.txt"), op(550), op(501), {144, 1, 134}, command("JOURNAL")}));
  EXPECT_EQ(compile("JOURNAL APPEND j.txt"), "");
  EXPECT_EQ(code(), cat({text("j.txt"), op(501), command("JOURNAL")}));
}

TEST_F(ValueForms, FormattedPromptVariables) {
  // "/" is F with three decimals: 4096 + 8 * 16 + 3.
  EXPECT_EQ(compile("MPROMPT 'x' VARIABLE A:8/"), "");
  EXPECT_EQ(code(), cat({text("x"), {61}, variable(159, "A"), {144, 0x10, 0x83}, option(285), command("MPROMPT")}));
  EXPECT_EQ(compile("MPROMPT 'x' VARIABLE A:200:2"), "UIDVAL");
  EXPECT_EQ(compile("MPROMPT 'x' VARIABLE A:8:7"), "UIDVAL");
  EXPECT_EQ(compile("MPROMPT 'x' VARIABLE G.:8:2"), "UIVTYP");
}

TEST_F(ValueForms, FileNamesOf256BytesAreTooLong) {
  const std::string name(256, 'f');
  EXPECT_EQ(compile("EXECUTE " + name), "UIFLNG");
  EXPECT_EQ(engineGlobals().errorColumn, 9 + 255);
  EXPECT_EQ(compile("EXECUTE " + name.substr(1)), "");
}

TEST_F(ValueForms, NameListsByCommand) {
  const LineCase cases[] = {
      // DV: variables by reference.
      {"DV A B$", cat({variable(159, "A"), variable(159, "B$"), command("DV")})},
      // LV: patterns as upper-cased names.
      {"LV ab= &x", cat({text("AB="), text("&X"), command("LV")})},
      // Plain names as written.
      {"PUNCH ab", cat({text("ab"), command("PUNCH")})},
  };
  for (const LineCase& k : cases) {
    EXPECT_EQ(compile(k.line), "") << k.line;
    EXPECT_EQ(code(), k.expected) << k.line;
  }
}

TEST_F(ValueForms, HashNamesThatMatchNoTableAreUserNames) {
  // A #DCA value out of range is not refused: it becomes a user name.
  EXPECT_EQ(compile("PRINT #DCA500.3$"), "");
  EXPECT_EQ(code(), cat({{10}, text("DCA500.3$"), op(833), op(834), {131, 201}, command("PRINT")}));
}

}  // namespace value_form_bytes_test
}  // namespace
}  // namespace engine
