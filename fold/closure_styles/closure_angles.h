#pragma once
// Angles of analysed corner closures and gable-top cartons as the solvers,
// the fold model and the closure code read and adjust them: the closure a
// mate belongs to, a carton top's side-fold angle, its main folds folded
// again, and the back-off of gable corner angles. The glue angle limits of a
// carton's tops are searched in fold/closure_styles/milk_glue_limits.h.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct Fold;
struct FoldGroup;
struct Mate;
struct MilkCartonTop;
struct SceneDesign;

// The last closure entry one of whose corners has the mate's face among its
// five faces; -1 when none, 0 when the design has no closure block.
int32_t findClosureOfMateFace(const SceneDesign* design, const Mate* mate);

// With the block square and the top's four upper corners found: the present
// angle (degrees) of the side fold whose middle lies nearer the fold's
// middle; else 0.
float getMilkSideFoldAngleAt(const SceneDesign* design, int32_t top, const Fold* fold);
// The same for the side fold nearer the group's corner point, the top taken
// from the group; sets the top's side-fold flag.
float getMilkSideFoldAngle(SceneDesign* design, const FoldGroup* group);

// The extra gable folds marked again and every top's first main fold folded
// to its present angle.
void reapplyMilkMainFolds(engine::EngineContext* workspace, SceneDesign* design);

// Degrees taken off a gable corner group's target angle (radians given):
// linear between the breakpoints 0, 1, 10, 40, 60 and 90 degrees.
float gableAngleBackoff(float radians);

}  // namespace fold
