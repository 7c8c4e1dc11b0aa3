// The functions that look into command-language text: references to a
// variable found, counted and replaced by compiling the text, the newest
// recorded command that uses a variable, the version text of a compiled
// program, and the rewriting of expression texts into item references.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/builtins/command_text_rewrite.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/parser/keywords.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "testkit/icode_writer.h"
#include "testkit/scratch_folder.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace variable_references_test {

struct VariableReferences : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  CurrentContextScope scope{owned.get(), nullptr};
  void SetUp() override { testkit::startStatementServices(); }
  void TearDown() override { reset(); }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // Texts then numbers pushed; the status, the texts and numbers left.
  std::string run(const char* name, const std::vector<std::string>& texts,
                  const std::vector<float>& numbers = {}) {
    reset();
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    leftTexts.clear();
    leftNumbers.clear();
    for (int k = 1; k <= g.parsed.textCount; ++k) leftTexts.emplace_back(textAt(g, k));
    for (int k = 1; k <= g.parsed.numberCount; ++k) leftNumbers.push_back(numberAt(g, k));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
  std::vector<std::string> leftTexts;
  std::vector<float> leftNumbers;
};

TEST_F(VariableReferences, ReplacesOnlyParsedReferences) {
  struct Case {
    const char* name;
    const char* replacement;
    const char* text;
    const char* result;
  } cases[] = {
      // A longer replacement for two references: handled from the end.
      {"AB", "LONGER", "AB+AB*2", "LONGER+LONGER*2"},
      {"ab", "Q", "AB+1", "Q+1"},  // the name is upper-cased
      // The name inside a quoted text and inside a longer name stays.
      {"X$", "Y$", "\"X$\",X$,XX$", "\"X$\",Y$,XX$"},
      {"N", "M", "5+6", "5+6"},  // nothing to replace
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run("REPVAR", {"FIRST", c.name, c.replacement, c.text}), "") << c.text;
    EXPECT_EQ(leftTexts, (std::vector<std::string>{"FIRST", c.result})) << c.text;
  }
  // A text that does not parse stays, with the parser's status.
  EXPECT_NE(run("REPVAR", {"A", "B", "A+(("}), "");
  EXPECT_EQ(leftTexts, std::vector<std::string>{"A+(("});
  // A malformed name: its status and the text unchanged.
  EXPECT_EQ(run("REPVAR", {"ABCDEFGH", "B", "A+1"}), "UIVLNG");
  EXPECT_EQ(leftTexts, std::vector<std::string>{"A+1"});
  // A result beyond 4,095 characters is refused and the text kept.
  EXPECT_EQ(run("REPVAR", {"A", std::string(3000, 'B'), "A+A"}), "UITBUF");
  EXPECT_EQ(leftTexts, std::vector<std::string>{"A+A"});
}

TEST_F(VariableReferences, CountsReferencesInExpressionsAndCommands) {
  struct Case {
    const char* function;
    const char* name;
    const char* text;
    float count;
    bool error;
  } cases[] = {
      {"VARUSED", "W", "W*2+W/3-W", 3, false},
      {"VARUSED", "W", "WW+2", 0, false},
      {"VARUSED", "W", "\"W\",\"W\"", 0, false},
      {"VARUSED", "W", "W+)", -1, true},  // does not parse
      {"VARUSED", "1W", "W", -1, true},   // not a name
      {"VARUSEDC", "LEN", "SET A=LEN*2+LEN/2", 2, false},
      {"VARUSEDC", "LEN", "SET A=5", 0, false},
      {"VARUSEDC", "LEN", "SECTION A FILL", -1, true},
  };
  for (const Case& c : cases) {
    const std::string code = run(c.function, {"KEEP", c.name, c.text});
    EXPECT_EQ(!code.empty(), c.error) << c.function << " " << c.text << " " << code;
    EXPECT_EQ(leftTexts, std::vector<std::string>{"KEEP"}) << c.text;
    EXPECT_EQ(leftNumbers, std::vector<float>{c.count}) << c.function << " " << c.text;
  }
}

TEST_F(VariableReferences, HistoryAnswersTheNewestCommandThatUsesTheName) {
  EngineContext* ws = owned.get();
  EXPECT_EQ(run("VARUSEDL", {"H"}), "");
  EXPECT_EQ(leftNumbers, std::vector<float>{0});
  pushUndoGroup(ws);
  ASSERT_NE(newUndoRecordWithText(ws, "SET A=H+H*H-H"), nullptr);  // older, uses it 4 times
  pushUndoGroup(ws);
  ASSERT_NE(newUndoRecordWithText(ws, "SET A=H+H"), nullptr);
  ASSERT_NE(newUndoRecordWithText(ws, "SET A=(((H"), nullptr);  // in error: passed over
  ASSERT_NE(newUndoRecordWithText(ws, "SET A=1"), nullptr);     // newest, no H
  EXPECT_EQ(run("VARUSEDL", {"h"}), "");
  EXPECT_TRUE(leftTexts.empty());
  EXPECT_EQ(leftNumbers, std::vector<float>{2});
  EXPECT_EQ(run("VARUSEDL", {"NOSUCH"}), "");
  EXPECT_EQ(leftNumbers, std::vector<float>{0});
  EXPECT_EQ(run("VARUSEDL", {"TOOLONGNAME"}), "UIVLNG");
  EXPECT_EQ(leftNumbers, std::vector<float>{0});
}

TEST_F(VariableReferences, VersionOfACompiledProgram) {
  const std::filesystem::path dir = testkit::testScratchFolder("version-");
  const auto write = [&](const char* file, std::vector<std::uint8_t> code) {
    testkit::IcodeWriter w;
    w.setTag("I-code ");
    w.putBytes(2048, code);
    w.writeAddressTable(1038, {{1, 2048, 2048 + static_cast<std::int32_t>(code.size())}});
    std::ofstream out(dir / file, std::ios::binary);
    const std::vector<std::uint8_t> bytes = w.bytes();
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return (dir / file).string();
  };
  const std::string stamped = write("stamped.i", {169, 3, 'V', '2', 'A', 223, 25});
  const std::string plain = write("plain.i", {169, 3, 'V', '2', 'A', 1});  // no 793 after the text
  EXPECT_EQ(run("VERSION", {stamped}), "");
  EXPECT_EQ(leftTexts, std::vector<std::string>{"V2A"});
  EXPECT_EQ(run("VERSION", {plain}), "");
  EXPECT_EQ(leftTexts, std::vector<std::string>{""});
  const std::string missing = (dir / "missing.i").string();
  EXPECT_EQ(run("VERSION", {missing}), "UFANEX");
  EXPECT_EQ(leftTexts, std::vector<std::string>{missing});
  EXPECT_EQ(run("VERSION", {""}), "UIDMIS");
  EXPECT_EQ(run("VERSION", {std::string(261, 'A')}), "UIFLNG");
  EXPECT_EQ(leftTexts, std::vector<std::string>{std::string(261, 'A')});
  std::filesystem::remove_all(dir);
}

TEST(ItemReferenceExtraction, ReducesExpressionsToTheirItemReferences) {
  struct Case {
    const char* text;
    const char* references;
    const char* firstFunction;  // null: none
  } cases[] = {
      {"START(:L1,1.00)", "(:L1,1.00)", "STArt"},
      {"vecadd(end(:L1,2.00),(1,2))", "(:L1,2.00),(1,2)", "VECADD"},
      {"(:L1,100..200)", "(:L1,100)", nullptr},
      {"(:L1,100..)", "(:L1,100)", nullptr},
      {"(:L1,..200)", "(:L1,200)", nullptr},
      {"-5", "", nullptr},
      // Only words that cannot begin a reference go: "+" does, "2*" stays.
      {"2*LENGTH(:A,3) + CONTROL1(:B,4)", "2* (:A,3) (:B,4)", "LENgth"},
      {"INTERSECT((:A,1),(:B,2),3)", "((:A,1) (:B,2) )", "INTERsect"},
      {"DIVIDE((:A,1) 4)", "((:A,1) )", "DIVide"},
      {"SQRT(XORD(END(:L1,1)))", "(:L1,1)", "SQRT"},
  };
  for (const Case& c : cases) {
    std::string out = "stale";
    const int code = extractItemReferences(c.text, out);
    EXPECT_EQ(out, c.references) << c.text;
    EXPECT_EQ(code, c.firstFunction ? builtinCodeOf(c.firstFunction) : kNoFunction) << c.text;
  }
}

TEST_F(VariableReferences, ItemRefsFunctionRewritesTheTopText) {
  EXPECT_EQ(run("ITEMREFs", {"keep", "-1+start(:l1,1.00)"}), "");
  EXPECT_EQ(leftTexts, (std::vector<std::string>{"keep", "(:L1,1.00)"}));
}

TEST(CoordinateOffsets, CancelledOffsetsDropOut) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"XORD(END(:L1,1.00))+(5-XORD(END(:L1,1.00)))", "5"},
      {"LINE TO yord(A)+(B*2-yord(A)) , 3", "LINE TO B*2 , 3"},
      {"XORD(A)+5", "XORD(A)+5"},
      {"XORD(A)+(5-XORD(B))", "XORD(A)+(5-XORD(B))"},  // not the same X
      {"XORD(A)+(5-XORD(A))  YORD(C)+(Z-YORD(C))", "5  Z"},
      {"FOO(A)+(5-FOO(A))", "FOO(A)+(5-FOO(A))"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    simplifyCoordinateOffsets(text);
    EXPECT_EQ(text, c.result) << c.text;
  }
  // Parts of 255 characters or more are left alone.
  const std::string x = "XORD(" + std::string(260, 'A') + ")";
  std::string text = x + "+(5-" + x + ")";
  const std::string before = text;
  simplifyCoordinateOffsets(text);
  EXPECT_EQ(text, before);
}

}  // namespace variable_references_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace variable_references_test {

// The functions called from statements, with their arguments in the order
// the compiler pushes them.
TEST_F(VariableReferences, CalledFromStatements) {
  VariableWorkspace* vars = &owned->variables.store;
  reset();
  executeCommandText("SET N=VARUSED(\"LEN\",\"LEN*2+LEN\")");
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.trimmed();
  float n = 0;
  ASSERT_EQ(getNumberVariable(vars, engine::engineStatus().statusCode, "N", n), 1);
  EXPECT_EQ(n, 2.0f);
  executeCommandText("SET T$=REPVAR(\"LEN\",\"WIDTH\",\"LEN*2+LEN\")");
  ASSERT_TRUE(g.statusCode.isBlank()) << g.statusCode.trimmed();
  char text[64] = {};
  ASSERT_EQ(getStringVariable(vars, engine::engineStatus().statusCode, "T$", text, sizeof text), 1);
  EXPECT_STREQ(text, "WIDTH*2+WIDTH");
}

}  // namespace variable_references_test
}  // namespace
}  // namespace engine
