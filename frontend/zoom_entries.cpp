/*
 * Zooms a flat view by rewriting its device area's transform, and hands a folded scene's zoom to
 * the camera entries. The flat path first turns a window position into a design point through the
 * current transform, then builds the new transform around that point. Camera drags keep their
 * state in the view: engineBegin3DViewDrag must come first, because pan and drag zoom refuse to
 * run while the stored start x is negative. The zoom box is kept in the scene instead.
 */
#include "frontend/zoom_entries.h"

#include <algorithm>
#include <cmath>

#include "engine/base/transform2d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/entry_forms.h"
#include "frontend/scene_view_entries.h"
#include "frontend/snap_entries.h"
#include "frontend/view_entries.h"
#include "engine/geometry/transform.h"
#include "fold/model/scene3d.h"
#include "view3d/camera/view_camera.h"

namespace engine {

using fold::Scene3D;

namespace {

// The window centre in plot units.
Point2D windowCentre(const DeviceArea& area) {
  // At 0.29 plot units per pixel, a window 1000 pixels wide has its centre at x = 145.
  return Point2D{static_cast<float>(area.width) * kPlotUnitsPerPixel * 0.5f,
                 static_cast<float>(area.height) * kPlotUnitsPerPixel * 0.5f};
}

// The design point shown at a plot-unit position of the area.
Point2D designAt(const DeviceArea& area, Point2D plot) {
  Point2D design;
  untransformPoint(plot, deviceAreaTransform(area), design);
  return design;
}

// Zero would collapse the transform, and NaN or infinity would spread into all its values.
bool usableFactor(float factor) { return std::isfinite(factor) && factor > 0.0f; }

// Scales the area's transform by the factor (with the scale floor) and puts
// the design point at the window centre.
void zoomAbout(DeviceArea* area, float factor, Point2D design) {
  Transform2D t = deviceAreaTransform(*area);
  scaleTransform(factor, t);
  // Written as a negated >= so that a NaN scale is replaced too. The replacement also drops any
  // rotation or mirroring.
  if (!(transformScale(t) >= kMinimumViewScale)) t = makeLinearTransform(kMinimumViewScale, 0, 0, kMinimumViewScale);
  // With the offset cleared, image is the design point under the linear part alone, so centre
  // minus image is the offset needed. For a plain scale of 2, design x 10 and centre x 145, image
  // x is 20 and the offset 125; 2 * 10 + 125 is 145 again.
  t.ox = 0.0f;
  t.oy = 0.0f;
  Point2D image;
  transformPoint(design, t, image);
  const Point2D centre = windowCentre(*area);
  t.ox = centre.x - image.x;
  t.oy = centre.y - image.y;
  setDeviceAreaTransform(t, area);
}

// A transform that cannot be inverted shows no design point to keep.
bool invertible(const DeviceArea& area) {
  // The determinant at the scale floor is 0.0001 * 0.0001 = 1e-8, well above this limit, so a view
  // zoomed out to the floor still passes.
  return std::fabs(area.m11 * area.m22 - area.m12 * area.m21) > 1e-12f;
}

}  // namespace

bool zoomActsOnViewTransform(const EngineContext* workspace) {
  // A missing workspace counts as flat.
  return !workspace || !workspace->scene3d || workspace3DMode(workspace) == 2;
}

bool engineZoomViewByFactor(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor) {
  if (!area || !usableFactor(factor)) return false;
  if (!zoomActsOnViewTransform(workspace)) return engineZoomSceneView(workspace, view, area, factor);
  EntryFrame frame(kContext, workspace, view);
  if (!invertible(*area)) return false;
  // The design point is worked out from the old transform before zoomAbout overwrites it.
  zoomAbout(area, factor, designAt(*area, windowCentre(*area)));
  return true;
}

bool engineZoomViewToPixelRect(EngineContext* workspace, EngineView* view, DeviceArea* area, int x1, int y1,
                               int x2, int y2) {
  // A folded scene is zoomed by its camera.
  if (!zoomActsOnViewTransform(workspace)) return engineZoomToScreenBox(workspace, view, area, x1, y1, x2, y2);
  if (!area || !invertible(*area)) return false;
  if (x1 == x2 && y1 == y2) return false;  // a click, not a rectangle: nothing to fill the window with
  const auto plotOf = [area](int x, int y) {
    // Window y runs down while plot y runs up, hence the flip: in a window 400 pixels high, y =
    // 100 becomes 300 pixels, or 87 plot units.
    return Point2D{static_cast<float>(x) * kPlotUnitsPerPixel,
                   static_cast<float>(area->height - y) * kPlotUnitsPerPixel};
  };
  // Both corners must be converted before fitViewToBox changes the transform they are read
  // through.
  const Point2D a = designAt(*area, plotOf(x1, y1));
  const Point2D b = designAt(*area, plotOf(x2, y2));
  const Transform2D before = deviceAreaTransform(*area);
  // Sorting the corners lets the rectangle be dragged in any direction.
  fitViewToBox(workspace, area, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y));
  const Transform2D after = deviceAreaTransform(*area);
  // Success is judged by the transform itself: a fit that leaves the offsets, a and d as they were
  // returns false.
  return before.ox != after.ox || before.oy != after.oy || before.a != after.a || before.d != after.d;
}

bool engineZoomViewAboutPoint(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor,
                              const Point2D* point) {
  if (!area || !usableFactor(factor)) return false;
  EntryFrame frame(kContext, workspace, view);
  // Only the centre lookup needs an inverse. With a given point, even an all-zero transform goes
  // on to zoomAbout, where the scale floor replaces it.
  if (!point && !invertible(*area)) return false;
  zoomAbout(area, factor, point ? *point : designAt(*area, windowCentre(*area)));
  return true;
}

bool engineBegin3DViewDrag(EngineContext* workspace, EngineView* view, int x, int y) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D*) {
    if (!view) return false;
    render::beginViewDrag(workspace, view, x, y);
    return true;
  });
}

bool engine3DViewPan(EngineContext* workspace, EngineView* view, int windowHeight, int x, int y) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D*) {
    // A negative dragStartX marks that no drag has begun.
    if (!view || view->view3d.zoom.dragStartX < 0 || windowHeight <= 0) return false;
    render::panViewTo(workspace, view, windowHeight, x, y);
    return true;
  });
}

bool engine3DViewDragZoom(EngineContext* workspace, EngineView* view, int windowHeight, int recentre, int y) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D*) {
    // The height must be positive because the zoom exponent is divided by it.
    if (!view || view->view3d.zoom.dragStartX < 0 || windowHeight <= 0) return false;
    render::zoomViewDrag(workspace, view, windowHeight, recentre, y);
    return true;
  });
}

bool engineSet3DZoomBox(EngineContext* workspace, int on, int x1, int y1, int x2, int y2) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [&](Scene3D* scene) {
    scene->rubberBandOn = on != 0 ? 1 : 0;
    // The corners are stored unsorted, and also when the box is being hidden.
    scene->rubberBand = {static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                         static_cast<float>(y2)};
    return true;
  });
}

void discardSceneRenderCache(EngineContext* /*workspace*/) {
  // A scene holds no render cache yet: there is nothing to free.
}

}  // namespace engine
