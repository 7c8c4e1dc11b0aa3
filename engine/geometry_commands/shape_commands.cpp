/*
 * Builds shapes as linked lists of new line and arc items and stores each list as one numbered
 * group. The commands share a path: check for a workspace and view, read the parameters, work out
 * the geometry, append items through a moving tail pointer, then store. Failures are reported
 * through the engine status; where it is tested after the list is built, a code that is not blank
 * frees the list instead of storing it. The rectangle handler picks one of two builders by whether
 * a leading argument was given.
 */
#include "engine/geometry_commands/shape_commands.h"

#include <algorithm>
#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/drawing/bend_types.h"
#include "engine/geometry/fillets.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/kernel/list_editing.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kTwoPi = 6.28318531f;
constexpr int kOptionBlend = 10;
constexpr int kOptionCmType = 39;
constexpr int kOptionCsDiameter = 56;
constexpr int kOptionCsSubtype = 57;
constexpr int kOptionDiameterY = 74;
constexpr int kOptionOffset = 179;
constexpr int kOptionPosition = 205;
constexpr int kOptionStep = 241;

EngineGlobals& globals() { return engineGlobals(); }
bool has(int option) { return optionPresent(globals(), option); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }

// A new LINE item of the geometry with the workspace's line attributes.
LineItem* newLine(const SegmentGeom& geometry, uint8_t subtype = 0) {
  LineFields fields;
  applyLineAttributes(currentWorkspace(), &fields);
  LineItem* line = newItemOf<LineItem>();
  line->typeCode = fields.lineType;
  line->pointage = fields.pointage;
  line->subtype = subtype;
  line->geometry = geometry;
  return line;
}

// tail is the address of the caller's pointer to the next empty link. Filling the link and then
// moving the pointer to the new item's next keeps the items in call order without walking the
// list.
void append(Item*** tail, Item* item) {
  **tail = item;
  *tail = &item->next;
}

SegmentGeom arcOf(Point2D start, Point2D end, Point2D centre, float radius, float sense, bool full) {
  LineFields fields;
  makeArcFields(&fields, start, end, centre, radius, sense, full);
  return fields.geometry;
}

// A slot of radius r (the half width) round the two centres c1 (left or
// upper) and c2, traced clockwise.
void appendSlot(Point2D c1, Point2D c2, float r, bool upright, uint8_t subtype, Item*** tail) {
  // The points run from a to b over the first end, along one side to c, round to d and back to a,
  // so each piece starts where the last one ended. With c1 (0, 2), c2 (0, -2) and r 1 they are
  // (-1, 2), (1, 2), (1, -2) and (-1, -2).
  if (upright) {
    const Point2D a{c1.x - r, c1.y}, b{c1.x + r, c1.y}, c{c2.x + r, c2.y}, d{c2.x - r, c2.y};
    append(tail, newLine(arcOf(a, b, c1, r, -1.0f, false), subtype));
    append(tail, newLine(straightSegment(b, c), subtype));
    append(tail, newLine(arcOf(c, d, c2, r, -1.0f, false), subtype));
    append(tail, newLine(straightSegment(d, a), subtype));
  } else {
    const Point2D a{c1.x, c1.y - r}, b{c1.x, c1.y + r}, c{c2.x, c2.y + r}, d{c2.x, c2.y - r};
    append(tail, newLine(arcOf(a, b, c1, r, -1.0f, false), subtype));
    append(tail, newLine(straightSegment(b, c), subtype));
    append(tail, newLine(arcOf(c, d, c2, r, -1.0f, false), subtype));
    append(tail, newLine(straightSegment(d, a), subtype));
  }
}

}  // namespace

void addCentreCross(Point2D centre, float halfLength, int16_t lineType, Item*** tail) {
  const float h = halfLength;
  for (const Point2D step : {Point2D{h, 0.0f}, Point2D{0.0f, h}}) {
    LineItem* line = newLine(straightSegment(centre - step, centre + step));
    line->typeCode = lineType;
    append(tail, line);
  }
}

void addHole(const CommandCall&) {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) return setStatus(status::UWSCUR);
  if (!has(kOptionDiameter) || !has(kOptionPosition)) return setStatus(status::UIDMIS);
  const float scale = currentUnitScale();
  float diameter = 0.0f;
  Point2D c;
  if (!getLengthParam(g, kOptionDiameter, scale, diameter) || !getPointParam(g, kOptionPosition, scale, c)) return;
  float rx = diameter / 2.0f;
  if (rx < kTolerance) return setStatus(status::VSMALL);
  float ry = rx;
  if (has(kOptionDiameterY)) {
    float second = 0.0f;
    if (!getLengthParam(g, kOptionDiameterY, scale, second)) return;
    ry = second / 2.0f;
    if (ry < kTolerance) return setStatus(status::VSMALL);
  }
  const bool round = std::fabs(rx - ry) <= kTolerance;
  float sink = 0.0f;
  int16_t sinkSubtype = 0;
  // Countersink diameter and subtype must come together; either one alone is refused, each with
  // its own code.
  if (has(kOptionCsDiameter) && !has(kOptionCsSubtype)) return setStatus(status::UIDMIS);
  if (has(kOptionCsSubtype) && !has(kOptionCsDiameter)) return setStatus(status::UIKNAM);
  if (has(kOptionCsDiameter)) {
    if (!getLengthParam(g, kOptionCsDiameter, scale, sink) || !getCountParam(g, kOptionCsSubtype, sinkSubtype)) return;
    sink /= 2.0f;
    if (sink < kTolerance) sink = 0.0f;
  }
  float crossHalf = 0.0f;
  if (has(kOptionLength)) {
    if (!getLengthParam(g, kOptionLength, scale, crossHalf)) return;
    crossHalf /= 2.0f;
  }
  int16_t crossType = 0;
  if (has(kOptionCmType) && !getCountParam(g, kOptionCmType, crossType)) return;
  const uint8_t subtype = static_cast<uint8_t>(sinkSubtype);
  Item* list = nullptr;
  Item** tail = &list;
  Point2D centres[2] = {c, c};
  int centreCount = 1;
  if (round) {
    const Point2D start = c - Point2D{rx, 0.0f};
    append(&tail, newLine(arcOf(start, start, c, rx, 1.0f, true)));
    if (sink > rx) {
      const Point2D s = c - Point2D{sink, 0.0f};
      append(&tail, newLine(arcOf(s, s, c, sink, 1.0f, true), subtype));
    }
  } else {
    // The slot's centres lie along the longer axis, the difference of the two radii either side of
    // c. With rx 1 and ry 3, k is 4, the centres are 2 above and 2 below c, and the end radius of
    // 1 brings the total reach back to 3.
    const bool upright = rx < ry;
    const float k = upright ? 2.0f * ry - 2.0f * rx : 2.0f * rx - 2.0f * ry;
    const Point2D step = upright ? Point2D{0.0f, k / 2.0f} : Point2D{-k / 2.0f, 0.0f};
    centres[0] = c + step;
    centres[1] = c - step;
    centreCount = 2;
    const float half = std::min(rx, ry);
    appendSlot(centres[0], centres[1], half, upright, 0, &tail);
    if (sink > half) appendSlot(centres[0], centres[1], sink, upright, subtype, &tail);
  }
  if (crossHalf > kTolerance)
    for (int i = 0; i < centreCount; ++i) addCentreCross(centres[i], crossHalf, crossType, &tail);
  if (!statusBlank()) {
    freeItemList(&list);
    return;
  }
  storeNewItem("RH", false, list, 1000, true);
}

int ellipseArcCount(float a, float b, float tolerance) {
  const float larger = std::max(a, b);
  if (larger < kTolerance) return 0;
  const float q = std::min(a, b) / larger;
  // Near-circles leave here, before 1 - q * q can reach zero in the divisor below.
  if (q > 0.99998f) return 1;
  const float t = std::cbrt(256.0f * q * tolerance / ((1.0f - q * q) * 3.0f * larger));
  if (kTwoPi <= t) return 1;
  // The step is capped just above a quarter turn, so that truncating and adding one gives 4 arcs
  // and not 5. For a 2, b 1 and tolerance 0.2, t is about 1.79, the cap applies and the count is 3
  // + 1 = 4; for a 100 and b 50, t is about 0.485 and the count is 12 + 1 = 13.
  return static_cast<int>(std::trunc(kTwoPi / std::min(t, 1.5708064f))) + 1;
}

void drawEllipse(const CommandCall&) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  if (!currentWorkspace() || !view) return setStatus(status::UWSCUR);
  const float scale = currentUnitScale();
  Point2D c = view->currentPoint;
  if (has(kOptionFrom) && !getPointParam(g, kOptionFrom, scale, c)) return;
  float a = 0.0f, b = 0.0f;
  Point2D p;
  // TO gives a corner of the enclosing box measured from the centre, BY its full width and height:
  // BY 10, 6 yields half axes 5 and 3.
  if (has(kOptionTo)) {
    if (!getPointParam(g, kOptionTo, scale, p)) return;
    a = std::fabs(p.x - c.x);
    b = std::fabs(p.y - c.y);
  } else if (has(kOptionBy)) {
    if (!getPointParam(g, kOptionBy, scale, p)) return;
    a = std::fabs(p.x) / 2.0f;
    b = std::fabs(p.y) / 2.0f;
  } else {
    return setStatus(status::UIDMIS);
  }
  int count = 0;
  if (has(kOptionStep)) {
    float step = 0.0f;
    getIntParam(g, kOptionStep, step);
    // Clamped before rounding so the value stays well inside the integer range. A step of zero or
    // less ends the command below with nothing drawn and no code set here.
    count = static_cast<int>(std::lround(std::clamp(step, -30000.0f, 30000.0f)));
  } else {
    count = ellipseArcCount(a, b, 0.2f);
  }
  if (count <= 0) return;
  // Angle 0 is the top of the ellipse and growing angles run counter-clockwise: a quarter turn
  // gives (c.x - a, c.y).
  auto mapped = [&](float angle) { return Point2D{c.x + a * -std::sin(angle), c.y + b * std::cos(angle)}; };
  Item* list = nullptr;
  Item** tail = &list;
  for (int i = 0; i < count; ++i) {
    const float a0 = kTwoPi * float(i) / float(count);
    const float a1 = kTwoPi * float(i + 1) / float(count);
    SegmentGeom arc;
    // A single arc would start and end at the same point, which three points cannot describe, so a
    // full circle with the larger half axis is drawn.
    if (count == 1) {
      const Point2D top = mapped(0.0f);
      arc = arcOf(top, top, c, std::max(a, b), 1.0f, true);
    } else {
      arcThroughThreePoints(mapped(a0), mapped(0.5f * (a0 + a1)), mapped(a1), arc);
    }
    append(&tail, newLine(arc));
  }
  if (!statusBlank()) {
    freeItemList(&list);
    return;
  }
  allocItemNumber("EL", false, list);
}

namespace {

void rectangleFromCorners() {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  EngineContext* workspace = currentWorkspace();
  const float scale = currentUnitScale();
  Point2D P = view->currentPoint;
  if (has(kOptionFrom) && !getPointParam(g, kOptionFrom, scale, P)) return;
  Point2D Q;
  if (has(kOptionTo)) {
    if (!getPointParam(g, kOptionTo, scale, Q)) return;
  } else if (has(kOptionBy)) {
    Point2D by;
    if (!getPointParam(g, kOptionBy, scale, by)) return;
    Q = P + by;
  } else {
    return setStatus(status::UIDMIS);
  }
  // The first point is the centre, so the corner opposite Q is found by reflection: centre (5, 5)
  // and Q (8, 7) give P (2, 3).
  if (has(kOptionCenter) || has(kOptionCentre)) P = 2.0f * P - Q;
  float blend = 0.0f;
  if (has(kOptionBlend) && !getLengthParam(g, kOptionBlend, scale, blend)) return;
  const Point2D corners[4] = {P, Point2D{Q.x, P.y}, Q, Point2D{P.x, Q.y}};
  SegmentGeom sides[4];
  for (int i = 0; i < 4; ++i) sides[i] = straightSegment(corners[i], corners[(i + 1) % 4]);
  SegmentGeom fillets[4];
  bool filleted[4] = {false, false, false, false};
  if (blend > kTolerance) {
    for (int i = 0; i < 4; ++i) {
      // The fillet works on copies, so a failed corner leaves both sides as they were, and its
      // status goes to a local word, not the engine status tested below. The last corner trims
      // side 0 a second time, which is why items are made only after this loop.
      SegmentGeom first = sides[i], second = sides[(i + 1) % 4];
      platform::StatusWord status;
      filletLines(blend, first, second, fillets[i], status);
      if (!status.isBlank()) continue;  // this corner stays sharp
      sides[i] = first;
      sides[(i + 1) % 4] = second;
      filleted[i] = true;
    }
  }
  Item* list = nullptr;
  Item** tail = &list;
  for (int i = 0; i < 4; ++i) {
    LineItem* side = newLine(sides[i]);
    // Numbers follow the side, not the count of items, so a sharp corner leaves a gap: side 200
    // stays 200 when 101 is missing.
    side->number = static_cast<int16_t>(100 * (i + 1));
    append(&tail, side);
    if (filleted[i]) {
      LineItem* arc = newLine(fillets[i]);
      arc->number = static_cast<int16_t>(100 * (i + 1) + 1);
      append(&tail, arc);
    }
  }
  if (!statusBlank()) {
    freeItemList(&list);
    return;
  }
  refreshListBridges(workspace, list);
  invalidateBendOutline(list);
  if (!storeNewItem("R", false, list, 0, false)) return;
  view->currentPoint = Q;
}

void rectangleOnLine() {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  EngineContext* workspace = currentWorkspace();
  if (!has(kOptionThrough) && !has(kOptionOffset)) return setStatus(status::UIDMIS);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  SectionCursor cursor = view->targetCursor;
  int16_t number = 0;
  if (slot.numberCount == 0) return setStatus(status::UIDMIS);
  if (!getItemNumber(g, slot.firstNumber, number)) return;
  if (slot.textCount > 0) {
    findSectionParam(g, slot.firstText, &cursor);
    if (!statusBlank()) return;
  }
  Item* item = nullptr;
  if (!getItemByNumber(cursor, number, &item).isBlank() || !item) return setStatus(status::UILNEX);
  // Takes ownership, so the returns below free the fetched item.
  ItemListPtr owned(item);
  const LineItem* line = asLine(item);
  if (!line) return setStatus(status::UILDAT);
  if (!isStraight(line->geometry)) return setStatus(status::UILLIN);
  const SegmentGeom base = line->geometry;
  const float l = length(base.end - base.start);
  if (l < kTolerance) return setStatus(status::UILZER);
  const Point2D u = (base.end - base.start) / l;
  // The unit normal to the right of the line's direction; a positive offset goes that way. For a
  // line from (0, 0) to (10, 0) and a THRough point (3, -4) the offset is 4: only the distance
  // across the line counts.
  const Point2D right{u.y, -u.x};
  float offset = 0.0f;
  const float scale = currentUnitScale();
  if (has(kOptionThrough)) {
    Point2D through;
    if (!getPointParam(g, kOptionThrough, scale, through)) return;
    offset = dot(through - base.start, right);
  } else if (!getLengthParam(g, kOptionOffset, scale, offset)) {
    return;
  }
  const Point2D s2 = base.start + right * offset;
  const Point2D e2 = base.end + right * offset;
  Item* list = nullptr;
  Item** tail = &list;
  // The three sides run from the line's end round to its start, closing the loop with the line
  // itself, which is left in place. The opposite side is a copy of that line and keeps its
  // attributes, while the two connecting sides take the workspace's.
  LineItem* first = newLine(straightSegment(base.end, e2));
  first->number = 100;
  append(&tail, first);
  LineItem* parallel = static_cast<LineItem*>(copyItem(line));
  parallel->next = nullptr;
  parallel->geometry = straightSegment(e2, s2);
  parallel->number = 200;
  append(&tail, parallel);
  LineItem* last = static_cast<LineItem*>(copyItem(first));
  last->next = nullptr;
  last->geometry = straightSegment(s2, base.start);
  last->number = 300;
  append(&tail, last);
  applyNewLineBridges(workspace, first);
  applyNewLineBridges(workspace, last);
  invalidateBendOutline(list);
  storeNewItem("R", false, list, 0, false);
}

}  // namespace

void drawRectangle(const CommandCall&) {
  // Both builders use the workspace and view without testing them again.
  if (!currentWorkspace() || !currentView()) return setStatus(status::UWSCUR);
  if (optionPresent(globals(), kLeadingArgument)) rectangleOnLine();
  else rectangleFromCorners();
}

void addShapeCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("ADDHOLE")), &addHole);
  table.set(handlerSlot(commandCodeOf("ELLipse")), &drawEllipse);
  table.set(handlerSlot(commandCodeOf("RECTangle")), &drawRectangle);
}

}  // namespace engine
