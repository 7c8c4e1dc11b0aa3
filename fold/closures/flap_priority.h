#pragma once
// Layers of flaps closing onto one place: every flap's fold gets a layer
// offset (in board thicknesses) by which the fold geometry lifts the flap off
// its neighbours, nearly flat flaps are turned exactly into the stack plane,
// and the designs are folded again, as one undo step.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "fold/mating/flap_stack.h"

namespace engine {
struct EngineContext;
}  // namespace engine

namespace fold {

// What the layering keeps of each flap beside its stack entry: its outline
// and fold line carried into the plane of the first flap, and the fold
// line in the flap's own flat coordinates.
struct FlapWork {
  float area = 0.0f;          // signed area of the carried outline
  engine::Point2D tangent;    // unit tangent of the carried fold line
  engine::Point2D foldStart;  // the fold line in the flap's own coordinates
  engine::Point2D foldEnd;
  float offset = 0.0f;  // along the stack axis, from the first flap
  int32_t group = 0;    // 0 with the first flap, 1 the other group
};

// Whether the first two flaps of a group overlap enough to need layers of
// their own (the caliper is the first flap's).
using FlapOverlapTest = bool (*)(const StackEntry& first, const FlapWork& firstWork, const StackEntry& second,
                                 const FlapWork& secondWork, float caliper);

// Groups and sorts the flaps (entries and work records together: the main
// group first, each group largest first), writes their layer numbers into
// `order` and returns the number of layers for applyFlapPriority. Without an
// overlap test no group overlaps.
int32_t layerFlapStack(StackEntry* stack, FlapWork* work, int32_t count, const engine::Point3D& axis,
                       FlapOverlapTest overlaps);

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
