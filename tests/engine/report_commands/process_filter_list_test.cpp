// The stage list that PIPe, PROcess and STRetch build, and LENgth with it.
#include "engine/command_params/process_filter_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/parser/keywords.h"
#include "report_fixture.h"

namespace engine {
namespace {
namespace process_filter_list_test {

// Each test fills the global command state the way a parsed command would, by pushing values and
// then recording the option that owns them, and has the stage list built from it. The list is read
// from its head, which is the stage that works last, to the terminal node at the input end. State
// and status are global, so they are cleared before and after each test, and the nodes are given
// back to the free list.
class ProcessFilterList : public ::testing::Test {
 protected:
  void SetUp() override {
    clearCommandState(g);
    g.statusCode.clear();
  }
  void TearDown() override {
    releaseToFreeList(&list);
    clearCommandState(g);
    g.statusCode.clear();
  }
  // The texts must be pushed before the option is recorded, as recording ties the waiting values
  // to it. A failed push leaves only this helper, without recording the option.
  void words(const char* option, std::vector<std::string> texts) {
    for (const std::string& t : texts) ASSERT_TRUE(pushText(g, t));
    recordOptionParameter(g, optionKeywordNumber(option));
  }
  void numbers(const char* option, std::vector<float> values) {
    for (float v : values) ASSERT_TRUE(pushNumber(g, v));
    recordOptionParameter(g, optionKeywordNumber(option));
  }
  std::vector<int> kinds() const {
    std::vector<int> out;
    for (const ScanFilterNode* n = list; n != nullptr; n = n->next) out.push_back(n->kind);
    return out;
  }
  // A status that starts with a blank means success and is returned as an empty string.
  std::string status() const {
    std::string code(g.statusCode.text.data(), 6);
    return code[0] == ' ' ? std::string() : code;
  }
  EngineGlobals& g = engineGlobals();
  ScanFilterNode* list = nullptr;
};

TEST_F(ProcessFilterList, WordsApplyInTheOrderWrittenTheFirstNearestTheInput) {
  ASSERT_TRUE(buildProcessFilterList(g, &list));
  EXPECT_EQ(list, nullptr) << "no options, no list";
  // INSIDE is kind 7 and FILl kind 1; the lower-case spelling is accepted as well.
  words("PIPe", {"INSIDE", "fil"});
  ASSERT_TRUE(buildProcessFilterList(g, &list));
  // FILl works last (first in the list), INSIDE on the raw items.
  EXPECT_EQ(kinds(), (std::vector<int>{1, 7, kStageTerminal}));
  EXPECT_TRUE(hasProcessStages(list));
}

// A word must cover at least the capitals of a keyword and may not run past its end: TOO gives
// kind 5, TOOLS gives 0, the value for no match.
TEST_F(ProcessFilterList, StageWordsByTheAbbreviationRule) {
  const struct {
    const char* word;
    int kind;
  } cases[] = {
      {"M", kStageMasks}, {"MO", kStageMaskOutlines}, {"BP", kStageExplode}, {"BRI", kStageBridges},
      {"PBRIDGES", kStagePatternBridges}, {"TOO", 5}, {"RESEQ", 15}, {"ADDLOOP", 11},
      {"FI", 0},     // shorter than the capitals of FILl
      {"TOOLS", 0},  // longer than the keyword
      {"CUT", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(stageKindOfWord(c.word), c.kind) << c.word;
}

TEST_F(ProcessFilterList, RefusalsLeaveNoList) {
  const int before = scanFilterFreeCount();
  words("PIPe", {"INSIDE", "NOSUCH"});
  EXPECT_FALSE(buildProcessFilterList(g, &list));
  EXPECT_EQ(status(), "UIDINV");
  EXPECT_EQ(list, nullptr);
  // The count may end higher than it began, because nodes newly made for the refused list join the
  // free list too.
  EXPECT_GE(scanFilterFreeCount(), before) << "the nodes made went back to the free list";
  // Without this the refused words would still be in the command state for the second attempt.
  clearCommandState(g);
  g.statusCode.clear();
  words("PIPe", {"FILl"});
  words("PROcess", {"FILl"});
  EXPECT_FALSE(buildProcessFilterList(g, &list));
  EXPECT_EQ(status(), "UIKDUP");
}

TEST_F(ProcessFilterList, StretchFactorsAndQuarterTurns) {
  numbers("STRetch", {2, 1});
  numbers("ROTate", {90});
  ASSERT_TRUE(buildProcessFilterList(g, &list));
  ASSERT_EQ(kinds(), (std::vector<int>{kStageStretch, kStageTerminal}));
  // For a stretch node this field holds the x factor. The quarter turn exchanges the factors, so 2
  // and 1 arrive as 1 and 2.
  EXPECT_FLOAT_EQ(list->distance, 1.0f);
  EXPECT_FLOAT_EQ(list->stretchY, 2.0f);
  EXPECT_FLOAT_EQ(list->arcTolerance, 0.0254f);
  // A stage added later goes behind the leading stretch node.
  prependScanFilter(kStageOffset, &list);
  EXPECT_EQ(kinds(), (std::vector<int>{kStageStretch, kStageOffset, kStageTerminal}));
  releaseToFreeList(&list);
  const struct {
    float x, y, angle;
    const char* status;
  } cases[] = {{2, 1, 180, ""}, {2, 1, -90, ""}, {2, 1, 45, "UIDINV"}, {0.001f, 1, 0, "UIDINV"}};
  // Half turns and negative quarter turns pass, 45 degrees does not, and a factor of 0.001 is
  // refused even without rotation.
  for (const auto& c : cases) {
    clearCommandState(g);
    g.statusCode.clear();
    numbers("STRetch", {c.x, c.y});
    numbers("ROTate", {c.angle});
    EXPECT_EQ(buildProcessFilterList(g, &list), std::string(c.status).empty()) << c.angle;
    EXPECT_EQ(status(), c.status) << c.angle;
    releaseToFreeList(&list);
  }
}

TEST_F(ProcessFilterList, PlotWithoutPositionalValuesApproximatesArcsCoarsely) {
  const struct {
    const char* verb;
    bool positional;
    float tolerance;
  } cases[] = {{"PLOT", false, 0.2f}, {"PLOT", true, 0.0254f}, {"COPY", false, 0.0254f}};
  for (const auto& c : cases) {
    clearCommandState(g);
    g.commandCode = lookupCommandVerb(c.verb);
    // A leading argument is enough to bring PLOT back to the fine tolerance of 0.0254. It is
    // recorded before the stretch numbers are pushed, so each option keeps its own values.
    if (c.positional) {
      ASSERT_TRUE(pushText(g, "PRTMAN"));
      recordOptionParameter(g, kLeadingArgument);
    }
    numbers("STRetch", {2, 1});
    ASSERT_TRUE(buildProcessFilterList(g, &list));
    EXPECT_FLOAT_EQ(list->arcTolerance, c.tolerance) << c.verb << " " << c.positional;
    releaseToFreeList(&list);
  }
  g.commandCode = kNoCommand;
}

}  // namespace process_filter_list_test
}  // namespace
}  // namespace engine
