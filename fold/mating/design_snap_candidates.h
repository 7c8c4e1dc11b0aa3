#pragma once
// The snap candidates of a whole design: the features of its faces gathered
// into a candidate table and tidied.
#include <cstdint>

#include "fold/mating/snap_candidate.h"

namespace fold {

// Drops the outline tabs (kind 0) among the entries [first, *count) whose
// rectangle (width across the base, depth into the tab) comes within 3 of an
// end of an outline notch (kind 2) of the same face; a notch narrower than
// half the tab's depth running across the tab's direction spares it. Later
// entries close up in order and *count drops.
void dropTabsOverNotches(SnapCandidate* table, int32_t first, int32_t* count);

}  // namespace fold
