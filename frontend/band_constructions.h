#pragma once
// The constructions the rubber band solves anew at every pointer move: the
// lines of kind 7, the rectangle of kind 8 with its driven quantity given,
// the arcs of kind 9 and the line-and-arc figures of kinds 10 and 11. Each
// takes what DRAG fixed (the given quantity and the second given), snaps the
// quantity the pointer drives, completes the rest and draws the echo with
// its label. A construction without a solution sets the band's no-solution
// flag and stops before its label; one that degenerates into a line sets the
// straight flag and shows the line.
//
// Pixels of the graphics view, y downward; the band is already prepared.
#include "frontend/engine_window_layer.h"

namespace engine {

// The dispatch of kinds 7, 9 and 10/11.
void drawLineConstruction(EngineWindowLayer& layer);
void drawArcConstruction(EngineWindowLayer& layer);
void drawTwoSegmentConstruction(EngineWindowLayer& layer);

// The line updates.
void updateFreeLine(EngineWindowLayer& layer);
void updateLineAtAngle(EngineWindowLayer& layer);
void updateLineOfLength(EngineWindowLayer& layer);
void updateLineOfRise(EngineWindowLayer& layer);
void updateLineOfRun(EngineWindowLayer& layer);

// --- geometry of the constructions (pixels; the band's tolerance) ---
// (P.y - A.y) u.x - (P.x - A.x) u.y with u the unit vector A to B; 0 when
// A and B coincide.
float signedChordDistance(const RubberBandState& band, Point2D a, Point2D b, Point2D p);
// The centre of the circle through S, E and P and its radius (negative when
// (E - S) x (P - S) is positive); false and the straight flag set (no-
// solution cleared) for collinear points or a no-solution flag on entry.
bool circleThroughThreePoints(RubberBandState& band, Point2D s, Point2D e, Point2D p, Point2D& centre,
                              float& radius);
// The centre on the chord's normal for the signed radius (-pi/2 of the
// chord's direction for r >= 0); needs |AB| / 2 <= |r|.
Point2D centreFromChordAndRadius(Point2D a, Point2D b, float r);
// The end point and radius of an arc leaving S at angle a and arriving at
// angle b, for a run or a rise of the chord; radius 0 and E = S when the
// chord or the half sweep degenerates.
Point2D endFromAnglesAndRun(Point2D s, float a, float b, float run, float& radius);
Point2D endFromAnglesAndRise(Point2D s, float a, float b, float rise, float& radius);
// The arc from S with radius L and end angle b at a fixed rise or run: E and
// the centre; false with the no-solution flag set when it cannot reach.
bool endFromRadiusAngleRise(RubberBandState& band, Point2D s, float l, float b, float rise, Point2D& e,
                            Point2D& centre);
bool endFromRadiusAngleRun(RubberBandState& band, Point2D s, float l, float b, float run, Point2D& e,
                           Point2D& centre);
// The intersection of the perpendicular bisector of S and E with x = S.x +
// run (y = S.y + rise); false and the no-solution flag set when parallel.
bool centreOnBisectorAtRun(RubberBandState& band, Point2D s, Point2D e, float run, Point2D& centre);
bool centreOnBisectorAtRise(RubberBandState& band, Point2D s, Point2D e, float rise, Point2D& centre);

// The two-segment figures: a line S -> T and an arc T -> E tangent to it.
Point2D joinSegmentToArc(RubberBandState& band, Point2D s, Point2D e, float endDirection, Point2D side, float r,
                         Point2D& centre);
Point2D solveSegmentArc(RubberBandState& band, Point2D s, Point2D x, float startDirection, float endDirection,
                        float& r, Point2D& centre);
// The angle, or the angle + pi when it points away from b.
float orientAngleTowards(Point2D a, Point2D b, float angle);

}  // namespace engine
