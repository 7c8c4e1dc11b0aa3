#include "engine/drawing/user_line_types.h"

#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kMaxUserTypes = 39;
constexpr int kFirstUserCode = 40;

std::string group(int n) { return "TYPES.TP" + std::to_string(n) + "."; }

}  // namespace

int defineUserLineType(EngineContext* workspace, std::string_view name, std::string_view help, int generalType,
                       std::string_view, std::string_view, std::string_view, std::string_view label,
                       std::string_view, int) {
  if (!workspace) return 0;
  ensureTypesGroup(workspace);
  VariableWorkspace* ws = &workspace->variables.store;
  float count = 0.0f;
  (void)getNumberVariable(ws, "TYPES.NTYPE", count);
  const int n = count >= 1.0f && count <= kMaxUserTypes ? static_cast<int>(count) : 0;
  int slot = 0;
  for (int i = 1; i <= n && slot == 0; ++i) {
    std::string existing;
    if (getStringVariableStd(ws, group(i) + "NAME$", existing) == 1 && existing == name) slot = i;
  }
  clearStatus(engineStatus());
  if (slot == 0) {
    if (n >= kMaxUserTypes) {
      engineStatus().statusCode.set(status::UIVTYP);
      return 0;
    }
    slot = n + 1;
    (void)setNumberVariable(ws, "TYPES.NTYPE", static_cast<float>(slot));
  }
  const std::string prefix = group(slot);
  (void)defineVariable(ws, prefix);
  for (const char* member : {"TCODE", "GENTP", "NAME$", "HLP$", "LABEL$"}) (void)defineVariable(ws, prefix + member);
  (void)setNumberVariable(ws, prefix + "TCODE", static_cast<float>(slot + kFirstUserCode));
  (void)setNumberVariable(ws, prefix + "GENTP", static_cast<float>(generalType));
  (void)setStringVariable(ws, prefix + "NAME$", name);
  (void)setStringVariable(ws, prefix + "HLP$", help);
  (void)setStringVariable(ws, prefix + "LABEL$", label);
  clearStatus(engineStatus());
  workspace->lineTypes.clear();
  return slot + kFirstUserCode;
}

}  // namespace engine
