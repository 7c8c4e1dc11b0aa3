/*
 * Turns the options of a text command into one TEXT item and stores it, and re-breaks words to a
 * width. textCommand fills a fresh item in two steps, first defaults and string, then attributes,
 * looks up a colour and gives the item to storeTextItem. The readers return nothing: a failure is
 * left in the shared engine status, and the next step runs while that status is blank. Options are
 * taken from the engine globals, so a command must already have been parsed into them. wrapWords
 * works on plain strings and touches none of this state.
 */
#include "engine/geometry_commands/text_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/dimension_options.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry_commands/dimension_defaults.h"
#include "engine/geometry_commands/annotation_commands.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/plot/text_measure.h"
#include "engine/session/engine_globals.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionCalcExpr = 27;
constexpr int kOptionDesc = 68;
constexpr int kOptionExpand = 100;
constexpr int kOptionFileNum = 108;
constexpr int kOptionOrient = 186;
constexpr int kOptionSlant = 232;
constexpr int kOptionText = 259;
constexpr int kOptionWScale = 293;
// Font 99 draws hairline texts, which may be far smaller than others.
constexpr int16_t kHairlineFont = 99;
constexpr float kHairlineFontSmallestSize = 0.0004f;

EngineGlobals& textGlobals() { return engineGlobals(); }
bool textOption(int option) { return optionPresent(textGlobals(), option); }
bool textStatusBlank() { return engineStatus().statusCode.isBlank(); }

// Takes the number as written, with no unit or angle scaling. An option given without a number
// sets "UIDMIS" and leaves *out as it was.
bool readPlainNumber(int option, float* out) {
  const ParameterSlot& slot = parameterSlot(textGlobals(), option);
  if (slot.numberCount < 1) {
    engineStatus().statusCode.set(status::UIDMIS);
    return false;
  }
  *out = numberAt(textGlobals(), slot.firstNumber);
  return true;
}

}  // namespace

void measureTextInItsFont(EngineContext* workspace, TextItem& text) {
  // Without a workspace the measuring still runs, with a null font.
  const FontMetrics* font = workspace ? getFontTable(workspace, text.typeCode) : nullptr;
  measureText(font, text.expand, stringToStd(text.text), text.placement.size, text.placement.width,
              text.placement.height);
  // The width scale is applied to the box after measuring. Zero or a negative scale counts as 1,
  // so it cannot collapse or mirror the box.
  applyTextExpand(text.placement, text.widthScale > 0.0f ? text.widthScale : 1.0f);
}

void readTextCommandString(TextItem* text) {
  // The defaults come first because everything read later overwrites them.
  applyTextDefaults(text);
  EngineGlobals& g = textGlobals();
  if (!textOption(kOptionPosition)) return engineStatus().statusCode.set(status::UIPMIS);
  if (!getPointParam(g, kOptionPosition, currentUnitScale(), text->placement.position)) return;
  std::string value;
  if (textOption(kLeadingArgument)) getTextParamAsString(g, kLeadingArgument, value);
  // A longer text is refused rather than cut, and the record keeps its earlier text. Without the
  // unnamed parameter the value is empty and the text becomes empty.
  if (value.size() > 4095) return engineStatus().statusCode.set(status::UITBUF);
  replaceStringStd(&text->text, value);
}

// The font is settled first because the smallest size depends on it, and the box is measured near
// the end because it depends on font, size, expansion, width scale and text. The first failing
// option ends the reading, so the record may then be partly changed and must not be stored.
void readTextAttributes(EngineContext* workspace, TextItem* text, const std::string* fontName) {
  EngineGlobals& g = textGlobals();
  const float unit = currentUnitScale();
  std::string style;
  if (fontName) {
    // A face named by the caller: the text's system face under that name.
    int font = text->typeCode;
    (void)retargetTrueTypeFont(workspace, *fontName, font);
    text->typeCode = static_cast<int16_t>(font);
  } else if (trueTypeStyleCode(&style) > 0) {
    // A style word alone: the text's system face in that style.
    int font = text->typeCode;
    (void)retargetTrueTypeFont(workspace, style, font);
    text->typeCode = static_cast<int16_t>(font);
  } else if (textOption(kOptionFont) || textOption(kOptionType)) {
    int font = text->typeCode;
    (void)readTextFontParams(workspace, font);
    // The new font number is written after this check, so a failing font option leaves the text's
    // font as it was.
    if (!textStatusBlank()) return;
    text->typeCode = static_cast<int16_t>(font);
  }
  if (textOption(kOptionPosition) && !getPointParam(g, kOptionPosition, unit, text->placement.position)) return;
  if (textOption(kOptionSize)) {
    if (!getLengthParam(g, kOptionSize, unit, text->placement.size)) return;
    // A size of 0.001 passes in font 99 but gives "UICZER" in font 20.
    const float smallest = text->typeCode == kHairlineFont ? kHairlineFontSmallestSize : kPointTolerance;
    if (text->placement.size < smallest) return engineStatus().statusCode.set(status::UICZER);
  }
  if (textOption(kOptionOrient) && !getAngleParam(g, kOptionOrient, 1.0f, text->placement.angle)) return;
  if (textOption(kOptionSlant) && !getAngleParam(g, kOptionSlant, 1.0f, text->placement.slant)) return;
  if (textOption(kOptionExpand) && !readPlainNumber(kOptionExpand, &text->expand)) return;
  if (textOption(kOptionWScale) && !readPlainNumber(kOptionWScale, &text->widthScale)) return;
  if (textOption(kOptionText)) {
    std::string value;
    getTextParamAsString(g, kOptionText, value);
    if (value.size() > 4095) return engineStatus().statusCode.set(status::UITBUF);
    replaceStringStd(&text->text, value);
  }
  if (textOption(kOptionCalcExpr)) getTextParamAsChainedString(g, kOptionCalcExpr, &text->expression);
  if (textOption(kOptionDesc)) getTextParamAsChainedString(g, kOptionDesc, &text->description);
  if (textOption(kOptionFileNum) && !getCountParam(g, kOptionFileNum, text->fileNumber)) return;
  // The string options above report failure through the status alone, so it is checked here before
  // the text is measured.
  if (!textStatusBlank()) return;
  measureTextInItsFont(workspace, *text);
  (void)getJustificationOption(g, text->justification);
}

bool storeTextItem(TextItem* text, int colour) {
  EngineView* view = currentView();
  // Position, angle and size are copied now because the item must not be read once it has been
  // handed over for storing.
  const Point2D position = text->placement.position;
  const float angle = text->placement.angle;
  const float size = text->placement.size;
  bool stored = false;
  if (colour > 0) {
    text->number = 100;
    // The class stays within 1000 to 1999: colour 7 gives 1007, and colour 1007 gives 1007 again.
    stored = storeNewItem("COLOR", false, text, static_cast<int16_t>(1000 + colour % 1000), false) != nullptr;
  } else {
    stored = allocItemNumber(nullptr, false, text) != nullptr;
  }
  // Status UILSPA counts as success beside a blank status, so the view's current values still move
  // on.
  const bool ok = stored && (textStatusBlank() || engineStatus().statusCode == status::UILSPA);
  if (ok && view) {
    view->currentPoint = position;
    view->currentAngle = angle;
    view->currentDistance = size;
  }
  return ok;
}

void textCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  // Without ITEm the number has to come from the current item number, which is checked before
  // anything is built.
  if (!textOption(kOptionItem) && !checkCurrentItemNumber()) return;
  ItemPtrOf<TextItem> text(newItemOf<TextItem>());
  readTextCommandString(text.get());
  if (textStatusBlank()) readTextAttributes(workspace, text.get());
  int colour = 0;
  if (textStatusBlank() && textOption(kOptionCmyk)) {
    colour = defineColourParam(workspace);
    // Colour 0 makes storeTextItem store a plain item without a colour section.
    if (colour == kNoColourNumber) colour = 0;
  }
  // Until the release below, the smart pointer owns the item, so leaving here frees it.
  if (!textStatusBlank()) return;
  storeTextItem(text.release(), colour);
}

std::vector<std::string> wrapWords(const std::vector<std::string>& lines, float width, float size,
                                   float widthScale, const std::function<float(const std::string&)>& measure) {
  std::vector<std::string> out;
  std::string buffer;
  // The share of 0.53 size is kept out of the scaling. With size 10, a measured width of 105.3 and
  // a scale of 0.8 the result is 100 * 0.8 + 5.3 = 85.3.
  auto effective = [&](const std::string& text) {
    return (measure(text) - 0.53f * size) * widthScale + 0.53f * size;
  };
  // The buffer is carried from one input line to the next, so the old line breaks vanish and words
  // flow across them.
  for (const std::string& line : lines) {
    size_t at = 0;
    while (at < line.size()) {
      while (at < line.size() && static_cast<unsigned char>(line[at]) <= ' ') ++at;
      size_t end = at;
      while (end < line.size() && static_cast<unsigned char>(line[end]) > ' ') ++end;
      // Only blanks or control characters were left on this line.
      if (end == at) break;
      const std::string word = line.substr(at, end - at);
      at = end;
      const std::string joined = buffer.empty() ? word : buffer + " " + word;
      // An empty buffer takes its word without measuring, so an overlong word is kept and no empty
      // line is put before it.
      if (!buffer.empty() && effective(joined) > width + kPointTolerance) {
        out.push_back(buffer);
        buffer = word;
      } else {
        buffer = joined;
      }
    }
  }
  // The last line is still in the buffer. Input without words therefore gives one empty line, not
  // an empty result.
  out.push_back(buffer);
  return out;
}

void addTextCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("TEXt")), &textCommand);
  table.set(handlerSlot(commandCodeOf("PARAGraph")), &paragraphCommand);
}

}  // namespace engine
