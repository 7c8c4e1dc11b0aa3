/*
 * Moves units of geometry out of the layers and regroups them under parts. Units are first
 * detached into temporary trees, one root per kind of layer with an "L<i>" section for each layer
 * concerned; copies of them then go into the "U<k>" groups of a receiving part, and the trees are
 * freed. The part for a tree is found or added between these two steps, after a listing pass has
 * shown that the parts table has room. The command entry picks between this regrouping, a
 * line-by-line split of a repeated part and the plain MOVEPART.
 */
#include "engine/workspace_commands/part_units.h"

#include <algorithm>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/item.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/param_report.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/command_tables.h"
#include "engine/context/cursor.h"
#include "engine/dispatch/command_line_runner.h"
#include "engine/scan/item_refs.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/item_commands/part_moves.h"
#include "engine/item_commands/part_references.h"
#include "engine/layers/layer_table.h"
#include "engine/layers/layout_parts.h"
#include "engine/layers/parts_table.h"
#include "engine/layouts/item_groups.h"
#include "engine/layouts/part_queries.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/builtin_names.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/change_notices.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"
#include "engine/workspace_commands/empty_parts.h"

namespace engine {

namespace {

// Entries numbered above this are left out by entriesOf, and nextNumberIn counts no further than
// this.
constexpr int16_t kLastUnitNumber = 30000;
constexpr int kMaxGroups = 500;
constexpr int kPartOwnUnits = 500;  // units above this belong to a part's own regrouping
// A group whose last entry has reached this number takes no more units, so the next number in a
// group, last + 10, stays below kLastUnitNumber.
constexpr int16_t kFullGroup = 29500;
constexpr int16_t kFirstGroupNumber = 15000;
constexpr int16_t kNumberStep = 10;
constexpr int kDocPlotName = 38;
constexpr int16_t kDocPlotLayerClass = 11;
constexpr int16_t kSecondRootLayerClass = 13;

std::string nameOf(const ItemTreeNode* section) {
  if (!section || !section->record) return {};
  std::string name(section->record->name.data(), section->record->name.size());
  // Names are padded with blanks to a fixed width. For a name of blanks only the search gives
  // npos, npos + 1 wraps to 0, and the whole string is erased.
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

void setName(ItemTreeNode* section, const SectionName& name) { section->record->name = name; }

// Pads with blanks to the fixed width of a section name; longer text is cut off there.
SectionName toName(const std::string& text) {
  SectionName name;
  name.fill(' ');
  std::copy_n(text.data(), std::min(text.size(), name.size()), name.data());
  return name;
}

// The number k of a name "U<k>" (k from a digit 1..9); 0 for other names.
int unitNumberOfName(const std::string& name) {
  if (name.size() < 2 || (name[0] != 'U' && name[0] != 'u') || name[1] < '1' || name[1] > '9') return 0;
  int k = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    // The cap keeps a long run of digits from overflowing: "U99999999" ends as 100000. A name such
    // as "U12A" has already answered 0 at its first character that is not a digit.
    k = std::min(k * 10 + (name[i] - '0'), 100000);
  }
  return k;
}

ItemTreeNode* childNamed(ItemTreeNode* section, const std::string& name) {
  for (ItemTreeNode* child : childSections(section))
    if (nameOf(child) == name) return child;
  return nullptr;
}

// The entries of a section in number order, up to 300.00.
std::vector<SectionEntry> entriesOf(ItemTreeNode* section) {
  // The entries are gathered into a list first, so callers can detach or insert entries in the
  // section while they loop over the result.
  std::vector<SectionEntry> out;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.number() <= kLastUnitNumber) out.push_back(entry);
  });
  return out;
}

bool entryHoldsItems(const SectionEntry& entry) {
  if (entry.item) return true;
  return entry.section && !isNodeEmpty(entry.section);
}

// Copies of the lines and Bezier curves under the entry, chained.
void collectLines(const SectionEntry& entry, Item** head, Item** tail) {
  if (entry.item) {
    if (entry.item->kind != ItemKind::Line && entry.item->kind != ItemKind::Bezier) return;
    Item* copy = copyItem(entry.item);
    // The copy must end the chain before it is linked. Head and tail are shared through the
    // recursion, so lines from nested sections join the same chain, which the caller has to free.
    copy->next = nullptr;
    if (*tail) (*tail)->next = copy;
    else *head = copy;
    *tail = copy;
    return;
  }
  // External nodes are not entered, so their lines do not count towards finding a part.
  if (!entry.section || entry.section->kind == kExternalNode) return;
  forEachEntry(entry.section, [&](const SectionEntry& inner) { collectLines(inner, head, tail); });
}

// Counts on from the last entry in steps of 10, but not below atLeast: with atLeast 100, a last
// number of 40 gives 100 and one of 120 gives 130. The sum is made in int, so it cannot overflow
// int16_t before the cap applies.
int16_t nextNumberIn(const ItemTreeNode* section, int16_t atLeast) {
  const int last = lastEntryNumber(section);
  return static_cast<int16_t>(std::max<int>(atLeast, std::min<int>(last + kNumberStep, kLastUnitNumber)));
}

// The part's group in its layer section that takes the next unit.
ItemTreeNode* receivingGroup(EngineContext* workspace, ItemTreeNode* partSection) {
  ItemTreeNode* found = nullptr;
  int k = 0;
  std::vector<ItemTreeNode*> children = childSections(partSection);
  // The children are searched from the end, so the last group named U1 to U500 is the one
  // considered; earlier groups are not refilled even if they have room.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    const int unit = unitNumberOfName(nameOf(*it));
    if (unit >= 1 && unit <= kMaxGroups) {
      found = *it;
      k = unit;
      break;
    }
  }
  if (found && lastEntryNumber(found) < kFullGroup) return found;
  // A full "U3" is followed by "U4"; a part without a group starts with "U1".
  const std::string name = "U" + std::to_string(found ? k + 1 : 1);
  const int last = lastEntryNumber(partSection);
  // Group numbers start at 15000 and go up by 10. A last number of 32757 still gives 32767, the
  // largest int16_t; above that the number falls back to 15000 instead of overflowing.
  const int16_t number = last < 14990 || last > 32757 ? kFirstGroupNumber : static_cast<int16_t>(last + kNumberStep);
  ItemTreeNode* node = nullptr;
  insertItemInSection(workspace, newNamedSectionItem(name.c_str(), number), partSection, &node);
  return findSectionNode(partSection, number);
}

// The entry as a section node of its own, ready for insertion: a copy of a
// section, or a new section holding a copy of an item.
ItemTreeNode* unitCopy(EngineContext* workspace, const SectionEntry& entry, const std::string& itemName) {
  // An empty section gives null, and the caller then skips the unit. Otherwise the caller owns the
  // detached copy until it is inserted.
  if (entry.section) {
    if (isNodeEmpty(entry.section)) return nullptr;
    return copyEntryNode(entry);
  }
  ItemTreeNode* section = newNamedSectionNode(itemName.c_str());
  ItemTreeNode* node = nullptr;
  Item* copy = copyItem(entry.item);
  copy->next = nullptr;
  insertItemInSection(workspace, copy, section, &node);
  return section;
}

// The item-reference lists of the current undo group's command records go;
// the group keeps its commands.
void clearUndoGroupReferences(EngineContext* workspace) {
  UndoGroup* group = workspace->undo.undoList;
  if (!group) return;
  for (UndoRecord* record = group->records; record; record = record->next) {
    freeUndoItemRefs(workspace, &record->newItems);
    freeUndoItemRefs(workspace, &record->oldItems);
  }
  // These shortcuts may point into the lists just freed, so they are reset together with them.
  workspace->undo.lastOldReference = nullptr;
  workspace->undo.lastNewReference = nullptr;
  workspace->undo.lastReferenceSection = nullptr;
}

// Takes a detached node and hands it to the tree of `into`. The name is made unique against that
// section and the number is set before the node is linked in; a node without a record has no name
// to change.
void insertNamed(EngineContext* workspace, ItemTreeNode* node, ItemTreeNode* into, int16_t number) {
  SectionCursor cursor;
  setSectionCursor(workspace, into, &cursor);
  SectionName name = node->record ? node->record->name : toName("");
  const platform::StatusWord status = uniqueSectionName(1, cursor, &name);
  (void)status;
  if (node->record) setName(node, name);
  renumberDetachedEntry(node, number);
  insertItemNode(node, into);
}

}  // namespace

// Matches each "L<i>" section of the container with layer i of the workspace and copies its units
// into the part's section there. The container itself is left whole, so the caller still has to
// free it. A unit is skipped when it is empty or when no layer, part section or group can be had
// for it.
void placeUnitsInPart(EngineContext* workspace, ItemTreeNode* container, int part, bool findPart,
                      bool prepareUndo, int documentPlot) {
  if (!workspace || !container) return;
  bool undoPrepared = false;
  const int layers = layerCount(workspace);
  for (int i = 0; i <= layers; ++i) {
    ItemTreeNode* units = childNamed(container, "L" + std::to_string(i));
    if (!units) continue;
    ItemTreeNode* layer = findLayerSection(workspace, i);
    if (!layer) continue;
    for (const SectionEntry& unit : entriesOf(units)) {
      if (!entryHoldsItems(unit)) continue;
      // The unit's lines are copied into a temporary chain only to ask which part they touch. A
      // part found this way replaces `part`, and so also serves later units that touch none; a
      // unit without lines keeps the current one.
      if (findPart) {
        Item* head = nullptr;
        Item* tail = nullptr;
        collectLines(unit, &head, &tail);
        const int touched = head ? partOfItemChain(workspace, head) : -1;
        freeItemList(&head);
        if (touched > 0) part = touched;
      }
      if (part < 1) continue;
      ItemTreeNode* partSection = partSectionInLayer(workspace, layer, part);
      if (!partSection) continue;
      ItemTreeNode* group = receivingGroup(workspace, partSection);
      if (!group) continue;
      // Used only for a unit that is a bare item and needs a section around it: unit number 120
      // gives "I12".
      const std::string itemName = "I" + std::to_string(unit.number() / 10);
      ItemTreeNode* copy = unitCopy(workspace, unit, itemName);
      if (!copy) continue;
      const int16_t number = nextNumberIn(group, 100);
      insertNamed(workspace, copy, group, number);
      // Done once, at the first unit placed and ahead of its change notice, so that the clearing
      // comes before any notice given here.
      if (prepareUndo && !undoPrepared) {
        clearUndoGroupReferences(workspace);
        undoPrepared = true;
      }
      noteElementChanged(workspace, group, number);
    }
  }
  (void)documentPlot;
}

// Lists the units of the layers in `taken` and moves them into the tree of their layer's kind. A
// null root pointer means that units of that kind are listed but stay where they are, so a call
// with both null is a pure count. The trees belong to the caller. The answer is the "O<i>N$" text
// of the first layer of the second kind that a unit is moved from and that has such a text,
// otherwise empty.
std::string collectLayerUnits(EngineContext* workspace, EngineView* view, const std::vector<UnitRecord>* alreadyTaken,
                              std::vector<UnitRecord>& taken, ItemTreeNode** firstRoot, ItemTreeNode** secondRoot,
                              bool noteAdded, int classFilter, int part) {
  (void)view;
  std::string firstLayerName;
  if (!workspace) return firstLayerName;
  // A unit counts as known when it is in this call's list or in the one handed in, so it is
  // neither listed nor moved twice.
  auto listed = [&](const UnitRecord& r) {
    if (std::find(taken.begin(), taken.end(), r) != taken.end()) return true;
    return alreadyTaken && std::find(alreadyTaken->begin(), alreadyTaken->end(), r) != alreadyTaken->end();
  };
  const int layers = layerCount(workspace);
  for (int i = 0; i <= layers; ++i) {
    ItemTreeNode* layer = findLayerSection(workspace, i);
    if (!layer || !layer->record || isNodeEmpty(layer)) continue;
    const int16_t layerClass = layer->record->sectionClass;
    if (layerClass == kHiddenPartClass) continue;
    // Filter 1 keeps only layers of class 11 and filter 2 only those of class 13; other values let
    // through every class but the hidden one.
    if (classFilter == 1 && layerClass != kDocPlotLayerClass) continue;
    if (classFilter == 2 && layerClass != kSecondRootLayerClass) continue;
    // Layer 0 is read through its work section, not its layer section. With a part number the
    // search narrows to the "P<n>" section beneath.
    ItemTreeNode* source = i == 0 ? findLayerWorkSection(workspace, 0) : layer;
    if (source && part > 0) source = childNamed(source, "P" + std::to_string(part));
    if (!source) continue;
    ItemTreeNode** root = layerClass == kSecondRootLayerClass ? secondRoot : firstRoot;
    ItemTreeNode* destination = nullptr;
    auto destinationOf = [&]() -> ItemTreeNode* {
      if (!root) return nullptr;
      // The root and its layer section are made only when a unit needs them, so a root that is
      // still null afterwards tells the caller that nothing was moved for it. Layer 3 gets number
      // 400 and keeps the name "L3" that placeUnitsInPart looks for.
      if (!*root) *root = newNamedSectionNode("R");
      const std::string name = "L" + std::to_string(i);
      if (ItemTreeNode* existing = childNamed(*root, name)) return existing;
      const int16_t number = static_cast<int16_t>(100 * i + 100);
      ItemTreeNode* node = nullptr;
      insertItemInSection(workspace, newNamedSectionItem(name.c_str(), number), *root, &node);
      return findSectionNode(*root, number);
    };
    auto move = [&](ItemTreeNode* from, const SectionEntry& element, const UnitRecord& record) {
      // Once the list is full, further units stay in their layer, since a unit is moved only after
      // it has been recorded.
      if (listed(record) || taken.size() >= kMaxUnitRecords) return;
      taken.push_back(record);
      if (!root) return;
      if (!destination) destination = destinationOf();
      if (!destination) return;
      if (layerClass == kSecondRootLayerClass && firstLayerName.empty()) {
        std::string text;
        if (getStringVariableStd(&workspace->variables.store, engineStatus().statusCode,
                                 "O" + std::to_string(i) + "N$", text) == 1)
          firstLayerName = text;
        engineStatus().statusCode.clear();
      }
      const int16_t number = element.number();
      // The old place has to be recorded while the entry is still there; the new one is recorded
      // after the insertion below, when its number is in use.
      if (noteAdded) recordUndoSectionOld(workspace, from, number, number);
      const int16_t newNumber = nextNumberIn(destination, kNumberStep);
      ItemTreeNode* node = detachEntry(from, number);
      if (!node) return;
      // A detached bare item has no record to carry a name, so it is wrapped in a section of its
      // own: new number 30 gives a holder "I3" with the item at number 100.
      if (!node->record) {
        ItemTreeNode* holder = newNamedSectionNode(("I" + std::to_string(newNumber / 10)).c_str());
        renumberDetachedEntry(node, 100);
        insertItemNode(node, holder);
        node = holder;
      }
      insertNamed(workspace, node, destination, newNumber);
      if (noteAdded) recordUndoSectionRange(workspace, destination, newNumber, newNumber);
    };
    for (const SectionEntry& entry : entriesOf(source)) {
      if (!entry.section || !entry.section->record) continue;
      const std::string name = nameOf(entry.section);
      const int unit = unitNumberOfName(name);
      if (unit > 0) {
        // Within a part, groups U1 to U500 are its ordinary contents and stay; only units from
        // U501 up are collected.
        if (part > 0 && unit <= kPartOwnUnits) continue;
        for (const SectionEntry& element : entriesOf(entry.section)) {
          if (!entryHoldsItems(element)) continue;
          // The record holds 16-bit numbers while a unit number can reach 100000, hence the limit
          // of 32767.
          move(entry.section, element,
               UnitRecord{int16_t(i), int16_t(std::min(unit, 32767)), entry.number(), element.number()});
        }
      } else if (part <= 0 && !name.empty() && name[0] != 'C' && name[0] != 'P' && name[0] != 'c' &&
                 name[0] != 'p' && !isBoxEmpty(entry.section->box) && !isNodeEmpty(entry.section)) {
        // Without a part number, a named section with geometry and a non-empty box is one unit as
        // a whole, unless its name begins with C or P. It is recorded with 0 as both unit and
        // element number.
        move(source, entry, UnitRecord{int16_t(i), 0, entry.number(), 0});
      }
    }
  }
  return firstLayerName;
}

// Regroups units from the whole design (start 0) or from part `start`. The value of documentPlot
// serves twice: it selects the kind of part that may receive units and is passed on as the class
// filter of the collection.
void regroupPartUnits(EngineContext* workspace, EngineView* view, int start, int firstPart, int documentPlot) {
  if (!workspace) return;
  const int count = workspace->partCount;
  int target = 0;
  // The first part of a suitable type from firstPart on becomes the target; target 0 means that
  // one has to be added.
  for (int n = std::max(firstPart, 1); n <= count && n <= kMaxPartNumber; ++n) {
    const int type = getPartType(workspace, n);
    if (type != kPartTypeRemainder && type != kPartTypeOutput && type != kPartTypeDocPlot) continue;
    if (documentPlotKind(workspace, n, type) == documentPlot) {
      target = n;
      break;
    }
  }
  // The parts the units need are counted before anything moves, so that a
  // full parts table leaves every unit where it is.
  std::vector<UnitRecord> found;
  collectLayerUnits(workspace, view, nullptr, found, nullptr, nullptr, false, documentPlot, start);
  bool needsFirst = false, needsSecond = false;
  for (const UnitRecord& unit : found) {
    const ItemTreeNode* layer = findLayerSection(workspace, unit.layer);
    if (layer && layer->record && layer->record->sectionClass == kSecondRootLayerClass) needsSecond = true;
    else needsFirst = true;
  }
  // Units on class 13 layers always need a new part, the others only when no target was found.
  // With both kinds present and no target two parts are added, with a target one.
  const int added = (needsSecond ? 1 : 0) + (needsFirst && target == 0 ? 1 : 0);
  if (added + count > kMaxPartNumber) return;
  std::vector<UnitRecord> taken;
  ItemTreeNode* first = nullptr;
  ItemTreeNode* second = nullptr;
  // The same filter and part as in the listing pass, so the room checked above fits what is moved
  // now.
  collectLayerUnits(workspace, view, nullptr, taken, &first, &second, true, documentPlot, start);
  for (ItemTreeNode** root : {&first, &second}) {
    if (!*root) continue;
    const bool isSecond = root == &second;
    int receiving = target;
    if (isSecond || target == 0) {
      // The stored part count is raised to the workspace's count when it is missing or lower,
      // before a part is added on top of it.
      float stored = 0.0f;
      if (getNumberVariable(&workspace->variables.store, engineStatus().statusCode, "STDR.NPARTS", stored) != 1 ||
          stored < float(count))
        setNumberVariable(&workspace->variables.store, engineStatus().statusCode, "STDR.NPARTS", float(count));
      engineStatus().statusCode.clear();
      const int type = documentPlot == 1 ? kPartTypeDocPlot : isSecond ? kPartTypeOutput : kPartTypeRemainder;
      if (addEmptyPart(workspace, view, false, 0, type, PartFileNamePattern{}, 0, false) == 0) {
        freeItemTree(root);
        continue;
      }
      // An added part comes last, so the new part count is its number.
      receiving = workspace->partCount;
      if (documentPlot == 1) {
        setPartName(workspace, receiving, getBuiltinName(kDocPlotName));
        setPartType(workspace, receiving, kPartTypeDocPlot);
      }
    }
    // Units are matched to the part they touch only in a regrouping of the whole design without a
    // document plot, and only for the first tree. The receiving part is then the fallback for
    // units that touch none.
    const bool findPart = !isSecond && start == 0 && documentPlot == 0;
    placeUnitsInPart(workspace, *root, receiving, findPart, false, documentPlot);
    freeItemTree(root);
  }
  engineStatus().statusCode.clear();
}

// Rebuilds a repeated part as separate MOVEPART commands, one for each line of the repeat. The
// repeat counts of the first two list entries are added up, but the texts and the period come from
// the first entry alone.
void splitRepeatedPart(EngineContext* workspace, const ItemListEntry* list, int lines, int part,
                       platform::StatusWord& status) {
  status.clear();
  if (!workspace || !list || !list->cursor.section) return;
  RepeatRecord first;
  analyseRepeatedGroups(workspace, list->cursor.section, true, &first);
  int repeats = first.repeats;
  if (list->next && list->next->cursor.section) {
    RepeatRecord second;
    analyseRepeatedGroups(workspace, list->next->cursor.section, false, &second);
    repeats += second.repeats;
  }
  // Limited by the lines asked for, the period and the texts at hand, so the indexing below stays
  // in range.
  const int count = std::min<int>({lines, first.period, static_cast<int>(first.texts.size())});
  for (int i = 0; i < count; ++i) {
    std::string& items = first.texts[size_t(i)];
    platform::StatusWord lineStatus;
    if (!isSpliceableCommandText(items)) {
      lineStatus.set(status::UIDINV);
    } else {
      // With 6 repeats and part 4, the first line ends in "TIMES 6 ITEMREF (:S:U:P4:U1,1)" and the
      // second refers to P5.
      const std::string line = "MOVEPART " + items + " TIMES " + std::to_string(repeats) +
                               " ITEMREF (:S:U:P" + std::to_string(part + i) + ":U1,1)";
      // The pending replay is set aside while the command runs and put back afterwards, whatever
      // its outcome.
      const uint8_t pending = workspace->undo.replayPending;
      workspace->undo.replayPending = 0;
      (void)runEngineCommandLine(line, lineStatus);
      workspace->undo.replayPending = pending;
    }
    // The first failure is the one reported; later lines are still run.
    if (!lineStatus.isBlank() && status.isBlank()) status = lineStatus;
    // Swapping with an empty string gives up the text's memory at once instead of at the end of
    // the loop.
    std::string().swap(items);
  }
}

// Handles the REGROUP and SN forms of MOVEPART and hands everything else to movePartCommand. The
// item list is owned here and has to be released on every way out, including before the hand-over.
void movePartFormsCommand(const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  EngineContext* workspace = call.workspace;
  if (!workspace || !workspace->root) return movePartCommand(call);
  const bool regroupGiven = optionGivenBySpelling(g, "REGROUP");
  const bool serialGiven = optionGivenBySpelling(g, "SN");
  if (!regroupGiven && !serialGiven) return movePartCommand(call);
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  ItemListEntry* list = optionPresent(g, kLeadingArgument) ? getItemListParam(g, kLeadingArgument, 0, root) : nullptr;
  if (!g.statusCode.isBlank()) return releaseItemList(&list);
  if (regroupGiven) {
    int16_t firstPart = 0;
    if (!getCountParam(g, optionKeywordNumber("REGROUP"), firstPart)) return releaseItemList(&list);
    // A list that names the root itself gives the part through its first range number in
    // hundredths: 700 means part 7, and anything below 100 gives 0. With a list but no such part,
    // the command goes on as if REGROUP had not been given.
    const int start = list && sameSectionCursor(list->cursor, root) && list->ranges ? list->ranges->first / 100 : 0;
    if (list == nullptr || start > 0) {
      releaseItemList(&list);
      int16_t documentPlot = 0;
      if (optionGivenBySpelling(g, "DN")) {
        // DN without a number means 1; a number given with it replaces that.
        documentPlot = 1;
        if (parameterSlot(g, optionKeywordNumber("DN")).numberCount > 0 &&
            !getCountParam(g, optionKeywordNumber("DN"), documentPlot))
          return;
      }
      regroupPartUnits(workspace, call.view, start, firstPart, documentPlot);
      return;
    }
  }
  int16_t lines = 0;
  if (serialGiven && list != nullptr) {
    if (!getCountParam(g, optionKeywordNumber("SN"), lines)) return releaseItemList(&list);
  }
  // SN missing, SN without a list and SN 0 all end in the plain command.
  if (lines == 0) {
    releaseItemList(&list);
    return movePartCommand(call);
  }
  int part = -1;
  const int refs = optionKeywordNumber("ITEMREF");
  if (workspace->partCount > 0 && optionPresent(g, refs) && parameterSlot(g, refs).textCount > 0)
    part = parseSectionPath(textAt(g, parameterSlot(g, refs).firstText));
  platform::StatusWord status;
  splitRepeatedPart(workspace, list, lines, part, status);
  releaseItemList(&list);
  // The status is written only on failure, so a clean run leaves the global one as it stands.
  if (!status.isBlank()) g.statusCode = status;
}

// The flags are indexed by part number, so flags[0] is not read and the array must reach index
// `count` or the last part, whichever is lower.
void markPartsDeleted(EngineContext* workspace, const uint8_t* flags, int count) {
  if (!workspace || !flags) return;
  for (int i = 1; i <= workspace->partCount && i <= count && i <= kMaxPartNumber; ++i) {
    if (flags[i] == 0) continue;
    // The old value has to be saved before the mark is set, or undo would bring back the new one.
    saveUndoVariableByName(workspace, "STDR.P" + std::to_string(i) + ".DEL");
    setPartDeleted(workspace, i, true);
  }
}

// True needs at least one part in the table: without parts the answer is false, while a table
// whose parts are all deleted gives true.
bool hasNoLiveTypeOnePart(EngineContext* workspace) {
  if (!workspace || workspace->partCount < 1) return false;
  for (int n = 1; n <= workspace->partCount && n <= kMaxPartNumber; ++n)
    if (!isPartDeleted(workspace, n) && getPartType(workspace, n) == kPartTypeOrdinary) return false;
  return true;
}

}  // namespace engine
