// Unit conversion of expression texts and command texts between inches and
// millimetres, and the unit check of standard-design parameters.
#include "engine/base/engine_status.h"
#include "engine/builtins/unit_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/variables/variable_access.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace unit_conversion_test {

// Checks how lengths inside expression and command texts are rewritten between inches and
// millimetres, and how parameters used with the wrong unit are reported. Most tests go through
// convert(), which passes a text, the power of length wanted, the direction and a mode, and
// gathers the result code with the three output texts. Where parameter kinds matter, parameters()
// must first fill the STDV variables, which say whether a name is a distance or a plain number.
// The last tests cover whole commands and the CONVUNITS function, which works through the engine's
// stacks and status.
struct UnitConversion : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  // Declared before the scope, which borrows the raw pointer; the scope is therefore gone before
  // the workspace is released.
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
  VariableStore* vars() { return &owned->variables.store; }
  // Makes the names standard-design parameters: type 0 is a distance, 1 a
  // plain number.
  void defineParents(std::string_view name) {
    // Defines only the groups, not the name itself: "STDV.M1.V1.VAR$" gives "STDV.", "STDV.M1."
    // and "STDV.M1.V1.". A name without a dot defines nothing.
    for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1))
      defineVariable(vars(), engine::engineStatus().statusCode, name.substr(0, dot + 1));
  }
  void set(std::string_view name, float value) {
    defineParents(name);
    ASSERT_EQ(setNumberVariable(vars(), engine::engineStatus().statusCode, name, value), 1) << name;
  }
  // Makes the names standard-design parameters: type 0 is a distance, 1 a
  // plain number.
  void parameters(const std::vector<std::pair<std::string, int>>& list) {
    set("STDV.NMEN", 1.0f);
    set("STDV.M1.NVAR", static_cast<float>(list.size()));
    // Entries are numbered from 1 in the variables: a first entry {"A", 1} becomes V1 with VAR$
    // "A" and TYPE 1. The named variable itself also gets a value, so that it exists when an
    // expression uses it.
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string base = "STDV.M1.V" + std::to_string(i + 1) + ".";
      defineParents(base + "VAR$");
      ASSERT_EQ(setStringVariable(vars(), engine::engineStatus().statusCode, base + "VAR$", list[i].first),
                1);
      set(base + "TYPE", static_cast<float>(list[i].second));
      set(list[i].first, 1.0f);
    }
  }
  struct Out {
    int result;
    std::string text, fixing, conflict;
  };
  // The result codes seen in these tests are 0 for nothing changed, 1 for converted, 2 for a
  // conflict or a literal of another power, 3 for too many literals, 4 for a name that cannot be
  // settled and 5 for a text that does not parse.
  Out convert(const char* text, int power, bool toMetric, int mode) {
    Out o;
    o.result = convertExpressionUnits(text, power, toMetric, mode, o.text, o.fixing, o.conflict);
    return o;
  }
};

TEST_F(UnitConversion, OnlyLiteralsThatStandForLengthsChange) {
  struct Case {
    const char* text;
    int power;
    bool toMetric;
    int mode;
    int result;
    const char* converted;
  } cases[] = {
      {"LENGTH(:L1,1)+10", 1, true, 0, 1, "LENGTH(:L1,1)+254"},
      {"2*LENGTH(:L1,1)", 1, true, 0, 0, "2*LENGTH(:L1,1)"},
      {"#X+10", 1, true, 0, 1, "#X+254"},
      {"#X+10", 1, true, 2, 1, "#X+10*#I"},
      {"#X+10", 1, false, 2, 1, "#X+10*#M"},
      {"10*20", 1, true, 0, 1, "5080"},
      {"0", 1, true, 0, 0, "0"},
      {"#X+(2-2)", 1, true, 0, 0, "#X+(2-2)"},
      {"5", 0, true, 0, 0, "5"},
      {"1", 1, true, 1, 1, "25"},
      {"1", 1, true, 0, 1, "25.4"},
      {"25.4", 1, false, 0, 1, "1"},
      {"254", 1, false, 1, 1, "10"},
      {"SIN(30)*#X", 1, true, 0, 0, "SIN(30)*#X"},
      {"", 1, true, 0, 0, ""},
  };
  for (const Case& c : cases) {
    const Out o = convert(c.text, c.power, c.toMetric, c.mode);
    EXPECT_EQ(o.result, c.result) << c.text;
    EXPECT_EQ(o.text, c.converted) << c.text;
  }
  // Checked once after all the cases, so none of them may leave a status behind.
  EXPECT_TRUE(g.statusCode.isBlank());
}

TEST_F(UnitConversion, AreasConvertWithTheSquareAndSpellTheUnitTwice) {
  Out o = convert("100", 2, true, 0);
  EXPECT_EQ(o.result, 1);
  EXPECT_EQ(o.text, "64516");  // 100 x 25.4^2
  o = convert("100", 2, true, 2);
  EXPECT_EQ(o.result, 2);  // mode 2 reports a literal of another power
  EXPECT_EQ(o.text, "100*#I*#I");
  // The literal is handed back as it stood in the text, before the unit factors were appended.
  EXPECT_EQ(o.fixing, "100");
}

TEST_F(UnitConversion, ParameterKindsDecideAndAreChecked) {
  // A is a plain number and D a distance; the expectations below all follow from these two kinds.
  parameters({{"A", 1}, {"D", 0}});
  // A number parameter times a literal, asked for a length: the literal is
  // the length.
  Out o = convert("A*10", 1, true, 0);
  EXPECT_EQ(o.result, 1);
  EXPECT_EQ(o.text, "A*254");
  // A distance parameter plus a literal.
  o = convert("D+1", 1, true, 0);
  EXPECT_EQ(o.result, 1);
  EXPECT_EQ(o.text, "D+25.4");
  // A distance used where a plain number is expected: a conflict.
  unitCheckState().unitWarning = 0;
  // The warning is kept in shared state between calls, so it is zeroed beforehand; otherwise an
  // earlier value could pass for this call's.
  o = convert("D", 0, true, 0);
  EXPECT_EQ(o.result, 2);
  // 2 stands for a distance where a plain number is wanted, 1 for a plain number where a length is
  // wanted.
  EXPECT_EQ(unitCheckState().unitWarning, 2);
  EXPECT_EQ(unitCheckState().unitWarningName, "D");
  // A number parameter used as a length.
  unitCheckState().unitWarning = 0;
  o = convert("A", 1, true, 0);
  EXPECT_EQ(o.result, 2);
  EXPECT_EQ(unitCheckState().unitWarning, 1);
  EXPECT_EQ(o.conflict, "A");
  // A variable that is no parameter cannot be settled.
  EXPECT_EQ(convert("Q+1", 1, true, 0).result, 4);
}

TEST_F(UnitConversion, ParseFailuresAndParameterFormulas) {
  const Out o = convert("3+*", 1, true, 0);
  EXPECT_EQ(o.result, 5);
  // A text that does not parse comes back empty, and the parser's error does not reach the
  // engine's status.
  EXPECT_EQ(o.text, "");
  EXPECT_TRUE(g.statusCode.isBlank());
  std::string out;
  // Formulas that call BUNITS or UNITS are left alone in either letter case, and so is an empty
  // one.
  EXPECT_EQ(convertParameterExpression("bunits(10,20)", 1, true, out), 0);
  EXPECT_EQ(convertParameterExpression("UNITS(10,20)", 1, true, out), 0);
  EXPECT_EQ(convertParameterExpression("", 1, true, out), 0);
  EXPECT_EQ(convertParameterExpression("#X+10", 1, true, out), 1);
  EXPECT_EQ(out, "#X+254");
}

TEST_F(UnitConversion, MoreLiteralsThanTheTableHoldsLeaveTheTextAlone) {
  // Builds "#X" followed by the given number of "+1" terms, each of which is a length to convert
  // and so takes one place in the table.
  auto sum = [](int literals) {
    std::string text = "#X";
    for (int i = 0; i < literals; ++i) text += "+1";
    return text;
  };
  const Out full = convert(sum(kUnitTableSize).c_str(), 1, true, 0);
  EXPECT_EQ(full.result, 1);
  // The 13 characters cover #X and the first two converted terms up to the next plus sign.
  EXPECT_EQ(full.text.substr(0, 13), "#X+25.4+25.4+");
  // An unconverted literal would show up as "+1+", except for the very last one, which has no plus
  // sign after it.
  EXPECT_EQ(full.text.find("+1+"), std::string::npos);
  const std::string over = sum(kUnitTableSize + 1);
  const Out refused = convert(over.c_str(), 1, true, 0);
  // One literal too many refuses the whole text; it is not converted up to the limit.
  EXPECT_EQ(refused.result, 3);
  EXPECT_EQ(refused.text, over);
}

TEST_F(UnitConversion, ValueClassesOfNodes) {
  // Through the converter's own parse: constants convert as a whole, a
  // literal beside a fixed-unit function stays when it is a factor.
  EXPECT_EQ(convert("(3)", 1, true, 0).text, "(76.2)");
  EXPECT_EQ(convert("LENGTH(:L1,1)/2", 1, true, 0).text, "LENGTH(:L1,1)/2");
}

TEST_F(UnitConversion, ConvertsTheLengthArgumentsOfACommandText) {
  // The text is rewritten in place. Unlike the expression cases, the lone 1 and the 4 are both
  // written with the unit factor behind them.
  std::string text = "COPY BY 1,#X+4";
  std::string fixing, conflict;
  EXPECT_EQ(convertCommandUnits(1, text, fixing, conflict), 1);
  EXPECT_EQ(text, "COPY BY 1*#I,#X+4*#I");
  text = "REDRAW";
  // A command without length arguments answers 0 and keeps its text.
  EXPECT_EQ(convertCommandUnits(1, text, fixing, conflict), 0);
  EXPECT_EQ(text, "REDRAW");
  EXPECT_TRUE(g.statusCode.isBlank());
}

TEST_F(UnitConversion, CheckOfACommandNamesTheParameter) {
  parameters({{"A", 1}, {"D", 0}});
  std::string name;
  // Both arguments of COPY BY are lengths, so the plain number A is the misfit and is named; the
  // distance D passes.
  EXPECT_EQ(checkCommandUnits("COPY BY A,D", name), 1);
  EXPECT_EQ(name, "A");
  // Cleared first, so the check below shows that a command in order leaves the name empty.
  name.clear();
  EXPECT_EQ(checkCommandUnits("COPY BY D,D", name), 0);
  EXPECT_EQ(name, "");
}

TEST_F(UnitConversion, ConvunitsPushesTheTextAndReportsThroughTheStatus) {
  // Three numbers are pushed but only the middle one, the direction, varies. All of them are
  // consumed and exactly one text remains, also when the conversion fails.
  auto run = [&](const std::string& text, float direction) {
    g.statusCode.clear();
    clearCommandState(g);
    EXPECT_TRUE(pushText(g, text));
    for (float v : {0.0f, direction, 0.0f}) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf("CONVUNITS"));
    EXPECT_EQ(g.parsed.numberCount, 0);
    EXPECT_EQ(g.parsed.textCount, 1);
    return std::string(textAt(g, 1));
  };
  // Direction 0 marks the literal with *#M, and the 0 beside it needs no unit.
  EXPECT_EQ(run("COPY BY 25.4,0", 0.0f), "COPY BY 25.4*#M,0");
  EXPECT_TRUE(g.statusCode.isBlank());
  // Q is not a known parameter, so its unit cannot be settled: the text is still pushed,
  // unchanged, and only the status tells of the failure.
  EXPECT_EQ(run("COPY BY Q,0", 1.0f), "COPY BY Q,0");
  EXPECT_EQ(g.statusCode.trimmed(), "UIVUND");
}

}  // namespace unit_conversion_test
}  // namespace
}  // namespace engine
