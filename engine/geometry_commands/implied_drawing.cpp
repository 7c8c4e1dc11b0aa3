/*
 * Draws the line or arc that a command implies by its options alone. runImpliedDrawing chooses
 * between arc and straight line; buildStraightLine then reads a start and an end condition, counts
 * the given facts, completes the missing coordinates and stores the result. A PointCondition holds
 * either a point or a circle to be touched, and its known field tells which coordinates are
 * settled: 1 for x, 2 for y, 3 for both. Functions report failure through the engine status, so
 * callers test it after each step, and the checks come before storing.
 */
#include "engine/geometry_commands/implied_drawing.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bend_types.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry_commands/arc_construction.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/undo/undo_records.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;

EngineGlobals& globals() { return engineGlobals(); }
bool has(int option) { return optionPresent(globals(), option); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }
bool hasTo() { return has(kOptionTo) || has(kOptionToAlt); }
// Meaningful after hasTo has answered true; otherwise it names the alternative option although
// that was not given.
int toOption() { return has(kOptionTo) ? kOptionTo : kOptionToAlt; }

// A single one of these options makes the drawing an arc. runImpliedDrawing asks this twice, to
// choose the builder and to choose the status for a line with too many facts.
bool arcOptionGiven() {
  for (int option : {kOptionArc, kOptionRadius, kOptionDiameter, kOptionCenter, kOptionCentre, kOptionCenterX,
                     kOptionCenterY, kOptionCircle, kOptionThrough, kOptionThroArc, kOptionSc, kOptionCs})
    if (has(option)) return true;
  return false;
}


// A condition given by centre and radius gets its side reversed.
void reverseSide(PointCondition* condition) { condition->side = static_cast<int16_t>(-condition->side); }

}  // namespace

// Tests x and y separately: 1000000 itself still passes, and a larger value on either axis does
// not.
bool beyondCoordinateLimit(Point2D p) {
  constexpr float kCoordinateLimit = 1.0e6f;
  return std::fabs(p.x) > kCoordinateLimit || std::fabs(p.y) > kCoordinateLimit;
}

bool relaxedCommand() {
  const EngineContext* workspace = currentWorkspace();
  return has(kOptionRelax) || (workspace && workspace->relaxed);
}

// ---------------------------------------------------------------- conditions

void readCircleByCentre(int option, PointCondition* condition) {
  EngineGlobals& g = globals();
  const float scale = currentUnitScale();
  Point2D centre;
  if (!getPointParam(g, option, scale, centre)) return;
  float radius = 0.0f;
  // The radius follows the x and y of the centre as the third number of the same option.
  if (!getLengthValue(g, parameterSlot(g, option).firstNumber + 2, scale, radius)) return;
  condition->centre = centre;
  // The sign of the radius gives the direction round the circle: -5 becomes radius 5 with side -1.
  // A radius of zero also gets side -1.
  condition->side = radius > 0.0f ? 1 : -1;
  condition->radius = std::fabs(radius);
  condition->onCircle = true;
  condition->known = 0;
  // Zero marks a circle that is not stored yet. finishCircleCondition then stores it as a new full
  // circle instead of trimming an item.
  condition->circleItem = 0;
}

// Reads a circle from a stored arc or a construction circle and remembers its number and section,
// so that finishCircleCondition can trim it later. The item is loaded for reading and freed on the
// success and error paths alike, after its values are copied.
void readCircleItem(int option, PointCondition* condition) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  if (!view) {
    setStatus(status::UWSCUR);
    return;
  }
  const ParameterSlot& slot = parameterSlot(g, option);
  SectionCursor cursor = view->targetCursor;
  int16_t number = 0;
  if (slot.numberCount == 0) {
    // Without a number the item at or before the view's current item number is meant, and having
    // none is an error.
    number = itemNumberAtOrBefore(cursor.section, view->viewItemNumber);
    if (number <= 0 || view->viewItemNumber <= 0) {
      setStatus(status::UIDLIN);
      return;
    }
  } else {
    if (!getItemNumber(g, slot.firstNumber, number)) return;
    if (slot.textCount > 0) {
      findSectionParam(g, slot.firstText, &cursor);
      if (!statusBlank()) return;
    }
  }
  Item* item = nullptr;
  if (!getItemByNumber(cursor, number, &item).isBlank() || !item) {
    setStatus(status::UILNEX);
    return;
  }
  const LineItem* line = asLine(item);
  const ConItem* con = asCon(item);
  // Construction items are accepted for two options alone; for the others the item must be a line
  // or an arc.
  if (!line && !(con && (option == kOptionFcn || option == kOptionThroArc))) {
    setStatus(status::UILDAT);
  } else if ((line && line->geometry.radius < 0.0f) || (con && con->form == 0)) {
    setStatus(status::UILCIR);
  } else if (line) {
    condition->centre = line->geometry.centre;
    condition->radius = line->geometry.radius;
    condition->side = line->geometry.sweep > 0.0f ? 1 : -1;
  } else {
    condition->centre = con->point;
    condition->radius = hypotLength(con->vector);
    condition->side = con->form == 1 ? 1 : -1;
  }
  freeItem(&item);
  if (!statusBlank()) return;
  condition->onCircle = true;
  condition->known = 0;
  condition->circleItem = number;
  condition->circleSection = cursor;
}

// The three ways of giving a start exclude one another, and two together end with UILDEF. Without
// any of them the line goes on from the view's current point; without a view the start stays
// unknown, which later steps refuse.
void readStartCondition(PointCondition* start) {
  EngineGlobals& g = globals();
  *start = PointCondition{};
  if (has(kOptionFrom)) {
    if (has(kOptionFcc) || has(kOptionFcn)) {
      setStatus(status::UILDEF);
      return;
    }
    Point2D p;
    if (!getPointParam(g, kOptionFrom, currentUnitScale(), p)) return;
    start->point = p;
    start->known = 3;
  } else if (has(kOptionFcc)) {
    if (has(kOptionFcn)) {
      setStatus(status::UILDEF);
      return;
    }
    readCircleByCentre(kOptionFcc, start);
  } else if (has(kOptionFcn)) {
    readCircleItem(kOptionFcn, start);
    if (has(kOptionReverse)) reverseSide(start);
  } else if (EngineView* view = currentView()) {
    start->point = view->currentPoint;
    start->known = 3;
  }
  start->circleItem = start->onCircle ? start->circleItem : 0;
}

// Reads the end and adds the number of facts it settles to count: 2 for a whole point or a circle,
// 1 for a single coordinate, and nothing when no end option is given.
void readEndCondition(const PointCondition& start, int16_t* count, PointCondition* end) {
  EngineGlobals& g = globals();
  *end = PointCondition{};
  const float scale = currentUnitScale();
  const bool wholeGiven = hasTo() || has(kOptionBy);
  int given = 0;
  for (int option : {kOptionToX, kOptionToY, kOptionBy, kOptionByX, kOptionByY, kOptionTcc, kOptionTcn})
    if (has(option)) ++given;
  if (hasTo()) ++given;
  if (wholeGiven && (has(kOptionToLine) || has(kOptionToLineOff))) ++given;
  // Adding 10 carries the conflict to the caller, whose limit is 2, so it ends there as UILDEF. An
  // x and a y given by separate options are already two ends in this sense.
  if (given > 1) {
    *count = static_cast<int16_t>(*count + 10);
    return;
  }
  float value = 0.0f;
  Point2D p;
  if (hasTo()) {
    if (!getPointParam(g, toOption(), scale, p)) return;
    end->point = p;
    end->known = 3;
  } else if (has(kOptionToX)) {
    if (!getLengthParam(g, kOptionToX, scale, value)) return;
    end->point.x = value;
    end->known = 1;
  } else if (has(kOptionToY)) {
    if (!getLengthParam(g, kOptionToY, scale, value)) return;
    end->point.y = value;
    end->known = 2;
  } else if (has(kOptionBy)) {
    if (!getPointParam(g, kOptionBy, scale, p)) return;
    // Relative ends add to the start point, so the start condition has to be read first.
    end->point = start.point + p;
    end->known = 3;
  } else if (has(kOptionByX)) {
    if (!getLengthParam(g, kOptionByX, scale, value)) return;
    end->point.x = start.point.x + value;
    end->known = 1;
  } else if (has(kOptionByY)) {
    if (!getLengthParam(g, kOptionByY, scale, value)) return;
    end->point.y = start.point.y + value;
    end->known = 2;
  } else if (has(kOptionTcn)) {
    readCircleItem(kOptionTcn, end);
    *count = static_cast<int16_t>(*count + 2);
    return;
  } else if (has(kOptionTcc)) {
    readCircleByCentre(kOptionTcc, end);
    if (has(kOptionReverse)) reverseSide(end);
    *count = static_cast<int16_t>(*count + 2);
    return;
  } else {
    return;
  }
  *count = static_cast<int16_t>(*count + (end->known == 3 ? 2 : 1));
}

// Asks before anything is stored whether count new numbers fit between the current item number and
// the next used one, so that a line is not stored without its circles. An item reference given by
// option skips the test, as the numbers then do not come from this space.
bool checkRoomForItems(int count) {
  if (has(kOptionItemRef)) return true;
  EngineView* view = currentView();
  if (!view) return true;
  const int from = view->viewItemNumber;
  const int to = itemNumberAtOrAfter(view->targetCursor.section, from);
  if (chooseItemNumberStep(from, to, count, view->viewNumberStep) == 0) {
    setStatus(status::UILSPA);
    return false;
  }
  return true;
}

// These options describe a drawn line. A move stores no line, so they are refused instead of being
// dropped silently.
bool checkMoveOptions() {
  if (has(kOptionBridge) || has(kOptionWidth) || has(kOptionType)) {
    setStatus(status::UILMOV);
    return false;
  }
  return true;
}

// Finds the straight line that touches both conditions. A plain point counts as a circle of radius
// 0, so point to circle and circle to circle share the same formulas, and a point is left
// unchanged at the end. The sides choose among the possible tangents, as the line must run the
// same way round as each circle.
void tangentBetweenConditions(PointCondition* start, PointCondition* end) {
  const Point2D c1 = start->onCircle ? start->centre : start->point;
  const Point2D c2 = end->onCircle ? end->centre : end->point;
  const float r1 = start->onCircle ? start->radius : 0.0f;
  const float r2 = end->onCircle ? end->radius : 0.0f;
  const float k1 = start->onCircle ? start->side : 1.0f;
  const float k2 = end->onCircle ? end->side : 1.0f;
  const float d = hypotLength(c2 - c1);
  // Coinciding centres give no direction from one to the other, and the division below would fail.
  if (d < kTolerance) {
    setStatus(status::UILCON);
    return;
  }
  // Equal sides give the difference of the radii, opposite sides their sum. The tangent exists
  // while this is no larger than the distance of the centres.
  const float D = std::fabs(k1 * r1 - k2 * r2);
  const Point2D u{(c2.x - c1.x) / d, (c2.y - c1.y) / d};
  const Point2D n{u.y, -u.x};
  if (D > d + kTolerance) {
    setStatus(status::UILCON);
    return;
  }
  Point2D p1;
  Point2D p2;
  if (D > kTolerance) {
    // From the point (0, 0) to a circle at (10, 0) with radius 6 and side 1, D is 6 and d is 10,
    // so L is 3.6 and K is 4.8. The touching point becomes (6.4, -4.8), at distance 8 from the
    // start and square to the radius.
    const float L = D * D / d;
    // When D reaches d the tangent runs through the point of contact, and K is set to exactly 0.
    // The max keeps a rounding error from reaching the square root as a negative number.
    const float K = std::fabs(D - d) <= kTolerance ? 0.0f : D * std::sqrt(std::max(0.0f, d * d - D * D)) / d;
    const float a1 = (r2 > r1 && k1 * k2 > 0.0f) ? -1.0f : 1.0f;
    const float a2 = (r2 > r1 || k1 * k2 < 0.0f) ? -1.0f : 1.0f;
    p1 = Point2D{c1.x + (r1 / D) * (a1 * L * u.x + k1 * K * n.x), c1.y + (r1 / D) * (a1 * L * u.y + k1 * K * n.y)};
    p2 = Point2D{c2.x + (r2 / D) * (a2 * L * u.x + k2 * K * n.x), c2.y + (r2 / D) * (a2 * L * u.y + k2 * K * n.y)};
  } else {
    // Equal signed radii give a tangent parallel to the line of centres. Circles of radius 5 at
    // (0, 0) and (10, 0), both with side 1, are touched at (0, -5) and (10, -5).
    const float sense = k1 > 0.0f ? 1.0f : -1.0f;
    p1 = Point2D{c1.x + sense * r1 * n.x, c1.y + sense * r1 * n.y};
    p2 = Point2D{c2.x + sense * r2 * n.x, c2.y + sense * r2 * n.y};
  }
  if (start->onCircle) {
    start->point = p1;
    start->known = 3;
  }
  if (end->onCircle) {
    end->point = p2;
    end->known = 3;
  }
}

// ---------------------------------------------------------------- storing

void makeArcFields(LineFields* fields, Point2D start, Point2D end, Point2D centre, float radius, float sense,
                   bool fullCircle) {
  float sweep = 0.0f;
  // Equal ends do not tell a full circle from an empty arc, so the caller decides with fullCircle:
  // a whole turn in the direction of sense, or 0.
  if (hypotLength(end - start) <= kTolerance) {
    sweep = fullCircle ? kTwoPi * (sense < 0.0f ? -1.0f : 1.0f) : 0.0f;
  } else {
    float a0 = std::atan2(start.y - centre.y, start.x - centre.x);
    float a1 = std::atan2(end.y - centre.y, end.x - centre.x);
    sweep = a1 - a0;
    while (sweep < 0.0f) sweep += kTwoPi;
    while (sweep >= kTwoPi) sweep -= kTwoPi;
    // The sweep is first taken counterclockwise, from 0 up to a full turn, and then fitted to
    // sense. From 0 to 90 degrees with sense -1 it becomes -270; with sense 0 the shorter way is
    // taken, so 270 becomes -90.
    if (sense < -0.5f || (std::fabs(sense) < 0.5f && sweep > kPi)) sweep -= kTwoPi;
  }
  fields->geometry.start = start;
  fields->geometry.end = end;
  fields->geometry.centre = centre;
  fields->geometry.radius = radius;
  fields->geometry.sweep = sweep;
  fields->geometry.length = std::fabs(sweep) * radius;
}

namespace {

// Line attributes, store, bridges and the bevel mark of a new line or arc.
LineItem* storeWithAttributes(LineFields* fields, bool bridges) {
  EngineContext* workspace = currentWorkspace();
  // Attributes come first because a refused one must stop the line before it is stored.
  applyLineAttributes(workspace, fields);
  if (!statusBlank()) return nullptr;
  // A bridge width that will be refused refuses the line before it is stored,
  // so that a failed command leaves nothing behind.
  if (bridges && has(kOptionWidth)) {
    float width = 0.0f;
    if (!getLengthParam(globals(), kOptionWidth, workspace ? workspace->unitFactor : 1.0f, width)) return nullptr;
    if (width < kTolerance) {
      setStatus(status::UIDINV);
      return nullptr;
    }
  }
  LineItem* line = storeLineItem(fields);
  if (!line) return nullptr;
  if (bridges) applyNewLineBridges(workspace, line);
  // Done after the bridges, when the stored line has its final form.
  invalidateBendOutline(line);
  return line;
}

}  // namespace

LineItem* storeStraightLine(Point2D start, Point2D end) {
  LineFields fields;
  // A negative radius is the mark of a straight line, which readCircleItem and crossTarget test
  // for.
  fields.geometry.radius = -1.0f;
  fields.geometry.start = start;
  fields.geometry.end = end;
  fields.geometry.length = hypotLength(end - start);
  return storeWithAttributes(&fields, true);
}

// The sign of sense is the direction of the sweep, and zero asks for the shorter way. bridges says
// whether bridge options of the command apply to this arc.
LineItem* storeArcItem(Point2D start, Point2D end, Point2D centre, float radius, float sense, bool fullCircle,
                       bool bridges) {
  LineFields fields;
  makeArcFields(&fields, start, end, centre, radius, sense, fullCircle);
  return storeWithAttributes(&fields, bridges);
}

// Finishes the circle that a line touches, once the touching point is known. A circle given by
// centre is stored whole; an existing arc is trimmed to the touching point unless kOptionKeep is
// given. Conditions that are plain points pass through without effect, so the caller need not ask.
void finishCircleCondition(const PointCondition& condition, bool isStart) {
  if (!condition.onCircle || !statusBlank()) return;
  if (condition.circleItem == 0) {
    storeArcItem(condition.point, condition.point, condition.centre, condition.radius,
                 static_cast<float>(condition.side), true, true);
    return;
  }
  if (has(kOptionKeep)) return;
  Item* item = nullptr;
  if (!getItemByNumber(condition.circleSection, condition.circleItem, &item).isBlank() || !item) return;
  LineItem* arc = asLine(item);
  if (!arc || arc->geometry.radius < 0.0f) {
    freeItem(&item);
    return;
  }
  // The undo record is taken before the geometry changes, or it would hold the trimmed arc.
  saveElementGraphic(currentWorkspace(), condition.circleSection, *arc);
  SegmentGeom& geometry = arc->geometry;
  // An arc at the line's start leads into the line, so its end moves to the touching point; an arc
  // at the line's end leads away, so its start moves.
  if (isStart) {
    geometry.end = condition.point;
  } else {
    geometry.start = condition.point;
  }
  if (hypotLength(geometry.end - geometry.start) <= kTolerance) {
    geometry.sweep = 0.0f;
  } else {
    // The arc keeps the direction it had, whatever side the condition carries. A counterclockwise
    // arc of radius 10 from 0 to 180 degrees, trimmed at 90, gets a sweep of a quarter turn and a
    // length of about 15.708.
    const float sense = geometry.sweep < 0.0f ? -1.0f : 1.0f;
    LineFields fields;
    makeArcFields(&fields, geometry.start, geometry.end, geometry.centre, geometry.radius, sense, false);
    geometry.sweep = fields.geometry.sweep;
  }
  geometry.length = std::fabs(geometry.sweep) * geometry.radius;
  if (!replaceItem(item, condition.circleSection)) {
    // The item is freed here because it was not taken into the section; after a successful
    // replacement this function leaves it alone.
    freeItem(&item);
    return;
  }
  drawNewItemsInView(currentView(), condition.circleSection, condition.circleItem, condition.circleItem);
}

// ---------------------------------------------------------------- target lines

namespace {

Point2D along(Point2D o, Point2D d, float t) { return Point2D{o.x + t * d.x, o.y + t * d.y}; }

// A target as geometry: a straight piece or an arc (a full circle for a
// construction circle), and whether it counts as extended already.
struct Target {
  SegmentGeom geometry;
  bool extended = false;
};

// Loads the target item by number, with an optional section name, and copies its geometry so that
// the item can be freed at once. A current view is required. Unlike readCircleItem it has no
// default item, so a missing number is an error.
bool readTarget(int option, Target* target) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  const ParameterSlot& slot = parameterSlot(g, option);
  SectionCursor cursor = view->targetCursor;
  int16_t number = 0;
  if (slot.numberCount == 0) {
    setStatus(status::UILNEX);
    return false;
  }
  if (!getItemNumber(g, slot.firstNumber, number)) return false;
  if (slot.textCount > 0) {
    findSectionParam(g, slot.firstText, &cursor);
    if (!statusBlank()) return false;
  }
  Item* item = nullptr;
  if (!getItemByNumber(cursor, number, &item).isBlank() || !item) {
    setStatus(status::UILNEX);
    return false;
  }
  bool ok = true;
  if (const LineItem* line = asLine(item)) {
    target->geometry = line->geometry;
  } else if (const ConItem* con = asCon(item)) {
    target->extended = true;
    if (con->form == 0) {
      target->geometry.radius = -1.0f;
      target->geometry.start = con->point;
      target->geometry.end = con->point + con->vector;
      // A nominal length, as a construction line has no ends. Being above zero, it keeps
      // endOnTargetLine from handling the target as one of no length.
      target->geometry.length = 100.0f;
    } else {
      target->geometry.centre = con->point;
      target->geometry.radius = hypotLength(con->vector);
      target->geometry.start = con->point + con->vector;
      target->geometry.end = target->geometry.start;
      // A full turn makes onArc accept every point of the circle.
      target->geometry.sweep = con->form == 1 ? kTwoPi : -kTwoPi;
      target->geometry.length = kTwoPi * target->geometry.radius;
    }
  } else {
    setStatus(status::UILDAT);
    ok = false;
  }
  freeItem(&item);
  return ok;
}

// Whether a point of the target's circle lies on the arc as drawn.
bool onArc(const SegmentGeom& arc, Point2D p) {
  // Within this margin a nearly closed arc counts as a full circle, so that no gap opens at the
  // seam.
  if (std::fabs(arc.sweep) >= kTwoPi - 1e-4f) return true;
  const float a0 = std::atan2(arc.start.y - arc.centre.y, arc.start.x - arc.centre.x);
  // The angle is measured from the arc's start, which avoids trouble where atan2 jumps. With a
  // start at 350 degrees, read as -10, and a sweep of 20, a point at 5 degrees gives 15 and lies
  // on the arc.
  float a = std::atan2(p.y - arc.centre.y, p.x - arc.centre.x) - a0;
  // Turns the distance tolerance into an angle: the same distance is a larger angle on a small
  // arc.
  const float slack = arc.radius > 0.0f ? kTolerance / arc.radius : 0.0f;
  if (arc.sweep >= 0.0f) {
    while (a < -slack) a += kTwoPi;
    while (a > kTwoPi - slack) a -= kTwoPi;
    return a <= arc.sweep + slack;
  }
  while (a > slack) a -= kTwoPi;
  while (a < -kTwoPi + slack) a += kTwoPi;
  return a >= arc.sweep - slack;
}

// Crossings of the drawing line (origin o, unit direction d) with the
// target, as parameters along d in ascending order; count 0, 1 or 2.
int crossTarget(Point2D o, Point2D d, const Target& target, bool extended, float out[2]) {
  const SegmentGeom& t = target.geometry;
  int count = 0;
  if (t.radius < 0.0f) {
    const Point2D v = t.end - t.start;
    // The cross product falls to zero for parallel lines. The limit grows with the target's
    // length, so it is really a limit on the angle.
    const float denominator = cross(d, v);
    const float length = hypotLength(v);
    if (length < kTolerance || std::fabs(denominator) < 1e-6f * length) return 0;
    // For a drawing line along x from (0, 0) and a target from (4, -2) to (4, 2), this is 16 / 4 =
    // 4. The position on the target is then 0.5, between its ends.
    const float param = cross(t.start - o, v) / denominator;
    const Point2D p = along(o, d, param);
    const float u = dot(p - t.start, v) / (length * length);
    const float slack = kTolerance / length;
    if (extended || (u >= -slack && u <= 1.0f + slack)) out[count++] = param;
    return count;
  }
  const float tc = dot(t.centre - o, d);
  const Point2D foot = along(o, d, tc);
  const float h = hypotLength(t.centre - foot);
  if (h > t.radius + kTolerance) return 0;
  float candidates[2];
  int found = 0;
  // A line that just touches the circle gives one crossing, not two nearly equal ones that the
  // choice functions would treat as different.
  if (std::fabs(h - t.radius) <= kTolerance) {
    candidates[found++] = tc;
  } else {
    // Half the chord: with the centre at (10, 3), radius 5 and a drawing line along x, the foot
    // lies at 10 and w is 4, so the crossings are 6 and 14. Taking the smaller first keeps the
    // ascending order.
    const float w = std::sqrt(std::max(0.0f, t.radius * t.radius - h * h));
    candidates[found++] = tc - w;
    candidates[found++] = tc + w;
  }
  for (int i = 0; i < found; ++i)
    if (extended || onArc(t, along(o, d, candidates[i]))) out[count++] = candidates[i];
  return count;
}

// TOLINEOFF: the target moved sideways by the option's distance (positive
// to the left of its direction; an arc's radius shrinks or grows).
bool offsetTarget(Target* target) {
  EngineGlobals& g = globals();
  const ParameterSlot& slot = parameterSlot(g, kOptionToLineOff);
  // The option needs two numbers, the target's item number and the distance.
  if (slot.numberCount < 2) {
    setStatus(status::UILUND);
    return false;
  }
  EngineContext* workspace = currentWorkspace();
  float distance = 0.0f;
  if (!getLengthValue(g, slot.firstNumber + 1, workspace ? workspace->unitFactor : 1.0f, distance)) return false;
  // offsetPath works on item lists, so the geometry travels in a temporary line. The result is
  // read through list, which the call may have changed, and the list is freed in both outcomes.
  LineItem* line = newItemOf<LineItem>();
  line->geometry = target->geometry;
  Item* list = line;
  // A true answer means that the offset failed. A result that is no longer a line or arc is
  // refused as well, since the target must stay one segment.
  if (offsetPath(distance, true, &list) || !asLine(list)) {
    freeItemList(&list);
    setStatus(status::UIKNON);
    return false;
  }
  target->geometry = asLine(list)->geometry;
  freeItemList(&list);
  return true;
}

// LEFt and RIGht: of the crossings with a circle or arc the one on that side
// of the target's centre, looking from the centre at the drawing line (a
// line through the centre counts as passing on the centre's left); a
// straight target's one crossing lies on either side.
bool crossingOnSide(Point2D origin, Point2D direction, const Target& target, int count, const float params[2],
                    bool left, float* chosen) {
  if (count <= 0) {
    setStatus(status::UILCON);
    return false;
  }
  if (count == 1 || target.geometry.radius < 0.0f) {
    *chosen = params[0];
    return true;
  }
  const Point2D c = target.geometry.centre;
  Point2D toLine = along(origin, direction, dot(c - origin, direction)) - c;
  if (hypotLength(toLine) < kTolerance) toLine = Point2D{-direction.y, direction.x};
  for (int i = 0; i < count; ++i) {
    // A positive product means left as seen from the centre. For a centre at (0, 0) and a drawing
    // line along y = 3, the crossing at (-4, 3) gives 12 and so counts as left.
    const float side = cross(toLine, along(origin, direction, params[i]) - c);
    if ((side > 0.0f) == left) {
      *chosen = params[i];
      return true;
    }
  }
  *chosen = params[0];
  return true;
}

}  // namespace

// Chooses one crossing by its parameter along the drawing line, where 0 is the origin. Without an
// angle the nearer one wins: -3 and 5 give -3. With an angle the line should run forwards: -3 and
// 5 give 5, and 2 and 9 give 2. If both lie behind, as with -7 and -2, the nearer one is taken. A
// crossing at the start itself gives way to the other, so 0 and 8 give 8 and not a line without
// length.
bool chooseTargetIntersection(int count, const float params[2], bool haveAngle, float* chosen) {
  if (count <= 0) {
    setStatus(status::UILCON);
    return false;
  }
  if (count == 1) {
    *chosen = params[0];
    return true;
  }
  const float first = params[0];
  const float second = params[1];
  if (!haveAngle) {
    *chosen = std::fabs(second) < std::fabs(first) ? second : first;
  } else if (first < -kTolerance) {
    *chosen = second >= -kTolerance ? second : std::max(first, second);
  } else if (second < -kTolerance) {
    *chosen = first;
  } else if (std::fabs(first) <= kTolerance) {
    *chosen = second;
  } else {
    *chosen = std::min(first, second);
  }
  return true;
}

// Settles the end point where the drawing line meets the target. The line's direction needs one
// more fact, an angle or one coordinate of the end, and the start must be a known point. On
// success the end is a plain point, whatever it was before.
void endOnTargetLine(TargetLineState* state) {
  PointCondition& start = *state->start;
  PointCondition& end = *state->end;
  if (!state->haveAngle && end.known != 1 && end.known != 2) {
    setStatus(status::UILUND);
    return;
  }
  if (start.known != 3) {
    setStatus(status::UILUND);
    return;
  }
  Target target;
  const int option = has(kOptionToLineOff) ? kOptionToLineOff : kOptionToLine;
  if (!readTarget(option, &target)) return;
  if (option == kOptionToLineOff && !offsetTarget(&target)) return;
  Point2D origin = start.point;
  Point2D direction{1.0f, 0.0f};
  if (state->haveAngle) {
    // kOptionNear turns the direction by half a turn, so that forwards in the choice of crossings
    // means the opposite way.
    float a = state->angle + (has(kOptionNear) ? kPi : 0.0f);
    direction = Point2D{std::cos(a), std::sin(a)};
  } else if (end.known == 1) {
    // A known x fixes a vertical drawing line at that x. Its origin has the start's y, so the
    // nearer crossing is the one closest in height to the start.
    origin = Point2D{end.point.x, start.point.y};
    direction = Point2D{0.0f, 1.0f};
  } else {
    origin = Point2D{start.point.x, end.point.y};
    direction = Point2D{1.0f, 0.0f};
  }
  const bool relaxed = relaxedCommand();
  float param = 0.0f;
  if (relaxed && target.geometry.length < kTolerance) {
    // A target of no length has no direction to cross, so in relaxed mode the foot of its point on
    // the drawing line is used.
    param = dot(target.geometry.start - origin, direction);
  } else if (has(kOptionLeft) || has(kOptionRight)) {
    float params[2];
    int count = crossTarget(origin, direction, target, target.extended, params);
    // The target as drawn is tried first, and its extension only when the drawn part is missed.
    if (count == 0) count = crossTarget(origin, direction, target, true, params);
    if (!crossingOnSide(origin, direction, target, count, params, has(kOptionLeft), &param)) return;
  } else {
    float params[2];
    int count = crossTarget(origin, direction, target, target.extended, params);
    if (!chooseTargetIntersection(count, params, state->haveAngle, &param)) {
      // The first attempt has set UILCON; it must be cleared or the success of the second would
      // still look like a failure.
      engineStatus().statusCode.clear();
      count = crossTarget(origin, direction, target, true, params);
      if (!chooseTargetIntersection(count, params, state->haveAngle, &param)) return;
    }
  }
  end.point = along(origin, direction, param);
  end.known = 3;
  end.onCircle = false;
}

// ---------------------------------------------------------------- the line

namespace {

// Steps 9 to 12 of the straight line: the end point from the facts.
void completeEndPoint(PointCondition* start, PointCondition* end, bool haveAngle, float angle, bool haveLength,
                      float length) {
  const bool startWhole = start->known == 3 || start->onCircle;
  const bool endWhole = end->known == 3 || end->onCircle;
  const bool bothPoints = start->known == 3 && !start->onCircle && end->known == 3 && !end->onCircle;
  // A tangent is needed when both ends are settled and at least one of them is a circle. Two plain
  // points already define the line.
  if (startWhole && endWhole && !bothPoints && (start->onCircle || end->onCircle)) {
    if (start->onCircle && haveAngle && start->known == 3) {
      // AT already placed the start on its circle: it counts as a point.
      PointCondition fixed = *start;
      // The copy counts as a point, so the tangent step leaves the start where the angle put it.
      // The real condition stays on its circle, which finishCircleCondition still needs.
      fixed.onCircle = false;
      tangentBetweenConditions(&fixed, end);
    } else {
      tangentBetweenConditions(start, end);
    }
    if (!statusBlank()) return;
  }
  if (has(kOptionKeep)) {
    // The end is read again because a relative one was added to the start before the touching
    // point was known. The count goes to a dummy, since these facts have been counted already.
    int16_t ignored = 0;
    PointCondition again;
    readEndCondition(*start, &ignored, &again);
    if (!statusBlank()) return;
    if (!end->onCircle) *end = again;
  }
  const bool startPoint = start->known == 3;
  if (haveAngle && startPoint && (end->known == 1 || end->known == 2)) {
    const Point2D s = start->point;
    if (end->known == 1) {
      // A vertical line cannot reach a given x, and tan would grow without bound; the level case
      // for a given y is refused below in the same way.
      if (std::fabs(std::cos(angle)) < kTolerance) {
        setStatus(status::UILCON);
        return;
      }
      // From (0, 0) at 45 degrees, a given x of 10 leads to (10, 10).
      end->point.y = s.y + (end->point.x - s.x) * std::tan(angle);
    } else {
      if (std::fabs(std::sin(angle)) < kTolerance) {
        setStatus(status::UILCON);
        return;
      }
      end->point.x = s.x + (end->point.y - s.y) / std::tan(angle);
    }
    end->known = 3;
  }
  if (haveAngle && haveLength && end->known != 3) {
    if (!startPoint) {
      setStatus(status::UILUND);
      return;
    }
    end->point = Point2D{start->point.x + length * std::cos(angle), start->point.y + length * std::sin(angle)};
    end->known = 3;
  }
  // The last check for facts that were too few, such as a length without an angle.
  if (start->known != 3 || end->known != 3) setStatus(status::UILUND);
}

// Moves the view's current point and stores nothing. From (0, 0) to (3, 4) the distance becomes 5
// and the angle about 0.927 radians; kOptionReverse leaves the point at the start and turns the
// angle round.
void moveOnly(const PointCondition& start, const PointCondition& end) {
  if (!checkMoveOptions()) return;
  EngineView* view = currentView();
  if (!view) return;
  float angle = std::atan2(end.point.y - start.point.y, end.point.x - start.point.x);
  view->currentDistance = hypotLength(end.point - start.point);
  if (has(kOptionReverse)) {
    angle += kPi;
    view->currentPoint = start.point;
  } else {
    view->currentPoint = end.point;
  }
  view->currentAngle = angle;
}

}  // namespace

// Runs the whole straight line in a fixed order: conditions, room for numbers, angle, length,
// target line, missing coordinates, limits, and only then storing. count gathers the facts beyond
// the start, and a line takes at most two: a whole end point, or for example an angle and a
// length. A whole end point with an angle makes 3 and is refused.
void buildStraightLine() {
  EngineGlobals& g = globals();
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !workspace->root || !currentView()) {
    setStatus(status::UWSCUR);
    return;
  }
  PointCondition start;
  PointCondition end;
  int16_t count = 0;
  readStartCondition(&start);
  if (!statusBlank()) return;
  readEndCondition(start, &count, &end);
  if (!statusBlank()) return;
  // The line needs one number and each touched circle is allowed for with another. A move stores
  // nothing and skips the test.
  if (!has(kOptionMove) && !checkRoomForItems(1 + (start.onCircle ? 1 : 0) + (end.onCircle ? 1 : 0))) return;
  float angle = 0.0f;
  const bool haveAngle = has(kOptionAt);
  if (haveAngle) {
    if (!getAngleParam(g, kOptionAt, 1.0f, angle)) return;
    if (angle < 0.0f) angle += kTwoPi;
    if (start.onCircle) {
      // The point of the circle where its direction equals the angle. For centre (0, 0), radius 5,
      // side 1 and angle 0 it is (0, -5), where a counterclockwise circle runs along +x.
      start.point = Point2D{start.centre.x + start.side * start.radius * std::sin(angle),
                            start.centre.y - start.side * start.radius * std::cos(angle)};
      start.known = 3;
    }
    ++count;
  }
  float length = 0.0f;
  const bool haveLength = has(kOptionLength);
  if (haveLength) {
    if (!getLengthParam(g, kOptionLength, currentUnitScale(), length)) return;
    ++count;
  }
  // This option has no place on a straight line, so the sum is pushed over the limit and ends as
  // UILDEF.
  if (has(kOptionFinish)) count = static_cast<int16_t>(count + 10);
  if (has(kOptionToLine) || has(kOptionToLineOff)) {
    TargetLineState state{&start, &end, haveAngle, angle};
    endOnTargetLine(&state);
    if (!statusBlank()) return;
    ++count;
  }
  if (count > 2) {
    setStatus(status::UILDEF);
    return;
  }
  completeEndPoint(&start, &end, haveAngle, angle, haveLength, length);
  if (!statusBlank()) return;
  if (beyondCoordinateLimit(start.point) || beyondCoordinateLimit(end.point)) {
    setStatus(status::UILSIZ);
    return;
  }
  if (has(kOptionMove)) {
    moveOnly(start, end);
    return;
  }
  if (has(kOptionReverse)) {
    std::swap(start, end);
    // With its ends exchanged the line runs the other way past a new circle, so the circle's side
    // turns too. A stored arc needs no change, as its own sweep decides the direction.
    if (start.onCircle && start.circleItem == 0) reverseSide(&start);
    if (end.onCircle && end.circleItem == 0) reverseSide(&end);
  }
  // The order of these steps is the order in which new items are numbered: the circle at the
  // start, the line, the circle at the end.
  finishCircleCondition(start, true);
  if (!statusBlank()) return;
  storeStraightLine(start.point, end.point);
  if (!engineStatus().statusCode.ok()) return;
  // A "WILNUM" warning of the line's store stops further numbering; a circle
  // at the end would then answer "UILCUR".
  if (engineStatus().statusCode.isWarning()) return;
  finishCircleCondition(end, false);
}

// Sorts the command by its options, then adjusts the status left by whichever builder ran. A
// length or a target line cannot be combined with an arc.
void runImpliedDrawing() {
  if (!arcOptionGiven()) {
    buildStraightLine();
  } else if (has(kOptionLength) || has(kOptionToLine)) {
    setStatus(status::UIKCON);
  } else if (has(kOptionSc) || has(kOptionCs)) {
    if (buildStraightAndCurve()) {
      // buildStraightAndCurve answers true when an arc is still to be drawn; its status is cleared
      // so that buildArc begins with a blank one.
      engineStatus().statusCode.clear();
      buildArc();
    }
  } else {
    buildArc();
  }
  platform::StatusWord& code = engineStatus().statusCode;
  // A straight line with too many facts gets its own status, while an arc keeps the general one.
  if (code == status::UILDEF && !arcOptionGiven()) code.set(status::UILLDF);
  // Warnings reset the marker as well as errors, because the test is for a blank status and not
  // for success.
  if (!code.isBlank())
    if (EngineContext* workspace = currentWorkspace()) workspace->markerFlag = 0;
}

}  // namespace engine
