/*
 * Moves selected entries of the view's section into a new section, deletes selected sub-sections
 * whole, and gives a freshly made group its class and chain order. groupCommand handles GROUP and
 * either runs moveIntoGroup through groupOperationCommand or copies the referenced items into a
 * section. selectedTopLevel turns the shared command filter into a sorted list of item numbers,
 * and the bodies work by number because node pointers do not survive deletions in the tree.
 * Failures travel in the session's status word, which callers test for blank before going on. With
 * undo recording, moving and deleting record the old state before an entry changes, and moving
 * also records the finished group.
 */
#include "engine/item_commands/group_commands.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/filter_options.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/images/image_registry.h"
#include "engine/images/raster_image.h"
#include "engine/item_commands/command_selection.h"
#include "engine/item_commands/copy_commands.h"
#include "engine/item_commands/section_turns.h"
#include "engine/parser/keywords.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kGroupClass = 1000;
constexpr float kChainTolerance = kPointTolerance;
// Used in place of kChainTolerance when SC carries a number above 0, so chainGroup then asks for
// ends that practically coincide.
constexpr float kStrictChainTolerance = 0.0001f;

// The numbers of the selected entries directly in the view's section (a
// selected sub-section counts once); false with the status set.
bool selectedTopLevel(EngineGlobals& g, EngineContext* workspace, EngineView* view, bool sectionsOnly,
                      std::vector<int16_t>& numbers) {
  if (!buildItemFilterWithLevel(g, workspace, 1)) return false;
  const SelectionDescription selection = describeItemSelection(g);
  // Without a restriction, a reference, LEVel or ALL the command would act on the whole section,
  // so a bare command is refused here.
  if (!selection.restricted && selection.references == 0 && !optionGivenBySpelling(g, "LEVel") && !optionGivenBySpelling(g, "ALL")) {
    g.statusCode.set(status::UIKMSL);
    return false;
  }
  ItemListEntry* criteria = nullptr;
  if (!leadingItemList(g, view->targetCursor, &criteria)) return false;
  ItemScan* scan = nullptr;
  startItemScan(view->targetCursor, &commandItemFilter(), criteria, true, identityTransform(), 3, &scan);
  int depth = 0;
  while (scan != nullptr && g.statusCode.isBlank()) {
    Item* item = nullptr;
    nextScanItem(&scan, &item);
    if (item == nullptr) break;
    const bool opening = item->kind == ItemKind::Section;
    // Depth 1 is inside the bracket of the view's section.
    if (depth == 1 && item->kind != ItemKind::End && (opening || !sectionsOnly)) numbers.push_back(item->number);
    if (opening) ++depth;
    if (item->kind == ItemKind::End) --depth;
    freeItem(&item);
  }
  endItemScan(&scan);
  releaseItemList(&criteria);
  // Overlapping references can deliver an entry twice. Callers move or delete by number, so each
  // number must occur once, and ascending order keeps the entries in their old sequence inside a
  // group.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return g.statusCode.isBlank();
}

void keepOldForUndo(EngineContext* workspace, const SectionCursor& cursor, int16_t number) {
  // Must run before the entry is changed or deleted, since the record is made from what stands at
  // that number at the time of the call.
  if (workspace->undo.recording != 0) recordUndoItem(workspace, cursor, number, number, true, true);
}

// The group's name: the text of "SNAme" (else the fallback) made unique
// among the section's children; false with "USNDEF" when no unique name
// can be made. An empty name leaves `name` blank and answers true.
bool groupName(EngineGlobals& g, const SectionCursor& holder, const std::string& fallback, SectionName& name) {
  std::string text;
  getTextParamAsString(g, optionKeywordNumber("SNAme"), text);
  if (text.empty()) text = fallback;
  name.fill(' ');
  if (text.empty()) return true;
  // Text longer than the fixed-size name is cut; shorter text keeps the blanks filled in above as
  // padding.
  std::copy_n(text.begin(), std::min(text.size(), name.size()), name.begin());
  // The status word is kept and put back after success, so whatever the name search leaves in it
  // cannot make a later blank test fail.
  const platform::StatusWord before = g.statusCode;
  if (!uniqueSectionName(2, holder, &name).isBlank()) {
    g.statusCode.set(status::USNDEF);
    return false;
  }
  g.statusCode = before;
  return true;
}

// One extra use of the registered picture of every image item among the
// entries (in sub-sections too), each picture once; all are remembered.
std::vector<std::shared_ptr<ImagePixels>> holdPictures(ItemTreeNode* section, const std::vector<int16_t>& numbers) {
  std::vector<std::shared_ptr<ImagePixels>> held;
  const auto hold = [&](const Item* item) {
    const ImageItem* image = asImage(const_cast<Item*>(item));
    if (!image || !image->pixels || !image->pixels->registered) return;
    // Pictures are compared by pointer, so two image items sharing one picture add a single extra
    // use, matching the single drop per picture in moveIntoGroup.
    for (const auto& p : held)
      if (p == image->pixels) return;
    image->pixels->useCount += 1;
    held.push_back(image->pixels);
  };
  // A number stands for either an item or a sub-section; the latter is searched through all its
  // levels for images.
  for (int16_t number : numbers) {
    const SectionEntry entry = findEntry(section, number);
    if (entry.item) hold(entry.item);
    if (entry.section) forEachItemBelow(entry.section, hold);
  }
  return held;
}

// The last character of a name before its blanks (a blank for none).
char lastNameCharacter(const SectionName& name) {
  for (size_t i = name.size(); i > 0; --i)
    if (name[i - 1] != ' ') return name[i - 1];
  return ' ';
}

// Works in three stages: find the entries, settle class and name, then either relabel a lone
// section or build a new one and carry the entries over as copies. Everything that can be refused
// over selection, class or name comes before the first change to the tree.
void moveIntoGroup(EngineGlobals& g, EngineContext* workspace, EngineView* view) {
  std::vector<int16_t> numbers;
  if (!selectedTopLevel(g, workspace, view, false, numbers)) return;
  if (numbers.empty()) {
    g.statusCode.set(status::WILNON);
    return;
  }
  int16_t sectionClass = kGroupClass;
  if (optionGivenBySpelling(g, "CLAss")) {
    int16_t value = 0;
    if (!getCountParam(g, optionKeywordNumber("CLAss"), value)) return;
    // The remainder keeps the class in the group range: CLAss 5 gives 1005, and CLAss 2005 also
    // gives 1005.
    sectionClass = static_cast<int16_t>(kGroupClass + value % 1000);
  }
  SectionCursor holder;
  copySectionCursor(view->targetCursor, &holder);
  // One selected section is the group itself: it takes the class, and the
  // new name when that ends in a character up to "9".
  if (numbers.size() == 1) {
    // A lone plain item has no section here and falls through to the general case, where it gets a
    // new group of its own.
    const SectionEntry only = findEntry(holder.section, numbers.front());
    if (only.section && only.section->record) {
      SectionName name;
      if (!groupName(g, holder, "", name)) return;
      keepOldForUndo(workspace, holder, numbers.front());
      only.section->record->sectionClass = sectionClass;
      // The comparison is by character code, so "WALL3" is accepted and "WALL" is not, while the
      // class is set in both cases. A blank last character means that no name was given.
      if (lastNameCharacter(name) != ' ' && lastNameCharacter(name) <= '9') only.section->record->name = name;
      if (workspace->undo.recording != 0)
        recordUndoItem(workspace, holder, numbers.front(), numbers.front(), false, false);
      drawNewItemsInView(view, holder, numbers.front(), numbers.front());
      return;
    }
  }
  SectionName name;
  // The name is made unique before the new section exists, so a failure leaves no empty group
  // behind.
  if (!groupName(g, holder, "", name)) return;
  ItemTreeNode* group = nullptr;
  {
    // createNumberedSection takes no workspace or view argument and works in the current context,
    // so both are made current for just this call.
    CurrentContextScope scope(workspace, view);
    group = createNumberedSection("G");
  }
  if (group == nullptr) return;
  if (group->record != nullptr) {
    group->record->sectionClass = sectionClass;
    // Without a given name the section keeps the one createNumberedSection made from "G".
    if (lastNameCharacter(name) != ' ') group->record->name = name;
  }
  const int16_t groupNumber = group->firstNumber;
  // The items are numbered again inside the group by a step for their count.
  const int16_t step = chooseStepForRoom(kDefaultItemNumberStep, 29900, static_cast<int>(numbers.size()));
  // Every picture among them keeps one extra use while its item is taken out
  // and its copy put in, so that it does not leave the registry between.
  const std::vector<std::shared_ptr<ImagePixels>> held = holdPictures(holder.section, numbers);
  // The copies stay outside the tree until all originals are gone. Inserting them during the loop
  // would mix changes to the group with deletions that move its node.
  std::vector<ItemTreeNode*> copies;
  for (int16_t number : numbers) {
    const SectionEntry entry = findEntry(holder.section, number);
    if (!entry) continue;
    ItemTreeNode* copy = copyEntryNode(entry);
    // The count of copies made so far is the index, so the first gets the default step as its
    // number and a skipped entry leaves no gap. As the numbers rise with the old ones, the order
    // of the items is kept.
    renumberDetachedEntry(copy, static_cast<int16_t>(kDefaultItemNumberStep + copies.size() * step));
    copies.push_back(copy);
    // Copy, record, delete is the required order: the copy and the undo record both need the
    // original still in place.
    keepOldForUndo(workspace, holder, number);
    deleteItemByNumber(holder.section, number);
  }
  // Deleting moves the nodes of the section's tree: the group is found again.
  group = findSectionNode(holder.section, groupNumber);
  for (ItemTreeNode* copy : copies) insertItemNode(copy, group);
  // The copies' pictures take their own uses before the extra ones go.
  if (!held.empty()) {
    const auto take = [](const Item* item) {
      if (ImageItem* image = asImage(const_cast<Item*>(item))) takeImageEntryUse(*image);
    };
    // Each image item in the group takes its own use, also when several share a picture, whereas
    // the extra uses were counted once per picture.
    forEachEntry(group, [&](const SectionEntry& entry) {
      if (entry.item) take(entry.item);
      if (entry.section) forEachItemBelow(entry.section, take);
    });
  }
  for (const std::shared_ptr<ImagePixels>& picture : held) dropImageEntryUse(*picture);
  if (workspace->undo.recording != 0) recordUndoItem(workspace, holder, groupNumber, groupNumber, false, false);
  drawNewItemsInView(view, holder, groupNumber, groupNumber);
}

// Takes sub-sections alone; plain items in the selection are passed over, and an empty list
// changes nothing and sets no status here. Working by number stays valid while deletions move the
// nodes.
void deleteGroups(EngineGlobals& g, EngineContext* workspace, EngineView* view) {
  std::vector<int16_t> numbers;
  if (!selectedTopLevel(g, workspace, view, true, numbers)) return;
  for (int16_t number : numbers) {
    keepOldForUndo(workspace, view->targetCursor, number);
    deleteItemByNumber(view->targetCursor.section, number);
  }
}

// The end points of a line or curve; false for other items.
bool endsOf(const Item* item, Point2D& start, Point2D& end) {
  if (const LineItem* line = asLine(item)) {
    start = line->geometry.start;
    end = line->geometry.end;
    return true;
  }
  if (const BezierItem* curve = asBezier(item)) {
    start = curve->start;
    end = curve->end;
    return true;
  }
  return false;
}

// The tolerance applies to each axis separately, so the accepted region is a square. With 0.0001,
// ends 0.00008 apart in both x and y meet although their distance is about 0.00011.
bool meet(Point2D a, Point2D b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

// Chains the group's lines and curves in number order of their chains and
// gives the group its class: "SC" makes it 1000 when they form one chain,
// else 0.
void chainGroup(EngineGlobals& g, EngineContext* workspace, ItemTreeNode* group, int16_t& sectionClass) {
  // Chaining works on copies, because the group's own items are deleted before the chained ones
  // are inserted. Sub-sections are not items and stay untouched.
  std::vector<Item*> owned;
  for (int n = itemNumberAtOrAfter(group, 1); n < kNoItemNumber; n = nextItemNumber(group, n)) {
    if (const Item* item = findItem(group, static_cast<int16_t>(n))) owned.push_back(copyItem(item));
  }
  float strict = 0.0f;
  if (optionPresent(g, optionKeywordNumber("SC")) &&
      parameterSlot(g, optionKeywordNumber("SC")).numberCount > 0)
    strict = numberAt(g, parameterSlot(g, optionKeywordNumber("SC")).firstNumber);
  std::vector<const Item*> items(owned.begin(), owned.end());
  std::vector<size_t> order;
  const int chains = countItemChains(items, strict > 0.0f ? kStrictChainTolerance : kChainTolerance, &order);
  // Reverses the sequence of the items, and of the chains with them; the start and end of the
  // single items stay as they are.
  if (optionGivenBySpelling(g, "REVerse")) std::reverse(order.begin(), order.end());
  // The chained items take the numbers of the group's lines in chain order.
  std::vector<int16_t> numbers;
  for (const Item* item : items) numbers.push_back(item->number);
  for (size_t i = 0; i < order.size(); ++i) deleteItemByNumber(group, numbers[order[i]]);
  std::vector<int16_t> chained;
  for (size_t i : order) chained.push_back(numbers[i]);
  std::sort(chained.begin(), chained.end());
  for (size_t i = 0; i < order.size(); ++i) {
    Item* item = owned[order[i]];
    item->number = chained[i];
    // The group owns the item from here on. Clearing the slot leaves the closing loop with just
    // the copies of items that were not chained.
    owned[order[i]] = nullptr;
    insertItemInSection(workspace, item, group, nullptr);
  }
  for (Item*& item : owned) freeItem(&item);
  // A single chain, or none, leaves the caller's class standing, including one given by CLAss.
  if (chains > 1) sectionClass = 0;
}

}  // namespace

// A greedy search: the first unused curve starts a chain that grows at its end and then at its
// start until nothing fits. Lines (0,0)-(1,0), (2,0)-(1,0) and (5,5)-(6,5) give 2 chains, the
// second line being followed from its end to its start. Where several curves meet at a point, the
// lowest position wins. Positions are appended to order without clearing it first.
int countItemChains(const std::vector<const Item*>& items, float tolerance, std::vector<size_t>* order) {
  std::vector<size_t> curves;
  std::vector<Point2D> starts, ends;
  for (size_t i = 0; i < items.size(); ++i) {
    Point2D s, e;
    if (!endsOf(items[i], s, e)) continue;
    curves.push_back(i);
    starts.push_back(s);
    ends.push_back(e);
  }
  std::vector<bool> used(curves.size(), false);
  int chains = 0;
  for (size_t first = 0; first < curves.size(); ++first) {
    if (used[first]) continue;
    ++chains;
    // Grow the chain forward from the item's end, then take it whole.
    std::vector<size_t> chain{first};
    used[first] = true;
    Point2D tip = ends[first];
    for (bool grown = true; grown;) {
      grown = false;
      for (size_t k = 0; k < curves.size() && !grown; ++k) {
        if (used[k]) continue;
        if (meet(starts[k], tip, tolerance) || meet(ends[k], tip, tolerance)) {
          // The tip moves to the far end of the curve just added, whichever way round that curve
          // was drawn.
          tip = meet(starts[k], tip, tolerance) ? ends[k] : starts[k];
          used[k] = true;
          chain.push_back(k);
          grown = true;
        }
      }
    }
    Point2D back = starts[first];
    for (bool grown = true; grown;) {
      grown = false;
      for (size_t k = 0; k < curves.size() && !grown; ++k) {
        if (used[k]) continue;
        if (meet(starts[k], back, tolerance) || meet(ends[k], back, tolerance)) {
          back = meet(ends[k], back, tolerance) ? starts[k] : ends[k];
          used[k] = true;
          // Backward growth puts curves in front, so the chain reads from one open end to the
          // other. In a closed loop the forward pass has already used them all.
          chain.insert(chain.begin(), k);
          grown = true;
        }
      }
    }
    if (order != nullptr)
      for (size_t k : chain) order->push_back(curves[k]);
  }
  return chains;
}

// Sends the command to its body. SIDE and GRAIN go first, as they are not subject to the test of
// the cursor's depth; a GROUP with a part other than 0 ends as an unknown command.
void groupOperationCommand(EngineContext* workspace, EngineView* view, CommandCode command, int part) {
  EngineGlobals& g = engineGlobals();
  if (workspace == nullptr || view == nullptr || workspace->root == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  if (command == commandCodeOf("SIDE") || command == commandCodeOf("GRAIN")) {
    turnWholeSections(workspace, view, command, part);
    resetCommandFilterState();
    return;
  }
  if (view->targetCursor.depth > 0) {
    g.statusCode.set(status::UWSWRT);
    return;
  }
  if (command == commandCodeOf("GROUP") && part == 0) moveIntoGroup(g, workspace, view);
  else if (command == commandCodeOf("DL") || command == commandCodeOf("DELete") || command == commandCodeOf("DELETEH"))
    deleteGroups(g, workspace, view);
  else
    g.statusCode.set(status::UICSYS);
  // The selection was built in the shared command filter, which must not carry over into the next
  // command.
  resetCommandFilterState();
}

void groupCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineView* view = call.view;
  if (!optionGivenBySpelling(g, "ITEMREF")) {
    groupOperationCommand(call.workspace, view, call.command, 0);
  } else {
    const float unitScale =
        call.workspace && call.workspace->unitFactor > 0.0f ? call.workspace->unitFactor : 1.0f;
    // With ITEMREF the group consists of copies, moved by the placement point in workspace units;
    // a missing or non-positive unit factor counts as 1.
    Transform2D placementTransform = identityTransform();
    if (!getPlacementPoint(g, unitScale, placementTransform)) return;
    copyItemListsIntoSection(call, true, nullptr, placementTransform);
    resetCommandFilterState();
  }
  if (!g.statusCode.isBlank() || view == nullptr) return;
  int16_t sectionClass = 0;
  if (optionGivenBySpelling(g, "CLAss")) {
    if (!getCountParam(g, optionKeywordNumber("CLAss"), sectionClass)) return;
  } else if (optionGivenBySpelling(g, "SC")) {
    sectionClass = kGroupClass;
  } else {
    return;
  }
  // The group is looked up as the entry with the highest number in the view's section, so this
  // relies on the new section having been numbered last.
  ItemTreeNode* holder = view->targetCursor.section;
  ItemTreeNode* group = findSectionNode(holder, lastItemNumber(holder));
  if (group == nullptr || group->kind != kSectionNode) return;
  if (optionGivenBySpelling(g, "SC")) chainGroup(g, call.workspace, group, sectionClass);
  group->record->sectionClass = sectionClass;
}

}  // namespace engine
