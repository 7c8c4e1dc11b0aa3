#pragma once
// List operations on face outlines and fold lines before they are
// triangulated, split or drawn: long items cut into equal pieces, reference
// items split where other items end on them, runs of fold-line pieces tidied
// against the outline they lie on, and outlines with holes split level with
// each hole's leftmost point. They work in place on item lists of lines and
// arcs; inserted pieces are copies of their item (line type, pen, bridges).
#include <cstdint>

#include "engine/base/item.h"

namespace engine {
struct Chain;
}

namespace fold {

// Every line and arc of the list cut into floor(length / step) + 1 pieces
// of equal length along it, in order (10 with the step 5 gives three); an
// item shorter than the step stays whole, and so does every item for a step
// of 0 or less.
void splitLongElements(float step, engine::Item* list);

// For every item but the last: where its end lies within 0.02 of a reference
// item and more than 0.005 along it from both its ends, that reference item
// is split at the nearest point. 1 when some reference item was split.
int32_t splitItemsAtTouchingEnds(engine::Item* list, engine::Item* reference);

// Tidies fold-line pieces against the reference items they lie on:
// successive pieces that meet on one reference item (the meeting point
// within 0.07 of it and inside it, the outer ends within 0.005) are merged;
// a cut piece (line type 1) whose middle lies within 0.07 of a reference
// item takes its line type; of two fold-type pieces meeting at a corner
// (end tangents' dot product below 0.9) the one more than 4 times shorter,
// else the one less aligned with the whole run, becomes a cut.
void tidyFoldLinePieces(engine::Item** list, const engine::Item* reference);

// Splits the outer boundary of an outline with holes (each hole joined by a
// pair of slit lines of line type 99) where the ray from the hole's leftmost
// point towards the outline's left edge first meets it.
void splitOutlineAtHoleLevel(engine::Item* list);
// splitOutlineAtHoleLevel on every chain whose marker is 0.
void splitChainsAtHoleLevel(engine::Chain* chains);

}  // namespace fold
