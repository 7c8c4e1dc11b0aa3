/*
 * Builds a group of nine typed rows with built-in values and reads them back by position into the
 * engine's format record. Two small readers turn a missing row, or one of another type, into a
 * fallback value. A caller builds the group, loads it and then fills the record; without the load
 * the record carries the built-in values.
 */
#include "defaults/dimension_format_defaults.h"

namespace defaults {

namespace {

constexpr std::int32_t kLabel = 22614;  // "Default"

// Positions in children, in the order the constructor adds the rows: kMmDecimals is 4 because
// "MMNumDP" is added fifth. Change both together.
enum Row : size_t {
  kOverride = 0,
  kUnitType,
  kInchFormatType,
  kInchDecimals,
  kMmDecimals,
  kTrailingZeros,
  kRounding,
  kConsistent,
  kWarnRounded,
};

// A row that cannot be read counts as off, even one whose built-in value is on, such as
// "ShowTrailZeros".
bool boolAt(const CDefaultData& group, size_t row) {
  const auto* value = row < group.children.size() ? dynamic_cast<const CBooleanDefault*>(group.children[row].get())
                                                  : nullptr;
  return value != nullptr && value->GetBool();
}

std::int32_t intAt(const CDefaultData& group, size_t row, std::int32_t fallback) {
  const auto* value = row < group.children.size() ? dynamic_cast<const CIntegerDefault*>(group.children[row].get())
                                                  : nullptr;
  return value != nullptr ? value->GetInt() : fallback;
}

}  // namespace

CDimensionFormatDefaults::CDimensionFormatDefaults(CDefaultContainer* parent, const WText& groupKey)
    : CDefaultData(parent, groupKey) {
  labelId = kStrDimensionFormatOverride;
  Add<CBooleanDefault>(u"OverrideDimFormat", false, std::string{}, kLabel);
  Add<CIntegerDefault>(u"UnitType", 0, std::string{}, kLabel);
  Add<CTextDefault>(u"InchFormatType", WText(u"D"), std::string{}, kLabel);
  Add<CIntegerDefault>(u"InchNumDP", 3, std::string{}, kLabel);
  Add<CIntegerDefault>(u"MMNumDP", 3, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ShowTrailZeros", true, std::string{}, kLabel);
  Add<CIntegerDefault>(u"RoundDimVal", 0, std::string{}, kLabel);
  Add<CBooleanDefault>(u"ConsistentDim", false, std::string{}, kLabel);
  Add<CBooleanDefault>(u"WarningRoundDim", false, std::string{}, kLabel);
}

bool CDimensionFormatDefaults::ConsistentDimensions() const { return boolAt(*this, kConsistent); }

bool CDimensionFormatDefaults::WarnRoundedDimensions() const { return boolAt(*this, kWarnRounded); }

bool GetDimensionFormatRecord(const CDimensionFormatDefaults& group, engine::DimFormatOverride& record) {
  record.unitType = static_cast<int16_t>(intAt(group, kUnitType, 0));
  const auto* format = dynamic_cast<const CTextDefault*>(group.children[kInchFormatType].get());
  const char16_t letter = format != nullptr && !format->valueText.empty() ? format->valueText.front() : u'D';
  // A text "F1" gives 'F'; a first character outside ASCII gives 'D', since it would not fit the
  // char.
  record.inchFormat = letter < 0x80 ? static_cast<char>(letter) : 'D';
  record.mmDecimals = intAt(group, kMmDecimals, 3);
  record.inchDecimals = intAt(group, kInchDecimals, 3);
  record.trailingZeros = boolAt(group, kTrailingZeros) ? 1 : 0;
  record.rounding = intAt(group, kRounding, 0);
  // The record is filled either way, so the caller must test this answer before applying it.
  return boolAt(group, kOverride);
}

bool LoadDimensionFormatDefaults(CDimensionFormatDefaults& group) {
  return group.Load(kOriginSharedThenUser, 0) == kLoadDone;
}

}  // namespace defaults
