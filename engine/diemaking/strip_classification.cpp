/*
 * Sorts waste pieces into stripped, kept and conflicting by fixing some from their position and
 * spreading that state to their neighbours. classifyStripPieces takes out the pieces at lower
 * holes and at the layout edge, adds those enclosed by a single part, then works from the topmost
 * marked piece across twin edges. A split edge flips the state and other edges carry it over; a
 * piece whose demands its neighbours contradict becomes a conflict. Pieces move between lists
 * through their next field, so a walk saves the successor before it unlinks a piece. The stripped
 * flag marks the fixed pieces, which the conflict tests never turn into conflicts.
 */
#include "engine/diemaking/strip_classification.h"

#include <algorithm>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/context/workspace.h"
#include "engine/diemaking/rubber_numbering.h"
#include "engine/diemaking/waste_map.h"
#include "engine/diemaking/waste_records.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "engine/sections/boxes.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/variables/variable_access.h"

namespace engine {

namespace {

constexpr float kTol = kPointTolerance;
constexpr float kHoleGap = 0.0254f;
constexpr float kStartNearHole = 0.01f;
constexpr float kInsideShare = 0.6f;
constexpr int kLoopsNested = 7;
constexpr int16_t kLowerBoardEdgeType = 175;
constexpr int16_t kLowerHoleType = 176;

// Copies of the section's lines and Beziers that pass the test, in outer
// coordinates.
template <typename Keep>
Item* sectionPathCopies(EngineContext* workspace, ItemTreeNode* section, Keep keep) {
  // The source list is a set of copies owned here: each item is cut loose and either moved to the
  // result or freed, so the caller owns just what it gets back.
  Item* all = rubberPieceItems(workspace, section, identityTransform());
  Item* kept = nullptr;
  Item* tail = nullptr;
  while (all) {
    Item* item = all;
    all = item->next;
    item->next = nullptr;
    if (keep(*item))
      appendWithTail(item, &kept, &tail);
    else
      freeItem(&item);
  }
  return kept;
}

bool isUpperToolType(int16_t type) {
  return type == 92 || type == 180 || type == 181 || (type >= 184 && type <= 189);
}

// The piece's boundary as one list of copies: its edges in order, else its
// outline.
Item* pieceBoundaryCopy(const StripPiece* piece) {
  if (!piece->edges) return copyItemList(piece->outline);
  Item* all = nullptr;
  for (const PieceEdge* e = piece->edges; e; e = e->next) appendItemChain(copyItemList(e->items), &all);
  return all;
}

// Stripped for the neighbour checks: kinds below 5 and kind 8.
bool countsAsStripped(uint32_t kind) { return kind < kPieceKept || kind == kPieceEdgeWaste; }

// Across a split edge a stripped piece demands a kept neighbour and a kept piece demands a
// stripped one. Across other edge kinds the neighbour must share the state, so kind 2 demands
// stripped and kind 5 demands kept.
bool expectedAcross(const StripPiece* from, const PieceEdge* edge) {
  return (stripPieceClass(from->kind) == 1) != (edge->kind == kEdgeSplit);
}

// Whether a neighbour d disagrees with what a demands of it: two of d's
// edges towards a demand different states, or the demand is not d's state.
bool disagrees(const StripPiece* a, const StripPiece* d) {
  // The value -1 means no shared edge has been met. Pieces without one are not neighbours and
  // cannot disagree.
  int demanded = -1;
  for (const PieceEdge* e = d->edges; e; e = e->next) {
    if (!e->twin || e->twin->owner != a) continue;
    const int expected = expectedAcross(a, e) ? 1 : 0;
    if (demanded >= 0 && demanded != expected) return true;
    demanded = expected;
  }
  if (demanded < 0) return false;
  // A conflict piece has no settled state to compare, so it counts against a only through
  // contradictory demands in the loop above.
  return demanded != (countsAsStripped(d->kind) ? 1 : 0) && d->kind != kPieceConflict;
}

bool readsYes(EngineContext* workspace, const char* name) {
  float value = 0.0f;
  // The status is part of the test, so it must be read before it is cleared below. An undefined
  // variable counts as yes; a defined one needs at least 1, so 0.5 reads as no.
  const bool defined =
      getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) == 1 &&
      engineStatus().statusCode.isBlank();
  clearStatus(engineStatus());
  return !defined || value >= 1.0f;
}

// The piece must already be unlinked. Its next is cut so that the append adds this one piece and
// not the rest of its former list.
void appendTo(StripPiece* piece, StripPiece** list) {
  piece->next = nullptr;
  appendStripPiece(piece, list);
}

struct HoleMatches {
  StripPiece** list;
  StripPiece* matched;
  EngineContext* workspace;
  ItemTreeNode* upperBoard;
};

void takeHolePiece(StripPiece* piece, void* context) {
  auto* m = static_cast<HoleMatches*>(context);
  // A piece that is no longer in the list is ignored, which keeps it from entering the matched
  // list twice.
  if (!unlinkStripPiece(piece, m->list)) return;
  piece->kind = kPieceLowerHole;
  piece->stripped = 1;
  appendTo(piece, &m->matched);
  // This runs after kind 3 is set because upper tooling takes precedence and may turn the piece
  // into kind 4.
  if (m->upperBoard) markUpperToolPiece(m->workspace, m->upperBoard, piece);
}

}  // namespace

int stripPieceClass(uint32_t kind) {
  return kind == kPieceStripped || kind == kPieceLowerHole || kind == kPieceUpperTool || kind == kPieceEdgeWaste;
}

void markUpperToolPiece(EngineContext* workspace, ItemTreeNode* upperBoard, StripPiece* piece) {
  if (!upperBoard || !piece) return;
  BoundingBox area;
  // The grown box is a cheap filter that spares the region split for tooling far from the piece;
  // the exact test follows on the items that remain.
  growBox(piece->box, kTol, &area);
  Item* tools = sectionPathCopies(workspace, upperBoard, [&](const Item& item) {
    if (!isUpperToolType(item.typeCode)) return false;
    BoundingBox box;
    itemBox(&item, &box);
    return boxesOverlap(box, area);
  });
  if (!tools) return;
  Item* region = pieceBoundaryCopy(piece);
  splitListByRegionSection(region, true, false, 0, false, kTol, &tools);
  freeItemList(&region);
  // The split leaves in tools just what lies inside the outline. With nothing left, the kind set
  // by the caller stands.
  if (tools) piece->kind = kPieceUpperTool;
  freeItemList(&tools);
}

void matchLowerStrippingHoles(EngineContext* workspace, ItemTreeNode* lowerBoard, StripPiece* pieces,
                              void (*onMatch)(StripPiece* piece, void* context), void* context) {
  Item* lines = sectionPathCopies(workspace, lowerBoard, [](const Item& item) {
    return item.typeCode == kLowerBoardEdgeType || item.typeCode == kLowerHoleType;
  });
  if (!lines) return;
  LoopSearch search;
  findLoops(kLoopsNested, kHoleGap, &lines, &search);
  freeItemList(&lines);
  freeItemList(&search.gapLines);
  // What a match takes out of the list must not be offered again.
  std::vector<StripPiece*> candidates;
  // The pointers are copied first because onMatch may relink the pieces, which would derail a walk
  // along next.
  for (StripPiece* p = pieces; p; p = p->next) candidates.push_back(p);
  std::vector<bool> taken(candidates.size(), false);
  for (Loop* loop = search.loops; loop; loop = loop->next) {
    if (!loop->items || loop->items->typeCode != kLowerHoleType) continue;
    const BoundingBox hole = loopBox(*loop);
    size_t match = candidates.size();
    size_t fallback = candidates.size();
    for (size_t k = 0; k < candidates.size(); ++k) {
      if (taken[k] || !boxesOverlap(candidates[k]->box, hole)) continue;
      Item* outline = pieceBoundaryCopy(candidates[k]);
      if (!outline) continue;
      // The full length and the start point are taken before the split, which replaces the outline
      // with its part inside the hole.
      const float total = itemListLength(outline);
      const Point2D start = itemListStart(outline);
      const float toHole = distanceToList(start, loop->items);
      splitListByRegionSection(loop->items, true, false, 0, true, kTol, &outline);
      const float inside = itemListLength(outline);
      freeItemList(&outline);
      if (toHole < kStartNearHole) fallback = k;
      // With an outline 10 long, 6.5 inside the hole reaches the needed 6 and ends the search.
      // With 5.5 inside the search goes on, and the piece can only be the fallback if its start is
      // near the hole.
      if (inside >= kInsideShare * total) {
        match = k;
        break;
      }
    }
    const size_t chosen = match < candidates.size() ? match : fallback;
    if (chosen < candidates.size()) {
      taken[chosen] = true;
      onMatch(candidates[chosen], context);
    }
  }
  freeLoopList(&search.loops);
}

StripPiece* markStripPiecesAtHolesAndEdges(EngineContext* workspace, StripPiece** list) {
  if (!workspace || !workspace->root || !list) return nullptr;
  ItemTreeNode* lower = lookupSection(workspace, workspace->root, ":FSTRIP");
  ItemTreeNode* upper = lookupSection(workspace, workspace->root, ":MSTRIP");
  clearStatus(engineStatus());
  HoleMatches holes{list, nullptr, workspace, upper};
  if (lower) matchLowerStrippingHoles(workspace, lower, *list, &takeHolePiece, &holes);

  BoundingBox u;
  // The extent is measured after the hole pieces have left the list, so the outermost of the
  // remaining pieces define the layout edge.
  for (const StripPiece* p = *list; p; p = p->next) unionBox(p->box, &u);
  StripPiece* edges = nullptr;
  bool upperReached = false;
  for (StripPiece* p = *list; p;) {
    StripPiece* next = p->next;
    const BoundingBox& b = p->box;
    if (b.xmin <= u.xmin + kTol || b.xmax >= u.xmax - kTol || b.ymin <= u.ymin + kTol || b.ymax >= u.ymax - kTol) {
      unlinkStripPiece(p, list);
      // Kept is provisional: upper tooling may make it kind 4 at once, and the edge-waste rule
      // below may make it kind 8.
      p->kind = kPieceKept;
      p->stripped = 1;
      appendTo(p, &edges);
      if (upper) markUpperToolPiece(workspace, upper, p);
      upperReached = upperReached || p->kind == kPieceUpperTool;
    }
    p = next;
  }
  // A single edge piece reached by upper tooling switches edge waste off for all edge pieces.
  if (!upperReached) {
    const bool back = readsYes(workspace, "FSTR.WTYP.BACK");
    const bool sides = readsYes(workspace, "FSTR.WTYP.SIDES");
    for (StripPiece* p = edges; p; p = p->next) {
      const bool front = p->box.ymin <= u.ymin + kTol;
      const bool atBack = p->box.ymax >= u.ymax - kTol;
      if (front) continue;
      // Pieces touching the front stay kept. With back yes and sides no, only pieces at the back
      // become edge waste; with back no and sides yes, only side pieces that do not reach the
      // back; with both no, none do.
      if (back ? (atBack || sides) : (!atBack && sides)) p->kind = kPieceEdgeWaste;
    }
  }
  StripPiece* marked = holes.matched;
  appendStripPiece(edges, &marked);
  return marked;
}

void classifyStripPieces(EngineContext* workspace, StripPiece** list) {
  for (StripPiece* p = *list; p; p = p->next) p->kind = kPieceUnclassified;
  StripPiece* m = markStripPiecesAtHolesAndEdges(workspace, list);
  StripPiece* r = *list;
  *list = nullptr;

  // Pieces enclosed by one part.
  for (StripPiece* p = r; p;) {
    StripPiece* next = p->next;
    const StripPiece* part = nullptr;
    // One part along all part edges and no sheet edge means the piece is enclosed by that part. A
    // second part or a sheet run leaves it to the propagation.
    bool single = true;
    bool sheetRun = false;
    for (const PieceEdge* e = p->edges; e; e = e->next) {
      if (e->part) {
        if (part && part != e->part) single = false;
        part = e->part;
      } else if (e->kind == kEdgeSheet) {
        sheetRun = true;
      }
    }
    if (part && single && !sheetRun) {
      unlinkStripPiece(p, &r);
      p->kind = kPieceStripped;
      p->stripped = 1;
      appendTo(p, &m);
    }
    p = next;
  }

  // Propagation from the highest marked piece down.
  StripPiece* processed = nullptr;
  // Each pass moves one piece from m to processed, and a piece leaves r only once, so the loop
  // ends. It stops early when r is empty; the rest of m then joins the result without being a
  // source.
  while (r && m) {
    StripPiece* a = m;
    for (StripPiece* p = m; p; p = p->next)
      if (p->box.ymax > a->box.ymax) a = p;
    bool conflict = false;
    // A fixed piece keeps its state whatever its neighbours say. Other pieces are tested against
    // those still waiting in m.
    if (!a->stripped)
      for (const StripPiece* d = m; d && !conflict; d = d->next)
        if (d != a) conflict = disagrees(a, d);
    unlinkStripPiece(a, &m);
    appendTo(a, &processed);
    // A conflicting piece passes nothing on, so its neighbours in r wait for another source.
    if (conflict) {
      a->kind = kPieceConflict;
      continue;
    }
    for (StripPiece* d = r; d;) {
      StripPiece* next = d->next;
      // Where several edges lead to a, the last one decides the kind. Contradictions between them
      // are caught later by disagrees.
      const PieceEdge* across = nullptr;
      for (const PieceEdge* e = d->edges; e; e = e->next)
        if (e->twin && e->twin->owner == a) across = e;
      if (across) {
        unlinkStripPiece(d, &r);
        d->kind = expectedAcross(a, across) ? kPieceStripped : kPieceKept;
        appendTo(d, &m);
      }
      d = next;
    }
  }
  // Nothing was marked, so there is no state to spread and the pieces go back unclassified.
  if (!processed && !m) {
    *list = r;
    return;
  }
  StripPiece* classified = processed;
  appendStripPiece(m, &classified);
  // This second pass finds contradictions between pieces that were never in m together. Turning x
  // into a conflict removes its state from later comparisons, so the list order influences which
  // piece of a pair is marked.
  for (StripPiece* x = classified; x; x = x->next) {
    if (x->kind == kPieceConflict || x->stripped) continue;
    for (const StripPiece* y = classified; y; y = y->next)
      if (y != x && disagrees(x, y)) {
        x->kind = kPieceConflict;
        break;
      }
  }
  for (StripPiece* p = r; p; p = p->next) p->kind = kPieceUnclassified;
  appendStripPiece(r, &classified);
  resolvePieceConflicts(&classified);
  *list = classified;
}

void resolvePieceConflicts(StripPiece** list) {
  StripPiece* conflicts = nullptr;
  // The scan restarts from the head after each conflict because chaining also takes pieces out of
  // the list. Each pass removes at least one conflict piece, so it ends.
  for (;;) {
    StripPiece* x = *list;
    while (x && x->kind != kPieceConflict) x = x->next;
    if (!x) break;
    unlinkStripPiece(x, list);
    std::vector<PieceNeighbour> neighbours;
    const int count = pieceNeighbours(x, &neighbours);
    appendTo(x, &conflicts);
    // Chains are followed only from a piece with fewer than three neighbours. Membership is tested
    // again for each neighbour, since an earlier chain may have taken it.
    if (count < 3)
      for (const PieceNeighbour& n : neighbours)
        if (stripPieceInList(n.piece, *list)) appendStripPiece(chainConflictPieces(n.piece, n.edgeKind, list), &conflicts);
  }
  appendStripPiece(conflicts, list);
}

}  // namespace engine
