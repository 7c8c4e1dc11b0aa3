#pragma once
// Tracing a 1-bit picture into closed outlines in design coordinates. The
// boundary tracer (engine/images/boundary_trace.h) hands over each polygon as
// it closes; here it is closed, dropped when too small, and either brought
// straight into design coordinates or first refitted as lines and arcs
// (engine/geometry/outline_fit.h), simplified and smoothed with a gap
// (engine/geometry/outline_simplify.h).
#include <cstdint>

#include "platform/status_word.h"

namespace engine {

struct Item;
struct ImageItem;

// The smallest outline kept, in pixels: round(resolution x size / 25.4), at
// least 12; 0 for a size of 0 or less.
int32_t minimumOutlineSize(float resolution, float size);

// Every segment of the list from pixel units (x, -y) into design
// coordinates: scaled by 25.4 / resolution, turned by rotation (radians),
// then placed by the image's placement.
void pixelChainToDesign(const ImageItem& image, float resolution, float rotation, Item* list);

// The outlines of the set pixels of a 1-bit picture, one after another, as
// LINE items (lines and arcs) in design coordinates; null when none is kept.
// With fit the staircases become fitted lines and arcs, smoothed with the
// gap when it is positive; with dropByCount outlines of fewer unit steps
// than the minimum size go. A status that is no longer blank stops the work
// at the next outline (what was made is returned).
Item* vectoriseImage(const ImageItem& image, bool fit, bool dropByCount, float gap, float size, float rotation,
                     const platform::StatusWord& status);

// The outline of a hardware picture: its pixels loaded, placed from its
// corners, thresholded at 95 % of all three channels (registered for the
// time) and traced without fitting; straight lines of line type 14 (99
// kept). The threshold picture is freed before this returns.
Item* traceImageOutline(ImageItem& image, platform::StatusWord& status);

}  // namespace engine
