#pragma once
// Arcs and circles of the implied drawing command: the options ARC, RADius,
// DIAmeter, CENter, CENTERX, CENTERY, CIRcle, THRough and THROARC collect
// facts about one arc (its start and end conditions, a signed radius, a
// centre or one of its coordinates, the directions AT and FINish, a point it
// passes through, an arc it lies on), the missing ones are solved, and one
// arc, a full circle, or for three collinear points a straight line is
// stored. An arc needs exactly three facts beyond its start.
//
// SC (straight then curve) and CS (curve then straight) draw a straight line
// and an arc tangent to it in one go; CS is solved as SC travelled
// backwards. When the construction with a radius has no solution, the
// general arc construction runs with the same options.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/geometry_commands/implied_drawing.h"

namespace engine {

struct ArcDefinition {
  int32_t centreKnown = 0;  // 0 nothing, 1 x only, 2 y only, 3 the whole centre
  int16_t count = 0;        // facts
  float radius = 0.0f;
  bool radiusKnown = false;
  float startAngle = 0.0f;  // AT, radians 0..2 pi
  float endAngle = 0.0f;    // FINish
  float sense = 0.0f;       // +1 counterclockwise, -1 clockwise, 0 not given
  Point2D centre;
  Point2D through;
  PointCondition start;
  PointCondition end;
  bool atGiven = false;
  bool finishGiven = false;
  bool throughGiven = false;
  bool fullCircle = false;
  bool straight = false;
  bool relaxed = false;
};

// The handler's arc branch; status only.
void buildArc();
void arcEndFromCentre(ArcDefinition* definition);
void arcWithCentreOnLine(ArcDefinition* definition);
void arcWithRadius(ArcDefinition* definition);
void circleThroughThree(ArcDefinition* definition);
void arcTangentAtEnd(ArcDefinition* definition);
void arcThroughPointTangent(ArcDefinition* definition);
void storeArcResult(ArcDefinition* definition);

// The centre and radius of the circle through p touching both circles
// (arcTouchingTwoCircles, engine/geometry/tangent_solvers.h); radius 0 when
// there is none.
void arcThroughPointResult(Point2D centre1, float radius1, Point2D centre2, float radius2, Point2D p,
                           float* radius, Point2D* centre);

// SC and CS.
struct CurveJoint {
  int16_t direction = 0;  // +1 counterclockwise, -1 clockwise, 0 no radius
  Point2D tangentPoint;
  Point2D centre;
  float straightLength = 0.0f;
  float startAngle = 0.0f;
  float endAngle = 0.0f;
  float radius = 0.0f;
  PointCondition start;
  PointCondition end;
  bool cs = false;
  bool atGiven = false;
  bool finishGiven = false;
  bool radiusGiven = false;
};

// True when the caller should clear the status and run buildArc instead.
[[nodiscard]] bool buildStraightAndCurve();
void swapCurveEnds(CurveJoint* joint);
void solveWithoutRadius(CurveJoint* joint);
void solveWithRadius(CurveJoint* joint);
void storeStraightAndCurve(CurveJoint* joint);

}  // namespace engine
