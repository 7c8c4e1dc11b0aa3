#pragma once
// The mate pairs an undo step connected: recorded with the step (with the
// designs and folds the connection may move), opened again when the step is
// undone and connected again when it is redone; and the pairs a removal of
// designs opened, connected again when it is undone.
//
// Undoing releases the pair as the unglue does: the fold models of the
// designs tied through it are released, its mate folds and fold groups
// taken away (releaseMate) and both mates left open with their partner
// links, so that redoing connects the mate again to the partner it has
// (applyMate in its reconnect mode, which folds nothing: the step's fold
// states bring the angles back).
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Mate;
struct StateSnapshot;

// The value a connection of the mate tools and mate all records.
inline constexpr int32_t kStepMateConnected = 1;
// The value of a pair opened by removing designs.
inline constexpr int32_t kStepMateDetached = 3;

// Puts the mate entry (mate, value) at the front of the step's mate entries
// and records the placements and fold angles of the designs tied to the
// mate and to its partner (recordMateGroupDesigns); the pair joins the
// step's connected pairs. Nothing without a step or a mate.
void addStepMateRecord(engine::EngineContext* workspace, StateSnapshot* step, Mate* mate, Mate* partner,
                       int32_t value);

// Records a pair the step opened because one side left the scene (the
// removal of designs): undoing the step connects it again, redoing it opens
// it again and cuts its partner links. The partner's side is released by
// the caller. Nothing without a step or a mate.
void addStepMateOpening(StateSnapshot* step, Mate* mate, Mate* partner, int32_t value);

// The pairs of a step applied: undo goes newest first, redo oldest first;
// each connected pair is opened (when one of its mates is in the scene) and
// each open pair connected again (when both are). The number of pairs
// changed.
int32_t restoreStepMates(engine::EngineContext* workspace, StateSnapshot* step, bool redo);

}  // namespace fold
