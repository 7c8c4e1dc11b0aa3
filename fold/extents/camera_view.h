#pragma once
// The camera of a 3D view as the scene's operations set it: how strong the
// perspective is, how the field of view follows a change of the camera
// distance, which way the camera looks, and how the scene's lights follow
// the view.
//
// The perspective amount x (0 to 1) sets the camera distance as a multiple
// of the scene view distance D (1.4 times the diagonal of the box around
// every visible design of the scene, calcSceneViewDistance of
// scene_extents.h): d = D·f(x), with f(0) = 10, f(0.5) = 1 and
// f(1) = 0.6. When the distance changes, the field of view is rescaled so
// that the picture of the target plane keeps its size, then clamped to 0.82
// radians; amounts up to one half also keep it within 30 degrees.
//
// A rotation from an azimuth A and an elevation E is the 3x3 matrix with the
// rows (cos A, cos E sin A, sin E sin A), (-sin A, cos E cos A, sin E cos A),
// (0, -sin E, cos E), the one the camera's view frame is built from. A light
// keeps its angles in the scene and relative to the view: the relative
// rotation is the light's scene rotation followed by the inverse of the
// view rotation.
//
// Angles are radians unless a name says degrees; the camera belongs to the
// view (EngineView::view3d), the lights to the scene.
#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
}  // namespace engine

namespace fold {

struct Scene3D;

// Frees the animations' cached working state, which follows the camera.
void resetAnimationCache(Scene3D* scene);

// The perspective factor f(x) for an amount between 0 and 1.
double perspectiveFactor(float amount);

// Sets the camera for a perspective amount: with the flag the distance
// becomes D·f(amount); without it the distance stays, or becomes D when it
// was 0. The field of view is rescaled by the old distance over the new one
// (when both are positive), the eye and the view rotation are rebuilt, the
// flag stored and the animations' cached states cleared; then the clamps
// above write the field of view and the display field of view. The camera's
// zoom base distance is the word every perspective change clears.
void setCameraPerspective(engine::EngineContext* workspace, engine::Camera* camera, bool perspective,
                          float amount);

// With the camera distance and the old distance positive, rescales the field
// of view to 2·atan(tan(fov/2)·old/distance) and returns it; otherwise
// returns the old distance and changes nothing.
float adjustFieldOfView(float oldDistance, engine::Camera* camera);

// The view-relative angles of every light of the scene from its scene angles
// and the view's current rotation.
void updateLightViewAngles(engine::EngineContext* workspace, engine::EngineView* view);

// Lights that follow the view (the scene's lightsFollowCamera) take their
// scene angles from their view-relative angles and the view's current
// rotation; other lights stay.
void updateLightsFromView(engine::EngineContext* workspace, engine::EngineView* view);

// Ends a bitmap drag of the scene; a full redraw is asked for when one was
// active. Nothing for a null scene.
void endSceneBitmapDrag(Scene3D* scene);

// Turns the view's camera to the azimuth and elevation (degrees; the roll
// stays): the lights' view-relative angles are taken from the rotation
// before the turn, the eye and rotation rebuilt, the angles saved with the
// view, its zoom flag cleared and its zoom anchor set to -1; lights that
// follow the view then take their scene angles from the new rotation. Any
// bitmap drag of the view ends.
void setViewAngles(engine::EngineContext* workspace, engine::EngineView* view, float azimuthDegrees,
                   float elevationDegrees);

}  // namespace fold
