/*
 * Gives each fold run of a face outline its strip: a width, an inner side offset from the fold
 * run, and the two profiles that tie the side's ends back to the fold. The runs vector is the
 * shared state and is read as a ring, so the run before the first is the last. Widths and inner
 * sides have to exist before corners are joined, because the profiles are drawn to the ends of
 * those sides. Start profile, inner side and end profile read in that order as one path from the
 * fold run's start to its end. A run that is dropped goes back into the outline as cuts of the run
 * before it.
 */
#include "fold/mesh/edge_fold_strips.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/kernel/list_editing.h"
#include "engine/kernel/list_measures.h"
#include "engine/kernel/list_offsets.h"
#include "fold/creases/bend_profiles.h"
#include "fold/mesh/bend_regions.h"
#include "fold/mesh/strip_profiles.h"
#include "fold/model/fold.h"
#include "fold/model/scene_design.h"
#include "fold/placement/outline_fold_order.h"

namespace fold {

namespace {

constexpr float kCoincide = engine::kPointTolerance;
constexpr float kMinimumCaliper = 0.2f;
constexpr int16_t kCut = 1;
constexpr int16_t kBend = 206;
constexpr int16_t kEdgeCrushType = 105;

// A missing design and a caliper below 0.2 both count as 0.2.
float caliperOf(const SceneDesign* design) {
  return std::max(design ? design->caliper : 0.0f, kMinimumCaliper);
}

// Compares each axis on its own, so two points a little further apart than the tolerance along a
// diagonal still coincide.
bool coincide(engine::Point2D a, engine::Point2D b) {
  return std::fabs(a.x - b.x) <= kCoincide && std::fabs(a.y - b.y) <= kCoincide;
}

engine::Item* lastOf(engine::Item* list) {
  if (!list) return nullptr;
  while (list->next) list = list->next;
  return list;
}

engine::Point2D listStart(const engine::Item* list) {
  return engine::itemStartPointValue(list);
}

// The list must not be empty: the first element is read without a test.
engine::Point2D listEnd(const engine::Item* list) {
  const engine::Item* last = list;
  while (last->next) last = last->next;
  return engine::lineEndPointValue(last);
}

// A negative radius marks a straight segment; null, other kinds and arcs all give null, so callers
// can pass the end of an empty list.
engine::LineItem* straightLine(engine::Item* e) {
  if (!e || e->kind != engine::ItemKind::Line) return nullptr;
  auto* line = static_cast<engine::LineItem*>(e);
  return line->geometry.radius < 0.0f ? line : nullptr;
}

const engine::LineItem* straightLine(const engine::Item* e) {
  return straightLine(const_cast<engine::Item*>(e));
}

void setEnds(engine::LineItem* line, engine::Point2D start, engine::Point2D end) {
  engine::segmentFromPoints(start, end, &line->geometry);
}

// A line of the type and layer; the caller owns it.
engine::Item* joiningLine(engine::Point2D p, engine::Point2D q, int16_t type, int16_t layer) {
  engine::LineItem* line = engine::makeLine(p, q);
  line->typeCode = type;
  line->pen = layer;
  return line;
}

// The fold run's line type: its first element's.
int16_t runType(const EdgeFoldRun& run) {
  return run.foldRun ? run.foldRun->typeCode : int16_t(0);
}

// Without a design or any line element in its folds the result is 1e30, which callers read as "no
// fold near".
float nearestFoldDistance(const SceneDesign* design, engine::Point2D p) {
  float best = 1e30f;
  if (!design) return best;
  for (const Fold* f = design->folds; f; f = f->nextFold)
    for (const engine::Item* e = f->lineItems; e; e = e->next)
      if (e->kind == engine::ItemKind::Line) best = std::min(best, engine::distanceToItem(p, *e));
  return best;
}

engine::Point2D listMiddle(const engine::Item* list) {
  engine::Point2D p;
  engine::pointAtDistanceOnList(list, engine::itemListLength(list) / 2, &p);
  return p;
}

// Removes run i: its fold run turned into cuts and, with its cut run,
// handed to the run before it; a lone run is freed.
void removeRun(std::vector<EdgeFoldRun>& runs, size_t i) {
  EdgeFoldRun& run = runs[i];
  if (runs.size() == 1) {
    freeEdgeFoldRunLists(run);
    runs.clear();
    return;
  }
  // For run 0 this is the last run. The fold run is appended ahead of the cut run so that the
  // elements stay in outline order; erasing the run then frees its sides and profiles.
  EdgeFoldRun& before = runs[(i + runs.size() - 1) % runs.size()];
  engine::setListType(run.foldRun.get(), kCut);
  engine::appendItemChain(run.foldRun.release(), before.cutRun.head());
  engine::appendItemChain(run.cutRun.release(), before.cutRun.head());
  runs.erase(runs.begin() + std::ptrdiff_t(i));
}

// Two consecutive straight bend elements, both short, on one line become
// one.
void mergeShortBends(engine::Item* list) {
  // After a merge the same element is tried again with its new neighbour. Lengths 0.8, 0.7 and 1.0
  // on one line become 1.5 and then 2.5; at 2.5 the element is no longer short and takes in
  // nothing more.
  for (engine::Item* e = list; e && e->next;) {
    engine::LineItem* a = straightLine(e);
    engine::LineItem* b = straightLine(e->next);
    if (a && b && a->typeCode == kBend && b->typeCode == kBend && a->geometry.length < 2.0f &&
        b->geometry.length < 2.0f && coincide(a->geometry.end, b->geometry.start)) {
      engine::SegmentGeom whole;
      engine::segmentFromPoints(a->geometry.start, b->geometry.end, &whole);
      engine::Point2D foot;
      float along = 0.0f, offset = 0.0f;
      engine::projectPointOnSegment(a->geometry.end, whole, foot, along, offset);
      // The vertex about to vanish may lie off the joined line by no more than the tolerance. The
      // length test refuses two bends that double back on each other, whose joined line would have
      // no length.
      if (std::fabs(offset) <= kCoincide && whole.length > kCoincide) {
        a->geometry = whole;
        // The element is unlinked before it is freed, otherwise the rest of the list would go with
        // it.
        engine::Item* gone = e->next;
        a->next = gone->next;
        gone->next = nullptr;
        engine::freeItemList(&gone);
        continue;
      }
    }
    e = e->next;
  }
}

// The fold run moved left by the width, corners rebuilt sharp; null when
// the offset fails.
engine::ItemListPtr innerOffset(const engine::Item* foldRun, float width) {
  engine::ItemListPtr held = engine::copyItemListPtr(foldRun);
  engine::Item*& copy = *held.head();  // edited in place
  // End elements too short to carry a side are left out.
  while (copy && copy->next && engine::itemLength(copy) < 0.02f) engine::deleteFirstItem(&copy);
  while (copy && copy->next && engine::itemLength(lastOf(copy)) < 0.02f) engine::deleteLastItem(&copy);
  if (!copy) return nullptr;
  // Where the side must start: across from the run's start.
  engine::Point2D across = engine::itemStartPointValue(copy);
  // The tangent turned a quarter to the left, scaled to the width: a run starting at (10, 0) along
  // +x with width 4 should have its side start at (10, 4). If the first element is an arc, the
  // run's own start is used instead.
  if (const engine::LineItem* first = straightLine(copy)) {
    engine::Point2D t{};
    engine::segmentTangentAt(first->geometry, first->geometry.start, t);
    const float length = engine::hypotLength(t);
    if (length > 0.0f) across = {across.x - width * t.y / length, across.y + width * t.x / length};
  }
  if (engine::offsetOpenList(-width, engine::kOffsetSharpCorners, 1, &copy) != engine::kOffsetDone) return nullptr;
  // A run that nearly closes round the face can come back as a ring that
  // starts elsewhere: it is turned to start across from the run's start.
  engine::Item* nearest = copy;
  for (engine::Item* e = copy; e; e = e->next)
    if (engine::hypotLength(engine::itemStartPointValue(e) - across) <
        engine::hypotLength(engine::itemStartPointValue(nearest) - across))
      nearest = e;
  if (nearest != copy) {
    engine::Item* before = copy;
    while (before->next != nearest) before = before->next;
    // The list is cut before the nearest element first; joining the old head behind the tail
    // without that would close the list into an endless loop.
    before->next = nullptr;
    engine::appendItemChain(copy, &nearest);
    copy = nearest;
  }
  return held;
}

// Spaces the six stations evenly: width 5 gives 0, 1, 2, 3, 4, 5. The last station is the full
// strip width that buildSides offsets by.
void setStripWidth(EdgeFoldRun& run, float width) {
  for (int i = 0; i < 6; ++i) run.profile[size_t(i)] = width * float(i) / 5.0f;
}

// Both sides start out equal; joinEdgeFoldCorners later moves the ends of innerSide while
// stripSide keeps the plain offset. When the offset fails both stay null, which makes
// dropUnbuildableEdgeFolds remove the run. Profiles are not touched, so a change of width has to
// come before they are drawn.
void buildSides(EdgeFoldRun& run) {
  run.stripSide.reset();
  run.innerSide.reset();
  run.stripSide = innerOffset(run.foldRun.get(), run.profile[5]);
  if (run.stripSide) run.innerSide.reset(engine::copyItemList(run.stripSide.get()));
}

// The crossing of the lines through two straight elements; false when
// either is no straight line or they run parallel.
bool crossing(const engine::Item* a, const engine::Item* b, engine::Point2D* out) {
  const engine::LineItem* la = straightLine(a);
  const engine::LineItem* lb = straightLine(b);
  if (!la || !lb) return false;
  int found = 0;
  engine::lineIntersectionFlag(la->geometry.start, la->geometry.end, lb->geometry.start, lb->geometry.end,
                               found, *out);
  return found != 0;
}

// Whether p lies on the straight element within the point tolerance.
bool liesOn(engine::Point2D p, const engine::Item* e) {
  return e && engine::distanceToItem(p, *e) <= kCoincide;
}

}  // namespace

// Frees the lists only; stations, corners and crushLink keep their values.
void freeEdgeFoldRunLists(EdgeFoldRun& run) {
  for (engine::ItemListPtr* list :
       {&run.foldRun, &run.cutRun, &run.stripSide, &run.innerSide, &run.startProfile, &run.endProfile})
    list->reset();
}

void mergeShortEdgeFolds(const SceneDesign* design, float caliper, float shortestFoldLength,
                         std::vector<EdgeFoldRun>& runs) {
  // The limit follows the caliper between 1.5 and 5 but never exceeds the caller's shortest
  // length. Caliper 3 gives 3.3, caliper 0.5 gives 1.5 and caliper 6 gives 5, as long as
  // shortestFoldLength is larger.
  const float least = std::min(shortestFoldLength - engine::kPointTolerance,
                               std::clamp(1.1f * std::max(caliper, kMinimumCaliper), 1.5f, 5.0f));
  // Each removal starts the search again, because it shifts the indices and lengthens a
  // neighbour's cut run. Every repeat has one run fewer, so the loop ends, at the latest with no
  // runs.
  for (;;) {
    size_t found = runs.size();
    for (size_t i = runs.size(); i-- > 0;) {
      EdgeFoldRun& run = runs[i];
      if (!run.foldRun) continue;
      const float length = engine::itemListLength(run.foldRun.get());
      // A short bend in thin material is marked with the strip layer and passes over the length
      // test in the pass that marks it. At caliper 1 this covers lengths from 0.3 to 3.
      if (runType(run) == kBend && run.foldRun->pen != kStripLayer && caliper < 4.0f &&
          length >= 0.3f * caliper && length <= 3.0f * caliper) {
        for (engine::Item* e = run.foldRun.get(); e; e = e->next) e->pen = kStripLayer;
        continue;
      }
      // A run that reaches the limit but is shorter than 3 also needs a design fold within 0.1 of
      // its middle. With a limit of 1.5, a run of 2.4 with no such fold is removed.
      if (length < least || (length < 3.0f && nearestFoldDistance(design, listMiddle(run.foldRun.get())) > 0.1f)) {
        found = i;
        break;
      }
    }
    if (found == runs.size()) return;
    removeRun(runs, found);
  }
}

void setEdgeFoldParameters(engine::EngineContext* workspace, const SceneDesign* design,
                           std::vector<EdgeFoldRun>& runs, const EdgeFoldClasses& classes, float* lastWidth,
                           float* largestWidth) {
  float largest = 0.0f, last = 0.0f;
  for (EdgeFoldRun& run : runs) {
    if (!run.foldRun) continue;
    mergeShortBends(run.foldRun.get());
    const int16_t type = runType(run);
    EdgeOffsets offsets{};
    // The order matters: foldEdgeOffsets fills the offsets that the last test reads. Crush runs,
    // cut-like types, a failed lookup and a last offset of practically nothing all fall back to
    // even stations over the default strip width.
    if (run.crushLink || isCutLikeEdge(type, classes) ||
        !foldEdgeOffsets(workspace, design, type, nearestFoldToPoint(design, listMiddle(run.foldRun.get())),
                         &offsets) ||
        !(offsets[5] > kCoincide)) {
      setStripWidth(run, getFoldStripWidth(design, type));
    } else {
      // Signs are dropped and the stations sorted upwards, so that profile[5] is the widest one,
      // as buildSides expects.
      for (int i = 0; i < 6; ++i) run.profile[size_t(i)] = std::fabs(offsets[size_t(i)]);
      std::sort(run.profile.begin(), run.profile.end());
    }
    buildSides(run);
    last = run.profile[5];
    largest = std::max(largest, last);
  }
  // The width of the last run that has a fold run, or 0 if none has.
  if (lastWidth) *lastWidth = last;
  if (largestWidth) *largestWidth = largest;
}

// Works on two runs that follow each other in the outline; on a face with a single run both
// arguments may be the same object. The corner points are taken from the untrimmed strip sides
// before the inner sides are altered.
void joinEdgeFoldCorners(float width, int mode, EdgeFoldRun& run, EdgeFoldRun& next,
                         const engine::Item* outline) {
  (void)width;
  (void)mode;
  (void)outline;
  if (!run.foldRun || !next.foldRun) return;
  if (run.stripSide) run.corners[0] = listEnd(run.stripSide.get());
  if (next.stripSide) next.corners[1] = listStart(next.stripSide.get());
  run.corners[2] = listEnd(run.foldRun.get());
  run.corners[3] = listStart(next.foldRun.get());
  if (!run.innerSide || !next.innerSide) return;
  engine::Item* innerEnd = lastOf(run.innerSide.get());
  engine::Item* nextStart = next.innerSide.get();
  const engine::Point2D foldEnd = listEnd(run.foldRun.get());
  const engine::Point2D nextFoldStart = listStart(next.foldRun.get());

  if (&run != &next && !run.cutRun && coincide(foldEnd, nextFoldStart)) {
    // Two strips meet at a fold corner: mitred where their inner sides
    // cross.
    engine::LineItem* a = straightLine(innerEnd);
    engine::LineItem* b = straightLine(nextStart);
    // With an arc at the corner there is no mitre and the profiles stay as they are;
    // closeStripEnds can fill the empty ones.
    if (!a || !b) return;
    engine::Point2D meet;
    // Parallel inner sides never cross, so they meet halfway between their ends. Otherwise, a fold
    // along y = 0 ending at (10, 0) with width 2 and the next going up x = 10 with width 3 have
    // inner sides y = 2 and x = 7, which meet at (7, 2).
    if (!crossing(a, b, &meet)) {
      meet = engine::midPoint(a->geometry.end, b->geometry.start);
    }
    setEnds(a, a->geometry.start, meet);
    setEnds(b, meet, b->geometry.end);
    run.endProfile.reset();
    next.startProfile.reset();
    run.endProfile.reset(joiningLine(meet, foldEnd, kCut, kProfileLayer));
    next.startProfile.reset(joiningLine(nextFoldStart, meet, kCut, kProfileLayer));
    return;
  }

  // A cut run lies between the strips (or the strip is the face's only
  // one): each end is carried to the cut it meets beside the fold.
  engine::Item* cutFirst = run.cutRun.get();
  engine::Item* cutLast = lastOf(run.cutRun.get());
  // A profile that is already there is kept; only an empty one is drawn.
  if (!run.endProfile) {
    engine::LineItem* a = straightLine(innerEnd);
    engine::Point2D meet = a ? a->geometry.end : listEnd(run.innerSide.get());
    engine::Point2D hit;
    // The crossing is that of endless lines, so it must also lie on the cut element, and the side
    // must keep some length. A side on y = 2 above a fold ending at (10, 0) is lengthened to about
    // (10.67, 2) by a cut running to (12, 6). A cut ending at (10.5, 1.5) stops short of that
    // point, and the side keeps its end.
    if (a && cutFirst && coincide(engine::itemStartPointValue(cutFirst), foldEnd) &&
        crossing(a, cutFirst, &hit) && liesOn(hit, cutFirst) &&
        engine::hypotLength(hit - a->geometry.start) > kCoincide) {
      meet = hit;
      setEnds(a, a->geometry.start, meet);
    }
    run.endProfile.reset(joiningLine(meet, foldEnd, kCut, kProfileLayer));
  }
  if (!next.startProfile) {
    engine::LineItem* b = straightLine(nextStart);
    engine::Point2D meet = b ? b->geometry.start : listStart(next.innerSide.get());
    engine::Point2D hit;
    // The mirror case: the last cut must end where the next fold starts. With a single run, b may
    // be the element trimmed just above, so its end is read afresh here and keeps that trim.
    if (b && cutLast && coincide(engine::lineEndPointValue(cutLast), nextFoldStart) &&
        crossing(b, cutLast, &hit) && liesOn(hit, cutLast) &&
        engine::hypotLength(hit - b->geometry.end) > kCoincide) {
      meet = hit;
      setEnds(b, meet, b->geometry.end);
    }
    next.startProfile.reset(joiningLine(nextFoldStart, meet, kCut, kProfileLayer));
  }
}

// Fills in only the missing profiles, as straight lines which are then fitted to the run's
// stations. Runs without an inner side are passed over and stay without them.
void closeStripEnds(std::vector<EdgeFoldRun>& runs) {
  for (EdgeFoldRun& run : runs) {
    if (!run.foldRun || !run.innerSide) continue;
    if (!run.startProfile) {
      run.startProfile.reset(joiningLine(listStart(run.foldRun.get()), listStart(run.innerSide.get()), kCut, kProfileLayer));
      fitFoldProfile(run.profile, kProfileFromStart, nullptr, run.startProfile.head());
    }
    if (!run.endProfile) {
      run.endProfile.reset(joiningLine(listEnd(run.innerSide.get()), listEnd(run.foldRun.get()), kCut, kProfileLayer));
      fitFoldProfile(run.profile, kProfileFromEnd, nullptr, run.endProfile.head());
    }
  }
}

int dropUnbuildableEdgeFolds(const SceneDesign* design, std::vector<EdgeFoldRun>& runs) {
  // Caliper 1.5 gives 6.
  const float shortSide = 2.0f * caliperOf(design) + 3.0f;
  int removed = 0;
  for (;;) {
    size_t found = runs.size();
    const size_t n = runs.size();
    for (size_t i = 0; i < n && found == n; ++i) {
      const EdgeFoldRun& run = runs[i];
      if (!run.foldRun) continue;
      if (!run.startProfile || !run.endProfile || !run.innerSide) {
        found = i;
        break;
      }
      const float length = engine::itemListLength(run.innerSide.get());
      // A lone strip is not dropped for being short, only for a missing side or profile.
      if (n < 2 || length >= shortSide) continue;
      const EdgeFoldRun& before = runs[(i + n - 1) % n];
      const EdgeFoldRun& after = runs[(i + 1) % n];
      const float beforeLength = before.innerSide ? engine::itemListLength(before.innerSide.get()) : 0.0f;
      const float afterLength = after.innerSide ? engine::itemListLength(after.innerSide.get()) : 0.0f;
      // A short strip gives way only to a longer neighbour: of sides 4 and 5 under a limit of 6
      // the 4 goes, while two equal ones both stay. One run is removed at a time, since its
      // neighbours are then new ones.
      if (beforeLength > length || afterLength > length) found = i;
    }
    if (found == n) return removed;
    removeRun(runs, found);
    ++removed;
  }
}

// Returns 0 when both strips were narrowed, and 1 when nothing was changed, be it that they fit or
// that there are not two fold runs.
int matchTwoEdgeFolds(std::vector<EdgeFoldRun>& runs) {
  if (runs.size() != 2 || !runs[0].foldRun || !runs[1].foldRun) return 1;
  EdgeFoldRun& a = runs[0];
  EdgeFoldRun& b = runs[1];
  const float across = engine::distanceToList(listMiddle(a.foldRun.get()), b.foldRun.get());
  const float widths = a.profile[5] + b.profile[5];
  if (widths <= across || !(widths > 0.0f)) return 1;
  engine::Point2D ta{1, 0}, tb{1, 0};
  engine::pointAndTangentOnList(nullptr, a.foldRun.get(), engine::itemListLength(a.foldRun.get()) / 2, &ta);
  engine::pointAndTangentOnList(nullptr, b.foldRun.get(), engine::itemListLength(b.foldRun.get()) / 2, &tb);
  // Widths 6 and 4 across a gap of 8 give 0.8, so the strips become 4.8 and 3.2 and just touch.
  float factor = across / widths;
  // Folds more than about 3.6 degrees from parallel come closer together towards one end than at
  // the middle where the gap was measured, so a quarter more is taken off: 0.8 becomes 0.6. The
  // absolute value lets folds running in opposite directions count as parallel.
  if (std::fabs(dot(ta, tb)) < 0.998f) factor *= 0.75f;
  for (EdgeFoldRun* run : {&a, &b}) {
    for (float& k : run->profile) k *= factor;
    buildSides(*run);
  }
  return 0;
}

// The reach is the largest distance of a cut element's end point from the fold run, that is, how
// deep the face is behind its fold. A strip no wider than that is left alone.
void shrinkSingleEdgeFold(EdgeFoldRun& run, float width) {
  if (!run.foldRun || !run.cutRun) return;
  float reach = 0.0f;
  for (const engine::Item* e = run.cutRun.get(); e; e = e->next) {
    engine::Point2D s, t;
    engine::itemEndPoints(e, &s, &t);
    reach = std::max({reach, engine::distanceToList(s, run.foldRun.get()), engine::distanceToList(t, run.foldRun.get())});
  }
  if (!(width > reach) || !(reach > 0.0f)) return;
  // A reach of 5 under a width of 8 gives a strip of 3.5 with even stations; the earlier stations
  // are lost, and the inner side is rebuilt to match.
  setStripWidth(run, 0.7f * reach);
  buildSides(run);
}

int splitEdgeCrush(const SceneDesign* design, const engine::Item* faceOutline,
                   std::vector<EdgeFoldRun>& runs) {
  // One element of type 108 or 109 anywhere in the outline keeps all cut runs as they are.
  for (const engine::Item* e = faceOutline; e; e = e->next)
    if (e->typeCode == 108 || e->typeCode == 109) return 0;
  const float caliper = design ? design->caliper : 0.0f;
  const bool crushes = design && design->state[kStateEdgeCrush] != 0;
  int added = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    if (!runs[i].cutRun || runs.size() >= size_t(kMostEdgeFoldRuns)) continue;
    const float length = engine::itemListLength(runs[i].cutRun.get());
    // The first element's type decides for the whole cut run. On a design that crushes its edges,
    // length is enough: at caliper 2 a cut run of 4.4 or more is split off.
    if (runs[i].cutRun->typeCode != kEdgeCrushType && !(crushes && length >= 1.7f * caliper + 1.0f)) continue;
    // The cut run becomes the fold run of a new run placed right behind its old owner. Neither has
    // a cut run between them any more, so joinEdgeFoldCorners mitres the two. crushLink makes
    // setEdgeFoldParameters use the default width, so this has to run before it.
    EdgeFoldRun crushed;
    crushed.foldRun = std::move(runs[i].cutRun);
    crushed.crushLink = 1;
    runs.insert(runs.begin() + std::ptrdiff_t(i + 1), std::move(crushed));
    ++added;
    // Steps over the run just inserted.
    ++i;
  }
  return added ? 1 : 0;
}

namespace {

// The straight element split at the foot of p when the foot lies more than
// fromStart after its start and fromEnd before its end.
void splitAtFoot(engine::Item* e, engine::Point2D p, float fromStart, float fromEnd) {
  engine::LineItem* line = straightLine(e);
  if (!line) return;
  engine::Point2D foot;
  float along = 0.0f, offset = 0.0f;
  engine::projectPointOnSegment(p, line->geometry, foot, along, offset);
  // On a line of length 10 with limits 0.06 and 0.02, a foot between 0.06 and 9.98 splits it; one
  // nearer an end would leave a sliver.
  if (along > fromStart && along < line->geometry.length - fromEnd) engine::splitItemAtPoint(*line, foot);
}

}  // namespace

// Changes no width: it only adds vertices to the first and last elements of runs that begin with a
// cut or edge-crush element, at the feet of the inner ends of start profiles.
void widenThinFaceFolds(std::vector<EdgeFoldRun>& runs) {
  const size_t n = runs.size();
  for (size_t i = 0; i < n; ++i) {
    EdgeFoldRun& run = runs[i];
    if (!run.foldRun || (run.foldRun->typeCode != kCut && run.foldRun->typeCode != kEdgeCrushType)) continue;
    if (run.startProfile) splitAtFoot(lastOf(run.foldRun.get()), listEnd(run.startProfile.get()), 0.06f, 0.02f);
    const EdgeFoldRun& before = runs[(i + n - 1) % n];
    if (before.startProfile) splitAtFoot(run.foldRun.get(), listEnd(before.startProfile.get()), 0.02f, 0.06f);
  }
}

// Only b is altered: each end point in a splits at most one straight element of b, the nearest
// within reach.
void snapEdgeFoldEnds(const engine::Item* a, engine::Item* b, float reach, float margin) {
  for (const engine::Item* e = a; e; e = e->next) {
    const engine::Point2D p = engine::lineEndPointValue(e);
    engine::LineItem* best = nullptr;
    engine::Point2D bestFoot;
    float bestDistance = reach + kCoincide;
    for (engine::Item* f = b; f; f = f->next) {
      engine::LineItem* line = straightLine(f);
      if (!line) continue;
      engine::Point2D foot;
      float along = 0.0f, offset = 0.0f;
      engine::projectPointOnSegment(p, line->geometry, foot, along, offset);
      if (along <= margin || along >= line->geometry.length - margin) continue;
      // At equal distances the later element wins.
      if (std::fabs(offset) <= bestDistance) {
        bestDistance = std::fabs(offset);
        best = line;
        bestFoot = foot;
      }
    }
    // The split waits until the search is over, and the next point then sees the shorter pieces.
    // With margin 0.15, a foot at 4.0 on a line of length 10 splits it, and a following foot at
    // 4.1 lies too near the new vertex to split it again.
    if (best) engine::splitItemAtPoint(*best, bestFoot);
  }
}

}  // namespace fold
