#pragma once
// Mates in snapshots: recording a mate that a change makes, removes or
// changes, and putting recorded mates back when a snapshot is applied.
//
// A mate state (fold/model/snapshot.h) has a type: 0 the change made the
// mate (a copy is kept; undoing takes the live mate out of its face and
// design and keeps it), 1 the change removed it (the mate itself is kept;
// undoing puts it back), 2 its state changed while it was open, 3 it changed
// once made. Restoring a state exchanges 0 with 1 and 2 with 3, so the same
// snapshot serves undo and redo.
//
// The partner search, the closure tests and the mate solver steps are a
// table (mate_services.h), by default the fold library's own.
#include <cstdint>
#include <vector>

#include "fold/undo/mate_services.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct SceneDesign;
struct StateSnapshot;

// How recordMateInSnapshot records (its kind): once per mate and snapshot;
// once, with a saved state of 0; into the head mate state (made when the
// snapshot has none).
inline constexpr int32_t kRecordMateOnce = 1;
inline constexpr int32_t kRecordMateAsOpen = 2;
inline constexpr int32_t kRecordIntoHeadState = 3;

// Records the mate into the snapshot's mate states with the type (0 to 3)
// and kind above. Type 3 with a kind other than 1 or 3 records nothing into
// a snapshot that has mate states; kinds 1 and 2 record nothing for a mate
// the snapshot holds already. Types 2 and 3 keep the mate, mode type - 1,
// its side, its state as saved state (0 for kind 2) and its element set (the
// mates of the set above two elements, else the mate and its partner), and
// give the designs the mate moves a placement, unless the mate moves its own
// design or its state is 2. Types 0 and 1 keep a copy of the mate (type 0)
// or the mate itself taken out of its design's and face's lists (type 1);
// for kind 3 and a partner in the same design the design's configurations
// follow (type 0 gives each configuration without the mate an open state of
// it, type 1 takes its state out of them). Last, later states whose first
// kept mate has a positive priority and the same state, type and mode as
// the head state's hand their kept mates to the head state.
void recordMateInSnapshot(engine::EngineContext* workspace, StateSnapshot* snapshot, Mate* mate, int32_t type,
                          int32_t kind);
// Records the mate (type 3, mode 2) into every configuration of the design
// (its master's entry in the scene's configurations) that has no mate states
// yet.
void recordMateInConfigurations(engine::EngineContext* workspace, SceneDesign* design, Mate* mate);
// Whether the mate moves the design: the design is the mate's partner
// design or its partner's design; with a partner and neither, false; without
// a partner, whether the partner search's pick belongs to the design.
bool mateMovesDesign(engine::EngineContext* workspace, const SceneDesign* design, Mate* mate,
                     const MateServices& services = mateServices());
// The last mate of the mate's design on the same face whose anchor
// coincides with the mate's; null when there is none.
Mate* findMateAtAnchor(const Mate* mate);
// The designs the mate moves: its partner's side (the partner search's pick
// without a partner) with the designs mated to it, not through this mate and
// without the mate's own design.
void collectMateMovedDesigns(engine::EngineContext* workspace, Mate* mate, std::vector<SceneDesign*>* out,
                             const MateServices& services = mateServices());

// The mate part of applying a snapshot: every mate state is restored and its
// type exchanged (states 2 and 3 keep their types and saved states with
// keepTypes, as a snapshot applied once does), then the mates brought back
// or made again are given their live partners' priorities and solved again
// as their designs need, each once. *clearRedo is set when the restore asks for the redo
// list to be emptied after an undo. Returns the number of mate solver steps
// left undone because the services have no such step (0 when all were
// done).
int32_t restoreMateStates(engine::EngineContext* workspace, StateSnapshot* snapshot, bool keepTypes,
                          bool* clearRedo, const MateServices& services = mateServices());

}  // namespace fold
