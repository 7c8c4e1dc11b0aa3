#include "frontend/zoom_entries.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/base/transform2d.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "frontend/entry_forms.h"
#include "frontend/scene_view_entries.h"
#include "frontend/snap_entries.h"
#include "frontend/view_entries.h"
#include "engine/geometry/transform.h"
#include "fold/scene/scene3d.h"

namespace engine {

using fold::Scene3D;

namespace {

// The window centre in plot units.
Point2D windowCentre(const DeviceArea& area) {
  return Point2D{static_cast<float>(area.width) * kPlotUnitsPerPixel * 0.5f,
                 static_cast<float>(area.height) * kPlotUnitsPerPixel * 0.5f};
}

// The design point shown at a plot-unit position of the area.
Point2D designAt(const DeviceArea& area, Point2D plot) {
  Point2D design;
  untransformPoint(plot, deviceAreaTransform(area), design);
  return design;
}

bool usableFactor(float factor) { return std::isfinite(factor) && factor > 0.0f; }

// Scales the area's transform by the factor (with the scale floor) and puts
// the design point at the window centre.
void zoomAbout(DeviceArea* area, float factor, Point2D design) {
  Transform2D t = deviceAreaTransform(*area);
  scaleTransform(factor, t);
  if (!(transformScale(t) >= kMinimumViewScale)) t = makeLinearTransform(kMinimumViewScale, 0, 0, kMinimumViewScale);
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
  return std::fabs(area.m11 * area.m22 - area.m12 * area.m21) > 1e-12f;
}

}  // namespace

bool zoomActsOnViewTransform(const EngineContext* workspace) {
  return !workspace || !workspace->scene3d || workspace3DMode(workspace) == 2;
}

bool engineZoomViewByFactor(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor) {
  if (!area || !usableFactor(factor)) return false;
  // The camera of a 3D scene is not built in this edition: nothing to zoom.
  if (!zoomActsOnViewTransform(workspace)) return false;
  EntryFrame frame(kContext, workspace, view);
  if (!invertible(*area)) return false;
  zoomAbout(area, factor, designAt(*area, windowCentre(*area)));
  return true;
}

bool engineZoomViewToPixelRect(EngineContext* workspace, EngineView* /*view*/, DeviceArea* area, int x1, int y1,
                               int x2, int y2) {
  if (!area || !zoomActsOnViewTransform(workspace) || !invertible(*area)) return false;
  if (x1 == x2 && y1 == y2) return false;  // a click, not a rectangle: nothing to fill the window with
  const auto plotOf = [area](int x, int y) {
    return Point2D{static_cast<float>(x) * kPlotUnitsPerPixel,
                   static_cast<float>(area->height - y) * kPlotUnitsPerPixel};
  };
  const Point2D a = designAt(*area, plotOf(x1, y1));
  const Point2D b = designAt(*area, plotOf(x2, y2));
  const Transform2D before = deviceAreaTransform(*area);
  fitViewToBox(workspace, area, std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.y, b.y), std::max(a.y, b.y));
  const Transform2D after = deviceAreaTransform(*area);
  return before.ox != after.ox || before.oy != after.oy || before.a != after.a || before.d != after.d;
}

bool engineZoomViewAboutPoint(EngineContext* workspace, EngineView* view, DeviceArea* area, float factor,
                              const Point2D* point) {
  if (!area || !usableFactor(factor)) return false;
  EntryFrame frame(kContext, workspace, view);
  if (!point && !invertible(*area)) return false;
  zoomAbout(area, factor, point ? *point : designAt(*area, windowCentre(*area)));
  return true;
}

// Records where and when the drag began: the pixel, or the window centre
// for a negative x; false without a scene or view.
bool engineBegin3DViewDrag(EngineContext* workspace, EngineView* view, int x, int y) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D*) {
    if (!view) return false;
    View3DSettings& settings = view->view3d;
    if (x < 0) {
      x = settings.camera.pictureWidth / 2;
      y = settings.camera.pictureHeight / 2;
    }
    settings.zoom.lastDragX = x;
    settings.zoom.lastDragY = y;
    settings.zoom.dragStartTime = static_cast<int64_t>(std::time(nullptr));
    return true;
  });
}

// A camera drag works from the point recorded at its start: the pan moves
// the camera by the pixels the cursor moved since the last step, the drag
// zoom scales it by e^(4 x the rise since the last step / window height), so
// that the steps of one drag add up to the zoom of the whole rise.

bool engine3DViewPan(EngineContext* workspace, EngineView* view, int /*windowHeight*/, int x, int y) {
  return enginePanSceneView(workspace, view, x, y);
}

bool engine3DViewDragZoom(EngineContext* workspace, EngineView* view, int windowHeight, int /*recentre*/, int y) {
  return callSceneEntry(kContext, workspace, view, false, [&](Scene3D*) {
    if (!view) return false;
    ViewZoomRecord& zoom = view->view3d.zoom;
    if (zoom.lastDragY < 0 || windowHeight <= 0) return false;
    const float rise = static_cast<float>(zoom.lastDragY - y) / static_cast<float>(windowHeight);
    const float factor = std::exp(rise * 4.0f);
    const float zoomed = zoom.zoomFactor * factor;
    if (!std::isfinite(factor) || !std::isfinite(zoomed) || zoomed <= 0.0f) return false;
    zoom.zoomFactor = zoomed;
    zoom.lastDragY = y;
    return true;
  });
}

bool engineSet3DZoomBox(EngineContext* workspace, int /*on*/, int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {
  return callSceneEntry(kLocked, workspace, nullptr, false, [](Scene3D*) { return false; });
}

void discardSceneRenderCache(EngineContext* /*workspace*/) {
  // A scene holds no render cache yet: there is nothing to free.
}

}  // namespace engine
