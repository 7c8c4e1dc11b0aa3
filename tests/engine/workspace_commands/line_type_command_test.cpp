// NEWLTYPE: the words of a definition, the rule kinds and the line type it
// writes into the workspace's "TYPES." group.
#include "engine/base/engine_status.h"
#include "engine/workspace_commands/line_type_command.h"

#include <string>

#include "engine/dispatch/number_text_evaluation.h"
#include "engine/filters/range_lists.h"
#include "tests/engine/workspace_commands/design_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace line_type_command_test {

// Runs NEWLTYPE through the fixture's run() and reads the resulting "TYPES." variables back. Two
// plain tests exercise the word helpers alone, without a workspace: the lookup of a rule kind's
// code and the splitter that takes quoted words off a line. Tests that evaluate expressions need
// the number text service, which is installed after the base set-up and taken out before the base
// tear-down. The engine status is shared, so the text helpers clear it after each access.
class LineTypeCommand : public DesignFixture {
 protected:
  void SetUp() override {
    DesignFixture::SetUp();
    testkit::editServices(engine::addNumberTextEvaluation);
  }
  // The service pointer is set back to null so that a later test does not inherit the evaluation
  // from this one.
  void TearDown() override {
    testkit::editServices([](engine::EngineServices& s) { s.numberText = nullptr; });
    DesignFixture::TearDown();
  }
  std::string text(const std::string& name) {
    std::string out;
    const int found =
        getStringVariableStd(&workspace.variables.store, engine::engineStatus().statusCode, name, out);
    engineStatus().statusCode.clear();
    return found ? out : "<none>";
  }
  // The variable is defined before it is given its value. A failing ASSERT here leaves only this
  // helper, and the calling test carries on.
  void setText(const std::string& name, const std::string& value) {
    defineVariable(&workspace.variables.store, engine::engineStatus().statusCode, name);
    ASSERT_EQ(setStringVariable(&workspace.variables.store, engine::engineStatus().statusCode, name, value),
              1);
    engineStatus().statusCode.clear();
  }
};

// Zero is the answer for a word that is no kind. The last rows show that a longer word, a
// lower-case one, a shortened one and an empty one all count as unknown.
TEST(RuleKindCodes, EveryKindWordHasItsCodeAndOnlyExactWordsCount) {
  const std::pair<const char*, int> kinds[] = {
      {"RCUT", 1},
      {"RCREASE", 2},
      {"RPERF", 3},
      {"RHALFCUTCRE", 4},
      {"RCUTCRE", 5},
      {"RPERFINCH", 6},
      {"RGAPERF", 7},
      {"RREVCREASE", 8},
      {"RREVHALFCUT", 9},
      {"RHALFCUT", 15},
      {"RHALFCREASE", 16},
      {"RUPPSTRPRULE", 92},
      {"RSTRPRULE", 93},
      {"RCARRIERRULE", 94},
      {"RCHOPKNIFE", 96},
      {"RBALKNIFE", 218},
      {"RSECHCREASE", 223},
      {"RMATCREASE", 224},
      {"RPERFPCUT", 251},
      {"RPERFPCUTCH", 253},
      {"RPERFPCUT2HTCRE", 255},
      {"RZIPPER", -1},
      {"RWAVE", -2},
      {"RZIGZAG", -3},
      {"RSRULE", -4},
      {"RSTAGGER", -5},
      {"RECHELON", -6},
      {"RSCALLOP", -7},
      {"RSIDEBEVEL", -8},
      {"RVNOTCH", -9},
      {"RHNOTCH", -10},
      {"RMPERF", -11},
      {"RTEARTAPE", -12},
      {"REDGEBAND", -13},
      {"RREBOARDBEND", -14},
      {"RANNOTATION", 207},
      {"RANNOTATION3", 208},
      {"RANNOTATION4", 209},
      {"RANNOTATION5", 210},
      {"RPERFREVPCUT", 252},
      {"RPERF2HTCRE", 254},
      {"RPERFREVPCUTCRE", 256},
      {"RCUTS", 0},
      {"rcut", 0},
      {"RCU", 0},
      {"", 0},
  };
  for (const auto& [word, code] : kinds) EXPECT_EQ(ruleKindCode(word), code) << word;
}

TEST(DefinitionWords, QuotedWordsKeepBlanksAndDoubledQuotes) {
  const std::string line = "  'a b'\t\"x\"\"y\" plain ''";
  size_t at = 0;
  std::string word;
  // The result tells the sort of word: 2 for a quoted one, 1 for a bare one, 0 at the end of the
  // line. The position in `at` is carried from call to call.
  EXPECT_EQ(nextQuotedWord(line, at, word), 2);
  EXPECT_EQ(word, "a b");
  EXPECT_EQ(nextQuotedWord(line, at, word), 2);
  EXPECT_EQ(word, "x\"y");
  EXPECT_EQ(nextQuotedWord(line, at, word), 1);
  EXPECT_EQ(word, "plain");
  // An empty pair of quotes is still a word and gives 2, so an empty word is not mistaken for the
  // end of the line.
  EXPECT_EQ(nextQuotedWord(line, at, word), 2);
  EXPECT_EQ(word, "");
  EXPECT_EQ(nextQuotedWord(line, at, word), 0);
}

TEST_F(LineTypeCommand, WordsWithLettersBecomeTheirValues) {
  set("W", 4);
  // expressionsToNumbers is given only the text, so the workspace that holds W has to be made
  // current first.
  CurrentContextScope scope(&workspace, view.get());
  struct Case {
    const char* in;
    const char* out;
  } const cases[] = {
      {"2*w 1 0.5", "8.000000 1 0.5"},  // upper-cased, evaluated, joined by single blanks
      {"1  2*3", "1  2*3"},             // no letters: as typed
      {"NOVAR 1", "NOVAR 1"},           // nothing evaluated: as typed
      {"w  novar", "4.000000 NOVAR"},
  };
  // One evaluated word is enough to rewrite the whole text: "w  novar" with W = 4 gives "4.000000
  // NOVAR", with one blank and the unknown name in upper case. With nothing evaluated, even double
  // blanks stay.
  for (const Case& c : cases) {
    std::string t = c.in;
    expressionsToNumbers(t);
    EXPECT_EQ(t, c.out) << c.in;
    // A word that cannot be evaluated, such as NOVAR, must not leave an error in the shared
    // status.
    EXPECT_TRUE(engineStatus().statusCode.isBlank()) << c.in;
  }
}

TEST_F(LineTypeCommand, DefinesTheLineTypeFromItsWords) {
  set("W", 4);
  // The words are taken in order: name, help text, rule kind, rule numbers, a second pair of
  // numbers, the rule list and the label. The inner double quotes keep the groups of numbers
  // together as single words.
  ASSERT_EQ(run("NEWLTYPE 'MYRULE \"a cut rule\" RCUT \"2*W 1 0.5 0 0\" \"0 0\" \"0 0 0 0\" LBL' TYPe 0"),
            "");
  EXPECT_EQ(get("TYPES.NTYPE"), 1.0f);
  EXPECT_EQ(text("TYPES.TP1.NAME$"), "MYRULE");
  EXPECT_EQ(text("TYPES.TP1.HLP$"), "a cut rule");
  EXPECT_EQ(text("TYPES.TP1.LABEL$"), "LBL");
  // TYPe 0 asks for a new type, and the first one gets code 41. The second command below uses that
  // code to address it.
  EXPECT_EQ(get("TYPES.TP1.TCODE"), 41.0f);
  // The kind is stored as its code, so RCUT gives 1 here and RCREASE gives 2 after the
  // replacement.
  EXPECT_EQ(get("TYPES.TP1.GENTP"), 1.0f);
  // The rule numbers "2*W 1 0.5 0 0" fill CUT, GAP and LAND in that order, with 2 * 4 = 8 for CUT.
  EXPECT_EQ(get("TYPES.TP1.CUT"), 8.0f);
  EXPECT_EQ(get("TYPES.TP1.GAP"), 1.0f);
  EXPECT_EQ(get("TYPES.TP1.LAND"), 0.5f);

  // TYPe 41 replaces that definition; a sixth word "type" clears the rule
  // list and the words after it.
  ASSERT_EQ(run("NEWLTYPE 'MYRULE other RCREASE \"1 1 0 0 0\" \"0 0\" Type LBL2 DES' TYPe 41"), "");
  // The count stays at 1 because the definition was replaced and none was added.
  EXPECT_EQ(get("TYPES.NTYPE"), 1.0f);
  EXPECT_EQ(text("TYPES.TP1.HLP$"), "other");
  EXPECT_EQ(get("TYPES.TP1.GENTP"), 2.0f);
  // LBL2 comes after the word "Type" and is not stored, and the earlier label LBL is cleared as
  // well.
  EXPECT_EQ(text("TYPES.TP1.LABEL$"), "");
}

// A bare RNAME$ is replaced by the text the variable holds, while the same word in inner quotes is
// the name itself. Both commands use TYPe 0, so they make two types, TP1 and TP2.
TEST_F(LineTypeCommand, NameFromATextVariableOnlyWhenUnquoted) {
  setText("RNAME$", "Fancy Rule");
  ASSERT_EQ(run("NEWLTYPE 'RNAME$ d RCUT \"1 1 0 0 0\" \"0 0\" \"0 0 0 0\"' TYPe 0"), "");
  ASSERT_EQ(run("NEWLTYPE '\"RNAME$\" d RCUT \"1 2 0 0 0\" \"0 0\" \"0 0 0 0\"' TYPe 0"), "");
  EXPECT_EQ(text("TYPES.TP1.NAME$"), "Fancy Rule");
  EXPECT_EQ(text("TYPES.TP2.NAME$"), "RNAME$");
}

TEST_F(LineTypeCommand, UnknownKindsAndIncompleteCommandsDoNothing) {
  // The three lines fail in different ways: RCUTS is no rule kind, the second has only a name, and
  // the third lacks TYPe.
  for (const char* line : {"NEWLTYPE 'MYRULE d RCUTS \"1 1 0 0 0\"' TYPe 0", "NEWLTYPE 'MYRULE' TYPe 0",
                           "NEWLTYPE 'MYRULE d RCUT \"1 1 0 0 0\"'"}) {
    EXPECT_EQ(run(line), "") << line;
    // The value 999 is what get answers for a variable that does not exist, so the count was never
    // created. The command also reports no status.
    EXPECT_EQ(get("TYPES.NTYPE"), 999.0f) << line;
  }
}

}  // namespace line_type_command_test
}  // namespace
}  // namespace engine
