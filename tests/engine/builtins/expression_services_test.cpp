// Nested parses for other parts: names an expression uses, uses of one
// variable, command checks, placeholder templates and the part number added
// to board-value names.
#include "engine/builtins/expression_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/unit_conversion.h"
#include "engine/command_params/parsed_command.h"
#include "engine/compiler/command_compiler.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/parser_state.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace expression_services_test {

// Parses texts on the side, without running them, and checks what the caller gets back: names, use
// counts, messages, placeholder values, rewritten text or the shape of an expression. These parses
// share the global status code and parser state with normal commands, so the tests also check that
// failures stay out of the status unless asked for. The part number tests depend on the
// workspace's part count and current part. Status and command state are cleared before and after
// each test because the globals outlive it.
struct ExpressionServices : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  CurrentContextScope scope{owned.get(), nullptr};
  void SetUp() override {
    testkit::startStatementServices();
    g.statusCode.clear();
    clearCommandState(g);
  }
  void TearDown() override {
    g.statusCode.clear();
    clearCommandState(g);
  }
};

TEST_F(ExpressionServices, NamesOfAnExpressionOnceEachWithinTheirRoom) {
  // Set first so that the check further down can show that a nested parse leaves the caller's
  // command line as it was.
  setCommandLine("KEPT LINE");
  std::vector<std::string> names;
  // A is used twice but listed once, and the dotted B.C counts as one name. The list keeps the
  // order of first use.
  EXPECT_EQ(expressionVariableNames(false, "A+B.C*A", &names), 2);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B.C"}));
  EXPECT_EQ(commandLineSpan(parserState(), 1, parserState().lineLength), "KEPT LINE");
  // A syntax error answers -1, the status kept only when asked.
  EXPECT_EQ(expressionVariableNames(false, "A+", &names), -1);
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(expressionVariableNames(true, "A+", nullptr), -1);
  EXPECT_FALSE(g.statusCode.isBlank());
  g.statusCode.clear();
  // Twenty names fit; a twenty-first is refused, never stored.
  std::string text = "V1";
  for (int i = 2; i <= kNameScanCapacity; ++i) text += "+V" + std::to_string(i);
  EXPECT_EQ(expressionVariableNames(false, text, &names), kNameScanCapacity);
  EXPECT_EQ(names.back(), "V20");
  EXPECT_EQ(expressionVariableNames(true, text + "+V21", &names), -1);
  EXPECT_EQ(g.statusCode.trimmed(), "UIVNUM");
  // The call before had filled the list with twenty names, so an empty list shows that a refusal
  // also drops old contents.
  EXPECT_TRUE(names.empty());
}

TEST_F(ExpressionServices, UsesOfOneVariable) {
  // The name is matched without regard to case: "a" finds both uses of A. The next check counts
  // across the parameters of a whole command, once alone and once inside A+B.
  EXPECT_EQ(countVariableUses(false, 345, "a", "A+A*B"), 2);
  EXPECT_EQ(countVariableUses(false, kCommandLineKind, "A", "COPY BY A,A+B"), 2);
  EXPECT_EQ(countVariableUses(false, 345, "B", "A+"), -1);
  EXPECT_TRUE(g.statusCode.isBlank());
}

TEST_F(ExpressionServices, CommandCheckGivesTheMessage) {
  std::string message;
  EXPECT_EQ(checkCommandText("COPY BY 1,2", &message), 1);
  EXPECT_EQ(message, "");
  // The plus has no right operand. The reason goes into the caller's string, and the global status
  // stays blank even though the check fails.
  EXPECT_EQ(checkCommandText("COPY BY 1+,2", &message), 0);
  EXPECT_FALSE(message.empty());
  EXPECT_TRUE(g.statusCode.isBlank());
}

TEST_F(ExpressionServices, PlaceholderTemplates) {
  std::vector<PlaceholderValue> values;
  // Text outside the placeholder, here "L=", has to match literally; the placeholder itself takes
  // a number. So "M=7" fails on the literal part and "L=x" on the value.
  EXPECT_EQ(matchPlaceholderText("L=linetype", "L=7", &values), 1);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].code, 4);
  EXPECT_EQ(values[0].name, "linetype");
  EXPECT_EQ(values[0].value, 7);
  EXPECT_EQ(matchPlaceholderText("L=linetype", "M=7", &values), 0);
  EXPECT_EQ(matchPlaceholderText("INK(inknumber,option)", "INK(3,12)", &values), 1);
  // Two values and not three: those of earlier calls are not kept.
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0].value, 3);
  EXPECT_EQ(values[1].value, 12);
  EXPECT_EQ(matchPlaceholderText("L=linetype", "L=x", &values), 0);
}

TEST_F(ExpressionServices, PartNumbersForBoardValueNames) {
  std::string text = "CAL+IL*2";
  EXPECT_EQ(addPartArguments(owned.get(), text), 0) << "a workspace without parts";
  EXPECT_EQ(text, "CAL+IL*2");
  owned->partCount = 3;
  setCurrentPart(owned.get(), 2, 0);
  // The result tells whether the text changed, not how often: two names receive a part number here
  // and the answer is still 1. A name that already has an argument, such as CAL(1) below, is left
  // alone.
  EXPECT_EQ(addPartArguments(owned.get(), text), 1);
  EXPECT_EQ(text, "CAL(2)+IL(2)*2");
  text = "CAL(1)+OG*3";
  EXPECT_EQ(addPartArguments(owned.get(), text), 1);
  EXPECT_EQ(text, "CAL(1)+OG(2)*3");
  text = "CAL(1)";
  EXPECT_EQ(addPartArguments(owned.get(), text), 0);
  // The part of the item reference comes before the current one.
  text = "ITEMREF (:S1:P3,1) CRRV";
  EXPECT_EQ(addPartArguments(owned.get(), text), 1);
  EXPECT_EQ(text, "ITEMREF (:S1:P3,1) CRRV(3)");
  setCommandLine("SET X=OG+1");
  // Rewrites the parser's own command line in place. The line grows by three characters, so its
  // length has to be read again afterwards.
  EXPECT_EQ(addPartArgumentsToCommandLine(owned.get()), 1);
  EXPECT_EQ(commandLineSpan(parserState(), 1, parserState().lineLength), "SET X=OG(2)+1");
}

TEST_F(ExpressionServices, ShapeOfACalculatedExpression) {
  // Kind 1 is a length and 2 an area, with the unit taken from the inner call; 3 is any other
  // single number and 4 has no common numeric shape. Format, decimals and lower come from NUMTEXT,
  // otherwise 0, 3 and 0 apply. A list whose parts agree keeps their shape and is rebuilt as (W,'
  // x ',H), while units 2 and 1 side by side fall back to kind 4.
  const struct {
    const char* text;
    int result, kind, unit, format, decimals, lower;
    const char* number;
  } cases[] = {
      {"NUMTEXT(LENUNIT(W,2),1,2,0)", 1, 1, 2, 1, 2, 0, "W"},
      {"NUMTEXT(AREAUNIT(W*H,3),2,1,1)", 1, 2, 3, 2, 1, 1, "W*H"},
      {"NUMTEXT(W+1,1,4,0)", 1, 3, 0, 1, 4, 0, "W+1"},
      {"STRING(W*2)", 1, 3, 0, 0, 3, 0, "W*2"},
      {"(NUMTEXT(LENUNIT(W,2),1,2,0),' x ',NUMTEXT(LENUNIT(H,2),1,2,0))", 1, 1, 2, 1, 2, 0, "(W,' x ',H)"},
      {"(NUMTEXT(LENUNIT(W,2),1,2,0),NUMTEXT(LENUNIT(H,1),1,2,0))", 1, 4, 0, 0, 3, 0, ""},
      {"'ABC'", 1, 4, 0, 0, 3, 0, "'ABC'"},
      {"NUMTEXT(", 0, 4, 0, 0, 3, 0, "NUMTEXT("},
  };
  for (const auto& c : cases) {
    CalcExpression e;
    EXPECT_EQ(analyzeCalcExpression(c.text, e), c.result) << c.text;
    EXPECT_EQ(e.kind, c.kind) << c.text;
    EXPECT_EQ(e.unit, c.unit) << c.text;
    EXPECT_EQ(e.format, c.format) << c.text;
    EXPECT_EQ(e.decimals, c.decimals) << c.text;
    EXPECT_EQ(e.lower, c.lower) << c.text;
    if (*c.number) EXPECT_EQ(e.numberText, c.number) << c.text;
  }
  EXPECT_TRUE(g.statusCode.isBlank());
}

}  // namespace expression_services_test
}  // namespace
}  // namespace engine
