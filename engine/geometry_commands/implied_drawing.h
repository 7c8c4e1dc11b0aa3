#pragma once
// The implied drawing command: a line that begins with a drawing option
// ("TO 10,20", "FROM 0,0 AT 30 LENGTH 5", "FCC 0,0,-5 TO 20,0") draws from
// the view's current point, or from a given start, to an end fixed by the
// options. This file holds the straight-line construction and what every
// drawing construction shares: the start and end conditions (a point, one
// coordinate, or tangency to a circle), the room check for new item numbers,
// the tangent between two conditions, the trimming of a circle item a line is
// drawn tangent to, and storing the finished line or arc.
//
// Facts: each construction needs an exact number of independent facts beyond
// the start (a straight line two); an impossible combination adds 10 so that
// the count can only be too high.
#include <cstdint>

#include "engine/base/point2d.h"
#include "engine/context/cursor.h"
#include "engine/geometry_commands/item_frame.h"

namespace engine {

struct PointCondition {
  Point2D point;
  int32_t known = 0;  // 0 nothing, 1 x only, 2 y only, 3 the whole point
  bool onCircle = false;
  int16_t side = 1;  // +1 counterclockwise round the circle, -1 clockwise
  float radius = 0.0f;
  Point2D centre;
  int16_t circleItem = 0;  // 0: a circle given by centre and radius
  SectionCursor circleSection;
};

// Option numbers of the drawing commands.
inline constexpr int kOptionArc = 4;
inline constexpr int kOptionAt = 6;
inline constexpr int kOptionBy = 22;
inline constexpr int kOptionByX = 25;
inline constexpr int kOptionByY = 26;
inline constexpr int kOptionCenterX = 30;
inline constexpr int kOptionCenterY = 31;
inline constexpr int kOptionCentre = 29;
inline constexpr int kOptionCircle = 36;
inline constexpr int kOptionCs = 55;
inline constexpr int kOptionDiameter = 73;
inline constexpr int kOptionFcc = 104;
inline constexpr int kOptionFcn = 106;
inline constexpr int kOptionFinish = 111;
inline constexpr int kOptionFrom = 119;
inline constexpr int kOptionKeep = 143;
inline constexpr int kOptionLength = 150;
inline constexpr int kOptionMove = 168;
inline constexpr int kOptionNear = 169;
inline constexpr int kOptionRadius = 210;
inline constexpr int kOptionRelax = 215;
inline constexpr int kOptionReverse = 217;
inline constexpr int kOptionSc = 223;
inline constexpr int kOptionTcc = 252;
inline constexpr int kOptionTcn = 253;
inline constexpr int kOptionThroArc = 260;
inline constexpr int kOptionThrough = 261;
inline constexpr int kOptionTo = 265;
inline constexpr int kOptionToAlt = 266;
inline constexpr int kOptionToLine = 268;
inline constexpr int kOptionToLineOff = 269;
inline constexpr int kOptionToX = 272;
inline constexpr int kOptionToY = 273;

// A coordinate beyond 1e6 in absolute value: the drawing commands answer "UILSIZ".
bool beyondCoordinateLimit(Point2D p);

// The running command relaxes its checks: its RELax option, or the
// workspace runs relaxed.
bool relaxedCommand();

// The command handler (the current workspace and view are current).
void runImpliedDrawing();
void buildStraightLine();

void readStartCondition(PointCondition* start);
void readEndCondition(const PointCondition& start, int16_t* count, PointCondition* end);
void readCircleByCentre(int option, PointCondition* condition);
void readCircleItem(int option, PointCondition* condition);
[[nodiscard]] bool checkRoomForItems(int count);
[[nodiscard]] bool checkMoveOptions();
// Sets the points of the conditions that are on a circle to the ends of
// their common tangent; "UILCON" when there is none.
void tangentBetweenConditions(PointCondition* start, PointCondition* end);
void finishCircleCondition(const PointCondition& condition, bool isStart);

// The line under construction as TOLine sees it.
struct TargetLineState {
  PointCondition* start = nullptr;
  PointCondition* end = nullptr;
  bool haveAngle = false;
  float angle = 0.0f;  // radians
};
// TOLine: the end becomes the crossing of the drawing line (from the start
// along AT, or the vertical or horizontal line through the one known end
// coordinate) with the target item, as drawn, else extended. TOLINEOFF moves
// the target sideways by its second value first ("UIKNON" when nothing is
// left of it); LEFt or RIGht take the crossing on that side of a circle.
void endOnTargetLine(TargetLineState* state);
// Picks one of the crossings (parameters along the drawing line, ascending);
// "UILCON" when there is none.
[[nodiscard]] bool chooseTargetIntersection(int count, const float params[2], bool haveAngle, float* chosen);

// Arc fields: sweep 0 when the ends coincide (a full turn in the sense with
// the full-circle flag), else the angle round the centre in the sense given
// (-1 clockwise, +1 counterclockwise, 0 the shorter way).
void makeArcFields(LineFields* fields, Point2D start, Point2D end, Point2D centre, float radius, float sense,
                   bool fullCircle);
LineItem* storeStraightLine(Point2D start, Point2D end);
LineItem* storeArcItem(Point2D start, Point2D end, Point2D centre, float radius, float sense, bool fullCircle,
                       bool bridges);

}  // namespace engine
