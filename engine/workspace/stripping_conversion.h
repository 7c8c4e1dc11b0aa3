#pragma once
// Older files drew stripping tools (the sections under ":FSTRIP", ":MSTRIP",
// ":GUILL", ":DIE" and ":FINGERS") with line types that the current engine
// replaces. strippingConversionFor chooses, from a section's path and an
// item's line type, what a section's items convert to: the first matching
// rule wins.
#include <cstdint>
#include <string_view>

namespace engine {

// Which pointage a rule takes from its section's items.
inline constexpr int kNoPointage = 0;
inline constexpr int kOuterPointage = 1;
inline constexpr int kInnerPointage = 2;
// oldType when a rule converts the item's own line type.
inline constexpr int16_t kOwnLineType = -1;

struct StrippingConversion {
  bool convert = false;      // false: the item is not converted
  bool skipSection = false;  // the section is not walked at all
  int16_t newType = 0;
  int16_t oldType = kOwnLineType;
  float offset = 0.0f;       // sideways offset of the converted chains
  bool asSections = false;   // each chain becomes a section of its own
  int pointage = kNoPointage;
};

// Whether an item of the line type is looked at by the conversion.
bool isConvertibleStrippingType(int lineType);

// The conversion of an item of lineType in the section at path (from ":",
// case ignored) whose section class is sectionClass; h is half the rule
// width in millimetres (the item's pointage times 0.1778).
StrippingConversion strippingConversionFor(std::string_view path, int lineType, int sectionClass, float h);

}  // namespace engine
