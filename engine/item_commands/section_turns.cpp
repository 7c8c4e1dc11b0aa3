/*
 * Turns whole sections of a design over in x or by a quarter turn, and brings grain and rubber
 * outlines into line with that. sideTransform or grainTransform gives the transform,
 * wholeSectionSelection gives the ranges, and turnFoundRange applies the transform to one range at
 * a time. In a canvas the ranges come down to sections named "P<n>", and givePartsTheirGrain reads
 * the part numbers back from those same names. Command options and the status code are taken from
 * the engine globals, so these steps need the command's parameters to be still in place.
 */
#include "engine/base/engine_status.h"
#include "engine/dimensions/dimension_maintenance.h"
#include "engine/item_commands/section_turns.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/transform.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/keywords.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"

namespace engine {
namespace {

constexpr int16_t kFirstTurnedNumber = 99;    // 0.99
constexpr int16_t kLastTurnedNumber = 25100;  // 251.00
constexpr int16_t kPartContentFirst = 100;    // 1.00
constexpr int16_t kPartContentLast = 30001;   // 300.01
constexpr int16_t kRubberNumberLimit = 29900;  // rubber outlines are numbered below 299.00
constexpr int16_t kRubberClass = 1000;

std::string_view nameOf(const ItemTreeNode* section) {
  // The name is read at its full stored length and cut at the first blank or NUL. The end
  // characters are given with length 2 because a plain literal would stop before the NUL, and NUL
  // padding would then stay in the name.
  std::string_view name(section->record->name.data(), section->record->name.size());
  const size_t end = name.find_first_of(std::string_view(" \0", 2));
  return end == std::string_view::npos ? name : name.substr(0, end);
}

// The sections directly in the node's content, in number order.
void childSections(ItemTreeNode* node, std::vector<ItemTreeNode*>& out) {
  forEachSectionEntry(node, [&](ItemTreeNode* child) { out.push_back(child); });
}

ItemTreeNode* childNamed(ItemTreeNode* section, std::string_view name) {
  std::vector<ItemTreeNode*> children;
  childSections(section, children);
  for (ItemTreeNode* child : children)
    if (nameOf(child) == name) return child;
  return nullptr;
}

// The section holding the part sections of a top-level section: its "U"
// when its name begins "S " (the main design), else itself.
ItemTreeNode* partHolder(ItemTreeNode* top) {
  // The test needs the uncut name, since nameOf stops at the first blank, the very character
  // looked for here. The result is null when such a section has no "U", so callers check it.
  const std::string_view full(top->record->name.data(), top->record->name.size());
  if (full.size() >= 2 && full[0] == 'S' && full[1] == ' ') return childNamed(top, "U");
  return top;
}

// The part number of a section named "P<n>", else 0.
int partOfName(std::string_view name) {
  if (name.size() < 2 || name[0] != 'P') return 0;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
    // Checked after each digit, so a long run of digits ends at the limit instead of overflowing
    // n. "P12" gives 12, while "P", "P0" and "P1A" give 0, which callers take as no part.
    if (n > kMaxPartNumber) return 0;
  }
  return n;
}

}  // namespace

Transform2D sideTransform(EngineContext* workspace) {
  Transform2D t;
  mirrorXTransform(t);
  if (workspace->mode == 3) {
    // A sheet layout turns over in place: the sheet keeps its box.
    const ItemTreeNode* sheet = lookupSection(workspace, workspace->root, ":SHEET");
    // A layout without ":SHEET" is no error here: whatever status the lookup left is dropped and
    // the plain mirror is used.
    engineGlobals().statusCode.clear();
    // The mirror sends x to -x, so adding xmin + xmax swaps the two edges. A sheet from 10 to 50
    // gives 60: x = 10 lands on 50 and x = 50 on 10.
    if (sheet && !boxIsVoid(sheet->box)) t.ox = sheet->box.xmin + sheet->box.xmax;
  }
  return t;
}

Transform2D grainTransform(EngineContext* workspace, int part) {
  EngineGlobals& g = engineGlobals();
  bool positive = true;
  const int rotate = optionKeywordNumber("ROTate");
  const ParameterSlot& angle = parameterSlot(g, rotate);
  // Only the sign of the ROTate number counts, so 45 and 90 both give +90. When ROTate carries no
  // number the positional value decides, 1 giving +90 and 2 giving -90; with neither the turn is
  // +90.
  if (rotate >= 0 && optionPresent(g, rotate) && angle.numberCount > 0) {
    positive = numberAt(g, angle.firstNumber) >= 0.0f;
  } else if (optionPresent(g, kLeadingArgument) && parameterSlot(g, kLeadingArgument).numberCount > 0) {
    positive = numberAt(g, parameterSlot(g, kLeadingArgument).firstNumber) <= 1.5f;
  }
  Point2D centre{0.0f, 0.0f};
  if (part > 0) {
    const BoundingBox box = partBox(workspace, part);
    if (!boxIsVoid(box)) centre = Point2D{(box.xmin + box.xmax) / 2.0f, (box.ymin + box.ymax) / 2.0f};
  }
  // An exact quarter turn: no rounding noise in the turned coordinates.
  const float s = positive ? 1.0f : -1.0f;
  Transform2D t{};
  t.a = 0.0f;
  t.b = -s;
  t.c = s;
  t.d = 0.0f;
  // The offset is chosen so that the centre maps to itself. For centre (10, 4) and +90, b is -1
  // and c is 1, so ox is 14 and oy is -6: x becomes -4 + 14 = 10 and y becomes 10 - 6 = 4.
  t.ox = centre.x - (t.b * centre.y);
  t.oy = centre.y - (t.c * centre.x);
  return t;
}

std::vector<FoundItemList> wholeSectionSelection(EngineContext* workspace, int part, bool* layoutSection) {
  std::vector<FoundItemList> entries;
  std::vector<ItemTreeNode*> tops;
  childSections(workspace->root, tops);
  int current = 0;
  const bool canvas = readPartCount(workspace, current) > 0;
  for (ItemTreeNode* top : tops) {
    if (top->firstNumber < kFirstTurnedNumber || top->firstNumber > kLastTurnedNumber || !top->record) continue;
    const int16_t sectionClass = top->record->sectionClass;
    if (sectionClass == 11 || sectionClass == 13) continue;
    // The flag is set but not cleared here, so the caller has to start it at false.
    if (sectionClass == kPartsContainerClass && layoutSection) *layoutSection = true;
    // With a part the entry is a range inside the part's own section; without one it names the
    // top-level section as a single item of the root, the form expandPartSections expects.
    if (part > 0) {
      ItemTreeNode* holder = partHolder(top);
      ItemTreeNode* own = holder ? childNamed(holder, "P" + std::to_string(part)) : nullptr;
      if (own) entries.push_back({own, kPartContentFirst, kPartContentLast});
      continue;
    }
    entries.push_back({workspace->root, top->firstNumber, top->firstNumber});
  }
  if (canvas && part == 0) expandPartSections(workspace, entries);
  return entries;
}

void expandPartSections(EngineContext* workspace, std::vector<FoundItemList>& entries) {
  std::vector<FoundItemList> expanded;
  for (const FoundItemList& entry : entries) {
    // Only entry.first is used for the lookup, so each entry must stand for one top-level section.
    ItemTreeNode* top = findSectionNode(entry.section, entry.first);
    ItemTreeNode* holder = top && top->record ? partHolder(top) : nullptr;
    if (!holder) continue;
    // Runs of consecutive part sections of the active set make one range;
    // any other entry between them ends a run.
    bool open = false;
    // With P1 and P2 active, P3 not and P4 active, the result is P1..P2 and P4..P4. A range is
    // later turned by number with everything in it, so a run that did not end at P3 would turn P3
    // too.
    forEachEntry(holder, [&](const SectionEntry& e) {
      const int n = e.section && e.section->record ? partOfName(nameOf(e.section)) : 0;
      const bool taken = n > 0 && partInActiveSet(workspace, n);
      if (taken && open) expanded.back().last = e.number();
      else if (taken) expanded.push_back({holder, e.number(), e.number()});
      open = taken;
      return true;
    });
  }
  entries = std::move(expanded);
}

void turnFoundRange(EngineContext* workspace, const FoundItemList& entry, const Transform2D& t) {
  SectionCursor cursor;
  setSectionCursor(workspace, entry.section, &cursor);
  const bool undo = workspace->undo.recording != 0;
  // The range is recorded before the first change and again after the last. A change to it, the
  // levelling of dimension texts included, has to fall between the two calls, or the second record
  // would miss it.
  if (undo) recordUndoItem(workspace, cursor, entry.first, entry.last, true, true);
  // The numbers are listed first, so that changing and refreshing entries cannot disturb the walk
  // that finds them.
  std::vector<int16_t> numbers;
  for (int n = itemNumberAtOrAfter(entry.section, entry.first); n < kNoItemNumber && n <= entry.last;
       n = nextItemNumber(entry.section, static_cast<int16_t>(n)))
    numbers.push_back(static_cast<int16_t>(n));
  for (int16_t n : numbers) {
    const SectionEntry turned = findEntry(entry.section, n);
    if (turned.section) {
      transformSubtree(turned.section, t);
    } else if (turned.item) {
      transformItem(t, turned.item);
      // transformItem gets the item alone and not its section, so the section's entry for it is
      // refreshed separately.
      refreshItemEntry(entry.section, n);
    }
  }
  // Dimension texts that read horizontally before the turn stay level.
  keepDimensionTextsLevel(workspace, t, cursor, entry.first, entry.last);
  if (undo) recordUndoItem(workspace, cursor, entry.first, entry.last, false, false);
}

namespace {

// The items of a section reversed as one list and numbered again.
void reverseSectionItems(ItemTreeNode* section) {
  std::vector<int16_t> numbers;
  for (int n = itemNumberAtOrAfter(section, 1); n < kNoItemNumber; n = nextItemNumber(section, static_cast<int16_t>(n)))
    numbers.push_back(static_cast<int16_t>(n));
  if (numbers.empty()) return;
  Item* list = nullptr;
  Item** tail = &list;
  for (int16_t n : numbers) {
    // findItem gives the stored item, which the deletions below remove, so the reversed list is
    // built from copies.
    const Item* item = findItem(section, n);
    if (!item) continue;
    *tail = copyItem(item);
    tail = &(*tail)->next;
  }
  for (int16_t n : numbers) deleteItemByNumber(section, n);
  reverseItemList(&list);
  int count = 0;
  for (const Item* item = list; item; item = item->next) ++count;
  // The step is 100 where it fits and shrinks so that the last number stays below the limit. 9
  // items get 100 to 900; 500 items get 29899 / 501 = 59, and the last one 29500.
  const int step = std::max(1, std::min(100, (kRubberNumberLimit - 1) / (count + 1)));
  int number = step;
  while (list) {
    Item* item = list;
    list = item->next;
    // The item is cut off while list already holds the rest, so one item at a time goes in under
    // its new number.
    item->next = nullptr;
    item->number = static_cast<int16_t>(number);
    number += step;
    insertItemInSection(nullptr, item, section, nullptr);
  }
}

}  // namespace

// The parts a GRAIN turn turned take the command's direction as their grain
// (their old grain kept for undo): a canvas part keeps the grain it was
// turned to.
void givePartsTheirGrain(EngineContext* workspace, const std::vector<FoundItemList>& entries, int part) {
  EngineGlobals& g = engineGlobals();
  if (!optionPresent(g, kLeadingArgument) || parameterSlot(g, kLeadingArgument).numberCount < 1) return;
  const int direction = static_cast<int>(numberAt(g, parameterSlot(g, kLeadingArgument).firstNumber));
  std::vector<int> parts;
  if (part > 0) parts.push_back(part);
  else
    for (const FoundItemList& entry : entries)
      forEachEntry(entry.section, [&](const SectionEntry& e) {
        if (e.number() < entry.first || e.number() > entry.last || !e.section || !e.section->record) return true;
        const int n = partOfName(nameOf(e.section));
        // A part met in several entries is listed once. A second round would note the new grain
        // for undo as if it were the old one.
        if (n > 0 && std::find(parts.begin(), parts.end(), n) == parts.end()) parts.push_back(n);
        return true;
      });
  VariableWorkspace* store = &workspace->variables.store;
  for (int n : parts) {
    const std::string name = "STDR.P" + std::to_string(n) + ".GRAIN";
    if (workspace->undo.recording != 0 && isVariableDefined(store, engineStatus().statusCode, name)) {
      VariableName parsed;
      parseVariableName(engineStatus().statusCode, name, 1, static_cast<int>(name.size()), parsed);
      if (g.statusCode.isBlank()) saveUndoVariableOf(workspace, parsed);
    }
    // Each part starts from a blank status, so trouble with one part's variable does not hold back
    // the others.
    g.statusCode.clear();
    setPartGrain(store, engineStatus().statusCode, n, direction);
  }
  g.statusCode.clear();
}

void reverseRubberOutlines(EngineContext* workspace) {
  if (!workspace || !workspace->root) return;
  for (const char* top : {"RUBBER", "RCOVER"}) {
    ItemTreeNode* holder = childNamed(workspace->root, top);
    if (!holder) continue;
    std::vector<ItemTreeNode*> groups;
    childSections(holder, groups);
    for (ItemTreeNode* group : groups) {
      std::vector<ItemTreeNode*> outlines;
      childSections(group, outlines);
      for (ItemTreeNode* outline : outlines) {
        if (outline->record->sectionClass != kRubberClass || nameOf(outline).substr(0, 1) != "R") continue;
        std::vector<ItemTreeNode*> inner;
        childSections(outline, inner);
        // The lowest-numbered entry decides. If it is an item, the outline's own items are
        // reversed; if it is a section, each inner section is reversed by itself and keeps its own
        // items.
        const int16_t first = itemNumberAtOrAfter(outline, 1);
        if (first < kNoItemNumber && findItem(outline, first)) reverseSectionItems(outline);
        else
          for (ItemTreeNode* section : inner) reverseSectionItems(section);
      }
    }
  }
}

}  // namespace engine
