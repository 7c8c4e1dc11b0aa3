/*
 * Builds two parallel vectors from numbered workspace variables, channel numbers in one and
 * milling depths in the other, and can narrow them to the channels the design draws with. The
 * narrowing reads the full table first, marks the subtypes found on the collected design paths,
 * then compacts both vectors in place, so an index means the same entry in both at every return.
 */
#include "engine/diemaking/counter_channels.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/variables/variable_access.h"
#include "engine/design_geometry/design_outline.h"

namespace engine {

namespace {
constexpr int kLastChannelEntry = 90;
constexpr int kLastChannelNumber = 90;
constexpr const char* kChannelClasses = "0,9,1000..";
constexpr const char* kChannelLineTypes = "100..101,110";
}  // namespace

int readCounterChannels(EngineContext* workspace, std::vector<int>& numbers, std::vector<float>& depths) {
  numbers.clear();
  depths.clear();
  if (!workspace) return 0;
  VariableWorkspace* store = &workspace->variables.store;
  numbers.push_back(0);
  depths.push_back(getScaledVariable(store, engineStatus().statusCode, "CRECHD"));
  for (int i = 1; i <= kLastChannelEntry; ++i) {
    char name[24];
    std::snprintf(name, sizeof name, i <= 9 ? "CNTP.CHWST%d" : "CNTP.CWST%d", i);
    float number = 0.0f;
    if (getNumberVariable(store, engineStatus().statusCode, name, number) == 0) break;
    std::snprintf(name, sizeof name, "CNTP.CDEP%d", i);
    float depth = 0.0f;
    // The result is not tested: an entry without a readable depth is still added, which keeps both
    // vectors the same length.
    getNumberVariable(store, engineStatus().statusCode, name, depth);
    numbers.push_back(static_cast<int>(std::trunc(number)));
    depths.push_back(depth);
  }
  // The loop usually ends on a failed read, so whatever status that read left is cleared here.
  clearStatus(engineStatus());
  return static_cast<int>(numbers.size());
}

int usedCounterChannels(EngineContext* workspace, std::vector<int>& numbers, std::vector<float>& depths) {
  if (readCounterChannels(workspace, numbers, depths) == 0) return 0;
  std::array<bool, kLastChannelNumber + 1> inUse{};
  ItemFilter filter;
  initRangeFilter(kChannelClasses, kChannelLineTypes, &filter);
  Item* paths = collectDesignPaths(workspace, workspace->root, -1, &filter, identityTransform());
  resetItemFilter(&filter);
  for (const Item* item = paths; item; item = item->next)
    if (item->subtype <= kLastChannelNumber) inUse[item->subtype] = true;
  freeItemList(&paths);
  size_t kept = 0;
  // Kept entries slide down over dropped ones; kept never passes k, so no unread entry is
  // overwritten. With numbers 0, 12, 7 and only 0 and 7 in use, 7 moves from index 2 to 1 and both
  // vectors shrink to 2.
  for (size_t k = 0; k < numbers.size(); ++k) {
    const int n = numbers[k];
    if (n < 0 || n > kLastChannelNumber || !inUse[static_cast<size_t>(n)]) continue;
    numbers[kept] = n;
    depths[kept] = depths[k];
    ++kept;
  }
  numbers.resize(kept);
  depths.resize(kept);
  clearStatus(engineStatus());
  return static_cast<int>(kept);
}

}  // namespace engine
