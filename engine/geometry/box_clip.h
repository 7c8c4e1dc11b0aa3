#pragma once
// Cutting a line or arc by a turned rectangle: the parts of the segment that
// lie outside it.
#include <array>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"

namespace engine {

// Up to five pieces of a segment outside a rectangle.
using ClipPieces = std::array<SegmentGeom, 5>;

// The rectangle is centred on c, a wide along the unit direction v and b high
// along v's left normal. The segment is cut where it crosses the rectangle's
// sides; a piece between two cuts is kept when its middle lies outside the
// rectangle grown by the point tolerance, and when it is at least that long.
// Returns the number of kept pieces (0..5), in order along the segment; with
// one piece, pieces[1] repeats it. meetings, when given, receives the number
// of distinct points where the segment meets the rectangle's sides.
int clipSegmentToBox(const SegmentGeom& segment, Point2D c, float a, float b, Point2D v,
                     ClipPieces& pieces, int* meetings = nullptr);

}  // namespace engine
