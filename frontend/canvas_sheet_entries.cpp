/*
 * Serves the front end's requests on a canvas and its numbered parts: sheet settings, board sides,
 * selection, highlights, layouts and pasting. A typical entry tests its pointers, then works
 * inside callLockedEntry or callEntry, where partOfOrdinal turns the caller's ordinal into a part
 * number. Sheet values are kept as named variables in the workspace's store, under "STDR." for the
 * canvas and "STDR.P<n>." for part n, and the small helpers at the top read and write them.
 * Lookups share one status code, so code that treats a missing variable or section as a normal
 * answer blanks it afterwards.
 */
#include "frontend/canvas_sheet_entries.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/param_report.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/layers/board_record.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/part_stamps.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/layout_checks.h"
#include "engine/layouts/part_selection.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/workspace/design_insert.h"
#include "frontend/canvas_entries.h"
#include "frontend/command_runner.h"
#include "frontend/entry_forms.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

VariableWorkspace* storeOf(EngineContext* workspace) { return &workspace->variables.store; }

// Part 3 with member "MARL" gives "STDR.P3.MARL". The number is a part number, not an ordinal, so
// callers convert first.
std::string partVariable(int part, const char* member) {
  return "STDR.P" + std::to_string(part) + "." + member;
}

// Reads a number; a missing variable leaves no status and answers false.
bool readNumber(EngineContext* workspace, const std::string& name, float& value) {
  if (getNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, name, value) == 1) return true;
  // A missing variable is an ordinary answer here, so the code left by the lookup is blanked
  // before it can be taken for the caller's error.
  engineStatus().statusCode.clear();
  return false;
}

float numberOr(EngineContext* workspace, const std::string& name, float fallback) {
  float value = 0.0f;
  // The local value is handed on only when the read succeeded, so whatever a failed read leaves in
  // it never reaches the caller.
  return readNumber(workspace, name, value) ? value : fallback;
}

// A missing variable reads as empty text, so callers cannot tell it from one that holds empty
// text.
std::string textOr(EngineContext* workspace, const std::string& name) {
  std::string text;
  if (getStringVariableStd(storeOf(workspace), engine::engineStatus().statusCode, name, text) != 1) {
    engineStatus().statusCode.clear();
    text.clear();
  }
  return text;
}

// Defines the name's groups and the name; the status is left blank.
void defineWithGroups(EngineContext* workspace, const std::string& name) {
  // Each prefix is cut just after its dot, outermost group first. For "STDR.P3.MARL" this defines
  // "STDR.", then "STDR.P3.", and the full name follows after the loop. A name without a dot skips
  // the loop.
  for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    defineVariable(storeOf(workspace), engine::engineStatus().statusCode, name.substr(0, dot + 1));
  defineVariable(storeOf(workspace), engine::engineStatus().statusCode, name);
  engineStatus().statusCode.clear();
}

// Defining comes before setting, so the variable and its groups are there to take the value. The
// blanked status means a failed write is not reported to the caller.
void writeNumber(EngineContext* workspace, const std::string& name, float value) {
  defineWithGroups(workspace, name);
  setNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, name, value);
  engineStatus().statusCode.clear();
}

void writeText(EngineContext* workspace, const std::string& name, const std::string& text) {
  defineWithGroups(workspace, name);
  setStringVariable(storeOf(workspace), engine::engineStatus().statusCode, name, text);
  engineStatus().statusCode.clear();
}

// As writeNumber with the old value kept for undo first.
void writeNumberUndoably(EngineContext* workspace, const std::string& name, float value) {
  defineWithGroups(workspace, name);
  // The order matters: the name is defined first so that there is a variable to record, and the
  // save precedes the set because a later save would record the new value instead of the old one.
  saveUndoVariableByName(workspace, name);
  setNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, name, value);
  engineStatus().statusCode.clear();
}

// An ordinal of 0 or below gives 0, which callers take as the canvas itself or as no part,
// depending on the entry.
int partOfOrdinal(EngineContext* workspace, int32_t ordinal) {
  return ordinal > 0 ? partNumberOfLiveIndex(workspace, ordinal) : 0;
}

}  // namespace

// ---- sheets ----

int32_t engineGetSheetSettings(EngineContext* workspace, SheetSettings* sheet) {
  if (!workspace || !sheet) return 0;
  return callLockedEntry(workspace, [&] {
    // Reading the sheet also defines the "STDR." group, so this entry can change the variable
    // store even though it only reports settings.
    defineWithGroups(workspace, "STDR.");
    SheetSettings s;
    s.pressName = textOr(workspace, "STDR.DPRSN$");
    float width = 0.0f;
    // Whether the width exists is remembered apart from its value, because the return value must
    // still tell it after the defaults below have replaced the size.
    const bool defined = readNumber(workspace, "STDR.SSIZEX", width);
    s.width = width;
    s.height = numberOr(workspace, "STDR.SSIZEY", 0.0f);
    s.marginLeft = numberOr(workspace, "STDR.MARL", 0.0f);
    s.marginRight = numberOr(workspace, "STDR.MARR", 0.0f);
    s.marginTop = numberOr(workspace, "STDR.MART", 0.0f);
    s.marginBottom = numberOr(workspace, "STDR.MARB", 0.0f);
    s.gutter = numberOr(workspace, "STDR.SGUT", 0.0f);
    // Style and bleed are stored as floats like the other numbers; the cast drops any fraction.
    s.style = static_cast<int32_t>(numberOr(workspace, "STDR.SSTYLE", 0.0f));
    s.bleed = static_cast<int32_t>(numberOr(workspace, "STDR.TBLEED", 0.0f));
    // A missing width was read as 0, so it lands here too. The height, margins and gutter just
    // read are then replaced together, while press name, style and bleed keep their stored values.
    // A stored width of 0 with a height of 700 therefore yields 2500 x 2000, and the entry still
    // returns 1.
    if (s.width <= kPointTolerance) {
      s.width = 2500.0f;
      s.height = 2000.0f;
      s.marginLeft = s.marginRight = s.marginTop = s.marginBottom = s.gutter = 10.0f;
    }
    *sheet = s;
    return defined ? 1 : 0;
  });
}

// Writes the canvas's variables through the plain helpers, which save no old values;
// engineApplySheetSettings uses the undo-recording ones for a part.
void engineSetSheetSettings(EngineContext* workspace, const SheetSettings& s) {
  if (!workspace) return;
  callLockedEntry(workspace, [&] {
    defineWithGroups(workspace, "STDR.");
    writeText(workspace, "STDR.DPRSN$", s.pressName);
    writeNumber(workspace, "STDR.SSIZEX", s.width);
    writeNumber(workspace, "STDR.SSIZEY", s.height);
    writeNumber(workspace, "STDR.MARL", s.marginLeft);
    writeNumber(workspace, "STDR.MARR", s.marginRight);
    writeNumber(workspace, "STDR.MART", s.marginTop);
    writeNumber(workspace, "STDR.MARB", s.marginBottom);
    writeNumber(workspace, "STDR.SGUT", s.gutter);
    writeNumber(workspace, "STDR.SSTYLE", static_cast<float>(s.style));
    writeNumber(workspace, "STDR.TBLEED", static_cast<float>(s.bleed));
  });
}

// Unlike most entries here it takes a part number and puts it straight into the variable names.
// Missing numbers become 0 and replace the defaults of SheetSettings, so a part without settings
// reports a 0 x 0 sheet without margins.
void engineGetPartSheet(EngineContext* workspace, int32_t part, SheetSettings* sheet) {
  if (!workspace || !sheet) return;
  callLockedEntry(workspace, [&] {
    SheetSettings s;
    s.marginLeft = numberOr(workspace, partVariable(part, "MARL"), 0.0f);
    s.marginRight = numberOr(workspace, partVariable(part, "MARR"), 0.0f);
    s.marginTop = numberOr(workspace, partVariable(part, "MART"), 0.0f);
    s.marginBottom = numberOr(workspace, partVariable(part, "MARB"), 0.0f);
    s.gutter = numberOr(workspace, partVariable(part, "GUTTER"), 0.0f);
    s.style = static_cast<int32_t>(numberOr(workspace, partVariable(part, "SSTYLE"), 0.0f));
    s.bleed = static_cast<int32_t>(numberOr(workspace, partVariable(part, "TBLEED"), 0.0f));
    s.pressName = textOr(workspace, partVariable(part, "DPRSN$"));
    // A sheet drawn on the canvas measures by its "EDGE" section.
    ItemTreeNode* section = findPartSection(workspace, part);
    ItemTreeNode* edge = section ? lookupSection(workspace, section, "EDGE") : nullptr;
    // A part without a section or without "EDGE" is normal, so any code left by the two lookups is
    // dropped before the size is chosen.
    engineStatus().statusCode.clear();
    // The drawn edge wins over the stored size: a box from x 100 to 1100 gives width 1000 whatever
    // "SHEETW" holds. Width and height come from the same source, never one from each.
    if (edge && !boxIsVoid(edge->box)) {
      s.width = edge->box.xmax - edge->box.xmin;
      s.height = edge->box.ymax - edge->box.ymin;
    } else {
      s.width = numberOr(workspace, partVariable(part, "SHEETW"), 0.0f);
      s.height = numberOr(workspace, partVariable(part, "SHEETH"), 0.0f);
    }
    *sheet = s;
  });
}

void engineApplySheetSettings(EngineContext* workspace, EngineView* view, int32_t ordinal, int32_t perPart,
                              const SheetSettings& s) {
  if (!workspace) return;
  int part = partOfOrdinal(workspace, ordinal);
  // With perPart the settings go to the part's master, so the variables written below carry the
  // master's number rather than that of the part the ordinal named.
  if (perPart) part = getPartMaster(workspace, part);
  if (part <= 0) {
    // The canvas form enters the workspace through its own locked entry, so it is called before
    // callEntry opens one here. It also starts no undo group.
    engineSetSheetSettings(workspace, s);
    return;
  }
  callEntry(kContext, workspace, view, [&] {
    beginUndoCommand(workspace);
    // Every save up to endUndoGroup falls into this one group, so the whole sheet is undone in a
    // single step. A variable written outside the group would be left behind by that undo.
    beginUndoGroupMarked(workspace);
    const std::string press = partVariable(part, "DPRSN$");
    defineWithGroups(workspace, press);
    // The press name is text, so the steps of writeNumberUndoably are spelled out here in the same
    // order: define, save the old value, then set.
    saveUndoVariableByName(workspace, press);
    setStringVariable(storeOf(workspace), engine::engineStatus().statusCode, press, s.pressName);
    // Width and height are both kept for undo before either is written.
    const std::string width = partVariable(part, "SHEETW"), height = partVariable(part, "SHEETH");
    defineWithGroups(workspace, width);
    defineWithGroups(workspace, height);
    saveUndoVariableByName(workspace, width);
    saveUndoVariableByName(workspace, height);
    setNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, width, s.width);
    setNumberVariable(storeOf(workspace), engine::engineStatus().statusCode, height, s.height);
    writeNumberUndoably(workspace, partVariable(part, "MARL"), s.marginLeft);
    writeNumberUndoably(workspace, partVariable(part, "MARR"), s.marginRight);
    writeNumberUndoably(workspace, partVariable(part, "MART"), s.marginTop);
    writeNumberUndoably(workspace, partVariable(part, "MARB"), s.marginBottom);
    writeNumberUndoably(workspace, partVariable(part, "SSTYLE"), static_cast<float>(s.style));
    writeNumberUndoably(workspace, partVariable(part, "TBLEED"), static_cast<float>(s.bleed));
    writeNumberUndoably(workspace, partVariable(part, "GUTTER"), s.gutter);
    endUndoGroup(workspace, false);
    engineStatus().statusCode.clear();
  });
}

// ---- board sides ----

int32_t engineBoardSideCode(EngineContext* workspace, int32_t ordinal) {
  if (!workspace) return 0;
  return callLockedEntry(workspace, [&] { return boardSideCode(workspace, partOfOrdinal(workspace, ordinal)); });
}

void engineSetPartBoardSide(EngineContext* workspace, int32_t ordinal, int32_t side) {
  // Outside mode 1 the call does nothing and reports nothing.
  if (!workspace || workspace->mode != 1) return;
  // The die side variables hold +1 or -1.
  const float value = side > 0 ? 1.0f : -1.0f;
  callLockedEntry(workspace, [&] {
    const int part = partOfOrdinal(workspace, ordinal);
    if (part > 0) {
      // A single part changes alone: the canvas's own side and those of the other parts stay as
      // they are.
      writeNumberUndoably(workspace, dieSideVariable(part), value);
      return;
    }
    // Part number 0 names the canvas's own side variable, which is written before the parts of
    // type 1 follow with the same value.
    writeNumberUndoably(workspace, dieSideVariable(0), value);
    for (int n = 1; n <= workspace->partCount; ++n)
      if (getPartType(workspace, n) == 1) writeNumberUndoably(workspace, dieSideVariable(n), value);
  });
}

void engineFlipBladeSideAllParts(EngineContext* workspace) {
  if (!workspace) return;
  callLockedEntry(workspace, [&] {
    // Each side code s becomes 1 - s: code 1 (+1) turns to -1 and back.
    setDieSide(workspace, 0, boardSideCode(workspace, 0) == 0);
    // Every part is turned from its own code, not set to the canvas's new one, so parts that lay
    // on different sides before still differ afterwards. Deleted parts are left alone.
    for (int n = 1; n <= workspace->partCount; ++n)
      if (!isPartDeleted(workspace, n)) setDieSide(workspace, n, boardSideCode(workspace, n) == 0);
  });
}

void engineSetDesignSide(EngineContext* workspace, float side) {
  if (!workspace) return;
  callEntry(kContextErrorCode, workspace, nullptr, [&] {
    // The side is stored as given, without being reduced to +1 or -1. writeNumber ends by blanking
    // the status, so it has to run before anything that means to leave a code for the caller.
    writeNumber(workspace, "SIDE", side);
    if (workspace->root && lookupSection(workspace, workspace->root, "FOLDED") && workspace->scene3d)
      engineStatus().statusCode.set(status::UICSYS);  // the fold display is not rebuilt for the new side
  });
}

// ---- parts in the canvas view ----

void engineStampPartTime(EngineContext* workspace, int32_t both) {
  if (!workspace) return;
  callLockedEntry(workspace, [&] {
    const int current = currentPartIndex(workspace);
    touchPartTime(workspace, current);
    // The comparison with the current part keeps a part that is both current and selected from
    // being stamped twice.
    if (both && workspace->selectedPart > 0 && workspace->selectedPart != current)
      touchPartTime(workspace, workspace->selectedPart);
  });
}

void engineSelectPartInView(EngineContext* workspace, EngineView* view, int32_t ordinal, BoundingBox* redraw) {
  if (!workspace) return;
  callEntry(kContext, workspace, view, [&] {
    // The old part must be read before selectPart changes which one is current; afterwards its box
    // could no longer be found for the redraw.
    const int old = currentPartIndex(workspace);
    const int part = partOfOrdinal(workspace, ordinal);
    if (part <= 0 || part > workspace->partCount) return;
    (void)selectPart(workspace, view, ordinal);
    // The region is optional: without one the selection is still made and only the box work is
    // skipped.
    if (!redraw) return;
    // When the part was already current, its box is joined twice, which leaves the region the
    // same. An old part of 0, meaning none was current, is passed over.
    for (int n : {old, part}) {
      if (n <= 0 || getPartType(workspace, n) != 4) continue;
      const BoundingBox box = partBox(workspace, n);
      unionBox(box, redraw);
    }
  });
}

bool engineIsolationMode(EngineContext* workspace) {
  return workspace != nullptr && callLockedEntry(workspace, [&] { return workspace->isolateCurrentPart != 0; });
}

void engineSetIsolationMode(EngineContext* workspace, bool on) {
  if (workspace == nullptr) return;
  callLockedEntry(workspace, [&] { workspace->isolateCurrentPart = on ? 1 : 0; });
}

namespace {

// Part n's section "P<n>" holds items on layer k.
bool partHasItemsOnLayer(EngineContext* workspace, int part, int k) {
  ItemTreeNode* layer = findLayerWorkSection(workspace, k);
  ItemTreeNode* section =
      layer != nullptr ? lookupSection(workspace, layer, ("P" + std::to_string(part)).c_str()) : nullptr;
  engineStatus().statusCode.clear();
  // A missing layer, a missing part section and an empty section all give the same answer, false.
  return section != nullptr && !isNodeEmpty(section);
}

}  // namespace

bool enginePartHasLayerContent(EngineContext* workspace, int32_t ordinal) {
  if (workspace == nullptr) return false;
  return callLockedEntry(workspace, [&] {
    // The loops below run from 0 up to and including this count, since layer 0 comes on top of the
    // counted ones: a count of 2 means layers 0, 1 and 2 are tested.
    const int layers = layerCount(workspace);
    if (ordinal > 0) {
      const int part = partOfOrdinal(workspace, ordinal);
      if (part <= 0) return false;
      for (int k = 0; k <= layers; ++k)
        if (!partHasItemsOnLayer(workspace, part, k)) return false;
      return true;
    }
    // Whole layers are tested first, so one missing or empty layer settles the answer before the
    // longer walk over parts and layers begins.
    for (int k = 0; k <= layers; ++k) {
      ItemTreeNode* layer = findLayerWorkSection(workspace, k);
      engineStatus().statusCode.clear();
      if (layer == nullptr || isNodeEmpty(layer)) return false;
    }
    for (int part = 1; part <= workspace->partCount; ++part) {
      // Only live ordinary parts must reach every layer; a part of another type cannot make the
      // answer false.
      if (!isPartLive(workspace, part) || getPartType(workspace, part) != kPartTypeOrdinary) continue;
      for (int k = 0; k <= layers; ++k)
        if (!partHasItemsOnLayer(workspace, part, k)) return false;
    }
    return true;
  });
}

int32_t enginePartOrdinalAtPoint(EngineContext* workspace, Point2D point, std::string* name,
                                 std::string* fileName) {
  // The outputs are emptied before the workspace is tested, so a caller never finds an old name in
  // them when the answer is 0.
  if (name) name->clear();
  if (fileName) fileName->clear();
  if (!workspace) return 0;
  return callLockedEntry(workspace, [&] {
    int found = 0;
    // The walk does not stop at the first hit, so where boxes overlap the highest part number
    // wins. Edges count as inside, and parts with a void box cannot be hit.
    for (int n = 1; n <= workspace->partCount; ++n) {
      if (isPartDeleted(workspace, n)) continue;
      const BoundingBox box = partBox(workspace, n);
      if (boxIsVoid(box)) continue;
      if (point.x >= box.xmin && point.x <= box.xmax && point.y >= box.ymin && point.y <= box.ymax) found = n;
    }
    if (found == 0) return 0;
    if (name) getPartName(workspace, found, *name);
    if (fileName) *fileName = textOr(workspace, partVariable(found, "FNAME$"));
    engineStatus().statusCode.clear();
    // The search runs over part numbers but the caller expects an ordinal: with part 2 of three
    // deleted, a hit on part 3 returns 2.
    return liveIndexOfPart(workspace, found);
  });
}

int32_t engineDeletePart(EngineContext* workspace, EngineView* view, int32_t ordinal) {
  if (!workspace) return 0;
  const int part = partOfOrdinal(workspace, ordinal);
  if (part <= 0) return 0;
  // Only a part number goes into the command text.
  char command[64];
  // The fixed text and a ten-digit part number come to 28 characters, well within the buffer.
  std::snprintf(command, sizeof command, "del (:S:U:P%d) group", part);
  // The log line is sent only after the deletion succeeded, so a failed deletion is not logged.
  // The entry's result is then that of the logging command.
  if (engineRunCommand(workspace, view, nullptr, command) != 1) return 0;
  return engineRunCommand(workspace, view, nullptr, "LOGGEOM " + quoteCommandText(command));
}

bool engineClearPartHighlights(EngineContext*, EngineView* view, int32_t part, BoundingBox* dirty) {
  if (!view) return false;
  // The margin covers the loop's highlight pen, two pixels and a bit wide.
  const float margin = 2.03f / (view->scale > 0.0f ? view->scale : 1.0f) + kPointTolerance;
  std::vector<PartHighlightLoop>& loops = view->partHighlightLoops;
  bool removed = false;
  // The loop header does not advance: a kept loop moves the iterator on, while a removed one takes
  // the position returned by erase. Advancing in both cases would skip the loop after each removed
  // one.
  for (auto loop = loops.begin(); loop != loops.end();) {
    if (part >= 0 && loop->part != part) {
      ++loop;
      continue;
    }
    // The box has to be measured before the items are freed below. At a scale of 2 it grows by
    // 2.03 / 2 + 0.005 = 1.02 on each side; a loop with a void box adds nothing to the region.
    if (dirty) {
      BoundingBox box;
      itemListBox(loop->items, &box);
      if (!boxIsVoid(box)) {
        box.xmin -= margin;
        box.ymin -= margin;
        box.xmax += margin;
        box.ymax += margin;
        unionBox(box, dirty);
      }
    }
    // The items are released while the entry still holds the pointer to them, then the entry
    // itself is dropped.
    freeItemList(&loop->items);
    loop = loops.erase(loop);
    removed = true;
  }
  return removed;
}

// The result is a part number and must not be passed as it stands to entries that take an ordinal;
// the two differ as soon as a lower part is deleted.
int32_t engineFirstPartNumber(EngineContext* workspace) {
  if (!workspace) return 0;
  return callLockedEntry(workspace, [&] {
    for (int n = 1; n <= workspace->partCount; ++n)
      if (!isPartDeleted(workspace, n) && !boxIsVoid(partBox(workspace, n))) return n;
    return 0;
  });
}

// ---- layouts and boards ----

int32_t engineLastLayoutIndex(EngineContext* workspace) {
  if (!workspace) return 0;
  return callLockedEntry(workspace, [&] {
    int32_t layouts = 0;
    // The container's list is not taken to hold layouts only, so each part's type is checked
    // before it counts.
    for (int part : listContainerParts(workspace))
      if (getPartType(workspace, part) == kPartTypeLayout) ++layouts;
    return layouts;
  });
}

int32_t engineCountLaidOutParts(EngineContext* workspace) {
  if (!workspace) return 0;
  return callLockedEntry(workspace, [&] {
    int32_t placed = 0;
    for (int part : listContainerParts(workspace)) {
      ItemTreeNode* section = findPartSection(workspace, part);
      // A part without a section or without "LAYOUT" leaves this null, and the null goes on to
      // listPlacementSections, which therefore has to accept it.
      ItemTreeNode* layout = section ? lookupSection(workspace, section, "LAYOUT") : nullptr;
      engineStatus().statusCode.clear();
      placed += static_cast<int32_t>(listPlacementSections(layout).size());
    }
    return placed;
  });
}

int32_t engineShowAllLayouts(EngineContext* workspace, EngineView* view) {
  if (!workspace) return 0;
  return callEntry(kContext, workspace, view, [&] {
    const std::vector<int> parts = listContainerParts(workspace);
    for (int part : parts) showLayoutChecks(workspace, view, part);
    engineStatus().statusCode.clear();
    // This counts the parts that were listed, whatever their checks found, so 0 means the
    // container listed none and not that all placements passed.
    return static_cast<int32_t>(parts.size());
  });
}

int32_t engineUpdatePartsGrain(EngineContext* workspace, EngineView* view) {
  // A part's grain counts where it is placed: the layouts are checked again.
  return engineShowAllLayouts(workspace, view);
}

int32_t engineFitCanvasView(EngineContext* workspace, EngineView* view) {
  if (!workspace) return 0;
  return callEntry(kContext, workspace, view, [&] {
    const std::vector<int> parts = listContainerParts(workspace);
    // Marking the boxes stale comes before the refresh so that they are worked out again rather
    // than taken from the cache. The listed part numbers index the parts table directly.
    for (int part : parts) workspace->parts[size_t(part)].boxStale = 1;
    if (!parts.empty()) refreshPartBoxes(workspace, view, 1);
    engineStatus().statusCode.clear();
    return static_cast<int32_t>(parts.size());
  });
}

int32_t enginePartInLayout(EngineContext* workspace, int32_t ordinal) {
  if (!workspace) return 0;
  return callLockedEntry(workspace, [&] {
    const int part = partOfOrdinal(workspace, ordinal);
    return part > 0 && isMasterPartShown(workspace, part) ? 1 : 0;
  });
}

int32_t engineArrangeParts(EngineContext* workspace, EngineView* view, int32_t ordinal) {
  if (!workspace) return 0;
  return callEntry(kContext, workspace, view, [&] {
    const int part = partOfOrdinal(workspace, ordinal);
    BoundingBox box;
    // The comma runs getPartEdgeBox first and then tests the box it filled. Without a part the &&
    // stops earlier, so the box is neither filled nor used and null is passed on below.
    const bool withBox = part > 0 && (getPartEdgeBox(workspace, part, &box), !boxIsVoid(box));
    const int32_t result = moveLayoutPartsClear(workspace, withBox ? &box : nullptr, false);
    // Moving layouts outdates the cached boxes that hit tests and redraws read, so they are
    // refreshed, but only when the move reported success.
    if (result) refreshPartBoxes(workspace, view, 1);
    engineStatus().statusCode.clear();
    return result;
  });
}

int32_t engineGetPartBoard(EngineContext* workspace, int32_t ordinal, BoardRecord* board) {
  if (!workspace || !board) return 0;
  return callLockedEntry(workspace, [&] { return getPartBoard(workspace, partOfOrdinal(workspace, ordinal), board); });
}

int32_t enginePasteDesign(std::string_view fileName, std::string_view, EngineContext* workspace, EngineView* view,
                          Point2D point, int32_t centre) {
  if (!workspace) return 0;
  return callEntry(kContext, workspace, view, [&] {
    // The parsed command is shared by the whole engine. It is blanked before the insert so that
    // nothing left from an earlier command affects the reading, and again afterwards so that
    // nothing from the pasted file stays for the next one.
    engineGlobals().parsed = ParsedCommand{};
    const int32_t result = insertDesignFile(workspace, view, std::string(fileName), point, centre != 0);
    engineGlobals().parsed = ParsedCommand{};
    return result;
  });
}

namespace {

// A null section counts as holding nothing, so lookup results can be passed in untested.
bool holdsItems(const ItemTreeNode* section) { return section && hasFirstChild(section); }

ItemTreeNode* partSectionOfLayer(EngineContext* workspace, ItemTreeNode* layer, int part) {
  char name[16];
  std::snprintf(name, sizeof name, "P%d", part);
  return layer ? lookupSection(workspace, layer, name) : nullptr;
}

// The part's size section is full: its next item number would pass 30000.
bool sizeSectionFull(EngineContext* workspace, int part) {
  const ItemTreeNode* size = getPartSizeSection(workspace, part);
  if (!size) return false;
  // The higher last number of the two children decides. A top of 29900 gives 30000 and is not yet
  // full, 29901 gives 30001 and is. The sum is formed as int, so it cannot overflow the 16-bit
  // number.
  int16_t top = 0;
  for (const ItemTreeNode* child : {size->first, size->second})
    if (child && child->lastNumber > top) top = child->lastNumber;
  return top + 100 > 30000;
}

}  // namespace

// Goes through the layers from 0 up to and including the layer count and returns 0 at the first
// one that fails its test; 1 means none failed.
int32_t enginePartLayersFilled(EngineContext* workspace, int32_t ordinal) {
  if (!workspace) return 0;
  return callLockedEntry(workspace, [&] {
    const int part = partOfOrdinal(workspace, ordinal);
    for (int n = 0; n <= layerCount(workspace); ++n) {
      ItemTreeNode* layer = findLayerSection(workspace, n);
      // A layer without a section is passed over and does not count against the answer, whereas
      // enginePartHasLayerContent returns false for it.
      if (!layer) continue;
      bool filled;
      if (part > 0) {
        // On layer 0 a part also passes when its size section has run out of item numbers, even if
        // its own section there is missing or empty. On the other layers only items in the part's
        // section count.
        filled = holdsItems(partSectionOfLayer(workspace, layer, part)) || (n == 0 && sizeSectionFull(workspace, part));
      } else {
        filled = holdsItems(layer);
        if (!filled) {
          filled = true;
          for (int p = 1; p <= workspace->partCount && filled; ++p)
            if (getPartType(workspace, p) == 1) {
              ItemTreeNode* section = partSectionOfLayer(workspace, layer, p);
              if (section && !holdsItems(section)) filled = false;
            }
        }
      }
      if (!filled) return 0;
    }
    return 1;
  });
}

}  // namespace engine
