/*
 * Repeats the listed items of one window in its sibling windows. The items are first collected
 * into a detached copy, which also yields the enclosing window; that copy is then renumbered,
 * duplicated and shifted once per window, and the duplicates are hung into a new section named ASR
 * and a number. Only after that group stands are the source items deleted, followed by older
 * repeats that the new copies cover. All refusals happen before the design is touched, and each
 * deletion is recorded for undo before the entry is detached.
 */
#include "engine/item_commands/sibling_repeats.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/chained_string.h"
#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/base/item_filter.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/command_filter.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/filters/range_lists.h"
#include "engine/geometry/points.h"
#include "engine/geometry_commands/instruction_panels.h"
#include "engine/item_commands/command_selection.h"
#include "engine/layers/part_handles.h"
#include "engine/parser/text_literal.h"
#include "engine/scan/item_scan.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

// Once ten texts are gathered, further ones are still copied, but with their text unchanged.
constexpr int kMostNumberingTexts = 10;
constexpr size_t kLongestNumberingText = 200;
constexpr const char* kRepeatClasses = "0..2,5,100..";

// An exact, case-sensitive prefix test: "ASR" accepts ASR1 and ASR12 alike. A null section or one
// without a record answers false.
bool nameStartsWith(const ItemTreeNode* section, const char* start) {
  if (!section || !section->record) return false;
  const auto& name = section->record->name;
  for (size_t i = 0; start[i]; ++i)
    if (i >= name.size() || name[i] != start[i]) return false;
  return true;
}

// A step number in a text: a word of one to three digits.
struct StepWord {
  size_t position = 0;
  size_t length = 0;
  int value = 0;
};

// Finds digit runs that stand alone as words. "Step 12: 4x M6" gives only 12, at position 5 with
// length 2: the 4 is followed by a letter and the 6 is preceded by one.
std::vector<StepWord> stepWords(const std::string& text) {
  std::vector<StepWord> out;
  auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  size_t i = 0;
  while (i < text.size()) {
    if (!std::isdigit(static_cast<unsigned char>(text[i])) || (i > 0 && isWordChar(text[i - 1]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) ++j;
    // The limit of three digits also keeps std::stoi within the range of int; a longer run such as
    // 2024 is skipped as a whole.
    if (j - i <= 3 && (j == text.size() || !isWordChar(text[j])))
      out.push_back({i, j - i, std::stoi(text.substr(i, j - i))});
    i = j;
  }
  return out;
}

// A numbering text of the collected copy and where its number stands.
struct NumberingText {
  TextItem* text = nullptr;
  std::string before;
  std::string after;
};

int windowNumber(const SelectionWindow& w) {
  return w.item ? w.fileNumber : panelNumberOf(w.section);
}

// Compares identity, not boxes: item windows match by holder section and item number, the others
// by their section, so two windows lying on the same spot stay distinct.
bool sameWindow(const SelectionWindow& a, const SelectionWindow& b) {
  if (a.item != b.item) return false;
  return a.item ? a.holder.section == b.holder.section && a.number == b.number : a.section == b.section;
}

// Both boxes grown by 0.02: the overlap is wider than half of one of them
// and higher than half of one of them.
bool coversHalf(BoundingBox a, BoundingBox b) {
  // Without the growth a flat box, such as that of a horizontal line, would have zero overlap in
  // one direction and could never pass. Width and height may each be measured against a different
  // box, so a 10 by 1 bar crossed by a 1 by 10 bar counts as covered.
  growBox(a, 0.02f, &a);
  growBox(b, 0.02f, &b);
  const float ow = std::min(a.xmax, b.xmax) - std::max(a.xmin, b.xmin);
  const float oh = std::min(a.ymax, b.ymax) - std::max(a.ymin, b.ymin);
  const float wa = a.xmax - a.xmin, wb = b.xmax - b.xmin, ha = a.ymax - a.ymin, hb = b.ymax - b.ymin;
  return (ow > wa / 2 || ow > wb / 2) && (oh > ha / 2 || oh > hb / 2);
}

// An entry to delete, noted by holding section and number while a walk is still running over the
// tree.
struct Doomed {
  ItemTreeNode* section = nullptr;
  int16_t number = 0;
};

// The tree's items linked by collectItemNodes are unlinked again.
void clearItemLinks(Item* items) {
  while (items) {
    Item* next = items->next;
    items->next = nullptr;
    items = next;
  }
}

void deleteEntry(EngineContext* workspace, ItemTreeNode* section, int16_t number) {
  // A number that is no longer there is passed over, so the same entry may be listed twice. The
  // undo record has to come first, while the entry still hangs in its section.
  if (!section || !hasEntry(section, number)) return;
  recordUndoItemOf(workspace, section, number, number, true, true);
  ItemTreeNode* node = detachEntry(section, number);
  freeItemTree(&node);
}

// The command's item list: its leading references read from the view's
// section, else the list handed to the command.
ItemListEntry* commandItemList(EngineContext* workspace, EngineView* view) {
  // The result can be null with or without an error, so the caller looks at the engine status
  // before using it.
  ItemListEntry* list = nullptr;
  const SectionCursor& base = view && view->targetCursor.section ? view->targetCursor : workspace->currentSection;
  if (!leadingItemList(engineGlobals(), base, &list)) {
    releaseItemList(&list);
    return nullptr;
  }
  return list ? list : getItemListParam();
}

}  // namespace

// Looks for the window around the middle of the listed items. The second pass, for item windows,
// runs only when the first finds nothing. A count above 1 means the choice is ambiguous, and the
// returned window is then just the last one kept.
SelectionWindow findEnclosingWindow(EngineContext* workspace, const ItemListEntry* list, int* count,
                                    ItemTreePtr* collected) {
  SelectionWindow found;
  int n = 0;
  if (count) *count = 0;
  if (collected) collected->reset();
  if (!workspace || !workspace->root || !list) return found;
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemScan* scan = nullptr;
  startItemScan(root, nullptr, list, false, identityTransform(), 2, &scan);
  ItemTreeNode* tree = nullptr;
  if (scan) collectScanItems(ScanCollectMode::Everything, &scan, &tree);
  // A status left by the scan is dropped; whether anything was collected is judged from the tree
  // and its box alone.
  engineStatus().statusCode.clear();
  ItemTreePtr copy(tree);
  if (!tree || tree->box.xmin >= 9e9f) return found;
  const BoundingBox box = tree->box;
  // Only the middle half of the box counts in each direction. Items reaching from x 0 to 8 give a
  // quarter of 2 and an inner range of 2 to 6, so a neighbouring window they overlap only from 0
  // to 1.5 is no candidate.
  const float qw = (box.xmax - box.xmin) / 4.0f, qh = (box.ymax - box.ymin) / 4.0f;
  const BoundingBox inner{box.xmin + qw, box.xmax - qw, box.ymin + qh, box.ymax - qh};
  const BoundingBox everywhere{-1e9f, 1e9f, -1e9f, 1e9f};
  for (const SelectionWindow& w : windowCandidates(workspace, nullptr, false, everywhere, true)) {
    if (!boxesOverlap(w.box, inner)) continue;
    if (n == 0) {
      found = w;
      n = 1;
      continue;
    }
    // Nested windows are not a conflict: when the larger one is the innermost window around the
    // smaller, the smaller is kept and the count stays. Size is width plus height, so 30 by 20
    // (50) is smaller than 100 by 80 (180). Windows not nested this way raise the count, which
    // never falls again.
    const auto size = [](const BoundingBox& b) { return (b.xmax - b.xmin) + (b.ymax - b.ymin); };
    const bool newSmaller = size(w.box) < size(found.box);
    const SelectionWindow& small = newSmaller ? w : found;
    const SelectionWindow& large = newSmaller ? found : w;
    if (innermostWindowAround(workspace, nullptr, small.section, small.box) == large.section) {
      found = small;
    } else {
      ++n;
      found = w;
    }
  }
  if (n == 0) {
    for (const SelectionWindow& w : windowCandidates(workspace, nullptr, true, inner)) {
      if (!boxesOverlap(w.box, inner)) continue;
      ++n;
      found = w;
    }
  }
  if (count) *count = n;
  // The copy is handed over even when no window was found, which lets the caller tell "nothing
  // collected" from "no window".
  if (collected) *collected = std::move(copy);
  return found;
}

// Returns 1 with the status set when the command is refused, and 0 with the status cleared once
// the copies are in. The collected copy lives until the end, because the numbering texts and the
// source box point into it.
int repeatIntoSiblingWindows(EngineContext* workspace, EngineView* view) {
  EngineStatus& status = engineStatus();
  if (!workspace || !workspace->root) {
    status.statusCode.set(status::UWSCUR);
    return 1;
  }
  ItemListEntry* list = commandItemList(workspace, view);
  if (!status.statusCode.isBlank()) {
    releaseItemList(&list);
    return 1;
  }
  // A single reference to an item of an earlier repeat group names that group.
  const bool single = list && !list->next && list->ranges && !list->ranges->next;
  // The group is remembered as path text and looked up again after the new group is inserted. An
  // empty path later means that no earlier group was named.
  std::string earlierPath;
  if (single && list->ranges->first == list->ranges->last && nameStartsWith(list->cursor.section, "ASR"))
    cursorPathText(list->cursor, &earlierPath);
  int count = 0;
  ItemTreePtr collected;
  const SelectionWindow window = findEnclosingWindow(workspace, list, &count, &collected);
  if (!collected) {
    status.statusCode.set(status::WILNON);
  } else if (window.found() && count > 1) {
    status.statusCode.set(status::INCDUP);
  } else if (!window.found()) {
    status.statusCode.set(status::UILNEX);
  }
  if (!status.statusCode.isBlank()) {
    releaseItemList(&list);
    return 1;
  }
  const int number = windowNumber(window);
  // Stays null for an item window, whose siblings are not restricted to a common outer window.
  ItemTreeNode* outer = window.item ? nullptr : innermostWindowAround(workspace, view, window.section, window.box);

  // The numbering texts of the copy.
  std::vector<NumberingText> texts;
  Item* items = nullptr;
  collectItemNodes(collected.get(), &items);
  for (Item* item = items; item && texts.size() < kMostNumberingTexts; item = item->next) {
    if (item->kind != ItemKind::Text || item->number < 1 || item->number > 29900) continue;
    auto* text = static_cast<TextItem*>(item);
    const std::string shown = stringToStd(text->text);
    if (shown.size() > kLongestNumberingText) continue;
    for (const StepWord& word : stepWords(shown)) {
      // With window number 3, "Steps 2 and 3" is split around the 3, not the 2. Window number 0
      // matches nothing in particular, so the first step word is taken.
      if (number != 0 && word.value != number) continue;
      texts.push_back({text, shown.substr(0, word.position), shown.substr(word.position + word.length)});
      break;
    }
  }
  clearItemLinks(items);

  // The handle point of the window nearest the items' centre.
  const BoundingBox& cbox = collected->box;
  const Point2D centre{(cbox.xmin + cbox.xmax) / 2.0f, (cbox.ymin + cbox.ymax) / 2.0f};
  // The strict comparison keeps the lower handle number when two are equally near. The same handle
  // is used on every target window, so items near one handle stay near it even where window sizes
  // differ.
  int handle = 1;
  for (int k = 2; k <= 9; ++k)
    if (pointDistance(boxHandlePoint(window.box, k), centre) < pointDistance(boxHandlePoint(window.box, handle), centre))
      handle = k;
  const Point2D from = boxHandlePoint(window.box, handle);

  // A copy per window of the same sort in the same outer window.
  const BoundingBox everywhere{-1e9f, 1e9f, -1e9f, 1e9f};
  std::vector<ItemTreeNode*> copies;
  // The source window itself passes too: its copy has no shift and takes the place of the source
  // items deleted further down.
  for (const SelectionWindow& w : windowCandidates(workspace, view, window.item, everywhere, !window.item)) {
    if (!window.item && !sameWindow(w, window) && innermostWindowAround(workspace, view, w.section, w.box) != outer)
      continue;
    const Point2D to = boxHandlePoint(w.box, handle);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", windowNumber(w));
    // The texts are rewritten in the one collected copy just before it is duplicated, always from
    // the saved halves, so no number of a previous window remains. "Step 3: fold" becomes "Step 4:
    // fold" for window 4, while the expression keeps the panel reference in place of the digits.
    for (NumberingText& t : texts) {
      replaceStringStd(&t.text->text, t.before + digits + t.after);
      replaceStringStd(&t.text->expression,
                       formatTextLiteral(t.before) + ",#IPANEL:0:0," + formatTextLiteral(t.after));
    }
    Transform2D move = identityTransform();
    // A pure shift without scaling: with the handle at x 10 in the source and at x 110 in the
    // target, everything moves by 100.
    move.ox = to.x - from.x;
    move.oy = to.y - from.y;
    copies.push_back(copyItemTree(collected.get(), &move));
  }

  // The repeat group at the next number of the view's section.
  ItemTreeNode* holder = view && view->targetCursor.section ? view->targetCursor.section : workspace->currentSection.section;
  // Rounds down to a hundred and adds one hundred, which always lies above the last number: 250
  // gives 300 and the name ASR3, and 300 gives 400 and ASR4.
  const int16_t groupNumber = static_cast<int16_t>(lastItemNumber(holder) / 100 * 100 + 100);
  char groupName[16];
  std::snprintf(groupName, sizeof groupName, "ASR%d", groupNumber / 100);
  ItemTreeNode* group = nullptr;
  insertItemInSection(workspace, newNamedSectionItem(groupName, groupNumber), holder, &group);
  std::vector<BoundingBox> childBoxes;
  std::vector<std::pair<ItemKind, BoundingBox>> newItems;
  for (size_t i = 0; i < copies.size(); ++i) {
    ItemTreeNode* c = copies[i];
    char name[16];
    // Names run C1, C2 and so on while the entry numbers run 10, 20, 30; the remainder keeps the
    // name to at most six characters.
    std::snprintf(name, sizeof name, "C%d", static_cast<int>(i % 10000) + 1);
    if (c->record) {
      c->record->name.fill(' ');
      std::copy(name, name + std::char_traits<char>::length(name), c->record->name.begin());
    }
    renumberDetachedEntry(c, static_cast<int16_t>(10 * (i + 1)));
    childBoxes.push_back(c->box);
    Item* inside = nullptr;
    collectItemNodes(c, &inside);
    // Kind and box of each new item are kept for the cleaning pass, which compares old items with
    // them.
    for (const Item* item = inside; item; item = item->next) {
      BoundingBox b;
      itemBox(item, &b);
      newItems.emplace_back(item->kind, b);
    }
    clearItemLinks(inside);
    insertItemNode(c, group);
  }
  // One record covers the whole group, so it is written after all copies have been inserted.
  recordUndoItemOf(workspace, holder, groupNumber, groupNumber, false, true);

  // The source items go: the earlier repeat group named, or what was listed.
  if (!earlierPath.empty()) {
    SectionCursor earlier;
    if (resolveFromWorkspace(workspace, earlierPath.c_str(), static_cast<int>(earlierPath.size()), &earlier) &&
        earlier.section && earlier.section->record)
      deleteEntry(workspace, earlier.section->record->parentSection, earlier.section->firstNumber);
  } else {
    releaseItemList(&list);
    list = commandItemList(workspace, view);
    for (const ItemListEntry* e = list; e; e = e->next)
      for (const NumberRange* r = e->ranges; r; r = r->next) {
        // The numbers are gathered before the first deletion, because stepping to the next number
        // reads the same section that the deletions change.
        std::vector<int16_t> numbers;
        for (int k = itemNumberAtOrAfter(e->cursor.section, r->first); k > 0 && k <= r->last && k < kNoItemNumber;
             k = nextItemNumber(e->cursor.section, k))
          numbers.push_back(static_cast<int16_t>(k));
        for (int16_t k : numbers) deleteEntry(workspace, e->cursor.section, k);
      }
  }

  // Old repeats the new copies cover are cleaned away.
  std::vector<Doomed> doomed;
  ItemFilter classes;
  initItemFilter(&classes);
  appendFilterCategory(&classes, parseRangeList(kRepeatClasses, kCatClasses));
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemWalk* walk = nullptr;
  startItemWalk(root, nullptr, kPointTolerance, &classes, false, identityTransform(), true, &walk);
  // Limits the walk to the area of the new group, as nothing outside it can be covered by a copy.
  if (walk) setWalkWindow(group->box, walk);
  std::vector<bool> insideOld;  // per open section
  const bool named = !earlierPath.empty();
  while (Item* item = walk ? nextWalkItem(&walk) : nullptr) {
    // Taken before the current section's own flag is pushed, so it speaks only of the sections
    // around the item; a section's own name is tested separately.
    const bool inOld = std::find(insideOld.begin(), insideOld.end(), true) != insideOld.end();
    if (item->kind == ItemKind::End) {
      if (!insideOld.empty()) insideOld.pop_back();
    } else if (item->kind == ItemKind::Section) {
      ItemTreeNode* section = walk ? walkCurrentSection(walk) : nullptr;
      const int cls = section && section->record ? std::max<int>(item->typeCode, section->record->sectionClass)
                                                 : item->typeCode;
      const bool asr = nameStartsWith(section, "ASR");
      insideOld.push_back(asr);
      if (section == group) {
        // The new group must not be searched, or its items would be found covered by themselves.
        walkSkipCurrent(walk);
      } else if (section && section != workspace->root && cls >= 900 && cls <= 1999) {
        // Sections of these classes are judged as a whole and not entered. Class 910 is left
        // alone. After a single reference the section must overlap one of the new copies,
        // otherwise the box of the source items.
        walkSkipCurrent(walk);
        const BoundingBox& b = static_cast<const SectionItem*>(item)->box;
        bool counts = false;
        if (cls != 910) {
          if (single)
            counts = std::any_of(childBoxes.begin(), childBoxes.end(),
                                 [&](const BoundingBox& c) { return boxesOverlap(c, b); });
          else
            counts = boxesOverlap(b, cbox);
        }
        if (counts && (inOld || asr) && section->record)
          doomed.push_back({section->record->parentSection, section->firstNumber});
      }
    } else if (item->kind != ItemKind::Con && item->kind != ItemKind::Mask && item->kind != ItemKind::FileWin &&
               inOld && walk) {
      BoundingBox b;
      itemBox(item, &b);
      // When an earlier group was named, any kind of new item may displace an old one; otherwise
      // the kinds must agree, so a text does not remove a line beneath it.
      const bool covered = std::any_of(newItems.begin(), newItems.end(), [&](const auto& n) {
        return (named || n.first == item->kind) && coversHalf(n.second, b);
      });
      if (covered) doomed.push_back({walkCurrentSection(walk), item->number});
    }
    freeItem(&item);
    if (!walk) break;
  }
  if (walk) endItemWalk(&walk);
  resetItemFilter(&classes);
  // Deletions wait until the walk has ended, since it steps through the sections they change.
  for (const Doomed& d : doomed) deleteEntry(workspace, d.section, d.number);
  releaseItemList(&list);
  status.statusCode.clear();
  return 0;
}

}  // namespace engine
