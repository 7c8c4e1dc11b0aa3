#pragma once
// Pieces of one straight line or circular arc by distance along it, the
// points and normals that patterns are laid with, clipping to an upright box,
// and sideways offsets of open paths.
// Distances run from the segment's start in its direction of travel; the
// left normal is the unit tangent turned a quarter turn counter-clockwise.
#include <vector>

#include "engine/base/bounding_box.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

inline Point2D leftNormal(Point2D tangent) { return {-tangent.y, tangent.x}; }

// The part of the segment between two distances (from <= to): a straight
// piece, or an arc on the same centre and radius turning the same way.
SegmentGeom segmentPiece(const SegmentGeom& s, float from, float to);
// Unit direction of travel at a distance along the segment.
void tangentAtDistance(const SegmentGeom& s, float d, Point2D& out);
void segmentStartTangent(const SegmentGeom& s, Point2D& out);

// The point at distance + along on the segment, moved by across along the
// left normal there; within 0.005 of the segment's end the normal is taken
// from the start of the next item when one is given. Returns the distance.
float mapPatternPoint(Point2D proto, float distance, const SegmentGeom& s, const Item* next, Point2D& out);

// A copy of the line (number, type, pointage, marker) with new geometry and
// without bridges.
LineItem* linePieceOf(const LineItem& source, const SegmentGeom& geometry);

// The stretches of the segment inside the box: pairs of distances (from <
// to) in order along it, none when it misses the box.
struct SegmentSpan {
  float from = 0.0f;
  float to = 0.0f;
};
std::vector<SegmentSpan> segmentSpansInBox(const SegmentGeom& s, const BoundingBox& box);
// The parts of a line or arc item inside the box, as copies of the item in
// order along it (null when none).
Item* clipLineToBox(const LineItem& item, const BoundingBox& box);

// Offsets the lines and arcs of the list sideways by the distance (positive
// to the left); consecutive straight pieces are met at the crossing of their
// offsets, other breaks are closed by a straight piece. Arcs that would
// shrink to nothing are dropped. Other items are left as they are. Returns
// true when the result is empty.
bool offsetPath(float distance, bool open, Item** list);

}  // namespace engine
