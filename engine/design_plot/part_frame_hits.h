#pragma once
// Where a canvas part's frame and name tab lie on the screen, and which
// part's tab lies under the mouse. The boxes are those the canvas frames
// are drawn with (engine/design_plot/canvas_frames).
#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/transform2d.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The frame and label (tab) boxes of part n in view coordinates, and the box
// its name takes in the label lowered at its top by 0.87; spare stays empty.
// All four are empty for a null workspace or transform, a part outside
// 1..the part count, a deleted or a hidden part, or one without a box.
void partFrameHitBoxes(EngineContext* workspace, int n, const Transform2D* transform, BoundingBox* frame,
                       BoundingBox* label, BoundingBox* spare, BoundingBox* nameBox);

// The part whose name tab (taken back into design coordinates) holds the
// point: the current part first; none other while the current part is
// isolated; then the parts in increasing order. 0 when none, or when the
// view does not show part frames with their labels.
int hitTestParts(EngineContext* workspace, const EngineView* view, const Transform2D* placement, Point2D point);

}  // namespace engine
