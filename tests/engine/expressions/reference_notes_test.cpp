// The command-line scanners, the reference notes the checker leaves while
// references are recorded, and the description of nodes for the built-in
// function evaluator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expressions/call_description.h"
#include "engine/expressions/expression_scanners.h"
#include "engine/expressions/icode_ops.h"
#include "engine/expressions/reference_notes.h"
#include "tests/engine/expressions/expression_fixture.h"

namespace engine {
namespace {
namespace reference_notes_test {

using namespace expr;
using testing::ExpressionFixture;

void setLine(std::string_view text) {
  engineGlobals().statusCode.clear();
  setCommandLine(text);
}

TEST(ExpressionScanners, BracketsQuotesAndCharacters) {
  int p = -1;
  setLine("A\"[x\"[B]");
  EXPECT_TRUE(findBracketStart(1, 8, p));
  EXPECT_EQ(p, 6);  // the bracket in the quoted text does not count
  setLine("5`8[X]");
  EXPECT_TRUE(findBracketStart(1, 6, p));
  EXPECT_EQ(p, 4);  // a backquote after a digit belongs to the number
  setLine("`[`[");
  EXPECT_TRUE(findBracketStart(1, 4, p));
  EXPECT_EQ(p, 4);
  setLine("'[");
  EXPECT_FALSE(findBracketStart(1, 2, p));
  EXPECT_EQ(p, 0);

  const std::string text = "a\xC3\xA9z";  // a, e-acute (two bytes), z
  EXPECT_EQ(previousCharStart(text, 1, 4), 2);
  EXPECT_EQ(previousCharStart(text, 1, 2), 1);
  EXPECT_EQ(previousCharStart(text, 2, 2), 2);
}

TEST(ExpressionScanners, ArgumentSpansAndOrdinateCalls) {
  int start = 0, end = 0;
  setLine(" ,AB(C D),E");
  ASSERT_TRUE(nextArgumentSpan(1, 11, start, end));
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 9);  // the blank inside the parentheses does not end it
  ASSERT_TRUE(nextArgumentSpan(10, 11, start, end));
  EXPECT_EQ(start, 11);
  EXPECT_EQ(end, 11);
  EXPECT_FALSE(nextArgumentSpan(10, 10, start, end));

  struct Case {
    const char* text;
    int result;
    int position;
  };
  for (const Case& c : {Case{"xord(A)+1", 2, 9}, Case{"YORD(A(1))", 1, 1}, Case{"XORD(A", 1, 1},
                        Case{"XORDER(A)", 0, 1}}) {
    setLine(c.text);
    int position = 1;
    EXPECT_EQ(ordinateCallEnd(position, engineGlobals().lineLength), c.result) << c.text;
    EXPECT_EQ(position, c.position) << c.text;
  }
}

TEST(ExpressionScanners, TrailingDotAndObjectReferences) {
  setLine("12.");
  int start = 1, end = 3;
  int32_t number = 0;
  EXPECT_TRUE(trimTrailingDot(start, end, number));
  EXPECT_EQ(number, 12);
  EXPECT_EQ(end, 2);
  setLine("(X.");
  start = 1, end = 3;
  EXPECT_FALSE(trimTrailingDot(start, end, number));
  EXPECT_EQ(start, 2);
  EXPECT_TRUE(engineGlobals().statusCode.isBlank());

  struct Case {
    const char* text;
    bool found;
    int32_t number;
    int position;
  };
  for (const Case& c : {Case{":O12", true, 12, 4}, Case{"O7:A", true, 7, 2}, Case{"S:", true, 0, 2},
                        Case{":S:X", true, 0, 3}, Case{"O", false, 0, 0}, Case{":X", false, 0, 1}}) {
    int position = 0;
    int32_t n = -1;
    EXPECT_EQ(parseObjectRefText(c.text, position, n), c.found) << c.text;
    if (c.found) {
      EXPECT_EQ(n, c.number) << c.text;
    }
    EXPECT_EQ(position, c.position) << c.text;
  }
}

// A fixture that records at a level and lists the spans noted.
struct RecordingFixture : ExpressionFixture {
  explicit RecordingFixture(int level, bool items = false) {
    ReferenceRecording& r = engineGlobals().references;
    r.level = static_cast<int16_t>(level);
    r.itemReferences = items ? 1 : 0;
    clearReferenceRecording(r);
  }
  ~RecordingFixture() {
    ReferenceRecording& r = engineGlobals().references;
    r.level = 0;
    r.itemReferences = 0;
    clearReferenceRecording(r);
  }
  // "code:start-end" per span, "*" after a marked one.
  static std::string spans() {
    const ReferenceRecording& r = engineGlobals().references;
    std::string out;
    for (int i = 0; i < r.spanCount; ++i) {
      const ReferenceSpan& s = r.spans[static_cast<size_t>(i)];
      out += (out.empty() ? "" : " ") + std::to_string(s.code) + ":" + std::to_string(s.start) + "-" +
             std::to_string(s.end) + (s.flag ? "*" : "");
    }
    return out;
  }
};

TEST(ReferenceNotes, SpansOfFunctionArguments) {
  struct Case {
    const char* text;
    ExpressionKind expected;
    int level;
    const char* spans;
  };
  const Case kCases[] = {
      {"AT(:S,12)", kNumber, 1, "1:3-9"},         // widened by a character on each side
      {"AT((:S,12))", kNumber, 1, "1:4-10"},      // already in parentheses
      {"ANGLE(END(:S,1),STA(:S,2))", kNumber, 1, "119:7-15 265:17-25"},
      {"ANGLE(END(:S,1),COO(1,2))", kNumber, 1, ""},
      {"XORD(END(:S,1))+5", kNumber, 1, "265:6-14 25:17-17*"},
      {"7-YORD(END(:S,1))", kNumber, 1, "119:8-16 26:3-17*"},
      {"XORD(1,2)", kNumber, 1, "265:6-8"},
      {"2*XORD(END(:S,1))", kNumber, 1, ""},
      {"VECADD(END(:S,1),(5,0))", kCoordinate, 1, "25:19-19* 26:21-21* 265:8-16"},
      {"OFFSET((1,2),(:S,3))", kNumber, 1, "265:14-19"},
      {"INTOFFSET((:A,1),(:B,2),5,6)", kCoordinate, 1, "179:25-25 180:27-27"},
      {"LENXORD(1,2,(3,4),5)", kCoordinate, 2, "150:9-9"},
      {"LENXORD(1,2,(3,4),5)", kCoordinate, 3, ""},
      {"AT(:S,12)", kNumber, 0, ""},
  };
  for (const Case& c : kCases) {
    RecordingFixture f(c.level);
    ASSERT_TRUE(f.check(c.text, c.expected)) << c.text << " " << f.status();
    EXPECT_EQ(RecordingFixture::spans(), c.spans) << c.text;
  }
}

TEST(ReferenceNotes, NeverMoreThanTheTableHolds) {
  RecordingFixture f(1);
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(f.check("AT(:S,12)", kNumber));
  EXPECT_EQ(engineGlobals().references.spanCount, kReferenceSpanCapacity);
}

TEST(ReferenceNotes, ObjectsPointsAndHandles) {
  {
    RecordingFixture f(1, true);
    ASSERT_TRUE(f.check("(:O12,3.5)", kItemReference));
    ASSERT_TRUE(f.check("(:O12,3.5)", kItemReference));  // the same start is noted once
    const auto& objects = engineGlobals().references.objectReferences;
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].object, 12);
    EXPECT_EQ(objects[0].itemHundredths, 350);
    EXPECT_EQ(objects[0].start, 2);
    EXPECT_EQ(objects[0].end, 9);
    ASSERT_TRUE(f.check("  (:s:a,4)", kItemReference)) << f.status();  // a new start
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1].object, 0);
    ASSERT_TRUE(f.check("(:A,4)", kItemReference));
    EXPECT_EQ(objects.size(), 2u);  // a plain section names no object
  }
  {
    RecordingFixture f(2);
    for (const char* text : {"1,2", "1,2", "3,4", "5,6"}) ASSERT_TRUE(f.check(text, kCoordinate));
    const ReferenceRecording& r = engineGlobals().references;
    EXPECT_EQ(r.pointSpanCount, 1);  // the same start again is skipped
    EXPECT_EQ(r.pointSpans[0].start, 1);
    EXPECT_EQ(r.pointSpans[0].end, 3);
  }
  {
    RecordingFixture f(0, true);
    ASSERT_TRUE(f.check("HANDLE(\"ab\",2)", kCoordinate));
    ASSERT_TRUE(f.check("HANDLE(\"ab\",3)", kCoordinate));
    const ReferenceRecording& r = engineGlobals().references;
    ASSERT_EQ(r.handleSpanCount, 1);
    EXPECT_EQ(r.handleSpans[0].start, 7);
    EXPECT_EQ(r.handleSpans[0].end, 11);
  }
}

TEST(ReferenceNotes, LevelThreeAcceptsUnreadableNames) {
  {
    RecordingFixture f(2);
    EXPECT_FALSE(f.check("1+A..B", kNumber));
  }
  RecordingFixture f(3);
  EXPECT_TRUE(f.check("1+A..B", kNumber)) << f.status();
}

TEST(ReferenceRecordingLists, PointCountGrowsButTwoAreStored) {
  ReferenceRecording r;
  r.level = 2;
  notePointSpan(r, 1, 3);
  notePointSpan(r, 5, 7);
  notePointSpan(r, 9, 11);
  notePointSpan(r, 5, 7);
  EXPECT_EQ(r.pointSpanCount, 3);
  EXPECT_EQ(r.pointSpans[1].start, 5);
  EXPECT_EQ(r.pointSpans[2].start, 0);
  for (int i = 0; i < 50; ++i) notePointSpan(r, 100 + i, 100 + i);
  EXPECT_EQ(r.pointSpanCount, kPointSpanCapacity);
  for (int i = 0; i < 10; ++i) noteHandleSpan(r, i, i);
  EXPECT_EQ(r.handleSpanCount, kHandleSpanCapacity);
  r.level = 0;
  EXPECT_EQ(appendReferenceSpan(r, 1, 1, 2), nullptr);  // nothing while recording is off
}

struct Described {
  int count = 0;
  int code = 0;
  std::string text;
  std::vector<std::string> arguments;
};

Described describe(ExpressionFixture& f, ExprNode& node) {
  Described d;
  std::vector<ExprNode*> arguments;
  d.count = describeCallNode(f.pool, node, d.code, d.text, arguments);
  for (const ExprNode* a : arguments) d.arguments.push_back(testing::printTree(a));
  return d;
}

TEST(CallDescription, CodesTextsAndArguments) {
  ExpressionFixture f;
  ASSERT_TRUE(f.check("MAX(1,2,3)", kNumber));
  Described d = describe(f, *f.root);
  EXPECT_EQ(d.count, 3);
  EXPECT_EQ(d.code, icode::functionOpcode(176));
  EXPECT_EQ(d.text, "MAX(1,2,3)");
  EXPECT_EQ(d.arguments, (std::vector<std::string>{"1", "2", "3"}));

  ASSERT_TRUE(f.check("STRING(\"a\" \"b\")", kText));
  d = describe(f, *f.root);
  EXPECT_EQ(d.code, kDescribedString);
  EXPECT_EQ(d.arguments, (std::vector<std::string>{"\"a\"", "\"b\""}));

  ASSERT_TRUE(f.check("ANGLE((1,2),(3,4))", kNumber));
  d = describe(f, *f.root);
  EXPECT_EQ(d.count, 2);
  EXPECT_EQ(d.arguments.size(), 2u);

  struct Leaf {
    const char* text;
    ExpressionKind expected;
    int code;
  };
  for (const Leaf& c : {Leaf{"\"x\"", kText, kDescribedTextLiteral}, Leaf{"#CLA$", kText, kDescribedTextLiteral},
                        Leaf{"2.5", kNumber, kDescribedNumber}, Leaf{"7", kNumber, kDescribedNumber},
                        Leaf{"A", kNumber, kDescribedVariable}, Leaf{"A$", kText, kDescribedTextVariable},
                        Leaf{"1,2", kCoordinate, kCoordinate - kText}}) {
    ASSERT_TRUE(f.check(c.text, c.expected)) << c.text << " " << f.status();
    EXPECT_EQ(describe(f, *f.root).code, c.code) << c.text;
  }
}

TEST(CallDescription, FormatBecomesNumberText) {
  struct Case {
    const char* text;
    int kind, width, dot;
  };
  for (const Case& c : {Case{"A:F8", 1, 8, 0}, Case{"A:D12.", 0, 12, 1}, Case{"A:Q3", 2, 3, 0},
                        Case{"A:X5", 3, 5, 0}}) {
    ExpressionFixture f;
    ASSERT_TRUE(f.check(c.text, kText)) << c.text << " " << f.status();
    Described d = describe(f, *f.root);
    EXPECT_EQ(d.count, 4) << c.text;
    EXPECT_EQ(d.code, 349) << c.text;
    EXPECT_EQ(f.root->kind, 205) << c.text;
    ASSERT_EQ(d.arguments.size(), 4u);
    EXPECT_EQ(d.arguments[0], "A");
    EXPECT_EQ(f.root->arguments[1]->number, c.kind) << c.text;
    EXPECT_EQ(f.root->arguments[2]->number, c.width) << c.text;
    EXPECT_EQ(f.root->arguments[3]->number, c.dot) << c.text;
  }
}

}  // namespace reference_notes_test
}  // namespace
}  // namespace engine
