#pragma once
// The filter node that asks an item scan to scale unequally: kind -4,
// carrying the larger and the smaller stretch factor of the transform and
// the arc-piece tolerance 0.254 (scaleItemUnequal does the work per item).
#include "engine/base/transform2d.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

inline constexpr int16_t kUnequalScaleFilterKind = -4;

// A node from the free list set up for the transform; the caller links it
// into the scan's filter list and releases it with the list.
ScanFilterNode* unequalScaleFilter(const Transform2D& transform);

}  // namespace engine
