/*
 * Builds a leader label from the current command's options, or changes one already in the tree.
 * The option readers share one contract: an absent option succeeds and leaves the preset value, an
 * unreadable one returns false. A new label starts from the workspace's text defaults, a rebuilt
 * one from what readLeaderLabel finds, with the options laid over it. Both then choose an anchor
 * and hand the text to buildLeaderLabel, which owns it from there. A new tip alone skips the
 * builder: the arrows are copied, aimed again and put back.
 */
#include "engine/item_commands/leader_label_command.h"

#include <algorithm>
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

// Same contract as wholeOption, for a length: without the option the call succeeds and out keeps
// the caller's preset, so false means that a given value failed to read.
bool lengthOption(EngineGlobals& g, const char* spelling, float unit, float& out) {
  if (!optionGivenBySpelling(g, spelling)) return true;
  return getLengthParam(g, optionOf(spelling), unit, out);
}

// The text attributes the command gives, over those the text has: font,
// size, orientation and slant.
bool readGivenTextAttributes(EngineGlobals& g, EngineContext* workspace, float unit, TextItem& text) {
  if (optionGivenBySpelling(g, "FONt")) {
    int font = text.typeCode;
    (void)readTextFontParams(workspace, font);
    // The return value of readTextFontParams is dropped, so the status alone tells failure;
    // typeCode is written after this test and keeps its old font when the read fails.
    if (!g.statusCode.isBlank()) return false;
    text.typeCode = static_cast<int16_t>(font);
  }
  if (!lengthOption(g, "SIZe", unit, text.placement.size)) return false;
  if (optionGivenBySpelling(g, "ORIent") && !getAngleParam(g, optionOf("ORIent"), 1.0f, text.placement.angle))
    return false;
  if (optionGivenBySpelling(g, "SLAnt") && !getAngleParam(g, optionOf("SLAnt"), 1.0f, text.placement.slant))
    return false;
  // Comes after the last attribute is stored because it works on the finished text, and it runs
  // even when no option was given.
  measureTextAttributes(workspace, text);
  return g.statusCode.isBlank();
}

// The text attributes of the command on a new text: each the workspace's
// default when not given.
bool readLabelTextAttributes(EngineGlobals& g, EngineContext* workspace, float unit, TextItem& text) {
  // The defaults must go in first, since readGivenTextAttributes overwrites only what the command
  // names. With SIZe alone given, font, angle and slant stay at these values.
  const TextDefaults& defaults = workspace->textDefaults;
  text.typeCode = defaults.textType;
  text.placement.size = defaults.size;
  text.placement.angle = defaults.rotation;
  text.placement.slant = defaults.slant;
  return readGivenTextAttributes(g, workspace, unit, text);
}

// A colour number of the CMYK (fill: FCMYK) option into out: 0 for none.
bool colourOption(EngineGlobals& g, EngineContext* workspace, bool fillColour, int16_t& out) {
  const int colour = fillColour ? defineFillColourParam() : defineColourParam(workspace);
  if (!g.statusCode.isBlank()) return false;
  // Zero, negative numbers and anything from kNoColourNumber up end as 0; the range test comes
  // before the narrowing to int16_t.
  out = colour > 0 && colour < kNoColourNumber ? static_cast<int16_t>(colour) : int16_t(0);
  return true;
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
    // A status already set by createNumberedSection is kept; UIDMIS is filled in only where there
    // is none.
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
  if (optionGivenBySpelling(g, "CMYK") && !colourOption(g, workspace, false, settings.colour)) return;
  if (optionGivenBySpelling(g, "FCMYK")) {
    if (!colourOption(g, workspace, true, settings.fillColour)) return;
    settings.fill = true;
  }

  std::string content;
  textParamToString(g, kLeadingArgument, content);
  // Frees the text if an attribute below fails to read; until the builder gets it, the text has no
  // other owner.
  ItemListPtr owned;
  auto* text = newItemOf<TextItem>();
  owned.reset(text);
  text->number = 100;
  packStdString(content, &text->text);
  text->placement.position = position;
  if (!readLabelTextAttributes(g, workspace, unit, *text)) return;
  // Needs the final text angle, so it follows the reading of the defaults and ORIent.
  const int16_t anchor = chooseLabelAnchor(tip, position, text->placement.angle, settings.longFlag);
  // The builder owns the text from here: placed in "T", or freed with the rest.
  (void)owned.release();
  if (buildLeaderLabel(workspace, label, text, position, tip, anchor, settings))
    noteElementChanged(workspace, label->record->parentSection, label->firstNumber);
}

namespace {

// A whole-number option of CHAnge in 0..30000 into out; absent leaves out.
bool changeWholeOption(EngineGlobals& g, const char* spelling, int16_t& out) {
  if (!optionGivenBySpelling(g, spelling)) return true;
  // Read into a local so that a failed read leaves out alone; then -5 becomes 0, while 250 passes
  // unchanged.
  int16_t value = 0;
  if (!getSignedIntParam(g, optionOf(spelling), 1.0f, value)) return false;
  out = static_cast<int16_t>(std::clamp<int>(value, 0, 30000));
  return true;
}

// The settings of a label as its sections give them, the colours as colour
// numbers (0: none; a fill only where one was found).
LeaderLabelSettings settingsToBuild(const LeaderLabelReading& r) {
  LeaderLabelSettings settings = r.settings;
  // A colour of -1 becomes 0; a fillColour of -1 also switches the fill off, whatever the reading
  // said.
  if (settings.colour < 0) settings.colour = 0;
  if (settings.fillColour < 0) {
    settings.fillColour = 0;
    settings.fill = false;
  }
  return settings;
}

// The label's arrows pointed at the new tip, the rest of the label kept.
bool pointLabelArrows(EngineContext* workspace, ItemTreeNode* label, Point2D tip) {
  // Works on copies of the subsection's entries: they are chained in a list, the subsection is
  // emptied, and the list is put back under new numbers. Without an "A" subsection nothing is
  // touched.
  ItemTreeNode* arrows = labelSubsection(label, "A");
  if (!arrows) return false;
  Item* items = nullptr;
  forEachEntry(arrows, [&](const SectionEntry& e) {
    if (!e.item) return;
    Item* copy = copyItem(e.item);
    copy->next = nullptr;
    // Entries of other kinds go back as they were, in the same order.
    if (copy->kind == ItemKind::Arrow) static_cast<ArrowItem*>(copy)->end = tip;
    appendItem(&items, copy);
  });
  clearItemNode(arrows);
  int16_t number = 0;
  while (items) {
    Item* item = items;
    items = item->next;
    item->next = nullptr;
    // Numbers run 100, 200, 300; the cap at 30000 keeps the sum within int16_t.
    number = static_cast<int16_t>(std::min(number + 100, 30000));
    item->number = number;
    insertItemInSection(workspace, item, arrows, nullptr);
    if (!engineGlobals().statusCode.isBlank()) {
      // The list now starts after the item just handed over, so this frees only the entries not
      // yet inserted.
      freeItemList(&items);
      return false;
    }
  }
  return true;
}

}  // namespace

bool rebuildLeaderLabel(EngineContext* workspace, ItemTreeNode* label) {
  EngineGlobals& g = engineGlobals();
  const LeaderLabelReading r = readLeaderLabel(workspace, label);
  if (!r.text || !r.hasTip) return false;
  LeaderLabelSettings settings = settingsToBuild(r);
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  if (!changeWholeOption(g, "BORDER", settings.border) || !changeWholeOption(g, "LONG", settings.longFlag) ||
      !changeWholeOption(g, "HEADSIZE", settings.headSizeCode) ||
      !changeWholeOption(g, "HEADTYPE", settings.headType) ||
      !lengthOption(g, "SWIDth", unit, settings.shaftWidth) ||
      !lengthOption(g, "EXTLEN", unit, settings.extensionLength))
    return false;
  if (optionGivenBySpelling(g, "CMYK") && !colourOption(g, workspace, false, settings.colour)) return false;
  if (optionGivenBySpelling(g, "FCMYK")) {
    int16_t fill = 0;
    if (!colourOption(g, workspace, true, fill)) return false;
    // The fill colour named "-" takes the fill away.
    settings.fill = fill != 0;
    settings.fillColour = fill;
  }
  // A copy, because clearItemNode below empties the label that r.text was read from.
  ItemListPtr owned(copyItem(r.text));
  auto* text = static_cast<TextItem*>(owned.get());
  if (!text) return false;
  text->next = nullptr;
  text->number = 100;
  // SIZe, ORIent and SLAnt count here only together with FONt; without it the copied text keeps
  // its attributes.
  if (optionGivenBySpelling(g, "FONt") && !readGivenTextAttributes(g, workspace, unit, *text)) return false;
  const Point2D tip = r.tip;
  const Point2D position = text->placement.position;
  const int16_t anchor = chooseLabelAnchor(tip, position, text->placement.angle, settings.longFlag);
  // From here the old label is gone. Options, text copy and anchor are settled above, so a value
  // that does not read returns while the label still stands.
  clearItemNode(label);
  (void)owned.release();  // the builder places or frees it
  return buildLeaderLabel(workspace, label, text, position, tip, anchor, settings);
}

bool changeLeaderLabel(EngineContext* workspace, ItemTreeNode* label) {
  EngineGlobals& g = engineGlobals();
  if (!workspace || !label || !label->record) return false;
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Point2D point;
  int mode = 0;
  // TO wins when both are given, and POSition is then not read. Mode 0 means neither was given, -1
  // that the point failed to read.
  if (optionGivenBySpelling(g, "TO")) {
    mode = 2;
    if (!getPointParam(g, optionOf("TO"), unit, point)) mode = -1;
  } else if (optionGivenBySpelling(g, "POSition")) {
    mode = 1;
    if (!getPointParam(g, optionOf("POSition"), unit, point)) mode = -1;
  }
  if (mode < 0) {
    // A point that does not read changes nothing.
    g.statusCode.clear();
    return false;
  }
  ItemTreeNode* parent = label->record->parentSection;
  const int16_t number = label->firstNumber;
  // The old state must be recorded before a branch below alters the label; both ends of the range
  // are the same number because only this entry changes.
  recordUndoSectionOld(workspace, parent, number, number);
  bool changed = false;
  if (mode == 2) changed = pointLabelArrows(workspace, label, point);
  else if (mode == 1) changed = moveLeaderLabelText(workspace, label, point);
  else changed = rebuildLeaderLabel(workspace, label);
  // Runs even when changed is false: pointLabelArrows can stop halfway, with the old arrows
  // already cleared.
  noteElementChanged(workspace, parent, number);
  return changed;
}

}  // namespace engine
