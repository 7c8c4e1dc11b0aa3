// The layout record of a manufacturing workspace: making it, its cost-centre
// records, and the figures of its one-ups and order items on the sheet.
#include "engine/layouts/layout_record.h"

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {
constexpr const char* kFormulaKeys[kCostFormulaCount] = {"MKRT$",  "MKRC$", "MKRS$", "MKRTA$", "MKRCA$",
                                                         "MKRSA$", "SPD$",  "RUNW$", "COSTH$", "COSTS$"};

bool sameWithin(float a, float b) {
  return std::fabs(a - b) <= 0.005f;
}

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
  for (size_t k = 0; k < partners; ++k) {
    if (allowedToward(a, k) != allowedToward(b, k)) return false;
    if (!sameWithin(bleedXToward(a, k), bleedXToward(b, k))) return false;
    if (!sameWithin(bleedYToward(a, k), bleedYToward(b, k))) return false;
  }
  return true;
}
// The quantity layout of the quantity whose figures the order items hold
// (the shared one when all quantities share one), else the current one.
const QuantityLayout* heldQuantityLayout(const LayoutRecord& layout) {
  int index = layout.currentLayout;
  if (layout.heldQuantity >= 1) index = layout.upCountOption == 1 ? 0 : layout.heldQuantity - 1;
  return index >= 0 && index < static_cast<int>(layout.quantityLayouts.size())
             ? &layout.quantityLayouts[static_cast<size_t>(index)]
             : nullptr;
}

}  // namespace

const char* costFormulaKey(int slot) {
  return slot >= 0 && slot < kCostFormulaCount ? kFormulaKeys[slot] : "";
}

CostCentre* CostCentre::record(int k) {
  if (k == 0) return this;
  if (k < 0 || k > static_cast<int>(more.size())) return nullptr;
  return &more[static_cast<size_t>(k - 1)];
}

const CostCentre* CostCentre::record(int k) const {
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
  const auto found = layoutRecords().find(workspace);
  return found == layoutRecords().end() ? nullptr : found->second.get();
}

LayoutRecord& makeLayoutRecord(EngineContext* workspace) {
  std::unique_ptr<LayoutRecord>& record = layoutRecords()[workspace];
  if (!record) record = std::make_unique<LayoutRecord>();
  return *record;
}

void dropLayoutRecord(const EngineContext* workspace) {
  if (workspace) layoutRecords().erase(workspace);
}

// ---- figures of the one-ups and order items ----

int itemUps(const LayoutRecord& layout, int k) {
  if (k < 0 || k >= static_cast<int>(layout.orderItems.size())) return 0;
  if (layout.isMultiQuantity() && !layout.quantityLayouts.empty()) {
    const QuantityLayout* held = heldQuantityLayout(layout);
    return held ? held->numberOfUps : 0;
  }
  return layout.orderItems[static_cast<size_t>(k)].ups;
}

float layoutUsedArea(const LayoutRecord& layout) {
  if (layout.isMultiQuantity() && !layout.quantityLayouts.empty()) {
    const float area = layout.oneUps.empty() ? 0.0f : layout.oneUps.front().outlineArea;
    const QuantityLayout* held = heldQuantityLayout(layout);
    return held ? area * static_cast<float>(held->numberOfUps) : 0.0f;
  }
  float sum = 0.0f;
  for (const OrderItem& item : layout.orderItems) {
    if (item.oneUp < 0 || item.oneUp >= static_cast<int>(layout.oneUps.size())) continue;
    sum += layout.oneUps[static_cast<size_t>(item.oneUp)].outlineArea * static_cast<float>(item.ups);
  }
  return sum;
}

float itemAreaShare(const LayoutRecord& layout, int k) {
  if (k < 0 || k >= static_cast<int>(layout.orderItems.size())) return 0.0f;
  const float used = layoutUsedArea(layout);
  if (used == 0.0f) return 0.0f;
  const OrderItem& item = layout.orderItems[static_cast<size_t>(k)];
  const float area = item.oneUp >= 0 && item.oneUp < static_cast<int>(layout.oneUps.size())
                         ? layout.oneUps[static_cast<size_t>(item.oneUp)].outlineArea
                         : 0.0f;
  return static_cast<float>(itemUps(layout, k)) * area / used;
}

float layoutCutLength(const LayoutRecord& layout) {
  if (layout.isMultiQuantity() && !layout.quantityLayouts.empty()) {
    const float rule = layout.oneUps.empty() ? 0.0f : layout.oneUps.front().ruleLength;
    const QuantityLayout* held = heldQuantityLayout(layout);
    return held ? static_cast<float>(held->numberOfUps) * rule : 0.0f;
  }
  return layout.cutLength;
}

void setMadeQuantitiesForRun(LayoutRecord& layout, float run) {
  std::vector<OrderItem>& items = layout.orderItems;
  std::vector<int> surplus(items.size(), 0);
  for (size_t i = 0; i < items.size(); ++i) {
    OrderItem& item = items[i];
    item.made = static_cast<float>(itemUps(layout, static_cast<int>(i))) * run;
    surplus[i] =
        static_cast<int>(static_cast<float>(item.previous) + item.made - static_cast<float>(item.ordered));
  }
  for (size_t first = 0; first < items.size();) {
    size_t last = first;
    size_t best = first;
    while (last + 1 < items.size() && items[last + 1].oneUp == items[first].oneUp) {
      ++last;
      if (surplus[last] > surplus[best]) best = last;
    }
    for (size_t i = first; i <= last; ++i) items[i].leading = i == best ? 1 : 0;
    first = last + 1;
  }
  for (OneUpRecord& oneUp : layout.oneUps) oneUp.madeTotal = 0;
  for (OrderItem& item : items) {
    item.madeCopy = item.made;
    if (item.oneUp >= 0 && item.oneUp < static_cast<int>(layout.oneUps.size())) {
      OneUpRecord& oneUp = layout.oneUps[static_cast<size_t>(item.oneUp)];
      oneUp.madeTotal = static_cast<int32_t>(static_cast<float>(oneUp.madeTotal) + item.made);
    }
  }
}

void groupOrderItemTypes(LayoutRecord& layout) {
  std::vector<ItemType> kept = std::move(layout.itemTypes);
  layout.itemTypes.clear();
  std::vector<size_t> firstItems;
  const size_t partners = layout.orderItems.size();
  for (size_t i = 0; i < layout.orderItems.size(); ++i) {
    OrderItem& item = layout.orderItems[i];
    size_t t = 0;
    while (t < firstItems.size() && !sameType(layout.orderItems[firstItems[t]], item, partners)) ++t;
    if (t == firstItems.size()) firstItems.push_back(i);
    item.itemType = static_cast<int16_t>(t);
  }
  for (size_t t = 0; t < firstItems.size(); ++t) {
    const OrderItem& first = layout.orderItems[firstItems[t]];
    ItemType type;
    type.name = "item" + std::to_string(t);
    type.oneUp = first.oneUp;
    if (t < kept.size()) type.upQuota = kept[t].upQuota;
    for (const OrderItem& item : layout.orderItems)
      if (item.itemType == static_cast<int16_t>(t) && item.on) type.totalTarget += item.currentTarget;
    if (!(type.totalTarget > 0.0f)) type.totalTarget = 0.0f;
    if (first.oneUp >= 0 && first.oneUp < static_cast<int>(layout.oneUps.size()))
      type.autoRotate = layout.oneUps[static_cast<size_t>(first.oneUp)].autoRotate;
    layout.itemTypes.push_back(std::move(type));
  }
}

}  // namespace engine
