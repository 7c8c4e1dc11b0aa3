#pragma once
// The selection filter as the filter dialogs show it: the values of each
// property that occur in a design (FilterChoices), the dialog's state of a
// filter (FilterDialogState: kind flags, which categories are used, which
// values are ticked, the range texts), and a filter built back from that
// state. Both records are plain and fixed in size: the dialogs keep them as
// they are.
#include <array>
#include <cstdint>

namespace engine {

struct EngineContext;
struct ItemFilter;
struct LayerTable;

// Capacities of the lists.
constexpr int kChoiceLineTypes = 273;
constexpr int kChoicePointages = 256;
constexpr int kChoiceBridgeCounts = 257;
constexpr int kChoiceFloats = 100;
constexpr int kChoiceFonts = 39;
constexpr int kChoiceFontNameSize = 51;
constexpr int kChoiceColours = 1000;
constexpr int kChoiceColourNameSize = 21;
constexpr int kChoiceSubtypes = 101;
constexpr int kChoiceBendValues = 248;
constexpr int kFilterRangeTextSize = 256;

template <int N>
struct FloatChoiceList {
  std::array<float, N> values{};
  int32_t count = 0;
};

struct FilterChoices {
  std::array<int16_t, kChoiceLineTypes> lineTypes{};
  std::array<EngineContext*, kChoiceLineTypes> lineTypeWorkspaces{};  // where each was met
  int32_t lineTypeCount = 0;
  std::array<int16_t, kChoicePointages> pointages{};  // 255 stands for 1.5 points
  int32_t pointageCount = 0;
  std::array<int16_t, kChoiceBridgeCounts> bridgeCounts{};
  int32_t bridgeCountCount = 0;
  FloatChoiceList<kChoiceFloats> bridgeWidths;
  FloatChoiceList<kChoiceFloats> nickWidths;
  FloatChoiceList<kChoiceFloats> strokeWidths;
  FloatChoiceList<kChoiceFloats> textSizes;   // in points (height / 0.254)
  FloatChoiceList<kChoiceFloats> textAngles;  // degrees
  std::array<std::array<char, kChoiceFontNameSize>, kChoiceFonts> fontNames{};
  std::array<int16_t, kChoiceFonts> fonts{};
  int32_t fontCount = 0;
  std::array<std::array<char, kChoiceColourNameSize>, kChoiceColours> colourNames{};
  std::array<int16_t, kChoiceColours> colours{};
  int32_t colourCount = 0;
  std::array<int16_t, kChoiceSubtypes> subtypes{};
  int32_t subtypeCount = 0;
  FloatChoiceList<kChoiceBendValues> bendValues;
};

// The used flags of FilterDialogState, in their order, each standing for one
// filter category.
enum FilterUse : int {
  kUseLineTypes,     // 36
  kUsePointages,     // 37
  kUseSubtypes,      // 9
  kUseBridgeCounts,  // 38
  kUseBridgeWidths,  // 39
  kUseNickWidths,    // 44
  kUseLineLengths,   // 40
  kUseRadii,         // 18
  kUseFonts,         // 35
  kUseTextSizes,     // 42
  kUseTextAngles,    // 43
  kUseSlants,        // 16
  kUseColours,       // 34
  kUseStrokeWidths,  // 33
  kUseBendValues,    // 45
  kFilterUseCount
};
// The category each used flag stands for.
int32_t filterUseCategory(int use);

// The range texts of FilterDialogState, in their order.
enum FilterRangeText : int {
  kTextLineLengths,
  kTextRadii,
  kTextBridgeWidths,
  kTextNickWidths,
  kTextTextSizes,
  kTextTextAngles,
  kTextSlants,
  kTextStrokeWidths,
  kFilterRangeTextCount
};

struct FilterDialogState {
  // straight lines, arcs, Beziers, construction, texts, dimensions, arrows,
  // fills, strokes, images, masks, graphics, file windows.
  std::array<uint8_t, 13> kinds{};
  std::array<int32_t, kFilterUseCount> used{};
  std::array<uint8_t, 101> marks{};  // cleared, not otherwise used
  std::array<uint8_t, kChoiceLineTypes> lineTypeTicks{};
  std::array<uint8_t, kChoicePointages> pointageTicks{};
  std::array<uint8_t, kChoiceSubtypes> subtypeTicks{};
  std::array<uint8_t, kChoiceBridgeCounts> bridgeCountTicks{};
  std::array<uint8_t, kChoiceFonts> fontTicks{};
  std::array<uint8_t, kChoiceColours> colourTicks{};
  // Comma-separated ranges "a", "a..b", "a..", "..b"; lengths in the
  // workspace's units, angles in degrees.
  std::array<std::array<char, kFilterRangeTextSize>, kFilterRangeTextCount> texts{};
  std::array<uint8_t, kChoiceBendValues> bendTicks{};
};

// Bits of the wanted mask of collectFilterChoices.
constexpr uint16_t kWantLineTypes = 0x8000;
constexpr uint16_t kWantPointages = 0x4000;
constexpr uint16_t kWantBridgeCounts = 0x2000;
constexpr uint16_t kWantBridgeWidths = 0x1000;
constexpr uint16_t kWantFonts = 0x800;
constexpr uint16_t kWantTextSizes = 0x400;
constexpr uint16_t kWantTextAngles = 0x200;
constexpr uint16_t kWantColours = 0x100;
constexpr uint16_t kWantStrokeWidths = 0x80;
constexpr uint16_t kWantSubtypes = 0x40;
constexpr uint16_t kWantNickWidths = 0x20;
constexpr uint16_t kWantBendValues = 0x10;

// Walks the current workspace's root (the shown layers of the table, all
// classes; without a table the filter's item-number ranges; root sections of
// class 98 left out) and lists the wanted values that occur; then turns the
// filter (the view's, or an all-pass one) into the dialog state. Both records
// are cleared first. The status is left blank.
void collectFilterChoices(const ItemFilter* filter, const LayerTable* table, uint16_t wanted,
                          FilterChoices* choices, FilterDialogState* state);

// Rewrites the target's kind flags, graphics mode and categories from the
// dialog state: the shown layers of the table (0.10..0.20 first with
// includeMain; no item category when nothing is shown), or without a table
// in a layout workspace the target's own item and class categories; then one
// category per used flag (none when nothing is ticked). The old categories
// and windows are freed.
void buildFilterFromChoices(const LayerTable* table, const FilterChoices& choices, const FilterDialogState& state,
                            ItemFilter* target, bool includeMain);

}  // namespace engine
