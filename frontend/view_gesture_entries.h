#pragma once
// The front end's entries for the gestures of a view: zooming the view
// transform of a window's device area about a design point, and the scale of
// that transform. Both work on the device area alone (the transform belongs
// to the window), so they take no engine lock.
#include "engine/context/device_area.h"
#include "frontend/zoom_entries.h"

namespace engine {

struct EngineContext;

// Scales the area's transform by `factor` about the design point (about the
// design point at the window centre when `point` is null); that point stays
// under the same pixel. A factor of 0 or less, or one that is not finite,
// changes nothing; a resulting scale below 1e-4 resets the matrix to a plain
// scale of 1e-4 (the point still keeps its pixel).
void engineScaleViewAbout(EngineContext* workspace, DeviceArea* area, double factor, const double* point);

// The scale of the area's transform: design units to plot units along x.
float engineTransformScale(const DeviceArea* area);

}  // namespace engine
