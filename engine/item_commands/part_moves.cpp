/*
 * Relocates items in the section tree for two commands. The part move turns its item list into
 * section paths with number ranges, checks the destinations, then copies the entries of each
 * section, deletes the originals and inserts the copies below the destination part. The layer move
 * collects copies of its item lists, changes their type and pointage if asked, and inserts them as
 * one new group, either in the view's section or in another open design. Both report failure
 * through the shared global status code, so helpers clear it where a failed lookup is a normal
 * answer. Undo records are taken before an entry is deleted and after a new one is complete.
 */
#include "engine/base/engine_status.h"
#include "engine/item_commands/part_moves.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/command_params/placement.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/geometry/transform.h"
#include "engine/layouts/layout_entries.h"
#include "engine/sections/folded_section.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/item_commands/fold_references.h"
#include "engine/item_commands/item_collection.h"
#include "engine/item_commands/paste_lists.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/part_boxes.h"
#include "engine/layers/part_sizes.h"
#include "engine/layouts/size_records.h"
#include "engine/layers/parts_table.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "engine/undo/undo_replay.h"
#include "engine/variables/variable_access.h"
#include "engine/variables/variable_name.h"
#include "platform/status_codes.h"

namespace engine {

int partNumberOfSectionPath(std::string_view path, int digits) {
  if (path.size() < 2) return 0;
  int layer = 0;
  if (path[1] != 'S' && path[1] != 's') {
    // The cap keeps a long run of digits from overflowing the int and keeps the layer name built
    // from it short.
    for (size_t i = 2; i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i)
      layer = std::min(layer * 10 + (path[i] - '0'), 100000);
  }
  if (layer == 0 && path.substr(0, 4) == ":S:D") return 0;
  char layerPath[16];
  layerPathName(layer, layerPath);
  // For ":O2:P3:U1" the layer is 2 and its path text is two characters, so with the leading colon
  // `at` is 3, the index of the "P".
  size_t at = std::string_view(layerPath).size() + (path[0] == ':' ? 1 : 0);
  if (at >= path.size() || (path[at] != 'P' && path[at] != 'p')) return 0;
  // Without a further colon find gives npos, and the minimum turns that into the end of the path.
  const size_t end = std::min(path.find(':', at), path.size());
  // path[at] is the "P" here, so `end` is at least at + 1 and the unsigned subtraction cannot
  // wrap. The digit limit is also what bounds the uncapped sum below: five digits give at most
  // 99999.
  if (end - at - 1 > static_cast<size_t>(digits)) return 0;
  int part = 0;
  for (size_t i = at + 1; i < end && path[i] >= '0' && path[i] <= '9'; ++i) part = part * 10 + (path[i] - '0');
  return part;
}

void dropPartSizeWithUndo(EngineContext* workspace, int part) {
  const bool dropped = deletePartSizeSectionWithUndo(workspace, part);
  // A part without a size section is a normal case, so whatever status the deletion left is
  // dropped and only its result counts.
  engineGlobals().statusCode.clear();
  if (dropped) setUndoFlag(1);
}

namespace {

// Item numbers are held in hundredths, so 15000 stands for 150.00 and 14990 for 149.90.
constexpr int16_t kFirstPartSectionNumber = 15000;
constexpr int16_t kCrowdedPartSectionNumber = 14990;
// A unit number above this makes a move within one part a real move; see bigUnit in
// movePartCommand.
constexpr int kBigUnit = 500;
// Interim part that receives the items while REGROUP is in force; renameRegroupedSections gives it
// its final number afterwards.
constexpr int kRegroupPart = 1000;
// The checks refuse a length equal to the limit, so the longest accepted destination has 39
// characters and the longest name 19.
constexpr size_t kDestinationLimit = 40;
constexpr size_t kNameLimit = 20;
constexpr size_t kSectionPathLimit = 560;

bool has(const EngineGlobals& g, const char* spelling) { return optionGivenBySpelling(g, spelling); }

int option(const char* spelling) { return optionKeywordNumber(spelling); }

std::string pathOf(const SectionCursor& cursor) {
  std::string text;
  cursorPathText(cursor, &text);
  return text;
}

// The number after ":U" in the field behind the ":P" field of a path (0
// without a part or a unit there).
int unitNumberOfPath(std::string_view path) {
  const size_t part = path.find(":P");
  if (part == std::string_view::npos) return 0;
  // The search starts behind the ":P", so a ":U" ahead of the part is not taken for the unit: in
  // ":S:U:P3:U1" it finds the colon at index 7 and the number read is 1.
  const size_t unit = path.find(':', part + 2);
  if (unit == std::string_view::npos || unit + 1 >= path.size() || path[unit + 1] != 'U') return 0;
  int number = 0;
  for (size_t i = unit + 2; i < path.size() && path[i] >= '0' && path[i] <= '9'; ++i)
    number = std::min(number * 10 + (path[i] - '0'), 100000);
  return number;
}

// One moved section: its path and the item ranges taken from it. Kept as
// text, since moving items reshapes the trees the cursors point into.
struct SectionList {
  std::string path;
  // First and last item number of each range, both inclusive and in hundredths; ranges may overlap
  // until takeListedEntries sorts them out.
  std::vector<std::pair<int16_t, int16_t>> ranges;
  // Used only as the sort key in splitListBySection.
  int layer = 0;
};

// The command's item list split into one list per section, ordered by
// layer, entries of the same section merged.
std::vector<SectionList> splitListBySection(EngineContext* workspace, const ItemListEntry* list) {
  std::vector<SectionList> out;
  for (const ItemListEntry* entry = list; entry != nullptr; entry = entry->next) {
    const std::string path = pathOf(entry->cursor);
    // Sections are matched by path text, so entries of one section that stand apart in the list
    // still end up together.
    auto found = std::find_if(out.begin(), out.end(), [&](const SectionList& s) { return s.path == path; });
    if (found == out.end()) {
      SectionList section;
      section.path = path;
      section.layer = layerNumberOfNode(entry->cursor.section);
      out.push_back(std::move(section));
      // push_back may move the vector's storage, so the iterator is taken anew.
      found = out.end() - 1;
    }
    for (const NumberRange* r = entry->ranges; r != nullptr; r = r->next) found->ranges.emplace_back(r->first, r->last);
  }
  engineGlobals().statusCode.clear();
  // The order made here decides the pairing: movePartCommand gives the section at index i the
  // "ITEMREF" text at index i. The stable sort keeps sections of one layer in the order in which
  // the list first named them.
  std::stable_sort(out.begin(), out.end(), [](const SectionList& a, const SectionList& b) { return a.layer < b.layer; });
  return out;
}

// The box read of a part: 0 its sections hold something, 1 they hold
// nothing, 2 a deleted part, 3 a part number out of range.
int partBoxState(EngineContext* workspace, int part) {
  int current = 0;
  // The range is tested first, so the deleted mark and the box are asked only for numbers within
  // the part count.
  if (part < 1 || part > kMaxPartNumber + 1 || part > readPartCount(workspace, current)) return 3;
  if (isPartDeleted(workspace, part)) return 2;
  return boxIsVoid(partBox(workspace, part)) ? 1 : 0;
}

ItemTreeNode* childSection(EngineContext* workspace, ItemTreeNode* parent, const std::string& name) {
  ItemTreeNode* found = lookupSection(workspace, parent, name.c_str());
  engineGlobals().statusCode.clear();
  // The parent check accepts direct children only; a node of that name found under another section
  // counts as missing. The status is cleared above because callers treat null as a plain answer.
  return found && found->record && found->record->parentSection == parent ? found : nullptr;
}

// The next number for a new section after `after`: whole hundreds, or steps
// of 0.10 in a canvas above 153.00; at least 150.00.
int16_t nextSectionItemNumber(EngineContext* workspace, int after) {
  // An `after` of 15250 gives 15300, and 15000 gives 15100. In mode 1 an `after` of 15310 gives
  // 15320, while 15300 itself still steps to 15400. The sum stays an int until it is capped, so
  // narrowing to 16 bits cannot wrap.
  int next = workspace->mode == 1 && after > 15300 ? after + 10 : (after / 100 + 1) * 100;
  next = std::max(next, int(kFirstPartSectionNumber));
  return static_cast<int16_t>(std::min(next, int(kLastItemNumber)));
}

// The section "P<part>" under the parent (under its "U" section when the
// parent is a layer's "S" section), made when missing: at 150.00, or 0.10
// above the last item when that is 149.90 or more. New sections are kept
// for undo.
ItemTreeNode* partSectionOf(EngineContext* workspace, ItemTreeNode* parent, int part) {
  // Names are padded with blanks, so the blank in second place tells the plain "S" section from
  // longer names that begin with S. Without a "U" child the part goes directly under the parent.
  if (parent->record && parent->record->name[0] == 'S' && parent->record->name[1] == ' ') {
    if (ItemTreeNode* user = childSection(workspace, parent, "U")) parent = user;
  }
  const std::string name = "P" + std::to_string(part);
  if (ItemTreeNode* found = childSection(workspace, parent, name)) return found;
  // With a last number of 14990 the new section gets 15000, with 15020 it gets 15030, and with
  // anything below 14990 it gets 15000.
  const int last = lastItemNumber(parent);
  const int16_t number =
      last >= kCrowdedPartSectionNumber ? static_cast<int16_t>(std::min(last + 10, int(kLastItemNumber)))
                                        : kFirstPartSectionNumber;
  ItemTreeNode* made = defineSection(newNamedSectionNode(name.c_str()), name.c_str(), number, parent);
  if (made && workspace->undo.recording != 0) recordUndoItemOf(workspace, parent, number, number, false, false);
  return made;
}

// Copies of the listed entries of the section, each keeping its number, and
// the sources deleted (kept for undo).
std::vector<ItemTreeNode*> takeListedEntries(EngineContext* workspace, const SectionList& list) {
  // The caller owns the copies returned and must either insert them into a tree or pass them to
  // freeCopies. The result is empty when the path no longer leads to a section.
  std::vector<ItemTreeNode*> copies;
  ItemTreeNode* section = lookupSection(workspace, workspace->root, list.path.c_str());
  engineGlobals().statusCode.clear();
  if (section == nullptr) return copies;
  std::vector<int16_t> numbers;
  for (const auto& [first, last] : list.ranges)
    for (int n = itemNumberAtOrAfter(section, std::max<int>(first, 1)); n < kNoItemNumber && n <= last;
         n = nextItemNumber(section, n))
      numbers.push_back(static_cast<int16_t>(n));
  // Overlapping ranges such as 100 to 300 and 200 to 400 name the same entry twice; without this
  // step it would be copied twice.
  std::sort(numbers.begin(), numbers.end());
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  // Every copy is made before the first deletion, so no copy is read from a section that is
  // already being changed.
  for (int16_t n : numbers) {
    const SectionEntry entry = findEntry(section, n);
    if (!entry) continue;
    copies.push_back(copyEntryNode(entry));
  }
  for (int16_t n : numbers) {
    // The record has to come before the deletion, while the entry is still there to be saved.
    if (workspace->undo.recording != 0) recordUndoItemOf(workspace, section, n, n, true, true);
    deleteItemByNumber(section, n);
  }
  return copies;
}

// Only for copies that were not inserted: it frees the nodes themselves, and nodes already placed
// in a tree would be left dangling there.
void freeCopies(std::vector<ItemTreeNode*>& copies) {
  for (ItemTreeNode*& node : copies) freeItemTree(&node);
  copies.clear();
}

// Renames part sections "P<from>" to "P<to>" on every layer where both
// "P1000" and "P<target>" stand: P<target> becomes P<r>, P1000 P<target>.
void renameRegroupedSections(EngineContext* workspace, int target, int regroup) {
  // The upper bound is inclusive because layer 0 is visited as well as the numbered layers.
  for (int k = 0; k <= layerCount(workspace); ++k) {
    ItemTreeNode* layer = findLayerWorkSection(workspace, k);
    engineGlobals().statusCode.clear();
    if (layer == nullptr) continue;
    ItemTreeNode* gathered = childSection(workspace, layer, "P" + std::to_string(kRegroupPart));
    ItemTreeNode* old = childSection(workspace, layer, "P" + std::to_string(target));
    // A layer with only one of the two sections is left as it is.
    if (gathered == nullptr || old == nullptr) continue;
    auto rename = [](ItemTreeNode* node, int number) {
      char text[16];
      std::snprintf(text, sizeof text, "P%d", number);
      // The name field has a fixed width and no terminator; the blanks remove what is left of a
      // longer old name, as when "P1000" becomes "P3".
      node->record->name.fill(' ');
      std::copy_n(text, std::min(std::strlen(text), node->record->name.size()), node->record->name.begin());
    };
    // With target 3 and regroup 7 the old "P3" becomes "P7" and then "P1000" becomes "P3". Both
    // nodes were looked up beforehand, so the first rename cannot disturb the second.
    rename(old, regroup);
    rename(gathered, target);
  }
}


// The three parts of a destination ":S:U:P3:U1": the parent path, the part's
// name and the unit's name; false beyond the limits of a destination.
bool splitDestination(const std::string& dest, std::string& parent, std::string& part, std::string& unit) {
  if (dest.size() >= kDestinationLimit || dest.size() < 2) return false;
  // The text is cut from the right: in ":S:U:P3:U1" the last colon is at 7 and the one before it
  // at 4, giving ":S:U", "P3" and "U1".
  const size_t last = dest.rfind(':');
  if (last == std::string::npos || last < 1) return false;
  const size_t before = dest.rfind(':', last - 1);
  // A colon at index 0 would leave an empty parent, so ":P3:U1" is refused.
  if (before == std::string::npos || before < 1) return false;
  parent = dest.substr(0, before);
  part = dest.substr(before + 1, last - before - 1);
  unit = dest.substr(last + 1);
  return !part.empty() && !unit.empty() && part.size() < kNameLimit && unit.size() < kNameLimit;
}

// The part number a part section's name gives ("P12" gives 12; 0 for any
// other name).
int partNumberOfName(const std::string& name) {
  if (name.size() < 2 || (name[0] != 'P' && name[0] != 'p')) return 0;
  int part = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    // Stricter than partNumberOfSectionPath, which stops at the first character that is not a
    // digit: "P12x" gives 0 here.
    if (name[i] < '0' || name[i] > '9') return 0;
    part = std::min(part * 10 + (name[i] - '0'), 100000);
  }
  return part;
}

void writeCopyCount(EngineContext* workspace, int part, int copies) {
  const std::string text = "STDR.P" + std::to_string(part) + ".NCOPY$";
  // The copy-count text decides whether the part takes a count at all; for part 3 that is
  // "STDR.P3.NCOPY$", while the value saved for undo is "STDR.P3.NCOPY".
  if (!isVariableDefined(&workspace->variables.store, engineStatus().statusCode, text)) return;
  const std::string count = "STDR.P" + std::to_string(part) + ".NCOPY";
  if (workspace->undo.recording != 0) {
    VariableName parsed;
    parseVariableName(engineStatus().statusCode, count, 1, static_cast<int>(count.size()), parsed);
    // Saved before setPartCopyCount overwrites it, and only when the name could be parsed.
    if (engineGlobals().statusCode.isBlank()) saveUndoVariableOf(workspace, parsed);
    engineGlobals().statusCode.clear();
  }
  setPartCopyCount(workspace, part, copies);
  engineGlobals().statusCode.clear();
}

}  // namespace

// Works in three passes: read the options and split the list, check all destinations and path
// lengths, then move section by section. What concerns the destination part as a whole, its size
// section, boxes and copy count, is done once at the end.
void movePartCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (workspace == nullptr || workspace->root == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemListEntry* list = optionPresent(g, kLeadingArgument) ? getItemListParam(g, kLeadingArgument, 0, root) : nullptr;
  if (!g.statusCode.isBlank()) return;

  int16_t regroup = 0;
  if (has(g, "REGROUP")) {
    if (!getCountParam(g, option("REGROUP"), regroup)) return releaseItemList(&list);
    int p = 0;
    if (list != nullptr) {
      // A list that names items of the root itself gives a whole number here, 1200 becoming 12;
      // lists inside other sections give 0 and go on to the ordinary move.
      p = sameSectionCursor(list->cursor, root) && list->ranges ? list->ranges->first / 100 : 0;
    }
    if (list == nullptr || p > 0) {
      // Gathering the loose units of the layers into new parts is not part
      // of this edition.
      releaseItemList(&list);
      return (void)g.statusCode.set(status::UICSYS);
    }
  }
  if (has(g, "SN")) {
    // The serial and nearest-group forms are not part of this edition.
    releaseItemList(&list);
    return (void)g.statusCode.set(status::UICSYS);
  }
  float copies = 0.0f;
  if (has(g, "TIMes")) copies = numberAt(g, parameterSlot(g, option("TIMes")).firstNumber);

  // Holds the part number shared by all list entries, or -1 when they differ. Part numbers read
  // from a path are not negative, so once it is -1 no later entry can match it and bring it back.
  int sourcePart = -1;
  for (const ItemListEntry* entry = list; entry != nullptr; entry = entry->next) {
    const int part = partNumberOfSectionPath(pathOf(entry->cursor));
    if (entry == list) sourcePart = part;
    else if (part != sourcePart) sourcePart = -1;
  }
  // The sections hold paths and ranges as values, so the item list can be released right after the
  // split.
  std::vector<SectionList> sections = splitListBySection(workspace, list);
  releaseItemList(&list);
  const ParameterSlot& refs = parameterSlot(g, option("ITEMREF"));
  const int refCount = optionPresent(g, option("ITEMREF")) ? refs.textCount : 0;
  if (static_cast<int>(sections.size()) != refCount) return (void)g.statusCode.set(status::UIDMIS);

  // Every destination and section path is checked before anything moves.
  for (size_t i = 0; i < sections.size(); ++i) {
    std::string parentPath, partName, unitName;
    if (!splitDestination(std::string(textAt(g, refs.firstText + static_cast<int>(i))), parentPath, partName,
                          unitName))
      return (void)g.statusCode.set(status::UIDSEC);
    if (sections[i].path.size() >= kSectionPathLimit) return (void)g.statusCode.set(status::UITBUF);
  }
  bool bigUnit = false;
  // One such unit is enough to make all the lists of the command move, even when source and
  // destination part are the same.
  for (const SectionList& s : sections)
    if (partNumberOfSectionPath(s.path) > 0 && unitNumberOfPath(s.path) > kBigUnit) bigUnit = true;
  int targetPart = -1;
  bool targetEmpty = false;
  bool samePart = false;
  for (size_t i = 0; i < sections.size(); ++i) {
    const std::string dest(textAt(g, refs.firstText + static_cast<int>(i)));
    std::string parentPath, partName, unitName;
    if (!splitDestination(dest, parentPath, partName, unitName)) return (void)g.statusCode.set(status::UIDSEC);
    int destPart = partNumberOfName(partName);
    // The first destination with a valid part name sets the target; the regrouping and the work
    // after the loop apply to this part alone.
    if (destPart > 0 && targetPart < 0) {
      targetPart = destPart;
      const int state = partBoxState(workspace, targetPart);
      if (sourcePart >= 0) targetEmpty = state == 1 && workspace->rebuilding == 0;
    }
    samePart = sourcePart == targetPart && !bigUnit;
    ItemTreeNode* parent = parentPath.empty() ? nullptr : lookupSection(workspace, workspace->root, parentPath.c_str());
    g.statusCode.clear();
    if (parent == nullptr) return (void)g.statusCode.set(status::UIDSEC);
    // Each destination text is paired with two numbers, hence the step of 2.
    const float first = numberAt(g, refs.firstNumber + 2 * static_cast<int>(i));
    // Rounded to hundredths and kept within the valid item numbers: 5 gives 500 and a section
    // "C5", 2.5 gives 250 and "C2".
    const int k = std::clamp(static_cast<int>(first * 100.0f + 0.5f), 1, int(kLastItemNumber));
    if (sourcePart == targetPart) targetEmpty = false;
    // targetPart keeps the number asked for; only the section the items go into is changed to the
    // interim part.
    if (regroup > 0) destPart = kRegroupPart;
    // Skipped only after the parent was looked up, so a missing parent is reported for a move
    // within the part too.
    if (samePart) continue;
    FoldReferences folds;
    // References are looked up by the old path and ranges, so they must be collected before the
    // entries are taken away.
    if (workspace->rebuilding == 0) collectFoldReferences(workspace, sections[i].path, sections[i].ranges, folds);
    std::vector<ItemTreeNode*> moved = takeListedEntries(workspace, sections[i]);
    // The parent is found again: deleting may have reshaped its tree.
    parent = lookupSection(workspace, workspace->root, parentPath.c_str());
    g.statusCode.clear();
    ItemTreeNode* partSection = parent ? partSectionOf(workspace, parent, destPart) : nullptr;
    if (partSection == nullptr) {
      // The copies are in no tree yet, so leaving without this would leak them.
      freeCopies(moved);
      return (void)g.statusCode.set(status::UIDSEC);
    }
    // A unit that already stands in the part is reused; a new one is numbered behind the part's
    // last entry.
    ItemTreeNode* unit = childSection(workspace, partSection, unitName);
    if (unit == nullptr) {
      const int16_t number = nextSectionItemNumber(workspace, lastItemNumber(partSection));
      unit = defineSection(newNamedSectionNode(unitName.c_str()), unitName.c_str(), number, partSection);
      if (unit && workspace->undo.recording != 0) recordUndoItemOf(workspace, partSection, number, number, false, false);
    }
    if (unit == nullptr) {
      freeCopies(moved);
      return (void)g.statusCode.set(status::UIDSEC);
    }
    const std::string name = "C" + std::to_string(k / 100);
    // Whatever stands at the destination number is replaced, not merged, and is recorded for undo
    // first.
    if (hasEntry(unit, static_cast<int16_t>(k))) {
      if (workspace->undo.recording != 0) recordUndoItemOf(workspace, unit, k, k, true, true);
      deleteItemByNumber(unit, static_cast<int16_t>(k));
    }
    ItemTreeNode* node = defineSection(newNamedSectionNode(name.c_str()), name.c_str(), static_cast<int16_t>(k), unit);
    if (node != nullptr) {
      // From here the tree holds the copies, so they are not freed on this path.
      for (ItemTreeNode* copy : moved) insertItemNode(copy, node);
      // The fold state names the items at their new place.
      if (workspace->rebuilding == 0) repointFoldReferences(workspace, node, folds);
    } else {
      freeCopies(moved);
    }
    // Recorded after the contents are in place, so the entry is complete when undo takes note of
    // it.
    if (workspace->undo.recording != 0) recordUndoItemOf(workspace, unit, k, k, false, false);
  }

  // Covers an empty list as well as destinations whose part name gives no number.
  if (targetPart <= 0) return;
  if (regroup > 0 && !samePart) renameRegroupedSections(workspace, targetPart, regroup);
  // Reached for a move within the same part too: the loop moved nothing then, but the size
  // section, the boxes and the copy count are still brought up to date.
  dropPartSizeWithUndo(workspace, targetPart);
  refreshPartBoxes(workspace, nullptr, 1);
  (void)targetEmpty;
  // Rounded to the nearest whole number, so 2.5 gives 3. Without TIMes `copies` stays 0 and the
  // count is left alone.
  if (copies > 0.0f) writeCopyCount(workspace, targetPart, static_cast<int>(std::floor(copies + 0.5f)));
}

namespace {

constexpr size_t kOutputNameLimit = 131;

// The placement of the first entry of ":L1" that places the design.
bool linkedPlacement(ItemTreeNode* layer, const EngineContext* design, Transform2D* out) {
  bool found = false;
  forEachSectionEntry(layer, [&](ItemTreeNode* child) {
    // The walk goes on after a match, so the flag keeps the first placement; without a match `out`
    // is left untouched.
    if (found || child->kind != kExternalNode || !child->record || !child->record->ref) return;
    if (child->record->ref->workspace != design) return;
    *out = child->record->ref->placement;
    found = true;
  });
  return found;
}

// A new entry "N<i>" at the end of ":L1" placing the open design as it lies.
void linkIntoMainLayer(EngineContext* workspace, ItemTreeNode* layer, EngineContext* design) {
  int names = 0;
  forEachSectionEntry(layer, [&](ItemTreeNode*) { ++names; });
  // One whole number above the last entry: with three entries and a last number of 300 the new one
  // is "N4" at 400. The range is checked before a node is made.
  const int number = lastItemNumber(layer) + 100;
  if (number > kLastItemNumber) return (void)engineGlobals().statusCode.set(status::UILFUL);
  char name[16];
  std::snprintf(name, sizeof name, "N%d", names + 1);
  ItemTreeNode* node = defineSection(newNamedSectionNode(name), name, static_cast<int16_t>(number), layer);
  if (node == nullptr) return;
  attachExternalWorkspace(workspace, node, design->filePath.c_str(), identityTransform());
  if (workspace->undo.recording != 0)
    recordUndoItemOf(workspace, layer, static_cast<int16_t>(number), static_cast<int16_t>(number), false, false);
}

// MOVELAYER with OUTput: the lists go into a new group "ML" of the folded
// section of the open design (brought back from where the main layer ":L1"
// places it), and a design not placed there yet is linked in.
// The open design that "OUTput" names (a leading and a trailing double
// quote dropped), else null.
EngineContext* outputDesign(EngineGlobals& g, EngineContext* workspace) {
  std::string name;
  getTextParamAsString(g, option("OUTput"), name);
  // Cut before the quotes are dropped, so an opening quote counts towards the limit.
  if (name.size() > kOutputNameLimit) name.resize(kOutputNameLimit);
  if (!name.empty() && name.front() == '"') name.erase(name.begin());
  if (!name.empty() && name.back() == '"') name.pop_back();
  EngineContext* design = findWorkspaceByName(workspace, name.c_str());
  // The workspace of the command itself and a design without a root do not count as a destination;
  // the caller answers null with "UFANEX".
  return design == workspace || (design && design->root == nullptr) ? nullptr : design;
}

void moveListsIntoOpenDesign(EngineGlobals& g, EngineContext* workspace, EngineContext* design,
                             std::vector<ItemListSelection>& lists) {
  ItemTreeNode* layer = lookupSection(workspace, workspace->root, ":L1");
  g.statusCode.clear();
  const int linked = countLayerItemsByFile(workspace, design->filePath, 0);
  Transform2D placed = identityTransform();
  if (linked > 0 && layer && linkedPlacement(layer, design, &placed)) {
    // The items are in the coordinates of this workspace, so the inverse placement is applied:
    // with the design placed 100 to the right, a point at x 130 is stored at x 30.
    Transform2D back;
    invertTransform(placed, back);
    for (ItemListSelection& s : lists)
      for (Item* item = s.copies.get(); item != nullptr; item = item->next)
        if (item->kind != ItemKind::Section && item->kind != ItemKind::End) transformItem(back, item);
  }
  EngineViewPtr into(newEngineView());
  initEngineView(into.get());
  enterFoldedSection(design, into.get());
  // createNumberedSection takes no workspace and works on the current context, so the design is
  // made current first. Any new exit before popCurrentContext would leave the design current.
  pushCurrentContext(design, into.get());
  initItemFilter(&into->filter);
  // The group takes the next number of the design's section: the command's
  // "ITEMREF" is a place in this workspace, not in the design.
  const int itemRef = option("ITEMREF");
  // The presence bit is hidden only while the group is made and then restored, so the command's
  // parameters read as before.
  const bool placeGiven = g.parsed.present.test(static_cast<size_t>(itemRef));
  g.parsed.present.reset(static_cast<size_t>(itemRef));
  ItemTreeNode* made = createNumberedSection("ML");
  if (placeGiven) g.parsed.present.set(static_cast<size_t>(itemRef));
  if (ItemTreeNode* group = made) {
    const int16_t number = group->firstNumber;
    ItemTreeNode* holder = group->record ? group->record->parentSection : nullptr;
    // The record belongs to the undo of the receiving design, and is made only when that design is
    // recording.
    if (insertListsIntoSection(design, into.get(), group, lists, true, false) && holder &&
        design->undo.recording != 0)
      recordUndoItemOf(design, holder, number, number, false, false);
  }
  popCurrentContext();
  if (!g.statusCode.isBlank()) return;
  // Only after a successful insertion. An unlinked design had its items stored without moving them
  // back, and the link is placed by the identity, so they show where they were.
  if (linked == 0 && layer) linkIntoMainLayer(workspace, layer, design);
  if (layer) refreshExternalSections(layer);
}

}  // namespace

// Reads and checks the options, collects copies of the item lists, applies the new type and
// pointage to them, and only then makes the group. Errors found up to that point leave the tree
// without a new section.
void moveLayerCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  EngineView* view = call.view;
  if (workspace == nullptr || view == nullptr || workspace->root == nullptr)
    return (void)g.statusCode.set(status::UWSCUR);
  const bool output = has(g, "OUTput");
  const bool typeGiven = has(g, "TYPe");
  const bool pointageGiven = has(g, "POIntage");
  int16_t type = 0, pointage = 0;
  // Rounded to the nearest whole number, so 2.6 gives type 3.
  if (typeGiven) type = static_cast<int16_t>(std::floor(numberAt(g, parameterSlot(g, option("TYPe")).firstNumber) + 0.5f));
  if (pointageGiven && !getPointageParam(g, pointage)) return;
  if (!has(g, "ITEMREF")) return (void)g.statusCode.set(status::UIDMIS);
  // The design to receive the items is found first: without it the items
  // stay where they are.
  EngineContext* design = output ? outputDesign(g, workspace) : nullptr;
  if (output && design == nullptr) return (void)g.statusCode.set(status::UFANEX);
  CurrentContextScope scope(workspace, view);
  WorkspacePtr fileWorkspace;
  SectionCursor target;
  if (!getTargetSection(g, fileWorkspace, target)) return;
  // A unit factor of zero or less is taken as 1, so the placement is not scaled to nothing.
  const float unit = workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f;
  Transform2D placement = identityTransform();
  if (!getPlacementPoint(g, unit, placement)) return;
  std::vector<ItemListSelection> lists;
  findItemLists(g, false, kCollectFiltered, placement, lists);
  if (!g.statusCode.isBlank()) return;
  // Lists that yielded no copies are dropped before the insertion, so they do not count as lists
  // of the group.
  std::erase_if(lists, [](const ItemListSelection& s) { return s.copies == nullptr; });

  Transform2D transform = identityTransform();
  if (!lists.empty()) {
    SectionCursor named;
    findSectionParam(g, 1, &named);
    if (g.statusCode.isBlank() && named.section != nullptr) transform = named.transform;
    g.statusCode.clear();
  }
  if (typeGiven || pointageGiven) {
    for (ItemListSelection& s : lists)
      for (Item* item = s.copies.get(); item != nullptr; item = item->next) {
        // Each option writes only its own field: with POIntage alone a line keeps its type.
        if (LineItem* line = asLine(item)) {
          if (typeGiven) line->typeCode = type;
          if (pointageGiven) line->pointage = pointage;
        } else if (BezierItem* curve = asBezier(item)) {
          if (typeGiven) curve->typeCode = type;
          if (pointageGiven) curve->pointage = pointage;
        }
        if (item->kind != ItemKind::Section && item->kind != ItemKind::End) transformItem(transform, item);
      }
  }
  if (output) return moveListsIntoOpenDesign(g, workspace, design, lists);
  ItemTreeNode* group = createNumberedSection("ML");
  if (group == nullptr) return;
  ItemTreeNode* holder = group->record ? group->record->parentSection : nullptr;
  // The holder and the number are read before the lists go in, since the cursor and the undo
  // record below need them.
  const int16_t groupNumber = group->firstNumber;
  if (!insertListsIntoSection(workspace, view, group, lists, true, false)) return;
  // The cursor moves to the section that holds the group, so the last number and the undo record
  // below refer to that section and not to the group.
  if (holder != nullptr) setSectionCursor(workspace, holder, &view->targetCursor);
  const int16_t last = lastItemNumber(view->targetCursor.section);
  // The view's next number follows the last entry by its own step, 300 and a step of 100 giving
  // 400, and stops at the highest valid number.
  view->viewItemNumber = static_cast<int16_t>(std::min(last + view->viewNumberStep, int(kLastItemNumber)));
  if (workspace->undo.recording != 0) recordUndoItem(workspace, view->targetCursor, groupNumber, groupNumber, false, false);
}

}  // namespace engine
