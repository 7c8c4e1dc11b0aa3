#pragma once
// The mates and flap sides of a closure's corners. addConFourMate glues the
// flap of a four-fold glued corner onto its glue-to face with a pair of
// mates (kind 2 on the flap, kind 3 on the glue-to face) built on the
// corner's flat glue transform, and writes the glue mark into the design's
// source drawing when the pair is new. setConFourFlapOutside decides on
// which side of a five-fold gusset corner's main and side folds the gusset
// lies and sets the corner folds' target angles from it.
//
// The mates made belong to the design's mate list and to their faces.
#include <cstdint>

#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct FoldGroup;
struct SceneDesign;

// The mate context and result record of the mark writer are the mate
// tool's; they are passed through untouched.
struct MateMarkContext;
struct MateMarkResult;

inline constexpr int32_t kGlueFlapMateKind = 2;
inline constexpr int32_t kGlueToMateKind = 3;
inline constexpr int32_t kGlueMatePriority = 3;
inline constexpr int32_t kGlueOverlapLineType = 84;
// The face slot of a glued corner's flap.
inline constexpr int kGlueFlapFaceSlot = 20;

// Makes (or takes over) the mate pair of the corner's glue flap. Returns 1
// unless the glue mark was written, then the mark writer's result (0 when it
// failed). `glueInset` may be null; when it is given and 0 it receives the
// inset used. `scenePoint`, `context` and `result` may be null.
int32_t addConFourMate(engine::EngineContext* workspace, const engine::Point2D* scenePoint,
                       MateMarkContext* context, SceneDesign* design, int32_t closureIndex, float* glueInset,
                       MateMarkResult* result, FoldGroup* group, int32_t mateIndex, bool recordInUndo,
                       bool tray);

// Writes the group's flap side (0 to 4), its side angles and its target
// angles, and copies the side into closure entry `closureIndex`.
void setConFourFlapOutside(SceneDesign* design, int32_t closureIndex, FoldGroup* group);

}  // namespace fold
