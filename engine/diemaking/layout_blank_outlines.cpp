/*
 * Two separate walks over placed designs. The first collects copies of cut lines design by design,
 * turns each collection into closed loops and hands the loops on as numbered parts and unnumbered
 * holes; the lists of pieces grow across designs and share one part counter. The second gathers
 * the distinct user line types in use and measures the drawn pattern of each wave or zigzag type.
 * Items coming out of a walk belong to the caller, so each is either put in a list or freed.
 */
#include "engine/diemaking/layout_blank_outlines.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/waste_records.h"
#include "engine/drawing/line_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/plot/line_type_entry.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/walks/item_walk.h"
#include "engine/walks/pattern_expansion.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr float kLoopGap = 0.0254f;
constexpr float kPatternProbeLength = 40.0f;
constexpr int kLoopsNested = 7;
// Nesting levels of the loops: a part's outline, a hole in it.
constexpr int32_t kOutlineLevel = 1;
constexpr int32_t kHoleLevel = 2;
constexpr int16_t kFirstUserLineType = 41;
constexpr int16_t kLastUserLineType = 79;

// The construction test uses the item's own code, but the fold test uses its base type, so a user
// line type based on a foldable one is left out too.
bool isCutLine(const Item& item) {
  return isLineKind(item.kind) && item.typeCode != kConstructionLineType &&
         !isFoldableLineType(baseLineType(item.typeCode));
}

// Takes over the outline. A negative signed area means clockwise, so the chain is reversed to make
// every piece counterclockwise.
StripPiece* pieceOf(Item* outline, uint32_t kind) {
  if (itemListSignedArea(outline) < 0.0) reverseItemChain(&outline);
  StripPiece* piece = newStripPiece();
  piece->kind = kind;
  piece->outline = outline;
  itemListBox(outline, &piece->box);
  return piece;
}

// The pieces of one placed design from copies of its cut lines (consumed).
void addDesignPieces(Item* cuts, int16_t* number, StripPiece** parts, StripPiece** holes) {
  // Returning here leaves the counter alone, so a design without cut lines uses up no part number.
  if (!cuts) return;
  refreshListGeometry(cuts);
  LoopSearch search;
  (void)findLoops(kLoopsNested, kLoopGap, &cuts, &search);
  freeItemList(&cuts);
  freeItemList(&search.gapLines);
  for (Loop* loop = search.loops; loop; loop = loop->next) {
    // Loops nested deeper than a hole, such as an outline lying inside a hole, yield no piece;
    // they stay in the list and go with it at the end.
    if (!loop->items || (loop->kind != kLoopOuter && loop->kind != kLoopHole) || loop->order > kHoleLevel) continue;
    Item* outline = loop->items;
    // The items must be detached first: the piece owns them from here on, and freeing the loop
    // list would otherwise take them along.
    loop->items = nullptr;
    if (loop->tree) releaseItemTree(&loop->tree);
    if (loop->order == kOutlineLevel) {
      StripPiece* part = pieceOf(outline, kPieceUnclassified);
      part->number = ++*number;
      appendStripPiece(part, parts);
    } else {
      appendStripPiece(pieceOf(outline, kPieceStripped), holes);
    }
  }
  freeLoopList(&search.loops);
}

}  // namespace

StripPiece* buildPartPieces(const SectionCursor& mainLayer, StripPiece** holes, int* wideKnife) {
  *holes = nullptr;
  *wideKnife = 0;
  StripPiece* parts = nullptr;
  if (!mainLayer.section) return nullptr;
  int16_t number = 0;
  int depth = 0;
  Item* cuts = nullptr;
  Item* tail = nullptr;
  ItemWalk* walk = nullptr;
  startItemWalk(mainLayer, nullptr, kTol, nullptr, false, identityTransform(), true, &walk);
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    item->next = nullptr;
    if (item->kind == ItemKind::Section) {
      // Only a section opened at depth 0 starts a new design, and its opening hands over the lines
      // of the design before it. Sections nested in a design just raise the depth, so their lines
      // join the same collection.
      if (depth++ == 0) {
        addDesignPieces(cuts, &number, &parts, holes);
        cuts = tail = nullptr;
      }
      freeItem(&item);
    } else if (item->kind == ItemKind::End) {
      // The depth must not fall below 0, or the next design's opening would no longer be seen as
      // one at depth 0.
      if (depth > 0) --depth;
      freeItem(&item);
    } else if (depth > 0 && isCutLine(*item)) {
      // Lines met at depth 0 lie directly in the layer and belong to no placed design, so they are
      // dropped.
      appendWithTail(item, &cuts, &tail);
    } else {
      freeItem(&item);
    }
  }
  endItemWalk(&walk);
  // No further section follows the last design, so its lines are handed over here.
  addDesignPieces(cuts, &number, &parts, holes);
  return parts;
}

float maxKnifePatternWidth(EngineContext* workspace) {
  if (!workspace || !workspace->root) return 0.0f;
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  SectionCursor layer;
  platform::StatusWord status;
  resolveSectionPathTo(":L1", 3, root, &layer, &status);
  if (!status.isBlank() || !layer.section) return 0.0f;
  // The knife types met, with the workspace whose table defines them.
  std::set<std::pair<EngineContext*, int16_t>> types;
  ItemWalk* walk = nullptr;
  startItemWalk(layer, nullptr, kTol, nullptr, false, identityTransform(), true, &walk);
  while (walk) {
    Item* item = nextWalkItem(&walk);
    if (!item) break;
    item->next = nullptr;
    if (isLineKind(item->kind) && item->typeCode >= kFirstUserLineType && item->typeCode <= kLastUserLineType) {
      // The same code can be defined differently in two workspaces, so the owner is part of the
      // key and both patterns get measured.
      EngineContext* owner = walk && walk->cursor.workspace ? walk->cursor.workspace : workspace;
      types.insert({owner, item->typeCode});
    }
    freeItem(&item);
  }
  endItemWalk(&walk);
  clearStatus(engineStatus());
  float widest = 0.0f;
  for (const auto& [owner, type] : types) {
    const LineTypeEntry* entry = findLineType(owner, type);
    if (!entry || (entry->kind != LineTypeKind::Wave && entry->kind != LineTypeKind::Zigzag)) continue;
    // The probe lies along x, so the y extent of its expanded pieces is the pattern's extent
    // across the line: one reaching 1.5 to either side gives 3.
    LineItem* probe = makeLine({0.0f, 0.0f}, {kPatternProbeLength, 0.0f});
    probe->typeCode = type;
    Item* pieces = probe;
    expandPatternedForWorkspace(owner, &pieces);
    BoundingBox box;
    itemListBox(pieces, &box);
    if (!isBoxEmpty(box)) widest = std::max(widest, box.ymax - box.ymin);
    freeItemList(&pieces);
  }
  return widest;
}

}  // namespace engine
