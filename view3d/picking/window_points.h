#pragma once
// A point of one picture of the scene carried into another picture of the
// same scene (a 3D view and one of its close-ups, each with its own
// camera): the scene point under it, on the nearest surface there (or in
// the first camera's target plane where no surface lies), projected with
// the second camera.
#include "engine/base/point2d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace render {

// The picture position under `from` (pixels of the camera `from`) in the
// pixels of the camera `to`; the surfaces are looked for within the
// tolerance in pixels. False, with *out unchanged, when the point lies
// behind the eye of `to`.
bool convertPicturePoint(engine::EngineContext* workspace, const engine::EngineView* view,
                         const engine::Camera& from, const engine::Point2D& position,
                         const engine::Camera& to, float tolerance, engine::Point2D* out);

}  // namespace render
