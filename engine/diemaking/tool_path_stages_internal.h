#pragma once
// Geometry shared by the tool-path stages.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/scan/scan_filter_nodes.h"

namespace engine {

// The unit normal to the left of the direction of travel at the segment's
// start or end ((0, 1) for a segment shorter than 0.005).
Point2D leftNormalAt(const SegmentGeom& g, bool atEnd);
// The segment's end (start) moved to a point on its line or circle; length
// and sweep follow.
void moveSegmentEndTo(SegmentGeom& g, Point2D p);
void moveSegmentStartTo(SegmentGeom& g, Point2D p);
// Where two pieces meet (the crossing nearest to a's end); false when they
// do not.
bool segmentsMeet(const SegmentGeom& a, const SegmentGeom& b, Point2D& out);

}  // namespace engine
