#pragma once
// What a run of a layout yields: the sheets entering and leaving each cost
// centre after make-ready sheets and running waste, the pieces of every order
// item and the totals per one-up and item type; the cost formulas evaluated
// with the layout as context; the run that gives one order item a wanted
// quantity; each item's overshoot of its allowed maximum.
#include "engine/layouts/layout_record.h"

namespace engine {

struct EngineContext;

// The formula's value. Without force a formula that does not depend on the
// layout keeps its last value; otherwise its text (an empty one gives 0) is
// evaluated as a number expression in the layout, with (costRecord, index)
// as the costing context, and the result kept as its last value.
float evaluateCostFormula(EngineContext* layout, const CostCentre* costRecord, CostFormula& formula,
                          int index, bool force);
// "MKRT$", "MKRC$", "MKRS$" and, for a centre of type 4, "MKRTA$", "MKRCA$",
// "MKRSA$".
void evaluateMakeReadyFormulas(EngineContext* layout, CostCentre& costRecord, int index, bool force);
// "RUNW$", "SPD$", "COSTH$", "COSTS$" in that order.
void evaluateRunningFormulas(EngineContext* layout, CostCentre& costRecord, int index, bool force);

// Works out the run through the centres; nothing when (run, quantityIndex)
// is the kept computation. keep forces every formula and keeps the pair.
void computeRunQuantities(EngineContext* layout, int run, int quantityIndex, bool keep);
// The pieces of order item `item` that leave the centres of type 4 and 5
// when `pieces` enter, from centre firstRecordCentre (index) on; 0 when a
// centre has no record for it.
int itemOutputForInput(EngineContext* layout, int firstRecordCentre, int item, int pieces);
// The index of the first centre of type 4 or 5 (the centre count when none).
int firstRecordCentre(const LayoutRecord& layout);
// Searches the run that makes `wanted` pieces of order item `item`.
void setRunForItemQuantity(EngineContext* layout, int item, int wanted);
// Sets the run of quantity q (from 1) and of its quantity layout.
void setRunOfQuantity(EngineContext* layout, int q, int run);
// The item's excess over its ordered quantity with maximum overrun and the
// quantity it can reach without it.
void reduceItemExcess(EngineContext* layout, int item);
void reduceAllItemExcess(EngineContext* layout);
// 100 plus the make-ready sheets of every used centre from the second used
// centre of types 1-3 on.
float makeReadyAllowance(const LayoutRecord& layout);

// Releases the workspace's layout record with everything it holds.
void freeLayoutRecord(EngineContext* layout);
// Empties the record's quantity layouts.
void releaseQuantityLayoutLists(LayoutRecord& layout);
// Empties a one-up record.
void releaseOneUpRecord(OneUpRecord& oneUp);

}  // namespace engine
