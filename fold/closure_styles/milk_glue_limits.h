#pragma once
// The angles at which a gable-top carton's glue flaps meet: the glue angle
// limits of each top, searched by folding the top's first main fold until
// the top's gusset folds close, and the measure the search follows.
#include <cstdint>

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct MilkCartonTop;
struct SceneDesign;

// The gusset measure of a top (degrees): the smallest of its gusset folds'
// angles when the two smallest lie within 0.9 degrees of each other, else
// the second smallest; negated for a top without its upper corners.
float milkGlueMeasure(const MilkCartonTop& top);

// Searches the glue angle limits of the carton's tops (once: limits already
// known are kept). The number of tops searched, or the glued state of the
// carton's closure when nothing was searched.
int32_t limitMilkCartonGlueAngles(engine::EngineContext* workspace, SceneDesign* design);

}  // namespace fold
