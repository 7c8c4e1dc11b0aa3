/*
 * Decides under which number and in which section new items and groups go, stores them there, and
 * writes or resolves reference texts such as (:S:U:U3,13). Placement comes from the command's
 * options or from the view's target section and current number, and the view's numbering moves on
 * after a store. Formatting a reference only picks a U or C group with room; the group itself is
 * made later, when the reference is resolved. Copying walks a source section and rebuilds its
 * nesting inside a new group. Failures go into one shared engine status word, which nothing here
 * blanks, so a status left over from an earlier step stops later ones too.
 */
#include "engine/geometry_commands/item_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/bridge_set.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/layers/part_stamps.h"
#include "engine/layers/parts_table.h"
#include "engine/parser/text_literal.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/tree_build.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "engine/walks/item_walk.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Entries of a section fall into two bands: construction groups from 100 to 14900 and user groups
// from 15000 to 29800. Both tops are exclusive, so the search for the last entry of a band starts
// at top - 1.
constexpr int kUserLow = 15000;
constexpr int kUserTop = 29801;  // exclusive
constexpr int kConstructionLow = 100;
constexpr int kConstructionTop = 14901;

// A workspace holds a design while it has a section tree.
bool workspaceOpen(const EngineContext* workspace) { return workspace && workspace->root; }

// Callers that must keep the first failure test statusBlank() before they set another code.
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }

// The successor is read and the link cut before the item is freed, so that freeItem gets a single
// item with nothing hanging on it.
void freeItems(Item* items) {
  while (items) {
    Item* next = items->next;
    items->next = nullptr;
    freeItem(&items);
    items = next;
  }
}

// The room between two used numbers rounded down to 100, 10, 5, 2 (1 stays).
int16_t roundedStep(int room) { return chooseStepForRoom(0, room, 1); }

// Names are ten characters padded with spaces, without a terminator. Two names are equal only if
// the padding matches as well, so each name used in a comparison starts from this blank one.
std::array<char, 10> blankName() {
  std::array<char, 10> name;
  name.fill(' ');
  return name;
}

// Whether the section node is named exactly letter and number.
bool namedGroup(const ItemTreeNode* node, char letter, int* number) {
  if (!node || !node->record || node->kind != kSectionNode) return false;
  const auto& name = node->record->name;
  if (name[0] != letter) return false;
  int value = 0;
  int digits = 0;
  int i = 1;
  // At most nine digits fit behind the letter, so the value cannot overflow an int.
  for (; i < 10 && name[i] >= '0' && name[i] <= '9'; ++i, ++digits) value = value * 10 + (name[i] - '0');
  for (int k = i; k < 10; ++k)
    if (name[k] != ' ') return false;
  if (digits == 0) return false;
  // Writing the number out again and comparing the whole name rejects U007: it parses to 7, which
  // is written U7.
  std::array<char, 10> expected;
  formatGroupName(value, letter, &expected);
  if (expected != name) return false;  // leading zeros are not ours
  *number = value;
  return true;
}

// Accepts the results of the number searches directly: zero or a negative number gives null
// instead of a lookup.
ItemTreeNode* childAt(ItemTreeNode* section, int number) {
  return number > 0 ? findSectionNode(section, static_cast<int16_t>(number)) : nullptr;
}

// The child section of that name, or null.
ItemTreeNode* childSectionNamed(ItemTreeNode* section, const std::array<char, 10>& name) {
  if (!section) return nullptr;
  // The walk ends at kNoItemNumber as well as at zero or below; entries that are not sections are
  // passed over even if their name matches.
  for (int n = itemNumberAtOrAfter(section, 1); n > 0 && n < kNoItemNumber; n = nextItemNumber(section, n)) {
    ItemTreeNode* node = childAt(section, n);
    if (node && node->record && node->kind == kSectionNode && node->record->name == name) return node;
  }
  return nullptr;
}

// Makes an unnamed node first and lets defineSection give it name, number and parent in one step.
// The text has an eleventh byte because the name array carries no terminator.
ItemTreeNode* defineEmptyGroup(const std::array<char, 10>& name, int number, ItemTreeNode* parent) {
  char text[11] = {};
  std::memcpy(text, name.data(), 10);
  ItemTreeNode* node = newNamedSectionNode("");
  return defineSection(node, text, static_cast<int16_t>(number), parent);
}

// Reads the root without a test, so callers check workspaceOpen() first.
SectionCursor rootCursor(EngineContext* workspace) {
  SectionCursor cursor;
  setSectionCursor(workspace, workspace->root, &cursor);
  return cursor;
}

// Where a new item goes and how that was decided. A step of 0 means that the command gave none;
// kind has a meaning only when fromItemRef is set.
struct Placement {
  SectionCursor cursor;
  int16_t number = 0;
  int16_t step = 0;
  ItemRefKind kind = kItemRefOther;
  bool fromItemRef = false;
};

// Step 2 of storing: the number and the target section.
bool choosePlacement(EngineContext* workspace, EngineView* view, bool ignoreItemOption, Placement* out) {
  EngineGlobals& g = engineGlobals();
  // The sources are tried in a fixed order: the ITEM option, unless the caller ignores it, then
  // ITEMREF, then the view's current number. ITEM's optional second number is the step for the
  // items that follow; its section is still the view's target.
  if (optionPresent(g, kOptionItem) && !ignoreItemOption) {
    const ParameterSlot& slot = parameterSlot(g, kOptionItem);
    if (!getItemNumber(g, slot.firstNumber, out->number)) return false;
    if (slot.numberCount > 1 && !getItemNumber(g, slot.firstNumber + 1, out->step)) return false;
    out->cursor = view->targetCursor;
    return true;
  }
  if (optionPresent(g, kOptionItemRef)) {
    out->fromItemRef = true;
    out->kind = resolveItemRefParam(workspace, &out->cursor, &out->number);
    // A reference can come back unresolved with the status word still blank; without a code set
    // here the return below would report success.
    if (out->kind == kItemRefUnresolved && statusBlank()) setStatus(status::USNNOT);
    return statusBlank();
  }
  // flags[1] marks viewItemNumber as usable; a number without the flag is not taken.
  if (view->flags[1] && view->viewItemNumber > 0) {
    out->number = view->viewItemNumber;
    out->cursor = view->targetCursor;
    return true;
  }
  setStatus(status::UILCUR);
  return false;
}

// Steps 8 and 9: the view's numbering after a new item.
void moveNumberingOn(EngineView* view, const Placement& place, int following) {
  // The view is set to the number just used, with its flag, before reserveViewItemNumber() runs at
  // the end; the step must be settled by then.
  view->viewItemNumber = place.number;
  view->flags[1] = 1;
  if (place.step > 0) {
    view->viewNumberStep = place.step;
  } else {
    // The step may use at most half the gap to the next used number. After 1000 with 1100
    // following, room is 50: a current step of 20 stays, one of 100 is replaced by a smaller
    // rounded one. A gap of 1 gives room 0 and UILSPA, although the item itself is already stored.
    int room = (following - place.number) / 2;
    if (room == 0) {
      setStatus(status::UILSPA);
    } else {
      int16_t current = view->viewNumberStep;
      int16_t step = current > 0 && current < room ? current : roundedStep(room);
      if (step < view->viewNumberStep) view->viewNumberStep = step;
    }
  }
  // A view without a step also ends up here, because the comparison above can only lower a step.
  // It takes the default, or 100 if there is none.
  if (view->viewNumberStep <= 0) view->viewNumberStep = view->defaultNumberStep > 0 ? view->defaultNumberStep : 100;
  reserveViewItemNumber();
  // If the reserve call leaves no usable number, the narrowed step has no purpose any more and the
  // default comes back.
  if (!view->flags[1] && view->defaultNumberStep > 0) view->viewNumberStep = view->defaultNumberStep;
}

}  // namespace

// ---------------------------------------------------------------- storing

ItemTreeNode* storeNewItem(const char* prefix, bool ignoreItemOption, Item* items, int16_t groupClass,
                           bool renumber) {
  // The items belong to this function from the call on: each early return frees the whole list, so
  // a caller must not touch it after a null result.
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view) {
    freeItems(items);
    return nullptr;
  }
  Placement place;
  if (!choosePlacement(workspace, view, ignoreItemOption, &place)) {
    freeItems(items);
    return nullptr;
  }
  // The later tests run only while the status word is blank, so the first failure is the one
  // reported, and the section pointer is tested before the number search uses it.
  if (!workspaceOpen(workspace)) setStatus(status::UWSCUR);
  if (statusBlank() && place.cursor.depth > 0) setStatus(status::UISWRT);
  if (statusBlank() && !place.cursor.section) setStatus(status::USNNOT);
  if (statusBlank() && itemNumberAtOrAfter(place.cursor.section, place.number) == place.number)
    setStatus(status::UILEXT);
  if (!statusBlank()) {
    freeItems(items);
    return nullptr;
  }
  // Must be read before the insertion. The chosen number is known to be free, so the search yields
  // the next used one; afterwards it would find the new item itself.
  const int following = itemNumberAtOrAfter(place.cursor.section, place.number);
  // Without a prefix exactly one item is stored, directly under the chosen number, and the rest of
  // the list is freed. With a prefix the whole list becomes a group.
  if (!prefix) {
    items->number = place.number;
    freeItems(items->next);
    items->next = nullptr;
    insertItemAtCursor(items, place.cursor);
  } else {
    // Each item is brought into the target section while the list can still be walked; the tree
    // building below is handed the list itself.
    for (Item* item = items; item; item = item->next) bringIntoSection(place.cursor, item);
    ItemTreeNode* node = nullptr;
    if (renumber) {
      buildItemTreeIn(workspace, &items, 0, &node);
    } else {
      buildItemTreeKeepNumbers(workspace, &items, &node);
    }
    // A build that yields no node still leads to a group, only an empty one.
    if (!node) node = newNamedSectionNode("");
    char name[32];
    // Numbers count in hundredths, so the group at 1500 with prefix U is named U15.
    std::snprintf(name, sizeof name, "%s%d", prefix, place.number / 100);
    ItemTreeNode* group = defineSection(node, name, place.number, place.cursor.section);
    if (group && group->record) group->record->sectionClass = groupClass;
  }
  // A step being recorded learns of the new entry, so that undo deletes it.
  if (workspace->undo.recording != 0)
    recordUndoItem(workspace, place.cursor, place.number, place.number, false, false);
  // A reference to a user or construction group makes that group the view's target, and the
  // numbering goes on inside it. After any other reference the view keeps its own section and
  // number, which is why the function returns before moveNumberingOn().
  if (place.fromItemRef && (place.kind == kItemRefUserGroup || place.kind == kItemRefConstructionGroup))
    view->targetCursor = place.cursor;
  drawNewItemsInView(view, place.cursor, place.number, place.number);
  if (place.fromItemRef && place.kind == kItemRefOther) return place.cursor.section;
  moveNumberingOn(view, place, following);
  return place.cursor.section;
}

// The plain form of storeNewItem: section class 0, and items inside a new group are renumbered.
ItemTreeNode* allocItemNumber(const char* prefix, bool ignoreItemOption, Item* items) {
  return storeNewItem(prefix, ignoreItemOption, items, 0, true);
}

// Tells two cases apart: no open design gives UWSCUR, an open design whose view has no usable
// number gives UILCUR.
bool checkCurrentItemNumber() {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view || !workspaceOpen(workspace)) {
    setStatus(status::UWSCUR);
    return false;
  }
  if (!view->flags[1]) {
    setStatus(status::UILCUR);
    return false;
  }
  return true;
}

// A cursor with a depth above 0 is refused as not writable. The open design is looked for in the
// current workspace, not in the cursor's own.
bool checkSectionWritable(const SectionCursor& cursor) {
  EngineContext* workspace = currentWorkspace();
  if (!workspace) {
    setStatus(status::UISWRT);
    return false;
  }
  if (!workspaceOpen(workspace)) {
    setStatus(status::UWSCUR);
    return false;
  }
  if (cursor.depth > 0) {
    setStatus(status::UISWRT);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- references

ItemRefKind parseItemRefText(const std::string& text, std::string* path, std::array<char, 10>* last) {
  *last = blankName();
  // Only the last component can name a group: ":O5:C12" splits into path ":O5" and "C12", a
  // construction reference. The path is filled in even when the component turns out to be no
  // group.
  size_t colon = text.rfind(':');
  if (colon == std::string::npos) {
    path->clear();
    return kItemRefOther;
  }
  *path = text.substr(0, colon);
  std::string component = text.substr(colon + 1);
  if (colon == 0) return kItemRefOther;  // the root alone names no group
  // A letter and at least one digit, and no more than the ten characters that a section name
  // holds.
  if (component.size() < 2 || component.size() > 10) return kItemRefOther;
  char letter = component[0];
  if (!((letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z'))) return kItemRefOther;
  int value = 0;
  for (size_t i = 1; i < component.size(); ++i) {
    if (component[i] < '0' || component[i] > '9') return kItemRefOther;
    value = value * 10 + (component[i] - '0');
    // Group numbers run from 1 to 1999, so U2000 is treated as an ordinary section name.
    if (value > 1999) return kItemRefOther;
  }
  if (value < 1) return kItemRefOther;
  for (size_t i = 0; i < component.size(); ++i) (*last)[i] = component[i];
  // Only capital U and C are group letters. Another letter with a valid number, such as P2 or u3,
  // still fills in the last name but counts as an ordinary reference.
  if (letter == 'U') return kItemRefUserGroup;
  if (letter == 'C') return kItemRefConstructionGroup;
  return kItemRefOther;
}

// Numbers go up by 100, or by 10 where a workspace has parts and for user groups from 15300 on in
// modes 1 and 4. In steps of 100 the result is rounded down to a full hundred and still lies above
// the last number: 15250 gives 15350, then 15300. In mode 1, 15300 gives 15310. A last number
// below the band gives the start of the band.
int16_t newGroupNumber(const EngineContext* workspace, bool construction, int lastNumber) {
  int step = 100;
  if (workspace && (((workspace->mode == 1 || workspace->mode == 4) && !construction && lastNumber >= 15300) ||
                    workspace->partCount > 0))
    step = 10;
  int base = construction ? kConstructionLow : kUserLow;
  int result = lastNumber + step >= base ? lastNumber + step : base;
  if (step == 100) result = result / 100 * 100;
  return static_cast<int16_t>(result);
}

namespace {

// On a canvas of several parts a reference into a part ("<layer>:P<n>...")
// makes the part's section in the layer section when it is missing, after a
// "U1" group. False when the layer section does not exist.
bool ensureReferencedPart(EngineContext* workspace, const std::string& text) {
  std::string layer;
  const int part = referencedPartNumber(text, &layer);
  if (layer.empty()) return true;
  ItemTreeNode* layerNode = lookupSection(workspace, workspace->root, layer.c_str());
  if (!layerNode) return false;
  if (part == 0) return true;
  std::array<char, 10> partName;
  formatGroupName(part, 'P', &partName);
  if (childSectionNamed(layerNode, partName)) return true;
  std::array<char, 10> u1;
  formatGroupName(1, 'U', &u1);
  // New sections go behind the last entry in steps of 10. If that is 15100 and U1 is missing, U1
  // gets 15110 and the part 15120; with U1 present the part gets 15110.
  int number = itemNumberAtOrBefore(layerNode, 29800) + 10;
  if (number < kUserLow) number = kUserLow;
  if (!childSectionNamed(layerNode, u1)) {
    defineEmptyGroup(u1, number, layerNode);
    number += 10;
  }
  // The part is made only on a free number up to 30000. Otherwise the result is still true, and
  // the path lookup that follows decides whether the reference holds.
  if (number <= 30000 && itemNumberAtOrAfter(layerNode, number) != number) defineEmptyGroup(partName, number, layerNode);
  return true;
}

}  // namespace

// Turns the ITEMREF option into a cursor and a number, making a missing U or C group on the way.
// The number stays kNoItemNumber when the reference has none, and a caller that needs one must
// test for that.
ItemRefKind resolveItemRefParam(EngineContext* workspace, SectionCursor* cursor, int16_t* number) {
  EngineGlobals& g = engineGlobals();
  *number = kNoItemNumber;
  const ParameterSlot& slot = parameterSlot(g, kOptionItemRef);
  std::string text(textAt(g, slot.firstText));
  std::string path;
  std::array<char, 10> last;
  ItemRefKind kind = parseItemRefText(text, &path, &last);
  if (!workspace || !workspaceOpen(workspace)) {
    setStatus(status::UWSCUR);
    return kind;
  }
  // This return sets no status of its own; callers have to recognise kItemRefUnresolved or the
  // missing number.
  if (workspace->mode == 1 && !ensureReferencedPart(workspace, text)) return kItemRefUnresolved;
  if (kind == kItemRefUserGroup || kind == kItemRefConstructionGroup) {
    // The parent is resolved first, because a missing group can only be made in a section that
    // exists and is writable.
    SectionCursor parent;
    resolveSectionPath(path.empty() ? ":" : path.c_str(), path.empty() ? 1 : static_cast<int>(path.size()),
                       rootCursor(workspace), &parent);
    if (!statusBlank()) return kind;
    if (parent.depth > 0) {
      setStatus(status::UISWRT);
      return kind;
    }
    if (!childSectionNamed(parent.section, last)) {
      bool construction = kind == kItemRefConstructionGroup;
      // The search starts at the upper end of the group's own band. For a construction group this
      // keeps user groups, which start at 15000, from being taken as the last entry.
      int lastNumber = itemNumberAtOrBefore(parent.section, construction ? 14899 : 29800);
      defineEmptyGroup(last, newGroupNumber(workspace, construction, lastNumber), parent.section);
    }
  }
  if (statusBlank()) {
    // The full text is resolved only now, when the group is sure to have been looked for and made
    // if needed, so the cursor lands inside it.
    resolveSectionPath(text.c_str(), static_cast<int>(text.size()), rootCursor(workspace), cursor);
    if (statusBlank() && slot.numberCount > 0) {
      int16_t value = 0;
      if (getItemNumber(g, slot.firstNumber, value)) *number = value;
    }
  }
  return kind;
}

// Picks the group and item number for one new item without making the group. A negative part means
// the current part and 0 means none; for a positive one the choice is made inside section P<n>,
// which is created if missing. False is returned only when the last entry of the band cannot be
// read as a node.
bool chooseGroupForNewItemInPart(const SectionCursor& cursor, bool construction, int part, GroupChoice* out,
                                 platform::StatusWord* status) {
  EngineContext* workspace = cursor.workspace ? cursor.workspace : currentWorkspace();
  const char letter = construction ? 'C' : 'U';
  const int low = construction ? kConstructionLow : kUserLow;
  const int top = construction ? kConstructionTop : kUserTop;
  // One below the band, because nextItemNumber looks for numbers after the one given.
  const int scanStart = construction ? 99 : 14999;
  *out = GroupChoice{};
  out->letter = letter;
  if (part < 0) part = currentPartIndex(workspace);
  ItemTreeNode* working = cursor.section;
  if (part > 0) {
    char name[12];
    std::snprintf(name, sizeof name, "P%d", part);
    out->partName = name;
    std::array<char, 10> padded = blankName();
    std::memcpy(padded.data(), name, std::strlen(name));
    ItemTreeNode* partNode = childSectionNamed(working, padded);
    if (!partNode) {
      int at = itemNumberAtOrBefore(working, top - 1) + 10;
      if (at < kUserLow) at = kUserLow;
      partNode = defineEmptyGroup(padded, at, working);
    }
    working = partNode;
  }
  const int lastNumber = itemNumberAtOrBefore(working, top - 1);
  // Describes a group that does not exist yet: its number follows the last entry of the band, and
  // its first item gets 100.
  auto fresh = [&](int groupNumber) {
    out->groupNumber = groupNumber;
    out->groupItemNumber = newGroupNumber(workspace, construction, lastNumber);
    out->itemNumber = 100;
  };
  // The band is empty. A section with only a construction group at 300 gives 300 as the last
  // number, below 15000, so the first user group is number 1 at 15000.
  if (lastNumber < low) {
    fresh(1);
    return true;
  }
  ItemTreeNode* atLast = childAt(working, lastNumber);
  if (!atLast || !atLast->record) {
    if (status) status->set(status::UILSEC);
    return false;
  }
  int lastGroup = 0;
  const bool lastIsOurs = namedGroup(atLast, letter, &lastGroup);
  ItemTreeNode* chosen = nullptr;
  int chosenNumber = 0;
  int highest = 0;
  bool chosenByScan = false;
  // Without a part, the groups before the last entry are tried first, and the earliest with room
  // wins. If the last entry is also a group of this letter, only the first such group is tried;
  // otherwise the scan goes on to the end, to learn the highest number in use.
  if (part <= 0) {
    for (int n = nextItemNumber(working, scanStart); n > 0 && n < lastNumber; n = nextItemNumber(working, n)) {
      int groupNumber = 0;
      ItemTreeNode* node = childAt(working, n);
      if (!namedGroup(node, letter, &groupNumber)) continue;
      if (groupNumber > highest) highest = groupNumber;
      if (!chosen && lastItemNumber(node) < kGroupFullNumber) {
        chosen = node;
        chosenNumber = groupNumber;
        chosenByScan = true;
      }
      if (lastIsOurs) break;
    }
  }
  // No earlier group had room, so the last one is taken, whether full or not; the test below
  // settles that.
  if (!chosen && lastIsOurs) {
    chosen = atLast;
    chosenNumber = lastGroup;
    if (lastGroup > highest) highest = lastGroup;
  }
  if (chosen) {
    // Items in a group are 100 apart: a last item at 1200 gives 1300. If the last group, say U7,
    // is full, a new group 8 is described instead.
    int16_t inside = lastItemNumber(chosen);
    if (inside < kGroupFullNumber) {
      out->groupNumber = chosenNumber;
      out->groupItemNumber = chosen->firstNumber;
      out->itemNumber = static_cast<int16_t>(inside + 100);
    } else {
      fresh((chosenByScan ? highest : chosenNumber) + 1);
    }
    return true;
  }
  // Reached when the last entry is not a group of this letter and no group with room was found.
  // Inside a part no scan was made, so highest is still 0 and the group tried by name is U1 or C1.
  std::array<char, 10> nextName;
  formatGroupName(highest + 1, letter, &nextName);
  ItemTreeNode* next = childSectionNamed(working, nextName);
  if (next && lastItemNumber(next) < kGroupFullNumber) {
    out->groupNumber = highest + 1;
    out->groupItemNumber = next->firstNumber;
    out->itemNumber = static_cast<int16_t>(lastItemNumber(next) + 100);
  } else {
    fresh(highest + 1);
  }
  return true;
}

bool chooseGroupForNewItem(const SectionCursor& cursor, bool construction, GroupChoice* out) {
  return chooseGroupForNewItemInPart(cursor, construction, 0, out, &engineStatus().statusCode);
}

// Sends the one failure code of the choice to the caller's status word instead of the engine's; a
// null status is allowed and drops the code.
bool chooseGroupForNewItemStatus(const SectionCursor& cursor, bool construction, GroupChoice* out,
                                 platform::StatusWord* status) {
  return chooseGroupForNewItemInPart(cursor, construction, 0, out, status);
}

// Layer 0 gives ":S:U", a positive layer n gives ":O" and the number, and -1 the view's target
// section. Anything lower, or -1 without a view, leaves the text empty.
void referenceSectionPath(EngineContext* workspace, const EngineView* view, int layer, std::string* out) {
  out->clear();
  if (layer < -1) return;
  if (layer >= 0) {
    if (layer == 0) {
      *out = ":S:U";
    } else {
      *out = ":O" + std::to_string(layer);
    }
    return;
  }
  if (!view) return;
  cursorPathText(view->targetCursor, out);
  // The swap to the neighbouring GEOM section happens only if that section exists, so the path
  // does not lead to a missing one.
  if (*out == ":GUILL:UPPER:DIE:FIXED" && workspace && lookupSection(workspace, workspace->root, ":GUILL:UPPER:DIE:GEOM"))
    *out = ":GUILL:UPPER:DIE:GEOM";
  size_t colon = out->rfind(':');
  if (colon == std::string::npos) return;
  std::string path;
  std::array<char, 10> last;
  // When the view stands inside a group, that group is cut off: ":S:U:U3" becomes ":S:U". The
  // group is chosen anew from the section above; otherwise one group would be nested in the other.
  ItemRefKind kind = parseItemRefText(*out, &path, &last);
  if (kind == kItemRefUserGroup || kind == kItemRefConstructionGroup) *out = path;
}

// Builds the text that resolveItemRefParam later reads back, for example (:S:U:U3,13), or
// (:O5:P2:U1,1) for a part. The output is cleared first, so it is empty after any failure.
bool formatItemReference(EngineContext* workspace, const EngineView* view, int layer, int part, bool construction,
                         std::string* out) {
  out->clear();
  if (!workspace || !workspaceOpen(workspace)) return false;
  std::string path;
  referenceSectionPath(workspace, view, layer, &path);
  if (!isSafeReferencePath(path)) {
    setStatus(status::UISNAM);
    return false;
  }
  SectionCursor cursor;
  if (path.empty()) {
    cursor = rootCursor(workspace);
  } else {
    resolveSectionPath(path.c_str(), static_cast<int>(path.size()), rootCursor(workspace), &cursor);
    if (!statusBlank()) return false;
  }
  GroupChoice choice;
  platform::StatusWord& status = engineStatus().statusCode;
  if (!chooseGroupForNewItemInPart(cursor, construction, part, &choice, &status)) return false;
  // A negative part is turned into the current one just as in the choice above, so the time
  // touched belongs to the part that the reference names. Without a part entry 0 is touched, and
  // for the root path none.
  if (path != ":" && !choice.partName.empty()) {
    touchPartTime(workspace, part < 0 ? currentPartIndex(workspace) : part);
  } else if (path != ":") {
    touchPartTime(workspace, 0);
  }
  char text[4200];
  // The root path is itself a colon; putting it in front of the usual form would write two. The
  // item number is written in hundreds, so 1300 becomes 13.
  if (path == ":") {
    std::snprintf(text, sizeof text, "(:%c%d,%d)", choice.letter, choice.groupNumber, choice.itemNumber / 100);
  } else if (!choice.partName.empty()) {
    std::snprintf(text, sizeof text, "(%s:%s:%c%d,%d)", path.c_str(), choice.partName.c_str(), choice.letter,
                  choice.groupNumber, choice.itemNumber / 100);
  } else {
    std::snprintf(text, sizeof text, "(%s:%c%d,%d)", path.c_str(), choice.letter, choice.groupNumber,
                  choice.itemNumber / 100);
  }
  *out = text;
  return true;
}

bool formatCurrentItemReference(int layer, int part, bool construction, std::string* out) {
  return formatItemReference(currentWorkspace(), currentView(), layer, part, construction, out);
}

// ---------------------------------------------------------------- groups

namespace {

// The place of a numbered group: ITEMREF into the view's section, else the
// view's section and next number.
bool groupPlace(EngineContext* workspace, EngineView* view, SectionCursor* cursor, int16_t* number) {
  // Unlike storing an item, placing a group does not look at the ITEM option, and a reference must
  // carry a number: without one it ends in UILINV. The number must also be free in a writable
  // section.
  EngineGlobals& g = engineGlobals();
  if (optionPresent(g, kOptionItemRef)) {
    ItemRefKind kind = resolveItemRefParam(workspace, cursor, number);
    if (!statusBlank()) return false;
    // The view's target moves as soon as the reference resolves, before the number and the section
    // are checked.
    if (kind == kItemRefUserGroup || kind == kItemRefConstructionGroup) view->targetCursor = *cursor;
    if (*number == kNoItemNumber) {
      setStatus(status::UILINV);
      return false;
    }
  } else {
    if (!checkCurrentItemNumber()) return false;
    *cursor = view->targetCursor;
    *number = view->viewItemNumber;
  }
  if (!checkSectionWritable(*cursor)) return false;
  if (itemNumberAtOrAfter(cursor->section, *number) == *number) {
    setStatus(status::UILEXT);
    return false;
  }
  return true;
}

// Names the group by its number divided by 100 and sets the view 100 further on, whatever its step
// is. From 29900 the next number is 30000; from 30000 it would pass the limit, so the number
// becomes 0 and flags[1] is cleared, and the next command has to bring its own number.
ItemTreeNode* defineGroupAt(EngineView* view, const char* prefix, ItemTreeNode* node, const SectionCursor& cursor,
                            int16_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%d", prefix ? prefix : "", number / 100);
  ItemTreeNode* group = defineSection(node, name, number, cursor.section);
  int next = number + 100;
  view->viewItemNumber = static_cast<int16_t>(next > 30000 ? 0 : next);
  view->flags[1] = view->viewItemNumber != 0 ? 1 : 0;
  return group;
}

}  // namespace

ItemTreeNode* createNumberedSection(const char* prefix) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view) {
    setStatus(status::UWSCUR);
    return nullptr;
  }
  ItemTreeNode* current = view->targetCursor.section;
  // When the view stands in a section whose name begins with U, its target moves up to the parent
  // first, so that the new group lies beside that section and not inside it. A target with a depth
  // above 0 stays, and groupPlace decides about it.
  if (current && current->record && current->record->name[0] == 'U' && current->record->parentSection) {
    if (view->targetCursor.depth == 0) view->targetCursor.section = current->record->parentSection;
  }
  SectionCursor cursor;
  int16_t number = 0;
  if (!groupPlace(workspace, view, &cursor, &number)) return nullptr;
  return defineGroupAt(view, prefix, newNamedSectionNode(""), cursor, number);
}

namespace {

// Sections of this class are left out of copies together with everything inside them.
constexpr int16_t kLeftOutSectionClass = 99;

// Adds the walk's copies to the group: a SECTION opens a nested group that
// takes the following items, its END closes it. With dissolveTopLevel the
// sections directly below the source open no group: their items go into
// the group itself.
void fillGroupFromWalk(EngineContext* workspace, ItemWalk** walk, ItemTreeNode* source, ItemTreeNode* group,
                       bool dissolveTopLevel = false) {
  // How a SECTION was handled, so that its END can undo exactly that: Bracket is the source's own
  // outer pair, Nested opened a group, Dissolved opened none. Only Nested moves the target back to
  // its parent.
  enum class Open : char { Bracket, Nested, Dissolved };
  std::vector<Open> open;  // the SECTIONs met and not yet closed
  ItemTreeNode* target = group;
  int skipping = 0;  // depth inside a left-out section
  bool first = true;
  // Raised for the length of the loop and lowered again just before endItemWalk; the two have to
  // stay paired.
  ++(*walk)->keepAlive;
  for (Item* item = nextWalkItem(walk); item; item = nextWalkItem(walk)) {
    const bool opening = item->kind == ItemKind::Section;
    const bool closing = item->kind == ItemKind::End;
    SectionItem* section = asSection(item);
    // If the walk begins with the source section itself, that item is dropped, because the new
    // group already stands for it. Only the first item is tested, so a deeper section of the same
    // name is copied normally.
    if (first && section && source->record && section->name == source->record->name) {
      open.push_back(Open::Bracket);
      first = false;
      freeItem(&item);
      continue;
    }
    first = false;
    // A left-out section is counted, not pushed on the stack, so its END must be consumed here as
    // well. With one section inside it the count runs 1, 2, 1, 0, and the open stack stays in
    // step.
    if (skipping > 0 || (section && section->typeCode == kLeftOutSectionClass)) {
      if (opening) ++skipping;
      if (closing) --skipping;
      freeItem(&item);
      continue;
    }
    if (closing) {
      if (!open.empty()) {
        if (open.back() == Open::Nested && target != group && target->record) target = target->record->parentSection;
        open.pop_back();
      } else if (target != group && target->record) {
        target = target->record->parentSection;
      }
      freeItem(&item);
      continue;
    }
    if (section) {
      // A section is top level while nothing but the source's own bracket is open. Sections deeper
      // inside a dissolved one therefore still become nested groups.
      const bool topLevel = std::none_of(open.begin(), open.end(), [](Open o) { return o != Open::Bracket; });
      if (dissolveTopLevel && topLevel) {
        open.push_back(Open::Dissolved);
        freeItem(&item);
        continue;
      }
      // The copy is cut loose from the external file and part number of its source, since its
      // items are now stored in the group itself.
      section->external = 0;
      section->fileName.fill('\0');
      section->partNumber = 0;
      ItemTreeNode* nested = insertItemNode(makeItemNode(workspace, item), target);
      if (nested) target = nested;
      open.push_back(Open::Nested);
      continue;
    }
    // Ordinary items are handed to the tree and so, unlike the ones dropped above, are not freed
    // here.
    insertItemInSection(workspace, item, target, nullptr);
  }
  // The walk pointer may be null once the loop has ended, so it is tested before its counter is
  // touched.
  if (*walk) {
    --(*walk)->keepAlive;
    endItemWalk(walk);
  }
}

// A new group holding copies of the source's items under the placement.
ItemTreeNode* copyIntoNewGroup(const char* prefix, EngineContext* sourceWorkspace, ItemTreeNode* source,
                               bool withConstruction, const Transform2D& placement, bool dissolveTopLevel) {
  EngineContext* workspace = currentWorkspace();
  // Tested before the group is made, so that a missing source leaves no empty group and does not
  // move the view's numbering.
  if (!source) {
    setStatus(status::USNNOT);
    return nullptr;
  }
  ItemTreeNode* group = createNumberedSection(prefix);
  if (!group) return nullptr;
  // The filter lets construction items through only on request. It is reset after the walk has
  // been consumed, not before.
  ItemFilter filter;
  initItemFilter(&filter);
  filter.construction = withConstruction ? 1 : 0;
  SectionCursor start;
  setSectionCursor(sourceWorkspace, source, &start);
  ItemWalk* walk = nullptr;
  startItemWalk(start, nullptr, kPointTolerance, &filter, false, placement, true, &walk);
  if (walk) fillGroupFromWalk(workspace, &walk, source, group, dissolveTopLevel);
  resetItemFilter(&filter);
  return group;
}

}  // namespace

// Source and new group lie in the current workspace; sections inside the source stay nested groups
// in the copy.
ItemTreeNode* copySectionIntoNewGroup(const char* prefix, ItemTreeNode* source, bool withConstruction,
                                      const Transform2D& placement) {
  return copyIntoNewGroup(prefix, currentWorkspace(), source, withConstruction, placement, false);
}

// Copies the whole root of another workspace without construction items. The sections directly
// below that root are dissolved, so their items lie in the new group itself.
ItemTreeNode* instantiateTemplateSection(const char* prefix, EngineContext* templateWorkspace,
                                         const Transform2D& placement) {
  // Has to come before the call below, which reads the template's root.
  if (!templateWorkspace) {
    setStatus(status::USNNOT);
    return nullptr;
  }
  return copyIntoNewGroup(prefix, templateWorkspace, templateWorkspace->root, false, placement, true);
}

// Gives a node that is already built its place and name. If no place is found, the node is neither
// stored nor freed here and stays with the caller.
bool nameNewGroup(const char* prefix, ItemTreeNode* node) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  if (!workspace || !view) {
    setStatus(status::UWSCUR);
    return false;
  }
  SectionCursor cursor;
  int16_t number = 0;
  if (!groupPlace(workspace, view, &cursor, &number)) return false;
  return defineGroupAt(view, prefix, node, cursor, number) != nullptr;
}

// Number 12 with letter U gives U12 and seven spaces; characters beyond the tenth are dropped.
void formatGroupName(int number, char letter, std::array<char, 10>* out) {
  char text[16];
  int n = std::snprintf(text, sizeof text, "%c%d", letter, number);
  *out = blankName();
  for (int i = 0; i < n && i < 10; ++i) (*out)[i] = text[i];
}

// Replaces an existing part ending or adds one: for part 12 both ABP3 and AB become ABP12. Digits
// without a P before them belong to the name, so AB7 becomes AB7P12.
bool setPartSuffix(int part, std::array<char, 10>* name) {
  int length = 0;
  while (length < 10) {
    unsigned char c = static_cast<unsigned char>((*name)[length]);
    if (c <= ' ' || c >= 128) break;
    ++length;
  }
  int cut = length;
  int k = length;
  while (k > 0 && (*name)[k - 1] >= '0' && (*name)[k - 1] <= '9') --k;
  if (k > 0 && (*name)[k - 1] == 'P') cut = k - 1;
  char suffix[16];
  int n = std::snprintf(suffix, sizeof suffix, "P%d", part);
  // Checked before anything is written, so a name that would exceed ten characters is left
  // unchanged.
  if (cut + n > 10) {
    setStatus(status::USNLNG);
    return false;
  }
  // Blanks the old ending first; otherwise ABP12 changed to part 3 would keep its last digit.
  for (int i = cut; i < 10; ++i) (*name)[i] = ' ';
  for (int i = 0; i < n; ++i) (*name)[cut + i] = suffix[i];
  return true;
}

// ---------------------------------------------------------------- lines

void applyLineAttributes(const EngineContext* workspace, LineFields* fields) {
  // Starts from the workspace's defaults, or type 1 and pointage 2 without a workspace, and lets
  // options override them. The bridges pointer is overwritten without a release, so the fields
  // must not own a set on entry.
  EngineGlobals& g = engineGlobals();
  fields->lineType = workspace ? workspace->textDefaults.lineType : 1;
  fields->pointage = workspace ? workspace->textDefaults.pointage : 2;
  fields->subtype = 0;
  fields->flag = 0;
  fields->bridges = nullptr;
  int16_t value = 0;
  if (optionPresent(g, kOptionType) && numberToSignedInt(g, parameterSlot(g, kOptionType).firstNumber, value))
    fields->lineType = value;
  if (optionPresent(g, kOptionSubtype) &&
      numberToSignedInt(g, parameterSlot(g, kOptionSubtype).firstNumber, value))
    fields->subtype = static_cast<uint8_t>(value);
  // For these line types the pointage field holds a coded angle, so the pointage option is not
  // read for them.
  const bool bevel = fields->lineType >= 267 && fields->lineType <= 270;
  if (bevel) {
    if (optionPresent(g, kOptionVAngle)) {
      float degrees = numberAt(g, parameterSlot(g, kOptionVAngle).firstNumber);
      // The angle is stored in half degrees counted from -62: -62 gives 0, 0 gives 124, 30 gives
      // 184 and 62 gives 248. Angles outside that range are held at its ends.
      long code = std::lround((degrees + 62.0f) * 2.0f);
      if (code < 0) code = 0;
      if (code > 248) code = 248;
      fields->pointage = static_cast<int16_t>(code);
    }
  } else if (optionPresent(g, kOptionPointage)) {
    int16_t pointage = 0;
    if (getPointageParam(g, pointage)) fields->pointage = pointage;
  }
}

// Any bridge set the line already has is released first, so an early return on a bad option leaves
// the line without bridges. With neither BRIDGE nor WIDTH given, the choice is left to
// autoBridgeLine.
void applyNewLineBridges(EngineContext* workspace, LineItem* line) {
  if (!line) return;
  EngineGlobals& g = engineGlobals();
  if (line->bridges) {
    releaseBridgeSet(line->bridges);
    line->bridges = nullptr;
  }
  line->bridgeMode = 0;
  const bool hasBridge = optionPresent(g, kOptionBridge);
  const bool hasWidth = optionPresent(g, kOptionWidth);
  if (!hasBridge && !hasWidth) {
    if (workspace) autoBridgeLine(workspace, *line);
    return;
  }
  const float length = line->geometry.length;
  // A negative radius marks a straight line.
  const bool arc = line->geometry.radius >= 0.0f;
  const bool autoOn = workspace && workspace->bridgeSettings.autoOn[0] != 0;
  int count = 0;
  if (hasBridge) {
    int16_t given = 0;
    if (!getSignedIntParam(g, kOptionBridge, 1.0f, given)) return;
    // Zero or more is taken as the exact count; a negative value is a minimum. With -3, a length
    // that calls for 2 bridges gets 3, and one that calls for 5 gets 5.
    if (given >= 0) {
      count = given;
    } else {
      count = workspace ? bridgeCountForLength(workspace, length, arc) : 0;
      if (count < -given) count = -given;
    }
  } else {
    // A width alone still asks for bridges: the count follows the length when automatic bridging
    // is on, and is at least 1 in either case.
    count = autoOn ? bridgeCountForLength(workspace, length, arc) : 1;
    if (count == 0) count = 1;
  }
  float width = 0.0f;
  if (hasWidth) {
    if (!getLengthParam(g, kOptionWidth, workspace ? workspace->unitFactor : 1.0f, width)) return;
    if (width < kPointTolerance) {
      setStatus(status::UIDINV);
      return;
    }
  } else {
    width = workspace ? bridgeWidthForLength(workspace, length) : 0.0f;
  }
  // A count of 0 leaves the line without bridges, which is how an explicit 0 turns them off.
  if (statusBlank() && count > 0) setLineCountedBridges(count, width, line);
}

void setCurrentPoint(Point2D point) {
  if (EngineView* view = currentView()) view->currentPoint = point;
}

// Makes a line from the fields, stores it and moves the view's current point and angle to its end.
// On failure storeNewItem has already freed the line, and fields and the current point stay as
// they were.
LineItem* storeLineItem(LineFields* fields) {
  LineItem* line = newItemOf<LineItem>();
  line->number = fields->number;
  line->typeCode = fields->lineType;
  line->pointage = fields->pointage;
  line->bridgeMode = fields->flag;
  line->bridges = fields->bridges;
  // The line takes its own reference to the set, so the one held by the fields remains theirs to
  // release.
  if (line->bridges) retainBridgeSet(line->bridges);
  line->geometry = fields->geometry;
  EngineView* view = currentView();
  const SegmentGeom geometry = fields->geometry;
  // The tree takes the item; find it again by the number it got.
  ItemTreeNode* section = storeNewItem(nullptr, false, line, 0, false);
  if (!section) return nullptr;
  // With no prefix, storeNewItem writes the chosen number into the item; that number is also
  // handed back through the fields.
  const int16_t number = line->number;
  Item* stored = findItem(section, number);
  fields->number = number;
  if (view) {
    view->currentPoint = geometry.end;
    // A straight line leaves its direction from start to end. An arc leaves the tangent at its
    // end, a quarter turn from the radius in the direction of the sweep: centre (0,0), end (1,0)
    // and a positive sweep give 0 + 1.5707963. The sum is not brought back into the range of
    // atan2.
    if (geometry.radius < 0.0f) {
      view->currentAngle = std::atan2(geometry.end.y - geometry.start.y, geometry.end.x - geometry.start.x);
    } else {
      float radial = std::atan2(geometry.end.y - geometry.centre.y, geometry.end.x - geometry.centre.x);
      const float halfPi = 1.5707963f;
      view->currentAngle = geometry.sweep >= 0.0f ? radial + halfPi : radial - halfPi;
    }
  }
  return asLine(stored);
}

}  // namespace engine
