#pragma once
// The snap candidates of a whole design: the features of its faces gathered
// into a candidate table and tidied.
#include <cstdint>

#include "engine/base/item.h"
#include "fold/mating/snap_candidate.h"

namespace fold {

struct Face;
struct SceneDesign;

// The whole face as a tab: a flat face hanging on exactly one fold whose free
// outline (the working outline W less the run along the fold) measures as a
// tab across the fold line, no wider than the fold + 10.01 nor higher than
// 60, and symmetric about the fold's middle. Kind-4 candidates already in the
// table for the face must lie along that fold. Appends at most one kind-0
// candidate at table[*count].
void addFlapTabCandidate(SceneDesign* design, Face* face, const engine::Item* outline, int32_t* count,
                         SnapCandidate* table);

// Drops the outline tabs (kind 0) among the entries [first, *count) whose
// rectangle (width across the base, depth into the tab) comes within 3 of an
// end of an outline notch (kind 2) of the same face; a notch narrower than
// half the tab's depth running across the tab's direction spares it. Later
// entries close up in order and *count drops.
void dropTabsOverNotches(SnapCandidate* table, int32_t first, int32_t* count);

}  // namespace fold
