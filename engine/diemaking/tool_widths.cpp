#include "engine/diemaking/tool_widths.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/parser/parser_state.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr int kToolNameLength = 7;
constexpr double kRadiansPerDegree = 0.01745329;

// The value of the variable named by the prefix and the tool number, padded
// to seven characters; the status a failed read leaves is cleared.
float toolVariable(VariableWorkspace* vars, const char* prefix, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%s%-*d", prefix, kToolNameLength - 3, n);
  float value = 0.0f;
  getFixedNameNumber(vars, engineStatus().statusCode, parserState(), std::string(name, kToolNameLength),
                     value);
  clearStatus(engineStatus());
  return value;
}

}  // namespace

float toolTopWidth(EngineContext* workspace, int n, float* out) {
  float width = 0.0f;
  if (workspace && n >= 1 && n <= 10) {
    VariableWorkspace* vars = &workspace->variables.store;
    const float base = toolVariable(vars, "BAS", n);
    const float depth = toolVariable(vars, "DEP", n);
    const float taper = toolVariable(vars, "TAP", n);
    width = static_cast<float>(base + 2.0 * depth * std::tan(taper * kRadiansPerDegree));
  }
  if (out) *out = width;
  return width;
}

}  // namespace engine
