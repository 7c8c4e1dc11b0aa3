#pragma once
// Camera operations of the 3D view that need no drawing: the angles of a
// camera read back from its view frame, zooming a camera at a window point,
// the field-of-view zoom with its dolly, the zoom to a window rectangle, the
// close-up camera of a window, squaring a view up to the nearest axis view,
// the mesh of the light-bulb marker and the window line between two
// projected points.
//
// Cameras belong to their views (engine/context/camera.h); the view frame
// maps row vectors world to view (x right, y into the picture, z up). The
// window is in pixels with y downwards. Nothing here allocates except the
// line appended by addProjectedLine, which the list owns.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
struct Item;
struct ViewZoomRecord;
}  // namespace engine

namespace render {

struct WndData;

// Azimuth, elevation and roll from the rows r0, r1, r2 of the view frame:
// straight up or down (|r21| >= 0.99999) the elevation is -pi/2 for r21 > 0
// and +pi/2 otherwise, roll 0 and azimuth atan2(-r10, r00) (0 when
// |r00| + |r10| < 1e-5); else elevation -asin(r21) and, unless
// |r01| + |r11| < 1e-5 (both 0 then), azimuth atan2(r01, r11) and roll
// atan2(-r20, r22).
void cameraAnglesFromFrame(engine::Camera* camera);

// Makes `target` look at the window point (x, y) of `camera` with the field
// of view narrowed by the factor (2 atan(tan(fov / 2) / factor)). A
// perspective camera turns towards the point from its eye; a parallel one
// moves its eye and target so that the point's place at the target's depth
// becomes the new target. The target camera keeps its own distance and
// picture size; `target` may be `camera`.
void zoomCameraAt(const engine::Camera& camera, float x, float y, float factor, engine::Camera* target);

// The field-of-view zoom to a half-opening tangent k. A parallel camera
// takes the field of view 2 atan(k) and answers false. A perspective camera
// moves its eye instead (keeping 2 atan(0.5) as its opening) once k passes
// 0.5 during a drag, and moves back to its dolly distance when zooming out
// again; true when it moved the eye (the eye and view frame rebuilt). With a
// drag record the distance of the drag's start eye and target is the
// reference, and the record's dollyActive is set while the camera holds a
// dolly distance. Any bitmap drag of the workspace's scene ends.
bool zoomCameraFieldOfView(engine::EngineContext* workspace, double k, engine::ViewZoomRecord* drag,
                           engine::Camera* camera);

// Zooms the camera (the window's close-up camera when it has one, else the
// given camera) so that the window rectangle fills its picture: factor
// min(pixelWidth / |x1 - x0|, pixelHeight / |y1 - y0|), 1e11 for a side of
// zero length, 1 when both are zero, about the rectangle's middle. With
// setPixelSize the picture size becomes the rectangle's. A perspective
// camera narrowed to a half-opening tangent of 0.5 or less moves back
// towards its dolly distance.
void zoomCameraToRect(engine::EngineContext* workspace, WndData* window, bool setPixelSize, int32_t x0,
                      int32_t y0, int32_t x1, int32_t y1, engine::Camera* camera);

// Keeps the close-up camera of the window in step with the view camera:
// copied from it and zoomed at the close-up centre (a point of the view's
// picture: the close-up's corner plus half its size) by the view's height
// times the zoom over the window's when it is not valid yet (distance 0 or
// below) or the window asks for a reset; zoomed again about its own middle
// when the close-up zoom or the window size changed. Nothing without a
// close-up camera.
void updateCloseUpCamera(const engine::Camera& camera, WndData* window);

// Squares the view up: its rotation snapped to the nearest axis view
// (snapFrameToAxes, camera_fitting.h),
// perspective off, the angles read back and saved, the eye placed and the
// camera fitted to the scene (3 percent border) for a picture of width x
// height; the drag record is cleared (dragStartX -1, lowPerspective 0). With
// a workspace the animations' cache is cleared and a bitmap drag ends.
void squareUpViewCamera(engine::EngineContext* workspace, engine::EngineView* view, int32_t width, int32_t height);

// The light-bulb marker: 18 rings of 24 points (0..431) turned about the
// vertical through the centre in steps of 15 degrees, then the top pole
// (432) and the bottom pole (433). The profile is the bulb's or, with the
// outline flag, the outline's (two units larger), scaled by size / 23.55.
// Normals run from the bulb's profile point to the outline's.
inline constexpr int kLightBulbPoints = 434;
void makeLightBulbMesh(const engine::Point3D& centre, float size, bool outline,
                       std::array<engine::Point3D, kLightBulbPoints>* positions,
                       std::array<engine::Point3D, kLightBulbPoints>* normals);

// Appends to the list a straight line of line type 208 between the window
// positions of two scene points (y negated with the flip flag).
void addProjectedLine(const engine::Camera& camera, const engine::Point3D& start, const engine::Point3D& end,
                      bool flip, engine::Item** list);

}  // namespace render
