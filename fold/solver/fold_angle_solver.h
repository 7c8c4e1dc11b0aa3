#pragma once
// The fold-angle solver: the selected folds of the scene set to requested
// angles, the angles spread through the fold groups of every design the
// selection reaches through mates.
//
// Order: the designs of the selection, then those reached through mates
// (breadth first, at most kMaxSolveDesigns); one target per selected fold,
// filed into its groups; then the groups one at a time, the one with the
// highest priority among those driven by a known angle first, each solved
// group's new angles applied to its folds (setFoldAngle) before the next; a
// bending fold whose angle changed has its bend points placed again
// (calcBendGeometry).
//
// Groups solved here: folds moving together (kind 0), tubes of four folds
// (1, 2: fold/solver/paired_fold_solver), mirrored pairs (3, 4), three
// folds round a vertex (5; bending folds probed at the middle angle),
// four-fold vertices (6 to 9, 11, 16: fold/solver/vertex_solvers) and
// five-fold vertices (10, 12 to 14: fold/solver/five_fold_solvers); the special closures (kind 15, the
// second groups of lock and closure pairs) and the closing steps go to the
// closure hooks (fold/placement/solver_closure_hooks). A group without solution
// ends the solve as unsolved (result kSolveFailed), except a four-fold
// vertex beside a kind-10 group, which is left alone; angles applied by
// earlier groups stay.
//
// Ownership: the work record is the caller's; solveFoldAngles allocates its
// arrays and the caller frees them (freeFoldSolveWork). The fold selection is
// only read; foldSingleFold replaces it for its call and puts it back even
// when a fold fault unwinds.
#include <cstdint>
#include <span>

namespace engine {
struct EngineContext;
}

namespace fold {

struct Fold;
struct FoldSolveWork;
struct FoldTarget;
struct SceneDesign;

inline constexpr int32_t kSolveNothing = 0;
inline constexpr int32_t kSolveDone = 1;
inline constexpr int32_t kSolveFailed = 2;
// The most designs one solve gathers.
inline constexpr int32_t kMaxSolveDesigns = 200;
// Degrees to radians as the fold engine converts them.
inline constexpr float kDegreesToRadians = 0.01745329f;

// One requested angle (degrees) per selected fold in selection order.
int32_t solveFoldAngles(engine::EngineContext* workspace, int32_t mode, std::span<const float> degrees,
                        FoldSolveWork* work);
// The one angle for every selected fold.
int32_t calcFoldGroupAngles(engine::EngineContext* workspace, int32_t mode, float degrees,
                            FoldSolveWork* work);
// Solves the one fold (angle in radians) as if it alone were selected; the
// fold ends at the requested angle whatever the result. The caller's list
// (up to 100 targets) learns the folds the solve dealt with. Unless the
// solve failed its answers are written into the folds (applySelectionAngles,
// recording nothing). The refresh after folding (updateAfterFold, refreshing
// with an update mode above 0) follows a solved fold, or any while no
// animation plays; with an update mode other than 0 the solved angles stand
// on folds outside mirrored and three-fold groups and pass to their crossing
// partners.
void foldSingleFold(engine::EngineContext* workspace, SceneDesign* design, Fold* fold, float angle,
                    int32_t updateMode, std::span<FoldTarget> callerTargets, int32_t* callerCount);
// Places the faces again across the folds of every design the work's
// targets reach (and of `also`), in folding order.
void placeSolvedDesigns(engine::EngineContext* workspace, const FoldSolveWork& work, SceneDesign* also);

}  // namespace fold
