#pragma once
// Edits of a fold's line: the gaps between its pieces bridged, with the
// break loops on either side of each gap, and the line types of the chains
// lying along it taken over.
#include <cstdint>

namespace engine {
struct Chain;
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct SceneDesign;

// For every gap above 0.01 between consecutive pieces of the fold line:
// each face's outline (near face for side 1, far face for side 2) is cut at
// the gap's two ends and closed by the chord between them; the smaller of
// the two loops joins the fold's break loops of that side (loops, then
// moreLoops) and the face becomes the side's face (bendFace1, bendFace2).
// The chord itself (line type 0) goes into the fold line across the gap.
void fillFoldLineGaps(Fold* fold);

// A fold with the chains found lying along its line.
struct FoldChainEntry {
  Fold* fold = nullptr;
  engine::Chain* chains = nullptr;  // owned until marked; linked through next
  int16_t flag = 0;                 // set: the chains are to become the fold's line
};

// For each entry with chains: with the flag set, copies of all chain items,
// each chain turned to run like the fold line (start to end) and the
// chains in order along it, have their gaps bridged along the fold line
// (line type 2); when that bridges anything, the bridging pieces replace
// the fold's line (replaceFoldElement: the first is the fold's, each
// further one a new fold of the design) and the entry is done. Otherwise the fold is marked, and
// every chain item whose two ends lie within 0.015 of the fold line gives
// the stretch of the line between the points nearest its ends its line
// type (1, 4 and 9 become 103) on layer 0, the line being split there.
// The chains are then freed and the entry's list cleared.
void markFoldLineUnderChains(engine::EngineContext* workspace, SceneDesign* design, FoldChainEntry* entries,
                             int32_t count);

}  // namespace fold
