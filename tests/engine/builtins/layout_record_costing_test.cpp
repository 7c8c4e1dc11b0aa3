// The costing built-in functions of a layout workspace answer from its
// layout record.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/number_text_evaluation.h"
#include "engine/dispatch/statement_runner.h"
#include "engine/filters/range_lists.h"
#include "engine/layouts/layout_record.h"
#include "engine/layouts/run_computation.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "testkit/expect_geometry.h"
#include "tests/engine/layouts/layout_fixture.h"
#include "testkit/command_services.h"

namespace engine {
namespace {
namespace layout_record_costing_test {

// The record is filled by hand here, so the functions are tested on known figures without loading
// any variables.
TEST(LayoutRecordCosting, TheSummaryAndRunFunctionsReportTheRecordsFigures) {
  testkit::startStatementServices();
  EngineGlobals& g = engineGlobals();
  testing::LayoutFixture t;
  // The costing functions take no workspace argument, so the layout's workspace has to be the
  // current one.
  CurrentContextScope scope{&t.ws, nullptr};
  LayoutRecord& layout = t.layout;
  // One design placed four times, which is the 4 that NUP reports.
  t.addItem(t.addOneUp(), 4);
  CostCentre press;
  press.type = 2;
  press.name = "Press";
  const std::pair<int, const char*> formulas[] = {{kMakeReadySheets, "50"},
                                                  {kRunSpeed, "5000"},
                                                  {kCostPerHour, "100"},
                                                  {kCostPerSheet, "0.01"},
                                                  {kMakeReadyCost, "20"}};
  // The slot is the index of the formula, so the pairs may stand in any order. The centre has to
  // be complete before it is added below, as the record receives a copy.
  for (const auto& [slot, text] : formulas) press.formulas[static_cast<size_t>(slot)].text = text;
  layout.centres.push_back(press);
  layout.run = 1000;

  const auto value = [&](const char* name, std::initializer_list<float> numbers) {
    g.statusCode.clear();
    clearCommandState(g);
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    EXPECT_TRUE(g.statusCode.isBlank()) << name << " " << g.statusCode.trimmed();
    // Gives -1 unless exactly one number is left, so a result that is missing or an argument that
    // was not popped fails the comparison.
    return g.parsed.numberCount == 1 ? numberAt(g, 1) : -1.0f;
  };
  // 100 x 0.2 hours + 20 + 0.01 x 1000.
  EXPECT_NEAR(value("COSTPRINT", {0}), 50.0f, testkit::kChainedTolerance);
  // The run of 1000 plus the 50 make-ready sheets of the press.
  EXPECT_EQ(value("NUMSHEETS", {0}), 1050.0f);
  EXPECT_EQ(value("NUP", {0}), 4.0f);
  EXPECT_EQ(value("RUNLENGTH", {1, 0}), 1000.0f);
  EXPECT_EQ(value("RUNSPD", {1, 0}), 5000.0f);
  EXPECT_EQ(value("MKRS", {1, 0}), 50.0f);
  g.statusCode.clear();
  clearCommandState(g);
}

TEST(LayoutRecordCosting, FormulasAreEvaluatedInTheLayoutOnlyWhenForcedOrLayoutDependent) {
  testkit::startStatementServices();
  // Adds the evaluation of formula texts to the services, which this test needs for "2*3+1" to
  // become a number.
  testkit::editServices(engine::addNumberTextEvaluation);
  EngineGlobals& g = engineGlobals();
  WorkspacePtr owned = makeWorkspace(engine::engineServices());
  WorkspacePtr other = makeWorkspace(engine::engineServices());
  // The current workspace is deliberately not the one that owns the record, so the evaluation has
  // to switch to it and back again.
  CurrentContextScope scope{other.get(), nullptr};
  (void)makeLayoutRecord(owned.get());
  CostFormula f;
  f.text = "2*3+1";
  // The stored value differs from what the text gives, 7, so the result shows whether the formula
  // was evaluated or just read.
  f.value = 5.0f;
  // Neither forced nor dependent on the layout, so the stored 5 is returned and the text is not
  // evaluated.
  EXPECT_EQ(evaluateCostFormula(owned.get(), nullptr, f, 0, false), 5.0f);
  EXPECT_EQ(evaluateCostFormula(owned.get(), nullptr, f, 0, true), 7.0f);
  // An evaluation also stores its result, which later calls without force would return.
  EXPECT_EQ(f.value, 7.0f);
  f.text = "4*(";  // does not compile: 0
  // The mark alone is enough to have the text evaluated again: the result is 0 and not the stored
  // 7.
  f.layoutDependent = 1;
  EXPECT_EQ(evaluateCostFormula(owned.get(), nullptr, f, 0, false), 0.0f);
  // The context is put back.
  EXPECT_EQ(currentWorkspace(), other.get());
  EXPECT_EQ(g.costingWorkspace, nullptr);
  g.statusCode.clear();
}


// A layout workspace loads its record from its variables on the first cost
// function: its design placed four times, a press centre under "CCEN.".
TEST(LayoutRecordCosting, ALayoutWorkspaceIsCostedFromItsVariables) {
  testkit::startStatementServices();
  testkit::editServices(engine::addNumberTextEvaluation);
  EngineGlobals& g = engineGlobals();
  testing::LayoutFixture t;
  // The mode makes this a layout workspace, whose record is read from the variables set below.
  t.ws.mode = kLayoutWorkspaceMode;
  EngineContext* design = t.addDesign("CARTON.XRQ");
  for (int i = 0; i < 4; ++i) t.place(design, 0);
  CurrentContextScope scope{&t.ws, nullptr};
  // The number of centres comes first and the entries of each follow under C1. Names that end in
  // "$" hold texts, so the formulas are stored as text and the type and run as numbers.
  t.set("CCEN.NCEN", 1);
  t.set("CCEN.C1.TYPE", 2);
  t.set("CCEN.C1.USED", 1);
  t.setText("CCEN.C1.NAME$", "Press");
  t.setText("CCEN.C1.MKRS$", "50");
  t.setText("CCEN.C1.SPD$", "5000");
  t.set("LAY.RUN", 1000);

  const auto value = [&](const char* name, std::initializer_list<float> numbers, const char* code) {
    g.statusCode.clear();
    clearCommandState(g);
    EXPECT_TRUE(pushNumber(g, 123.0f));  // below the arguments: kept
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    EXPECT_EQ(g.statusCode.isBlank() ? "" : g.statusCode.trimmed(), code) << name;
    // The kept number and one result must be there even when a status is set, so the number read
    // below exists in both cases.
    EXPECT_EQ(g.parsed.numberCount, 2) << name;
    EXPECT_EQ(numberAt(g, 1), 123.0f) << name;
    g.statusCode.clear();
    return numberAt(g, 2);
  };
  // Without the press sheet limits and rates nothing is costed.
  (void)value("NUP", {0}, "UIDVAL");
  // The same call of NUP succeeds once these are set, so the failed attempt above does not prevent
  // a later load.
  for (const char* name : {"LAYP.SHT.MAXW", "LAYP.SHT.MAXH", "LAYP.DIE.CMM", "LAYP.DIE.CSQM", "LAYP.BRDC"})
    t.set(name, 1000);
  EXPECT_EQ(value("NUP", {0}, ""), 4.0f);
  // Again 1000 plus 50, this time from the formula text "50" in the variables.
  EXPECT_EQ(value("NUMSHEETS", {0}, ""), 1050.0f);
  EXPECT_EQ(value("RUNSPD", {1, 0}, ""), 5000.0f);
  // The record's entries were written for the next load.
  EXPECT_EQ(t.number("LAYP.NITEMS"), 1.0f);
  // The four copies make a single item, named by the file of the design.
  EXPECT_EQ(t.text("LAYP.ORD.I1.FN$"), "CARTON.XRQ");
  // Another copy placed counts at once.
  t.place(design, 0);
  // Nothing is cleared or reloaded by the test in between; the count is expected to follow the
  // placed copies.
  EXPECT_EQ(value("NUP", {0}, ""), 5.0f);
  g.statusCode.clear();
  clearCommandState(g);
}

// The layout's system values in its cost formulas: the run, make-ready and
// running time of the centre being costed, the sheet size and the ups.
TEST(LayoutRecordCosting, CostFormulasReadTheLayoutsSystemValues) {
  testkit::startStatementServices();
  testkit::editServices(engine::addNumberTextEvaluation);
  EngineGlobals& g = engineGlobals();
  testing::LayoutFixture t;
  ItemTreeNode* node = nullptr;
  insertItemInSection(&t.ws, newNamedSectionItem("SHEET", 200), t.ws.root, &node);
  // The sheet is looked up by its path in the tree, and its box is set on the node found there.
  ItemTreeNode* sheet = lookupSection(&t.ws, t.ws.root, ":SHEET");
  ASSERT_NE(sheet, nullptr);
  // The box is given as least and greatest x, then least and greatest y, so the sheet is 1000 wide
  // and 700 high.
  sheet->box = BoundingBox{0.0f, 1000.0f, 0.0f, 700.0f};
  t.addItem(t.addOneUp(), 3);
  // The reference is to the centre in the layout, so the values computed below can be read through
  // it. The formulas use system values that exist only while this centre is being costed, such as
  // its own make-ready time.
  CostCentre& press = t.add(testing::LayoutFixture::centre(2,
                                                            {{kMakeReadyTime, "2"},
                                                             {kMakeReadyCost, "#MKRT*10"},
                                                             {kRunSpeed, "5000"},
                                                             {kCostPerHour, "#RUNTIME*100"},
                                                             {kCostPerSheet, "#RUN+#SHTSIZEX+#SHTSIZEY/100+#NUP*1000"}},
                                                            "Press"));
  t.layout.run = 1000;
  // No context scope is open yet, so the formulas must find their layout through the workspace
  // passed here.
  computeRunQuantities(&t.ws, 1000, -1, true);
  // The make-ready time 2 times 10; that time has to be evaluated before the cost that uses it.
  EXPECT_FLOAT_EQ(press.value(kMakeReadyCost), 20.0f);
  EXPECT_NEAR(press.value(kCostPerHour), 20.0f, testkit::kComputedTolerance);  // 1000 / 5000 hours x 100
  // The run 1000, the width 1000, the height 700 / 100 = 7 and 3 ups x 1000 add up to 5007.
  EXPECT_FLOAT_EQ(press.value(kCostPerSheet), 1000.0f + 1000.0f + 7.0f + 3000.0f);
  EXPECT_TRUE(g.statusCode.isBlank());

  // Outside a costing the run is the layout's; in inches the sheet is
  // measured in inches.
  CurrentContextScope scope{&t.ws, nullptr};
  t.ws.unitFactor = 25.4f;
  const auto number = [&](const char* text) {
    // Starts at -1, which no expected result equals, so a value that was not written would be
    // noticed.
    float value = -1.0f;
    EXPECT_TRUE(evaluateNumberText(text, &value)) << text;
    g.statusCode.clear();
    return value;
  };
  EXPECT_FLOAT_EQ(number("#RUN"), 1000.0f);
  // No centre is being costed now, so there is no make-ready time and the value is 0 without a
  // failure.
  EXPECT_FLOAT_EQ(number("#MKRT"), 0.0f);
  EXPECT_NEAR(number("#SHTSIZEX"), 1000.0f / 25.4f, testkit::kChainedTolerance);
  EXPECT_FLOAT_EQ(number("#NUP"), 3.0f);
  WorkspacePtr plain = makeWorkspace(engine::engineServices());
  // The inner scope makes a workspace without a layout current. Its system values are still known
  // names and evaluate to 0.
  CurrentContextScope other{plain.get(), nullptr};
  EXPECT_FLOAT_EQ(number("#RUN"), 0.0f) << "no layout";
  EXPECT_FLOAT_EQ(number("#SHTSIZEY"), 0.0f);
  clearCommandState(g);
}

}  // namespace layout_record_costing_test
}  // namespace
}  // namespace engine
