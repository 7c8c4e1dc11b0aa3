// Look-ups in the costing tables of a canvas workspace and the costing
// context the costing built-in functions read.
#include "engine/layouts/costing_tables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/session/engine_globals.h"

namespace engine {

bool buildCostingTables(EngineContext* workspace) {
  return workspace && workspace->costingTables && !workspace->costingTables->layouts.empty();
}

void selectLayout(EngineContext* workspace, int n) {
  if (!buildCostingTables(workspace)) return;
  CostingTables& tables = *workspace->costingTables;
  if (n >= 1 && n <= static_cast<int>(tables.layouts.size())) tables.selectedLayout = n;
}

const CostingLayout& selectedLayout(const CostingTables& tables) {
  const int count = static_cast<int>(tables.layouts.size());
  const int n = std::clamp(tables.selectedLayout, 1, std::max(count, 1));
  return tables.layouts[static_cast<size_t>(n - 1)];
}

const CostingRecord* costingRecordAt(const CostingTables& tables, int row, int column) {
  if (tables.layouts.empty() || row < 0) return nullptr;
  const std::vector<CostingRecord>& records = selectedLayout(tables).records;
  if (row >= static_cast<int>(records.size())) return nullptr;
  const CostingRecord* record = &records[static_cast<size_t>(row)];
  if (record->kind < 4 || column <= 0) return record;
  if (column > static_cast<int>(record->chain.size())) return nullptr;
  return &record->chain[static_cast<size_t>(column - 1)];
}

EngineContext* costingContextWorkspace(const EngineGlobals& g) {
  if (g.costingWorkspace) return g.costingWorkspace;
  if (g.costingFallbackWorkspace) return g.costingFallbackWorkspace;
  return currentWorkspace();
}

namespace {

// Number-stack entry `below` places under the top, truncated toward zero
// and held within the 32-bit range (NaN gives 0).
int wholeNumberAt(const EngineGlobals& g, int below) {
  const double x = g.parsed.numbers[static_cast<size_t>(g.parsed.numberCount - below)];
  if (!(x == x)) return 0;
  if (x >= 2147483647.0) return 2147483647;
  if (x <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(x);
}

// Builds the tables of the costing workspace and selects layout n (0: the
// current one); false when there are no tables or no such layout.
bool selectLayoutOf(EngineGlobals& g, int n, EngineContext** workspace) {
  EngineContext* w = costingContextWorkspace(g);
  if (workspace) *workspace = w;
  if (!buildCostingTables(w)) return false;
  const int count = static_cast<int>(w->costingTables->layouts.size());
  if (n > count || n < 0) return false;
  selectLayout(w, n == 0 ? w->costingTables->currentLayout : n);
  return true;
}

int contextRow(const EngineGlobals& g) {
  return g.costingRowIndex > 0 ? g.costingRowIndex - 1 : g.costingRowIndex;
}

}  // namespace

int selectCostingLayout(EngineGlobals& g, EngineContext** workspace, int* layout) {
  const int n = wholeNumberAt(g, 0);
  if (layout) *layout = n;
  if (!selectLayoutOf(g, n, workspace)) return -1;
  return contextRow(g);
}

const CostingRecord* findMakeReadyRecord(EngineGlobals& g) {
  const int n = wholeNumberAt(g, 0);
  const int row = wholeNumberAt(g, 1);
  EngineContext* workspace = nullptr;
  const bool selected = selectLayoutOf(g, n, &workspace);
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 1);
  if (!selected || g.costingRowIndex < 0) return nullptr;
  return costingRecordAt(*workspace->costingTables, row - 1, contextRow(g));
}

const CostingRecord* findCostCentreRecord(EngineGlobals& g) {
  const int n = wholeNumberAt(g, 0);
  EngineContext* workspace = costingContextWorkspace(g);
  if (!buildCostingTables(workspace)) return nullptr;
  const int column = g.costingRowKey > 0 ? g.costingRowKey - 1 : g.costingRowKey;
  return costingRecordAt(*workspace->costingTables, n - 1, column);
}

}  // namespace engine
