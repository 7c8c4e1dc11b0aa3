/*
 * Converts a workspace's variables in place, dividing lengths by one factor and weights and costs
 * by divisors chosen from that factor. convertVariableUnits makes one pass for the workspace
 * itself and, for a canvas of kind 1, one more for each part, then converts the standard menus.
 * The record names depend on the current part held in the store, so a part has to be made current
 * before its pass, and the earlier state is put back afterwards. Nothing notes that a conversion
 * took place: a second call divides again.
 */
#include "engine/base/engine_status.h"
#include "engine/workspace/unit_change.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/context/engine_services.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/builtin_variables.h"
#include "engine/variables/part_style_size.h"
#include "engine/variables/std_menus.h"

namespace engine {
namespace {

constexpr int32_t kLaidOutCanvasMode = 3;

struct Divisors {
  float weightPerArea;
  float costPerArea;
  float costPerWeight;
};

Divisors divisorsFor(float factor) {
  // Only a factor close to 25.4 takes the inch divisors; any other value, not just 0.03937008,
  // takes the millimetre ones.
  if (std::fabs(factor - kMillimetresToInches) < kPointTolerance)
    return {kWeightPerAreaToInches, kCostPerAreaToInches, kCostPerWeightToInches};
  return {kWeightPerAreaToMillimetres, kCostPerAreaToMillimetres, kCostPerWeightToMillimetres};
}

// Divides the variable by the divisor when it exists.
void divideVariable(VariableWorkspace* vars, const std::string& name, float divisor) {
  float value = 0.0f;
  if (getTableNumberVariable(vars, engineStatus().statusCode, name, value))
    setNumberVariable(vars, engineStatus().statusCode, name, value / divisor);
}

// The record prefix of part i: plain for the workspace itself (i = 0), else
// the current part's design-database group; empty when refused.
bool recordPrefix(VariableWorkspace* vars, int part, const char* plain, const char* group,
                  std::string& out) {
  if (part == 0) {
    out = plain;
    return true;
  }
  char buffer[kDbRecordNameSize];
  // The part number is not passed on here, so the caller must have made the part current first.
  if (!dbRecordPrefix(vars, group, buffer, kDbRecordNameSize)) return false;
  // strnlen keeps the copy inside the buffer even when the name fills it without a terminating
  // zero.
  out.assign(buffer, strnlen(buffer, kDbRecordNameSize));
  return true;
}

void convertStyleSize(VariableWorkspace* vars, int part, float factor) {
  PartStyleSize size;
  getPartStyleSize(vars, engineStatus().statusCode, part, size);
  size.length /= factor;
  size.width /= factor;
  size.depth /= factor;
  setPartStyleSize(vars, engineStatus().statusCode, part, size);
}

// The built-in design variables (L, W and D aside) and the board values of part i.
void convertPartVariables(VariableWorkspace* vars, int part, float factor, const Divisors& d) {
  convertStyleSize(vars, part, factor);
  std::string board;
  // For part 0 the prefix is empty, so the plain names are converted. A refused prefix skips this
  // block only; the "BRD." values below are still tried.
  if (recordPrefix(vars, part, "", "BOARD.", board)) {
    int count = 0;
    const BuiltinName* names = builtinNameList(0, count);
    for (int k = 0; k < count; ++k) {
      const std::string_view name = names[k].name;
      // L, W and D are left to convertStyleSize, and built-ins not flagged as lengths keep their
      // number.
      if (name == "L" || name == "W" || name == "D" || !names[k].isLength) continue;
      divideVariable(vars, board + std::string(name), factor);
    }
    divideVariable(vars, board + "WGHARA", d.weightPerArea);
    divideVariable(vars, board + "CSTARA", d.costPerArea);
    divideVariable(vars, board + "CSTWGH", d.costPerWeight);
  }
  std::string record;
  if (recordPrefix(vars, part, "BRD.", "BRD.", record)) {
    divideVariable(vars, record + "ADWHT", d.weightPerArea);
    divideVariable(vars, record + "ADCST", d.costPerArea);
  }
}

// Stores the converted text when the converter answers 0 or 1.
template <typename Store>
void convertText(ExpressionUnitConverter converter, const std::string& text, bool toMillimetres,
                 Store store) {
  if (!converter) return;
  std::string converted;
  // An empty text counts as answer 0 without asking the converter and is stored empty. An answer
  // other than 0 or 1 leaves the old text in place.
  const int answer = text.empty() ? 0 : converter(text, toMillimetres, converted);
  if (text.empty()) converted.clear();
  if (answer == 0 || answer == 1) store(converted);
}

void convertMenuVariable(VariableWorkspace* vars, ExpressionUnitConverter converter, int m, int v,
                         float factor, bool toMillimetres) {
  StdMenuVariable info;
  const int read = stdMenuVariableInfo(vars, engineStatus().statusCode, m, v, info);
  if (read == 0) return;
  // A type 3 parameter with a negative number is treated as type 0. Other nonzero types, and type
  // 3 with a number of 0 or more, keep both number and texts.
  const int kind = info.type == 3 && info.number < 0.0f ? 0 : info.type;
  if (kind != 0) return;
  // Built-in lengths were already divided in convertPartVariables; dividing again would turn 254
  // mm into about 0.39 instead of 10. Their formula and check texts are still converted below.
  if (read == 2 && !isBuiltinDesignName(info.name))
    setNumberVariable(vars, engineStatus().statusCode, info.name, info.number / factor);
  convertText(converter, info.form, toMillimetres, [&](const std::string& t) {
    setStdMenuVariableForm(vars, engineStatus().statusCode, m, v, t);
  });
  convertText(converter, info.check, toMillimetres, [&](const std::string& t) {
    setStdMenuVariableCheck(vars, engineStatus().statusCode, m, v, t);
  });
  convertText(converter, info.errorCheck, toMillimetres, [&](const std::string& t) {
    setStdMenuVariableEcheck(vars, engineStatus().statusCode, m, v, t);
  });
}

void convertStdParameters(EngineContext* ws, float factor) {
  VariableWorkspace* vars = &ws->variables.store;
  const ExpressionUnitConverter converter = servicesOf(ws).expressionUnits;
  // The direction of the texts comes from the workspace's unitFactor, while the numbers follow the
  // factor argument, so both must stand for the same direction when this runs.
  const bool toMillimetres = std::fabs(ws->unitFactor - kMillimetresToInches) >= kPointTolerance;
  for (int m = 1; m <= stdMenuCount(vars, engineStatus().statusCode); ++m) {
    const int count = stdMenuVariableCount(vars, engineStatus().statusCode, m);
    for (int v = 1; v <= count; ++v) convertMenuVariable(vars, converter, m, v, factor, toMillimetres);
  }
}

// The current part as both the workspace and its variables see it.
struct CurrentPartState {
  int16_t selectedPart;
  int16_t selectionMode;
  int32_t variablesPart;
};

// The store keeps its own current part, and the record prefixes are built from the store alone, so
// both have to be set.
void makePartCurrent(EngineContext* ws, int part) {
  setCurrentPart(ws, part, 1);
  ws->variables.store.currentPart = part;
}

}  // namespace

// A factor of zero is refused because every length is divided by it.
void convertVariableUnits(EngineContext* ws, float factor) {
  if (!ws || factor == 0.0f) return;
  VariableWorkspace* vars = &ws->variables.store;
  int parts = 0;
  // Other kinds keep parts at 0, so the loop below runs once, for the workspace itself, without
  // touching the current part. With 3 parts it runs four times, for 0 to 3.
  if (getCanvasKind(ws, nullptr) == 1) {
    float count = 0.0f;
    getNumberVariable(vars, engineStatus().statusCode, "STDR.NPARTS", count);
    parts = std::min(static_cast<int>(std::lround(count)), kMaxPartNumber);
  }
  const CurrentPartState saved{ws->selectedPart, ws->selectionMode, vars->currentPart};
  const Divisors divisors = divisorsFor(factor);
  for (int i = 0; i <= parts; ++i) {
    if (parts > 0) makePartCurrent(ws, i);
    convertPartVariables(vars, i, factor, divisors);
  }
  if (parts > 0) {
    ws->selectedPart = saved.selectedPart;
    ws->selectionMode = saved.selectionMode;
    vars->currentPart = saved.variablesPart;
  }
  // The menus are converted once, not per part, and after the earlier current part is back in
  // place.
  if (ws->mode != kLaidOutCanvasMode) convertStdParameters(ws, factor);
}

}  // namespace engine
