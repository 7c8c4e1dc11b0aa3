/*
 * Works out the dimension sizes in effect for a view and writes the FORMAT tail of a dimension
 * command. The sizes start as the application's stored settings and are then either recomputed by
 * the view's expression evaluator as multiples of the model size, or have their text size replaced
 * by an engine variable. The tail is built separately from the same settings type: a record is
 * filled from it, its fraction text made, and both are joined in the order the unit mode asks for.
 */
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
  // Six decimals of a thousandth keep steps of 0.001 of the stored size: 2.5 is written as
  // 0.002500, while 0.0004 becomes 0.000000.
  std::snprintf(text, sizeof text, format, static_cast<double>(stored) / 1000.0);
  int error = 0;
  const double value = view.EvaluateNumber(text, &error);
  // The output is left untouched on an error, so the caller keeps the size it had put there.
  if (error != 0) return false;
  out = static_cast<float>(value * view.GetUnitFactor());
  return true;
}

}  // namespace

DimensionSizes ComputeDimensionSizes(CCadView& view) {
  DimensionSizes sizes;
  CCadApp* app = GetCadApp();
  if (app == nullptr) return sizes;
  DimensionSettings settings;
  app->ExchangeDimensionDefaults(settings, kFill, &view);
  if (settings.lineWidth < kThinnestLine) settings.lineWidth = kDefaultLineWidth;
  // Set before any evaluation, so each size that fails to evaluate below falls back to its stored
  // value independently of the other three.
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
  // Reached when scaling is off or the model size is unusable; this replaces the text size alone.
  float dsize = 0.0f;
  if (engine::engineGetNumberVariable(view.GetWorkspace(), "DSIZE", dsize)) sizes.textSize = dsize * view.GetUnitFactor();
  return sizes;
}

std::string BuildFractionText(char letter, int value, bool dot) {
  std::string text = std::to_string(value);
  switch (letter) {
    case 'D': return dot ? text + "." : text;
    case 'F': return text + (dot ? "." : "") + "/";
    case 'Q': return text + (dot ? "." : "") + "//";
    case 'S':
    case '`': return text + "`";
    default: return text;
  }
}

std::string BuildFormatClause(int mode, const DimensionFormatRecord& record, bool flag) {
  // Mode 0 lets the flag choose: set, it gives the P clause of mode 2, otherwise the Q clause of
  // the default case.
  if (mode == 0) mode = flag ? 2 : 1;
  if (mode < 0) return {};
  // With 2 decimals, the dot flag, letter 'F' and value 64, P is "2." and Q is "64./", so mode 3
  // gives " FORMAT2 2. FORMAT 64./".
  const std::string p = std::to_string(record.decimals) + (record.dot ? "." : "");
  const std::string q = BuildFractionText(record.fractionLetter, record.fractionValue, record.dot);
  switch (mode) {
    case 2:
    case 6: return " FORMAT " + p;
    case 3:
    case 7: return " FORMAT2 " + p + " FORMAT " + q;
    case 4:
    case 8: return " FORMAT " + p + " FORMAT2 " + q;
    default: return " FORMAT " + q;
  }
}

std::string BuildDimensionFormatText(int unitType, bool metric, const DimensionSettings& settings) {
  DimensionFormatRecord record;
  record.decimals = settings.metricDecimals;
  record.dot = settings.trailingZeros != 0;
  // The names cross here: the record's decimals hold the metric count, while the settings' own
  // decimals become the value of the fraction text.
  record.fractionLetter = settings.formatLetter;
  record.fractionValue = settings.decimals;
  return BuildFormatClause(unitType, record, metric);
}

}  // namespace views
