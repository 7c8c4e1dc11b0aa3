// The function families of the built-in evaluator, run as command text
// through the expression entry: a table of cases per family, mathematical
// results against <cmath> in double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_keywords.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/builtins/view_corners.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/evaluation.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/session/messages.h"
#include "engine/session/number_format.h"
#include "engine/session/text_screen.h"
#include "testkit/expect_geometry.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace builtin_families_test {

// In double, so that the reference values add no float error of their own.
constexpr double kPi = 3.14159265358979323846;

// Runs the functions in two ways. number(), text() and error() send command text through the
// expression entry, which answers with a message, and codeOf() turns that back into a status code.
// Arguments that command text cannot produce are pushed on the stacks by the tests themselves,
// which must then clear the status and the stacks before each case.
struct FamilyTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  void SetUp() override {
    testkit::startStatementServices();
    g.statusCode.clear();
    g.pendingStatusCode.clear();
  }
  void TearDown() override { g.statusCode.clear(); }

  // The status code whose message the entry answered, "" for none.
  std::string codeOf(const std::string& message) const {
    // The entry gives the message text and not its code, so the text of each listed code is
    // fetched and compared. A code missing from the list comes back as "? " and the message, which
    // fails the comparison and shows what was answered; a new code has to be added here.
    if (message.empty()) return "";
    for (const char* code : {"UIDARG", "UIDIVZ", "UIDVAL", "UIRERR", "UITBUF", "UIDINT", "UIDROW", "UIWLNG",
                             "UIDMIS", "UIDINV", "UICCOD", "UICSYS", "UILCON"}) {
      std::string text;
      getMessageText(g, std::string_view(code), text);
      if (text == message) return code;
    }
    return "? " + message;
  }
  // Without a code pointer a message counts as a test failure; with one, the caller gets the code
  // and judges it.
  float number(std::string_view text, std::string* code = nullptr) {
    std::string message;
    const float v = evalNumberExpression(text, message);
    if (code != nullptr) *code = codeOf(message);
    else EXPECT_EQ(message, "") << text;
    return v;
  }
  // The value is dropped. Functions that give a text are wrapped in SLEngth by the tests so that
  // they fit this number entry.
  std::string error(std::string_view text) {
    std::string code;
    number(text, &code);
    return code;
  }
  std::string text(std::string_view expression, std::string* code = nullptr) {
    std::string result;
    std::string message;
    evalStringExpression(expression, result, message);
    if (code != nullptr) *code = codeOf(message);
    else EXPECT_EQ(message, "") << expression;
    return result;
  }
};

struct NumberCase {
  const char* text;
  float value;
};
struct ErrorCase {
  const char* text;
  const char* code;
};

// The tolerance is absolute, not relative to the expected value. The fixture is passed in because
// number() is its member.
void expectNumbers(FamilyTest& t, std::initializer_list<NumberCase> cases, float tolerance = 1e-4f) {
  for (const NumberCase& c : cases) EXPECT_NEAR(t.number(c.text), c.value, tolerance) << c.text;
}
void expectErrors(FamilyTest& t, std::initializer_list<ErrorCase> cases) {
  for (const ErrorCase& c : cases) EXPECT_EQ(t.error(c.text), c.code) << c.text;
}

TEST_F(FamilyTest, Selections) {
  expectNumbers(*this, {
                           {"CASE(10, 0, 20, 1, 30)", 20},
                           {"CASE(10, 0, 20, 0, 30)", 30},
                           {"MAXimum(3, 7, 5)", 7},
                           {"MINimum(3, 7, -5)", -5},
                           {"MINMAX(5, 0, 2)", 2},
                           {"MINMAX(-1, 0, 2)", 0},
                           {"MINMAX(1, 3, 2)", 3},  // the lower bound wins
                       });
}

TEST_F(FamilyTest, OperatorEdges) {
  struct Case {
    int code;
    float a, b, result;
  };
  // The difference must be below 0.0001 to count as equal: 0.00009 equals 0, while 0.0001 does
  // not. A very small quotient such as 1e-12 passes the division guard.
  const Case cases[] = {
      {kOpEq, 0.00009f, 0, 1}, {kOpEq, 0.0001f, 0, 0},  {kOpLe, 1, 1.00009f, 1},  {kOpLt, 1, 1.00005f, 0},
      {kOpDiv, 1e-12f, 1, 1e-12f}, {kOpAnd, 2, 3, 2}, {kOpOr, 0, 0, 0},          {kOpOr, -1, 0, 1},
  };
  for (const Case& c : cases) {
    clearCommandState(g);
    ASSERT_TRUE(pushNumber(g, c.a));
    ASSERT_TRUE(pushNumber(g, c.b));
    evalBuiltinFunction(g, c.code);
    EXPECT_TRUE(g.statusCode.isBlank());
    EXPECT_FLOAT_EQ(numberAt(g, 1), c.result) << c.code << " " << c.a << " " << c.b;
  }
  struct Digits {
    float n;
    const char* text;
    const char* code;
  };
  // The distance allowed from a whole number is wider for larger numbers: 100.05 is taken as 100,
  // but 3.02 is refused although it is nearer to its whole number. 1e30 is reported as out of
  // range in both signs.
  for (Digits d : {Digits{7, "A7", ""}, Digits{99.995f, "A100", ""}, Digits{100.05f, "A100", ""},
                   Digits{3.02f, "A", "UIDINT"}, Digits{-1, "A", "UIDVAL"}, Digits{1e30f, "A", "UIDVAL"},
                   Digits{-1e30f, "A", "UIDVAL"}}) {
    g.statusCode.clear();
    clearCommandState(g);
    ASSERT_TRUE(pushText(g, "A"));
    ASSERT_TRUE(pushNumber(g, d.n));
    evalBuiltinFunction(g, kOpConcatint);
    EXPECT_EQ(g.statusCode.isBlank() ? "" : g.statusCode.trimmed(), d.code) << d.n;
    EXPECT_EQ(textAt(g, 1), d.text) << d.n;
    // The number is taken off even when it is refused, and the text then stays as it was.
    EXPECT_EQ(g.parsed.numberCount, 0);
  }
  g.statusCode.clear();
  clearCommandState(g);
  ASSERT_TRUE(pushText(g, "ABC"));
  ASSERT_TRUE(pushNumber(g, static_cast<float>(packNumberFormat('D', 5, 0))));
  evalBuiltinFunction(g, kOpTextwid);
  EXPECT_EQ(textAt(g, 1), "  ABC");
  clearCommandState(g);
}

// Even counts (a last value without condition is missing) come only from the
// stacks: the compiler passes an odd count.
TEST_F(FamilyTest, SelectionsWithAnEvenCount) {
  struct Case {
    const char* name;
    std::vector<float> arguments;
    float result;
  };
  // With no condition met, the last value given is the answer: 10, 0, 20, 0 gives 20. A negative
  // condition does not choose its value, so 10 with -1 is passed over. When several hold, the
  // first wins, as BCASE shows.
  const Case cases[] = {
      {"CASE", {10, 0, 20, 0}, 20},   {"CASE", {10, -1, 20, 0.5f}, 20}, {"BCASE", {10, 1, 20, 1}, 10},
      {"CASE", {10}, 10},              {"MAXimum", {4}, 4},             {"MINimum", {2, 9}, 2},
  };
  for (const Case& c : cases) {
    g.statusCode.clear();
    clearCommandState(g);
    // A value below the arguments. The count of 2 afterwards shows that the function removed its
    // arguments and their count and nothing more.
    ASSERT_TRUE(pushNumber(g, 1000));
    for (float v : c.arguments) ASSERT_TRUE(pushNumber(g, v));
    // Functions with a variable number of arguments read the count from the top of the stack, so
    // it is pushed last.
    ASSERT_TRUE(pushNumber(g, static_cast<float>(c.arguments.size())));
    evalBuiltinFunction(g, builtinCodeOf(c.name));
    EXPECT_TRUE(g.statusCode.isBlank()) << c.name;
    ASSERT_EQ(g.parsed.numberCount, 2) << c.name;
    EXPECT_FLOAT_EQ(numberAt(g, 2), c.result) << c.name;
  }
  // TCASE with an even count takes k + 1 texts and chooses among the first k.
  clearCommandState(g);
  // The count 4 stands for two conditions, so three texts are taken: A, B and C. Both conditions
  // are 0, which leaves B as the last of the first two; C is dropped and "keep" is not touched.
  for (const char* t : {"keep", "A", "B", "C"}) ASSERT_TRUE(pushText(g, t));
  for (float v : {0.0f, 0.0f, 4.0f}) ASSERT_TRUE(pushNumber(g, v));
  evalBuiltinFunction(g, builtinCodeOf("TCASE"));
  EXPECT_EQ(g.parsed.numberCount, 0);
  ASSERT_EQ(g.parsed.textCount, 2);
  EXPECT_EQ(textAt(g, 2), "B");
  EXPECT_EQ(textAt(g, 1), "keep");
  clearCommandState(g);
}

TEST_F(FamilyTest, TextSelection) {
  EXPECT_EQ(text("TCASE(\"A\", 0, \"B\", 1, \"C\")"), "B");
  EXPECT_EQ(text("TCASE(\"A\", 0, \"B\", 0, \"C\")"), "C");
  EXPECT_EQ(text("TCASE(\"A\", 1, \"B\", 0, \"C\")"), "A");
}

TEST_F(FamilyTest, TrigonometryAgainstDoublePrecision) {
  // The angles include negative ones and one close to two full turns, to cover the reduction to a
  // single turn.
  for (float degrees : {0.0f, 30.0f, 45.0f, 89.0f, 135.0f, -200.0f, 719.0f}) {
    const double r = degrees * kPi / 180.0;
    const std::string arg = std::to_string(degrees);
    EXPECT_NEAR(number("SIN(" + arg + ")"), std::sin(r), 2e-6) << degrees;
    EXPECT_NEAR(number("COS(" + arg + ")"), std::cos(r), 2e-6) << degrees;
    // Near 90 degrees the tangent grows so fast that a fixed tolerance means little. 89 degrees,
    // with a cosine of about 0.017, is left out here.
    if (std::fabs(std::cos(r)) > 0.1) {
      EXPECT_NEAR(number("TAN(" + arg + ")"), std::tan(r), testkit::kComputedTolerance) << degrees;
    }
  }
  for (float x : {-1.0f, -0.5f, 0.0f, 0.3f, 1.0f}) {
    const std::string arg = std::to_string(x);
    EXPECT_NEAR(number("ARCCos(" + arg + ")"), std::acos(x) * 180.0 / kPi, 2e-4) << x;
    EXPECT_NEAR(number("ARCSin(" + arg + ")"), std::asin(x) * 180.0 / kPi, 2e-4) << x;
  }
  for (float x : {-3.0f, 0.5f, 1.0f, 100.0f}) {
    EXPECT_NEAR(number("ARCTan(" + std::to_string(x) + ")"), std::atan(x) * 180.0 / kPi, 2e-4) << x;
  }
  expectNumbers(*this, {{"SIN(30)", 0.5f}, {"ARCCos(-1)", 180}, {"ARCSin(1)", 90}, {"SQRT(2)", 1.4142135f},
                        {"ABSolute(-2.5)", 2.5f}, {"COTAN(45)", 1}});
  // 719 degrees is accepted above, 721 is refused. An arc argument just outside -1 to 1 is an
  // error and is not pulled back to the limit.
  expectErrors(*this, {{"COS(721)", "UIDARG"}, {"TAN(90)", "UIDARG"}, {"TAN(270)", "UIDARG"},
                       {"COTAN(0)", "UIDARG"}, {"COTAN(180)", "UIDARG"}, {"ARCCos(1.0001)", "UIDARG"},
                       {"SQRT(-1)", "UIDARG"}, {"ARCSin(-1.01)", "UIDARG"}});
}

TEST_F(FamilyTest, ModuloAndRounding) {
  // Results close to a whole step are snapped to it: MOD(2.99995, 3) gives 0, INTeger(2.99995)
  // gives 3 and ROUNDUp(10.00001, 5) stays at 10 instead of going to 15. INTeger rounds down also
  // below zero, so -2.5 gives -3, and MOD(-1, 3) gives 2. A step of 0 leaves the value as it is.
  expectNumbers(*this, {
                           {"MOD(7, 3)", 1},           {"MOD(-1, 3)", 2},         {"MOD(2.99995, 3)", 0},
                           {"INTeger(2.99995)", 3},    {"INTeger(2.9)", 2},       {"INTeger(-2.5)", -3},
                           {"ROUnd(7, 5)", 5},         {"ROUNDUp(10.00001, 5)", 10}, {"ROUNDUp(10.1, 5)", 15},
                           {"ROUNDDown(9.99999, 5)", 10}, {"ROUNDDown(14.9, 5)", 10}, {"ROUnd(7, 0)", 7},
                       });
  // Rounding 1000000000 to steps of 0.0001 would need 1e13 steps, which is refused as out of
  // range.
  expectErrors(*this, {{"MOD(5, 0)", "UIDIVZ"}, {"MOD(5, -2)", "UIDIVZ"}, {"ROUnd(1000000000, 0.0001)", "UIDVAL"}});
}

TEST_F(FamilyTest, StepTables) {
  // The list alternates values and breakpoints. On a breakpoint STEp goes on to the next value and
  // STEPUP keeps the one before. LINESTEP places 100 at 10 and 200 at 20, so 15 gives 150.
  // SPEEDSTEP averages over the distance: 50 at speed 10 takes 5, the other 50 at speed 20 takes
  // 2.5, so 100 is covered in 7.5. RUNSPEED is capped at 100 / 4 = 25, and a last argument of 0
  // sets no cap.
  expectNumbers(*this, {
                           {"STEp(10, 1, 10, 2, 20, 3)", 2},
                           {"STEPUP(10, 1, 10, 2, 20, 3)", 1},
                           {"STEp(25, 1, 10, 2, 20, 3)", 3},
                           {"STEp(5, 1, 10, 2, 5, 3)", 1},
                           {"LINESTEP(15, 100, 10, 200, 20, 300)", 150},
                           {"LINESTEP(5, 100, 10, 200, 20, 300)", 100}, {"LINESTEP(25, 100, 10, 200, 20, 300)", 300},
                           {"SPEEDSTEP(100, 10, 50, 20)", 100.0f / 7.5f},
                           {"RUNSPEED(50, 100, 4)", 25},
                           {"RUNSPEED(20, 100, 4)", 20},
                           {"RUNSPEED(20, 100, 0)", 20},
                       });
  // The breakpoints 10 and 5 go down, which is noticed only when the search gets that far: the
  // same list with x = 5 stops at the first breakpoint and gives 1.
  EXPECT_EQ(error("STEp(15, 1, 10, 2, 5, 3)"), "UIRERR");
}

// Lists that end on a breakpoint below x (the compiler passes a trailing
// value, a corrupt program may not): the last value or speed given holds
// beyond it, the count above the list is never read as one.
TEST_F(FamilyTest, TablesNeverReadPastTheirList) {
  struct Case {
    const char* name;
    std::vector<float> arguments;
    float result;
  };
  // The third case takes 50 / 10 = 5 and 30 / 20 = 1.5, and the last 20 beyond the breakpoint 80
  // keep speed 20 and take 1.
  const Case cases[] = {
      {"LINESTEP", {30, 100, 10, 200, 20}, 200},
      {"SPEEDSTEP", {100, 10, 50}, 10},
      {"SPEEDSTEP", {100, 10, 50, 20, 80}, 100.0f / (5.0f + 1.5f + 1.0f)},
      {"STEp", {25, 1, 10, 2, 20}, 2},
  };
  for (const Case& c : cases) {
    g.statusCode.clear();
    clearCommandState(g);
    ASSERT_TRUE(pushNumber(g, 1000));
    for (float v : c.arguments) ASSERT_TRUE(pushNumber(g, v));
    ASSERT_TRUE(pushNumber(g, static_cast<float>(c.arguments.size())));
    evalBuiltinFunction(g, builtinCodeOf(c.name));
    EXPECT_TRUE(g.statusCode.isBlank()) << c.name;
    ASSERT_EQ(g.parsed.numberCount, 2) << c.name;
    EXPECT_NEAR(numberAt(g, 2), c.result, testkit::kComputedTolerance) << c.name;
  }
  clearCommandState(g);
}

TEST_F(FamilyTest, HashIsOneToM) {
  EXPECT_FLOAT_EQ(number("HASH(\"ANY TEXT\", 1)"), 1);
  // An independent sum: signed bytes times the first primes, wrapping.
  const long long sum = 'A' * 10007LL + 'B' * 10009LL;
  // 65 x 10007 + 66 x 10009 = 1311049. The remainder by 1000 is 49, and adding 1 gives 50, so a
  // result of 0 cannot occur here.
  EXPECT_FLOAT_EQ(number("HASH(\"AB\", 1000)"), static_cast<float>(sum % 1000 + 1));
  // Long texts wrap the 32-bit sum without signed overflow; the result stays in 1..m.
  const std::string longText = "HASH(\"" + std::string(200, '\x7e') + "\", 97)";
  const float h = number(longText);
  // The bounds admit a signed remainder: -96 to 96 plus 1 is -95 to 97.
  EXPECT_GE(h, -95);
  EXPECT_LE(h, 97);
  EXPECT_EQ(error("HASH(\"AB\", 0)"), "UIDARG");
}

TEST_F(FamilyTest, PowersAndUnitFactors) {
  EXPECT_FLOAT_EQ(number("POWer(-2, 3)"), -8);
  EXPECT_NEAR(number("POWer(2, 0.5)"), std::sqrt(2.0), testkit::kRoundingTolerance);
  EXPECT_NEAR(number("POWer(10, 2.5)"), std::pow(10.0, 2.5), 1e-2);
  EXPECT_FLOAT_EQ(number("POWer(2, -2)"), 0.25f);
  // A negative base needs a whole exponent. For base 0 a whole negative exponent is a division by
  // zero, while a broken one is already refused as an argument.
  expectErrors(*this, {{"POWer(-2, 0.5)", "UIDARG"}, {"POWer(10, 11)", "UIDVAL"}, {"POWer(0, -1)", "UIDIVZ"},
                       {"POWer(0, -1.5)", "UIDARG"}});
  // An area is divided by the square of the length factor: unit 2 turns a length of 100 into 10,
  // but an area of 100 into 1.
  expectNumbers(*this, {{"LENUNIT(100, 0)", 100}, {"LENUNIT(100, 2)", 10}, {"AREAUNIT(100, 2)", 1},
                        {"LENUNIT(1000, 3)", 1}, {"LENUNIT(25.4, 4)", 1}});
}

TEST_F(FamilyTest, ModifyAndTables) {
  // MODIFY takes groups of three, the first being a condition: with 0 there the first group's 10
  // is not added and 115 becomes 105. TABLE interpolates with flag 0 and steps with flag 1, and
  // holds its end values outside the range. TABLE2 at (1.5, 15) lies midway in both directions, so
  // the four values average to 2.5. The last case lacks the value for (2,20), but needs only
  // (2,10) = 3.
  expectNumbers(*this, {
                           {"MODIFY(100, 1, 0, 10, 1, 2, 5)", 115},
                           {"MODIFY(100, 0, 0, 10, 1, 2, 5)", 105},
                           {"MODIFY(100, 1, 5, 0, 1, 6, 150)", 150},
                           {"TABLE(15, 0, 10, 20, 1, 2)", 1.5f},
                           {"TABLE(10, 0, 10, 20, 1, 2)", 1},
                           {"TABLE(10, 1, 10, 20, 1, 2)", 2},
                           {"TABLE(5, 1, 10, 20, 1, 2)", 1},
                           {"TABLE(25, 0, 10, 20, 1, 2)", 2},
                           // columns 1, 2; rows 10, 20; values by column: (1,10)=1 (1,20)=2 (2,10)=3 (2,20)=4
                           {"TABLE2(1.5, 15, 0, 2, 2, 1, 2, 10, 20, 1, 2, 3, 4)", 2.5f},
                           {"TABLE2(0, 30, 0, 2, 2, 1, 2, 10, 20, 1, 2, 3, 4)", 2},
                           {"TABLE2(5, 5, 0, 2, 2, 1, 2, 10, 20, 1, 2, 3)", 3},
                       });
}

// The point functions give two numbers; they are run on the stacks here.
TEST_F(FamilyTest, PointsByLengthOverrunAndFit) {
  struct Case {
    const char* name;
    std::vector<float> arguments;
    float x, y;
    const char* code;
  };
  // LENOFF with length 5 and offset 3 finds the other side as 4. OURUNPT extends the line by 5
  // along itself in kind 1, by a distance in x in kind 2 and in y in kind 3: from (4,2), 2 more in
  // x brings 1 in y, giving (6,3). A vertical line has no run in x, so the end point stays with
  // UILCON. PFITPOS centres with (10 - 2) / 2 = 4 and (6 - 2) / 2 = 2.
  const Case cases[] = {
      {"LENOFF", {5, 3, 2, 2}, -4, 3, ""},
      {"LENOFF", {5, 3, 1, 1}, 3, 4, ""},
      {"LENOFF", {5, -7, 3, 1}, -5, 0, ""},  // offset beyond the length: the side plays no part
      {"OURUNPT", {0, 0, 3, 4, 5, 1}, 6, 8, ""},
      {"OURUNPT", {0, 0, 4, 2, 2, 2}, 6, 3, ""},
      {"OURUNPT", {0, 0, -4, 2, 2, 2}, -6, 3, ""},
      {"OURUNPT", {0, 0, 4, 2, 1, 3}, 6, 3, ""},
      {"OURUNPT", {0, 0, 0, 5, 1, 2}, 0, 5, "UILCON"},
      {"OURUNPT", {0, 0, 3, 4, 5, 7}, 3, 4, "UIDVAL"},
      // box 1 (0,0)-(2,2) centred (anchor 5) in box 2 (0,0)-(10,6)
      {"PFITPOS", {0, 0, 2, 2, 0, 0, 10, 6, 1, 0, 0, 0, 5}, 4, 2, ""},
      // anchor 1: left and top, with a margin of 1
      {"PFITPOS", {0, 0, 2, 2, 0, 0, 10, 6, 1, 0, 1, 0, 1}, 1, 3, ""},
      // turned by 90 degrees and scaled by 2: (0,0)-(2,1) becomes (-2,0)-(0,4)
      {"PFITPOS", {0, 0, 2, 1, 0, 0, 10, 6, 2, 90, 0, 0, 1}, 2, 2, ""},
  };
  for (const Case& c : cases) {
    g.statusCode.clear();
    clearCommandState(g);
    ASSERT_TRUE(pushNumber(g, 99));
    for (float v : c.arguments) ASSERT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(c.name));
    EXPECT_EQ(g.statusCode.isBlank() ? "" : g.statusCode.trimmed(), c.code) << c.name;
    // The 99 pushed first plus the two coordinates. The count is the same for the cases with a
    // status, which answer the end point.
    ASSERT_EQ(g.parsed.numberCount, 3) << c.name;
    EXPECT_NEAR(numberAt(g, 2), c.x, testkit::kComputedTolerance) << c.name << " " << c.arguments.back();
    EXPECT_NEAR(numberAt(g, 3), c.y, testkit::kComputedTolerance) << c.name << " " << c.arguments.back();
  }
  g.statusCode.clear();
  clearCommandState(g);
  // A side other than 1 or 2 removes three arguments and keeps the length.
  for (float v : {5.0f, 3.0f, 3.0f, 1.0f}) ASSERT_TRUE(pushNumber(g, v));
  evalBuiltinFunction(g, builtinCodeOf("LENOFF"));
  EXPECT_EQ(g.statusCode.trimmed(), "UIDVAL");
  EXPECT_EQ(g.parsed.numberCount, 1);
  EXPECT_FLOAT_EQ(numberAt(g, 1), 5);
  g.statusCode.clear();
  clearCommandState(g);
}

TEST_F(FamilyTest, UnitsWithoutAWorkspace) {
  // Without a workspace INCH and MM leave the value; UNITS takes the metric one.
  expectNumbers(*this, {{"INCH(1)", 1}, {"MM(25)", 25}, {"UNITS(1, 2)", 1}});
  EXPECT_EQ(text("TUNITS(\"mm\", \"in\")"), "mm");
}

// The metric results are whole millimetres: 1 inch is 25.4 and gives 25, 2 inches are 50.8 and
// give 51. In the inch workspace STEPM rounds to 1/64 inch: 1 mm is 2.52 of these and gives 3/64,
// 2 mm are 5.04 and give 5/64.
TEST_F(FamilyTest, UnitsInMetricAndInchWorkspaces) {
  EngineContext metric{engine::engineServices()};
  metric.unitFactor = 1.0f;
  {
    CurrentContextScope scope(&metric, nullptr);
    expectNumbers(*this, {{"INCH(1)", 25}, {"MM(25)", 25}, {"UNITS(1, 2)", 1}, {"STEPI(30, 1, 1, 2)", 51},
                          {"LENUNIT(25.4, 4)", 1}});
  }
  EngineContext inch{engine::engineServices()};
  inch.unitFactor = 25.4f;
  {
    // The inner block ends the scope, so the inch workspace is current for these lines only.
    CurrentContextScope scope(&inch, nullptr);
    expectNumbers(*this, {{"MM(25.4)", 1}, {"INCH(1)", 1}, {"UNITS(1, 2)", 2}, {"LENUNIT(1, 4)", 1},
                          {"STEPM(0.2, 1, 10, 2)", 3.0f / 64}, {"STEPM(0.5, 1, 10, 2)", 5.0f / 64}});
    EXPECT_EQ(text("TUNITS(\"mm\", \"in\")"), "in");
  }
}

TEST_F(FamilyTest, TextSearchAndCutting) {
  // Positions count from 1, and 0 means not found, also for an empty search text. FSTRINGS looks
  // for each word of its first text, and BAR starts at 3. COMpare holds its first text against all
  // the others and needs a full match.
  expectNumbers(*this, {
                           {"FSTring(\"AB\", \"XABAB\")", 2},
                           {"BSTRing(\"AB\", \"XABAB\")", 4},
                           {"FSTring(\"\", \"XABAB\")", 0},
                           {"BSTRing(\"\", \"XABAB\")", 0},
                           {"FSTRINGS(\"FOO BAR\", \"XXBARXX\")", 3},
                           {"FSTRINGS(\"FOO\", \"XXBARXX\")", 0},
                           {"COMpare(\"A\", \"B\", \"A\")", 1},
                           {"COMpare(\"A\", \"AB\")", 0},
                           {"SLEngth(\"ABCDE\")", 5},
                           {"NUMber(\" 12.5 \")", 12.5f},
                           {"INUMBER(\"(:S1,12.5)\")", 12.5f},
                           {"INUMBER(\"(12.5)\")", 12.5f},
                       });
  EXPECT_EQ(text("SUBstring(\"ABCDE\", 2, 3)"), "BCD");
  // A negative start counts from the end, so -2 begins at D. A length beyond the end is filled
  // with blanks.
  EXPECT_EQ(text("SUBstring(\"ABCDE\", -2, 2)"), "DE");
  EXPECT_EQ(text("SUBstring(\"ABCDE\", 4, 4)"), "DE  ");
  EXPECT_EQ(text("SUBstring(\"ABCDE\", 3, 0)"), "");
  // Start 0 names no character, and -6 lies before the first of five, so both are refused.
  expectErrors(*this, {{"SLEngth(SUBstring(\"ABCDE\", 0, 1))", "UIDARG"},
                       {"SLEngth(SUBstring(\"ABCDE\", -6, 1))", "UIDARG"},
                       {"NUMber(\"\")", "UIDMIS"},
                       {"NUMber(\"1X\")", "UIDINV"}});
  EXPECT_EQ(text("ISECNAME(\"(:S1,12.5)\")"), ":S1");
  EXPECT_EQ(text("ISECNAME(\"(12.5)\")"), "");
  EXPECT_EQ(text("PACk(\"  A   B  \")"), "A B");
  EXPECT_EQ(text("CHR(65)"), "A");
  EXPECT_EQ(text("UPPercase(\"abc\")"), "ABC");
  // Simple case mapping: the sharp s keeps its two bytes instead of becoming SS.
  EXPECT_EQ(text("UPPercase(\"stra\xC3\x9F" "e \xC3\xA9\")"), "STRA\xC3\x9F" "E \xC3\x89");
}

TEST_F(FamilyTest, ControlTexts) {
  // The literal is split because B is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(text("ANGLEREF(2)"), std::string("\x06" "B\x80"));
  EXPECT_EQ(text("ARCREF(1)"), std::string("\x06" "M\x80"));
  EXPECT_EQ(text("DCA(3, 10)"), std::string("\x94\x0B\x12"));
  const std::string white = text("COLORBLOCK(0, 0, 0, 0)");
  // Fatal, because the next line reads the first byte.
  ASSERT_EQ(white.size(), 4u);
  EXPECT_EQ(white[0], '\x95');
  expectErrors(*this, {{"SLEngth(ANGLEREF(9))", "UIDARG"}, {"SLEngth(ARCREF(0))", "UIDARG"},
                       {"SLEngth(DCA(1, 61))", "UIDARG"}, {"SLEngth(DCA(1, -1))", "UIDARG"},
                       {"SLEngth(MTEXT(0))", "UIDROW"}});
}

TEST_F(FamilyTest, CaseWordAndEncodingFunctions) {
  struct Case {
    const char* expression;
    std::string result;
  };
  // Plain replacement goes from left to right without overlap, so ABABA gives XXA. RVSTring
  // ignores case and leaves the "ab" inside "cab" alone. RWORD takes whole words only, and with an
  // empty replacement it removes the separating blank as well. WORD counts from the end for
  // negative numbers and gives "" for 0 or a number past the last word. An unknown STRCONV kind
  // also gives "".
  const Case cases[] = {
      {"RSTring(\"AB\", \"X\", \"ABABA\")", "XXA"},
      {"RVSTring(\"ab\", \"X\", \"Ab cab AB\")", "X cab X"},
      {"RSTring(\"\", \"X\", \"AB\x7F" "C\")", "AB\x7F" "C"},  // an empty search text never loops
      {"RVSTring(\"\", \"X\", \"AB\")", "AB"},
      {"RSTring(\"A\", \"X\", \"\")", ""},
      {"RWORD(\"one\", \"\", \"one two three\")", "two three"},
      {"RWORD(\"two\", \"\", \"one two three\")", "one three"},
      {"RWORD(\"two\", \"2\", \"one two three\")", "one 2 three"},
      {"RWORD(\"tw\", \"2\", \"one two\")", "one two"},
      {"WORD(\"one two three\", -1)", "three"},
      {"WORD(\"one two three\", 2)", "two"},
      {"WORD(\"one two three\", 0)", ""},
      {"WORD(\"one two three\", 4)", ""},
      {"LOWERcase(\"AbC\")", "abc"},
      {"STRCONV(\"A b/c.d\", 2)", "A%20b%2Fc.d"},
      {"STRCONV(\"a<b & 'c'\", 1)", "a&lt;b &amp; &apos;c&apos;"},
      {"MB2UTF8(\"x_y\", 0)", "x_y"},
      {"STRCONV(\"x\", 7)", ""},
      {"NUMTEXT(2.5, 1, 2, 0)", formattedNumber(2.5, 'D', 0, 2)},
      {"NUMTEXT(2.5, 1, 3, 1)", formattedNumber(2.5, '.', 0, 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(text(c.expression), c.result) << c.expression;
  // The second text is a list of patterns: panel3 fits PAN* regardless of case, lid fits neither.
  expectNumbers(*this, {{"TCOMPare(\"panel3\", \"BOX* PAN*\")", 1}, {"TCOMPare(\"lid\", \"BOX* PAN*\")", 0}});
}

// Arguments the compiler does not produce from command text: 8-bit accented
// letters (command text reaches the engine as UTF-8), a word number that is
// not whole or too large, a text too long for a result.
TEST_F(FamilyTest, CaseAndWordsOnTheStacks) {
  // Returns a copy of the top text and leaves the status in place, so the caller can check it
  // after the call.
  const auto run = [&](const char* name, std::string_view t, std::initializer_list<float> ns) {
    g.statusCode.clear();
    clearCommandState(g);
    EXPECT_TRUE(pushText(g, t));
    for (float v : ns) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    return std::string(textAt(g, g.parsed.textCount));
  };
  EXPECT_EQ(run("LOWERcase", "AbC\xA1\xC4\xEB\xF0", {}), "abc\xC8\xC4\xEB\xF1");
  EXPECT_EQ(run("WORD", "one two three", {2.4f}), "two");
  // The word number is rounded: 2.4 gives the second word, and -2.6 becomes -3, the third from the
  // end, which is "one".
  EXPECT_EQ(run("WORD", "one two three", {-2.6f}), "one");
  // A word number that is too large leaves the whole text on the stack with the status, while a
  // text that is too long is replaced by an empty one.
  EXPECT_EQ(run("WORD", "one two", {40000}), "one two");
  EXPECT_EQ(g.statusCode.trimmed(), "UIDVAL");
  EXPECT_EQ(run("WORD", std::string(3000, 'x'), {1}), "");
  EXPECT_EQ(g.statusCode.trimmed(), "UITBUF");
  // 321 - 256 = 65, the code of A.
  EXPECT_EQ(run("CHR", "", {321.7f}), "A");  // truncated, low eight bits
  g.statusCode.clear();
  clearCommandState(g);
}

TEST_F(FamilyTest, KeywordSearch) {
  // The capitals of a keyword are the part that must be typed: "sc" is too short for SCRoll, "scr"
  // is enough. A trailing blank counts as a character and prevents the match. FWORDS passes over
  // words that are not found, even one that is too long, which FWOrd reports as an error below.
  expectNumbers(*this, {
                           {"FWOrd(\"sc\", \"SCRoll SCAle\")", 0},
                           {"FWOrd(\"scr\", \"SCRoll SCAle\")", 1},
                           {"FWOrd(\"SCAL\", \"SCRoll SCAle\")", 2},
                           {"FWOrd(\"SCR \", \"SCRoll\")", 0},
                           {"FWOrd(\"B\", \"ABCDEFGHIJK B\")", 2},
                           {"FWORDS(\"xx scr\", \"SCRoll SCAle\")", 1},
                           {"FWORDS(\"abcdefghijkl scal\", \"SCRoll SCAle\")", 2},
                       });
  EXPECT_EQ(error("FWOrd(\"abcdefghijk\", \"SCRoll\")"), "UIWLNG");
  // One letter is accepted without a keyword and written in capitals. Longer names are completed
  // from the known ones with the # added, and a closing $ is kept; an unknown name gives "".
  EXPECT_EQ(text("INTSYSVAR(\"x\")"), "#X");
  EXPECT_EQ(text("INTSYSVAR(\"#scr\")"), "#SCRoll");
  EXPECT_EQ(text("INTSYSVAR(\"nor$\")"), "#NORmal$");
  EXPECT_EQ(text("INTSYSVAR(\"nothing\")"), "");
}

TEST_F(FamilyTest, WindowEdgeArguments) {
  struct Case {
    const char* word;
    const char* code;
  };
  for (Case c : {Case{"scr", ""}, Case{"SCREEN", "UICCOD"}, Case{"ABCDEFGHIJK", "UITLNG"}}) {
    g.statusCode.clear();
    clearCommandState(g);
    // 2.6 is rounded to edge 3. The edge is set and both arguments are taken off even when the
    // word is refused.
    ASSERT_TRUE(pushNumber(g, 2.6f));
    ASSERT_TRUE(pushText(g, c.word));
    int edge = 0;
    // The function must return true exactly when no status is expected.
    EXPECT_EQ(windowEdgeArguments(g, edge), std::string(c.code).empty()) << c.word;
    EXPECT_EQ(g.statusCode.isBlank() ? "" : g.statusCode.trimmed(), c.code) << c.word;
    EXPECT_EQ(edge, 3);
    EXPECT_EQ(g.parsed.numberCount, 0);
    EXPECT_EQ(g.parsed.textCount, 0);
  }
  g.statusCode.clear();
}

TEST_F(FamilyTest, ViewBoxCorners) {
  clearCommandState(g);
  Point2D out{7, 7};
  // Kind 1 answers with a number on the stack, which is 0 for the left edge whatever point is
  // passed, and leaves out alone.
  ASSERT_TRUE(viewBoxCorner(g, Point2D{3, 4}, 1, builtinCodeOf("WLEFt"), out));
  EXPECT_EQ(g.parsed.numberCount, 1);
  EXPECT_FLOAT_EQ(numberAt(g, 1), 0);
  EXPECT_FLOAT_EQ(out.x, 7);  // no point written
  ASSERT_TRUE(viewBoxCorner(g, Point2D{3, 4}, 1, builtinCodeOf("WRIGht"), out));
  // Position 2, because the 0 of the first call is still on the stack.
  EXPECT_FLOAT_EQ(numberAt(g, 2), static_cast<float>(textScreen().width));
  EngineContext inch{engine::engineServices()};
  inch.unitFactor = 25.4f;
  // The inch workspace becomes current only here. Kind 0 writes the point divided by the unit
  // factor: 25.4 / 25.4 = 1 and 50.8 / 25.4 = 2.
  CurrentContextScope scope(&inch, nullptr);
  ASSERT_TRUE(viewBoxCorner(g, Point2D{25.4f, 50.8f}, 0, builtinCodeOf("WTOP"), out));
  EXPECT_FLOAT_EQ(out.x, 1);
  EXPECT_FLOAT_EQ(out.y, 2);
  // A kind other than 0 and 1, here 2, is refused with UIPNOC.
  EXPECT_FALSE(viewBoxCorner(g, Point2D{1, 1}, 2, builtinCodeOf("WTOP"), out));
  EXPECT_EQ(g.statusCode.trimmed(), "UIPNOC");
  g.statusCode.clear();
  clearCommandState(g);
}

// Counts are taken as whole numbers of arguments: a negative count from a
// corrupt program is refused, never used to index the stack.
TEST_F(FamilyTest, NegativeCountsAreRefused) {
  for (const char* name : {"STEp", "LINESTEP", "SPEEDSTEP", "CASE", "MODIFY", "TABLE", "TABLE2", "COMpare"}) {
    g.statusCode.clear();
    clearCommandState(g);
    ASSERT_TRUE(pushNumber(g, 5));
    // The count is the top number. Taken as it is, -3 would put the start of the arguments above
    // the top of the stack.
    ASSERT_TRUE(pushNumber(g, -3));
    evalBuiltinFunction(g, builtinCodeOf(name));
    EXPECT_EQ(g.statusCode.trimmed(), "UIDVAL") << name;
  }
  g.statusCode.clear();
  clearCommandState(g);
}

}  // namespace builtin_families_test
}  // namespace
}  // namespace engine
