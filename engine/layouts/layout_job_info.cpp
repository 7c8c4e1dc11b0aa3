/*
 * Collects the facts of a layout evaluation in one job record. Adding a layout lists its placed
 * parts and counts them, and the required quantities are then worked out for the parts listed, so
 * that step has to come second. Counts accumulate over several layouts until the caller starts a
 * new job.
 */
#include "engine/layouts/layout_job_info.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/context/workspace.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/sections/section_names.h"
#include "engine/variables/variable_access.h"

namespace engine {

void addJobMessage(CLayoutJobInfo& job, int code, int part) {
  int32_t value = code;
  // Part 12 with code 15 becomes 12015, and part -3 with code 10 becomes -3010, so part and code
  // can both be read back.
  if (code != 9) value = part >= 0 ? part * 1000 + code : part * 1000 - code;
  if (std::find(job.messages.begin(), job.messages.end(), value) == job.messages.end())
    job.messages.push_back(value);
}

bool addLayoutToJob(CLayoutJobInfo& job, EngineContext* workspace, int layoutPart) {
  if (!workspace) return false;
  ItemTreeNode* section = findPartSection(workspace, layoutPart);
  if (!section) return false;
  const int32_t copies = getPartCopyCount(workspace, layoutPart);
  job.sheetCount += copies;
  job.layoutCount += 1;
  ItemTreeNode* layout = lookupSection(workspace, section, "LAYOUT");
  if (!layout) return false;
  for (ItemTreeNode* placement : listPlacementSections(layout)) {
    const int part = placementPartNumber(placement);
    if (part <= 0) continue;
    if (std::find(job.parts.begin(), job.parts.end(), part) == job.parts.end()) job.parts.push_back(part);
    // A part seen for the first time starts from 0, the value the map creates.
    job.placementCounts[part] += job.countSheetCopies ? copies : 1;
  }
  std::sort(job.parts.begin(), job.parts.end());
  return true;
}

bool setRequiredQuantities(CLayoutJobInfo& job, EngineContext* workspace, int jobQuantity) {
  if (!workspace) return false;
  for (int part : job.parts) {
    float copies = 1.0f;
    if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode,
                          "STDR.P" + std::to_string(part) + ".NCOPY", copies) != 1)
      copies = 1.0f;
    engineStatus().statusCode.clear();
    // Fractions are dropped, not rounded: a job quantity of 3 with 0.5 copies gives 1.
    job.requiredQuantities[part] = static_cast<int32_t>(std::trunc(double(jobQuantity) * double(copies)));
  }
  return true;
}

}  // namespace engine
