#pragma once
// The front end's view entries: what a window that shows a design asks of the
// engine about its view transform. The transform lives in the window's device
// area (design to plot units, one pixel 0.29 plot units); these entries write
// it when a view is fitted or zoomed.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/context/device_area.h"

namespace engine {

struct EngineContext;
struct EngineView;

// Whether a box can be shown: finite, ordered, every edge within 1e9 (the
// void box and boxes of runaway values are not).
bool usableViewBox(const BoundingBox& box);

// Grows the box by the board allowances of the design: each line or Bezier
// of the bevel and V-notch types 267..270 in the workspace's current section
// (design sections of classes 0..2 and groups of 1000 and up; no external
// sections) adds its box widened by its type's sideways offset for the
// design's board calliper.
void viewBoardAllowances(EngineContext* workspace, EngineView* view, BoundingBox* box);

// The extents of the design as the view shows it: the items of the
// workspace's current section through the view's filter, the box of the
// section "TEMPDIMS", the boxes of the canvas parts and the board
// allowances (viewBoardAllowances). 1 with the box, 0
// (box untouched) when there is nothing to show. The caller holds the lock.
int32_t viewDesignExtents(EngineContext* workspace, EngineView* view, BoundingBox* box);
// viewDesignExtents under the engine lock; false when there is nothing to show.
[[nodiscard]] bool engineGetViewExtents(EngineContext* workspace, EngineView* view, BoundingBox* box);

// Sets the area's transform so that the box fills the drawing area: in plot
// units the area is (width - 8) x 0.29 by (height - 8) x 0.29 (for a canvas
// with parts, width and height first less 7 and 22 pixels for the part
// labels); the scale fits the box into it with 1 plot unit free on each side,
// clamped to 1e-6..1e4 (a box without extent takes 1e4); the transform is the
// engine's current transform scaled by it, offset so that the box's centre
// lands at ((width - 2) x 0.29 / 2, height x 0.29 / 2). A box that is not
// usable (usableViewBox) changes nothing.
void fitViewToBox(EngineContext* workspace, DeviceArea* area, float xmin, float xmax, float ymin, float ymax);

// Shows exactly the box: one scale for both axes so that the box fills the
// area's pixels on its limiting side, centred, with no border. The user
// interface's own zoom steps use it, so that a step scales by its factor
// alone. A box without extent on both axes (or not usable) changes nothing.
void fillViewWithBox(DeviceArea* area, const BoundingBox& box);

// Under the engine lock with the workspace and view current: fits the view
// to the design's extents widened on each side by marginPercent of their
// width and height (a margin not above 0 widens nothing). False, with
// nothing changed, without extents.
bool engineZoomToExtents(EngineContext* workspace, EngineView* view, DeviceArea* area, float marginPercent);

// The transform for a view without extents: the box 0..500 by 0..500 fitted
// into the whole area (width x 0.29 by height x 0.29), the engine's current
// transform scaled by that, its offset ten pixels (2.9, 2.9).
void fitScaleForView(DeviceArea* area);

// Refits the area's transform, keeping its aspect: the box is fitted into a
// square of the smaller side (x 0.29), the 2x2 part is scaled by that
// scale over the transform's present scale, and the box's centre goes to the
// middle of the area. A degenerate transform or an unusable box changes
// nothing.
void fitViewSquare(EngineView* view, DeviceArea* area, const BoundingBox& box);

// Refits the area's transform to show the box without changing its turn or
// mirroring: the box as the transform turns it is fitted into the area less
// 8 pixels with 1 plot unit free on each side, the scale clamped to
// 1e-6..1e4 (a box without extent takes 1e4), and the box's centre goes to
// the middle of the area. A degenerate transform or an unusable box changes
// nothing.
void fitTransformToBox(DeviceArea* area, const BoundingBox& box);

}  // namespace engine
