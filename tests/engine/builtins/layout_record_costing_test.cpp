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
#include "engine/layouts/layout_record.h"
#include "engine/layouts/run_computation.h"
#include "engine/session/engine_globals.h"

namespace engine {
namespace {

TEST(LayoutRecordCosting, TheSummaryAndRunFunctionsReportTheRecordsFigures) {
  installStatementServices();
  EngineGlobals& g = engineGlobals();
  WorkspacePtr owned = makeWorkspace();
  CurrentContextScope scope{owned.get(), nullptr};
  LayoutRecord& layout = makeLayoutRecord(owned.get());
  layout.oneUps.push_back(OneUpRecord{});
  layout.orderItems.push_back(OrderItem{});
  layout.orderItems[0].ups = 4;
  CostCentre press;
  press.type = 2;
  press.name = "Press";
  const std::pair<int, const char*> formulas[] = {{kMakeReadySheets, "50"},
                                                  {kRunSpeed, "5000"},
                                                  {kCostPerHour, "100"},
                                                  {kCostPerSheet, "0.01"},
                                                  {kMakeReadyCost, "20"}};
  for (const auto& [slot, text] : formulas) press.formulas[static_cast<size_t>(slot)].text = text;
  layout.centres.push_back(press);
  layout.run = 1000;

  const auto value = [&](const char* name, std::initializer_list<float> numbers) {
    g.statusCode.clear();
    clearCommandState(g);
    for (float v : numbers) EXPECT_TRUE(pushNumber(g, v));
    evalBuiltinFunction(g, builtinCodeOf(name));
    EXPECT_TRUE(g.statusCode.isBlank()) << name << " " << g.statusCode.trimmed();
    return g.parsed.numberCount == 1 ? numberAt(g, 1) : -1.0f;
  };
  // 100 x 0.2 hours + 20 + 0.01 x 1000.
  EXPECT_NEAR(value("COSTPRINT", {0}), 50.0f, 1e-3);
  EXPECT_EQ(value("NUMSHEETS", {0}), 1050.0f);
  EXPECT_EQ(value("NUP", {0}), 4.0f);
  EXPECT_EQ(value("RUNLENGTH", {1, 0}), 1000.0f);
  EXPECT_EQ(value("RUNSPD", {1, 0}), 5000.0f);
  EXPECT_EQ(value("MKRS", {1, 0}), 50.0f);
  g.statusCode.clear();
  clearCommandState(g);
}

TEST(LayoutRecordCosting, FormulasAreEvaluatedInTheLayoutOnlyWhenForcedOrLayoutDependent) {
  installStatementServices();
  installNumberTextEvaluation();
  EngineGlobals& g = engineGlobals();
  WorkspacePtr owned = makeWorkspace();
  WorkspacePtr other = makeWorkspace();
  CurrentContextScope scope{other.get(), nullptr};
  (void)makeLayoutRecord(owned.get());
  CostFormula f;
  f.text = "2*3+1";
  f.value = 5.0f;
  EXPECT_EQ(evaluateCostFormula(owned.get(), nullptr, f, 0, false), 5.0f);
  EXPECT_EQ(evaluateCostFormula(owned.get(), nullptr, f, 0, true), 7.0f);
  EXPECT_EQ(f.value, 7.0f);
  f.text = "4*(";  // does not compile: 0
  f.layoutDependent = 1;
  EXPECT_EQ(evaluateCostFormula(owned.get(), nullptr, f, 0, false), 0.0f);
  // The context is put back.
  EXPECT_EQ(currentWorkspace(), other.get());
  EXPECT_EQ(g.costingWorkspace, nullptr);
  g.statusCode.clear();
}

}  // namespace
}  // namespace engine
