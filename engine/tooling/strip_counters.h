#pragma once
// The stripping-counter table: how many stripping components of each kind
// (section classes 701 to 799) a design holds, and the count of a stripping
// component by its registered name. The table is kept for the workspace it
// was built for and rebuilt when the current workspace changes.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct EngineContext;

struct StripCounterEntry {
  int16_t sectionClass = 0;
  int32_t count = 0;
};

struct StripCounterTable {
  EngineContext* workspace = nullptr;      // not owned
  std::vector<StripCounterEntry> entries;  // in the order first met, at most 100
};

// The table of the current workspace (built on first use for it), or null
// without a workspace or when a tooling workspace has no male stripping
// layer.
const StripCounterTable* stripCounterTable();
// Drops the kept table.
void clearStripCounterTable();
// The code 700 + n of the stripping component registered under the name
// (compared ignoring case) as "STCOM.C<n>.W$"; the search stops at the first
// unregistered number. 0 when not found.
int strippingComponentCode(EngineContext* workspace, const std::string& name);
// The count of the component of that name in the current workspace's table.
int32_t strippingComponentCount(const std::string& name);

}  // namespace engine
