#pragma once
// Snap candidates on the screen: how far the cursor is from a candidate, and
// the frame of a candidate in each of its four orientations for fitting.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/mating/snap_candidate.h"

namespace engine {
struct Camera;
}

namespace fold {

// The screen point of a world point (pixels; y down) and its depth: the view
// y for a perspective camera, the camera distance otherwise. A camera
// without a viewport is taken as 100 x 100.
float projectWorldPoint(const engine::Camera& camera, const engine::Point3D& point, float* x, float* y);

// The cursor's score against the candidate, the smaller the better; above
// the tolerance a miss. Inside the candidate's projected rectangle: the eye's
// distance to its centre over the camera distance. Outside: the screen
// distance to the rectangle, a distance beyond the tolerance but within the
// board's on-screen thickness plus 1.5 tolerances scoring the tolerance. A
// merged candidate is measured at both faces of its stack, the better
// counting. 1e10 when the candidate cannot be mapped.
float snapCandidateScreenDistance(const engine::Camera& camera, int32_t x, int32_t y, float tolerance,
                                  const SnapCandidate& candidate);

// The frame of the candidate in orientation 0 to 3 (rotation rows are its
// axes, the translation its origin); false when it cannot be mapped.
bool snapCandidateFrame(const SnapCandidate& candidate, int32_t orientation, engine::Frame3D* out);

}  // namespace fold
