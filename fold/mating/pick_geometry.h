#pragma once
// Geometry between the 3D view's screen and the faces of the folded
// designs, for the tools that point at faces: the line of sight through a
// window position met with a plane, the screen image of a point with a
// radius and of a box's handles, the point of a face under a window
// position on the board surface a side rule picks, and the point of a face
// nearest to a point in space.
//
// Window positions are pixels with y growing downwards; the camera's view
// frame takes world points into view coordinates (x to the right, y into
// the screen, z up). Face points always go through mapFacePointToWorld, so
// the searches step toward the answer instead of solving once: faces may
// be curved.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"

namespace engine {
struct Camera;
}

namespace fold {
struct Face;
struct SceneDesign;

// The number of box handles without and with the face centres.
inline constexpr int32_t kBoxHandles = 20;
inline constexpr int32_t kBoxHandlesWithCentres = 26;

// The line of sight through (x, y) met with the plane through planePoint
// with the normal: from the eye for a perspective camera, else from the
// eye's plane. A line running along the plane (|direction · normal| below
// 1e-5) gives its origin and false; a perspective hit at the camera's
// distance or more behind the eye is false too.
bool screenPointOnPlane(const engine::Camera& camera, const engine::Point3D& planePoint,
                        const engine::Point3D& planeNormal, float x, float y, engine::Point3D* out);

// The window position and depth (view y) of a world point; a camera whose
// viewport is not set counts 100 x 100 pixels.
float projectPointToScreen(const engine::Camera& camera, const engine::Point3D& point, engine::Point2D* out);

// The window position of a world point and the window radius of a sphere
// of the radius round it (1.2 times its image, so that a test against it
// is never too tight). The depth is the view y for a perspective camera,
// the camera's distance otherwise.
void projectSphereToScreen(const engine::Camera& camera, const engine::Point3D& point, float radius, float* x,
                           float* y, float* screenRadius);

// The handles of the box from (a, b, c) to (d, e, f): round the bottom
// from the minimum corner (corner, middle, corner ...: 8), the four upright
// edges' middles, round the top likewise (8); with centres then the bottom
// and top face centres, the x faces' and the y faces' centres. Each point
// is carried by the frame when one is given (the 3D points keep that) and
// projected. Answers the number of points.
int32_t boxScreenPoints(const engine::Camera& camera, const engine::Point3D& boxMin,
                        const engine::Point3D& boxMax, bool withCentres, const engine::Frame3D* frame,
                        engine::Point2D* screenOut, engine::Point3D* pointsOut);

// The side rules of screenPointToFacePoint: the board surface facing the
// eye, the face's back, its front, and the surface facing away.
inline constexpr int32_t kSurfaceTowardEye = 0;
inline constexpr int32_t kSurfaceBack = 1;
inline constexpr int32_t kSurfaceFront = 2;
inline constexpr int32_t kSurfaceAwayFromEye = 3;

// The point of the face under (x, y) on the board surface (half the
// design's caliper off the face along its normal) chosen by the side rule:
// from the middle of the face's outline box, up to ten steps along the
// surface toward the line of sight, stopping within 0.005 of it. The last
// hit of the line of sight goes to worldOut, the face point (face flat
// coordinates) to facePointOut when asked. The search does not keep to the
// face's outline. False when the face cannot be mapped.
bool screenPointToFacePoint(const engine::Camera& camera, const SceneDesign* design, const Face* face,
                            int32_t side, float x, float y, engine::Point3D* worldOut,
                            engine::Point2D* facePointOut);
bool screenPointToFacePointFront(const engine::Camera& camera, const SceneDesign* design, const Face* face,
                                 float x, float y, engine::Point3D* worldOut, engine::Point2D* facePointOut);

// The point of the face (middle plane) nearest to the target: at most nine
// steps from the middle of the outline box, stopping when a step is below
// 0.005 or the face maps two points a unit apart closer than 0.005. The
// face point, its world point and normal go out; false when the face
// cannot be mapped.
bool nearestFacePoint(const SceneDesign* design, const Face* face, const engine::Point3D& target,
                      engine::Point2D* facePointOut, engine::Point3D* worldOut, engine::Point3D* normalOut);

}  // namespace fold
