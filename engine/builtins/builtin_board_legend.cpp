// Board, line-type legend and rule-length functions of the built-in
// evaluator: the board values of the design or of a canvas part, the rows
// of the line-type legend (length, cost, rule height, name and the command
// that draws the row's line) and the rule lengths of the tooling layers.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/builtins/blanking_tables.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/line_type_legend.h"
#include "engine/diemaking/rule_lengths.h"
#include "engine/layouts/design_size.h"
#include "engine/parser/text_utils.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// CAL, IL, OG, CRRV: the board's caliper, inside loss, outside gain and
// rounding value of the design or, on a canvas with parts, of part n. Read
// only in the workspace modes 1 and 4; 0 for whatever is missing.
float boardValue(EngineContext* workspace, int which, float partNumber) {
  static const char* const kNames[] = {"CAL", "IL", "OG", "CRRV"};
  if (!workspace || (workspace->mode != 1 && workspace->mode != 4)) return 0.0f;
  const char* member = which >= 1 && which <= 4 ? kNames[which - 1] : kNames[0];
  char name[48];
  if (workspace->partCount > 0) {
    const int part = truncatedWhole(partNumber);
    if (part > workspace->partCount) return 0.0f;
    std::snprintf(name, sizeof name, "DB%d.BOARD.%s", part, member);
  } else {
    std::snprintf(name, sizeof name, "%s", member);
  }
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) != 1)
    value = 0.0f;
  return value;
}

void boardValueFunction(EngineGlobals& g, int code) {
  static const int kIL = builtinCodeOf("IL"), kOG = builtinCodeOf("OG"), kCRRV = builtinCodeOf("CRRV");
  if (!haveArguments(g, 1, 0)) return;
  const int which = code == kIL ? 2 : code == kOG ? 3 : code == kCRRV ? 4 : 1;
  const float part = numberSlot(g);
  dropNumbers(g, 1);
  const float value = boardValue(currentWorkspace(), which, part);
  g.statusCode.clear();
  (void)pushNumber(g, value);
}

// The legend row that the row number (below the mode, on top) names, with
// the legend prepared for the current workspace; grouped by generic type
// when the mode, truncated, is 1. The mode is popped; none for a missing row.
LegendRowRef takeLegendRow(EngineGlobals& g, int& rowNumber, int& mode) {
  mode = truncatedWhole(numberSlot(g));
  dropNumbers(g, 1);
  rowNumber = truncatedWhole(numberSlot(g));
  LineTypeLegend& legend = getLineTypeLegend();
  buildLineTypeLegend(legend, currentWorkspace(), mode == 1);
  return legendRowsFrom(legend, rowNumber);
}

// LTLENGTH, LTCOST: the row's total length in workspace units, or for a row
// of a rule type its length times the rule cost.
void legendLengthValue(EngineGlobals& g, int code) {
  static const int kCost = builtinCodeOf("LTCOST");
  if (!haveArguments(g, 2, 0)) return;
  int row = 0, mode = 0;
  const LegendRowRef entry = takeLegendRow(g, row, mode);
  if (!entry) return (void)g.statusCode.set(status::UIDVAL);
  if (code != kCost) {
    numberSlot(g) = entry->length / userUnitScale();
  } else if (entry->named) {
    numberSlot(g) = entry->length * entry->ruleCost;
  } else {
    numberSlot(g) = 0.0f;
    g.statusCode.set(status::UIDVAL);
  }
}

// LTHEIGHT: the row's rule height in workspace units.
void legendHeightValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  int row = 0, mode = 0;
  const LegendRowRef entry = takeLegendRow(g, row, mode);
  if (!entry) return (void)g.statusCode.set(status::UIDVAL);
  numberSlot(g) = entry->ruleHeight / userUnitScale();
}

// LTNAME: the row's text as the legend shows it.
void legendNameValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  int row = 0, mode = 0;
  const LegendRowRef entry = takeLegendRow(g, row, mode);
  dropNumbers(g, 1);
  if (!entry) return (void)g.statusCode.set(status::UIDVAL);
  const std::string text = legendRowText(*entry);
  (void)pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
}

// LTLINE: the command that draws the row's line; a row taken from another
// workspace names that workspace's file.
void legendLineValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  int row = 0, mode = 0;
  const LegendRowRef entry = takeLegendRow(g, row, mode);
  dropNumbers(g, 1);
  if (!entry) return (void)g.statusCode.set(status::UIDVAL);
  EngineContext* source = entry->workspace;
  const bool bevel = entry->code >= 267 && entry->code <= 270;
  std::string text;
  char buffer[96];
  if (source && source != currentWorkspace() && (entry->named || bevel)) {
    std::snprintf(buffer, sizeof buffer, "#LTLINE %d %d %d %d %d ", 3, row, static_cast<int>(entry->code),
                  static_cast<int>(entry->pointage), static_cast<int>(entry->subtype));
    text = buffer + source->filePath;
  } else {
    std::snprintf(buffer, sizeof buffer, "#LTLINE %d %d %d %d %d", mode, row, static_cast<int>(entry->code),
                  static_cast<int>(entry->pointage), static_cast<int>(entry->subtype));
    text = buffer;
  }
  (void)pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
}

// Pushes the rule length of the layer; the filter text is read with the
// evaluation stacks kept.
void pushRuleLength(EngineGlobals& g, int selector, const char* filterText) {
  SavedEvaluationStacks saved;
  saveEvaluationStacks(g, saved);
  const float length = toolingRuleLength(selector, filterText);
  restoreEvaluationStacks(g, saved);
  g.statusCode.clear();
  (void)pushNumber(g, length);
  g.statusCode.clear();
}

// RULELEN: the rule length of the main layer selected by the text.
void ruleLengthByText(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string text = copyTopText(g);
  --g.parsed.textCount;
  if (!g.statusCode.isBlank()) return;
  pushRuleLength(g, 1, text.c_str());
}

// LENTYPE: the rule length of one line type.
void ruleLengthByType(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  char text[32];
  std::snprintf(text, sizeof text, "TYPE %d", roundedWhole(numberSlot(g)));
  dropNumbers(g, 1);
  pushRuleLength(g, 1, text);
}

// The code 700 + n of the stripping component registered under the name
// (ignoring case) as "STCOM.C<n>.W$"; the search stops at the first
// unregistered number. 0 when not found.
int strippingComponentCode(EngineContext* workspace, const std::string& name) {
  constexpr int kMaxComponents = 99;
  if (!workspace) return 0;
  for (int n = 1; n <= kMaxComponents; ++n) {
    char variable[32];
    std::snprintf(variable, sizeof variable, "STCOM.C%d.W$", n);
    std::string registered;
    if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, variable, registered) !=
        1)
      break;
    if (sameTextIgnoreCase(registered.c_str(), name.c_str())) return 700 + n;
  }
  engineStatus().statusCode.clear();
  return 0;
}

int32_t strippingComponentCount(const std::string& name) {
  const int code = strippingComponentCode(currentWorkspace(), name);
  const StripCounterTable* table = stripCounterTable();
  if (!table) return 0;
  for (const BlankingClassEntry& e : table->entries)
    if (e.sectionClass == code) return e.count;
  return 0;
}

// SCNCOUNT: the count of the stripping component of that name.
void componentCountValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string name = copyTopText(g);
  --g.parsed.textCount;
  if (!g.statusCode.isBlank()) return;
  const int32_t count = strippingComponentCount(name);
  g.statusCode.clear();
  (void)pushNumber(g, static_cast<float>(count));
}

// MSIZE: the size of the design, or on a canvas of part n, in workspace
// units.
void designSizeValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = currentWorkspace();
  const int part = workspace && workspace->partCount > 0 ? truncatedWhole(numberSlot(g)) : 0;
  const float size = designSize(workspace, part);
  const float scale = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  g.statusCode.clear();
  numberSlot(g) = size / scale;
}

// UPPBLEN: the rule length of tooling layer n + 6 by its default filter.
void ruleLengthByLayer(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int n = truncatedWhole(numberSlot(g));
  dropNumbers(g, 1);
  pushRuleLength(g, n + 6, nullptr);
}

}  // namespace

void addBoardLegendFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"CAL", boardValueFunction},       {"IL", boardValueFunction},      {"OG", boardValueFunction},
      {"CRRV", boardValueFunction},      {"LTLENGTH", legendLengthValue}, {"LTCOST", legendLengthValue},
      {"LTHEIGHT", legendHeightValue},   {"LTNAME", legendNameValue},     {"LTLINE", legendLineValue},
      {"RULELEN", ruleLengthByText},     {"LENTYPE", ruleLengthByType},   {"UPPBLEN", ruleLengthByLayer},
      {"SCNCOUNT", componentCountValue}, {"MSIZE", designSizeValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
