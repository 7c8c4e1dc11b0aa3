#include "engine/workspace/design_queries.h"

#include <array>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/grain_test.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/curves.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"

namespace engine {

namespace {

constexpr int kHighestItemNumber = 30000;  // 300.00 in hundredths

bool showsWorkspace(const ItemTreeNode* node, const EngineContext* shown) {
  return node && node->record && node->record->ref && node->record->ref->workspace == shown;
}

// The first node of the section, by item number, that is an external
// section of the shown workspace; null when there is none.
ItemTreeNode* findViewOf(ItemTreeNode* section, const EngineContext* shown) {
  if (!section || !shown) return nullptr;
  for (int n = itemNumberAtOrAfter(section, 0); n <= kHighestItemNumber; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = findSectionNode(section, static_cast<int16_t>(n));
    if (showsWorkspace(node, shown)) return node;
  }
  return nullptr;
}

constexpr int kPointages = 255;
constexpr float kDefaultGrainAngle = 0.2617994f;  // 15 degrees
constexpr double kInchesPerPoint = 0.014;

int itemPointage(const Item* item) {
  if (const LineItem* line = asLine(item)) return line->pointage;
  if (const BezierItem* curve = asBezier(item)) return curve->pointage;
  return 0;
}

// The pointage of the largest sum (the first of equal sums); 0 when every
// sum is 0.
int largestSum(const std::array<double, kPointages + 1>& sums) {
  int best = 0;
  for (int p = 1; p <= kPointages; ++p)
    if (sums[p] > (best ? sums[best] : 0.0)) best = p;
  return best;
}

}  // namespace

float dominantRuleWidth(EngineContext* workspace, float grainAngleSetting, bool acrossMode, RulePointages* out) {
  RulePointages found;
  if (out) *out = found;
  if (!workspace || !workspace->root) return 0.0f;
  const float tolerance = grainAngleSetting != 0.0f ? grainAngleSetting : kDefaultGrainAngle;
  engineStatus().statusCode.clear();
  std::array<double, kPointages + 1> along{};
  std::array<double, kPointages + 1> across{};
  ItemFilter filter;
  initRangeFilter(kDefaultClasses, "2,8,223..224", &filter);
  SectionCursor start = workspace->currentSection;
  if (!start.section) setSectionCursor(workspace, workspace->root, &start);
  ItemWalk* walk = nullptr;
  startItemWalk(start, nullptr, kPointTolerance, &filter, false, identityTransform(), true, &walk);
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    const int pointage = itemPointage(item);
    const float length = pointage >= 1 && pointage <= kPointages ? itemLength(item) : 0.0f;
    if (length > kPointTolerance) {
      auto& sums = grainAngleTest(workspace, item, tolerance) ? across : along;
      sums[pointage] += length;
    }
    freeItem(&item);
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&filter);

  found.along = largestSum(along);
  found.across = largestSum(across);
  double secondSum = 0.0;
  for (int p = 1; p <= kPointages; ++p) {
    const double a = p == found.along ? 0.0 : along[p];
    const double c = p == found.across ? 0.0 : across[p];
    if (a > secondSum) secondSum = a, found.second = p;
    if (c > secondSum) secondSum = c, found.second = p;
  }
  if (out) *out = found;
  int chosen = acrossMode ? found.across : found.along;
  if (chosen == 0) chosen = acrossMode ? found.along : found.across;
  const double points = chosen == kPointages ? 1.5 : chosen;
  return static_cast<float>(points * kInchesPerPoint * 25.4 / workspace->unitFactor);
}

int32_t counterPlateType(EngineContext* workspace) {
  if (!workspace) return 0;
  float value = 0.0f;
  if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "CNTP.TYPE", value) != 1 ||
      !std::isfinite(value))
    return 0;
  if (std::fabs(value) >= 2.0e9f) return 0;  // no whole number of this size
  return static_cast<int32_t>(std::trunc(value));
}

void cursorToViewOfWorkspace(EngineContext* workspace, const EngineContext* shown, SectionCursor* cursor) {
  if (!cursor) return;
  *cursor = SectionCursor{};
  if (!workspace || !workspace->root) return;
  cursor->workspace = workspace;
  cursor->section = workspace->root;
  ItemTreeNode* layout = lookupSection(workspace, workspace->root, "L1");
  cursor->stack[0] = findViewOf(layout, shown);
  cursor->depth = 1;
}

}  // namespace engine
