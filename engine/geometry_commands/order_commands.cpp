/*
 * Carries out the commands that number, move, reverse, chain and report the items of a section.
 * REOrder and REVerse read a range, which may switch the view's targetCursor to a named section,
 * and put the saved cursor back before they return. They pass moveEntries two parallel lists of
 * old and new numbers and record undo before and after the move. Failures travel through the
 * engine's shared status code, so helpers set it and return early. Item numbers are int16_t
 * hundredths: 100 stands for 1.00.
 */
#include "engine/geometry_commands/order_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/line_types.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/expressions/option_values.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/fillets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/item_reports.h"
#include "engine/kernel/list_editing.h"
#include "engine/layers/part_boxes.h"
#include "engine/parser/keywords.h"
#include "engine/scan/item_refs.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/text_output.h"
#include "engine/undo/change_notices.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// The option number under which sequenceCommand finds its starting point; it must be given, or the
// command ends with UIDMIS.
constexpr int kOptionFrom = 119;
// "Lines are not end to end"; "Not enough item numbers in range".
constexpr platform::StatusCode kNotEndToEnd{"UKFEND"};
constexpr platform::StatusCode kNoRoom{"UIRNUM"};
constexpr int kMinimumScrollLines = 9;

EngineGlobals& globals() { return engineGlobals(); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }
// Returns void so that a command can write "return setStatus(...)"; functions returning bool use
// the comma form "return setStatus(...), false".
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }
bool programRunning() { return globals().interpreter.calls.executionLevel != 0; }

// An unknown spelling counts as an option not given; the number is tested first so that
// optionPresent is not asked about a negative number or kNoOption.
bool hasOption(const char* spelling) {
  const int option = optionKeywordNumber(spelling);
  return option >= 0 && option != kNoOption && optionPresent(globals(), option);
}

// A view step of zero or less falls back to the built-in one. setItemNumberCommand divides by the
// result, so it must not become 0.
int16_t defaultStep(const EngineView* view) {
  return view->defaultNumberStep > 0 ? view->defaultNumberStep : kDefaultItemNumberStep;
}

// The item number and optional step of an option (hundredths); 0 for a
// value not given. False with the status set.
bool readNumberAndStep(int option, bool zeroAllowed, int16_t* number, int16_t* step) {
  EngineGlobals& g = globals();
  const ParameterSlot& slot = parameterSlot(g, option);
  *number = 0;
  *step = 0;
  // An absent option is a success with both values 0; a caller that needs the option tests for it
  // first, as reorderRange does.
  if (!optionPresent(g, option)) return true;
  if (slot.numberCount >= 1) {
    const bool ok = zeroAllowed ? getItemNumberOrZero(g, slot.firstNumber, *number)
                                : getItemNumber(g, slot.firstNumber, *number);
    if (!ok) return false;
  }
  // zeroAllowed covers the item number alone; a given step is read with getItemNumber in either
  // case.
  if (slot.numberCount >= 2 && !getItemNumber(g, slot.firstNumber + 1, *step)) return false;
  return true;
}

// The command's range "a [b] ['section']": the view's section cursor becomes
// the named one while the command runs (restored by the caller).
struct CommandRange {
  // Both ends are inclusive and in hundredths.
  int16_t first = 0;
  int16_t last = 0;
  // Set when a section path switched the cursor. The view's next item number belongs to its own
  // section, so the commands then do not move it on.
  bool sectionGiven = false;
};

// On false the status tells why, but targetCursor may already point at the named section, because
// later checks can still fail. Callers therefore restore their saved cursor on failure as well.
bool readCommandRange(EngineView* view, CommandRange* range) {
  EngineGlobals& g = globals();
  std::vector<LeadingReference> refs;
  if (optionPresent(g, option::kLeadingArgument) && !leadingReferences(g, refs)) return false;
  // The section path is taken from the first reference; a path on the second is not looked at.
  const std::string_view path = refs.empty() ? std::string_view() : textAt(g, refs.front().pathText);
  if (!path.empty()) {
    SectionCursor cursor;
    findSectionParam(g, refs.front().pathText, &cursor);
    if (!statusBlank()) return false;
    if (!cursor.section) return setStatus(status::USNNOT), false;
    view->targetCursor = cursor;
    range->sectionGiven = true;
  }
  // Comes after the cursor switch, so that the section tested is the one about to be changed.
  if (!checkSectionWritable(view->targetCursor)) return false;
  // "a b" is two references, "a..b" two that share their pair of numbers.
  if (refs.size() > 2) return setStatus(status::UIDSUR), false;
  // No reference at all means the whole section.
  if (refs.empty()) {
    range->first = 0;
    range->last = kLastItemNumber;
  } else {
    range->first = refs.front().first;
    // With two references the range runs from the start of the first to the end of the second, so
    // items 1 and 4 give 100..400; a lone reference supplies both ends. The end is capped but the
    // start is not, so a start above kLastItemNumber fails the next test.
    range->last = std::min<int16_t>(refs.size() == 2 ? refs.back().last : refs.front().last, kLastItemNumber);
  }
  if (range->last < range->first) return setStatus(status::UIRERR), false;
  return true;
}

// The entry numbers of the section in low..high, in order.
std::vector<int16_t> entryNumbersIn(const ItemTreeNode* section, int low, int high) {
  std::vector<int16_t> numbers;
  // The numbers are gathered into a vector before anything is changed, so callers can detach and
  // renumber entries without disturbing this walk.
  for (int16_t n = entryNumberAtOrAfter(section, low); n != kNoItemNumber && n <= high;
       n = entryNumberAtOrAfter(section, n + 1))
    numbers.push_back(n);
  return numbers;
}

// Detaches the entries, gives each its new number and puts them back, so
// that the tree's order follows the new numbers.
// The sideways reach of a user line type that puts its cut beside the line
// (side bevels, V-notches, RECOMP types); 0 for other types.
float sidewaysTypeOffset(EngineContext* workspace, const Item* item) {
  // Codes outside 41..79 are not looked up and have no sideways reach.
  if (!workspace || item->typeCode < 41 || item->typeCode > 79) return 0.0f;
  const LineTypeEntry* entry = findLineType(workspace, item->typeCode);
  if (!entry) return 0.0f;
  switch (entry->kind) {
    case LineTypeKind::SideBevel: return std::fabs(entry->width);
    case LineTypeKind::VNotch:
    // The larger magnitude counts: a valueC of -3 with a width of 2 gives 3.
    case LineTypeKind::Recomp: return std::max(std::fabs(entry->valueC), std::fabs(entry->width));
    default: return 0.0f;
  }
}

// reach, when given, gets the largest sideways offset among the reversed
// lines' types and box the boxes of the moved entries.
void moveEntries(ItemTreeNode* section, const std::vector<int16_t>& numbers, const std::vector<int16_t>& renumbered,
                 bool reverseLines, EngineContext* workspace = nullptr, float* reach = nullptr,
                 BoundingBox* box = nullptr) {
  // Every entry is detached before the first goes back. Old and new numbers may therefore overlap:
  // 100 to 200 and 200 to 100 in one call do not collide. The two lists must be equally long,
  // since they are matched by index.
  std::vector<ItemTreeNode*> nodes;
  nodes.reserve(numbers.size());
  for (int16_t n : numbers) nodes.push_back(detachEntry(section, n));
  for (size_t i = 0; i < nodes.size(); ++i) {
    ItemTreeNode* node = nodes[i];
    // An entry that could not be detached keeps its null place in the list, so the remaining nodes
    // still match their new numbers.
    if (!node) continue;
    // Taken before a line is reversed, from the box the node had in its old place.
    if (box) unionBox(node->box, box);
    // An entry with more than one leaf is renumbered but its contents are not turned round.
    if (reverseLines && leafCount(node) == 1) {
      Item* item = leafItem(node, 0);
      // Other kinds of item have no direction changed here; they just get their new number.
      if (asLine(item) || item->kind == ItemKind::Bezier) {
        (void)reverseItem(*item);
        if (reach) *reach = std::max(*reach, sidewaysTypeOffset(workspace, item));
      }
    }
    // The number is set while the node is still detached, because insertion files it by that
    // number.
    renumberDetachedEntry(node, renumbered[i]);
    if (leafCount(node) == 1) refreshLeafBox(node);
    (void)insertItemNode(node, section);
  }
}

void writePositionUnlessQuiet(const EngineContext* workspace, const EngineView* view) {
  // Within a program the position report is left out, so that running commands do not fill the
  // text output.
  if (programRunning()) return;
  writeCurrentPosition(workspace, view->currentPoint);
}

// The first entry number at or after n that is not in low..high.
int16_t numberAtOrAfterOutside(const ItemTreeNode* section, int n, int low, int high) {
  int16_t found = entryNumberAtOrAfter(section, n);
  // For a range 200..400 and n = 250, an entry at 300 is inside the range, so the search goes on
  // from 401. An entry found below the range is returned as it is.
  if (found != kNoItemNumber && found >= low && found <= high) found = entryNumberAtOrAfter(section, high + 1);
  return found;
}

// Renumbers the section's sub-sections (LAYOUT).
void layoutSections(EngineContext* workspace, EngineView* view, const CommandRange& range) {
  ItemTreeNode* section = view->targetCursor.section;
  // A fresh record starts at number 0 and count 0, so the sub-sections get 100, 200 and so on,
  // with names counted from 1.
  SectionRenumbering run;
  renumberSections(section, &run);
  // On failure renumberSections has moved nothing, so there is no undo to record and the view's
  // number stays.
  if (!statusBlank()) return;
  if (run.count > 0) recordUndoSectionRange(workspace, section, kDefaultItemNumberStep, run.number);
  if (!range.sectionGiven) {
    // New items go one default step past the last renumbered section.
    view->viewItemNumber = static_cast<int16_t>(run.number + defaultStep(view));
  }
}

void reorderRange(EngineContext* workspace, EngineView* view, const CommandRange& range) {
  EngineGlobals& g = globals();
  ItemTreeNode* section = view->targetCursor.section;
  const int itemOption = optionKeywordNumber("ITEm");
  if (itemOption < 0 || !optionPresent(g, itemOption)) return setStatus(status::UIDMIS);
  int16_t newFirst = 0, wantedStep = 0;
  if (!readNumberAndStep(itemOption, false, &newFirst, &wantedStep)) return;
  const std::vector<int16_t> numbers = entryNumbersIn(section, range.first, range.last);
  if (numbers.empty()) return setStatus(status::WILNON);
  // The range's own numbers count as free, since its entries leave them before they are put back.
  // The first number held by any other entry is the ceiling the new block must stay below.
  const int16_t nextUsed = numberAtOrAfterOutside(section, newFirst, range.first, range.last);
  if (nextUsed == newFirst) return setStatus(status::UILEXT);
  // This is the wish; chooseItemNumberStep may settle on another step when the entries do not fit.
  const int16_t wanted = wantedStep > 0 ? wantedStep : defaultStep(view);
  const int count = static_cast<int>(numbers.size());
  int16_t step = chooseItemNumberStep(newFirst, nextUsed, count, wanted);
  // Three entries from 500 with step 100 would end at 700. If an outside entry holds 700 they do
  // not fit, while step 50 gives 500, 550, 600 and does. The sums are done in int, so they do not
  // wrap before the comparison.
  if (step <= 0 || newFirst + (count - 1) * step >= nextUsed || newFirst + (count - 1) * step > kLastItemNumber) {
    // Drops whatever code is set at this point, so that kNoRoom is the one reported.
    engineStatus().statusCode.clear();
    return setStatus(kNoRoom);
  }
  std::vector<int16_t> renumbered;
  for (int i = 0; i < count; ++i) renumbered.push_back(static_cast<int16_t>(newFirst + i * step));
  // Must come before moveEntries, while the entries still stand under their old numbers; the new
  // range is recorded after the move.
  recordUndoSectionOld(workspace, section, range.first, range.last);
  moveEntries(section, numbers, renumbered, false);
  const int16_t newLast = renumbered.back();
  recordUndoSectionRange(workspace, section, newFirst, newLast);
  const int nextNew = newLast + step;
  const int16_t savedStep = view->viewNumberStep;
  view->viewNumberStep = wanted;
  // When entries follow the moved block, or another section was named, new items do not continue
  // after the block and the view's step is put back. Otherwise the next number becomes newLast +
  // step: a block ending at 700 with step 50 gives 750.
  if (lastEntryNumber(section) >= nextNew || range.sectionGiven) {
    view->viewNumberStep = savedStep;
    // A moved entry now holds the number meant for the next new item, so that number is withdrawn.
    if (std::find(renumbered.begin(), renumbered.end(), view->viewItemNumber) != renumbered.end()) {
      view->viewItemNumber = 0;
      view->flags[1] = 0;
    }
  } else if (nextNew <= kLastItemNumber) {
    view->viewItemNumber = static_cast<int16_t>(nextNew);
  }
}

}  // namespace

void renumberSections(ItemTreeNode* section, SectionRenumbering* run) {
  if (!section) return;
  // Collected first, because the moves below would change the list being walked. Nodes without a
  // record are passed over.
  std::vector<ItemTreeNode*> sections;
  forEachSectionEntry(section, [&](ItemTreeNode* node) {
    if (node->record) sections.push_back(node);
  });
  std::vector<int16_t> numbers, renumbered;
  // Numbering goes on from the record, so a record that starts at 300 gives 400 to the first
  // section.
  int16_t number = run->number;
  for (ItemTreeNode* node : sections) {
    number = static_cast<int16_t>(number + kDefaultItemNumberStep);
    const SectionEntry held = findEntry(section, number);
    // Tested for all sections before the first move, so a clash leaves the tree unchanged. A
    // number held by another sub-section is no clash at this point.
    if (held.item) return setStatus(status::UILEXT);
    numbers.push_back(node->firstNumber);
    renumbered.push_back(number);
  }
  moveEntries(section, numbers, renumbered, false);
  for (int16_t n : renumbered) {
    // The nodes are looked up again under their new numbers, in rising order, so the count in the
    // name follows the section's order.
    ItemTreeNode* node = findSectionNode(section, n);
    if (!node || !node->record) continue;
    ++run->count;
    char digits[8];
    const int length = std::snprintf(digits, sizeof digits, "%d", run->count);
    // The digits overwrite the name from its second character and leave the prefix: count 12 gives
    // "N12". The bound keeps them inside the ten-character buffer. Since the count only grows,
    // later digits cover the earlier ones.
    for (int i = 0; i < length && i + 1 < static_cast<int>(run->name.size()); ++i) run->name[1 + i] = digits[i];
    node->record->name = run->name;
  }
  run->number = number;
}

void refreshCurrentPosition(EngineView* view, int16_t number) {
  if (!view || !view->targetCursor.section) return;
  // The -1 makes the search strictly before the number, so an item already standing at the number
  // itself is not used.
  const int16_t before = entryNumberAtOrBefore(view->targetCursor.section, number - 1);
  if (before <= 0) return;
  Item* item = nullptr;
  (void)getItemByNumber(view->targetCursor, before, &item);
  // Failing to find a position is no error of the calling command, so the lookup's code is
  // dropped.
  engineStatus().statusCode.clear();
  if (const LineItem* line = asLine(item)) {
    // Items other than lines leave the point and angle as they were.
    view->currentPoint = line->geometry.end;
    view->currentAngle = segmentEndTangentAngle(line->geometry);
  }
  freeItem(&item);
}

void setItemNumberCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !workspace->root || !view) return setStatus(status::UWSCUR);
  int16_t number = 0, step = 0;
  // A command code other than ITEm skips the reading, which leaves number 0 and so picks the next
  // number after the last item.
  const bool isItem = call.command == commandCodeOf("ITEm");
  if (isItem && !readNumberAndStep(option::kLeadingArgument, true, &number, &step)) return;
  // With INItial the number becomes the workspace's lowest new number, and the command returns
  // without touching the view's current number. The default step changes when a step is given.
  if (isItem && hasOption("INItial")) {
    workspace->lowestNewItemNumber = number;
    if (step > 0) view->defaultNumberStep = step;
    return;
  }
  if (!checkSectionWritable(view->targetCursor)) return;
  const ItemTreeNode* section = view->targetCursor.section;
  if (number <= 0) {
    const int16_t each = defaultStep(view);
    const int last = lastEntryNumber(section);
    // Goes to the next multiple of the step above the last entry: last 250 with step 100 gives 250
    // + 100 - 50 = 300, and last 300 gives 400.
    const int next = last + each - last % each;
    if (next > kLastItemNumber) {
      view->flags[1] = 0;
      return setStatus(status::WILNUM);
    }
    view->viewItemNumber = static_cast<int16_t>(next);
    view->viewNumberStep = each;
  } else {
    if (hasEntry(view->targetCursor.section, number)) return setStatus(status::UILEXT);
    view->viewItemNumber = number;
    view->viewNumberStep = step > 0 ? step : defaultStep(view);
  }
  // Marks viewItemNumber as in force; reverseCommand tests this before it mirrors the number.
  view->flags[1] = 1;
  // CP keeps the current point and angle, so neither is refreshed or reported.
  if (hasOption("CP")) return;
  refreshCurrentPosition(view, view->viewItemNumber);
  writePositionUnlessQuiet(workspace, view);
}

void reorderCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !workspace->root || !view) return setStatus(status::UWSCUR);
  const SectionCursor saved = view->targetCursor;
  CommandRange range;
  if (readCommandRange(view, &range)) {
    if (hasOption("LAYOUT"))
      layoutSections(workspace, view, range);
    else
      reorderRange(workspace, view, range);
  }
  view->targetCursor = saved;
}

void reverseCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !workspace->root || !view) return setStatus(status::UWSCUR);
  const SectionCursor saved = view->targetCursor;
  CommandRange range;
  if (!readCommandRange(view, &range)) {
    view->targetCursor = saved;
    return;
  }
  ItemTreeNode* section = view->targetCursor.section;
  const std::vector<int16_t> numbers = entryNumbersIn(section, range.first, range.last);
  int items = 0, sections = 0;
  int16_t first = 0, last = 0;
  // An empty range is no error here: nothing moves and the report below gives a count of 0.
  if (!numbers.empty()) {
    first = numbers.front();
    last = numbers.back();
    std::vector<int16_t> renumbered;
    for (int16_t n : numbers) {
      // Mirrors the number within the range, gaps included: 100, 300, 400 become 400, 200, 100.
      renumbered.push_back(static_cast<int16_t>(first + last - n));
      if (findSectionNode(section, n))
        ++sections;
      else
        ++items;
    }
    // Mirroring stays within first..last, so the same bounds serve for the undo record before and
    // after the move.
    recordUndoSectionOld(workspace, section, first, last);
    float reach = 0.0f;
    BoundingBox rangeBox = emptyBox();
    moveEntries(section, numbers, renumbered, true, workspace, &reach, &rangeBox);
    recordUndoSectionRange(workspace, section, first, last);
    // A type that cuts beside its line draws beyond the range's own box.
    if (reach > 0.0f && !isBoxEmpty(rangeBox)) {
      growBox(rangeBox, reach, &rangeBox);
      addRedrawBox(workspace, view, rangeBox);
    }
  }
  // The report is written in programs too.
  writeCountLine(items, " item", " reversed.");
  if (sections > 0) writeCountLine(sections, " section", " renumbered.");
  // A pending number strictly inside the range is mirrored along with the items, so it keeps its
  // place between the same neighbours: in 100..400, 300 becomes 200. This applies when the command
  // worked in the view's own section.
  if (!numbers.empty() && view->flags[1] && view->viewItemNumber > first && view->viewItemNumber < last &&
      sameSectionCursor(view->targetCursor, saved)) {
    view->viewItemNumber = static_cast<int16_t>(first + last - view->viewItemNumber);
    TextOutput& out = globals().output;
    writeText(out, "  Current line number:");
    writeNumber(out, view->viewItemNumber / 100.0, 7, 2);
    writeNewLine(out);
  }
  // The item before the pending number may now be a different or a reversed one, so the position
  // is read again even if the number did not change.
  if (sameSectionCursor(view->targetCursor, saved)) refreshCurrentPosition(view, view->viewItemNumber);
  view->targetCursor = saved;
}

void sequenceCommand(const CommandCall& call) {
  EngineGlobals& g = globals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (!workspace || !workspace->root || !view) return setStatus(status::UWSCUR);
  if (!optionPresent(g, kOptionFrom)) return setStatus(status::UIDMIS);
  Point2D from;
  if (!getPointParam(g, kOptionFrom, currentUnitScale(), from)) return;
  ItemListEntry* list = nullptr;
  if (!leadingItemList(g, view->targetCursor, &list) || !list) {
    releaseItemList(&list);
    if (statusBlank()) setStatus(status::UIDMIS);
    return;
  }
  // The listed lines and Beziers as copies, in list order.
  std::vector<Item*> pieces;
  for (ItemListEntry* entry = list; entry; entry = entry->next) {
    for (NumberRange* range = entry->ranges; range; range = range->next) {
      for (int16_t n : entryNumbersIn(entry->cursor.section, range->first, range->last)) {
        Item* item = nullptr;
        if (!getItemByNumber(entry->cursor, n, &item).isBlank() || !item) {
          // A number that yields no item is skipped without failing the command.
          engineStatus().statusCode.clear();
          continue;
        }
        if (asLine(item) || item->kind == ItemKind::Bezier)
          pieces.push_back(item);
        else
          freeItem(&item);
      }
    }
  }
  releaseItemList(&list);
  // Chained from the point: each time the first remaining piece that starts
  // (or, reversed, ends) at the current point.
  Item* head = nullptr;
  // Points at the link where the next piece goes, first head and then the last piece's next, so an
  // empty chain needs no special case.
  Item** tail = &head;
  Point2D at = from;
  while (!pieces.empty()) {
    auto found = pieces.end();
    for (auto it = pieces.begin(); it != pieces.end(); ++it) {
      // The start is tried before the end, so a piece that fits both ways keeps its direction.
      // With the chain at (0,0), a piece from (5,0) to (0,0) fits by its end, is reversed, and the
      // chain goes on from (5,0).
      if (length(curveItemStart(**it) - at) <= kPointTolerance) {
        found = it;
        break;
      }
      if (length(curveItemEnd(**it) - at) <= kPointTolerance) {
        (void)reverseItem(**it);
        found = it;
        break;
      }
    }
    // Nothing continues the chain; the pieces left over make the command fail below.
    if (found == pieces.end()) break;
    Item* piece = *found;
    pieces.erase(found);
    at = curveItemEnd(*piece);
    piece->next = nullptr;
    *tail = piece;
    tail = &piece->next;
  }
  // The chain gets its owner before the check, so the failing return frees the linked pieces while
  // the loop frees those left over.
  ItemListPtr chain(head);
  if (!pieces.empty()) {
    for (Item*& piece : pieces) freeItem(&piece);
    return setStatus(kNotEndToEnd);
  }
  // The selection held no lines or Beziers, so no group is made.
  if (!chain) return;
  // The group takes the chain.
  (void)allocItemNumber("SEQ", false, chain.release());
}

void scrollCommand(const CommandCall&) {
  int16_t lines = 0;
  if (!getCountParam(globals(), option::kLeadingArgument, lines)) return;
  // Counts below kMinimumScrollLines do nothing. The engine's own text
  // window, the one a larger count resizes, is never open in this program
  // (the front end shows the text output itself), so there is nothing more
  // to do for them either.
  if (lines < kMinimumScrollLines) return;
}

void workCommand(const CommandCall& call) {
  EngineGlobals& g = globals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root) return setStatus(status::UWSCUR);
  const ParameterSlot& slot = parameterSlot(g, option::kLeadingArgument);
  const bool given = optionPresent(g, option::kLeadingArgument) && slot.textCount > 0;
  if (given) {
    SectionCursor cursor;
    findSectionParam(g, slot.firstText, &cursor);
    if (!statusBlank()) return;
    if (!cursor.section) return setStatus(status::USNNOT);
    // Set after the lookup has succeeded, so a wrong name leaves the working section as it was.
    workspace->currentSection = cursor;
  }
  // In a program, setting the section is silent, but WORk without an argument still reports it.
  if (!statusBlank() || (given && programRunning())) return;
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  TextOutput& out = g.output;
  writeText(out, "Working section is ");
  // A cursor without a section is reported as the top one too.
  if (sameSectionCursor(workspace->currentSection, root) || !workspace->currentSection.section) {
    writeText(out, "top section.");
  } else {
    std::string path;
    relativeSectionPath(workspace->currentSection, root, &path);
    writeChar(out, ':');
    writeStdString(out, path);
  }
  writeNewLine(out);
}

void filletItemChain(float radius, Item** list) {
  if (radius < kPointTolerance || !list || !*list) return;
  Item* lastItem = *list;
  while (lastItem->next) lastItem = lastItem->next;
  // Decided before any corner is trimmed, because the fillets move the very end points compared
  // here.
  const bool closed = length(curveItemStart(**list) - curveItemEnd(*lastItem)) <= kPointTolerance;
  for (Item* item = *list; item;) {
    // The last item is followed by the first when the chain is closed. A chain of one item has no
    // successor, so it is not filleted with itself.
    Item* successor = item->next ? item->next : (closed && item != *list ? *list : nullptr);
    if (!successor) break;
    // Taken before the arc is linked in, so the loop steps over the new arc and does not fillet
    // it.
    Item* following = item->next;
    LineItem* a = asLine(item);
    LineItem* b = asLine(successor);
    if (a && b) {
      // Works on copies, so a corner that cannot take the radius keeps its geometry. Corners with
      // an item that is not a line are left alone as well.
      SegmentGeom s1 = a->geometry, s2 = b->geometry, arc{};
      platform::StatusWord status;
      if (filletSegments(s1, s2, radius, arc, status)) {
        a->geometry = s1;
        b->geometry = s2;
        // Copying the item gives the arc its type and other attributes; then the geometry and the
        // link are replaced.
        Item* copy = copyItem(item);
        if (LineItem* arcItem = asLine(copy)) arcItem->geometry = arc;
        copy->next = item->next;
        item->next = copy;
      }
    }
    item = following;
  }
}

void addOrderCommandHandlers(CommandHandlers& table) {
  // The code comes from the same lookup by which setItemNumberCommand recognises ITEm, so the two
  // spellings have to agree.
  table.set(handlerSlot(commandCodeOf("ITEm")), &setItemNumberCommand);
  table.set(handlerSlot(commandCodeOf("REOrder")), &reorderCommand);
  table.set(handlerSlot(commandCodeOf("REVerse")), &reverseCommand);
  table.set(handlerSlot(commandCodeOf("SEQUENCE")), &sequenceCommand);
  table.set(handlerSlot(commandCodeOf("SCRoll")), &scrollCommand);
  table.set(handlerSlot(commandCodeOf("WORk")), &workCommand);
}

}  // namespace engine
