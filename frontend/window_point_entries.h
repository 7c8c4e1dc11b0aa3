#pragma once
// A point of a 3D view's picture carried into the picture of another
// window on the same scene (the view or one of its close-ups), so that a
// press in one and a release in the other pick along one line.
#include <cstdint>

namespace engine {

struct Camera;
struct EngineContext;
struct EngineView;

// The point (x, y) in the pixels of the camera `from` in the pixels of the
// camera `to` (a null camera is the view's own): the scene point on the
// nearest surface under it within tolerance pixels, or in the first
// camera's target plane, projected again. False, outputs unchanged,
// without a scene or when the point lies behind the second eye.
[[nodiscard]] bool engineConvertPickPoint(EngineContext* workspace, EngineView* view, const Camera* from,
                                          int32_t x, int32_t y, const Camera* to, float tolerance,
                                          int32_t* outX, int32_t* outY);

}  // namespace engine
