/*
 * Cuts a face outline into bend strips along its edge folds and the flat area left between them,
 * and returns both as one chain list with the strips first. splitEdgeFolds drives the work: it
 * divides a copy of the outline into runs, has the strip steps give each run an inner side and end
 * profiles, then assembles closed rings from copies of those lists. The runs keep their own lists
 * until RunsHeld frees them. The caller's outline is changed on the way, in its line types and by
 * added vertices. Where no usable run is left, the whole outline comes back as one flat piece.
 */
#include "fold/mesh/edge_fold_split.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/chains.h"
#include "engine/kernel/fill_clip.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/loops.h"
#include "engine/kernel/region_split.h"
#include "fold/mesh/display_strips.h"
#include "fold/mesh/edge_fold_strips.h"
#include "fold/mesh/strip_profiles.h"
#include "fold/model/face.h"
#include "fold/model/scene_design.h"
#include "fold/placement/outline_fold_order.h"

namespace fold {

namespace {

constexpr float kCoincide = engine::kPointTolerance;
constexpr float kSnapMargin = 0.15f;
constexpr float kCrossingMargin = 0.05f;
constexpr float kEmptyFlatShare = engine::kPointTolerance;
constexpr float kLoopMergeTolerance = 0.01f;
// Area over perimeter is about half the width of a long shape, so this share rejects loops
// narrower than about 0.03. A loop of 100 by 0.02 has area 2 against a limit of about 3 and is
// thin; at 100 by 0.04 the area is 4 and it passes.
constexpr float kThinLoopShare = 0.015f;

bool coincide(engine::Point2D a, engine::Point2D b) {
  return std::fabs(a.x - b.x) <= kCoincide && std::fabs(a.y - b.y) <= kCoincide;
}

engine::Item* lastOf(engine::Item* list) {
  if (!list) return nullptr;
  while (list->next) list = list->next;
  return list;
}

// Needs a list with at least one item; the callers here test for that first.
engine::Point2D listEnd(const engine::Item* list) {
  return engine::lineEndPointValue(lastOf(const_cast<engine::Item*>(list)));
}

engine::LineItem* lineOf(engine::Item* e) {
  return e && e->kind == engine::ItemKind::Line ? static_cast<engine::LineItem*>(e) : nullptr;
}

engine::ItemListPtr reversedCopy(const engine::Item* list) {
  engine::ItemListPtr copy = engine::copyItemListPtr(list);
  engine::reverseItemChain(copy.head());
  return copy;
}

// The runs and the lists of the division, freed however the split ends.
struct RunsHeld {
  std::vector<EdgeFoldRun> runs;
  RunsHeld() = default;
  RunsHeld(const RunsHeld&) = delete;
  RunsHeld& operator=(const RunsHeld&) = delete;
  ~RunsHeld() {
    for (EdgeFoldRun& run : runs) freeEdgeFoldRunLists(run);
  }
};

// The first element drops what lies before p on it.
void trimFront(engine::Item** list, engine::Point2D p) {
  engine::LineItem* first = lineOf(*list);
  if (!first || coincide(p, first->geometry.start)) return;
  if (coincide(p, first->geometry.end)) {
    engine::deleteFirstItem(list);
    return;
  }
  // The split leaves the stretch up to p at the head of the list, so deleting the first item keeps
  // the part from p on.
  engine::splitItemAtPoint(*first, p);
  engine::deleteFirstItem(list);
}

// The last element drops what lies after p on it.
void trimBack(engine::Item** list, engine::Point2D p) {
  engine::LineItem* last = lineOf(lastOf(*list));
  if (!last || coincide(p, last->geometry.end)) return;
  if (coincide(p, last->geometry.start)) {
    engine::deleteLastItem(list);
    return;
  }
  // Here the stretch after p becomes the last item, and deleting that one keeps the part up to p.
  engine::splitItemAtPoint(*last, p);
  engine::deleteLastItem(list);
}

bool onItem(engine::Point2D p, const engine::Item* e) {
  return e && engine::distanceToItem(p, *e) <= kCoincide;
}

// Whether the two strips meet at a mitred corner (no cut run between).
bool mitred(const EdgeFoldRun& run, const EdgeFoldRun& next) {
  // With a single run the cyclic successor is the run itself, which must not count as a corner
  // between two strips.
  return &run != &next && !run.cutRun && run.innerSide && next.innerSide &&
         coincide(listEnd(run.innerSide.get()), engine::itemStartPointValue(next.innerSide.get()));
}

// Each fold element's start after the first splits the nearest straight
// element of the inner side when its foot lies more than the margin from
// both ends.
void carryFoldVertices(const EdgeFoldRun& run) {
  // These splits can bring the inner side to the same number of elements as the fold run, which
  // buildEdgeFoldPieces needs to pair them. For a fold vertex at (5, 0) and an inner side from (1,
  // 1) to (9, 1) the foot (5, 1) is 4 from both ends, so the side is split there.
  if (!run.foldRun || !run.innerSide) return;
  for (const engine::Item* e = run.foldRun->next; e; e = e->next) {
    const engine::Point2D p = engine::itemStartPointValue(e);
    engine::Point2D foot;
    float along = 0.0f;
    auto* nearest = const_cast<engine::Item*>(engine::nearestLineItemInList(run.innerSide.get(), p, &foot, &along));
    engine::LineItem* line = lineOf(nearest);
    if (!line || line->geometry.radius >= 0.0f) continue;
    const float fromStart = engine::hypotLength(foot - line->geometry.start);
    const float fromEnd = engine::hypotLength(foot - line->geometry.end);
    if (fromStart > kSnapMargin && fromEnd > kSnapMargin) engine::splitItemAtPoint(*line, foot);
  }
}

// A strip whose end profile runs back along its start profile (a fold run
// round the whole face) takes the start profile's vertices for both, so
// that the two meet exactly.
void matchClosingProfiles(EdgeFoldRun& run) {
  if (!run.startProfile || !run.endProfile) return;
  if (!coincide(engine::itemStartPointValue(run.startProfile.get()), listEnd(run.endProfile.get())) ||
      !coincide(listEnd(run.startProfile.get()), engine::itemStartPointValue(run.endProfile.get())) ||
      engine::countItems(run.startProfile.get()) != engine::countItems(run.endProfile.get()))
    return;
  // Once reversed, the start profile runs the same way as the end profile, so the two can be
  // walked in step. That pairing is why their item counts had to agree.
  const engine::ItemListPtr reversed = reversedCopy(run.startProfile.get());
  const engine::Item* from = reversed.get();
  for (engine::Item* e = run.endProfile.get(); e && from; e = e->next, from = from->next) {
    engine::LineItem* line = lineOf(e);
    if (line && line->geometry.radius < 0.0f)
      engine::segmentFromPoints(engine::itemStartPointValue(from), engine::lineEndPointValue(from),
                                &line->geometry);
  }
}

engine::Item* longestOf(engine::Item* list, bool (*accept)(int16_t)) {
  engine::Item* best = nullptr;
  // Starting below zero lets an element of length 0 be chosen too. Equal lengths keep the first
  // one, and null comes back when no element is accepted.
  float bestLength = -1.0f;
  for (engine::Item* e = list; e; e = e->next) {
    if (!accept(e->typeCode)) continue;
    const float length = engine::itemLength(e);
    if (length > bestLength) {
      bestLength = length;
      best = e;
    }
  }
  return best;
}

bool isFoldType(int16_t t) {
  return engine::isFoldableLineType(t);
}

int countFaces(const SceneDesign* design) {
  int n = 0;
  for (const Face* f = design->faces; f; f = f->nextFace) ++n;
  return n;
}

engine::Chain* finish(engine::Chain* pieces) {
  for (engine::Chain* c = pieces; c; c = c->next) {
    // Closing the gaps moves vertices, so the box is refreshed after it.
    closeChainGaps(c->items);
    engine::refreshChainBox(c);
  }
  return pieces;
}

engine::Chain* makeStripChain(engine::Item* ring) {
  engine::Chain* strip = engine::newChain();
  strip->items = ring;
  strip->code = kBendStripPiece;
  engine::refreshChainBox(strip);
  return strip;
}

engine::Item* copyOne(const engine::Item* e) {
  engine::Item* copy = engine::copyItem(e);
  copy->next = nullptr;
  return copy;
}

void appendLine(engine::Item** list, engine::Point2D p, engine::Point2D q) {
  engine::LineItem* line = engine::makeLine(p, q);
  line->typeCode = 1;
  line->pen = kProfileLayer;
  engine::appendItem(list, line);
}

}  // namespace

// The chain takes the list over without copying it. A caller that still needs its list passes a
// copy, as splitEdgeFolds does with the outline.
engine::Chain* makeSingleChain(engine::Item* list) {
  engine::Chain* chain = engine::newChain();
  chain->items = list;
  chain->code = kFlatPiece;
  engine::refreshChainBox(chain);
  return chain;
}

engine::Chain* buildEdgeFoldPieces(const SceneDesign* design, const std::vector<EdgeFoldRun>& runs,
                                   float joiningWidth, size_t index) {
  (void)design;
  (void)joiningWidth;
  if (index >= runs.size()) return nullptr;
  const EdgeFoldRun& run = runs[index];
  if (!run.foldRun || !run.innerSide || !run.startProfile || !run.endProfile) return nullptr;
  const int folds = engine::countItems(run.foldRun.get());
  const int sides = engine::countItems(run.innerSide.get());
  // Strip parts need one inner element for each fold element. A single fold element, or counts
  // that differ, gives one ring for the whole strip instead.
  if (folds < 2 || folds != sides) {
    // The start profile runs from the fold to the inner side and the end profile from the inner
    // side to the fold, so everything after the fold run is added backwards. A fold from (0, 0) to
    // (10, 0) with an inner side from (1, 1) to (9, 1) gives the ring (0, 0), (10, 0), (9, 1), (1,
    // 1).
    engine::Item* ring = engine::copyItemList(run.foldRun.get());
    engine::appendItemChain(reversedCopy(run.endProfile.get()).release(), &ring);
    engine::appendItemChain(reversedCopy(run.innerSide.get()).release(), &ring);
    engine::appendItemChain(reversedCopy(run.startProfile.get()).release(), &ring);
    return makeStripChain(ring);
  }
  // One strip part per fold element, across from its piece of the inner
  // side, cut between them at the profile's stations.
  engine::Chain* parts = nullptr;
  const engine::Item* fold = run.foldRun.get();
  const engine::Item* inner = run.innerSide.get();
  for (int j = 0; j < folds; ++j, fold = fold->next, inner = inner->next) {
    engine::Item* ring = copyOne(fold);
    if (j == folds - 1) {
      engine::appendItemChain(reversedCopy(run.endProfile.get()).release(), &ring);
    } else {
      // A border inside the strip has no profile of its own and is made here, from the inner side
      // to the fold as an end profile runs, then reversed to follow the ring.
      engine::Item* across = nullptr;
      appendLine(&across, engine::lineEndPointValue(inner), engine::lineEndPointValue(fold));
      fitFoldProfile(run.profile, kProfileFromEnd, nullptr, &across);
      engine::reverseItemChain(&across);
      engine::appendItemChain(across, &ring);
    }
    engine::Item* side = copyOne(inner);
    engine::reverseItemChain(&side);
    engine::appendItemChain(side, &ring);
    if (j == 0) {
      engine::appendItemChain(reversedCopy(run.startProfile.get()).release(), &ring);
    } else {
      engine::Item* across = nullptr;
      // This is the same border as the end of the part before, drawn the other way. Using the
      // run's stations on both, measured from opposite ends, keeps the division points of
      // neighbouring parts together.
      appendLine(&across, engine::itemStartPointValue(fold), engine::itemStartPointValue(inner));
      fitFoldProfile(run.profile, kProfileFromStart, nullptr, &across);
      engine::reverseItemChain(&across);
      engine::appendItemChain(across, &ring);
    }
    engine::appendChainList(makeStripChain(ring), &parts);
  }
  return parts;
}

// Goes round the face along the inner sides. Between two strips it follows the cut run, reached
// either directly, where the inner side ends on the cut, or by way of the strip's end profile; the
// next strip is entered in the same two ways. Mitred strips need no link.
engine::ItemListPtr buildFlatFaceOutline(const std::vector<EdgeFoldRun>& runs) {
  engine::ItemListPtr flat;
  const size_t n = runs.size();
  // A fold run round the whole face leaves the inside of its strip.
  if (n == 1 && runs[0].foldRun && runs[0].innerSide && !runs[0].cutRun &&
      coincide(engine::itemStartPointValue(runs[0].foldRun.get()), listEnd(runs[0].foldRun.get())))
    return engine::copyItemListPtr(runs[0].innerSide.get());
  for (size_t i = 0; i < n; ++i) {
    const EdgeFoldRun& run = runs[i];
    const EdgeFoldRun& next = runs[(i + 1) % n];
    if (!run.innerSide) continue;
    engine::appendItemChain(engine::copyItemList(run.innerSide.get()), flat.head());
    if (mitred(run, next)) continue;
    engine::ItemListPtr cut = engine::copyItemListPtr(run.cutRun.get());
    const engine::Point2D innerEnd = listEnd(run.innerSide.get());
    if (cut && onItem(innerEnd, cut.get())) {
      // The cut's first stretch borders the strip, not the flat area. With a cut from (10, 0) to
      // (10, 8) and an inner side ending at (10, 1), the flat area keeps (10, 1) to (10, 8).
      trimFront(cut.head(), innerEnd);
    } else if (run.endProfile) {
      engine::appendItemChain(engine::copyItemList(run.endProfile.get()), flat.head());
    }
    bool enterThroughProfile = true;
    if (next.innerSide) {
      const engine::Point2D nextStart = engine::itemStartPointValue(next.innerSide.get());
      // The last cut is looked up after the front was trimmed, since trimming may have removed an
      // element. A single cut can be trimmed at both ends: if the next inner side starts at (10,
      // 7), (10, 1) to (10, 7) remains.
      engine::Item* last = lastOf(cut.get());
      if (last && onItem(nextStart, last)) {
        trimBack(cut.head(), nextStart);
        enterThroughProfile = false;
      }
    }
    engine::appendItemChain(cut.release(), flat.head());
    if (enterThroughProfile && next.startProfile)
      engine::appendItemChain(engine::copyItemList(next.startProfile.get()), flat.head());
  }
  // Empty lines go first, so that the gaps are closed between the elements that stay.
  engine::dropZeroLengthLines(flat.head());
  if (flat) closeChainGaps(flat.get());
  return flat;
}

engine::Loop* chainsToLoopCopies(const engine::Chain* chains) {
  engine::Loop* first = nullptr;
  engine::Loop** tail = &first;
  for (const engine::Chain* c = chains; c; c = c->next) {
    if (!c->items) continue;
    engine::Loop* loop = engine::newLoop();
    loop->items = engine::copyItemList(c->items);
    // Merging changes the copy alone; the chain keeps all its vertices.
    engine::mergeContinuingItems(loop->items, kLoopMergeTolerance, 1);
    *tail = loop;
    tail = &loop->next;
  }
  return first;
}

engine::ItemListPtr splitFlatFaceInTwo(engine::Item** flat) {
  if (!flat || !*flat) return nullptr;
  engine::ItemListPtr copy = engine::copyItemListPtr(*flat);
  engine::LoopSearch search;
  engine::findLoops(7, kCoincide, copy.head(), &search);
  copy.reset();
  engine::freeItemList(&search.gapLines);
  engine::Loop* outer[2] = {nullptr, nullptr};
  int count = 0;
  for (engine::Loop* l = search.loops; l; l = l->next) {
    // The count runs on past the two stored loops, so that a third loop is noticed and the flat
    // area stays whole.
    if (count < 2) outer[count] = l;
    ++count;
  }
  engine::ItemListPtr second;
  const auto thinLoop = [](const engine::Loop* l) {
    return std::fabs(engine::itemListSignedArea(l->items)) <
           double(kThinLoopShare * engine::itemListLength(l->items));
  };
  if (count == 2 && !outer[0]->tree && !outer[1]->tree && !thinLoop(outer[0]) && !thinLoop(outer[1])) {
    engine::freeItemList(flat);
    *flat = outer[0]->items;
    second.reset(outer[1]->items);
    // The two item lists now belong to the flat area and the result, so they are detached before
    // the loops are freed.
    outer[0]->items = outer[1]->items = nullptr;
  }
  engine::freeLoopList(&search.loops);
  return second;
}

bool trimFlatFace(engine::Item** flat) {
  if (!flat || !*flat) return false;
  bool changed = false;
  engine::Item* longest = longestOf(*flat, isFoldType);
  if (longest && longest != *flat) {
    engine::rotateListStart(longest, flat);
    changed = true;
  }
  for (engine::Item* f = *flat; f; f = f->next) {
    // A split element is looked at again for the crossings left on it.
    for (bool split = true; split;) {
      split = false;
      engine::LineItem* line = lineOf(f);
      // An element of at most 0.1 cannot hold a point more than 0.05 from both of its ends, so it
      // is not searched.
      if (!line || line->geometry.radius >= 0.0f || !isFoldType(f->typeCode) ||
          line->geometry.length <= 2 * kCrossingMargin)
        break;
      for (engine::Item* g = *flat; g && !split; g = g->next) {
        engine::LineItem* other = lineOf(g);
        if (g == f || !other || other->geometry.radius >= 0.0f) continue;
        int found = 0;
        engine::Point2D hit;
        engine::lineIntersectionFlag(line->geometry.start, line->geometry.end, other->geometry.start,
                                     other->geometry.end, found, hit);
        // The crossing must lie on both elements themselves, not merely on the lines through them.
        if (!found || !onItem(hit, f) || !onItem(hit, g)) continue;
        const float fromStart = engine::hypotLength(hit - line->geometry.start);
        const float fromEnd = engine::hypotLength(hit - line->geometry.end);
        if (fromStart > kCrossingMargin && fromEnd > kCrossingMargin) {
          // The crossing becomes an end of the shortened element and so falls within the margin on
          // the next pass, which lets the repetition stop. The part split off follows in the list
          // and gets its own turn.
          engine::splitItemAtPoint(*line, hit);
          changed = split = true;
        }
      }
    }
  }
  return changed;
}

engine::Chain* splitEdgeFolds(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                              engine::Item** outline, float shortestFoldLength, int mode,
                              const EdgeFoldClasses& classes, EdgeFoldLoopCopies* loopCopies) {
  if (!outline || !*outline) return nullptr;
  // The low byte alone counts: a mode of 256 acts like 0 here.
  const bool modeOff = (mode & 0xff) != 0;
  const float caliper = design ? design->caliper : 0.0f;
  const double area = engine::itemListSignedArea(*outline);
  const float perimeter = engine::itemListLength(*outline);
  // For a caliper of 0.5, a face of 100 by 1 has perimeter 202 and a limit of 151.5 against its
  // area of 100, so it is thin. The area is signed, so the outline is expected to run in the
  // positive sense.
  bool thin = double(caliper) * 1.5 * double(perimeter) > area;

  RunsHeld held;
  EdgeFoldDivision division = divideEdgeFoldRuns(design, face, engine::copyItemListPtr(*outline), classes);
  held.runs = std::move(division.runs);
  bool allFold = false;
  if (held.runs.empty()) {
    const bool crushes = design && design->state[kStateEdgeCrush] != 0;
    const bool loneCopy = design && design->state[kStateCopyIndex] > 0 && countFaces(design) == 1;
    if ((crushes || loneCopy) && !modeOff) {
      EdgeFoldRun whole;
      // The undivided outline becomes the fold run of a single strip that goes right round the
      // face. In the other branch the same list passes into the returned chain, so it has one
      // owner either way.
      whole.foldRun.reset(division.cutElements);
      held.runs.push_back(std::move(whole));
      allFold = true;
    } else {
      return makeSingleChain(division.cutElements);
    }
  }

  mergeShortEdgeFolds(design, caliper, shortestFoldLength, held.runs);
  if (held.runs.empty()) return makeSingleChain(engine::copyItemList(*outline));

  float lastWidth = 0.0f, largestWidth = 0.0f;
  if (allFold) {
    setEdgeFoldParameters(workspace, design, held.runs, classes, &lastWidth, &largestWidth);
    if (!held.runs[0].innerSide) return makeSingleChain(engine::copyItemList(*outline));
    thin = true;
  } else {
    // From here on thin no longer tells of a narrow face: it holds whether splitEdgeCrush reported
    // a split, and widenThinFaceFolds depends on that. The split works on the runs, so it comes
    // before their parameters are set.
    if (modeOff || thin)
      thin = false;
    else
      thin = splitEdgeCrush(design, *outline, held.runs) != 0;
    setEdgeFoldParameters(workspace, design, held.runs, classes, &lastWidth, &largestWidth);
  }

  int twoAreas = 0;
  // Joins each run with its successor, the last with the first. The count is read at every call
  // because runs may have been dropped in between.
  const auto joinAll = [&]() {
    const size_t n = held.runs.size();
    for (size_t i = 0; i < n; ++i)
      joinEdgeFoldCorners(lastWidth, mode, held.runs[i], held.runs[(i + 1) % n], *outline);
  };
  if (!allFold) {
    const size_t n = held.runs.size();
    // Strips this wide could meet across the face. At 100 by 6 with a width of 4 the area 600 is
    // below 4 times 212, so the one or two strips are fitted to the space before their corners are
    // joined.
    if (n <= 2 && area < double(largestWidth) * double(perimeter)) {
      if (n == 2)
        twoAreas = matchTwoEdgeFolds(held.runs);
      else
        shrinkSingleEdgeFold(held.runs[0], largestWidth);
    }
    joinAll();
    placeFoldProfiles(held.runs, outline);
    // The remaining strips were joined to neighbours that may be gone, so their sides and profiles
    // are thrown away and built again from the fold and cut runs.
    if (dropUnbuildableEdgeFolds(design, held.runs) > 0) {
      if (held.runs.empty()) return makeSingleChain(engine::copyItemList(*outline));
      for (EdgeFoldRun& run : held.runs) {
        run.stripSide.reset();
        run.innerSide.reset();
        run.startProfile.reset();
        run.endProfile.reset();
      }
      setEdgeFoldParameters(workspace, design, held.runs, classes, &lastWidth, &largestWidth);
      joinAll();
      placeFoldProfiles(held.runs, outline);
      closeStripEnds(held.runs);
    }
  } else {
    joinAll();
    placeFoldProfiles(held.runs, outline);
    closeStripEnds(held.runs);
  }

  for (const EdgeFoldRun& run : held.runs) {
    if (!run.foldRun || !run.innerSide) continue;
    // A run that begins with a cut is matched in both directions, fold run against inner side and
    // back. Either way the vertices must be settled before the pieces are built, which copies
    // these lists.
    if (run.foldRun->typeCode == 1 || run.foldRun->typeCode == 261) {
      const float reach = getFoldStripWidth(design, 1);
      snapEdgeFoldEnds(run.foldRun.get(), run.innerSide.get(), reach, kSnapMargin);
      snapEdgeFoldEnds(run.innerSide.get(), run.foldRun.get(), reach, kSnapMargin);
    } else {
      carryFoldVertices(run);
    }
  }

  if (design && design->curvedFolds) {
    for (EdgeFoldRun& run : held.runs) matchClosingProfiles(run);
  }
  if (thin && !allFold) widenThinFaceFolds(held.runs);

  const float joiningWidth = largestWidth * 0.22f + 0.01f;
  engine::Chain* pieces = nullptr;
  for (size_t i = 0; i < held.runs.size(); ++i)
    engine::appendChainList(buildEdgeFoldPieces(design, held.runs, joiningWidth, i), &pieces);

  for (engine::Item* e = *outline; e; e = e->next)
    if (e->typeCode == 102) e->typeCode = 1;
  cutStrayCreases(*outline, held.runs);

  engine::ItemListPtr flat = buildFlatFaceOutline(held.runs);
  // Stays null when no flat area is left. The test uses the signed area, so an outline turned
  // inside out, with a negative area, is dropped as well.
  engine::Chain* flatChains = nullptr;
  // Strips that meet across a narrow face leave no flat area.
  if (flat &&
      engine::itemListSignedArea(flat.get()) <= double(kEmptyFlatShare * engine::itemListLength(flat.get())))
    flat.reset();
  if (flat) {
    engine::ItemListPtr second = twoAreas ? splitFlatFaceInTwo(flat.head()) : nullptr;
    // Trimming is for a flat area in one piece; with two areas the loop search has done the
    // separating.
    if (!twoAreas) trimFlatFace(flat.head());
    flatChains = makeSingleChain(flat.release());
    if (second) engine::appendChainList(makeSingleChain(second.release()), &flatChains);
  }
  // Piece vertices that fall inside an outline element become vertices of the outline too. Strips
  // and flat area are still separate lists here.
  splitOutlineAtPieceVertices(pieces, *outline);
  splitOutlineAtPieceVertices(flatChains, *outline);
  finish(pieces);
  finish(flatChains);
  // The copies are taken after the gaps are closed and before the lists are joined; later, the
  // strip copies would include the flat area.
  if (loopCopies) {
    loopCopies->pieces = chainsToLoopCopies(pieces);
    loopCopies->flat = chainsToLoopCopies(flatChains);
  }
  engine::appendChainList(flatChains, &pieces);
  return pieces;
}

}  // namespace fold
