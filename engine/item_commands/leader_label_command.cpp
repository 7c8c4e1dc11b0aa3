#include "engine/item_commands/leader_label_command.h"

#include <string>

#include "engine/base/chained_string.h"
#include "engine/base/item.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/leader_label.h"
#include "engine/dimensions/text_fit.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/parser/keywords.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "engine/undo/change_notices.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

int optionOf(const char* spelling) { return optionKeywordNumber(spelling); }

// A whole-number option in -30000..30000 into out; absent leaves out.
bool wholeOption(EngineGlobals& g, const char* spelling, int16_t& out) {
  if (!optionGivenBySpelling(g, spelling)) return true;
  return getSignedIntParam(g, optionOf(spelling), 1.0f, out);
}

bool lengthOption(EngineGlobals& g, const char* spelling, float unit, float& out) {
  if (!optionGivenBySpelling(g, spelling)) return true;
  return getLengthParam(g, optionOf(spelling), unit, out);
}

// The text attributes of the command on a new text: font, size, orientation
// and slant, each the workspace's default when not given.
bool readLabelTextAttributes(EngineGlobals& g, EngineContext* workspace, float unit, TextItem& text) {
  const TextDefaults& defaults = workspace->textDefaults;
  text.typeCode = defaults.textType;
  text.placement.size = defaults.size;
  text.placement.angle = defaults.rotation;
  text.placement.slant = defaults.slant;
  if (optionGivenBySpelling(g, "FONt")) {
    int font = text.typeCode;
    (void)readTextFontParams(workspace, font);
    if (!g.statusCode.isBlank()) return false;
    text.typeCode = static_cast<int16_t>(font);
  }
  if (!lengthOption(g, "SIZe", unit, text.placement.size)) return false;
  if (optionGivenBySpelling(g, "ORIent") && !getAngleParam(g, optionOf("ORIent"), 1.0f, text.placement.angle))
    return false;
  if (optionGivenBySpelling(g, "SLAnt") && !getAngleParam(g, optionOf("SLAnt"), 1.0f, text.placement.slant))
    return false;
  measureTextAttributes(workspace, text);
  return g.statusCode.isBlank();
}

}  // namespace

void leaderLabelCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  if (!optionGivenBySpelling(g, "ITEMREF")) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  ItemTreeNode* label = createNumberedSection("LTL");
  if (!label || !label->record) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UIDMIS);
    return;
  }
  label->record->sectionClass = kLeaderLabelClass;
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  if (!optionGivenBySpelling(g, "POSition") || !optionGivenBySpelling(g, "TO")) {
    g.statusCode.set(status::UIDMIS);
    return;
  }
  Point2D position, tip;
  if (!getPointParam(g, optionOf("POSition"), unit, position) || !getPointParam(g, optionOf("TO"), unit, tip))
    return;

  LeaderLabelSettings settings;
  if (!wholeOption(g, "BORDER", settings.border) || !wholeOption(g, "LONG", settings.longFlag) ||
      !lengthOption(g, "EXTLEN", unit, settings.extensionLength) ||
      !wholeOption(g, "HEADSIZE", settings.headSizeCode) || !lengthOption(g, "SWIDth", unit, settings.shaftWidth) ||
      !wholeOption(g, "HEADTYPE", settings.headType))
    return;
  // The frame colour first, then the fill colour.
  if (optionGivenBySpelling(g, "CMYK")) {
    const int colour = defineColourParam(workspace);
    if (!g.statusCode.isBlank()) return;
    settings.colour = colour > 0 && colour < kNoColourNumber ? static_cast<int16_t>(colour) : int16_t(0);
  }
  if (optionGivenBySpelling(g, "FCMYK")) {
    const int colour = defineFillColourParam();
    if (!g.statusCode.isBlank()) return;
    settings.fill = true;
    settings.fillColour = colour > 0 && colour < kNoColourNumber ? static_cast<int16_t>(colour) : int16_t(0);
  }

  std::string content;
  textParamToString(g, kLeadingArgument, content);
  ItemListPtr owned;
  auto* text = newItemOf<TextItem>();
  owned.reset(text);
  text->number = 100;
  packStdString(content, &text->text);
  text->placement.position = position;
  if (!readLabelTextAttributes(g, workspace, unit, *text)) return;
  const int16_t anchor = chooseLabelAnchor(tip, position, text->placement.angle, settings.longFlag);
  // The builder owns the text from here: placed in "T", or freed with the rest.
  (void)owned.release();
  if (buildLeaderLabel(workspace, label, text, position, tip, anchor, settings))
    noteElementChanged(workspace, label->record->parentSection, label->firstNumber);
}

}  // namespace engine
