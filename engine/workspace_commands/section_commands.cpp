#include "engine/workspace_commands/section_commands.h"

#include <cctype>
#include <string>

#include "engine/base/item.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/item_reports.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kOptionClass = 37;
constexpr int kOptionCp = 54;
constexpr int kOptionStroke = 244;
constexpr int kOptionStrokeWidth = 250;

constexpr int kMaxSectionLevels = 54;   // a cursor at this level takes no further section
constexpr size_t kItemRefPrefixLength = 9;

// What a failed command puts back.
struct SavedViewPlace {
  explicit SavedViewPlace(const EngineView& view)
      : cursor(view.targetCursor), next(view.viewItemNumber), adding(view.flags[1]) {}
  void restore(EngineView* view) const {
    view->targetCursor = cursor;
    view->viewItemNumber = next;
    view->flags[1] = adding;
  }
  SectionCursor cursor;
  int16_t next;
  uint8_t adding;
};

bool programRunning(const EngineGlobals& g) { return g.interpreter.calls.executionLevel != 0; }

bool viewAtRoot(const EngineContext* workspace, const EngineView* view) {
  return view->targetCursor.depth == 0 && view->targetCursor.section == workspace->root;
}

int16_t newSectionStartNumber(const EngineContext* workspace) {
  return workspace->lowestNewItemNumber > 0 ? workspace->lowestNewItemNumber : kDefaultItemNumberStep;
}

int16_t defaultStep(const EngineView* view) {
  return view->defaultNumberStep > 0 ? view->defaultNumberStep : kDefaultItemNumberStep;
}

SectionName paddedName(std::string_view name) {
  SectionName padded;
  padded.fill(' ');
  for (size_t i = 0; i < name.size() && i < padded.size(); ++i) padded[i] = name[i];
  return padded;
}

bool validNameCharacter(char c, bool first) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (std::isupper(u) || std::isdigit(u)) return true;
  return first && u > ' ' && u < 127 && c != ':' && c != '^';
}

// The section name of the command's text, upper-cased.
[[nodiscard]] bool readSectionName(EngineGlobals& g, size_t limit, std::string* out) {
  getTextParamUpper(g, option::kLeadingArgument, *out);
  if (out->empty()) return (void)g.statusCode.set(status::UISNAM), false;
  if (out->size() > limit) return (void)g.statusCode.set(status::USNLNG), false;
  for (size_t i = 0; i < out->size(); ++i)
    if (!validNameCharacter((*out)[i], i == 0)) return (void)g.statusCode.set(status::UISNAM), false;
  return true;
}

struct SectionAttributes {
  int16_t sectionClass = 0;
  int16_t stroke = 0;
  float strokeWidth = 0.0f;
};

[[nodiscard]] bool readSectionAttributes(EngineGlobals& g, const EngineContext* workspace, SectionAttributes* out) {
  if (optionPresent(g, kOptionClass) && !getCountParam(g, kOptionClass, out->sectionClass)) return false;
  if (optionPresent(g, kOptionStroke) && !getCountParam(g, kOptionStroke, out->stroke)) return false;
  if (optionPresent(g, kOptionStrokeWidth)) {
    const float scale = workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
    if (!getLengthParam(g, kOptionStrokeWidth, scale, out->strokeWidth)) return false;
  }
  return g.statusCode.isBlank();
}

void enterCursor(EngineView* view, SectionCursor cursor) {
  updateCursorTransform(false, &cursor);
  view->targetCursor = cursor;
}

void writeSectionLine(const char* lead, const SectionCursor& cursor, const char* ending) {
  std::string path;
  cursorPathText(cursor, &path);
  TextOutput& out = engineGlobals().output;
  writeText(out, lead);
  writeStdString(out, path);
  writeText(out, ending);
  writeNewLine(out);
}

void showCurrentPosition(const EngineContext* workspace, const EngineView* view) {
  if (programRunning(engineGlobals())) return;
  writeCurrentPosition(workspace, view->currentPoint);
}

// OLD's work on the current workspace and view: true when the view entered
// the section; on failure the view's place is as it was.
bool enterNamedSection(EngineGlobals& g, EngineContext* workspace, EngineView* view) {
  if (!workspace || !workspace->root || !view) return (void)g.statusCode.set(status::UWSCUR), false;
  const SavedViewPlace saved(*view);
  SectionCursor cursor;
  findSectionParam(g, parameterSlot(g, option::kLeadingArgument).firstText, &cursor);
  if (g.statusCode.isBlank() && !cursor.section) g.statusCode.set(status::USNNOT);
  if (!g.statusCode.isBlank()) {
    saved.restore(view);
    return false;
  }
  view->targetCursor = cursor;
  const bool adding = cursor.depth == 0;
  view->flags[1] = adding ? 1 : 0;
  if (adding) {
    view->viewNumberStep = defaultStep(view);
    const int32_t step = view->viewNumberStep;
    const int32_t last = cursorLastItemNumber(cursor);
    int32_t next = last - last % step + step;
    if (next < workspace->lowestNewItemNumber) next = workspace->lowestNewItemNumber;
    if (next > kLastItemNumber) {
      view->viewItemNumber = 0;
      view->flags[1] = 0;
    } else {
      view->viewItemNumber = static_cast<int16_t>(next);
      if (!optionPresent(g, kOptionCp)) noteLastItem(view);
    }
  }
  if (g.interpreter.calls.inputLevel == 0) {
    if (viewAtRoot(workspace, view)) {
      writeLine(g.output, "  Top section entered.");
    } else {
      writeSectionLine("  Section ", cursor, " entered.");
    }
    if (view->flags[1]) showCurrentPosition(workspace, view);
  }
  return true;
}

// The number of a section NEW makes after the entry a (0 at the root) of the
// view's section.
[[nodiscard]] bool numberAfter(EngineGlobals& g, const EngineView* view, int a, int16_t* number) {
  if (view->flags[1] && view->viewItemNumber > 0) {
    *number = view->viewItemNumber;
    return true;
  }
  const int c = itemNumberAtOrAfter(view->targetCursor.section, a + 1);
  if (c <= kLastItemNumber && c == a + 1) return (void)g.statusCode.set(status::UILSPA), false;
  int step = defaultStep(view);
  if (c <= kLastItemNumber) step = chooseItemNumberStep(a, c, 2, view->viewNumberStep);
  if (!g.statusCode.isBlank()) return false;
  if (step <= 0) return (void)g.statusCode.set(status::UILSPA), false;
  const int next = a + step - a % step;
  if (next > kLastItemNumber) return (void)g.statusCode.set(status::UILCUR), false;
  *number = static_cast<int16_t>(next);
  return true;
}

bool commandNotesUndo(const EngineGlobals& g) {
  return g.commandCode == commandCodeOf("NEW") || g.commandCode == commandCodeOf("SECtion");
}

void noteNewEntry(EngineContext* workspace, const SectionCursor& holder, int16_t number) {
  recordUndoItem(workspace, holder, number, number, false, false);
}

// SECtion with ITEMREF: a numbered section of the prefix at the referenced
// place, which the view enters.
[[nodiscard]] bool createNumberedSectionAtReference(EngineContext* workspace, EngineView* view,
                                                    const std::string& prefix, int16_t sectionClass) {
  ItemTreeNode* node = createNumberedSection(prefix.c_str());
  if (!node || !node->record || !engineStatus().statusCode.isBlank()) return false;
  node->record->sectionClass = sectionClass;
  SectionCursor holder;
  setSectionCursor(workspace, node->record->parentSection ? node->record->parentSection : workspace->root, &holder);
  noteNewEntry(workspace, holder, node->firstNumber);
  SectionCursor cursor;
  setSectionCursor(workspace, node, &cursor);
  enterCursor(view, cursor);
  view->viewItemNumber = newSectionStartNumber(workspace);
  view->flags[1] = 1;
  return true;
}

}  // namespace

bool reuseEmptyLayerSection(std::string_view name) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view || !workspace->root || !workspace->statementSwitches.reuseOverlaySections) return false;
  if (!viewAtRoot(workspace, view)) return false;
  if (name.size() < 2 || name[0] != 'O') return false;
  for (char c : name.substr(1))
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  SectionCursor found;
  found.workspace = workspace;
  platform::StatusWord ignored;
  if (!findChildSection(workspace->root, paddedName(name), &found, &ignored)) return false;
  return found.depth == 0 && found.section && !hasFirstChild(found.section);
}

bool createSectionAtViewNext(std::string_view name, int16_t sectionClass, int16_t stroke, float strokeWidth) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !workspace->root || !view || !view->targetCursor.section)
    return (void)g.statusCode.set(status::UWSCUR), false;
  const SectionCursor holder = view->targetCursor;
  const SectionName padded = paddedName(name);
  SectionCursor existing;
  existing.workspace = workspace;
  platform::StatusWord ignored;
  if (findChildSection(holder.section, padded, &existing, &ignored)) return (void)g.statusCode.set(status::USNDEF), false;
  const int16_t number = view->viewItemNumber;
  if (!view->flags[1] || number <= 0 || number > kLastItemNumber) return (void)g.statusCode.set(status::UILCUR), false;
  if (itemNumberAtOrAfter(holder.section, number) == number) return (void)g.statusCode.set(status::UILEXT), false;

  SectionItem* item = newItemOf<SectionItem>();
  item->name = padded;
  item->number = number;
  item->typeCode = sectionClass;
  item->marginMode = stroke;
  item->margin = strokeWidth;
  ItemTreeNode* node = nullptr;
  insertItemInSection(workspace, item, holder.section, &node);
  if (!node || !node->record) return (void)g.statusCode.set(status::UILCUR), false;
  if (commandNotesUndo(g)) noteNewEntry(workspace, holder, number);

  SectionCursor inside = holder;
  inside.section = node;
  enterCursor(view, inside);
  view->flags[1] = 1;
  view->viewItemNumber = newSectionStartNumber(workspace);
  view->viewNumberStep = defaultStep(view);
  if (!optionPresent(g, kOptionCp)) noteLastItem(view);
  return true;
}

void newSectionCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  SectionAttributes attributes;
  if (!readSectionAttributes(g, workspace, &attributes)) return;
  if (!workspace || !workspace->root || !view) return (void)g.statusCode.set(status::UWSCUR);
  if (!checkSectionWritable(view->targetCursor)) return;
  std::string name;
  if (!readSectionName(g, kSectionNameLength, &name)) return;

  const SavedViewPlace saved(*view);
  int a = 0;
  if (!viewAtRoot(workspace, view)) {
    // The new section follows the current one in its parent.
    ItemTreeNode* current = view->targetCursor.section;
    a = current->firstNumber;
    ItemTreeNode* parent = current->record && current->record->parentSection ? current->record->parentSection
                                                                             : workspace->root;
    SectionCursor up = view->targetCursor;
    up.section = parent;
    enterCursor(view, up);
    view->viewItemNumber = 0;
    view->flags[1] = 0;
  }
  if (reuseEmptyLayerSection(name)) {
    if (!enterNamedSection(g, workspace, view)) saved.restore(view);
    return;
  }
  int16_t number = 0;
  if (!numberAfter(g, view, a, &number)) return saved.restore(view);
  view->viewItemNumber = number;
  view->flags[1] = 1;
  if (!createSectionAtViewNext(name, attributes.sectionClass, attributes.stroke, attributes.strokeWidth))
    return saved.restore(view);
  if (!programRunning(g)) writeSectionLine("  Section ", view->targetCursor, " created.");
}

void sectionCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  SectionAttributes attributes;
  if (!readSectionAttributes(g, workspace, &attributes)) return;
  const bool byReference = optionPresent(g, kOptionItemRef);
  if (!workspace || !workspace->root || !view) return (void)g.statusCode.set(status::UWSCUR);
  if (!checkSectionWritable(view->targetCursor)) return;
  if (sectionLevel(view->targetCursor) >= kMaxSectionLevels) return (void)g.statusCode.set(status::UWSLEV);
  std::string name;
  if (!readSectionName(g, byReference ? kItemRefPrefixLength : kSectionNameLength, &name)) return;
  if (reuseEmptyLayerSection(name)) return (void)enterNamedSection(g, workspace, view);

  const SavedViewPlace saved(*view);
  const bool made = byReference
                        ? createNumberedSectionAtReference(workspace, view, name, attributes.sectionClass)
                        : createSectionAtViewNext(name, attributes.sectionClass, attributes.stroke,
                                                  attributes.strokeWidth);
  if (!made || !g.statusCode.isBlank()) return saved.restore(view);
  if (!programRunning(g)) writeSectionLine("  section ", view->targetCursor, " created.");
}

void oldSectionCommand(const CommandCall& call) {
  (void)enterNamedSection(engineGlobals(), call.workspace, call.view);
}

void addSectionCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("NEW")), &newSectionCommand);
  table.set(handlerSlot(commandCodeOf("SECtion")), &sectionCommand);
  table.set(handlerSlot(commandCodeOf("OLD")), &oldSectionCommand);
}

}  // namespace engine
