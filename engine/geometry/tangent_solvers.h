#pragma once
// Circles and lines that touch, or pass through, two given elements (a
// point, a straight line or a circle), the solution codes that choose among
// their solutions, and the codes derived from points picked near the wanted
// sides. Single precision, internal units, radians; tolerance 0.005.
//
// Solution code of a circle of radius x touching two elements: its size e
// (1..4) puts element 1 on its left (lines) for e = 1 or 2, on its right for
// 3 or 4, and element 2 on its left for 1 or 3, on its right for 2 or 4; its
// sign chooses between the two candidates left. For a line touching two
// circles, sizes 1 and 4 choose the outer and 2 and 3 the inner common
// tangents, the sign the side.
//
// "Left" of a line is where the cross product of its direction with
// (point - start) is positive; of a circle, inside it when it runs
// counterclockwise and outside when it runs clockwise.
#include <vector>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "platform/status_word.h"

namespace engine {

enum class ConstructionElementKind : int { Point = 0, Line = 1, Circle = 2 };

struct ConstructionElement {
  ConstructionElementKind kind = ConstructionElementKind::Point;
  Point2D point;       // a point element
  SegmentGeom segment;  // a line or circle (arc) element
};

// The fields of a construction item: form 0 a line through point along the
// unit vector, form 1 a circle about point with the radius vector.
struct ConstructionRecord {
  int form = 0;
  Point2D point;
  Point2D vector;
};

// Circle results.
inline constexpr int kTangentFound = 0;
inline constexpr int kTangentNone = 1;
inline constexpr int kTangentOverlap = 2;  // the offset elements coincide

// The circle of radius x touching both elements as the code chooses.
int circleTangentToTwo(int code, const ConstructionElement& e1, const ConstructionElement& e2, float x,
                       ConstructionRecord* out);
// The unit normal n of the common tangent of two circles (radii r1 <= r2)
// that the code chooses; the tangent touches circle 1 at c1 + r1 n. False
// when the centres are closer than the tolerance, the code's size is not
// 1..4, or the offset it needs (r2 - r1 outer, r1 + r2 inner) exceeds the
// centre distance by more than the tolerance.
bool commonTangentDirection(float r1, Point2D c1, float r2, Point2D c2, int code, Point2D* normal);
// The common tangent of two points or circles (false when either is a line
// or there is none): form 0 from its touching point on element 1, its
// direction reversed when the first circle of the two runs clockwise.
bool lineTangentToTwo(int code, const ConstructionElement& e1, const ConstructionElement& e2,
                      ConstructionRecord* out);
// The circle through p touching the circles about c1 and c2 with the signed
// radii (radius 0: a point): its centre x and radius R satisfy
// |x - ci| = |R + ri|, the smaller R when two do. The arc runs from its
// touching point on circle 1 to the one on circle 2 through p. False when
// there is none, or when p and the centres lie in line.
bool arcTouchingTwoCircles(Point2D c1, float r1, Point2D c2, float r2, Point2D p, SegmentGeom* out);
// The circle through p touching both elements, near a candidate arc through
// p (clockwise candidates first when left is set).
bool circleThroughPointTangentToTwo(const ConstructionElement& e1, const ConstructionElement& e2, int code,
                                    Point2D p, bool left, ConstructionRecord* out);
// Arcs through p touching the line and the circle (centre q, radius x) from
// outside and from inside: each from its touching point on the line to the
// one on the circle, counterclockwise unless p lies off that way round.
int arcsTangentLineCirclePoint(const SegmentGeom& line, Point2D q, float x, Point2D p, std::vector<SegmentGeom>* out);
// Arcs through p touching both lines (centred on the bisector of p's angle,
// or on the middle line of parallel lines), from the touching point on line
// 1 to the one on line 2, running through p.
int arcsTangentTwoLinesPoint(const SegmentGeom& l1, const SegmentGeom& l2, Point2D p, std::vector<SegmentGeom>* out);
// The code of the circle of radius x whose sides face the near points.
void nearCodeForCircles(Point2D n1, const ConstructionElement& e1, Point2D n2, const ConstructionElement& e2,
                        float x, int* code);
// The code of the common tangent nearest the points; false when an element
// is a line.
bool nearCodeForLines(Point2D n1, const ConstructionElement& e1, Point2D n2, const ConstructionElement& e2,
                      int* code);
// circleTangentToTwo as a full circle (its sweep reversed for a negative
// radius); 1 found, 0 not.
int circleTangentToTwoForUi(const ConstructionElement& e1, const ConstructionElement& e2, float radius, int code,
                            SegmentGeom* out);
// Whether the tangents of the two segments at the point run against each
// other.
bool tangentsRunOpposite(Point2D p, const SegmentGeom& s1, const SegmentGeom& s2);
// +1 when the point lies left of the segment, else -1.
int pointSideOfSegment(const SegmentGeom& segment, Point2D p);
// Constructions of three elements are not carried out: always "UICCOD" in
// the status.
void singleTangentCode(int code, const ConstructionElement& e1, const ConstructionElement& e2,
                       const ConstructionElement& e3, platform::StatusWord& status);

}  // namespace engine
