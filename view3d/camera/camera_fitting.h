#pragma once
// Placing a 3D view's camera so that the folded scene fills the picture:
// the fit after a design is loaded or the view changes (kept pending until
// the picture size is known at drawing time), the aspect correction, the
// standard camera round the centred scene, the saved angles the view's
// tools return to, the snap of a view frame to the axes, and the roll
// transform of 2D overlays. Scene points reach picture pixels through the
// one projection of camera/projection.h.
//
// Camera space has x to the right, y along the line of sight and z up;
// picture coordinates x to the right and y downwards, in pixels. Angles are
// radians. The camera belongs to the view (EngineView::view3d); the scene is
// the workspace's. Nothing here owns anything.
#include <cstdint>

#include "engine/base/frame3d.h"
#include "engine/base/transform2d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace render {

// Fit kinds: which parts of the scene the fit counts. The designs count for
// every kind; kinds 0, 1 and 4 add the 3D dimensions, every kind but 2 the
// floor shadow (a light's camera fits the designs alone).
inline constexpr int32_t kFitWithDimensions = 0;
inline constexpr int32_t kFitDesigns = 1;
inline constexpr int32_t kFitDesignsOnly = 2;
inline constexpr int32_t kFitWithSceneBox = 4;

// Margins in percent of the fitted size, added on each side.
inline constexpr float kStandardFitMargin = 0.3f;
inline constexpr float kPictureFitMargin = 0.0f;
inline constexpr float kAxisViewFitMargin = 3.0f;
// A fit whose margin is at most this one is fitted again when the picture
// size becomes known at drawing time.
inline constexpr float kPendingFitMargin = 0.301f;

// What the projection of the scene through a camera covers: the box in the
// picture plane at the target distance (a perspective camera scales each
// point by distance / depth), the depths of the points that set its left,
// right, bottom and top edges, and the smallest depth of all (the camera
// distance when it is smaller). empty is set when no point counted.
struct SceneFitBox {
  float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
  float leftDepth = 0.0f, rightDepth = 0.0f, bottomDepth = 0.0f, topDepth = 0.0f;
  float nearestDepth = 0.0f;
  bool empty = true;
};
// Projects the shown designs' points (face outlines, or the vertices of
// their solid models) through the camera's view frame; for kind 1 a design
// whose box-fit flag is set counts by the corners of its box instead, and
// kinds 1 and 4 add the corners of the scene's kept box (sceneBoxCopy)
// while its include-scene-box flag is set. Ghosted designs count only when
// every design is ghosted. With the kind's parts the 3D
// dimensions and the floor shadow (each covered pixel at the floor height,
// while the scene shows its shadow and textures) count too; the shadow
// raises the top by 1 % of what it lowered the bottom. A perspective camera
// at distance 0 gives the empty box.
SceneFitBox fitCameraDistance(engine::EngineContext* workspace, const engine::Camera& camera,
                              int32_t fitKind);
// Puts one scene point on the fit box (camera space through the view
// frame, a perspective camera scaling by distance / depth).
void addFitPoint(const engine::Camera& camera, const engine::Point3D& p, SceneFitBox* box);
// The scene's 3D dimensions on the fit box: the ends of each dimension
// line, and its two base points each moved half the text height along the
// way from the first base point to the line's first end; for a dimension
// with a laid-out text, the corners of the text's box round its anchor
// (its width along the line, its height across it) and the line's ends
// moved along it by the arrow gaps. Dimensions not laid out yet are laid
// out first (drawDimensions, layout only).
void sceneDimensionsExtents(engine::EngineContext* workspace, const engine::Camera& camera, SceneFitBox* box);

// Aims and sizes the camera so that the scene fits a picture of width x
// height pixels (the camera's own size, else 100 x 100, when either is not
// positive). A scene without designs leaves the camera as it is.
void zoomCameraToFit(engine::EngineContext* workspace, engine::Camera* camera, int32_t width, int32_t height,
                     int32_t fitKind, float margin);
// zoomCameraToFit on the view's camera; the view's fit-pending flag becomes
// 1 when the margin is at most kPendingFitMargin, else 0.
void zoomViewToFit(engine::EngineContext* workspace, engine::EngineView* view, int32_t width, int32_t height,
                   int32_t fitKind, float margin);

// Zooms the camera by the factor about a picture point (zoomCameraAt,
// camera_operations.h): the scene point under it comes to the middle of the
// picture, and the tangent of half the field of view is divided by the
// factor.
void zoomAboutPicturePoint(engine::Camera* camera, float x, float y, float factor);
// Zooms the view's camera into `out` so that the picture rectangle between
// (x0, y0) and (x1, y1) fills the picture: by min(width / f, height / g) for
// a rectangle f x g (the ratio of the one side that is not 0, at most 1e11,
// or 1 for a point), about the rectangle's centre; with keepSize the output
// camera's picture becomes f x g. Any bitmap drag ends and the scene redraws
// in full. A perspective camera zoomed in closer than tan(fov / 2) = 0.5
// with a zoom reference distance below its distance moves to that distance
// (or to the visible height) and opens its field of view again, keeping the
// visible height.
void zoomCameraToRect(engine::EngineView* view, engine::EngineContext* workspace, bool keepSize, float x0,
                      float y0, float x1, float y1, engine::Camera* out);
// The same zoom from the given start camera; out may be that camera.
void zoomCameraFromToRect(engine::EngineContext* workspace, const engine::Camera& start, bool keepSize,
                          float x0, float y0, float x1, float y1, engine::Camera* out);

// For a picture relatively wider than the camera's own picture (ratio
// r = (height / width) / (camera height / camera width) below 1) the field
// of view is multiplied by r and becomes the preferred field of view too;
// otherwise, or for an unusable size, nothing changes.
void adjustCameraAspect(engine::Camera* camera, int32_t width, int32_t height);

// Centres the scene on the origin (unless keepPlace is set: the designs, the
// 3D dimensions and the scene's reference points move by minus the centre of
// the designs' box) and sets the standard camera round it: target at the
// origin, roll 0, no zoom reference distance, distance = box diagonal x 0.4 /
// tan(field of view / 2). Nothing without designs.
void centreSceneForView(engine::EngineContext* workspace, engine::Camera* camera, bool keepPlace);
// Moves the scene so that the centre of its designs' box lies at the origin:
// the designs, their 3D dimensions, the manipulator's origin, the design
// placements of the current animation's frames and the scene box (when not
// empty) move by minus the centre, and the scene box is to be measured
// again; the designs' displays are made again. Nothing when the centre is within 0.005 of the origin in every
// component. With `undo` the move is one undo step that records where every
// design was.
void recentreScene(engine::EngineContext* workspace, bool undo);
// Moves every 3D point of the scene's dimensions by (dx, dy, dz).
void translateSceneDimensions(engine::EngineContext* workspace, float dx, float dy, float dz);

// The camera's azimuth, elevation and roll become the view's saved angles;
// with a workspace the animations' cached state is cleared and any bitmap
// drag ends (forcing a full redraw when one was active).
void saveCameraAngles(engine::EngineContext* workspace, engine::EngineView* view);
// Azimuth, elevation and field of view 30 degrees.
void resetCameraAngles(engine::Camera* camera);

// Replaces the rotation by the nearest axis-aligned one: the first row keeps
// its component of largest magnitude (ties to the lower axis) as +1 or -1,
// the second its largest among the two other axes, the third becomes the
// unit vector along the remaining axis with the sign of its own component.
void snapFrameToAxes(engine::Rotation3D* rotation);

// The picture position of a scene point (carried through the frame first
// when one is given); answers its depth.
float projectToPicture(const engine::Camera& camera, const engine::Frame3D* frame,
                       const engine::Point3D& point, float* x, float* y);

// The rotation by (roll - angle) about the picture point (width / 2,
// -height / 2), for 2D overlays that follow the roll.
void pictureRollTransform(const engine::Camera& camera, float angle, engine::Transform2D* out);

}  // namespace render
