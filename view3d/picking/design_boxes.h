#pragma once
// Boxes of designs in a frame that suits them: a range of the scene's
// designs, the selected designs in a given frame, and the selected designs
// in the frame of the largest of them.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct EngineContext;
}

namespace render {

// The box of the scene's designs first to last (1-based, in list order):
// with the scene's group-frame option set, in the reference frame
// (designReferenceFrame) of the largest design of the range (largestDesign),
// else in scene coordinates with the identity frame. An empty box when the
// range names no design.
void designRangeBox(engine::EngineContext* workspace, std::int32_t first, std::int32_t last, engine::Frame3D* frame,
                    engine::Box3D* box);

// The union of the extents, in the frame, of every design of the scene's
// design selection; true when it is not empty.
bool selectedDesignsBox(engine::EngineContext* workspace, const engine::Frame3D& frame, engine::Box3D* box);

// The box of the selected designs that count, in the reference frame of the
// largest selected design with the group-frame option set (else the
// identity): when the selection mixes solid models and ordinary designs all
// count; otherwise a solid model counts unless the first selection-box
// switch is set or its entry selects one of its meshes, and an ordinary
// design unless the second switch is set. False (an empty box) when both
// switches are set or nothing counts.
bool selectedDesignsFrameBox(engine::EngineContext* workspace, engine::Frame3D* frame, engine::Box3D* box);

}  // namespace render
