// The point and vector family of the built-in functions: the coordinates of
// a point, vector sums, differences, scaling and turning, distances and
// directions, the arc through three points, a circle's point at a given x or
// y, projections onto a line given by a point and an angle, the scale that
// fits one box into another, the place of a point against the current
// section and the edges of the current view's box.
//
// A point is two numbers on the stack, x under y. Results are written over
// the first argument's slots and the rest of the arguments are dropped.
// Vector functions work on the numbers as they stand (the unit scale
// cancels); where geometry is measured in internal units the lengths are
// multiplied by the unit scale of the current workspace and the results
// divided by it again. Angles are degrees.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/base/bounding_box.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_keywords.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/builtins/view_corners.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/tangent_constructions.h"
#include "engine/kernel/loop_queries.h"
#include "engine/plot_output/view_marks.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kDegree = 0.01745329f;
constexpr float kInsideTolerance = kPointTolerance;
constexpr float kLeastBoxSide = kPointTolerance;

// The n arguments, first at index 0; the stack is left as it is.
template <int N>
std::array<float, N> vectorArgs(EngineGlobals& g) {
  std::array<float, N> a{};
  for (int i = 0; i < N; ++i) a[static_cast<size_t>(i)] = numberSlot(g, N - 1 - i);
  return a;
}

// Drops n arguments and writes the point over the first two slots.
void writePointResult(EngineGlobals& g, int n, float x, float y) {
  dropNumbers(g, n - 2);
  numberSlot(g, 1) = x;
  numberSlot(g) = y;
}

// Drops n arguments and writes the number over the first slot.
void writeNumberResult(EngineGlobals& g, int n, float value) {
  dropNumbers(g, n - 1);
  numberSlot(g) = value;
}

void xordValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const auto a = vectorArgs<2>(g);
  writeNumberResult(g, 2, a[0]);
}

void yordValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const auto a = vectorArgs<2>(g);
  writeNumberResult(g, 2, a[1]);
}

void vecSumValue(EngineGlobals& g, int code) {
  if (!haveArguments(g, 4, 0)) return;
  static const int kSub = builtinCodeOf("VECSUB");
  const auto a = vectorArgs<4>(g);
  const float sign = code == kSub ? -1.0f : 1.0f;
  writePointResult(g, 4, a[0] + sign * a[2], a[1] + sign * a[3]);
}

// VECSCALE(s, (x, y)): the scale is written first.
void vecScaleValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 0)) return;
  const auto a = vectorArgs<3>(g);
  writePointResult(g, 3, a[1] * a[0], a[2] * a[0]);
}

void vecByAngleValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const auto a = vectorArgs<2>(g);
  const float angle = a[1] * kDegree;
  writePointResult(g, 2, a[0] * std::cos(angle), a[0] * std::sin(angle));
}

// (x, y) turned counterclockwise by the angle; with mirror the turned x
// changes sign.
void vecRotateValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 4, 0)) return;
  const auto a = vectorArgs<4>(g);
  const Point2D turned = rotateVector({a[2], a[3]}, a[0] * kDegree);
  const float x = roundedWhole(a[1]) != 0 ? -turned.x : turned.x;
  writePointResult(g, 4, x, turned.y);
}

void anchorValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 5, 0)) return;
  const auto a = vectorArgs<5>(g);
  writePointResult(g, 5, a[0] + a[2] * a[3], a[1] + a[2] * a[4]);
}

void distanceValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 4, 0)) return;
  const auto a = vectorArgs<4>(g);
  const double dx = static_cast<double>(a[2]) - a[0], dy = static_cast<double>(a[3]) - a[1];
  writeNumberResult(g, 4, static_cast<float>(std::sqrt(dx * dx + dy * dy)));
}

void angleValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 4, 0)) return;
  const auto a = vectorArgs<4>(g);
  float length = 0.0f, angle = 0.0f;
  vectorToPolar(static_cast<double>(a[2]) - a[0], static_cast<double>(a[3]) - a[1], length, angle);
  writeNumberResult(g, 4, angle / kDegree);
}

// The signed radius of the arc through three points: positive when it runs
// counterclockwise, 0 for points in line.
void arcThroughValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 6, 0)) return;
  const auto a = vectorArgs<6>(g);
  SegmentGeom arc;
  arcThroughThreePoints({a[0], a[1]}, {a[2], a[3]}, {a[4], a[5]}, arc);
  float radius = 0.0f;
  if (!(arc.radius < 0.0f)) radius = arc.sweep > 0.0f ? arc.radius : -arc.radius;
  writeNumberResult(g, 6, radius);
}

// CSRADAT: the direction in which an arc, leaving (x1, y1) at angle theta
// with radius r (its centre to the left for positive r), turns off along
// a tangent toward (x2, y2); in degrees from 0 to 360.
void arcExitValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 6, 0)) return;
  const float scale = builtinUnitScale();
  const auto a = vectorArgs<6>(g);
  const Point2D start{a[0] * scale, a[1] * scale}, toward{a[2] * scale, a[3] * scale};
  float r = a[4] * scale;
  const float theta = a[5] * kDegree;
  const Point2D centre{start.x - r * std::sin(theta), start.y + r * std::cos(theta)};
  writeNumberResult(g, 6, tangentExitAngle(centre, r, toward) / kDegree);
}

// SCATPT: the signed radius of the circle tangent to the line through
// (x1, y1) at the angle, at the foot of (x3, y3), through (x2, y2).
void scatterValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 7, 0)) return;
  const float scale = builtinUnitScale();
  const auto a = vectorArgs<7>(g);
  const float r = scatterConstruction({a[0] * scale, a[1] * scale}, {a[2] * scale, a[3] * scale}, a[4] * kDegree,
                                      {a[5] * scale, a[6] * scale}, kInsideTolerance);
  writeNumberResult(g, 7, r / (scale > 0.0f ? scale : 1.0f));
}

// TEXTSIZE: the text height at which a grid of columns by rows characters
// fits into the current view (a margin of 1 on each side), from the text
// window's character cell.
void textSizeValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  const EngineView* view = currentView();
  if (view == nullptr) return (void)g.statusCode.set(status::UIPNOC);
  const auto a = vectorArgs<2>(g);
  const BoundingBox& box = view->windowBox;
  constexpr float kNoFit = 1e11f;
  const float across = a[0] > kInsideTolerance ? (box.xmax - box.xmin - 2.0f) / a[0] : kNoFit;
  const float down = a[1] > kInsideTolerance ? (box.ymax - box.ymin - 2.0f) / a[1] : kNoFit;
  writeNumberResult(g, 2, textCellHeight() / std::min(across, down));
}

// The point of a circle at a given x (LENXORD: r, x, cx, cy, side) or y
// (LENYORD: r, y, cy, cx, side); side 1 the upper (right) one, 2 the lower
// (left) one. Past the circle the given coordinate moves onto its edge.
void circleOrdValue(EngineGlobals& g, int code) {
  if (!haveArguments(g, 5, 0)) return;
  static const int kByY = builtinCodeOf("LENYORD");
  const float scale = builtinUnitScale();
  const auto a = vectorArgs<5>(g);
  const double r = static_cast<double>(a[0]) * scale;
  double along = static_cast<double>(a[1]) * scale;
  const double centreAlong = static_cast<double>(a[2]) * scale;
  const double centreAcross = static_cast<double>(a[3]) * scale;
  const int side = roundedWhole(a[4]);
  const double d = along - centreAlong;
  double h = 0.0;
  if (std::fabs(d) > std::fabs(r)) {
    along = centreAlong > along ? centreAlong - r : centreAlong + r;
  } else {
    h = std::sqrt(r * r - d * d);
  }
  if (side != 1 && side != 2) {
    dropNumbers(g, 5);
    g.statusCode.set(status::UIDVAL);
    return;
  }
  const double across = side == 1 ? centreAcross + h : centreAcross - h;
  const float s = scale > 0.0f ? scale : 1.0f;
  const float first = static_cast<float>(along) / s, second = static_cast<float>(across) / s;
  if (code == kByY)
    writePointResult(g, 5, second, first);
  else
    writePointResult(g, 5, first, second);
}

// The distance along a line through (x2, y2) at angle theta (PROJRAD: at
// theta + 90 degrees) of the foot of (x1, y1); PROJLEN without its sign.
void projectionValue(EngineGlobals& g, int code) {
  if (!haveArguments(g, 5, 0)) return;
  static const int kRadial = builtinCodeOf("PROJRAD");
  const float scale = builtinUnitScale();
  const auto a = vectorArgs<5>(g);
  float angle = a[4] * kDegree;
  if (code == kRadial) angle += kQuarterTurn;
  SegmentGeom line;
  line.start = {a[2] * scale, a[3] * scale};
  line.end = {line.start.x + std::cos(angle), line.start.y + std::sin(angle)};
  line.length = 1.0f;
  line.radius = -1.0f;
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment({a[0] * scale, a[1] * scale}, line, foot, along, offset);
  const float value = (code == kRadial ? along : std::fabs(along)) / (scale > 0.0f ? scale : 1.0f);
  writeNumberResult(g, 5, value);
}

// t of the foot of the third point on the line from the first to the
// second, 1 at the second; 0 when the first two points meet.
void scale3PointsValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 6, 0)) return;
  const auto a = vectorArgs<6>(g);
  Point2D unit;
  float d = 0.0f;
  (void)unitVectorBetween({a[0], a[1]}, {a[2], a[3]}, unit, d);
  float t = 0.0f;
  if (unit.x != 0.0f || unit.y != 0.0f) t = ((a[4] - a[0]) * unit.x + (a[5] - a[1]) * unit.y) / d;
  writeNumberResult(g, 6, t);
}

// The scale at which box 1 turned by the angle fits into box 2 less the
// margin on every side.
void fitScaleValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 10, 0)) return;
  const float margin = numberSlot(g);
  const float angle = numberSlot(g, 1) * kDegree;
  dropNumbers(g, 2);
  BoundingBox outer, inner;
  if (!popBox(g, outer) || !popBox(g, inner)) return (void)g.statusCode.set(status::CICODE);
  const float width = (outer.xmax - outer.xmin) - 2.0f * margin;
  const float height = (outer.ymax - outer.ymin) - 2.0f * margin;
  float xmin = 1e30f, xmax = -1e30f, ymin = 1e30f, ymax = -1e30f;
  for (const Point2D corner : {Point2D{inner.xmin, inner.ymin}, Point2D{inner.xmax, inner.ymin},
                               Point2D{inner.xmax, inner.ymax}, Point2D{inner.xmin, inner.ymax}}) {
    const Point2D p = rotateVector(corner, angle);
    xmin = std::min(xmin, p.x);
    xmax = std::max(xmax, p.x);
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  const float scale =
      std::min(width / std::max(kLeastBoxSide, xmax - xmin), height / std::max(kLeastBoxSide, ymax - ymin));
  if (!pushNumber(g, scale)) return;
}

// 0 on the current section's outline, 1 inside it (turning counterclockwise),
// 2 inside turning the other way, 3 outside or with no outline.
void insideValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 0)) return;
  EngineContext* workspace = currentWorkspace();
  if (workspace == nullptr) return (void)g.statusCode.set(status::UWSCUR);
  const float scale = builtinUnitScale();
  const auto a = vectorArgs<2>(g);
  float turning = 0.0f;
  uint8_t gap = 0;
  const ItemTreeNode* section = workspace->currentSection.section;
  const int16_t where = section ? classifyPointInSection({a[0] * scale, a[1] * scale}, section,
                                                         kInsideTolerance, &turning, &gap)
                                : 3;
  float result = 3.0f;
  if (where == 0)
    result = 0.0f;
  else if (where == 1)
    result = turning > 0.0f ? 1.0f : 2.0f;
  writeNumberResult(g, 2, result);
}

// A corner of the current view's box: the lower-left one for WBOTtom and
// WLEFt, the upper-right one for WRIGht and WTOP, converted by the mode;
// the y of WBOTtom and WTOP, the x of WLEFt and WRIGht (mode 1 pushes a size
// of the text screen instead).
void windowEdgeValue(EngineGlobals& g, int code) {
  int mode = 0;
  if (!windowEdgeArguments(g, mode)) return;
  static const int kBottom = builtinCodeOf("WBOTtom");
  static const int kTop = builtinCodeOf("WTOP");
  static const int kLeft = builtinCodeOf("WLEFt");
  const EngineView* view = currentView();
  if (view == nullptr && mode != 1) return (void)g.statusCode.set(status::UIPNOC);
  const BoundingBox box = view ? view->windowBox : BoundingBox{};
  const bool lowerLeft = code == kBottom || code == kLeft;
  const Point2D corner = lowerLeft ? Point2D{box.xmin, box.ymin} : Point2D{box.xmax, box.ymax};
  Point2D out;
  if (!viewBoxCorner(g, corner, mode, code, out) || mode == 1) return;
  (void)pushNumber(g, code == kBottom || code == kTop ? out.y : out.x);
}

}  // namespace

void addPointFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"XORD", xordValue},           {"YORD", yordValue},
      {"VECADD", vecSumValue},       {"VECSUB", vecSumValue},
      {"VECSCALE", vecScaleValue},   {"VECBYANG", vecByAngleValue},
      {"VECROTATE", vecRotateValue}, {"ANCHOR", anchorValue},
      {"DIStance", distanceValue},   {"ANGle", angleValue},
      {"ARCTHRO", arcThroughValue},  {"LENXORD", circleOrdValue},
      {"LENYORD", circleOrdValue},   {"PROJLEN", projectionValue},
      {"PROJRAD", projectionValue},  {"SCALE3PTS", scale3PointsValue},
      {"PFITSCALE", fitScaleValue},  {"INSIDE", insideValue},
      {"WBOTtom", windowEdgeValue},  {"WLEFt", windowEdgeValue},
      {"WRIGht", windowEdgeValue},   {"WTOP", windowEdgeValue},
      {"CSRADAT", arcExitValue},     {"SCATPT", scatterValue},
      {"TEXTSIZE", textSizeValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
