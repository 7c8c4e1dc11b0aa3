#pragma once
// The in-memory form of a manufacturing workspace's layout: its one-ups (the
// designs placed on the sheet), the order items made from them and their item
// types, the inks, the cost centres with their formulas, the order
// quantities with their quantity layouts, the nest records and the run with
// what it yields. One record per layout workspace, made on demand; it goes
// when the workspace is released or initialised.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct EngineContext;

inline constexpr int kMaxOneUps = 32;
inline constexpr int kMaxOrderItems = 250;
inline constexpr int kItemSlots = 251;
inline constexpr int kLayoutInkSlots = 10;
inline constexpr int kMaxQuantities = 10;
inline constexpr int kMaxQuantityUps = 300;
inline constexpr int kCostFormulaCount = 10;
// Longest formula text kept; longer texts are cut to it.
inline constexpr size_t kCostFormulaLimit = 4095;
inline constexpr size_t kCostParameterNameLimit = 6;
inline constexpr size_t kCostDescriptionLimit = 255;

// The formula slots of a cost centre, in their stored order.
enum CostFormulaSlot : int {
  kMakeReadyTime = 0,     // "MKRT$"
  kMakeReadyCost,         // "MKRC$"
  kMakeReadySheets,       // "MKRS$"
  kAddedMakeReadyTime,    // "MKRTA$": for each further item of a one-up (type 4)
  kAddedMakeReadyCost,    // "MKRCA$"
  kAddedMakeReadySheets,  // "MKRSA$"
  kRunSpeed,              // "SPD$": sheets per hour
  kRunningWaste,          // "RUNW$": percent of the sheets
  kCostPerHour,           // "COSTH$"
  kCostPerSheet,          // "COSTS$"
};

// The variable member names of the slots, "MKRT$" .. "COSTS$".
const char* costFormulaKey(int slot);
// The further make-ready formulas a record of a centre of type 4 has.
inline constexpr int kAddedMakeReadyFormulas[] = {kAddedMakeReadyTime, kAddedMakeReadyCost,
                                                  kAddedMakeReadySheets};

struct CostFormula {
  std::string text;
  float value = 0.0f;           // as last computed
  uint8_t layoutDependent = 0;  // evaluated again on every costing
};

// One record of a cost centre. Types 1-3 cost the whole layout and have one
// record; type 4 has one record per one-up, type 5 one per order item: the
// centre's own record is the first, the others follow in `more`.
struct CostCentre {
  int32_t type = 1;
  std::string name;
  int32_t used = 1;
  std::string parameterName;  // at most 6 characters
  std::string parameterDescription;
  float parameterValue = 0.0f;
  int32_t sheets = 0;                            // what enters the centre this run
  std::array<int32_t, kItemSlots> itemSheets{};  // per order item (first record only)
  std::array<CostFormula, kCostFormulaCount> formulas{};
  std::vector<CostCentre> more;  // records 1, 2, ... of a centre of type 4 or 5

  float value(int slot) const { return formulas[static_cast<size_t>(slot)].value; }
  // Record k (from 0) of the centre; null past its end.
  CostCentre* record(int k);
  const CostCentre* record(int k) const;
  int recordCount() const { return 1 + static_cast<int>(more.size()); }
};

struct OneUpRecord {
  EngineContext* design = nullptr;  // not owned
  uint8_t autoRotate = 1;
  float ruleLength = 0.0f;
  uint8_t otherSide = 0;
  uint8_t otherGrain = 0;
  float outlineArea = 0.0f;  // signed area of the design's outline
  int32_t madeTotal = 0;     // pieces of its order items this run
};

struct OrderItem {
  int32_t oneUp = 0;  // index into LayoutRecord::oneUps
  std::string name;
  int16_t copyId = 0;
  int16_t itemType = 0;
  int16_t on = 1;
  int32_t previous = 0;     // "PREV"
  float overrun = 0.0f;     // "OVPC", percent
  float maxOverrun = 0.0f;  // "MAXOV", percent
  int32_t ordered = 0;      // "ORD"
  float target = 0.0f;
  float currentTarget = 0.0f;
  int32_t ups = 0;  // ups on the current layout
  // Partner tables by order item; empty entries read as allowed with no bleed.
  std::vector<uint8_t> allowed;
  std::vector<float> bleedX;
  std::vector<float> bleedY;
  float made = 0.0f;  // pieces this run yields
  float reachable = 0.0f;
  int32_t excess = 0;
  uint8_t leading = 0;  // carries its one-up's make-ready
  float madeCopy = 0.0f;
};

struct ItemType {
  std::string name;
  int32_t oneUp = 0;
  float totalTarget = 0.0f;
  uint8_t autoRotate = 1;
  float madeTotal = 0.0f;
  int16_t upQuota = 0;  // offset of the next type's up numbers
};

struct InkEntry {
  std::string name;
  float cost = 0.0f;
  float coverage = 0.0f;
  float weight = 0.0f;
};

struct NestingSheet {
  int32_t direction = 1;
  uint8_t aligned = 0;
  float length = 0.0f;
  float width = 0.0f;
  float lengthStartMargin = 0.0f;
  float lengthEndMargin = 0.0f;
  float widthStartMargin = 0.0f;
  float widthEndMargin = 0.0f;
  float minimumLength = 0.0f;
  float minimumWidth = 0.0f;
  float usableLength = 0.0f;
  float usableWidth = 0.0f;
  float area = 0.0f;
};

struct UpPlacement {
  int16_t item = 0;
  float x = 0.0f;
  float y = 0.0f;
  uint8_t rotated = 0;
};

struct QuantityLayout {
  std::vector<UpPlacement> ups;  // at most kMaxQuantityUps
  int16_t numberOfUps = 0;
  std::vector<int16_t> typeUps;  // ups per item type; the first is the number of ups
  int32_t run = 0;
  std::vector<int16_t> upSet;  // the up numbers in use, ascending
  float sheetX = 0.0f;
  float sheetY = 0.0f;
  int16_t active = 1;
  uint8_t valid = 0;
};

struct QuantityEntry {
  int32_t ordered = 0;
  int32_t run = 0;
  uint8_t valid = 0;
};

struct NestRecord {
  float xOffset = 0.0f;
  uint8_t secondReversed = 0;
  uint8_t firstReversed = 0;
  EngineContext* first = nullptr;  // not owned
  EngineContext* second = nullptr;
};

struct LayoutRecord {
  int32_t options = 1;             // bit 0: per one-up and per item centres
  int32_t optimiseMaxOverrun = 0;  // "LAYP.OPTMAX"
  int32_t quantityCount = 1;       // "LAYP.NQUANT"
  int32_t upCountOption = 0;       // "LAYP.NUPOPT"
  int32_t colourCount = 0;
  float defaultInkWeight = 0.0f;
  int32_t inkCount = 0;
  std::array<InkEntry, kLayoutInkSlots> inks{};
  std::vector<OrderItem> orderItems;
  std::vector<ItemType> itemTypes;
  std::vector<OneUpRecord> oneUps;
  int32_t built = 0;
  NestingSheet nestingSheet;
  int32_t run = 0;      // "LAY.RUN"
  int32_t keptRun = 0;  // of the last kept run computation; 0 none
  int32_t keptQuantity = -1;
  float dieCostPerLength = 0.0f;  // "LAYP.DIE.CMM"
  float dieCostPerArea = 0.0f;    // "LAYP.DIE.CSQM"
  CostFormula dieCostExpression;  // "LAYP.DIE.EXP$"
  float boardCostRate = 0.0f;     // "LAYP.BRDC"
  std::vector<CostCentre> centres;
  std::vector<CostCentre> remembered;                          // one per centre name last loaded
  std::array<QuantityEntry, kMaxQuantities + 1> quantities{};  // 1..10
  int32_t currentQuantity = 0;                                 // "LAYMQ.ILAY"
  int32_t heldQuantity = 0;                                    // whose figures the order items hold; 0 none
  int32_t currentLayout = -1;                                  // index into quantityLayouts; -1 none
  std::vector<QuantityLayout> quantityLayouts;
  std::vector<NestRecord> nests;
  // The costing context while a formula is evaluated.
  const CostCentre* costRecord = nullptr;
  int32_t costIndex = 0;
  // Measures of the layout the record provider takes from the sheet: the
  // rule length of ":L1" and the size of the ":SHEET" section.
  float cutLength = 0.0f;
  float sheetWidth = 0.0f;
  float sheetHeight = 0.0f;

  bool isMultiQuantity() const { return quantityCount > 1; }
  QuantityLayout* current() {
    return currentLayout >= 0 && currentLayout < static_cast<int>(quantityLayouts.size())
               ? &quantityLayouts[static_cast<size_t>(currentLayout)]
               : nullptr;
  }
};

// The workspace's record, or null.
LayoutRecord* layoutRecordOf(EngineContext* workspace);
// The workspace's record, made empty when it has none.
LayoutRecord& makeLayoutRecord(EngineContext* workspace);
// Frees the workspace's record, if any.
void dropLayoutRecord(const EngineContext* workspace);

// ---- figures of the one-ups and order items on the sheet ----
// The record's builder fills each order item's ups on ":L1", each one-up's
// outline area and rule length and the layout's rule length (cutLength).

// Order item k's ups (from 0): the number of ups of the current quantity
// layout in a multi-quantity layout that has them, else the item's own.
int itemUps(const LayoutRecord& layout, int k);
// The sheet area the ups cover.
float layoutUsedArea(const LayoutRecord& layout);
// Order item k's ups times its one-up's outline area over the used area.
float itemAreaShare(const LayoutRecord& layout, int k);
// The layout's rule length: of the current quantity layout's ups in a
// multi-quantity layout, else of ":L1".
float layoutCutLength(const LayoutRecord& layout);
// Every order item's made quantity = its ups x run; the item of largest
// surplus over its order among consecutive items of one one-up leads it;
// the one-ups' made totals.
void setMadeQuantitiesForRun(LayoutRecord& layout, float run);
// Regroups the order items into item types: an item joins the first type
// whose first item has its one-up and the same partner entries.
void groupOrderItemTypes(LayoutRecord& layout);

}  // namespace engine
