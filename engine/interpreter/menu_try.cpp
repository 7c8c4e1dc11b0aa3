// MTRY and MRECOVER.
#include "engine/interpreter/menu_try.h"

#include <string>
#include <string_view>

#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/text_output.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kLnOption = 157;
constexpr int kSelectionOption = 226;
constexpr int kSnOption = 234;
constexpr int kSnamesOption = 235;
// What separates the section names of SNAmes (a quoted list is taken too).
constexpr const char* kNameSeparators = " ,'\"";

// The section new items go into: the current view's target section, else
// the workspace's current section.
SectionCursor& workingSection(EngineContext& ws) {
  if (EngineView* view = currentView(); view != nullptr && view->targetCursor.section != nullptr) {
    return view->targetCursor;
  }
  return ws.currentSection;
}

bool designLoaded(const EngineContext* ws) { return ws != nullptr && ws->root != nullptr; }

std::string optionText(const EngineGlobals& g, int option) {
  const ParameterSlot& slot = parameterSlot(g, option);
  return slot.textCount > 0 ? std::string(textAt(g, slot.firstText)) : std::string();
}

// Deletes the sections named by a blank- or comma-separated list of paths
// (taken from the section that was current at MTRY when it was kept, else
// from the working section); names that lead nowhere are passed over.
void deleteNamedSections(EngineGlobals& g, EngineContext& ws, std::string_view names) {
  const ErrorRecovery& r = g.interpreter.recovery;
  SectionCursor base = workingSection(ws);
  if (r.menuTryKeptSection) {
    SectionCursor kept;
    platform::StatusWord st;
    resolveSectionPathTo(r.menuTrySection.c_str(), static_cast<int>(r.menuTrySection.size()), ws.currentSection,
                         &kept, &st);
    if (st.isBlank() && kept.section != nullptr) base = kept;
  }
  size_t i = 0;
  while (i < names.size()) {
    const size_t start = names.find_first_not_of(kNameSeparators, i);
    if (start == std::string_view::npos) break;
    size_t end = names.find_first_of(kNameSeparators, start);
    if (end == std::string_view::npos) end = names.size();
    i = end;
    const std::string path(names.substr(start, end - start));
    SectionCursor found;
    platform::StatusWord st;
    resolveSectionPathTo(path.c_str(), static_cast<int>(path.size()), base, &found, &st);
    ItemTreeNode* node = found.section;
    if (!st.isBlank() || node == nullptr || node->record == nullptr || found.workspace != &ws) continue;
    ItemTreeNode* parent = node->record->parentSection;
    if (parent == nullptr) continue;  // never the root
    deleteItemByNumber(parent, node->firstNumber);
  }
}

void clearSavedState(ErrorRecovery& r) {
  r.menuTryOpen = r.menuTrySelection = r.menuTryKeptSection = r.menuTryKeptNumbering = 0;
  r.menuTrySectionNames.clear();
  r.menuTrySection.clear();
  r.menuTryItemNumber = r.menuTryItemStep = 0;
  r.menuTryPositionX = r.menuTryPositionY = r.menuTryAngle = 0.0f;
  r.menuTryLevel = 0;
}

// Back to the kept section and its numbering.
void restoreView(EngineGlobals& g, EngineContext& ws) {
  ErrorRecovery& r = g.interpreter.recovery;
  SectionCursor section;
  platform::StatusWord st;
  resolveSectionPathTo(r.menuTrySection.c_str(), static_cast<int>(r.menuTrySection.size()), ws.currentSection,
                       &section, &st);
  if (!st.isBlank() || section.section == nullptr) return;
  EngineView* view = currentView();
  if (view != nullptr && view->targetCursor.section != nullptr) {
    view->targetCursor = section;
  } else {
    ws.currentSection = section;
  }
  if (view == nullptr) return;
  if (r.menuTryKeptNumbering) {
    if (hasEntry(section.section, r.menuTryItemNumber)) {
      g.statusCode.set(status::UILEXT);
      return;
    }
    view->viewItemNumber = r.menuTryItemNumber;
    view->viewNumberStep = r.menuTryItemStep;
    view->currentPoint = Point2D{r.menuTryPositionX, r.menuTryPositionY};
    view->currentAngle = r.menuTryAngle;
  } else {
    advanceViewItemNumber(section.section);
  }
}

// With SELection: the point marks and the marked lines the menu's work left
// are taken off the view (drawn again in complement mode) and forgotten.
void dropMarks(EngineContext* ws) {
  if (ws != nullptr && ws->markState.marks) {
    redrawMarks(false);
    ws->markState.marks.reset();
    ws->markState.marksChanged = 0;
  }
  clearMarkedLines();
}

}  // namespace

void menuTry(EngineGlobals& g) {
  ErrorRecovery& r = g.interpreter.recovery;
  if (r.menuTryOpen) {
    if (g.interpreter.control.controlLevelCount > r.menuTryLevel) return (void)g.statusCode.set(status::UICCON);
    menuRecover(g);
    if (!g.statusCode.isBlank()) return;
  }
  clearSavedState(r);
  const OptionPresentSet& present = g.parsed.present;
  r.menuTryOpen = 1;
  r.menuTrySelection = present.test(kSelectionOption) ? 1 : 0;
  r.menuTryLevel = g.interpreter.control.controlLevelCount;
  if (present.test(kSnamesOption)) r.menuTrySectionNames = optionText(g, kSnamesOption);
  EngineContext* ws = currentWorkspace();
  if (!designLoaded(ws) || !(present.test(kLnOption) || present.test(kSnOption))) return;
  cursorPathText(workingSection(*ws), &r.menuTrySection);
  r.menuTryKeptSection = 1;
  EngineView* view = currentView();
  if (!present.test(kLnOption) || view == nullptr) return;
  r.menuTryKeptNumbering = 1;
  r.menuTryItemNumber = view->viewItemNumber;
  r.menuTryItemStep = view->viewNumberStep;
  r.menuTryPositionX = view->currentPoint.x;
  r.menuTryPositionY = view->currentPoint.y;
  r.menuTryAngle = view->currentAngle;
}

void menuRecover(EngineGlobals& g) {
  writeChar(g.output, static_cast<char>(kClearToEndOfLineCode));  // the rest of the prompt line
  ErrorRecovery& r = g.interpreter.recovery;
  if (!r.menuTryOpen) return;
  EngineContext* ws = currentWorkspace();
  if (r.menuTrySelection) dropMarks(ws);
  if (designLoaded(ws)) {
    deleteNamedSections(g, *ws, r.menuTrySectionNames);
    if (r.menuTryKeptSection) restoreView(g, *ws);
  }
  const platform::StatusWord status = g.statusCode;
  clearSavedState(r);
  g.statusCode = status;
}

}  // namespace engine
