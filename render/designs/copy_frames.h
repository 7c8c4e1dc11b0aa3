#pragma once
// Where the copies of a dragged design are shown, and small services of the
// 3D view: points kept above the board's surface, the bend zones of a
// curved face, and the end of a drag frame.
//
// Copy modes (the scene's copy mode, fold/model/scene3d.h): up to 2
// step copies along the drag direction; 6 an array of columns and rows (or
// groups) stacked in layers; 7 the snap tool's (or the mate tool's) result;
// any other a mirror copy across the plane through the drag anchor moved by
// the step along the drag direction. copyFrame writes only the parts of the
// frame its mode sets; the caller initialises it.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/point2d.h"
#include "pal/gl/wgl.h"

namespace engine {
struct Camera;
struct EngineView;
}  // namespace engine

namespace fold {
struct Face;
struct Scene3D;
struct SceneDesign;
}  // namespace fold

namespace render {

struct RenderState;

// The placement of copy n in the scene's copy mode; nothing without a frame.
void copyFrame(const fold::Scene3D& scene, std::int32_t n, engine::Frame3D* frame);

// The point moved toward the eye by d = 1.2 x board thickness / |v| +
// fraction times v, v being eye - point for a perspective camera and eye -
// target otherwise (a null design has no thickness).
engine::Point3D offsetTowardEye(const engine::Camera& camera, float fraction, const fold::SceneDesign* design,
                                const engine::Point3D& point);

// The scene point and normal of a face point (its first outline item's
// start, or its outline box's centre, when none is given), moved along the
// normal by half the board's thickness when the face is drawn with both
// surfaces and a design is given, else by 0.0001: to the eye's side for a
// side of 0 or more, to the far side for a negative side. Answers the signed
// offset along the normal; 0 (out untouched) when the point cannot be
// mapped.
float visibleSurfacePoint(const engine::Camera& camera, const fold::SceneDesign* design, const fold::Face* face,
                          int side, const engine::Point2D* point, engine::Point3D* normal, engine::Point3D* out);

// A mate's anchor on a face: its point and its second point.
struct MateAnchor {
  const fold::SceneDesign* design = nullptr;
  const fold::Face* face = nullptr;
  engine::Point2D point;
  engine::Point2D second;
  std::int16_t kind = 0;  // 99: both points stay on the surface
};
// The anchor's point on the eye's side of its face into out and its second
// point into out2, moved along the face normal by the same offset, negated
// where the normal faces away from the view direction (the direction toward
// the viewer); for kind 99 both are plain surface points.
void anchorPoints(const engine::Camera& camera, const MateAnchor& anchor, engine::Point3D* out,
                  engine::Point3D* out2, const engine::Point3D& viewDirection);

// Ends a drag frame: draws the queued lines, waits for OpenGL, swaps the
// device context's buffers and pops the model-view and projection matrices
// the frame pushed.
void finish3DDragRender(RenderState& state, pal::HDC deviceContext, fold::Scene3D& scene,
                        const engine::EngineView* view);

}  // namespace render
