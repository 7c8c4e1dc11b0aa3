#pragma once
// The lights and camera a 3D workspace keeps in its variables, and the small
// view measures of the renderer, the light tool and the fold tools.
//
// A workspace reads its own "FOLD." variables; a design workspace added to
// another scene is read through its "FOLDA." variables, which never give the
// target or the eye. Angles in the variables are degrees; everything here is
// radians. A missing variable reads as 0 unless a reader says it keeps the
// value. The light table of the scene has room for kMaxSceneLights lights
// (the number of lights every OpenGL driver offers); a larger count in the
// variables is capped there.
//
// The measures: design units per picture pixel, the light gizmo's scale and
// the picture place of a light direction, the drawn coordinate axes and the
// centre of a picture box under a close perspective camera. The camera is
// the view's, the lights and the gizmo measures the scene's; nothing here
// owns anything.
#include <array>
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace render {

// Reads the lights of the source workspace's variables into the scene of
// the scene workspace: light 1's direction always; when the count
// ("NLIGHT") exists and is at least 1, the count (capped) and every light's
// colour and the further lights' directions. Without a count the count and
// the colours keep their values.
void readFoldLights(engine::EngineContext* source, engine::EngineContext* sceneWorkspace);

// The camera from the source workspace's view variables and the display
// switches of the scene workspace's scene, then the lights as
// readFoldLights. The camera starts from a new camera's values; false (and
// nothing more read) when there is no source or it has no "VANGLE". A field
// of view is taken only strictly between 0 and 170 degrees and limited to
// 0.4 .. 0.82 rad; a PDIST of 0 without PERSP turns perspective off. The
// switches of the scene alone (BBOX, BGMODE, shadow, AXES, SMEDGE, FILTER)
// and the target are read only from the scene's own workspace; the eye
// always follows from the target, the distance and the angles.
bool readFoldCamera(engine::EngineContext* source, engine::EngineContext* sceneWorkspace, engine::Camera* camera);

// Copies the saved view settings of a design's 3D state: each of the 29
// "FOLDA." view numbers (ALTEDG .. WIRE, the lights but the fourth light's
// angle) that the source has is set in the destination. False, with the
// engine's status left, when a number cannot be set there.
bool copyFoldViewVariables(engine::EngineContext* source, engine::EngineContext* destination);


// Roll 0, both fields of view 30 degrees, the eye placed again.
void resetCameraView(engine::EngineView* view);

// The three rotation rows of a frame.
void frameRotationRows(const engine::Frame3D& frame, engine::Point3D* row1, engine::Point3D* row2,
                       engine::Point3D* row3);

// Design units covered by one picture pixel at the target, or at a point
// (measured from the eye when the camera has perspective).
float unitsPerPixel(const engine::Camera& camera);
float unitsPerPixelAt(const engine::Camera& camera, const engine::Point3D& point);

// The light gizmo's radius, scale and centre for the view's camera, kept in
// the workspace's scene. A perspective camera closer than 1 unit has
// extents of 0: the scale is then 0 and the centre the picture's middle.
void setLightGizmoScale(engine::EngineContext* workspace, engine::EngineView* view);
// The picture place (pixels, y down, truncated) of the light direction
// (degrees) on the gizmo, and its size factor.
void projectLightDirection(engine::EngineContext* workspace, engine::EngineView* view, float azimuth,
                           float elevation, int32_t* x, int32_t* y, float* size);

// The answers of projectSceneAxis.
inline constexpr int kAxisNotShown = 0;
inline constexpr int kAxisClipped = 1;
inline constexpr int kAxisWhole = 2;
// The picture segment (x1, y1, x2, y2) of a coordinate axis (1 x, 2 y, any
// other z) through the scene's axes origin: not shown when it projects to
// 50 pixels or less, clipped to the picture when longer than 150 pixels and
// the origin lies on the clipped piece, else whole.
int projectSceneAxis(engine::EngineContext* workspace, const engine::Camera& camera, int axis,
                     std::array<float, 4>* segment);

// The centre of the picture box (x0, y0, x1, y1), each coordinate pulled
// toward 0 by min(margin pair) / distance when both of its margins exceed
// 0.1, the camera has perspective and that ratio is below 0.6 (which sets
// reduced). Margins: two for x, then two for y.
void perspectiveBoxCentre(const engine::Camera& camera, const std::array<float, 4>& box,
                          const std::array<float, 4>& margins, float* x, float* y, bool* reduced);

}  // namespace render
