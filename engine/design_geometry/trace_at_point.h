#pragma once
// Tracing from a bare point: the path through a section's items from a point
// (heading up, the leftmost turn at each junction), and the closed loop
// around a point, used to pick a panel or a hole by clicking inside it.
//
// Engine thread only; the path tracer is not re-entrant.
#include "engine/base/item.h"
#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;
struct ItemFilter;
struct ItemTreeNode;

// The gaps traceLoopAtPoint tries, in order.
inline constexpr float kLoopTraceGaps[4] = {0.127f, 1.5875f, 0.79375f, 0.0127f};

// Traces from the point (moved onto the first item) upwards with the gap.
// A trace that leaves a status gives null, the status cleared. With the
// closure check, full circles are dropped from a result that also has other
// items (at least 0.02 of each). Without a section the workspace's current
// section; null without either.
Item* followPathAtPoint(EngineContext* workspace, ItemTreeNode* section, Point2D& start,
                        const ItemFilter* filter, float gap, bool closureCheck);
// The closed path around the point: followPathAtPoint with the closure check
// and the gaps above in turn, a result thin against its length or clockwise
// rejected; failing those, the same on checked copies of the section's
// items of generic line types 1..16. The result is rotated to begin at a
// corner and its continuing items merged. Null, with "UINPTH", when no trace
// succeeds.
Item* traceLoopAtPoint(EngineContext* workspace, ItemTreeNode* section, Point2D point,
                       const ItemFilter* filter);

}  // namespace engine
