/*
 * Draws new lines and arcs worked out from the view's current point or from an existing item. The
 * handlers check for a workspace and a view, read their parameters from the engine globals,
 * compute the geometry and then hand over an item to be stored; a step that fails ends the handler
 * before that. The two angle-offset commands share the reading of their three-number parameter and
 * the eight travel directions. The two copying commands own the item they fetched until they
 * return, and build a separate item for the result. ANGLEOFFC and FOLLOWARC finish by moving the
 * view's current point and angle to the new end.
 */
#include "engine/geometry_commands/offset_commands.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/adjust_commands.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr float kDegree = 0.01745329f;
constexpr int kOptionNegate = 170;
constexpr int kOptionOffset = 179;

EngineGlobals& globals() { return engineGlobals(); }
bool has(int option) { return optionPresent(globals(), option); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }

bool measuresY(int type) { return type == 2 || type == 3 || type == 6 || type == 7; }

// The three values of the unnamed parameter.
struct AngleOffset {
  int type = 1;
  float value = 0.0f;  // radians, or the offset (positive) when isAngle is false
  bool isAngle = true;
  float distance = 0.0f;
};

bool readAngleOffset(int fallbackType, AngleOffset* out) {
  EngineGlobals& g = globals();
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!has(kLeadingArgument) || slot.numberCount < 3) {
    setStatus(status::UIDMIS);
    return false;
  }
  int16_t type = 0;
  if (!numberToCount(g, slot.firstNumber, type)) return false;
  // A type outside 1 to 8 falls back to the caller's choice, which is 5 for the plain line and 1
  // for the curve.
  out->type = type >= 1 && type <= 8 ? type : fallbackType;
  const float second = numberAt(g, slot.firstNumber + 1);
  const EngineContext* workspace = currentWorkspace();
  // The sign of the second number selects its meaning: 30 is an angle of 30 degrees (0.5236
  // radians), -5 is a sideways offset of 5 units. Zero counts as an angle.
  if (second >= 0.0f) {
    out->value = second * kDegree;
    out->isAngle = true;
  } else {
    out->value = -second * (workspace && workspace->unitFactor > 0.0f ? workspace->unitFactor : 1.0f);
    out->isAngle = false;
  }
  if (!getLengthValue(g, slot.firstNumber + 2, currentUnitScale(), out->distance)) return false;
  // The sign is dropped because the direction type alone decides which way the distance goes.
  out->distance = std::fabs(out->distance);
  return true;
}

// Without the option the current point itself is the reference. The view is used unchecked, so
// callers must have tested it first.
bool referencePoint(Point2D* reference) {
  if (!has(kOptionExtend)) {
    *reference = currentView()->currentPoint;
    return true;
  }
  return getPointParam(globals(), kOptionExtend, currentUnitScale(), *reference);
}

// The frame of a direction type: world = origin + x * ex + y * ey, so that
// the type becomes type 1 (travel along +x, the other coordinate +y).
struct TypeFrame {
  // ex and ey are perpendicular unit vectors, which is why plain dot products in toLocal undo
  // toWorld. A handedness of -1 means the frame is mirrored and turning directions swap between it
  // and the world.
  Point2D origin, ex, ey;
  Point2D toWorld(Point2D p) const { return origin + ex * p.x + ey * p.y; }
  Point2D toLocal(Point2D p) const { return Point2D{dot(p - origin, ex), dot(p - origin, ey)}; }
  float handedness() const { return cross(ex, ey); }
};

// Odd types give handedness 1 and even ones -1: for type 2, ex is (0, 1) and ey is (1, 0), whose
// cross product is -1.
TypeFrame frameOf(int type, Point2D origin) {
  const Point2D X{1.0f, 0.0f}, Y{0.0f, 1.0f};
  switch (type) {
    case 2: return {origin, Y, X};
    case 3: return {origin, Y, -X};
    case 4: return {origin, -X, Y};
    case 5: return {origin, -X, -Y};
    case 6: return {origin, -Y, -X};
    case 7: return {origin, -Y, X};
    case 8: return {origin, X, -Y};
    default: return {origin, X, Y};
  }
}

Point2D unitAt(float a) { return Point2D{std::cos(a), std::sin(a)}; }

// Whether p lies on the line (the infinite line when asked) or on the arc
// as drawn, within the tolerance.
bool liesOn(const SegmentGeom& s, Point2D p, bool infinite) {
  if (isStraight(s)) {
    const float l = length(s.end - s.start);
    // A line too short to have a direction is tested as a point, before the division by its
    // length.
    if (l < kTolerance) return length(p - s.start) <= kTolerance;
    const Point2D u = (s.end - s.start) / l;
    const float along = dot(p - s.start, u);
    if (!infinite && (along < -kTolerance || along > l + kTolerance)) return false;
    // u has length 1, so the cross product is the distance of p from the line.
    return std::fabs(cross(u, p - s.start)) <= kTolerance;
  }
  if (std::fabs(length(p - s.centre) - s.radius) > kTolerance) return false;
  // The start gets its own test because a point a hair before it would measure as almost a full
  // turn below and be refused.
  if (std::fabs(s.sweep) >= kTwoPi - 1e-4f || length(p - s.start) <= kTolerance) return true;
  LineFields f;
  // An arc is built from the start to p in the same turning direction; p is on the drawn piece if
  // that arc sweeps no further. On a 90 degree arc, a point 120 degrees along is refused. Dividing
  // by the radius turns the length tolerance into an angle.
  makeArcFields(&f, s.start, p, s.centre, s.radius, s.sweep < 0.0f ? -1.0f : 1.0f, false);
  return std::fabs(f.geometry.sweep) <= std::fabs(s.sweep) + kTolerance / s.radius;
}

}  // namespace

// The measured coordinate is fixed first, then the other one. For type 1 from P (0, 0) with
// reference (10, 0) and distance 5, x is 15; at 45 degrees y becomes 15, while an offset of 3
// gives y = 3.
Point2D angleOffsetEnd(int type, float value, bool isAngle, float b, Point2D P, Point2D X) {
  Point2D end = P;
  float travel = 0.0f;
  switch (type) {
    case 1: case 8: end.x = X.x + b; travel = end.x - P.x; break;
    case 4: case 5: end.x = X.x - b; travel = P.x - end.x; break;
    case 2: case 3: end.y = X.y + b; travel = end.y - P.y; break;
    default: end.y = X.y - b; travel = P.y - end.y; break;
  }
  if (isAngle) {
    // The tangent grows without bound towards a right angle and turns negative beyond it, so a
    // fixed steep slope stands in from there on.
    const float slope = value >= 1.5707864f ? 1000.0f : std::tan(value);
    // The absolute travel keeps the sideways move on the type's own side even when the end lies
    // behind the current point.
    const float t = slope * std::fabs(travel);
    switch (type) {
      case 1: case 4: end.y = P.y + t; break;
      case 5: case 8: end.y = P.y - t; break;
      case 2: case 7: end.x = P.x + t; break;
      default: end.x = P.x - t; break;
    }
  } else {
    const float o = value;
    const bool plus = type == 1 || type == 4 || type == 2 || type == 7;
    if (measuresY(type)) end.x = X.x + (plus ? o : -o);
    else end.y = X.y + (plus ? o : -o);
  }
  return end;
}

void angleOffsetLine(const CommandCall&) {
  EngineView* view = currentView();
  if (!currentWorkspace() || !view) return setStatus(status::UWSCUR);
  AngleOffset offset;
  if (!readAngleOffset(5, &offset)) return;
  Point2D reference;
  if (!referencePoint(&reference)) return;
  const Point2D from = view->currentPoint;
  const Point2D to = angleOffsetEnd(offset.type, offset.value, offset.isAngle, offset.distance, from, reference);
  storeStraightLine(from, to);
}

void angleOffsetCurve(const CommandCall&) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  if (!currentWorkspace() || !view) return setStatus(status::UWSCUR);
  AngleOffset offset;
  if (!readAngleOffset(1, &offset)) return;
  if (!has(kOptionAt) || !has(kOptionRadius)) return setStatus(status::UIDMIS);
  float at = 0.0f, radius = 0.0f;
  if (!getAngleParam(g, kOptionAt, 1.0f, at) || !getLengthParam(g, kOptionRadius, currentUnitScale(), radius)) return;
  radius = std::fabs(radius);
  Point2D reference;
  if (!referencePoint(&reference)) return;
  const Point2D P = view->currentPoint;
  // The arc and line are worked out in the type's frame, where the current point is (0, 0) and
  // travel runs along +x, so one set of formulas serves all eight types.
  const TypeFrame frame = frameOf(offset.type, P);
  const Point2D X = frame.toLocal(reference);
  const float xm = X.x + offset.distance;  // the measured coordinate in the frame
  float sense = 1.0f;
  Point2D arcEnd, lineEnd, centre;
  if (offset.isAngle) {
    const float h = offset.value;
    const float sweep = normalizeAngle(h - at);
    // The sign of the turn from the starting direction to the line's direction decides on which
    // side of the start the centre lies.
    sense = sweep < 0.0f ? -1.0f : 1.0f;
    centre = perpendicular(unitAt(at)) * (sense * radius);
    // The arc ends where its tangent has direction h. Starting at 0 with h 30 degrees and radius
    // 10, the centre is (0, 10) and the arc ends at (5, 1.34); with xm 20 the line then runs on to
    // (20, 10).
    arcEnd = centre - perpendicular(unitAt(h)) * (sense * radius);
    const float c = std::cos(h);
    // A line at right angles to the travel cannot reach xm, and the division would blow up, so it
    // shrinks to nothing at the arc's end.
    lineEnd = std::fabs(c) < 1e-5f ? arcEnd : arcEnd + unitAt(h) * ((xm - arcEnd.x) / c);
  } else {
    const Point2D target{xm, X.y + offset.value};
    // The arc turns towards the side of the starting direction on which the target lies.
    if (cross(unitAt(at), target) < 0.0f) sense = -1.0f;
    centre = perpendicular(unitAt(at)) * (sense * radius);
    const float e = length(target - centre);
    // No tangent can be drawn from a point inside the circle. A target on the circle, within the
    // tolerance, ends the arc there and leaves a line of no length.
    if (e < radius - kTolerance) return setStatus(status::UILCON);
    if (e <= radius + kTolerance) {
      arcEnd = target;
    } else {
      // the touching point whose direction of travel points at the target
      const float base = std::atan2(target.y - centre.y, target.x - centre.x);
      // Centre, touching point and target form a right triangle, so the touching points lie this
      // angle to either side of the direction to the target: radius 5 and distance 10 give 60
      // degrees.
      const float turn = std::acos(radius / e);
      for (const float k : {1.0f, -1.0f}) {
        const Point2D q = centre + unitAt(base + k * turn) * radius;
        // Of the two touching points, the one kept has the centre on the side that matches the
        // turning direction, so the line leaves the arc without a kink.
        if (cross(target - q, centre - q) * sense > 0.0f) arcEnd = q;
      }
    }
    lineEnd = target;
  }
  const float handed = frame.handedness();
  LineFields arcFields;
  // A mirrored frame reverses the turning direction, hence the product with the handedness.
  makeArcFields(&arcFields, P, frame.toWorld(arcEnd), frame.toWorld(centre), radius, sense * handed, false);
  // Set to P itself, so the arc begins exactly at the current point.
  arcFields.geometry.start = P;
  LineFields lineFields;
  lineFields.geometry = straightSegment(frame.toWorld(arcEnd), frame.toWorld(lineEnd));
  EngineContext* workspace = currentWorkspace();
  applyLineAttributes(workspace, &arcFields);
  applyLineAttributes(workspace, &lineFields);
  // Checked before the items are created, so a failure up to here leaves none to free.
  if (!statusBlank()) return;
  LineItem* arc = newItemOf<LineItem>();
  LineItem* line = newItemOf<LineItem>();
  for (auto [item, fields] : {std::pair{arc, &arcFields}, std::pair{line, &lineFields}}) {
    item->typeCode = fields->lineType;
    item->pointage = fields->pointage;
    item->geometry = fields->geometry;
  }
  applyNewLineBridges(workspace, line);
  // Linked so that one call stores both under the "AO" name. The view moves on after that has
  // succeeded.
  arc->next = line;
  if (!allocItemNumber("AO", false, arc)) return;
  view->currentPoint = line->geometry.end;
  view->currentAngle = segmentEndTangentAngle(line->geometry);
}

void followArc(const CommandCall&) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  if (!currentWorkspace() || !view) return setStatus(status::UWSCUR);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!has(kLeadingArgument) || slot.numberCount == 0 || !has(kOptionTo)) return setStatus(status::UIDMIS);
  const float scale = currentUnitScale();
  Point2D from = view->currentPoint;
  Point2D to;
  if (has(kOptionFrom) && !getPointParam(g, kOptionFrom, scale, from)) return;
  if (!getPointParam(g, kOptionTo, scale, to)) return;
  Item* item = nullptr;
  SectionCursor cursor;
  if (!getItemParam(g, slot.firstNumber, slot.textCount > 0 ? slot.firstText : 0, false, item, cursor)) return;
  // Takes ownership, so the early returns below release the fetched item.
  ItemListPtr owned(item);
  SegmentGeom geometry;
  bool converted = false;
  LineItem* line = asLine(item);
  if (const ConItem* con = asCon(item)) {
    conToSegment(*con, &geometry);
    converted = true;
  } else if (line) {
    geometry = line->geometry;
  } else {
    return setStatus(status::UILDAT);
  }
  // A straight construction item has no ends that limit it, so the points may lie anywhere along
  // it; on a line item they must fall between its ends.
  const bool infinite = converted && isStraight(geometry);
  for (const Point2D p : {from, to})
    if (!liesOn(geometry, p, infinite)) return setStatus(status::UILCON);
  SegmentGeom copy;
  // Coinciding points give a straight piece of no length, since an arc from a point to itself
  // could also be read as a full circle.
  if (length(to - from) <= kTolerance || isStraight(geometry)) {
    copy = straightSegment(from, to);
  } else {
    // The copy turns the same way as its source unless the option asks for the other way round.
    float sense = geometry.sweep < 0.0f ? -1.0f : 1.0f;
    if (has(kOptionNegate)) sense = -sense;
    LineFields fields;
    makeArcFields(&fields, from, to, geometry.centre, geometry.radius, sense, false);
    copy = fields.geometry;
  }
  LineItem* result = nullptr;
  if (converted) {
    LineFields fields;
    // A construction item is not a line to copy from, so line type and pointage come from the
    // current line attributes.
    applyLineAttributes(currentWorkspace(), &fields);
    result = newItemOf<LineItem>();
    result->typeCode = fields.lineType;
    result->pointage = fields.pointage;
    result->geometry = copy;
    applyNewLineBridges(currentWorkspace(), result);
  } else {
    result = static_cast<LineItem*>(copyItem(line));
    // Detached so that the one copy is stored and nothing that followed the source comes along.
    result->next = nullptr;
    setLineGeometry(result, copy);
  }
  if (!allocItemNumber(nullptr, false, result)) return;
  view->currentPoint = to;
  view->currentAngle = segmentEndTangentAngle(copy);
}

void parallelThroughPoint(const SegmentGeom& segment, Point2D p, Point2D* start, Point2D* end) {
  const float l = length(segment.end - segment.start);
  // A segment of no length has no normal, so (0, 1) is used in its place.
  const Point2D n = l > 0.0f ? perpendicular((segment.end - segment.start) / l) : Point2D{0.0f, 1.0f};
  // The signed distance of p along the normal. For a segment from (0, 0) to (10, 0) and p (3, 4)
  // it is 4, and both ends move to y = 4; the length and direction stay the same.
  const float d = dot(p - segment.start, n);
  *start = segment.start + n * d;
  *end = segment.end + n * d;
}

void parallelItem(const CommandCall&) {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) return setStatus(status::UWSCUR);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!has(kLeadingArgument) || slot.numberCount == 0) return;
  if (!has(kOptionThrough) && !has(kOptionOffset)) return setStatus(status::UIDMIS);
  Item* item = nullptr;
  SectionCursor cursor;
  if (!getItemParam(g, slot.firstNumber, slot.textCount > 0 ? slot.firstText : 0, false, item, cursor)) return;
  ItemListPtr owned(item);
  const LineItem* line = asLine(item);
  if (!line) return setStatus(status::UILDAT);
  // Refused here because the straight case below divides by the length.
  if (line->geometry.length < kTolerance) return setStatus(status::UILZER);
  const float scale = currentUnitScale();
  Point2D through;
  float offset = 0.0f;
  // THROugh wins when both options are given; the offset is then not read.
  if (has(kOptionThrough)) {
    if (!getPointParam(g, kOptionThrough, scale, through)) return;
  } else if (!getLengthParam(g, kOptionOffset, scale, offset)) {
    return;
  }
  const SegmentGeom& s = line->geometry;
  SegmentGeom moved = s;
  if (isStraight(s)) {
    if (has(kOptionThrough)) {
      parallelThroughPoint(s, through, &moved.start, &moved.end);
    } else {
      const Point2D u = (s.end - s.start) / length(s.end - s.start);
      // A positive offset goes to the right of the line's direction: for a line running along +x
      // the normal is (0, -1).
      const Point2D right{u.y, -u.x};
      moved.start = s.start + right * offset;
      moved.end = s.end + right * offset;
    }
  } else {
    // For an arc a positive offset enlarges the radius whichever way the arc turns. Radius 10 with
    // offset -3 gives 7, and the ends move to 0.7 of their distance from the centre.
    const float r = has(kOptionThrough) ? length(through - s.centre) : s.radius + offset;
    // Catches a negative offset that uses up the whole radius, and a through point at the centre.
    if (r < kTolerance) return setStatus(status::UILZER);
    moved.radius = r;
    moved.start = s.centre + (s.start - s.centre) * (r / s.radius);
    moved.end = s.centre + (s.end - s.centre) * (r / s.radius);
    // The sweep does not change, so the new length follows from it and the new radius.
    moved.length = std::fabs(s.sweep) * r;
  }
  LineItem* copy = static_cast<LineItem*>(copyItem(line));
  copy->next = nullptr;
  setLineGeometry(copy, moved);
  (void)allocItemNumber(nullptr, false, copy);
}

void addOffsetCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("ANGLEOFF")), &angleOffsetLine);
  table.set(handlerSlot(commandCodeOf("ANGLEOFFC")), &angleOffsetCurve);
  table.set(handlerSlot(commandCodeOf("FOLLOWARC")), &followArc);
  table.set(handlerSlot(commandCodeOf("PARALLEL")), &parallelItem);
}

}  // namespace engine
