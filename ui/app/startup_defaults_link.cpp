#include "ui/app/startup_defaults_link.h"

#include <algorithm>
#include <cstring>

#include "defaults/startup_app_groups.h"
#include "engine/frontend/app_entries.h"
#include "platform/strings.h"
#include "ui/app/cad_app.h"

namespace {

using defaults::BoolAt;
using defaults::FloatAt;
using defaults::IntAt;
using defaults::TextAt;

// The row's text in 8-bit form, cut to the field (terminator included).
template <size_t N>
void textInto(std::array<char, N>& field, const defaults::CDefaultContainer& group, size_t row, size_t limit = N) {
  const std::string text = platform::wstringToUtf8(TextAt(group, row));
  field.fill('\0');
  std::memcpy(field.data(), text.data(), std::min(text.size(), std::min(N, limit) - 1));
}

}  // namespace

void ApplyTextDefaults(CCadApp& app, const defaults::CTextDefaults& group) {
  using R = defaults::CTextDefaults;
  TextSettings text;
  app.ExchangeTextDefaults(text, kFill, nullptr);
  textInto(text.fontName, group, R::kFontName, 51);
  textInto(text.systemFontName, group, R::kFontWorkspace, 20);
  text.kerning = FloatAt(group, R::kKerning);
  text.rotation = static_cast<float>(IntAt(group, R::kRotate));
  text.scale = FloatAt(group, R::kScale);
  text.alignment = IntAt(group, R::kAlign);
  text.size = FloatAt(group, R::kSize);
  for (size_t i = 0; i < text.colour.size(); ++i) text.colour[i] = IntAt(group, R::kColor0 + i);
  text.defaultColour = BoolAt(group, R::kDefaultColor) ? 1 : 0;
  app.ExchangeTextDefaults(text, kStore, nullptr);
}

void ApplyGeometryDefaults(CCadApp& app, const defaults::CGeometryDefaults& group) {
  using R = defaults::CGeometryDefaults;
  int32_t type = IntAt(group, R::kType);
  float pointage = FloatAt(group, R::kPointage);
  app.ExchangeGeometryPair(type, pointage, kStore);
  uint32_t word = GeometryWord(engine::PdefGeometry{static_cast<int16_t>(type), static_cast<int16_t>(pointage)});
  app.ExchangeGeometryDefaults(word, kStore, nullptr);
}

void ApplyDimensionDefaults(CCadApp& app, const defaults::CDimensionDefaults& group) {
  enum : size_t {
    kFontName, kFontWorkspace, kSize, kRotate, kFormat, kDecimals, kWidth, kHeadType, kHeadSize, kMMDecimals,
    kTrailZeros, kPositionType, kUnitType, kRounding, kRadiusStyle, kDiameterStyle, kMaxExtLength,
    kScaleUponRebuild, kForceHorText, kMinExtGap, kSizeForLength, kDrawClose, kSameTolPrefix, kDiffTolSeparator,
    kUseTextExt
  };
  DimensionSettings dimension;
  app.ExchangeDimensionDefaults(dimension, kFill, nullptr);
  textInto(dimension.fontName, group, kFontName);
  textInto(dimension.systemFontName, group, kFontWorkspace);
  dimension.textSize = FloatAt(group, kSize);
  dimension.rotation = FloatAt(group, kRotate);
  dimension.formatLetter = static_cast<char>(IntAt(group, kFormat));
  dimension.decimals = static_cast<int16_t>(IntAt(group, kDecimals));
  dimension.lineWidth = FloatAt(group, kWidth);
  dimension.headType = static_cast<int16_t>(IntAt(group, kHeadType));
  dimension.headSize = static_cast<int16_t>(IntAt(group, kHeadSize));
  dimension.metricDecimals = static_cast<int16_t>(IntAt(group, kMMDecimals));
  dimension.trailingZeros = BoolAt(group, kTrailZeros) ? 1 : 0;
  dimension.positionType = static_cast<int16_t>(IntAt(group, kPositionType));
  dimension.unitType = static_cast<int16_t>(IntAt(group, kUnitType));
  dimension.roundingValue = IntAt(group, kRounding);
  dimension.roundingSuffix = static_cast<int16_t>(IntAt(group, kRadiusStyle));
  dimension.dimensionSuffix = static_cast<int16_t>(IntAt(group, kDiameterStyle));
  dimension.extensionLength = FloatAt(group, kMaxExtLength);
  dimension.scaledToBoard = BoolAt(group, kScaleUponRebuild) ? 1 : 0;
  dimension.textHorizontal = BoolAt(group, kForceHorText) ? 1 : 0;
  dimension.extensionGap = FloatAt(group, kMinExtGap);
  dimension.drawCentreLine = BoolAt(group, kDrawClose) ? 1 : 0;
  textInto(dimension.plusMinusText, group, kSameTolPrefix);
  textInto(dimension.toleranceSeparatorText, group, kDiffTolSeparator);
  dimension.extensionTolerance = static_cast<int16_t>(IntAt(group, kUseTextExt));
  app.ExchangeDimensionDefaults(dimension, kStore, nullptr);
}

void SendDimensionDefaults(CCadApp& app, const defaults::CDimensionDefaults& group) {
  using R = defaults::CDimensionDefaults;
  DimensionTextStyle style;
  textInto(style.fontName, group, R::kFontNameSD);
  textInto(style.fontWorkspace, group, R::kFontWorkspaceSD);
  style.textHeight = FloatAt(group, R::kSizeSD);
  style.formatType = static_cast<uint8_t>(IntAt(group, R::kFormatTypeSD));
  style.decimals = static_cast<int16_t>(IntAt(group, R::kDecimalsSD));
  app.ExchangeDimensionTextStyle(style, kStore, nullptr);
}

void ApplyDimension3DDefaults(CCadApp& app, const defaults::CDimensionDefaults3D& group) {
  std::array<int16_t, 5> values{};
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<int16_t>(IntAt(group, i));
  app.ExchangeDimension3DStyle(values, kStore);
}

void SendDropoutCheck(const defaults::CDropoutCheckOpt& group) {
  engine::engineSetDropoutCheck(FloatAt(group, 0), FloatAt(group, 1), FloatAt(group, 2), FloatAt(group, 3),
                                IntAt(group, 4) != 0);
}
