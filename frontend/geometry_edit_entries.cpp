// The front end's entries behind the views' geometry manager.
#include "frontend/geometry_edit_entries.h"

#include <cctype>
#include <cstdio>

#include "engine/base/engine_status.h"
#include "engine/context/hint_record.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "frontend/entry_forms.h"
#include "frontend/selection_entries.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/std_menus.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

std::string upper(std::string text) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

int16_t engineRepeatStatus(EngineContext* workspace) {
  (void)workspace;
  return 0;
}

void engineRecordSelectionForUndo(EngineContext* workspace, EngineView* view, const Item* selection) {
  if (!workspace || !selection) return;
  std::string text;
  (void)engineFormatSelection(workspace, view, selection, 0, 0, kSelectionTextLength, &text);
  EntryFrame frame(kLocked, workspace, view);
  UndoGroup* group = newestUndoGroup(workspace);
  // Text is kept only with a step that is still open (complete is 0); after the step is closed, or
  // without one, the formatted text is dropped.
  if (group == nullptr || group->complete != 0) return;
  keepSelectionText(workspace, text);
}

int engineCollectChangedAreas(EngineContext* workspace, EngineView* view, HintRecord* record) {
  (void)view;
  if (!workspace || !record) return 0;
  // A full redraw covers every box, so the list is emptied instead of being left with stale areas.
  record->fullRedraw = 1;
  record->boxes.clear();
  return 1;
}

void engineCollectSelectionAreas(EngineContext* workspace, EngineView* view, const Item* selection,
                                 HintRecord* record) {
  if (!workspace || !record || !selection) return;
  engineAddSelectionToHint(workspace, view, record, selection);
  for (const BoundingBox& box : record->boxes) {
    // Only an inverted box counts as having no extent; a vertical line with xmin equal to xmax
    // passes. The break must follow the clear, because clearing the list invalidates the loop's
    // iterators.
    if (box.xmin > box.xmax || box.ymin > box.ymax) {
      record->fullRedraw = 1;
      record->boxes.clear();
      break;
    }
  }
}

int engineFindParameterUse(EngineContext* workspace, EngineView* view, const std::string& line, std::string* name) {
  (void)workspace, (void)view, (void)line;
  if (name) name->clear();
  return 0;
}

// Searches menu by menu and position by position, ignoring case, so a name held twice answers with
// its lowest menu and then its lowest position. On false, menu and position keep the caller's
// values.
bool engineFindMenuParameter(EngineContext* workspace, const std::string& name, int* menu, int* position) {
  if (!workspace || name.empty()) return false;
  EntryFrame frame(kLocked, workspace, nullptr);
  VariableWorkspace* store = &workspace->variables.store;
  const std::string wanted = upper(name);
  const int menus = stdMenuCount(store, engine::engineStatus().statusCode);
  for (int m = 1; m <= menus; ++m) {
    if (stdMenuProgramKind(store, engine::engineStatus().statusCode, m) == kRestrictionMenu) continue;
    const int entries = stdMenuVariableCount(store, engine::engineStatus().statusCode, m);
    for (int v = 1; v <= entries; ++v) {
      std::string parameter;
      // An entry whose name cannot be read is passed over and does not end the search.
      if (!getStdMenuVariableName(store, engine::engineStatus().statusCode, m, v, parameter) ||
          upper(parameter) != wanted)
        continue;
      if (menu) *menu = m;
      if (position) *position = v;
      return true;
    }
  }
  return false;
}

int engineParameterTypeByName(EngineContext* workspace, const std::string& name) {
  int menu = 0, position = 0;
  // The search runs in its own entry frame, which has ended before the next one opens. A failure
  // to read the entry found therefore gets the same 255 as an unknown name.
  if (!engineFindMenuParameter(workspace, name, &menu, &position)) return 255;
  EntryFrame frame(kLocked, workspace, nullptr);
  StdMenuVariable entry;
  if (stdMenuVariableInfo(&workspace->variables.store, engine::engineStatus().statusCode, menu, position,
                          entry) == 0)
    return 255;
  // The menus store 0 for a length, 1 or 2 for a plain number, 3 for a
  // number whose negative values are lengths, 4 for a text.
  switch (entry.type) {
    case 0: return 1;
    case 1:
    case 2: return 0;
    case 3: return 2;
    // The offset keeps other kinds clear of the answers 0 to 2: a text, stored as 4, is answered
    // as 7.
    default: return 3 + entry.type;
  }
}

void engineSetParameterType(EngineContext* workspace, int menu, int position, int angleFlag) {
  if (!workspace || menu < 1 || position < 1) return;
  EntryFrame frame(kLocked, workspace, nullptr);
  char name[64];
  // Menu 2, position 5 gives "STDV.M2.V5.TYPE"; even two ten-digit numbers need only 33
  // characters. The stored value is the menus' own code, not the answer of
  // engineParameterTypeByName: 1 is a plain number there and 0 a length.
  std::snprintf(name, sizeof name, "STDV.M%d.V%d.TYPE", menu, position);
  (void)setNumberVariable(&workspace->variables.store, engine::engineStatus().statusCode, name,
                          angleFlag ? 1.0f : 0.0f);
}

int engineConvertExpressionUnits(EngineContext* workspace, EngineView* view, int convert, std::string* text,
                                 std::string* firstName, std::string* secondName) {
  (void)workspace, (void)view, (void)convert, (void)text;
  if (firstName) firstName->clear();
  if (secondName) secondName->clear();
  return 0;
}

bool engineNextItemReference(EngineContext* workspace, EngineView* view, int layer, int part, int forPart,
                             std::string* text) {
  // Emptied before the checks, so every false answer leaves an empty text.
  if (text) text->clear();
  if (!workspace || (forPart && part > 0)) return false;
  EntryFrame frame(kLocked, workspace, view);
  ItemTreeNode* section = findLayerWorkSection(workspace, layer);
  if (section == nullptr) return false;
  SectionCursor cursor;
  setSectionCursor(workspace, section, &cursor);
  std::string path;
  cursorPathText(cursor, &path);
  // Continues from the section's last item number by the default step, without looking for gaps
  // lower down.
  const int next = lastItemNumber(section) + kDefaultItemNumberStep;
  if (path.empty() || next > 30000) return false;
  char number[32];
  // Item numbers are counted in hundredths and %g drops trailing zeros: 120 is written as ",1.2)"
  // and 100 as ",1)".
  std::snprintf(number, sizeof number, ",%g)", next / 100.0);
  if (text) *text = "(" + path + number;
  return true;
}

int32_t enginePartOfCommand(EngineContext* workspace, const std::string& line) {
  (void)line;
  if (!workspace || workspace->partCount <= 0) return -1;
  // References name parts only in a canvas of parts, which this edition
  // does not make: no reference of the line names one.
  return -1;
}

int32_t enginePartOfReference(EngineContext* workspace, EngineView* view, const std::string& line) {
  (void)view, (void)line;
  if (!workspace || workspace->partCount <= 0) return 0;
  return 0;
}

int engineLineTypeClass(int lineType) { return builtinLineTypeAttr(lineType); }

int engineGetPartsChangedFlag() { return undoPartsChangedFlag(); }

}  // namespace engine
