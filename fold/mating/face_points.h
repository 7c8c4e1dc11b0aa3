#pragma once
// The point of a face nearest to a point in space. Faces may be curved, so
// the search steps across the face from the middle of its outline box,
// mapping face points to the world as it goes.
#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace fold {

struct Face;
struct SceneDesign;

// At most nine steps from the middle of the face's outline box: each moves
// (u, v) by the target's offsets along the face's unit steps in u and v,
// divided by their lengths; the search stops when a step is below 0.005 or
// a unit step maps to less than 0.005. Gives the last (u, v), its world
// point and normal; false when the face cannot be mapped.
bool nearestPointOnFace(const SceneDesign* design, const Face* face, const engine::Point3D& target,
                        engine::Point2D* facePoint, engine::Point3D* world, engine::Point3D* normal);

}  // namespace fold
