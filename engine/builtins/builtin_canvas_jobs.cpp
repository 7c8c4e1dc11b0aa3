// The canvas job family of the built-in functions: what a program can ask
// about the parts of a canvas workspace and the layout jobs on it.
//
// A job is a master layout part with its sheets; "layout L" is, for L > 0,
// the L-th job (a layout part that is its own master) and, for L = 0, the
// master of the current part. Its sheets are numbered from 1 (the master
// first); sheet 0 always stands for the current part. The placement list of
// a sheet (or of a whole job) has one entry per placed part: the part, the
// quantity the job needs of it and the quantity the sheets place.
//
// Outside a canvas every number answers 0 and every text the empty text,
// with no status. Numbers are taken in the order they were given and the
// result replaces the first of them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/design_extents.h"
#include "engine/layouts/design_size.h"
#include "engine/layouts/layout_placements.h"
#include "engine/layouts/nesting_params.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"
#include "platform/status_word.h"

namespace engine {
namespace {

constexpr const char* kRuleLengthText = "#LENRULE";

// The current workspace when it has canvas parts, else null.
EngineContext* currentCanvas() {
  EngineContext* workspace = currentWorkspace();
  return workspace != nullptr && workspace->partCount > 0 ? workspace : nullptr;
}

int wholeArgument(EngineGlobals& g, int below) {
  return truncatedWhole(static_cast<double>(numberSlot(g, below)));
}

// Takes `count` numbers (first given first) and leaves the slot of the first
// as the result slot.
std::vector<int> takeWholeArguments(EngineGlobals& g, int count) {
  std::vector<int> values(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) values[static_cast<size_t>(i)] = wholeArgument(g, count - 1 - i);
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - (count - 1));
  return values;
}

bool pushResultText(EngineGlobals& g, const std::string& text) {
  return pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
}

float numberOr(EngineContext* workspace, const std::string& name, float fallback) {
  float value = 0.0f;
  const bool found =
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) == 1;
  engineGlobals().statusCode.clear();
  return found ? value : fallback;
}

// The sheet of part n in internal units: its "EDGE" box when that is not
// empty, else "STDR.P<n>.SHEETW" and "SHEETH" (0 when missing).
void sheetSize(EngineContext* workspace, int part, double& width, double& height) {
  BoundingBox box;
  if (getPartEdgeBox(workspace, part, &box) > 0) {
    width = static_cast<double>(box.xmax) - box.xmin;
    height = static_cast<double>(box.ymax) - box.ymin;
    return;
  }
  const std::string group = "STDR.P" + std::to_string(part) + ".";
  width = numberOr(workspace, group + "SHEETW", 0.0f);
  height = numberOr(workspace, group + "SHEETH", 0.0f);
}

// The evaluators of the workspace's services (the caller's evaluation state
// kept); without them the function fails "UICSYS" rather than give a value it
// did not compute.
int evalTextKeepingState(EngineContext* workspace, const std::string& text, std::string& out,
                         platform::StatusWord* failure = nullptr) {
  out.clear();
  if (auto evaluate = runningServices(workspace).builtinExpressions.evalText) {
    return evaluate(workspace, text, out, failure);
  }
  engineGlobals().statusCode.set(status::UICSYS);
  if (failure) failure->set(status::UICSYS);
  return 0;
}

int evalNumberKeepingState(EngineContext* workspace, const std::string& text, float& out) {
  out = 0.0f;
  if (auto evaluate = runningServices(workspace).builtinExpressions.evalNumber)
    return evaluate(workspace, text, out);
  engineGlobals().statusCode.set(status::UICSYS);
  return 0;
}

// Evaluates with part n current for the length of the evaluation.
template <typename Evaluate>
auto withPartCurrent(EngineContext* workspace, int part, Evaluate evaluate) {
  const int16_t saved = workspace->selectedPart;
  workspace->selectedPart = static_cast<int16_t>(part);
  auto result = evaluate();
  workspace->selectedPart = saved;
  return result;
}

// ---- CANVASGETR, CANVASGETT ----

// CANVASGETR(kind): 1 the live parts, 2 the jobs, 3 the live number of the
// current part, 4 and 5 the current part's job and its place among the
// job's sheets.
void canvasValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int kind = takeWholeArguments(g, 1)[0];
  float& result = numberSlot(g);
  result = 0.0f;
  EngineContext* workspace = currentCanvas();
  if (workspace == nullptr) return;
  int current = 0;
  if (kind == 1) {
    result = static_cast<float>(findLivePartNumber(workspace, readPartCount(workspace, current)));
    return;
  }
  if (kind == 2) {
    result = static_cast<float>(countMasterParts(workspace));
    return;
  }
  current = getCurrentPart(workspace);
  if (current <= 0) return;
  if (kind == 3) {
    result = static_cast<float>(findLivePartNumber(workspace, current));
  } else if (kind == 4 || kind == 5) {
    int job = 0, sheet = 0;
    (void)locatePartInJob(workspace, current, &job, &sheet);
    result = static_cast<float>(kind == 4 ? job : sheet);
  }
}

// CANVASGETT(expression): the value of a text expression evaluated in the
// canvas's own context, no part current. A failed evaluation keeps its
// status and gives the empty text.
void canvasTextFunction(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string text = copyTopText(g);
  g.parsed.textCount = static_cast<int16_t>(g.parsed.textCount - 1);
  std::string value;
  EngineContext* workspace = currentCanvas();
  if (!text.empty() && workspace != nullptr) {
    platform::StatusWord failure;
    const bool ok = withPartCurrent(
        workspace, 0, [&] { return evalTextKeepingState(workspace, text, value, &failure) == 1; });
    if (!ok) {
      value.clear();
      if (!failure.isBlank()) g.statusCode = failure;
    }
  }
  (void)pushResultText(g, value);
}

// ---- JOBGETR, JOBPARTR, JOBGETT ----

// JOBGETR(layout, what): 1 the sheets, 2 their summed copy counts, 3 the job
// quantity (0 when unset or without nesting options), 4 the entries of the
// job's placement list.
void jobValueFunction(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const std::vector<int> a = takeWholeArguments(g, 2);
  float& result = numberSlot(g);
  result = 0.0f;
  EngineContext* workspace = currentCanvas();
  if (workspace == nullptr || a[0] < 0) return;
  const int master = layoutMasterPart(workspace, a[0]);
  if (master <= 0) return;
  switch (a[1]) {
    case 1:
      result = static_cast<float>(listMasterSheets(workspace, master).size());
      break;
    case 2: {
      double copies = 0.0;
      for (int sheet : listMasterSheets(workspace, master)) copies += getPartCopyCount(workspace, sheet);
      result = static_cast<float>(copies);
      break;
    }
    case 3: {
      CNestingParams params;
      if (readPartNestingParams(params, workspace, master) && !params.negativeJobQuantity)
        result = static_cast<float>(params.jobQuantity);
      break;
    }
    case 4:
      result = static_cast<float>(listLayoutPartQuantities(workspace, master, false).size());
      break;
    default:
      break;
  }
}

// JOBPARTR(layout, entry, what): entry e of the job's placement list: 1 the
// live number of its part, 2 the quantity placed, 3 the quantity needed.
// -1 for what 1 when there is no such entry.
void jobPartFunction(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 0)) return;
  const std::vector<int> a = takeWholeArguments(g, 3);
  float& result = numberSlot(g);
  result = 0.0f;
  EngineContext* workspace = currentCanvas();
  if (workspace == nullptr || a[0] < 0 || a[1] < 1) return;
  const int master = layoutMasterPart(workspace, a[0]);
  const std::vector<PartQuantity> entries =
      master > 0 ? listLayoutPartQuantities(workspace, master, false) : std::vector<PartQuantity>{};
  if (entries.size() < static_cast<size_t>(a[1])) {
    if (a[2] == 1) result = -1.0f;
    return;
  }
  const PartQuantity& entry = entries[static_cast<size_t>(a[1] - 1)];
  if (a[2] == 1)
    result = static_cast<float>(findLivePartNumber(workspace, entry.part));
  else if (a[2] == 2)
    result = static_cast<float>(entry.placed);
  else if (a[2] == 3)
    result = static_cast<float>(entry.required);
}

// JOBGETT(layout, kind): 1 the job's layout name, 2 the description and 3
// the code of its board.
void jobTextValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const std::vector<int> a = takeWholeArguments(g, 2);
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 1);
  std::string text;
  EngineContext* workspace = currentCanvas();
  const int master = workspace != nullptr && a[0] >= 0 ? layoutMasterPart(workspace, a[0]) : 0;
  if (master > 0) {
    if (a[1] == 1) {
      text = getJobLayoutName(workspace, master);
    } else if (a[1] == 2 || a[1] == 3) {
      BoardRecord board;
      if (getPartBoard(workspace, master, &board) == 1) text = a[1] == 2 ? board.description : board.code;
      g.statusCode.clear();
    }
  }
  (void)pushResultText(g, text);
}

// ---- LAYGETR, LAYPARTR, LAYGETT ----

// LAYGETR(layout, sheet, what) about the part P at that sheet: 1 its copy
// count, 2 and 3 its sheet's width and height, 4 and 5 the size of its
// "LAYOUT" outline, 6 the outline area of the parts laid out on it, 7 the
// waste in percent, 8 the entries of its placement list.
void layoutValueFunction(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 0)) return;
  const std::vector<int> a = takeWholeArguments(g, 3);
  float& result = numberSlot(g);
  result = 0.0f;
  EngineContext* workspace = currentCanvas();
  if (workspace == nullptr || a[0] < 0 || a[1] < 0) return;
  const int part = layoutPartAt(workspace, a[0], a[1]);
  if (part <= 0) return;
  const double scale = builtinUnitScale();
  double width = 0.0, height = 0.0;
  switch (a[2]) {
    case 1:
      result = static_cast<float>(getPartCopyCount(workspace, part));
      break;
    case 2:
    case 3:
      sheetSize(workspace, part, width, height);
      result = static_cast<float>((a[2] == 2 ? width : height) / scale);
      break;
    case 4:
    case 5: {
      float w = 0.0f, h = 0.0f;
      (void)layoutBox(workspace, part, w, h, nullptr);
      result = static_cast<float>((a[2] == 4 ? w : h) / scale);
      break;
    }
    case 6:
      result = static_cast<float>(layoutOutlineArea(workspace, part) / (scale * scale));
      break;
    case 7: {
      sheetSize(workspace, part, width, height);
      const double sheet = width * height;
      if (sheet > kPointToleranceD)
        result = static_cast<float>((1.0 - layoutOutlineArea(workspace, part) / sheet) * 100.0);
      break;
    }
    case 8:
      result = static_cast<float>(listLayoutPartQuantities(workspace, part, true).size());
      break;
    default:
      break;
  }
}

// LAYPARTR(layout, sheet, entry, what): entry e of the sheet's placement
// list: 1 the live number of its part, 2 the quantity the sheet places; -1
// for what 1 when there is no such entry.
void layoutPartFunction(EngineGlobals& g, int) {
  if (!haveArguments(g, 4, 0)) return;
  const std::vector<int> a = takeWholeArguments(g, 4);
  float& result = numberSlot(g);
  result = 0.0f;
  EngineContext* workspace = currentCanvas();
  if (workspace == nullptr || a[0] < 0 || a[1] < 0 || a[2] < 1) return;
  const int part = layoutPartAt(workspace, a[0], a[1]);
  const std::vector<PartQuantity> entries =
      part > 0 ? listLayoutPartQuantities(workspace, part, true) : std::vector<PartQuantity>{};
  if (entries.size() < static_cast<size_t>(a[2])) {
    if (a[3] == 1) result = -1.0f;
    return;
  }
  const PartQuantity& entry = entries[static_cast<size_t>(a[2] - 1)];
  if (a[3] == 1)
    result = static_cast<float>(findLivePartNumber(workspace, entry.part));
  else if (a[3] == 2)
    result = static_cast<float>(entry.placed);
}

// LAYGETT(layout, sheet, kind): 1 the name of the part at that sheet.
void layoutTextValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 0)) return;
  const std::vector<int> a = takeWholeArguments(g, 3);
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 1);
  std::string name;
  EngineContext* workspace = currentCanvas();
  if (workspace != nullptr && a[2] == 1) {
    const int part = layoutPartAt(workspace, a[0], a[1]);
    if (part > 0) (void)getPartName(workspace, part, name);
  }
  (void)pushResultText(g, name);
}

// ---- PARTGETR, PARTGETT ----

// The part a PARTGETR/PARTGETT argument names: 0 the current part, p > 0
// the p-th part not deleted (the last part when there are fewer); 0 when
// none.
int namedPart(EngineContext* workspace, int p) {
  if (workspace == nullptr || p < 0) return 0;
  const int part = p == 0 ? getCurrentPart(workspace) : partNumberOfLiveIndex(workspace, p);
  return part > 0 && part <= workspace->partCount ? part : 0;
}

// Takes the selector (and the expression text for selector 0).
bool takeSelector(EngineGlobals& g, int& selector, std::string& text) {
  if (!haveArguments(g, 2, 0)) return false;
  selector = wholeArgument(g, 0);
  if (selector == 0) {
    if (!haveArguments(g, 2, 1)) return false;
    text = copyTopText(g);
    g.parsed.textCount = static_cast<int16_t>(g.parsed.textCount - 1);
  }
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 1);
  return true;
}

float evaluatedNumber(EngineContext* workspace, int part, const std::string& text) {
  if (text.empty()) return 0.0f;
  return withPartCurrent(workspace, part, [&] {
    float value = 0.0f;
    return evalNumberKeepingState(workspace, text, value) == 1 ? value : 0.0f;
  });
}

double partNumber(EngineContext* workspace, int part, int selector, const std::string& text) {
  const bool layout = getPartType(workspace, part) == kPartTypeLayout;
  const double scale = builtinUnitScale();
  switch (selector) {
    case 0:
      return evaluatedNumber(workspace, part, text);
    case 1:
      return getPartType(workspace, part);
    case 2:
      return getPartCopyCount(workspace, part);
    case 3:
    case 4: {
      float width = 0.0f, height = 0.0f;
      if (layout) {
        (void)layoutBox(workspace, part, width, height, nullptr);
      } else {
        BoundingBox box;
        if (partOutlineBox(workspace, part, &box)) {
          width = box.xmax - box.xmin;
          height = box.ymax - box.ymin;
        }
      }
      return (selector == 3 ? width : height) / scale;
    }
    case 5:
      return (layout ? layoutOutlineArea(workspace, part) : partOutlineArea(workspace, part)) /
             (scale * scale);
    case 6:
      if (layout) return layoutPlacedArea(workspace, part);
      return withPartCurrent(workspace, part,
                             [&] { return designExtentValue(workspace, kExtentNetArea, nullptr); });
    case 7:
      return layout ? layoutRuleLength(workspace, part) : evaluatedNumber(workspace, part, kRuleLengthText);
    default:
      return 0.0;
  }
}

// PARTGETR(part, selector[, expression]).
void partNumberValue(EngineGlobals& g, int) {
  int selector = 0;
  std::string text;
  if (!takeSelector(g, selector, text)) return;
  // The services leave no status of their own; one from taking the text stays.
  const platform::StatusWord taken = g.statusCode;
  float& result = numberSlot(g);
  EngineContext* workspace = currentCanvas();
  const int part = namedPart(workspace, wholeArgument(g, 0));
  result = 0.0f;
  g.statusCode = taken;
  if (part <= 0) return;
  const double value = partNumber(workspace, part, selector, text);
  g.statusCode = taken;
  result = static_cast<float>(value);
}

// PARTGETT(part, selector[, expression]): 0 the text expression's value, 1
// the part's name, 2 and 3 the description and the code of its board.
void partTextValue(EngineGlobals& g, int) {
  int selector = 0;
  std::string text;
  if (!takeSelector(g, selector, text)) return;
  const platform::StatusWord taken = g.statusCode;
  EngineContext* workspace = currentCanvas();
  const int part = namedPart(workspace, wholeArgument(g, 0));
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 1);
  g.statusCode = taken;
  std::string value;
  if (part > 0) {
    if (selector == 0 && !text.empty()) {
      (void)withPartCurrent(workspace, part, [&] { return evalTextKeepingState(workspace, text, value); });
    } else if (selector == 1) {
      (void)getPartName(workspace, part, value);
    } else if (selector == 2 || selector == 3) {
      BoardRecord board;
      if (getPartBoard(workspace, part, &board) == 1) value = selector == 2 ? board.description : board.code;
    }
    g.statusCode = taken;
  }
  (void)pushResultText(g, value);
}

}  // namespace

void addCanvasJobFunctions(BuiltinFunctions& table) {
  table.set(builtinCodeOf("CANVASGETR"), canvasValue);
  table.set(builtinCodeOf("CANVASGETT"), canvasTextFunction);
  table.set(builtinCodeOf("JOBGETR"), jobValueFunction);
  table.set(builtinCodeOf("JOBGETT"), jobTextValue);
  table.set(builtinCodeOf("JOBPARTR"), jobPartFunction);
  table.set(builtinCodeOf("LAYGETR"), layoutValueFunction);
  table.set(builtinCodeOf("LAYGETT"), layoutTextValue);
  table.set(builtinCodeOf("LAYPARTR"), layoutPartFunction);
  table.set(builtinCodeOf("PARTGETR"), partNumberValue);
  table.set(builtinCodeOf("PARTGETT"), partTextValue);
}

}  // namespace engine
