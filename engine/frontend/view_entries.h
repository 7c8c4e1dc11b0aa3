#pragma once
// The front end's view entries: what a window that shows a design asks of the
// engine about its view transform. The transform lives in the window's device
// area (design to plot units, one pixel 0.29 plot units); these entries write
// it when a view is fitted or zoomed.
#include "engine/base/bounding_box.h"
#include "engine/context/device_area.h"

namespace engine {

struct EngineContext;
struct EngineView;

// Whether a box can be shown: finite, ordered, every edge within 1e9 (the
// void box and boxes of runaway values are not).
bool usableViewBox(const BoundingBox& box);

// Under the engine lock: the extents of the design as the view shows it (its
// current section with the view's filter). False when there is nothing to show.
[[nodiscard]] bool engineGetViewExtents(EngineContext* workspace, EngineView* view, BoundingBox* box);

// Sets the area's transform so that the box fits its pixel area, centred,
// one scale for both axes. A box without extent on both axes changes nothing.
void fitViewToBox(EngineContext* workspace, DeviceArea* area, float xmin, float xmax, float ymin, float ymax);

// Fits the view to the design's extents widened by marginPercent of their
// size (half on each side). False, with nothing changed, without extents.
bool engineZoomToExtents(EngineContext* workspace, EngineView* view, DeviceArea* area, float marginPercent);

// The transform for a view without extents: one design unit a plot unit, the
// design origin at the bottom-left corner of the window.
void fitScaleForView(DeviceArea* area);

}  // namespace engine
