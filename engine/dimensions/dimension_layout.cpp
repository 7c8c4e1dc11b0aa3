/*
 * Turns a dimension item and the options of a command into finished geometry. layoutDimension
 * reads the options through a service and hands them to layoutDimensionWith, which writes them
 * into the item in a fixed order, measures the text, and then calls the layout for a distance, an
 * angle or a radius. Each layout first tries the text where it is wanted and falls back to a place
 * outside the line or arc, leaving the result in points, offsets and the text position. Success
 * travels through the shared engine status: a trial fit sets a code, and the layouts clear it once
 * they have found another place. For distances and angles the extension lines are fitted last,
 * because they depend on the final line.
 */
#include "engine/dimensions/dimension_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/engine_services.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_explode.h"
#include "engine/dimensions/dimension_text.h"
#include "engine/dimensions/text_placement.h"
#include "engine/drawing/font_table.h"
#include "engine/geometry/dimension_direction.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/sections/section_names.h"
#include "engine/sections/section_tree.h"
#include "engine/session/number_format.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

bool cornerJustification(int code) { return code == 0 || code == 2 || code == 6 || code == 8; }

constexpr platform::StatusCode kArrowsTooSmall = status::UICZER;
constexpr platform::StatusCode kTooCloseToCentre = status::UIRCEN;
constexpr platform::StatusCode kRadiusTooSmall = status::UIRSML;
constexpr int16_t kDetailClass = 905;

// The engine status is shared, so a code left over from an earlier call reads as a failure here.
// Code that recovers from a failed trial has to clear it before going on.
bool statusBlank() { return engineStatus().statusCode.isBlank(); }

// Half the text block's extent along v; 0 for corner justifications.
float halfTextAlong(const DimensionItem& dim, Point2D v) {
  if (cornerJustification(textReadDirection(dim))) return 0.0f;
  return 0.5f * textScaleForDirection(v, dim.placement);
}

// Decides how trouble is reported: during a rebuild the layouts put a marker in the view and carry
// on with a fallback, otherwise they set a status and return false. No workspace counts as not
// rebuilding.
bool rebuilding(const EngineContext* workspace) { return workspace && workspace->rebuilding; }

LineItem* newLine(Point2D a, Point2D b, int16_t lineType) {
  auto* line = newItemOf<LineItem>();
  line->typeCode = lineType;
  line->geometry = straightSegment(a, b);
  return line;
}

// One shared set at its defaults, handed out by reference; nothing may write to it, as later
// callers get the same object.
DimensionLayoutOptions& noOptions() {
  static DimensionLayoutOptions none;
  return none;
}

// A quarter turn counterclockwise: (1, 0) gives (0, 1).
Point2D leftNormal(Point2D d) { return {-d.y, d.x}; }

// The trial is run as a new layout whatever the caller's own mode. A failing trial leaves its code
// in the engine status, so the caller must either clear it and choose another place or let it
// stand as the result.
bool fitFails(EngineContext* workspace, DimensionItem& dim, Point2D centre, float radius, float t1, float t2) {
  placeTextItem(workspace, dim, kLayoutNew, centre, radius, t1, t2);
  return !statusBlank();
}

// The longest extension line the options allow: their EXTLEN when given,
// else (negative) the workspace's.
float maximumExtension(const DimensionLayoutOptions& options) { return options.extLen ? options.extLenValue : -1.0f; }

void fitExtensionEnds(EngineContext* workspace, DimensionItem& dim, float gap, bool firstPlain, bool secondPlain,
                      float maximumLength) {
  if (!workspace) return;
  fitExtensionLines(workspace, dim, gap, 0, firstPlain, secondPlain, maximumLength);
}

// The options a DISTANCE takes when the others are not read: EXTend,
// POSition, REVerse, KEEp and DN (outside a device plot) and EXTLEN and
// EXTGAP.
DimensionLayoutOptions distanceOnly(const DimensionLayoutOptions& given) {
  // Starts from the defaults and copies across by name, so an option not listed here is dropped
  // for a refresh or device plot. During a device plot just the two extension options get through.
  DimensionLayoutOptions o;
  if (!devicePlotFlag()) {
    o.extend = given.extend;
    o.extendPoint = given.extendPoint;
    o.position = given.position;
    o.positionPoint = given.positionPoint;
    o.reverse = given.reverse;
    o.keep = given.keep;
    o.dn = given.dn;
  }
  o.extLen = given.extLen;
  o.extLenValue = given.extLenValue;
  o.extGap = given.extGap;
  o.extGapValue = given.extGapValue;
  return o;
}

// Odd codes stand for inches and even ones above zero for millimetres; code 0 follows the
// workspace, which counts as inches when its scale is 25.4.
bool inchCode(const EngineContext* workspace, int16_t code) {
  if (code == 0) return std::fabs(dimensionUnitScale(workspace) - 25.4f) < kPointTolerance;
  return code % 2 != 0;
}

// Step 4 of the options: UNITTYPE or UPDate measure the value again.
void applyUnitOptions(const EngineContext* workspace, const DimensionLayoutOptions& o, float scale,
                      DimensionItem& dim) {
  if (!o.unitType && !o.update) return;
  // An angle has no length unit, so its value stays and just the unit code is reset.
  if (dim.kind == ItemKind::Angle) {
    dim.settings[1] = 0;
    return;
  }
  // A distance is measured between its two line ends, a radius or diameter from the centre in
  // points[3] to the arc point in points[1]. The geometry is taken as millimetres, times the
  // detail's scale.
  float v = dim.kind == ItemKind::Distance ? pointDistance(dim.points[0], dim.points[1])
                                           : pointDistance(dim.points[3], dim.points[1]);
  if (dim.kind == ItemKind::Diameter) v *= 2.0f;
  v *= scale;
  // UPDate alone measures in the workspace's own unit: with a factor of 25.4, a length of 50.8
  // becomes the value 2 with unit code 1.
  if (!o.unitType) {
    const float unit = workspace ? workspace->unitFactor : 1.0f;
    dim.value = v / unit;
    dim.settings[1] = unit > 1.0f ? 1 : 2;
    return;
  }
  // The old code has to be read before it is overwritten, since the tolerance conversion below
  // compares the two.
  const int16_t old = dim.settings[1];
  const int16_t code = o.unitTypeValue;
  dim.settings[1] = code;
  // Codes above 4 measure like the code four lower: 5 and 7 give inches as 1 and 3 do, 6 gives
  // millimetres as 2 does.
  const int choice = code > 4 ? code - 4 : code;
  if (choice == 1 || choice == 3)
    dim.value = v / 25.4f;
  else if (choice == 0)
    dim.value = dimensionUnitScale(workspace) > 1.0f ? v / 25.4f : v;
  else
    dim.value = v;
  // The value was measured afresh, but tolerances are stored numbers and must be converted, and
  // only when the unit really changes: 0.254 mm becomes 0.01 inch, while going from code 1 to 3
  // leaves them alone.
  if (dim.toleranceCount > 0 && inchCode(workspace, old) != inchCode(workspace, code)) {
    const float factor = inchCode(workspace, code) ? 1.0f / 25.4f : 25.4f;
    dim.toleranceUpper *= factor;
    dim.toleranceLower *= factor;
  }
}

// Text beyond the array's size is cut off. A text that fills the array leaves no closing zero, so
// readers must go by textLength.
void copyText(std::string_view text, DimensionItem& dim) {
  dim.text.fill('\0');
  const size_t n = std::min(text.size(), dim.text.size());
  std::copy_n(text.begin(), n, dim.text.begin());
  dim.textLength = int16_t(n);
}

// Step 7: the font of a copy into another workspace, else FONt.
void applyFontOption(EngineContext* workspace, const DimensionLayoutOptions& o, std::string_view fontName,
                     DimensionItem& dim) {
  // A type code from 41 up is a font number of this workspace. The source of its table entry is
  // combined with the given name, and the entry found or added supplies the new number. With a
  // font name given, FONt is not read at all.
  if (!fontName.empty()) {
    if (dim.typeCode < 41 || !workspace) return;
    getFontTable(workspace, dim.typeCode);
    std::string source;
    for (const FontEntry& entry : workspace->fonts.entries)
      if (entry.number == dim.typeCode) source = entry.source;
    FontEntry* found = nullptr;
    findOrAddFont(workspace, source, fontName, found);
    if (found) dim.typeCode = int16_t(found->number);
    return;
  }
  if (o.font) dim.typeCode = o.fontNumber;
}

}  // namespace

// The text unit wins when it is positive, else the unit factor counts; without a workspace the
// scale is 1.
float dimensionUnitScale(const EngineContext* workspace) {
  if (!workspace) return 1.0f;
  return workspace->textUnit > 0.0f ? workspace->textUnit : workspace->unitFactor;
}

// Reached by a negative rounding option: it drops the rounding and the stored text, raises the
// decimals to at least 3 for inches or 2 otherwise, and turns the other fraction letters into F. A
// millimetre format with 1 decimal comes out with 2. Because it clears the text, it has to run
// before a new text is copied in.
void normaliseDimensionFormat(const EngineContext* workspace, DimensionItem& dim) {
  dim.words[0] = 0;
  dim.textLength = 0;
  dim.text.fill('\0');
  char letter = 'D';
  int16_t width = 0;
  int16_t decimals = 0;
  unpackNumberFormat(dim.format, letter, width, decimals);
  const int16_t unit = dim.settings[1];
  const bool inch = unit % 2 != 0 || (unit == 0 && workspace && workspace->unitFactor > 10.0f);
  decimals = std::max<int16_t>(decimals, inch ? 3 : 2);
  if (letter == '\'' || letter == 'Q' || letter == '`' || letter == 'f' || letter == 'q') letter = 'F';
  dim.format = packNumberFormat(letter, width, decimals);
}

// The flag is set even when there is no current view to hold the marker. The marker is a line of
// zero length at the point, with the kind doubling as its line type; the view's entry takes over
// the line.
void markLayoutProblem(EngineContext* workspace, int16_t kind, Point2D point) {
  if (workspace) workspace->markerFlag = 1;
  EngineView* view = currentView();
  if (!view) return;
  LineItem* line = newLine(point, point, kind);
  ViewMarkerEntry entry;
  entry.kind = kind;
  entry.items.reset(line);
  view->dieOverlays.markers.push_back(std::move(entry));
}

// Slides the line to the reference, centres and tries the text, moves it outside if it does not
// fit, then sets the far ends of the extension lines, points[2] and points[3]. lineThrough keeps
// the text where it stands; leader is cleared when the text needs no leader after all.
void placeDistanceDimension(EngineContext* workspace, Point2D reference, DimensionItem& dim, int mode,
                            bool centreText, bool firstEndPlain, bool secondEndPlain, int extensionMode,
                            float extensionLength, bool& lineThrough, bool& extend, bool reverse,
                            bool& leader, bool postypeGiven, const DimensionLayoutOptions& options) {
  Point2D& p1 = dim.points[0];
  Point2D& p2 = dim.points[1];
  Point2D d = unitBetween(p1, p2);
  float length = pointDistance(p1, p2);
  Point2D n = leftNormal(d);
  // Coincident ends give no direction, so the normal is taken from the first extension line
  // instead.
  if (pointsCoincide(p1, p2)) {
    n = unitBetween(p1, dim.points[2]);
  }
  clearStatus(engineStatus());
  if (lineThrough || extend) {
    // Moving along the normal only keeps the measured length. With ends (0, 0) and (10, 0) and
    // reference (3, 5) the shift is (0, 5), giving (0, 5) and (10, 5).
    const Point2D shift = scaleVector(dotProduct(reference - p1, n), n);
    p1 = addPoints(p1, shift);
    p2 = addPoints(p2, shift);
    if (!lineThrough) dim.placement.position = addPoints(dim.placement.position, shift);
  } else if (postypeGiven) {
    centreText = true;
  }
  // Kept before centring overwrites the text position, because the side for an outside text or a
  // leader is chosen from where the text was asked to be.
  const Point2D anchor = extend ? reference : dim.placement.position;
  if (centreText && mode != kLayoutRefresh)
    dim.placement.position = dimensionTextPlacement(dim) == 2 ? p2 : midPoint(p1, p2);
  // A text standing off its line fits as it is when a command lays it out.
  bool failed = false;
  if (!(mode <= kLayoutNew && isTextOffLine(dim))) failed = fitFails(workspace, dim, {}, -1.0f, 0.0f, 0.0f);
  // With lineThrough the text stays put even if the trial failed, and the status of that trial is
  // not cleared here.
  if (!lineThrough) {
    if (failed) {
      clearStatus(engineStatus());
      // The text goes beyond the end nearer to the anchor, its centre half its own extent plus one
      // arrow away. With a half extent of 3 and an arrow of 2.2 it stands 5.2 past that end.
      const float arrow = dimensionArrowLength(dim);
      const float c = halfTextAlongLine(dim);
      float along = dotProduct(anchor - p1, d);
      if (reverse) along = -along;
      if (along < 0.5f * length + kPointTolerance)
        dim.placement.position = addPoints(p1, scaleVector(-(c + arrow), d));
      else
        dim.placement.position = addPoints(p2, scaleVector(c + arrow, d));
      // Negative offsets mean that the heads stand outside. layoutDimensionWith recognises this
      // pair later and centres such a text again.
      dim.offsets = {-arrow, -arrow};
    }
    // A leader is needed only where an offset is negative, that is, where the text found no room
    // between the heads.
    if (leader && centreText) {
      if (dim.offsets[0] < 0.0f || dim.offsets[1] < 0.0f)
        dim.placement.position = leaderTextPosition(dim, anchor, halfTextAlongLine(dim));
      else
        leader = false;
    }
  }
  const float size = dim.placement.size;
  const float defaultLength = workspace ? workspace->extensionLength : 0.0f;
  for (int i = 0; i < 2; ++i) {
    const Point2D base = dim.points[i];
    Point2D& outer = dim.points[i + 2];
    // A plain end gets a stub of half the text size along the normal instead of an extension line.
    if (i == 0 ? firstEndPlain : secondEndPlain) {
      outer = addPoints(base, scaleVector(0.5f * size, n));
      continue;
    }
    if (extensionMode != 1 && extensionMode != 2) continue;
    // A length equal to the workspace's default changes nothing here, so the outer end stays as it
    // was.
    if (extensionLength == defaultLength && extensionLength > kPointTolerance) continue;
    const Point2D along = unitBetween(base, outer);
    const float lineLength = pointDistance(base, outer);
    // Mode 1 only shortens, mode 2 sets the length: for a length of 5, a line of 8 becomes 5 in
    // both, while a line of 3 stays 3 in mode 1 and grows to 5 in mode 2. A line of no length has
    // no direction and follows the normal.
    if ((extensionMode == 2 || lineLength > extensionLength) && std::fabs(extensionLength) > kPointTolerance)
      outer = addPoints(base, scaleVector(extensionLength, lineLength > 0.0f ? along : n));
  }
  if ((extensionMode == 2 || extensionMode == 3) && extensionLength >= 0.0f)
    fitExtensionEnds(workspace, dim, extensionGap(workspace, size, options), firstEndPlain, secondEndPlain,
                     maximumExtension(options));
}

void layoutDistanceDimension(EngineContext* workspace, Point2D reference, DimensionItem& dim, int mode,
                             bool centreText, bool extensionUpdate, bool firstEndPlain, bool secondEndPlain,
                             const DimensionLayoutOptions& options) {
  const bool device = devicePlotFlag();
  bool extend = !device && options.extend;
  const bool position = !device && options.position && mode <= kLayoutRefresh;
  const bool reverse = !device && options.reverse;
  const bool keep = !device && options.keep;
  bool leader = !device && options.dn;
  const float extensionLength =
      options.extLen ? options.extLenValue : (workspace ? workspace->extensionLength : 0.0f);
  int extensionMode = 0;
  // EXTGAP wins over EXTLEN, and EXTLEN has no say in the mode for a new dimension, where lines
  // are only shortened. A refresh leaves the lengths alone unless the caller asks for an extension
  // update.
  if (options.extGap)
    extensionMode = 3;
  else if (mode == kLayoutNew)
    extensionMode = 1;
  else if (mode == kLayoutRefresh && !extensionUpdate)
    extensionMode = 0;
  else
    extensionMode = options.extLen ? 2 : 0;
  bool lineThrough = false;
  // Without POSition or EXTend the reference is points[0], whose shift is zero; lineThrough then
  // moves nothing and simply keeps the text where it is.
  if (extensionMode == 3 || (extensionMode == 2 && !keep)) lineThrough = mode != kLayoutNew || position;
  placeDistanceDimension(workspace, reference, dim, mode, centreText, firstEndPlain, secondEndPlain, extensionMode,
                         extensionLength, lineThrough, extend, reverse, leader, !device && options.postype,
                         options);
}

// Two lines through the vertex make four sectors, and the reference picks one. Ends are mirrored
// through the vertex until the dimension spans that sector: one end for a neighbouring sector,
// both for the opposite one.
void chooseAngleSector(EngineContext* workspace, Point2D reference, DimensionItem& dim, Point2D vertex) {
  float r1 = 0.0f;
  float r2 = 0.0f;
  Point2D u1 = unitBetween(vertex, dim.points[0]);
  r1 = pointDistance(vertex, dim.points[0]);
  Point2D u2 = unitBetween(vertex, dim.points[1]);
  r2 = pointDistance(vertex, dim.points[1]);
  double t1 = std::atan2(u1.y, u1.x);
  double t2 = std::atan2(u2.y, u2.x);
  const float sweep = normalizeAngle(t2 - t1);
  // Each sector's window is widened or narrowed by c on both sides. A sweep of 60 degrees gives c
  // = 30 / 6 + 30 = 35 and a window of 130 degrees; one of 120 gives c = -35 and a window of 50,
  // so neighbouring windows meet without a gap.
  float c = std::fabs(kQuarterTurn - std::fabs(sweep)) / 6.0f + kHalfTurn / 6.0f;
  if (sweep < 0.0f) c = -c;
  // The limit lies slightly above a quarter turn, so that rounding does not flip the sign for a
  // right angle.
  if (std::fabs(sweep) > 1.5708064f) c = -c;
  float d = normalizeAngle(std::atan2(reference.y - vertex.y, reference.x - vertex.x) - (t1 - c));
  float e = sweep + 2.0f * c;
  // A clockwise sweep is turned round here, so the choice below handles one sense only.
  if (e < 0.0f) {
    d = -d;
    e = -e;
  }
  bool first = false;
  bool second = false;
  if (d > 0.0f && d < e) return;
  // With ends at 0 and 60 degrees the window runs from -35 to 95. A reference at 120 has d = 155
  // and mirrors the first end, giving 60 to 180; one at 240 has d = -85, beyond 180 - 130 = 50,
  // and mirrors both.
  if (d >= e && d > 0.0f)
    first = true;
  else if (d <= 0.0f && -d > kHalfTurn - e)
    first = second = true;
  else
    second = true;
  const auto mirror = [&](int i, double& t) {
    dim.points[i] = {2.0f * vertex.x - dim.points[i].x, 2.0f * vertex.y - dim.points[i].y};
    t += kHalfTurn;
  };
  if (first) mirror(0, t1);
  if (second) mirror(1, t2);
  // Mirroring one end gives the supplementary angle, 60 becoming 120, so value and text must be
  // measured again. Mirroring both leaves the angle as it was.
  if (first != second) {
    dim.value = std::fabs(normalizeAngle(t1 - t2)) / 0.01745329f;
    measureDimensionText(workspace, dim);
  }
}

// Places the arc round the vertex: points[0] and points[1] are its ends, points[2] and points[3]
// the far ends of the extension lines. position and extend may send the arc through the reference;
// position is cleared when that place has to be given up. A false return goes with a status code.
bool layoutAngleDimension(EngineContext* workspace, int16_t font, Point2D reference, DimensionItem& dim, int mode,
                          bool centreText, bool firstEndPlain, bool secondEndPlain, int extensionMode,
                          float extensionLength, bool& position, bool& extend, const DimensionLayoutOptions& options) {
  (void)font;  // the text is measured in the dimension's own font
  const float size = dim.placement.size;
  const float arrow = dimensionArrowLength(dim);
  const float margin = 1.6f * dimensionArrowUnit(dim);
  Point2D vertex;
  // The vertex comes from the four points as they arrive, so it must be found before anything
  // below moves them.
  lineLineIntersection(dim.points.data(), vertex);
  float r = 0.0f;
  float r1 = 0.0f;
  Point2D u1 = unitBetween(vertex, dim.points[0]);
  r1 = pointDistance(vertex, dim.points[0]);
  Point2D u2 = unitBetween(vertex, dim.points[1]);
  r = pointDistance(vertex, dim.points[1]);
  // A stub of an extension line collapses onto its arc end.
  for (int i = 0; i < 2; ++i)
    if (pointDistance(dim.points[i], dim.points[i + 2]) < 0.5f * size + kPointTolerance)
      dim.points[i + 2] = dim.points[i];
  if (position || extend) r = pointDistance(vertex, reference);
  // An arc closer to the vertex than the margin cannot hold its heads. A rebuild marks this and a
  // refresh passes over it, both going on with the margin as radius; a command fails.
  if (r < margin) {
    if (rebuilding(workspace)) {
      markLayoutProblem(workspace, 3, reference);
      position = false;
    } else if (mode == kLayoutRefresh) {
      position = false;
    } else {
      engineStatus().statusCode.set(kTooCloseToCentre);
      return false;
    }
    r = margin;
  }
  dim.points[0] = addPoints(vertex, scaleVector(r, u1));
  dim.points[1] = addPoints(vertex, scaleVector(r, u2));
  for (int i = 0; i < 2; ++i)
    enforceMinimumOffset(dim.points[i], i == 0 ? u1 : u2, 0.5f * size, dim.points[i + 2]);
  if (mode == kLayoutNew || position || extend) {
    // Ends may have been mirrored, so both directions are taken again before the angles are
    // computed from them.
    chooseAngleSector(workspace, reference, dim, vertex);
    u1 = unitBetween(vertex, dim.points[0]);
    u2 = unitBetween(vertex, dim.points[1]);
  }
  const float t1 = std::atan2(u1.y, u1.x);
  const float t2 = std::atan2(u2.y, u2.x);
  const Point2D anchor = extend ? reference : dim.placement.position;
  if (centreText || extend) {
    Point2D unit;
    float l = 0.0f;
    // The text goes on the bisector. Opposite directions add up to nothing, as for a straight
    // angle, and then the normal of the first one serves.
    if (unitVectorBetween({0, 0}, addPoints(u1, u2), unit, l) == 0.0f && l < kPointTolerance) unit = leftNormal(u1);
    dim.placement.position = addPoints(vertex, scaleVector(r, unit));
  }
  bool failed = fitFails(workspace, dim, vertex, r, t1, t2);
  // Giving up the wanted position after marking it lets the next branch place the text outside the
  // arc.
  if (failed && rebuilding(workspace) && position) {
    markLayoutProblem(workspace, 3, dim.placement.position);
    position = false;
  }
  if (failed && !position) {
    clearStatus(engineStatus());
    // An arrow's length as an angle on the arc: 2.2 at radius 11 is 0.2 radians. Its sign is
    // chosen so that the step leads out of the sweep, forward past the second end or backward past
    // the first.
    float h = arrow / r;
    if (normalizeAngle(double(t2) - t1) < 0.0f) h = -h;
    const bool nearFirst =
        pointDistance(anchor, dim.points[0]) < pointDistance(anchor, dim.points[1]) + kPointTolerance;
    if (nearFirst) h = -h;
    const float at = (nearFirst ? t1 : t2) + h;
    Point2D placed;
    polarPoint(vertex, r, at, placed);
    const Point2D tangent{-std::sin(at), std::cos(at)};
    const float shift = halfTextAlong(dim, tangent);
    dim.placement.position = addPoints(placed, scaleVector(h < 0.0f ? -shift : shift, tangent));
    dim.offsets = {-arrow, -arrow};
  } else if (failed) {
    return false;
  }
  for (int i = 0; i < 2; ++i) {
    const Point2D u = i == 0 ? u1 : u2;
    // A plain end is brought to the radius of the text, with a stub one arrow long pointing back
    // to the vertex.
    if (i == 0 ? firstEndPlain : secondEndPlain) {
      dim.points[i] = addPoints(vertex, scaleVector(pointDistance(vertex, dim.placement.position), u));
      dim.points[i + 2] = addPoints(dim.points[i], scaleVector(-arrow, u));
      continue;
    }
    if ((extensionMode == 1 || extensionMode == 2) && std::fabs(extensionLength) > kPointTolerance) {
      const Point2D along = unitBetween(dim.points[i], dim.points[i + 2]);
      const float lineLength = pointDistance(dim.points[i], dim.points[i + 2]);
      if (extensionMode == 2 || extensionLength < lineLength)
        dim.points[i + 2] = addPoints(dim.points[i], scaleVector(extensionLength, along));
    }
  }
  if (extensionMode == 2 || extensionMode == 3)
    fitExtensionEnds(workspace, dim, extensionGap(workspace, size, options), firstEndPlain, secondEndPlain,
                     maximumExtension(options));
  return statusBlank();
}

// Here points[3] is the centre, points[1] the tip on the circle, points[2] the bend of the leader
// and points[0] the end by the text. A line whose points[2] lies at the centre has no bend and is
// handed to layoutRadiusFromCentre. d points from the centre to the tip, c from the bend to the
// text.
bool layoutRadiusDimension(EngineContext* workspace, Point2D reference, DimensionItem& dim, bool& position,
                           bool& leaderPoint) {
  const float arrow = dimensionArrowLength(dim);
  const float margin = 1.6f * dimensionArrowUnit(dim);
  const bool rebuild = rebuilding(workspace);
  const Point2D centre = dim.points[3];
  float r = 0.0f;
  Point2D d = unitBetween(centre, dim.points[1]);
  r = pointDistance(centre, dim.points[1]);
  Point2D& text = dim.placement.position;
  bool fromCentre = pointsWithin(dim.points[2], centre, kPointTolerance);
  // An arrow longer than the radius has no room inside the circle. A rebuild marks it and lays the
  // dimension out as a bent leader instead.
  if (fromCentre && arrow > r && pointDistance(text, centre) < r) {
    if (!rebuild) {
      engineStatus().statusCode.set(kRadiusTooSmall);
      return false;
    }
    markLayoutProblem(workspace, 3, dim.points[1]);
    fromCentre = false;
  }
  float e = 0.0f;
  Point2D c = unitBetween(dim.points[2], dim.points[0]);
  e = pointDistance(dim.points[2], dim.points[0]);
  if (!leaderPoint && fromCentre && position && pointDistance(text, centre) > margin) leaderPoint = true;
  float k = 0.0f;
  if (leaderPoint) {
    Point2D b = unitBetween(centre, reference);
    k = pointDistance(centre, reference);
    // A reference this close to the centre gives no usable direction.
    if (k < 0.1f) {
      if (!rebuild) {
        engineStatus().statusCode.set(kTooCloseToCentre);
        return false;
      }
      markLayoutProblem(workspace, 3, reference);
      leaderPoint = position = false;
      k = margin;
    } else {
      // A reference across the centre keeps d on the side of the tip and makes k negative: for tip
      // (5, 0) and reference (-3, 0) about the origin, d is (1, 0) and k is -3.
      if (!fromCentre && dotProduct(b, d) < 0.0f) {
        k = -k;
        d = scaleVector(-1.0f, b);
      } else {
        d = b;
      }
      dim.points[1] = addPoints(centre, scaleVector(r, d));
      // Keeps the part by the text running away from the tip: a bend inside the circle needs c
      // against d, one outside needs c along d.
      if (!fromCentre && ((r > k) != (dotProduct(d, c) < 0.0f))) c = scaleVector(-1.0f, c);
    }
  }
  if (!leaderPoint) {
    k = pointDistance(centre, dim.points[2]);
    if (dotProduct(dim.points[2] - centre, d) < 0.0f) k = -k;
  }
  const Point2D tip = dim.points[1];
  const bool beside = dimensionTextPlacement(dim) == 1;
  if (fromCentre) {
    layoutRadiusFromCentre(dim, d, r);
    // Each offset is the room between the text and one end of the line. Where either is below the
    // margin the text moves one arrow past the tip, unless its position was asked for, which is an
    // error outside a rebuild.
    if (dim.offsets[0] < margin || dim.offsets[1] < margin) {
      dim.offsets = {0.0f, -arrow};
      if (position) {
        dim.offsets[1] = 0.0f;
        if (!rebuild) {
          engineStatus().statusCode.set(status::UITOVL);
          return false;
        }
        markLayoutProblem(workspace, 3, text);
        position = false;
      }
      if (!position) text = addPoints(tip, scaleVector(arrow, d));
    }
    return true;
  }
  if (leaderPoint) dim.points[2] = reference;
  float run = 0.0f;
  if (position) {
    const Point2D a = text - tip;
    const float cd = crossProduct(c, d);
    const float dd = dotProduct(c, d);
    // Two candidates for the bend, as distances from the tip along d: g keeps the direction c to
    // the text, h meets c at a right angle. For tip (5, 0), d (1, 0), c (0, 1) and text (9, 3), g
    // is 4 and the bend is at (9, 0). 1e20 marks a candidate that does not exist.
    const float g = std::fabs(cd) < kPointTolerance ? 1e20f : crossProduct(c, a) / cd;
    const float h = std::fabs(dd) < kPointTolerance ? 1e20f : dotProduct(c, a) / dd;
    run = (margin <= std::fabs(h) && std::fabs(h) <= std::fabs(g)) ? h : g;
    const platform::StatusCode tooClose = status::UIAOVL;
    if (std::fabs(run) >= 1e10f) {
      engineStatus().statusCode.set(tooClose);
      return false;
    }
    // Returns true during a rebuild, after clearing position, so the code goes on to the layout
    // without a given position. That is why position is tested again before the second check.
    const auto problem = [&](platform::StatusCode code) {
      if (!rebuild) {
        engineStatus().statusCode.set(code);
        return false;
      }
      markLayoutProblem(workspace, 3, text);
      run = margin;
      position = false;
      return true;
    };
    if (std::fabs(run) < margin && !problem(tooClose)) return false;
    if (position && std::fabs(run + r) < 0.1f && !problem(kTooCloseToCentre)) return false;
  }
  if (position) {
    dim.points[2] = addPoints(centre, scaleVector(run + r, d));
    c = unitBetween(dim.points[2], text);
    e = pointDistance(dim.points[2], text);
    const float half = beside ? 0.0f : halfTextAlong(dim, c);
    // When half the text reaches back over the bend, the line ends at the asked position and the
    // text moves on by that half. Otherwise the line stops short: with a distance of 10 and a half
    // of 3 it is 7 long.
    if (half > e) {
      dim.points[0] = text;
      text = addPoints(text, scaleVector(half, c));
    } else {
      dim.points[0] = addPoints(text, scaleVector(-half, c));
    }
    dim.offsets = {e, run};
    return true;
  }
  // A bend too near the tip or the centre is moved clear, staying on its side. With radius 10,
  // arrow 2.2 and margin 1.6, a k of 9 becomes 7.8 and a k of 11 becomes 12.2. If the inner place
  // would fall on the centre, the margin is used in place of the arrow.
  if (std::fabs(k - r) < margin || k < 0.1f) {
    if (k > r) {
      k = r + arrow;
    } else if (k > 0.0f) {
      k = std::fabs(r - arrow) < 0.1f ? r - margin : r - arrow;
    } else if (k > r - arrow) {
      k = r - arrow;
    }
    dim.points[2] = addPoints(centre, scaleVector(k, d));
  }
  dim.points[0] = addPoints(dim.points[2], scaleVector(e, c));
  text = addPoints(dim.points[0], scaleVector(beside ? 0.0f : halfTextAlong(dim, c), c));
  dim.offsets = {e, k - r};
  return true;
}

namespace {

}  // namespace

// The ratio of the two boxes' width plus height; the first entry of each name counts. Boxes of 200
// by 100 and 100 by 50 give 300 / 150 = 2. A missing entry or an empty box gives 1, so the result
// can be multiplied without a check.
float detailScale(const ItemTreeNode* detail) {
  const ItemTreeNode* parts[2] = {nullptr, nullptr};  // "C" and "D"
  forEachSectionEntry(detail, [&](const ItemTreeNode* node) {
    const auto& name = node->record->name;
    const bool single = name[1] == ' ' || name[1] == '\0';
    if (single && (name[0] == 'C' || name[0] == 'D') && !parts[name[0] == 'D' ? 1 : 0])
      parts[name[0] == 'D' ? 1 : 0] = node;
  });
  if (!parts[0] || !parts[1]) return 1.0f;
  const auto size = [](const BoundingBox& b) { return (b.xmax - b.xmin) + (b.ymax - b.ymin); };
  const float c = size(parts[0]->box);
  const float d = size(parts[1]->box);
  if (c < kPointTolerance || std::fabs(d) < 1e-12f) return 1.0f;
  return c / d;
}

// Climbs from the section to its parents; the nearest one of the detail class decides, and without
// one the scale is 1.
float detailMeasureScale(const ItemTreeNode* section) {
  for (const ItemTreeNode* node = section; node; node = node->record ? node->record->parentSection : nullptr)
    if (node->record && node->record->sectionClass == kDetailClass) return detailScale(node);
  return 1.0f;
}

float itemRefMeasureScale(EngineContext* workspace, std::string_view itemRef) {
  constexpr size_t kLongestItemRefText = 255;
  const float fallback = workspace ? workspace->textDefaults.dimensionFactor : 1.0f;
  // A reference text longer than an ITEMREF can be names no section here.
  if (!workspace || !workspace->root || itemRef.size() > kLongestItemRefText) return fallback;
  std::string text(itemRef);
  // A reference in brackets is cut at its last comma, so "(A,3)" names section A. Brackets without
  // a comma leave no name and give the fallback.
  if (!text.empty() && text.front() == '(') {
    const std::size_t comma = text.rfind(',');
    text = comma == std::string::npos || comma < 1 ? std::string() : text.substr(1, comma - 1);
  }
  if (text.empty()) return fallback;
  ItemTreeNode* section = lookupSection(workspace, workspace->root, text.c_str());
  // A name that finds no section is no error here, so whatever the lookup reported is wiped and
  // the workspace's dimension factor is used.
  clearStatus(engineStatus());
  for (const ItemTreeNode* node = section; node; node = node->record ? node->record->parentSection : nullptr)
    if (node->record && node->record->sectionClass == kDetailClass) return detailScale(node);
  return fallback;
}

float dimensionArrowUnit(const DimensionItem& dim) {
  return textWidthFactor(dim.placement.size, dimensionHeadSizeClass(dim));
}

// Must stay longer than the 1.6 units used as margin in the layouts: the test for a text placed
// outside looks for offsets between the two.
float dimensionArrowLength(const DimensionItem& dim) { return 2.2f * dimensionArrowUnit(dim); }

bool isTextOffLine(const DimensionItem& dim) {
  if (dim.kind != ItemKind::Distance) return false;
  Point2D foot;
  float along = 0.0f;
  float offset = 0.0f;
  projectPointOnSegment(dim.placement.position, straightSegment(dim.points[0], dim.points[1]), foot, along,
                        offset);
  // On the line means within half the text height of it: a text of height 4 counts as off from
  // just over 2 away.
  return pointDistance(foot, dim.placement.position) > 0.5f * dim.placement.height;
}

float halfTextAlongLine(const DimensionItem& dim) {
  if (cornerJustification(textReadDirection(dim))) return 0.0f;
  Point2D d;
  float length = 0.0f;
  unitVectorBetween(dim.points[0], dim.points[1], d, length);
  return 0.5f * textScaleForDirection(d, dim.placement);
}

// Finds the text's place at the end of a bent leader from the middle of the line. c is half the
// text's extent, added where the text is to stand beyond the leader's end.
Point2D leaderTextPosition(const DimensionItem& dim, Point2D anchor, float c) {
  const Point2D p1 = dim.points[0];
  const Point2D p2 = dim.points[1];
  // Ordering the ends left to right, or bottom to top on an upright line, makes the result
  // independent of which end was picked first.
  bool firstIsStart = p1.x < p2.x;
  if (std::fabs(p1.x - p2.x) <= kPointTolerance) firstIsStart = p1.y < p2.y;
  const Point2D s = firstIsStart ? p1 : p2;
  const Point2D e = firstIsStart ? p2 : p1;
  const Point2D m = midPoint(s, e);
  const int16_t placement = dimensionTextPlacement(dim);
  Point2D se;
  float length = 0.0f;
  unitVectorBetween(s, e, se, length);
  if (dim.offsets[0] >= 0.0f && dim.offsets[1] >= 0.0f) {
    if (placement != 0) return m;
    return addPoints(m, scaleVector(c, se));
  }
  const float theta = std::atan2(e.y - s.y, e.x - s.x);
  float side = 1.0f;
  if (!pointsCoincide(dim.points[2], p1)) {
    Point2D v;
    float l = 0.0f;
    unitVectorBetween(dim.points[2], p1, v, l);
    if (std::fabs(v.y) > kPointTolerance)
      side = v.y > 0.0f ? 1.0f : -1.0f;
    else if (std::fabs(v.x) > kPointTolerance)
      side = -1.0f;
  }
  const bool beyond = std::fabs(anchor.x - m.x) <= kPointTolerance ? anchor.y >= m.y : anchor.x >= m.x;
  const float arrow = dimensionArrowLength(dim);
  // The leader leaves the middle at 45 degrees to the line, two arrows long, then runs one arrow
  // parallel to it. For a line from (0, 0) to (10, 0), arrow 1, side 1 and an anchor on the right,
  // the bend is at (6.41, 1.41) and the end at (7.41, 1.41).
  const float knee = theta + side * (beyond ? 0.7853982f : 2.3561945f);
  const Point2D k{m.x + 2.0f * arrow * std::cos(knee), m.y + 2.0f * arrow * std::sin(knee)};
  const Point2D shoulder{(beyond ? arrow : -arrow) * std::cos(theta), (beyond ? arrow : -arrow) * std::sin(theta)};
  const Point2D a = addPoints(k, shoulder);
  if (placement == 1) return midPoint(k, a);
  if (placement == 2) return a;
  Point2D ka;
  float l = 0.0f;
  unitVectorBetween(k, a, ka, l);
  return addPoints(a, scaleVector(c, ka));
}

// Gives null for a text on its line; otherwise a list of three lines for the caller: the dimension
// line, the slanted part from its middle, and a last part one arrow long towards the text.
Item* distanceLeaderItems(const DimensionItem& dim) {
  if (!isTextOffLine(dim)) return nullptr;
  // Type codes above 40 are font numbers and cannot serve as a line type, so 20 is used for them.
  const int16_t lineType = dim.typeCode > 40 ? int16_t(20) : dim.typeCode;
  const Point2D p1 = dim.points[0];
  const Point2D p2 = dim.points[1];
  const Point2D t = dim.placement.position;
  const Point2D m = midPoint(p1, p2);
  Point2D d;
  float length = 0.0f;
  unitVectorBetween(p1, p2, d, length);
  // The foot of the middle on the line through the text parallel to the
  // dimension line: the leader ends short of the text on that side.
  const Point2D foot = addPoints(t, scaleVector(dotProduct(d, m - t), d));
  Point2D u;
  float l = 0.0f;
  unitVectorBetween(t, foot, u, l);
  const float arrow = dimensionArrowLength(dim);
  const float reach = dimensionTextPlacement(dim) == 1 ? 0.5f * arrow : halfTextAlongLine(dim) + arrow;
  const Point2D end = addPoints(t, scaleVector(reach, u));
  Item* list = nullptr;
  appendItem(&list, newLine(p1, p2, lineType));
  appendItem(&list, newLine(m, end, lineType));
  appendItem(&list, newLine(end, addPoints(end, scaleVector(-arrow, u)), lineType));
  return list;
}

// Pushes the point out on the side where it already lies; an offset of exactly zero goes to the
// positive side. A moved point lands on the ray itself, losing any sideways part: offset -1 with
// length 2 ends at -2.
void enforceMinimumOffset(Point2D base, Point2D direction, float length, Point2D& point) {
  const float offset = dotProduct(point - base, direction);
  if (std::fabs(offset) >= length) return;
  point = addPoints(base, scaleVector(offset < 0.0f ? -length : length, direction));
}

float extensionGap(const EngineContext* workspace, float textSize, const DimensionLayoutOptions& options) {
  float gap = workspace ? workspace->extensionGap : 0.0f;
  if (options.extGap)
    gap = options.extGapValue;
  else if (options.extLen)
    gap = 0.5f * textSize;
  // A gap of practically zero, even one given by EXTGAP, is replaced by half the text size.
  return gap < kPointTolerance ? 0.5f * textSize : gap;
}

float extensionGap(const EngineContext* workspace, float textSize) {
  return extensionGap(workspace, textSize, noOptions());
}

// Drops the text onto the line through the centre and measures the room on both sides. For radius
// 20, size 4, half extent 3 and a text 8 inside the tip, w is 18 and the offsets are 18 - 8 - 3 =
// 7 and 8 - 3 = 5. A negative offset means the text reaches past that end.
void layoutRadiusFromCentre(DimensionItem& dim, Point2D d, float r) {
  const Point2D tip = dim.points[1];
  const float t = dotProduct(dim.placement.position - tip, d);
  dim.placement.position = addPoints(tip, scaleVector(t, d));
  const float half = dimensionTextPlacement(dim) == 1 ? 0.0f : halfTextAlong(dim, d);
  const float w = dim.kind == ItemKind::Diameter ? 2.0f * r : r - 0.5f * dim.placement.size;
  dim.points[0] = addPoints(tip, scaleVector(-w, d));
  dim.offsets = {w + t - half, -t - half};
}

bool layoutDimension(EngineContext* workspace, DimensionItem& dim, int mode, bool extensionUpdate,
                     bool firstEndPlain, bool secondEndPlain, const SectionCursor* detailSection,
                     std::string_view fontName) {
  DimensionLayoutOptions options;
  // Outside a change only a DISTANCE takes (some of) the options.
  const bool wanted = (!devicePlotFlag() && mode != kLayoutRefresh) || dim.kind == ItemKind::Distance;
  if (const DimensionOptionReader reader = servicesOf(workspace).dimensionOptions;
      wanted && reader && !reader(workspace, options)) {
    // A refresh and a device plot take no option that could have failed.
    if (!devicePlotFlag() && mode != kLayoutRefresh) return false;
    clearStatus(engineStatus());
    // A failed reader may have filled in part of the options, so the layout starts again from the
    // defaults.
    options = DimensionLayoutOptions{};
  }
  return layoutDimensionWith(workspace, dim, mode, options, extensionUpdate, firstEndPlain, secondEndPlain,
                             detailSection, fontName);
}

// Options are written straight into the item as they are taken, so a false return can leave it
// partly changed; a caller that needs the old state must keep a copy.
bool layoutDimensionWith(EngineContext* workspace, DimensionItem& dim, int mode,
                         const DimensionLayoutOptions& given, bool extensionUpdate, bool firstEndPlain,
                         bool secondEndPlain, const SectionCursor* detailSection, std::string_view fontName) {
  // When the options are not taken, o is the empty set for everything below, and a DISTANCE alone
  // still sees part of the given ones through distanceOnly.
  const bool taken = !devicePlotFlag() && mode != kLayoutRefresh;
  const DimensionLayoutOptions& o = taken ? given : noOptions();
  // The measuring scale: that of the detail the section lies in, else the
  // one ITEMREF's section gives a new dimension, else 1.
  float scale = 1.0f;
  if (detailSection)
    scale = detailMeasureScale(detailSection->section);
  else if (mode == kLayoutNew && o.itemRef)
    scale = itemRefMeasureScale(workspace, o.itemRefText);
  // Read before the placement is changed on the next line, because it also decides the centring
  // below.
  const bool placementWasAtEnd = dimensionTextPlacement(dim) == 2;
  if (dim.kind != ItemKind::Distance && placementWasAtEnd) dim.settings[2] = 1;
  bool centreText = false;
  if (o.position) {
    centreText = false;
  } else if (placementWasAtEnd || mode >= kLayoutNew) {
    centreText = true;
  } else if ((dim.kind == ItemKind::Distance && (o.keep || o.extLen || o.extGap)) || isTextOffLine(dim)) {
    centreText = false;
  } else if (dim.kind == ItemKind::Distance || dim.kind == ItemKind::Angle) {
    const float arrow = dimensionArrowLength(dim);
    const float margin = 1.6f * dimensionArrowUnit(dim);
    const auto outside = [&](float x) {
      return x > -(arrow + kPointTolerance) && x < -(margin - kPointTolerance);
    };
    // This is the pair of offsets written when a text did not fit and went outside. Such a text is
    // centred and tried again, as it may fit by now.
    centreText = outside(dim.offsets[0]) && outside(dim.offsets[1]);
  }
  applyUnitOptions(workspace, o, scale, dim);
  if (mode == kLayoutNew || o.format) {
    char letter = workspace ? workspace->textDefaults.formatLetter : 'U';
    int16_t decimals = workspace ? workspace->textDefaults.numberFormat : 99;
    // The value 32767 asks for the same letter and decimals as having no workspace defaults. It
    // skips the limit of six decimals, which applies to formats spelled out.
    if (o.format && o.formatValue == 32767) {
      letter = 'U';
      decimals = 99;
    } else if (o.format) {
      int16_t width = 0;
      unpackNumberFormat(o.formatValue, letter, width, decimals);
      if (decimals > 6) {
        engineStatus().statusCode.set(status::UIDINV);
        return false;
      }
    }
    resolveDimensionFormat(workspace, letter, decimals, dim);
  }
  if (o.format2) dim.settings[0] = o.format2Value;
  if (o.dimRound) {
    if (o.dimRoundValue < 0.0f)
      normaliseDimensionFormat(workspace, dim);
    else
      dim.words[0] = int16_t(o.dimRoundValue);
  }
  if (o.rdSuffix) dim.words[1] = o.rdSuffixValue;
  if (taken) applyFontOption(workspace, o, fontName, dim);
  if (o.size) dim.placement.size = o.sizeValue;
  if (o.headSize) dim.cleared[0] = o.headSizeValue;
  // Checked only now, since both the text size and the head size class set just above go into the
  // arrow length.
  if (dimensionArrowLength(dim) < 0.1f && mode != kLayoutRefresh) {
    engineStatus().statusCode.set(kArrowsTooSmall);
    return false;
  }
  if (o.orient) dim.placement.angle = o.orientValue;
  if (o.parallel) dim.placement.angle = parallelTextAngle(dim);
  if (o.slant) dim.placement.slant = o.slantValue;
  if (o.text) copyText(o.textValue, dim);
  if (o.postype) dim.settings[2] = o.postypeValue;
  if (o.tolerance) {
    // Clearing first means that a single value of zero removes the tolerance. Two values are kept
    // even if both are zero, and an angle ends up with none.
    dim.toleranceCount = 0;
    dim.toleranceTwoSided = 0;
    dim.toleranceUpper = 0.0f;
    dim.toleranceLower = 0.0f;
    if (dim.kind != ItemKind::Angle && (o.toleranceValue[0] > 1e-8f || o.toleranceValues >= 2)) {
      dim.toleranceUpper = o.toleranceValue[0];
      dim.toleranceCount = 1;
      if (o.toleranceValues >= 2) {
        dim.toleranceLower = o.toleranceValue[1];
        dim.toleranceTwoSided = 1;
      }
    }
  }
  // The layouts use the text's extents, so measuring has to follow the format, font, size and text
  // options and come before any placing.
  if (!measureDimensionText(workspace, dim)) return false;
  if (o.position && mode < kLayoutTransformed) dim.placement.position = o.positionPoint;
  // The first point is the reference unless an option gives another: AT for radii, one arrow
  // outside the circle at its angle, then EXTend, then POSition.
  Point2D reference = dim.points[0];
  const bool radial = dim.kind == ItemKind::Radius || dim.kind == ItemKind::Diameter;
  if (radial && o.at)
    polarPoint(dim.points[3], pointDistance(dim.points[3], dim.points[1]) + dimensionArrowLength(dim), o.atAngle,
               reference);
  else if (o.extend)
    reference = o.extendPoint;
  else if (o.position)
    reference = dim.placement.position;
  if (o.strokeWidth) dim.width = o.strokeWidthValue;
  if (o.headType) dim.head = o.headTypeValue;
  bool position = o.position && mode < kLayoutTransformed;
  bool extend = o.extend;
  switch (dim.kind) {
    case ItemKind::Distance:
      layoutDistanceDimension(workspace, reference, dim, mode, centreText, extensionUpdate, firstEndPlain,
                              secondEndPlain, taken ? given : distanceOnly(given));
      break;
    case ItemKind::Angle: {
      const float extensionLength = o.extLen ? o.extLenValue : (workspace ? workspace->extensionLength : 0.0f);
      // A new angle only has its extension lines shortened to the length, a changed one has them
      // set to it. EXTGAP overrides both, and a length of zero leaves them alone.
      int extensionMode = mode == kLayoutNew ? 1 : 2;
      if (o.extGap)
        extensionMode = 3;
      else if (extensionLength == 0.0f)
        extensionMode = 0;
      if (!layoutAngleDimension(workspace, dim.typeCode, reference, dim, mode, centreText, firstEndPlain,
                                secondEndPlain, extensionMode, extensionLength, position, extend, o))
        return false;
      break;
    }
    case ItemKind::Radius:
    case ItemKind::Diameter: {
      bool leaderPoint = o.extend || o.at;
      if (!layoutRadiusDimension(workspace, reference, dim, position, leaderPoint)) return false;
      break;
    }
    default:
      return statusBlank();
  }
  // Radii have no extension lines to fit. A new dimension is fitted with the gap of the options or
  // the workspace, an existing one with a gap of 0, and not at all when only the placement is
  // wanted.
  if (statusBlank() && (dim.kind == ItemKind::Distance || dim.kind == ItemKind::Angle)) {
    if (mode == kLayoutNew)
      fitExtensionEnds(workspace, dim, extensionGap(workspace, dim.placement.size, o), firstEndPlain, secondEndPlain,
                       maximumExtension(o));
    else if (!o.onlyPlacement)
      fitExtensionEnds(workspace, dim, 0.0f, firstEndPlain, secondEndPlain, maximumExtension(o));
  }
  return statusBlank();
}

}  // namespace engine
