#pragma once
// The front end's entries for measuring and for reading a rule's die-making
// attributes: the expanded bridge layout of a line, whether a line type is a
// crease-like (reserved) rule, the direction of a segment at its ends and the
// crossings of two segments.
#include <cstdint>

#include "engine/base/bridge_layout.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

struct EngineContext;
struct Item;

// The expanded bridge and nick layout of a line item; an empty layout for any
// other item (or none).
void engineLineBridgeLayout(const Item* item, BridgeLayout& out);

// Under the engine lock: whether the line type, reduced to its base type
// (user types 41-79 through the workspace's line-type table, the bevel types
// to their generic types), is one of the reserved crease-like codes.
bool engineIsReservedLineType(EngineContext* workspace, int16_t lineType);

// The direction of travel at the start (end) of a segment, radians in
// (-pi, pi]: the chord of a straight segment, the tangent of an arc.
float engineSegmentStartAngle(const SegmentGeom& segment);
float engineSegmentEndAngle(const SegmentGeom& segment);

// The crossings of two segments with the engine's 0.005 tolerance: count 0,
// 1 or 2 (the points in out), or -1 for straight segments that overlap.
int engineIntersectSegments(const SegmentGeom& a, const SegmentGeom& b, Point2D out[2]);

// The crossing of two segments (copies of the caller's) nearest a point: 1
// and the point, or 0 when they do not cross (overlapping straight segments
// included). The curves form takes only a crossing within the search window
// (a distance from the point).
int engineIntersectSegmentsAt(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out);
int engineIntersectAtPoint(SegmentGeom a, SegmentGeom b, Point2D near, Point2D* out);
int engineIntersectCurvesAt(SegmentGeom a, SegmentGeom b, Point2D near, float window, Point2D* out);

}  // namespace engine
