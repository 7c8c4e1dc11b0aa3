// Reading the nesting options of a canvas and of a layout job.
#include "engine/layouts/nesting_params.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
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

namespace {

void setNumber(EngineContext* workspace, const std::string& name, float value) {
  platform::StatusWord status;
  setNumberVariable(&workspace->variables.store, status, name, value);
}

float storedJobQuantity(const CNestingParams& params) {
  return float(params.negativeJobQuantity ? -params.jobQuantity : params.jobQuantity);
}

CNestingParams normalised(const NestingOptions& options) {
  CNestingParams params;
  params.vlot = options.vlot;
  params.rotationType = magnitude(options.rotationType);
  params.fillType = magnitude(options.fillType);
  if (params.fillType == 2) params.fillType = 3;
  params.searchTime = options.searchTime < 10 ? 0 : options.searchTime > 100 ? 100 : options.searchTime;
  params.negativeJobQuantity = options.jobQuantity < 0;
  params.jobQuantity = options.jobQuantity > 1 ? options.jobQuantity : 1;
  params.strategy = options.strategy;
  return params;
}

// The master of the part with the live index; 0 for none.
int masterOfLiveIndex(EngineContext* workspace, int liveIndex) {
  if (liveIndex <= 0) return 0;
  return getPartMaster(workspace, partNumberOfLiveIndex(workspace, liveIndex));
}

}  // namespace

bool writePartNestingParams(const CNestingParams& params, EngineContext* workspace, int part) {
  if (!workspace || part < 1 || part > kMaxPartNumber) return true;
  const std::string group = "STDR.P" + std::to_string(part) + ".";
  setNumber(workspace, group + "VLOT", params.vlot ? 1.0f : 0.0f);
  setNumber(workspace, group + "ROTYP", float(params.rotationType));
  setNumber(workspace, group + "FITYP", float(params.fillType));
  setNumber(workspace, group + "PRTYP", float(params.searchTime));
  setNumber(workspace, group + "STRAT", float(params.strategy));
  setNumber(workspace, group + "JBQ", storedJobQuantity(params));
  return true;
}

bool getNestingParams(EngineContext* workspace, int liveIndex, NestingOptions& out) {
  CNestingParams params;
  bool read = false;
  if (workspace) {
    const int master = masterOfLiveIndex(workspace, liveIndex);
    read = master > 0 ? readPartNestingParams(params, workspace, getPartMaster(workspace, master))
                      : readGlobalNestingParams(params, workspace);
  }
  out.vlot = params.vlot;
  out.rotationType = params.rotationType;
  out.fillType = params.fillType;
  out.searchTime = params.searchTime;
  out.jobQuantity = params.negativeJobQuantity ? -params.jobQuantity : params.jobQuantity;
  out.strategy = params.strategy;
  return read;
}

bool setNestingParams(EngineContext* workspace, int liveIndex, const NestingOptions& options) {
  if (!workspace) return false;
  const CNestingParams params = normalised(options);
  const int master = masterOfLiveIndex(workspace, liveIndex);
  if (master > 0) return writePartNestingParams(params, workspace, master);
  platform::StatusWord status;
  defineVariable(&workspace->variables.store, status, "STDR.");
  status.clear();
  defineVariable(&workspace->variables.store, status, "STDR.VLOTO.");
  setNumber(workspace, "STDR.VLOT", params.vlot ? 1.0f : 0.0f);
  setNumber(workspace, "STDR.VLOTO.ROTYP", float(params.rotationType));
  setNumber(workspace, "STDR.VLOTO.FITYP", float(params.fillType));
  setNumber(workspace, "STDR.VLOTO.PRTYP", float(params.searchTime));
  setNumber(workspace, "STDR.VLOTO.STRAT", float(params.strategy));
  setNumber(workspace, "STDR.VLOTO.JBQ", storedJobQuantity(params));
  return true;
}

void addJobMessage(CLayoutJobInfo& job, int32_t code, int32_t part) {
  constexpr int32_t kBareCode = 9;
  const int64_t value = code == kBareCode ? code : part >= 0 ? int64_t(part) * 1000 + code : int64_t(part) * 1000 - code;
  const int32_t stored = int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  if (std::find(job.messages.begin(), job.messages.end(), stored) == job.messages.end())
    job.messages.push_back(stored);
}

bool addLayoutToJob(CLayoutJobInfo& job, EngineContext* workspace, int layoutPart) {
  if (!workspace) return false;
  ItemTreeNode* section = findPartSection(workspace, layoutPart);
  if (!section) return false;
  const int32_t copies = getPartCopyCount(workspace, layoutPart);
  job.sheetCount += copies;
  job.layoutCount += 1;
  ItemTreeNode* layout = lookupSection(workspace, section, "LAYOUT");
  engineStatus().statusCode.clear();
  if (!layout) return false;
  for (ItemTreeNode* placement : listPlacementSections(layout)) {
    const int placed = placementPartNumber(placement);
    if (placed <= 0) continue;
    if (std::find(job.parts.begin(), job.parts.end(), placed) == job.parts.end()) job.parts.push_back(placed);
    job.placementCounts[placed] += job.countSheetCopies ? copies : 1;
  }
  std::sort(job.parts.begin(), job.parts.end());
  return true;
}

bool setRequiredQuantities(CLayoutJobInfo& job, EngineContext* workspace, int32_t jobQuantity) {
  if (!workspace) return false;
  for (int32_t part : job.parts) {
    float copies = 1.0f;
    platform::StatusWord status;
    const std::string name = "STDR.P" + std::to_string(part) + ".NCOPY";
    if (getNumberVariable(&workspace->variables.store, status, name, copies) != 1) copies = 1.0f;
    const double required = std::trunc(double(jobQuantity) * double(copies));
    job.requiredQuantities[part] =
        required >= 2147483647.0 ? INT32_MAX : required <= -2147483648.0 ? INT32_MIN : int32_t(required);
  }
  return true;
}

}  // namespace engine
