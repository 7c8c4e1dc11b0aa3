// Reading the nesting options of a canvas and of a layout job.
#include "engine/layouts/nesting_params.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layers/parts_table.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

// The variable's value truncated toward zero; false when it does not exist.
bool readWhole(EngineContext* workspace, const std::string& name, int32_t& out, float* raw = nullptr) {
  float value = 0.0f;
  const bool found =
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) == 1;
  engineStatus().statusCode.clear();
  if (!found) return false;
  if (raw) *raw = value;
  const double whole = std::trunc(static_cast<double>(value));
  out = !(whole == whole)        ? 0
        : whole >= 2147483647.0  ? INT32_MAX
        : whole <= -2147483648.0 ? INT32_MIN
                                 : static_cast<int32_t>(whole);
  return true;
}

int32_t magnitude(int32_t v) {
  return v == INT32_MIN ? INT32_MAX : std::abs(v);
}

bool readNesting(CNestingParams& params, EngineContext* workspace, const std::string& vlotName,
                 const std::string& group, bool clampSearchTime) {
  if (!workspace) return false;
  int32_t w = 0;
  float raw = 0.0f;
  if (readWhole(workspace, vlotName, w, &raw)) params.vlot = raw > kPointTolerance;
  const bool found = readWhole(workspace, group + "ROTYP", w);
  if (found) params.rotationType = magnitude(w);
  if (readWhole(workspace, group + "FITYP", w)) {
    params.fillType = magnitude(w);
    if (params.fillType == 2) params.fillType = 3;
  }
  if (readWhole(workspace, group + "PRTYP", w))
    params.searchTime = !clampSearchTime ? w : w < 10 ? 0 : w > 100 ? 100 : w;
  if (readWhole(workspace, group + "STRAT", w)) params.strategy = w;
  if (readWhole(workspace, group + "JBQ", w)) {
    params.negativeJobQuantity = w < 0;
    params.jobQuantity = w > 1 ? w : 1;
  }
  return found;
}

}  // namespace

bool readGlobalNestingParams(CNestingParams& params, EngineContext* workspace) {
  return readNesting(params, workspace, "STDR.VLOT", "STDR.VLOTO.", false);
}

bool readPartNestingParams(CNestingParams& params, EngineContext* workspace, int part) {
  if (part < 1 || part > kMaxPartNumber) return false;
  const std::string group = "STDR.P" + std::to_string(part) + ".";
  return readNesting(params, workspace, group + "VLOT", group, true);
}

}  // namespace engine
