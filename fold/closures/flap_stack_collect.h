#pragma once
// The flaps stacked under the cursor (or around a face) for the flap
// priority: the faces of the scene that lie flat against the picked face
// within a board-thickness tolerance, with the carrying fold of each, a
// common stack axis and every flap's height along it.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "fold/mating/flap_stack.h"

namespace engine {
struct Camera;
struct EngineContext;
}  // namespace engine

namespace fold {
struct Face;
struct SceneDesign;

// Gathers the stack on the face of the design into at most maxCount
// entries and answers their count (0 without a face or room).
//
// A cursor position (x and y both 0 or more, window pixels of the camera)
// picks the point on the face under it; otherwise an interior point of the
// face is used. Faces parallel to the face at that point whose nearest
// point lies within 0.8 x (both calipers) + a bend allowance + 1.5 of it
// are taken: under the cursor first, the others merged in when their
// outlines overlap a taken flap at about the same height. With a cursor
// the flaps opened out flat from a face of the stack are dropped and the
// flaps lying on a larger flap are marked (turnFlat 1, the larger one 2).
//
// With overflow given the wide mode is used (normals within 0.94, bend
// allowance sin 3 degrees, copies left out) and *overflow tells whether
// flaps had to be left out for lack of room; without it the narrow mode
// (normals within cos 0.1 degrees). allDesigns takes every shown design in
// narrow mode, else only the face's own. The axis receives the unit stack
// axis; *layered is set to 0.
int32_t collectFlapStack(engine::EngineContext* workspace, const engine::Camera* camera, SceneDesign* design,
                         Face* face, int32_t maxCount, bool allDesigns, int32_t x, int32_t y,
                         StackEntry* entries, engine::Point3D* axis, int32_t* layered, int32_t* overflow);

// The flaps of the stack that belong to it: those whose fold opens beyond
// 160 degrees (pi flat) from another face of the stack are dropped; a flap
// whose every fold line lies (carried into a larger flap's plane) inside
// that flap, further than its caliper + 2 from its outline, lies on it: its
// turnFlat becomes 1 and the larger flap's 2. The count is shortened in
// place.
void dropStackedOverFlaps(StackEntry* entries, int32_t* count);

}  // namespace fold
