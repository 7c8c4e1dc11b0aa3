#pragma once
// The snap candidates of a whole design: the features of its faces gathered
// into a candidate table and tidied.
#include <cstdint>

#include "engine/base/item.h"
#include "engine/geometry/item_list.h"
#include "fold/mating/snap_candidate.h"

namespace engine {
struct EngineContext;
}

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

// Appends the candidates of the design's faces to table from *count on, at
// most up to kMaxSnapCandidates, keeps one of each facing pair of fold tabs,
// drops the outline tabs cut by notches and recounts the snap state's sides
// when the table is the scene's.
void collectSnapCandidates(engine::EngineContext* workspace, SceneDesign* design, SnapCandidate* table,
                           int32_t* count);
// Writes the candidates of one face (its slot holes, its outline tabs and
// notches, the face as a flap tab) from table[0] on, at most room of them;
// returns how many. None for a design torn apart (state word 15 positive).
int32_t collectFaceSnapCandidates(SceneDesign* design, Face* face, int32_t room, SnapCandidate* table);
// The face's outline as the snap finders see it, a new list: a copy of the outline, or with inner items those items with the
// fold lines of the face's folds run into them.
engine::ItemListPtr faceWorkingOutline(const SceneDesign* design, const Face* face);

// Drops the outline tabs (kind 0) among the entries [first, *count) whose
// rectangle (width across the base, depth into the tab) comes within 3 of an
// end of an outline notch (kind 2) of the same face; a notch narrower than
// half the tab's depth running across the tab's direction spares it. Later
// entries close up in order and *count drops.
void dropTabsOverNotches(SnapCandidate* table, int32_t first, int32_t* count);

}  // namespace fold
