// Tooling and variable functions of the built-in evaluator: the blanking
// tools' edges and frame, the grid-line command text, the standard menus'
// button texts, whether a variable exists, and the channels' end of file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/builtins/frame_points.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace tooling_values_test {

// Checks built-in functions that answer from named sections or variables of the current workspace,
// and one that answers for a channel number. SetUp starts the statement services and builds a
// blanking tool and a nested frame whose sizes the tests expect back. run() clears the engine
// state, pushes the arguments, evaluates the function and copies both stacks into texts_ and
// numbers_, which hold the results of the latest call only.
struct ToolingValues : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  CurrentContextScope scope{&tree.workspace, nullptr};
  void SetUp() override {
    testkit::startStatementServices();
    // :BLKLTOOL:EDGE spans 40 x 10; :BLKFRAME:FRAME:INNER 100 x 60 from (10, 20).
    ItemTreeNode* tool = tree.addSection("BLKLTOOL", 100);
    box(tree.addSection("EDGE", 100, tool), {0, 0}, {40, 10});
    ItemTreeNode* frame = tree.addSection("BLKFRAME", 200);
    ItemTreeNode* outer = tree.addSection("FRAME", 100, frame);
    box(tree.addSection("INNER", 100, outer), {10, 20}, {110, 80});
    reset();
  }
  // A single line from corner a to corner b is enough to give the section its extent: (10,20) to
  // (110,80) makes the inner frame 100 wide and 60 high.
  void box(ItemTreeNode* section, Point2D a, Point2D b) {
    auto* line = newItemOf<LineItem>();
    line->number = 100;
    line->geometry = SegmentGeom{1.0f, -1.0f, a, b, {0, 0}, 0.0f};
    tree.add(line, section);
  }
  void TearDown() override { reset(); }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  std::string run(const char* name, const std::vector<std::string>& texts, const std::vector<float>& numbers) {
    reset();
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    texts_.clear();
    numbers_.clear();
    // The engine's stacks count from 1, the vectors from 0, so the deepest entry of a stack
    // becomes element 0.
    for (int k = 1; k <= g.parsed.textCount; ++k) texts_.emplace_back(textAt(g, k));
    for (int k = 1; k <= g.parsed.numberCount; ++k) numbers_.push_back(numberAt(g, k));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
  std::vector<std::string> texts_;
  std::vector<float> numbers_;
};

TEST_F(ToolingValues, BlankingToolsAndFrame) {
  struct Case {
    const char* name;
    float tool;
    float size;
  };
  // Only tool 1 has a section in the tree. Tools 2 and 3 answer a size of 0 with a blank status
  // instead of an error.
  for (const Case& c : {Case{"BLKBRDSIZX", 1, 40}, Case{"BLKBRDSIZY", 1, 10}, Case{"BLKBRDSIZX", 2, 0},
                        Case{"BLKBRDSIZX", 3, 0}}) {
    EXPECT_EQ(run(c.name, {}, {c.tool}), "") << c.name << c.tool;
    ASSERT_EQ(numbers_.size(), 1u);
    EXPECT_FLOAT_EQ(numbers_[0], c.size) << c.name << c.tool;
  }
  EXPECT_EQ(run("BLKFRMSIZE", {}, {}), "");
  // Two numbers are left, with the width below the height, so the width comes first in the vector.
  ASSERT_EQ(numbers_.size(), 2u);
  EXPECT_FLOAT_EQ(numbers_[0], 100);
  EXPECT_FLOAT_EQ(numbers_[1], 60);
  Point2D p;
  // The inner frame runs from x = 10 to 110 with its bottom at y = 20, so the bottom centre is
  // (60,20) and maps to the origin.
  ASSERT_TRUE(frameRelativePoint(&tree.workspace, {60, 20}, &p));
  EXPECT_FLOAT_EQ(p.x, 0);
  EXPECT_FLOAT_EQ(p.y, 0) << "the inner frame's bottom centre";
  // Without a workspace there is no frame to measure from, which is reported by the return value.
  EXPECT_FALSE(frameRelativePoint(nullptr, {0, 0}, &p));

  EXPECT_EQ(run("BLKGRDLINE", {}, {4}), "");
  EXPECT_EQ(texts_, std::vector<std::string>{"#GRDLINE 4"});
}

TEST_F(ToolingValues, MenuTextsVariablesAndChannels) {
  VariableWorkspace* store = &tree.workspace.variables.store;
  // The groups are defined from the outside in, because each one lies inside the one before it.
  for (const char* group : {"STDV.", "STDV.M1.", "STDV.M1.RAD2."})
    (void)defineVariable(store, engine::engineStatus().statusCode, group);
  (void)setStringVariable(store, engine::engineStatus().statusCode, "STDV.M1.RAD2.B3$", "Yes");
  // The three numbers select menu, button group and button: 1, 2, 3 reads STDV.M1.RAD2.B3$. Button
  // 4 has no variable and gives an empty text without an error.
  EXPECT_EQ(run("RADBUTEXT", {}, {1, 2, 3}), "");
  EXPECT_EQ(texts_, std::vector<std::string>{"Yes"});
  EXPECT_EQ(run("RADBUTEXT", {}, {1, 2, 4}), "");
  EXPECT_EQ(texts_, std::vector<std::string>{""});

  struct Case {
    const char* name;
    const char* code;
    float exists;
  };
  // The name is matched regardless of case. An undefined name answers 0, while 1A is not a valid
  // name and fails; its -1 means that there is no number to compare.
  for (const Case& c : {Case{"stdv.m1.rad2.b3$", "", 1}, Case{"STDV.M9.X", "", 0}, Case{"1A", "UIVNAM", -1}}) {
    EXPECT_EQ(run("VAREXISTs", {c.name}, {}), c.code) << c.name;
    if (c.exists >= 0) {
      ASSERT_EQ(numbers_.size(), 1u) << c.name;
      EXPECT_FLOAT_EQ(numbers_[0], c.exists) << c.name;
    }
    // The name is taken off the text stack in every case, also when it is refused.
    EXPECT_TRUE(texts_.empty()) << c.name;
  }

  // Channel number 9 is refused, whereas 3 is accepted and answers 0.
  EXPECT_EQ(run("EOF", {}, {9}), "UIDVAL");
  EXPECT_EQ(run("EOF", {}, {3}), "");
  EXPECT_EQ(numbers_, std::vector<float>{0});
}

}  // namespace tooling_values_test
}  // namespace
}  // namespace engine
