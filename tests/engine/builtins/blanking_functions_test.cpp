// Blanking tool functions: the part counters of the tool sections and the
// rows of equal bars of the blanking grid.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/builtins/blanking_tables.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/sections/section_names.h"
#include "engine/session/menu_entries.h"
#include "engine/session/text_screen.h"
#include "engine/variables/variable_access.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace blanking_functions_test {

constexpr float kPi = 3.14159265358979f;

// Builds a section tree by hand and calls the builtin functions by name through the parameter
// stacks. The helpers section, straight, arc and bar fill the tree, run makes a call and keeps its
// results in texts_ and numbers_, and number is the short form for calls that give one number.
struct BlankingFunctions : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  // Declared after tree because it takes the address of its workspace; members are destroyed in
  // reverse order, so the scope ends before the workspace goes.
  CurrentContextScope scope{&tree.workspace, nullptr};
  // Sections and lines draw their numbers from this one counter in steps of 100, so no two made by
  // these helpers share a number.
  int16_t next = 100;

  void SetUp() override {
    testkit::addBuiltinFunctions(engine::addBlankingFunctions);  // only this family: others test what is not installed
    // The tables are kept between calls, so one left by an earlier test could answer for this
    // test's tree. The strip counter table is freed again by the tests that build it.
    freeBlankingClassTable();
    freeBlankingGridTable();
    freeStripCounterTable();
    // Mode 3 is the layout case that the blanking tables need; OnlyALayoutHasTables switches to 1
    // to see them refused.
    tree.workspace.mode = 3;
  }
  void TearDown() override {
    freeBlankingClassTable();
    freeBlankingGridTable();
    reset();
  }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // The margin doubles as the width of a bar in the grid tests, and a section left at 0 is not
  // taken for a bar.
  ItemTreeNode* section(const char* name, int16_t sectionClass, ItemTreeNode* parent, float margin = 0.0f) {
    ItemTreeNode* node = tree.addSection(name, next, parent);
    next = static_cast<int16_t>(next + 100);
    node->record->sectionClass = sectionClass;
    node->record->margin = margin;
    return node;
  }
  void straight(ItemTreeNode* in, Point2D a, Point2D b) {
    auto* line = newItemOf<LineItem>();
    line->number = next;
    next = static_cast<int16_t>(next + 100);
    // A straight segment is marked by radius -1, with centre and sweep left at zero.
    line->geometry = SegmentGeom{std::hypot(b.x - a.x, b.y - a.y), -1.0f, a, b, {0, 0}, 0.0f};
    tree.add(line, in);
  }
  void arc(ItemTreeNode* in, Point2D a, Point2D b, Point2D centre, float radius, float sweep) {
    auto* line = newItemOf<LineItem>();
    line->number = next;
    next = static_cast<int16_t>(next + 100);
    // The sweep keeps its sign, positive for a left turn, but the length does not: radius 3 with a
    // sweep of -pi/2 is still 4.71 long.
    line->geometry = SegmentGeom{std::fabs(radius * sweep), radius, a, b, centre, sweep};
    tree.add(line, in);
  }
  // A bar of width 2 from (x, 0): 10 along x, a bend of radius 3 on the
  // centre line (inner radius 2), 10 up (or down when turning right).
  void bar(ItemTreeNode* grid, float x, bool right = false) {
    ItemTreeNode* b = section("BAR", 0, grid, 2.0f);
    // Mirrors the bar about the x axis for a right turn: the y coordinates and the sweep change
    // sign, the lengths and the radius do not.
    const float s = right ? -1.0f : 1.0f;
    straight(b, {x, 0}, {x + 10, 0});
    arc(b, {x + 10, 0}, {x + 13, 3 * s}, {x + 10, 3 * s}, 3.0f, s * kPi / 2);
    straight(b, {x + 13, 3 * s}, {x + 13, 13 * s});
  }
  // Clears the status and the stacks, pushes the arguments, evaluates the function and copies
  // whatever the stacks hold afterwards. Returns the trimmed status code, or an empty string on
  // success. Stack positions count from 1, so the copying loops include the count itself. After a
  // failure the kept values may be arguments that were not taken off.
  std::string run(const char* name, const std::vector<std::string>& texts,
                  const std::vector<float>& numbers) {
    reset();
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    texts_.clear();
    numbers_.clear();
    for (int k = 1; k <= g.parsed.textCount; ++k) texts_.emplace_back(textAt(g, k));
    for (int k = 1; k <= g.parsed.numberCount; ++k) numbers_.push_back(numberAt(g, k));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
  // For calls expected to succeed with one number. The message reads args[0], so args must not be
  // empty; -999 makes the caller's comparison fail as well when nothing came back.
  float number(const char* name, const std::vector<float>& args) {
    EXPECT_EQ(run(name, {}, args), "") << name << " " << args[0];
    EXPECT_EQ(numbers_.size(), 1u) << name;
    return numbers_.empty() ? -999.0f : numbers_[0];
  }
  std::vector<std::string> texts_;
  std::vector<float> numbers_;
};

// Tool sections with parts of classes 20101 and 20103, one nested deeper.
void buildTool(BlankingFunctions& t) {
  // Class 20101 is held by P1, P2, P5 and the hidden P4, class 20103 by P3 alone, and 20102 by no
  // part, so there is a gap between the classes in use.
  ItemTreeNode* lower = t.section("BLKLTOOL", 100, nullptr);
  t.straight(t.section("P1", 20101, lower), {0, 0}, {1, 1});
  ItemTreeNode* group = t.section("G", 100, lower);
  t.straight(t.section("P2", 20101, group), {0, 0}, {1, 1});
  t.straight(t.section("P3", 20103, group), {0, 0}, {1, 1});
  // Classes 3..99 are not walked, nor what they hold.
  ItemTreeNode* hidden = t.section("H", 50, lower);
  t.straight(t.section("P4", 20101, hidden), {0, 0}, {1, 1});
  ItemTreeNode* frame = t.section("BLKFRAME", 100, nullptr);
  t.straight(t.section("P5", 20101, frame), {0, 0}, {1, 1});
  // These two sections hold no counted part, but the tool is built complete because BLKCCOUNT
  // reports an error when only the lower section exists.
  t.straight(t.section("BLKUTOOL", 100, nullptr), {0, 0}, {1, 1});
  t.straight(t.section("BLKPUSHER", 100, nullptr), {0, 0}, {1, 1});
  VariableWorkspace* store = &t.tree.workspace.variables.store;
  // The groups C1, C2 and C3 name the classes 20101, 20102 and 20103, so Blade is a defined name
  // without any part.
  for (const char* group : {"BLKC.", "BLKC.C1.", "BLKC.C2.", "BLKC.C3."})
    (void)defineVariable(store, engine::engineStatus().statusCode, group);
  (void)setStringVariable(store, engine::engineStatus().statusCode, "BLKC.C1.W$", "Cutter");
  (void)setStringVariable(store, engine::engineStatus().statusCode, "BLKC.C2.W$", "Blade");
  (void)setStringVariable(store, engine::engineStatus().statusCode, "BLKC.C3.W$", "Rubber");
}

TEST_F(BlankingFunctions, CountersByPositionAndName) {
  buildTool(*this);
  // The argument is a position among the classes in use, not a class number: 1 is 20101, 2 is
  // 20103 because 20102 has no part, and 3 is past the end.
  EXPECT_FLOAT_EQ(number("BLKCCOUNT", {1}), 3) << "20101 twice in the lower tool, once in the frame";
  EXPECT_FLOAT_EQ(number("BLKCCOUNT", {2}), 1);
  EXPECT_EQ(run("BLKCCOUNT", {}, {3}), "UIDVAL");
  EXPECT_EQ(run("BLKCCOUNT", {}, {0}), "UIDVAL");

  EXPECT_EQ(run("BLKCNAME", {}, {2}), "");
  EXPECT_EQ(texts_, std::vector<std::string>{"Rubber"});
  EXPECT_TRUE(numbers_.empty());

  struct Case {
    const char* name;
    float count;
  };
  // Names match in either letter case. A defined name without parts and an unknown name both count
  // 0 with a blank status; neither is an error.
  for (const Case& c : {Case{"cutter", 3}, Case{"RUBBER", 1}, Case{"Blade", 0}, Case{"Anvil", 0}}) {
    EXPECT_EQ(run("BLKCNCOUNT", {c.name}, {}), "") << c.name;
    EXPECT_EQ(numbers_, std::vector<float>{c.count}) << c.name;
    EXPECT_TRUE(texts_.empty()) << c.name;
  }

  std::string name;
  EXPECT_FALSE(blankingClassName(&tree.workspace, kBlankingClassBase, &name));
  EXPECT_EQ(name, "");
  // The search goes up from 20101, so after the three defined names the output holds 20104 even
  // though the result is false.
  int16_t code = 0;
  EXPECT_FALSE(findBlankingClass(&tree.workspace, "Anvil", &code));
  EXPECT_EQ(code, 20104) << "stops at the first name not defined";
}

TEST_F(BlankingFunctions, OnlyALayoutHasTables) {
  buildTool(*this);
  // With tool parts and a grid bar both present, the refusals below come from the mode and not
  // from an empty tree.
  ItemTreeNode* frame = lookupSection(&tree.workspace, tree.root(), ":BLKFRAME");
  bar(section("GRID", 0, frame), 0);
  tree.workspace.mode = 1;
  for (const char* name : {"BLKCCOUNT", "BLKCNAME", "BLKGRDCNT", "BLKGRDNREQ", "BLKGRDWID"})
    EXPECT_EQ(run(name, {}, {1}), "UIDVAL") << name;
  EXPECT_EQ(run("BLKCNCOUNT", {"Cutter"}, {}), "UIDVAL");
  for (const char* name : {"BLKGRDBANG", "BLKGRDPOS", "BLKGRDBID"})
    EXPECT_EQ(run(name, {}, {1, 1}), "UIDVAL") << name;
  EXPECT_EQ(run("BLKGRDST", {}, {1, 1, 0}), "UIDVAL");
  EXPECT_EQ(blankingGridTable(), nullptr);
}

TEST_F(BlankingFunctions, MissingToolSectionIsReported) {
  ItemTreeNode* lower = section("BLKLTOOL", 100, nullptr);
  straight(section("P1", 20101, lower), {0, 0}, {1, 1});
  EXPECT_NE(run("BLKCCOUNT", {}, {1}), "");
  EXPECT_TRUE(numbers_.size() == 1 && numbers_[0] == 1) << "the argument stays";
}

// Adds a frame and a grid whose five bars fall into three rows: the left bends at x = 0, 20 and
// 40, the right bend at x = 60, and the straight bar FLAT. The first bar lies directly in the
// grid, the others under N7.
struct GridFixture : BlankingFunctions {
  void SetUp() override {
    BlankingFunctions::SetUp();
    ItemTreeNode* frame = section("BLKFRAME", 100, nullptr);
    ItemTreeNode* outer = section("FRAME", 100, frame);
    // Inner frame 100 wide from x = -50, bottom at y = -20.
    ItemTreeNode* inner = section("INNER", 100, outer);
    // One diagonal is enough to give the section its extent, from (-50, -20) to (50, 80).
    straight(inner, {-50, -20}, {50, 80});
    ItemTreeNode* grid = section("GRID", 0, frame);
    bar(grid, 0);  // before any N section
    ItemTreeNode* n7 = section("N7", 0, grid);
    bar(n7, 20);
    bar(n7, 40);
    bar(n7, 60, true);
    ItemTreeNode* flat = section("FLAT", 0, n7, 1.5f);
    straight(flat, {0, 50}, {30, 50});
    // A section without a margin is no bar.
    straight(section("TEXT", 0, grid), {0, 90}, {5, 90});
  }
};

TEST_F(GridFixture, RowsGroupEqualBars) {
  // Argument 1 asks for the number of rows and 2 for the bars in all of them, 3 + 1 + 1 = 5.
  EXPECT_FLOAT_EQ(number("BLKGRDCNT", {1}), 3) << "left bends, right bend, straight";
  EXPECT_FLOAT_EQ(number("BLKGRDCNT", {2}), 5);
  EXPECT_FLOAT_EQ(number("BLKGRDNREQ", {1}), 3);
  EXPECT_FLOAT_EQ(number("BLKGRDNREQ", {3}), 1);
  // Bends per bar: one in the first row, none in the straight one.
  EXPECT_FLOAT_EQ(number("BLKGRDNUMB", {1}), 1);
  EXPECT_FLOAT_EQ(number("BLKGRDNUMB", {3}), 0);
  EXPECT_FLOAT_EQ(number("BLKGRDWID", {1}), 2);
  EXPECT_FLOAT_EQ(number("BLKGRDWID", {3}), 1.5f);
  // The result is the number in the name of the enclosing N section: 0 for the first bar, which
  // lies outside any, and 7 for the third, under N7. The row has no fourth bar.
  EXPECT_FLOAT_EQ(number("BLKGRDBID", {1, 1}), 0);
  EXPECT_FLOAT_EQ(number("BLKGRDBID", {1, 3}), 7);
  EXPECT_EQ(run("BLKGRDBID", {}, {1, 4}), "UIDVAL");
  EXPECT_EQ(run("BLKGRDNREQ", {}, {4}), "UIDVAL");
}

TEST_F(GridFixture, BarsOfARow) {
  // Quarter bend of radius 3: 3 * pi / 2 long, half of it on each side.
  const float halfBend = 3.0f * kPi / 4.0f;
  struct Case {
    const char* name;
    float grid, bar;
    float value;  // < -500: UIDVAL
  };
  // The second argument picks a bend or a straight part within one bar of the row. The bend radius
  // is the inner one, 3 on the centre line less half the width, 3 - 2 / 2 = 2. The position runs
  // along the centre line to the middle of the bend, 10 + 2.36 = 12.36. One bend separates two
  // straight parts, so a third part is refused, as is row 0.
  for (const Case& c : {
           Case{"BLKGRDBANG", 1, 1, 90},
           Case{"BLKGRDBANG", 2, 1, -90},   // bent by 3 pi / 2
           Case{"BLKGRDBANG", 1, 2, -999},  // the last bar has no bend
           Case{"BLKGRDBANG", 3, 1, -999},
           Case{"BLKGRDBRAD", 1, 1, 2},
           Case{"BLKGRDBRAD", 1, 2, -999},
           Case{"BLKGRDPOS", 1, 1, 10 + halfBend},
           Case{"BLKGRDPOS", 1, 2, -999},
           Case{"BLKGRDSLEN", 1, 2, 10},
           Case{"BLKGRDSLEN", 3, 1, 30},
           Case{"BLKGRDSLEN", 1, 3, -999},
           Case{"BLKGRDPOS", 0, 1, -999},
       }) {
    // The marker works because no real result in the table comes near it; the smallest is -90.
    if (c.value < -500) {
      EXPECT_EQ(run(c.name, {}, {c.grid, c.bar}), "UIDVAL") << c.name << c.grid << c.bar;
      continue;
    }
    EXPECT_EQ(run(c.name, {}, {c.grid, c.bar}), "") << c.name << c.grid << c.bar;
    ASSERT_EQ(numbers_.size(), 1u) << c.name;
    EXPECT_NEAR(numbers_[0], c.value, testkit::kChainedTolerance) << c.name << c.grid << c.bar;
  }
  // Both straight parts and the whole bend: 10 + 4.71 + 10 = 24.71.
  EXPECT_NEAR(number("BLKGRDTLEN", {1}), 20 + 2 * halfBend, testkit::kChainedTolerance);
  EXPECT_NEAR(number("BLKGRDTLEN", {3}), 30, testkit::kChainedTolerance);
}

TEST_F(GridFixture, GridLineEndsFromTheFrame) {
  // Third bar of row 1 starts at (40, 0) and ends at (53, 13); the frame's
  // bottom centre is (0, -20).
  EXPECT_EQ(run("BLKGRDST", {}, {1, 3, 0}), "");
  // Coordinates are taken from the frame's bottom centre: (40, 0) less (0, -20) is (40, 20).
  EXPECT_EQ(numbers_, (std::vector<float>{40, 20}));
  EXPECT_EQ(run("BLKGRDEND", {}, {1, 3, 0}), "");
  EXPECT_EQ(numbers_, (std::vector<float>{53, 33}));
  EXPECT_EQ(run("BLKGRDEND", {}, {2, 1, 0}), "");
  // The right-turning bar starts at x = 60 and ends at (73, -13), so its height above the frame's
  // bottom is -13 + 20 = 7.
  EXPECT_EQ(numbers_, (std::vector<float>{73, 7}));
  EXPECT_EQ(run("BLKGRDST", {}, {1, 4, 0}), "UIDVAL");
}

TEST_F(GridFixture, NearlyEqualBendStartsANewRow) {
  ItemTreeNode* grid = lookupSection(&tree.workspace, tree.root(), ":BLKFRAME:GRID");
  ItemTreeNode* b = section("BAR", 0, grid, 2.0f);
  // 0.01 radian is about 0.57 degrees. Width, radius and straight lengths equal those of the first
  // row, so the angle alone has to separate the bars.
  const float a = kPi / 2 + 0.01f;
  straight(b, {0, 200}, {10, 200});
  arc(b, {10, 200}, {13, 203}, {10, 203}, 3.0f, a);
  // The last part leaves in the direction of the bend angle and stays 10 long.
  straight(b, {13, 203}, {13 + 10 * std::cos(a), 203 + 10 * std::sin(a)});
  EXPECT_FLOAT_EQ(number("BLKGRDCNT", {1}), 4);
  const BlankingGridTable* table = blankingGridTable();
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->rows.size(), 4u);
  // rows counts from 0 while the functions count rows from 1, so this is row 4 and the request for
  // row 5 below fails.
  EXPECT_NEAR(table->rows[3].profile[0].bendAngle, a, testkit::kRoundingTolerance);
  float length = 0;
  EXPECT_TRUE(barLengthToBend(*table, 1, 1, &length));
  EXPECT_FALSE(barLengthToBend(*table, 1, 2, &length));
  // The earlier success had left a length here; a failed call sets it back to 0.
  EXPECT_EQ(length, 0.0f);
  EXPECT_FALSE(barTotalLength(*table, 5, &length));
}

TEST_F(BlankingFunctions, RubberTypesInNumberOrder) {
  ItemTreeNode* rubber = section("RUBBER", 0, nullptr);
  for (const char* name : {"RT3", "X", "RT0", "RT5"}) straight(section(name, 0, rubber), {0, 0}, {1, 1});
  VariableWorkspace* store = &tree.workspace.variables.store;
  // Only type 5 gets variables, which leaves type 3 as a section without colour or name.
  for (const char* group : {"RUBT.", "RUBT.R5."})
    (void)defineVariable(store, engine::engineStatus().statusCode, group);
  (void)setNumberVariable(store, engine::engineStatus().statusCode, "RUBT.R5.COLOR", 4);
  (void)setStringVariable(store, engine::engineStatus().statusCode, "RUBT.R5.NAME$", "Soft");

  // Positions count the accepted sections in number order: RT3 is first and RT5 second, and a
  // position past them gives 0.
  EXPECT_EQ(findRubberType(2), 5) << "X and RT0 are no rubber types";
  EXPECT_EQ(findRubberType(3), 0);
  EXPECT_EQ(run("RTLINE", {}, {2}), "");
  EXPECT_EQ(texts_, std::vector<std::string>{"#RTLINE 5"});
  EXPECT_TRUE(numbers_.empty());
  // A failed RTLINE still leaves its text, with the type number found or 0 when there is none,
  // whereas a failed RTNAME leaves no text.
  EXPECT_EQ(run("RTLINE", {}, {1}), "UIDVAL") << "type 3 has no colour";
  EXPECT_EQ(texts_, std::vector<std::string>{"#RTLINE 3"});
  EXPECT_EQ(run("RTLINE", {}, {7}), "UIDVAL");
  EXPECT_EQ(texts_, std::vector<std::string>{"#RTLINE 0"});
  EXPECT_EQ(run("RTNAME", {}, {2}), "");
  EXPECT_EQ(texts_, std::vector<std::string>{"Soft"});
  EXPECT_EQ(run("RTNAME", {}, {3}), "UIDVAL");
  EXPECT_TRUE(texts_.empty());
}

TEST_F(BlankingFunctions, StrippingCountersOfTheLayout) {
  ItemTreeNode* strip = section("MSTRIP", 100, nullptr);
  straight(section("A", 702, strip), {0, 0}, {1, 1});
  ItemTreeNode* group = section("G", 100, strip);
  straight(section("B", 705, group), {0, 0}, {1, 1});
  straight(section("C", 702, group), {0, 0}, {1, 1});
  section("EMPTY", 702, strip);  // no extent: not counted
  straight(section("D", 800, strip), {0, 0}, {1, 1});
  // Positions stand for the classes in use: 702 with A and the nested C, then 705 with B. Class
  // 800 is not a counter, so position 3 fails.
  EXPECT_FLOAT_EQ(number("SCCOUNT", {1}), 2);
  EXPECT_FLOAT_EQ(number("SCCOUNT", {2}), 1);
  EXPECT_EQ(run("SCCOUNT", {}, {3}), "UIDVAL");

  // Kept for the workspace: a counter added later is not seen until the
  // table is built again.
  straight(section("E", 705, strip), {0, 0}, {1, 1});
  EXPECT_FLOAT_EQ(number("SCCOUNT", {2}), 1);
  freeStripCounterTable();
  EXPECT_FLOAT_EQ(number("SCCOUNT", {2}), 2);
  freeStripCounterTable();
}

TEST_F(BlankingFunctions, LayoutWithoutStrippingSectionHasNoCounters) {
  straight(section("A", 702, nullptr), {0, 0}, {1, 1});
  // In a layout only what lies under MSTRIP counts, so the counter at the top is not found. The
  // table function returns null without setting a status; the UIDVAL comes from SCCOUNT.
  EXPECT_EQ(stripCounterTable(), nullptr);
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(run("SCCOUNT", {}, {1}), "UIDVAL");
  // Another workspace counts under its current section.
  tree.workspace.mode = 1;
  EXPECT_FLOAT_EQ(number("SCCOUNT", {1}), 1);
  freeStripCounterTable();
}

TEST_F(BlankingFunctions, FormEntryFlags) {
  EXPECT_FLOAT_EQ(number("MINIT", {1}), 0) << "no form";
  TextScreen& screen = textScreen();
  screen.forms[0] = std::make_unique<MenuForm>();
  // Level 1 makes forms[0] the current form. Its entries are used from index 1, so slot 0 stays
  // empty.
  screen.formLevel = 1;
  MenuForm& form = *screen.forms[0];
  form.entryCount = 3;
  for (int k = 1; k <= 3; ++k) form.entries[static_cast<size_t>(k)] = std::make_unique<MenuEntry>();
  form.entries[2]->defaultFlag = 1;
  form.entries[4] = std::make_unique<MenuEntry>();
  form.entries[4]->defaultFlag = 1;  // beyond the entry count
  // The argument is rounded, not cut: 1.6 reaches entry 2, which has the flag, while cutting would
  // reach entry 1 and give 0. Positions outside 1 to 3 give 0 without an error.
  for (const auto& [n, flag] :
       std::vector<std::pair<float, float>>{{2, 1}, {1.6f, 1}, {1, 0}, {4, 0}, {0, 0}, {-3, 0}})
    EXPECT_FLOAT_EQ(number("MINIT", {n}), flag) << n;
  // The screen does not belong to the fixture, so the form is taken off and the level put back for
  // later tests.
  screen.forms[0].reset();
  screen.formLevel = 0;
}

}  // namespace blanking_functions_test
}  // namespace
}  // namespace engine
