/*
 * Builds distance, angle, radius and diameter dimensions from the parsed command and stores them.
 * The command handler notes the verb, lets the matching builder fill in points, value and text
 * position, has the result laid out, and then gives the item away to be stored. Builders first
 * apply defaults and options, because the text size enters their geometry. The status code is
 * shared by every step: layout and storing go ahead only while it is blank. A stored dimension
 * normally also moves the view's current position, from which a following dimension can continue.
 */
#include "engine/geometry_commands/dimension_commands.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/drawing_defaults.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/dimensions/dimension_maintenance.h"
#include "engine/dimensions/transform_dimensions.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/annotation_geometry.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/segments.h"
#include "engine/geometry_commands/annotation_commands.h"
#include "engine/geometry_commands/immediate_drawing.h"
#include "engine/geometry_commands/implied_drawing.h"
#include "engine/geometry_commands/item_frame.h"
#include "engine/interpreter/statement_completion.h"
#include "engine/sections/numbering.h"
#include "engine/sections/section_cursor.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/engine_globals.h"
#include "engine/session/engine_state.h"
#include "engine/undo/undo_records.h"
#include "engine/variables/variable_access.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr int kOptionCp = 54;
constexpr int kOptionDimRound = 76;
constexpr int kOptionExtend = 101;
constexpr int kOptionHorizontal = 131;
constexpr int kOptionPostype = 206;
constexpr int kOptionRdSuffix = 211;
constexpr int kOptionUnitType = 279;
constexpr int kOptionVariable = 285;
constexpr int kOptionVertical = 287;
constexpr int16_t kTempDimsNumber = 29300;
constexpr int16_t kTempDimsClass = 99;
// Lower limit for the length of a line used as an end and for the length of an arc given a radius
// or diameter.
constexpr float kShortestEndLine = 0.1f;
constexpr int16_t kNoDimensionFont = 20;

EngineGlobals& dimGlobals() { return engineGlobals(); }
bool dimOption(int option) { return optionPresent(dimGlobals(), option); }
bool dimBlank() { return engineStatus().statusCode.isBlank(); }
void dimFail(platform::StatusCode code) { engineStatus().statusCode.set(code); }

// The verb being run: set by the handler for the builders it calls.
CommandCode runningVerb = kNoCommand;
// Valid only once dimensionCommand has set runningVerb; dimensionForm depends on it to tell
// DIStance from the other verbs.
bool commandIs(const char* spelling) { return runningVerb == commandCodeOf(spelling); }

// Relaxed mode (a rebuild, or a program outside a TRY that caught an
// error): the statement runner drops the geometric dimension errors, so a
// short end line is measured to its start instead.
bool relaxedMode() { return isDimensionErrorSkipped(dimGlobals(), platform::StatusWord(status::UILSHT)); }

// The unnamed values of the leading argument, walked in order: a line takes
// one number and one text, a point two numbers.
struct LeadingValues {
  // Both entries are absolute indexes into the parsed values, not offsets within the argument.
  // Without a leading argument the counts stay 0, which the readers turn into "UIDMIS".
  int number = 0;  // next number entry
  int text = 0;    // next text entry
  int numbersLeft = 0;
  int textsLeft = 0;
  LeadingValues() {
    const ParameterSlot& slot = parameterSlot(dimGlobals(), kLeadingArgument);
    if (!dimOption(kLeadingArgument)) return;
    number = slot.firstNumber;
    text = slot.firstText;
    numbersLeft = slot.numberCount;
    textsLeft = slot.textCount;
  }
};

// The unnamed values before the end `end` is read: those of end 1 when it
// came from the values.
void skipEnd(LeadingValues& values, bool line) {
  // A line moves on by one number and one text, a point by two numbers and no text, so numbers and
  // texts must be advanced separately.
  values.number += line ? 1 : 2;
  values.numbersLeft -= line ? 1 : 2;
  if (line) ++values.text, --values.textsLeft;
}

// For DIStance the last unnamed number is the form itself, so it follows the values of the ends.
// The other verbs derive it from the count: one number or none gives form 0 (current position and
// line), more give form 2 (two lines). The result is -1 when the number cannot be taken as a
// count.
int16_t dimensionForm() {
  EngineGlobals& g = dimGlobals();
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  if (!dimOption(kLeadingArgument) || slot.numberCount == 0) return 0;
  if (commandIs("DIStance")) {
    int16_t form = 0;
    if (!numberToCount(g, slot.firstNumber + slot.numberCount - 1, form)) return -1;
    return form;
  }
  return slot.numberCount == 1 ? 0 : 2;
}

bool readLineEnd(int numberEntry, int textEntry, DimensionEnd* out) {
  EngineGlobals& g = dimGlobals();
  SegmentGeom line;
  bool construction = false;
  SectionCursor cursor;
  if (!getLineOrArcParam(g, numberEntry, textEntry, true, line, construction, cursor)) return false;
  out->construction = construction;
  if (!isStraight(line)) {
    dimFail(status::UILLIN);
    return false;
  }
  // A line end is represented by its midpoint and its unit normal, the direction in which
  // distances from it are measured. A line from (0,0) to (10,0) gives reference (5,0) and
  // direction (0,-1).
  const Point2D d = line.end - line.start;
  const float l = length(d);
  if (l < kShortestEndLine) {
    if (!relaxedMode()) {
      dimFail(status::UILSHT);
      return false;
    }
    // The short line is treated as a point at its start, which avoids dividing by a length near
    // zero, and the spot is marked as a layout problem.
    out->reference = out->second = line.start;
    out->direction = {0.0f, 1.0f};
    out->isLine = false;
    markLayoutProblem(currentWorkspace(), 3, line.start);
    return true;
  }
  out->reference = out->second = midPoint(line.start, line.end);
  out->direction = {d.y / l, -d.x / l};
  out->isLine = true;
  return true;
}

// The coordinates are two consecutive number entries, both scaled by the current unit. The
// direction is a filler: buildDistanceDimension consults it only for ends flagged as lines.
bool readPointEnd(int numberEntry, DimensionEnd* out) {
  EngineGlobals& g = dimGlobals();
  const float unit = currentUnitScale();
  Point2D p;
  if (!getLengthValue(g, numberEntry, unit, p.x) || !getLengthValue(g, numberEntry + 1, unit, p.y)) return false;
  out->reference = out->second = p;
  out->direction = {0.0f, 1.0f};
  out->isLine = false;
  return true;
}

bool readCurrentPositionEnd(DimensionEnd* out) {
  const EngineView* view = currentView();
  // An angle of 1e10 or more means that no current position is set, so the end counts as missing.
  if (!view || view->currentAngle >= 1e10f) {
    dimFail(status::UIDMIS);
    return false;
  }
  const float a = view->currentAngle;
  out->reference = view->currentPoint;
  // The stored angle runs along the previous extension line, and the measuring direction is its
  // normal. With point (10,20), distance 20 and angle pi/2, the direction is (-1,0) and the second
  // point (10,0), the foot of that extension line.
  out->direction = {-std::sin(a), std::cos(a)};
  out->second = view->currentPoint - view->currentDistance * Point2D{std::cos(a), std::sin(a)};
  out->isLine = true;
  return true;
}

// The kinds of the two ends of form g: 0 current position, 1 line, 2 point.
void endKinds(int16_t g, int* first, int* second) {
  // Larger forms fold onto the last two by parity: 6 is read as 4 (line, point) and 7 as 5 (point,
  // point). This also keeps the index inside the tables.
  if (g > 5) g = g % 2 == 0 ? 4 : 5;
  static const int kFirst[] = {0, 0, 1, 2, 1, 2};
  static const int kSecond[] = {1, 2, 1, 1, 2, 2};
  *first = kFirst[g];
  *second = kSecond[g];
}

const TextDefaults& dimDefaults() {
  // A static fallback, so that the returned reference stays valid when there is no workspace.
  static const TextDefaults none;
  const EngineContext* workspace = currentWorkspace();
  return workspace ? workspace->textDefaults : none;
}

// Loads the text defaults first and then lets options replace them. It must run before any
// geometry is computed, since the builders take distances from placement.size and the zero-length
// test from settings[2]. False means that an option could not be read.
bool initDimensionItem(ItemKind kind, DimensionItem& dim) {
  EngineGlobals& g = dimGlobals();
  const TextDefaults& defaults = dimDefaults();
  dim.kind = kind;
  dim.dimensionKind = static_cast<int32_t>(kind);
  dim.placement.size = defaults.size;
  if (dimOption(kOptionSize) && !getLengthParam(g, kOptionSize, currentUnitScale(), dim.placement.size)) return false;
  dim.placement.angle = defaults.rotation;
  dim.placement.slant = defaults.slant;
  dim.typeCode = defaults.textType;
  int16_t value = 0;
  if (kind != ItemKind::Angle && dimOption(kOptionUnitType)) {
    if (!getCountParam(g, kOptionUnitType, value)) return false;
    dim.settings[1] = value;
  }
  if (dimOption(kOptionPostype)) {
    if (!getCountParam(g, kOptionPostype, value)) return false;
    dim.settings[2] = value;
  }
  if (dimOption(kOptionRdSuffix)) {
    if (!getCountParam(g, kOptionRdSuffix, value)) return false;
    dim.words[1] = value;
  }
  if (dimOption(kOptionDimRound)) {
    float round = 0.0f;
    getIntParam(g, kOptionDimRound, round);
    // Negative values become 0 and fractions are cut off, so 2.7 gives 2.
    dim.words[0] = static_cast<int16_t>(std::max(0.0f, round));
  }
  // A started engine draws new dimensions in the workspace's dimension
  // style: its font (20 when it names none or cannot be had), arrowhead
  // type and size class and extension-line width.
  EngineContext* workspace = currentWorkspace();
  if (engineInitialised() && workspace) {
    const PdefDimension& style = workspace->drawingDefaults.dimension;
    dim.typeCode = kNoDimensionFont;
    // The length is bounded by the array size because a name that fills the whole field may have
    // no terminating zero.
    const std::string name(style.fontName.data(), strnlen(style.fontName.data(), style.fontName.size()));
    const std::string source(style.systemFontName.data(),
                             strnlen(style.systemFontName.data(), style.systemFontName.size()));
    FontEntry* entry = nullptr;
    if (!name.empty()) {
      findOrAddFont(workspace, source, name, entry);
      // A font that cannot be found must not stop the dimension. Left set, the status would keep
      // dimensionCommand from laying out and storing the item, so it is cleared and font 20
      // remains.
      engineStatus().statusCode.clear();
      if (entry && entry->number > 0) dim.typeCode = static_cast<int16_t>(entry->number);
    }
    dim.head = style.headType;
    dim.cleared[0] = style.headSize;
    dim.width = style.lineWidth;
  }
  return true;
}

// The measured value times the measure scale, in the dimension's unit.
void scaleMeasuredValue(DimensionItem& dim) {
  EngineContext* workspace = currentWorkspace();
  std::string reference;
  if (dimOption(kOptionItemRef)) getTextParamAsString(dimGlobals(), kOptionItemRef, reference);
  rescaleTextSize(workspace, dim, itemRefMeasureScale(workspace, reference));
}

// Succeeds with given false when neither option is present, leaving point and normal untouched.
// Both together are refused as surplus. The normal is that of the fixed leg: (0,1) for a
// horizontal one, (1,0) for a vertical one.
bool readFixedLegPoint(Point2D* point, Point2D* normal, bool* given) {
  EngineGlobals& g = dimGlobals();
  const bool horizontal = dimOption(kOptionHorizontal), vertical = dimOption(kOptionVertical);
  *given = horizontal || vertical;
  if (horizontal && vertical) {
    dimFail(status::UIDSUR);
    return false;
  }
  if (!*given) return true;
  *normal = horizontal ? Point2D{0.0f, 1.0f} : Point2D{1.0f, 0.0f};
  return getPointParam(g, horizontal ? kOptionHorizontal : kOptionVertical, currentUnitScale(), *point);
}

// DIStance: the two ends, the measuring direction, the value.
bool buildDistanceDimension(DimensionItem& dim, bool* plain1, bool* plain2) {
  if (!initDimensionItem(ItemKind::Distance, dim)) return false;
  EngineGlobals& g = dimGlobals();
  DimensionEnd ends[2];
  for (int n = 1; n <= 2; ++n) {
    if (!readDimensionEnd(n, &ends[n - 1])) return false;
  }
  *plain1 = ends[0].construction;
  *plain2 = ends[1].construction;
  Point2D direction{};
  const bool at = dimOption(kOptionAt);
  if (at) {
    // A given angle must agree with the normal of each line end; the cross product of two unit
    // vectors is the sine of the angle between them, so it vanishes for parallel ones whichever
    // way they point. Point ends accept any angle.
    float a = 0.0f;
    if (!getAngleParam(g, kOptionAt, 1.0f, a)) return false;
    direction = {std::cos(a), std::sin(a)};
    for (const DimensionEnd& end : ends)
      if (end.isLine && std::fabs(cross(end.direction, direction)) >= kPointTolerance) {
        dimFail(status::UINPLL);
        return false;
      }
  } else if (ends[0].isLine && ends[1].isLine &&
             std::fabs(cross(ends[0].direction, ends[1].direction)) >= kPointTolerance) {
    dimFail(status::UINPLL);
    return false;
  } else if (ends[0].isLine) {
    direction = ends[0].direction;
  } else if (ends[1].isLine) {
    direction = ends[1].direction;
  } else {
    float l = 0.0f;
    unitVectorBetween(ends[0].reference, ends[1].reference, direction, l);
    // Two coinciding points have no direction of their own, so the x axis is used to keep the
    // later steps defined.
    if (l < kPointTolerance) direction = {1.0f, 0.0f};
  }
  Point2D p1 = ends[0].reference, p2 = ends[1].reference;
  // The signed distance along the measuring direction. One end is projected so that the dimension
  // line runs exactly along it; a line's midpoint stays put in preference to a point. From a
  // line's midpoint (5,0) with direction (0,-1) to the point (8,-4), h is 4 and p2 becomes (5,-4),
  // while (8,-4) is kept in points[3].
  const float h = dot(direction, p2 - p1);
  if (ends[0].isLine || !ends[1].isLine)
    p2 = p1 + h * direction;
  else
    p1 = p2 - h * direction;
  dim.points = {p1, p2, ends[0].second, ends[1].second};
  dim.value = std::fabs(h);
  // A zero distance is an error unless POSTYPE set settings[2] to 2.
  if (dim.value < kPointTolerance && dim.settings[2] != 2) {
    dimFail(status::UIDZER);
    return false;
  }
  dim.placement.position = p1 + (h / 2.0f) * direction;
  // At zero distance the first extension point is set off sideways by 2.2 text sizes, 11 for a
  // size of 5, so that it does not coincide with the dimension line.
  if (dim.value < kPointTolerance) dim.points[2] = p1 + (2.2f * dim.placement.size) * perpendicular(direction);
  // Done last, because the zero test above compares the unscaled value with a geometric tolerance.
  scaleMeasuredValue(dim);
  return true;
}

// ANGle (and ANGLEOFFD with a value of 0 or more): one or two legs, or a
// leg and a fixed horizontal or vertical one.
bool readDimensionPoints(DimensionItem& dim, bool* plain1, bool* plain2, bool refuseConstruction) {
  // Legs are counted by their texts. A fixed leg allows one further leg and takes the place of end
  // 2; without it a single value is measured against the current position, and two values are the
  // two legs.
  if (!initDimensionItem(ItemKind::Angle, dim)) return false;
  Point2D fixedPoint, fixedNormal;
  bool fixed = false;
  if (!readFixedLegPoint(&fixedPoint, &fixedNormal, &fixed)) return false;
  const ParameterSlot& slot = parameterSlot(dimGlobals(), kLeadingArgument);
  const int values = dimOption(kLeadingArgument) ? slot.textCount : 0;
  if (fixed && values > 1) {
    dimFail(status::UIDSUR);
    return false;
  }
  if (!fixed && values == 0) {
    dimFail(status::UIDMIS);
    return false;
  }
  DimensionEnd ends[2];
  if (!readDimensionEnd(1, &ends[0])) return false;
  if (fixed) {
    ends[1].reference = ends[1].second = fixedPoint;
    ends[1].direction = fixedNormal;
    ends[1].isLine = false;
  } else if (!readDimensionEnd(2, &ends[1])) {
    return false;
  }
  // Only the ANGLEOFFD path asks for this refusal; ANGle accepts construction lines and passes the
  // flags on to the layout.
  if (refuseConstruction && (ends[0].construction || ends[1].construction)) {
    dimFail(status::UILDAT);
    return false;
  }
  *plain1 = ends[0].construction;
  *plain2 = ends[1].construction;
  dim.points = {ends[0].reference, ends[1].reference, ends[0].second, ends[1].second};
  angleDimensionFromDirections(dimDefaults().size, ends[0].direction, ends[1].direction, ends[0].isLine,
                               ends[1].isLine, fixed, dim);
  // The angle calculation reports failure through the status code, so that decides the result.
  return dimBlank();
}

// RADius and DIAmeter.
bool buildRadiusDimension(ItemKind kind, DimensionItem& dim) {
  if (!initDimensionItem(kind, dim)) return false;
  EngineGlobals& g = dimGlobals();
  LeadingValues values;
  // A missing reference is reported here, before the value index is used to read an item.
  if (values.numbersLeft < 1) {
    dimFail(status::UIDMIS);
    return false;
  }
  SegmentGeom arc;
  bool construction = false;
  SectionCursor cursor;
  if (!getLineOrArcParam(g, values.number, values.textsLeft > 0 ? values.text : 0, false, arc, construction,
                         cursor))
    return false;
  if (isStraight(arc)) {
    dimFail(status::UILARC);
    return false;
  }
  if (arc.length < kShortestEndLine) {
    dimFail(status::UIDZER);
    return false;
  }
  const Point2D c = arc.centre;
  const float r = arc.radius;
  // The arc is described by its middle angle and half its sweep, whichever way it turns. A start
  // angle of 0 with a sweep of pi/2 gives pi/4 for both; with a sweep of -pi/2 the middle lies
  // pi/4 to the other side and the half stays positive. The middle is used when neither AT nor
  // EXTEND names an angle.
  const float start = angleAboutCentre(c, arc.start);
  const float middle = normalizeAngle(start + arc.sweep / 2.0f);
  const float half = std::fabs(arc.sweep) / 2.0f;
  float angle = middle;
  if (dimOption(kOptionAt)) {
    if (!getAngleParam(g, kOptionAt, 1.0f, angle)) return false;
    angle = flipAngleTowards(angle, middle, half);
  } else if (dimOption(kOptionExtend)) {
    Point2D p;
    if (!getPointParam(g, kOptionExtend, currentUnitScale(), p)) return false;
    angle = flipAngleTowards(angleAboutCentre(c, p), middle, half);
  }
  const Point2D u{std::cos(angle), std::sin(angle)};
  const Point2D p2 = c + r * u;
  const float ts = dim.placement.size;
  dim.points[1] = p2;
  dim.points[3] = c;
  if (dimOption(kOptionCenter) || dimOption(kOptionCentre)) {
    // The dimension line runs inward from the arc, to the centre for a radius or right across for
    // a diameter, with the text halfway. For centre (0,0), radius 10 and angle 0, a diameter spans
    // (10,0) to (-10,0) with text at (0,0); a radius puts it at (5,0).
    const float reach = kind == ItemKind::Diameter ? 2.0f * r : r;
    dim.points[2] = c;
    dim.points[0] = p2 - reach * u;
    dim.placement.position = p2 - (reach / 2.0f) * u;
  } else {
    // Otherwise a leader goes outward by 2.2 text sizes and then bends into the text direction.
    dim.points[2] = p2 + (2.2f * ts) * u;
    const Point2D along{std::cos(dim.placement.angle), std::sin(dim.placement.angle)};
    // The sign turns the bend away from the arc. With radius 10 about the origin, size 5 and
    // unrotated text, angle 0 gives (21,0) then (32,0), and angle pi gives (-21,0) then (-32,0).
    const float sign = dot(along, u) >= 0.0f ? 1.0f : -1.0f;
    dim.points[0] = dim.points[2] + (sign * 2.2f * ts) * along;
    dim.placement.position = dim.points[0];
  }
  dim.value = kind == ItemKind::Diameter ? 2.0f * r : r;
  scaleMeasuredValue(dim);
  return true;
}

// The tangent arc starting where the line ends, whose tangent corner lies
// ahead along the line: the corner stands in for the end.
Point2D continueThroughTangentArc(Point2D end, Point2D along) {
  // Searches the view's target section in number order and returns the corner of the first arc
  // that fits, or the end unchanged if none does. Each item fetched is freed on every way out of
  // the loop.
  const EngineView* view = currentView();
  if (!view || !view->targetCursor.section) return end;
  ItemTreeNode* section = view->targetCursor.section;
  for (int16_t n = itemNumberAtOrAfter(section, 1); n <= kLastItemNumber; n = nextItemNumber(section, n)) {
    Item* item = nullptr;
    if (!getItemByNumber(view->targetCursor, n, &item).isBlank() || !item) {
      // An unreadable entry is skipped, and its status is cleared so that it does not fail the
      // dimension being built.
      engineStatus().statusCode.clear();
      freeItem(&item);
      continue;
    }
    const LineItem* line = asLine(item);
    // The limit is 162 degrees. The end tangents of an arc meet ever farther away as the sweep
    // nears 180 degrees, where they are parallel.
    if (line && !isStraight(line->geometry) && std::fabs(line->geometry.sweep) <= 2.827433f &&
        (pointDistance(line->geometry.start, end) < kPointTolerance ||
         pointDistance(line->geometry.end, end) < kPointTolerance)) {
      Point2D corner;
      arcTangentCorner(line->geometry, corner);
      // The corner must lie on the line's extension and not behind its end. For a line running
      // along x to (10,0) and a quarter arc from there to (15,5), the corner (15,0) passes with
      // cross product 0 and dot product 5.
      if (std::fabs(cross(along, corner - end)) < kPointTolerance && dot(along, corner - end) >= 0.0f) {
        freeItem(&item);
        return corner;
      }
    }
    freeItem(&item);
  }
  return end;
}

// ANGLEOFFD: VARiable's value picks an ANGLE (0 or more) or the DISTANCE
// from the HORizontal or VERtical point to the line's end (negative).
bool buildAngleOffsetDimension(DimensionItem& dim, bool* plain1, bool* plain2) {
  EngineGlobals& g = dimGlobals();
  if (!dimOption(kOptionVariable)) {
    dimFail(status::UIDMIS);
    return false;
  }
  float value = 0.0f;
  const ParameterSlot& variable = parameterSlot(g, kOptionVariable);
  // The value may be a literal number or the name of a number variable; only its sign matters
  // here.
  if (variable.numberCount > 0) {
    value = numberAt(g, variable.firstNumber);
  } else {
    std::string name;
    getTextParamAsString(g, kOptionVariable, name);
    EngineContext* workspace = currentWorkspace();
    if (!workspace || getNumberVariable(&workspace->variables.store, engineStatus().statusCode, name, value) != 1)
      return false;
  }
  // Handled before any item setup, because readDimensionPoints does its own with the angle kind.
  if (value >= 0.0f) return readDimensionPoints(dim, plain1, plain2, true);
  const bool horizontal = dimOption(kOptionHorizontal), vertical = dimOption(kOptionVertical);
  if (!horizontal && !vertical) {
    dimFail(status::UIDMIS);
    return false;
  }
  if (!initDimensionItem(ItemKind::Distance, dim)) return false;
  Point2D p;
  if (!getPointParam(g, horizontal ? kOptionHorizontal : kOptionVertical, currentUnitScale(), p)) return false;
  LeadingValues values;
  SegmentGeom line;
  bool construction = false;
  SectionCursor cursor;
  if (values.numbersLeft < 1 ||
      !getLineOrArcParam(g, values.number, values.textsLeft > 0 ? values.text : 0, true, line, construction, cursor))
    return dimBlank() ? (dimFail(status::UIDMIS), false) : false;
  if (construction) {
    dimFail(status::UILDAT);
    return false;
  }
  // The end nearer to the given point is measured; on a tie the start is taken.
  const bool startNearer = pointDistance(line.start, p) <= pointDistance(line.end, p);
  Point2D end = startNearer ? line.start : line.end;
  // The way the item runs out at that end: an arc by its tangent there.
  Point2D along{};
  if (startNearer) {
    segmentStartTangent(line, along);
    // The start tangent points into the item, so it is reversed to lead outward like the one at
    // the end.
    along = -along;
  } else {
    segmentEndTangent(line, along);
  }
  end = continueThroughTangentArc(end, along);
  // The measuring axis is perpendicular to the named leg: a HORizontal point measures along y, a
  // VERtical one along x.
  const Point2D e = horizontal ? Point2D{0.0f, 1.0f} : Point2D{1.0f, 0.0f};
  // Signed, so that p2 lands level with the given point. With HORizontal, end (10,0) and p (0,8),
  // d is 8, p2 is (10,8) and the point below p, level with the end, is (0,0).
  const float d = dot(e, p - end);
  Point2D p1 = end, p4 = p;
  Point2D p2 = p1 + d * e;
  Point2D p3 = p4 - d * e;
  const Point2D oldP3 = p3;
  // The extension now starts at the measured end itself; the former p3 serves only to find the
  // direction of the shift.
  p3 = p1;
  Point2D shift{};
  float shiftLength = 0.0f;
  unitVectorBetween(oldP3, p1, shift, shiftLength);
  // Both ends of the dimension line move by the same 2 units, perpendicular to the measuring axis,
  // so the measured value is unaffected.
  p1 += 2.0f * shift;
  p2 += 2.0f * shift;
  dim.points = {p1, p2, p3, p4};
  dim.value = std::fabs(d);
  if (dim.value < kPointTolerance) {
    dimFail(status::UIDZER);
    return false;
  }
  dim.placement.position = p1 + (d / 2.0f) * e;
  scaleMeasuredValue(dim);
  return true;
}

// Reuses a section of this name only if it hangs directly under the root, and otherwise defines
// one there. The made flag tells the caller that numbering starts afresh; null means that there is
// no root or the definition failed.
ItemTreeNode* tempDimsSection(EngineContext* workspace, bool* made) {
  *made = false;
  if (!workspace || !workspace->root) return nullptr;
  ItemTreeNode* found = lookupSection(workspace, workspace->root, "TEMPDIMS");
  if (found && found->record && found->record->parentSection == workspace->root) return found;
  ItemTreeNode* node = defineSection(newNamedSectionNode("TEMPDIMS"), "TEMPDIMS", kTempDimsNumber, workspace->root);
  if (node && node->record) node->record->sectionClass = kTempDimsClass;
  *made = node != nullptr;
  return node;
}

}  // namespace

bool readDimensionEnd(int end, DimensionEnd* out) {
  *out = DimensionEnd{};
  const int16_t form = dimensionForm();
  if (form < 0) return false;
  int kinds[2];
  endKinds(form, &kinds[0], &kinds[1]);
  // Forms 0 and 1 would start at the current position, but a HORizontal or VERtical option
  // replaces it, so the first end is read from the values: a line for form 0, a point for form 1.
  if (form <= 1 && (dimOption(kOptionHorizontal) || dimOption(kOptionVertical))) kinds[0] = form == 0 ? 1 : 2;
  LeadingValues values;
  if (end == 2 && kinds[0] != 0) skipEnd(values, kinds[0] == 1);
  const int kind = kinds[end - 1];
  if (kind == 0) return readCurrentPositionEnd(out);
  if (kind == 1) {
    if (values.numbersLeft < 1) {
      dimFail(status::UIDMIS);
      return false;
    }
    return readLineEnd(values.number, values.textsLeft > 0 ? values.text : 0, out);
  }
  if (values.numbersLeft < 2) {
    dimFail(status::UIDMIS);
    return false;
  }
  return readPointEnd(values.number, out);
}

// Takes over the item, so the caller must not use or free it afterwards. KEEP places it in the
// temporary section and leaves the current position alone; otherwise it gets a regular item
// number.
bool storeDimensionItem(DimensionItem* dim) {
  EngineContext* workspace = currentWorkspace();
  EngineView* view = currentView();
  Item* item = dim;
  if (!workspace || !view) {
    freeItem(&item);
    dimFail(status::UWSCUR);
    return false;
  }
  if (dimOption(kOptionKeep)) {
    bool made = false;
    ItemTreeNode* section = tempDimsSection(workspace, &made);
    if (!section) {
      freeItem(&item);
      dimFail(status::USNNOT);
      return false;
    }
    const int16_t last = lastItemNumber(section);
    // Numbering starts at 100 and goes up in tens: after 130 comes 140.
    dim->number = made || last <= 0 ? 100 : static_cast<int16_t>(last + 10);
    SectionCursor cursor;
    setSectionCursor(workspace, section, &cursor);
    view->showTemporaryDimensions = 1;
    insertItemAtCursor(dim, cursor);
    drawNewItemsInView(view, cursor, dim->number, dim->number);
    return true;
  }
  // The points are copied because the item itself is handed over by allocItemNumber and is not
  // read again.
  const DimensionItem laidOut = *dim;
  if (!allocItemNumber(nullptr, false, dim)) return false;
  // "UILSPA" is tolerated: the current position is still updated after it.
  if (!dimBlank() && engineStatus().statusCode != status::UILSPA) return false;
  if (!dimOption(kOptionCp)) {
    const Point2D p1 = laidOut.points[0], p2 = laidOut.points[1], p4 = laidOut.points[3];
    view->currentPoint = p2;
    float l = 0.0f, a = 0.0f;
    // Distance and angle describe the second extension line, as readCurrentPositionEnd expects.
    // From (10,0) to (10,20) they are 20 and pi/2.
    polarBetween(p4, p2, l, a);
    if (l < kPointTolerance) {
      float chord = 0.0f;
      polarBetween(p1, p2, chord, a);
      // With no extension length there is no angle to take, so the normal of the dimension line
      // stands in; the next dimension then still measures along the same line.
      a = normalizeAngle(a + std::numbers::pi_v<float> / 2.0f);
    }
    view->currentDistance = l;
    view->currentAngle = a;
  }
  return true;
}

void dimensionCommand(const CommandCall& call) {
  EngineContext* workspace = call.workspace ? call.workspace : currentWorkspace();
  EngineView* view = call.view ? call.view : currentView();
  // An item reference sets a view flag and bypasses the number check; without it or an ITEM
  // option, the current item number must pass before anything is built.
  if (dimOption(kOptionItemRef)) {
    if (view) view->flags[1] = 1;
  } else if (!dimOption(kOptionItem) && !checkCurrentItemNumber()) {
    return;
  }
  runningVerb = call.command;
  // Created as a distance; initDimensionItem replaces the kind. The pointer frees the item if the
  // command ends before release.
  ItemPtrOf<DimensionItem> dim(newDimensionItem(ItemKind::Distance));
  bool plain1 = false, plain2 = false;
  bool built = false;
  if (commandIs("DIStance"))
    built = buildDistanceDimension(*dim, &plain1, &plain2);
  else if (commandIs("ANGle"))
    built = readDimensionPoints(*dim, &plain1, &plain2, false);
  else if (commandIs("ANGLEOFFD"))
    built = buildAngleOffsetDimension(*dim, &plain1, &plain2);
  else if (commandIs("RADius"))
    built = buildRadiusDimension(ItemKind::Radius, *dim);
  else if (commandIs("DIAmeter"))
    built = buildRadiusDimension(ItemKind::Diameter, *dim);
  if (built && dimBlank()) layoutDimension(workspace, *dim, kLayoutNew, true, plain1, plain2);
  if (dimBlank()) {
    // When a marker was requested, the newest one and all items chained to it are switched to type
    // 2 before the dimension is stored.
    if (workspace && workspace->markerFlag && view && !view->dieOverlays.markers.empty()) {
      ViewMarkerEntry& last = view->dieOverlays.markers.back();
      last.kind = 2;
      for (Item* at = last.items.get(); at; at = at->next) at->typeCode = 2;
    }
    storeDimensionItem(dim.release());
  }
  // In relaxed mode the statement runner drops the geometric errors
  // (isDimensionErrorSkipped): the command then ends without a dimension.
  if (workspace) workspace->markerFlag = 0;
}

// All five verbs share one handler, which tells them apart by the command code. A new verb needs
// an entry here and a branch in dimensionCommand.
void addDimensionCommandHandlers(CommandHandlers& table) {
  for (const char* verb : {"DIStance", "ANGle", "ANGLEOFFD", "RADius", "DIAmeter"})
    table.set(handlerSlot(commandCodeOf(verb)), &dimensionCommand);
}

}  // namespace engine
