/*
 * Builds construction lines and circles from command parameters and stores them as numbered items
 * or, for EXTEND, keeps them as previews in the view. The geometry passes through a
 * ConstructionRecord: form 0 is a line with a point and a direction, other forms are circles with
 * a centre and the vector from it to a point on the circle, its length being the radius.
 * Parameters come from the engine globals and errors go to the shared engine status. Void helpers
 * report failure only there, so callers test the status before they use a record.
 */
#include "engine/geometry_commands/construction_commands.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/design_geometry/intersection_constructions.h"
#include "engine/design_plot/single_items.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/plot/plot_context.h"
#include "engine/scan/section_tree_services.h"
#include "engine/session/interpreter_state.h"
#include "engine/scan/item_picking.h"
#include "engine/scan/loop_table.h"
#include "engine/scan/pick_aperture.h"
#include "engine/layers/part_handles.h"
#include "engine/sections/item_reference_text.h"
#include "engine/geometry/transform.h"
#include "engine/variables/pending_variables.h"
#include "engine/variables/variable_access.h"
#include "engine/sections/section_cursor.h"
#include "engine/session/engine_globals.h"
#include "engine/session/parsed_command_state.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kTolerance = kPointTolerance;
constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.28318531f;
constexpr int kOptionCp = 54;
constexpr int kOptionOffset = 179;
constexpr int kOptionOffset2 = 180;
constexpr int kOptionTimes = 264;

EngineGlobals& globals() { return engineGlobals(); }
bool has(int option) { return optionPresent(globals(), option); }
bool statusBlank() { return engineStatus().statusCode.isBlank(); }
// Returns void so that void functions can leave with "return setStatus(...)" in one statement.
void setStatus(platform::StatusCode code) { engineStatus().statusCode.set(code); }

// The geometry of a line, arc or construction item.
bool segmentOfItem(const Item* item, SegmentGeom* out, bool allowConstruction = true) {
  if (const LineItem* line = asLine(item)) {
    *out = line->geometry;
    return true;
  }
  // A construction item is refused with UILDAT, like an item of an unsuitable kind, when the
  // caller passes allowConstruction as false.
  if (const ConItem* con = asCon(item); con && allowConstruction) {
    conToSegment(*con, out);
    return true;
  }
  setStatus(status::UILDAT);
  return false;
}

}  // namespace

bool itemSegmentParam(int numberEntry, int textEntry, SegmentGeom* out, bool allowConstruction) {
  Item* item = nullptr;
  SectionCursor cursor;
  if (!getItemParam(globals(), numberEntry, textEntry, false, item, cursor)) return false;
  // The item is the caller's to free. The geometry is copied into out by value, so it stays valid
  // after the item goes.
  ItemListPtr owned(item);
  return segmentOfItem(item, out, allowConstruction);
}

namespace {

bool itemSegment(int numberEntry, int textEntry, SegmentGeom* out, bool allowConstruction = true) {
  return itemSegmentParam(numberEntry, textEntry, out, allowConstruction);
}

ConstructionElement elementOf(const SegmentGeom& s) {
  ConstructionElement e;
  // The sign of the radius tells the two kinds apart: a straight segment carries a negative one,
  // so a radius of zero still counts as a circle.
  e.kind = s.radius >= 0.0f ? ConstructionElementKind::Circle : ConstructionElementKind::Line;
  e.segment = s;
  return e;
}

ConstructionRecord recordOfSegment(const SegmentGeom& s) {
  ConItem con;
  const int16_t form = segmentToConstruction(s, &con);
  return ConstructionRecord{form, con.point, con.vector};
}

ConstructionRecord lineRecord(Point2D point, Point2D direction) { return ConstructionRecord{0, point, direction}; }

// The option overrides the workspace default. The result of reading it is dropped here, so callers
// must test the status before storing anything with the returned type.
int16_t constructionTypeOption() {
  const EngineContext* workspace = currentWorkspace();
  int16_t type = workspace ? workspace->textDefaults.constructionType : 34;
  if (has(kOptionType)) (void)getSignedIntParam(globals(), kOptionType, 1.0f, type);
  return type;
}

}  // namespace

// The slot holds the solution code first, then the numbers of the elements, and last a number
// whose decimal digits give the kind of each element.
bool readThroughElements(int* code, std::vector<ConstructionElement>* elements) {
  EngineGlobals& g = globals();
  const ParameterSlot& slot = parameterSlot(g, kOptionThrough);
  if (slot.numberCount < 3) {
    setStatus(status::UILUND);
    return false;
  }
  int16_t value = 0;
  if (!numberToSignedInt(g, slot.firstNumber, value)) return false;
  *code = value;
  int kinds = static_cast<int>(std::lround(numberAt(g, slot.firstNumber + slot.numberCount - 1)));
  const int count = kinds >= 100 ? 3 : 2;
  // Two kinds are shifted up one place so that the digits are read alike for two or three
  // elements. A last number of 12 becomes 120, giving digits 1, 2, 0: an item followed by a point.
  if (count == 2) kinds *= 10;
  const int digits[3] = {kinds / 100 % 10, kinds / 10 % 10, kinds % 10};
  int entry = slot.firstNumber + 1;
  int text = slot.firstText;
  const float scale = currentUnitScale();
  for (int i = 0; i < count; ++i) {
    ConstructionElement e;
    // A digit of 2 or more means a point, which uses two numbers as x and y. A lower digit means
    // an item reference, which uses one number and, while the slot still has texts, the next text.
    // The entry index must advance by the matching amount or later elements are misread.
    if (digits[i] >= 2) {
      if (!getLengthValue(g, entry, scale, e.point.x) || !getLengthValue(g, entry + 1, scale, e.point.y)) return false;
      entry += 2;
    } else {
      SegmentGeom s;
      const int textEntry = slot.textCount > 0 && text < slot.firstText + slot.textCount ? text++ : 0;
      if (!itemSegment(entry, textEntry, &s)) return false;
      ++entry;
      e = elementOf(s);
    }
    elements->push_back(e);
  }
  return true;
}

// OFFset grows a circle or moves a line to its right (turned to face +x);
// OFFSET2 shrinks a circle.
void applyConstructionOffset(ConstructionRecord* record);

// Tries the given combinations in turn and the first match wins. On failure only the status is set
// and out is left as it was, so the caller must not go on with the record.
void solveConstructionCircle(const CircleDefinition& d, ConstructionRecord* out) {
  Point2D centre;
  float signedSize = 0.0f;
  // The angle is the direction of travel at the stored point. Radius 5 at 0 puts that point at (0,
  // -5) below the centre, at 90 degrees at (5, 0) to its right. A negative radius gives form 2 and
  // puts the point on the opposite side.
  if (d.centreGiven && d.radiusGiven) {
    *out = ConstructionRecord{d.radius >= 0.0f ? 1 : 2, d.centre,
                              d.angleGiven ? Point2D{d.radius * std::sin(d.angle), -d.radius * std::cos(d.angle)}
                                           : Point2D{0.0f, -d.radius}};
    return;
  }
  // With a centre alone the circle runs through the start point, which is the current point unless
  // FROM or FCN replaced it.
  if (d.centreGiven) {
    centre = d.centre;
    signedSize = 1.0f;
  } else if (d.radiusGiven && d.angleGiven) {
    // The centre lies square to the direction of travel, to its left for a positive radius and to
    // its right for a negative one.
    centre = d.from + Point2D{-std::sin(d.angle), std::cos(d.angle)} * d.radius;
    signedSize = d.radius;
  } else if (d.radiusGiven && d.toGiven) {
    const float g = length(d.chord);
    const Point2D m = d.from + d.chord / 2.0f;
    // A chord longer than the diameter has no circle. Within the tolerance of the diameter the
    // midpoint is taken as the centre, which also keeps the square root below from getting a
    // negative argument.
    if (g > 2.0f * std::fabs(d.radius) + kTolerance) return setStatus(status::UILCON);
    if (g > 2.0f * std::fabs(d.radius) - kTolerance) {
      centre = m;
    } else {
      const Point2D n = Point2D{-d.chord.y, d.chord.x} / g;
      // The centre sits on the chord's perpendicular bisector. For radius 5 and a chord of 6 the
      // distance from the midpoint is sqrt(25 - 9) = 4, to the left of the chord for a positive
      // radius and to the right for a negative one.
      centre = m + n * (std::sqrt(d.radius * d.radius - g * g / 4.0f) * (d.radius < 0.0f ? -1.0f : 1.0f));
    }
    signedSize = d.radius;
  } else if (d.toGiven && d.angleGiven) {
    const float g = length(d.chord);
    // The angle between the starting direction and the chord fixes the circle. Near half a turn
    // the chord leads straight back, and near zero the path would be a straight line; both are
    // refused before the division by the sine.
    const float diff = normalizeAngle(std::atan2(d.chord.y, d.chord.x) - d.angle);
    if (std::fabs(diff) > 3.141582727f) return setStatus(status::UILCON);
    if (std::fabs(diff) < 1e-5f) return setStatus(status::UILDEF);
    const Point2D n = Point2D{-d.chord.y, d.chord.x} / g;
    // The distance from the midpoint is half the chord times the cotangent of diff. Starting at
    // (0, 0) downwards with a chord of (2, 0), diff is 90 degrees, the cotangent is 0 and the
    // centre is (1, 0).
    centre = d.from + d.chord / 2.0f + n * (std::cos(diff) * (g / 2.0f) / std::sin(diff));
    signedSize = diff;
  } else {
    return setStatus(status::UILUND);
  }
  *out = ConstructionRecord{signedSize >= 0.0f ? 1 : 2, centre, d.from - centre};
}

// Reads the options into one CircleDefinition and only then decides between line and circle. The
// caller learns of a failure from the status, and from fromItemReference whether the geometry came
// from an existing item.
void readConstructionDefinition(ConstructionRecord* out, bool* fromItemReference) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  const float scale = currentUnitScale();
  *fromItemReference = false;
  CircleDefinition d;
  d.from = view->currentPoint;
  if (has(kOptionFrom) && !getPointParam(g, kOptionFrom, scale, d.from)) return;
  Point2D direction;
  bool directionGiven = false;
  if (has(kOptionTo)) {
    Point2D to;
    if (!getPointParam(g, kOptionTo, scale, to)) return;
    // TO is an absolute point and BY a displacement; both end up as the chord from the start
    // point, so giving both is an error. FROM has to be read before this.
    d.chord = to - d.from;
    d.toGiven = directionGiven = true;
  }
  if (has(kOptionBy)) {
    if (d.toGiven) return setStatus(status::UILDEF);
    if (!getPointParam(g, kOptionBy, scale, d.chord)) return;
    d.toGiven = directionGiven = true;
  }
  direction = d.chord;
  const int centreOption = has(kOptionCentre) ? kOptionCentre : kOptionCenter;
  if (has(centreOption)) {
    if (d.toGiven) return setStatus(status::UILDEF);
    if (!getPointParam(g, centreOption, scale, d.centre)) return;
    d.centreGiven = true;
  }
  if (has(kOptionRadius) || has(kOptionDiameter)) {
    const int option = has(kOptionRadius) ? kOptionRadius : kOptionDiameter;
    if (!getLengthParam(g, option, scale, d.radius)) return;
    if (option == kOptionDiameter) d.radius /= 2.0f;
    // Centre and radius already fix the circle, so a start or end point as well would
    // overdetermine it.
    if (d.centreGiven && (has(kOptionFrom) || d.toGiven)) return setStatus(status::UILDEF);
    d.radiusGiven = true;
  }
  if (has(kOptionAt)) {
    if (!getAngleParam(g, kOptionAt, 1.0f, d.angle)) return;
    d.angleGiven = true;
  }
  if (has(kOptionFcn)) {
    SegmentGeom arc;
    const ParameterSlot& slot = parameterSlot(g, kOptionFcn);
    if (!itemSegment(slot.firstNumber, slot.textCount > 0 ? slot.firstText : 0, &arc)) return;
    if (isStraight(arc)) return setStatus(status::UILARC);
    // The start point becomes the place on the arc where its tangent runs in the AT direction, so
    // the angle must have been read already. On a counterclockwise arc about (0, 0) with radius 2,
    // angle 0 gives b = -90 degrees and the point (0, -2). A clockwise arc uses the opposite side.
    const float b = arc.sweep < 0.0f ? d.angle + kPi / 2.0f : d.angle - kPi / 2.0f;
    d.from = arc.centre + Point2D{std::cos(b), std::sin(b)} * arc.radius;
  }
  // FROM alone defines nothing, as it only moves the start point.
  bool defined = d.toGiven || d.centreGiven || d.radiusGiven || d.angleGiven;
  const ParameterSlot& unnamed = parameterSlot(g, kLeadingArgument);
  if (has(kLeadingArgument) && unnamed.numberCount > 0) {
    const int select = static_cast<int>(std::lround(numberAt(g, unnamed.firstNumber + unnamed.numberCount - 1)));
    // The last unnamed number selects the meaning of the first: 1 is a line at x = value, higher
    // is a line at y = value, and below 1 is an item reference. So 5, 1 gives the line x = 5. A
    // single number is the item itself, which is why two are required here.
    if (select >= 1 && unnamed.numberCount >= 2) {
      if (has(kOptionFrom) || d.toGiven || d.centreGiven || d.radiusGiven || d.angleGiven)
        return setStatus(status::UILDEF);
      float value = 0.0f;
      if (!getLengthValue(g, unnamed.firstNumber, scale, value)) return;
      *out = select == 1 ? lineRecord(Point2D{value, 0.0f}, Point2D{0.0f, 1.0f})
                         : lineRecord(Point2D{0.0f, value}, Point2D{1.0f, 0.0f});
      applyConstructionOffset(out);
      return;
    }
    SegmentGeom s;
    if (!itemSegment(unnamed.firstNumber, unnamed.textCount > 0 ? unnamed.firstText : 0, &s)) return;
    *fromItemReference = true;
    // A straight item this short has no usable direction. A relaxed command takes a horizontal
    // line through its start instead of failing.
    if (isStraight(s) && s.length < kTolerance) {
      if (!relaxedCommand()) return setStatus(status::UIDIVZ);
      *out = lineRecord(s.start, Point2D{1.0f, 0.0f});
    } else {
      *out = recordOfSegment(s);
    }
    applyConstructionOffset(out);
    return;
  }
  if (!defined) return setStatus(status::UILUND);
  // Angle and end point together make a circle; either one alone makes a line.
  if (d.centreGiven || d.radiusGiven || (d.angleGiven && d.toGiven)) {
    solveConstructionCircle(d, out);
  } else if (directionGiven) {
    const float l = length(direction);
    // The direction is stored at unit length because the offset multiplies its normal by the
    // distance.
    if (l < kTolerance) return setStatus(status::UILSHT);
    *out = lineRecord(d.from, direction / l);
  } else {
    *out = lineRecord(d.from, Point2D{std::cos(d.angle), std::sin(d.angle)});
  }
  // After an error the record may not have been filled in, so it must not be moved.
  if (statusBlank()) applyConstructionOffset(out);
}

void applyConstructionOffset(ConstructionRecord* record) {
  EngineGlobals& g = globals();
  const bool grow = has(kOptionOffset);
  // OFFset takes precedence when both options are present.
  if (!grow && !has(kOptionOffset2)) return;
  float e = 0.0f;
  if (!getLengthParam(g, grow ? kOptionOffset : kOptionOffset2, currentUnitScale(), e)) return;
  if (record->form != 0) {
    const float r = length(record->vector);
    const float grown = grow ? r + e : r - e;
    // Scaling the vector keeps the stored point at the same angle: (0, -3) with OFFset 2 becomes
    // (0, -5). A circle of no radius has no angle to keep, so its point is put straight below or
    // above the centre.
    record->vector = r < kTolerance ? Point2D{0.0f, grow ? -e : e} : record->vector * (grown / r);
    return;
  }
  Point2D normal{record->vector.y, -record->vector.x};
  // The normal points to the right of the line's direction. For OFFset it is turned to +x, or to
  // +y for a horizontal line, so the result does not depend on which way the line was stored.
  // OFFSET2 keeps the normal as it is, so there the direction does matter.
  if (grow && (normal.x < 0.0f || (std::fabs(normal.x) < 1e-6f && normal.y < 0.0f))) normal = -normal;
  record->point = record->point + normal * e;
}

namespace {
// The caller owns the new item until it is handed to the numbering call or to a preview node.
ConItem* newConstructionItem(const ConstructionRecord& record, int16_t type) {
  ConItem* con = newItemOf<ConItem>();
  con->typeCode = type;
  con->form = static_cast<int16_t>(record.form);
  con->point = record.point;
  con->vector = record.vector;
  return con;
}
}  // namespace

void storeConstructionItem(const ConstructionRecord& record, int16_t type) {
  (void)allocItemNumber(nullptr, false, newConstructionItem(record, type));
}

namespace {

// The element under a point of the view: the item picked there (a line or a
// circle, its reference text appended), or, where points are allowed and the
// pick snapped to one, that point (its coordinates appended).
bool pickConstructionElement(bool pointsAllowed, Point2D point, int mode, ConstructionElement* out,
                             std::string* text) {
  EngineView* view = currentView();
  if (!view || !view->plot) {
    setStatus(status::UIPNOC);
    return false;
  }
  const float scale = transformScale(view->transform);
  // The aperture is divided by the view's scale to get design units: a setting of 4 at scale 2
  // searches within 2. This keeps its size on the screen the same at any zoom.
  const float r = scale > 0.0f ? pickApertureSetting() / scale : pickApertureSetting();
  PickResult pick;
  resetPickResult(&pick);
  pickItemsAtPoint(view->sectionCursor, point, 0, 0, mode, r, &pick);
  if (!statusBlank() || !pick.best) {
    freePickResult(&pick);
    // An error raised by the pick itself is kept; the status for finding nothing is set only when
    // there is none.
    if (statusBlank()) setStatus(status::WILNON);
    return false;
  }
  if (pointsAllowed && pick.hit) {
    out->kind = ConstructionElementKind::Point;
    out->point = pick.point;
    // Coordinates are written in the user's unit because readThroughElements multiplies by the
    // same scale when the text is used again.
    const float unit = currentUnitScale();
    *text += ' ';
    *text += trimNumberText(std::to_string(pick.point.x / unit));
    *text += ',';
    *text += trimNumberText(std::to_string(pick.point.y / unit));
  } else {
    *out = elementOf(pick.bestSegment);
    char reference[kItemTextLimit + 1];
    int16_t length = 0;
    appendItemRefText(reference, length, pick.bestPath, pick.best->number, true, engineStatus().statusCode);
    *text += ' ';
    text->append(reference, static_cast<size_t>(length));
  }
  freePickResult(&pick);
  return statusBlank();
}

// NEAr: the line or circle tangent to the two elements picked at the NEAr
// points, its solution code chosen by which sides of them the points lie;
// with one VARiable name the equivalent THRough text goes into it.
bool constructNearElements(bool radiusGiven, float radius, ConstructionRecord* record) {
  EngineGlobals& g = globals();
  const ParameterSlot& near = parameterSlot(g, kOptionNear);
  const int count = near.numberCount / 2;
  if (count < 2) {
    setStatus(status::UILUND);
    return false;
  }
  if (count >= 3) {
    setStatus(status::UICCOD);
    return false;
  }
  int modes[2] = {0, 0};
  if (has(kLeadingArgument) && parameterSlot(g, kLeadingArgument).numberCount > 0) {
    const int mode = static_cast<int>(std::lround(numberAt(g, parameterSlot(g, kLeadingArgument).firstNumber)));
    // The mode decides which of the two picks may snap to a point: 3 allows it for both, 4 only
    // for the second and 5 only for the first. Modes below 3 reach the second pick but allow no
    // points.
    if (mode == 3 || mode == 5) modes[0] = mode;
    if (mode < 5) modes[1] = mode;
  }
  const float unit = currentUnitScale();
  Point2D points[2];
  ConstructionElement elements[2];
  std::string references;
  for (int i = 0; i < 2; ++i) {
    const int entry = near.firstNumber + 2 * i;
    if (!getLengthValue(g, entry, unit, points[i].x) || !getLengthValue(g, entry + 1, unit, points[i].y)) return false;
    const bool pointsAllowed = modes[i] >= 3 && modes[i] <= 5;
    if (!pickConstructionElement(pointsAllowed, points[i], modes[i], &elements[i], &references)) return false;
  }
  int code = 0;
  if (!radiusGiven) {
    if (!nearCodeForLines(points[0], elements[0], points[1], elements[1], &code) ||
        !lineTangentToTwo(code, elements[0], elements[1], record)) {
      setStatus(status::UILCON);
      return false;
    }
  } else {
    // The radius goes into the choice of code, since the sides of the picked points alone do not
    // settle which tangent circle is meant.
    nearCodeForCircles(points[0], elements[0], points[1], elements[1], radius, &code);
    const int result = circleTangentToTwo(code, elements[0], elements[1], radius, record);
    if (result == kTangentNone) setStatus(status::UILCON);
    if (result == kTangentOverlap) setStatus(status::UILUND);
    if (!statusBlank()) return false;
  }
  EngineContext* workspace = currentWorkspace();
  const StatementNames& names = g.interpreter.names;
  if (workspace && names.nameSlotCount == 1 && statusBlank()) {
    // The code comes first, and each reference brings its own leading space, so the parts join
    // without further separators.
    const std::string text = std::to_string(code) + references;
    clearPendingVariables(workspace->variables.store, engineStatus().statusCode);
    setStringVariablePath(&workspace->variables.store, engineStatus().statusCode, names.nameSlots[0], 1, text.data(),
                          static_cast<int>(text.size()));
  }
  return statusBlank();
}

}  // namespace

// Changes are made in the item as they are read, so after an error it may already hold some of
// them. The caller must test the status before using it.
void readConstructionChanges(ConItem* con) {
  EngineGlobals& g = globals();
  if (has(kOptionType) && !getSignedIntParam(g, kOptionType, 1.0f, con->typeCode)) return;
  const bool centre = has(kOptionCenter) || has(kOptionCentre);
  const bool radius = has(kOptionRadius) || has(kOptionDiameter);
  if (!centre && !radius) return;
  if (con->form == 0) return setStatus(status::UILCIR);
  const float unit = currentUnitScale();
  if (centre && !getPointParam(g, has(kOptionCenter) ? kOptionCenter : kOptionCentre, unit, con->point)) return;
  if (!radius) return;
  float r = 0.0f;
  if (has(kOptionRadius)) {
    if (!getLengthParam(g, kOptionRadius, unit, r)) return;
  } else {
    if (!getLengthParam(g, kOptionDiameter, unit, r)) return;
    r /= 2.0f;
  }
  const float old = length(con->vector);
  // Only the length changes, so the stored point keeps its angle; (0, -2) with radius 5 becomes
  // (0, -5). A circle of no radius gets the point below its centre, as a new circle without an
  // angle does.
  con->vector = old < kTolerance ? Point2D{0.0f, -r} : con->vector * (r / old);
}

void constructCommand(const CommandCall& call) {
  EngineGlobals& g = globals();
  EngineView* view = currentView();
  if (!currentWorkspace() || !view) return setStatus(status::UWSCUR);
  const bool extend = call.command == commandCodeOf("EXTEND");
  // EXTEND without any parameters only draws the queued items again and adds nothing.
  if (extend && g.parsed.present.none()) {
    drawQueuedItems(view->plot ? view->plot->surface : nullptr, view);
    return;
  }
  const int16_t type = constructionTypeOption();
  if (!statusBlank()) return;
  float radius = 0.0f;
  const bool radiusGiven = has(kOptionRadius);
  if (radiusGiven && !getLengthParam(g, kOptionRadius, currentUnitScale(), radius)) return;
  ConstructionRecord record;
  bool fromReference = false;
  if (has(kOptionThrough)) {
    int code = 0;
    std::vector<ConstructionElement> elements;
    if (!readThroughElements(&code, &elements)) return;
    // Three elements can be read but not solved here, so they are refused before the two-element
    // solvers run.
    if (elements.size() == 3) return setStatus(status::UICCOD);
    // With THRough, a radius alone asks for a circle of that size and TO for a circle through a
    // point, in which case the radius is not used. Neither gives a tangent line.
    if (radiusGiven && !has(kOptionTo)) {
      const int result = circleTangentToTwo(code, elements[0], elements[1], radius, &record);
      if (result == kTangentNone) return setStatus(status::UILCON);
      if (result == kTangentOverlap) return setStatus(status::UILUND);
    } else if (has(kOptionTo)) {
      Point2D through;
      if (!getPointParam(g, kOptionTo, currentUnitScale(), through)) return;
      if (!circleThroughPointTangentToTwo(elements[0], elements[1], code, through, has(kOptionLeft), &record))
        return setStatus(status::UILCON);
    } else if (!lineTangentToTwo(code, elements[0], elements[1], &record)) {
      return setStatus(status::UILCON);
    }
  } else if (has(kOptionNear)) {
    if (!constructNearElements(radiusGiven, radius, &record)) return;
  } else {
    readConstructionDefinition(&record, &fromReference);
  }
  if (!statusBlank()) return;
  if (!extend) {
    storeConstructionItem(record, type);
    // The current point moves to the line's base point or the circle's centre, and only once the
    // item has been stored.
    if (statusBlank() && has(kOptionCp)) view->currentPoint = record.point;
    return;
  }
  PickedItemRecord node;
  node.item.reset(newConstructionItem(record, type));
  if (fromReference) {
    // the item the preview was made from, with its section's path; a
    // failure to find them only leaves the node without them
    const ParameterSlot& unnamed = parameterSlot(g, kLeadingArgument);
    Item* source = nullptr;
    SectionCursor cursor;
    if (getItemParam(g, unnamed.firstNumber, unnamed.textCount > 0 ? unnamed.firstText : 0, false, source, cursor)) {
      node.number = source->number;
      node.section = cursor;
      cursorPathText(cursor, &node.sectionPath);
    }
    freeItem(&source);
    // The status was blank before this lookup, so clearing it drops only an error from the lookup
    // and leaves the preview valid.
    engineStatus().statusCode.clear();
  }
  // The node is moved into the view first, so the item must be reached through the list from here
  // on.
  view->extendedItems.push_back(std::move(node));
  (void)queueItemForView(*view->extendedItems.back().item, view->targetCursor);
}

namespace {

// The records one by one, or with ITEMREF together as a group with the prefix.
void storeConstructionRecords(const std::vector<ConstructionRecord>& records, const char* prefix) {
  const int16_t type = constructionTypeOption();
  if (!statusBlank()) return;
  if (!has(kOptionItemRef)) {
    // Items are stored one at a time, so those stored before a failure stay in the section.
    for (const ConstructionRecord& r : records) {
      storeConstructionItem(r, type);
      if (!statusBlank()) return;
    }
    return;
  }
  Item* list = nullptr;
  // Appending through the tail pointer keeps the order of the records. Both callers refuse fewer
  // than two parts, so the list holds at least one item.
  Item** tail = &list;
  for (const ConstructionRecord& r : records) {
    ConItem* con = newConstructionItem(r, type);
    *tail = con;
    tail = &con->next;
  }
  (void)allocItemNumber(prefix, false, list);
}

}  // namespace

void angleDivisionCommand(const CommandCall&) {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) return setStatus(status::UWSCUR);
  int16_t times = 2;
  if (has(kOptionTimes) && !getCountParam(g, kOptionTimes, times)) return;
  if (times < 2) return setStatus(status::UIDINV);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  SegmentGeom lines[2];
  const float scale = currentUnitScale();
  // Eight numbers are the end points of two lines; from two up to seven, the first two are item
  // references.
  if (slot.numberCount >= 8) {
    Point2D p[4];
    for (int i = 0; i < 4; ++i)
      if (!getLengthValue(g, slot.firstNumber + 2 * i, scale, p[i].x) ||
          !getLengthValue(g, slot.firstNumber + 2 * i + 1, scale, p[i].y))
        return;
    lines[0] = straightSegment(p[0], p[1]);
    lines[1] = straightSegment(p[2], p[3]);
  } else if (slot.numberCount >= 2) {
    for (int i = 0; i < 2; ++i) {
      const int text = slot.textCount > i ? slot.firstText + i : 0;
      if (!itemSegment(slot.firstNumber + i, text, &lines[i])) return;
      if (!isStraight(lines[i])) return setStatus(status::UILLIN);
    }
  } else {
    return setStatus(status::UIDMIS);
  }
  const Point2D P = lines[0].start, Q = lines[1].start;
  float ignored = 0.0f;
  Point2D d1 = unitVectorTol(lines[0].start, lines[0].end, ignored);
  Point2D d2 = unitVectorTol(lines[1].start, lines[1].end, ignored);
  // Turning the second direction when needed keeps the angle between 0 and 180 degrees, so the
  // division always runs counterclockwise from the first line. With (1, 0) and (0, -1) the second
  // becomes (0, 1), and TIMES 3 gives lines at 30 and 60 degrees.
  if (cross(d1, d2) < 0.0f) d2 = -d2;
  const float s = cross(d1, d2);
  const float t = std::atan2(s, dot(d1, d2));
  std::vector<ConstructionRecord> records;
  // Below a sine of about half a degree the lines count as parallel, because the division by s
  // would throw the crossing far away.
  if (std::fabs(s) > 0.008726645f) {
    // the crossing of the two infinite lines
    const float u = cross(Q - P, d2) / s;
    const Point2D crossing = P + d1 * u;
    for (int i = 1; i < times; ++i) {
      const float a = t * float(i) / float(times);
      records.push_back(lineRecord(crossing, rotateVector(d1, a)));
    }
  } else {
    // Parallel lines are divided by distance: between y = 0 and y = 4, TIMES 4 gives lines at 1, 2
    // and 3. Opposite directions can cancel out halfway, and then the first direction is used.
    for (int i = 1; i < times; ++i) {
      const float k = float(i) / float(times);
      Point2D dir = d1 + (d2 - d1) * k;
      const float l = length(dir);
      records.push_back(lineRecord(P + (Q - P) * k, l > 0.0f ? dir / l : d1));
    }
  }
  storeConstructionRecords(records, "CONA");
}

void lengthDivisionCommand(const CommandCall&) {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) return setStatus(status::UWSCUR);
  int16_t times = 2;
  if (has(kOptionTimes) && !getCountParam(g, kOptionTimes, times)) return;
  // One part needs no dividing line, so the command ends without an error; the same count is an
  // error when dividing an angle.
  if (times < 2) return;
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  std::vector<ConstructionRecord> records;
  const float scale = currentUnitScale();
  // Four numbers are two points only when no text came with them; otherwise the first number is an
  // item reference.
  if (slot.numberCount >= 4 && slot.textCount == 0) {
    Point2D a, b;
    if (!getLengthValue(g, slot.firstNumber, scale, a.x) || !getLengthValue(g, slot.firstNumber + 1, scale, a.y) ||
        !getLengthValue(g, slot.firstNumber + 2, scale, b.x) || !getLengthValue(g, slot.firstNumber + 3, scale, b.y))
      return;
    const float l = length(b - a);
    if (l < kTolerance) return;
    // The lines stand across the distance at the inner division points: from (0, 0) to (8, 0) with
    // TIMES 4 they are at x = 2, 4 and 6.
    const Point2D across = perpendicular((b - a) / l);
    for (int i = 1; i < times; ++i) records.push_back(lineRecord(a + (b - a) * (float(i) / float(times)), across));
  } else if (slot.numberCount >= 1) {
    SegmentGeom s;
    // Construction items are not accepted here, since the division needs the length of a bounded
    // line or arc.
    if (!itemSegment(slot.firstNumber, slot.textCount > 0 ? slot.firstText : 0, &s, false)) return;
    // On a full circle the end meets the start, so that point is a division as well: TIMES 4 gives
    // four lines, but three on an open arc.
    const bool fullCircle = !isStraight(s) && s.length >= kTwoPi * s.radius - kTolerance;
    const int last = fullCircle ? times : times - 1;
    for (int i = 1; i <= last; ++i) {
      Point2D p, normal;
      pointAtDistanceOnSegment(s, s.length * float(i) / float(times), p);
      segmentNormalAt(s, p, normal);
      records.push_back(lineRecord(p, normal));
    }
  } else {
    return setStatus(status::UIDMIS);
  }
  storeConstructionRecords(records, "COND");
}

void touchCircleCommand(const CommandCall&) {
  EngineGlobals& g = globals();
  if (!currentWorkspace() || !currentView()) return setStatus(status::UWSCUR);
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (slot.numberCount < 4) return setStatus(status::UIDMIS);
  int16_t solution = 0;
  // The first number picks one of the possible tangent circles; the three item references follow
  // it.
  if (!numberToCount(g, slot.firstNumber, solution)) return;
  SegmentGeom lines[3];
  for (int i = 0; i < 3; ++i) {
    const int text = slot.textCount > i ? slot.firstText + i : 0;
    if (!itemSegment(slot.firstNumber + 1 + i, text, &lines[i])) return;
  }
  Point2D centre;
  float radius = 0.0f;
  if (circleTangentToThreeLines(lines[0], lines[1], lines[2], solution, centre, radius) == 0)
    return setStatus(status::UILCON);
  const int16_t type = constructionTypeOption();
  if (!statusBlank()) return;
  // The stored point lies straight below the centre, the same place a circle given by centre and
  // radius without an angle gets.
  storeConstructionItem(ConstructionRecord{1, centre, Point2D{0.0f, -radius}}, type);
}

// CONstruct and EXTEND share one handler, which tells them apart by the command code in the call.
void addConstructionCommandHandlers(CommandHandlers& table) {
  table.set(handlerSlot(commandCodeOf("CONstruct")), &constructCommand);
  table.set(handlerSlot(commandCodeOf("EXTEND")), &constructCommand);
  table.set(handlerSlot(commandCodeOf("CONANGle")), &angleDivisionCommand);
  table.set(handlerSlot(commandCodeOf("CONDIVide")), &lengthDivisionCommand);
  table.set(handlerSlot(commandCodeOf("CONTOUCH")), &touchCircleCommand);
}

}  // namespace engine
