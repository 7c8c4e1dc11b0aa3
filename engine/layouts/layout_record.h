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
// The mode of a manufacturing (layout) workspace.
inline constexpr int32_t kLayoutWorkspaceMode = 3;
// A workspace of this mode in a layout's chain holds no design of it.
inline constexpr int32_t kNoteWorkspaceMode = 5;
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
  float secondTarget = 0.0f;  // cleared on load
  int32_t spare = 0;          // cleared on load
};

struct ItemType {
  std::string name;
  int32_t oneUp = 0;
  // Toward each item type, taken from the first items of the two types: the
  // allowed-together flag (a working copy and the kept one) and the bleeds.
  std::vector<uint8_t> allowed;
  std::vector<uint8_t> allowedKept;
  std::vector<float> bleedX;
  std::vector<float> bleedY;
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
  // Defaults of the order items and the bleed and gutter switches.
  float defaultOverrun = 0.0f;
  float defaultMaxOverrun = 0.0f;
  float defaultBleedX = 0.0f;
  float defaultBleedY = 0.0f;
  int32_t useBleeds = 0;   // "LAY.USEBLD"
  int32_t useGutters = 1;  // "LAY.USEGUT"
  // The sheet: margins (internal units) and the press limits ("LAYP.SHT.").
  float marginLeft = 0.0f;
  float marginBottom = 0.0f;
  float marginRight = 0.0f;
  float marginTop = 0.0f;
  float maxWidth = 0.0f;
  float maxHeight = 0.0f;
  float minWidth = 0.0f;
  float minHeight = 0.0f;
  float extraWidth = 0.0f;
  float extraHeight = 0.0f;
  int32_t useExtraWidth = 0;
  int32_t useExtraHeight = 0;
  int32_t alignment = 0;  // "LAYP.ALIGN"
  NestingSheet nestingSheet;
  int32_t run = 0;      // "LAY.RUN"
  int32_t keptRun = 0;  // of the last kept run computation; 0 none
  int32_t keptQuantity = -1;
  float dieCostPerLength = 0.0f;  // "LAYP.DIE.CMM"
  float dieCostPerArea = 0.0f;    // "LAYP.DIE.CSQM"
  CostFormula dieCostExpression;  // "LAYP.DIE.EXP$"
  uint8_t dieExpressionRead = 0;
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
// Counted afresh on the layout's main layer ":L1" at every call.

// Order item k's ups (from 0): the number of ups of the current quantity
// layout in a multi-quantity layout that has them; else the entries on ":L1"
// of the design that holds item k (the designs of the layout's chain give
// one item per item type, one when they have fewer than 2) with the item's
// type id (any entry for a design without item types; none for an id of 0).
int itemUps(EngineContext* layout, int k);
// The sheet area the ups cover: in a multi-quantity layout that has quantity
// layouts the first one-up's outline area times the current quantity
// layout's ups, else the sum of each one-up's outline area times its
// design's entries on ":L1".
float layoutUsedArea(EngineContext* layout);
// Order item k's entries (of its copy id) times its one-up's outline area
// over the used area; 0 when nothing is used.
float itemAreaShare(EngineContext* layout, int k);
// The layout's rule length: the current quantity layout's ups times the
// rule length of the first one-up's design in a multi-quantity layout that
// has quantity layouts, else the rule length of ":L1" (0 without it).
float layoutCutLength(EngineContext* layout);
// Every order item's made quantity = its ups x run; the item of largest
// surplus over its order among consecutive items of one one-up leads it;
// the one-ups' made totals.
void setMadeQuantitiesForRun(EngineContext* layout, float run);
// Regroups the order items into item types: an item joins the first type
// whose first item has its one-up and the same partner entries.
void groupOrderItemTypes(LayoutRecord& layout);

}  // namespace engine
