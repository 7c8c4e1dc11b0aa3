// Section strokes, stripping-counter names, hatch types and layer names for
// the built-in evaluator: the stroke code and stroke width of a section, the
// registered name of a stripping counter, the marker and name of a hatch type
// of the design, the file of an including workspace, and whether a drawing
// layer of a name exists.
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/builtins/blanking_tables.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/builtins/hatch_types.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/layer_table.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Layer names longer than this are refused.
constexpr size_t kLayerNameLimit = 255;

// STROKE, SWIDTH: a section's stroke code, or its stroke width in user
// units; both 0 for a section whose flag byte is set (a placed reference to
// another file carries no stroke of its own). Other kinds: "UILSEC".
void sectionStrokeValue(EngineGlobals& g, int code) {
  static const int kWidth = builtinCodeOf("SWIDTH");
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const SectionItem* section = asSection(item.get());
  if (section == nullptr) return (void)g.statusCode.set(status::UILSEC);
  float value = 0.0f;
  if (section->external == 0) {
    if (code == kWidth) {
      const float scale = builtinUnitScale();
      value = section->margin / (scale > 0.0f ? scale : 1.0f);
    } else {
      value = section->marginMode;
    }
  }
  (void)pushNumber(g, value);
}

// The registered name of a stripping component class: "STCOM.C<n>.W$" for
// class 700 + n; class 700 (a component without a name) has none.
bool strippingComponentName(EngineContext* workspace, int sectionClass, std::string& out) {
  out.clear();
  const int n = sectionClass - 700;
  if (!workspace || n <= 0) return false;
  char name[32];
  std::snprintf(name, sizeof name, "STCOM.C%d.W$", n);
  if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode, name, out) == 1)
    return true;
  out.clear();
  return false;
}

// SCNAME: the name of stripping counter n of the stripping-counter table;
// "UIDVAL" without a table or for n out of range. A counter without a
// registered name gives the empty text.
void stripCounterNameValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const StripCounterTable* table = stripCounterTable();
  const int n = roundedWhole(numberSlot(g));
  if (!table || n < 1 || n > static_cast<int>(table->entries.size()))
    return (void)g.statusCode.set(status::UIDVAL);
  std::string name;
  (void)strippingComponentName(currentWorkspace(), table->entries[static_cast<size_t>(n - 1)].sectionClass,
                               name);
  g.statusCode.clear();
  dropNumbers(g, 1);
  (void)pushBuiltinText(g, name.c_str(), static_cast<int>(name.size()));
}

// LAYEREXIST: 1 when a drawing layer of the current workspace has the name
// (compared ignoring case), else 0. A name of more than 255 characters is
// refused ("UITBUF", the name stays on the stack).
void layerExistsValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  const std::string name = copyTopText(g);
  if (!g.statusCode.isBlank()) return;
  if (name.size() > kLayerNameLimit) return (void)g.statusCode.set(status::UITBUF);
  --g.parsed.textCount;
  const bool found = layerNameExists(currentWorkspace(), name);
  g.statusCode.clear();
  (void)pushNumber(g, found ? 1.0f : 0.0f);
}

// HTLINE, HTNAME: the marker text "#HTLINE n" of hatch type n, or its name;
// "UIDVAL" without a table or for n out of range.
void hatchTypeValue(EngineGlobals& g, int code) {
  static const int kName = builtinCodeOf("HTNAME");
  if (!haveArguments(g, 1, 0)) return;
  const HatchTypeTable* table = hatchTypeTable();
  const int n = roundedWhole(numberSlot(g));
  if (!table || n < 1 || n > static_cast<int>(table->styles.size()))
    return (void)g.statusCode.set(status::UIDVAL);
  std::string text;
  if (code == kName) {
    text = table->styles[static_cast<size_t>(n - 1)].name;
  } else {
    char marker[32];
    std::snprintf(marker, sizeof marker, "#HTLINE %d", n);
    text = marker;
  }
  g.statusCode.clear();
  dropNumbers(g, 1);
  (void)pushBuiltinText(g, text.c_str(), static_cast<int>(text.size()));
}

// INCLUDE: the file name of the workspace n steps up the chain of including
// workspaces (0: the current one); the empty text when the chain is shorter
// or there is no workspace.
void includingFileValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const int steps = truncatedWhole(numberSlot(g));
  dropNumbers(g, 1);
  EngineContext* workspace = currentWorkspace();
  for (int k = 0; k < steps && workspace != nullptr; ++k) workspace = workspace->parentWorkspace;
  const std::string name = workspace != nullptr ? workspace->filePath : std::string();
  (void)pushBuiltinText(g, name.c_str(), static_cast<int>(name.size()));
}

}  // namespace

void addStyleAndNameFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"STROKE", sectionStrokeValue},   {"SWIDTH", sectionStrokeValue}, {"SCNAME", stripCounterNameValue},
      {"LAYEREXIST", layerExistsValue}, {"HTLINE", hatchTypeValue},     {"HTNAME", hatchTypeValue},
      {"INCLUDE", includingFileValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
