#pragma once
// Where two straight lines or circular arcs (SegmentGeom) meet. One work
// record, SegmentIntersection, carries the operands, the tolerance and the
// hits; computeSegmentIntersection fills it without bounds (the infinite
// lines, the full circles), and the bounded variants keep only the hits that
// lie on the pieces, each with its own tolerance and end-snapping rules.
//
// A hit has a point on each operand (the foot on an arc, so each point lies
// on its own operand) and its distance along each from the operand's start,
// in the direction of travel. Arc/line hits come in order along the line,
// arc/arc hits right side first, seen from A's centre towards B's centre.
// Everything is single precision; nothing allocates.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"

namespace engine {

// Tolerance of the computation unless a caller gives another.
inline constexpr float kSegmentHitTolerance = kPointTolerance;
// Count of collinear lines and of concentric arcs: no single-point answer.
inline constexpr int16_t kSegmentsCoincide = -1;

struct SegmentIntersection {
  int16_t count = 0;  // 0, 1, 2 or kSegmentsCoincide
  float tolerance = kSegmentHitTolerance;
  Point2D hitA1;
  Point2D hitB1;
  Point2D hitA2;
  Point2D hitB2;
  float alongA1 = 0.0f;
  float alongB1 = 0.0f;
  float alongA2 = 0.0f;
  float alongB2 = 0.0f;
  SegmentGeom segA;
  uint8_t unboundedA = 0;  // 1: A is its infinite line or full circle
  SegmentGeom segB;
  uint8_t unboundedB = 0;
};

// Length used for bounds: the end distance of a line, the stored length of
// an arc.
float segmentSpan(const SegmentGeom& s);

// Fills count, hits and distances from segA, segB and tolerance; no bounds.
void computeSegmentIntersection(SegmentIntersection& record);
// The core, then only the hits on the bounded operands (the record's own
// tolerance beyond each end; a hit beyond one of A's ends is moved onto that
// end when the end lies on B). An operand shorter than 0.005 sets the count
// to kSegmentsCoincide and returns 0; otherwise returns the count.
int intersectBoundedSegments(SegmentIntersection& record);

// Both bounded, tolerance 0.005; a single hit just outside a piece snaps to
// the end of A, or else of B, that lies within 0.0025 of the other segment.
// Returns the count; hit1 and hit2 are the A points (hit2 only for 2).
int segmentIntersectionSolve(SegmentIntersection& record, const SegmentGeom& a, const SegmentGeom& b,
                             Point2D& hit1, Point2D& hit2);
// segmentIntersectionSolve in a record of its own.
int intersectSegments(const SegmentGeom& a, const SegmentGeom& b, Point2D& hit1, Point2D& hit2);
// Tolerance |tolerance| for the computation, rangeTolerance beyond the ends
// of both pieces, no snapping; with near set a hit more than 0.01 off either
// segment is dropped too.
int segmentIntersectionSolveEx(SegmentIntersection& record, const SegmentGeom& a, const SegmentGeom& b,
                               float tolerance, float rangeTolerance, bool near, Point2D& hit1, Point2D& hit2);
// segmentIntersectionSolveEx with the tolerance as the range tolerance and
// near off, in the caller's record (which keeps the distances).
int intersectSegmentsInto(SegmentIntersection& record, const SegmentGeom& a, const SegmentGeom& b,
                          float tolerance, Point2D& hit1, Point2D& hit2);
// segmentIntersectionSolveEx in a record of its own.
int intersectSegmentsEx(const SegmentGeom& a, const SegmentGeom& b, float tolerance, float rangeTolerance,
                        bool near, Point2D& hit1, Point2D& hit2);

}  // namespace engine
