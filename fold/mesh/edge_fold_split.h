#pragma once
// A face outline cut into the pieces its display is made of: one bend strip
// (chain kind 2: the fold run, the end profile, the inner side and the
// start profile, in that order round the strip) along every edge fold, and
// the flat area (chain kind 0) left between the strips. Outlines run
// counter-clockwise; the pieces do too.
//
// splitEdgeFolds runs on a copy of the face outline:
// - the copy is divided into edge-fold runs (divideEdgeFoldRuns); without
//   fold elements the result is one chain of the whole outline, unless the
//   design crushes its edges or is an extra copy with a single face (and
//   the mode's low byte is clear): then the whole outline is one fold run;
// - too short runs merge into their neighbours (mergeShortEdgeFolds; none
//   left: one chain of the outline), the edge-crush runs are split off
//   unless the face is thin (caliper x 1.5 x length above its area) or the
//   mode says not, and the strips are shaped (setEdgeFoldParameters; on a
//   narrow face of at most two runs matchTwoEdgeFolds or
//   shrinkSingleEdgeFold; joinEdgeFoldCorners round the runs;
//   placeFoldProfiles on the caller's outline; dropUnbuildableEdgeFolds,
//   the strips made again when it dropped any, with closeStripEnds);
// - fold-run vertices are carried onto the inner sides: snapEdgeFoldEnds
//   (reach: the cut strip width, margin 0.15) for runs that start with a
//   cut, otherwise each fold element's start after the first splits the
//   nearest inner-side line when its foot lies more than 0.15 from both
//   ends;
// - on a design with curved folds, a strip whose end profile runs back
//   along its start profile takes the start profile's vertices for both;
// - the strips are built (buildEdgeFoldPieces), the caller's outline gets
//   its strip joins (102) as cuts and its stray creases as cuts
//   (cutStrayCreases), the flat area is built (buildFlatFaceOutline) and
//   trimmed (trimFlatFace), the outline is split at every piece vertex
//   lying on it, gaps between consecutive piece elements are closed
//   (closeChainGaps) and the flat area follows the strips in the result.
// A 601st run raises the fold fault with nothing left over.
//
// With loop copies the strips and the flat area are also handed back as
// loops (chainsToLoopCopies). On a narrow face whose two strips fit
// (matchTwoEdgeFolds) a flat area of two loops becomes two flat pieces
// (splitFlatFaceInTwo).
//
// makeSingleChain: a new chain of kind 0 holding the list, with its box.
// chainsToLoopCopies: one new loop per chain with elements, holding a copy
// of them merged where they continue one another (tolerance 0.01).
// splitFlatFaceInTwo: the closed loops of the flat list; when there are
// exactly two and neither is thin (area below 0.015 times its length) the
// list keeps the first and the second is returned, else null and the list
// stays.
// trimFlatFace: the flat list starts at its longest fold element, and a
// fold element another element crosses more than 0.05 from its ends is
// split there; whether it changed.
#include <cstdint>
#include <vector>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "fold/mesh/edge_fold_runs.h"

namespace engine {
struct Chain;
struct EngineContext;
struct Loop;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

inline constexpr int16_t kFlatPiece = 0;
inline constexpr int16_t kBendStripPiece = 2;

engine::Chain* makeSingleChain(engine::Item* list);

engine::Loop* chainsToLoopCopies(const engine::Chain* chains);

engine::ItemListPtr splitFlatFaceInTwo(engine::Item** flat);

// Receives the pieces as loops: the strips, and the flat area.
struct EdgeFoldLoopCopies {
  engine::Loop* pieces = nullptr;
  engine::Loop* flat = nullptr;
};

// The bend strip of run `index` (null when the run has no strip); the
// chains it gives are the caller's. A fold run of several elements with as
// many inner-side elements gives one strip part per fold element, each of
// twelve elements, cut from the next across the profile's stations.
engine::Chain* buildEdgeFoldPieces(const SceneDesign* design, const std::vector<EdgeFoldRun>& runs,
                                   float joiningWidth, size_t index);

// The flat area: the inner sides of the strips joined through the cut
// runs between them, each cut run entered where the strip's side meets it
// (or through the strip's straight profile where it meets none); gaps up
// to 0.002 closed. Null without runs.
engine::ItemListPtr buildFlatFaceOutline(const std::vector<EdgeFoldRun>& runs);

bool trimFlatFace(engine::Item** flat);

engine::Chain* splitEdgeFolds(engine::EngineContext* workspace, const SceneDesign* design, const Face* face,
                              engine::Item** outline, float shortestFoldLength, int mode,
                              const EdgeFoldClasses& classes, EdgeFoldLoopCopies* loopCopies = nullptr);

}  // namespace fold
