#pragma once
// Applying a snapshot: puts the 3D scene into the state a snapshot
// (fold/model/snapshot.h) describes, for the 3D view's Undo and Redo, for
// stepping an animation forward and back, for the pending animation frame,
// for a design configuration and for a snapshot given by the caller.
//
// Every kind of entry is exchanged with the current state, so that after
// the call the snapshot holds what the scene held before and applying it
// again reverses the change: designs added and removed, whole fold models,
// joins, meshes, the 2D designs the scene's designs come from, mates,
// placements, fold angles, face curves, 3D dimensions, face-anchored items
// and links between designs. Undo and Redo then move the snapshot to the
// other list; animation frames move between their animation's two lists;
// frames, the pending frame and configurations leave an undo step behind,
// so that applying them can itself be undone.
//
// The order is fixed: structural entries (joins; added and removed designs
// with fold models; meshes) first, then the 2D designs, mates, placements,
// fold angles, face curves, dimensions, anchors and links, then the moves
// between lists.
//
// Re-solving folds and placing faces again across their folds is the fold
// solver's: this edition sets the saved angles directly and leaves the faces
// where they stand (see SnapshotServices).
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct Fold;
struct Face;
struct SceneDesign;
struct StateSnapshot;

// What applySnapshot applies (the source of a null snapshot in brackets).
inline constexpr int32_t kApplyUndo = 0;          // the head of the undo list
inline constexpr int32_t kApplyRedo = 1;          // the head of the redo list
inline constexpr int32_t kApplyFrameForward = 2;  // the current animation's next frame
inline constexpr int32_t kApplyFrameBack = 3;     // its last played frame
inline constexpr int32_t kApplyPendingFrame = 4;  // the scene's pending frame
inline constexpr int32_t kApplyConfiguration = 5;  // the configuration list's last played entry
inline constexpr int32_t kApplyGiven = 6;          // a snapshot given by the caller (else the redo head)

// What applySnapshot answers.
inline constexpr int32_t kApplyNothing = 0;  // no scene or nothing to apply
inline constexpr int32_t kApplyDone = 1;
inline constexpr int32_t kApplyRebuild = 2;  // fold models, fold groups or a 2D workspace changed

// The scene-level steps of the fold solver that applying a snapshot calls:
// placing a design's faces again across its folds from its base face,
// folding one fold through the solver to an angle (true when the solver set
// it), and the refresh of a design's display after its state changed.
// Without them the saved angles are set directly and the faces stay where
// they are. Further, the steps of the subjects that record into snapshots:
// bent hardware shown bent to its restored angles and the bent models no
// design shows any more purged (the hardware bending,
// fold/hardware/hardware_bending.h), and the mate pairs an undo step
// connected or opened put back (fold/mates/step_mates.h). Without them
// hardware stays as it is shown and no step's mate pairs change.
struct SnapshotServices {
  void (*placeDesignFaces)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  bool (*solveFold)(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle) = nullptr;
  void (*refreshDesign)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  void (*rebendHardware)(engine::EngineContext* workspace, SceneDesign* design) = nullptr;
  void (*purgeUnusedModels)(engine::EngineContext* workspace) = nullptr;
  int32_t (*restoreStepMates)(engine::EngineContext* workspace, StateSnapshot* step, bool redo) = nullptr;
};
// The fold library's steps, one constant table: declared here, defined by
// the library's operations (fold/operations/fold_operations.cpp) from the
// subjects above this folder that give them.
const SnapshotServices& snapshotServices();

// Applies the snapshot (or, for null, the type's source above) of the given
// type and answers kApplyNothing, kApplyDone or kApplyRebuild.
int32_t applySnapshot(engine::EngineContext* workspace, int32_t type, StateSnapshot* snapshot);

// The parts of applying a snapshot that other operations use alone.
// Exchanges the snapshot's dimension change with the scene's dimensions;
// false when a dimension was not found (the exchange stops there).
bool exchangeDimensions(engine::EngineContext* workspace, StateSnapshot* snapshot);
// Exchanges the snapshot's links between designs with the scene's.
void exchangeDesignLinks(engine::EngineContext* workspace, StateSnapshot* snapshot);
// Takes out of their lists the face-anchored items that are in, and puts
// back those that are out (on the face of their design holding the saved
// point, else the nearest); each change's attached flag is toggled.
void exchangeFaceAnchors(engine::EngineContext* workspace, StateSnapshot* snapshot);
// Puts the snapshot's saved 2D workspace state back when the workspace's
// first named section still has the saved name, and frees the record in
// any case; false when the names differ.
bool restoreSavedWorkspaceState(StateSnapshot* snapshot);

}  // namespace fold
