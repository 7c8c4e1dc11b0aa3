// The built-in functions of canvas costing: the cost summary of a layout
// (board, die, print, ink and total costs, sheets, rule length and waste),
// the sheet and number-up, the inks, the item, run, make-ready and cost
// centre figures of the costing row a formula runs for, the design and
// cost-centre variables of that row, and the project bill of materials of
// an edition that keeps none.
//
// The figures come from the costing tables of the costing workspace
// (engine/layouts/costing_tables.h); a workspace without them, a layout
// number above the layout count, a missing ink, row or record and a
// negative costing row answer "UIDVAL" with the result 0.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/design_outline.h"
#include "engine/filters/built_filters.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/transform.h"
#include "engine/kernel/loops.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/costing_tables.h"
#include "engine/layouts/layout_costs.h"
#include "engine/layouts/cumulative_positions.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kTextLimit = 4096;
constexpr size_t kParameterNameLimit = 6;
// Square millimetres in a square inch.
constexpr float kSquareInch = 645.16f;
// Board weight per area of an inch workspace into the weight of a square
// metre.
constexpr float kInchBoardWeight = 4.882427734375f;

void answerInvalid(EngineGlobals& g) {
  g.statusCode.set(status::UIDVAL);
  numberSlot(g) = 0.0f;
}

float unitScaleOf(const EngineContext* workspace) {
  return workspace && workspace->unitFactor != 0.0f ? workspace->unitFactor : 1.0f;
}

// The layout the top number selects, with its workspace; null (after
// "UIDVAL" and 0 on top) when there are no tables, no such layout or no
// costing row. The number stays on the stack.
const CostingLayout* summaryLayout(EngineGlobals& g, EngineContext** workspace) {
  if (selectCostingLayout(g, workspace, nullptr) < 0) {
    answerInvalid(g);
    return nullptr;
  }
  return &selectedLayout(*(*workspace)->costingTables);
}

template <float LayoutSummary::*Figure>
void summaryFigure(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  const CostingLayout* layout = summaryLayout(g, &workspace);
  if (layout) numberSlot(g) = layout->summary.*Figure;
}

// NUMSHEETS: the whole number of sheets.
void sheetCountValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  const CostingLayout* layout = summaryLayout(g, &workspace);
  if (layout) numberSlot(g) = static_cast<float>(layout->summary.sheets);
}

// RULELENQ: the rule length in the user's unit.
void ruleLengthValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  const CostingLayout* layout = summaryLayout(g, &workspace);
  if (layout) numberSlot(g) = layout->summary.ruleLength / unitScaleOf(workspace);
}

// BOARDAREA: square millimetres in a millimetre workspace, else square
// inches.
void boardAreaValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  const CostingLayout* layout = summaryLayout(g, &workspace);
  if (!layout) return;
  const float area = layout->summary.boardArea * 1000000.0f;
  numberSlot(g) = unitScaleOf(workspace) == 1.0f ? area : area / kSquareInch;
}

// BOARDWT: the board area times the workspace's board weight "WGHARA".
void boardWeightValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  const CostingLayout* layout = summaryLayout(g, &workspace);
  if (!layout) return;
  float weight = 0.0f;
  (void)getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "WGHARA", weight);
  const float area = layout->summary.boardArea;
  numberSlot(g) = unitScaleOf(workspace) != 1.0f ? weight * kInchBoardWeight * area / 1000.0f
                                                 : weight / 1000.0f * area / 1000.0f;
}

// The width (or height) of the layout's sheet record, else of the
// workspace's ":SHEET" section; 0 without either.
float sheetSide(EngineContext* workspace, const CostingLayout& layout, bool height) {
  if (layout.sheetWidth > 0.0f || layout.sheetHeight > 0.0f)
    return height ? layout.sheetHeight : layout.sheetWidth;
  float w = 0.0f;
  float h = 0.0f;
  (void)getSheetSize(workspace, &w, &h);
  return height ? h : w;
}

template <bool Height>
void sheetSizeValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  const CostingLayout* layout = summaryLayout(g, &workspace);
  if (layout) numberSlot(g) = sheetSide(workspace, *layout, Height) / unitScaleOf(workspace);
}

// NUP: the copies of the layout's current arrangement.
void numberUpValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  const CostingLayout* layout = summaryLayout(g, &workspace);
  if (layout) numberSlot(g) = static_cast<float>(layout->numberUp);
}

// ---- inks ----

// Ink n (from 1) of the costing workspace's tables, or null.
const CostingInk* inkOf(EngineGlobals& g, int n) {
  EngineContext* workspace = costingContextWorkspace(g);
  if (!buildCostingTables(workspace)) return nullptr;
  const std::vector<CostingInk>& inks = workspace->costingTables->inks;
  if (n < 1 || n > static_cast<int>(inks.size()) || n > kCostingInkCount) return nullptr;
  return &inks[static_cast<size_t>(n - 1)];
}

// INKNAME: the name replaces the ink number; an empty text and "UIDVAL"
// for a missing ink.
void inkNameValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const CostingInk* ink = inkOf(g, truncatedWhole(numberSlot(g)));
  dropNumbers(g, 1);
  if (!ink) g.statusCode.set(status::UIDVAL);
  const std::string name = ink ? ink->name : std::string();
  (void)pushBuiltinText(g, name.c_str(), static_cast<int>(name.size()));
}

template <float CostingInk::*Figure>
void inkFigure(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const CostingInk* ink = inkOf(g, truncatedWhole(numberSlot(g)));
  if (!ink) return answerInvalid(g);
  numberSlot(g) = ink->*Figure;
}

// INKWT, INKNCOST (ink, layout): the weight or cost of the ink on the layout.
template <bool Cost>
void inkLayoutFigure(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  EngineContext* workspace = nullptr;
  const bool selected = selectCostingLayout(g, &workspace, nullptr) >= 0;
  dropNumbers(g, 1);
  const int n = truncatedWhole(numberSlot(g));
  if (!selected || !inkOf(g, n)) return answerInvalid(g);
  const CostingLayout& layout = selectedLayout(*workspace->costingTables);
  numberSlot(g) = (Cost ? layout.inkCost : layout.inkWeight)[static_cast<size_t>(n - 1)];
}

// INKTOTWT: the weights of all inks on the layout.
void inkTotalWeightValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  const CostingLayout* layout = summaryLayout(g, &workspace);
  if (!layout) return;
  const size_t count = std::min(workspace->costingTables->inks.size(), static_cast<size_t>(kCostingInkCount));
  float sum = 0.0f;
  for (size_t i = 0; i < count; ++i) sum += layout->inkWeight[i];
  numberSlot(g) = sum;
}

// ---- rows ----

// Selects the layout on top (kept on the stack) and gives the context row;
// false (with "UIDVAL" and 0 on top) when the tables or the layout are
// missing.
bool rowLayout(EngineGlobals& g, EngineContext** workspace, int* row) {
  int n = 0;
  *row = selectCostingLayout(g, workspace, &n);
  if (!buildCostingTables(*workspace) || n < 0 ||
      n > static_cast<int>((*workspace)->costingTables->layouts.size())) {
    answerInvalid(g);
    return false;
  }
  return true;
}

const CostingRow* rowOf(const EngineContext* workspace, int row) {
  const std::vector<CostingRow>& rows = workspace->costingTables->rows;
  if (row < 0 || row >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(row)];
}

// ITEMCOST, ITEMC1000: the item costing of row n - 1 for n of 2 and above,
// else of the context row.
template <bool Per1000>
void itemCostValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  int row = 0;
  if (!rowLayout(g, &workspace, &row)) return;
  const int n = truncatedWhole(numberSlot(g));
  if (n >= 2) row = n - 1;
  const std::vector<RowCost>& costs = selectedLayout(*workspace->costingTables).rowCosts;
  if (row < 0 || row >= static_cast<int>(costs.size())) return answerInvalid(g);
  const RowCost& cost = costs[static_cast<size_t>(row)];
  numberSlot(g) = Per1000 ? cost.costPer1000 : cost.cost;
}

// ITEMDEL: the delivery figure of the context row's order item; 0 when the
// row has none.
void itemDeliveryValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  int row = 0;
  if (!rowLayout(g, &workspace, &row)) return;
  const CostingRow* r = rowOf(workspace, row);
  if (!r) return answerInvalid(g);
  numberSlot(g) = r->hasItem ? r->delivery : 0.0f;
}

// ITEMORD: the order figure of the context row; a canvas of one layout
// without a row gives the layout's own figure.
void itemOrderValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  int row = 0;
  if (!rowLayout(g, &workspace, &row)) return;
  if (const CostingRow* r = rowOf(workspace, row)) return (void)(numberSlot(g) = r->ordered);
  const CostingTables& tables = *workspace->costingTables;
  if (row < 0 && tables.layouts.size() == 1) return (void)(numberSlot(g) = tables.layouts.front().ordered);
  answerInvalid(g);
}

// ITEMYIELD: the made quantity of the context row.
void itemYieldValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = nullptr;
  int row = 0;
  if (!rowLayout(g, &workspace, &row)) return;
  const CostingRow* r = rowOf(workspace, row);
  if (!r) return answerInvalid(g);
  numberSlot(g) = r->made;
}

// ---- records ----

// RUNLENGTH, RUNSPD, RUNTIME, MKRC, MKRS, MKRT (row, layout): a figure of
// the record the row and the context select; the layout number is popped.
template <float CostingRecord::*Figure, bool Whole = false>
void makeReadyFigure(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const CostingRecord* record = findMakeReadyRecord(g);
  if (!record) return answerInvalid(g);
  const float value = record->*Figure;
  numberSlot(g) = Whole ? static_cast<float>(truncatedWhole(value)) : value;
}

// CCTYPE, COSTHOUR, COSTSHEET, RUNWASTE (n): a figure of the cost-centre
// record of row n.
template <float CostingRecord::*Figure>
void costCentreFigure(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const CostingRecord* record = findCostCentreRecord(g);
  if (!record) return answerInvalid(g);
  numberSlot(g) = record->*Figure;
}

// CCNAME: the name of the cost centre replaces n.
void costCentreNameValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const CostingRecord* record = findCostCentreRecord(g);
  dropNumbers(g, 1);
  if (!record) g.statusCode.set(status::UIDVAL);
  const std::string name = record ? record->name : std::string();
  (void)pushBuiltinText(g, name.c_str(), static_cast<int>(name.size()));
}

// ---- variables of the costed row ----

// The row a running costing formula belongs to, or null.
const CostingRow* formulaRow(const EngineGlobals& g) {
  EngineContext* workspace = g.costingWorkspace;
  if (!buildCostingTables(workspace)) return nullptr;
  return rowOf(workspace, g.costingRowIndex > 0 ? g.costingRowIndex - 1 : g.costingRowIndex);
}

// Pops the top text; "UITBUF" (false) when it is too long for a name.
bool popName(EngineGlobals& g, std::string& name) {
  const int index = g.parsed.textCount;
  const bool fits = static_cast<int>(textAt(g, index).size()) < kTextLimit;
  if (!popTextC(g, false, name)) return false;
  if (fits) return true;
  g.statusCode.set(status::UITBUF);
  return false;
}

// DESVAR: a numeric variable of the design the costed row refers to; 0
// outside a formula, for rows of other kinds and for a missing variable.
void designVariableValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  std::string name;
  const bool named = popName(g, name);
  float value = 0.0f;
  const CostingRow* row = named ? formulaRow(g) : nullptr;
  if (row && (row->kind == 4 || row->kind == 5) && row->design)
    (void)getNumberVariable(&row->design->variables.store, engineStatus().statusCode, name, value);
  (void)pushNumber(g, value);
}

// PVAR: the cost-centre parameter of the costed row (its first six
// characters name it); 0 outside a formula.
void costParameterValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  std::string name;
  const bool named = popName(g, name);
  if (name.size() > kParameterNameLimit) name.resize(kParameterNameLimit);
  float value = 0.0f;
  if (const CostingRow* row = named ? formulaRow(g) : nullptr) {
    const auto found = row->parameters.find(name);
    if (found != row->parameters.end()) value = found->second;
  }
  (void)pushNumber(g, value);
}

// ---- project bill of materials: none in this edition ----

void projectFigureValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  numberSlot(g) = 0.0f;
}

void projectTextValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  dropNumbers(g, 1);
  (void)pushBuiltinText(g, "", 0);
}

void projectSumValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 0, 1)) return;
  std::string text;
  if (popName(g, text) && !text.empty()) (void)pushNumber(g, 0.0f);
}

// ---- CUMEVAL, NCUMES ----

struct CreaseSwitches {
  bool alongY = false;
  bool reverse = false;
};

// The design's "SIDE" (s) and grain (g) choose the direction and the order
// of the crease positions a kind reports.
CreaseSwitches creaseSwitches(EngineContext* workspace, int kind, bool counting) {
  float side = 0.0f;
  if (workspace)
    (void)getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "SIDE", side);
  const bool grainOne = workspace ? designGrainCode(workspace) == 1 : true;
  const bool back = side < 0.0f;
  if (counting) {
    if (kind == 1) return {false, false};
    if (kind == 2) return {true, false};
    if (kind == 4) return {!grainOne, false};
    return {grainOne, false};
  }
  if (kind == 1) return {false, back};
  if (kind <= 2) return {false, !back};
  if (kind == 3) return {true, true};
  if (kind == 4) return {true, false};
  if (kind <= 6) return {grainOne, back == (kind == 6)};
  return {!grainOne, kind == 7};
}

// CUMEVAL (kind, i): position i of the kind's crease positions.
void creasePositionValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const int i = truncatedWhole(numberSlot(g));
  dropNumbers(g, 1);
  EngineContext* workspace = currentWorkspace();
  const CreaseSwitches sw = creaseSwitches(workspace, truncatedWhole(numberSlot(g)), false);
  const std::vector<float> positions = cumulativePositions(workspace, sw.alongY, sw.reverse);
  if (i < 0 || i >= static_cast<int>(positions.size())) return answerInvalid(g);
  numberSlot(g) = positions[static_cast<size_t>(i)] / builtinUnitScale();
}

// NCUMES (kind): the number of the kind's crease positions less one.
void creaseCountValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  EngineContext* workspace = currentWorkspace();
  const CreaseSwitches sw = creaseSwitches(workspace, truncatedWhole(numberSlot(g)), true);
  numberSlot(g) = static_cast<float>(cumulativePositions(workspace, sw.alongY, sw.reverse).size()) - 1.0f;
}

// ---- AREAM ----

// Different placed designs a sheet's material area keeps apart; further
// ones are not counted.
constexpr size_t kMaterialDesignLimit = 252;
constexpr float kMaterialLoopGap = 0.254f;

struct MaterialAreas {
  double first = 0.0;   // inside the outer loops
  double second = 0.0;  // the outer loops less their holes
};

// The areas of the loops the cutting lines (line type 1) of the design form.
MaterialAreas cuttingLineAreas(EngineContext* workspace) {
  MaterialAreas areas;
  if (!workspace || !workspace->root) return areas;
  ItemFilter filter;
  initTypeRangeFilter(nullptr, "1", &filter);
  Item* items = collectDesignPaths(workspace, workspace->root, -1, &filter, identityTransform());
  resetItemFilter(&filter);
  if (items) {
    LoopSearch search;
    (void)findLoops(5, kMaterialLoopGap, &items, &search, servicesOf(workspace).selfOverlapCheck);
    freeItemList(&items);
    freeItemList(&search.gapLines);
    freeLoopList(&search.loops);
    areas.first = search.outerArea;
    areas.second = search.netArea;
  }
  engineStatus().statusCode.clear();
  return areas;
}

// AREAM: the material area of the current workspace: of the designs placed
// on its main layer ":L1", each counted as often as it is placed, else of
// its own design; the net area for a non-zero argument.
void materialAreaFunction(EngineGlobals& g, int) {
  if (!haveArguments(g, 1, 0)) return;
  const bool net = truncatedWhole(numberSlot(g)) != 0;
  EngineContext* workspace = currentWorkspace();
  ItemTreeNode* layer =
      workspace && workspace->root ? lookupSection(workspace, workspace->root, ":L1") : nullptr;
  g.statusCode.clear();
  if (!layer) {
    const MaterialAreas areas = cuttingLineAreas(workspace);
    numberSlot(g) = static_cast<float>(net ? areas.second : areas.first);
    return;
  }
  std::vector<std::pair<EngineContext*, int>> placed;
  forEachSectionEntry(layer, [&](ItemTreeNode* section) {
    if (section->kind != kExternalNode || !section->record->ref) return;
    EngineContext* design = section->record->ref->workspace;
    // A part of the canvas itself is no placed design file.
    if (!design || design == workspace) return;
    for (auto& entry : placed)
      if (entry.first == design) return (void)++entry.second;
    if (placed.size() < kMaterialDesignLimit) placed.emplace_back(design, 1);
  });
  double sum = 0.0;
  for (const auto& [design, count] : placed) {
    const MaterialAreas areas = cuttingLineAreas(design);
    sum += count * (net ? areas.second : areas.first);
  }
  numberSlot(g) = static_cast<float>(sum);
}

}  // namespace

void addCostingFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"COSTBOARD", summaryFigure<&LayoutSummary::boardCost>},
      {"COSTDIE", summaryFigure<&LayoutSummary::dieCost>},
      {"COSTDIEC", summaryFigure<&LayoutSummary::dieCostPerCopy>},
      {"COSTINK", summaryFigure<&LayoutSummary::inkCost>},
      {"COSTITEMS", summaryFigure<&LayoutSummary::itemCost>},
      {"COSTPRINT", summaryFigure<&LayoutSummary::printCost>},
      {"COSTSHT", summaryFigure<&LayoutSummary::sheetCost>},
      {"COSTTOT", summaryFigure<&LayoutSummary::totalCost>},
      {"WASTEMKRY", summaryFigure<&LayoutSummary::makeReadyWaste>},
      {"WASTESHT", summaryFigure<&LayoutSummary::sheetWaste>},
      {"WASTESO", summaryFigure<&LayoutSummary::cuttingWaste>},
      {"WASTETOT", summaryFigure<&LayoutSummary::totalWaste>},
      {"NUMSHEETS", sheetCountValue},
      {"RULELENQ", ruleLengthValue},
      {"BOARDAREA", boardAreaValue},
      {"BOARDWT", boardWeightValue},
      {"SHTSIZEX", sheetSizeValue<false>},
      {"SHTSIZEY", sheetSizeValue<true>},
      {"NUP", numberUpValue},
      {"INKNAME", inkNameValue},
      {"INKCOSTWT", inkFigure<&CostingInk::costWeight>},
      {"INKCOVER", inkFigure<&CostingInk::coverage>},
      {"INKWT", inkLayoutFigure<false>},
      {"INKNCOST", inkLayoutFigure<true>},
      {"INKTOTWT", inkTotalWeightValue},
      {"ITEMCOST", itemCostValue<false>},
      {"ITEMC1000", itemCostValue<true>},
      {"ITEMDEL", itemDeliveryValue},
      {"ITEMORD", itemOrderValue},
      {"ITEMYIELD", itemYieldValue},
      {"RUNLENGTH", makeReadyFigure<&CostingRecord::runLength>},
      {"RUNSPD", makeReadyFigure<&CostingRecord::runSpeed, true>},
      {"RUNTIME", makeReadyFigure<&CostingRecord::runTime>},
      {"MKRC", makeReadyFigure<&CostingRecord::makeReadyCost>},
      {"MKRS", makeReadyFigure<&CostingRecord::makeReadySheets>},
      {"MKRT", makeReadyFigure<&CostingRecord::makeReadyTime>},
      {"CCNAME", costCentreNameValue},
      {"CCTYPE", costCentreFigure<&CostingRecord::type>},
      {"COSTHOUR", costCentreFigure<&CostingRecord::hourlyCost>},
      {"COSTSHEET", costCentreFigure<&CostingRecord::sheetCost>},
      {"RUNWASTE", costCentreFigure<&CostingRecord::waste>},
      {"DESVAR", designVariableValue},
      {"PVAR", costParameterValue},
      {"PROJBOM", projectFigureValue},
      {"PROJBOMT", projectTextValue},
      {"PROJBOMSUM", projectSumValue},
      {"AREAM", materialAreaFunction},
      {"CUMEVAL", creasePositionValue},
      {"NCUMES", creaseCountValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
