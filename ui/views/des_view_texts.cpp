/*
 * Turns dimension and text settings into the command strings that the design view runs.
 * DimensionParametersOf and TextParametersOf copy the settings records into plain structs, and the
 * builders append option after option to a local string. Names are the part that can fail: a layer
 * or font name that cannot be written makes a change builder return false. DimensionSizeCommand
 * and BuildSuffixCommand instead return an empty string when there is nothing to run.
 * IsLayerCreationTool stands apart as a lookup over tool id ranges.
 */
#include "ui/views/des_view_texts.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "frontend/app_entries.h"
#include "platform/status_codes.h"
#include "ui/app/ui_helpers.h"

namespace views {

namespace {

constexpr double kMillimetresPerHundredthInch = 0.254;

std::string printf1(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string printInt(const char* format, int value) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Whether a name can stand as a word of the LAYER option: a letter, then
// letters, digits, "$" and "_" (the form of section names).
bool plainSectionName(const std::string& name) {
  // The cast matters because the character tests are undefined for negative values, which a plain
  // char above 127 can give. "A_1$" passes, while "1A" and an empty name fail.
  if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front()))) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '$' && c != '_') return false;
  return true;
}

// " LAYER " and the layer section names, one blank between them. The option
// reads its names as bare words and has no quoted form: a name that is not a
// plain section name refuses the text ("UFANAM", as the quoting helper does).
bool appendLayers(const std::vector<std::string>& names, std::string& text) {
  text += " LAYER ";
  bool first = true;
  for (const std::string& name : names) {
    if (!plainSectionName(name)) {
      engine::engineSetLastError(status::UFANAM);
      return false;
    }
    if (!first) text += ' ';
    text += name;
    first = false;
  }
  return true;
}

// A length of the dimension command: relative to the model size under the
// scale-with-model switch (0 without a model size), else in display units.
std::string dimensionLength(double length, const DimensionParameters& p, const DimensionCommandInputs& in) {
  if (p.scaleUponRebuild) {
    // With a length of 5 and a model size of 200 this gives 0.025 times #MSIZE, so the
    // multiplication is left to the engine.
    const double relative = in.modelSize > 0 ? length / in.modelSize : 0.0;
    return FormatNumber(relative, 'D', 5) + "*#MSIZE";
  }
  // A factor of zero or less would divide by zero or flip the sign, so the length then stays in
  // millimetres. With 25.4, a length of 12.7 becomes 0.5.
  const double factor = in.unitFactor > 0 ? in.unitFactor : 1.0;
  return FormatNumber(length / factor, 'D', 5);
}

bool appendDimensionFont(const DimensionParameters& p, std::string& text) {
  std::string name;
  if (!QuoteNameForCommand(p.fontName, name, '\'')) return false;
  if (p.fontWorkspace.empty()) {
    text += " FONT " + name;
    return true;
  }
  std::string file;
  if (!QuoteNameForCommand(p.fontWorkspace, file, '\'')) return false;
  text += " FONT " + file + " " + name;
  return true;
}

void appendDimensionLook(const DimensionParameters& p, const DimensionCommandInputs& in, std::string& text) {
  text += " SIZE DSIZE";
  // The rotation 999 is a marker and not an angle, compared with a slack because it is a float;
  // other values are written as the angle.
  if (std::fabs(p.rotation - 999.0f) <= kUnsetRotationSlack)
    text += " PARALLEL ";
  else
    text += " ORIENT " + FormatNumber(p.rotation, 'D', 2);
  text += " HEADTYPE " + printInt("%2d", p.headType);
  // The cast drops the fraction, so 2.9 is written as 2, padded to two places.
  text += " HEADSIZE " + printInt("%2d", static_cast<int>(p.headSize));
  text += " SWIDTH " + dimensionLength(p.lineWidth, p, in);
  text += " POSTYPE " + printInt("%d", p.positionType);
  text += " EXTLEN " + dimensionLength(p.extensionLength, p, in);
  text += " EXTGAP " + dimensionLength(p.extensionGap, p, in);
  text += printInt(" UNITTYPE %d ", p.unitType);
  if (p.rounding > 0) text += printInt(" DIMROUND %d ", p.rounding);
  text += in.formatTail;
}

std::string textColour(const TextParameters& p) {
  if (p.defaultColour) return " CMYK 0 0 0 0 \"-\"";
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, " CMYK %d %d %d %d '%s'", p.colour[0], p.colour[1], p.colour[2], p.colour[3],
                "");
  return buffer;
}

template <size_t N>
std::string fieldText(const std::array<char, N>& field) {
  // A field filled to its last character has no terminator, so the scan also stops at the array's
  // size.
  size_t length = 0;
  while (length < N && field[length] != '\0') ++length;
  return std::string(field.data(), length);
}

}  // namespace

// The members ending in 2 take the metric fields. BuildDimensionCommand later replaces the text
// size, line width, extension length and extension gap with computed sizes, whereas
// DimensionSizeCommand gets the values as copied here.
DimensionParameters DimensionParametersOf(const engine::PdefDimension& d) {
  DimensionParameters p;
  p.fontName = fieldText(d.fontName);
  p.fontWorkspace = fieldText(d.systemFontName);
  p.textSize = d.textSize;
  p.textSize2 = d.metricTextSize;
  p.rotation = d.rotation;
  p.formatType = static_cast<unsigned char>(d.formatLetter);
  p.decimals = d.decimals;
  p.lineWidth = d.lineWidth;
  p.lineWidth2 = d.metricLineWidth;
  p.headType = d.headType;
  p.headSize = d.headSize;
  p.metricDecimals = d.metricDecimals;
  p.positionType = d.positionType;
  p.unitType = d.unitType;
  p.trailingZeros = d.trailingZeros;
  p.rounding = d.roundingValue;
  p.radiusStyle = d.roundingSuffix;
  p.diameterStyle = d.dimensionSuffix;
  p.extensionLength = d.extensionLength;
  p.extensionLength2 = d.metricExtensionLength;
  p.extensionGap = d.extensionGap;
  p.extensionGap2 = d.metricExtensionGap;
  p.scaleUponRebuild = d.scaledToBoard != 0;
  p.forceHorizontalText = d.textHorizontal != 0;
  p.drawClose = d.drawCentreLine != 0;
  p.useTextExtension = d.extensionTolerance != 0;
  p.sameTolerancePrefix = fieldText(d.plusMinusText);
  p.differentToleranceSeparator = fieldText(d.toleranceSeparatorText);
  return p;
}

TextParameters TextParametersOf(const engine::PdefText& t) {
  TextParameters p;
  p.fontName = fieldText(t.fontName);
  p.fontWorkspace = fieldText(t.systemFontName);
  p.rotate = t.rotation;
  p.size = t.size;
  p.align = t.alignment;
  p.kerning = t.kerning;
  p.scale = t.scale;
  for (size_t i = 0; i < 4; ++i) p.colour[i] = t.colour[i];
  p.defaultColour = t.defaultColour != 0;
  return p;
}

bool BuildDimensionChangeCommand(const DimensionParameters& p, const DimensionCommandInputs& in,
                                 std::string& command) {
  // The command is built apart and moved out only at the end, so a refused name leaves the
  // caller's string as it was.
  std::string text = "CHANGE SEC :";
  if (!appendLayers(in.layerNames, text)) return false;
  text += " DIM LEVEL 0 TO";
  if (!appendDimensionFont(p, text)) return false;
  appendDimensionLook(p, in, text);
  command = std::move(text);
  return true;
}

bool BuildTextChangeCommand(const TextParameters& p, const std::vector<std::string>& layerNames, float unitScale,
                            std::string& command) {
  std::string text = "CHANGE SEC :";
  if (!appendLayers(layerNames, text)) return false;
  text += " TEXT LEVEL 0 TO";
  std::string file, name;
  // This command quotes its names with backticks, the dimension command with apostrophes. Both
  // names must pass before the option is written.
  if (!QuoteNameForCommand(p.fontWorkspace, file, '`') || !QuoteNameForCommand(p.fontName, name, '`')) return false;
  text += " FONT " + file + " " + name + " ";
  // Millimetres become hundredths of an inch and then inches: at a unit scale of 1, a size of 2.54
  // gives 10 and then 0.1.
  text += " SIZE " + FormatNumber(unitScale * p.size / kMillimetresPerHundredthInch / 100.0, 'D', 3);
  text += " ORIENT " + FormatNumber(p.rotate, 'D', 2);
  text += " EXPAND " + FormatNumber(p.kerning, 'D', 3);
  text += " WSCALE " + FormatNumber(p.scale, 'D', 3);
  text += AnchorText(p.align);
  text += textColour(p);
  command = std::move(text);
  return true;
}

std::string BuildSuffixCommand(const std::string& itemReferences, int style) {
  // Without references the command would have no items to change; the empty result tells
  // ApplyPropertyDefaults to leave it out.
  if (itemReferences.empty()) return {};
  return "CHANGE " + itemReferences + " LEVEL 0 TO" + printInt(" RDSUFFIX %d", style);
}

std::string DimensionSizeCommand(const DimensionParameters& p, bool modelSizePositive) {
  if (p.scaleUponRebuild) {
    // A size relative to #MSIZE means nothing without a model size. With one, a metric text size
    // of 25 is written as 0.025000*#MSIZE inside ROUNDUP.
    if (!modelSizePositive) return {};
    return printf1("DSIZE ROUNDUP(%.6f*#MSIZE, 0.01*#I)", p.textSize2 / 1000.0);
  }
  return "DSIZE " + printf1("%f", p.textSize / kMillimetresPerHundredthInch) + "*#I/100";
}

std::string TextSizeCommand(const TextParameters& p) {
  return "TSIZE " + printf1("%f", p.size / kMillimetresPerHundredthInch) + "*#I/100";
}

bool IsLayerCreationTool(int id) {
  static const std::pair<int, int> kRanges[] = {
      {17501, 17998}, {24899, 24998}, {25541, 25541}, {25544, 25548}, {25559, 25561}, {25612, 25612},
      {25615, 25616}, {25625, 25625}, {25646, 25648}, {25651, 25654}, {25656, 25657}, {25707, 25710},
      {25712, 25713}, {25723, 25723}, {25754, 25755}, {25758, 25770}, {25780, 25785}, {25794, 25795},
      {25798, 25798}, {25804, 25806}, {25809, 25811}, {25826, 25827}, {25843, 25844}, {25848, 25855},
      {25860, 25862}, {25875, 25875}, {25920, 25920}, {25949, 25949}};
  // Both ends of a range count, and a single id is a range with equal ends: 25541 and 25544 match,
  // 25542 does not.
  for (const auto& [first, last] : kRanges)
    if (id >= first && id <= last) return true;
  return false;
}

}  // namespace views
