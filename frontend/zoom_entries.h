#pragma once
// The front end's zoom and pan entries: what the navigation tools of a view
// ask of the engine. A 2D view's zoom is its device area's transform (design
// to plot units, one pixel 0.29 plot units): these entries rewrite that
// transform in place. A 3D view zooms and pans its scene's camera instead;
// the camera entries answer false and change nothing for a workspace without
// a 3D scene.
//
// Every 2D zoom keeps the transform's scale at 0.0001 or more: a smaller one
// is reset to a plain 0.0001 scale so that the view can always be zoomed
// back out of it.
#include "engine/base/point2d.h"
#include "engine/context/device_area.h"

namespace engine {

struct EngineContext;
struct EngineView;

// The smallest scale a 2D zoom leaves in a view transform.
inline constexpr float kMinimumViewScale = 0.0001f;

// Whether zooming the workspace's views acts on their 2D transform: true for
// a workspace without a 3D scene (a flat design) and for the flat display of
// one (fold-state mode 2).
bool zoomActsOnViewTransform(const EngineContext* workspace);

// Scales the view transform by the factor about the window centre: the design
// point under the centre stays there. With a 3D scene the camera is zoomed
// instead. False, with nothing changed, when there is nothing to zoom (no
// area, a factor that is not a positive number, a camera that cannot zoom).
bool engineZoomViewByFactor(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor);

// Fits the view to the rectangle between two window pixels (y counted from
// the top of the window, as the mouse gives it); a folded 3D scene's camera
// is zoomed to it (engineZoomToScreenBox). A rectangle without extent on
// both axes changes nothing. False when nothing was fitted.
bool engineZoomViewToPixelRect(EngineContext* workspace, EngineView* view, DeviceArea* area, int x1, int y1, int x2,
                               int y2);

// Scales the view transform by the factor and moves the design point to the
// window centre; without a point the design point at the centre stays there.
// False, with nothing changed, without an area or with a factor that is not
// a positive number.
bool engineZoomViewAboutPoint(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor,
                              const Point2D* point);

// ---- the 3D camera (false without a 3D scene) ----

// Starts a drag of the camera at the window pixel (a negative x takes the
// window centre): the later pans and zooms of the drag are measured from it.
bool engineBegin3DViewDrag(EngineContext* workspace, EngineView* view, int x, int y);
// Pans so that the scene follows the pointer from the drag's start; false
// without a drag started or a window height.
bool engine3DViewPan(EngineContext* workspace, EngineView* view, int windowHeight, int x, int y);
// Zooms by e^(4 (drag start y - y) / window height) about the drag's start
// point (with recentre the target is drawn faster towards it when zooming
// in); false without a drag started or a window height.
bool engine3DViewDragZoom(EngineContext* workspace, EngineView* view, int windowHeight, int recentre, int y);
// Shows (on) or hides (0) the renderer's zoom rectangle between two pixels
// of the view's window (the scene's rubber band); false without a scene.
bool engineSet3DZoomBox(EngineContext* workspace, int on, int x1, int y1, int x2, int y2);
// Frees the cached render data of the workspace's 3D scene.
void discardSceneRenderCache(EngineContext* workspace);

}  // namespace engine
