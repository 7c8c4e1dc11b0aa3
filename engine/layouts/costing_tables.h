#pragma once
// The costing tables of a canvas workspace: for each of its layouts the cost
// summary, the sheet, the ink figures, the run figures and the costing list
// (one record per cost centre, with the per-design records of a centre
// costed per one-up or per order item on its second chain), and the costing
// rows the formulas are evaluated for.
//
// The tables are the figures the canvas costing computed; this file holds
// them and answers the look-ups of the costing built-in functions. A
// workspace that the canvas costing has not costed has no tables, and every
// look-up on it fails; a layout workspace with a layout record
// (engine/layouts/layout_record.h) is costed from the record whenever its
// tables are asked for.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct EngineContext;
struct EngineGlobals;

inline constexpr int kCostingInkCount = 10;

// The figures of one layout (32-bit floats; areas in square metres).
struct LayoutSummary {
  float ruleLength = 0.0f;  // internal units
  float sheetCost = 0.0f;
  float itemCost = 0.0f;
  int32_t sheets = 0;
  float boardArea = 0.0f;
  float sheetWaste = 0.0f;
  float makeReadyWaste = 0.0f;
  float cuttingWaste = 0.0f;
  float totalWaste = 0.0f;
  float dieCost = 0.0f;
  float dieCostPerCopy = 0.0f;
  float printCost = 0.0f;
  float boardCost = 0.0f;
  float inkCost = 0.0f;
  float totalCost = 0.0f;
};

// A record of the costing list: a cost centre (kinds 1 to 3 have one record;
// kinds 4 and 5 carry one further record per one-up or order item).
struct CostingRecord {
  int32_t kind = 0;
  std::string name;
  float type = 0.0f;
  float hourlyCost = 0.0f;
  float sheetCost = 0.0f;
  float waste = 0.0f;
  float makeReadyCost = 0.0f;
  float makeReadySheets = 0.0f;
  float makeReadyTime = 0.0f;
  float runLength = 0.0f;  // sheets of the run
  float runSpeed = 0.0f;
  float runTime = 0.0f;  // hours
  std::vector<CostingRecord> chain;
};

// The item costing of a row on one layout.
struct RowCost {
  float cost = 0.0f;
  float costPer1000 = 0.0f;
};

// A costing row: the formula context of one costed design.
struct CostingRow {
  int32_t kind = 0;                         // 4: a part's design, 5: an item's design
  EngineContext* design = nullptr;          // the design of a row of kind 4 or 5 (not owned)
  std::string name;                         // the order item's name
  bool hasItem = false;                     // the row has an order item record
  float delivery = 0.0f;                    // the reachable quantity of its order item
  float ordered = 0.0f;                     // the ordered quantity
  float made = 0.0f;                        // the made quantity
  std::map<std::string, float> parameters;  // cost-centre parameters by name (case matters)
};

struct CostingLayout {
  LayoutSummary summary;
  float sheetWidth = 0.0f;  // the layout's sheet record; 0: none, the ":SHEET" section gives it
  float sheetHeight = 0.0f;
  int32_t numberUp = 0;
  float ordered = 0.0f;  // the layout's own order figure
  std::array<float, kCostingInkCount> inkWeight{};
  std::array<float, kCostingInkCount> inkCost{};
  std::vector<CostingRecord> records;  // the costing list
  std::vector<RowCost> rowCosts;       // by costing row
};

struct CostingInk {
  std::string name;
  float costWeight = 0.0f;
  float coverage = 0.0f;
};

struct CostingTables {
  std::vector<CostingLayout> layouts;
  int32_t currentLayout = 1;  // from 1
  int32_t selectedLayout = 1;
  std::vector<CostingInk> inks;  // at most kCostingInkCount
  std::vector<CostingRow> rows;
};

// The workspace's tables, made available to the costing built-ins (made
// again from a layout record); false when it has none.
[[nodiscard]] bool buildCostingTables(EngineContext* workspace);
// Makes layout n (from 1) the selected one; other numbers are ignored.
void selectLayout(EngineContext* workspace, int n);
// The record at `row` (from 0) of the selected layout's costing list; for a
// record of kind 4 or more and a column above 0, the record that many steps
// along its second chain. Null when the row or the chain ends.
const CostingRecord* costingRecordAt(const CostingTables& tables, int row, int column);
// The selected layout of the tables.
const CostingLayout& selectedLayout(const CostingTables& tables);

// ---- the costing context ----

// costingWorkspace, else costingFallbackWorkspace, else the current workspace.
EngineContext* costingContextWorkspace(const EngineGlobals& g);
// The layout number on top of the number stack (truncated, not popped)
// selects a layout of the costing workspace (0: the current one); the
// workspace is given and the row of the context (costingRowIndex less 1 when
// positive). -1 when the tables cannot be built or the number is above the
// layout count.
int selectCostingLayout(EngineGlobals& g, EngineContext** workspace, int* layout);
// The stack holds a row and a layout number on top: pops the layout number,
// selects it and gives the record at row (row - 1) and the column of the
// context row. Null when the tables cannot be built, the layout number is
// above the count or costingRowIndex is negative.
const CostingRecord* findMakeReadyRecord(EngineGlobals& g);
// The record at row (n - 1) for the number n on top (not popped) and the
// column costingRowKey (less 1 when positive). Null without tables.
const CostingRecord* findCostCentreRecord(EngineGlobals& g);
// Outside a formula (no costingWorkspace), on a costingFallbackWorkspace
// with costing tables: the index of the costing row that is the n-th (from
// 0) whose design is placed on the workspace's main layer with the item
// type the row's name gives ("TYPES.I<k>.NAME$" of its design, that type's
// "TYPES.I<k>.ID"). Otherwise, or when the rows run out, n.
int presentItemRow(EngineGlobals& g, int n);

}  // namespace engine
