#pragma once
// Faceted arcs made whole again: runs of short straight pieces that
// approximate an arc (as tessellated or exported outlines hold them) are
// replaced by the one arc through the run's first, middle and last points.
#include "engine/base/item.h"

namespace fold {

// Replaces, in place, each run of two or more consecutive straight pieces
// that join end to start, share one line type, are each shorter than
// longestPiece, are of nearly equal length (each within 0.045 and within
// 15 % + 0.005 of the run's first piece) and turn by small angles (the
// cosine between neighbours at least 0.8 for line types 1 and 261, 0.97 for
// others) by one arc of that line type through the run's first, middle and
// last points, provided every piece end and middle lies within the
// tolerance of the arc; a run that returns onto its start becomes a full
// circle when it has more than 6 pieces and otherwise leaves its last piece
// out. A run that does not fit is left as it is. Returns how many runs were
// replaced.
int refitFacetedArcs(engine::Item** list, float tolerance, float longestPiece);

}  // namespace fold
