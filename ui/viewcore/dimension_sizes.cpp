#include "ui/viewcore/dimension_sizes.h"

#include <cstdio>

#include "frontend/app_entries.h"
#include "ui/app/ui_helpers.h"
#include "ui/viewcore/cad_view.h"

namespace views {

namespace {

constexpr int kFill = 1;
constexpr float kThinnestLine = 0.00005f;
constexpr float kDefaultLineWidth = 0.508f;

// The view's value of a model-size expression of one stored size; false
// when it does not evaluate.
bool modelMultiple(CCadView& view, const char* format, float stored, float& out) {
  char text[96];
  std::snprintf(text, sizeof text, format, static_cast<double>(stored) / 1000.0);
  int error = 0;
  const double value = view.EvaluateNumber(text, &error);
  if (error != 0) return false;
  out = static_cast<float>(value * view.GetUnitFactor());
  return true;
}

// One number format: decimals, then the letter's mark.
std::string formatSpec(char letter, int decimals, bool trailingZeros) {
  std::string text = std::to_string(decimals < 0 ? 0 : decimals);
  switch (letter) {
    case 'F':
    case 'f': return text + "/";
    case 'Q':
    case 'q': return text + "//";
    case '`':
    case '\'': return text + "`";
    default: return trailingZeros ? text + "." : text;
  }
}

}  // namespace

DimensionSizes ComputeDimensionSizes(CCadView& view) {
  DimensionSizes sizes;
  CCadApp* app = GetCadApp();
  if (app == nullptr) return sizes;
  DimensionSettings settings;
  app->ExchangeDimensionDefaults(settings, kFill, &view);
  if (settings.lineWidth < kThinnestLine) settings.lineWidth = kDefaultLineWidth;
  sizes = {settings.textSize, settings.extensionLength, settings.extensionGap, settings.lineWidth};
  int error = 0;
  const double modelSize = view.EvaluateNumber("#MSIZE", &error);
  if (error == 0 && modelSize > 0.0 && settings.scaledToBoard != 0) {
    (void)modelMultiple(view, "ROUNDUP(%.6f*#MSIZE, 0.01*#I)", settings.textSize, sizes.textSize);
    (void)modelMultiple(view, "%.6f*#MSIZE", settings.extensionLength, sizes.extensionLength);
    (void)modelMultiple(view, "%.6f*#MSIZE", settings.extensionGap, sizes.extensionGap);
    (void)modelMultiple(view, "%.6f*#MSIZE", settings.lineWidth, sizes.lineWidth);
    return sizes;
  }
  float dsize = 0.0f;
  if (engine::engineGetNumberVariable(view.GetWorkspace(), "DSIZE", dsize)) sizes.textSize = dsize * view.GetUnitFactor();
  return sizes;
}

std::string BuildDimensionFormatText(int unitType, bool metric, const DimensionSettings& settings) {
  if (unitType == 0) unitType = metric ? 2 : 1;
  const std::string inch = formatSpec(settings.formatLetter, settings.decimals, settings.trailingZeros != 0);
  const std::string millimetres = formatSpec('D', settings.metricDecimals, settings.trailingZeros != 0);
  // Odd types show inches first, even types millimetres.
  const bool inchFirst = unitType % 2 == 1;
  std::string text = " FORMAT " + (inchFirst ? inch : millimetres);
  if (unitType == 3 || unitType == 4 || unitType == 7 || unitType == 8)
    text += " FORMAT2 " + (inchFirst ? millimetres : inch);
  return text;
}

}  // namespace views
