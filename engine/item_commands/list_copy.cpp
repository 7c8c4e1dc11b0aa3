/*
 * Copies items into a section of the view, directly or gathered in a new group. Item lists are
 * flat: a section item opens a level that runs to its End item, so the walks here count nesting to
 * tell top-level entries from enclosed ones. copyItemListsIntoSection collects the copies and
 * settles bridge set names and clashing numbers while they are still loose lists; insertItemList
 * then turns them into tree nodes. Last, the view's next item number is adjusted where needed and
 * the changed range is noted and drawn. Failures travel in the shared status code.
 */
#include "engine/item_commands/list_copy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/engine_status.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/dimensions/dimension_maintenance.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/item_commands/copy_commands.h"
#include "engine/item_commands/hardware_copies.h"
#include "engine/item_commands/image_use_hold.h"
#include "engine/item_commands/item_collection.h"
#include "engine/parser/keywords.h"
#include "engine/report_commands/target_section.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int16_t kBridgeSetClass = 909;
// The entry with this number inside a bridge set carries the set's name, from which its number is
// read.
constexpr int16_t kBridgeSetItem = 500;

bool isSectionNode(const ItemTreeNode* node) {
  return node != nullptr && (node->kind == kSectionNode || node->kind == kExternalNode) && node->record != nullptr;
}

// The number after the first character of a name ("B12" gives 12; 0 when
// no digits follow).
int numberAfterFirst(const std::array<char, kSectionNameLength>& name) {
  // Starts at index 1 to skip the letter and stops at the first character that is no digit. The
  // cap at 1000000 is applied at each digit, so a long run of digits cannot overflow the int.
  int value = 0;
  for (size_t i = 1; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    value = std::min(value * 10 + (name[i] - '0'), 1000000);
  return value;
}

// Walks the tree depth first and raises largest in place, so the caller must start it at 0.
// External nodes are neither counted nor entered.
void largestBridgeSet(ItemTreeNode* section, int& largest) {
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = findSectionNode(section, static_cast<int16_t>(n));
    if (!isSectionNode(node) || node->kind == kExternalNode) continue;
    if (node->record->sectionClass == kBridgeSetClass) {
      const ItemTreeNode* set = findSectionNode(node, kBridgeSetItem);
      if (isSectionNode(set)) largest = std::max(largest, numberAfterFirst(set->record->name));
    }
    // Also entered for a bridge set itself, so sets nested in sets count too.
    largestBridgeSet(node, largest);
  }
}

// The section of the cursor, its name made unique there (errors of the name
// search are not the list's: the name is kept as it is).
void makeNameUnique(const SectionCursor& cursor, SectionItem* section) {
  SectionName name = section->name;
  EngineGlobals& g = engineGlobals();
  // The name search may leave an error in the shared status, and callers test that status after
  // inserting; it is put back below, whether or not a name was found.
  const platform::StatusWord before = g.statusCode;
  if (uniqueSectionName(2, cursor, &name).isBlank()) section->name = name;
  g.statusCode = before;
}

}  // namespace

// Takes the list over (*list becomes null) and keeps a stack of cursors, the innermost open
// section last. For the entries 100, section 200, 100, End, 300, the second 100 goes into section
// 200, and topNumbers receives 100, 200, 300.
void insertItemList(const SectionCursor& cursor, Item** list, std::vector<int16_t>* topNumbers) {
  std::vector<SectionCursor> open(1);
  copySectionCursor(cursor, &open[0]);
  Item* item = *list;
  *list = nullptr;
  while (item != nullptr) {
    Item* next = item->next;
    item->next = nullptr;
    if (item->kind == ItemKind::End) {
      // An End item only closes a level and never enters the tree, so it is freed here. The
      // target's own cursor stays on the stack even if there is one End too many.
      freeItem(&item);
      if (open.size() > 1) open.pop_back();
      item = next;
      continue;
    }
    // The number is read before insertion, while the item still belongs to this loop.
    if (topNumbers != nullptr && open.size() == 1) topNumbers->push_back(item->number);
    SectionItem* section = asSection(item);
    if (section != nullptr) makeNameUnique(open.back(), section);
    ItemTreeNode* node = nullptr;
    insertItemAtCursor(item, open.back(), &node);
    if (section != nullptr && node != nullptr) {
      // The new cursor copies the enclosing one and differs only in its section; following items
      // go in there until the matching End.
      SectionCursor inner;
      copySectionCursor(open.back(), &inner);
      inner.section = node;
      open.push_back(inner);
    }
    item = next;
  }
}

// With a highest set B12 in the workspace this gives 13; with no sets, or no root, it gives 1.
int nextBridgeSetNumber(EngineContext* workspace) {
  int largest = 0;
  if (workspace != nullptr && workspace->root != nullptr) largestBridgeSet(workspace->root, largest);
  return largest + 1;
}

// Since the list is flat, this finds sets at any depth, not only at the top.
bool holdsBridgeSet(const Item* list) {
  for (const Item* item = list; item != nullptr; item = item->next)
    if (item->kind == ItemKind::Section && item->typeCode == kBridgeSetClass) return true;
  return false;
}

// Gives each section inside a bridge set whose name starts with 'B' the next number. next is
// advanced for the caller, so several lists can share one count: starting at 13, two such sections
// become B13 and B14 and next ends at 15.
void renumberBridgeSets(Item* list, int* next) {
  for (Item* item = list; item != nullptr; item = item->next) {
    if (item->kind != ItemKind::Section || item->typeCode != kBridgeSetClass) continue;
    int depth = 0;
    for (Item* inner = item->next; inner != nullptr; inner = inner->next) {
      if (inner->kind == ItemKind::End) {
        // An End at depth 0 belongs to the set itself, so its content ends here.
        if (depth == 0) break;
        --depth;
        continue;
      }
      SectionItem* section = asSection(inner);
      if (section == nullptr) continue;
      ++depth;
      if (section->name[0] != 'B') continue;
      char text[kSectionNameLength + 1];
      std::snprintf(text, sizeof text, "B%d", std::min(*next, 999999999));
      // Names are fixed-length fields padded with blanks and carry no closing zero, hence the fill
      // first and the copy limited to the field's size.
      section->name.fill(' ');
      std::memcpy(section->name.data(), text, std::min(std::strlen(text), section->name.size()));
      ++*next;
    }
  }
}

}  // namespace engine

namespace engine {

// Turns top-level dimensions that would read upside down by half a turn, in radians. An angle of
// 3.0 has a negative cosine and becomes 6.14, which is brought back below half a turn as about
// -0.14.
void keepDimensionsHorizontal(Item* list) {
  constexpr float kHalfTurn = 3.14159265f;
  constexpr float kLevel = 1e-6f;
  int nesting = 0;
  for (Item* item = list; item != nullptr; item = item->next) {
    if (DimensionItem* dimension = asDimension(item); dimension != nullptr && nesting == 0) {
      float& angle = dimension->placement.angle;
      const float c = std::cos(angle), s = std::sin(angle);
      // A vertical text has a cosine that is only nearly zero in float, so kLevel decides: -90
      // degrees turns to +90, and +90 stays.
      if (c < -kLevel || (std::fabs(c) <= kLevel && s < 0.0f)) {
        angle += kHalfTurn;
        if (angle > kHalfTurn) angle -= 2.0f * kHalfTurn;
      }
    }
    if (item->kind == ItemKind::Section) ++nesting;
    if (item->kind == ItemKind::End && nesting > 0) --nesting;
  }
}

}  // namespace engine

// ---- copying item lists into a section ----

namespace engine {
namespace {

constexpr int16_t kGroupClass = 1000;
constexpr int16_t kFirstGroupNumber = 100;
constexpr int16_t kLastGroupNumber = 29900;

// Section copies of classes 1..99 arrive as class 0.
void clearLowClasses(Item* list) {
  // Sections at every depth are covered; class 0 and classes from 100 up, such as bridge sets,
  // keep their value.
  for (Item* item = list; item != nullptr; item = item->next)
    if (item->kind == ItemKind::Section && item->typeCode >= 1 && item->typeCode <= 99) item->typeCode = 0;
}

// The lists of the command's item references for a group; bridge sets get
// fresh numbers. False with the status set (the lists are released).
bool readGroupLists(EngineGlobals& g, EngineContext* workspace, const Transform2D& placement,
                    std::vector<ItemListSelection>& lists) {
  const bool rangeMode =
      g.commandCode == commandCodeOf("DUPlicate") || (g.commandCode == commandCodeOf("GROUP") && optionGivenBySpelling(g, "ONEUP"));
  // A group is made of referenced items: without a reference there is
  // nothing to move into it.
  if (!optionPresent(g, kLeadingArgument) || parameterSlot(g, kLeadingArgument).textCount == 0) {
    g.statusCode.set(status::WILNON);
    return false;
  }
  if (findItemLists(g, false, rangeMode ? kCollectRange : kCollectFiltered, placement, lists) == 0) return false;
  // References that yielded no copies are dropped, so insertGroup can count on at least one list
  // and on each list holding something.
  std::erase_if(lists, [](const ItemListSelection& s) { return s.copies == nullptr; });
  if (lists.empty()) {
    g.statusCode.set(status::WILNON);
    return false;
  }
  bool bridges = false;
  for (const ItemListSelection& s : lists) bridges = bridges || holdsBridgeSet(s.copies.get());
  if (bridges) {
    // One counter runs through the lists, so sets from different references cannot get the same
    // number.
    int next = nextBridgeSetNumber(workspace);
    for (ItemListSelection& s : lists) renumberBridgeSets(s.copies.get(), &next);
  }
  return true;
}

// Numbers the top-level entries from `from` with a step that fits them below
// `limit` (the view's step when it does); false with "UILSPA" without room.
bool numberFrom(Item* list, int from, int limit, int step) {
  const int count = countTopLevelItems(list);
  const int16_t chosen = chooseItemNumberStep(from, limit, count, step);
  if (!engineGlobals().statusCode.isBlank()) return false;
  int number = from;
  int nesting = 0;
  for (Item* item = list; item != nullptr; item = item->next) {
    // The section item is numbered before nesting rises, so it counts as a top-level entry while
    // its content keeps its own numbers. From 100 with a step of 100, three entries get 100, 200,
    // 300.
    if (nesting == 0 && item->kind != ItemKind::End) {
      item->number = static_cast<int16_t>(number);
      number += chosen;
    }
    if (item->kind == ItemKind::Section) ++nesting;
    if (item->kind == ItemKind::End && nesting > 0) --nesting;
  }
  return true;
}

// Whether a top-level entry of the list takes a number already used in the
// section.
bool collides(const Item* list, ItemTreeNode* section) {
  // Only top-level numbers can clash; enclosed entries land in sections newly made for them.
  int nesting = 0;
  for (const Item* item = list; item != nullptr; item = item->next) {
    if (nesting == 0 && item->kind != ItemKind::End && hasEntry(section, item->number))
      return true;
    if (item->kind == ItemKind::Section) ++nesting;
    if (item->kind == ItemKind::End && nesting > 0) --nesting;
  }
  return false;
}

// The group "G" (class 1000) or "C" at the ITEMREF place holding the lists:
// one list directly, several each in a section "I" plus its position.
ItemTreeNode* insertGroup(EngineGlobals& g, EngineView* view, std::vector<ItemListSelection>& lists) {
  const bool grouping = g.commandCode == commandCodeOf("GROUP");
  ItemTreeNode* group = createNumberedSection(grouping ? "G" : "C");
  if (group == nullptr) return nullptr;
  if (grouping && group->record != nullptr) group->record->sectionClass = kGroupClass;
  SectionCursor inside;
  // A copy of the cursor is aimed at the group, so the view's own target stays where it was.
  copySectionCursor(view->targetCursor, &inside);
  inside.section = group;
  if (lists.size() < 2) {
    Item* list = lists[0].copies.release();
    if (optionGivenBySpelling(g, "HORizontal")) keepDimensionsHorizontal(list);
    insertItemList(inside, &list);
    return group;
  }
  const int16_t step =
      chooseItemNumberStep(kFirstGroupNumber, kLastGroupNumber, static_cast<int>(lists.size()), view->viewNumberStep);
  // The group is returned although it is still empty; the caller must test the status as well as
  // the pointer.
  if (!g.statusCode.isBlank()) return group;
  for (size_t i = 0; i < lists.size(); ++i) {
    Item* list = lists[i].copies.release();
    // With three lists and a step of 100, the wrapping sections are numbered 100, 200 and 300.
    wrapInSection('I', static_cast<int>(i + 1), static_cast<int16_t>((i + 1) * step), &list);
    insertItemList(inside, &list);
  }
  return group;
}

// The changed range noted for undo and drawn.
void noteChangedRange(EngineContext* workspace, EngineView* view, int16_t first, int16_t last) {
  // Such a pair marks an empty range, with nothing to record or draw.
  if (first <= 0 || last < first) return;
  if (workspace->undo.recording != 0)
    recordUndoItem(workspace, view->targetCursor, first, last, false, false);
  drawNewItemsInView(view, view->targetCursor, first, last);
}

}  // namespace

void copyItemListsIntoSection(const CommandCall& call, bool wrap, ItemTreeNode* source, ItemTreeNode* destination,
                              const Transform2D& placement) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (workspace == nullptr || view == nullptr || workspace->root == nullptr) {
    g.statusCode.set(status::UWSCUR);
    return;
  }
  const int16_t startNext = view->viewItemNumber;
  // The first number already taken at or after the view's next one. It must be read before
  // anything is inserted, or the copies themselves would be found.
  const int16_t limit = itemNumberAtOrAfter(view->targetCursor.section, startNext);
  clearWorkspaceMarks(workspace);
  CurrentContextScope scope(workspace, view);
  ImageUseHold images;  // with "FILe": the file's pictures outlive its closing
  std::vector<ItemListSelection> lists;
  // A single list is collected from source or from the section the command names; only wrapping
  // without a source goes through the item references.
  if (!wrap || source != nullptr) {
    WorkspacePtr fileWorkspace;  // the file of "FILe", closed once the copies are made
    SectionCursor from;
    if (source != nullptr) setSectionCursor(workspace, source, &from);
    else if (!getTargetSection(g, fileWorkspace, from)) return;
    if (fileWorkspace) images.take();
    lists.resize(1);
    if (!collectItems(g, from, source != nullptr, false, false, placement, false, lists[0])) return;
    clearLowClasses(lists[0].copies.get());
    if (lists[0].copies == nullptr) {
      g.statusCode.set(status::WILNON);
      return;
    }
  } else if (!readGroupLists(g, workspace, placement, lists)) {
    return;
  }
  int16_t first = startNext, last = static_cast<int16_t>(limit - 1);
  bool renumbered = false;
  ItemTreeNode* holder = nullptr;  // with wrap: the section that becomes current again
  if (source != nullptr || !wrap) {
    // A destination counts only together with a source, and it becomes the view's target, so later
    // steps work on it too.
    if (source != nullptr && destination != nullptr) view->targetCursor.section = destination;
    ItemTreeNode* section = view->targetCursor.section;
    if (section != nullptr && section->record != nullptr) holder = section->record->parentSection;
    Item* list = lists[0].copies.release();
    // The copies go in at the view's next number when theirs are taken.
    renumbered = collides(list, section);
    if (renumbered) {
      const int from = startNext > 0 ? startNext : lastItemNumber(section) + view->viewNumberStep;
      if (!numberFrom(list, from, limit, view->viewNumberStep)) {
        // Numbering failed before insertion, so the released list still belongs to this function.
        freeItemList(&list);
        return;
      }
    }
    std::vector<int16_t> numbers;
    insertItemList(view->targetCursor, &list, &numbers);
    if (!numbers.empty()) {
      // The list need not be in ascending order, so the range comes from the smallest and largest
      // number inserted.
      first = *std::min_element(numbers.begin(), numbers.end());
      last = *std::max_element(numbers.begin(), numbers.end());
    }
  } else {
    ItemTreeNode* group = insertGroup(g, view, lists);
    if (group == nullptr || !g.statusCode.isBlank()) return;
    holder = group->record != nullptr ? group->record->parentSection : nullptr;
  }
  if (wrap) {
    // The section that holds the group (or the copies) is current again;
    // numbering goes on after its last item.
    if (holder != nullptr && view->targetCursor.depth == 0) view->targetCursor.section = holder;
    // The range shrinks to the last entry of the section that is current now. With last at 29950
    // and a step of 100, the next number is held at 30000.
    last = lastItemNumber(view->targetCursor.section);
    first = last;
    view->viewItemNumber = static_cast<int16_t>(std::min(last + view->viewNumberStep, 30000));
  } else if (renumbered) {
    view->viewItemNumber =
        static_cast<int16_t>(std::min(int(last) + view->viewNumberStep, int(kLastGroupNumber) + 100));
  }
  if (!g.statusCode.isBlank()) return;
  // GROUP without a source is left out; the reset applies to duplicates and to copies of a given
  // source.
  if (wrap && (source != nullptr || g.commandCode == commandCodeOf("DUPlicate")))
    resetCopiedHardware(workspace, view->targetCursor.section, first, last);
  // Dimension texts that read horizontally before a turned copy stay level.
  keepDimensionTextsLevel(workspace, placement, view->targetCursor, first, last);
  noteChangedRange(workspace, view, first, last);
}

// Without a destination the copies go to the view's current target section.
void copyItemListsIntoSection(const CommandCall& call, bool wrap, ItemTreeNode* source,
                              const Transform2D& placement) {
  copyItemListsIntoSection(call, wrap, source, nullptr, placement);
}

}  // namespace engine
