// The built-in evaluator on the evaluation stacks: the operators, the codes
// that do nothing, the functions whose families are not built, and the shared
// stack operations.
#include "engine/builtins/builtin_evaluator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/session/number_format.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace builtin_evaluator_test {

// Drives the evaluator directly on the shared stacks: push operands, run one code, look at the
// top. The constructor and the destructor both reset, since the globals outlive each test and a
// status or operand left over would change the next result.
struct BuiltinTest : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  BuiltinTest() { reset(); }
  ~BuiltinTest() override { reset(); }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // Pushes from left to right, so the last value is the top operand.
  void numbers(std::initializer_list<float> xs) {
    for (float x : xs) ASSERT_TRUE(pushNumber(g, x));
  }
  void texts(std::initializer_list<std::string_view> ts) {
    for (auto t : ts) ASSERT_TRUE(pushText(g, t));
  }
  std::string status() const { return g.statusCode.isBlank() ? "" : g.statusCode.trimmed(); }
  // Stack positions start at 1, so the count is also the position of the top. Use it only while a
  // number is there.
  float topNumber() const { return numberAt(g, g.parsed.numberCount); }
  std::string topText() const { return std::string(textAt(g, g.parsed.textCount)); }
};

// The 7 lies below the operands. A count of 2 afterwards shows that the operator took two numbers,
// gave one back and left the rest alone.
TEST_F(BuiltinTest, OperatorsComputeInPlace) {
  struct Case {
    int code;
    float a, b, result;
  };
  // Comparisons allow a small difference: 1 and 1.00005 count as equal, so LT and GT give 0 for
  // them while LE and GE give 1. 1.001 is already different. AND gives the left operand when both
  // are set (2, 3 gives 2), while OR gives 1.
  const Case cases[] = {
      {kOpAdd, 2, 3, 5},      {kOpSub, 2, 3, -1},      {kOpMul, 2, 3, 6},        {kOpDiv, 3, 2, 1.5f},
      {kOpOr, 0, 0, 0},       {kOpOr, 0, 5, 1},        {kOpAnd, 2, 3, 2},        {kOpAnd, 2, 0, 0},
      {kOpEq, 1, 1.00005f, 1}, {kOpEq, 1, 1.001f, 0},  {kOpNe, 1, 1.00005f, 0},  {kOpLt, 1, 1.00005f, 0},
      {kOpLt, 1, 2, 1},       {kOpLe, 1.00005f, 1, 1}, {kOpGt, 1.00005f, 1, 0},  {kOpGt, 2, 1, 1},
      {kOpGe, 0.99995f, 1, 1}, {kOpGe, 0.5f, 1, 0},
  };
  for (const Case& c : cases) {
    reset();
    numbers({7, c.a, c.b});
    evalBuiltinFunction(g, c.code);
    EXPECT_EQ(status(), "") << c.code;
    EXPECT_EQ(g.parsed.numberCount, 2) << c.code;
    EXPECT_FLOAT_EQ(topNumber(), c.result) << c.code << " " << c.a << " " << c.b;
  }
}

// The operators work on the same slot one after another: 4 becomes -4, NOT gives 0, NOT again
// gives 1, and the unary plus keeps it.
TEST_F(BuiltinTest, UnaryOperators) {
  numbers({4});
  evalBuiltinFunction(g, kOpUsub);
  EXPECT_FLOAT_EQ(topNumber(), -4);
  evalBuiltinFunction(g, kOpNot);
  EXPECT_FLOAT_EQ(topNumber(), 0);
  evalBuiltinFunction(g, kOpNot);
  EXPECT_FLOAT_EQ(topNumber(), 1);
  evalBuiltinFunction(g, kOpUadd);
  EXPECT_FLOAT_EQ(topNumber(), 1);
  EXPECT_EQ(g.parsed.numberCount, 1);
}

// The guard also refuses 1e11 / 1, where the divisor is fine but the quotient is too large. In
// each case the divisor is removed and the dividend stays as the result.
TEST_F(BuiltinTest, DivisionGuardLeavesTheDividend) {
  for (auto [a, b] : {std::pair{1.0f, 0.0f}, {0.0f, 0.0f}, {1e11f, 1.0f}}) {
    reset();
    numbers({a, b});
    evalBuiltinFunction(g, kOpDiv);
    EXPECT_EQ(status(), "UIDIVZ");
    EXPECT_EQ(g.parsed.numberCount, 1);
    EXPECT_FLOAT_EQ(topNumber(), a);
  }
}

TEST_F(BuiltinTest, TextJoiningAndDigits) {
  texts({"AB", "CD"});
  evalBuiltinFunction(g, kOpTconcat);
  EXPECT_EQ(g.parsed.textCount, 1);
  EXPECT_EQ(topText(), "ABCD");
  // 12.004 is close enough to a whole number and is joined as 12.
  numbers({12.004f});
  evalBuiltinFunction(g, kOpConcatint);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(topText(), "ABCD12");
  EXPECT_EQ(g.parsed.numberCount, 0);

  struct Case {
    float n;
    const char* code;
  };
  // Negative numbers and 100000 are out of range. 150.05 still passes as whole, while 150.2 and
  // 1.5 do not.
  for (Case c : {Case{-1, "UIDVAL"}, Case{100000, "UIDVAL"}, Case{1.5f, "UIDINT"}, Case{150.05f, ""},
                 Case{150.2f, "UIDINT"}, Case{0, ""}}) {
    reset();
    texts({"X"});
    numbers({c.n});
    evalBuiltinFunction(g, kOpConcatint);
    EXPECT_EQ(status(), c.code) << c.n;
  }
  reset();
  texts({"N"});
  numbers({0});
  evalBuiltinFunction(g, kOpConcatint);
  // Zero is written as a digit, not dropped.
  EXPECT_EQ(topText(), "N0");
}

TEST_F(BuiltinTest, FormattingOperators) {
  // The format is packed into one number and travels on the number stack above the value, so the
  // operator takes two numbers and gives a text.
  numbers({2.5f, static_cast<float>(packNumberFormat('D', 6, 2))});
  evalBuiltinFunction(g, kOpTextval);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.parsed.numberCount, 0);
  // The expectation comes from formattedNumber itself, so this checks how the operator unpacks and
  // passes the format, not the digits.
  EXPECT_EQ(topText(), formattedNumber(2.5, 'D', 6, 2));

  reset();
  texts({"AB"});
  numbers({static_cast<float>(packNumberFormat('D', 5, 0))});
  evalBuiltinFunction(g, kOpTextwid);
  // A width of 5 puts three blanks before the two letters.
  EXPECT_EQ(topText(), "   AB");
  numbers({static_cast<float>(packNumberFormat('D', 2, 0))});
  evalBuiltinFunction(g, kOpTextwid);
  EXPECT_EQ(topText(), "  ");  // cut to its first two characters
}

// XORD is a known name without an installed function here. The status reports it and the argument
// stays on the stack.
TEST_F(BuiltinTest, FunctionsWithoutTheirFamilyAnswerUicsysAndLeaveTheStacks) {
  numbers({0.5f});
  evalBuiltinFunction(g, builtinCodeOf("XORD"));
  EXPECT_EQ(status(), "UICSYS");
  EXPECT_EQ(g.parsed.numberCount, 1);
  EXPECT_FLOAT_EQ(topNumber(), 0.5f);
}

// TEXTIREF splits a reference text into its path (text stack) and its number
// (number stack); a malformed one leaves both stacks as they were.
TEST_F(BuiltinTest, ReferenceTextsSplitIntoPathAndNumber) {
  // The number follows the last comma, so ((A,B,7)) gives the path A,B after both pairs of
  // parentheses are removed. Without a comma the path is empty, as in (5).
  struct Case {
    const char* text;
    const char* status;
    const char* path;
    float number;
  } cases[] = {
      {"(:L1,100)", "", ":L1", 100},  {"((A,B,7))", "", "A,B", 7}, {"(5)", "", "", 5},
      {"X,2.5", "", "X", 2.5f},       {"()", "UIDMIS", "", 0},    {"(A))", "UIDOPN", "", 0},
      {"(A,1", "UIDCLO", "", 0},      {"(A,x)", "UIDINV", "", 0},
  };
  for (const Case& c : cases) {
    reset();
    // The 9 and the text "below" lie under the reference, to show that only the top text is
    // touched.
    numbers({9});
    texts({"below", c.text});
    evalBuiltinFunction(g, kOpTextiref);
    EXPECT_EQ(status(), c.status) << c.text;
    EXPECT_EQ(g.parsed.textCount, 2) << c.text;
    // An expected status that is not empty marks a malformed text: the text must still be whole
    // and no number added.
    if (*c.status != 0) {
      EXPECT_EQ(topText(), c.text);
      EXPECT_EQ(g.parsed.numberCount, 1) << c.text;
      continue;
    }
    EXPECT_EQ(topText(), c.path) << c.text;
    EXPECT_EQ(textAt(g, 1), "below");
    // The path has replaced the text, so the text count stays 2, while the number is pushed above
    // the 9.
    EXPECT_EQ(g.parsed.numberCount, 2) << c.text;
    EXPECT_FLOAT_EQ(topNumber(), c.number) << c.text;
  }
}

TEST_F(BuiltinTest, CodesWithoutBehaviourDoNothing) {
  numbers({1, 2});
  texts({"T"});
  for (const char* name : {"COSTC", "COSTC1000", "TEXT2Coord", "TEXTCoord", "COOrd", "STRing"}) {
    const int code = builtinCodeOf(name);
    ASSERT_GE(code, 0) << name;
    evalBuiltinFunction(g, code);
  }
  for (int code : {316, 317, 318}) evalBuiltinFunction(g, code);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(g.parsed.numberCount, 2);
  EXPECT_EQ(g.parsed.textCount, 1);
  // Code 340 is not a known code, which is reported as CICODE, unlike the codes above that are
  // accepted without effect.
  evalBuiltinFunction(g, 340);
  EXPECT_EQ(status(), "CICODE");
}

TEST_F(BuiltinTest, InstalledMembersRunForTheirCode) {
  const int code = builtinCodeOf("ABSolute");
  testkit::setBuiltinFunction(code, [](EngineGlobals& e, int) {
    // An installed function changes its argument in place; the stack array is indexed from 1, so
    // the count gives the top.
    float& x = e.parsed.numbers[static_cast<size_t>(e.parsed.numberCount)];
    x = x < 0 ? -x : x;
  });
  numbers({-3});
  evalBuiltinFunction(g, code);
  // The function table outlives the test, so the entry is removed again before the result is
  // checked.
  testkit::setBuiltinFunction(code, nullptr);
  EXPECT_FLOAT_EQ(topNumber(), 3);
}

// The item number is the value times 100: 1.05 gives 105. 1.053 has a third decimal and is
// refused. 300.0 gives 30000, the largest accepted here, and 300.01 is refused. Zero passes only
// when the caller allows it.
TEST_F(BuiltinTest, ItemReferenceNumbers) {
  struct Case {
    float value;
    bool allowZero;
    int number;  // -1: refused
  };
  for (Case c : {Case{1.05f, false, 105}, Case{1.053f, false, -1}, Case{0, false, -1}, Case{300.01f, false, -1},
                 Case{0, true, 0}, Case{300.0f, false, 30000}}) {
    reset();
    int16_t n = -1;
    const bool ok = itemNumberOfReference(g, c.value, c.allowZero, n);
    EXPECT_EQ(ok, c.number >= 0) << c.value;
    if (ok) EXPECT_EQ(n, c.number) << c.value;
    else EXPECT_EQ(status(), "UILINV") << c.value;
  }
}

TEST_F(BuiltinTest, StackOperations) {
  numbers({5, 1, 2});
  BoundingBox box;
  // Three numbers are too few for a box. The refused call leaves them in place, so one more push
  // completes the four.
  EXPECT_FALSE(popBox(g, box));
  numbers({0});
  ASSERT_TRUE(popBox(g, box));
  EXPECT_EQ(g.parsed.numberCount, 0);
  EXPECT_FLOAT_EQ(box.xmin, 5);  // kept in the order given
  EXPECT_FLOAT_EQ(box.ymin, 1);
  EXPECT_FLOAT_EQ(box.xmax, 2);
  EXPECT_FLOAT_EQ(box.ymax, 0);

  ASSERT_TRUE(pushBuiltinText(g, "x", 0));
  EXPECT_EQ(g.parsed.textCount, 1);
  EXPECT_EQ(topText(), "");
  ASSERT_TRUE(pushBuiltinText(g, "abc", 3));
  // The upper case copy does not change the stack, as the pop below still gives "abc".
  EXPECT_EQ(copyTopTextUpper(g), "ABC");
  std::string out;
  ASSERT_TRUE(popTextC(g, false, out));
  EXPECT_EQ(out, "abc");
  EXPECT_EQ(g.parsed.textCount, 1);

  reset();
  ASSERT_TRUE(pushText(g, std::string(4095, 'a')));
  EXPECT_EQ(copyTopText(g).size(), 4095u);
  EXPECT_EQ(status(), "");
  // Moving the end bound makes the top text 4096 long, one more than the longest that can be
  // copied.
  g.parsed.textBounds[2] = 4096;  // a text of the pool's full length
  EXPECT_EQ(copyTopText(g), "");
  EXPECT_EQ(status(), "UITBUF");
}

TEST_F(BuiltinTest, SavedStacksComeBackExactly) {
  numbers({1, 2});
  texts({"one", "two"});
  // The name slot count is saved together with the stacks, so it is given a value that can be
  // recognised.
  g.interpreter.names.nameSlotCount = 1;
  SavedEvaluationStacks saved;
  saveEvaluationStacks(g, saved);
  // The stacks are emptied and filled with other contents and other counts, so the restore has to
  // replace both and not just add to them.
  clearCommandState(g);
  g.interpreter.names.nameSlotCount = 0;
  texts({"other"});
  numbers({9, 9, 9});
  restoreEvaluationStacks(g, saved);
  EXPECT_EQ(g.parsed.numberCount, 2);
  EXPECT_FLOAT_EQ(topNumber(), 2);
  EXPECT_EQ(g.parsed.textCount, 2);
  EXPECT_EQ(topText(), "two");
  EXPECT_EQ(std::string(textAt(g, 1)), "one");
  EXPECT_EQ(g.interpreter.names.nameSlotCount, 1);
  // Set back by hand, since this count lives in the shared globals.
  g.interpreter.names.nameSlotCount = 0;
}

}  // namespace builtin_evaluator_test
}  // namespace
}  // namespace engine
