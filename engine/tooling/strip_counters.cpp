// The stripping-counter table and the counts of named stripping components.
#include "engine/tooling/strip_counters.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item_filter.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/filter_ranges.h"
#include "engine/parser/text_utils.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {
namespace {

constexpr int kToolingMode = 3;
constexpr size_t kMaxCounterEntries = 100;
constexpr int kMaxComponents = 99;
constexpr int kComponentClassBase = 700;

std::unique_ptr<StripCounterTable>& keptTable() {
  static std::unique_ptr<StripCounterTable> table;
  return table;
}

void count(StripCounterTable& table, int16_t sectionClass) {
  for (StripCounterEntry& e : table.entries) {
    if (e.sectionClass == sectionClass) return (void)++e.count;
  }
  // countSections passes only classes 701 to 799, which are 99 values, so its entries stay within
  // the limit.
  if (table.entries.size() < kMaxCounterEntries) table.entries.push_back({sectionClass, 1});
}

void countSections(StripCounterTable& table, const ItemFilter& filter, const ItemTreeNode* section) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    const ItemTreeNode* node = entry.section;
    // Leaving here also skips everything below the section. A section of a class outside 701 to
    // 799 is not counted itself, but its contents are still searched.
    if (!node || node->kind == kExternalNode || !sectionClassPasses(&filter, node)) return;
    if (isBoxEmpty(node->box)) return;
    const int k = node->record ? node->record->sectionClass : 0;
    if (k >= 701 && k <= 799) count(table, static_cast<int16_t>(k));
    countSections(table, filter, node);
  });
}

}  // namespace

// Pointers handed out earlier by stripCounterTable are invalid after this.
void clearStripCounterTable() {
  keptTable().reset();
}

const StripCounterTable* stripCounterTable() {
  EngineContext* workspace = currentWorkspace();
  std::unique_ptr<StripCounterTable>& table = keptTable();
  // Only the workspace pointer is compared, so later changes to the design do not show until
  // clearStripCounterTable forces a new count.
  if (table && table->workspace == workspace) return table.get();
  // Dropped before the early returns below, so no table of another workspace stays behind.
  table.reset();
  if (!workspace) return nullptr;
  // Counting starts at the current section, but in tooling mode at the section :MSTRIP under the
  // root.
  const ItemTreeNode* start = workspace->currentSection.section;
  if (workspace->mode == kToolingMode) {
    start = workspace->root ? lookupSection(workspace, workspace->root, ":MSTRIP") : nullptr;
    if (!start) {
      engineStatus().statusCode.clear();
      return nullptr;
    }
  }
  table = std::make_unique<StripCounterTable>();
  table->workspace = workspace;
  ItemFilter filter;
  initRangeFilter(kDefaultClasses, "12,100..", &filter);
  // Without a current section the table stays empty but is still kept and returned.
  if (start) countSections(*table, filter, start);
  // Gives the filter's range nodes back, which its going out of scope would not do.
  resetItemFilter(&filter);
  return table.get();
}

int strippingComponentCode(EngineContext* workspace, const std::string& name) {
  if (!workspace) return 0;
  for (int n = 1; n <= kMaxComponents; ++n) {
    char variable[32];
    std::snprintf(variable, sizeof variable, "STCOM.C%d.W$", n);
    std::string registered;
    // Numbers must run without gaps: with C1, C2 and C4 registered the search ends at 3 and never
    // sees C4.
    if (getStringVariableStd(&workspace->variables.store, variable, registered) != 1) break;
    // A match at n = 2 returns 702, the section class under which countSections counts that
    // component.
    if (sameTextIgnoreCase(registered.c_str(), name.c_str())) return kComponentClassBase + n;
  }
  // Running off the end of the registered names is an ordinary outcome, so no status is left
  // behind.
  engineStatus().statusCode.clear();
  return 0;
}

int32_t strippingComponentCount(const std::string& name) {
  const int code = strippingComponentCode(currentWorkspace(), name);
  const StripCounterTable* table = stripCounterTable();
  if (!table) return 0;
  // An unknown name has code 0, which matches no entry and so yields 0.
  for (const StripCounterEntry& e : table->entries) {
    if (e.sectionClass == code) return e.count;
  }
  return 0;
}

}  // namespace engine
