// LENgth: options, target section and the result.
#include "engine/base/engine_status.h"
#include "engine/report_commands/length_command.h"

#include <cmath>

#include "engine/command_params/command_filter.h"
#include "engine/report_commands/item_measure.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/process_filter_list.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan_stages/filter_stages.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/pending_variables.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Measures the total length or the number of items in a target section and prints the result or
// stores it in a variable. measureItemsCommand prepares stages, filter and target, and starts the
// walk when each of these steps has succeeded. Failures travel in the shared status code, which is
// tested before the walk and again before the result is delivered. The clean-up at the end runs in
// either case.
constexpr int kOptionLn = 157;
constexpr int kOptionVariable = 285;
constexpr int kOptionWindow = 291;
constexpr int16_t kLengthDefaultLevel = 0;

void storeResult(EngineGlobals& g, EngineContext* workspace, float result) {
  // The result needs both a workspace to hold the variable and at least one name from the command;
  // otherwise the status is set and nothing is stored.
  if (workspace == nullptr || g.interpreter.names.nameSlotCount < 1) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  clearPendingVariables(workspace->variables.store, engineStatus().statusCode);
  setNumberVariablePath(&workspace->variables.store, engineStatus().statusCode,
                        g.interpreter.names.nameSlots[0], 1, result);
}

void printResult(EngineGlobals& g, bool countMode, float result, float unitFactor) {
  writeNewLine(g.output);
  writeText(g.output, countMode ? "Number of items =" : "Total length =");
  writeValueOrBig(g.output, result, unitFactor);
  writeNewLine(g.output);
}

}  // namespace

void measureItemsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  const float unitFactor = workspace ? workspace->unitFactor : 1.0f;
  MeasureOptions options;
  options.countMode = optionPresent(g, kOptionLn);
  options.noCache = optionPresent(g, kOptionWindow);
  // What the processing stages make of the items is measured, "STRetch"
  // included (its stage scales each item by the two factors); stages that
  // cannot run here are refused rather than measured without them.
  ScanFilterNode* stages = nullptr;
  if (buildProcessFilterList(g, &stages) && !scanFiltersBuilt(stages)) g.statusCode.set(status::UICSYS);
  // A list that is not null makes measureSectionItems walk each placement of an external design,
  // so one without process stages is dropped first.
  if (!hasProcessStages(stages)) releaseToFreeList(&stages);
  WorkspacePtr fileWorkspace;
  SectionCursor target;
  float total = 0.0f;
  if (g.statusCode.isBlank() && buildItemFilterWithLevel(g, workspace, kLengthDefaultLevel) &&
      getTargetSection(g, fileWorkspace, target) && (!stages || startScanFilters(stages)))
    measureSectionItems(target, identityTransform(), &commandItemFilter(), options, total, stages);
  // Not tied to success, so stages are also ended when an earlier step failed.
  endScanFilters(stages);
  releaseToFreeList(&stages);
  if (g.statusCode.isBlank()) {
    // Counts are summed as a float and rounded to a whole number: 11.9999 becomes 12. Lengths are
    // divided by the unit factor instead: 254 at 25.4 gives 10.
    const float result = options.countMode ? std::trunc(total + 0.5f) : total / unitFactor;
    if (optionPresent(g, kOptionVariable)) storeResult(g, workspace, result);
    else printResult(g, options.countMode, result, unitFactor);
  }
  resetCommandFilterState();
}

}  // namespace engine
