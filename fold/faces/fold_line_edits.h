#pragma once
// Edits of a fold's line: the gaps between its pieces bridged, with the
// break loops on either side of each gap.
namespace fold {

struct Fold;

// For every gap above 0.01 between consecutive pieces of the fold line:
// each face's outline (near face for side 1, far face for side 2) is cut at
// the gap's two ends and closed by the chord between them; the smaller of
// the two loops joins the fold's break loops of that side (loops, then
// moreLoops) and the face becomes the side's face (bendFace1, bendFace2).
// The chord itself (line type 0) goes into the fold line across the gap.
void fillFoldLineGaps(Fold* fold);

}  // namespace fold
