#pragma once
// The cost and waste figures of a layout workspace, worked out from its
// layout record: board, die, die-cutting, printing, ink and per-record
// centre costs, sheets, rule length and the four waste percentages; the cost
// of each order item, the run of each cost centre, the ink figures and the
// order items' figures. Areas are square metres of a millimetre workspace
// (internal square units / 1,000,000).
#include <string>

#include "engine/layouts/costing_tables.h"
#include "engine/layouts/layout_record.h"

namespace engine {

struct EngineContext;

// The figures of the whole layout: boardCost, dieCost, dieCostPerCopy (the
// die-cutting cost), inkCost, itemCost (the per-record centre costs),
// printCost, sheetCost (the layout cost), totalCost, sheets, ruleLength,
// boardArea and the make-ready (makeReadyWaste), sheet, overrun
// (cuttingWaste) and total waste in percent. Zeros without a record.
LayoutSummary layoutCostSummary(EngineContext* workspace);
// The cost and cost per 1000 of order item k (from 0), or, in a
// multi-quantity layout with quantity layouts, of the first order item at
// quantity k + 1.
RowCost itemCostSummary(EngineContext* workspace, int k);
// The run of centre c (from 1) for its record k (from 0; 0 in a
// multi-quantity layout): sheets, speed and hours. False when the centre or
// the record does not exist; zeros for a record that is not used.
bool centreRunFigures(EngineContext* workspace, int k, int c, float* sheets, float* speed, float* hours);
// The board cost of the sheets of the run, with the sheets.
float sheetBoardCost(EngineContext* workspace, int* sheets);
// The die cost: per rule length, per sheet area and the die-cost expression.
float dieCost(EngineContext* workspace);
// The weight of all inks, with their cost.
float inkTotals(EngineContext* workspace, float* weight, float* cost);
// Ink i (from 0) on the printed sheets: weight, cost and the weight rate.
void inkFigures(EngineContext* workspace, int i, float* weight, float* cost, float* weightRate);
// The entry of ink i (0..9); an empty name and zeros for another i.
void getInkEntry(EngineContext* workspace, int i, std::string* name, float* cost, float* coverage,
                 float* weightRate);
// Overrun, maximum overrun, reachable quantity, its percent of the order and
// the excess of order item k; 1 when it does not exist, else 0.
int getOrderItemDelivery(EngineContext* workspace, int k, float* overrun, float* maximumOverrun,
                         float* reachable, float* percentOfOrder, float* excess);
// Previous quantity, on flag and ordered quantity of order item k (zeros
// when it does not exist).
void getOrderItemOrder(EngineContext* workspace, int k, float* previous, float* on, float* ordered);
// The made quantity of order item k.
int itemMadeQuantity(EngineContext* workspace, int k);
// Quantity q + 1's ordered and made quantity, made in percent of ordered,
// run and ups.
void quantityYield(EngineContext* workspace, int q, float* ordered, float* made, float* percent, float* run,
                   float* ups);
// The parameter value of the first centre named `name` (case matters); of
// its record k for types 4 and 5; 0 without one.
float getCostCentreParameter(EngineContext* workspace, int k, const std::string& name);
// Centre c (from 0): for type 4 the record of order item k's one-up, for
// type 5 record k; the centre itself for types 1-3 and k <= 0.
CostCentre* findCostRecordForItem(LayoutRecord& layout, int c, int k);
// Centre c (from 0): record k for types 4 and 5 and k > 0, else the centre.
CostCentre* findCostRecord(LayoutRecord& layout, int c, int k);
// The width and height of the workspace's ":SHEET" section; false (zeros)
// without it or when it is empty.
bool getSheetSize(EngineContext* workspace, float* width, float* height);

}  // namespace engine
