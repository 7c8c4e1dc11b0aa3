#pragma once
// Writing a finished solve into the folds: the selected folds take the
// requested angle, the folds the solver moved take its answers, and the
// mirrored and three-fold groups of a fold follow a fold that changed.
#include <cstdint>

namespace engine {
struct EngineContext;
}

namespace fold {

struct Fold;
struct FoldGroup;
struct FoldSolveWork;

// Modes of applySelectionAngles (as of the fold tools): a drag step, the
// final step, a step recording no fold state, a step that always records.
inline constexpr int32_t kAngleDragStep = 1;
inline constexpr int32_t kAngleFinalStep = 2;
inline constexpr int32_t kAngleUnrecordedStep = 3;
inline constexpr int32_t kAngleRecordedStep = 4;

// Every selected fold the work holds no answered target for takes the
// angle (degrees; a reversed fold the negated angle, just off 0 for 0),
// unless it is a bend held by a fold group; then every answered target
// (state 1 or more) of the work puts its angle on its fold. A fold that
// changed has its faces and bend marked for rebuilding; its previous state
// goes into the open undo step unless the mode is 3 or a closure group of
// kind 8, 12 or 13 holds it (or held a fold before it). Without groups of
// kinds 8, 11, 12 or 15 in the work, the selected folds' stacking values are
// cleared; the folds the solver moved keep their positions in vertex groups
// (kinds 6 to 12) unless they lie flat.
void applySelectionAngles(engine::EngineContext* workspace, const FoldSolveWork* work, int32_t mode,
                          float degrees);

// After the fold's angle changed: a mirrored pair (kind 4) gives the other
// fold the same angle; a three-fold group (kind 5) keeps its first fold at
// a and the other two at m, with m = a/2 + pi/2 (a > 0) or a/2 - pi/2, from
// whichever fold moved. The folds that follow are marked for rebuilding.
// Nothing for another kind or a fold the group does not hold.
void refreshPairGroup(FoldGroup* group, Fold* fold);

}  // namespace fold
