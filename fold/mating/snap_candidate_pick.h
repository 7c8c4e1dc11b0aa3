#pragma once
// The snap candidate under the cursor in the 3D view: over every design
// without a solid model, each face whose bounding sphere the cursor lies in
// offers its candidates (those the snap state's table already holds for it,
// else those found on the face afresh), and the one with the best screen
// score within the tolerance wins, unless it lies on a face hidden behind
// the picked one.
#include <cstdint>

#include "fold/mating/snap_candidate.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {

struct Face;
struct SceneDesign;

// The slack (world units) a candidate's face may lie behind the picked face
// beyond half the candidate's and its design's thickness.
inline constexpr float kSnapHiddenSlack = 0.05f;

// 1 with the best candidate copied to *out, else 0 (*out cleared). The
// picked design and face come from the design pick (either may be null);
// ties keep the first found (designs in scene order, faces in face order,
// candidates in table order).
int32_t pickSnapCandidate(engine::EngineContext* workspace, const engine::Camera& camera, int32_t x,
                          int32_t y, float tolerance, SceneDesign* pickedDesign, Face* pickedFace,
                          SnapCandidate* out);

}  // namespace fold
