#pragma once
// The bend strips of a face's edge folds, shaped on the runs the division
// made (edge_fold_runs.h) before the pieces are built from them. Outlines
// run counter-clockwise: a strip lies left of its fold run.
//
// A strip is bounded by its fold run, its inner side (the fold run moved
// into the face by the strip width, the last station of the run's fold
// profile) and two cross profiles: the start profile runs from the fold
// run's start to the inner side's start, the end profile from the inner
// side's end to the fold run's end, so that the profile stations measure
// from the fold on both.
//
// - mergeShortEdgeFolds: the last run whose fold run is too short for an
//   edge fold (shorter than min(shortest fold length - 0.005, 1.1 x
//   max(caliper, 0.2) held to 1.5 .. 5), or shorter than 3 and not within
//   0.1 of a fold element of the design) goes, again and again: a lone run
//   is freed, any other becomes cuts (line type 1) appended with its cut
//   run to the run before it. A bend (206) off layer 1 whose length lies
//   between 0.3 and 3 calipers (caliper below 4) is put on layer 1 and
//   kept.
// - setEdgeFoldParameters: per run, short collinear bend elements merged
//   (both shorter than 2, within 0.005 of one line), the fold profile (the
//   edge offsets of the run's line type at the fold nearest its middle,
//   flat or preset; cut-like and edge-crush runs
//   and line types whose section comes from elsewhere take the strip width
//   of their line type in five even stations), the strip side and the inner
//   side from a copy of the fold run with end elements below 0.02 dropped.
// - joinEdgeFoldCorners: the run's four corner points, and the corner with
//   the next run: where the two fold runs meet, both inner sides are cut
//   where their lines cross (half way between their ends when they run
//   parallel) and both profiles run from the shared fold corner to that
//   point; otherwise each inner side is carried to the cut run's element
//   it meets beside the fold run's end (start), so that the profile lies
//   along the cut, or, where it meets none, the profile runs straight
//   across.
// - closeStripEnds: a run without a start (end) profile gets the straight
//   one, cut at its profile stations.
// - dropUnbuildableEdgeFolds: runs without one of their profiles, or whose
//   inner side is shorter than 2 x max(caliper, 0.2) + 3 next to a longer
//   neighbour, go one at a time as in mergeShortEdgeFolds; the number gone.
// - matchTwoEdgeFolds: two strips that would overlap across a narrow face
//   are narrowed to meet half way (by a further 0.75 when their fold runs
//   are not parallel within 0.998); 1 when they fit as they were.
// - shrinkSingleEdgeFold: a lone strip wider than its cut run reaches from
//   the fold run is rebuilt at 0.7 of that reach.
// - splitEdgeCrush: unless the face outline has an element of line type
//   108 or 109, every cut run that is an edge crush (its first element of
//   line type 105, or at least 1.7 x caliper + 1 long on a design that
//   crushes its edges) becomes the fold run of a new run after its own,
//   marked as crushed (crushLink); never beyond 600 runs. Whether it added
//   any.
// - widenThinFaceFolds: on a thin face, for every run whose fold run
//   starts with line type 1 or 105, its last element is split at the foot
//   of its start profile's end (the inner side's start) when that lies
//   more than 0.06 from the element's start and 0.02 from its end, and its
//   first element at the foot of the previous run's start profile end when
//   that lies more than 0.02 from its start and 0.06 from its end.
// - snapEdgeFoldEnds: for every element end of a, the nearest element of b
//   whose foot lies within reach (+ 0.005) and more than margin from both
//   its ends is split at the foot.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "fold/mesh/edge_fold_runs.h"

namespace engine {
struct EngineContext;
}

namespace fold {

struct SceneDesign;

inline constexpr int16_t kStripLayer = 1;

void mergeShortEdgeFolds(const SceneDesign* design, float caliper, float shortestFoldLength,
                         std::vector<EdgeFoldRun>& runs);

void setEdgeFoldParameters(engine::EngineContext* workspace, const SceneDesign* design,
                           std::vector<EdgeFoldRun>& runs, const EdgeFoldClasses& classes, float* lastWidth,
                           float* largestWidth);

void joinEdgeFoldCorners(float width, int mode, EdgeFoldRun& run, EdgeFoldRun& next,
                         const engine::Item* outline);

void closeStripEnds(std::vector<EdgeFoldRun>& runs);

int dropUnbuildableEdgeFolds(const SceneDesign* design, std::vector<EdgeFoldRun>& runs);

int matchTwoEdgeFolds(std::vector<EdgeFoldRun>& runs);

void shrinkSingleEdgeFold(EdgeFoldRun& run, float width);

int splitEdgeCrush(const SceneDesign* design, const engine::Item* faceOutline,
                   std::vector<EdgeFoldRun>& runs);

void widenThinFaceFolds(std::vector<EdgeFoldRun>& runs);

void snapEdgeFoldEnds(const engine::Item* a, engine::Item* b, float reach, float margin);

// The six lists of the run freed and cleared.
void freeEdgeFoldRunLists(EdgeFoldRun& run);

}  // namespace fold
