// The upper stripping board's section layout rebuilt after a restore.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/stripping_board_tree.h"
#include "engine/diemaking/stripping_boards.h"
#include "engine/diemaking/stripping_elements.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/undo/undo_records.h"

namespace engine {
namespace {

// MSTRIP is walked at depth 0, so sections nested deeper than 29 levels below it are not searched.
constexpr int kMaxDepth = 29;
constexpr float kOutlineThickness = 0.1f;
constexpr float kLineSlot = 0.1f;
constexpr float kBoardPointTolerance = kPointTolerance;
// An element may exceed the hole's box by half in each direction: a hole 20 by 10 accepts an
// element box of up to 30 by 15.
constexpr float kHoleSizeFactor = 1.5f;

// The upper board's sections, found by name; a missing one is null. Filing and detaching can move
// nodes, so the code looks the board up again after such steps instead of keeping one copy.
struct Board {
  ItemTreeNode* mstrip = nullptr;
  ItemTreeNode* stripIn = nullptr;
  ItemTreeNode* gul = nullptr;
  ItemTreeNode* geom = nullptr;
  ItemTreeNode* airh = nullptr;
};

Board findBoard(EngineContext* workspace) {
  Board b;
  b.mstrip = workspace && workspace->root ? childSectionNamed(workspace->root, "MSTRIP") : nullptr;
  if (!b.mstrip) return b;
  b.stripIn = childSectionNamed(b.mstrip, "STRIPIN");
  b.gul = childSectionNamed(childSectionNamed(b.mstrip, "STRIPOUT"), "GUL");
  b.geom = childSectionNamed(b.mstrip, "GEOM");
  b.airh = childSectionNamed(b.mstrip, "AIRH");
  return b;
}

// The element kind of a section by its name and class.
int sectionElementKind(const ItemTreeNode* section) {
  const int16_t cls = boardSectionClass(section);
  // The name is tested before the classes, so a section named BLK counts as a block whatever its
  // class is.
  if (boardNameStarts(section, "BLK") || cls == kBlockOutlineClass) return kElementBlock;
  if (cls == kPinClass) return kElementPin;
  if (cls == kBlockPinClass) return kElementBlockPin;
  // The rebuild files upper stripping rules as "RULE<k>" of the group class:
  // such a section is the rule a previous rebuild filed, not loose lines to
  // be filed again at every restore.
  if (cls == kGroupSectionClass && boardNameStarts(section, "RULE")) return kElementRule;
  // In this range the name decides: class 710 is a pin when named PIN2, a rule when named RULE2,
  // and a geometry tool under any other name.
  if (cls >= 700 && cls <= 799) {
    if (boardNameStarts(section, "PIN")) return kElementPin;
    if (boardNameStarts(section, "RULE")) return kElementRule;
    return kElementGeometryTool;
  }
  return kElementNone;
}

// The kind of a single line by its line type.
int lineElementKind(const Item* item) {
  switch (item->typeCode) {
    case kHoleInsideModifierType:
    case kHoleOutsideModifierType:
    case kPusherBaseType: return kElementLooseTool;
    case kBlockLineType: return kElementBlock;
    case kUpperRuleType: return kElementRule;
    case kUpperAirHoleType: return kElementAirHole;
    default: return kElementNone;
  }
}

// One element met by the walk: a section, or a single line with the
// section that holds it.
struct Element {
  int kind = kElementNone;
  SectionRecord* section = nullptr;  // the element section's record
  Item* line = nullptr;              // a single line
  SectionRecord* holder = nullptr;   // the single line's section
};

// A section node by its record: section nodes may change place while
// their siblings are detached, their records do not.
ItemTreeNode* nodeOf(SectionRecord* record) {
  // A record without a parent has no siblings to search, so the result is null and callers must
  // check for it.
  if (!record || !record->parentSection) return nullptr;
  ItemTreeNode* found = nullptr;
  forEachEntry(record->parentSection, [&](const SectionEntry& entry) {
    if (entry.section && entry.section->record == record) found = entry.section;
    // The search goes on only while nothing has been found.
    return found == nullptr;
  });
  return found;
}

// The walk only collects. The last numbers of STRIPIN and GUL have to be filled in before it
// starts, as addedThisRun compares against them.
struct Walk {
  Board board;
  int16_t stripInLast = 0;
  int16_t gulLast = 0;
  std::vector<Element> elements;
};

bool isHome(const Walk& w, const ItemTreeNode* section) {
  // The four homes are STRIPIN, GUL, AIRH and GEOM; other sections whose name starts with GEOM
  // count as well.
  return section == w.board.stripIn || section == w.board.gul || section == w.board.airh ||
         section == w.board.geom || boardNameStarts(section, "GEOM");
}

// Sections added to STRIPIN and GUL after the walk started are not visited.
bool addedThisRun(const Walk& w, const ItemTreeNode* parent, const ItemTreeNode* child) {
  return (parent == w.board.stripIn && child->firstNumber > w.stripInLast) ||
         (parent == w.board.gul && child->firstNumber > w.gulLast);
}

// underHome tells whether a home section has been entered, and element is the outermost element
// section around the current one, or null. Both are handed down the recursion, so a line at any
// depth knows which element it belongs to.
void walkUpper(Walk& w, ItemTreeNode* section, int depth, bool underHome, SectionRecord* element) {
  if (depth > kMaxDepth) return;
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (ItemTreeNode* child = entry.section) {
      if (child->kind == kExternalNode || addedThisRun(w, section, child)) return;
      const bool home = !underHome && isHome(w, child);
      SectionRecord* inner = element;
      // A home is not an element itself, and once an element is open the sections inside it belong
      // to it. A pin section inside a block is therefore not listed separately.
      if ((underHome || home) && !inner && !home && sectionElementKind(child) != kElementNone) inner = child->record;
      walkUpper(w, child, depth + 1, underHome || home, inner);
      return;
    }
    const Item* item = entry.item;
    // Only lines below a home count. An element section is listed when its first line is met, so
    // one without lines does not appear.
    if (!underHome || !item || item->kind != ItemKind::Line) return;
    if (element) {
      // A section with four lines would otherwise be listed four times.
      const bool known = std::any_of(w.elements.begin(), w.elements.end(),
                                     [&](const Element& e) { return e.section == element; });
      if (!known) {
        ItemTreeNode* node = nodeOf(element);
        w.elements.push_back({sectionElementKind(node), element, nullptr, nullptr});
      }
      return;
    }
    const int kind = lineElementKind(item);
    // Loose lines whose type means nothing to the upper board stay where they are.
    if (kind != kElementNone) w.elements.push_back({kind, nullptr, entry.item, section->record});
  });
}

// The lower stripping hole under the element, found through its outline.
bool overHole(EngineContext* workspace, const Item* outline, int kind) {
  ItemTreeNode* hole = nullptr;
  return outline && findStripInHoleFor(workspace, outline, kind, &hole);
}

// The collecting lists of single lines, in the order they are filed.
enum ListSlot { kRulesIn, kRulesGul, kBlocksIn, kBlocksGul, kLooseTools, kAirHoles, kSlotCount };

int16_t nextElementNumber(const ItemTreeNode* target) {
  // Numbers advance by 100 from the last one in use, starting no lower than 100 and held at
  // kLastItemNumber. After 300 comes 400, which callers divide by 100 to get the 4 in a name such
  // as RULE4.
  return static_cast<int16_t>(std::min<int>(std::max(100, lastItemNumber(target) + 100), kLastItemNumber));
}

// Files a detached element section into its target under its new name and
// class.
void fileElementSection(EngineContext* workspace, ItemTreeNode* node, int kind, ItemTreeNode* target, bool undo) {
  const int16_t number = nextElementNumber(target);
  int16_t cls = boardSectionClass(node);
  std::string prefix = "GT";
  switch (kind) {
    case kElementBlock:
      prefix = "BLK";
      // A section that was the outline itself becomes a plain group, so the outline class moves
      // down to its G child, if there is one.
      if (cls == kBlockOutlineClass) {
        if (ItemTreeNode* outline = childSectionNamed(node, "G")) outline->record->sectionClass = kBlockOutlineClass;
      }
      cls = kGroupSectionClass;
      break;
    case kElementBlockPin: prefix = "BPIN"; cls = kBlockPinClass; break;
    case kElementPin:
      prefix = "PIN";
      // Only the plain pin class is turned into the tool class; a pin recognised by its name in
      // the 700 range keeps its own class.
      if (cls == kPinClass) cls = kToolSectionClass;
      break;
    case kElementRule: prefix = "RULE"; cls = kGroupSectionClass; break;
    default:
      // Other kinds keep their class, and only a section without one becomes a group.
      if (cls == 0) cls = kGroupSectionClass;
      break;
  }
  ItemTreeNode* filed = fileSectionAs(node, numberedName(prefix, number / 100), number, target);
  filed->record->sectionClass = cls;
  if (undo) noteBoardAdded(workspace, filed);
}

// A block that stays: its child sections of class 1000 become block pins.
void rebuildBlockPins(EngineContext* workspace, ItemTreeNode* block, int& undo) {
  // The numbers are gathered first because the loop below deletes and adds children of this same
  // block.
  std::vector<int16_t> numbers;
  for (ItemTreeNode* child : childSections(block))
    if (boardSectionClass(child) == kGroupSectionClass) numbers.push_back(child->firstNumber);
  for (int16_t number : numbers) {
    ItemTreeNode* child = findSectionNode(block, number);
    if (!child) continue;
    // The contents are copied before the child is deleted, and the pin is then built from that
    // copy under the same number.
    Item* items = copyItemsBelow(child);
    // The removal is noted while the child still exists. undo is passed along by reference, so the
    // answer obtained here also holds for the later steps.
    if (undoRecordsWanted(workspace, undo)) noteBoardRemoval(workspace, child);
    deleteItemByNumber(block, number);
    ItemTreeNode* pin = sectionFromList(&items, numberedName("PIN", number / 100), number, block);
    pin->record->sectionClass = kBlockPinClass;
    if (undo == kUndoWanted) noteBoardAdded(workspace, pin);
  }
}

bool chainClosed(const Item* chain) {
  const Item* last = chain;
  while (last && last->next) last = last->next;
  // Closed means that the end of the last item meets the start of the first within the tolerance.
  // A null chain counts as open.
  return chain && pointDistance(curveItemStart(*chain), curveItemEnd(*last)) <= kBoardPointTolerance;
}

void makeCounterclockwise(Item** chain) {
  // A negative signed area means clockwise. A list with zero area is left as it is.
  if (itemListSignedArea(*chain) < 0.0) reverseItemList(chain);
}

// Files one collecting list: its chains become element sections in the
// target; open block and air-hole chains gather in a "G" section of
// MSTRIP's holding section.
void fileCollected(EngineContext* workspace, Item** list, ItemTreeNode* target, bool undo) {
  if (!*list) return;
  // The first item's type decides how the whole list is filed. That works because the rule, block
  // and air-hole lists each hold one type, and the mixed tool types share the last branch.
  const int16_t lineType = (*list)->typeCode;
  Chain* chains = collectSectionChains(workspace, *list, kChainMatching, 0.0f, kBoardPointTolerance);
  *list = nullptr;  // taken by the chains
  Item* open = nullptr;
  for (Chain* chain = chains; chain; chain = chain->next) {
    Item* items = chain->items;
    // The items now belong to this loop; clearing the pointer keeps freeChainList from freeing
    // them as well.
    chain->items = nullptr;
    if (!items) continue;
    const Board board = findBoard(workspace);
    ItemTreeNode* filed = nullptr;
    // Blocks and air holes must enclose an area, so their open chains are set aside. Rules and
    // tools are filed open or closed.
    if (lineType == kBlockLineType || lineType == kUpperAirHoleType) {
      if (!chainClosed(items)) {
        appendItemChain(items, &open);
        continue;
      }
      makeCounterclockwise(&items);
    }
    if (lineType == kBlockLineType) {
      const int16_t number = nextElementNumber(target);
      // A block takes two levels: a group section named BLK with its number, and inside it a
      // section BLK numbered 100 that holds the outline. The outline class goes on the inner one.
      filed = defineSection(newNamedSectionNode(nullptr), numberedName("BLK", number / 100).c_str(), number, target);
      ItemTreeNode* outline = sectionFromList(&items, "BLK", 100, filed);
      outline->record->sectionClass = kBlockOutlineClass;
      filed->record->sectionClass = kGroupSectionClass;
    } else if (lineType == kUpperAirHoleType) {
      const int16_t number = nextElementNumber(target);
      filed = sectionFromList(&items, numberedName("H", number / 100), number, target);
      filed->record->sectionClass = kAirHoleClass;
    } else if (lineType == kUpperRuleType) {
      const int16_t number = nextElementNumber(target);
      filed = sectionFromList(&items, numberedName("RULE", number / 100), number, target);
      filed->record->sectionClass = kGroupSectionClass;
    } else {
      // Each chain of loose tools is placed by itself: over a lower stripping hole it goes to the
      // target, otherwise to GUL, and to the target again if there is no GUL.
      ItemTreeNode* where = overHole(workspace, items, kElementLooseTool) ? target : board.gul;
      if (!where) where = target;
      const int16_t number = nextElementNumber(where);
      filed = sectionFromList(&items, numberedName("GT", number / 100), number, where);
      filed->record->sectionClass = kToolSectionClass;
    }
    if (undo && filed) noteBoardAdded(workspace, filed);
  }
  freeChainList(chains);
  if (open) {
    Board board = findBoard(workspace);
    ItemTreeNode* holding = nextUngroupedSection(workspace, board.mstrip);
    // Without a holding section the number is put past the limit, so this case and a full section
    // both reach the branch that frees the open lines.
    const int number = holding ? lastItemNumber(holding) + 100 : kLastItemNumber + 1;
    if (number > kLastItemNumber) {
      freeItemList(&open);
      return;
    }
    ItemTreeNode* group = sectionFromList(&open, numberedName("G", number / 100), static_cast<int16_t>(number), holding);
    if (undo) noteBoardAdded(workspace, group);
  }
}

BoundingBox boxOfList(const Item* list) {
  BoundingBox box;
  itemListBox(list, &box);
  return box;
}

}  // namespace

void removeEmptyChildSections(EngineContext* workspace, ItemTreeNode* section, int& count, int& undo) {
  if (!section) return;
  // Deleting while going through the children would disturb the loop, so only their numbers are
  // kept at first.
  std::vector<int16_t> empty;
  for (ItemTreeNode* child : childSections(section)) {
    bool holds = false;
    if (child->kind != kExternalNode) {
      // One entry of any sort is enough, and the search stops there. A child that holds nothing
      // but an empty sub-section therefore stays.
      forEachEntry(child, [&](const SectionEntry&) {
        holds = true;
        return false;
      });
    } else {
      // External sections are treated as filled and are not removed.
      holds = true;
    }
    if (!holds) empty.push_back(child->firstNumber);
  }
  for (int16_t number : empty) {
    // The undo record has to be taken before the deletion, while the section is still there to be
    // recorded.
    if (undoRecordsWanted(workspace, undo)) recordUndoItemOf(workspace, section, number, number, true, true);
    deleteItemByNumber(section, number);
    ++count;
  }
}

// Searches the lower board's holes, the children of FSTRIP's STRIPIN, and returns the first one
// that fits. hole is null whenever the result is false.
bool findStripInHoleFor(EngineContext* workspace, const Item* outline, int kind, ItemTreeNode** hole) {
  *hole = nullptr;
  if (!outline || !workspace || !workspace->root) return false;
  ItemTreeNode* stripIn = childSectionNamed(childSectionNamed(workspace->root, "FSTRIP"), "STRIPIN");
  if (!stripIn) return false;
  const BoundingBox box = boxOfList(outline);
  Point2D inner{};
  // A block is tested by one point inside its outline, other kinds by how much of them lies in the
  // hole. If no such point is found, a block matches no hole.
  const bool hasInner = kind == kElementBlock && interiorPointOfList(outline, &inner);
  for (ItemTreeNode* candidate : childSections(stripIn)) {
    // The box comparison comes first so that the costlier geometry tests run only on holes near
    // the element.
    if (candidate->kind == kExternalNode || !boxesOverlap(candidate->box, box)) continue;
    if (kind == kElementBlock) {
      if (!hasInner || classifyPointInSectionTol(inner, candidate, kBoardPointTolerance) != 1) continue;
    } else if (!isMostlyInside(outline, candidate)) {
      continue;
    }
    const BoundingBox& h = candidate->box;
    // Lying in the right place is not enough: an element more than one and a half times as wide or
    // as high as the hole is refused.
    if (box.xmax - box.xmin > kHoleSizeFactor * (h.xmax - h.xmin) ||
        box.ymax - box.ymin > kHoleSizeFactor * (h.ymax - h.ymin))
      continue;
    *hole = candidate;
    return true;
  }
  return false;
}

void fileBlockPins(EngineContext* workspace, ItemTreeNode* section, int& undo) {
  if (!section) return;
  // Records are kept instead of nodes, since each detached pin may shift its siblings; nodeOf
  // finds the node again when its turn comes.
  std::vector<SectionRecord*> pins;
  for (ItemTreeNode* child : childSections(section))
    if (boardSectionClass(child) == kBlockPinClass) pins.push_back(child->record);
  for (SectionRecord* record : pins) {
    ItemTreeNode* pin = nodeOf(record);
    if (!pin) continue;
    // The middle of the pin's box stands for the whole pin in the tests below.
    const Point2D centre{(pin->box.xmin + pin->box.xmax) / 2.0f, (pin->box.ymin + pin->box.ymax) / 2.0f};
    ItemTreeNode* block = nullptr;
    for (ItemTreeNode* child : childSections(section)) {
      if (child == pin || !boardNameStarts(child, "BLK")) continue;
      const BoundingBox& b = child->box;
      // The centre must lie strictly inside the block's box before the block's lines are copied
      // for the exact test.
      if (!(centre.x > b.xmin && centre.x < b.xmax && centre.y > b.ymin && centre.y < b.ymax)) continue;
      Item* lines = copyLinesOfTypeBelow(child, kBlockLineType);
      const bool inside = lines && classifyPointInList(centre, lines, kBoardPointTolerance) == 1;
      // The lines were copied for this test alone, so they are freed before the loop goes on or
      // ends.
      freeItemList(&lines);
      if (inside) {
        block = child;
        break;
      }
    }
    // A pin that lies in no block stays where it is.
    if (!block) continue;
    const SectionRecord* blockRecord = block->record;
    if (undoRecordsWanted(workspace, undo)) noteBoardRemoval(workspace, pin);
    ItemTreeNode* moved = detachChildSection(pin);
    // Detaching the pin may have moved the block's node, so it is looked up again by its record.
    block = nodeOf(const_cast<SectionRecord*>(blockRecord));
    if (!moved || !block) {
      if (moved) freeItemTree(&moved);
      continue;
    }
    // Inside a block a pin takes the very next number instead of the next hundred: after an
    // outline numbered 100 it gets 101.
    const int number = lastItemNumber(block) + 1;
    if (number > kLastItemNumber) {
      // Once detached, the pin has no owner in the tree, so it must be freed if it cannot be
      // filed.
      freeItemTree(&moved);
      continue;
    }
    ItemTreeNode* filed = fileSectionAs(moved, numberedName("PIN", number / 100), static_cast<int16_t>(number), block);
    filed->record->sectionClass = kBlockPinClass;
    if (undo == kUndoWanted) noteBoardAdded(workspace, filed);
  }
}

// Empty sections are removed, then the walk lists the elements, and only after that is anything
// moved. Misplaced element sections are refiled whole, while loose lines are detached into lists
// and become sections once the loop is over. Block pins come last. Returns 1 when sections were
// removed or elements moved, and 0 otherwise or without MSTRIP; work on block pins alone does not
// count.
int rebuildUpperBoardSections(EngineContext* workspace) {
  Board board = findBoard(workspace);
  if (!board.mstrip) return 0;
  {
    // The target sections are created first, so the later steps can file into them without
    // checking for each one.
    ItemTreeNode* out = ensureChildSection(board.mstrip, "STRIPOUT");
    ensureChildSection(out, "GUL");
    ensureChildSection(board.mstrip, "STRIPIN");
    ensureChildSection(board.mstrip, "GEOM");
    ensureChildSection(board.mstrip, "AIRH");
  }
  // The optional keeps the switched context alive until the function returns, and stays empty when
  // the workspace is already current.
  std::optional<CurrentContextScope> context;
  if (currentWorkspace() != workspace) context.emplace(workspace, nullptr);

  // Whether undo records are wanted is settled at the first change and then shared by the later
  // steps.
  int undo = kUndoNotAsked;
  int changes = 0;
  board = findBoard(workspace);
  removeEmptyChildSections(workspace, board.stripIn, changes, undo);
  removeEmptyChildSections(workspace, board.gul, changes, undo);

  Walk walk;
  walk.board = findBoard(workspace);
  // Taken after the empty sections are gone and before the walk, so the limits match the children
  // that the walk will see.
  walk.stripInLast = lastItemNumber(walk.board.stripIn);
  walk.gulLast = lastItemNumber(walk.board.gul);
  walkUpper(walk, walk.board.mstrip, 0, false, nullptr);

  Item* lists[kSlotCount] = {};
  for (const Element& element : walk.elements) {
    // The previous element may have moved nodes, so neither the board nor the element's node is
    // carried over from one pass to the next.
    board = findBoard(workspace);
    ItemTreeNode* node = element.section ? nodeOf(element.section) : nullptr;
    if (element.section && !node) continue;
    ItemTreeNode* holder = element.line ? nodeOf(element.holder) : nullptr;
    if (element.line && !holder) continue;
    const ItemTreeNode* parent = node ? parentSectionOf(node) : holder;

    ItemTreeNode* target = nullptr;
    if (element.kind == kElementAirHole) {
      // An air-hole line directly in AIRH, or in a section one level below it such as H1, is
      // already in place.
      if (parent == board.airh || parentSectionOf(parent) == board.airh) continue;
      target = board.airh;
    } else {
      Item* outline = nullptr;
      if (node) {
        outline = sectionElementOutline(workspace, node, kOutlineThickness, 0.0f);
        // If no outline can be formed, a copy of the section's own items serves for the hole test.
        if (!outline) outline = copyItemsBelow(node);
      } else {
        // A single line encloses no area, so a narrow slot is laid around it for the hole test.
        outline = slotAroundPath(element.line, kLineSlot);
      }
      target = overHole(workspace, outline, element.kind) ? board.stripIn : board.gul;
      freeItemList(&outline);
    }
    // Only sections can be in place already. A loose line lying directly in its target goes on,
    // because it still has to become a section of its own.
    if (node && parent == target) {
      if (element.kind == kElementBlock) rebuildBlockPins(workspace, node, undo);
      continue;
    }
    const bool undoWanted = undoRecordsWanted(workspace, undo);
    ++changes;
    if (node) {
      // The removal is noted while the node is still in the tree, ahead of the detaching.
      if (undoWanted) noteBoardRemoval(workspace, node);
      ItemTreeNode* detached = detachChildSection(node);
      if (detached) fileElementSection(workspace, detached, element.kind, target, undoWanted);
      continue;
    }
    if (undoWanted) recordUndoItemOf(workspace, holder, element.line->number, element.line->number, true, true);
    Item* line = detachItem(holder, element.line->number);
    if (!line) continue;
    const bool in = target == board.stripIn;
    ListSlot slot = kLooseTools;
    switch (element.kind) {
      case kElementRule: slot = in ? kRulesIn : kRulesGul; break;
      case kElementBlock: slot = in ? kBlocksIn : kBlocksGul; break;
      case kElementAirHole: slot = kAirHoles; break;
      default: slot = kLooseTools; break;
    }
    // The detached line now belongs to the list. Lines wait there so that connected ones can be
    // joined into a single element.
    appendItem(&lists[slot], line);
  }

  // Moving elements out may have emptied their former sections, so these are cleared before new
  // ones are numbered.
  board = findBoard(workspace);
  removeEmptyChildSections(workspace, board.stripIn, changes, undo);
  removeEmptyChildSections(workspace, board.gul, changes, undo);

  // If nothing has changed so far, the question was not asked and this is false.
  const bool undoWanted = undo == kUndoWanted;
  fileCollected(workspace, &lists[kRulesIn], findBoard(workspace).stripIn, undoWanted);
  fileCollected(workspace, &lists[kRulesGul], findBoard(workspace).gul, undoWanted);
  fileCollected(workspace, &lists[kBlocksIn], findBoard(workspace).stripIn, undoWanted);
  fileCollected(workspace, &lists[kBlocksGul], findBoard(workspace).gul, undoWanted);
  // Lines of the inside modifier type are taken out of the tool list first, since they go to
  // fileModifierOutlines when there is a lower board.
  Item* modifiers = extractLinesOfType(kHoleInsideModifierType, &lists[kLooseTools]);
  if (modifiers && workspace->root && childSectionNamed(workspace->root, "FSTRIP")) {
    fileModifierOutlines(workspace, &modifiers, undoWanted);
  } else if (modifiers) {
    // Without a lower board the modifier lines stay with the tool lines.
    appendItemChain(modifiers, &lists[kLooseTools]);
    modifiers = nullptr;
  }
  // Frees whatever fileModifierOutlines left in the list; after the other branch the pointer is
  // null.
  freeItemList(&modifiers);
  fileCollected(workspace, &lists[kLooseTools], findBoard(workspace).stripIn, undoWanted);
  fileCollected(workspace, &lists[kAirHoles], findBoard(workspace).airh, undoWanted);
  for (Item*& list : lists) freeItemList(&list);

  // This has to follow the filing above, because a pin can only be placed once its block exists as
  // a BLK section.
  fileBlockPins(workspace, findBoard(workspace).stripIn, undo);
  fileBlockPins(workspace, findBoard(workspace).gul, undo);
  // The undo group is closed only when records were wanted, after the last step that can add one.
  if (undo == kUndoWanted) endUndoGroup(workspace, false);
  return changes > 0 ? 1 : 0;
}

int refreshFStripTool(EngineContext* workspace) { return rebuildLowerBoardSections(workspace); }

int refreshMStripTool(EngineContext* workspace) { return rebuildUpperBoardSections(workspace); }

}  // namespace engine
