#pragma once
// The defaults group "Dimension Format Table": whether a view prints every
// dimension in a format of its own, that format (unit type, inch format
// letter, decimals for inches and millimetres, trailing zeros, rounding),
// the engine-wide switch that keeps rounded dimensions consistent, and
// whether the rounded dimensions of an opened design are warned about. A
// design view builds it on its own (no parent, no key) and loads it from the
// shared and then the user's defaults as it prepares its display.
#include <cstdint>

#include "defaults/defaults_tree.h"
#include "engine/context/display_switches.h"

namespace defaults {

// Display name of the group ("Dimension Format Override").
inline constexpr std::int32_t kStrDimensionFormatOverride = 24308;

class CDimensionFormatDefaults : public CDefaultData {
 public:
  explicit CDimensionFormatDefaults(CDefaultContainer* parent = nullptr, const WText& key = {});
  WText GetName() const override { return key.empty() ? WText(u"Dimension Format Table") : key; }

  bool ConsistentDimensions() const;
  bool WarnRoundedDimensions() const;
};

// Fills the override record from the group's rows 2 to 7 (the inch format
// is the first character of its text, "D" when the text is empty) and
// answers the override switch.
bool GetDimensionFormatRecord(const CDimensionFormatDefaults& group, engine::DimFormatOverride& record);

// Loads the group from the shared and then the user's defaults; false when
// the load fails, and the group then holds its built-in values.
[[nodiscard]] bool LoadDimensionFormatDefaults(CDimensionFormatDefaults& group);

}  // namespace defaults
