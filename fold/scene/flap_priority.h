#pragma once
// Layers of flaps closing onto one place: every flap's fold gets a layer
// offset (in board thicknesses) by which the fold geometry lifts the flap off
// its neighbours, nearly flat flaps are turned exactly into the stack plane,
// and the designs are folded again, as one undo step.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/scene/flap_stack.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// Folds at or beyond this angle (170 degrees) keep their layer offsets.
inline constexpr float kLayeredFoldLimit = 2.967059f;

// Gives the `count` flaps of the table their layers, `layers` (2 or more)
// of them, along the unit stack axis. A stack whose heights spread more than
// two board thicknesses changes nothing (the undo step is dropped again).
void applyFlapPriority(engine::EngineContext* workspace, StackEntry* stack, int32_t count, int32_t layers,
                       const engine::Point3D& axis);

// The correction that turns a flap of face normal `normal`, whose fold runs
// along the unit world direction `foldDirection`, into the plane across the
// unit axis: asin of the tilt when it lies strictly between 1e-5 and 0.1,
// signed by the normal's side and the fold's direction; else 0.
float flapTurnCorrection(const engine::Point3D& normal, const engine::Point3D& axis,
                         const engine::Point3D& foldDirection);

}  // namespace fold
