#pragma once
// The saved base frames of the 3D designs of a canvas part follow the part
// when it is moved, turned or mirrored on the canvas, so that the part
// folds again where it stood in 3D.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// The flat frame of the part's move: the inverse of the move, its x origin
// negated when the workspace draws from the negative side ("SIDE" below 0),
// as a 3D frame acting on the design plane.
[[nodiscard]] engine::Frame3D savedFrameMove(engine::EngineContext* workspace, const engine::Transform2D& move);

// Every saved design whose links name the part (the walk over the saved
// designs stops at the first without "NFOLDS") gets that frame composed in
// front of its saved base frame and of those of its saved copies ("C1.",
// "C2." ... while one is saved). The saved animations keep their frames:
// 0, the number of animation frames moved.
int32_t transformSavedFoldFrames(engine::EngineContext* workspace, int part, const engine::Transform2D& move);

}  // namespace fold
