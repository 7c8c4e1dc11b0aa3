#pragma once
// Levelling the selected designs of the folded scene: the turn that makes
// them stand on the floor. The lowest points of the designs are found for
// tilts about twelve horizontal axes; these support points are then turned,
// pass after pass, about the horizontal axis whose two lowest points differ
// most in height, until the two lowest points of every direction lie level.
//
// The designs counted are those whose selection mark is set
// (state[kStateSelection]); each places its points through its solid
// model's frame, or through each face's frame and the design's frame.
#include <cstdint>
#include <vector>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace render {

// The directions and the largest turn the view's command levels with.
inline constexpr int kLevelDirections = 12;
inline constexpr float kLevelLargestAngle = 0.6108652f;  // 35 degrees

// For each of n tilts by `angle` about the horizontal axes (cos 2πj/n,
// sin 2πj/n, 0): the lowest point of the marked designs so tilted, as the
// untilted point; points within 0.005 of one kept before are left out.
std::vector<engine::Point3D> lowestPointsByDirection(engine::EngineContext* workspace, int n, float angle);

// The frame that levels the marked designs: 1 when they come level with a
// total turn below `angle`, else 0 (the frame is still filled).
int32_t findLevelRotation(engine::EngineContext* workspace, int n, float angle, engine::Frame3D* frame);

// The view's Level designs: the selected designs (with the designs mated to
// them), or every design when none is selected, turned level as one undo
// step; the floor shadow is dropped and the camera fitted to the scene with
// the margin 0.3. The selection is left as it was.
void levelDesigns(engine::EngineContext* workspace, engine::EngineView* view);

}  // namespace render
