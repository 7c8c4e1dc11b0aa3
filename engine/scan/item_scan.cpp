/*
 * Yields copies of the items of a section one at a time, between SECTION and END items, and
 * rebuilds such a stream as a new item tree. startItemScan copies the filter and the criteria,
 * then starts a walk over the whole section or over the first criteria range; nextScanItem pulls
 * from that walk, moves on to later ranges and ends the scan itself when it runs dry or its status
 * word is set. collectScanItems consumes a scan, keeping a stack of open sections, and its mode
 * decides what is kept and how.
 */
#include "engine/scan/item_scan.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/context/workspace_services.h"
#include "engine/drawing/bevel_lines.h"
#include "engine/filters/built_filters.h"
#include "engine/filters/range_lists.h"
#include "engine/kernel/fill_clip.h"
#include "engine/layers/parts_table.h"
#include "engine/scan/patterned_lists.h"
#include "engine/scan/section_copies.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_services.h"
#include "engine/sections/section_tree.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/pattern_expansion.h"
#include "engine/walks/walk_rules.h"
#include "engine/walks/window_tests.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kScanTolerance = kPointTolerance;

bool criteriaRemain(const ItemScan* scan) {
  return scan->criteriaRange != nullptr;
}

// Points the criteria at the first range of the entry or of a later one.
void seekCriteria(ItemScan* scan, ItemListEntry* entry) {
  while (entry && !entry->ranges) entry = entry->next;
  // These two fields point at the range to walk next, not the one being walked; a null range means
  // the criteria are used up, which is what criteriaRemain tests. Entries without ranges are
  // passed over.
  scan->criteriaEntry = entry;
  scan->criteriaRange = entry ? entry->ranges : nullptr;
}

// Starts the walk of one section; with a range its table is that range only.
void startScanWalk(ItemScan* scan, const SectionCursor& cursor, const NumberRange* range) {
  startItemWalk(cursor, nullptr, kScanTolerance, &scan->filter, scan->useFilterRanges && !range,
                scan->transform, true, &scan->walk, *scan->status);
  // The walk's table is overwritten only after startItemWalk has set it up, and the filter's own
  // ranges are switched off above when a range is given.
  if (range) {
    scan->walk->ranges.count = 1;
    scan->walk->ranges.low[0] = range->first;
    scan->walk->ranges.high[0] = range->last;
  }
  if (scan->part >= 0) setWalkPart(scan->part, scan->walk, false);
  scan->depth = 0;
}

// Starts the walk of the next criteria range and moves the criteria on; false
// with the status set when mode 3 meets a section inside an external one.
bool startNextRange(ItemScan* scan) {
  const ItemListEntry* entry = scan->criteriaEntry;
  const NumberRange* range = scan->criteriaRange;
  if (scan->mode == 3 && entry->cursor.depth > 0) {
    scan->status->set(status::UISWRT);
    return false;
  }
  scan->workspace = cursorWorkspace(entry->cursor);
  if (range->next) {
    scan->criteriaRange = range->next;
  } else {
    seekCriteria(scan, entry->next);
  }
  startScanWalk(scan, entry->cursor, range);
  return true;
}

// The walk's next copy, keeping count of the sections open.
Item* nextCopy(ItemScan* scan) {
  Item* item = scan->walk ? nextWalkItem(&scan->walk) : nullptr;
  if (!item) return nullptr;
  // SECTION and END copies count too, as do copies that nextScanItem later drops, so itemLimit
  // bounds the copies made and not the items handed out.
  ++scan->copiesMade;
  if (item->kind == ItemKind::Section) ++scan->depth;
  if (item->kind == ItemKind::End) --scan->depth;
  return item;
}

}  // namespace

void startItemScan(const SectionCursor& cursor, const ItemFilter* filter, const ItemListEntry* criteria,
                   bool useFilterRanges, const Transform2D& transform, int32_t mode, ItemScan** out) {
  startItemScan(cursor, filter, criteria, useFilterRanges, transform, mode, out, engineStatus().statusCode);
}

void startItemScan(const SectionCursor& cursor, const ItemFilter* filter, const ItemListEntry* criteria,
                   bool useFilterRanges, const Transform2D& transform, int32_t mode, ItemScan** out,
                   platform::StatusWord& status) {
  *out = nullptr;
  const bool hasWindow = filter && filter->windows;
  // Modes 1 and 5 need a window and fall back to 0 and 2 without one. The criteria step further
  // down then maps 1 to 5 and any mode but 3, 4 and 5 to 2: mode 1 with criteria becomes 5 with a
  // window, but 0 and then 2 without.
  if (!hasWindow && mode == 1) mode = 0;
  if (!hasWindow && mode == 5) mode = 2;
  if (!cursor.section) {
    status.set(::status::UFAINC);
    return;
  }
  auto* scan = new ItemScan;
  // The scan keeps the address, so the status word must outlive it; nextScanItem ends the scan as
  // soon as it finds this word not blank.
  scan->status = &status;
  initItemFilter(&scan->filter);
  if (filter) copyItemFilter(filter, &scan->filter);
  scan->useFilterRanges = useFilterRanges;
  scan->transform = transform;
  if (hasWindow) {
    // The window is in the coordinates the items are yielded in (after the
    // transform), as the walk takes it.
    const auto& w = filter->windows->window;
    const BoundingBox box{w[0], w[1], w[2], w[3]};
    scan->hasWindow = true;
    scan->widenedWindowBox = BoundingBox{box.xmin - kScanTolerance, box.xmax + kScanTolerance,
                                         box.ymin - kScanTolerance, box.ymax + kScanTolerance};
  }
  copySectionCursor(cursor, &scan->startCursor);
  scan->workspace = cursorWorkspace(cursor);
  scan->view = currentView();
  // The scan walks its own copy of the criteria, so that the caller's list may
  // go before the scan ends.
  scan->ownedCriteria = duplicateItemList(criteria);
  seekCriteria(scan, scan->ownedCriteria);
  if (scan->ownedCriteria) {
    if (mode == 1)
      mode = 5;
    else if (mode != 3 && mode != 4 && mode != 5)
      mode = 2;
  }
  scan->mode = mode;
  // A list whose entries hold no ranges leaves nothing to walk by, and the cursor's whole section
  // is scanned instead.
  if (criteriaRemain(scan)) {
    if (!startNextRange(scan)) {
      endItemScan(&scan);
      return;
    }
  } else {
    startScanWalk(scan, cursor, nullptr);
  }
  *out = scan;
}

void createItemScan(const SectionCursor& cursor, const ItemFilter* filter, bool useFilterRanges,
                    const Transform2D& transform, int32_t mode, ItemScan** out) {
  ItemListEntry* criteria = mode >= 2 ? getItemListParam() : nullptr;
  startItemScan(cursor, filter, criteria, useFilterRanges, transform, mode, out);
  releaseItemList(&criteria);
}

void nextScanItem(ItemScan** slot, Item** out) {
  *out = nullptr;
  ItemScan* scan = *slot;
  if (!scan) return;
  platform::StatusWord& status = *scan->status;
  Item* item = nullptr;
  while (status.isBlank()) {
    item = nextCopy(scan);
    if (!status.isBlank()) break;
    const bool bracketed = scan->mode == 3 || scan->mode == 4;
    if (bracketed && !item && criteriaRemain(scan)) {
      // Each range in its own bracket: the next range's walk takes over.
      if (!startNextRange(scan)) break;
      continue;
    }
    // Depth 0 at an END means the range's outermost section has just closed, since nextCopy has
    // already counted it down; ENDs of nested sections leave it above 0.
    const bool rangeClosed = !item || (item->kind == ItemKind::End && scan->depth == 0);
    if (!bracketed && scan->ownedCriteria && rangeClosed && criteriaRemain(scan)) {
      // All ranges inside the first range's bracket: its END and the next
      // range's SECTION are left out.
      freeItem(&item);
      endItemWalk(&scan->walk);
      if (!startNextRange(scan)) break;
      // With 100..500 and 700..700 of one section in mode 2 the caller sees SECTION, the items of
      // both ranges and one END. The swallowed SECTION was still counted by nextCopy, so the depth
      // is 1 again and the last END brings it back to 0.
      Item* opening = nextCopy(scan);
      if (opening && opening->kind == ItemKind::Section) {
        freeItem(&opening);
      } else if (opening) {
        item = opening;
        break;
      }
      continue;
    }
    if (const ConItem* con = asCon(item);
        con && scan->hasWindow && !conTouchesBox(*con, scan->widenedWindowBox)) {
      freeItem(&item);
      continue;
    }
    break;
  }
  // An error ends the scan and yields null just as a normal end does, so the caller has to look at
  // the status word to tell them apart.
  if (!status.isBlank()) {
    freeItem(&item);
    endItemScan(slot);
    return;
  }
  if (!item) {
    endItemScan(slot);
    return;
  }
  if (const LineItem* line = asLine(item)) {
    scan->currentLineType = line->typeCode;
    scan->currentBridgeCount = 0;
    scan->currentBridgeWidth = 0.0f;
  }
  *out = item;
  // The item is still handed out when the limit ends the scan, so *out can be set while *slot is
  // already null; callers must test the slot before touching the walk. With a limit of 10 the scan
  // stops at the first item handed out once eleven copies are made.
  if (scan->itemLimit > 0 && scan->copiesMade > scan->itemLimit) endItemScan(slot);
}

void endItemScan(ItemScan** slot) {
  ItemScan* scan = *slot;
  if (!scan) return;
  endItemWalk(&scan->walk);
  releaseItemList(&scan->ownedCriteria);
  resetItemFilter(&scan->filter);
  delete scan;
  *slot = nullptr;
}

void setScanPart(ItemScan* scan, int16_t part) {
  if (!scan) return;
  // The number is kept for the walks of later ranges, which startScanWalk sets up, and the walk
  // already running is told directly.
  scan->part = part;
  if (scan->walk) setWalkPart(part, scan->walk, false);
}

void startRulePathScan(EngineContext* workspace, const char* lineTypeText, ItemFilter* filter,
                       ItemScan** out) {
  *out = nullptr;
  initRangeFilter(kDefaultClasses, lineTypeText, filter);
  if (!workspace) return;
  SectionCursor cursor = workspace->currentSection;
  bool dieSections = false;
  int16_t part = -1;
  if (workspace->mode == 3) {
    ItemTreeNode* rulePath = lookupSection(workspace, workspace->root, "RULEPATH");
    if (rulePath && !boxIsVoid(rulePath->box)) {
      setSectionCursor(workspace, rulePath, &cursor);
    } else {
      // The scan shares this word, and a lookup failure left in it would make the first
      // nextScanItem end the scan.
      engineStatus().statusCode.clear();
      dieSections = true;
    }
  } else if (workspace->partCount > 0 && getCurrentPart(workspace) > 0) {
    part = int16_t(getCurrentPart(workspace));
  }
  startItemScan(cursor, filter, nullptr, true, identityTransform(), 2, out);
  if (!*out) return;
  // The restriction goes into the walk's own range table, so it can only follow startItemScan.
  if (dieSections) setWalkDieSections(workspace, &(*out)->walk->ranges);
  if (part >= 0) setScanPart(*out, part);
}

namespace {

bool isSpecialClass(int16_t sectionClass) {
  return sectionClass == 991 || sectionClass == 903 || (sectionClass >= 1001 && sectionClass <= 1999);
}

bool clearsLowClasses(ScanCollectMode mode) {
  return mode == ScanCollectMode::LinesOnly || mode == ScanCollectMode::AllButConstruction ||
         mode == ScanCollectMode::SpecialContent;
}

bool dropsTinyTexts(ScanCollectMode mode) {
  return mode == ScanCollectMode::AllButConstruction || mode == ScanCollectMode::SpecialContent ||
         mode == ScanCollectMode::KeepLowClasses || mode == ScanCollectMode::BaseLineTypes ||
         mode == ScanCollectMode::ExpandedLineTypes;
}

bool drawsOutLines(ScanCollectMode mode) {
  return mode == ScanCollectMode::ExpandedLineTypes || mode == ScanCollectMode::ExpandedInContext;
}

bool resolvesBaseCodes(ScanCollectMode mode) {
  return mode == ScanCollectMode::BaseLineTypes || mode == ScanCollectMode::BaseLineTypesExternal ||
         drawsOutLines(mode);
}

bool keepsExternals(ScanCollectMode mode) {
  return mode == ScanCollectMode::Everything || mode == ScanCollectMode::OutputExpansion ||
         mode == ScanCollectMode::BaseLineTypesExternal;
}

bool keepsItem(ScanCollectMode mode, ItemKind kind, bool inSpecial) {
  switch (mode) {
    case ScanCollectMode::LinesOnly:
    case ScanCollectMode::ClippedLines:
      return kind == ItemKind::Line || kind == ItemKind::Bezier;
    case ScanCollectMode::Clipped:
      return kind != ItemKind::Con && kind != ItemKind::Mask;
    case ScanCollectMode::SpecialContent:
      if (!inSpecial) return kind == ItemKind::Image;
      return kind != ItemKind::Con && kind != ItemKind::Mask;
    case ScanCollectMode::AllButConstruction:
    case ScanCollectMode::KeepLowClasses:
    case ScanCollectMode::BaseLineTypes:
    case ScanCollectMode::ExpandedLineTypes:
    case ScanCollectMode::SkipLowClasses:
    case ScanCollectMode::OutputExpansion:
    case ScanCollectMode::BaseLineTypesExternal:
    case ScanCollectMode::ExpandedInContext:
      return kind != ItemKind::Con && kind != ItemKind::Mask;
    case ScanCollectMode::Everything:
      return true;
  }
  // There is no default case, so a mode added to the enum drops every item until it is listed
  // above.
  return false;
}

bool clips(ScanCollectMode mode) { return mode == ScanCollectMode::ClippedLines || mode == ScanCollectMode::Clipped; }

// The pieces the clipping modes keep of an item (a new list; the item stays
// the caller's): clipped to the box, a file window whole when it lies inside
// the box and is not of file type 9.
Item* clippedPieces(const Item& item, const BoundingBox& box) {
  if (item.kind == ItemKind::FileWin) {
    BoundingBox own;
    itemBox(&item, &own);
    const bool inside = !boxIsVoid(own) && own.xmin >= box.xmin && own.xmax <= box.xmax && own.ymin >= box.ymin &&
                        own.ymax <= box.ymax;
    return inside && static_cast<const FileWinItem&>(item).fileType != 9 ? copyItem(&item) : nullptr;
  }
  Item* pieces = nullptr;
  clipItemToBox(item, box, &pieces);
  return pieces;
}

}  // namespace

namespace {

// The placing of collected items into the tree being built.
struct Collector {
  EngineContext* scanWorkspace = nullptr;
  ItemTreeNode* root = nullptr;
  ItemTreeNode* w = nullptr;        // the section being filled
  // numbers and lastPlaced are pushed at a SECTION and popped at its END together, so both have
  // one element per open section.
  std::vector<int16_t> numbers;     // of the sections open
  std::vector<int16_t> lastPlaced;  // per open level: the entry placed last
  bool placed = false;

  void leaf(EngineContext* workspace, Item* item) {
    item->next = nullptr;
    insertItemNode(makeItemNode(workspace, item), w);
    placed = true;
  }
  // Pieces numbered one hundredth above the entry placed before them.
  void numberedPieces(Item* pieces) {
    while (Item* piece = pieces) {
      // The link is read first because leaf clears it. After an entry numbered 300 the pieces
      // become 301, 302 and so on; in a section just opened they start at 1, as its level begins
      // with 0.
      pieces = piece->next;
      piece->number = ++lastPlaced.back();
      leaf(currentWorkspace(), piece);
    }
  }
  // The pieces of an expansion in place of the item numbered so: one takes
  // the number, several go into a section "EXP<number>" numbered 1.01 on.
  void expansion(int16_t number, Item* pieces) {
    if (!pieces) return;
    if (!pieces->next) {
      pieces->number = number;
      leaf(currentWorkspace(), pieces);
      return;
    }
    char name[16];
    std::snprintf(name, sizeof name, "EXP%d", int(number));
    SectionItem* section = newNamedSectionItem(name, number);
    section->box = emptyBox();
    ItemTreeNode* node = makeItemNode(currentWorkspace(), section);
    insertItemNode(node, w);
    // The pieces of item 350 go into EXP350 as 101, 102 and so on; those past the last valid
    // number are freed instead of placed.
    int n = 100;
    while (Item* piece = pieces) {
      pieces = piece->next;
      piece->next = nullptr;
      if (n >= kLastItemNumber) {
        freeItem(&piece);
        continue;
      }
      piece->number = static_cast<int16_t>(++n);
      insertItemNode(makeItemNode(currentWorkspace(), piece), node);
    }
    placed = true;
  }
  // Output pieces carry the number of the item they came from: each run of
  // one number is that item's expansion.
  void expansionsByNumber(Item* pieces) {
    while (pieces) {
      // Pieces numbered 300, 300, 450 give a section EXP300 with two pieces and a single piece
      // 450. The run is cut off the chain first, because expansion takes a chain to its end.
      Item* last = pieces;
      while (last->next && last->next->number == pieces->number) last = last->next;
      Item* rest = last->next;
      last->next = nullptr;
      expansion(pieces->number, pieces);
      pieces = rest;
    }
  }
};

ItemWalk* runningWalk(ItemScan* const* scan) { return *scan ? (*scan)->walk : nullptr; }

// Flushes the output chain pending on the scan's walk into the section
// being filled.
void flushOutputChain(ItemScan* const* scan, Collector& c) {
  // Has to run before c.w changes, at a SECTION as well as at an END: the pending pieces belong to
  // the section that was being filled when their items were met.
  ItemWalk* walk = runningWalk(scan);
  if (!walk || !c.w) return;
  Item* pieces = nullptr;
  bool changed = false;
  expandPatternedLineType(c.scanWorkspace, walk, kOutputExpand, false, &pieces, &changed, 0, nullptr);
  c.expansionsByNumber(pieces);
}

// The item drawn out into the pieces of its line type on the scan's walk
// (a list of one item when nothing draws it out).
Item* drawnOut(ItemScan* scan, EngineContext* workspace, Item* item) {
  item->next = nullptr;
  Item* list = item;
  expandPatternedList(workspace, scan, &list);
  return list;
}

// The part placement refers to the part's own workspace: found by its name
// in the current workspace's chain, else made from the scan's workspace and
// chained there (the node made for the section takes its use).
bool referToPartWorkspace(EngineContext* scanWorkspace, SectionItem* section) {
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !scanWorkspace) return false;
  const std::string name = partWorkspaceName(section->partNumber);
  if (!findWorkspaceByName(workspace, name.c_str())) {
    WorkspacePtr made = makePartWorkspace(scanWorkspace, nullptr, name, section->partNumber);
    if (!made) return false;
    EngineContext* top = workspace->parentWorkspace ? workspace->parentWorkspace : workspace;
    appendWorkspaceToChain(made.release(), &top);
  }
  section->fileName.fill('\0');
  std::copy(name.begin(), name.begin() + std::min(name.size(), section->fileName.size() - 1),
            section->fileName.begin());
  // From here the placement names a workspace and no longer a part number of the same one. The
  // section is changed only on success; a failed call leaves it as it was.
  section->partNumber = 0;
  return true;
}

bool isPatternedLineType(const Item& item) {
  return isLineKind(item.kind) && item.typeCode >= 41 && item.typeCode <= 79;
}

}  // namespace

bool collectScanItems(ScanCollectMode mode, ItemScan** scan, ItemTreeNode** out) {
  return collectScanItems(mode, scan, out, ScanCollectOptions{});
}

bool collectScanItems(ScanCollectMode mode, ItemScan** scan, ItemTreeNode** out,
                      const ScanCollectOptions& options) {
  *out = nullptr;
  const bool everything = mode == ScanCollectMode::Everything;
  const bool output = mode == ScanCollectMode::OutputExpansion;
  Collector c;
  // Taken now because the scan can be ended and nulled by nextScanItem while the last item still
  // needs placing.
  c.scanWorkspace = *scan ? (*scan)->workspace : nullptr;
  EngineContext* lineTypes = c.scanWorkspace ? c.scanWorkspace : currentWorkspace();
  int specialLevel = -1;  // nesting level of the special section entered first
  while (*scan) {
    Item* item = nullptr;
    nextScanItem(scan, &item);
    if (!item) break;
    if (SectionItem* section = asSection(item)) {
      if (output) flushOutputChain(scan, c);
      c.numbers.push_back(item->number);
      c.lastPlaced.push_back(0);
      // A placement of a part of the same workspace is never entered.
      const bool partPlacement = section->external && section->partNumber > 0;
      // partPlacement is read beforehand because referToPartWorkspace sets partNumber to 0, and
      // staysExternal below still needs the answer.
      const bool partWorkspace =
          partPlacement && options.makePartWorkspaces && referToPartWorkspace(c.scanWorkspace, section);
      const bool staysExternal = (keepsExternals(mode) || partPlacement) && section->external;
      if (staysExternal) {
        if (*scan) walkSkipCurrent((*scan)->walk);
      } else {
        section->external = 0;
      }
      // Once inside a special section, nested sections keep their class and do not move
      // specialLevel. A special section opened as the third level stores 3, and the END met with
      // three levels open sets it back to -1.
      if (specialLevel < 0) {
        const bool lowClass = section->typeCode >= 1 && section->typeCode <= 99;
        if (mode == ScanCollectMode::SkipLowClasses) {
          if (lowClass && section->typeCode != 9 && *scan) walkSkipCurrent((*scan)->walk);
        } else if (clearsLowClasses(mode) && lowClass) {
          section->typeCode = 0;
        }
        if (isSpecialClass(section->typeCode)) specialLevel = int(c.numbers.size());
      }
      // An entered section starts with an empty box, and if that is still void at its END the
      // section is deleted in all modes but Everything. A section that stays external keeps the
      // box it came with.
      if (!staysExternal) section->box = emptyBox();
      ItemTreeNode* node = makeItemNode(staysExternal && !partWorkspace ? c.scanWorkspace : currentWorkspace(), item);
      if (c.w) {
        insertItemNode(node, c.w);
        if (everything) c.placed = true;
      } else {
        c.root = node;
      }
      c.w = node;
      continue;
    }
    if (item->kind == ItemKind::End) {
      freeItem(&item);
      if (c.numbers.empty() || !c.w) continue;
      if (output) flushOutputChain(scan, c);
      const int16_t number = c.numbers.back();
      if (specialLevel == int(c.numbers.size())) specialLevel = -1;
      c.numbers.pop_back();
      c.lastPlaced.pop_back();
      // The closed section counts as the entry placed last in its parent, so pieces that follow it
      // are numbered after it: behind section 500 they start at 501.
      if (!c.lastPlaced.empty()) c.lastPlaced.back() = number;
      ItemTreeNode* closed = c.w;
      c.w = closed->record ? closed->record->parentSection : nullptr;
      // The root is not removed here, since c.w is null once it closes; a tree without contents is
      // dropped at the end of the function.
      if (!everything && c.w && boxIsVoid(closed->box)) deleteItemByNumber(c.w, number);
      continue;
    }
    const bool tinyText = specialLevel >= 0 && dropsTinyTexts(mode) && asText(item) &&
                          asText(item)->placement.size < kPointTolerance;
    if (!c.w || !keepsItem(mode, item->kind, specialLevel >= 0) || tinyText) {
      freeItem(&item);
      continue;
    }
    item->next = nullptr;
    if (clips(mode)) {
      const ItemWalk* walk = runningWalk(scan);
      const BoundingBox box = walk && walk->windowMode == kWindowBox ? walk->windowBox : emptyBox();
      if (boxIsVoid(box)) {  // nothing to clip to: the item as it is
        c.lastPlaced.back() = item->number;
        c.leaf(currentWorkspace(), item);
        continue;
      }
      Item* pieces = clippedPieces(*item, box);
      // clippedPieces made new items, so the original goes; with nothing left inside the box
      // pieces is null and the item disappears.
      freeItem(&item);
      c.numberedPieces(pieces);
      continue;
    }
    if (output) {
      ItemWalk* walk = runningWalk(scan);
      if (walk) {
        bool changed = false;
        // The call replaces item with the pieces that are ready, which may come from earlier
        // items; the numbers are therefore taken from the pieces.
        expandPatternedLineType(c.scanWorkspace, walk, kOutputExpand, false, &item, &changed, 0, nullptr);
        c.expansionsByNumber(item);
      } else {
        c.leaf(currentWorkspace(), item);
      }
      continue;
    }
    if (options.expandLineTypes && isPatternedLineType(*item)) {
      const int16_t number = item->number;
      c.expansion(number, drawnOut(*scan, lineTypes, item));
      continue;
    }
    if (drawsOutLines(mode) && item->kind == ItemKind::Line && specialLevel < 0) {
      Item* pieces = drawnOut(*scan, lineTypes, item);
      for (Item* piece = pieces; piece; piece = piece->next) {
        Item* rest = piece->next;
        // Each piece is unhooked while its codes are resolved, so that the call sees one item and
        // not the rest of the list.
        piece->next = nullptr;
        resolveLineTypeCodes(lineTypes, piece);
        piece->next = rest;
      }
      if (pieces && !pieces->next) {
        c.lastPlaced.back() = pieces->number;
        c.leaf(currentWorkspace(), pieces);
      } else {
        c.numberedPieces(pieces);
      }
      continue;
    }
    // In the expanding modes this still reaches Beziers and the lines inside special sections,
    // which the branch above leaves whole.
    if (resolvesBaseCodes(mode) && isLineKind(item->kind)) resolveLineTypeCodes(lineTypes, item);
    c.leaf(everything ? c.scanWorkspace : currentWorkspace(), item);
  }
  // A scan stopped by an error or by its limit arrives here like a finished one: true then means a
  // tree of what was collected so far.
  if (!c.placed) {
    freeItemTree(&c.root);
    return false;
  }
  *out = c.root;
  return true;
}

}  // namespace engine
