// The costing built-in functions over the costing tables of a canvas:
// layout selection, the cost summary, the sheet, the inks, the rows and
// records of the costing context, and the variables of the costed row.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/geometry/line_items.h"
#include "engine/layouts/costing_tables.h"
#include "engine/variables/variable_access.h"
#include "tests/engine/walks/walk_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace costing_test {

// Evaluates the costing built-ins by name against two hand-made layouts and compares the status
// code and whatever is left on the text and number stacks. Costs, times and wastes are a layout
// base of 100 or 200 plus a small offset, so a value read from the wrong field, layout, row or
// chain step gives a different number. The context globals choose workspace, row and chain step;
// they outlive a test, so the fixture puts them back afterwards. The last tests leave the tables
// and measure material area and crease positions on drawn line items.
LayoutSummary summaryFrom(float base) {
  LayoutSummary s;
  s.ruleLength = base + 1;
  s.sheetCost = base + 2;
  s.itemCost = base + 3;
  s.sheets = static_cast<int32_t>(base) + 4;
  s.boardArea = 0.5f;
  s.sheetWaste = base + 6;
  s.makeReadyWaste = base + 7;
  s.cuttingWaste = base + 8;
  s.totalWaste = base + 9;
  s.dieCost = base + 10;
  s.dieCostPerCopy = base + 11;
  s.printCost = base + 12;
  s.boardCost = base + 13;
  s.inkCost = base + 14;
  s.totalCost = base + 15;
  return s;
}

// Offsets run from 1 to 9 in field order, so a result names its field: with base 130, 135 is
// makeReadySheets. The extra .75 on runSpeed shows that the speed is cut to a whole number, since
// 138.75 is expected back as 138 and not 139.
CostingRecord centre(int kind, const char* name, float base) {
  CostingRecord r;
  r.kind = kind;
  r.name = name;
  r.type = static_cast<float>(kind);
  r.hourlyCost = base + 1;
  r.sheetCost = base + 2;
  r.waste = base + 3;
  r.makeReadyCost = base + 4;
  r.makeReadySheets = base + 5;
  r.makeReadyTime = base + 6;
  r.runLength = base + 7;
  r.runSpeed = base + 8.75f;
  r.runTime = base + 9;
  return r;
}

// Member order matters here: scope takes the pointer of owned, so owned has to be built first and
// is destroyed after it. The design workspace is a second one that the first costing row refers
// to, separate from the current workspace.
struct Costing : ::testing::Test {
  EngineGlobals& g = engineGlobals();
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  WorkspacePtr design = makeWorkspace(engine::engineServices());
  CurrentContextScope scope{owned.get(), nullptr};

  void SetUp() override {
    testkit::startStatementServices();
    auto tables = std::make_shared<CostingTables>();
    // The second pass doubles the base, so layout 2 is 100 higher in the additive figures, twice
    // as large in sheet size (1000 by 700 becomes 2000 by 1400) and one higher in number up (6
    // becomes 7).
    for (float base : {100.0f, 200.0f}) {
      CostingLayout layout;
      layout.summary = summaryFrom(base);
      layout.sheetWidth = base * 10;
      layout.sheetHeight = base * 7;
      layout.numberUp = static_cast<int32_t>(base / 100) + 5;
      layout.ordered = base + 50;
      layout.inkWeight = {base + 0.5f, base + 1.5f};
      layout.inkCost = {base + 0.25f, base + 1.25f};
      layout.records.push_back(centre(2, "PRINT", base));
      CostingRecord perOneUp = centre(4, "GLUE", base + 20);
      // The second record carries two further centres. Context row index or row key 2 reaches
      // GLUE1 (base + 30) and index 3 reaches GLUE2 (base + 40), while 0 stays on GLUE itself
      // (base + 20).
      perOneUp.chain = {centre(4, "GLUE1", base + 30), centre(4, "GLUE2", base + 40)};
      layout.records.push_back(perOneUp);
      // One pair for each costing row: ITEMCOST reads the first number and ITEMC1000 the second.
      layout.rowCosts = {{base + 60, base + 61}, {base + 70, base + 71}};
      tables->layouts.push_back(layout);
    }
    // Layouts count from 1, and a layout argument of 0 resolves to this one. Choosing the second
    // layout makes a mix-up of 0 with the first layout visible.
    tables->currentLayout = 2;
    // After the name come the figure INKCOSTWT reports and the figure INKCOVER reports.
    tables->inks = {{"CYAN", 3.0f, 40.0f}, {"BLACK", 2.0f, 25.0f}};
    // The two rows differ on purpose: this one has an order item, a design and a parameter, while
    // the plain row has only ordered and made figures, which exercises the zero results for what a
    // row lacks.
    CostingRow partRow;
    partRow.kind = 4;
    partRow.design = design.get();
    partRow.hasItem = true;
    partRow.delivery = 950;
    partRow.ordered = 1000;
    partRow.made = 1020;
    partRow.parameters["RATE"] = 7.5f;
    CostingRow plainRow;
    plainRow.kind = 1;
    plainRow.ordered = 400;
    plainRow.made = 410;
    tables->rows = {partRow, plainRow};
    owned->costingTables = tables;
  }
  // The globals hold raw workspace pointers, and the workspaces die with the test. Clearing them
  // here, with the row index and key, keeps a later test from starting in this one's context.
  void TearDown() override {
    reset();
    g.costingWorkspace = nullptr;
    g.costingFallbackWorkspace = nullptr;
    g.costingRowIndex = 0;
    g.costingRowKey = 0;
  }
  void reset() {
    g.statusCode.clear();
    clearCommandState(g);
  }
  // Texts and numbers go on separate stacks, so only the order within each list matters; the last
  // number pushed is on top. What remains is copied out at once because the next call clears the
  // stacks. A blank status comes back as an empty string.
  std::string run(const char* name, const std::vector<std::string>& texts,
                  const std::vector<float>& numbers) {
    reset();
    for (const std::string& t : texts) EXPECT_TRUE(pushText(g, t));
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    leftTexts.clear();
    leftNumbers.clear();
    for (int k = 1; k <= g.parsed.textCount; ++k) leftTexts.emplace_back(textAt(g, k));
    for (int k = 1; k <= g.parsed.numberCount; ++k) leftNumbers.push_back(numberAt(g, k));
    return g.statusCode.isBlank() ? "" : g.statusCode.trimmed();
  }
  // The one number a function leaves, with its status.
  std::pair<std::string, float> number(const char* name, const std::vector<float>& numbers,
                                       const std::vector<std::string>& texts = {}) {
    std::string code = run(name, texts, numbers);
    EXPECT_EQ(leftNumbers.size(), 1u) << name;
    // The size check above does not stop the test, so an empty stack must not reach back(). Minus
    // one is not expected by any case here and makes the comparison fail as well.
    return {code, leftNumbers.empty() ? -1.0f : leftNumbers.back()};
  }
  std::vector<std::string> leftTexts;
  std::vector<float> leftNumbers;
};

TEST_F(Costing, EachSummaryKeywordReportsItsFigureOfTheSelectedLayout) {
  // Expected values are base 100 plus the field's offset, for example COSTDIE 100 + 10 = 110,
  // except NUP and the sheet sizes, which are computed differently for layout 2.
  const struct {
    const char* keyword;
    float first;  // layout 1; layout 2 is 100 more
  } cases[] = {
      {"COSTSHT", 102},   {"COSTITEMS", 103}, {"NUMSHEETS", 104}, {"WASTESHT", 106}, {"WASTEMKRY", 107},
      {"WASTESO", 108},   {"WASTETOT", 109},  {"COSTDIE", 110},   {"COSTDIEC", 111}, {"COSTPRINT", 112},
      {"COSTBOARD", 113}, {"COSTINK", 114},   {"COSTTOT", 115},   {"RULELENQ", 101}, {"NUP", 6},
      {"SHTSIZEX", 1000}, {"SHTSIZEY", 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    EXPECT_EQ(number(c.keyword, {1}), std::make_pair(std::string(), c.first));
    // 0 is the current layout, here layout 2.
    const float second = std::string(c.keyword) == "NUP"                   ? 7
                         : std::string(c.keyword).rfind("SHTSIZE", 0) == 0 ? c.first * 2
                                                                           : c.first + 100;
    EXPECT_EQ(number(c.keyword, {0}), std::make_pair(std::string(), second));
    // There is no third layout. The refusal sets the status but still leaves one number, 0, in
    // place of the argument.
    EXPECT_EQ(number(c.keyword, {3}), std::make_pair(std::string("UIDVAL"), 0.0f));
  }
  // Selecting a layout is the one change the functions make.
  EXPECT_EQ(owned->costingTables->selectedLayout, 2);
}

TEST_F(Costing, WithoutTablesOrRowEveryFigureIsInvalid) {
  const char* const keywords[] = {"COSTTOT",   "NUMSHEETS", "BOARDAREA", "BOARDWT",  "SHTSIZEX",
                                  "NUP",       "INKTOTWT",  "ITEMCOST",  "ITEMDEL",  "ITEMORD",
                                  "ITEMYIELD", "INKCOVER",  "COSTHOUR",  "RUNWASTE", "CCTYPE"};
  // With the tables still in place, a row index of -1 alone makes these layout figures invalid.
  g.costingRowIndex = -1;
  for (const char* k : {"COSTTOT", "NUMSHEETS", "BOARDAREA", "SHTSIZEX", "NUP", "INKTOTWT"})
    EXPECT_EQ(number(k, {1}), std::make_pair(std::string("UIDVAL"), 0.0f)) << k;
  // Back to a usable index, so that the failures below come from the missing tables and not from
  // the row.
  g.costingRowIndex = 0;
  owned->costingTables.reset();
  for (const char* k : keywords) EXPECT_EQ(number(k, {1}), std::make_pair(std::string("UIDVAL"), 0.0f)) << k;
  for (const char* k : {"MKRC", "RUNLENGTH", "INKWT"})
    EXPECT_EQ(number(k, {1, 1}), std::make_pair(std::string("UIDVAL"), 0.0f)) << k;
  // A function that yields text fails with an empty text instead of a 0.
  EXPECT_EQ(run("INKNAME", {}, {1}), "UIDVAL");
  EXPECT_EQ(leftTexts, std::vector<std::string>{""});
}

TEST_F(Costing, ContextWorkspaceComesBeforeTheFallbackAndTheCurrentOne) {
  WorkspacePtr other = makeWorkspace(engine::engineServices());
  // A copy of the tables, so that the total of 999 marks the other workspace while the current one
  // keeps 115.
  auto tables = std::make_shared<CostingTables>(*owned->costingTables);
  tables->layouts[0].summary.totalCost = 999;
  other->costingTables = tables;
  g.costingFallbackWorkspace = other.get();
  EXPECT_EQ(number("COSTTOT", {1}).second, 999);
  // The same workspace is now both context and current. As the fallback has just won over the
  // current one, getting 115 again can only come from the context pointer being looked at first.
  g.costingWorkspace = owned.get();
  EXPECT_EQ(number("COSTTOT", {1}).second, 115);
}

TEST_F(Costing, BoardAreaAndWeightFollowTheUnitScale) {
  // BOARDWT takes the weight per area from this variable of the workspace, so the checks below
  // mean nothing unless it was stored.
  ASSERT_EQ(setNumberVariable(&owned->variables.store, engine::engineStatus().statusCode, "WGHARA", 300.0f),
            1);
  EXPECT_EQ(number("BOARDAREA", {1}).second, 500000.0f);
  EXPECT_FLOAT_EQ(number("BOARDWT", {1}).second, 300.0f / 1000 * 0.5f / 1000);
  // Lengths are divided by the factor once and areas twice: 25.4 x 25.4 = 645.16, which turns
  // 500000 into about 775. The weight does not follow the area ratio; it swaps one division by
  // 1000 for the factor 4.882427734375, giving about 0.732 where it was 0.00015.
  owned->unitFactor = 25.4f;
  EXPECT_FLOAT_EQ(number("BOARDAREA", {1}).second, 500000.0f / 645.16f);
  EXPECT_FLOAT_EQ(number("BOARDWT", {1}).second, 300.0f * 4.882427734375f * 0.5f / 1000);
  EXPECT_FLOAT_EQ(number("RULELENQ", {1}).second, 101.0f / 25.4f);
  EXPECT_FLOAT_EQ(number("SHTSIZEY", {1}).second, 700.0f / 25.4f);
}

TEST_F(Costing, InksByNumberAndByLayout) {
  EXPECT_EQ(run("INKNAME", {}, {2}), "");
  EXPECT_EQ(leftTexts, std::vector<std::string>{"BLACK"});
  EXPECT_TRUE(leftNumbers.empty());
  // Ink numbers start at 1 and two inks exist, so these lie just below the range, just past it and
  // well past it.
  for (float ink : {0.0f, 3.0f, 11.0f}) {
    EXPECT_EQ(run("INKNAME", {}, {ink}), "UIDVAL");
    EXPECT_EQ(leftTexts, std::vector<std::string>{""});
    EXPECT_EQ(number("INKCOVER", {ink}), std::make_pair(std::string("UIDVAL"), 0.0f));
  }
  EXPECT_EQ(number("INKCOSTWT", {1}).second, 3.0f);
  EXPECT_EQ(number("INKCOVER", {2}).second, 25.0f);
  // (ink, layout): the layout on top is popped.
  EXPECT_EQ(number("INKWT", {2, 1}).second, 101.5f);
  EXPECT_EQ(number("INKNCOST", {1, 0}).second, 200.25f);
  EXPECT_EQ(number("INKWT", {3, 1}), std::make_pair(std::string("UIDVAL"), 0.0f));
  EXPECT_EQ(number("INKWT", {1, 3}), std::make_pair(std::string("UIDVAL"), 0.0f));
  EXPECT_EQ(number("INKTOTWT", {1}).second, 100.5f + 101.5f);
}

TEST_F(Costing, MakeReadyAndRunFiguresOfTheContextColumn) {
  // Row 1 is a single centre: every context column gives it.
  for (int index : {0, 1, 3}) {
    g.costingRowIndex = index;
    EXPECT_EQ(number("MKRC", {1, 1}).second, 104.0f) << index;
  }
  // Row 2 is costed per one-up: the context row steps along its chain.
  const struct {
    int32_t rowIndex;
    const char* keyword;
    float layout;
    std::pair<std::string, float> result;
  } cases[] = {
      {0, "MKRS", 1, {"", 125}},      {1, "MKRS", 1, {"", 125}},     {2, "MKRS", 1, {"", 135}},
      {3, "MKRT", 0, {"", 246}},      {4, "MKRT", 1, {"UIDVAL", 0}}, {-1, "MKRC", 1, {"UIDVAL", 0}},
      {2, "RUNLENGTH", 1, {"", 137}}, {2, "RUNSPD", 1, {"", 138}},   {2, "RUNTIME", 0, {"", 239}},
      {2, "MKRC", 3, {"UIDVAL", 0}},
  };
  for (const auto& c : cases) {
    g.costingRowIndex = c.rowIndex;
    EXPECT_EQ(number(c.keyword, {2, c.layout}), c.result) << c.keyword << " " << c.rowIndex;
  }
  // Index 0 is valid, so the refusal below is due to record 3, which neither layout has.
  g.costingRowIndex = 0;
  EXPECT_EQ(number("MKRT", {3, 1}), std::make_pair(std::string("UIDVAL"), 0.0f));
}

TEST_F(Costing, CostCentreRecordsByRowAndKey) {
  // Key 2 steps to GLUE1, hence 100 + 30 + 1 = 131 for record 2. Record 1 has no chain and answers
  // for itself with 102. The argument names the record, not the layout: these figures come from
  // layout 1 although currentLayout is 2.
  g.costingRowKey = 2;
  EXPECT_EQ(number("COSTHOUR", {2}).second, 131.0f);
  EXPECT_EQ(number("COSTSHEET", {1}).second, 102.0f);
  EXPECT_EQ(number("CCTYPE", {2}).second, 4.0f);
  EXPECT_EQ(run("CCNAME", {}, {2}), "");
  EXPECT_EQ(leftTexts, std::vector<std::string>{"GLUE1"});
  // Without a key the record's own figures are used: 100 + 20 + 3 = 123.
  g.costingRowKey = 0;
  EXPECT_EQ(number("RUNWASTE", {2}).second, 123.0f);
  EXPECT_EQ(number("RUNWASTE", {3}), std::make_pair(std::string("UIDVAL"), 0.0f));
  EXPECT_EQ(run("CCNAME", {}, {3}), "UIDVAL");
  EXPECT_EQ(leftTexts, std::vector<std::string>{""});
}

TEST_F(Costing, RowFiguresOfTheContextRow) {
  g.costingRowIndex = 1;
  // An argument of 1 or 0 picks the layout and leaves the row to the context: 100 + 60 for layout
  // 1, then 200 + 61 for layout 2. The 270 below is 200 + 70, row 2 of layout 2, although the
  // context row is still 1.
  EXPECT_EQ(number("ITEMCOST", {1}).second, 160.0f);
  EXPECT_EQ(number("ITEMC1000", {0}).second, 261.0f);
  EXPECT_EQ(number("ITEMCOST", {2}).second, 270.0f);  // n of 2 or more names the row
  EXPECT_EQ(number("ITEMDEL", {1}).second, 950.0f);
  EXPECT_EQ(number("ITEMORD", {1}).second, 1000.0f);
  EXPECT_EQ(number("ITEMYIELD", {1}).second, 1020.0f);
  g.costingRowIndex = 2;
  EXPECT_EQ(number("ITEMDEL", {1}), std::make_pair(std::string(), 0.0f));  // the row has no order item
  EXPECT_EQ(number("ITEMYIELD", {1}).second, 410.0f);
  // The tables hold two rows, so index 3 is an error, unlike a figure that an existing row merely
  // lacks, which reads as 0 with a blank status.
  g.costingRowIndex = 3;
  EXPECT_EQ(number("ITEMYIELD", {1}), std::make_pair(std::string("UIDVAL"), 0.0f));
  EXPECT_EQ(number("ITEMCOST", {1}), std::make_pair(std::string("UIDVAL"), 0.0f));
  // One layout and no row: the layout's own order figure.
  g.costingRowIndex = -1;
  EXPECT_EQ(number("ITEMORD", {1}), std::make_pair(std::string("UIDVAL"), 0.0f));
  owned->costingTables->layouts.pop_back();
  // The current layout number has to follow the removal, since 2 would now point past the end. The
  // remaining layout gives 100 + 50 = 150.
  owned->costingTables->currentLayout = 1;
  EXPECT_EQ(number("ITEMORD", {1}), std::make_pair(std::string(), 150.0f));
}

TEST_F(Costing, DesignVariablesAndParametersOnlyWhileAFormulaRuns) {
  // Stored in the design and not in the current workspace, so reading 42 later shows that the
  // lookup goes through the costed row.
  ASSERT_EQ(setNumberVariable(&design->variables.store, engine::engineStatus().statusCode, "DEPTH", 42.0f),
            1);
  EXPECT_EQ(number("DESVAR", {}, {"DEPTH"}), std::make_pair(std::string(), 0.0f));
  EXPECT_EQ(number("PVAR", {}, {"RATE"}), std::make_pair(std::string(), 0.0f));
  // Both settings matter: the workspace marks a running formula, and index 1 selects the row with
  // the design and the parameter. Before this the same calls give 0 without an error, as unknown
  // names still do afterwards.
  g.costingWorkspace = owned.get();
  g.costingRowIndex = 1;
  EXPECT_EQ(number("DESVAR", {}, {"DEPTH"}), std::make_pair(std::string(), 42.0f));
  EXPECT_EQ(number("DESVAR", {}, {"WIDTH"}), std::make_pair(std::string(), 0.0f));
  EXPECT_EQ(number("PVAR", {}, {"RATE"}).second, 7.5f);
  EXPECT_EQ(number("PVAR", {}, {"RATEXYZ"}).second, 0.0f);  // cut to six characters: "RATEXY"
  EXPECT_EQ(number("PVAR", {}, {"rate"}).second, 0.0f);     // case matters
  EXPECT_TRUE(leftTexts.empty());
  // An overlong name is refused with a status of its own, yet a single 0 is still left.
  EXPECT_EQ(number("DESVAR", {}, {std::string(4096, 'A')}), std::make_pair(std::string("UITBUF"), 0.0f));
  // A row of another kind refers to no design.
  g.costingRowIndex = 2;
  EXPECT_EQ(number("DESVAR", {}, {"DEPTH"}).second, 0.0f);
}

TEST_F(Costing, NoProjectBillOfMaterials) {
  // With no bill available the answer is a plain 0 or an empty text and a blank status, so a
  // formula using it does not fail. The argument is taken off its stack either way.
  EXPECT_EQ(number("PROJBOM", {3}), std::make_pair(std::string(), 0.0f));
  EXPECT_EQ(run("PROJBOMT", {}, {3}), "");
  EXPECT_TRUE(leftNumbers.empty());
  EXPECT_EQ(leftTexts, std::vector<std::string>{""});
  EXPECT_EQ(number("PROJBOMSUM", {}, {"BOX"}), std::make_pair(std::string(), 0.0f));
  EXPECT_TRUE(leftTexts.empty());
  EXPECT_EQ(run("PROJBOMSUM", {""}, {}), "");
  EXPECT_TRUE(leftNumbers.empty());
  EXPECT_TRUE(leftTexts.empty());
}

}  // namespace costing_test
}  // namespace
}  // namespace engine

namespace engine {
namespace {
namespace costing_test {

using testing::TreeWorkspace;

// A 10 x 20 blank of cutting lines with a 2 x 2 hole.
struct Blank : TreeWorkspace {
  // The crease spans the blank at y = 10 and must not split or change the area. Item numbers stay
  // distinct: 100 to 400 for the outline, 500 to 800 for the hole, 900 for the crease.
  Blank() {
    square(0, 0, 10, 20, 100);
    square(4, 4, 6, 6, 500);
    LineItem* crease = makeLine({0, 10}, {10, 10});  // not a cutting line
    crease->typeCode = 2;
    crease->number = 900;
    add(crease);
  }
  // The modulo joins the fourth corner back to the first, which closes the outline. Outline and
  // hole are drawn in the same direction, so direction does not tell them apart.
  void square(float x0, float y0, float x1, float y1, int16_t first) {
    const Point2D corners[] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    for (int i = 0; i < 4; ++i) {
      LineItem* line = makeLine(corners[i], corners[(i + 1) % 4]);
      line->typeCode = 1;
      line->number = static_cast<int16_t>(first + 100 * i);
      add(line);
    }
  }
};

// The scope makes the given workspace current for this one call, which lets the same helper
// measure a design and a sheet. The value is read before the command state is cleared, because
// clearing empties the number stack.
float materialArea(EngineContext* workspace, float n) {
  EngineGlobals& g = engineGlobals();
  CurrentContextScope scope{workspace, nullptr};
  g.statusCode.clear();
  clearCommandState(g);
  EXPECT_TRUE(pushNumber(g, n));
  evalBuiltinFunction(g, builtinCodeOf("AREAM"));
  EXPECT_TRUE(g.statusCode.isBlank());
  EXPECT_EQ(g.parsed.numberCount, 1);
  const float value = numberAt(g, 1);
  clearCommandState(g);
  return value;
}

TEST(MaterialArea, OfTheDesignItselfOrOfEveryCopyPlacedOnTheMainLayer) {
  testkit::startStatementServices();
  Blank blank;
  // Argument 0 gives the full outline, 10 x 20 = 200; argument 1 takes the hole off, 200 - 2 x 2 =
  // 196.
  EXPECT_NEAR(materialArea(&blank.workspace, 0), 200.0f, 0.01f);
  EXPECT_NEAR(materialArea(&blank.workspace, 1), 196.0f, 0.01f);

  TreeWorkspace sheet;
  ItemTreeNode* layer = sheet.addSection("L1", 100);
  // Shifts of 30, 60 and 90 keep the 10 wide copies apart, so the areas simply add up: 3 x 200 =
  // 600 and 3 x 196 = 588. The copies refer to the blank's workspace, which is declared first and
  // so outlives the sheet.
  for (int16_t k = 1; k <= 3; ++k)
    testing::makeExternal(sheet.addSection("COPY", static_cast<int16_t>(100 * k), layer), &blank.workspace,
                          testing::shift(30.0f * k, 0));
  EXPECT_NEAR(materialArea(&sheet.workspace, 0), 600.0f, 0.05f);
  EXPECT_NEAR(materialArea(&sheet.workspace, 1), 588.0f, 0.05f);
  // An empty main layer holds no material.
  TreeWorkspace empty;
  empty.addSection("L1", 100);
  EXPECT_EQ(materialArea(&empty.workspace, 0), 0.0f);
}

// A 50 x 100 blank with one horizontal crease at y = 30.
struct Creased : TreeWorkspace {
  Creased() {
    const Point2D corners[] = {{0, 0}, {50, 0}, {50, 100}, {0, 100}};
    for (int i = 0; i < 4; ++i)
      line(corners[i], corners[(i + 1) % 4], 1, static_cast<int16_t>(100 + 100 * i));
    line({0, 30}, {50, 30}, 2, 900);
  }
  void line(Point2D a, Point2D b, int16_t type, int16_t number) {
    LineItem* item = makeLine(a, b);
    item->typeCode = type;
    item->number = number;
    add(item);
  }
};

TEST(CreasePositions, ByKindFromEitherEdge) {
  testkit::startStatementServices();
  Creased design;
  EngineGlobals& g = engineGlobals();
  CurrentContextScope scope{&design.workspace, nullptr};
  // Returns status and number as a pair. The pair is built before the state is cleared, since the
  // number is still on the stack until then.
  auto call = [&](const char* keyword, std::vector<float> args) {
    g.statusCode.clear();
    clearCommandState(g);
    for (float v : args) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(keyword));
    EXPECT_EQ(g.parsed.numberCount, 1) << keyword;
    const std::pair<std::string, float> out{g.statusCode.isBlank() ? "" : g.statusCode.trimmed(),
                                            numberAt(g, 1)};
    clearCommandState(g);
    return out;
  };
  // Position 0 is the starting edge and the last position is the opposite edge. From the bottom
  // they are 0, 30 and 100; from the top the crease lies at 100 - 30 = 70. Index 3 and index -1
  // fall outside and are refused.
  const struct {
    float kind, i;
    std::pair<std::string, float> result;
  } cases[] = {
      {4, 0, {"", 0}},  {4, 1, {"", 30}},      {4, 2, {"", 100}},       // along y from the bottom
      {3, 1, {"", 70}}, {3, 2, {"", 100}},                              // along y from the top
      {1, 1, {"", 50}}, {4, 3, {"UIDVAL", 0}}, {4, -1, {"UIDVAL", 0}},  // across x: only the two bounds
  };
  for (const auto& c : cases) EXPECT_EQ(call("CUMEVAL", {c.kind, c.i}), c.result) << c.kind << " " << c.i;
  // The count leaves out the starting edge: 30 and 100 along y make 2, and the far edge at 50
  // alone makes 1 across x.
  EXPECT_EQ(call("NCUMES", {2}), std::make_pair(std::string(), 2.0f));
  EXPECT_EQ(call("NCUMES", {1}), std::make_pair(std::string(), 1.0f));
  // Positions are divided by the unit factor, so the crease at 30 reads as 15.
  design.workspace.unitFactor = 2;
  EXPECT_EQ(call("CUMEVAL", {4, 1}).second, 15.0f);
}

}  // namespace costing_test
}  // namespace
}  // namespace engine
