// The layout record of a manufacturing workspace: making it, its cost-centre
// records, and the figures of its one-ups and order items on the sheet.
#include "engine/layouts/layout_record.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/layers/item_types.h"
#include "engine/layouts/layout_boxes.h"
#include "engine/layouts/layout_entries.h"
#include "engine/layouts/quantity_layouts.h"
#include "engine/sections/section_names.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {
// Indexed directly by CostFormulaSlot, so the order here must follow that enum; swapping two keys
// would give each slot the other's variable name.
constexpr const char* kFormulaKeys[kCostFormulaCount] = {"MKRT$",  "MKRC$", "MKRS$", "MKRTA$", "MKRCA$",
                                                         "MKRSA$", "SPD$",  "RUNW$", "COSTH$", "COSTS$"};

// Closeness is not transitive: a may match b and b match c while a and c differ by more than the
// tolerance, so the result of a grouping depends on which item the others are compared with.
bool sameWithin(float a, float b) {
  return std::fabs(a - b) <= kPointTolerance;
}

// A partner table may be shorter than the number of order items. Any index past its end reads as
// allowed here, and as zero bleed in the two functions below, so a short table equals one padded
// with these defaults.
uint8_t allowedToward(const OrderItem& item, size_t k) {
  return k < item.allowed.size() ? item.allowed[k] : 1;
}
float bleedXToward(const OrderItem& item, size_t k) {
  return k < item.bleedX.size() ? item.bleedX[k] : 0.0f;
}
float bleedYToward(const OrderItem& item, size_t k) {
  return k < item.bleedY.size() ? item.bleedY[k] : 0.0f;
}

// Whether two order items agree in their one-up and in every partner entry.
bool sameType(const OrderItem& a, const OrderItem& b, size_t partners) {
  if (a.oneUp != b.oneUp) return false;
  // Compares only what each item says toward its partners; what the partners say toward the two
  // items is not looked at.
  for (size_t k = 0; k < partners; ++k) {
    if (allowedToward(a, k) != allowedToward(b, k)) return false;
    if (!sameWithin(bleedXToward(a, k), bleedXToward(b, k))) return false;
    if (!sameWithin(bleedYToward(a, k), bleedYToward(b, k))) return false;
  }
  return true;
}
}  // namespace

// A slot out of range gives an empty string rather than null, so the result can be used as text
// without a check.
const char* costFormulaKey(int slot) {
  return slot >= 0 && slot < kCostFormulaCount ? kFormulaKeys[slot] : "";
}

// Record 0 is the centre itself and record k sits at more[k - 1]. With two entries in `more`, k =
// 2 gives more[1] and k = 3 gives null. Adding to `more` can move the records, so a returned
// pointer should not be kept across that.
CostCentre* CostCentre::record(int k) {
  if (k == 0) return this;
  if (k < 0 || k > static_cast<int>(more.size())) return nullptr;
  return &more[static_cast<size_t>(k - 1)];
}

const CostCentre* CostCentre::record(int k) const {
  // Casting const away is sound because the other overload changes nothing and the result becomes
  // const again on return.
  return const_cast<CostCentre*>(this)->record(k);
}

namespace {
// The records by workspace. The engine runs one call at a time under its
// lock, so the table needs no locking of its own; it is never destroyed, so
// that workspaces released at exit still find it.
std::unordered_map<const EngineContext*, std::unique_ptr<LayoutRecord>>& layoutRecords() {
  static auto* records = new std::unordered_map<const EngineContext*, std::unique_ptr<LayoutRecord>>;
  return *records;
}
}  // namespace

LayoutRecord* layoutRecordOf(EngineContext* workspace) {
  if (!workspace) return nullptr;
  // Uses find, since operator[] would add an empty entry for every workspace merely asked about.
  const auto found = layoutRecords().find(workspace);
  return found == layoutRecords().end() ? nullptr : found->second.get();
}

LayoutRecord& makeLayoutRecord(EngineContext* workspace) {
  // A first call inserts a null pointer that the next line fills. The record lives on the heap, so
  // its address stays valid while the table grows, until dropLayoutRecord erases it.
  std::unique_ptr<LayoutRecord>& record = layoutRecords()[workspace];
  if (!record) record = std::make_unique<LayoutRecord>();
  return *record;
}

void dropLayoutRecord(const EngineContext* workspace) {
  if (workspace) layoutRecords().erase(workspace);
}

// ---- figures of the one-ups and order items ----

namespace {

// The quantity layout of the quantity whose figures the order items hold
// (the shared one taking that quantity's run and valid flag), else the
// current one.
const QuantityLayout* heldQuantityLayout(LayoutRecord& layout) {
  if (layout.heldQuantity >= 1) return quantityLayoutOf(layout, layout.heldQuantity);
  return layout.current();
}

// Both conditions matter: a multi-quantity layout that has no quantity layouts yet is still
// counted on its layer.
bool countsByQuantityLayout(const LayoutRecord& layout) {
  return layout.isMultiQuantity() && !layout.quantityLayouts.empty();
}

int heldUps(LayoutRecord& layout) {
  const QuantityLayout* held = heldQuantityLayout(layout);
  return held ? held->numberOfUps : 0;
}

const OneUpRecord* oneUpOf(const LayoutRecord& layout, const OrderItem& item) {
  return item.oneUp >= 0 && item.oneUp < static_cast<int>(layout.oneUps.size())
             ? &layout.oneUps[static_cast<size_t>(item.oneUp)]
             : nullptr;
}

}  // namespace

int itemUps(EngineContext* workspace, int k) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout || k < 0) return 0;
  if (countsByQuantityLayout(*layout)) return heldUps(*layout);
  // The item number at which the current design starts. With a first design of 3 types and a
  // second without types, items 0 to 2 belong to the first; k = 3 moves `first` to 3 and lands on
  // the second design's only item.
  int first = 0;
  for (EngineContext* design = workspace->nextWorkspace; design; design = design->nextWorkspace) {
    // Skipped without advancing `first`, so such a workspace takes up no item numbers.
    if (design->mode == kNoteWorkspaceMode) continue;
    int16_t types = 0;
    const bool typed = hasItemTypes(design, &types);
    const int span = types < 2 ? 1 : types;
    if (k >= first + span) {
      first += span;
      continue;
    }
    int copyId = 0;
    if (typed) {
      float id = 0.0f;
      (void)getNumberVariable(&design->variables.store, engineStatus().statusCode,
                              "TYPES.I" + std::to_string(k - first + 1) + ".ID", id);
      // The id stays 0 when the variable gives no value, and the lookup's status must not reach
      // the caller.
      engineStatus().statusCode.clear();
      copyId = static_cast<int>(id);
      // An id of 0 would make the count below take every entry of the design, so a typed item
      // without an id has to stop here.
      if (copyId == 0) return 0;
    }
    return countLayerItemsByFile(workspace, design->fileTitle, copyId);
  }
  return 0;
}

float layoutUsedArea(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return 0.0f;
  if (countsByQuantityLayout(*layout)) {
    // Only the first one-up is read in this mode; without one-ups the area is zero.
    const float area = layout->oneUps.empty() ? 0.0f : layout->oneUps.front().outlineArea;
    return area * static_cast<float>(heldUps(*layout));
  }
  float sum = 0.0f;
  for (const OneUpRecord& oneUp : layout->oneUps)
    if (oneUp.design)
      sum += oneUp.outlineArea * static_cast<float>(countLayerItemsByFile(workspace, oneUp.design->fileTitle, 0));
  return sum;
}

float itemAreaShare(EngineContext* workspace, int k) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout || k < 0 || k >= static_cast<int>(layout->orderItems.size())) return 0.0f;
  const float used = layoutUsedArea(workspace);
  // Guards the division below. Outline areas are signed, so only an exact zero is turned away.
  if (used == 0.0f) return 0.0f;
  const OrderItem& item = layout->orderItems[static_cast<size_t>(k)];
  const OneUpRecord* oneUp = oneUpOf(*layout, item);
  if (!oneUp || !oneUp->design) return 0.0f;
  const int ups = countLayerItemsByFile(workspace, oneUp->design->fileTitle, item.copyId);
  // For example, 4 ups of outline area 50 on a used area of 400 give a share of 0.5.
  return static_cast<float>(ups) * oneUp->outlineArea / used;
}

float layoutCutLength(EngineContext* workspace) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout || !workspace->root) return 0.0f;
  if (countsByQuantityLayout(*layout)) {
    EngineContext* design = layout->oneUps.empty() ? nullptr : layout->oneUps.front().design;
    const float rule = design ? sectionRuleLength(design, design->root) : 0.0f;
    return static_cast<float>(heldUps(*layout)) * rule;
  }
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1");
  // A missing layer counts as zero length, so the status of the lookup is dropped.
  engineStatus().statusCode.clear();
  return layer ? sectionRuleLength(workspace, layer) : 0.0f;
}

void setMadeQuantitiesForRun(EngineContext* workspace, float run) {
  LayoutRecord* layout = layoutRecordOf(workspace);
  if (!layout) return;
  std::vector<OrderItem>& items = layout->orderItems;
  // Filled for all items first, because choosing a leader compares an item with later ones of its
  // one-up.
  std::vector<int> surplus(items.size(), 0);
  for (size_t i = 0; i < items.size(); ++i) {
    OrderItem& item = items[i];
    item.made = static_cast<float>(itemUps(workspace, static_cast<int>(i))) * run;
    surplus[i] =
        static_cast<int>(static_cast<float>(item.previous) + item.made - static_cast<float>(item.ordered));
  }
  // Walks runs of neighbouring items with the same one-up. Items of one one-up must stand
  // together, or each separate run gets its own leader.
  for (size_t first = 0; first < items.size();) {
    size_t last = first;
    size_t best = first;
    while (last + 1 < items.size() && items[last + 1].oneUp == items[first].oneUp) {
      ++last;
      // Strictly greater, so the earliest item wins a tie: surpluses 5, 20, 20 make the second one
      // lead.
      if (surplus[last] > surplus[best]) best = last;
    }
    for (size_t i = first; i <= last; ++i) items[i].leading = i == best ? 1 : 0;
    first = last + 1;
  }
  // Reset before the loop below, which adds to these totals; otherwise a repeated call would count
  // earlier runs too.
  for (OneUpRecord& oneUp : layout->oneUps) oneUp.madeTotal = 0;
  for (OrderItem& item : items) {
    item.madeCopy = item.made;
    if (item.oneUp >= 0 && item.oneUp < static_cast<int>(layout->oneUps.size())) {
      OneUpRecord& oneUp = layout->oneUps[static_cast<size_t>(item.oneUp)];
      // The sum is cut to a whole number after each item, so fractions do not carry over: 10.5 and
      // 10.5 give 10, then 20.
      oneUp.madeTotal = static_cast<int32_t>(static_cast<float>(oneUp.madeTotal) + item.made);
    }
  }
}

void groupOrderItemTypes(LayoutRecord& layout) {
  // The old types are kept only for their upQuota, which is handed on by position and not by
  // matching the types.
  std::vector<ItemType> kept = std::move(layout.itemTypes);
  layout.itemTypes.clear();
  // Entry t is the index of the order item that opened type t and stands for it in every
  // comparison.
  std::vector<size_t> firstItems;
  const size_t partners = layout.orderItems.size();
  for (size_t i = 0; i < layout.orderItems.size(); ++i) {
    OrderItem& item = layout.orderItems[i];
    size_t t = 0;
    while (t < firstItems.size() && !sameType(layout.orderItems[firstItems[t]], item, partners)) ++t;
    // Without a match t equals the old size, which is the index the new entry receives, so the
    // assignment below is right in both cases.
    if (t == firstItems.size()) firstItems.push_back(i);
    item.itemType = static_cast<int16_t>(t);
  }
  // Needs the finished grouping: the partner tables have one entry per type and the targets sum
  // over all items of a type.
  for (size_t t = 0; t < firstItems.size(); ++t) {
    const OrderItem& first = layout.orderItems[firstItems[t]];
    ItemType type;
    type.name = "item" + std::to_string(t);
    type.oneUp = first.oneUp;
    if (t < kept.size()) type.upQuota = kept[t].upQuota;
    // Shrinks the tables from one entry per item to one per type. With first items 0 and 2, type 1
    // takes item 2's entries toward items 0 and 2.
    for (size_t partner : firstItems) {
      type.allowed.push_back(allowedToward(first, partner));
      type.bleedX.push_back(bleedXToward(first, partner));
      type.bleedY.push_back(bleedYToward(first, partner));
    }
    type.allowedKept = type.allowed;
    for (const OrderItem& item : layout.orderItems)
      if (item.itemType == static_cast<int16_t>(t) && item.on) type.totalTarget += item.currentTarget;
    // Written as a negated comparison so that a NaN sum becomes zero as well as a negative one.
    if (!(type.totalTarget > 0.0f)) type.totalTarget = 0.0f;
    if (first.oneUp >= 0 && first.oneUp < static_cast<int>(layout.oneUps.size()))
      type.autoRotate = layout.oneUps[static_cast<size_t>(first.oneUp)].autoRotate;
    layout.itemTypes.push_back(std::move(type));
  }
}

}  // namespace engine
