#pragma once
// Commands that draw from the current point or from other geometry by an
// offset: ANGLEOFF (a line to a point a distance beyond a reference point,
// at an angle or a sideways offset), ANGLEOFFC (a tangent arc then that
// line, group "AO"), FOLLOWARC (a copy of a piece of an arc or line) and
// PARALLEL (a parallel copy of a line or arc).
//
// Angle-offset direction types 1..8 name the direction of travel and the
// axis the distance is measured along: 1 right (then up), 2 up (then
// right), 3 up (then left), 4 left (then up), 5 left (then down), 6 down
// (then left), 7 down (then right), 8 right (then down); 2, 3, 6 and 7
// measure along y.
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/dispatch/dispatcher.h"

namespace engine {

// The end point: the measured coordinate is the reference's moved by the
// distance; the other moves from the current point by tan(angle) times the
// travel (1000 for an angle just below a right angle and above), or, with
// isAngle false, is the reference's plus or minus the offset.
Point2D angleOffsetEnd(int type, float angleOrOffset, bool isAngle, float distance, Point2D current,
                       Point2D reference);
void angleOffsetLine(const CommandCall& call);
void angleOffsetCurve(const CommandCall& call);
void followArc(const CommandCall& call);
void parallelItem(const CommandCall& call);
// The straight segment moved along its normal so that it passes through p.
void parallelThroughPoint(const SegmentGeom& segment, Point2D p, Point2D* start, Point2D* end);

void addOffsetCommandHandlers(CommandHandlers& table);

}  // namespace engine
