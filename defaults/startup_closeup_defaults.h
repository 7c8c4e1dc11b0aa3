#pragma once
// The view tools' start-up group "CloseUp Defaults": the close-up window
// sizes and scales, the wheel zoom step, the zoom-out factor, the border a
// fit to the window leaves, and the view stack size, in their file order.
// Applied, its rows (but the border) become the application's close-up
// settings.
#include "defaults/defaults_tree.h"
#include "defaults/property_groups.h"

namespace defaults {

// Labels of the group and of its values.
inline constexpr std::int32_t kStrViewToolsOptions = 22966;
inline constexpr std::int32_t kStrDefaultLabel = 22614;
// The border, in percent, when the group cannot be loaded.
inline constexpr float kDefaultScaleToFitBorder = 25.0f;

class CStartupCloseUpDefaults : public CLinkedDefaults {
 public:
  explicit CStartupCloseUpDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"CloseUp Defaults") : key; }
  // The tenth value: the border in percent that a fit with a border leaves.
  float ScaleToFitBorder() const;
};

// ScaleToFitBorder of the group loaded from the shared and then the user's
// defaults; kDefaultScaleToFitBorder when the load fails or the stored value
// is not a finite number of 0 or more.
float LoadScaleToFitBorder();

}  // namespace defaults
