// Reference recording while lines compile, the keypad's range line and the
// item numbers of recorded item lists.
#include "engine/base/engine_status.h"
#include "engine/expressions/reference_recording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/compiler/command_compiler.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/expressions/expression_entries.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {
namespace reference_recording_test {

using Bytes = std::vector<uint8_t>;

struct RecordingFixture : ::testing::Test {
  IcodeCompiler& c = icodeCompiler();
  ReferenceRecording& r = referenceRecording();
  Bytes out;
  void SetUp() override {
    resetIcodeCompiler(c);
    clearReferenceRecording(r);
    r.level = 1;
    r.itemReferences = true;
    engineGlobals().statusCode.clear();
  }
  void TearDown() override {
    clearReferenceRecording(r);
    r.level = 0;
    r.itemReferences = false;
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
  }
  std::string compile(std::string_view line) {
    engineGlobals().statusCode.clear();
    (void)compileCommandText(c, line, out, kCommandLineKind);
    const auto& s = engineGlobals().statusCode;
    return s.isBlank() ? std::string() : s.trimmed();
  }
  // Spans as "code:start-end/part".
  std::vector<std::string> spans() const {
    std::vector<std::string> out;
    for (int i = 0; i < r.spanCount; ++i) {
      const ReferenceSpan& s = r.spans[static_cast<size_t>(i)];
      out.push_back(std::to_string(s.code) + ":" + std::to_string(s.start) + "-" + std::to_string(s.end) + "/" +
                    std::to_string(s.part));
    }
    return out;
  }
};

TEST_F(RecordingFixture, PositionValuesAreNotedWithTheirOptions) {
  ASSERT_EQ(compile("FROM 1,2 TO Y 5"), "");
  // FROm 119 at columns 6-8; TO of the implied drawing became TOY (the Y part).
  EXPECT_EQ(spans(), (std::vector<std::string>{"119:6-8/1", "273:13-15/2"}));
  EXPECT_EQ(r.spans[0].direction, 1);  // a point
  EXPECT_EQ(r.optionFlags[kRecordedTo], 1);
  clearReferenceRecording(r);
  r.level = 0;
  ASSERT_EQ(compile("FROM 1,2 TO 3,4"), "");
  EXPECT_EQ(r.spanCount, 0);
}

// Tool arguments: each name=value with a name of at most six characters; at
// level 1 only the names that are parameters of the current workspace's
// menus (a variable of an ordinary menu, a restriction of a radio menu).
TEST_F(RecordingFixture, ToolArgumentsAreNotedByName) {
  WorkspacePtr ws = makeWorkspace(engine::engineServices());
  VariableWorkspace* vars = &ws->variables.store;
  auto set = [&](const std::string& name, const std::string& value) {
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(vars, engine::engineStatus().statusCode, name);
    if (name.back() == '$')
      setStringVariable(vars, engine::engineStatus().statusCode, name, value);
    else
      setNumberVariable(vars, engine::engineStatus().statusCode, name, std::stof(value));
  };
  set("STDV.NMEN", "2");
  set("STDV.M1.NVAR", "1");
  set("STDV.M1.V1.VAR$", "len");
  set("STDV.M2.EXE$", "SIZES");
  set("STDV.M2.NRST", "1");
  set("STDV.M2.RAD1.CURR$", "WIDTH");
  setCurrentWorkspace(ws.get());
  const std::string line = "ZUVAZEDI tool WITH LEN=5 WIDTH=3 H=4 P.WIDTH=2";
  ASSERT_EQ(compile(line), "");
  EXPECT_EQ(spans(), (std::vector<std::string>{"292:20-24/1", "292:26-32/1"}));
  EXPECT_EQ(r.spans[0].direction, kNoSpanDirection);
  clearReferenceRecording(r);
  r.level = 2;
  ASSERT_EQ(compile(line), "");
  EXPECT_EQ(spans(), (std::vector<std::string>{"292:20-24/1", "292:26-32/1", "292:34-36/1"}));
  clearReferenceRecording(r);
  r.level = 1;
  setCurrentWorkspace(nullptr);
  ASSERT_EQ(compile(line), "");
  EXPECT_EQ(r.spanCount, 0);
}

TEST_F(RecordingFixture, ValuesSplitIntoPartsAndTheTableStaysBounded) {
  setCommandLine("1,2 (3) 4,5");
  noteOptionValueSpan(179, 1, 11);  // OFFset: at most four parts
  EXPECT_EQ(spans(), (std::vector<std::string>{"179:1-1/1", "179:3-3/2", "179:5-7/3", "179:9-9/4"}));
  EXPECT_EQ(r.spans[2].flag, 1);
  clearReferenceRecording(r);
  setCommandLine("LENXORD(A,(B+1))");
  noteOptionValueSpan(265, 1, 16);
  EXPECT_EQ(spans(), (std::vector<std::string>{"265:9-9/1", "265:11-15/2"}));
  clearReferenceRecording(r);
  setCommandLine("VECADD(1,2)");
  noteOptionValueSpan(265, 1, 11);
  EXPECT_EQ(r.spanCount, 0);
  setCommandLine("1,2");
  for (int i = 0; i < 150; ++i) noteOptionValueSpan(265, 1, 3);
  EXPECT_EQ(r.spanCount, kReferenceSpanCapacity);
}

TEST_F(RecordingFixture, ObjectReferencesAndItemNumbers) {
  setCommandLine(":O12,5");
  noteOptionObjectReference(140, 1, 6);
  EXPECT_TRUE(r.objectNoted);
  EXPECT_EQ(r.objectNumber, 12);
  EXPECT_EQ(r.objectStart, 2);
  EXPECT_EQ(r.objectEnd, 6);
  clearReferenceRecording(r);
  setCommandLine("A,5");
  noteOptionObjectReference(140, 1, 3);
  EXPECT_FALSE(r.objectNoted);
  // Item numbers of an item list, in hundredths.
  ASSERT_EQ(compile("COPY 5 7.5"), "");
  EXPECT_EQ(r.itemNumbers, (std::vector<int32_t>{500, 750}));
  EXPECT_EQ(r.optionFlags, (std::array<int32_t, kRecordingOptionFlags>{}));
  ASSERT_EQ(compile("PASTE 3"), "");
  EXPECT_EQ(r.optionFlags[kRecordedItem], 1);
}

TEST_F(RecordingFixture, KeypadRangeLine) {
  struct Case {
    const char* line;
    Bytes expected;
  } cases[] = {
      {"1..5", {10, 132, 5}},
      {"..5", {9, 132, 5}},  // an empty low end is 0
      {"2..", {11, 12}},     // an empty high end is open
      {"1=1", {10, 10, 20}}, // no range: a logical expression
      // An end written NAME:k is element k of the array NAME; "#DCAn.m" the
      // display-attribute reference.
      {"A:3..9", {169, 1, 'A', 132, 3, 35, 56, 132, 9}},
      {"#DCA5.3..#dca0.0", {169, 3, 148, 13, 11, 169, 3, 148, 9, 9}},
  };
  for (const Case& k : cases) {
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
    setCommandLine(k.line);
    markSeparators(c, 1, engineGlobals().lineLength);
    ASSERT_TRUE(compileRangeText(c)) << k.line;
    EXPECT_EQ(icodeBytesSince(c, icode::kPageBytes), k.expected) << k.line;
  }
  struct Error {
    const char* line;
    const char* status;
  } errors[] = {{"A:X..9", "UITNUM"}, {"A:..9", "UITNUM"}, {"#DCA5..9", "UIDINV"}, {"#DCA200.1..9", "UIDVAL"}};
  for (const Error& k : errors) {
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
    setCommandLine(k.line);
    markSeparators(c, 1, engineGlobals().lineLength);
    EXPECT_FALSE(compileRangeText(c)) << k.line;
    EXPECT_EQ(engineGlobals().statusCode.trimmed(), k.status) << k.line;
  }
}

}  // namespace reference_recording_test
}  // namespace
}  // namespace engine
