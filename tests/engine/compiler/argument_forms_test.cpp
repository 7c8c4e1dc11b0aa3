// Command lines whose leading argument or option value has a form of its own:
// the code written, byte for byte, and the errors with their columns.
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
namespace argument_forms_test {

using icode_bytes::Bytes;
using icode_bytes::cat;
using icode_bytes::command;
using icode_bytes::op;
using icode_bytes::option;
using icode_bytes::packed;
using icode_bytes::text;
using icode_bytes::variable;
using icode_bytes::word32;

// The long form that group stores (177, 179) always take.
Bytes longName(int code, std::string_view name) {
  Bytes out = word32(code, packed(name));
  out.insert(out.begin() + 1, 4);
  return out;
}

constexpr int kVariableOption = 285;

struct FormsFixture : ::testing::Test {
  IcodeCompiler& c = icodeCompiler();
  Bytes out;
  void SetUp() override {
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
  }
  void TearDown() override {
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
  }
  std::string compile(std::string_view line) {
    engineGlobals().statusCode.clear();
    engineGlobals().errorColumn = kNoErrorColumn;
    (void)compileCommandText(c, line, out, kCommandLineKind);
    const auto& s = engineGlobals().statusCode;
    return s.isBlank() ? std::string() : s.trimmed();
  }
  Bytes code() const {
    size_t n = out.size();
    while (n > 0 && out[n - 1] == 0) --n;
    EXPECT_GT(n, 0u);
    return Bytes(out.begin(), out.begin() + static_cast<long>(n) - 1);
  }
};

struct Case {
  const char* line;
  Bytes expected;
};

void expectCode(FormsFixture& f, std::initializer_list<Case> cases) {
  for (const Case& k : cases) {
    EXPECT_EQ(f.compile(k.line), "") << k.line;
    EXPECT_EQ(f.code(), k.expected) << k.line;
  }
}

TEST_F(FormsFixture, LeadingArgumentsOfTheirOwn) {
  expectCode(*this, {
      // Texts as written: a path, an operating-system command with its quotes.
      {"DIR /tmp/Work", cat({text("/tmp/Work"), command("DIRECTORY")})},
      {"DIR", command("DIRECTORY")},
      {"DO 'ls -l'", cat({text("'ls -l'"), command("DO")})},
      {"VERSION abc", cat({text("abc"), command("VERSION")})},
      {"ENDMENU", {}},  // ENDMENu writes no command code
      // GET reads into variables: each with its empty default first.
      {"GET A B$", cat({{12}, variable(159, "A"), {14}, variable(159, "B$"), command("GET")})},
      // INPut: a device word or a number.
      {"INPUT CURSOR", cat({{10}, command("INPUT")})},
      {"INPUT KEY", cat({{9}, command("INPUT")})},
      {"INPUT 12", cat({{132, 12}, command("INPUT")})},
      // MACro: the name upper-cased, then the text as written; nothing lists.
      {"MACRO zz = Print 'x'", cat({text("ZZ"), text("Print 'x'"), command("MACRO")})},
      {"MACRO", command("MACRO")},
      {"MAP keys.map 2", cat({text("keys.map"), {11}, command("MAP")})},
      {"MSEED 3", cat({{132, 3}, command("MSEED")})},
      {"MUPARROW", command("MUPARROW")},
      {"MDOWNARR 2", cat({{11}, command("MDOWNARR")})},
      {"DIGIT ab Cd", cat({text("ab"), text("Cd"), command("DIGIT")})},  // plain names as written
      {"MFOLLOW 1,2", cat({{10, 11}, command("MFOLLOW")})},
      // MWORd: a keypad word or the key's number, then its label.
      {"MWORD ACCEPT 'OK'", cat({{132, 201}, text("OK"), command("MWORD")})},
      {"MWORD 212 'Del'", cat({{132, 212}, text("Del"), command("MWORD")})},
      // TUNe: a device name, then the values and the selector last.
      {"TUNE Plotter 2,3,0", cat({text("Plotter"), {11, 132, 3, 9}, command("TUNE")})},
      {"TUNE 1", cat({{10}, command("TUNE")})},
  });
}

TEST_F(FormsFixture, SectionRunOfDs) {
  // The parent path, the first and the last name of the run.
  EXPECT_EQ(compile("DS P:A..C"), "");
  EXPECT_EQ(code(), cat({text("P"), text("A"), text("C"), command("DS")}));
  // ALL: the path alone, then two empty names.
  EXPECT_EQ(compile("DS ALL"), "");
  EXPECT_EQ(code(), cat({{14, 14, 14}, option(2), command("DS")}));
  EXPECT_EQ(compile("DS P:A..Q:C"), "UIRERR");
}

TEST_F(FormsFixture, LeadingArgumentErrors) {
  struct ErrorCase {
    const char* line;
    const char* status;
    int column;
  } cases[] = {
      {"INPUT", "UIDMIS", 6},
      {"INPUT KEY  3", "UIDSUR", 12},
      {"MACRO ZZ", "UIDMIS", 7},     // a name without a text
      {"MACRO ABCDEFGHIJK=1", "UITBUF", 17},
      {"MWORD", "UIDMIS", 6},
      {"MWORD FOO 'x'", "UIKNAM", 9},  // not a keypad word
      {"GET A(1", "UIDCLO", 7},
  };
  for (const ErrorCase& k : cases) {
    EXPECT_EQ(compile(k.line), k.status) << k.line;
    EXPECT_EQ(engineGlobals().errorColumn, k.column) << k.line;
  }
}

TEST_F(FormsFixture, VariableOptionByCommand) {
  const Bytes five = {14, 132, 5, 13};  // the item list "5"
  expectCode(*this, {
      // One number variable unless the command asks for more or other kinds.
      {"LENGTH 5 VARIABLE N", cat({five, {61}, variable(159, "N"), option(kVariableOption), command("LENGTH")})},
      {"SELECTION VARIABLE T$", cat({variable(159, "T$"), option(kVariableOption), command("SELECTION")})},
      {"PLOT VARIABLE A B C D",
       cat({variable(159, "A"), variable(159, "B"), variable(159, "C"), variable(159, "D"),
            option(kVariableOption), command("PLOT")})},
      // MPROmpt: the variable with its field width and decimals (D 8.2).
      {"MPROMPT 'x' VARIABLE A:8:2",
       cat({text("x"), {61}, variable(159, "A"), {132, 130}, option(kVariableOption), command("MPROMPT")})},
      // TRACe: a name with masks, upper-cased.
      {"TRACE VARIABLE ab*", cat({text("AB*"), option(kVariableOption), command("TRACE")})},
      // OPEn's FILe names the variable that receives the channel number.
      {"OPEN GET f.txt FILE N", cat({text("f.txt"), option(124), variable(159, "N"), option(107), command("OPEN")})},
  });
  struct ErrorCase {
    const char* line;
    const char* status;
  } errors[] = {
      {"LENGTH 5 VARIABLE T$", "UIVTYP"},  // a number variable is wanted
      {"LENGTH 5 VARIABLE A B", "UIKNAM"},
      {"PLOT VARIABLE A B C", "UIDMIS"},  // four or six
      {"SELECTION VARIABLE", "UIDMIS"},
      {"LOOK VARIABLE A B C D", "UIDSUR"},
      {"SAVE VARIABLE G. H.", "UIDSUR"},
      {"MPROMPT 'x' VARIABLE A", "UIDMIS"},  // no field width
  };
  for (const ErrorCase& k : errors) EXPECT_EQ(compile(k.line), k.status) << k.line;
}

TEST_F(FormsFixture, AssignmentStoresByCommand) {
  expectCode(*this, {
      {"SET A=1", cat({{10}, variable(157, "A")})},
      {"SET T$='x'", cat({text("x"), variable(158, "T$")})},
      {"DSET A=1", cat({{10}, longName(177, "A")})},  // defines the variable
      {"ISET A=1", cat({{10}, longName(179, "A")})},  // the variable found by scope
  });
}

TEST_F(FormsFixture, WithValuesAreAnonymousReferences) {
  // A variable is passed by name; a number or a text by a value code.
  EXPECT_EQ(compile("EXECUTE LAB WITH A 5 'x'"), "");
  EXPECT_EQ(code(), cat({text("LAB"), {61}, variable(159, "A"), {132, 5}, word32(159, icode::kAnonymousNumberPart),
                         text("x"), word32(159, icode::kAnonymousTextPart), option(292), command("EXECUTE")}));
}

TEST_F(FormsFixture, DeclarationsFillTheProgramsLocalTable) {
  c.localTableActive = true;
  // Registered while compiling: the statement itself writes nothing.
  EXPECT_EQ(compile("DEFINE &A &B$"), "");
  EXPECT_EQ(code(), Bytes{});
  EXPECT_EQ(c.localNames, (std::vector<int32_t>{packed("&A"), packed("&B$")}));
  // Later uses take the table's index.
  EXPECT_EQ(compile("SET &B$='x'"), "");
  EXPECT_EQ(code(), cat({text("x"), {138, 0, 2}}));
  EXPECT_EQ(compile("DEFINE &A"), "UIVDEF");
  EXPECT_EQ(engineGlobals().errorColumn, 8);
  // A workspace variable cannot be declared into the table: written as names.
  EXPECT_EQ(compile("DEFINE &C G"), "");
  EXPECT_EQ(code(), cat({variable(159, "&C"), variable(159, "G"), command("DEFINE")}));
  EXPECT_EQ(c.localNames.size(), 2u);
  // A program's parameters are never workspace variables.
  EXPECT_EQ(compile("PARAMETER &P G"), "UIVWSP");
  EXPECT_EQ(engineGlobals().errorColumn, 14);
  c.localTableActive = false;
  EXPECT_EQ(compile("DEFINE &A"), "");
  EXPECT_EQ(code(), cat({variable(159, "&A"), command("DEFINE")}));
}

TEST_F(FormsFixture, RepeatsAndBlankWrittenCoordinates) {
  // COOrd may be given more than once; any other option only once.
  EXPECT_EQ(compile("SELECTION COORD 1,2 COORD 3,4"), "");
  EXPECT_EQ(compile("SELECTION COLOR 1 COLOR 2"), "UIKDUP");
  // A coordinate written with a blank in place of the comma is one coordinate.
  EXPECT_EQ(compile("ZOOM 1 2 3,4"), "");
  EXPECT_EQ(code(), cat({{10, 11, 132, 3, 132, 4}, command("ZOOM")}));
}

TEST_F(FormsFixture, EveryFormOfEveryOptionAndLeadingArgumentIsBuilt) {
  // Whatever the value, no option of any command and no leading argument
  // answers that its form is missing.
  for (CommandCode command = 0; command <= kImpliedDrawCommand; ++command) {
    for (int option = 0; option <= 295; ++option) {
      for (const char* value : {"1", "A", "1,2"}) {
        resetIcodeCompiler(c);
        engineGlobals().statusCode.clear();
        setCommandLine(value);
        markSeparators(c, 1, engineGlobals().lineLength);
        engineGlobals().commandCode = command;
        engineGlobals().parsePosition = 1;
        int chosen = 0;
        (void)compileOptionValue(c, option, 1, engineGlobals().lineLength, chosen);
        EXPECT_NE(engineGlobals().statusCode.str(), "UICSYS") << command << " " << option << " " << value;
      }
    }
  }
}

}  // namespace argument_forms_test
}  // namespace
}  // namespace engine
