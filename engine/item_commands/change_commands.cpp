/*
 * Changes the properties of selected items and replaces whole texts. For changeCommand,
 * parseChangeRequest first turns the options into a ChangeRequest, so contradictions are refused
 * before an item is touched. changeSelectedItems then calls back for the items, and the callback
 * hands them on by kind, saving them for undo before the change. The shared status in the globals
 * steers the run: while it is set, the callback skips items. Failures that concern one drawn item
 * are therefore moved to a saved status, and the run goes on. Redrawing and the closing messages
 * follow at the end.
 */
#include "engine/item_commands/change_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/base/bridge_layout.h"
#include "engine/base/chained_string.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/geometry_commands/annotation_commands.h"
#include "engine/geometry_commands/construction_commands.h"
#include "engine/item_commands/file_windows.h"
#include "engine/item_commands/leader_label_command.h"
#include "engine/item_commands/selected_items.h"
#include "engine/report_commands/target_section.h"
#include "engine/session/engine_globals.h"
#include "engine/session/message_output.h"
#include "engine/session/text_output.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// These numbers go straight to optionPresent and parameterSlot, so they must agree with the
// numbering of the option table.
constexpr int kChangeBlend = 10;
constexpr int kChangeBnumdef = 11;
constexpr int kChangeBridge = 15;
constexpr int kChangeBriinset = 16;
constexpr int kChangeBripos = 18;
constexpr int kChangeBwiddef = 20;
constexpr int kChangeCorner = 52;
constexpr int kChangeKeep = 143;
constexpr int kChangeLeft = 148;
constexpr int kChangeNickLeft = 171;
constexpr int kChangeNickRight = 172;
constexpr int kChangeNickWidth = 173;
constexpr int kChangePointage = 201;
constexpr int kChangeRight = 219;
constexpr int kChangeSubtype = 247;
constexpr int kChangeTackType = 251;
constexpr int kChangeText = 259;
constexpr int kChangeTwoSided = 276;
constexpr int kChangeType = 278;
constexpr int kChangeWidth = 290;
constexpr int kChangeAt = 6;
constexpr int kChangeBy = 22;
constexpr int kChangeFrom = 119;
constexpr int kChangeLength = 150;
constexpr int kChangeThrough = 261;
constexpr int kChangeTo = 265;

// Options that only the change routines of texts, dimensions, arrows,
// construction items, masks and file windows read (and section attributes).
constexpr int kOtherKindOptions[] = {
    37 /*CLAss*/,   40 /*CMYK*/,       114 /*FONt*/,     120 /*FSTYLE*/,  205 /*POSition*/, 28 /*CENter*/,
    130 /*HEADTYPE*/, 129 /*HEADSIZE*/, 267 /*TOLERance*/, 101 /*EXTend*/, 117 /*FORmat*/,  210 /*RADius*/,
    73 /*DIAmeter*/,  229 /*SIZe*/,     232 /*SLAnt*/,    186 /*ORIent*/,  100 /*EXPAND*/,  293 /*WSCALE*/,
    68 /*DESC*/,      27 /*CALCEXPr*/,  108 /*FILENUM*/,  179 /*OFFset*/,  236 /*SNAme*/,   135 /*INClude*/,
    136 /*INClude*/,  244 /*STROKE*/,   250 /*SWIDth*/,   284 /*VANGLE*/,  259 /*TEXt*/,
};

// From 252 up, the number given with the bridge option names a place instead of a count: 252 the
// start, 253 the end, anything higher both ends.
constexpr int16_t kBridgeAtStart = 252;
constexpr int16_t kBridgeAtEnd = 253;

// The index i counts from 0 within the numbers of that option.
float number(const EngineGlobals& g, int option, int i) {
  return numberAt(g, parameterSlot(g, option).firstNumber + i);
}
int numberCount(const EngineGlobals& g, int option) { return parameterSlot(g, option).numberCount; }
// Rounds halves upwards, so 2.5 gives 3 and -1.5 gives -1.
int16_t whole(float value) { return static_cast<int16_t>(std::floor(value + 0.5f)); }

int16_t defaultPointage(EngineContext* workspace) {
  float value = 0.0f;
  platform::StatusWord lookup;  // an undefined name is no error here
  if (workspace != nullptr && getNumberVariable(&workspace->variables.store, lookup, "PDEF.DIM.POI", value) == 1)
    return whole(value);
  return 2;
}

void removeBridges(BridgeLayout& l) {
  l.bridgeCount = 0;
  l.bridgeWidth = 0.0f;
  // Mode 4, the corner form, exists without any bridges and so survives their removal.
  if (l.mode != 4) l.mode = 0;
}

// What CHAnge may alter on a Bezier, to tell whether it did.
struct BezierState {
  std::array<float, 8> points{};
  int16_t type = 0;
  uint8_t subtype = 0;
  int16_t pointage = 0;
  explicit BezierState(const BezierItem& b)
      : points{b.start.x, b.start.y, b.control1.x, b.control1.y, b.control2.x, b.control2.y, b.end.x, b.end.y},
        type(b.typeCode), subtype(b.subtype), pointage(b.pointage) {}
  // Compares the floats exactly, so even the smallest shift of a point counts as a change.
  bool operator==(const BezierState&) const = default;
};

// The file-window options over a FILEWIN item; whether any field changed.
bool changeFileWindowItem(FileWinItem& window) {
  FileWindowRecord record;
  record.item = window;
  record.item.next = nullptr;
  // The record needs a name of its own: the reader may replace it and it is freed below, while the
  // window's name must stay valid.
  record.item.name = copyString(window.name);
  record.lineType = window.typeCode;
  readFileWindowOptions(&record);
  const FileWinItem& r = record.item;
  bool changed = false;
  if (engineGlobals().statusCode.isBlank()) {
    auto update = [&changed](auto& field, const auto& value) {
      if (field != value) field = value, changed = true;
    };
    // The type travels in the record's lineType, outside the copied item, so it is compared from
    // there.
    update(window.typeCode, record.lineType);
    update(window.fileType, r.fileType);
    update(window.fileNumber, r.fileNumber);
    update(window.scale, r.scale);
    update(window.anchor, r.anchor);
    update(window.orientation, r.orientation);
    update(window.values, r.values);
    update(window.lengths, r.lengths);
    update(window.sideUp, r.sideUp);
    update(window.layers, r.layers);
    update(window.sizeValue, r.sizeValue);
    const std::array<float, 4> corners{window.start.x, window.start.y, window.end.x, window.end.y};
    if (corners != std::array<float, 4>{r.start.x, r.start.y, r.end.x, r.end.y}) {
      window.start = r.start;
      window.end = r.end;
      changed = true;
    }
    if (stringToStd(window.name) != stringToStd(r.name)) {
      // After the swap the record holds the old name, and the free below releases that one;
      // without a swap it releases the copy.
      std::swap(window.name, record.item.name);
      changed = true;
    }
  }
  freeString(&record.item.name);
  return changed;
}

// Level 0 means that the command was not issued from within a call; counts and warnings are
// written only there.
bool atCommandLevel(const EngineGlobals& g) { return g.interpreter.calls.executionLevel == 0; }

void writeCountLine(int count, const char* ending) {
  TextOutput& out = engineGlobals().output;
  writeText(out, "  ");
  writeStdString(out, std::to_string(count));
  writeText(out, ending);
  writeNewLine(out);
}

void reportUnchangedItem(const std::string& path, int16_t number) {
  EngineGlobals& g = engineGlobals();
  if (!atCommandLevel(g)) return;
  TextOutput& out = g.output;
  writeChar(out, '\a');
  writeText(out, "  Warning:");
  if (!path.empty()) {
    writeText(out, " section ");
    writeStdString(out, path);
  }
  writeText(out, " item ");
  char text[16];
  // Item numbers are kept in hundredths, so 1250 is shown as 12.50.
  std::snprintf(text, sizeof text, "%.2f", number / 100.0);
  writeText(out, text);
  writeText(out, " could not be changed");
  writeNewLine(out);
}

// Whether the command asks to move or change leader labels: POSition, TO
// or FROm, or one of the label and text settings without TEXts or
// DIMension.
bool asksLabelChange(const EngineGlobals& g) {
  for (const char* spelling : {"POSition", "TO", "FROm"})
    if (optionGivenBySpelling(g, spelling)) return true;
  // Tested after the position options, so POSition, TO and FROm ask for a label change even
  // together with TEXts or DIMension.
  if (optionGivenBySpelling(g, "TEXts") || optionGivenBySpelling(g, "DIMension")) return false;
  for (const char* spelling : {"LONG", "EXPAND", "WSCALE", "CMYK", "FONt", "TEXt", "ORIent", "HEADSIZE", "EXTGAP",
                               "EXTLEN", "HEADTYPE", "SIZe", "FCMYK", "SWIDth", "BORDER"})
    if (optionGivenBySpelling(g, spelling)) return true;
  return false;
}

}  // namespace

// Starts from an empty request and returns false when the options are incomplete or contradict
// each other. The order of the blocks matters: later ones overwrite layoutKind and count, so
// listed positions win over a plain bridge count.
bool parseChangeRequest(ChangeRequest& r) {
  EngineGlobals& g = engineGlobals();
  r = ChangeRequest{};
  if (optionPresent(g, kChangeBridge)) {
    r.bridges = true;
    // Without a number one bridge is meant. The value -1 asks for the automatic count, 252 and up
    // for a place, and other negative values become 0, which removes the bridges.
    const int16_t n = numberCount(g, kChangeBridge) > 0 ? whole(number(g, kChangeBridge, 0)) : int16_t{1};
    if (n == -1) {
      r.tableMode = -1;
    } else if (n >= kBridgeAtStart) {
      r.layoutKind = n;
      r.count = 1;
    } else {
      r.layoutKind = 1;
      r.count = std::max<int16_t>(n, 0);
    }
  }
  if (optionPresent(g, kChangeBriinset)) {
    const int n = numberCount(g, kChangeBriinset);
    // Accepts an inset alone or six numbers and more; anything from two to five is an incomplete
    // table.
    if (n >= 2 && n <= 5) return g.statusCode.set(status::UIDMIS), false;
    r.bridges = true;
    r.layoutKind = 2;
    r.count = 2;
    r.inset = number(g, kChangeBriinset, 0);
    if (n >= 6) r.tableMode = 2;
  }
  if (optionPresent(g, kChangeBripos)) {
    r.bridges = true;
    r.layoutKind = 3;
    // Positions beyond the 300th are ignored without a status.
    r.positionCount = static_cast<int16_t>(std::min(numberCount(g, kChangeBripos), 300));
    r.count = r.positionCount;
    for (int i = 0; i < r.positionCount; ++i) r.positions[static_cast<size_t>(i)] = number(g, kChangeBripos, i);
  }
  if (optionPresent(g, kChangeBnumdef)) {
    const int n = numberCount(g, kChangeBnumdef);
    if (n != 0 && n != 10) return g.statusCode.set(status::UIDMIS), false;
    r.bridges = true;
    // For changeLineItem any value other than 0 means automatic bridging; it singles out -1 alone.
    r.tableMode = n == 0 ? 1 : 2;
  }
  if (optionPresent(g, kChangeBwiddef)) {
    r.bridgeWidth = true;
    // The default depends on the length of each line, so it is worked out in changeLineItem and
    // only flagged here.
    r.defaultWidth = numberCount(g, kChangeBwiddef) == 0;
    if (!r.defaultWidth) r.width = number(g, kChangeBwiddef, 0);
  }
  if (optionPresent(g, kChangeWidth)) {
    r.bridgeWidth = true;
    r.width = number(g, kChangeWidth, 0);
    // Makes a negligible width exactly 0, because changeLineItem tests for equality with 0 to
    // remove the bridges.
    if (std::abs(r.width) < kPointTolerance) r.width = 0.0f;
  }
  if (optionPresent(g, kChangeTackType)) {
    r.tackType = true;
    r.tack = whole(number(g, kChangeTackType, 0));
  }
  // If several sides are given, the last test wins: two-sided over right, right over left.
  if (optionPresent(g, kChangeLeft)) r.bridgeSide = true, r.side = 1;
  if (optionPresent(g, kChangeRight)) r.bridgeSide = true, r.side = 2;
  if (optionPresent(g, kChangeTwoSided)) r.bridgeSide = true, r.side = 0;
  if (optionPresent(g, kChangeNickLeft)) r.nickSide = true, r.nick = 0;
  if (optionPresent(g, kChangeNickRight)) r.nickSide = true, r.nick = 1;
  if (optionPresent(g, kChangeNickWidth)) {
    r.nickWidth = true;
    r.nickWidthValue = number(g, kChangeNickWidth, 0);
  }
  if (optionPresent(g, kChangeCorner)) r.corners = true, r.layoutKind = 4;
  // Kind 0 together with a count of 0 makes changeLineItem remove the bridges, whereas kind 4 is
  // kept with none.
  if (optionPresent(g, kChangeBlend)) r.corners = true, r.layoutKind = 0;
  if (optionPresent(g, kChangeType)) {
    r.lineType = true;
    r.newLineType = whole(number(g, kChangeType, 0));
  }
  if (optionPresent(g, kChangeSubtype)) {
    r.subtype = true;
    r.newSubtype = whole(number(g, kChangeSubtype, 0));
  }
  if (optionPresent(g, kChangePointage)) {
    r.pointage = true;
    if (!getPointageParam(g, r.newPointage)) return false;
  }
  r.keep = optionPresent(g, kChangeKeep);
  for (int option : kOtherKindOptions)
    if (optionPresent(g, option)) r.otherKinds = true;
  // Corner and blend set the same layoutKind as the bridge options, so the two groups cannot be
  // combined.
  if (r.corners && (r.bridges || r.bridgeWidth)) return g.statusCode.set(status::UIKCON), false;
  return true;
}

// Applies the request in a fixed order: type, bridge count, width, places, side and tack, nicks.
// The layout is edited as a local copy and written once at the end if something touched it. The
// flag changed is set but not cleared here, so the caller must start it at false.
void changeLineItem(EngineContext* workspace, LineItem& line, bool& changed, const ChangeRequest& r) {
  const float length = line.geometry.length;
  if (r.lineType) {
    if (r.newLineType != line.typeCode) {
      const bool bend = line.typeCode >= 267 && line.typeCode <= 270;
      line.typeCode = r.newLineType;
      // A line leaving the types 267 to 270 gets the default pointage, because its old value
      // belonged to the former type. A pointage given in the command takes precedence and is set
      // at the end.
      if (bend && (r.newLineType < 267 || r.newLineType > 270) && !r.pointage)
        line.pointage = defaultPointage(workspace);
      changed = true;
    } else if (r.newLineType >= 41 && r.newLineType <= 79) {
      // Types 41 to 79 count as changed even if the line has that type already, so the line is
      // reported to the caller as updated.
      changed = true;
    }
  }
  BridgeLayout layout;
  lineBridgeLayout(&line, layout);
  bool touched = false;
  if (r.bridges || r.corners) {
    touched = true;
    if (r.tableMode != 0) {
      (void)autoBridgeLine(workspace, line);
      // autoBridgeLine writes into the line itself, so the copy read before it is out of date.
      lineBridgeLayout(&line, layout);
      if (layout.bridgeCount == 0) {
        const float w = bridgeWidthForLength(workspace, length);
        // With -1 a line for which the automatic step found no bridge still gets one, provided its
        // length yields a width.
        if (r.tableMode == -1 && w > 0.0f) {
          layout.mode = 1;
          layout.bridgeCount = 1;
          layout.bridgeWidth = w;
        } else {
          removeBridges(layout);
        }
      }
    } else {
      if (r.bridges && !r.bridgeWidth && layout.bridgeCount == 0 && r.count > 0) {
        float w = bridgeWidthForLength(workspace, length);
        // Keeps a default width in proportion on short lines: with length 8 and width 6, 6 exceeds
        // 4.8 and becomes 4. A width near zero is replaced by half the length in the same way.
        if (length > 1.0f && (w > 0.6f * length || w < kPointTolerance)) w = length / 2.0f;
        layout.bridgeWidth = w;
      }
      // For a place at the ends mode 3 is set already, but the positions must wait until the width
      // is settled further down.
      layout.mode = r.layoutKind >= kBridgeAtStart ? int16_t{3} : r.layoutKind;
      layout.bridgeCount = r.count;
      if (r.layoutKind == 3)
        std::copy_n(r.positions.begin(), r.positionCount, layout.bridgePositions.begin());
      if (r.layoutKind == 2) layout.bridgePositions[0] = r.inset;
      if (r.count == 0 && r.layoutKind != 4) removeBridges(layout);
    }
  }
  if (r.bridgeWidth) {
    const float w = r.defaultWidth ? bridgeWidthForLength(workspace, length) : r.width;
    if (std::abs(w - layout.bridgeWidth) > kPointTolerance && layout.bridgeCount > 0) {
      layout.bridgeWidth = w;
      // Widths per element would hide the new common width, so they are overwritten as well.
      if (layout.mode == 3 && layout.perWidth != 0)
        std::fill_n(layout.bridgeWidths.begin(), layout.bridgeCount, w);
      touched = true;
    }
    // A width without any bridge option has to settle the count too: 0 removes the bridges, and a
    // line that has none gets them.
    if (!r.bridges) {
      if (w == 0.0f) {
        removeBridges(layout);
        touched = true;
      } else if (layout.bridgeCount == 0) {
        layout.mode = 1;
        // At least one bridge is placed, even where the length alone would call for none.
        layout.bridgeCount = static_cast<int16_t>(std::max(1, bridgeCountForLength(workspace, length, false)));
        layout.bridgeWidth = w;
        touched = true;
      }
    }
  }
  // Comes after the width steps because the bridges are set half a width in from the ends. With
  // length 100 and width 6 the centres are 3 at the start and 97 at the end.
  if (r.bridges && r.layoutKind >= kBridgeAtStart) {
    if (layout.bridgeWidth <= 0.0f) layout.bridgeWidth = bridgeWidthForLength(workspace, length);
    const float half = layout.bridgeWidth / 2.0f;
    layout.mode = 3;
    if (r.layoutKind == kBridgeAtStart) {
      layout.bridgeCount = 1;
      layout.bridgePositions[0] = half;
    } else if (r.layoutKind == kBridgeAtEnd) {
      layout.bridgeCount = 1;
      layout.bridgePositions[0] = length - half;
    } else {
      layout.bridgeCount = 2;
      layout.bridgePositions[0] = half;
      layout.bridgePositions[1] = length - half;
    }
  }
  if (r.tackType) {
    // Replaces the units and keeps the side in the tens: code 12 with tack 5 gives 15. A tack of
    // 30 or more is a complete code and replaces everything.
    layout.sideCode = r.tack < 30 ? static_cast<int16_t>(layout.sideCode / 10 * 10 + r.tack) : r.tack;
    touched = true;
  }
  if (r.bridgeSide) {
    // The reverse of the tack step: code 15 with side 2 gives 25. Running second, it keeps a tack
    // type below 10 set in the same command.
    layout.sideCode = static_cast<int16_t>(r.side * 10 + layout.sideCode % 10);
    touched = true;
  }
  if (r.nickSide) {
    layout.nickSide = r.nick;
    touched = true;
  }
  // A nick width has no effect on a line that has neither nicks nor a side code of 30 or more.
  if (r.nickWidth && (layout.nickCount > 0 || layout.sideCode >= 30)) {
    if (r.nickWidthValue < kPointTolerance) {
      // A width of practically zero removes the nicks, as a zero width does for bridges.
      layout.nickCount = 0;
    } else {
      layout.nickWidth = r.nickWidthValue;
      std::fill_n(layout.nickWidths.begin(), layout.nickCount, r.nickWidthValue);
    }
    touched = true;
  }
  if (touched) {
    (void)setLineBridges(&layout, &line);
    line.bridgeMode = static_cast<uint8_t>(layout.mode);
    // Works on the line, not on the copy, so the layout must have been stored first. KEEP leaves
    // the bridges as they were just stored.
    if (!r.keep) distributeBridges(1, length, line);
    changed = true;
  }
  if (r.subtype && line.subtype != r.newSubtype) {
    line.subtype = static_cast<uint8_t>(r.newSubtype);
    changed = true;
  }
  if (r.pointage && line.pointage != r.newPointage) {
    line.pointage = r.newPointage;
    changed = true;
  }
}

// Arrows, construction items and masks: their drawing commands' readers
// take the command's options into the item. A reader that fails leaves the
// item as it was; its status is kept for the command and the item reported.
// Reads the options into the item; on a failure the item gets its old
// values back.
template <typename Kind, typename Reader>
bool readIntoItem(Kind& item, Reader read) {
  const Kind before = item;
  read(&item);
  // The test is meaningful only if the status was blank before the read; the callback in
  // changeCommand makes sure of that.
  if (engineGlobals().statusCode.isBlank()) return true;
  item = before;
  return false;
}

bool changeDrawnItem(Item& item, ItemTreeNode* section, const SectionCursor& target, platform::StatusWord& saved) {
  EngineGlobals& g = engineGlobals();
  bool read = true;
  if (auto* arrow = asArrow(&item)) {
    read = readIntoItem(*arrow, [](ArrowItem* a) { readArrowParams(a); });
  } else if (auto* con = asCon(&item)) {
    read = readIntoItem(*con, [](ConItem* c) { readConstructionChanges(c); });
  } else if (auto* mask = asMask(&item)) {
    read = readIntoItem(*mask, [](MaskItem* m) {
      bool positioned = false;
      readMaskParams(m, false, &positioned);
    });
  }
  // A successful read counts as a change, even if the values turn out the same as before.
  if (read) return true;
  // Moving the status away and clearing it lets the following items be processed, since the
  // callback skips items while a status is set.
  saved = g.statusCode;
  g.statusCode.clear();
  SectionCursor cursor;
  setSectionCursor(target.workspace, section, &cursor);
  std::string path;
  // The section is named only when the item lies below the target section; an empty path leaves it
  // out of the warning.
  if (section != target.section) cursorPathText(cursor, &path);
  reportUnchangedItem(path, item.number);
  return false;
}

void changeCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr) return g.statusCode.set(status::UWSCUR);
  ChangeRequest r;
  // Any exit from here on must reset the filter state, which buildItemFilterWithLevel has set up.
  if (!buildItemFilterWithLevel(g, workspace, 1) || !parseChangeRequest(r)) return resetCommandFilterState();
  // Tells getTargetSection whether the command means to write. Bridge, width, side and subtype
  // options do not set it by themselves.
  bool writing = r.lineType || r.pointage || r.otherKinds;
  for (int option : {119 /*FROm*/, 265 /*TO*/, 47 /*CONTROL1*/, 48 /*CONTROL2*/})
    writing = writing || optionPresent(g, option);
  SectionCursor target;
  if (!getTargetSection(g, writing, target)) return resetCommandFilterState();
  ItemListEntry* references = nullptr;
  if (optionPresent(g, kLeadingArgument)) {
    references = getItemListParam(g, kLeadingArgument, 0, target);
    // A leading argument was given, so a null list means that it could not be read. The target is
    // already held at this point and must be released.
    if (references == nullptr) {
      releaseTargetSection(target);
      return resetCommandFilterState();
    }
  }
  platform::StatusWord saved;
  // Leader labels are changed as wholes; what lies inside them is theirs.
  std::vector<ItemTreeNode*> labels;
  if (asksLabelChange(g)) {
    // The labels are collected before one is changed, and the item pass below uses the same list
    // to skip what lies inside them.
    labels = selectedSectionsOfClass(target, kLeaderLabelClass, references);
    for (ItemTreeNode* label : labels) {
      if (!g.statusCode.isBlank()) break;
      ++r.examined;
      if (changeLeaderLabel(workspace, label)) ++r.changed;
    }
  }
  // What the readers of arrows, construction items and masks take besides
  // the other kinds' options: a type, their ends, a width, a length, an angle.
  const auto valuesGiven = [&](int option) {
    return optionPresent(g, option) && parameterSlot(g, option).numberCount > 0;
  };
  // Arrows, construction items and masks are read only if an option concerns them; otherwise a
  // pure bridge change would count them as updated.
  const bool drawnItemOptions = r.otherKinds || r.lineType || valuesGiven(kChangeWidth) || valuesGiven(kChangeLength) ||
                                valuesGiven(kChangeAt) || valuesGiven(kChangeFrom) || valuesGiven(kChangeBy) ||
                                valuesGiven(kChangeThrough) || valuesGiven(kChangeTo);
  const auto changedItems = changeSelectedItems(target, [&](ItemTreeNode* section, Item& item) {
    // After a failure the remaining items are passed over but not undone: those changed so far
    // stay changed.
    if (!g.statusCode.isBlank()) return false;
    if (!labels.empty() && sectionWithin(section, labels)) return false;
    ++r.examined;
    bool changed = false;
    switch (item.kind) {
      case ItemKind::Line:
        // The undo copy must be taken before the change, as in the other cases.
        keepItemForUndo(target.workspace ? target.workspace : workspace, section, item);
        changeLineItem(workspace, static_cast<LineItem&>(item), changed, r);
        break;
      case ItemKind::Bezier: {
        auto& bezier = static_cast<BezierItem&>(item);
        keepItemForUndo(workspace, section, item);
        // The Bezier reader returns no result, so the state before and after is compared to find
        // out whether something changed.
        const BezierState before(bezier);
        readBezierChanges(workspace, &bezier);
        changed = !(BezierState(bezier) == before);
        break;
      }
      case ItemKind::FileWin: {
        keepItemForUndo(workspace, section, item);
        changed = changeFileWindowItem(static_cast<FileWinItem&>(item));
        break;
      }
      case ItemKind::Image:
        if (r.lineType && item.typeCode != r.newLineType) {
          keepItemForUndo(workspace, section, item);
          item.typeCode = r.newLineType;
          changed = true;
        }
        break;
      case ItemKind::Arrow:
      case ItemKind::Con:
      case ItemKind::Mask:
        if (drawnItemOptions) {
          keepItemForUndo(workspace, section, item);
          changed = changeDrawnItem(item, section, target, saved);
        }
        break;
      default:
        if (r.otherKinds) {
          // Their change routines are not part of this edition yet.
          saved.set(status::UICSYS);
          SectionCursor cursor;
          setSectionCursor(workspace, section, &cursor);
          std::string path;
          if (section != target.section) cursorPathText(cursor, &path);
          reportUnchangedItem(path, item.number);
        }
        break;
    }
    if (changed) ++r.changed;
    return changed;
  }, references);
  releaseItemList(&references);
  redrawChangedItems(changedItems);
  releaseTargetSection(target);
  if (g.statusCode.isBlank() && r.locked > 0) g.statusCode.set(status::UISWRT);
  if (g.statusCode.isBlank() && r.changed == 0 && saved == status::UICSYS) {
    // Only changes this edition does not make were asked for: the command
    // is refused rather than reported as done.
    g.statusCode = saved;
  } else if (g.statusCode.isBlank()) {
    // At command level the outcome goes out as messages, and a saved failure of single items stays
    // out of the status because those items have been reported.
    if (atCommandLevel(g)) {
      if (r.examined > 0) {
        writeCountLine(r.examined, " items examined.");
        if (r.changed > 0) writeCountLine(r.changed, " items updated.");
        else writeMessage(g, g.output, platform::StatusWord(status::WILUPD));
      } else {
        writeMessage(g, g.output, platform::StatusWord(status::WILNON));
      }
    } else if (r.changed == 0) {
      // Inside a call there are no messages, so the saved failure is passed on as the status if
      // nothing was changed.
      g.statusCode = saved;
    }
  }
  resetCommandFilterState();
}

void changeTextCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (workspace == nullptr || view == nullptr) return g.statusCode.set(status::UWSCUR);
  std::string oldText;
  std::string newText;
  getTextParamAsString(g, kLeadingArgument, oldText);
  getTextParamAsString(g, kChangeText, newText);
  if (oldText.size() > 4095 || newText.size() > 4095) return g.statusCode.set(status::UITBUF);
  // Both texts have been copied into strings by now, so the command state can be reset before the
  // items are visited.
  resetCommandFilterState();
  // The section shown in the view has priority; the workspace's current section serves when the
  // view has none.
  const SectionCursor& shown = view->sectionCursor.section ? view->sectionCursor : workspace->currentSection;
  const auto changedItems = changeSelectedItems(shown, [&](ItemTreeNode* section, Item& item) {
    if (item.kind != ItemKind::Text) return false;
    auto& text = static_cast<TextItem&>(item);
    // Compares the whole text exactly, including case, so a text that merely contains the old
    // wording is left alone.
    if (stringToStd(text.text) != oldText) return false;
    keepItemForUndo(workspace, section, item);
    replaceStringStd(&text.text, newText);
    return true;
  });
  redrawChangedItems(changedItems);
}

void addChangeCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("CHAnge")), &changeCommand);
  table.set(handlerSlot(commandCodeOf("CHANGETEXt")), &changeTextCommand);
}

}  // namespace engine
