#pragma once
// The glue seam of a closure: the glue panel's mate of the design's closure
// data connected to the mate on the panel it is glued to, before the
// closure is erected.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Answers of mateClosureGlue besides the closure codes (0 nothing to mate,
// 1 mated, 14 the flat design was not updated).
inline constexpr int32_t kSeamAlreadyGlued = 2;

// Connects the glue mate of the design's closure data (qgluemate) with the
// opposite glue mate, or with the free partner the scene's mate search
// finds for it on the same design, and sets the four-panel-glue flag. With
// a scene point (the user's click) and a design that comes from a 2D
// workspace, the pair is first marked in the flat design; when that fails
// nothing is connected and the answer is 14. Both mates go into the newest
// undo step. Answers 0 without closure data, without a glue mate or without
// a partner for it; 2 when the glue mate was already connected (the flag is
// set then too). *mated tells whether this call connected the pair.
int32_t mateClosureGlue(engine::EngineContext* workspace, const engine::Point3D* scenePoint,
                        SceneDesign* design, int32_t mode, bool* mated);

}  // namespace fold
