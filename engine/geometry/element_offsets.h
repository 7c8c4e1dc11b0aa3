#pragma once
// Offsets of single lines and arcs, taken one element at a time (the pieces
// are not joined: closed-path offsets belong to the loop code), the growing
// of an arc's radius, a quick test whether a segment can reach a box, and the
// width of a steel rule from its size in points.
//
// A positive offset moves an element to the right of its direction of
// travel: a line along its right normal, an arc to radius + d when it turns
// counterclockwise and to radius - d when it turns clockwise.
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// An item with this marker byte and line type is copied but never moved.
inline constexpr uint8_t kUnmovedMarker = 101;
inline constexpr int16_t kUnmovedLineType = 32767;
// The bridge mode of an offset arc that collapsed into a straight line.
inline constexpr uint8_t kCollapsedArcBridgeMode = 251;

// A copy of the line or arc item moved sideways by d. An arc whose new length
// or radius falls below the minimum m becomes the straight line between its
// new ends (bridge mode 251) and, without keepCollapsed, is dropped. A copy
// shorter than 0.005 (before or after) is dropped too. start and end (either
// may be null) receive the copy's ends in every case. Returns the copy, or
// null when it was dropped (and freed).
LineItem* offsetElement(const LineItem& item, float d, bool keepCollapsed, float m, Point2D* start,
                        Point2D* end);

// An arc of radius above 0.005 is scaled about its centre so that its radius
// grows by x and its ends move radially; nothing otherwise.
void growArcRadius(LineItem& arc, float x);

// Whether the segment can reach the box. With centreMode a line always can
// and an arc when its centre lies strictly inside the box grown by radius +
// margin; otherwise the segment's estimated extents, grown by the margin,
// must overlap the box strictly in x and in y.
bool segmentNearBox(const SegmentGeom& segment, bool centreMode, float margin, const BoundingBox& box);

// The width of a steel rule in drawing units: 0.3556 for each point of the
// size code; the code 255 stands for 1.5 points.
float ruleWidth(int16_t sizeCode);

}  // namespace engine
