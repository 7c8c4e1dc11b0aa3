#pragma once
// Writing a finished solve into the folds: the selected folds take the
// requested angle, the folds the solver moved take its answers, and the
// mirrored and three-fold groups of a fold follow a fold that changed; and,
// before a solve, the closures of the selected designs folded to the angle.
#include <cstdint>

namespace engine {
struct EngineContext;
struct EngineView;
}

namespace fold {

struct Fold;
struct FoldGroup;
struct FoldSelectionEntry;
struct FoldSolveWork;
struct Scene3D;
struct SceneDesign;

// Modes of applySelectionAngles (as of the fold tools): a drag step, the
// final step, a step recording no fold state, a step that always records.
inline constexpr int32_t kAngleDragStep = 1;
inline constexpr int32_t kAngleFinalStep = 2;
inline constexpr int32_t kAngleUnrecordedStep = 3;
inline constexpr int32_t kAngleRecordedStep = 4;

// The angle (radians) a selected fold takes for the tools' angle in
// degrees: the negated angle on a reversed fold, -1e-7 there for 0.
float selectionTargetAngle(const Fold& fold, float degrees);
// Whether any selected fold is off its target: by more than 1e-5, or by
// more than 1e-7 when the target lies within 1e-5 of 0.
bool selectionChangesAt(const Scene3D& scene, float degrees);

// Every selected fold the work holds no answered target for takes the
// angle (degrees; a reversed fold the negated angle, just off 0 for 0),
// unless it is a bend held by a fold group; then every answered target
// (state 1 or more) of the work puts its angle on its fold. A fold that
// changed has its faces and bend marked for rebuilding; its previous state
// goes into the open undo step in mode 4, and in modes 1 and 2 when the
// view (read only in those modes; null: none) has no fold drag under way, unless a closure group of kind
// 8, 12 or 13 holds it (or held a fold before it). Without groups of
// kinds 8, 11, 12 or 15 in the work, the selected folds' stacking values are
// cleared; the folds the solver moved keep their positions in vertex groups
// (kinds 6 to 12) unless they lie flat.
void applySelectionAngles(engine::EngineContext* workspace, const engine::EngineView* view,
                          const FoldSolveWork* work, int32_t mode, float degrees);

// After the fold's angle changed: a mirrored pair (kind 4) gives the other
// fold the same angle; a three-fold group (kind 5) keeps its first fold at
// a and the other two at m, with m = a/2 + pi/2 (a > 0) or a/2 - pi/2, from
// whichever fold moved. The folds that follow are marked for rebuilding.
// Nothing for another kind or a fold the group does not hold.
void refreshPairGroup(FoldGroup* group, Fold* fold);

// Folding the closures of the selected designs with the fold selection. A
// closure's folds move together: when the fold tools set an angle, each
// closure of a selected design first takes it through its own constraints
// (the four-corner rule for closure kinds above 3, the paired-group rule for
// the others), and when any closure answered, the fold-angle solver is not
// run: the selected folds simply take the angle. The closure code, built
// above the solver, reaches it through the design's setter
// (closureAngleSetterOf), by default the fold library's table.
//
// Without a setter no design has closures to fold: nothing answers and the
// solver runs as for any selection.
struct ClosureAngleSetter {
  // Whether the design has closure records.
  bool (*hasClosures)(const SceneDesign* design) = nullptr;
  // Folds every closure of the design to the angle (degrees) for the
  // design's group of the selection, after clearing each closure's solve
  // link, solve flag and laid-out bump face and resetting the bump
  // generator; the first non-zero answer of its closures, 0 when none
  // answered.
  int32_t (*foldClosures)(engine::EngineContext* workspace, SceneDesign* design,
                          const FoldSelectionEntry* selection, float degrees) = nullptr;
};

// The fold library's own table, defined with its operations
// (fold/operations): the closure records of the design.
const ClosureAngleSetter& closureAngleSetter();
// The setter the design answers to: its own (SceneDesign::closureTables),
// else the library's.
const ClosureAngleSetter& closureAngleSetterOf(const SceneDesign* design);

// Folds the closures of every design of the workspace's fold selection to
// the angle (degrees); true when a closure answered, so that the solver has
// nothing left to solve. Every design with closures is folded, also after
// one answered.
bool foldSelectionClosures(engine::EngineContext* workspace, float degrees);

}  // namespace fold
