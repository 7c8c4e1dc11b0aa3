// Recording the references of a stored command line: the spans a recording
// compile leaves, their listing, and the compiler's pages left as they were.
#include "engine/compiler/reference_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/expressions/icode_writer.h"
#include "engine/expressions/reference_recording.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {
namespace reference_recorder_test {

struct RecorderFixture : ::testing::Test {
  IcodeCompiler& c = icodeCompiler();
  ReferenceRecording& r = referenceRecording();
  void SetUp() override {
    resetIcodeCompiler(c);
    clearReferenceRecording(r);
    engineGlobals().statusCode.clear();
  }
  void TearDown() override {
    clearReferenceRecording(r);
    r.level = 0;
    r.itemReferences = 0;
    resetIcodeCompiler(c);
    engineGlobals().statusCode.clear();
  }
  std::vector<std::string> listed() {
    std::vector<int16_t> starts, lengths;
    const int n = listReferenceSpans(starts, lengths);
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(std::to_string(starts[i]) + "+" + std::to_string(lengths[i]));
    return out;
  }
};

TEST_F(RecorderFixture, ListsItemThenPointSpansSortedStably) {
  r.itemSpans[0] = {10, 12};
  r.itemSpans[1] = {5, 6};
  r.itemSpanCount = 2;
  r.pointSpans[0] = {5, 9};
  r.pointSpanCount = 1;
  // start = recorded start - 2, length = end - that start; the two starting
  // at 3 keep their order (item span first).
  EXPECT_EQ(listed(), (std::vector<std::string>{"3+3", "3+6", "8+4"}));
}

TEST_F(RecorderFixture, RecordsPointsAndItemsWithoutTouchingThePages) {
  c.writer.pages.resize(1);
  c.writer.pages[0][0] = 0x5A;
  c.writer.pages[0][1] = 0xA5;
  c.writer.position = 2;
  c.writer.lastField = 1;
  const IcodePage before = c.writer.pages[0];

  recordCommandReferences(c, "FROM 1,2 TO 3,4");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank()) << engineGlobals().statusCode.str();
  EXPECT_EQ(r.level, 0);  // recording is off again
  EXPECT_EQ(r.itemReferences, 0);
  EXPECT_EQ(c.writer.page, 1);
  EXPECT_EQ(c.writer.position, 2);
  EXPECT_EQ(c.writer.lastField, 1);
  ASSERT_EQ(c.writer.pages.size(), 1u);
  EXPECT_EQ(c.writer.pages[0], before);
  // "1,2" stands at columns 6-8 and "3,4" at 13-15.
  EXPECT_EQ(listed(), (std::vector<std::string>{"4+4", "11+4"}));
}

TEST_F(RecorderFixture, ItemReferencesAreRecordedToo) {
  recordCommandReferences(c, "COPY 3 BY 10,0");
  EXPECT_TRUE(engineGlobals().statusCode.isBlank()) << engineGlobals().statusCode.str();
  // The item "3" at column 6, the BY point "10,0" at columns 11-14.
  EXPECT_EQ(r.itemSpanCount, 1);
  EXPECT_EQ(listed(), (std::vector<std::string>{"4+2", "9+5"}));
}

TEST_F(RecorderFixture, ErrorsStayInTheStatusAndThePagesComeBack) {
  c.writer.pages.resize(1);
  c.writer.position = 7;
  recordCommandReferences(c, "FROM 1,2 TO (");
  EXPECT_FALSE(engineGlobals().statusCode.isBlank());
  EXPECT_EQ(c.writer.position, 7);
  EXPECT_EQ(r.level, 0);
}

}  // namespace reference_recorder_test
}  // namespace
}  // namespace engine
