// Board values, the line-type legend and its functions, and the rule
// lengths of the tooling layers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/builtins/blanking_tables.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/diemaking/line_type_legend.h"
#include "engine/drawing/line_types.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/design_size.h"
#include "engine/session/builtin_names.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/sections/tree_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace board_legend_test {

// Runs the board, legend and rule length built-ins against a small tree workspace. A test fills
// the tree with lines and variables, pushes arguments on the evaluation stacks through run() or
// number(), and compares what the call leaves there. The legend, the strip counter table and the
// stacks are shared engine state that outlives a test, so they are cleared both before and after
// each one.
struct BoardLegend : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  testing::TreeWorkspace tree;
  // Declared after tree because it holds the address of tree.workspace. Members are destroyed in
  // reverse order, so the scope ends while the workspace still exists.
  CurrentContextScope scope{&tree.workspace, nullptr};
  VariableWorkspace* vars = &tree.workspace.variables.store;
  // Row of the next line, used as its y coordinate in spite of the name. It also feeds the item
  // number, and reset() leaves it alone, so lines added between two calls stay distinct.
  float nextX = 0.0f;

  void SetUp() override {
    testkit::addBuiltinFunctions(engine::addBoardLegendFunctions);
    // Mode 1 has board values, and a unit factor of 1 makes results equal the lengths passed to
    // line().
    tree.workspace.mode = 1;
    tree.workspace.unitFactor = 1.0f;
    clearLineTypeLegend(getLineTypeLegend());
    reset();
  }
  void TearDown() override {
    clearLineTypeLegend(getLineTypeLegend());
    // SCNCOUNT leaves its table behind after the call. Without this the next test could read
    // counts taken from this test's tree.
    freeStripCounterTable();
    reset();
  }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // A horizontal line of the type, pointage and length, each on a row of
  // its own.
  void line(int type, float length, int pointage = 2, ItemTreeNode* section = nullptr, int subtype = 0) {
    auto* item = newItemOf<LineItem>();
    // The first line gets number 100, the second 200. An int16_t ends at 32767, so a test can hold
    // at most 327 lines.
    item->number = static_cast<int16_t>(100 * (nextX + 1));
    item->typeCode = static_cast<int16_t>(type);
    item->pointage = static_cast<int16_t>(pointage);
    item->subtype = static_cast<uint8_t>(subtype);
    // The line runs from (0, nextX) to (length, nextX), so the stored length agrees with the end
    // points. Neighbouring rows lie 1 apart, which the outline size test relies on.
    item->geometry = SegmentGeom{length, -1.0f, {0, nextX}, {length, nextX}, {0, 0}, 0.0f};
    nextX += 1.0f;
    tree.add(item, section);
  }
  // Defines the groups of the name, then the variable.
  void set(const std::string& name, float value) {
    define(name);
    // A fatal assertion returns from this helper only; the calling test goes on after a failure
    // here.
    ASSERT_EQ(setNumberVariable(vars, engine::engineStatus().statusCode, name, value), 1) << name;
  }
  void setText(const std::string& name, const std::string& text) {
    define(name);
    ASSERT_EQ(setStringVariable(vars, engine::engineStatus().statusCode, name, text), 1) << name;
  }
  void define(const std::string& name) {
    // Groups are defined from the outside in, each prefix keeping its dot: TYPES.TP1.TCODE defines
    // TYPES. first, then TYPES.TP1. and last the variable itself.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
      defineVariable(vars, engine::engineStatus().statusCode, name.substr(0, dot + 1));
    defineVariable(vars, engine::engineStatus().statusCode, name);
  }
  // User line type 40 + n: a plain cut with a name, rule cost and height.
  void userType(int n, const char* name, float cost, float height, float generic = 1) {
    // For n = 1 the prefix is TYPES.TP1. and the type code 41. TYPES.NTYPE is overwritten with n
    // on each call, so user types have to be added in the order 1, 2 and so on.
    const std::string p = "TYPES.TP" + std::to_string(n) + ".";
    set("TYPES.NTYPE", static_cast<float>(n));
    set(p + "TCODE", static_cast<float>(40 + n));
    set(p + "GENTP", generic);
    setText(p + "NAME$", name);
    set(p + "CUT", 1.0f);
    set(p + "RCOST", cost);
    set(p + "RULHT", height);
    // The table is loaded from the variables, so this has to follow the last field that is set.
    loadLineTypeTable(&tree.workspace);
  }
  // Texts and numbers go on separate stacks, so only the order within each list matters; the last
  // one pushed is the top. The result is the status code, "" when blank, and the values left on
  // the stacks are copied to texts_ and numbers_.
  std::string run(const char* name, const std::vector<std::string>& texts,
                  const std::vector<float>& numbers) {
    reset();
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    // The members hold copies, so they stay valid when the next run() clears the stacks.
    texts_.clear();
    numbers_.clear();
    for (int k = 1; k <= g.parsed.textCount; ++k) texts_.emplace_back(textAt(g, k));
    for (int k = 1; k <= g.parsed.numberCount; ++k) numbers_.push_back(numberAt(g, k));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
  // Expects the call to leave exactly one number, also when a status is expected. The -1 for an
  // empty stack only avoids back() on an empty vector; the expectation above has already failed by
  // then.
  float number(const char* name, const std::vector<std::string>& texts, const std::vector<float>& numbers,
               const char* status = "") {
    EXPECT_EQ(run(name, texts, numbers), status) << name;
    EXPECT_EQ(numbers_.size(), 1u) << name;
    return numbers_.empty() ? -1.0f : numbers_.back();
  }
  std::vector<std::string> texts_;
  std::vector<float> numbers_;
};

TEST_F(BoardLegend, BoardValuesOfDesignAndParts) {
  set("CAL", 0.4f);
  set("IL", 1.5f);
  set("OG", 2.5f);
  // Without parts the part number does not matter; CRRV is not defined.
  EXPECT_FLOAT_EQ(number("CAL", {}, {7}), 0.4f);
  EXPECT_FLOAT_EQ(number("IL", {}, {0}), 1.5f);
  EXPECT_FLOAT_EQ(number("OG", {}, {0}), 2.5f);
  EXPECT_FLOAT_EQ(number("CRRV", {}, {0}), 0.0f);
  // Only the modes 1 and 4 have board values.
  tree.workspace.mode = 2;
  // CAL is still defined as 0.4, so the 0 comes from the mode alone.
  EXPECT_FLOAT_EQ(number("CAL", {}, {0}), 0.0f);
  tree.workspace.mode = 4;
  EXPECT_FLOAT_EQ(number("CAL", {}, {0}), 0.4f);
  // A canvas with two parts reads the parts' boards.
  tree.workspace.partCount = 2;
  set("DB2.BOARD.CRRV", 0.25f);
  set("DB3.BOARD.CAL", 9.0f);
  // The part number is truncated: 2.7 reads DB2.BOARD.CRRV. Rounding would give part 3, which has
  // no CRRV, and the answer would be 0.
  EXPECT_FLOAT_EQ(number("CRRV", {}, {2.7f}), 0.25f);
  // Part 3 lies beyond the part count of 2, so its defined value 9 is not read.
  EXPECT_FLOAT_EQ(number("CAL", {}, {3}), 0.0f);
  // Part 1 has no CAL of its own, and the design's 0.4 does not stand in for it.
  EXPECT_FLOAT_EQ(number("CAL", {}, {1}), 0.0f);
}

TEST_F(BoardLegend, LegendRowsMergeAndOrder) {
  userType(1, "Zinc rule", 2.0f, 23.8f);
  userType(2, "alpha rule", 3.0f, 23.3f);
  line(1, 10, 2);
  line(1, 5, 2);
  line(1, 4, 3);
  // Type 207 has no row in either legend below, and its length of 50 is in no sum.
  line(207, 50);
  // Type 42 is drawn before 41 to show that the rows do not follow the drawing order.
  line(42, 6);
  line(41, 7);
  line(2, 8, 2, nullptr, 4);
  LineTypeLegend& legend = getLineTypeLegend();
  buildLineTypeLegend(legend, &tree.workspace, false);
  ASSERT_EQ(legend.rows.size(), 5u);
  struct Row {
    // named is 1 for the user types and 0 for the built-in codes.
    int named, code, pointage;
    float length;
    bool pointageDiffers;
  };
  // Equal type and pointage merge into one row, 10 + 5 = 15. Both rows of type 1 carry the
  // pointage flag because that type occurs with pointages 2 and 3. Built-in types come first, then
  // the user types.
  const Row expected[] = {{0, 1, 2, 15, true},
                          {0, 1, 3, 4, true},
                          {0, 2, 2, 8, false},
                          {1, 41, 2, 7, false},
                          {1, 42, 2, 6, false}};
  for (size_t k = 0; k < 5; ++k) {
    const LegendRow& row = *legend.rows[k];
    EXPECT_EQ(row.named, expected[k].named) << k;
    EXPECT_EQ(row.code, expected[k].code) << k;
    EXPECT_EQ(row.pointage, expected[k].pointage) << k;
    EXPECT_FLOAT_EQ(row.length, expected[k].length) << k;
    EXPECT_EQ(row.pointageDiffers != 0, expected[k].pointageDiffers) << k;
  }
  EXPECT_EQ(legend.rows[3]->name, "Zinc rule");
  EXPECT_FLOAT_EQ(legend.rows[3]->ruleCost, 2.0f);
  EXPECT_FLOAT_EQ(legend.rows[4]->ruleHeight, 23.3f);
  // The built-in name may be null, and the row text then starts with "type 1".
  const std::string cut = getLineTypeBuiltinName(1) ? getLineTypeBuiltinName(1) : "type 1";
  EXPECT_EQ(legendRowText(*legend.rows[0]), cut + " Pointage 2");
  EXPECT_EQ(legendRowText(*legend.rows[1]), cut + " Pointage 3");
  // The pointage is added to the text only where a type has several; the zinc rule has one.
  EXPECT_EQ(legendRowText(*legend.rows[3]), "Zinc rule");
  // Positions count from 1, so with five rows both 0 and 6 are outside and give null.
  EXPECT_EQ(legendRowsFrom(legend, 0), nullptr);
  EXPECT_EQ(legendRowsFrom(legend, 6), nullptr);
  EXPECT_EQ(legendRowsFrom(legend, 1), legend.rows[0]);

  // Grouped by generic type the user types join their base code 1 and the
  // pointages merge.
  buildLineTypeLegend(legend, &tree.workspace, true);
  ASSERT_EQ(legend.rows.size(), 2u);
  EXPECT_EQ(legend.rows[0]->code, 1);
  // The built-in cut lines give 10 + 5 + 4, and user types 42 and 41 add 6 and 7 because their
  // generic type is 1. The crease row stays apart as the second row.
  EXPECT_FLOAT_EQ(legend.rows[0]->length, 15 + 4 + 6 + 7);
  EXPECT_EQ(legend.rows[0]->pointageDiffers, 0);
}

// With subtypes merged, the two lines of pointage 2 form one row of 3 + 4 = 7 and pointage 3 forms
// the other. Mode 0 tells the subtypes apart and gives three rows.
TEST_F(BoardLegend, SubtypesAreToldApartOnlyInSubtypeMode) {
  line(2, 3, 2, nullptr, 1);
  line(2, 4, 2, nullptr, 5);
  line(2, 1, 3, nullptr, 7);
  LineTypeLegend& legend = getLineTypeLegend();
  buildLineTypeLegend(legend, &tree.workspace, false);
  ASSERT_EQ(legend.rows.size(), 2u);
  EXPECT_FLOAT_EQ(legend.rows[0]->length, 7);
  EXPECT_EQ(legend.rows[0]->subtypeDiffers, 0);
  // A change of mode empties the legend, so it has to be built again before its rows are read.
  setLegendSubtypeMode(legend, 0);
  EXPECT_TRUE(legend.rows.empty());
  buildLineTypeLegend(legend, &tree.workspace, false);
  ASSERT_EQ(legend.rows.size(), 3u);
  // The flag belongs to the whole type: the row of pointage 3 has it too, although it holds
  // subtype 7 only.
  for (const LegendRowRef& row : legend.rows) EXPECT_EQ(row->subtypeDiffers, 1) << row->subtype;
  // The expected ending is 21 characters long. The part before it is the built-in type name, which
  // this test leaves open.
  EXPECT_EQ(legendRowText(*legend.rows[2]).substr(legendRowText(*legend.rows[2]).size() - 21),
            " Pointage 3 Subtype 7");
  // The mode is kept in the shared legend, so it is put back for the tests that expect merged
  // subtypes.
  setLegendSubtypeMode(legend, 1);
}

// The arguments are the row number, counted from 1, and a flag for grouping by generic type.
// Lengths and heights are divided by the unit factor: 10 / 2 = 5 and 23.8 / 2 = 11.9.
TEST_F(BoardLegend, LegendFunctions) {
  userType(1, "Zinc rule", 2.0f, 23.8f);
  tree.workspace.unitFactor = 2.0f;
  line(1, 10, 2);
  line(41, 7);
  // Row 1: cut rule, row 2: the user rule.
  EXPECT_FLOAT_EQ(number("LTLENGTH", {}, {1, 0}), 5.0f);
  EXPECT_FLOAT_EQ(number("LTLENGTH", {}, {2, 0}), 3.5f);
  // The cost is taken from the internal length, 7 x 2.0 = 14; the scaled length of 3.5 would give
  // 7.
  EXPECT_FLOAT_EQ(number("LTCOST", {}, {2, 0}), 14.0f);  // not by the unit scale
  // The built-in cut rule has no cost, so the call reports UIDVAL and answers 0.
  EXPECT_FLOAT_EQ(number("LTCOST", {}, {1, 0}, "UIDVAL"), 0.0f);
  // Row 3 does not exist. The flag is taken off and the row number stays as the result.
  EXPECT_FLOAT_EQ(number("LTLENGTH", {}, {3, 0}, "UIDVAL"), 3.0f);
  EXPECT_FLOAT_EQ(number("LTHEIGHT", {}, {2, 0}), 11.9f);
  // Both lines share generic type 1: (10 + 7) / 2 = 8.5.
  EXPECT_FLOAT_EQ(number("LTLENGTH", {}, {1, 1}), 8.5f);  // grouped: one row

  EXPECT_EQ(run("LTNAME", {}, {2, 0}), "");
  EXPECT_TRUE(numbers_.empty());
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0], "Zinc rule");
  EXPECT_EQ(run("LTLINE", {}, {2, 0}), "");
  ASSERT_EQ(texts_.size(), 1u);
  // The text carries the grouping flag 0, row 2, type code 41 and pointage 2; the grouped call
  // below gives flag 1, row 1 and code 1.
  EXPECT_EQ(texts_[0], "#LTLINE 0 2 41 2 0");
  EXPECT_EQ(run("LTLINE", {}, {1, 1}), "");
  ASSERT_EQ(texts_.size(), 1u);
  EXPECT_EQ(texts_[0], "#LTLINE 1 1 1 2 0");
  // Grouping leaves a single row, so row 4 is refused. Unlike LTLENGTH, this function then leaves
  // nothing on either stack.
  EXPECT_EQ(run("LTLINE", {}, {4, 1}), "UIDVAL");
  EXPECT_TRUE(texts_.empty());
  EXPECT_TRUE(numbers_.empty());
}

TEST_F(BoardLegend, RuleLengthsByFilterAndLayer) {
  line(1, 10);
  line(2, 4);
  line(12, 3);  // only in filter B
  line(30, 100);
  // Generic types 1 to 2 take 10 + 4; types 12 and 30 stay out.
  EXPECT_FLOAT_EQ(number("RULELEN", {"GENTYPE 1..2"}, {}), 14.0f);
  EXPECT_FLOAT_EQ(number("LENTYPE", {}, {2}), 4.0f);
  EXPECT_FLOAT_EQ(number("RULELEN", {"TYP 1,12"}, {}), 13.0f);
  EXPECT_FLOAT_EQ(number("RULELEN", {"NOSUCHWORD 3"}, {}), 0.0f);  // blank status
  // Layers 3 and 4 of UPPBLEN: the guillotine and the varnish layer, none
  // here.
  EXPECT_FLOAT_EQ(number("UPPBLEN", {}, {3}), 0.0f);
  ItemTreeNode* varnish = tree.addSection("VARNISH", 5000);
  line(1, 6, 2, varnish);
  line(12, 2, 2, varnish);
  line(14, 20, 2, varnish);                           // between two listed types
  line(100, 30, 2, varnish);                          // between 96 and 186
  // Only the type 1 line of this section counts. The root's line of 10 is not added, and type 12
  // is not in this filter.
  EXPECT_FLOAT_EQ(number("UPPBLEN", {}, {4}), 6.0f);  // filter A
  ItemTreeNode* guill = tree.addSection("GUILL", 5100);
  line(12, 5, 2, guill);
  line(14, 20, 2, guill);
  line(100, 30, 2, guill);
  // Here type 12 counts, and the root's own type 12 line of 3 is again left out.
  EXPECT_FLOAT_EQ(number("UPPBLEN", {}, {3}), 5.0f);  // filter B
  ItemTreeNode* female = tree.addSection("FSTRIP", 5200);
  line(13, 9, 2, female);
  EXPECT_FLOAT_EQ(number("UPPBLEN", {}, {0}), 9.0f);
  tree.workspace.unitFactor = 2.0f;
  EXPECT_FLOAT_EQ(number("UPPBLEN", {}, {0}), 4.5f);
}

TEST_F(BoardLegend, ToolingWorkspaceAddsStrippingAndDie) {
  tree.workspace.mode = 3;
  line(1, 100);  // the root is not measured in a tooling workspace
  line(1, 10, 2, tree.addSection("L1", 5000));
  line(1, 4, 2, tree.addSection("STRIP", 5100));
  line(1, 2, 2, tree.addSection("DIE", 5200));
  line(1, 1, 2, tree.addSection("MSTRIP", 5300));
  // L1, STRIP and DIE add up to 10 + 4 + 2 = 16. The root's 100 and the 1 in MSTRIP are not part
  // of it.
  EXPECT_FLOAT_EQ(number("RULELEN", {"GENTYPE 1"}, {}), 16.0f);
  EXPECT_FLOAT_EQ(number("LENTYPE", {}, {1}), 16.0f);
}

TEST_F(BoardLegend, ComponentCountsByRegisteredName) {
  setText("STCOM.C1.W$", "Pusher");
  setText("STCOM.C3.W$", "Block");  // behind the unregistered number 2
  // Two non-empty component sections of class 701, one empty, one of 703.
  auto component = [&](int16_t n, int16_t sectionClass, bool withLine) {
    // The section number n only has to differ between calls; the class set below decides which
    // component is counted.
    ItemTreeNode* section = tree.addSection("COMP", n);
    section->record->sectionClass = sectionClass;
    if (withLine) line(1, 5, 2, section);
  };
  component(6000, 701, true);
  component(6100, 701, true);
  component(6200, 701, false);
  component(6300, 703, true);
  // Names match without regard to case. The empty section of class 701 is not counted, which
  // leaves 2.
  EXPECT_FLOAT_EQ(number("SCNCOUNT", {"pusher"}, {}), 2.0f);
  // The search for names ends at the first missing number. C2 is not defined, so C3 is not found
  // although class 703 has a filled section.
  EXPECT_FLOAT_EQ(number("SCNCOUNT", {"Block"}, {}), 0.0f);
  EXPECT_FLOAT_EQ(number("SCNCOUNT", {"Nothing"}, {}), 0.0f);
  ASSERT_NE(stripCounterTable(), nullptr);
  // One entry for each class, 701 and 703, not one for each section.
  ASSERT_EQ(stripCounterTable()->entries.size(), 2u);
  EXPECT_EQ(stripCounterTable()->entries[1].sectionClass, 703);
  // A tooling workspace counts its male stripping layer only; without one
  // there is no table.
  freeStripCounterTable();
  // The table was freed just before because it is kept between calls; otherwise the counts taken
  // in mode 1 would still be there.
  tree.workspace.mode = 3;
  EXPECT_FLOAT_EQ(number("SCNCOUNT", {"pusher"}, {}), 0.0f);
  EXPECT_EQ(stripCounterTable(), nullptr);
}

TEST_F(BoardLegend, DesignSizeIsTheLargerSideOfTheOutline) {
  EXPECT_FLOAT_EQ(number("MSIZE", {}, {0}), 0.0f);  // empty design
  // Cut lines 30 and 12 long one above the other: a box 30 wide, 1 high;
  // a crease line (type 2) is not part of the outline.
  line(1, 30);
  line(1, 12);
  line(2, 80);
  EXPECT_FLOAT_EQ(number("MSIZE", {}, {0}), 30.0f);
  tree.workspace.unitFactor = 2.0f;
  EXPECT_FLOAT_EQ(number("MSIZE", {}, {5}), 15.0f);  // no parts: the whole design
}

TEST_F(BoardLegend, SizeFactorAndPartAtASheet) {
  // An empty design has no larger side to divide by, and the answer is 0.
  EXPECT_FLOAT_EQ(designSizeFactor(&tree.workspace, 0, 10.0f), 0.0f);  // no size
  line(1, 30);
  // value x 0.254 / 30 of the design's larger side (internal units).
  EXPECT_FLOAT_EQ(designSizeFactor(&tree.workspace, 0, 10.0f), 10.0f * 0.254f / 30.0f);
  EXPECT_FLOAT_EQ(designExtentKind13(&tree.workspace), 30.0f);
  EXPECT_FLOAT_EQ(designSizeFactor(nullptr, 0, 10.0f), 0.0f);
  // Index 0 is the current part even when the layout does not exist.
  tree.workspace.partCount = 2;
  setCurrentPart(&tree.workspace, 2, 0);
  // Layout 7 does not exist, yet index 0 answers the current part 2. Index 1 has to look into the
  // layout and gives 0.
  EXPECT_EQ(layoutPartAt(&tree.workspace, 7, 0), 2);
  EXPECT_EQ(layoutPartAt(&tree.workspace, 7, 1), 0);
  EXPECT_EQ(layoutPartAt(&tree.workspace, -1, 1), 0);
  BoundingBox box;
  EXPECT_FALSE(layoutSectionBox(&tree.workspace, 2, &box));
}

}  // namespace board_legend_test
}  // namespace
}  // namespace engine
