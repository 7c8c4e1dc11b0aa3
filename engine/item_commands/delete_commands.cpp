#include "engine/item_commands/delete_commands.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/parser/keywords.h"
#include "engine/item_commands/command_selection.h"
#include "engine/layers/part_boxes.h"
#include "engine/layouts/layer_groups.h"
#include "engine/layers/part_sizes.h"
#include "engine/layers/parts_table.h"
#include "engine/item_commands/embedded_files.h"
#include "engine/item_commands/selection_driver.h"
#include "engine/geometry_commands/item_reports.h"
#include "engine/item_commands/yes_no.h"
#include "engine/scan/item_scan.h"
#include "engine/plot_output/view_marks.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kFirstSectionItemNumber = 100;

bool hasOption(const EngineGlobals& g, const char* spelling) {
  const int option = optionKeywordNumber(spelling);
  return option >= 0 && option != kNoOption && optionPresent(g, option);
}

// The items queued while the scan is inside one section; deleted when the
// scan leaves it, so that the walk never meets a node that is gone.
struct QueuedSection {
  SectionCursor cursor;
  bool readOnly = false;
  std::vector<int16_t> numbers;
};

struct DeleteRun {
  bool renumber = false;
  int16_t firstFree = kNoItemNumber;
  int count = 0;
  const SectionCursor* viewSection = nullptr;
};

// A step being recorded keeps a copy of the entry (a section with all it
// holds), so that undo puts it back.
void keepForUndo(const SectionCursor& cursor, int16_t number) {
  EngineContext* workspace = currentWorkspace();
  if (workspace != nullptr && workspace->undo.recording != 0)
    recordUndoItem(workspace, cursor, number, number, true, true);
}

void deleteQueued(QueuedSection& queued, DeleteRun& run) {
  for (int16_t number : queued.numbers) {
    if (queued.readOnly || !queued.cursor.section) continue;
    ++run.count;
    if (run.renumber && run.firstFree >= kNoItemNumber && sameSectionCursor(queued.cursor, *run.viewSection))
      run.firstFree = number;
    keepForUndo(queued.cursor, number);
    // The item's picture is wiped before it goes.
    if (const Item* item = findItem(queued.cursor.section, number)) eraseItemInView(queued.cursor, *item);
    deleteItemByNumber(queued.cursor.section, number);
  }
  queued.numbers.clear();
}

// The lowest first number of the filter's item-number ranges (a range from
// 0 or 1 counts from the smaller of its end and the first section item
// number), else of the leading references; 30001 when there is none.
int16_t firstNumberToFree(const std::vector<LeadingReference>& refs) {
  int16_t first = kNoItemNumber;
  for (const RangeNode* c = commandItemFilter().categories; c; c = c->nextCategory) {
    if (c->category != kCatItems) continue;
    for (const RangeNode* r = c; r; r = r->nextRange) {
      int16_t low = r->low;
      if (low <= 1) low = std::min<int16_t>(r->high, kFirstSectionItemNumber);
      first = std::min(first, low);
    }
  }
  if (first < kNoItemNumber) return first;
  for (const LeadingReference& ref : refs)
    if (ref.first > 0) first = std::min(first, ref.first);
  return first;
}

// After renumbering: the view's current position is the end of the item
// before the gap, which is written for the user.
void positionFromItemBefore(EngineContext* workspace, EngineView* view, int16_t first) {
  const int16_t before = previousItemNumber(view->targetCursor.section, first);
  Item* item = nullptr;
  if (before > 0) (void)getItemByNumber(view->targetCursor, before, &item);
  engineGlobals().statusCode.clear();
  if (const LineItem* line = asLine(item)) view->currentPoint = line->geometry.end;
  freeItem(&item);
  writeCurrentPosition(workspace, view->currentPoint);
}

}  // namespace

void deleteItemsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!buildItemFilterWithLevel(g, workspace, 1)) {
    resetCommandFilterState();
    return;
  }
  const SelectionDescription selection = describeItemSelection(g);
  std::vector<LeadingReference> refs;
  bool namesSection = false;
  if (leadingReferences(g, refs)) {
    for (const LeadingReference& ref : refs)
      if (!textAt(g, ref.pathText).empty()) namesSection = true;
  }
  DeleteRun run;
  run.renumber = call.command == commandCodeOf("DL") && commandItemFilter().level == 1 && !namesSection;
  if (!workspace || !workspace->root || !view) {
    g.statusCode.set(status::UWSCUR);
  } else if (view->targetCursor.depth > 0) {
    g.statusCode.set(status::UWSWRT);
  } else if (!selection.restricted && selection.references == 0 && !hasOption(g, "LEVel") &&
             !hasOption(g, "ALL")) {
    g.statusCode.set(status::UIKMSL);
  }
  ItemListEntry* criteria = nullptr;
  if (g.statusCode.isBlank() && leadingItemList(g, view->targetCursor, &criteria)) {
    const SectionCursor& target = view->targetCursor;
    run.viewSection = &view->targetCursor;
    if (run.renumber) run.firstFree = firstNumberToFree(refs);
    ItemScan* scan = nullptr;
    startItemScan(target, &commandItemFilter(), criteria, true, identityTransform(), 3, &scan);
    std::vector<QueuedSection> open(1);
    copySectionCursor(target, &open[0].cursor);
    while (scan && g.statusCode.isBlank()) {
      Item* item = nullptr;
      nextScanItem(&scan, &item);
      if (!item) break;
      if (const SectionItem* section = asSection(item)) {
        // The walk enters the section after handing out its SECTION item:
        // the section is found by its number in the one the scan is in.
        QueuedSection entered;
        copySectionCursor(open.back().cursor, &entered.cursor);
        ItemTreeNode* parent = open.back().cursor.section;
        ItemTreeNode* node = parent && open.size() > 1 ? findSectionNode(parent, item->number) : nullptr;
        if (open.size() == 1) {
          // The bracket of the section a range is walked in.
          if (scan && scan->walk) copySectionCursor(scan->walk->startCursor, &entered.cursor);
          node = entered.cursor.section;
        }
        entered.cursor.section = node;
        entered.readOnly = open.back().readOnly || section->external || !node;
        if (entered.readOnly && open.size() > 1) {
          if (!refs.empty()) g.statusCode.set(status::UISWRT);
          else if (scan && scan->walk) walkSkipCurrent(scan->walk);
        }
        open.push_back(std::move(entered));
      } else if (item->kind == ItemKind::End) {
        if (open.size() > 1) {
          deleteQueued(open.back(), run);
          open.pop_back();
        }
      } else {
        open.back().numbers.push_back(item->number);
      }
      freeItem(&item);
    }
    endItemScan(&scan);
    while (!open.empty()) {
      deleteQueued(open.back(), run);
      open.pop_back();
    }
    releaseItemList(&criteria);
    const bool renumbered = run.renumber && run.firstFree < kNoItemNumber && g.statusCode.isBlank();
    if (renumbered) {
      const int16_t next = itemNumberAtOrAfter(target.section, run.firstFree);
      if (next != run.firstFree) {
        view->viewNumberStep = view->defaultNumberStep;
        view->viewItemNumber = run.firstFree;
        int16_t step = chooseItemNumberStep(run.firstFree, next, 2, view->viewNumberStep);
        if (!g.statusCode.isBlank()) {
          g.statusCode.clear();
          step = 1;
        }
        view->viewNumberStep = step;
      }
      positionFromItemBefore(workspace, view, run.firstFree);
      view->flags[1] = 1;
    } else if (g.statusCode.isBlank() && g.interpreter.calls.executionLevel == 0) {
      writeCountLine(run.count, " item", " deleted.");
    }
  }
  resetCommandFilterState();
}

namespace {

// The box of every canvas part before a deletion (void for a part that
// cannot be measured), index 0 unused.
std::vector<BoundingBox> partBoxesBefore(EngineContext* workspace) {
  std::vector<BoundingBox> boxes;
  if (workspace == nullptr || workspace->partCount <= 0) return boxes;
  const int count = std::min<int>(workspace->partCount, kPartSlots - 1);
  boxes.resize(static_cast<size_t>(count) + 1);
  for (int part = 1; part <= count; ++part) boxes[static_cast<size_t>(part)] = partBox(workspace, part);
  return boxes;
}

// Deleting items from a part does not shrink the part's recorded size: the
// box from before is kept as its size for the design parts left without
// geometry of their own.
void keepPartSizes(EngineContext* workspace, const std::vector<BoundingBox>& before) {
  if (keepStoredPartSizes(workspace, before) > 0 && workspace->undo.recording != 0 &&
      workspace->undo.undoList != nullptr)
    workspace->undo.undoList->changed = 1;
}

}  // namespace

void deleteCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  if (hasOption(g, "EMBED")) {
    removeEmbeddedFile(call.workspace);
    return;
  }
  const std::vector<BoundingBox> before = partBoxesBefore(call.workspace);
  runSelectionCommand(call.workspace, call.view, call.command, 0);
  keepPartSizes(call.workspace, before);
}

namespace {

// The section node of the cursor's section inside its parent.
void removeSection(ItemTreeNode* node) {
  ItemTreeNode* parent = node && node->record ? node->record->parentSection : nullptr;
  if (!parent) return;
  SectionCursor holder;
  setSectionCursor(currentWorkspace(), parent, &holder);
  keepForUndo(holder, node->firstNumber);
  deleteItemByNumber(parent, node->firstNumber);
}

// The sub-sections directly in a section, in number order.
std::vector<ItemTreeNode*> directSections(ItemTreeNode* section) {
  std::vector<ItemTreeNode*> out;
  for (int16_t n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n)) {
    if (ItemTreeNode* node = findSectionNode(section, n)) out.push_back(node);
  }
  return out;
}

bool sectionIsEmpty(const ItemTreeNode* node) {
  if (node->kind == kExternalNode) {
    const SectionRef* ref = node->record ? node->record->ref : nullptr;
    return !ref || !ref->workspace || !ref->workspace->root;
  }
  return lastItemNumber(node) == 0;
}

// Asks whether the section is to go: "Section NAME references file F.
// Delete this section (Y/N) ? ".
bool confirmDeletion(const ItemTreeNode* node) {
  TextOutput& out = engineGlobals().output;
  writeText(out, "Section ");
  writeSectionName(out, std::string_view(node->record->name.data(), node->record->name.size()));
  if (node->kind == kExternalNode && node->record->ref && node->record->ref->workspace) {
    writeText(out, " references file ");
    writeStdString(out, node->record->ref->workspace->fileTitle);
    writeText(out, ".");
  }
  writeText(out, " Delete this section (Y/N) ? ");
  return askYesNo(out, false);
}

// A section taken for deletion: found by its number in its parent, since
// removing one section may move the nodes of its neighbours.
struct TakenSection {
  ItemTreeNode* parent = nullptr;
  int16_t number = 0;
};

// Where a run of sections stands while the sections below the base are
// visited in walk order (each section, then what it holds).
struct SectionRun {
  ItemTreeNode* a = nullptr;
  ItemTreeNode* b = nullptr;
  bool startsAtOnce = false;  // "ALL", "EMPTY" or a blank first name
  bool empty = false;
  bool ask = false;
  bool running = false;
  bool done = false;
  std::vector<TakenSection> taken;
};

// Visits the sections of parent, and those nested in them, in order. A
// section taken goes with what it holds: the visit does not enter it, nor a
// section placed from another file.
void visitSectionRun(ItemTreeNode* parent, SectionRun& run) {
  for (ItemTreeNode* node : directSections(parent)) {
    if (run.done) return;
    if (!run.running) run.running = run.startsAtOnce || node == run.a;
    bool taken = false;
    if (run.running && (!run.empty || sectionIsEmpty(node)) && (!run.ask || confirmDeletion(node))) {
      run.taken.push_back(TakenSection{parent, node->firstNumber});
      taken = true;
    }
    if (run.running && !run.empty && node == run.b) {
      run.done = true;
      return;
    }
    if (!taken && node->kind == kSectionNode) visitSectionRun(node, run);
  }
}

// "DS" with two names: the run of sections from the first to the second
// below the base (nested ones among them), each asked for when asking.
void deleteSectionRun(EngineGlobals& g, const SectionCursor& base, std::string_view first,
                      std::string_view second, bool ask) {
  SectionRun run;
  run.empty = hasOption(g, "EMPTY");
  run.ask = ask;
  auto find = [&](std::string_view name) -> ItemTreeNode* {
    if (name.empty()) return base.section;
    SectionCursor found;
    platform::StatusWord status;
    resolveSectionPathTo(name.data(), static_cast<int>(name.size()), base, &found, &status);
    return status.isBlank() && found.depth == base.depth ? found.section : nullptr;
  };
  run.a = find(first);
  run.b = find(second);
  if ((!run.a && !hasOption(g, "ALL") && !run.empty) || !run.b) {
    g.statusCode.set(status::UISNAM);
    return;
  }
  if (run.a && !first.empty() && !second.empty() && run.b != base.section &&
      run.b->firstNumber <= run.a->firstNumber) {
    g.statusCode.set(status::UIRERR);
    return;
  }
  run.startsAtOnce = hasOption(g, "ALL") || run.empty || run.a == base.section;
  visitSectionRun(base.section, run);
  for (const TakenSection& t : run.taken) {
    SectionCursor holder;
    setSectionCursor(currentWorkspace(), t.parent, &holder);
    keepForUndo(holder, t.number);
    deleteItemByNumber(t.parent, t.number);
  }
}

}  // namespace

void deleteSectionCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  const int texts = g.parsed.textCount;
  const std::string path(textAt(g, 1));
  std::string firstName(textAt(g, 2));
  std::string secondName(textAt(g, 3));
  // Section names hold ten characters; longer ones cannot name a section.
  if (firstName.size() > kSectionNameLength || secondName.size() > kSectionNameLength) {
    g.statusCode.set(status::USNLNG);
    return;
  }
  const bool twoNames = texts >= 3;
  const bool ask = twoNames && g.interpreter.calls.executionLevel == 0;
  if (!workspace || !workspace->root || !view) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  SectionCursor base;
  if (path.empty()) {
    copySectionCursor(view->targetCursor, &base);
  } else {
    findSectionParam(g, 1, &base);
    if (!g.statusCode.isBlank()) return;
  }
  if (!base.section) {
    g.statusCode.set(status::UISNAM);
    return;
  }
  if (base.depth > 0) {
    g.statusCode.set(status::UISWRT);
    return;
  }
  if (twoNames) {
    deleteSectionRun(g, base, firstName, secondName, ask);
    return;
  }
  SectionCursor target;
  if (!path.empty()) {
    resolveSectionPath(firstName.data(), static_cast<int>(firstName.size()), base, &target);
  } else {
    findSectionFrom(firstName.data(), static_cast<int>(firstName.size()), base, &target);
  }
  if (!g.statusCode.isBlank()) return;
  if (cursorContains(target, view->targetCursor)) {
    g.statusCode.set(status::UISABV);
    return;
  }
  // A view that plotted this section (or one inside it) forgets that plot:
  // its cursor would point into the freed tree.
  if (view->plotState.plotSection.section != nullptr && cursorContains(target, view->plotState.plotSection)) {
    CurrentContextScope scope(workspace, view);
    resetViewPlotState(false);
  }
  // Reached through an external section: that section, the innermost one
  // entered, is what goes.
  ItemTreeNode* node = target.depth > 0 ? target.stack[static_cast<size_t>(target.depth - 1)] : target.section;
  removeSection(node);
}

}  // namespace engine
