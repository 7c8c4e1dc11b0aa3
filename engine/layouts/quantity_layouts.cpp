// Multi-quantity layouts: their "LAYMQ." variables and the selection of a
// quantity.
#include "engine/layouts/quantity_layouts.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layouts/run_computation.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

VariableStore* storeOf(EngineContext* workspace) {
  return &workspace->variables.store;
}

// Quantity 2 with member "RUN" gives "LAYMQ.Q2.RUN".
std::string quantityName(int q, const char* member) {
  return "LAYMQ.Q" + std::to_string(q) + "." + member;
}
// Quantity 2, letter "X" and up 3 give "LAYMQ.Q2.X3".
std::string upName(int q, const char* letter, int j) {
  return "LAYMQ.Q" + std::to_string(q) + "." + letter + std::to_string(j);
}

// The result code is dropped and v starts at 0, so callers get a number and no sign of a failed
// read.
float numberOf(EngineContext* workspace, const std::string& name) {
  float v = 0.0f;
  (void)getNumberVariable(storeOf(workspace), engineStatus().statusCode, name, v);
  return v;
}

// In this mode one QuantityLayout serves all quantities, while run, ordered and valid are kept per
// quantity in the table layout->quantities.
bool sharedMode(const LayoutRecord& layout) {
  return layout.isMultiQuantity() && layout.upCountOption == 1;
}

// The table is indexed by the quantity number itself, from 1, whereas the list quantityLayouts
// starts at 0.
bool inTable(int q) {
  return q >= 1 && q <= kMaxQuantities;
}

// The index in the list of quantity q's layout, or -1.
int layoutIndexOf(const LayoutRecord& layout, int q) {
  // In shared mode q is not checked: any number leads to the one layout.
  if (sharedMode(layout)) return layout.quantityLayouts.empty() ? -1 : 0;
  return q >= 1 && q <= static_cast<int>(layout.quantityLayouts.size()) ? q - 1 : -1;
}

}  // namespace

// This lookup also writes. In shared mode it loads the run and valid mark of q from the table into
// the single layout, so the returned pointer shows q's values only until the next call for another
// quantity. A change meant to last must therefore go into the table too.
QuantityLayout* quantityLayoutOf(LayoutRecord& layout, int q) {
  const int index = layoutIndexOf(layout, q);
  if (index < 0) return nullptr;
  QuantityLayout& ql = layout.quantityLayouts[static_cast<size_t>(index)];
  if (sharedMode(layout) && inTable(q)) {
    ql.run = layout.quantities[static_cast<size_t>(q)].run;
    ql.valid = layout.quantities[static_cast<size_t>(q)].valid;
  }
  return &ql;
}

// Up numbers run on from type to type, each type starting after the quotas of those before it.
// With quotas 4 and 3 and typeUps 2 and 1, the first type gives 1 and 2, the offset becomes 4, and
// the second gives 5. The set stays sorted, and a number reached twice, as when a type exceeds its
// quota, is entered once. Without item types a single type is assumed.
void assignUpsToItems(EngineContext* workspace, const std::vector<int16_t>& typeUps,
                      std::vector<int16_t>& upSet) {
  upSet.clear();
  const LayoutRecord* layout = layoutRecordOf(workspace);
  const size_t types = layout && !layout->itemTypes.empty() ? layout->itemTypes.size() : 1;
  int offset = 0;
  for (size_t t = 0; t < types && t < typeUps.size(); ++t) {
    for (int n = offset + 1; n <= offset + typeUps[t]; ++n) {
      const auto at = std::lower_bound(upSet.begin(), upSet.end(), static_cast<int16_t>(n));
      if (at == upSet.end() || *at != n) upSet.insert(at, static_cast<int16_t>(n));
    }
    offset += layout && t < layout->itemTypes.size() ? layout->itemTypes[t].upQuota : 0;
  }
}

// All ups go to the first item type. The valid mark is left to the caller.
QuantityLayout newQuantityLayout(EngineContext* workspace, int ups, int run, float sheetX, float sheetY) {
  QuantityLayout ql;
  ql.numberOfUps = static_cast<int16_t>(ups);
  ql.typeUps.assign(kMaxOrderItems, 0);
  ql.typeUps[0] = static_cast<int16_t>(ups);
  ql.run = run;
  ql.sheetX = sheetX;
  ql.sheetY = sheetY;
  ql.active = 1;
  assignUpsToItems(workspace, ql.typeUps, ql.upSet);
  return ql;
}

int readQuantityLayouts(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return 0;
  // At most ten quantities are kept.
  const int count = std::min(static_cast<int>(numberOf(workspace, "LAYMQ.NQUANT")), kMaxQuantities);
  // A single quantity is not a multi-quantity layout, so the record is left untouched.
  if (count <= 1) return 0;
  layout->quantityCount = count;
  const int current = static_cast<int>(numberOf(workspace, "LAYMQ.ILAY"));
  std::vector<QuantityLayout> list;
  // Shared mode reads the orders and runs of all quantities into the table, then builds one layout
  // from the up count of the quantity named by "LAYMQ.ILAY" and the nesting sheet.
  if (layout->upCountOption == 1) {
    for (int q = 1; q <= count && q <= kMaxQuantities; ++q) {
      QuantityEntry& entry = layout->quantities[static_cast<size_t>(q)];
      entry.ordered = static_cast<int32_t>(numberOf(workspace, quantityName(q, "ORD")));
      entry.run = static_cast<int32_t>(numberOf(workspace, quantityName(q, "RUN")));
      entry.valid = 1;
    }
    const int ups = static_cast<int>(numberOf(workspace, quantityName(current, "NUP")));
    const int run = inTable(current) ? layout->quantities[static_cast<size_t>(current)].run : 0;
    QuantityLayout ql =
        newQuantityLayout(workspace, ups, run, layout->nestingSheet.length, layout->nestingSheet.width);
    ql.valid = 1;
    list.push_back(std::move(ql));
  } else {
    for (int q = 1; q <= count && q <= kMaxQuantities; ++q) {
      const int ups = static_cast<int>(numberOf(workspace, quantityName(q, "NUP")));
      const int run = static_cast<int>(numberOf(workspace, quantityName(q, "RUN")));
      // A quantity without ups or run stops the reading. The list is built aside, so
      // quantityLayouts is still the old one then, although quantityCount and the earlier table
      // entries have been set.
      if (ups <= 0 || run <= 0) return 0;
      QuantityEntry& entry = layout->quantities[static_cast<size_t>(q)];
      entry.ordered = static_cast<int32_t>(numberOf(workspace, quantityName(q, "ORD")));
      QuantityLayout ql =
          newQuantityLayout(workspace, ups, run, numberOf(workspace, quantityName(q, "SIZEX")),
                            numberOf(workspace, quantityName(q, "SIZEY")));
      ql.valid = 1;
      entry.valid = 1;
      // Only the placements are capped here; numberOfUps keeps the full count.
      for (int j = 1; j <= ups && j <= kMaxQuantityUps; ++j) {
        UpPlacement up;
        up.x = numberOf(workspace, upName(q, "X", j));
        up.y = numberOf(workspace, upName(q, "Y", j));
        up.rotated = numberOf(workspace, upName(q, "R", j)) > 0.0f ? 1 : 0;
        ql.ups.push_back(up);
      }
      list.push_back(std::move(ql));
    }
  }
  // The list must be in place before the selection below, which returns at once when it is empty.
  layout->quantityLayouts = std::move(list);
  layout->currentLayout = -1;
  selectLoadedQuantity(workspace);
  return 1;
}

// Each quantity is selected once so that its run is worked out, which leaves the last one held.
// With three quantities and "LAYMQ.ILAY" 2, the order is 1, 2, 3, and the refresh then selects 2
// again; with 3, the refresh finds it held and only recomputes.
void selectLoadedQuantity(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  const int current = static_cast<int>(numberOf(workspace, "LAYMQ.ILAY"));
  layout->heldQuantity = 0;
  for (int q = 1; q <= layout->quantityCount; ++q) selectQuantityLayout(workspace, false, q);
  layout->currentQuantity = current;
  refreshCurrentQuantityLayout(workspace);
}

void writeQuantityLayouts(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  VariableStore* store = storeOf(workspace);
  const int count = layout->quantityCount;
  // Looking up the last quantity tests whether the list reaches that far; if not, the whole group
  // is removed instead of being written in part.
  if (!quantityLayoutOf(*layout, count)) {
    (void)deleteVariable(store, engineStatus().statusCode, "LAYMQ.");
    return;
  }
  (void)defineVariable(store, engineStatus().statusCode, "LAYMQ.");
  (void)setIntVariable(store, engineStatus().statusCode, "LAYMQ.NQUANT", count);
  (void)setIntVariable(store, engineStatus().statusCode, "LAYMQ.ILAY", layout->currentQuantity);
  for (int q = 1; q <= count && q <= kMaxQuantities; ++q) {
    const QuantityLayout* ql = quantityLayoutOf(*layout, q);
    // The group is deleted before it is rebuilt, so that placements from an earlier write with
    // more ups do not linger.
    const std::string group = "LAYMQ.Q" + std::to_string(q) + ".";
    (void)deleteVariable(store, engineStatus().statusCode, group);
    (void)defineVariable(store, engineStatus().statusCode, group);
    (void)setIntVariable(store, engineStatus().statusCode, quantityName(q, "ORD"),
                         layout->quantities[static_cast<size_t>(q)].ordered);
    if (!ql) continue;
    (void)setIntVariable(store, engineStatus().statusCode, quantityName(q, "RUN"), ql->run);
    (void)setIntVariable(store, engineStatus().statusCode, quantityName(q, "NUP"), ql->numberOfUps);
    // Sheet sizes and placements belong to layouts with an entry per quantity; shared mode takes
    // its sheet from the nesting sheet when read.
    if (layout->upCountOption != 0) continue;
    (void)setNumberVariable(store, engineStatus().statusCode, quantityName(q, "SIZEX"), ql->sheetX);
    (void)setNumberVariable(store, engineStatus().statusCode, quantityName(q, "SIZEY"), ql->sheetY);
    for (size_t j = 0; j < ql->ups.size(); ++j) {
      const int n = static_cast<int>(j) + 1;
      (void)setNumberVariable(store, engineStatus().statusCode, upName(q, "X", n), ql->ups[j].x);
      (void)setNumberVariable(store, engineStatus().statusCode, upName(q, "Y", n), ql->ups[j].y);
      (void)setIntVariable(store, engineStatus().statusCode, upName(q, "R", n), ql->ups[j].rotated ? 1 : 0);
    }
  }
  // Groups left from a larger count go too: with a count of 3, Q4 to Q10 are deleted.
  for (int q = count + 1; q <= kMaxQuantities; ++q)
    (void)deleteVariable(store, engineStatus().statusCode, "LAYMQ.Q" + std::to_string(q) + ".");
}

// Makes quantity n the held one and settles its run. A valid layout keeps its stored run;
// otherwise the run is derived from what the order items still need. With adjust set, a run that
// the make-ready allowance uses up is first raised to that allowance and marked invalid, which
// leads to the derivation.
void selectQuantityLayout(EngineContext* workspace, bool adjust, int n) {
  engineStatus().statusCode.clear();
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout || layout->quantityLayouts.empty()) return;
  const bool multi = layout->isMultiQuantity();
  QuantityLayout* ql = quantityLayoutOf(*layout, n);
  layout->heldQuantity = n;
  if (ql) {
    const float allowance = makeReadyAllowance(*layout);
    const int oldRun = ql->run;
    // Below 0.9 means that the first item has no up at all. An allowance of 300 against a run of
    // 250 also lands here and makes the run 300.
    if (adjust &&
        (static_cast<float>(itemUps(workspace, 0)) < 0.9f || allowance >= static_cast<float>(oldRun))) {
      ql->run = static_cast<int32_t>(allowance);
      ql->valid = 0;
      // The table is marked as well, since the next shared lookup copies its mark back over the
      // layout's.
      if (inTable(n)) layout->quantities[static_cast<size_t>(n)].valid = 0;
      computeRunQuantities(workspace, ql->run, -1, false);
    }
    layout->run = ql->run;
    if (multi && !layout->orderItems.empty() && inTable(n)) {
      OrderItem& first = layout->orderItems.front();
      first.ordered = layout->quantities[static_cast<size_t>(n)].ordered;
      // An order of 1000 with an overrun of 10 percent gives a target of 1100.
      first.target = static_cast<float>(first.ordered) * (1.0f + first.overrun / 100.0f);
      first.currentTarget = first.target;
    }
    computeRunQuantities(workspace, layout->run, n, true);
    layout->currentLayout = layoutIndexOf(*layout, n);
    if (ql->valid) {
      setRunOfQuantity(workspace, n, oldRun);
    } else {
      // With several quantities only the first order item counts, the one that has just received
      // this quantity's order.
      const size_t considered =
          multi ? std::min<size_t>(1, layout->orderItems.size()) : layout->orderItems.size();
      // The value -2 matches neither an index nor the -1 for no item, so the first pass sets a run
      // whenever an item is still open.
      int previousH = -2;
      int previousG = -2;
      // The second pass repeats the choice with the figures left by the first, and sets the run
      // again only if a different item decides.
      for (int pass = 0; pass < 2; ++pass) {
        int h = -1;
        int g = -1;
        int hQuantity = 0;
        int gQuantity = 0;
        float smallest = std::numeric_limits<float>::infinity();
        float largest = -std::numeric_limits<float>::infinity();
        for (size_t i = 0; i < considered; ++i) {
          const OrderItem& item = layout->orderItems[i];
          const float remaining = item.target - static_cast<float>(item.previous);
          if (!(remaining > kPointTolerance)) continue;
          const float u = static_cast<float>(itemUps(workspace, static_cast<int>(i)));
          // The smallest ratio marks the item needing the longest run: for 1000 pieces each, 4 ups
          // need 250 sheets and 2 ups need 500, so the second item decides.
          const float ratio = u / remaining;
          if (ratio < smallest) {
            smallest = ratio;
            h = static_cast<int>(i);
            hQuantity = static_cast<int>(remaining + 0.9f);
          }
          const float allowed = static_cast<float>(item.ordered) * (1.0f + item.maxOverrun / 100.0f) -
                                static_cast<float>(item.previous);
          // The largest ratio marks the item that reaches its maximum overrun first and so caps
          // the run.
          const float limit = u / allowed;
          if (limit > largest) {
            largest = limit;
            g = static_cast<int>(i);
            gQuantity = static_cast<int>(allowed + 0.9f);
          }
        }
        if (h >= 0 && (h != previousH || g != previousG)) {
          // A larger ratio means a shorter run. One item with 4 ups, 1000 pieces to go and 1100
          // allowed has 0.004 against about 0.0036, so the targets need 250 sheets while 275 are
          // permitted, and the run is stretched to the limit. Otherwise the target decides.
          if (layout->optimiseMaxOverrun && g >= 0 && smallest > largest)
            setRunForItemQuantity(workspace, g, gQuantity);
          else
            setRunForItemQuantity(workspace, h, hQuantity);
          if (multi && inTable(n)) {
            // In shared mode the next lookup takes the run from here, and the valid mark makes
            // later selections keep it.
            layout->quantities[static_cast<size_t>(n)].run = layout->run;
            layout->quantities[static_cast<size_t>(n)].valid = 1;
          }
        }
        previousH = h;
        previousG = g;
      }
    }
  }
  reduceAllItemExcess(workspace);
}

void refreshCurrentQuantityLayout(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  // The selection comes first because it sets layout->run, which both computations use. When the
  // current quantity is already held, only the last computation runs.
  if (layout->isMultiQuantity() && layout->currentQuantity != layout->heldQuantity) {
    selectQuantityLayout(workspace, false, layout->currentQuantity);
    layout->keptRun = 0;
    computeRunQuantities(workspace, layout->run, -1, true);
  }
  computeRunQuantities(workspace, layout->run, layout->currentQuantity, true);
}

void setCurrentQuantityLayout(EngineContext* workspace, int n) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  // Storing the number is enough, as the refresh notices that it differs from the held quantity.
  layout->currentQuantity = n;
  // The cost formulas this may evaluate leave the interpreter's stacks and
  // command line as they were (evaluateCostFormula).
  refreshCurrentQuantityLayout(workspace);
}

void invalidateCurrentQuantityLayout(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  // A number below 1 means that no quantity is current, and nothing is changed.
  if (!layout || layout->currentQuantity < 1) return;
  if (QuantityLayout* ql = quantityLayoutOf(*layout, layout->currentQuantity)) ql->valid = 0;
}

}  // namespace engine
