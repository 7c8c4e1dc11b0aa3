/*
 * Keeps the drafting defaults of a workspace and the engine-wide number formats, and starts new
 * text records from them. The two workspace commands read their options into local values and
 * store them only once the status is still blank, so a bad option leaves the old defaults whole.
 * Without options they list the present values instead. Lengths are stored multiplied by the unit
 * scale and angles in radians; the listings turn both back into the user's units and whole
 * degrees.
 */
#include "engine/geometry_commands/dimension_defaults.h"

#include <cmath>

#include "engine/command_params/dimension_options.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/command_tables.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/session/display_settings.h"
#include "engine/session/number_format.h"
#include "engine/session/parsed_command_state.h"
#include "engine/session/text_output.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionOrient = 186;
constexpr int kOptionScale = 224;
constexpr int kOptionSize = 229;
constexpr int kOptionSlant = 232;
constexpr int kOptionLengthValue = 150;
// Degrees in one radian, for the listings only.
constexpr float kDegrees = 57.2957795f;

bool has(EngineGlobals& g, int option) { return optionPresent(g, option); }
// A missing workspace or a factor that is not positive counts as 1, so the listings can divide by
// the result without a check for zero.
float unitScaleOf(const EngineContext* workspace) {
  return workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
}
bool inchBased(const EngineContext* workspace) { return unitScaleOf(workspace) > 10.0f; }

void listNumber(TextOutput& out, const char* label, double value, int16_t decimals) {
  writeText(out, label);
  writeNumber(out, value, 0, decimals);
  writeNewLine(out);
}

// Reads the workspace without a null test; the caller has to have ruled that out.
void listTextDefaults(const EngineContext* workspace) {
  const TextDefaults& d = workspace->textDefaults;
  TextOutput& out = textOutput();
  writeLine(out, "  Current defaults:");
  listNumber(out, "    Type     = ", d.textType, 0);
  // 99 stands for no format of its own; the size is then listed with 3 decimals in inches and 2
  // otherwise.
  const int16_t decimals = d.numberFormat != 99 ? d.numberFormat : (inchBased(workspace) ? 3 : 2);
  listNumber(out, "    Size     = ", d.size / unitScaleOf(workspace), decimals);
  listNumber(out, "    Rotate   = ", std::round(normalizeAngle(d.rotation) * kDegrees), 0);
  listNumber(out, "    Slant    = ", std::round(normalizeAngle(d.slant) * kDegrees), 0);
  writeText(out, "    Justify  = ");
  // The justification packs a 3 by 3 grid as row * 3 + column. So 0 is Top Left, 4 is Center, 5 is
  // row 1 and column 2 and prints just Right, and 7 prints just Bottom.
  const int row = d.justification / 3;
  const int column = d.justification % 3;
  if (row == 0) writeText(out, "Top ");
  if (row == 2) writeText(out, "Bottom ");
  if (column == 0) writeText(out, "Left");
  if (column == 2) writeText(out, "Right");
  if (row == 1 && column == 1) writeText(out, "Center");
  writeNewLine(out);
  writeText(out, "    Format   = ");
  writeNumberFormat(d.formatLetter, d.numberFormat);
}

}  // namespace

void writeNumberFormat(char letter, int16_t decimals) {
  TextOutput& out = textOutput();
  // One character holds the count, so it reads as a digit only for 0 to 9.
  const char digit[2] = {static_cast<char>('0' + decimals), '\0'};
  const char* words = nullptr;
  switch (letter) {
    case 'F': words = "/  (big fractions)"; break;
    case 'Q': words = "//  (fractions)"; break;
    case 'f': words = "./  (big fractions with trailing zeros)"; break;
    case 'q': words = ".//  (fractions with trailing zeros)"; break;
    case '`':
      writeText(out, "`  (sixteenths)");
      writeNewLine(out);
      return;
    default:
      // The 99 for no format is tested only here, under letters without a case of their own; D
      // with 3 gives "3  (decimal places)".
      if (decimals == 99) {
        writeText(out, "(None)");
        writeNewLine(out);
        return;
      }
      words = letter == 'D' ? "  (decimal places)" : "  (decimal places with trailing zeros)";
  }
  writeText(out, digit);
  writeText(out, words);
  writeNewLine(out);
}

void setDimensionDefaults(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const float unitScale = unitScaleOf(workspace);
  // All options go into this copy, and each early return below drops it, so the workspace never
  // holds half of a command.
  TextDefaults copy = workspace->textDefaults;
  bool changed = false;
  // A font needs a loaded design, while a type alone does not.
  if (has(g, kOptionFont) && !workspace->root) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  if (has(g, kOptionFont) || has(g, kOptionType)) {
    int font = copy.textType;
    (void)readTextFontParams(workspace, font);
    // The result of the font reader is dropped above; the status word alone tells whether it
    // failed.
    if (!g.statusCode.isBlank()) return;
    copy.textType = static_cast<int16_t>(font);
    changed = true;
  }
  if (has(g, kOptionSize)) {
    if (!getLengthParam(g, kOptionSize, unitScale, copy.size)) return;
    changed = true;
  }
  if (has(g, kOptionOrient)) {
    if (!getAngleParam(g, kOptionOrient, 1.0f, copy.rotation)) return;
    changed = true;
  }
  if (has(g, kOptionSlant)) {
    if (!getAngleParam(g, kOptionSlant, 1.0f, copy.slant)) return;
    changed = true;
  }
  if (has(g, kOptionFormat)) {
    if (!readDimensionFormat(&copy.formatLetter, &copy.numberFormat)) return;
    changed = true;
  }
  if (has(g, kOptionScale)) {
    if (!g.statusCode.isBlank()) return;
    float scale = 0.0f;
    getIntParam(g, kOptionScale, scale);
    copy.dimensionFactor = scale;
    changed = true;
  }
  // Called whether or not a justification was given, and it does not set the changed flag, which
  // is why the next step compares the value with the stored one.
  if (g.statusCode.isBlank() && !getJustificationOption(g, copy.justification)) return;
  if (!g.statusCode.isBlank()) return;
  // Giving only the justification already in force counts as no change, so that too brings up the
  // listing, except under DIMension.
  if (changed || copy.justification != workspace->textDefaults.justification) {
    workspace->textDefaults = copy;
  } else if (call.command != commandCodeOf("DIMension")) {
    listTextDefaults(workspace);
  }
}

void setConstructionDefaults(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const float unitScale = unitScaleOf(workspace);
  TextDefaults& d = workspace->textDefaults;
  // The locals start from the stored values, so an option that is not given writes its old value
  // back at the end.
  int16_t type = d.constructionType;
  float width = d.constructionWidth;
  float lengthValue = d.constructionLength;
  const bool typeGiven = has(g, kOptionType);
  const bool widthGiven = has(g, kOptionWidth);
  const bool lengthGiven = has(g, kOptionLengthValue);
  if (typeGiven && !getSignedIntParam(g, kOptionType, 1.0f, type)) return;
  if (widthGiven && g.statusCode.isBlank() && !getLengthParam(g, kOptionWidth, unitScale, width)) return;
  if (lengthGiven && g.statusCode.isBlank() && !getLengthParam(g, kOptionLengthValue, unitScale, lengthValue))
    return;
  if (!g.statusCode.isBlank()) return;
  if (!typeGiven && !widthGiven && !lengthGiven) {
    TextOutput& out = textOutput();
    // The decimals depend on the unit system alone here; the text number format plays no part. A
    // stored width of 25.4 at a unit scale of 25.4 lists as 1.000.
    const int16_t decimals = inchBased(workspace) ? 3 : 2;
    writeLine(out, "  Current defaults:");
    listNumber(out, "    Type     = ", d.constructionType, 0);
    listNumber(out, "    Width    = ", d.constructionWidth / unitScale, decimals);
    listNumber(out, "    Length   = ", d.constructionLength / unitScale, decimals);
    return;
  }
  d.constructionType = type;
  d.constructionWidth = width;
  d.constructionLength = lengthValue;
}

void setNumberFormat(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineDisplaySettings& settings = engineDisplaySettings();
  if (has(g, kLeadingArgument)) {
    int16_t code = 0;
    if (!getCountParam(g, kLeadingArgument, code)) return;
    // The code unpacks into a letter, a width and decimals; the width has no place in the settings
    // and is dropped. Without a workspace the unit scale is 1, so the metric format is the one
    // set.
    int16_t width = 0;
    if (inchBased(call.workspace)) unpackNumberFormat(code, settings.inchFormatLetter, width, settings.inchDecimals);
    else unpackNumberFormat(code, settings.metricFormatLetter, width, settings.metricDecimals);
    return;
  }
  TextOutput& out = textOutput();
  writeText(out, "Default format (for units I) = ");
  writeNumberFormat(settings.inchFormatLetter, settings.inchDecimals);
  writeText(out, "Default format (for units M) = ");
  writeNumberFormat(settings.metricFormatLetter, settings.metricDecimals);
}

void applyTextDefaults(TextItem* text) {
  if (!text) return;
  const EngineContext* workspace = currentWorkspace();
  const TextDefaults defaults = workspace ? workspace->textDefaults : TextDefaults{};
  text->typeCode = workspace ? defaults.textType : 1;
  text->justification = workspace ? defaults.justification : 6;
  // The whole placement is reset first, so a reused record keeps nothing from its earlier text.
  text->placement = TextPlacement{};
  text->placement.size = workspace ? defaults.size : 2.5f;
  text->placement.angle = workspace ? defaults.rotation : 0.0f;
  text->placement.slant = workspace ? defaults.slant : 0.0f;
  // Without a view the position stays that of a fresh placement.
  if (const EngineView* view = currentView()) text->placement.position = view->currentPoint;
  text->widthScale = 1.0f;
  text->expand = 0.0f;
  text->fileNumber = 0;
}

}  // namespace engine
