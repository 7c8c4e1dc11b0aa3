// Look-ups in the costing tables of a canvas workspace and the costing
// context the costing built-in functions read.
#include "engine/layouts/costing_tables.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>

#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/base/engine_status.h"
#include "engine/layouts/layout_costs.h"
#include "engine/layouts/layout_entries.h"
#include "engine/layouts/layout_record.h"
#include "engine/layouts/layout_record_provider.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// The costing list's record of a cost-centre record with its run figures.
CostingRecord costingRecordOf(EngineContext* workspace, const CostCentre& record, int centre, int k) {
  CostingRecord r;
  r.kind = record.type;
  r.name = record.name;
  r.type = static_cast<float>(record.type);
  r.hourlyCost = record.value(kCostPerHour);
  r.sheetCost = record.value(kCostPerSheet);
  r.waste = record.value(kRunningWaste);
  r.makeReadyCost = record.value(kMakeReadyCost);
  r.makeReadySheets = record.value(kMakeReadySheets);
  r.makeReadyTime = record.value(kMakeReadyTime);
  (void)centreRunFigures(workspace, k, centre, &r.runLength, &r.runSpeed, &r.runTime);
  return r;
}

// The tables of a layout workspace made from its layout record: its one
// layout, the inks, and a costing row per order item.
void tablesFromLayoutRecord(EngineContext* workspace) {
  LayoutRecord& record = *layoutRecordOf(workspace);
  auto tables = std::make_shared<CostingTables>();
  CostingLayout layout;
  layout.summary = layoutCostSummary(workspace);
  if (const QuantityLayout* q = record.current(); q && record.isMultiQuantity()) {
    layout.sheetWidth = q->sheetX;
    layout.sheetHeight = q->sheetY;
  }
  for (int k = 0; k < static_cast<int>(record.orderItems.size()); ++k) {
    layout.numberUp += record.isMultiQuantity() && !record.quantityLayouts.empty()
                           ? (k == 0 ? itemUps(workspace, 0) : 0)
                           : itemUps(workspace, k);
  }
  if (!record.orderItems.empty()) layout.ordered = static_cast<float>(record.orderItems.front().ordered);
  for (int i = 0; i < kCostingInkCount && i < kLayoutInkSlots; ++i) {
    float rate = 0.0f;
    inkFigures(workspace, i, &layout.inkWeight[static_cast<size_t>(i)],
               &layout.inkCost[static_cast<size_t>(i)], &rate);
  }
  for (int c = 0; c < static_cast<int>(record.centres.size()); ++c) {
    const CostCentre& centre = record.centres[static_cast<size_t>(c)];
    CostingRecord r = costingRecordOf(workspace, centre, c + 1, 0);
    for (int k = 1; k < centre.recordCount(); ++k)
      r.chain.push_back(costingRecordOf(workspace, *centre.record(k), c + 1, k));
    layout.records.push_back(std::move(r));
  }
  const int rows = record.isMultiQuantity() && !record.quantityLayouts.empty()
                       ? static_cast<int>(record.quantityLayouts.size())
                       : static_cast<int>(record.orderItems.size());
  for (int k = 0; k < rows; ++k) layout.rowCosts.push_back(itemCostSummary(workspace, k));
  for (int i = 0; i < record.inkCount && i < kCostingInkCount; ++i) {
    const InkEntry& ink = record.inks[static_cast<size_t>(i)];
    tables->inks.push_back(CostingInk{ink.name, ink.cost, ink.coverage});
  }
  for (int k = 0; k < static_cast<int>(record.orderItems.size()); ++k) {
    const OrderItem& item = record.orderItems[static_cast<size_t>(k)];
    CostingRow row;
    row.kind = 5;
    row.design = item.oneUp >= 0 && item.oneUp < static_cast<int>(record.oneUps.size())
                     ? record.oneUps[static_cast<size_t>(item.oneUp)].design
                     : nullptr;
    row.hasItem = true;
    row.name = item.name;
    row.delivery = item.reachable;
    row.ordered = static_cast<float>(item.ordered);
    row.made = item.made;
    for (const CostCentre& centre : record.centres)
      if (!centre.parameterName.empty() && !row.parameters.count(centre.parameterName))
        row.parameters[centre.parameterName] =
            getCostCentreParameter(workspace, centre.type <= 3 ? 0 : k, centre.name);
    tables->rows.push_back(std::move(row));
  }
  tables->layouts.push_back(std::move(layout));
  workspace->costingTables = std::move(tables);
}

}  // namespace

bool buildCostingTables(EngineContext* workspace) {
  // A layout workspace is costed afresh from its layout record, except from
  // inside one of its own cost formulas, which sees the tables as they were.
  // A layout workspace loads its record first and has no tables when that
  // fails; a record made by hand elsewhere is costed as it stands.
  static bool building = false;
  if (workspace && !building && (workspace->mode == kLayoutWorkspaceMode || layoutRecordOf(workspace))) {
    building = true;
    const bool loaded = workspace->mode != kLayoutWorkspaceMode || ensureLayoutRecordLoaded(workspace) != 0;
    if (loaded) tablesFromLayoutRecord(workspace);
    building = false;
    if (!loaded) return false;
  }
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

namespace {

// The "TYPES.I<k>.ID" of the design's item type named so; 0 when none is.
int itemTypeIdOf(EngineContext* design, const std::string& name) {
  VariableWorkspace* store = &design->variables.store;
  int id = 0;
  for (int k = 1;; ++k) {
    std::string typeName;
    if (getStringVariableStd(store, engineStatus().statusCode, "TYPES.I" + std::to_string(k) + ".NAME$", typeName) != 1) break;
    if (typeName != name) continue;
    float value = 0.0f;
    if (getNumberVariable(store, engineStatus().statusCode, "TYPES.I" + std::to_string(k) + ".ID", value) == 1) id = static_cast<int>(value);
    break;
  }
  engineStatus().statusCode.clear();
  return id;
}

}  // namespace

int presentItemRow(EngineGlobals& g, int n) {
  EngineContext* workspace = g.costingFallbackWorkspace;
  if (g.costingWorkspace || !workspace || !buildCostingTables(workspace)) return n;
  const std::vector<CostingRow>& rows = workspace->costingTables->rows;
  int present = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    EngineContext* design = rows[i].design;
    if (!design) continue;
    const int type = itemTypeIdOf(design, rows[i].name);
    if (countLayerItemsByFile(workspace, design->fileTitle, type) >= 1 && ++present == n + 1)
      return static_cast<int>(i);
  }
  return n;
}

}  // namespace engine
