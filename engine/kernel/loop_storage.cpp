// Storing loops under sections and the section operations of the loop code.
#include "engine/kernel/loop_storage.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_matching.h"
#include "engine/kernel/loop_queries.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/tree_build.h"

namespace engine {

namespace {

// Both ends belong to the range: 1001 and 1999 pass, while 1000, the top rank, does not count as a
// loop class.
bool isLoopClass(int16_t sectionClass) { return sectionClass >= 1001 && sectionClass <= 1999; }

// The rank of the first loop section (class 1001..1999) below the node,
// else 1000.
int16_t loopSectionRank(const ItemTreeNode* section) {
  int16_t rank = kLoopTopRank;
  if (!section || section->kind == kExternalNode) return rank;
  // The callback returns false once a rank other than kLoopTopRank is found, which ends the walk.
  // An entry outside the class range is searched below before its next sibling, so the first hit
  // in depth-first order wins.
  forEachEntry(section, [&](const SectionEntry& entry) {
    if (!entry.section || entry.section->kind == kExternalNode) return true;
    const int16_t sectionClass = entry.section->record->sectionClass;
    rank = isLoopClass(sectionClass) ? sectionClass : loopSectionRank(entry.section);
    return rank == kLoopTopRank;
  });
  return rank;
}

bool modeBuilt(int mode) { return mode >= 0 && mode <= 12; }

// Empties a section node: its content goes, its record stays, its box is
// reset and the boxes above it follow.
void emptySectionNode(ItemTreeNode* section) {
  clearItemNode(section);
  resetBox(&section->box);
  // Refreshed last, so that the boxes above are worked out from the box just reset.
  if (section->parent) refreshNodePath(section->parent);
}

// In mode 9 the hole kind gets the outside name. storeLoops asks for the name after it has swapped
// the two kinds for that mode, so with an open flag below 2 a loop found as outer is still filed
// under OUTSIDE.
const char* groupName(int16_t kind, int mode, int openFlag) {
  const int16_t outsideKind = mode == 9 ? kLoopHole : kLoopOuter;
  if (kind == outsideKind) return openFlag ? "OUTSIDEN" : "OUTSIDE";
  if (kind == kLoopOpen) return "NONLOOPS";
  return "INSIDE";
}

char loopLetter(int16_t kind, int mode) {
  const int16_t outsideKind = mode == 9 ? kLoopHole : kLoopOuter;
  if (kind == kLoopOpen) return 'N';
  return kind == outsideKind ? 'F' : 'H';
}

// A new empty group section named `name` with the number under the parent.
ItemTreeNode* defineGroupSection(const char* name, int16_t number, ItemTreeNode* parent) {
  ItemTreeNode* node = newItemNode();
  node->kind = kGroupNode;
  return defineSection(node, name, number, parent);
}

}  // namespace

// Works on copies, so a caller may empty the section afterwards and keep the list. *out and *tail
// describe one list and must go in together: both null for a new list, or the head and last item
// of one to extend.
void collectPathItemCopies(const ItemTreeNode* node, Item** out, Item** tail) {
  if (!node || node->kind == kExternalNode) return;
  forEachItemBelow(node, [&](const Item* item) {
    if (isPathItem(item)) appendWithTail(copyItem(item), out, tail);
  });
}

// Reports the sections among the node's own entries without going into them, and adds to *out
// without clearing it first.
void namedChildSections(ItemTreeNode* node, std::vector<ItemTreeNode*>* out) {
  if (!node || node->kind == kExternalNode) return;
  forEachEntry(node, [&](const SectionEntry& entry) {
    if (entry.section) out->push_back(entry.section);
  });
}

// Copies the section's path items and runs the loop search on the copies. Modes 4 and 10 leave the
// section as it was; in the other modes it is empty afterwards, so the caller has to store the
// loops again or the content is gone. A null section counts as success with an empty result.
bool findSectionLoops(int mode, float gap, ItemTreeNode* section, LoopSearch* out) {
  *out = LoopSearch{};
  if (!section) return true;
  // Tested before anything is collected or emptied, so a refused mode leaves the section with its
  // items.
  if (!modeBuilt(mode)) return false;
  Item* items = nullptr;
  Item* tail = nullptr;
  // Rank and copies are both taken before the section is emptied below; after that neither could
  // be read from it.
  const int16_t rank = loopSectionRank(section);
  collectPathItemCopies(section, &items, &tail);
  if (mode != 4 && mode != 10) emptySectionNode(section);
  if (mode == 4) {
    // Gap lines only; the section keeps its items.
    const bool built = findLoopsRanked(mode, gap, rank, &items, out);
    freeItemList(&items);
    return built;
  }
  return findLoopsRanked(mode, gap, rank, &items, out);
}

// Takes the loops off the list one by one, turns each into a named section holding an item tree,
// and frees the loop record. The list itself decides how many are stored; count only sets the
// number spacing and, when zero or less, makes the call return with the loops still in the
// caller's hands.
void storeLoops(ItemTreeNode* section, int16_t level, int mode, int openFlag, bool dropUnstyled, Loop** loops,
                int16_t count) {
  if (count <= 0 || !section) return;
  const int16_t last = lastItemNumber(section);
  // The spacing is chosen from the room between last + 10 and 29900, so a larger count leads to
  // closer numbers rather than numbers past the end.
  const int16_t step = chooseStepForRoom(last + 10, 29900, count);
  const bool grouped = mode == 1 || mode == 8 || mode == 9;
  int running = last;
  int groupNumber = last;
  int member = 1;
  int16_t previousKind = -1;
  ItemTreeNode* group = nullptr;
  while (*loops) {
    Loop* loop = *loops;
    *loops = loop->next;
    loop->next = nullptr;
    // Advanced even for a loop that turns out to have no items and no tree, so such a loop leaves
    // a gap in the numbers.
    running += step;
    if (loop->items || loop->tree) {
      for (Item* item = loop->items; item; item = item->next) {
        if (LineItem* line = asLine(item)) distributeBridges(0, line->geometry.length, *line);
        // Codes from 30000 up are brought back to their base value, for example 30019 to 19.
        // 32767, the largest int16_t, is left as it is.
        if (item->typeCode > 29999 && item->typeCode != 32767) item->typeCode = static_cast<int16_t>(item->typeCode - 30000);
      }
      if (grouped && loop->kind < kLoopOpen) {
        // 3 - kind exchanges 1 and 2. The swap happens in mode 9 with an open flag below 2, and in
        // modes 1 and 8 with a flag of 2 or more. It must come before the direction test and the
        // naming, which both read the new kind.
        if ((openFlag < 2) == (mode == 9)) loop->kind = static_cast<int16_t>(3 - loop->kind);
        const bool positive = itemListSignedArea(loop->items) > 0.0;
        // An outer loop has to run with positive area and a hole with zero or negative area. A
        // loop running the wrong way is reversed, and its tree is released first because it was
        // built for the old order; the tree is built again below.
        if ((loop->kind == kLoopOuter) != positive) {
          if (loop->tree) releaseItemTree(&loop->tree);
          reverseItemList(&loop->items);
        }
      }
      if (!loop->tree) {
        if (dropUnstyled) {
          // The slot points at the link that leads to the current item, so the head and the inner
          // items are unlinked in the same way. After a removal the slot stays put, since it
          // already leads to the next item.
          for (Item** slot = &loop->items; *slot;) {
            if ((*slot)->typeCode == 0 || (*slot)->pen == 0) {
              Item* dropped = *slot;
              *slot = dropped->next;
              freeItem(&dropped);
            } else {
              slot = &(*slot)->next;
            }
          }
        }
        // The tree is built through a local head, over the loop's own items and not over copies.
        // That is why loop->items is cleared further down once the tree becomes a section.
        Item* list = loop->items;
        buildItemTree(&list, 0, &loop->tree);
      }
      // A new group starts whenever the kind changes, so loops of one kind must follow each other
      // to share a group. With a last number of 200 the groups get 300, 400 and so on, while
      // numbers and names inside a group start afresh: step, 2 x step, and F1, F2.
      if (grouped && loop->kind != previousKind) {
        groupNumber += 100;
        group = defineGroupSection(groupName(loop->kind, mode, openFlag), static_cast<int16_t>(groupNumber), section);
        running = step;
        member = 1;
      }
      previousKind = loop->kind;
      if (loop->tree) {
        char name[16];
        std::snprintf(name, sizeof name, "%c%d", loopLetter(loop->kind, mode), member);
        ItemTreeNode* node = loop->tree;
        // Tree and items now belong to the section; both pointers are cleared so that
        // freeLoopAndContents does not free them with the record.
        loop->tree = nullptr;
        loop->items = nullptr;
        defineSection(node, name, static_cast<int16_t>(running), grouped ? group : section);
        // Any non-zero rank is folded into 1000..1999: 3 and 1003 both give 1003, and 1000 stays
        // 1000. Rank 0 leaves the section without a class.
        node->record->sectionClass = loop->rank != 0 ? static_cast<int16_t>(loop->rank % 1000 + 1000) : 0;
        node->record->marginMode = level != 0 ? loop->mark : 0;
        ++member;
      }
    }
    freeLoopAndContents(&loop);
  }
  // For levels other than 0 and 10 the receiving section is marked too: a margin mode of 3 becomes
  // 13 and a class of 5 becomes 1005. Both formulas leave their own results unchanged, so storing
  // twice does no harm. Level 10 keeps the loops' marks but leaves this record alone.
  if (level != 0 && level != 10 && section->record) {
    SectionRecord* record = section->record;
    record->sectionClass = static_cast<int16_t>(record->sectionClass % 1000 + 1000);
    record->marginMode = static_cast<int16_t>(record->marginMode % 10 + 10);
  }
}

// Searches and stores in one go. When the search is refused, or there is no target section,
// nothing is stored and whatever *out holds stays with the caller.
EngineView* findAndStoreLoops(int mode, float gap, ItemTreeNode* section, LoopSearch* out, bool* found) {
  const bool built = findSectionLoops(mode, gap, section, out);
  if (found) *found = built;
  EngineView* view = currentView();
  if (!built) return view;
  ItemTreeNode* target = section;
  int openFlag = 0;
  if (mode == 10) {
    // Mode 10 leaves the searched section untouched and puts the loops under the section of the
    // view's target cursor instead.
    target = view ? view->targetCursor.section : nullptr;
  } else if ((mode == 1 || mode == 8 || mode == 9) && out->openFlag) {
    openFlag = 1;
  }
  if (target) {
    storeLoops(target, out->levelCode, mode, openFlag, false, &out->loops, out->loopCount);
    advanceViewItemNumber(target);
  }
  return view;
}

// Rebuilds the section as plain loop sections: mode 0 empties it during the search, and the loops
// found are stored back. When none are found the section stays empty, which combineSectionLoops
// has to allow for.
void storeSectionLoops(float gap, ItemTreeNode* section) {
  LoopSearch search;
  findSectionLoops(0, gap, section, &search);
  freeItemList(&search.gapLines);
  mergeFollowingLoops(search.loops);
  // Counted again after merging, because the search's own count may no longer match the list.
  const int16_t count = static_cast<int16_t>(countLoops(search.loops));
  if (count > 0) storeLoops(section, search.levelCode, 0, 0, false, &search.loops, count);
  freeLoopList(&search.loops);
}

// The margin does two jobs: it is each loop's mark and also the level given to storeLoops. With
// margin 0 the marks are therefore stored as 0, and with a value other than 0 and 10 the receiving
// section is marked as well.
void storeLoopsMergingHoles(ItemTreeNode* section, int16_t margin, int16_t rank, Loop** loops, int16_t count) {
  mergeFollowingLoops(*loops);
  for (Loop* loop = *loops; loop; loop = loop->next) {
    loop->mark = margin;
    loop->rank = rank;
  }
  (void)count;
  const int16_t kept = static_cast<int16_t>(countLoops(*loops));
  storeLoops(section, margin, 0, 0, false, loops, kept);
}

namespace {

// Raises each number from `from` to `to`, both included, by one. With 5 and 7, the numbers 5, 6, 7
// become 6, 7, 8, so 8 has to be free beforehand.
void shiftBelow(ItemTreeNode* node, int16_t from, int16_t to) {
  if (!node) return;
  auto shift = [&](int16_t& n) {
    if (n >= from && n <= to) ++n;
  };
  shift(node->firstNumber);
  shift(node->lastNumber);
  if (node->kind == kLeafNode) {
    for (int i = 0; i < leafCount(node); ++i) {
      // A leaf holds each number twice, in its bucket and in the item; both must move together.
      shift(node->bucket->numbers[static_cast<size_t>(i)]);
      shift(leafItem(node, i)->number);
    }
    return;
  }
  if (node->record) return;  // a named section keeps its own numbering
  shiftBelow(node->first, from, to);
  shiftBelow(node->second, from, to);
}

}  // namespace

void shiftItemNumbers(ItemTreeNode* node, int16_t from, int16_t to) {
  if (!node) return;
  if (node->kind == kLeafNode || !node->record) {
    shiftBelow(node, from, to);
    return;
  }
  // A section: its content's numbers, not its own number in its parent.
  shiftBelow(node->first, from, to);
  shiftBelow(node->second, from, to);
}

// Gives the number after the P of a part section's name, such as 12 for P12, or -1 when the name
// or the depth does not fit. The expected depth is 4 when the section refers to a workspace whose
// root name starts with S, otherwise 3.
int sectionPartNumber(const ItemTreeNode* node, int depth) {
  if (!node || !node->record) return -1;
  const auto& name = node->record->name;
  if (name[0] != 'P') return -1;
  const ItemTreeNode* linked = node;
  if (node->record->ref && node->record->ref->workspace && node->record->ref->workspace->root) {
    linked = node->record->ref->workspace->root;
  }
  const bool sLinked = linked != node && linked->record && linked->record->name[0] == 'S';
  if (depth != (sLinked ? 4 : 3)) return -1;
  // Zero-filled and one longer than a name, so the copied text is terminated even when the name
  // fills its whole field.
  char text[kSectionNameLength + 1] = {};
  std::memcpy(text, name.data() + 1, kSectionNameLength - 1);
  int n = 0;
  if (std::sscanf(text, "%d", &n) != 1) return -1;
  return n;
}

// The search starts with the node itself, so a node with a record is its own answer. Null when no
// record is found up to the root.
ItemTreeNode* namedAncestor(ItemTreeNode* node) {
  while (node && !node->record) node = node->parent;
  return node;
}

// ------------------------------------------------- loop section classes

namespace {

// Rewrites class and margin mode of loop sections in a walk from the top down. The outermost
// section with a margin mode of 10 or more sets the values, and those nested in it with 10 or more
// take them over. Sections with a mode of 1 to 9 are left alone but still searched.
struct ClassNormaliser {
  int16_t classValue = 0;
  bool flag = false;
  bool active = false;  // inside the first loop section
  int16_t outerMargin = 0;
  int16_t rememberedClass = 0;

  static bool isLoopSection(const ItemTreeNode& node) {
    const SectionRecord& r = *node.record;
    const int16_t m = node.kind == kExternalNode ? 0 : r.marginMode;
    return r.sectionClass >= 1001 && r.sectionClass <= 1999 && m >= 1;
  }

  void visit(ItemTreeNode* node) {
    if (!node || node->kind == kLeafNode) return;
    // An image frame is skipped with everything below it.
    if (node->record && node->record->sectionClass == kClassImageFrame) return;
    if (node->record && isLoopSection(*node)) {
      SectionRecord& r = *node->record;
      const int16_t m = r.marginMode;
      if (!active) {
        // Kept before the record is overwritten, since nested sections may inherit this class.
        const int16_t originalClass = r.sectionClass;
        if (m > 9) {
          if (!flag) {
            r.marginMode = 0;
            r.sectionClass = m == 10 ? 1000 : 0;
          } else if (m == 10) {
            r.sectionClass = classValue;
          }
        }
        active = m >= 10;
        outerMargin = m;
        // Without the flag the values move one level inwards: an outer section of class 1005 and
        // mode 13 drops to 0 and 0, and a nested one with mode 10 or more gets class 1005 and mode
        // 3. With an outer mode of 10, both get class 1000 and mode 0.
        rememberedClass = m >= 11 ? originalClass : 0;
        if (active) {
          visitChildren(node);
          // Cleared after the subtree, so that the next sibling is again treated as an outermost
          // section.
          active = false;
          return;
        }
      } else if (m >= 10) {
        if (flag) {
          r.sectionClass = classValue;
        } else if (outerMargin == 10) {
          r.sectionClass = 1000;
          r.marginMode = 0;
        } else {
          r.sectionClass = rememberedClass;
          r.marginMode = static_cast<int16_t>(outerMargin - 10);
        }
      }
    }
    visitChildren(node);
  }
  void visitChildren(ItemTreeNode* node) {
    if (node->kind == kExternalNode) return;
    visit(node->first);
    visit(node->second);
  }
};

}  // namespace

void normaliseLoopSectionClasses(EngineContext* workspace, int16_t classValue, bool flag) {
  if (!workspace || !workspace->currentSection.section) return;
  ClassNormaliser normaliser;
  normaliser.classValue = classValue;
  normaliser.flag = flag;
  // Starts with the children, so the current section's own class and margin mode do not change.
  normaliser.visitChildren(workspace->currentSection.section);
}

// --------------------------------------------------------- section runs

namespace {

// Takes the items out of a section and gathers them into runs. Each run hangs on a group node
// whose `first` holds an item list instead of a node, and the nodes are linked through `parent`.
// Such a chain is no real tree and has to be freed with freeSectionRuns.
struct RunCollector {
  int mode = 0;
  Item* run = nullptr;
  Item* tail = nullptr;
  ItemTreeNode* chain = nullptr;
  ItemTreeNode* chainTail = nullptr;

  void endRun() {
    if (!run) return;
    // Each run leaves with a signed area that is not negative, so combineRunOutlines can tell
    // shared stretches apart by their direction.
    if (itemListSignedArea(run) < 0.0) reverseItemList(&run);
    ItemTreeNode* node = newItemNode();
    node->kind = kGroupNode;
    node->first = reinterpret_cast<ItemTreeNode*>(run);
    run = nullptr;
    tail = nullptr;
    if (chainTail) chainTail->parent = node;
    else chain = node;
    chainTail = node;
  }

  // In mode 0 a run ends at each section of the first level, and deeper sections add to the run of
  // the one around them. In other modes the class and margin mode decide, at any depth.
  bool endsRun(const ItemTreeNode& node, int level) const {
    const SectionRecord& r = *node.record;
    if (mode == 0) return level == 1 || (level < 1 && r.name[0] != ' ');
    return r.sectionClass >= 1000 && r.sectionClass <= 1999 && r.marginMode > 0;
  }

  // In number order; level counts the named sections entered.
  void walk(ItemTreeNode* node, int level) {
    if (!node) return;
    if (node->kind == kLeafNode) {
      // The leaf gives up its items: it is left empty.
      for (int i = 0; i < leafCount(node); ++i) {
        Item* item = leafItem(node, i);
        // Ownership passes to the run, or the item is freed just below; the bucket must not keep a
        // pointer to it.
        node->bucket->items[static_cast<size_t>(i)] = nullptr;
        item->next = nullptr;
        if (isPathItem(item)) appendWithTail(item, &run, &tail);
        else freeItem(&item);
      }
      node->count = 0;
      return;
    }
    if (node->kind == kExternalNode) return;
    int inner = level;
    if (node->record) {
      inner = level + 1;
      // A run is closed on entering a section, not on leaving it, so items that follow a section
      // within its parent continue the current run.
      if (endsRun(*node, inner)) endRun();
    }
    walk(node->first, inner);
    walk(node->second, inner);
  }
};

}  // namespace

void collectSectionRuns(ItemTreeNode* section, int mode, ItemTreeNode** chain) {
  *chain = nullptr;
  if (!section) return;
  RunCollector collector;
  collector.mode = mode;
  if (section->kind == kLeafNode) {
    collector.walk(section, 0);
  } else {
    collector.walk(section->first, 0);
    collector.walk(section->second, 0);
  }
  // Closes the last run, which no further section would end.
  collector.endRun();
  *chain = collector.chain;
}

void freeSectionRuns(ItemTreeNode** chain) {
  while (*chain) {
    ItemTreeNode* node = *chain;
    *chain = node->parent;
    Item* run = reinterpret_cast<Item*>(node->first);
    // Detached before the node is freed, because this pointer is an item list and not a child
    // node.
    node->first = nullptr;
    freeItemList(&run);
    freeItemNode(&node);
  }
}

// Replaces the destination's content with the source's without copying items. The source ends up
// empty but keeps its record.
void moveRecordChildren(ItemTreeNode* source, ItemTreeNode* destination) {
  if (!source || !destination || source == destination) return;
  emptySectionNode(destination);
  destination->first = source->first;
  destination->second = source->second;
  destination->kind = destination->record && source->kind != kLeafNode ? static_cast<uint8_t>(kSectionNode) : source->kind;
  if (source->kind == kLeafNode) {
    ItemTreeNode* holder = destination;
    if (destination->record) {
      // A section keeps its record: the items become its one leaf.
      holder = newItemNode();
      holder->box = source->box;
      holder->noExtent = source->noExtent;
      holder->firstNumber = source->firstNumber;
      holder->lastNumber = source->lastNumber;
      destination->first = holder;
      destination->kind = kSectionNode;
    }
    holder->bucket = source->bucket;
    holder->count = source->count;
    // The bucket now has a new owner; left here, it would be shared by two nodes.
    source->bucket = nullptr;
    source->count = 0;
  }
  for (ItemTreeNode* child : {destination->first, destination->second}) {
    if (!child) continue;
    child->parent = destination;
    if (destination->record) setParentSection(child, destination);
  }
  if (destination->first) refreshNodePath(destination->first);
  source->first = nullptr;
  source->second = nullptr;
  source->kind = source->record ? kSectionNode : kGroupNode;
  resetBox(&source->box);
}

namespace {

bool listBoxesMeet(const Item* a, const Item* b) {
  BoundingBox boxA, boxB;
  resetBox(&boxA);
  resetBox(&boxB);
  for (const Item* it = a; it; it = it->next) {
    BoundingBox box;
    itemBox(it, &box);
    unionBox(box, &boxA);
  }
  for (const Item* it = b; it; it = it->next) {
    BoundingBox box;
    itemBox(it, &box);
    unionBox(box, &boxB);
  }
  // Both boxes grow by the tolerance, so runs that merely touch still reach the exact crossing
  // test.
  growBox(boxA, kPointTolerance, &boxA);
  growBox(boxB, kPointTolerance, &boxB);
  return boxesOverlap(boxA, boxB);
}

// The closed runs combined: runs that cross are split where they do and
// keep only their pieces outside one another or on each other's outlines
// (a stretch two runs share in opposite directions lies inside their union
// and goes; one they share in the same direction is kept once); runs that
// cross nothing stay whole. The pieces are joined into loops, oriented and
// nested. The runs are consumed.
int16_t combineRunOutlines(std::vector<Item*>& runs, Loop** loops) {
  const size_t n = runs.size();
  std::vector<std::vector<size_t>> crossing(n);  // the runs each run crosses
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (!runs[i] || !runs[j] || !listBoxesMeet(runs[i], runs[j])) continue;
      // Splits both runs in place, so a run may gain pieces again with each later partner.
      if (splitItemsAtCrossings(&runs[i], &runs[j], kPointTolerance) > 0) {
        crossing[i].push_back(j);
        crossing[j].push_back(i);
      }
    }
  }
  // keep[i][k]: piece k of run i survives; decided after all the splits.
  std::vector<std::vector<uint8_t>> keep(n);
  for (size_t i = 0; i < n; ++i) {
    for (Item* piece = runs[i]; piece; piece = piece->next) keep[i].push_back(1);
    for (size_t j : crossing[i]) {
      // markPieces writes its verdict into the number of each piece, so it works on a copy and the
      // real items keep their numbers. The copy has the same order as the run, which lets k
      // address the same piece in both.
      ItemListPtr copy = copyItemListPtr(runs[i]);
      markPieces(copy.get(), runs[j]);
      size_t k = 0;
      for (Item* piece = copy.get(); piece; piece = piece->next, ++k) {
        if (piece->number == kPieceInside) {
          keep[i][k] = 0;
        } else if (piece->number == kPieceOnOutline) {
          // The twin of this stretch on the other run.
          for (const Item* other = runs[j]; other; other = other->next) {
            if (itemsEqualGeometry(*piece, *other)) {
              keep[i][k] = 0;  // opposite directions: inside the union
              break;
            }
            // Of runs 0 and 1 sharing a stretch in the same direction, run 0 keeps its piece
            // because j < i fails there, and run 1 drops its own.
            if (j < i && itemsCoincide(*piece, *other, kPointTolerance)) {
              keep[i][k] = 0;  // the same stretch is kept with the earlier run
              break;
            }
          }
        }
      }
      copy.reset();
    }
  }
  Item* kept = nullptr;
  Item* tail = nullptr;
  for (size_t i = 0; i < n; ++i) {
    size_t k = 0;
    for (Item* piece = runs[i]; piece; ++k) {
      Item* next = piece->next;
      piece->next = nullptr;
      if (keep[i][k]) {
        if (tail) {
          tail->next = piece;
        } else {
          kept = piece;
        }
        tail = piece;
      } else {
        freeItem(&piece);
      }
      piece = next;
    }
    runs[i] = nullptr;
  }
  return chainsToLoops(true, true, &kept, loops);
}

}  // namespace

void mergeSectionLoops(bool dropFrame, ItemTreeNode* first, Loop** extraLoops, int16_t extraCount,
                       ItemTreeNode* second) {
  if (!second) return;
  ItemTreeNode* runsB = nullptr;
  collectSectionRuns(second, 0, &runsB);
  emptySectionNode(second);
  ItemTreeNode* runsA = nullptr;
  if (first) {
    collectSectionRuns(first, 0, &runsA);
    emptySectionNode(first);
  }
  // B's runs, then A's, combined where they cross.
  std::vector<Item*> runs;
  // The order matters: where two runs share a stretch in the same direction the earlier one keeps
  // it, so the second section's items win over the first's.
  for (ItemTreeNode** chain : {&runsB, &runsA}) {
    for (ItemTreeNode* node = *chain; node; node = node->parent) {
      runs.push_back(reinterpret_cast<Item*>(node->first));
      node->first = nullptr;
    }
    freeSectionRuns(chain);
  }
  Loop* loops = nullptr;
  const int16_t count = combineRunOutlines(runs, &loops);
  Loop* outer = dropFrame ? largestLoop(loops) : nullptr;
  if (outer) {
    // The frame around everything: the outline of the largest loop.
    BoundingBox frame = loopBox(*outer);
    if (outer->tree) releaseItemTree(&outer->tree);
    // Shrunk by the tolerance, so an item whose box reaches the frame's edge fails the strict test
    // below and is dropped, while items well inside stay.
    growBox(frame, -kPointTolerance, &frame);
    for (Item** slot = &outer->items; *slot;) {
      BoundingBox box;
      itemBox(*slot, &box);
      const bool inside = box.xmin > frame.xmin && box.xmax < frame.xmax && box.ymin > frame.ymin &&
                          box.ymax < frame.ymax;
      if (!inside) {
        Item* dropped = *slot;
        *slot = dropped->next;
        freeItem(&dropped);
      } else {
        slot = &(*slot)->next;
      }
    }
  }
  // Stored only as an intermediate step: the mode 7 search that follows reads its items from the
  // section and empties it again.
  storeLoops(second, 0, 0, 0, false, &loops, count);
  freeLoopList(&loops);
  LoopSearch search;
  findSectionLoops(7, kPointTolerance, second, &search);
  freeItemList(&search.gapLines);
  int16_t total = search.loopCount;
  if (extraCount != 0 && extraLoops) {
    // The extra loops join the search result and are stored with it, so the caller's pointer is
    // cleared. With an extra count of 0 they stay with the caller.
    appendLoop(*extraLoops, &search.loops);
    *extraLoops = nullptr;
    total = static_cast<int16_t>(extraCount + search.loopCount);
  }
  storeLoops(second, 0, 7, 0, false, &search.loops, total);
  freeLoopList(&search.loops);
  advanceViewItemNumber(second);
}

// ------------------------------------------------- combining two sections

namespace {

bool hasContents(const ItemTreeNode* node) {
  if (!node) return false;
  if (node->kind == kLeafNode) return leafCount(node) > 0;
  return node->first != nullptr || node->second != nullptr;
}

// The stored loops of the two sections combined, the result stored under
// the second and the first emptied: mode 0 their union, mode 1 the second's
// region without the first's.
void regionCombine(int mode, ItemTreeNode* first, ItemTreeNode* second) {
  Item* a = nullptr;
  Item* tail = nullptr;
  collectPathItemCopies(first, &a, &tail);
  Item* b = nullptr;
  // Reset, or the second section's copies would be linked to the end of the first's list.
  tail = nullptr;
  collectPathItemCopies(second, &b, &tail);
  emptySectionNode(first);
  emptySectionNode(second);
  // The tree gets its own copies because list a is passed along beside it, and the two are freed
  // separately below. The tree of b is built over b's own items.
  Item* aTreeItems = copyItemList(a);
  ItemTreeNode* aTree = nullptr;
  buildItemTree(&aTreeItems, 0, &aTree);
  Loop* loops = nullptr;
  if (aTree && b) {
    Item* bTreeItems = b;
    ItemTreeNode* bTree = nullptr;
    buildItemTree(&bTreeItems, 0, &bTree);
    combineRegions(a, aTree, b, bTree, static_cast<int16_t>(mode == 0 ? 3 : 2), &loops);
  } else {
    freeItemList(&b);
  }
  freeItemTree(&aTree);
  freeItemList(&a);
  const int16_t count = static_cast<int16_t>(countLoops(loops));
  // Level 10 stores the loops' marks but leaves the class and margin mode of the second section
  // itself as they are.
  if (count > 0) storeLoops(second, 10, 0, 0, false, &loops, count);
  freeLoopList(&loops);
  advanceViewItemNumber(second);
}

}  // namespace

// Moves the loops of the first section into the second, as a union when both hold some. The first
// ends up empty on every path, even when there is no second section to receive them.
void combineSectionLoops(float gap, ItemTreeNode* first, ItemTreeNode* second) {
  if (!first) return;
  if (hasContents(first) && second) {
    storeSectionLoops(gap, first);
    if (!hasContents(second)) {
      moveRecordChildren(first, second);
      advanceViewItemNumber(second);
    } else {
      storeSectionLoops(gap, second);
      // Storing can leave the second section empty when no loops were found. A box starting at
      // 1e10 or beyond is taken as having no extent, and the first's loops are then moved over
      // whole.
      if (second->box.xmin >= 1e10f) {
        moveRecordChildren(first, second);
      } else {
        regionCombine(0, first, second);
        return;
      }
    }
  }
  emptySectionNode(first);
}

// Leaves the second section with its own region minus the first's. When either is empty there is
// nothing to cut, so the second stays as it was and only the first is emptied.
void combineLoopsWithFrame(float gap, ItemTreeNode* first, ItemTreeNode* second) {
  if (!first) return;
  if (!hasContents(first) || !hasContents(second)) {
    emptySectionNode(first);
    return;
  }
  storeSectionLoops(gap, first);
  storeSectionLoops(gap, second);
  regionCombine(1, first, second);
}

}  // namespace engine
