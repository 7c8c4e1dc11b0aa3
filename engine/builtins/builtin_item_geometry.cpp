// The item geometry family of the built-in functions: the end points,
// centres, directions, lengths, radii and widths of design items, points
// along them, the offset of a point from them, their bridges and nicks, and
// the construction segments made from them. Each takes an item reference
// (section path text and item number) and works on a private copy of the
// item, freed on every path. Lengths are pushed divided by the unit scale,
// points with both coordinates divided, angles in degrees; a construction
// segment is pushed as nine numbers in internal units: start x, start y, end
// x, end y, centre x, centre y, radius, length, sweep.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/bridge_layout.h"
#include "engine/base/item.h"
#include "engine/base/point2d.h"
#include "engine/base/segment_geom.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/builtins/builtin_evaluator.h"
#include "engine/builtins/builtin_families.h"
#include "engine/builtins/builtin_stacks.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/geometry/bridge_gaps.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_measures.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/layers/part_handles.h"
#include "engine/sections/boxes.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kDegree = 0.01745329f;
constexpr float kShortSegment = kPointTolerance;
constexpr float kConstructionLength = 100.0f;

bool failItem(EngineGlobals& g, platform::StatusCode code) {
  g.statusCode.set(code);
  return false;
}

bool pushItemPoint(EngineGlobals& g, Point2D p) {
  return pushPoint(g, p, userUnitScale());
}
bool pushItemLength(EngineGlobals& g, float length) {
  return pushLengthValue(g, length, userUnitScale());
}
bool pushDegrees(EngineGlobals& g, float radians) {
  return pushNumber(g, radians / kDegree);
}

// The angle of a direction vector in degrees, by the polar rule.
float vectorDegrees(Point2D v) {
  float length = 0.0f, angle = 0.0f;
  vectorToPolar(v.x, v.y, length, angle);
  return angle / kDegree;
}

// The segment of a line, or of a construction item's line or circle; false
// for other kinds.
bool segmentOfItem(const Item& item, SegmentGeom* out) {
  if (const LineItem* line = asLine(&item)) {
    *out = line->geometry;
    return true;
  }
  if (const ConItem* con = asCon(&item)) {
    (void)conToSegment(*con, out);
    return true;
  }
  return false;
}

void startPointValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  Point2D p;
  if (const LineItem* line = asLine(item.get()))
    p = line->geometry.start;
  else if (const ArrowItem* arrow = asArrow(item.get()))
    p = arrow->start;
  else if (const BezierItem* bezier = asBezier(item.get()))
    p = bezier->start;
  else if (const ConItem* con = asCon(item.get()); con && con->form == 0)
    p = con->point;
  else
    return (void)failItem(g, status::UILDAT);
  (void)pushItemPoint(g, p);
}

void endPointValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  Point2D p;
  if (const LineItem* line = asLine(item.get()))
    p = line->geometry.end;
  else if (const BezierItem* bezier = asBezier(item.get()))
    p = bezier->end;
  else if (const ArrowItem* arrow = asArrow(item.get()))
    p = arrow->end;
  else if (const ConItem* con = asCon(item.get()); con && con->form == 0)
    p = {con->point.x + kConstructionLength * con->vector.x,
         con->point.y + kConstructionLength * con->vector.y};
  else
    return (void)failItem(g, status::UILDAT);
  (void)pushItemPoint(g, p);
}

// AT: the direction at the start; FINish: at the end.
void directionValue(EngineGlobals& g, int code) {
  static const int kFinish = builtinCodeOf("FINish");
  const bool atEnd = code == kFinish;
  ItemPtr item = popItemRef(g);
  if (!item) return;
  if (const LineItem* line = asLine(item.get())) {
    return (void)pushDegrees(
        g, atEnd ? segmentEndTangentAngle(line->geometry) : segmentStartTangentAngle(line->geometry));
  }
  if (const BezierItem* bezier = asBezier(item.get())) {
    const Point2D from = atEnd ? bezier->control2 : bezier->start;
    const Point2D to = atEnd ? bezier->end : bezier->control1;
    return (void)pushNumber(g, vectorDegrees(to - from));
  }
  if (const ConItem* con = asCon(item.get())) return (void)pushNumber(g, vectorDegrees(con->vector));
  if (const MaskItem* mask = asMask(item.get()); mask && !atEnd)
    return (void)pushNumber(g, vectorDegrees(mask->direction));
  (void)failItem(g, status::UILDAT);
}

void centreValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  SegmentGeom s;
  if (!segmentOfItem(*item, &s)) return (void)failItem(g, status::UILDAT);
  if (s.radius < 0.0f) return (void)failItem(g, status::UILARC);
  (void)pushItemPoint(g, s.centre);
}

void radiusValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  SegmentGeom s;
  if (const ArrowItem* arrow = asArrow(item.get()))
    (void)segmentFromSweep(arrow->start, arrow->end, arrow->sweep, &s);
  else if (!segmentOfItem(*item, &s))
    return (void)failItem(g, status::UILDAT);
  if (s.radius < 0.0f) return (void)failItem(g, status::UILARC);
  (void)pushItemLength(g, s.sweep < 0.0f ? -s.radius : s.radius);
}

void lengthValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  float length = 0.0f;
  if (isLineKind(item->kind)) {
    length = itemLength(item.get());
  } else if (const ArrowItem* arrow = asArrow(item.get())) {
    SegmentGeom s;
    length = segmentFromSweep(arrow->start, arrow->end, arrow->sweep, &s);
  } else if (const MaskItem* mask = asMask(item.get())) {
    length = mask->length;
  } else {
    return (void)failItem(g, status::UILDAT);
  }
  (void)pushItemLength(g, length);
}

void widthValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  float width = 0.0f;
  if (item->kind == ItemKind::Line) {
    BridgeLayout layout;
    lineBridgeLayout(item.get(), layout);
    width = layout.bridgeWidth;
  } else if (const MaskItem* mask = asMask(item.get())) {
    width = mask->width;
  } else if (item->kind != ItemKind::Bezier) {
    return (void)failItem(g, status::UILDAT);
  }
  (void)pushItemLength(g, width);
}

void midpointValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  Point2D p;
  if (isLineKind(item->kind)) {
    itemMidpoint(*item, p);
  } else if (const ArrowItem* arrow = asArrow(item.get())) {
    SegmentGeom s;
    const float length = segmentFromSweep(arrow->start, arrow->end, arrow->sweep, &s);
    pointAtDistanceOnSegment(s, length / 2.0f, p);
  } else {
    return (void)failItem(g, status::UILDAT);
  }
  (void)pushItemPoint(g, p);
}

// DIVide: the point at parameter t of a line or curve; for a construction
// item t is a distance in user units along its piece.
void divideValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 1)) return;
  float t = numberSlot(g);
  --g.parsed.numberCount;
  ItemPtr item = popItemRef(g);
  if (!item) return;
  if (const ConItem* con = asCon(item.get())) {
    LineItem* line = newItemOf<LineItem>();
    (void)conToSegment(*con, &line->geometry);
    item.reset(line);
    t *= builtinUnitScale() / kConstructionLength;
  }
  if (!isLineKind(item->kind)) return (void)failItem(g, status::UILDAT);
  CurveForm curve;
  itemToCurve(*item, curve);
  Point2D p;
  evalCurvePoint(curve, t, p);
  (void)pushItemPoint(g, p);
}

void controlPointValue(EngineGlobals& g, int code) {
  static const int kSecond = builtinCodeOf("CONTROL2");
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const BezierItem* bezier = asBezier(item.get());
  if (bezier == nullptr) return (void)failItem(g, status::UILDAT);
  (void)pushItemPoint(g, code == kSecond ? bezier->control2 : bezier->control1);
}

// OFFset: the signed offset of the point from the item's line or circle;
// OFFSET2: the distance to the nearest point of the item, signed the other
// way. The point is written first, the item after it.
void offsetValue(EngineGlobals& g, int code) {
  static const int kSecond = builtinCodeOf("OFFSET2");
  const bool nearest = code == kSecond;
  if (!haveArguments(g, 3, 1)) return;
  ItemPtr item = popItemRef(g);
  if (!haveArguments(g, 2, 0)) return;
  const float scale = builtinUnitScale();
  const Point2D p{numberSlot(g, 1) * scale, numberSlot(g) * scale};
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 2);
  if (!item) {
    if (g.statusCode.isBlank()) g.statusCode.set(status::UILNEX);
    return;
  }
  SegmentGeom s;
  if (const LineItem* line = asLine(item.get()))
    s = line->geometry;
  else if (const ConItem* con = asCon(item.get()); con && !nearest)
    (void)conToSegment(*con, &s);
  else
    return (void)failItem(g, status::UILDAT);
  float value = 0.0f;
  if (s.length < kShortSegment) {
    value = pointDistance(s.start, p);
  } else {
    Point2D foot;
    float along = 0.0f, v = 0.0f;
    projectPointOnSegment(p, s, foot, along, v);
    if (s.radius > 0.0f && s.sweep > 0.0f) v = -v;
    value = v;
    if (nearest) {
      Point2D closest;
      float at = 0.0f, distance = 0.0f;
      nearestPointOnItem(p, *item, &closest, &at, &distance);
      value = std::copysign(distance, -v);
    }
  }
  (void)pushItemLength(g, value);
}

// The bridge layout of the line taken from the stack with its index: BRIdges
// takes no index and answers the count.
void bridgeCountValue(EngineGlobals& g, int) {
  ItemPtr item = popItemRef(g);
  if (!item) return;
  if (item->kind == ItemKind::Bezier) return (void)pushNumber(g, 0.0f);
  if (item->kind != ItemKind::Line) return (void)failItem(g, status::UILDAT);
  BridgeLayout layout;
  lineBridgeLayout(item.get(), layout);
  (void)pushNumber(g, static_cast<float>(layout.bridgeCount));
}

// BRIPLEN, BRIPOS, NICKPLEN, NICKPOS: the distance along the line of bridge
// or nick i, or the point there.
void bridgeOrNickValue(EngineGlobals& g, int code) {
  static const int kBridgeLength = builtinCodeOf("BRIPLEN");
  static const int kBridgePoint = builtinCodeOf("BRIPOS");
  static const int kNickPoint = builtinCodeOf("NICKPOS");
  if (!haveArguments(g, 2, 1)) return;
  const int i = truncatedWhole(static_cast<double>(numberSlot(g)) + 0.5);
  --g.parsed.numberCount;
  ItemPtr item = popItemRef(g);
  if (!item) return;
  const LineItem* line = asLine(item.get());
  if (line == nullptr) return (void)failItem(g, status::UILDAT);
  BridgeLayout layout;
  lineBridgeLayout(item.get(), layout);
  const bool bridge = code == kBridgeLength || code == kBridgePoint;
  const int count = bridge ? layout.bridgeCount : std::min<int>(layout.nickCount, kMaxLayoutNicks);
  if (i < 1 || i > count) return (void)failItem(g, status::UIDVAL);
  float distance = 0.0f;
  if (bridge) {
    Point2D gapStart, gapEnd;
    distance = bridgeGapPoints(line->geometry, layout, i, gapStart, gapEnd);
  } else {
    distance = layout.nickPositions[static_cast<size_t>(i - 1)];
  }
  if (code == kBridgePoint || code == kNickPoint) {
    Point2D p;
    pointAtDistanceOnSegment(line->geometry, distance, p);
    (void)pushItemPoint(g, p);
  } else {
    (void)pushItemLength(g, distance);
  }
}

// The geometry of a referenced LINE; false with "UILDAT" for other kinds.
bool lineGeometryOfRef(EngineGlobals& g, SegmentGeom* out) {
  ItemPtr item = popItemRef(g);
  if (!item) return false;
  const LineItem* line = asLine(item.get());
  if (line == nullptr) return failItem(g, status::UILDAT);
  *out = line->geometry;
  return true;
}

// MIDOFFSET: the point d away from the middle of the line along its normal
// there.
void midOffsetValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 1)) return;
  const float d = numberSlot(g) * builtinUnitScale();
  --g.parsed.numberCount;
  SegmentGeom s;
  if (!lineGeometryOfRef(g, &s)) return;
  if (s.length < kShortSegment) return (void)failItem(g, status::UILZER);
  Point2D middle, normal;
  pointAtDistanceOnSegment(s, s.length / 2.0f, middle);
  segmentNormalAt(s, middle, normal);
  (void)pushItemPoint(g, {middle.x + normal.x * d, middle.y + normal.y * d});
}

// PROJPOINT: the foot of the point on the line (its circle for an arc).
void projectPointValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 3, 1)) return;
  const float scale = builtinUnitScale();
  const Point2D p{numberSlot(g, 1) * scale, numberSlot(g) * scale};
  g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 2);
  SegmentGeom s;
  if (!lineGeometryOfRef(g, &s)) return;
  if (s.length < kShortSegment) return (void)failItem(g, status::UILZER);
  Point2D foot;
  float along = 0.0f, offset = 0.0f;
  projectPointOnSegment(p, s, foot, along, offset);
  (void)pushItemPoint(g, foot);
}

// HANDLEPT: handle h (1 to 9, numbered like a telephone keypad with y
// growing upward) of the box of a section, text, dimension, picture or file
// window; (0, 0) after any failure.
void handlePointValue(EngineGlobals& g, int) {
  if (!haveArguments(g, 2, 1)) return;
  const int h = roundedWhole(numberSlot(g));
  --g.parsed.numberCount;
  ItemPtr item = popItemRef(g);
  Point2D p;
  const bool boxed = item && (item->kind == ItemKind::Section || item->kind == ItemKind::Text ||
                              isDimensionKind(item->kind) || item->kind == ItemKind::Image ||
                              item->kind == ItemKind::FileWin);
  if (item && (h < 1 || h > 9 || !boxed)) {
    g.statusCode.set(status::UIDINV);
  } else if (item) {
    BoundingBox box;
    itemBoxOf(currentWorkspace(), item.get(), true, &box);
    p = boxHandlePoint(box, h);
  }
  (void)pushItemPoint(g, p);
}

bool pushSegmentValue(EngineGlobals& g, const SegmentGeom& s) {
  for (float v :
       {s.start.x, s.start.y, s.end.x, s.end.y, s.centre.x, s.centre.y, s.radius, s.length, s.sweep})
    if (!pushNumber(g, v)) return false;
  return true;
}

// CONextend: the item's own segment; CONNORMal, CONTAN: 100 from (x, y)
// along the item's unit normal or tangent there; CONX, CONY: 100 up or to
// the right of (x, y).
void constructionValue(EngineGlobals& g, int code) {
  static const int kExtend = builtinCodeOf("CONextend");
  static const int kNormal = builtinCodeOf("CONNORMal");
  static const int kTangent = builtinCodeOf("CONTAN");
  static const int kUp = builtinCodeOf("CONX");
  Point2D p;
  if (code != kExtend) {
    if (!haveArguments(g, 2, 0)) return;
    const float scale = builtinUnitScale();
    p = {numberSlot(g, 1) * scale, numberSlot(g) * scale};
    g.parsed.numberCount = static_cast<int16_t>(g.parsed.numberCount - 2);
  }
  SegmentGeom own;
  if (code == kExtend || code == kNormal || code == kTangent) {
    ItemPtr item = popItemRef(g);
    if (!item) return;
    if (!segmentOfItem(*item, &own)) return (void)failItem(g, status::UILDAT);
    if (code == kExtend) return (void)pushSegmentValue(g, own);
  }
  Point2D direction{0.0f, 1.0f};
  if (code == kNormal)
    segmentNormalAt(own, p, direction);
  else if (code == kTangent)
    segmentTangentAt(own, p, direction);
  else if (code != kUp)
    direction = {1.0f, 0.0f};
  SegmentGeom out;
  out.start = p;
  out.end = {p.x + kConstructionLength * direction.x, p.y + kConstructionLength * direction.y};
  out.radius = -1.0f;
  out.length = kConstructionLength;
  out.centre = {0.0f, 0.0f};
  out.sweep = 0.0f;
  (void)pushSegmentValue(g, out);
}

}  // namespace

void addItemGeometryFunctions(BuiltinFunctions& table) {
  static constexpr struct {
    const char* keyword;
    BuiltinFunction member;
  } kMembers[] = {
      {"STArt", startPointValue},       {"END", endPointValue},         {"AT", directionValue},
      {"FINish", directionValue},       {"CENter", centreValue},        {"CENtre", centreValue},
      {"RADius", radiusValue},          {"LENgth", lengthValue},        {"WIDth", widthValue},
      {"MIDPT", midpointValue},         {"DIVide", divideValue},        {"CONTROL1", controlPointValue},
      {"CONTROL2", controlPointValue},  {"OFFset", offsetValue},        {"OFFSET2", offsetValue},
      {"BRIdges", bridgeCountValue},    {"BRIPLEN", bridgeOrNickValue}, {"BRIPOS", bridgeOrNickValue},
      {"NICKPLEN", bridgeOrNickValue},  {"NICKPOS", bridgeOrNickValue}, {"CONextend", constructionValue},
      {"CONNORMal", constructionValue}, {"CONTAN", constructionValue},  {"CONX", constructionValue},
      {"CONY", constructionValue},      {"MIDOFFSET", midOffsetValue},  {"PROJPOINT", projectPointValue},
      {"HANDLEPT", handlePointValue},
  };
  for (const auto& m : kMembers) table.set(builtinCodeOf(m.keyword), m.member);
}

}  // namespace engine
