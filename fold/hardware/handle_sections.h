#pragma once
// A bend handle's 2D drawing kept in step with its bent 3D handle: the
// handle's centre lines ("BENDHANDLE", or "SBENDHANDL" for a single bend
// handle) and, for a bend handle, its three marked points ("INTPT") in the
// "HARDWARE" section of the scene's first design are written again for the
// bend angles of a design.
#include "engine/base/point2d.h"

namespace engine {
struct EngineContext;
struct ItemTreeNode;
}  // namespace engine

namespace fold {

struct SceneDesign;

// Rewrites the handle sections of the scene's first design (in a hardware
// workspace the hardware design itself) for the design's three bend angles:
// the bent lines (shifted up by the handle's seating shift for a bend
// handle), and each marked point carried to the same distance along the
// bent lines as it lay along the unbent ones. Nothing unless the first
// design shows a model of kind 23 or 24 and has its "HARDWARE" section with
// the handle section (and "INTPT" for kind 23).
void updateBendHandleHwSec(engine::EngineContext* workspace, SceneDesign* design);

// Three vertical lines of length 10, each from a point up in y, chained in
// that order and numbered into the section.
void saveBendIntPts(engine::EngineContext* workspace, engine::ItemTreeNode* section, engine::Point2D p1,
                    engine::Point2D p2, engine::Point2D p3);

}  // namespace fold
