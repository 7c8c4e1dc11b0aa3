#pragma once
// A view camera's points as the drawers use them (the camera of a view is
// its output object's, engine/context/camera.h): its eye and target, a
// point moved toward the eye by a fraction of the eye vector (the offset
// that keeps lines in front of the surfaces they lie on), and the
// projection of a scene point to window pixels.
//
// The camera's view frame takes scene points to view coordinates: x to the
// right, y along the line of sight, z up, the eye at the origin. Window
// pixels run right from the left edge and down from the top edge; a point
// at view (x, y, z) lands at x s + width / 2, height / 2 - z s with
// s = (height / 2) / (tan(field of view / 2) x depth), the depth being y for
// a perspective camera and the camera's distance otherwise. A camera whose
// viewport is 0 x 0 counts as 100 x 100.
#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
}  // namespace engine

namespace render {

engine::Point3D cameraEye(const engine::Camera& camera);
engine::Point3D cameraTarget(const engine::Camera& camera);

// p + fraction x (eye - p) for a perspective camera, p + fraction x
// (eye - target) otherwise.
engine::Point3D moveTowardEye(const engine::Camera& camera, const engine::Point3D& p, float fraction);

// The viewport the camera projects into (100 x 100 for a 0 x 0 camera).
void cameraViewport(const engine::Camera& camera, int* width, int* height);

// The window position of the point, carried through the frame first when
// one is given; answers the point's depth along the line of sight.
float projectToScreen(const engine::Camera& camera, const engine::Frame3D* frame, const engine::Point3D& point,
                      float* x, float* y);

}  // namespace render
