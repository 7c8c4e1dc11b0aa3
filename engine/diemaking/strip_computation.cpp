/*
 * Cuts the sheet into waste pieces and has them classified. computeStripPieces gathers the
 * stripping rules, builds pieces for the parts and their holes, splits the sheet piece along the
 * connector runs, merges across twins and classifies the result. Hole pieces take a separate path:
 * they are matched to lower holes first and then cut by the remaining rules. While pieces are
 * being split their boundary lives in edges; at the end it is joined into one counterclockwise
 * outline and slivers are dropped. refreshViewStripPieces stores the result in a view together
 * with the function that frees it.
 */
#include "engine/diemaking/strip_computation.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/connector_runs.h"
#include "engine/diemaking/layout_blank_outlines.h"
#include "engine/diemaking/rubber_numbering.h"
#include "engine/diemaking/strip_classification.h"
#include "engine/diemaking/waste_map.h"
#include "engine/diemaking/waste_records.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_merging.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr float kSliverShare = 0.01f;
constexpr int16_t kStrippingRuleType = 93;
constexpr int32_t kManufacturingWorkspace = 3;

// The section the path leads to from the root; the status is left clear.
bool resolveFromRoot(EngineContext* workspace, const char* path, SectionCursor* out) {
  SectionCursor root;
  setSectionCursor(workspace, workspace->root, &root);
  // The path result goes into a local status, so a missing section is reported only through the
  // return value.
  platform::StatusWord status;
  resolveSectionPathTo(path, static_cast<int>(std::char_traits<char>::length(path)), root, out, &status);
  clearStatus(engineStatus());
  return status.isBlank() && out->section;
}

// Copies of the stripping rules (line type 93) of the section, appended.
void collectRules(EngineContext* workspace, const SectionCursor& cursor, Item** rules, Item** tail) {
  // The caller's tail carries over between calls, so rules from a second section follow those of
  // the first.
  Item* all = rubberPieceItems(workspace, cursor.section, identityTransform());
  while (all) {
    Item* item = all;
    all = item->next;
    item->next = nullptr;
    if (item->typeCode == kStrippingRuleType)
      appendWithTail(item, rules, tail);
    else
      freeItem(&item);
  }
}

// Stable exchange sort by descending box xmax.
void sortByRightEdge(StripPiece** list) {
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (StripPiece** slot = list; *slot && (*slot)->next; slot = &(*slot)->next) {
      StripPiece* a = *slot;
      StripPiece* b = a->next;
      // Only a strictly larger xmax swaps, which keeps equal pieces in order and lets the loop
      // end. For 2, 5, 3 the first pass gives 5, 3, 2 and the second finds nothing to swap.
      if (b->box.xmax > a->box.xmax) {
        a->next = b->next;
        b->next = a;
        *slot = b;
        swapped = true;
      }
    }
  }
}

// The edges' items joined in edge order become the outline; the edges go.
void outlineFromEdges(StripPiece* piece) {
  Item* outline = nullptr;
  for (PieceEdge* e = piece->edges; e; e = e->next) {
    appendItemChain(e->items, &outline);
    // The items now belong to the outline; clearing the pointer keeps the edge list's release from
    // freeing them.
    e->items = nullptr;
  }
  freePieceEdgeList(&piece->edges);
  if (piece->outline) freeItemList(&piece->outline);
  if (piece->outlineTree) releaseItemTree(&piece->outlineTree);
  piece->outline = outline;
  piece->box = BoundingBox{};
  itemListBox(outline, &piece->box);
}

void makeCounterclockwise(StripPiece* piece) {
  // A negative signed area means the outline runs clockwise.
  if (piece->outline && itemListSignedArea(piece->outline) < 0.0) reverseItemChain(&piece->outline);
}

// Unlike the callback used for sheet pieces, this one leaves the piece in its list, because the
// hole pieces are cut and appended together later.
void matchedHole(StripPiece* piece, void* context) {
  piece->kind = kPieceLowerHole;
  auto* upper = static_cast<std::pair<EngineContext*, ItemTreeNode*>*>(context);
  if (upper->second) markUpperToolPiece(upper->first, upper->second, piece);
}

void releasePieces(StripPiece** pieces) { freeStripPieceList(pieces); }

}  // namespace

StripPiece* computeStripPieces(EngineContext* workspace, int mode, float x, const Item* givenRules) {
  if (!workspace || !workspace->root) return nullptr;
  // A negative x means no rule generation, so this test must let it through.
  if (x >= 0.0f) {
    // The stripping-rule generation is not part of this edition.
    engineStatus().statusCode.set(status::UICSYS);
    return nullptr;
  }
  SectionCursor layer, strip;
  if (!resolveFromRoot(workspace, ":L1", &layer)) return nullptr;
  BoundingBox sheet;
  if (!getSheetBox(workspace, &sheet)) return nullptr;
  if (!resolveFromRoot(workspace, ":STRIP", &strip)) return nullptr;

  Item* rules = nullptr;
  if (givenRules) {
    // Working on a copy leaves the caller's rules untouched by the merging and cutting below.
    rules = copyItemList(givenRules);
  } else {
    Item* tail = nullptr;
    collectRules(workspace, strip, &rules, &tail);
    SectionCursor die;
    // The die section is optional: without it the rules of the strip section stand alone.
    if (resolveFromRoot(workspace, ":DIE", &die)) collectRules(workspace, die, &rules, &tail);
  }
  refreshListGeometry(rules);
  mergeContinuingItems(rules, kTol, 0);

  StripPiece* holes = nullptr;
  int wideKnife = 0;
  StripPiece* parts = buildPartPieces(layer, &holes, &wideKnife);
  // The rules are passed by address because the runs draw on them; what remains is used for the
  // holes further down.
  PieceEdge* runs = collectConnectorRuns(workspace, sheet, parts, &rules);
  sortByRightEdge(&parts);
  StripPiece* pieces = buildSheetPiece(sheet, parts, &runs);
  splitPiecesByConnectors(&runs, &pieces);
  mergePiecesAcrossTwins(&pieces);
  classifyStripPieces(workspace, &pieces);
  // The part pieces' records go only now: the sheet's hole runs name them.
  freeStripPieceList(&parts);

  if (holes) {
    SectionCursor lower, upper;
    const bool hasLower = resolveFromRoot(workspace, ":FSTRIP", &lower);
    const bool hasUpper = resolveFromRoot(workspace, ":MSTRIP", &upper);
    std::pair<EngineContext*, ItemTreeNode*> context{workspace, hasUpper ? upper.section : nullptr};
    // Matching comes before the cutting, so the share inside a lower hole is measured on the whole
    // hole outline.
    if (hasLower) matchLowerStrippingHoles(workspace, lower.section, holes, &matchedHole, &context);
    // The hole pieces are cut by the rules left over.
    for (StripPiece* h = holes; h; h = h->next) {
      // Pieces that already have edges, or have no outline to turn into edges, are left as they
      // are.
      if (!h->outline || h->edges) continue;
      makeCounterclockwise(h);
      if (h->outlineTree) releaseItemTree(&h->outlineTree);
      h->edges = listToPieceEdges(workspace, &h->outline, kEdgeOutline);
      h->box = pieceEdgesBox(h->edges);
      // Splitting and neighbour lookups go through the owner of an edge, so the new edges must
      // name their piece.
      setEdgeOwners(h->edges, h);
    }
    mergeContinuingItems(rules, kTol, 0);
    PieceEdge* cuts = listToPieceEdges(workspace, &rules, kEdgeConnector);
    // Runs left from the sheet split stay in front and the new cuts follow; with none left the
    // cuts become the whole list.
    if (PieceEdge* last = lastPieceEdge(runs))
      last->next = cuts;
    else
      runs = cuts;
    splitPiecesByConnectors(&runs, &holes);
    for (StripPiece* h = holes; h; h = h->next)
      if (h->edges) outlineFromEdges(h);
  }
  freeItemList(&rules);
  freePieceEdgeList(&runs);
  appendStripPiece(holes, &pieces);

  for (StripPiece* p = pieces; p; p = p->next) {
    if (p->edges) outlineFromEdges(p);
    makeCounterclockwise(p);
  }
  // Only mode 0 refuses here; other modes return such pieces unsplit. The test precedes the sliver
  // removal, so even a tiny piece can cause the refusal.
  if (mode == 0)
    for (const StripPiece* p = pieces; p; p = p->next)
      if (p->kind == kPieceUpperTool && p->ruleState == 0) {
        // Splitting the pieces the upper board reaches is not part of this
        // edition: refused rather than shown unsplit.
        freeStripPieceList(&pieces);
        engineStatus().statusCode.set(status::UICSYS);
        return nullptr;
      }
  for (StripPiece** slot = &pieces; *slot;) {
    StripPiece* p = *slot;
    // This drops pieces that are very thin for their length. A 10 by 0.01 strip has area 0.1
    // against 0.01 * 20.02 = 0.2002 and goes; a 10 by 1 strip has 10 against 0.22 and stays.
    if (std::fabs(itemListSignedArea(p->outline)) < kSliverShare * itemListLength(p->outline)) {
      *slot = p->next;
      p->next = nullptr;
      freeStripPiece(&p);
    } else {
      slot = &p->next;
    }
  }
  return pieces;
}

int refreshViewStripPieces(EngineContext* workspace, EngineView* view) {
  if (!view) return 0;
  // The old pieces go before the workspace is checked, so a view never keeps stale ones when the
  // answer is 0.
  view->dieOverlays.stripPieces.reset();
  if (!workspace || workspace->mode != kManufacturingWorkspace) return 0;
  // The answer is 1 even when the computation gives no pieces, so callers cannot take it as proof
  // of a result.
  view->dieOverlays.stripPieces.keep(computeStripPieces(workspace, 0, -1.0f, nullptr), &releasePieces);
  return 1;
}

}  // namespace engine
