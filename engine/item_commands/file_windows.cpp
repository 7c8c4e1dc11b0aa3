/*
 * Carries out the file window command: it stores a file-window item, or builds, updates, fills or
 * tiles an assembly window. An assembly window is a section with three children: BORDER holds the
 * outer box, GEOM the contents and WSIZE the inner box. Its settings are kept in those children
 * alone: readAssemblyWindowState recovers them from boxes, names and line types, and
 * updateAssemblyWindow writes them back. fileWindowCommand picks the path and reads the options
 * into a record first; work goes on only while the shared status code is blank.
 */
#include "engine/item_commands/file_windows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/type_params.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/instruction_panels.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/item_commands/sibling_repeats.h"
#include "engine/kernel/list_building.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionCalcExprWindow = 27;
constexpr int kOptionFileNumWindow = 108;
constexpr int kOptionFileTypeWindow = 109;
constexpr int kOptionLayersWindow = 146;
constexpr int kOptionLnWindow = 157;
constexpr int kOptionDnWindow = 79;
constexpr int kOptionOffsetWindow = 179;
constexpr int kOptionOffset2Window = 180;
constexpr int kOptionOrientWindow = 186;
constexpr int kOptionReprintWindow = 216;
constexpr int kOptionScaleWindow = 224;
constexpr int kOptionSelectionWindow = 226;
constexpr int kOptionStrokeWidthsWindow = 250;
constexpr int kOptionTimesWindow = 264;
constexpr int kOptionToXWindow = 272;
constexpr int kOptionUpdateWindow = 280;
constexpr int kOptionLengthWindow = 150;
constexpr int kOptionWidthWindow = 290;
constexpr int kOptionWindowBox = 291;
constexpr int kOptionSideWindow = 294;
constexpr int kOptionGapWindow = 121;
constexpr int kOptionCmykWindow = 40;
// Numbers given to the three child sections when they are created. Later updates find the children
// by name, not by these numbers.
constexpr int16_t kBorderNumber = 100;
constexpr int16_t kGeometryNumber = 200;
constexpr int16_t kWindowSizeNumber = 300;
constexpr int16_t kShownOutlineType = 209;
constexpr float kDefaultStrokeWidth = 0.35277778f;
constexpr int16_t kStyledMarginMode = 7;

BoundingBox boxOfCorners(Point2D a, Point2D b) {
  BoundingBox box;
  boxFromPoints(a, b, &box);
  return box;
}

EngineGlobals& windowGlobals() { return engineGlobals(); }
bool windowOption(int option) { return optionPresent(windowGlobals(), option); }
bool windowBlank() { return engineStatus().statusCode.isBlank(); }
void windowFail(platform::StatusCode code) { engineStatus().statusCode.set(code); }

// The k-th number given with an option, counted from 0. One that was not given reads as 0, so a
// colour typed with three numbers gets 0 for its fourth.
float windowNumberAt(int option, int k) {
  const ParameterSlot& slot = parameterSlot(windowGlobals(), option);
  return k < slot.numberCount ? numberAt(windowGlobals(), slot.firstNumber + k) : 0.0f;
}
int windowNumberCount(int option) { return parameterSlot(windowGlobals(), option).numberCount; }

// Reads the k-th number of an option as a length in the current unit; false when it cannot be
// read. Unlike windowNumberAt it does not compare k with the count, so an optional number needs
// windowNumberCount first.
bool windowLength(int option, int k, float* out) {
  return getLengthValue(windowGlobals(), parameterSlot(windowGlobals(), option).firstNumber + k, currentUnitScale(),
                        *out);
}

// The result can be null when the section could not be defined, so callers test it before building
// on it.
ItemTreeNode* addChildSection(ItemTreeNode* parent, const std::string& name, int16_t number, int16_t cls) {
  ItemTreeNode* node = defineSection(newNamedSectionNode(name.c_str()), name.c_str(), number, parent);
  if (node && node->record) node->record->sectionClass = cls;
  return node;
}

// Replaces the border's lines with those of the outer box. A line flag of 0 still draws them, in
// the hidden type, because readAssemblyWindowState takes the window's box from these lines.
void drawBorder(EngineContext* workspace, ItemTreeNode* border, const AssemblyWindowSettings& s) {
  emptyPanelSection(border);
  insertNumberedItems(workspace, boxToItemList(s.box, s.lineFlag > 0 ? kShownOutlineType : kHiddenWindowType),
                      border, 30000);
  if (!border->record) return;
  // The line flag is 0 for hidden, 1 for plain and 2 for styled lines. A styled border keeps its
  // colour in the section class, so colour 12 is stored as 1012, and its width in the margin. The
  // other two reset these fields, which clears an earlier style.
  const bool styled = s.lineFlag == 2;
  border->record->sectionClass = styled ? static_cast<int16_t>(1000 + s.outlineColour % 1000) : 0;
  border->record->marginMode = styled ? kStyledMarginMode : 0;
  border->record->margin = styled ? s.outlineWidth : 0.0f;
}

// The name holds at most ten characters, which leaves five for the number: 1234567 gives
// WSIZE12345.
std::string windowSizeName(int32_t number) {
  std::string name = "WSIZE" + std::to_string(number);
  if (name.size() > 10) name.resize(10);
  return name;
}

// Reads the state of an assembly window from its sections.
AssemblyWindowSettings readAssemblyWindowState(ItemTreeNode* window) {
  AssemblyWindowSettings s;
  ItemTreeNode* border = findChildSectionByName(window, "BORDER");
  ItemTreeNode* size = findChildSectionByName(window, "WSIZE");
  // Without a border the box of WSIZE serves as the outer box; without WSIZE the inner box equals
  // the outer one and the margins come out as 0.
  s.box = border ? sectionLineBox(border) : sectionLineBox(size);
  const BoundingBox inner = size ? sectionLineBox(size) : s.box;
  // The margins are the gaps between the two boxes, the reverse of assemblyInnerBox: an outer box
  // from 0 to 100 with an inner one from 10 to 80 gives left 10 and right 20.
  s.left = inner.xmin - s.box.xmin;
  s.right = s.box.xmax - inner.xmax;
  s.bottom = inner.ymin - s.box.ymin;
  s.top = s.box.ymax - inner.ymax;
  if (ItemTreeNode* geom = findChildSectionByName(window, "GEOM")) {
    const std::string name = panelSectionName(geom);
    // The justification is the number behind the four letters: GEOM7 gives 7. A bare GEOM gives 4,
    // and other values are brought into 0 to 8.
    s.justification = name.size() > 4 ? static_cast<int16_t>(std::clamp(std::atoi(name.c_str() + 4), 0, 8)) : 4;
  }
  s.windowNumber = panelNumberOf(window);
  // The line type of the section's first item tells whether its lines are hidden; a missing or
  // empty section yields 0.
  auto firstType = [](ItemTreeNode* section) {
    const int n = section ? itemNumberAtOrAfter(section, 1) : kNoItemNumber;
    const Item* item = n < kNoItemNumber ? findItem(section, static_cast<int16_t>(n)) : nullptr;
    return item ? item->typeCode : int16_t(0);
  };
  s.lineFlag = firstType(border) == kHiddenWindowType ? 0 : 1;
  // Reads back what drawBorder stores for a styled border: class 1012 with a margin mode above 0
  // means colour 12. This overrides the flag found from the line type.
  if (border && border->record && border->record->sectionClass > 1000 && border->record->marginMode > 0) {
    s.lineFlag = 2;
    s.outlineColour = static_cast<int16_t>(border->record->sectionClass - 1000);
    s.outlineWidth = border->record->margin;
  }
  s.fillFlag = firstType(size) == kHiddenWindowType ? 0 : 1;
  return s;
}

// The contents of GEOM fitted into the inner box by the justification.
void fitGeometry(EngineContext* workspace, ItemTreeNode* geom, const BoundingBox& inner, int justification) {
  if (!geom || panelSectionIsEmpty(geom)) return;
  const BoundingBox box = geom->box;
  // Contents without extent both ways are left where they are, as there is no box to fit. A single
  // upright or level line has extent one way and is still moved.
  if (box.xmax - box.xmin < kPointTolerance && box.ymax - box.ymin < kPointTolerance) return;
  transformSubtree(geom, anchorTransform(box, inner, justification));
  refreshNodePath(geom);
  (void)workspace;
}

int leadingWindowNumber(const AssemblyWindowSettings& s, const FileWindowRecord& r) {
  return windowOption(kOptionFileNumWindow) ? r.item.fileNumber : s.windowNumber;
}

// The assembly windows among the named items (sections of class 910).
std::vector<ItemTreeNode*> namedWindows(EngineContext* workspace) {
  // Finds the windows through the command's leading argument; the result is empty without a view
  // or that argument. The pointers lead to nodes of the tree, not copies, and a window named twice
  // appears twice.
  std::vector<ItemTreeNode*> out;
  EngineGlobals& g = windowGlobals();
  const EngineView* view = currentView();
  if (!view || !windowOption(kLeadingArgument)) return out;
  ItemListEntry* list = getItemListParam(g, kLeadingArgument, 0, view->targetCursor);
  for (ItemListEntry* entry = list; entry; entry = entry->next) {
    ItemTreeNode* section = entry->cursor.section;
    for (const NumberRange* range = entry->ranges; range; range = range->next) {
      // Steps through existing items only: a range from 100 to 500 over items 100, 300 and 700
      // visits 100 and 300. Items that are not assembly windows are passed over without an error.
      for (int n = itemNumberAtOrAfter(section, range->first); n < kNoItemNumber && n <= range->last;
           n = nextItemNumber(section, n)) {
        const SectionEntry e = findEntry(section, static_cast<int16_t>(n));
        if (e.section && e.section->record && e.section->record->sectionClass == kAssemblyWindowClass)
          out.push_back(e.section);
      }
    }
  }
  releaseItemList(&list);
  (void)workspace;
  return out;
}

// A window is reported as an element of its parent section, so a section without a parent causes
// no notice.
void noteWindowChanged(EngineContext* workspace, ItemTreeNode* window) {
  if (!window || !window->record || !window->record->parentSection) return;
  ItemTreeNode* parent = window->record->parentSection;
  noteElementChanged(workspace, parent, childEntryNumber(parent, window));
}

// The given options over the settings of a window.
void applyWindowOptions(AssemblyWindowSettings* s, const FileWindowRecord& r) {
  // Settings whose option was not given keep the values read from the window. The lengths, the box
  // and the window number come from the record, so readFileWindowOptions must have run before.
  if (windowOption(kOptionOffsetWindow)) s->left = r.item.lengths[0];
  if (windowOption(kOptionToXWindow)) s->right = r.item.lengths[1];
  if (windowOption(kOptionOffset2Window)) s->top = r.item.lengths[2], s->bottom = r.item.lengths[3];
  if (windowOption(kOptionLnWindow)) s->lineFlag = static_cast<int16_t>(windowNumberAt(kOptionLnWindow, 0));
  if (windowOption(kOptionDnWindow)) s->fillFlag = static_cast<int16_t>(windowNumberAt(kOptionDnWindow, 0));
  if (windowOption(kOptionStrokeWidthsWindow)) (void)windowLength(kOptionStrokeWidthsWindow, 0, &s->outlineWidth);
  if (windowOption(kOptionCmykWindow)) {
    const float c = windowNumberAt(kOptionCmykWindow, 0), m = windowNumberAt(kOptionCmykWindow, 1);
    const float y = windowNumberAt(kOptionCmykWindow, 2), k = windowNumberAt(kOptionCmykWindow, 3);
    s->outlineColour = static_cast<int16_t>(findOrAddColour(currentWorkspace(), c, m, y, k));
  }
  if (windowOption(kOptionFileNumWindow)) s->windowNumber = r.item.fileNumber;
  // A given box already includes width and length, which readFileWindowOptions has worked into the
  // record's corners. Without it the upper left corner stays: a window from y = 0 to 100 given
  // length 40 ends up from 60 to 100.
  if (windowOption(kOptionWindowBox)) {
    s->box = boxOfCorners(r.item.start, r.item.end);
  } else {
    if (windowOption(kOptionWidthWindow)) s->box.xmax = s->box.xmin + windowNumberAt(kOptionWidthWindow, 0) * currentUnitScale();
    if (windowOption(kOptionLengthWindow)) s->box.ymin = s->box.ymax - windowNumberAt(kOptionLengthWindow, 0) * currentUnitScale();
  }
}

// The options whose items go with a window when it moves.
constexpr const char* kWindowItemOptions[] = {"DCENXY", "DTOY", "DCENY", "DTHRUX", "DTHRUY", "DTHRUXY", "DCENX", "DTOX"};

// Compares the sizes but returns the signed value, so -5 wins over 3 and the direction is kept.
float largerMove(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }
bool movedApart(float a, float b) { return std::fabs(a - b) > kPointTolerance; }

// After an update of the window from the old settings: the items of the
// D options follow its move (the larger of the moves of its two sides
// each way); when its justification, margins or size changed, those of
// DCENXY keep their place at the middle of the inner box instead.
void moveWindowItemsAlong(EngineContext* workspace, const AssemblyWindowSettings& old,
                          const AssemblyWindowSettings& s) {
  EngineGlobals& g = windowGlobals();
  const EngineView* view = currentView();
  if (!view) return;
  bool anyGiven = false;
  for (const char* option : kWindowItemOptions) anyGiven = anyGiven || optionGivenBySpelling(g, option);
  if (!anyGiven) return;
  const bool boxMoved = !boxesEqual(old.box, s.box);
  // When only the right side moves by 20, the two moves are 0 and 20, and the items go 20 to the
  // right.
  const Point2D move{largerMove(s.box.xmin - old.box.xmin, s.box.xmax - old.box.xmax),
                     largerMove(s.box.ymin - old.box.ymin, s.box.ymax - old.box.ymax)};
  // Margins and justification can change while the outer box stays, so this is tested before
  // boxMoved ends the function.
  const bool reshaped = old.justification != s.justification || movedApart(old.left, s.left) ||
                        movedApart(old.right, s.right) || movedApart(old.top, s.top) ||
                        movedApart(old.bottom, s.bottom) ||
                        movedApart(old.box.xmax - old.box.xmin, s.box.xmax - s.box.xmin) ||
                        movedApart(old.box.ymax - old.box.ymin, s.box.ymax - s.box.ymin);
  if (reshaped && optionGivenBySpelling(g, "DCENXY")) {
    const BoundingBox was = assemblyInnerBox(old), now = assemblyInnerBox(s);
    // Half the difference of the sums is the difference of the middles: from 0 to 100 becoming 0
    // to 140 gives (140 - 100) / 2 = 20.
    const Point2D shift{(now.xmin + now.xmax - was.xmin - was.xmax) / 2.0f,
                        (now.ymin + now.ymax - was.ymin - was.ymax) / 2.0f};
    moveWindowItems(workspace, g, "DCENXY", view->targetCursor, shift, 0, 0);
    // Once DCENXY has been served this way, the items of the other options stay where they are.
    return;
  }
  if (!boxMoved) return;
  for (const char* option : kWindowItemOptions)
    if (windowBlank() && optionGivenBySpelling(g, option))
      moveWindowItems(workspace, g, option, view->targetCursor, move, 0, 0);
}

// The record starts with a default anchor of 4. Unless an alignment was typed, that default must
// not replace the justification stored in the window, which is why updateWindows asks here first.
bool alignmentGiven() {
  return windowOption(kOptionTop) || windowOption(kOptionBottom) || windowOption(kOptionLeft) ||
         windowOption(kOptionRight) || windowOption(kOptionCenter);
}

void updateWindows(EngineContext* workspace, FileWindowRecord& record) {
  for (ItemTreeNode* window : namedWindows(workspace)) {
    // A failure ends the run; windows handled before it keep their new state.
    if (!windowBlank()) return;
    // The undo record has to be made before the window is touched, so that it holds the old state.
    if (window->record && window->record->parentSection)
      recordUndoItemOf(workspace, window->record->parentSection, childEntryNumber(window->record->parentSection, window),
                       childEntryNumber(window->record->parentSection, window), true, true);
    AssemblyWindowSettings s = readAssemblyWindowState(window);
    // The old settings are kept because moveWindowItemsAlong needs both states to tell how far the
    // window moved.
    const AssemblyWindowSettings old = s;
    applyWindowOptions(&s, record);
    if (alignmentGiven()) s.justification = static_cast<int16_t>(record.item.anchor);
    updateAssemblyWindow(workspace, window, s);
    moveWindowItemsAlong(workspace, old, s);
    noteWindowChanged(workspace, window);
  }
}

// Moves the contents of the selected section into the GEOM of the first named window; further
// windows are ignored. The items are copied over, and the emptied-out source section is then
// deleted from its parent.
void fillWindowFromSelection(EngineContext* workspace) {
  EngineGlobals& g = windowGlobals();
  std::vector<ItemTreeNode*> windows = namedWindows(workspace);
  SectionCursor selected;
  if (windowOption(kOptionSelectionWindow)) findSectionParam(g, parameterSlot(g, kOptionSelectionWindow).firstText, &selected);
  if (!windowBlank()) return;
  if (windows.empty() || !selected.section || !selected.section->record) return windowFail(status::UIDMIS);
  ItemTreeNode* window = windows.front();
  ItemTreeNode* geom = findChildSectionByName(window, "GEOM");
  const std::string name = panelSectionName(geom);
  // The name must be GEOM followed by one digit from 0 to 8, since the justification for the
  // fitting below is read from it.
  if (!geom || name.size() != 5 || name[4] < '0' || name[4] > '8') return windowFail(status::UIDINV);
  const AssemblyWindowSettings s = readAssemblyWindowState(window);
  ItemTreeNode* source = selected.section;
  ItemTreeNode* parent = source->record->parentSection;
  // The source must be an element of some parent, because it is recorded for undo and deleted by
  // its number there. The top section has no parent and is refused.
  const int16_t number = parent ? childEntryNumber(parent, source) : 0;
  if (!parent || number == 0) return windowFail(status::UIDINV);
  recordUndoItemOf(workspace, parent, number, number, true, true);
  Item* copies = nullptr;
  copyItemRangeToRef(source, 1, kLastItemNumber, true, &copies);
  emptyPanelSection(geom);
  // The copies get an owner here and are then handed on to insertNumberedItems.
  ItemListPtr list(copies);
  insertNumberedItems(workspace, std::move(list), geom, 30000);
  deleteItemByNumber(parent, number);
  // The fitting must follow the insertion: fitGeometry does nothing for an empty section and needs
  // the box of the new contents.
  fitGeometry(workspace, geom, assemblyInnerBox(s), s.justification);
  redrawPanelWindow(workspace, window, assemblyInnerBox(s), s.fillFlag > 0, 0, 0, 0.0f);
  noteWindowChanged(workspace, window);
}

void newAssemblyWindow(EngineContext* workspace, FileWindowRecord& record) {
  // The lengths stand for left, right, top and bottom. Without the second offset option the first
  // one serves for the four sides.
  if (!windowOption(kOptionOffset2Window))
    record.item.lengths[1] = record.item.lengths[2] = record.item.lengths[3] = record.item.lengths[0];
  AssemblyWindowSettings s;
  s.box = boxOfCorners(record.item.start, record.item.end);
  s.left = record.item.lengths[0];
  s.right = record.item.lengths[1];
  s.top = record.item.lengths[2];
  s.bottom = record.item.lengths[3];
  s.justification = static_cast<int16_t>(record.item.anchor);
  s.windowNumber = record.item.fileNumber;
  if (windowOption(kOptionLnWindow)) s.lineFlag = static_cast<int16_t>(windowNumberAt(kOptionLnWindow, 0));
  if (windowOption(kOptionDnWindow)) s.fillFlag = static_cast<int16_t>(windowNumberAt(kOptionDnWindow, 0));
  // A width that cannot be read ends the command here, before a section has been created.
  if (windowOption(kOptionStrokeWidthsWindow) && !windowLength(kOptionStrokeWidthsWindow, 0, &s.outlineWidth)) return;
  if (windowOption(kOptionCmykWindow)) {
    s.outlineColour = static_cast<int16_t>(findOrAddColour(workspace, windowNumberAt(kOptionCmykWindow, 0),
                                                            windowNumberAt(kOptionCmykWindow, 1),
                                                            windowNumberAt(kOptionCmykWindow, 2),
                                                            windowNumberAt(kOptionCmykWindow, 3)));
  }
  ItemTreeNode* window = createNumberedSection("ASM");
  if (!window || !window->record) return;
  // The class is set before the tiling below, which reads it from this section and passes it on to
  // the cells.
  window->record->sectionClass = kAssemblyWindowClass;
  updateAssemblyWindow(workspace, window, s);
  // Tiling needs both the counts and the gap. Counts below 1 are taken as 1, a single gap serves
  // both directions, and a one by one grid leaves the window as it is.
  if (windowOption(kOptionTimesWindow) && windowOption(kOptionGapWindow)) {
    const int columns = std::max(1, static_cast<int>(windowNumberAt(kOptionTimesWindow, 0)));
    const int rows = std::max(1, static_cast<int>(windowNumberAt(kOptionTimesWindow, 1)));
    float gx = 0.0f, gy = 0.0f;
    if (!windowLength(kOptionGapWindow, 0, &gx)) return;
    gy = gx;
    if (windowNumberCount(kOptionGapWindow) > 1 && !windowLength(kOptionGapWindow, 1, &gy)) return;
    if (columns > 1 || rows > 1) tileAssemblyWindow(workspace, window, s, columns, rows, gx, gy);
  }
  noteWindowChanged(workspace, window);
}

}  // namespace

// Takes the margins off the outer box: from 0 to 100 with left 10 and right 20 the inner box runs
// from 10 to 80.
BoundingBox assemblyInnerBox(const AssemblyWindowSettings& s) {
  BoundingBox inner;
  inner.xmin = s.box.xmin + s.left;
  inner.xmax = s.box.xmax - s.right;
  inner.ymin = s.box.ymin + s.bottom;
  inner.ymax = s.box.ymax - s.top;
  return inner;
}

// Serves new and existing windows alike: missing children are created, present ones renamed to
// carry the current number and justification. What GEOM holds is kept and fitted again, while the
// border is drawn anew.
void updateAssemblyWindow(EngineContext* workspace, ItemTreeNode* window, const AssemblyWindowSettings& s) {
  ItemTreeNode* border = findChildSectionByName(window, "BORDER");
  if (!border) border = addChildSection(window, "BORDER", kBorderNumber, 0);
  ItemTreeNode* size = findChildSectionByName(window, "WSIZE");
  if (!size)
    size = addChildSection(window, windowSizeName(s.windowNumber), kWindowSizeNumber, 0);
  else
    setPanelSectionName(size, windowSizeName(s.windowNumber));
  if (border) drawBorder(workspace, border, s);
  const std::string geomName = "GEOM" + std::to_string(std::clamp<int>(s.justification, 0, 8));
  ItemTreeNode* geom = findChildSectionByName(window, "GEOM");
  if (!geom) {
    // A new GEOM has no contents yet, so there is nothing to fit.
    addChildSection(window, geomName, kGeometryNumber, 0);
  } else {
    setPanelSectionName(geom, geomName);
    fitGeometry(workspace, geom, assemblyInnerBox(s), s.justification);
  }
  redrawPanelWindow(workspace, window, assemblyInnerBox(s), s.fillFlag > 0, 1, 0, 0.0f);
  refreshNodePath(window);
}

void tileAssemblyWindow(EngineContext* workspace, ItemTreeNode* window, const AssemblyWindowSettings& s,
                        int columns, int rows, float gapX, float gapY) {
  ItemTreeNode* geom = findChildSectionByName(window, "GEOM");
  // The name has to be read before the window is emptied, because geom must not be used after
  // that. A window without GEOM gets cells with the default justification 4.
  const std::string geomName = geom ? panelSectionName(geom).substr(0, 5) : "GEOM4";
  emptyPanelSection(window);
  // The class passes from the window to its cells. The outer section becomes a plain container, so
  // namedWindows no longer takes it for an assembly window, while the cells are found as windows
  // of their own.
  const int16_t cls = window->record ? window->record->sectionClass : kAssemblyWindowClass;
  if (window->record) window->record->sectionClass = 0;
  // The pitch includes one gap, and adding a gap to the total makes up for the one missing after
  // the last cell. A width of 100 with gap 10 and 4 columns gives a pitch of 27.5 and cells 17.5
  // wide: 4 x 17.5 + 3 x 10 = 100.
  const float w = (s.box.xmax + gapX - s.box.xmin) / static_cast<float>(columns);
  const float h = (s.box.ymax + gapY - s.box.ymin) / static_cast<float>(rows);
  int32_t n = s.windowNumber;
  int16_t number = 100;
  for (int row = 0; row < rows; ++row) {
    // Cells are numbered along a row, and rows run downwards from the top: two by two starting at
    // 5 gives 5 and 6 above 7 and 8. The section numbers advance by 100 even when a cell could not
    // be created.
    for (int column = 0; column < columns; ++column, ++n, number = static_cast<int16_t>(number + 100)) {
      AssemblyWindowSettings cell = s;
      cell.box.xmin = s.box.xmin + static_cast<float>(column) * w;
      cell.box.xmax = cell.box.xmin + w - gapX;
      cell.box.ymax = s.box.ymax - static_cast<float>(row) * h;
      cell.box.ymin = cell.box.ymax - (h - gapY);
      cell.windowNumber = n;
      ItemTreeNode* part = addChildSection(window, "ASM" + std::to_string(n), number, cls);
      if (!part) continue;
      ItemTreeNode* border = addChildSection(part, "BORDER", kBorderNumber, 0);
      if (border) drawBorder(workspace, border, cell);
      addChildSection(part, geomName, kGeometryNumber, 0);
      addChildSection(part, windowSizeName(n), kWindowSizeNumber, 0);
      redrawPanelWindow(workspace, part, assemblyInnerBox(cell), cell.fillFlag > 0, 1, 0, 0.0f);
    }
  }
  refreshNodePath(window);
}

// Copies the given options into the record and leaves the rest at what the caller set. It returns
// at the first value that cannot be read, so the record may be half filled; callers go by the
// status code before using it.
void readFileWindowOptions(FileWindowRecord* r) {
  EngineGlobals& g = windowGlobals();
  const float unit = currentUnitScale();
  if (windowOption(kOptionType) && !getSignedIntParam(g, kOptionType, 1.0f, r->lineType)) return;
  if (windowOption(kOptionFileTypeWindow)) r->item.fileType = static_cast<int32_t>(windowNumberAt(kOptionFileTypeWindow, 0));
  if (windowOption(kOptionFileNumWindow)) r->item.fileNumber = static_cast<int32_t>(windowNumberAt(kOptionFileNumWindow, 0));
  // The file type must be read before this point, as it decides where the side and orientation are
  // stored. For type 7 they go to values[1] and values[0]; the latter is the mode
  // collectFileWindows looks at when it orders windows.
  const bool seven = r->item.fileType == 7;
  if (windowOption(kOptionSideWindow)) {
    const float side = windowNumberAt(kOptionSideWindow, 0);
    if (seven)
      r->item.values[1] = std::fabs(side) > kPointTolerance ? 1 : 0;
    else
      r->item.sideUp = static_cast<int32_t>(side);
  }
  if (windowOption(kOptionOrientWindow)) {
    const auto orientation = static_cast<int32_t>(windowNumberAt(kOptionOrientWindow, 0));
    if (seven)
      r->item.values[0] = orientation;
    else
      r->item.orientation = orientation;
  }
  if (windowOption(kOptionScaleWindow)) r->item.scale = windowNumberAt(kOptionScaleWindow, 0);
  if (windowOption(kOptionOffsetWindow) && !windowLength(kOptionOffsetWindow, 0, &r->item.lengths[0])) return;
  if (windowOption(kOptionToXWindow) && !windowLength(kOptionToXWindow, 0, &r->item.lengths[1])) return;
  if (windowOption(kOptionOffset2Window)) {
    r->offset2 = true;
    if (!windowLength(kOptionOffset2Window, 0, &r->item.lengths[2])) return;
    if (!windowLength(kOptionOffset2Window, 1, &r->item.lengths[3])) return;
  }
  if (windowOption(kOptionLayersWindow)) {
    r->item.layers = static_cast<uint32_t>(windowNumberAt(kOptionLayersWindow, 0));
    r->item.sizeValue = windowNumberCount(kOptionLayersWindow) > 1
                            ? static_cast<int32_t>(windowNumberAt(kOptionLayersWindow, 1))
                            : 0;
  }
  // The text is held by the record, and fileWindowCommand frees it after use.
  if (windowOption(kOptionCalcExprWindow)) getTextParamAsChainedString(g, kOptionCalcExprWindow, &r->item.name);
  if (windowOption(kOptionWindowBox)) {
    Point2D a, b;
    if (!getRectangleParam(g, kOptionWindowBox, unit, true, a, b)) return;
    r->item.start = a;
    r->item.end = b;
  }
  // Width and length come after the box, because they change its corners. The width counts from
  // the start corner: a start at x = 10 and width 30 put the end at 40. The length counts down
  // from the end corner: an end at y = 200 and length 50 put the start at 150.
  if (windowOption(kOptionWidthWindow)) {
    float width = 0.0f;
    if (!windowLength(kOptionWidthWindow, 0, &width)) return;
    r->item.end.x = r->item.start.x + width;
  }
  if (windowOption(kOptionLengthWindow)) {
    float length = 0.0f;
    if (!windowLength(kOptionLengthWindow, 0, &length)) return;
    r->item.start.y = r->item.end.y - length;
  }
  // The anchor goes through a local variable, and the record is changed only when the option could
  // be read.
  int16_t anchor = static_cast<int16_t>(r->item.anchor);
  if (!getJustificationOption(g, anchor)) return;
  r->item.anchor = anchor;
}

bool storeFileWindowItem(FileWindowRecord* record) {
  FileWinItem* item = newItemOf<FileWinItem>();
  *item = record->item;
  // The assignment above copied the whole record, so the link, kind and line type are set after
  // it. The name gets its own copy because the command frees the record's string once this
  // returns.
  item->next = nullptr;
  item->kind = ItemKind::FileWin;
  item->typeCode = record->lineType;
  item->name = copyString(record->item.name);
  return allocItemNumber(nullptr, false, item) != nullptr;
}

void fileWindowCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  // The order of these tests decides when several options are given: reprinting comes before
  // updating, and updating before filling from a selection. A new window is made only when none of
  // the three is given, and then it needs a box.
  if (windowOption(kOptionReprintWindow)) {
    repeatIntoSiblingWindows(workspace, call.view);
    return;
  }
  const bool update = windowOption(kOptionUpdateWindow), selection = windowOption(kOptionSelectionWindow);
  if (!update && !selection && !windowOption(kOptionWindowBox)) return windowFail(status::UIDMIS);
  if (!workspace || !currentView()) return windowFail(status::UWSCUR);
  FileWindowRecord record;
  // Defaults for options that are not typed: file type 2, file number 1 and anchor 4.
  record.item.fileType = 2;
  record.item.fileNumber = 1;
  record.item.anchor = 4;
  if (update) {
    readFileWindowOptions(&record);
    if (windowBlank()) updateWindows(workspace, record);
    // Freed whether or not the reading succeeded, since the name may have been stored before a
    // later option failed.
    freeString(&record.item.name);
    return;
  }
  if (selection) {
    fillWindowFromSelection(workspace);
    return;
  }
  // A new window needs an item number, so unless one was given the current number is checked
  // before any option is read.
  if (!windowOption(kOptionItem) && !checkCurrentItemNumber()) return;
  readFileWindowOptions(&record);
  if (windowBlank()) {
    // File type 8 becomes an assembly window made of sections; other types are stored as a single
    // item.
    if (record.item.fileType == 8)
      newAssemblyWindow(workspace, record);
    else
      storeFileWindowItem(&record);
  }
  freeString(&record.item.name);
}

}  // namespace engine
