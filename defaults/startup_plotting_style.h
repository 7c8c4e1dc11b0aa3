#pragma once
// The design defaults' group "Plotting Style": the display switches designs
// are drawn with when nothing else is chosen, the layers shown, the nick
// style and plotting style names, whether views show scroll bars, and the
// layer and class lists of manufacturing and one-up designs, in their file
// order. Views construct it on their own (no parent, no key) and read it by
// position after loading it from the shared and then the user's defaults.
// It has no link to the application, and no row mirrors an engine variable.
#include <string>

#include "defaults/defaults_tree.h"

namespace defaults {

// Display name of the group ("Default View Mode").
inline constexpr std::int32_t kStrDefaultViewMode = 22955;

// Positions (1-based, the file order) of the values the views read.
enum PlottingStylePosition : int {
  kPsFillStrokes = 1,
  kPsEndPoints = 2,
  kPsCenterPoints = 3,
  kPsDirection = 4,
  kPsBridges = 5,
  kPsCounterChannel = 6,
  kPsStrippingArea = 7,
  kPsAreaOfEffect = 8,
  kPsRuleLabels = 9,
  kPsNickStyle = 10,
  kPsNickGap = 11,
  kPsCreaseGap = 12,
  kPsAxes = 13,
  kPsPartFrames = 14,
  kPsHighGraphics = 15,
  kPsLayersDisplayed = 16,
  kPsNickStyleName = 17,
  kPsName = 18,
  kPsRegKey = 19,
  kPsDisplayScrollBars = 20,
  kPsMfgLayersDisplayed = 21,
  kPsOneupLayersDisplayed = 22,
};

class CStartupDefaultPlottingStyle : public CDefaultData {
 public:
  explicit CStartupDefaultPlottingStyle(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Plotting Style") : key; }

  // The value at a position: a switch, a whole number or a text (UTF-8).
  // A position that holds another kind answers false, 0 or an empty text.
  bool Switch(int position) const;
  std::int32_t Number(int position) const;
  std::string Text(int position) const;
};

// Loads the group from the shared and then the user's defaults; false when
// the load fails, and the group then holds its built-in values.
[[nodiscard]] bool LoadStartupPlottingStyle(CStartupDefaultPlottingStyle& group);

}  // namespace defaults
