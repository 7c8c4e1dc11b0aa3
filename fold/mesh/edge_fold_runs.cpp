/*
 * Walks a face outline once and deals its elements out to two open lists, folds and cuts, closing
 * the pair into a run wherever startsRun sees a break. The elements are relinked, not copied: each
 * hangs on one list at a time, either the rest of the outline, an open list, the leading cuts or a
 * finished run, which lets the overflow path free everything exactly once. cutStrayCreases
 * measures against the finished runs and so has to follow the division. closeChainGaps needs no
 * runs and works on a closed list of elements.
 */
#include "fold/mesh/edge_fold_runs.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/item_merging.h"
#include "engine/geometry/line_items.h"
#include "engine/kernel/region_split.h"
#include "fold/model/face.h"
#include "fold/model/fold.h"
#include "fold/model/fold_check.h"
#include "fold/model/scene_design.h"
#include "fold/outlines/outline_repairs.h"

namespace fold {

namespace {

constexpr int16_t kCut = 1;
constexpr int16_t kSlit = 99;
constexpr int16_t kStripJoin = 102;
constexpr int16_t kEdgeCrush = 105;
constexpr int16_t kKeptCut = 261;
constexpr int16_t kInternalLine = 107;
constexpr int16_t kGlue = 103;
constexpr int16_t kBend = 206;

constexpr float kMergeTolerance = engine::kPointTolerance;
// The corner limits are compared with dot products of unit tangents, that is with cosines: 0.92 is
// a turn of about 23 degrees and 0.6 one of about 53 degrees.
constexpr float kSmoothCorner = 0.92f;
constexpr float kSharpCorner = 0.6f;
constexpr float kSharpReach = 1.0f;
constexpr float kBluntReach = 0.25f;
constexpr float kStrayLeast = 0.02f;
constexpr float kStrayReach = 0.1f;
constexpr float kStrayShare = 0.3f;

bool isPartial(int16_t t) {
  return t == 4 || t == 9;
}
bool isCreaseLike(int16_t t) {
  return t == 2 || t == 5;
}

bool isCurvedFold(const engine::Item* e, const EdgeFoldClasses& classes) {
  return classes.curvedFoldElement && !isPartial(e->typeCode) && classes.curvedFoldElement(e);
}

// The unit tangent of a line or arc at one of its ends; false for other
// kinds.
bool tangentAt(const engine::Item* e, bool atEnd, engine::Point2D* out) {
  if (e->kind != engine::ItemKind::Line) return false;
  const engine::SegmentGeom& g = static_cast<const engine::LineItem*>(e)->geometry;
  engine::segmentTangentAt(g, atEnd ? g.end : g.start, *out);
  return true;
}

// The ends of the fold lines of the folds of which the face is a side.
std::vector<engine::Point2D> foldLineEnds(const SceneDesign* design, const Face* face) {
  // A fold line of several items gives its two outer ends, not the joints between its items.
  // Without a design the result is empty, and then the corner rule of startsRun can never break.
  std::vector<engine::Point2D> ends;
  if (!design) return ends;
  for (const Fold* fold = design->folds; fold; fold = fold->nextFold) {
    if ((fold->face1 != face && fold->face2 != face) || !fold->lineItems) continue;
    ends.push_back(engine::itemStartPointValue(fold->lineItems));
    const engine::Item* last = fold->lineItems;
    while (last->next) last = last->next;
    ends.push_back(engine::lineEndPointValue(last));
  }
  return ends;
}

// The first rule that applies decides. Without curved folds, a cut after a plain crease falls
// through to the cutB test and stays with the fold before it, so line types 2, 1, 1, 2 break once,
// before the last. By the time the tangents are compared, both elements are known to be fold
// elements.
bool startsRun(const engine::Item* previous, const engine::Item* current, const EdgeFoldClasses& classes,
               const std::vector<engine::Point2D>& foldEnds) {
  const int16_t a = previous->typeCode, b = current->typeCode;
  const bool cutA = isCutLikeEdge(a, classes), cutB = isCutLikeEdge(b, classes);
  if (cutA && !cutB) return true;
  if ((isCreaseLike(a) || isCreaseLike(b)) && ((a == kGlue) != (b == kGlue) || isPartial(a) != isPartial(b)))
    return true;
  if (isCurvedFold(previous, classes) != isCurvedFold(current, classes)) return true;
  if ((a == kBend) != (b == kBend)) return true;
  if (cutB) return false;
  engine::Point2D ta, tb;
  if (!tangentAt(previous, true, &ta) || !tangentAt(current, false, &tb)) return false;
  const float dot = engine::dot(ta, tb);
  if (!(dot < kSmoothCorner)) return false;
  const float reach = dot < kSharpCorner ? kSharpReach : kBluntReach;
  const engine::Point2D corner = engine::lineEndPointValue(previous);
  return std::any_of(foldEnds.begin(), foldEnds.end(),
                     [&](engine::Point2D p) { return engine::hypotLength(p - corner) < reach; });
}

// Appends the item (unlinked) to the list whose last item is *tail.
void append(engine::Item** head, engine::Item** tail, engine::Item* item) {
  item->next = nullptr;
  if (*tail)
    (*tail)->next = item;
  else
    *head = item;
  *tail = item;
}

void mergeCutRun(engine::Item* cuts) {
  if (cuts && cuts->typeCode != kInternalLine) engine::mergeContinuingItemsFlag(cuts, kMergeTolerance, 1);
}

void appendList(engine::Item** list, engine::Item* more) {
  if (!more) return;
  if (!*list) {
    *list = more;
    return;
  }
  engine::Item* last = *list;
  while (last->next) last = last->next;
  last->next = more;
}

}  // namespace

bool isCutLikeEdge(int16_t t, const EdgeFoldClasses& classes) {
  if (t == kCut || t == kSlit || t == kStripJoin || t == kEdgeCrush || t == kKeptCut) return true;
  if (isPartial(t)) return classes.partialCuts;
  return t == kInternalLine && classes.internalLines;
}

EdgeFoldDivision divideEdgeFoldRuns(const SceneDesign* design, const Face* face, engine::ItemListPtr&& taken,
                                    const EdgeFoldClasses& classes) {
  EdgeFoldDivision out;
  // Its elements are moved one by one into the runs below.
  engine::Item* outline = taken.release();
  startAtLongestCrease(&outline);
  const std::vector<engine::Point2D> foldEnds = foldLineEnds(design, face);
  engine::Item *folds = nullptr, *foldTail = nullptr;
  engine::Item *cuts = nullptr, *cutTail = nullptr;
  engine::Item* leading = nullptr;
  // Closes the two open lists into a run. They are raw pointers, so at the limit every list has to
  // be freed by hand before foldCheck raises the fault; otherwise the run takes them over and both
  // start again empty.
  auto record = [&] {
    if (int(out.runs.size()) >= kMostEdgeFoldRuns) {
      engine::freeItemList(&folds);
      engine::freeItemList(&cuts);
      engine::freeItemList(&leading);
      engine::freeItemList(&outline);
      freeEdgeFoldDivision(&out);
      foldCheck(true, "edgefoldn");
    }
    mergeCutRun(cuts);
    EdgeFoldRun run;
    run.foldRun.reset(folds);
    run.cutRun.reset(cuts);
    out.runs.push_back(std::move(run));
    folds = foldTail = cuts = cutTail = nullptr;
  };
  const engine::Item* previous = nullptr;
  while (outline) {
    engine::Item* current = outline;
    // The rest of the outline has to move on first, because append clears the element's next
    // pointer.
    outline = outline->next;
    if (previous && startsRun(previous, current, classes, foldEnds)) {
      if (!out.runs.empty() || folds) {
        current->next = outline;  // kept with the rest should the record fail
        outline = current;
        record();
        outline = current->next;
      } else {
        // With line types 1, 2, 1, 2, 1 the first cut lands here at the break before the first 2.
        // The next break records the run (2)(1), and the closing record gets the second 2 with its
        // own cut and this one: (2)(1, 1).
        appendList(&leading, cuts);
        cuts = cutTail = nullptr;
      }
    }
    if (isCutLikeEdge(current->typeCode, classes))
      append(&cuts, &cutTail, current);
    else
      append(&folds, &foldTail, current);
    previous = current;
  }
  if (out.runs.empty() && !folds) {
    appendList(&leading, cuts);
    mergeCutRun(leading);
    out.cutElements = leading;
    return out;
  }
  // The outline is closed, so the cuts met before the first fold are the ones that follow the last
  // fold.
  appendList(&cuts, leading);
  leading = nullptr;
  record();
  return out;
}

void freeEdgeFoldDivision(EdgeFoldDivision* division) {
  for (EdgeFoldRun& run : division->runs)
    for (engine::Item** list :
         {run.foldRun.head(), run.cutRun.head(), run.stripSide.head(), run.innerSide.head(), run.startProfile.head(), run.endProfile.head()})
      engine::freeItemList(list);
  division->runs.clear();
  engine::freeItemList(&division->cutElements);
}

void cutStrayCreases(engine::Item* outline, const std::vector<EdgeFoldRun>& runs) {
  for (engine::Item* e = outline; e; e = e->next) {
    if (e->typeCode != 2 && e->typeCode != 3 && e->typeCode != 8) continue;
    const float length = engine::itemLength(e);
    if (!(length > kStrayLeast)) continue;
    engine::Point2D middle;
    engine::itemMidpoint(*e, middle);
    const bool onRun = std::any_of(runs.begin(), runs.end(), [&](const EdgeFoldRun& run) {
      if (!run.foldRun) return false;
      const float d = engine::distanceToList(middle, run.foldRun.get());
      // The share rules short elements and the fixed reach long ones: at length 0.2 the fold must
      // pass within 0.06, at length 1 within 0.1. They change over at a length of one third.
      return d < kStrayReach && d < kStrayShare * length;
    });
    if (!onRun) e->typeCode = kCut;
  }
}

void closeChainGaps(engine::Item* chain) {
  for (engine::Item* e = chain; e; e = e->next) {
    engine::Item* next = e->next ? e->next : chain;
    // A lone element is its own successor and is left as it is, even when its two ends lie apart.
    if (next == e) break;
    const engine::Point2D end = engine::lineEndPointValue(e);
    const engine::Point2D start = engine::itemStartPointValue(next);
    // The comparison is exact, so even a gap of one rounding step is closed. A tolerance here
    // would leave neighbours with slightly different vertices.
    if (end.x == start.x && end.y == start.y) continue;
    const bool foldsE = engine::isFoldableLineType(e->typeCode);
    const bool foldsNext = engine::isFoldableLineType(next->typeCode);
    // With equal lengths the earlier element keeps its vertex. The lengths are taken as they stand
    // now, after any moves made earlier in the walk.
    const bool keepE = foldsE != foldsNext ? foldsE : engine::itemLength(e) >= engine::itemLength(next);
    if (keepE)
      engine::moveItemEnd(engine::kMoveStart, end, *next);
    else
      engine::moveItemEnd(engine::kMoveEnd, start, *e);
  }
}

}  // namespace fold
