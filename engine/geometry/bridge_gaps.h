#pragma once
// Where the bridges of a line lie: the centre and the gap of bridge i of a
// layout along the line's segment, and a line's layout with every bridge at
// an explicit position.
#include "engine/base/bridge_layout.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// Bridge i (1-based) of the layout on the segment: returns the distance of
// its centre along the segment and gives the gap's start and end points (the
// segment's ends where the gap reaches past them). i = 0 gives the start and
// 0, i above the count the end and the length. With endFlag, a gap that
// starts at the segment's start gives the distance of its end, and one that
// ends at the segment's end the distance of its start.
float bridgeGapPoints(const SegmentGeom& s, const BridgeLayout& layout, int i, Point2D& gapStart, Point2D& gapEnd,
                      bool endFlag = false);
// The centre distance of bridge i (1-based) and its full width.
float bridgeCentre(const BridgeLayout& layout, int i, float length);
float bridgeWidthOf(const BridgeLayout& layout, int i);
// The line's layout; in modes 1 and 2 every bridge gets its centre as
// bridgeGapPoints gives it and the bridge width, and the mode becomes 3.
// Other modes are copied as they are.
void explicitBridgeLayout(const LineItem& line, BridgeLayout& out);

}  // namespace engine
