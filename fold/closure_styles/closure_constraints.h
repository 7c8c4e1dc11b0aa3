#pragma once
// How the folds of a design's closures follow one another: the corners of a
// four-corner closure solved from their panel angles (for a wanted height
// across the diagonal, or directly), and the closure solved again once its
// folds have moved.
#include "fold/model/closure_record.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct FoldSelectionEntry;
struct SceneDesign;

// Solves a corner standing on panels at the angles a1 and a2: the far
// corner r of a unit square on the panel vectors q1 and q2 (r . q1 = r . q2
// = 1, |r|^2 = 2), r = ((1 - z sin a1) / cos a1, (1 - z sin a2) / cos a2, z), z the
// larger root of G z^2 + F z + (cos^2 a2 + cos^2 a1 - 2 cos^2 a1 cos^2 a2)
// with F = -2 (cos^2 a1 sin a2 + cos^2 a2 sin a1) and G = sin^2 a2 cos^2 a1
// + cos^2 a2 (no real root counts as one double root). Stores the inputs,
// their sines and cosines, r and the panel vectors, the angle across the
// diagonal (minus the angle between q1 - r / 2 and q2 - r / 2) and the two
// corner angles (at q1 between -y and r - q1, at q2 between -x and r - q2).
// Returns the second corner angle.
float solveClosureCorner(float a1, float a2, ClosureCornerSolution* corner);

// Solves the corner, then moves both panel angles towards the right angle
// or away from it (in shares of how far each is from it, or 0.6 each while
// the diagonal is 0.15 or more from the target) until the angle across the
// diagonal is within 1e-5 of the target, at most 20 steps of at most 0.5.
// With both panels at right angles the corner is solved there and left.
void solveClosureCornerForHeight(float a1, float a2, float target, ClosureCornerSolution* corner);

// Solves each corner for its height (the angle of its fold A) from its
// panel angles (pi less the angles of folds D and C), sets each corner's
// folds from the solutions (C half the next corner's first and this one's
// second panel angle plus a right angle, A the diagonal angle, B and D the
// corner angles) and places the corner bends.
void updateFourCornerClosure(engine::EngineContext* workspace, SceneDesign* design, ClosureRecord* closure);

// Sets the selected folds of a four-corner closure to the angle: a
// selected fold A, B or E solves its corner again for the height, a fold C
// or D solves it directly from its panels; the corners' folds then follow
// (C at pi less half the next corner's first and this one's second panel
// angle) and the bends are placed. 1 when a corner changed, else 0.
int setFourCornerClosureAngle(engine::EngineContext* workspace, SceneDesign* design,
                              const FoldSelectionEntry* selection, ClosureRecord* closure, float angle);

// When both folds have a role in the same closure record of the design:
// true, after solving that closure again unless it is fixed (a four-corner
// closure by updateFourCornerClosure, any other by updateClosurePose).
// False without closure records, when either fold plays no part in one or
// when they belong to different closures.
bool refreshSharedClosure(engine::EngineContext* workspace, SceneDesign* design, const Fold* fold,
                          const Fold* otherFold);

}  // namespace fold
