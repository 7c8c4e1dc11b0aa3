/*
 * Turns a layer's name or number into a section path, the path into a tree node, and then moves
 * the view's cursor there or empties the node. Layer names are kept in workspace variables and the
 * layers themselves in the section tree, so making a layer has to write both. goLayer does the
 * work for GOLAYER and can also be asked about a layer without changing it; chooseWorkSection and
 * enterWorkSection then decide where new items go. HIDELAYER and SHOWLAYER share
 * resetLayerCommand. What is about to be removed or overwritten is noted for undo first, and this
 * order must be kept.
 */
#include "engine/workspace_commands/layer_commands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/item.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/expressions/option_values.h"
#include "engine/layers/layer_table.h"
#include "engine/sections/boxes.h"
#include "engine/sections/folded_section.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr int kOptionClass = 37;
constexpr int kOptionEmpty = 94;
constexpr int kOptionItem = 139;

constexpr int kCreatableLayers = 100;      // GOLAYER makes no 100th layer
// Item numbers are held as hundredths: 15000 is the number 150.00 and 19999 is 199.99.
constexpr int16_t kWorkSectionStart = 15000;  // a new "U" section's number
constexpr int16_t kWorkSectionFull = 19999;   // above it the next "U" opens
constexpr int16_t kLayerRootLimit = 28999;    // layers sit at or below it
constexpr int16_t kLayerItemsLast = 30000;    // the items HIDELAYER notes for undo

VariableStore* vars(EngineContext* workspace) { return &workspace->variables.store; }

// Record names are padded with blanks; this returns the part before the padding. A missing node or
// record, or a name of blanks only, gives an empty text, so callers can compare the result without
// a null test.
std::string trimmedName(const ItemTreeNode* node) {
  if (!node || !node->record) return {};
  std::string name(node->record->name.data(), node->record->name.size());
  const size_t end = name.find_last_not_of(' ');
  name.erase(end == std::string::npos ? 0 : end + 1);
  return name;
}

// A variable that cannot be read gives an empty text. The error goes into a local status word, so
// looking for a name does not disturb the command's status.
std::string readText(EngineContext* workspace, const std::string& name) {
  std::string text;
  platform::StatusWord ignored;
  if (!getStringVariableStd(vars(workspace), ignored, name, text)) text.clear();
  return text;
}

// Gives 0 when the variable cannot be read, which makes the loops from 1 to the count do nothing.
// Fractions are cut off, not rounded.
int readWhole(EngineContext* workspace, const std::string& name) {
  float value = 0.0f;
  platform::StatusWord ignored;
  if (!getNumberVariable(vars(workspace), ignored, name, value)) return 0;
  return static_cast<int>(value);
}

// Workspaces of these two modes keep layer names and their count in the "OLAY.SHT1." variables and
// name the sections "L1O<n>"; the others use "O<n>N$" and "O<n>".
bool layoutLike(const EngineContext* workspace) { return workspace->mode == 3 || workspace->mode == 6; }

// For n = 2 this is "OLAY.SHT1.O2."; callers append the member's name, such as "NAME$", straight
// after the dot.
std::string sheetOverlayGroup(int n) { return "OLAY.SHT1.O" + std::to_string(n) + "."; }

// The path of a named layout layer (":DIE...", ":STRIP...") when the name
// starts with one; empty otherwise.
bool isLayoutLayerPath(const std::string& name) {
  if (name.empty() || name[0] != ':') return false;
  // The first two layout layer names are passed over. Only the beginning is compared, so more of
  // the path may follow the layer's name.
  for (int i = 2; i < kLayoutLayerCount; ++i) {
    const std::string prefix = std::string(":") + layoutLayerName(i);
    if (name.compare(0, prefix.size(), prefix) == 0) return true;
  }
  return false;
}

// The path of the layer named so, the last one when several share it; empty
// when there is none.
std::string layerPathOfName(EngineContext* workspace, const std::string& name) {
  // The loops have no early exit: a later match overwrites an earlier one, which is how the
  // highest number wins.
  std::string path;
  if (layoutLike(workspace)) {
    const int count = readWhole(workspace, "OLAY.SHT1.N");
    for (int i = 1; i <= count; ++i)
      if (readText(workspace, sheetOverlayGroup(i) + "NAME$") == name) path = ":L1O" + std::to_string(i);
  } else {
    const int count = layerCount(workspace);
    for (int i = 1; i <= count; ++i)
      if (readText(workspace, "O" + std::to_string(i) + "N$") == name) path = ":O" + std::to_string(i);
  }
  return path;
}

// Must be called before the variable is changed, so that the old value is the one kept. Does
// nothing while undo is not recording.
void saveForUndo(EngineContext* workspace, const std::string& name) {
  if (workspace->undo.recording != 0) saveUndoVariableByName(workspace, name);
}

// A section item of that name and number in the parent, noted for undo as a
// new entry.
ItemTreeNode* makeSection(EngineContext* workspace, ItemTreeNode* parent, const std::string& name, int16_t number,
                          int16_t sectionClass) {
  SectionItem* item = newNamedSectionItem(name.c_str(), number);
  item->typeCode = sectionClass;
  // Stays null when the insertion gives no node; then no undo entry is written and the caller gets
  // null.
  ItemTreeNode* node = nullptr;
  insertItemInSection(workspace, item, parent, &node);
  if (node) recordUndoItemOf(workspace, parent, number, number, false, false);
  return node;
}

// Makes layer count + 1 named so, with its first work section; the path, or
// empty when no further layer can be made.
std::string makeNamedLayer(EngineContext* workspace, const std::string& name, int sectionClass) {
  const int count = layoutLike(workspace) ? readWhole(workspace, "OLAY.SHT1.N") : layerCount(workspace);
  if (count >= kCreatableLayers) return {};
  // New layers go 100 above the highest number found up to the limit: after 300 comes 400. A
  // result below 100 counts as 100, so the first layer gets 200. A layer at 28950 leads to 29050,
  // which the next search no longer sees; it would arrive at the same number again, hence the test
  // that follows.
  const int16_t number =
      int16_t(std::max<int>(itemNumberAtOrBefore(workspace->root, kLayerRootLimit), 100) + 100);
  // The number after the last layer place is taken: no layer can follow.
  if (hasEntry(workspace->root, number)) return {};
  const int d = count + 1;
  std::string sectionName;
  platform::StatusWord& status = engineStatus().statusCode;
  saveForUndo(workspace, "ZNOL");
  saveForUndo(workspace, "ZNOL2");
  if (layoutLike(workspace)) {
    for (const char* group : {"OLAY.", "OLAY.SHT1.", "OLAY.SHT1.N", "OLAY.SHT2.", "OLAY.SHT2.N", "OLAY.SHT3.",
                              "OLAY.SHT3.N"})
      if (group[std::strlen(group) - 1] == '.') defineVariable(vars(workspace), status, group);
    // The layer's own group is defined after the groups around it and before its members are set.
    defineVariable(vars(workspace), status, sheetOverlayGroup(d));
    saveForUndo(workspace, "OLAY.SHT1.N");
    setStringVariableStd(vars(workspace), status, sheetOverlayGroup(d) + "NAME$", name);
    setNumberVariable(vars(workspace), status, sheetOverlayGroup(d) + "ON", 1.0f);
    setNumberVariable(vars(workspace), status, "OLAY.SHT1.N", float(d));
    sectionName = "L1O" + std::to_string(d);
  } else {
    setStringVariableStd(vars(workspace), status, "O" + std::to_string(d) + "N$", name.substr(0, kLayerNameSize - 1));
    sectionName = "O" + std::to_string(d);
  }
  setLayerCount(workspace, d);
  ItemTreeNode* layer = makeSection(workspace, workspace->root, sectionName, number, int16_t(sectionClass));
  if (!layer) return {};
  // The new layer gets its first work section at once, so chooseWorkSection finds one there when
  // goLayer enters the layer.
  makeSection(workspace, layer, "U1", kWorkSectionStart, 0);
  return ":" + sectionName;
}

bool layerLocked(EngineContext* workspace, ItemTreeNode* layer) {
  // A section without a slot in the lock table counts as unlocked; the range test also keeps the
  // index inside the table.
  const int slot = layoutLayerSlot(workspace, layer);
  return slot >= 0 && slot < kOverlaySlots && workspace->overlayLocks[size_t(slot)] != 0;
}

// The highest number used in the section, and at least the section's own
// number in its parent: the items of a work section continue after it.
int16_t workNumberAfter(const ItemTreeNode* section) {
  return int16_t(std::max<int>(lastItemNumber(section), section->firstNumber));
}

// Makes the section the view's target and sets the number of the next item. The cursor is
// completed with its transform before it is copied into the view.
void enterWorkSection(EngineContext* workspace, EngineView* view, ItemTreeNode* work) {
  SectionCursor cursor;
  setSectionCursor(workspace, work, &cursor);
  updateCursorTransform(false, &cursor);
  view->targetCursor = cursor;
  view->flags[1] = 1;
  view->viewNumberStep = kDefaultItemNumberStep;
  // Added up and limited as int before narrowing, so a section near the last number cannot
  // overflow int16_t. In an empty section placed at 15000 the first item gets 15000 plus the
  // default step.
  view->viewItemNumber = int16_t(std::min<int>(workNumberAfter(work) + kDefaultItemNumberStep, kLastItemNumber));
  noteLastItem(view);
}

// Empties a section: its items and sub-sections go (kept for undo), its box
// and the boxes above it follow.
void emptyLayerSection(EngineContext* workspace, ItemTreeNode* section) {
  // Recorded before the node is cleared, because afterwards there would be nothing left to keep.
  recordUndoItemOf(workspace, section, 1, kLayerItemsLast, true, true);
  clearItemNode(section);
  // The section's own box is reset first, so that the refresh of the parents works with the empty
  // box.
  resetBox(&section->box);
  if (section->parent) refreshNodePath(section->parent);
}

}  // namespace

ItemTreeNode* chooseWorkSection(EngineContext* workspace, const SectionCursor& cursor, bool layoutLayer) {
  ItemTreeNode* section = cursor.section;
  if (!workspace || !section) return nullptr;
  if (layoutLayer) {
    // The prefix test is made on the top-level section, so a cursor deeper inside the strip also
    // leads to "GEOM2".
    const char* geometry = trimmedName(topLevelSection(section)).rfind("FSTRIP", 0) == 0 ? "GEOM2" : "GEOM";
    ItemTreeNode* inside = lookupSection(workspace, section, geometry);
    // Only a direct child is accepted. A section found elsewhere is ignored and a new one is made
    // 100 after the last item.
    if (!inside || inside->record->parentSection != section)
      inside = makeSection(workspace, section, geometry, int16_t(lastItemNumber(section) + 100), 0);
    if (!inside) return nullptr;
    section = inside;
  }
  // The entries are visited in rising order, so this ends as the "U" section with the highest item
  // number, which need not be the one with the highest number in its name.
  ItemTreeNode* last = nullptr;
  for (int n = itemNumberAtOrAfter(section, 1); n > 0 && n <= kLastItemNumber; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = findSectionNode(section, int16_t(n));
    if (node && node->record && node->record->name[0] == 'U') last = node;
  }
  if (last && lastItemNumber(last) <= kWorkSectionFull) return last;
  std::string name = "U1";
  if (last) {
    // Reads up to four digits after the "U": "U12" is followed by "U13". A name without digits
    // there counts as 0 and is followed by "U1".
    const std::string text = trimmedName(last);
    int number = 0;
    for (size_t i = 1; i < text.size() && i <= 4 && text[i] >= '0' && text[i] <= '9'; ++i)
      number = number * 10 + (text[i] - '0');
    name = "U" + std::to_string(number + 1);
  }
  const int16_t after = lastItemNumber(section);
  // Keeps the new section behind everything in the layer: a last item at 15000 gives 15100, one at
  // 9000 gives 15000.
  const int16_t number = after >= kWorkSectionStart ? int16_t(after + 100) : kWorkSectionStart;
  return makeSection(workspace, section, name, number, 0);
}

int goLayer(EngineContext* workspace, EngineView* view, const std::string& name, int mode, int sectionClass) {
  if (!workspace || !workspace->root) return kGoLayerNotPossible;
  const bool layoutLayer = isLayoutLayerPath(name);
  std::string path = layoutLayer ? name : layerPathOfName(workspace, name);
  // Asking only: nothing is made, emptied or entered. The lock is answered before the contents,
  // and a layer counts as empty when its box is empty.
  if (mode <= 0) {
    if (path.empty()) return kGoLayerNotPossible;
    ItemTreeNode* layer = lookupSection(workspace, workspace->root, path.c_str());
    if (!layer) return kGoLayerNotPossible;
    if (layerLocked(workspace, layer)) return kGoLayerLocked;
    return isBoxEmpty(layer->box) ? kGoLayerEntered : kGoLayerHasItems;
  }
  // A layout layer's name is its own path and so is not empty here; such a layer is not created
  // when it is missing.
  if (path.empty()) path = makeNamedLayer(workspace, name, sectionClass);
  if (path.empty()) return kGoLayerNotPossible;
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, path.c_str());
  // Drops codes left behind while the layer was searched or made; from here on the caller learns
  // the outcome from the return value.
  engineStatus().statusCode.clear();
  if (!layer) return kGoLayerNotPossible;
  const bool locked = layerLocked(workspace, layer);
  // The lock protects the contents only. The view still enters a locked layer below, and the
  // result tells the caller about the lock.
  if (!locked && mode == 2) emptyLayerSection(workspace, layer);
  // Without a view the layer is still made or emptied, but no work section is chosen.
  if (view) {
    SectionCursor cursor;
    setSectionCursor(workspace, layer, &cursor);
    if (ItemTreeNode* work = chooseWorkSection(workspace, cursor, layoutLayer)) enterWorkSection(workspace, view, work);
  }
  return locked ? kGoLayerLocked : kGoLayerEntered;
}

void goLayerCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  // A missing name and an empty one give the same status. The parameters are checked before the
  // workspace, so their errors are reported first.
  if (!optionPresent(g, option::kLeadingArgument)) return (void)g.statusCode.set(status::UIDMIS);
  std::string name;
  textParamToString(g, option::kLeadingArgument, name);
  if (name.empty()) return (void)g.statusCode.set(status::UIDMIS);
  int16_t sectionClass = 0;
  if (optionPresent(g, kOptionClass) && !getCountParam(g, kOptionClass, sectionClass)) return;
  if (!call.workspace || !call.workspace->root || !call.view) return (void)g.statusCode.set(status::UWSCUR);
  const int mode = optionPresent(g, kOptionEmpty) ? 2 : 1;
  // The status is set after the call, since goLayer clears it on its way.
  const int result = goLayer(call.workspace, call.view, name, mode, sectionClass);
  if (result == kGoLayerNotPossible) g.statusCode.set(status::UIDVAL);
  else if (result == kGoLayerLocked) g.statusCode.set(status::LALOCK);
}

namespace {

// HIDELAYER and SHOWLAYER: empty the layer, then set its class.
void resetLayerCommand(const CommandCall& call, bool hide) {
  EngineGlobals& g = engineGlobals();
  const bool hasItem = optionPresent(g, kOptionItem);
  const bool hasClass = optionPresent(g, kOptionClass);
  if (!hasItem && !hasClass) return (void)g.statusCode.set(status::UIDMIS);
  // Either option may be left out: CLAss alone works on layer 1, and ITEm alone gives class 1 in
  // SHOWLAYER.
  int16_t layer = 1;
  int16_t sectionClass = 1;
  if (hasItem && !getCountParam(g, kOptionItem, layer)) return;
  if (hasClass && !getCountParam(g, kOptionClass, sectionClass)) return;
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !workspace->root) return (void)g.statusCode.set(status::UWSCUR);
  char path[16];
  layerPathName(layer, path);
  SectionCursor found;
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  findSectionFrom(path, int(std::strlen(path)), root, &found);
  if (!g.statusCode.isBlank() || !found.section) return;
  ItemTreeNode* section = found.section;

  // The view may stand in the layer or below it. Its place is remembered as a text path, because
  // emptying removes the sub-sections and the cursor would be left pointing at a node that is
  // gone.
  std::string viewPath;
  bool viewInside = false;
  if (view) {
    for (ItemTreeNode* n = view->targetCursor.section; n; n = n->record ? n->record->parentSection : nullptr)
      if (n == section) viewInside = true;
    if (viewInside) cursorPathText(view->targetCursor, &viewPath);
  }
  emptyLayerSection(workspace, section);
  // HIDELAYER sets its fixed class whatever CLAss says. For SHOWLAYER a value outside 1 to 99
  // leaves the present class alone.
  if (hide) section->record->sectionClass = kHiddenLayerClass;
  else if (sectionClass >= 1 && sectionClass <= 99) section->record->sectionClass = sectionClass;

  if (view && viewInside) {
    // A view that stood in the layer itself finds its path again; one that stood in a removed
    // sub-section does not, and goes to the root.
    ItemTreeNode* again = lookupSection(workspace, workspace->root, viewPath.c_str());
    if (again) setSectionCursor(workspace, again, &view->targetCursor);
    else setSectionCursor(workspace, workspace->root, &view->targetCursor);
    // The next item number is worked out again from the section the view is in now; a step of zero
    // or below is replaced by the default.
    const int step = view->viewNumberStep > 0 ? view->viewNumberStep : kDefaultItemNumberStep;
    view->viewItemNumber = int16_t(std::min<int>(cursorLastItemNumber(view->targetCursor) + step, kLastItemNumber));
  }
  // Done last, when the layer has its hidden class and the view's cursor points at an existing
  // section again.
  if (hide) leaveHiddenCurrentLayer(workspace);
}

}  // namespace

void hideLayerCommand(const CommandCall& call) { resetLayerCommand(call, true); }
void showLayerCommand(const CommandCall& call) { resetLayerCommand(call, false); }

void addLayerCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("GOLAYER")), &goLayerCommand);
  table.set(handlerSlot(commandCodeOf("HIDELAYER")), &hideLayerCommand);
  table.set(handlerSlot(commandCodeOf("SHOWLAYER")), &showLayerCommand);
}

}  // namespace engine
