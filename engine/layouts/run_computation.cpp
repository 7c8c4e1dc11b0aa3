// The run through a layout's cost centres and the searches built on it.
#include "engine/base/engine_status.h"
#include "engine/layouts/run_computation.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

// Both lists fix the order in which the formulas are evaluated. The make-ready formulas go first
// because their sheets are taken off before the running formulas are evaluated.
constexpr int kMakeReadyFormulas[] = {kMakeReadyTime, kMakeReadyCost, kMakeReadySheets};
constexpr int kRunningFormulas[] = {kRunningWaste, kRunSpeed, kCostPerHour, kCostPerSheet};

// Centres of types 1 to 3 pass whole sheets and hold one set of figures; types 4 and 5 keep a
// record per one-up or per order item.
bool isSheetCentre(const CostCentre& c) {
  return c.type >= 1 && c.type <= 3;
}

// An item number out of range reads as 0 made, which the run search treats like an item with no
// output.
float madeOf(const LayoutRecord& layout, int item) {
  return item >= 0 && item < static_cast<int>(layout.orderItems.size())
             ? layout.orderItems[static_cast<size_t>(item)].made
             : 0.0f;
}

// "LAY.RUN", the record's run and the current quantity layout's run.
void writeRun(EngineContext* workspace, LayoutRecord& layout, int run) {
  // The callers write the run before computing it, so a formula that reads LAY.RUN sees the run
  // being tried and not the one before it.
  VariableStore* store = &workspace->variables.store;
  (void)defineVariable(store, engineStatus().statusCode, "LAY.");
  (void)setIntVariable(store, engineStatus().statusCode, "LAY.RUN", run);
  layout.run = run;
  if (QuantityLayout* q = layout.current()) q->run = run;
}

// Costs the records of a centre of type 4 or 5 for the made quantities.
void runRecordCentre(EngineContext* workspace, LayoutRecord& layout, CostCentre& centre, bool keep) {
  // Record k stands for one-up k in a centre of type 4 and for order item k in type 5. The losses
  // are taken from item.made in place, make-ready sheets first and waste second, so the next
  // centre starts from what this one leaves.
  for (int k = 0; k < centre.recordCount(); ++k) {
    CostCentre& record = *centre.record(k);
    evaluateMakeReadyFormulas(workspace, record, k, keep);
    // An unused record has its make-ready formulas evaluated but takes nothing off, so its items
    // pass with their quantities unchanged.
    if (!record.used) continue;
    if (centre.type == 4) {
      record.sheets = 0;
      for (size_t l = 0; l < layout.orderItems.size() && l < static_cast<size_t>(kItemSlots); ++l) {
        OrderItem& item = layout.orderItems[l];
        if (item.oneUp != k) continue;
        // Within a one-up the leading item bears the full make-ready sheets and the others the
        // added ones. With 50 and 10, two items of 1000 become 950 and 990, and the record counts
        // 1940 sheets.
        const float less =
            item.leading ? record.value(kMakeReadySheets) : record.value(kAddedMakeReadySheets);
        item.made = std::max(0.0f, item.made - less);
        centre.itemSheets[l] = static_cast<int32_t>(item.made);
        record.sheets += static_cast<int32_t>(item.made);
      }
    } else if (k < static_cast<int>(layout.orderItems.size()) && k < kItemSlots) {
      OrderItem& item = layout.orderItems[static_cast<size_t>(k)];
      item.made = std::max(0.0f, item.made - record.value(kMakeReadySheets));
      centre.itemSheets[static_cast<size_t>(k)] = static_cast<int32_t>(item.made);
      record.sheets = static_cast<int32_t>(item.made);
    }
    // The record's sheets now hold the count after make-ready, which a running formula may depend
    // on, so this evaluation has to stay between the two deductions.
    evaluateRunningFormulas(workspace, record, k, keep);
    // Waste is a percentage of what is left after make-ready: 5 gives a factor of 0.95, so 950
    // pieces become 902.5. item.made keeps the fraction while the sheet counts drop it to 902.
    const float f = 1.0f - record.value(kRunningWaste) / 100.0f;
    if (centre.type == 4) {
      record.sheets = 0;
      for (OrderItem& item : layout.orderItems) {
        if (item.oneUp != k) continue;
        item.made *= f;
        record.sheets += static_cast<int32_t>(item.made);
      }
      // This is the state after the present centre; computeRunQuantities adds the one-up totals
      // afresh once the last centre is done.
      if (k < static_cast<int>(layout.oneUps.size()))
        layout.oneUps[static_cast<size_t>(k)].madeTotal = record.sheets;
    } else if (k < static_cast<int>(layout.orderItems.size())) {
      OrderItem& item = layout.orderItems[static_cast<size_t>(k)];
      item.made *= f;
      record.sheets = static_cast<int32_t>(item.made);
    }
  }
}

// The record of a centre that order item `item` passes: of its one-up for
// type 4, else its own; null when the centre has fewer records.
CostCentre* recordForItem(const LayoutRecord& layout, CostCentre& centre, int item) {
  const int k = centre.type == 4 ? layout.orderItems[static_cast<size_t>(item)].oneUp : item;
  return centre.record(k);
}

}  // namespace

float evaluateCostFormula(EngineContext* layout, const CostCentre* costRecord, CostFormula& formula,
                          int index, bool force) {
  // Without force, a formula independent of the layout must have been evaluated once before, since
  // its stored value is returned as it stands.
  if (!force && !formula.layoutDependent) return formula.value;
  std::string text = formula.text.substr(0, kCostFormulaLimit);
  float value = 0.0f;
  if (!text.empty()) {
    LayoutRecord* record = layoutRecordOf(layout);
    EngineGlobals& g = engineGlobals();
    // The costing workspace, record and index are shared state that tells the evaluation which
    // record it is costing. They are saved here and put back afterwards, so an evaluation started
    // from within another one returns to the outer context.
    EngineContext* const savedWorkspace = g.costingWorkspace;
    const CostCentre* const savedRecord = record ? record->costRecord : nullptr;
    const int savedIndex = record ? record->costIndex : 0;
    if (record) {
      record->costRecord = costRecord;
      record->costIndex = index;
    }
    g.costingWorkspace = layout;
    pushCurrentContext(layout, currentView());
    // Text that cannot be evaluated counts as 0, and that 0 is stored like a proper result. No
    // return may be added between the push and the pop, or the context and the saved costing state
    // would stay changed.
    if (!evaluateNumberText(text.c_str(), &value)) value = 0.0f;
    popCurrentContext();
    g.costingWorkspace = savedWorkspace;
    if (record) {
      record->costRecord = savedRecord;
      record->costIndex = savedIndex;
    }
  }
  formula.value = value;
  return value;
}

void evaluateMakeReadyFormulas(EngineContext* layout, CostCentre& costRecord, int index, bool force) {
  for (int slot : kMakeReadyFormulas)
    (void)evaluateCostFormula(layout, &costRecord, costRecord.formulas[static_cast<size_t>(slot)], index,
                              force);
  // Only a record of type 4 goes on to the added make-ready formulas, which apply to the items
  // that do not lead their one-up.
  if (costRecord.type != 4) return;
  for (int slot : kAddedMakeReadyFormulas)
    (void)evaluateCostFormula(layout, &costRecord, costRecord.formulas[static_cast<size_t>(slot)], index,
                              force);
}

void evaluateRunningFormulas(EngineContext* layout, CostCentre& costRecord, int index, bool force) {
  for (int slot : kRunningFormulas)
    (void)evaluateCostFormula(layout, &costRecord, costRecord.formulas[static_cast<size_t>(slot)], index,
                              force);
}

void computeRunQuantities(EngineContext* workspace, int run, int quantityIndex, bool keep) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  // A keptRun of 0 means that nothing is kept. Changes to centres, formulas or items are not
  // noticed here, so whoever makes them must clear keptRun to have the same run worked out again.
  if (layout->keptRun != 0 && run == layout->keptRun && quantityIndex == layout->keptQuantity) return;
  float d = static_cast<float>(run);
  int usedSheetCentres = 0;
  bool madeSet = false;
  for (CostCentre& centre : layout->centres) {
    if (isSheetCentre(centre)) {
      if (!centre.used) continue;
      // The entering sheets are stored before the make-ready formulas and the remaining ones
      // before the running formulas, so that a layout-dependent formula works with the count of
      // its own stage.
      centre.sheets = static_cast<int32_t>(d);
      evaluateMakeReadyFormulas(workspace, centre, 0, keep);
      ++usedSheetCentres;
      if (d < kPointTolerance)
        d = 0.0f;
      else if (usedSheetCentres > 1)
        d = std::max(0.0f, d - centre.value(kMakeReadySheets));
      centre.sheets = static_cast<int32_t>(d + 0.5f);
      evaluateRunningFormulas(workspace, centre, 0, keep);
      d *= 1.0f - centre.value(kRunningWaste) / 100.0f;
    } else if (centre.type == 4 || centre.type == 5) {
      // Sheets turn into pieces once, at the first centre of type 4 or 5. A sheet centre placed
      // after it still lowers d but no longer the pieces of the items.
      if (!madeSet) setMadeQuantitiesForRun(workspace, d);
      madeSet = true;
      runRecordCentre(workspace, *layout, centre, keep);
    }
  }
  // A layout without centres of type 4 or 5 gets its pieces from the sheets that leave the last
  // sheet centre.
  if (!madeSet) setMadeQuantitiesForRun(workspace, d);
  for (OneUpRecord& oneUp : layout->oneUps) oneUp.madeTotal = 0;
  for (const OrderItem& item : layout->orderItems) {
    if (item.oneUp < 0 || item.oneUp >= static_cast<int>(layout->oneUps.size())) continue;
    OneUpRecord& oneUp = layout->oneUps[static_cast<size_t>(item.oneUp)];
    // The sum is cut to a whole number at each item, so two items of 10.6 give 10 and then 20. The
    // type totals further down keep their fractions.
    oneUp.madeTotal = static_cast<int32_t>(static_cast<float>(oneUp.madeTotal) + item.made);
  }
  // The grouping has to come before the type totals, which reach their type through each item's
  // itemType.
  groupOrderItemTypes(*layout);
  for (ItemType& type : layout->itemTypes) type.madeTotal = 0.0f;
  for (const OrderItem& item : layout->orderItems)
    if (item.itemType >= 0 && item.itemType < static_cast<int>(layout->itemTypes.size()))
      layout->itemTypes[static_cast<size_t>(item.itemType)].madeTotal += item.made;
  if (keep) {
    layout->keptRun = run;
    layout->keptQuantity = quantityIndex;
  } else {
    // A trial leaves its figures in the record but not as the kept computation, so a later call
    // with keep evaluates every formula again for the same run.
    layout->keptRun = 0;
  }
}

int firstRecordCentre(const LayoutRecord& layout) {
  for (size_t c = 0; c < layout.centres.size(); ++c)
    if (layout.centres[c].type > 3) return static_cast<int>(c);
  return static_cast<int>(layout.centres.size());
}

// Follows one item alone through the record centres with the formula values last evaluated, in
// whole pieces. item.made stays as it is, but the item's sheet counts in the centres are
// overwritten.
int itemOutputForInput(EngineContext* workspace, int first, int item, int pieces) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout || item < 0 || item >= static_cast<int>(layout->orderItems.size()) || item >= kItemSlots)
    return 0;
  const bool leading = layout->orderItems[static_cast<size_t>(item)].leading != 0;
  const int oneUp = layout->orderItems[static_cast<size_t>(item)].oneUp;
  for (size_t c = static_cast<size_t>(std::max(first, 0)); c < layout->centres.size(); ++c) {
    CostCentre& centre = layout->centres[c];
    if (isSheetCentre(centre)) continue;
    CostCentre* record = recordForItem(*layout, centre, item);
    if (!record) return 0;
    if (record->used) {
      const bool added = centre.type == 4 && !leading;
      pieces -= static_cast<int>(record->value(added ? kAddedMakeReadySheets : kMakeReadySheets));
      // The fraction is dropped at each centre: 1000 pieces less 50 make-ready are 950, and 5
      // percent waste leaves 902. Make-ready beyond the pieces entering gives 0, not a negative
      // count.
      pieces =
          pieces < 0
              ? 0
              : static_cast<int>(static_cast<float>(pieces) * (1.0f - record->value(kRunningWaste) / 100.0f));
      centre.itemSheets[static_cast<size_t>(item)] = pieces;
      if (centre.type == 4) {
        // The record of a one-up is shared by its items, so its count is added again from all of
        // them after one has changed.
        record->sheets = 0;
        for (size_t l = 0; l < layout->orderItems.size() && l < static_cast<size_t>(kItemSlots); ++l)
          if (layout->orderItems[l].oneUp == oneUp) record->sheets += centre.itemSheets[l];
      } else {
        record->sheets = pieces;
      }
    } else {
      centre.itemSheets[static_cast<size_t>(item)] = pieces;
    }
  }
  return pieces;
}

float makeReadyAllowance(const LayoutRecord& layout) {
  float allowance = 100.0f;
  int usedSheetCentres = 0;
  for (const CostCentre& centre : layout.centres) {
    if (!centre.used) continue;
    if (isSheetCentre(centre)) ++usedSheetCentres;
    // The first used sheet centre is left out, as it is in computeRunQuantities. Used sheet
    // centres of 80 and 60 followed by a used centre of type 4 with 20 give 100 + 60 + 20 = 180.
    if (usedSheetCentres >= 2) allowance += centre.value(kMakeReadySheets);
  }
  return allowance;
}

void setRunForItemQuantity(EngineContext* workspace, int x, int w) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  int b = layout->run;
  // Clearing the kept run makes sure that the first trial is computed even if it equals the kept
  // one.
  layout->keptRun = 0;
  if (QuantityLayout* q = layout->current()) {
    q->valid = 1;
    if (layout->isMultiQuantity() && layout->currentQuantity >= 1 &&
        layout->currentQuantity <= kMaxQuantities)
      layout->quantities[static_cast<size_t>(layout->currentQuantity)].valid = 1;
  }
  const float c = makeReadyAllowance(*layout);
  const float wanted = static_cast<float>(w);
  int d = 0;
  for (int pass = 0; pass < 3; ++pass) {
    const float e = static_cast<float>(b);
    // The first pass takes the item's made pieces as the output of the present run, so the record
    // must have been computed for that run before the search.
    const float f = madeOf(*layout, x);
    float g = 0.0f;
    if (f > 0.0f) {
      if (f == wanted) return;
      // Only the run beyond the allowance is scaled. If run 1000 makes 1700 with an allowance of
      // 100 and 3400 are wanted, 900 doubles to 1800 and the trial run is 1900.
      g = (e - c) * wanted / f;
    } else {
      // An item with no output gives no ratio. The first pass then tries the present run plus the
      // allowance, and a later one gives up.
      if (pass > 0) return;
      g = e;
    }
    const int h = static_cast<int>(c + g + 0.5f);
    writeRun(workspace, *layout, h);
    computeRunQuantities(workspace, h, layout->currentQuantity, false);
    const float l = madeOf(*layout, x);
    // The item does not react to the run and already has more than half of what is wanted, so the
    // search stops at the trial run.
    if (l == f && f > static_cast<float>(w / 2)) return;
    // A straight line through the two trials gives the next run: 1000 making 1700 and 1900 making
    // 3500 lead to 1850 for 3400. Adding 0.95 before the cut rounds nearly any fraction up, in
    // favour of enough pieces. Equal outputs would divide by zero, so the run just grows by the
    // allowance.
    b = l != f ? static_cast<int>(e + (wanted - f) * (static_cast<float>(h) - e) / (l - f) + 0.95f)
               : static_cast<int>(e + c + 0.95f);
    writeRun(workspace, *layout, b);
    computeRunQuantities(workspace, b, layout->currentQuantity, false);
    // Two passes that end on the same run mean the search has settled.
    if (b == d) return;
    d = b;
  }
  reduceAllItemExcess(workspace);
}

void setRunOfQuantity(EngineContext* workspace, int q, int r) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  layout->run = r;
  QuantityLayout* ql = nullptr;
  const bool inTable = q >= 1 && q <= kMaxQuantities;
  // With upCountOption 1 all quantities share the first quantity layout, which takes the run of
  // the quantity set last; the quantities table, indexed from 1, keeps each one's own run.
  if (layout->isMultiQuantity() && layout->upCountOption == 1) {
    if (!layout->quantityLayouts.empty()) {
      ql = &layout->quantityLayouts.front();
      if (inTable) {
        ql->run = layout->quantities[static_cast<size_t>(q)].run;
        ql->valid = layout->quantities[static_cast<size_t>(q)].valid;
      }
    }
  } else if (q >= 1 && q <= static_cast<int>(layout->quantityLayouts.size())) {
    ql = &layout->quantityLayouts[static_cast<size_t>(q - 1)];
  }
  if (ql) {
    ql->run = r;
    ql->valid = 1;
    if (layout->isMultiQuantity() && inTable) {
      layout->quantities[static_cast<size_t>(q)].run = r;
      layout->quantities[static_cast<size_t>(q)].valid = 1;
    }
  }
  VariableStore* store = &workspace->variables.store;
  (void)defineVariable(store, engineStatus().statusCode, "LAY.");
  (void)setIntVariable(store, engineStatus().statusCode, "LAY.RUN", r);
  computeRunQuantities(workspace, r, q, true);
  // The excess is measured on the pieces made and starts from the record's run, so it has to
  // follow the computation.
  reduceAllItemExcess(workspace);
}

void reduceItemExcess(EngineContext* workspace, int x) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout || x < 0 || x >= static_cast<int>(layout->orderItems.size())) return;
  OrderItem& item = layout->orderItems[static_cast<size_t>(x)];
  const float a = static_cast<float>(item.previous);
  const float m = item.made;
  // Ordered 1000 with 10 percent overrun allows 1100. With 200 made previously and 1000 now there
  // are 1200, an excess of 100.
  const int c = static_cast<int>((1.0f + item.maxOverrun / 100.0f) * static_cast<float>(item.ordered) + 0.5f);
  const int d = static_cast<int>(a + m + 0.5f);
  // The pieces made in all, previous ones included, beyond the allowed
  // maximum: the same measure as the search's target below.
  const int e = d - c;
  if (c >= d || e <= 0) {
    item.excess = 0;
    item.reachable = m;
    return;
  }
  item.excess = e;
  int f = itemUps(workspace, x) * layout->run;
  // The target covers this run alone: 1100 allowed less 200 previous pieces leaves 900.
  const int t = c - static_cast<int>(a);
  const int first = firstRecordCentre(*layout);
  int g = itemOutputForInput(workspace, first, x, f);
  // Searches the pieces entering the record centres that leave t, with at most three corrections.
  // An output of 0 ends it, as the proportion below divides by it.
  for (int corrections = 0; corrections < 3 && g != 0 && g != t; ++corrections) {
    int o = static_cast<int>(static_cast<float>(t) * static_cast<float>(f) / static_cast<float>(g) + 0.5f);
    // A first guess less than 100 below f is moved to 100 below, which keeps the two trials apart.
    // With a fixed loss of 50, f 1000, g 950 and t 900 the guess 947 becomes 900, which leaves
    // 850, and the line through both gives 950, which leaves 900.
    if (f - 100 < o && o <= f) o = std::max(0, f - 100);
    const int u = itemOutputForInput(workspace, first, x, o);
    if (u == g) break;
    f = static_cast<int>(static_cast<float>(o - f) * static_cast<float>(t - g) / static_cast<float>(u - g) +
                         static_cast<float>(f) + 0.95f);
    g = itemOutputForInput(workspace, first, x, f);
  }
  // The last trial also leaves its counts in the record centres, while item.made keeps the full
  // quantity.
  item.reachable = static_cast<float>(g);
}

void reduceAllItemExcess(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  for (size_t i = 0; i < layout->orderItems.size(); ++i) reduceItemExcess(workspace, static_cast<int>(i));
}

void releaseQuantityLayoutLists(LayoutRecord& layout) {
  layout.quantityLayouts.clear();
  // With the list gone, no index into it and no held quantity may remain.
  layout.currentLayout = -1;
  layout.heldQuantity = 0;
}

void releaseOneUpRecord(OneUpRecord& oneUp) {
  oneUp = OneUpRecord{};
}

void freeLayoutRecord(EngineContext* workspace) {
  LayoutRecord* record = layoutRecordOf(workspace);
  if (!record) return;
  LayoutRecord& layout = *record;
  releaseQuantityLayoutLists(layout);
  for (OneUpRecord& oneUp : layout.oneUps) releaseOneUpRecord(oneUp);
  layout.oneUps.clear();
  layout.orderItems.clear();
  layout.itemTypes.clear();
  layout.centres.clear();
  layout.remembered.clear();
  layout.nests.clear();
  // The reference above points into this record, so dropping it has to be the last step.
  dropLayoutRecord(workspace);
}

}  // namespace engine
