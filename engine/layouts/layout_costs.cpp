// The cost and waste figures of a layout workspace from its layout record.
#include "engine/layouts/layout_costs.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layouts/quantity_layouts.h"
#include "engine/layouts/run_computation.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"

namespace engine {

namespace {

// A speed of 0 or less gives 0 hours instead of a division by zero; such a centre has no hourly
// cost.
float hoursFor(const CostCentre& record, float sheets) {
  const float speed = record.value(kRunSpeed);
  return speed > 0.0f ? sheets / speed : 0.0f;
}

// With 3000 sheets at 6000 an hour, 80 per hour, 0.01 per sheet and a make-ready of 50, the cost
// is 40 + 50 + 30 = 120. The make-ready is passed in because later items of a centre may pay the
// added rate instead.
float runCost(const CostCentre& record, float sheets, float makeReadyCost) {
  return record.value(kCostPerHour) * hoursFor(record, sheets) + makeReadyCost +
         record.value(kCostPerSheet) * sheets;
}

// The order of the centres matters: the first used one sets the sheet count of the whole run. The
// pointer leads into the layout record.
const CostCentre* firstUsedCentre(const LayoutRecord& layout) {
  for (const CostCentre& c : layout.centres)
    if (c.used) return &c;
  return nullptr;
}

// The sheets of the run: the first used centre's with its make-ready sheets.
int runSheets(const LayoutRecord& layout) {
  const CostCentre* first = firstUsedCentre(layout);
  // Adding 0.5 before the cut to int rounds to the nearest sheet: 1000 sheets and 50.6 for
  // make-ready give 1051.
  return first ? static_cast<int>(static_cast<float>(first->sheets) + first->value(kMakeReadySheets) + 0.5f)
               : 0;
}

// An index outside the list gives area 0, so an item without a valid one-up adds nothing to the
// sums.
float oneUpArea(const LayoutRecord& layout, int oneUp) {
  return oneUp >= 0 && oneUp < static_cast<int>(layout.oneUps.size())
             ? layout.oneUps[static_cast<size_t>(oneUp)].outlineArea
             : 0.0f;
}

// The sheet the costs are taken for: the current quantity layout's (with
// `anyLayout`, whenever there is one; else only in a multi-quantity layout
// with quantity layouts), else ":SHEET".
void costedSheet(EngineContext* workspace, LayoutRecord& layout, bool anyLayout, float* w, float* h) {
  const QuantityLayout* ql = layout.current();
  if (ql && (anyLayout || (layout.isMultiQuantity() && !layout.quantityLayouts.empty()))) {
    *w = ql->sheetX;
    *h = ql->sheetY;
    return;
  }
  (void)getSheetSize(workspace, w, h);
}

// The first used centre of type 2 before the first used centre of type 4 or 5.
const CostCentre* printingCentre(const LayoutRecord& layout, int type) {
  // The search ends at the first used centre of type 4 or 5, even if a centre of the wanted type
  // follows. The cost summary asks for type 2 and for type 1.
  for (const CostCentre& c : layout.centres) {
    if (!c.used) continue;
    if (c.type == 4 || c.type == 5) break;
    if (c.type == type) return &c;
  }
  return nullptr;
}

// Takes the centre's sheets as they stand, without its make-ready sheets; a null centre costs 0.
float centreRunCost(const CostCentre* c) {
  return c ? runCost(*c, static_cast<float>(c->sheets), c->value(kMakeReadyCost)) : 0.0f;
}

// Adds three shares: cut length times its rate, sheet area times its rate, and the result of the
// cost formula. The area rate is per 1000000 square units, so a 1000 by 700 sheet counts as 0.7.
float dieCostFor(EngineContext* workspace, LayoutRecord& layout, float sheetArea) {
  return layoutCutLength(workspace) * layout.dieCostPerLength + sheetArea / 1000000.0f * layout.dieCostPerArea +
         evaluateCostFormula(workspace, nullptr, layout.dieCostExpression, 0, true);
}

}  // namespace

bool getSheetSize(EngineContext* workspace, float* width, float* height) {
  *width = 0.0f;
  *height = 0.0f;
  ItemTreeNode* sheet =
      workspace && workspace->root ? lookupSection(workspace, workspace->root, ":SHEET") : nullptr;
  // A box whose xmax lies below its xmin is void; width and height then stay 0.
  if (!sheet || sheet->box.xmax < sheet->box.xmin) return false;
  *width = sheet->box.xmax - sheet->box.xmin;
  *height = sheet->box.ymax - sheet->box.ymin;
  return true;
}

// Here k is an order item. For a centre of type 4 it is first turned into the item's one-up, so
// item 3 on one-up 1 gives record 1; for higher types k itself is the record. Types up to 3 have
// one record for all items. The result may be null.
CostCentre* findCostRecordForItem(LayoutRecord& layout, int c, int k) {
  if (c < 0 || c >= static_cast<int>(layout.centres.size())) return nullptr;
  CostCentre& centre = layout.centres[static_cast<size_t>(c)];
  if (centre.type <= 3 || k <= 0) return &centre;
  if (centre.type == 4) {
    if (k >= static_cast<int>(layout.orderItems.size())) return nullptr;
    return centre.record(layout.orderItems[static_cast<size_t>(k)].oneUp);
  }
  return centre.record(k);
}

// Unlike findCostRecordForItem, k is the record number itself and is not led through the order
// item's one-up.
CostCentre* findCostRecord(LayoutRecord& layout, int c, int k) {
  if (c < 0 || c >= static_cast<int>(layout.centres.size())) return nullptr;
  CostCentre& centre = layout.centres[static_cast<size_t>(c)];
  if ((centre.type == 4 || centre.type == 5) && k > 0) return centre.record(k);
  return &centre;
}

// Board area times rate: 2000 sheets of 1000 by 700 make 1400, and a rate of 500 then gives 1400 *
// 500 / 1000 = 700. The sheets pointer may be null.
float sheetBoardCost(EngineContext* workspace, int* sheets) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (sheets) *sheets = 0;
  if (!layout) return 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  costedSheet(workspace, *layout, false, &w, &h);
  const int n = runSheets(*layout);
  if (sheets) *sheets = n;
  return w * h * static_cast<float>(n) / 1000000.0f * layout->boardCostRate / 1000.0f;
}

float dieCost(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  costedSheet(workspace, *layout, false, &w, &h);
  return dieCostFor(workspace, *layout, w * h);
}

// The weight is run area times rate and coverage: 1000 sheets with a used area of 500000 make 500,
// and a rate of 2 at coverage 50 gives 500 * 2 * 50 / 100000 = 0.5. The rate is set even when no
// used centre of type 2 exists, while weight and cost then stay 0.
void inkFigures(EngineContext* workspace, int i, float* weight, float* cost, float* weightRate) {
  *weight = 0.0f;
  *cost = 0.0f;
  *weightRate = 0.0f;
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout || i < 0 || i >= kLayoutInkSlots) return;
  const InkEntry& ink = layout->inks[static_cast<size_t>(i)];
  *weightRate = ink.weight;
  // Takes the first used centre of type 2 wherever it stands, unlike printingCentre, which stops
  // at types 4 and 5.
  const CostCentre* p = nullptr;
  for (const CostCentre& c : layout->centres)
    if (c.used && c.type == 2) {
      p = &c;
      break;
    }
  if (!p) return;
  *weight = (static_cast<float>(p->sheets) + p->value(kMakeReadySheets)) * layoutUsedArea(workspace) /
            1000000.0f * ink.weight * ink.coverage / 100000.0f;
  *cost = *weight * ink.cost;
}

float inkTotals(EngineContext* workspace, float* weight, float* cost) {
  float w = 0.0f;
  float c = 0.0f;
  if (LayoutRecord* layout = layoutRecordOf(workspace)) {
    // The stored count is also held to the number of slots, so a larger count can't lead past the
    // array.
    for (int i = 0; i < layout->inkCount && i < kLayoutInkSlots; ++i) {
      float iw = 0.0f;
      float ic = 0.0f;
      float rate = 0.0f;
      inkFigures(workspace, i, &iw, &ic, &rate);
      w += iw;
      c += ic;
    }
  }
  if (weight) *weight = w;
  if (cost) *cost = c;
  return w;
}

LayoutSummary layoutCostSummary(EngineContext* workspace) {
  LayoutSummary s;
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return s;
  // The layout is refreshed and the excess reduced before anything is read, since the sums below
  // use the items' reachable and excess figures.
  refreshCurrentQuantityLayout(workspace);
  reduceAllItemExcess(workspace);
  // With quantity layouts in use, only the first order item and the first record of each centre
  // enter the sums below.
  const bool multi = layout->isMultiQuantity() && !layout->quantityLayouts.empty();
  s.printCost = centreRunCost(printingCentre(*layout, 2));
  s.dieCostPerCopy = centreRunCost(printingCentre(*layout, 1));
  s.ruleLength = layoutCutLength(workspace);
  float w = 0.0f;
  float h = 0.0f;
  costedSheet(workspace, *layout, true, &w, &h);
  int sheets = runSheets(*layout);
  const float sheetArea = w * h;
  // Uses the sheets of the run as computed; raising the count to the make-ready minimum further
  // down does not change board area or board cost.
  s.boardArea = static_cast<float>(sheets) * sheetArea / 1000000.0f;
  s.dieCost = dieCostFor(workspace, *layout, sheetArea);
  s.boardCost = layout->boardCostRate * s.boardArea / 1000.0f;
  float inkCost = 0.0f;
  // Bit 1 of the options turns on both the ink cost and the costs per record further down; without
  // it they stay 0.
  if (layout->options & 1) (void)inkTotals(workspace, nullptr, &inkCost);
  s.inkCost = inkCost;
  // An empty sheet wastes nothing that could be told in percent.
  s.sheetWaste = sheetArea > 0.0f ? (sheetArea - layoutUsedArea(workspace)) * 100.0f / sheetArea : 0.0f;

  int g = 0;
  float upMakeReady = 0.0f;
  // Make-ready sheets of the centres of types 1 to 3 add up, each cut to a whole number first.
  for (const CostCentre& c : layout->centres)
    if (c.used && c.type >= 1 && c.type <= 3) g += static_cast<int>(c.value(kMakeReadySheets));
  if (!layout->orderItems.empty()) {
    for (const CostCentre& c : layout->centres) {
      if (c.type != 4 && c.type != 5) continue;
      const int records = multi ? 1 : c.recordCount();
      for (int j = 0; j < records; ++j) {
        const CostCentre& r = *c.record(j);
        if (!r.used) continue;
        if (c.type == 4) {
          int n = 0;
          for (const OrderItem& item : layout->orderItems)
            if (item.oneUp == j) ++n;
          // The first item on a one-up pays the full make-ready and each further one the added
          // figure: 3 items with 100 and 20 give 140 sheets.
          const float sheetsOf =
              n == 0 ? 0.0f
                     : r.value(kMakeReadySheets) + static_cast<float>(n - 1) * r.value(kAddedMakeReadySheets);
          upMakeReady += sheetsOf * oneUpArea(*layout, j);
        } else if (j < static_cast<int>(layout->orderItems.size())) {
          upMakeReady += c.value(kMakeReadySheets) *
                         oneUpArea(*layout, layout->orderItems[static_cast<size_t>(j)].oneUp);
        }
      }
    }
  }
  // A run shorter than its make-ready is counted as make-ready throughout. With the sheet count
  // set to g and the extra share dropped, the waste comes to exactly 100 percent for a sheet that
  // has an area.
  if (sheets < g) {
    sheets = g;
    upMakeReady = 0.0f;
  }
  const float sheetsArea = static_cast<float>(sheets) * sheetArea;
  s.makeReadyWaste =
      sheetsArea > 0.0f ? (static_cast<float>(g) * sheetArea + upMakeReady) * 100.0f / sheetsArea : 0.0f;
  s.sheets = sheets;

  float itemArea = 0.0f;
  float excessArea = 0.0f;
  const size_t items = multi ? std::min<size_t>(1, layout->orderItems.size()) : layout->orderItems.size();
  for (size_t i = 0; i < items; ++i) {
    const OrderItem& item = layout->orderItems[i];
    itemArea += oneUpArea(*layout, item.oneUp) * item.reachable;
    excessArea += oneUpArea(*layout, item.oneUp) * static_cast<float>(item.excess);
  }
  // The factor 10000 undoes the division by 1000000 and includes the percent: a board area of 1400
  // gives 14000000, and an item area of 1120000000 is then 80, leaving a total waste of 20. Tiny
  // areas are skipped to avoid dividing by nearly 0.
  const float b = s.boardArea * 10000.0f;
  if (b > 0.1f) {
    s.totalWaste = 100.0f - itemArea / b;
    s.cuttingWaste = excessArea / b;
  }

  float perRecord = 0.0f;
  if (layout->options & 1) {
    for (const CostCentre& c : layout->centres) {
      if (c.type == 4) {
        const int oneUps = multi ? 1 : static_cast<int>(layout->oneUps.size());
        for (int j = 0; j < oneUps; ++j) {
          const CostCentre* r = c.record(j);
          if (!r || !r->used) continue;
          int n = 0;
          float sheetSum = 0.0f;
          float hourSum = 0.0f;
          // Also limited by kItemSlots, the bound this code keeps for the per-item sheet counts.
          for (size_t l = 0; l < layout->orderItems.size() && l < static_cast<size_t>(kItemSlots); ++l) {
            if (layout->orderItems[l].oneUp != j) continue;
            ++n;
            const float itemSheets = static_cast<float>(c.itemSheets[l]);
            sheetSum += itemSheets;
            hourSum += hoursFor(c, itemSheets);
          }
          if (n > 0)
            perRecord += c.value(kMakeReadyCost) + static_cast<float>(n - 1) * c.value(kAddedMakeReadyCost) +
                         c.value(kCostPerHour) * hourSum + c.value(kCostPerSheet) * sheetSum;
        }
      } else if (c.type == 5) {
        const int records = multi ? 1 : c.recordCount();
        for (int j = 0; j < records; ++j) {
          const CostCentre& r = *c.record(j);
          if (r.used) perRecord += runCost(r, static_cast<float>(r.sheets), r.value(kMakeReadyCost));
        }
      }
    }
  }
  float other = 0.0f;
  for (const CostCentre& c : layout->centres)
    if (c.used && c.type == 3) other += centreRunCost(&c);
  // The costs of the whole sheet are kept apart from those per record, and the total is the sum of
  // both.
  s.sheetCost = s.boardCost + s.dieCost + s.inkCost + s.printCost + s.dieCostPerCopy + other;
  s.itemCost = perRecord;
  s.totalCost = s.sheetCost + perRecord;
  return s;
}

RowCost itemCostSummary(EngineContext* workspace, int k) {
  RowCost out;
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return out;
  int quantity = layout->currentQuantity;
  int item = k;
  float share = 1.0f;
  // With quantity layouts, k means a quantity instead of an item: k = 2 selects quantity 3, whose
  // costs all fall to item 0, so the share stays 1.
  if (layout->isMultiQuantity() && !layout->quantityLayouts.empty()) {
    quantity = k + 1;
    if (layout->heldQuantity != quantity) selectQuantityLayout(workspace, false, quantity);
    item = 0;
  } else {
    share = itemAreaShare(workspace, k);
  }
  // Run quantities come first, then the excess; the costs below read the sheets and reachable
  // figures these calls work on.
  computeRunQuantities(workspace, layout->run, quantity, true);
  reduceAllItemExcess(workspace);
  if (item < 0 || item >= static_cast<int>(layout->orderItems.size()) || itemUps(workspace, item) == 0)
    return out;
  float ink = 0.0f;
  (void)inkTotals(workspace, nullptr, &ink);
  // Die, board and ink serve the whole sheet, so the item bears only its share of them.
  float cost = (dieCost(workspace) + sheetBoardCost(workspace, nullptr) + ink) * share;
  const OrderItem& orderItem = layout->orderItems[static_cast<size_t>(item)];
  for (int c = 0; c < static_cast<int>(layout->centres.size()); ++c) {
    const CostCentre* r = findCostRecordForItem(*layout, c, item);
    if (!r || !r->used) continue;
    const CostCentre& centre = layout->centres[static_cast<size_t>(c)];
    // On a centre of type 4, only a leading item pays the full make-ready; the others pay the
    // added one.
    const float makeReady =
        centre.type == 4 && !orderItem.leading ? r->value(kAddedMakeReadyCost) : r->value(kMakeReadyCost);
    const float sheets = centre.type == 4 && item < kItemSlots
                             ? static_cast<float>(centre.itemSheets[static_cast<size_t>(item)])
                             : static_cast<float>(r->sheets);
    const float part = runCost(*r, sheets, makeReady);
    // Centres of types up to 3 work on whole sheets and are shared out; the sheets of the other
    // types are already those of the item or its record.
    cost += centre.type <= 3 ? part * share : part;
  }
  out.cost = cost;
  // Cost 120 for 4000 reachable pieces gives 30 per 1000; with almost nothing reachable the figure
  // stays 0.
  out.costPer1000 = orderItem.reachable > kPointTolerance ? cost * 1000.0f / orderItem.reachable : 0.0f;
  return out;
}

// Centres count from 1 here, items from 0. False means that there is no layout or no such record;
// an unused record or an item out of range returns true with all figures 0.
bool centreRunFigures(EngineContext* workspace, int k, int c, float* sheets, float* speed, float* hours) {
  *sheets = 0.0f;
  *speed = 0.0f;
  *hours = 0.0f;
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return false;
  refreshCurrentQuantityLayout(workspace);
  // For a multi-quantity layout the kept run is dropped and computed anew only in the call for
  // centre 1.
  if (layout->isMultiQuantity() && c == 1) {
    layout->keptRun = 0;
    computeRunQuantities(workspace, layout->run, layout->currentQuantity, true);
  }
  reduceAllItemExcess(workspace);
  if (layout->isMultiQuantity()) k = 0;
  const CostCentre* r = findCostRecord(*layout, c - 1, k);
  if (!r) return false;
  if (k < 0 || k >= static_cast<int>(layout->orderItems.size()) || !r->used) return true;
  // The index is valid because findCostRecord would have returned null for a centre out of range.
  const CostCentre& centre = layout->centres[static_cast<size_t>(c - 1)];
  *sheets = centre.type == 4 && k < kItemSlots ? static_cast<float>(centre.itemSheets[static_cast<size_t>(k)])
                                               : static_cast<float>(r->sheets);
  *hours = hoursFor(*r, *sheets);
  *speed = *hours < kPointTolerance ? 0.0f : *sheets / *hours;
  return true;
}

void getInkEntry(EngineContext* workspace, int i, std::string* name, float* cost, float* coverage,
                 float* weightRate) {
  name->clear();
  *cost = *coverage = *weightRate = 0.0f;
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  // Refreshed before the slot is read, so the entry belongs to the current quantity layout.
  refreshCurrentQuantityLayout(workspace);
  if (i < 0 || i >= kLayoutInkSlots) return;
  const InkEntry& ink = layout->inks[static_cast<size_t>(i)];
  *name = ink.name;
  *cost = ink.cost;
  *coverage = ink.coverage;
  *weightRate = ink.weight;
}

// Returns 1 when there is no layout or no such item, else 0. In a multi-quantity layout, items
// after the first get only their two overrun figures; the rest stay 0.
int getOrderItemDelivery(EngineContext* workspace, int k, float* overrun, float* maximumOverrun,
                         float* reachable, float* percentOfOrder, float* excess) {
  *overrun = *maximumOverrun = *reachable = *percentOfOrder = *excess = 0.0f;
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return 1;
  refreshCurrentQuantityLayout(workspace);
  if (k < 0 || k >= static_cast<int>(layout->orderItems.size())) return 1;
  OrderItem& item = layout->orderItems[static_cast<size_t>(k)];
  *overrun = item.overrun;
  *maximumOverrun = item.maxOverrun;
  if (!layout->isMultiQuantity() || k < 1) {
    // Must run before the reads below, which see its changes through the reference. A reachable
    // 1050 for 1000 ordered gives 105 percent.
    reduceItemExcess(workspace, k);
    *reachable = item.reachable;
    *percentOfOrder = item.ordered > 0 ? item.reachable * 100.0f / static_cast<float>(item.ordered) : 0.0f;
    *excess = static_cast<float>(item.excess);
  }
  return 0;
}

void getOrderItemOrder(EngineContext* workspace, int k, float* previous, float* on, float* ordered) {
  *previous = *on = *ordered = 0.0f;
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  refreshCurrentQuantityLayout(workspace);
  if (k < 0 || k >= static_cast<int>(layout->orderItems.size())) return;
  const OrderItem& item = layout->orderItems[static_cast<size_t>(k)];
  *previous = static_cast<float>(item.previous);
  *on = static_cast<float>(item.on);
  *ordered = static_cast<float>(item.ordered);
}

// Reads the figure as it stands, without a refresh, and cuts off the fraction.
int itemMadeQuantity(EngineContext* workspace, int k) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout || k < 0 || k >= static_cast<int>(layout->orderItems.size())) return 0;
  return static_cast<int>(layout->orderItems[static_cast<size_t>(k)].made);
}

void quantityYield(EngineContext* workspace, int q, float* ordered, float* made, float* percent, float* run,
                   float* ups) {
  *ordered = *made = *percent = *run = *ups = 0.0f;
  LayoutRecord* layout = layoutRecordOf(workspace);
  // Quantities are stored from 1 while q counts from 0, so q = 0 reads entry 1.
  const int n = q + 1;
  if (!layout || n < 1 || n > kMaxQuantities) return;
  // The call can change which quantity the layout holds; the made figure is read from the order
  // items only after that.
  if (layout->heldQuantity != n) selectQuantityLayout(workspace, false, n);
  *ordered = static_cast<float>(layout->quantities[static_cast<size_t>(n)].ordered);
  *made = layout->orderItems.empty() ? 0.0f : layout->orderItems.front().made;
  *percent = *ordered > 0.0f ? *made * 100.0f / *ordered : 0.0f;
  if (const QuantityLayout* ql = quantityLayoutOf(*layout, n)) {
    *run = static_cast<float>(ql->run);
    *ups = static_cast<float>(ql->numberOfUps);
  }
}

// The first centre with the name decides. For types up to 3, k is ignored; for the others it picks
// the record, and a missing record gives 0, as does an unknown name.
float getCostCentreParameter(EngineContext* workspace, int k, const std::string& name) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return 0.0f;
  for (const CostCentre& c : layout->centres) {
    if (c.name != name) continue;
    if (c.type <= 3) return c.parameterValue;
    const CostCentre* r = c.record(k);
    return r ? r->parameterValue : 0.0f;
  }
  return 0.0f;
}

}  // namespace engine
