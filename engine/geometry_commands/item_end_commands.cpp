/*
 * Aligns, extends, trims and builds lines and arcs by their ends, and moves the extension ends of
 * dimensions. Each handler checks workspace, view and options first and returns with a status code
 * before storing anything when one is missing. Existing items are fetched, changed outside the
 * design and put back through their section cursor; one that cannot be put back is freed here,
 * since ownership passes only with success. Handlers that take item lists share one walker over
 * number ranges, and the geometry rests on common helpers for crossings, touching points and
 * tangents.
 */
#include "engine/geometry_commands/item_end_commands.h"

#include <cmath>
#include <vector>

#include "engine/base/bridge_layout.h"
#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/intersection_constructions.h"
#include "engine/drawing/workspace_bridges.h"
#include "engine/geometry/arc_splitting.h"
#include "engine/geometry/curves.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_bridges.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry/view_tolerance.h"
#include "engine/geometry_commands/construction_commands.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/geometry_commands/merge_commands.h"
#include "engine/kernel/list_editing.h"
#include "engine/scan/item_refs.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_tree.h"
#include "engine/sections/transform_items.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kTwoPi = 6.28318531f;
constexpr int kOptionByLength = 24;
constexpr int kOptionEndPt = 95;
constexpr int kOptionExtendPoint = 101;
constexpr int kOptionPosition = 205;
constexpr int kOptionStartPt = 240;

EngineGlobals& globals() { return engineGlobals(); }
bool has(int option) { return optionPresent(globals(), option); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }

// Every item number of an item list, with the section it is in.
template <typename Visit>
void forEachListed(const ItemListEntry* list, Visit visit) {
  // The next number is looked up in the section after each visit, so the visitor may replace the
  // item it was given. With items 3, 5 and 9 and the range 3 to 7, it visits 3 and 5; the search
  // from 6 then finds 9, beyond the range, and stops. kNoItemNumber marks the end of the section.
  for (const ItemListEntry* e = list; e; e = e->next) {
    for (const NumberRange* r = e->ranges; r; r = r->next) {
      for (int n = itemNumberAtOrAfter(e->cursor.section, r->first); n <= r->last && n < kNoItemNumber;
           n = itemNumberAtOrAfter(e->cursor.section, n + 1))
        visit(e->cursor, static_cast<int16_t>(n));
    }
  }
}

// Releases the list on every way out of a handler, including the early returns. It is handed on by
// pointer, because a copy would release the same list a second time.
struct OwnedList {
  ItemListEntry* first = nullptr;
  ~OwnedList() { releaseItemList(&first); }
};

// An absent option counts as success and leaves the list null, which the walker treats as nothing
// to visit; false means a status code is set. The view is used unchecked, so callers must have
// tested it before.
bool readList(int option, OwnedList* out) {
  if (!has(option)) return true;
  out->first = getItemListParam(globals(), option, 0, currentView()->targetCursor);
  return statusBlank();
}

// The crossings of the extended item (a line taken as infinite, an arc as
// its circle) with the infinite line through o along d.
int crossExtended(const SegmentGeom& s, Point2D o, Point2D d, Point2D out[2]) {
  // Solves for the distance along d at which the two lines cross; parallel lines have a
  // denominator near zero and give no crossing. For the line (0,0)-(4,4), o = (3,0) and d = (0,1),
  // the distance is 3 and the point (3,3).
  if (isStraight(s)) {
    const Point2D v = s.end - s.start;
    const float den = cross(d, v);
    if (std::fabs(den) < 1e-9f) return 0;
    out[0] = o + d * (cross(s.start - o, v) / den);
    return 1;
  }
  // Here d must have unit length, because t is used as a distance. The foot is the point of the
  // line nearest the centre, and the crossings lie half a chord either side of it: radius 5 and
  // distance 3 give w = 4. out[0] is the one further back along d.
  const float t = dot(s.centre - o, d);
  const Point2D foot = o + d * t;
  const float h = length(s.centre - foot);
  if (h > s.radius + kTolerance) return 0;
  // A line that misses the circle by less than the tolerance passes the test above, and the square
  // root would then be taken of a negative number; clamping to zero makes it a single touching
  // point.
  const float w = std::sqrt(std::max(0.0f, s.radius * s.radius - h * h));
  out[0] = foot - d * w;
  out[1] = foot + d * w;
  return w <= kTolerance ? 1 : 2;
}

// Where a tangent construction touches an element.
Point2D touchingPoint(const SegmentGeom& construction, const ConstructionElement& element) {
  // A point element is its own touching point. Otherwise the result follows from the pair of
  // shapes: two straight ones are crossed, and a straight one with an arc touches at the foot of
  // the perpendicular from the arc's centre.
  if (element.kind == ConstructionElementKind::Point) return element.point;
  const SegmentGeom& e = element.segment;
  if (isStraight(construction)) {
    const Point2D u = normalizedOr(construction.end - construction.start, viewTolerance(), Point2D{});
    if (isStraight(e)) {
      Point2D hits[2];
      // Parallel lines have no crossing, so the construction's own start stands in.
      return crossExtended(e, construction.start, u, hits) > 0 ? hits[0] : construction.start;
    }
    return construction.start + u * dot(e.centre - construction.start, u);
  }
  if (isStraight(e)) {
    const Point2D u = normalizedOr(e.end - e.start, viewTolerance(), Point2D{});
    return e.start + u * dot(construction.centre - e.start, u);
  }
  const float l = length(e.centre - construction.centre);
  // Concentric circles have no direction between their centres; the x axis is taken instead of
  // dividing by zero.
  const Point2D towards = l > 0.0f ? (e.centre - construction.centre) / l : Point2D{1.0f, 0.0f};
  const float sign = l + e.radius < construction.radius + kTolerance ? 1.0f : (l > construction.radius ? 1.0f : -1.0f);
  return construction.centre + towards * (construction.radius * sign);
}

Point2D tangentOf(const SegmentGeom& s, Point2D p) {
  // Gives the direction of travel at p, as a unit vector. On an arc it is perpendicular to the
  // radius, and a negative sweep turns it round, so results for two segments can be compared by
  // the sign of their dot product. The lower limit on the length avoids dividing by zero when p is
  // the centre.
  if (isStraight(s)) return normalizedOr(s.end - s.start, viewTolerance(), Point2D{});
  const Point2D radial = p - s.centre;
  const Point2D t = perpendicular(radial / std::max(length(radial), 1e-9f));
  return s.sweep < 0.0f ? -t : t;
}

}  // namespace

// ---------------------------------------------------------------- ALIGNHOR, ALIGNVER

void alignEnds(int direction) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  if (!currentWorkspace() || !view) return setStatus(status::UWSCUR);
  if (!has(kOptionPosition)) return setStatus(status::UIDMIS);
  Point2D position;
  if (!getPointParam(g, kOptionPosition, currentUnitScale(), position)) return;
  OwnedList both, starts, ends;
  // All three lists are read before the first item changes, so a faulty list leaves nothing half
  // aligned.
  if (!readList(kLeadingArgument, &both) || !readList(kOptionStartPt, &starts) || !readList(kOptionEndPt, &ends))
    return;
  const bool horizontal = direction == 1;
  // Direction 1 replaces y and keeps x; direction 2 does the opposite. With the position (10,20),
  // the point (3,4) becomes (3,20) or (10,4).
  auto aligned = [&](Point2D p) { return horizontal ? Point2D{p.x, position.y} : Point2D{position.x, p.y}; };
  // The argument which is a bit mask, 1 for the start and 2 for the end, so 3 treats both. Items
  // that cannot be read, or are of another kind, are passed over without stopping the walk.
  auto align = [&](const SectionCursor& cursor, int16_t number, int which) {
    Item* item = nullptr;
    if (!getItemByNumber(cursor, number, &item).isBlank() || !item) return;
    const bool curve = item->kind == ItemKind::Line || item->kind == ItemKind::Bezier;
    const bool whole = item->kind == ItemKind::Arrow || item->kind == ItemKind::Distance;
    if (!curve && !whole) return freeItem(&item);
    // Taken before any end moves, because the bridges are later redistributed from the old length
    // to the new one.
    const float oldLength = asLine(item) ? asLine(item)->geometry.length : 0.0f;
    for (const int end : {1, 2}) {
      if (!(which & end)) continue;
      if (curve) {
        // Only a start point can be moved directly, so for the end the item is reversed, moved and
        // reversed back, which restores its direction.
        if (end == 2) reverseCurveItem(*item);
        const Point2D start = curveItemStart(*item);
        moveItemStartPoint(aligned(start), *item);
        if (end == 2) reverseCurveItem(*item);
      } else {
        // Arrows and distances are shifted as a whole and keep their shape. With both bits set,
        // the second pass finds the start already aligned and shifts by zero.
        const Point2D start = curveItemStart(*item);
        const Point2D target = aligned(start);
        translateItemList(item, target.x - start.x, target.y - start.y);
      }
    }
    if (LineItem* line = asLine(item); line && (line->bridges || line->bridgeMode))
      distributeBridges(1, oldLength, *line);
    if (!putBackChangedItem(item, cursor)) freeItem(&item);
  };
  // Each visit fetches the item afresh, so one named in several lists builds on the result already
  // put back.
  forEachListed(both.first, [&](const SectionCursor& c, int16_t n) { align(c, n, 3); });
  forEachListed(starts.first, [&](const SectionCursor& c, int16_t n) { align(c, n, 1); });
  forEachListed(ends.first, [&](const SectionCursor& c, int16_t n) { align(c, n, 2); });
}

// ---------------------------------------------------------------- EXTGEOM

void extendGeometryCommand(const CommandCall&) {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) return setStatus(status::UWSCUR);
  if (!has(kOptionThrough)) return setStatus(status::UIDMIS);
  const ParameterSlot& through = parameterSlot(g, kOptionThrough);
  SegmentGeom construction;
  std::vector<ConstructionElement> elements;
  bool threeLines = false;
  SegmentGeom lines[3];
  // Three numbers with three texts select the circle touching three lines; anything else is read
  // as a pair of elements.
  if (through.numberCount == 3 && through.textCount == 3) {
    // three line items, the solution number the unnamed value
    threeLines = true;
    for (int i = 0; i < 3; ++i)
      if (!itemSegmentParam(through.firstNumber + i, through.firstText + i, &lines[i], true)) return;
    // Stays 0 when no solution number is given.
    int16_t solution = 0;
    const ParameterSlot& unnamed = parameterSlot(g, kLeadingArgument);
    if (has(kLeadingArgument) && unnamed.numberCount > 0 && !numberToCount(g, unnamed.firstNumber, solution)) return;
    Point2D centre;
    float radius = 0.0f;
    if (circleTangentToThreeLines(lines[0], lines[1], lines[2], solution, centre, radius) == 0)
      return setStatus(status::UILCON);
    ConItem con;
    con.form = 1;
    con.point = centre;
    con.vector = Point2D{0.0f, -radius};
    conToSegment(con, &construction);
    // The arc runs from the first line to the third. The middle line is left out of the elements
    // and serves only to choose the way round.
    for (const SegmentGeom& l : {lines[0], lines[2]}) {
      ConstructionElement e;
      e.kind = ConstructionElementKind::Line;
      e.segment = l;
      elements.push_back(e);
    }
  } else {
    int code = 0;
    if (!readThroughElements(&code, &elements)) return;
    if (elements.size() != 2) return setStatus(status::UICCOD);
    ConstructionRecord record;
    // With a radius the construction is a circle touching both elements, without one a straight
    // line. No solution gives UILCON, and overlapping elements give UILUND.
    if (has(kOptionRadius)) {
      float radius = 0.0f;
      if (!getLengthParam(g, kOptionRadius, currentUnitScale(), radius)) return;
      const int result = circleTangentToTwo(code, elements[0], elements[1], radius, &record);
      if (result == kTangentNone) return setStatus(status::UILCON);
      if (result == kTangentOverlap) return setStatus(status::UILUND);
    } else if (!lineTangentToTwo(code, elements[0], elements[1], &record)) {
      return setStatus(status::UILCON);
    }
    ConItem con;
    con.form = static_cast<int16_t>(record.form);
    con.point = record.point;
    con.vector = record.vector;
    conToSegment(con, &construction);
  }
  // The order of the elements decides the direction of the new item: it starts on the first and
  // ends on the second.
  const Point2D start = touchingPoint(construction, elements[0]);
  const Point2D end = touchingPoint(construction, elements[1]);
  if (isStraight(construction)) {
    storeStraightLine(start, end);
    return;
  }
  float sense = construction.sweep < 0.0f ? -1.0f : 1.0f;
  // A trial arc, built only so that its sweep and direction can be examined; the stored arc uses
  // the sense settled below.
  LineFields arc;
  makeArcFields(&arc, start, end, construction.centre, construction.radius, sense, false);
  if (threeLines) {
    Point2D hits[2];
    const Point2D u = normalizedOr(lines[1].end - lines[1].start, viewTolerance(), Point2D{});
    // The point where the circle touches the middle line, which the finished arc has to pass
    // through.
    const Point2D foot = lines[1].start + u * dot(construction.centre - lines[1].start, u);
    (void)hits;
    LineFields probe;
    makeArcFields(&probe, start, foot, construction.centre, construction.radius, sense, false);
    // If reaching the middle line takes a larger sweep than reaching the end, the arc misses it
    // and must go the other way. With the end at 100 degrees and the foot at 200, the reversed arc
    // sweeps 260 and passes the foot at 160. Dividing the tolerance by the radius turns a length
    // into an angle.
    if (std::fabs(probe.geometry.sweep) > std::fabs(arc.geometry.sweep) + kTolerance / construction.radius)
      sense = -sense;
  } else {
    // The first element that is not a point sets the reference direction, compared at its own
    // touching point.
    const ConstructionElement& reference =
        elements[0].kind != ConstructionElementKind::Point ? elements[0] : elements[1];
    const Point2D at = elements[0].kind != ConstructionElementKind::Point ? start : end;
    bool against = false;
    if (reference.kind != ConstructionElementKind::Point) {
      against = dot(tangentOf(arc.geometry, at), tangentOf(reference.segment, at)) < 0.0f;
    } else {
      // Two points offer no direction to compare with, so a negative sweep counts as against.
      against = arc.geometry.sweep < 0.0f;
    }
    // Without LEFt the arc runs along the reference, with LEFt against it. Changing the sense
    // keeps both end points and takes the other part of the circle, so a sweep of 90 degrees
    // becomes -270.
    if (against != has(kOptionLeft)) sense = -sense;
  }
  storeArcItem(start, end, construction.centre, construction.radius, sense, false, true);
}

// ---------------------------------------------------------------- TRIMCON

void trimConstructionCommand(const CommandCall&) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  EngineContext* workspace = currentWorkspace();
  if (!workspace || !view) return setStatus(status::UWSCUR);
  if (!has(kOptionPosition)) return setStatus(status::UIDMIS);
  Point2D position;
  if (!getPointParam(g, kOptionPosition, currentUnitScale(), position)) return;
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!has(kLeadingArgument) || slot.numberCount == 0) return setStatus(status::UIDMIS);
  Item* item = nullptr;
  SectionCursor cursor;
  if (!getItemParam(g, slot.firstNumber, slot.textCount > 0 ? slot.firstText : 0, true, item, cursor)) return;
  // Holds the item as read until the handler returns. The changes go into a separate line, so the
  // original length is still at hand for the bridges.
  ItemListPtr owned(item);
  LineItem* line = nullptr;
  bool converted = false;
  if (const ConItem* con = asCon(item)) {
    LineFields fields;
    applyLineAttributes(workspace, &fields);
    line = newItemOf<LineItem>();
    // The new line takes over the construction item's number, so it is put back in that place; its
    // line attributes come from the workspace.
    line->number = con->number;
    line->typeCode = fields.lineType;
    line->pointage = fields.pointage;
    conToSegment(*con, &line->geometry);
    converted = true;
  } else if (asLine(item)) {
    line = static_cast<LineItem*>(copyItem(item));
    // Detached from any following item, so that the copy is put back alone.
    line->next = nullptr;
  } else {
    return setStatus(status::UILDAT);
  }
  moveSegmentEnd(kMoveEnd, position, line->geometry);
  // A converted construction item gets new automatic bridges, while a line has its existing ones
  // redistributed from its old length.
  if (converted) line->bridges = autoBridgeLine(workspace, *line);
  else distributeBridges(1, asLine(item)->geometry.length, *line);
  // Read now, because the line may no longer be used once it has been put back.
  const float angle = segmentEndTangentAngle(line->geometry);
  if (!putBackChangedItem(line, cursor)) {
    Item* rest = line;
    freeItem(&rest);
    return;
  }
  // Updated only after success: drawing continues from the trimmed end in its direction.
  view->currentPoint = position;
  view->currentAngle = angle;
}

// ---------------------------------------------------------------- EXTLINE

void extendLineCommand(const CommandCall&) {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) return setStatus(status::UWSCUR);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  const bool endChosen = has(kOptionFrom) || has(kOptionStartPt) || has(kOptionEndPt);
  if (!has(kLeadingArgument) || slot.numberCount == 0 || !endChosen || !(has(kOptionByLength) || has(kOptionByX)))
    return setStatus(status::UIDMIS);
  Item* item = nullptr;
  SectionCursor cursor;
  if (!getItemParam(g, slot.firstNumber, slot.textCount > 0 ? slot.firstText : 0, true, item, cursor)) return;
  ItemListPtr owned(item);
  LineItem* line = asLine(item);
  if (!line) return setStatus(status::UILDAT);
  const float scale = currentUnitScale();
  SegmentGeom s = line->geometry;
  bool moveEnd = true;
  // STARTPT takes precedence over FROM, and ENDPT alone keeps the default, the end.
  if (has(kOptionStartPt)) {
    moveEnd = false;
  } else if (has(kOptionFrom)) {
    Point2D from;
    if (!getPointParam(g, kOptionFrom, scale, from)) return;
    // FROM must lie on one of the ends within the tolerance. The end is tried first, so it is the
    // one that moves when both coincide.
    if (length(from - s.end) <= kTolerance) moveEnd = true;
    else if (length(from - s.start) <= kTolerance) moveEnd = false;
    else return setStatus(status::UIDINV);
  }
  const bool byLength = has(kOptionByLength);
  float amount = 0.0f;
  if (!getLengthParam(g, byLength ? kOptionByLength : kOptionByX, scale, amount)) return;
  // With STARTPT or ENDPT only zero or negative amounts are taken; a positive one needs FROM
  // alone.
  if ((has(kOptionStartPt) || has(kOptionEndPt)) && amount > 0.0f) return setStatus(status::UILCON);
  const float oldLength = s.length;
  const Point2D kept = moveEnd ? s.start : s.end;
  Point2D target;
  if (byLength) {
    // Measured from the start along the line, whichever end moves. For a length of 10 and an
    // amount of -3, the moving end goes to 7 and the moving start to 3, leaving 7 either way. An
    // amount of 3 puts the start at -3, before its old place.
    float d = moveEnd ? s.length + amount : -amount;
    if (!isStraight(s)) d = std::min(d, kTwoPi * s.radius);
    if (isStraight(s)) {
      const Point2D u = normalizedOr(s.end - s.start, viewTolerance(), Point2D{});
      target = s.start + u * d;
    } else {
      // Arc length over radius gives the angle, signed so that positive distances follow the arc's
      // own sense.
      const float turn = d / s.radius * (s.sweep < 0.0f ? -1.0f : 1.0f);
      target = s.centre + rotateVector(s.start - s.centre, turn);
    }
  } else {
    const Point2D endPoint = moveEnd ? s.end : s.start;
    Point2D tangent = tangentOf(s, endPoint);
    if (!moveEnd) tangent = -tangent;
    // The amount is applied along y where the line runs steeper than 45 degrees at this end,
    // otherwise along x; the perpendicular through the shifted point is then crossed with the
    // extended item. For (0,0)-(4,2) and an amount of 2, the line x = 6 is met at (6,3).
    const bool vertical = std::fabs(tangent.y) > std::fabs(tangent.x);
    const Point2D moved = vertical ? endPoint + Point2D{0.0f, amount} : endPoint + Point2D{amount, 0.0f};
    const Point2D across = vertical ? Point2D{1.0f, 0.0f} : Point2D{0.0f, 1.0f};
    Point2D hits[2];
    const int n = crossExtended(s, moved, across, hits);
    // A circle may not reach that far, and then nothing is changed.
    if (n == 0) return setStatus(status::UILCON);
    // A circle is usually crossed twice; the crossing nearer the shifted point is the one meant.
    target = n == 2 && length(hits[1] - moved) < length(hits[0] - moved) ? hits[1] : hits[0];
  }
  SegmentGeom changed = s;
  moveSegmentEnd(moveEnd ? kMoveEnd : kMoveStart, target, changed);
  if (!isStraight(s)) {
    const bool extending = byLength ? amount > 0.0f : changed.length > 0.0f;
    // Extending an arc past its other end makes it come out shorter. With radius 10, the
    // circumference is about 62.8, so a 60 long arc lengthened by 5 at its start would be left
    // with about 2.2; it becomes a full circle instead.
    if (extending && changed.length + kTolerance < oldLength) {
      // wrapped round: a full circle
      changed = s;
      if (moveEnd) changed.end = changed.start;
      else changed.start = changed.end;
      changed.sweep = s.sweep < 0.0f ? -kTwoPi : kTwoPi;
      changed.length = kTwoPi * s.radius;
    } else if (!extending && changed.length > oldLength + kTolerance) {
      // Shortened past the kept end, the arc would run nearly all the way round, so it shrinks to
      // a point there.
      changed = straightSegment(kept, kept);
    }
  } else if (dot(changed.end - changed.start, s.end - s.start) < 0.0f) {
    // The direction has turned round, so the moved end has passed the kept one: a length of 10
    // shortened by 12. The line shrinks to a point at the kept end.
    changed = straightSegment(kept, kept);
  }
  setLineGeometry(line, changed);
  (void)owned.release();
  // The owner has let go just before, since a successful put-back takes the item over; freeing it
  // twice is avoided and a failure is handled here.
  if (!putBackChangedItem(line, cursor)) freeItem(&item);
}

// ---------------------------------------------------------------- MOVEEXT

void moveExtensionCommand(const CommandCall&) {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) return setStatus(status::UWSCUR);
  if (!has(kOptionExtendPoint) || !(has(kOptionStartPt) || has(kOptionEndPt))) return setStatus(status::UIDMIS);
  Point2D point;
  if (!getPointParam(g, kOptionExtendPoint, currentUnitScale(), point)) return;
  OwnedList starts, ends;
  // Both lists are read before either is applied, so a fault in the second leaves the first
  // unmoved.
  if (!readList(kOptionStartPt, &starts) || !readList(kOptionEndPt, &ends)) return;
  moveDimensionExtensions(starts.first, true, point);
  moveDimensionExtensions(ends.first, false, point);
}

void moveDimensionExtensions(const ItemListEntry* list, bool start, Point2D point) {
  forEachListed(list, [&](const SectionCursor& cursor, int16_t number) {
    Item* item = nullptr;
    if (!getItemByNumber(cursor, number, &item).isBlank() || !item) return;
    if (item->kind != ItemKind::Distance && item->kind != ItemKind::Angle) return freeItem(&item);
    DimensionItem* dimension = static_cast<DimensionItem*>(item);
    // Points 0 and 1 are the bases of the two extensions, and points 2 and 3 their outer ends.
    Point2D& e = dimension->points[start ? 2 : 3];
    const Point2D base = dimension->points[start ? 0 : 1];
    const float l = length(e - base);
    // An extension without length has no direction to move along, so the dimension stays as it is.
    if (l <= kTolerance) return freeItem(&item);
    const Point2D u = (e - base) / l;
    // The given point is projected onto the extension's line, so the end slides along it without
    // turning. With base (0,0), end (0,5) and point (7,8), the new end is (0,8); a point behind
    // the base puts the end on that side.
    e = base + u * dot(point - base, u);
    if (!putBackChangedItem(item, cursor)) freeItem(&item);
  });
}

namespace {
void alignHorizontal(const CommandCall&) { alignEnds(1); }
void alignVertical(const CommandCall&) { alignEnds(2); }
}  // namespace

void addItemEndCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("ALIGNHOR")), &alignHorizontal);
  table.set(handlerSlot(commandCodeOf("ALIGNVER")), &alignVertical);
  table.set(handlerSlot(commandCodeOf("EXTGEOM")), &extendGeometryCommand);
  table.set(handlerSlot(commandCodeOf("TRIMCON")), &trimConstructionCommand);
  table.set(handlerSlot(commandCodeOf("EXTLINE")), &extendLineCommand);
  table.set(handlerSlot(commandCodeOf("MOVEEXT")), &moveExtensionCommand);
}

}  // namespace engine
