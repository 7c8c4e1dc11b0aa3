#pragma once
// Undo steps of the 3D scene.
//
// Every change a 3D operation makes to the scene is one undo step: a
// snapshot (fold/model/snapshot.h) at the head of the scene's undo list. The
// operation opens the step before it changes anything (beginUndoStep), the
// recording operations add entries to it while it works (fold angles
// through setFoldAngle, placements, fold states, meshes, added designs,
// mates), and the operation ends the step (trimUndoSnapshots) or, when it
// fails, cancels it (cancelUndoStep). The 3D view's Undo and Redo apply the
// newest step of the undo or redo list.
//
// Recording mode (Scene3D::undoRecordingMode): 0 not recording; 1 or 2 while
// a step records; 3 once a step was asked for while one was open. Such a
// nested request opens nothing (beginUndoStep answers null) and the open
// step goes on collecting; it ends with the outer operation. A nested
// operation therefore ends and cancels nothing: cancelUndoStep takes the
// step its caller opened and does nothing for null, so a nested failure
// never frees the outer operation's step. UndoStepScope does this for its
// owner, and cancels a step left open when a fold fault unwinds it.
//
// Opening a step empties the redo list. Ending one keeps the list at ten
// heavy steps (steps that added or removed designs or meshes) and any
// number of lighter steps newer than the tenth.
#include <cstdint>

#include "engine/base/point2d.h"
#include "fold/undo/mate_services.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Dimension3D;
struct Face;
struct Fold;
struct FoldState;
struct Mate;
struct Mesh;
struct Scene3D;
struct SceneDesign;
struct SolidModel;
struct StateSnapshot;

inline constexpr int32_t kUndoNotRecording = 0;
inline constexpr int32_t kUndoRecording = 1;
inline constexpr int32_t kUndoRecordingAll = 2;
inline constexpr int32_t kUndoNestedRequest = 3;
// The heavy steps the undo list keeps.
inline constexpr int kMaxHeavyUndoSteps = 10;

// ---- the steps ----

// Opens a step: the redo list is freed, a new snapshot goes to the head of
// the undo list and the recording mode becomes mode (1 or 2); returns the
// snapshot. While a step records, the mode becomes 3 and null is returned.
// Null without a scene.
[[nodiscard]] StateSnapshot* beginUndoStep(Scene3D* scene, int32_t mode);
// The head of the undo list while the recording mode is nonzero, else null.
StateSnapshot* currentUndoStep(engine::EngineContext* workspace);
// Removes and frees the step the caller opened (what beginUndoStep gave
// it), when it is the newest step and recording: the recording mode becomes
// 0. Nothing for null (a nested request) or for any other step.
void cancelUndoStep(engine::EngineContext* workspace, const StateSnapshot* opened);
// Ends the newest step: of consecutive closure mate states on one design
// only the first stays; the list is cut after the tenth heavy step; the
// recording mode becomes 0; while an animation with frames is current, a
// step with placements, fold, face or mate states is merged into the
// scene's pending frame (made when missing; its flag set when it existed,
// the step has mate states and the frame fold states). Returns, and stores
// in the step, one plus the hidden-design flag of the scene's view (0
// without a view). The closure mates are those the mates' closure test
// names.
int16_t trimUndoSnapshots(engine::EngineContext* workspace, const MateServices& mates = mateServices());
// Merges the newest step into the step below it and drops the newest's
// place: its placements of designs the lower step also places are released,
// the rest go before the lower step's; the lower step's added designs and
// fold models are appended (a design already named is not named twice), its
// join entries move; without workspace entries of its own the newest takes
// the lower step's. The lower step's record and remaining entries are
// freed. Nothing without a second step.
void mergeUndoSteps(engine::EngineContext* workspace);

// An operation's step: opened on construction (beginUndoStep), ended by
// end() (trimUndoSnapshots) or cancel(); a step still open when the scope
// goes (a failure, a fold fault unwinding) is cancelled. A nested scope
// (one opened while another records) holds no step and ends nothing.
class UndoStepScope {
 public:
  UndoStepScope(engine::EngineContext* workspace, int32_t mode);
  ~UndoStepScope();
  UndoStepScope(const UndoStepScope&) = delete;
  UndoStepScope& operator=(const UndoStepScope&) = delete;

  // The step this scope opened; null when nested or without a scene.
  StateSnapshot* step() const { return step_; }
  // Ends the step (trimUndoSnapshots) when this scope opened one and returns
  // the step's view flag; 0 otherwise.
  int16_t end();
  // Cancels the step when this scope opened one.
  void cancel();

 private:
  engine::EngineContext* workspace_;
  StateSnapshot* step_;
};

// The scene's undo list set aside while frames are only shown (the
// preparations of an animation): what the showing records is let go when
// the scope ends and the list comes back.
class UndoSetAside {
 public:
  explicit UndoSetAside(Scene3D* scene);
  ~UndoSetAside();
  UndoSetAside(const UndoSetAside&) = delete;
  UndoSetAside& operator=(const UndoSetAside&) = delete;

 private:
  Scene3D* scene_;
  StateSnapshot* kept_;
};

// ---- recording into the newest step ----

// While the mode is 1 or 2 and the newest step has not yet recorded every
// design's placement, records a placement of every design of the scene that
// it does not hold yet, and marks it done.
void recordAllPlacements(engine::EngineContext* workspace);
// When the snapshot has no fold state of the fold yet, pushes one at the
// head of its list with the fold's angle, layer offset and depth and its
// position in the design's folding order.
void recordFoldState(StateSnapshot* snapshot, SceneDesign* design, Fold* fold);
// A new fold state with the values of the given one (unlinked).
FoldState* copyFoldState(const FoldState& from);
// Appends a fold state whose values before and after are both the fold's
// current ones.
void appendFoldState(SceneDesign* design, Fold* fold, FoldState** slot);
// Sets the values after of every fold state from its fold.
void captureFoldStatesAfter(StateSnapshot* snapshot);
// A new fold-state list, newest first, one entry (current values) for each
// fold of the design's folding order that is not broken.
FoldState* collectFoldStates(SceneDesign* design);
// Takes the list (consumed): its entries whose folds the snapshot does not
// hold and that did not move (broken, or within 1e-5 of the entry's angle)
// go into the snapshot, the others are freed. Then the folds of the mate's
// first linked element and every fold that moved by less than 2e-4 radians
// (on the circle) are taken out of the snapshot, broken folds excepted; the
// mate's priority becomes 4.
void mergeFoldStates(StateSnapshot* snapshot, FoldState* list, Mate* mate);
// When the mesh has normals, appends an entry with the model, the mesh and a
// full copy of its contents to the snapshot's changed meshes.
void recordMeshInUndoStep(StateSnapshot* snapshot, SolidModel* model, Mesh* mesh);
// The ways recordDimensionInStep keeps a dimension: the dimension itself
// (taken out of the scene by the caller), its number only (the change added
// it), or a copy of its contents (any other kind).
inline constexpr int32_t kRecordDimensionItself = 1;
inline constexpr int32_t kRecordDimensionCopy = 2;
inline constexpr int32_t kRecordDimensionNumber = 3;
// Records the dimension in the snapshot's dimension change (made on first
// use): itself among the removed, its number among the added, or a copy
// among the changed unless a copy of that number is there already.
void recordDimensionInStep(StateSnapshot* snapshot, Dimension3D* dimension, int32_t kind);
// Appends a saved model naming the design to the snapshot's added designs;
// with intoAnimation also gives the frames of the current animation a
// placement of the design when any frame is offset from the animation's
// reference point by more than 1e-4. The scene's pending design is cleared.
void recordAddedDesign(engine::EngineContext* workspace, SceneDesign* design, StateSnapshot* snapshot,
                       bool intoAnimation);
// recordAddedDesign for the design and every design after it.
void recordAddedDesigns(engine::EngineContext* workspace, SceneDesign* first, StateSnapshot* snapshot,
                        bool intoAnimation);
// Fills the snapshot with the whole state of one design: one fold state
// (before and after its current values) for every fold of the design but the
// broken ones and those dropped as duplicates; one face state for every face
// with curve data (its parameters, or 0, 0, pi, 0, 0); one mate state for
// every mate that moves the design (type 2 kind 2 for an open mate, type 3
// kind 1 for a made one). What the snapshot held of these is freed.
void recordDesignState(engine::EngineContext* workspace, SceneDesign* design, StateSnapshot* snapshot);
// Copies the placements, fold states, mate states and mesh entries of the
// snapshot into the target (made when the slot is empty), skipping entries
// for designs, folds, mates and meshes the target holds already.
void mergeSnapshot(const StateSnapshot* snapshot, StateSnapshot** target);

// Drops from the snapshot (returning them to their lists) the entries that
// hold the scene as it stands: a placement whose design's base face frame
// (the design's own frame without a base face) has each rotation value
// within 1e-5 and each translation value within 0.015 of the placement's,
// and a fold state whose angle lies within 1e-5 of its fold's.
void pruneUnchangedSnapshotEntries(StateSnapshot* snapshot);

// While an animation with frames is current, merges a step with placements,
// fold, face or mate states into the scene's pending frame (made when
// missing); the frame's flag is set when the frame existed, the step has
// mate states and the frame fold states.
void mergeIntoPendingFrame(Scene3D* scene, const StateSnapshot* step);

// The face of the design whose outline holds the point (within 0.005),
// else the one whose outline lies nearest; null without faces.
Face* faceHoldingPoint(SceneDesign* design, engine::Point2D point);

// ---- after a design's model was rebuilt ----

// After the design's faces and folds were rebuilt (the old records still
// alive): points every fold state of the undo and redo lists that names the
// design at the design's fold whose reference point (its middle) lies
// nearest to the recorded fold's, with its order number, and every face
// state at the design's face whose outline box centre lies nearest to the
// recorded face's, with its number.
void refreshSnapshotRefs(engine::EngineContext* workspace, SceneDesign* design);
// Gives each face-anchored item of the scene's two lists whose design shares
// the design's master the face of its design whose outline holds the centre
// of the item's anchor box (within 0.005), else the face whose outline lies
// nearest to it, with its number.
void reanchorFaceAnchors(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
