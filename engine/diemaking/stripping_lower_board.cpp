// The lower stripping board's section layout rebuilt after a restore.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/stripping_board_tree.h"
#include "engine/diemaking/stripping_boards.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/drawing/bezier_arcs.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/chain_joining.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_matching.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"
#include "engine/undo/undo_records.h"

namespace engine {
namespace {

constexpr float kLoopGap = 0.0254f;
constexpr int kBoardLoopMode = 8;
constexpr float kFrameReach = 8.0f;
constexpr float kBoxMargin = kPointTolerance;
constexpr float kChainTolerance = kPointTolerance;
constexpr int kLastUngroupedNumber = 29499;  // 294.99
constexpr int kFirstHoldingNumber = 15000;   // 150.00

bool isBoardLine(const Item* item) {
  return isPathItem(item) && (item->typeCode == kLowerBoardEdgeType || item->typeCode == kLowerHoleType);
}

// Whether the box reaches within the distance of the frame's x-range on
// both sides.
bool spansX(const BoundingBox& box, const BoundingBox& frame) {
  // For a frame from 0 to 100 a box from 8 to 92 still spans it, one from 9 to 100 does not. A box
  // larger than the frame spans it too.
  return box.xmin <= frame.xmin + kFrameReach && box.xmax >= frame.xmax - kFrameReach;
}
bool spansAllSides(const BoundingBox& box, const BoundingBox& frame) {
  return spansX(box, frame) && box.ymin <= frame.ymin + kFrameReach && box.ymax >= frame.ymax - kFrameReach;
}

bool boxesMeet(const BoundingBox& a, const BoundingBox& b, float margin) {
  // Void boxes meet nothing; boxes that touch, or lie apart by no more than the margin, do meet.
  return !boxIsVoid(a) && !boxIsVoid(b) && a.xmin <= b.xmax + margin && b.xmin <= a.xmax + margin &&
         a.ymin <= b.ymax + margin && b.ymin <= a.ymax + margin;
}

ItemTreeNode* fstripOf(EngineContext* workspace) {
  return workspace && workspace->root ? childSectionNamed(workspace->root, "FSTRIP") : nullptr;
}

ItemTreeNode* pathBelow(ItemTreeNode* from, std::initializer_list<std::string_view> names) {
  ItemTreeNode* node = from;
  // A missing step leaves node null and the loop goes on with it, so childSectionNamed has to
  // accept null, as it does for the other lookups here.
  for (std::string_view name : names) node = childSectionNamed(node, name);
  return node;
}

// Cuts a list (consumed) into chains of items whose ends meet.
std::vector<Item*> cutIntoChains(EngineContext* workspace, Item** list) {
  std::vector<Item*> out;
  Chain* chains = collectSectionChains(workspace, *list, kChainMatching, 0.0f, kChainTolerance);
  *list = nullptr;  // taken by the chains
  while (chains) {
    Chain* chain = chains;
    chains = chain->next;
    if (chain->items) out.push_back(chain->items);
    // The items now belong to the result, so they are unhooked before the chain node is freed.
    chain->items = nullptr;
    freeChain(&chain);
  }
  return out;
}

// The board sections a restore without FSTRIP:STRIPIN starts from.
void rebuildEmptyBoard(ItemTreeNode* fstrip) {
  // The caller must have copied what it needs from the board before this call. STRIPOUT gets
  // number 1.00 and STRIPIN 2.00, with DIE at 1.00 inside STRIPOUT.
  emptyBoardSection(fstrip);
  ItemTreeNode* out = defineSection(newNamedSectionNode(nullptr), "STRIPOUT", 100, fstrip);
  defineSection(newNamedSectionNode(nullptr), "STRIPIN", 200, fstrip);
  defineSection(newNamedSectionNode(nullptr), "DIE", 100, out);
}

// Copies of the items below the section that are not board lines.
void copyOtherItems(const ItemTreeNode* section, Item** head, Item** tail) {
  forEachItemBelow(section, [&](const Item* item) {
    if (!isBoardLine(item)) appendWithTail(copyItem(item), head, tail);
  });
}

// Step 7's walk: the first board line of a section chooses the section,
// and the rest of it is not walked; sections before that line are walked
// in their place.
template <typename Visit>
void walkBoardSections(ItemTreeNode* section, Visit& visit) {
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (entry.section) {
      if (entry.section->kind != kExternalNode) walkBoardSections(entry.section, visit);
      return true;
    }
    if (!isBoardLine(entry.item)) return true;
    // The visitor may mark sections but not delete them, because the entries of this section and
    // its ancestors are still being walked.
    visit(section);
    return false;
  });
}

// Deletes the sections of the rebuild mark below the section.
void deleteMarkedBelow(ItemTreeNode* section) {
  // Numbers are gathered first, since deleting changes the child list. The children are then
  // listed afresh, so the descent does not touch a deleted section.
  std::vector<int16_t> marked;
  for (ItemTreeNode* child : childSections(section))
    if (boardSectionClass(child) == kRebuildMarkClass) marked.push_back(child->firstNumber);
  for (int16_t number : marked) deleteItemByNumber(section, number);
  for (ItemTreeNode* child : childSections(section))
    if (child->kind != kExternalNode) deleteMarkedBelow(child);
}

// FSTRIP:STRIPOUT:DIE rebuilt around the frame loop: its holding sections
// kept, the outline as FIXED.
void rebuildDieSection(EngineContext* workspace, ItemTreeNode* fstrip, ItemTreeNode* loop, bool undo) {
  bool made = false;
  ItemTreeNode* out = ensureChildSection(fstrip, "STRIPOUT", &made);
  if (made && undo) noteBoardAdded(workspace, out);
  ItemTreeNode* die = ensureChildSection(out, "DIE", &made);
  if (!die) return;
  // The old DIE is noted before its parts are detached, and the new one after it is complete, so
  // the two records frame the whole change.
  if (undo && !made) noteBoardRemoval(workspace, die);
  struct Kept {
    const char* name;
    int16_t number;
    ItemTreeNode* node = nullptr;
  };
  Kept kept[] = {{"RHOLE", 100}, {"GEOM", 200}, {"HAN", 500}, {"NAM", 600}, {"MOD", 700}};
  // These sections are lifted out before DIE is emptied and go back at fixed numbers around the
  // outline at 3.00. FIXED is not among them: it is dropped and made again from the loop.
  for (Kept& k : kept) {
    if (ItemTreeNode* child = childSectionNamed(die, k.name)) k.node = detachSectionNode(die, child->firstNumber);
  }
  emptyBoardSection(die);
  // Copied because the loop belongs to the analysis tree, which the rebuild frees at the end.
  Item* outline = copyItemsBelow(loop);
  setBoardListType(outline, 0, kLowerBoardEdgeType);
  sectionFromList(&outline, "FIXED", 300, die);
  for (Kept& k : kept)
    if (k.node) fileSectionAs(k.node, k.name, k.number, die);
  if (undo) noteBoardAdded(workspace, die);
}

// A lower stripping hole "H<k>" in FSTRIP:STRIPIN, numbered 1.00, 1.10, ...
void fileBoardHole(EngineContext* workspace, ItemTreeNode* fstrip, ItemTreeNode* loop, bool undo) {
  bool made = false;
  ItemTreeNode* stripIn = ensureChildSection(fstrip, "STRIPIN", &made);
  if (!stripIn) return;
  if (made && undo) noteBoardAdded(workspace, stripIn);
  const int last = lastItemNumber(stripIn);
  // An empty STRIPIN gives number 100 and the name H1, since (100 - 90) / 10 = 1; after 100 comes
  // 110 with H2. The test against kLastItemNumber also keeps the casts to int16_t within the
  // permitted numbers.
  const int number = last < 90 ? 100 : last + 10;
  if (number > kLastItemNumber) return;
  Item* items = copyItemsBelow(loop);
  setBoardListType(items, 0, kLowerHoleType);
  ItemTreeNode* hole =
      sectionFromList(&items, numberedName("H", (number - 90) / 10), static_cast<int16_t>(number), stripIn);
  if (undo) noteBoardAdded(workspace, hole);
}

// Whatever else forms a group "NL<k>" in FSTRIP's holding section.
void fileUngrouped(EngineContext* workspace, ItemTreeNode* fstrip, ItemTreeNode* loop, bool undo) {
  ItemTreeNode* holding = nextUngroupedSection(workspace, fstrip);
  if (!holding) return;
  // An empty holding section gives number 100 and "NL1", the next group 200 and "NL2".
  // nextUngroupedSection has already turned away sections that are too full for another step.
  const int number = lastItemNumber(holding) + 100;
  if (number > kLastItemNumber) return;
  Item* items = copyItemsBelow(loop);
  ItemTreeNode* group = sectionFromList(&items, numberedName("NL", number / 100), static_cast<int16_t>(number), holding);
  if (undo) noteBoardAdded(workspace, group);
}

}  // namespace

bool undoRecordsWanted(EngineContext* workspace, int& undo) {
  // The answer is stored in undo, so one rebuild starts at most one undo group however many steps
  // ask. The value also tells rebuildLowerBoardSections at the end whether there is a group to
  // close. A null workspace counts as not wanted.
  if (undo == kUndoNotAsked) undo = workspace && startUndoGroupRecord(workspace) ? kUndoWanted : kUndoNotWanted;
  return undo == kUndoWanted;
}

void nameBoardLoops(EngineContext* /*workspace*/, ItemTreeNode* loops) {
  if (!loops) return;
  // The tree gets a fresh record and becomes an ordinary section before its children are refiled.
  if (loops->record) freeSectionRecord(loops->record);
  loops->record = newSectionRecord();
  loops->kind = kSectionNode;
  ItemTreeNode* outside = childSectionNamed(loops, "OUTSIDE");
  ItemTreeNode* inside = childSectionNamed(loops, "INSIDE");
  // Without outside loops the inside group takes their place and is searched for the frame as
  // well.
  ItemTreeNode* named = outside ? outside : inside;
  if (!named) return;
  // The frame is the box of the child with the largest width plus height: 100 by 50 (150) wins
  // over 70 by 70 (140). The group's own box stands in when the children's boxes are all void.
  BoundingBox frame = named->box;
  float largest = -1.0f;
  for (ItemTreeNode* child : childSections(named)) {
    if (boxIsVoid(child->box)) continue;
    const float size = (child->box.xmax - child->box.xmin) + (child->box.ymax - child->box.ymin);
    if (size > largest) {
      largest = size;
      frame = child->box;
    }
  }
  // Moves the group's children directly under the tree; holes are made
  // counterclockwise.
  auto moveChildren = [&](ItemTreeNode* group, bool holesOnly) {
    // Read before the loop, because the group is deleted by this number once its children are
    // gone.
    const int16_t groupNumber = group->firstNumber;
    for (;;) {
      // Listed anew in each round, since the detaching below changes the group.
      std::vector<ItemTreeNode*> children = childSections(group);
      if (children.empty()) break;
      ItemTreeNode* child = detachSectionNode(group, children.front()->firstNumber);
      if (!child) break;
      // Loops from the second group are holes whatever their size. In the first group the largest
      // loop spans its own box and so becomes a frame.
      const bool frameLoop = !holesOnly && spansAllSides(child->box, frame);
      // Frames and holes draw from one run of numbers, so a name's number is not a count of its
      // kind.
      const int number = lastItemNumber(loops) + 1;
      const std::string name = numberedName(frameLoop ? "F" : "H", number);
      // Frames keep their direction, so their items are not copied; a negative signed area marks a
      // hole that runs clockwise.
      Item* items = frameLoop ? nullptr : copyItemsBelow(child);
      if (items && itemListSignedArea(items) < 0.0) {
        // A hole runs counterclockwise: its section is made again from the
        // reversed items, keeping the loop's class and margin mode.
        reverseItemList(&items);
        ItemTreeNode* turned = sectionFromList(&items, name, static_cast<int16_t>(number), loops);
        turned->record->sectionClass = child->record->sectionClass;
        turned->record->marginMode = child->record->marginMode;
        freeItemTree(&child);
        continue;
      }
      // No turn was needed: the copy served for the area test and the section itself is filed.
      freeItemList(&items);
      fileSectionAs(child, name, static_cast<int16_t>(number), loops);
    }
    deleteItemByNumber(loops, groupNumber);
  };
  moveChildren(named, false);
  if (outside && inside) {
    // Looked up again because the tree has changed since the first lookup. When there was no
    // OUTSIDE group, INSIDE has been moved already and this step is left out.
    if (ItemTreeNode* holes = childSectionNamed(loops, "INSIDE")) moveChildren(holes, true);
  }
}

// Tests run from cheap to costly: class, box, place in the tree, line types, and the shape
// comparison last. The first loop that passes them is returned; it stays owned by the analysis
// tree.
ItemTreeNode* findMatchingBoardLoop(EngineContext* workspace, ItemTreeNode* section, ItemTreeNode* loops) {
  if (!section || isNodeEmpty(section) || !loops) return nullptr;
  ItemTreeNode* fstrip = fstripOf(workspace);
  ItemTreeNode* die = pathBelow(fstrip, {"STRIPOUT", "DIE"});
  ItemTreeNode* fixed = childSectionNamed(die, "FIXED");
  ItemTreeNode* stripIn = childSectionNamed(fstrip, "STRIPIN");
  // The reference box is the first that has an extent: FIXED, then DIE, then the whole analysis
  // tree.
  BoundingBox board = fixed && !boxIsVoid(fixed->box) ? fixed->box : die && !boxIsVoid(die->box) ? die->box : loops->box;
  const bool inGeom = liesWithin(section, childSectionNamed(fstrip, "GEOM"));
  const ItemTreeNode* parent = parentSectionOf(section);
  Item* own = copyItemsBelow(section);
  ItemTreeNode* match = nullptr;
  for (ItemTreeNode* loop : childSections(loops)) {
    // A loop that was matched before carries the rebuild mark as its class, so it is passed over
    // for sections of another class and one loop does not stand for two of them.
    if (boardSectionClass(loop) != boardSectionClass(section)) continue;
    if (!boxesMeet(loop->box, section->box, kBoxMargin)) continue;
    int16_t lineType = 0;
    // A frame loop that spans the board in x has to match a section directly in DIE. A narrower
    // one is treated like a hole and has to match a section directly in STRIPIN.
    if (boardNameStarts(loop, "F") && spansX(loop->box, board)) {
      if (!die || parent != die) continue;
      lineType = kLowerBoardEdgeType;
    } else if (boardNameStarts(loop, "F") || boardNameStarts(loop, "H")) {
      if (!stripIn || parent != stripIn) continue;
      lineType = kLowerHoleType;
    } else if (!inGeom) {
      continue;
    }
    if (!inGeom) {
      bool allOfType = true;
      // One item of another kind or type is enough to rule the loop out. Sections in GEOM skip
      // this test, as they may hold mixed lines.
      for (const Item* item = own; item && allOfType; item = item->next)
        allOfType = item->kind == ItemKind::Line && item->typeCode == lineType;
      if (!allOfType) continue;
    }
    Item* theirs = copyItemsBelow(loop);
    // With the identity transform the lists have to agree in place as well as in shape.
    const bool same = transformedListMatches(own, identityTransform(), theirs);
    freeItemList(&theirs);
    if (same) {
      match = loop;
      break;
    }
  }
  freeItemList(&own);
  return match;
}

void fileUnderModSection(EngineContext* /*workspace*/, ItemTreeNode* parent, ItemTreeNode* section) {
  if (!parent || !section) return;
  ItemTreeNode* mod = ensureChildSection(parent, "MOD");
  if (!mod) {
    // The callee owns the detached section, so it is freed when there is no place to file it.
    freeItemTree(&section);
    return;
  }
  const int a = lastItemNumber(mod);
  // In an empty MOD the section becomes G1 at 100; after 100 follows G2 at 110, since (100 - 80) /
  // 10 = 2. The number is held at kLastItemNumber.
  const int name = a >= 90 ? (a - 80) / 10 : 1;
  const int number = std::min<int>(std::max(100, a + 10), kLastItemNumber);
  ItemTreeNode* filed = fileSectionAs(section, numberedName("G", name), static_cast<int16_t>(number), mod);
  if (filed && filed->record) filed->record->sectionClass = kGroupSectionClass;
}

void fileModifierOutlines(EngineContext* workspace, Item** list, bool undo) {
  if (!list || !*list) return;
  // On the early returns here the list is still the caller's. After cutIntoChains it is null, so
  // the caller can free it in either case.
  ItemTreeNode* fstrip = fstripOf(workspace);
  if (!fstrip) return;
  bool made = false;
  ItemTreeNode* mod = childSectionNamed(fstrip, "MOD");
  // An existing MOD is noted as removed before it changes and as added when done; one made here
  // gets the second note alone.
  if (mod && undo) noteBoardRemoval(workspace, mod);
  if (!mod) mod = ensureChildSection(fstrip, "MOD", &made);
  if (!mod) return;
  // Outlines are numbered in steps of 1, and the name carries the same number: M100 at 1.00, then
  // M101 at 1.01.
  int number = std::max(100, lastItemNumber(mod) + 1);
  for (Item* chain : cutIntoChains(workspace, list)) {
    if (number > kLastItemNumber) {
      freeItemList(&chain);
      continue;
    }
    ItemTreeNode* outline = sectionFromList(&chain, numberedName("M", number), static_cast<int16_t>(number), mod);
    if (outline && outline->record) outline->record->sectionClass = kGroupSectionClass;
    ++number;
  }
  if (undo) noteBoardAdded(workspace, mod);
}

// Copies the wanted lines first and deletes their sources afterwards. Each level of the recursion
// removes its own direct children, and count and undo run through all levels. External nodes are
// not entered.
Item* collectModifierLines(EngineContext* workspace, ItemTreeNode* section, int& count, int& undo) {
  Item* head = nullptr;
  Item* tail = nullptr;
  if (!section || section->kind == kExternalNode) return nullptr;
  std::vector<SectionEntry> entries;
  forEachEntry(section, [&](const SectionEntry& entry) { entries.push_back(entry); });
  std::vector<int16_t> taken;
  for (const SectionEntry& entry : entries) {
    if (entry.section) {
      if (entry.section->kind == kExternalNode) continue;
      const int16_t cls = boardSectionClass(entry.section);
      // Not a tool section, so it stays and its contents are searched; what the inner call returns
      // is appended behind the lines found so far, which keeps their order.
      if (cls < 700 || cls > 799) {
        Item* inner = collectModifierLines(workspace, entry.section, count, undo);
        while (inner) {
          Item* next = inner->next;
          // Each item is cut loose before it is appended, so that tail stays the true end of the
          // list.
          inner->next = nullptr;
          appendWithTail(inner, &head, &tail);
          inner = next;
        }
        continue;
      }
      // Both conditions are needed: a tool of types 180 and 190 is taken, one that also holds a
      // 186 stays whole, and one with 190 alone, or an empty one, stays too.
      bool onlyModifiers = true;
      bool hasInside = false;
      forEachItemBelow(entry.section, [&](const Item* item) {
        const bool modifierType = item->typeCode == kHoleInsideModifierType || item->typeCode == 190 ||
                                  item->typeCode == 203;
        if (!isPathItem(item) || !modifierType) onlyModifiers = false;
        if (isPathItem(item) && item->typeCode == kHoleInsideModifierType) hasInside = true;
      });
      if (!onlyModifiers || !hasInside) continue;
      forEachItemBelow(entry.section, [&](const Item* item) {
        if (item->typeCode == kHoleInsideModifierType) appendWithTail(copyItem(item), &head, &tail);
      });
      taken.push_back(entry.section->firstNumber);
    } else if (entry.item && entry.item->kind == ItemKind::Line && entry.item->typeCode == kHoleInsideModifierType) {
      appendWithTail(copyItem(entry.item), &head, &tail);
      taken.push_back(entry.item->number);
    }
  }
  // Deleted after the scan because the entries point into this section. The undo record has to
  // come first, while the child still exists.
  for (int16_t number : taken) {
    if (undoRecordsWanted(workspace, undo)) recordUndoItemOf(workspace, section, number, number, true, true);
    deleteItemByNumber(section, number);
    ++count;
  }
  return head;
}

ItemTreeNode* nextUngroupedSection(EngineContext* workspace, ItemTreeNode* parent) {
  bool made = false;
  ItemTreeNode* geom = ensureChildSection(parent, "GEOM", &made);
  if (!geom) return nullptr;
  // No undo flag is passed in here, so the workspace's recording state decides.
  if (made && workspace && workspace->undo.recording) noteBoardAdded(workspace, geom);
  std::vector<ItemTreeNode*> children = childSections(geom);
  const int16_t last = lastItemNumber(geom);
  // The last child is reused when it is also the last entry of GEOM and has numbers left; a loose
  // item behind it leads to a new section.
  if (!children.empty() && children.back()->firstNumber == last && lastItemNumber(children.back()) <= kLastUngroupedNumber)
    return children.back();
  // An empty GEOM gives 15000 and "U1", since (15000 - 14900) / 100 = 1; the next section is "U2"
  // at 15100.
  const int number = std::max(kFirstHoldingNumber, last + 100);
  if (number > kLastItemNumber) return nullptr;
  ItemTreeNode* holding = defineSection(newNamedSectionNode(nullptr),
                                        numberedName("U", (number - 14900) / 100).c_str(),
                                        static_cast<int16_t>(number), geom);
  if (workspace && workspace->undo.recording) noteBoardAdded(workspace, holding);
  return holding;
}

// Runs in a fixed order: copy the board lines, find and name their loops, compare each old section
// with the loops, and mark those without a match. The marked sections are then deleted and the
// unmatched loops filed in their place. Modifier lines are taken out of GEOM last.
int rebuildLowerBoardSections(EngineContext* workspace) {
  ItemTreeNode* fstrip = fstripOf(workspace);
  if (!fstrip) return 0;
  std::optional<CurrentContextScope> context;
  // Held in an optional so that the switch, when one is needed, lasts until the function returns.
  if (currentWorkspace() != workspace) context.emplace(workspace, nullptr);

  ItemTreeNode* stripIn = childSectionNamed(fstrip, "STRIPIN");
  // Remembered now, because rebuildEmptyBoard creates STRIPIN and a later lookup would find it.
  const bool stripInMissing = stripIn == nullptr;
  if (stripIn) {
    // Old cut-outs kept inside the board outline go to the die's MOD.
    ItemTreeNode* die = pathBelow(fstrip, {"STRIPOUT", "DIE"});
    if (ItemTreeNode* fixed = childSectionNamed(die, "FIXED")) {
      for (const char* name : {"S", "S2"}) {
        if (ItemTreeNode* old = childSectionNamed(fixed, name))
          fileUnderModSection(workspace, die, detachSectionNode(fixed, old->firstNumber));
      }
    }
  }

  Item* lines = nullptr;
  Item* linesTail = nullptr;
  // Copies, since the originals have to stay in place for the comparison with the loops.
  forEachItemBelow(fstrip, [&](const Item* item) {
    if (isBoardLine(item)) appendWithTail(copyItem(item), &lines, &linesTail);
  });
  // Has to come before the board is emptied below: without board lines there would be nothing to
  // rebuild it from.
  if (!lines) return 0;
  Item* others = nullptr;
  Item* othersTail = nullptr;
  if (stripInMissing) {
    // Emptying the board would lose what else it holds: those items join
    // the others and end up in the board's holding sections.
    copyOtherItems(fstrip, &others, &othersTail);
    rebuildEmptyBoard(fstrip);
  } else if (!childSectionNamed(fstrip, "STRIPOUT")) {
    // At 1.00 unless another entry holds that number.
    const int number = hasEntry(fstrip, 100) ? lastItemNumber(fstrip) + 100 : 100;
    if (number <= kLastItemNumber)
      defineSection(newNamedSectionNode(nullptr), "STRIPOUT", static_cast<int16_t>(number), fstrip);
  }

  // The analysis tree: the board lines' loops, named as frames and holes.
  approximateBeziersTol(workspace, kBezierToleranceFixed, kBezierArcTolerance, &lines);
  ItemTreeNode* loops = newNamedSectionNode(nullptr);
  LoopSearch search;
  findLoops(kBoardLoopMode, kLoopGap, &lines, &search);
  freeItemList(&search.gapLines);
  storeLoops(loops, search.levelCode, kBoardLoopMode, 0, false, &search.loops, search.loopCount);
  freeLoopList(&search.loops);
  nameBoardLoops(workspace, loops);

  int undo = kUndoNotAsked;
  int changes = 0;
  std::vector<ItemTreeNode*> handled;
  auto visit = [&](ItemTreeNode* section) {
    if (std::find(handled.begin(), handled.end(), section) != handled.end()) return;
    handled.push_back(section);
    if (ItemTreeNode* match = findMatchingBoardLoop(workspace, section, loops)) {
      // The section stays as it is, and the mark on the loop keeps the filing pass from adding it
      // a second time.
      match->record->sectionClass = kRebuildMarkClass;
      return;
    }
    const ItemTreeNode* parent = parentSectionOf(section);
    const bool deeper = parent && parent != fstrip;
    const bool strayChild = parent == fstrip && !boardNameStarts(section, "STRIP");
    // STRIPIN and STRIPOUT are left alone when they hold board lines directly; sections below
    // them, and other children of FSTRIP, go on to be refiled.
    if (!deeper && !strayChild) return;
    // The section's board lines come back through the loops, but its other items would be lost
    // with it, so they are saved first.
    copyOtherItems(section, &others, &othersTail);
    if (undoRecordsWanted(workspace, undo)) noteBoardRemoval(workspace, section);
    // Marked and not yet deleted, because the walk over the tree is still running.
    section->record->sectionClass = kRebuildMarkClass;
    ++changes;
  };
  walkBoardSections(fstrip, visit);

  // With STRIPIN missing the board has just been emptied, so the walk finds nothing to change, yet
  // the loops still have to be filed.
  if (changes > 0 || stripInMissing) {
    const bool wanted = undo == kUndoWanted;
    for (ItemTreeNode* child : childSections(fstrip)) {
      if (boardSectionClass(child) == kRebuildMarkClass) child->record->sectionClass = 0;
      deleteMarkedBelow(child);
    }
    if (others) {
      // As a child of the analysis tree, "OTHER" passes through the loop below. Its name starts
      // with neither F nor H, so it ends up in a holding section.
      const int number = lastItemNumber(loops) + 10;
      sectionFromList(&others, "OTHER", static_cast<int16_t>(std::min(number, int{kLastItemNumber})), loops);
    }
    for (ItemTreeNode* loop : childSections(loops)) {
      // This loop matched an existing section, which has stayed in place.
      if (boardSectionClass(loop) == kRebuildMarkClass) continue;
      // A spanning frame becomes the die outline. Loops that are neither frames nor holes go to
      // GEOM, and the rest, narrower frames included, become stripping holes.
      if (boardNameStarts(loop, "F") && spansX(loop->box, loops->box)) {
        rebuildDieSection(workspace, fstrip, loop, wanted);
      } else if (!boardNameStarts(loop, "F") && !boardNameStarts(loop, "H")) {
        fileUngrouped(workspace, fstrip, loop, wanted);
      } else {
        fileBoardHole(workspace, fstrip, loop, wanted);
      }
    }
  }
  freeItemList(&others);
  freeItemTree(&loops);

  if (ItemTreeNode* geom = childSectionNamed(fstrip, "GEOM")) {
    // Runs after the filing, so type-180 lines that have just reached GEOM with the other items
    // are taken too. The count goes into changes, so taken modifier lines alone make the result 1.
    Item* modifiers = collectModifierLines(workspace, geom, changes, undo);
    fileModifierOutlines(workspace, &modifiers, undo == kUndoWanted);
    freeItemList(&modifiers);
  }
  // The group is closed here only if undoRecordsWanted opened one during this run.
  if (undo == kUndoWanted) endUndoGroup(workspace, false);
  return changes > 0 ? 1 : 0;
}

}  // namespace engine
