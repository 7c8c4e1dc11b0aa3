// Loop selection stages: INSIDE, OUTSIDE, INLOOP, OUTLOOP and ADDLOOP.
#include "engine/scan_stages/loop_select_stage.h"

#include <cstdio>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/drawing/font_table.h"
#include "engine/drawing/loop_section_geometry.h"
#include "engine/drawing/pattern_chain.h"
#include "engine/geometry/item_list.h"
#include "engine/kernel/loop_storage.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/kernel/text_outlines.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/pattern_expansion.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

// Sections of a lower class are only counted for their depth. The state also falls back on this
// value whenever no loop section is open, so a section of class 1000 itself never replaces the
// class in force.
constexpr int16_t kLoopBaseClass = 1000;

// Split modes of the loop split.
constexpr int kSplitInside = 0;
constexpr int kSplitOutside = 2;
constexpr int kSplitWhole = 3;

// Owned through the stage's scanLink from startLoopSelectStage to freeLoopSelectStage. Items
// gather in pending and leave it only through flushLoopSelection, which reads the loop fields
// below; those may therefore change only after a flush.
struct LoopSelectState {
  Item* pending = nullptr;
  Item* pendingTail = nullptr;
  int16_t sectionDepth = 0;
  // Depth of the section whose code is in force, or 0 while items lie outside loop sections.
  int16_t loopDepth = 0;
  int16_t loopClass = kLoopBaseClass;
  // Class given to strip outlines. It parts from loopClass inside a section of code 10 or 20,
  // which changes loopClass alone.
  int16_t outerLoopClass = kLoopBaseClass;
  int16_t loopCode = 0;
  int16_t firstLoopDepth = 0;
  // Runs on over the stage's whole life, so group names do not start again at F1 when a new
  // blank-named section opens.
  int16_t groupCounter = 0;
  // 0 while the open loop section's box misses the design's box in an inside selection; its items
  // are then dropped at the flush.
  uint8_t qualifies = 1;
  uint8_t groupOpen = 0;  // the blank-named section has been given out
  float loopValue = 0.0f;
  int selection = 1;  // 1 INSIDE, 2 OUTSIDE, 3 INLOOP, 4 OUTLOOP, 5 ADDLOOP
  // The design's closed loops: outer loops counterclockwise, holes
  // clockwise, and all their items as one region list.
  Loop* loops = nullptr;
  // Holds copies, separate from the items in loops, so both lists have to be freed.
  Item* region = nullptr;
  BoundingBox treeBox;
  ItemWalk* walk = nullptr;  // the line-type expansion's walk
};

LoopSelectState* stateOf(ScanFilterNode* stage) { return static_cast<LoopSelectState*>(stage->scanLink); }

bool insideSelection(const LoopSelectState& s) { return s.selection == 1 || s.selection == 3; }

int splitMode(const LoopSelectState& s) {
  if (insideSelection(s)) return kSplitInside;
  return s.selection == 5 ? kSplitWhole : kSplitOutside;
}

void appendPending(LoopSelectState& s, Item* chain) {
  while (chain) {
    Item* next = chain->next;
    chain->next = nullptr;
    appendWithTail(chain, &s.pending, &s.pendingTail);
    chain = next;
  }
}

// The copy through the composite line-type expansion: what the expansion
// hands on is appended to the pending list (a copy held in the run comes
// later). No copy: the run held back is flushed.
void expandIntoPending(LoopSelectState& s, Item* copy) {
  if (!s.walk) {
    appendPending(s, copy);
    return;
  }
  Item* slot = copy;
  bool changed = false;
  expandPatternedLineType(s.walk->workspace, s.walk, kOutputExpand, false, &slot, &changed, 0, nullptr);
  // The copy may be freed only when neither the walk's held run nor the chain handed on still
  // refers to it; otherwise one of them would keep a dangling pointer.
  if (copy && s.walk->patternChain.tail != copy && !listContains(copy, slot)) freeItem(&copy);
  appendPending(s, slot);
}

// Takes the list over. A null list returns before anything is opened or counted, so empty results
// leave no empty group and no gap in the numbering.
void emitSelectedGroup(ScanFilterNode* stage, LoopSelectState& s, int16_t sectionClass, int16_t code, Item* list) {
  if (!list) return;
  if (!s.groupOpen) {
    std::array<char, kSectionNameLength> blank;
    blank.fill(' ');
    appendSectionItem(stage, blank);
    s.groupOpen = 1;
  }
  ++s.groupCounter;
  std::array<char, kSectionNameLength> name;
  name.fill(' ');
  char text[16];
  const int n = std::snprintf(text, sizeof text, "F%d", s.groupCounter);
  // Only the digits and the F are copied, without the closing zero: a counter of 3 gives "F3"
  // followed by blanks up to the fixed name length.
  for (int k = 0; k < n && k < kSectionNameLength; ++k) name[k] = text[k];
  SectionItem* section = appendSectionItem(stage, name);
  section->typeCode = sectionClass;
  section->marginMode = code;
  appendChainToList(stage, ItemListPtr(list));
  appendEndItem(stage);
}

// The items of the outer loop with the holes that lie inside it.
Item* regionOfOuter(const LoopSelectState& s, const Loop& outer) {
  Item* area = copyItemList(outer.items);
  for (const Loop* hole = s.loops; hole; hole = hole->next) {
    if (hole->kind == kLoopHole && loopInsideLoop(*hole, outer)) appendItemChain(copyItemList(hole->items), &area);
  }
  return area;
}

// Whole items of which some piece lies inside (or on) the region.
Item* wholeItemsTouching(const Item* list, const Item* region) {
  Item* kept = nullptr;
  Item* tail = nullptr;
  for (const Item* item = list; item; item = item->next) {
    Item* piece = copyItem(item);
    piece->next = nullptr;
    // The split works on a throwaway copy and only its being non-null counts; what is kept is a
    // fresh copy of the uncut item.
    splitListByRegionSection(region, true, false, 0, true, 0.02f, &piece);
    const bool touches = piece != nullptr;
    freeItemList(&piece);
    if (touches) appendWithTail(copyItem(item), &kept, &tail);
  }
  return kept;
}

// Splits the list (consumed) by the design's loops and gives out each piece
// as a group of code 10.
void emitLoopSplit(ScanFilterNode* stage, LoopSelectState& s, Item* list, int16_t sectionClass) {
  if (!list) return;
  const int mode = splitMode(s);
  // Outside means outside all loops at once, so one split by the whole region gives at most one
  // group. The other modes go loop by loop, and a line crossing two outer loops shows up in a
  // group of each.
  if (mode == kSplitOutside) {
    splitListByRegionSection(s.region, false, false, 0, false, 0.02f, &list);
    emitSelectedGroup(stage, s, sectionClass, 10, list);
    return;
  }
  for (const Loop* loop = s.loops; loop; loop = loop->next) {
    // Holes get no group of their own; regionOfOuter has already joined them to the outer loop
    // around them.
    if (loop->kind != kLoopOuter) continue;
    Item* area = regionOfOuter(s, *loop);
    Item* piece = nullptr;
    if (mode == kSplitWhole) {
      piece = wholeItemsTouching(list, area);
    } else {
      piece = copyItemList(list);
      splitListByRegionSection(area, true, false, 0, false, 0.02f, &piece);
    }
    freeItemList(&area);
    emitSelectedGroup(stage, s, sectionClass, 10, piece);
  }
  freeItemList(&list);
}

// Runs of geometry of a chain: an END ends a run unless a SECTION of class
// below 1000 follows it; brackets and other items are freed.
void emitLoopPieces(ScanFilterNode* stage, LoopSelectState& s, Item* chain, int16_t sectionClass) {
  Item* run = nullptr;
  Item* tail = nullptr;
  while (chain) {
    Item* item = chain;
    chain = chain->next;
    item->next = nullptr;
    if (isPathItem(item)) {
      appendWithTail(item, &run, &tail);
      continue;
    }
    // Looks ahead at the item after the END. An END followed by a SECTION of class 0 keeps the run
    // going, while one followed by another END, by a SECTION of class 1000 or by nothing closes
    // it.
    const bool endsRun = item->kind == ItemKind::End &&
                         !(chain && chain->kind == ItemKind::Section && chain->typeCode < kLoopBaseClass);
    if (endsRun && run) {
      emitLoopSplit(stage, s, run, sectionClass);
      run = nullptr;
      tail = nullptr;
    }
    freeItem(&item);
  }
  emitLoopSplit(stage, s, run, sectionClass);
}

void flushLoopSelection(ScanFilterNode* stage, LoopSelectState& s) {
  // The run held by the line-type walk has to reach the pending list before that list is detached,
  // or its pieces would turn up in a later group.
  expandIntoPending(s, nullptr);
  Item* list = s.pending;
  s.pending = nullptr;
  s.pendingTail = nullptr;
  if (!list) return;
  if (!s.qualifies) {
    freeItemList(&list);
    return;
  }
  if (s.loopDepth == 0) {
    splitListByRegionSection(s.region, insideSelection(s), false, 0, false, 0.02f, &list);
    emitSelectedGroup(stage, s, 0, 0, list);
    return;
  }
  // The code has two parts. 10 asks only for the split, 3 only for strips, and 12 for both: the
  // split first, then strips with mode 2. Since emitLoopSplit consumes its list, the strips of a
  // code like 12 need a copy made beforehand.
  const int16_t c = s.loopCode;
  const int16_t d = static_cast<int16_t>(c % 10);
  Item* strip = list;
  if (c >= 10) {
    strip = d > 0 ? copyItemList(list) : nullptr;
    emitLoopSplit(stage, s, list, s.loopClass);
  }
  if (d <= 0) {
    // From 10 up the list has gone to the split and strip is null; below 10 strip is still the
    // list itself.
    if (c < 10) freeItemList(&strip);
    return;
  }
  // The lines drawn as strips of the loop value: their outlines.
  SectionItem* section = newSectionItem();
  section->typeCode = s.outerLoopClass;
  section->marginMode = d;
  section->margin = s.loopValue;
  Item* chain = section;
  appendItemChain(strip, &chain);
  Item* close = nullptr;
  newItem(&close, static_cast<int32_t>(ItemKind::End));
  appendItem(&chain, close);
  generateLoopSectionGeometry(&chain);
  emitLoopPieces(stage, s, chain, s.outerLoopClass);
}

// Boxes that merely touch along an edge count as meeting, unlike in boxesOverlap.
bool boxesMeet(const BoundingBox& a, const BoundingBox& b) {
  return !(a.xmin > b.xmax || b.xmin > a.xmax || a.ymin > b.ymax || b.ymin > a.ymax);
}

void textItem(EngineContext* workspace, ScanFilterNode* stage, LoopSelectState& s, const Item* item) {
  const FontMetrics* font = getFontTable(workspace, item->typeCode);
  // Geometry gathered so far is given out first, so it stays in front of the text's outlines.
  flushLoopSelection(stage, s);
  if (insideSelection(s)) {
    BoundingBox box;
    itemBox(item, &box);
    if (!boxesMeet(box, s.treeBox)) return;
  }
  Item* copy = copyItem(item);
  copy->next = nullptr;
  Item* pieces = nullptr;
  if (explodeItem(workspace, currentView(), false, copy, &pieces) > 11 && pieces == nullptr) pieces = copy;
  // Without a font nothing can be stroked, so the pieces go out as they are, neither split by the
  // loops nor put in a group.
  if (!font) {
    appendChainToList(stage, ItemListPtr(pieces));
    return;
  }
  Item* outline = nullptr;
  while (pieces) {
    Item* piece = pieces;
    pieces = pieces->next;
    piece->next = nullptr;
    if (piece->kind == ItemKind::Text) {
      drawTextItem(font, false, static_cast<TextItem*>(piece), &outline);
    } else {
      appendItem(&outline, piece);
    }
  }
  emitLoopPieces(stage, s, outline, s.loopClass);
}

void sectionItem(ScanFilterNode* stage, LoopSelectState& s, const SectionItem& section) {
  // Counted before the class test, because endItem subtracts one for every END, whatever section
  // it closes.
  ++s.sectionDepth;
  const int16_t sectionClass = section.typeCode;
  const int16_t c = section.marginMode;
  if (sectionClass < kLoopBaseClass || c <= 0) return;
  flushLoopSelection(stage, s);
  // Codes of 20 and up flush what is pending but leave the loop in force, so their items are still
  // handled by the enclosing loop's code.
  if (c < 20) {
    s.loopDepth = s.sectionDepth;
    s.loopCode = c;
    s.loopValue = section.margin;
    s.qualifies = insideSelection(s) ? (boxesMeet(section.box, s.treeBox) ? 1 : 0) : 1;
  }
  if (sectionClass > kLoopBaseClass && sectionClass <= 1999) {
    s.loopClass = sectionClass;
    // With class 1005 of code 3 around class 1007 of code 10, the inner section's pieces get 1007
    // while outerLoopClass stays 1005.
    if (c != 10 && c != 20) s.outerLoopClass = sectionClass;
    if (s.firstLoopDepth == 0) s.firstLoopDepth = s.sectionDepth;
  }
}

void endItem(ScanFilterNode* stage, LoopSelectState& s) {
  --s.sectionDepth;
  // A loop section opened at depth 2 ends when the depth falls to 1; a plain section inside it,
  // going from 3 to 2, does not end it. The flush precedes the resets because it still needs the
  // loop's code, value and classes.
  if (s.sectionDepth < s.loopDepth) {
    flushLoopSelection(stage, s);
    s.loopDepth = 0;
    s.loopCode = 0;
    s.qualifies = 1;
    if (s.sectionDepth <= s.firstLoopDepth) s.firstLoopDepth = 0;
    s.loopClass = kLoopBaseClass;
    s.outerLoopClass = kLoopBaseClass;
  }
  if (s.sectionDepth <= 0) {
    // Keeps a surplus END from driving the depth negative, which would upset the depths of the
    // sections that follow.
    s.sectionDepth = 0;
    flushLoopSelection(stage, s);
    if (s.groupOpen) {
      appendEndItem(stage);
      s.groupOpen = 0;
    }
  }
}

}  // namespace

bool isLoopSelectKind(int16_t kind) { return kind >= kStageInside && kind <= kStageAddLoop; }

void startLoopSelectStage(EngineContext* workspace, ScanFilterNode* stage) {
  if (!workspace) {
    engineStatus().statusCode.set(status::UWSCUR);
    return;
  }
  auto* s = new LoopSelectState;
  // Kinds 7 to 11 become selections 1 to 5.
  s->selection = stage->kind - 6;
  if (workspace->root) {
    s->treeBox = workspace->root->box;
    Item* items = nullptr;
    Item* tail = nullptr;
    collectPathItemCopies(workspace->root, &items, &tail);
    LoopSearch search;
    findLoops(7, kPointTolerance, &items, &search);
    freeItemList(&search.gapLines);
    s->loops = search.loops;
    // Copies are joined here because each loop keeps its own items for regionOfOuter.
    for (const Loop* loop = s->loops; loop; loop = loop->next) appendItemChain(copyItemList(loop->items), &s->region);
  }
  s->walk = startWorkspaceWalk(workspace, identityTransform());
  // The items come as copies, outside any section: no third lines to look for.
  s->walk->cursor.section = nullptr;
  stage->scanLink = s;
  stage->selector = 2;
}

void loopSelectStageItem(EngineContext* workspace, ScanFilterNode* stage, const Item* item) {
  LoopSelectState* s = stateOf(stage);
  if (!s) return;
  if (!item) {
    flushLoopSelection(stage, *s);
    if (s->groupOpen) {
      appendEndItem(stage);
      s->groupOpen = 0;
    }
    return;
  }
  switch (item->kind) {
    case ItemKind::Line:
    case ItemKind::Bezier: {
      Item* copy = copyItem(item);
      copy->next = nullptr;
      // Line types are expanded only outside loop sections; inside one, the items are gathered as
      // they come.
      if (s->loopDepth == 0) expandIntoPending(*s, copy);
      else appendPending(*s, copy);
      break;
    }
    case ItemKind::Text:
      textItem(workspace, stage, *s, item);
      break;
    case ItemKind::Section:
      sectionItem(stage, *s, static_cast<const SectionItem&>(*item));
      break;
    case ItemKind::End:
      endItem(stage, *s);
      break;
    // Other kinds, such as masks, arrows and dimensions, are dropped and give no output.
    default:
      break;
  }
}

void freeLoopSelectStage(ScanFilterNode* stage) {
  LoopSelectState* s = stateOf(stage);
  // Cleared first, so a second call finds no state and returns.
  stage->scanLink = nullptr;
  if (!s) return;
  if (s->walk) endItemWalk(&s->walk);
  freeItemList(&s->pending);
  freeItemList(&s->region);
  freeLoopList(&s->loops);
  delete s;
}

}  // namespace engine
