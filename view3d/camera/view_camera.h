#pragma once
// Turning, rolling, panning and zooming the camera of a 3D view.
//
// A drag of the view starts with beginViewDrag at the mouse-down point,
// which keeps the camera's eye, target, field of view and view frame in the
// view's drag record (View3DSettings::zoom); the later steps of the drag are
// computed from that record, not from the camera of the step before, except
// the spinning turn, which adds to the current camera. The quarter turns,
// applyViewRotation and zoomViewToRect end the record (dragStartX -1).
// Every turn, pan and zoom ends a pending fit (View3DSettings::zoomFlag 0):
// the camera the user moved is kept when the window's size changes.
//
// Window points are pixels of the view with y downwards; `height` is the
// height of the view's window. The window size of a view is its display
// size (EngineView::displayWidth, displayHeight), or its camera's picture
// size while that is unset. None of these draws: the view repaints after
// them. The operations take the workspace whose scene is shown and the
// view; a null view does nothing.
#include <cstdint>

#include "engine/base/frame3d.h"

namespace engine {
struct Camera;
struct EngineContext;
struct EngineView;
struct ViewZoomRecord;
}  // namespace engine

namespace render {

struct WndData;

// Starts a drag at (x, y), the window centre for a negative x: the drag
// record takes the camera's eye, target, field of view and rebuilt frame,
// the clock, zoom factor 1 and clears the perspective and dolly flags; the
// camera's angles are saved and the lights' view-relative angles stored.
void beginViewDrag(engine::EngineContext* workspace, engine::EngineView* view, int32_t x, int32_t y);

// Pans so that the scene follows the pointer from the drag's start point.
void panViewTo(engine::EngineContext* workspace, engine::EngineView* view, int32_t height, int32_t x, int32_t y);

// Step 0 turns the view for the pointer at (x, y) against the drag's start
// point (directly or spinning, by the scene's rotateDirect); steps 1 to 4
// turn it by one degree left, right, down and up.
void rotateViewByInput(engine::EngineContext* workspace, engine::EngineView* view, int32_t height, int32_t rollMode,
                       int32_t step, int32_t x, int32_t y);

// The turn for a pointer offset (dx right, dy up, pixels): by one degree,
// by 2.5 radians per window height dragged (direct), or spinning at 0.0015
// radians per millisecond per window height of offset since the last step.
// Without rollMode the turn is about the screen axis at right angles to the
// offset (a trackball); with it a sideways offset rolls about the line of
// sight. An offset of 0 changes nothing.
void rotateView(engine::EngineContext* workspace, engine::EngineView* view, bool direct, int32_t height,
                bool rollMode, bool oneDegree, float dx, float dy);

// A quarter turn about the screen's horizontal axis, then the view is
// fitted to the scene with a 5 percent border.
void rotateViewQuarterDown(engine::EngineContext* workspace, engine::EngineView* view);
// A quarter turn to the right: the azimuth grows by pi/2 (kept within a
// turn) while the view is tilted less than 45 degrees (elevation and roll),
// otherwise a turn about the screen's vertical axis with a refit.
void rotateViewQuarterRight(engine::EngineContext* workspace, engine::EngineView* view);
// Turns the view frame by a rotation in view space and refits the view.
void applyViewRotation(engine::EngineContext* workspace, engine::EngineView* view, const engine::Rotation3D& rotation);

// Zooms by the factor times the drag's zoom so far, about the drag's start
// point (the window centre when no drag runs, which starts one there).
void zoomViewBy(engine::EngineContext* workspace, engine::EngineView* view, float factor);
// Zooms by e^(4 x the rise since the drag's start / height); without a
// drag one is started at the window centre first.
void zoomViewDrag(engine::EngineContext* workspace, engine::EngineView* view, int32_t height, int32_t aboutPointer,
                  int32_t y);
// Zooms by e^(4 x exponent) about the drag's start point (the window centre,
// starting a drag, when none runs); with aboutPointer the target is drawn
// faster towards that point when zooming in.
void zoomViewAbout(engine::EngineContext* workspace, engine::EngineView* view, int32_t aboutPointer, double exponent);
// Zooms so that the window rectangle fills the view.
void zoomViewToRect(engine::EngineContext* workspace, engine::EngineView* view, WndData* window, int32_t x0,
                    int32_t y0, int32_t x1, int32_t y1);

// Moves target and eye for a zoom by the factor about the drag's start
// point: the world point under it at the target's depth stays under it
// (weight 1 / factor; its square with `squared` when zooming in).
void zoomCameraAbout(const engine::EngineView& view, engine::Camera* camera, const engine::ViewZoomRecord& drag,
                     bool squared, double factor);

// The camera's angles from the view's saved angles.
void restoreCameraAngles(engine::EngineView* view);

// The view's fit to its window of width x height pixels: the saved angles
// put back, the camera fitted to the scene with the margin (per cent of the
// picture on each side), the drag record ended. The front end installs it
// as the scene operation that fits a view (engine/context/scene_operations.h).
void fitViewToScene(engine::EngineContext* workspace, engine::EngineView* view, int32_t width, int32_t height,
                    float margin);

}  // namespace render
