/*
 * Turns the options of the DRAG command into the state of the rubber band that follows the
 * pointer, and answers GETPROMPT by storing the band's readout in two variables. dragCommand
 * chooses one form from the options and hands over to a function for it. The construction
 * functions read lengths and angles in design terms, turn them into the band's y-down sense and
 * store a kind with codes for what is fixed and what is driven. The item functions instead collect
 * outlines or curve ends and start the band themselves. Errors travel in the engine's status code.
 */
#include "frontend/drag_command.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/parsed_command.h"
#include "engine/dimensions/annotation_explode.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/kernel/list_editing.h"
#include "engine/walks/item_walk.h"
#include "engine/filters/item_attributes.h"
#include "engine/geometry/transform.h"
#include "engine/report_commands/target_section.h"
#include "engine/scan/item_scan.h"
#include "engine/scan/loop_table.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dispatch/dispatcher.h"
#include "engine/geometry/tangent_circles.h"
#include "engine/parser/keywords.h"
#include "engine/session/engine_globals.h"
#include "engine/variables/variable_access.h"
#include "frontend/band_labels.h"
#include "frontend/drag_outlines.h"
#include "frontend/window_echo.h"
#include "frontend/rubber_band.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kHalfPi = kPi / 2.0f;
constexpr float kTwoPi = 2.0f * kPi;
// This and the next constant are reciprocals (1 / 0.29 = 3.448276) and must change together.
constexpr float kMmPerPixel = 0.29f;
constexpr float kPixelsPerMm = 3.448276f;
constexpr int32_t kItemScanMode = 2;
constexpr int16_t kAlwaysPickedType = 99;  // items of this type pass the view's selection filter  // the command's item list, when it names one, picks the items
constexpr float kParallelSine = kPointTolerance;  // a sine below it makes a normal parallel to the offset

int option(const char* spelling) { return optionKeywordNumber(spelling); }

// The number is checked first, so an unknown word counts as absent and never reaches
// optionPresent.
bool has(const EngineGlobals& g, const char* spelling) {
  const int o = option(spelling);
  return o >= 0 && o != kNoOption && optionPresent(g, o);
}

bool failed(const EngineGlobals& g) { return !g.statusCode.isBlank(); }

void fail(EngineGlobals& g, platform::StatusCode code) { g.statusCode.set(code); }

// The first number of an option rounded to the nearest whole number.
int roundedValue(const EngineGlobals& g, const char* spelling) {
  const ParameterSlot& slot = parameterSlot(g, option(spelling));
  // Adding a half and cutting off rounds values from zero up: 2.4 gives 2 and 2.5 gives 3.
  return static_cast<int>(numberAt(g, slot.firstNumber) + 0.5f);
}

float scaleOf(const CommandCall& call) {
  // A missing workspace or a unit factor that is not positive falls back to the current unit
  // scale, so this can be called before the workspace has been checked.
  return call.workspace && call.workspace->unitFactor > 0.0f ? call.workspace->unitFactor : currentUnitScale();
}

bool readLength(EngineGlobals& g, const char* spelling, float scale, float& out) {
  return getLengthParam(g, option(spelling), scale, out);
}

bool readAngle(EngineGlobals& g, const char* spelling, float& out) { return getAngleParam(g, option(spelling), 1.0f, out); }

// The angle as the band keeps it: in [0, 2 pi), then in the y-down sense.
float bandAngle(float a) { return mirrorAngle(normaliseAngle(a)); }

// The "COOrd" point in millimetres; "UIDMIS" without it.
bool readDragStartPoint(EngineGlobals& g, float scale, Point2D& out) {
  if (!has(g, "COOrd")) {
    fail(g, status::UIDMIS);
    return false;
  }
  return getPointParam(g, option("COOrd"), scale, out);
}

// The work record of one construction.
struct DragWork {
  // Codes are gathered here and reach the band together in storeConstruction, so a command that
  // fails halfway does not leave a new kind beside old codes.
  Point2D start;
  float value = 0.0f;
  // What the command fixes: 1 nothing, 2 the start angle, 4 a length or radius, 5 the rise, 6 the
  // run, 7 or 8 one offset of the centre, 9 the centre, 10 the end point, 11 a through point, 12
  // "AT" without a number.
  int16_t given = 1;
  // A further fixed quantity: 1 none, 2 the start angle, 3 the end angle, 4 the radius, 5 the
  // rise, 6 the run, 13 run and end angle, 14 rise and end angle.
  int16_t second = 1;
  // The quantity the pointer drives, as readDigitiseQuantity codes it; 0 when the command names
  // none.
  int16_t driven = 0;
  // 6 circle, 7 line, 8 rectangle, 9 arc, 10 and 11 the two-segment forms.
  int16_t kind = 0;
};

void storeConstruction(EngineWindowLayer& layer, const DragWork& w) {
  RubberBandState& b = layer.band;
  b.startMm = w.start;
  b.kind = w.kind;
  b.given = w.given;
  b.secondGiven = w.second;
  b.drivenField = w.driven;
  refreshBandFormat(layer);
}

// At most one quantity is fixed: the first present of "AT", "HORizontal", "VERtical" and
// "LENgths", in that order; later ones are not read. The value goes into the band only after every
// read has succeeded.
void dragLineConstruction(EngineWindowLayer& layer, EngineGlobals& g, float scale) {
  RubberBandState& b = layer.band;
  DragWork w;
  w.kind = 7;
  if (!readDragStartPoint(g, scale, w.start)) return;
  w.driven = readDigitiseQuantity(g, false);
  if (has(g, "AT")) {
    // "AT" without a number is a case of its own: code 12, and no start angle is stored.
    if (parameterSlot(g, option("AT")).numberCount > 0) {
      w.given = 2;
      if (!readAngle(g, "AT", w.value)) return;
    } else {
      w.given = 12;
    }
  } else if (has(g, "HORizontal")) {
    w.given = 6;
    if (!readLength(g, "HORizontal", scale, w.value)) return;
  } else if (has(g, "VERtical")) {
    w.given = 5;
    if (!readLength(g, "VERtical", scale, w.value)) return;
  } else if (has(g, "LENgths")) {
    w.given = 4;
    if (!readLength(g, "LENgths", scale, w.value)) return;
  }
  b.moveStyle = has(g, "MOVe") ? 1 : 0;
  storeConstruction(layer, w);
  switch (w.given) {
    case 2: b.startAngle = bandAngle(w.value); break;
    case 4: b.givenLength = w.value; break;
    // The band's y runs down, so a rise of 10 upward is kept as -10. A run keeps its sign.
    case 5: b.givenRise = -w.value; break;
    case 6: b.givenRun = w.value; break;
    default: break;
  }
  b.preparedWindow = 0;
}

void dragBoxOrCircle(EngineWindowLayer& layer, EngineGlobals& g, float scale, int16_t kind) {
  RubberBandState& b = layer.band;
  DragWork w;
  w.kind = kind;
  if (!readDragStartPoint(g, scale, w.start)) return;
  w.driven = readDigitiseQuantity(g, false);
  // A circle looks only at "THRough"; the horizontal and vertical options belong to the rectangle.
  // Without a through point the start point is the centre.
  if (kind == 6) {
    if (has(g, "THRough")) {
      Point2D through;
      if (!getPointParam(g, option("THRough"), scale, through)) return;
      w.given = 11;
      b.throughMm = through;
    } else {
      b.centreMm = w.start;
    }
  } else if (has(g, "HORizontal")) {
    w.given = 6;
    if (!readLength(g, "HORizontal", scale, w.value)) return;
  } else if (has(g, "VERtical")) {
    w.given = 5;
    if (!readLength(g, "VERtical", scale, w.value)) return;
  }
  b.moveStyle = has(g, "MOVe") ? 1 : 0;
  storeConstruction(layer, w);
  if (w.given == 6) b.givenRun = w.value;
  if (w.given == 5) b.givenRise = -w.value;
  b.preparedWindow = 0;
}

// The options are read in a fixed order, and each moves the code of what is known onward: a radius
// makes 1 into 4, an angle makes 1 into 2 or 4 into 9, and centre offsets end in 9 once the centre
// is determined. The order of the blocks therefore matters, because each switch relies on the code
// the blocks above it left.
void dragArcConstruction(EngineWindowLayer& layer, EngineGlobals& g, float scale) {
  RubberBandState& b = layer.band;
  DragWork w;
  w.kind = 9;
  if (!readDragStartPoint(g, scale, w.start)) return;
  w.driven = readDigitiseQuantity(g, false);
  if (w.driven == 0) return fail(g, status::UIKNAM);
  if (has(g, "LENgths")) return fail(g, status::UIKCON);
  const float x0 = w.start.x;
  const float y0 = w.start.y;
  const bool reverse = has(g, "REVerse");
  // References into the work record, so each change of code below is what storeConstruction
  // finally sees.
  int16_t& gq = w.given;
  int16_t& s = w.second;
  float r = 0.0f;
  float a = 0.0f;
  float h = 0.0f;
  Point2D centre;
  // The given length from the start point to the centre, signed by the side
  // of the start direction the centre lies on.
  auto lengthToCentre = [&]() {
    // With a start direction of 0, a centre 5 above the start gives 5 and a centre 5 below gives
    // -5.
    const float rho = length(centre - w.start);
    const float phi = directionAngle(w.start, centre);
    b.givenLength = std::sin(phi) * std::cos(a) < 0.0f ? -rho : rho;
  };
  if (has(g, "RADiuss")) {
    if (!readLength(g, "RADiuss", scale, r)) return;
    b.givenLength = r;
    gq = 4;
    b.preparedWindow = 0;
  }
  if (has(g, "AT")) {
    if (!readAngle(g, "AT", a)) return;
    b.startAngle = bandAngle(a);
    if (gq == 1) {
      gq = 2;
    } else {
      gq = 9;
      // The centre lies at a right angle to the left of the start direction. From (0, 0) with
      // radius 5, angle 0 puts it at (0, 5) and 90 degrees at (-5, 0); a negative radius puts it
      // on the right.
      centre = Point2D{x0 - r * std::sin(a), y0 + r * std::cos(a)};
      b.centreMm = centre;
      b.givenCentreRun = centre.x - x0;
      b.givenCentreRise = -(centre.y - y0);
    }
    b.preparedWindow = 0;
  }
  if (has(g, "DSNHORIZ")) {
    if (!readLength(g, "DSNHORIZ", scale, h)) return;
    b.givenCentreRun = h;
    switch (gq) {
      case 1: gq = 7; break;
      case 2:
        gq = 9;
        // The centre must lie on the normal through the start point. When the sine of the start
        // angle is near zero that normal is vertical, so a horizontal offset cannot fix the centre
        // and the division below would be by nearly zero.
        if (std::fabs(std::sin(a)) < kParallelSine) return fail(g, status::UILCON);
        // For a start at (0, 0), 45 degrees and an offset of 3 the normal has slope -1, so the
        // centre is (3, -3) and the signed length -4.243.
        centre = Point2D{x0 + h, y0 + h * std::sin(a + kHalfPi) / std::cos(a + kHalfPi)};
        lengthToCentre();
        b.givenCentreRise = -(centre.y - y0);
        b.centreMm = centre;
        break;
      case 4:
        gq = 9;
        // An offset at least as long as the radius leaves no triangle to solve, and the root below
        // would be of zero or a negative number. The centre then stays level with the start and
        // the offset replaces the radius: radius 5 with offset 7 gives length 7.
        if (std::fabs(h) >= std::fabs(r)) {
          centre.y = y0;
          b.givenLength = h;
        } else {
          // Radius 5 and offset 3 give 4, so from (0, 0) the centre is (3, 4), or (3, -4) with
          // "REVerse".
          const float d = std::sqrt(r * r - h * h);
          centre.y = reverse ? y0 - d : y0 + d;
        }
        centre.x = x0 + h;
        b.givenCentreRise = -(centre.y - y0);
        b.centreMm = centre;
        break;
      // Reached when radius and angle have already fixed the centre; one more offset would be too
      // much.
      default: return fail(g, status::UILDEF);
    }
    b.preparedWindow = 0;
  }
  if (has(g, "DSNVERT")) {
    float v = 0.0f;
    if (!readLength(g, "DSNVERT", scale, v)) return;
    b.givenCentreRise = -v;
    switch (gq) {
      case 1: gq = 8; break;
      case 2:
        gq = 9;
        // The counterpart of the horizontal case: a cosine near zero means a horizontal normal,
        // along which a vertical offset says nothing about the centre.
        if (std::fabs(std::cos(a)) < kParallelSine) return fail(g, status::UILCON);
        centre = Point2D{x0 + v * std::cos(a + kHalfPi) / std::sin(a + kHalfPi), y0 + v};
        lengthToCentre();
        b.givenCentreRun = centre.x - x0;
        b.centreMm = centre;
        break;
      case 4:
        gq = 9;
        // As for the horizontal offset, with the axes exchanged: radius 5 and offset 3 from (0, 0)
        // give the centre (4, 3), or (-4, 3) with "REVerse".
        if (std::fabs(v) >= std::fabs(r)) {
          centre.x = x0;
          b.givenLength = v;
        } else {
          const float d = std::sqrt(r * r - v * v);
          centre.x = reverse ? x0 - d : x0 + d;
        }
        centre.y = y0 + v;
        b.givenCentreRun = centre.x - x0;
        b.centreMm = centre;
        break;
      // Both offsets fix the centre without radius or angle, so these two are derived. Offsets 3
      // and 4 give length 5 and a centre direction of 53.13 degrees; the start direction is a
      // right angle less, -36.87, brought to 323.13. "REVerse" gives length -5 and 143.13 degrees.
      case 7: {
        gq = 9;
        centre = Point2D{x0 + h, y0 + v};
        b.centreMm = centre;
        const float rho = length(centre - w.start);
        const float phi = directionAngle(w.start, centre);
        b.givenLength = reverse ? -rho : rho;
        float turned = reverse ? phi + kHalfPi : phi - kHalfPi;
        if (turned < 0.0f) turned += kTwoPi;
        if (turned > kTwoPi) turned -= kTwoPi;
        b.startAngle = bandAngle(turned);
        break;
      }
      default: return fail(g, status::UILDEF);
    }
    b.preparedWindow = 0;
  }
  float run = 0.0f;
  if (has(g, "HORizontal")) {
    if (!readLength(g, "HORizontal", scale, run)) return;
    b.givenRun = run;
    s = 6;
    b.preparedWindow = 0;
  }
  if (has(g, "VERtical")) {
    float rise = 0.0f;
    if (!readLength(g, "VERtical", scale, rise)) return;
    b.givenRise = -rise;
    // A rise alone is the second quantity. Together with a run it fixes the end point, which is
    // held in the first code as 10 and frees the second again. That works only while nothing else
    // was given first; otherwise the arc would have too many conditions.
    if (s != 6) {
      s = 5;
    } else if (gq == 1) {
      gq = 10;
      s = 1;
      b.endMm = Point2D{x0 + b.givenRun, y0 + rise};
    } else {
      return fail(g, status::UILDEF);
    }
    b.preparedWindow = 0;
  }
  if (has(g, "FINish")) {
    float finish = 0.0f;
    if (!readAngle(g, "FINish", finish)) return;
    b.endAngle = bandAngle(finish);
    // An end angle stands alone as 3, also beside a fixed end point. With a run or a rise it
    // becomes 13 or 14, and then no radius, start angle or centre may have been given.
    if (s == 1) {
      s = 3;
    } else if (s == 6 || s == 5) {
      if (gq != 1) return fail(g, status::UILDEF);
      s = s == 6 ? 13 : 14;
    }
    b.preparedWindow = 0;
  }
  b.moveStyle = has(g, "MOVe") ? 1 : 0;
  if (!failed(g)) storeConstruction(layer, w);
}

void dragTwoSegmentConstruction(EngineWindowLayer& layer, EngineGlobals& g, float scale, int16_t kind) {
  RubberBandState& b = layer.band;
  // The form of kind 11 is handled as that of kind 10 run from its other end: start and end points
  // change places, and so do the two angles.
  const bool backwards = kind == 11;
  DragWork w;
  w.kind = kind;
  Point2D at;
  if (!readDragStartPoint(g, scale, at)) return;
  w.driven = readDigitiseQuantity(g, backwards);
  if (w.driven == 0) return fail(g, status::UIKNAM);
  // When the pointer drives the rise or the run, the end is still open and the offsets are
  // optional; if both are given, the vertical one sets the code. For every other driven quantity
  // the end point must be known, so both offsets are required.
  const bool offsetForm = w.driven == 5 || w.driven == 6;
  w.given = offsetForm ? 1 : 10;
  w.second = 1;
  float h = 0.0f;
  float v = 0.0f;
  if (has(g, "HORizontal")) {
    if (!readLength(g, "HORizontal", scale, h)) return;
    b.givenRun = h;
    if (offsetForm) w.given = 6;
  } else if (!offsetForm) {
    return fail(g, status::UIDMIS);
  }
  if (has(g, "VERtical")) {
    if (!readLength(g, "VERtical", scale, v)) return;
    b.givenRise = -v;
    if (offsetForm) w.given = 5;
  } else if (!offsetForm) {
    return fail(g, status::UIDMIS);
  }
  if (has(g, "RADiuss")) {
    if (!readLength(g, "RADiuss", scale, b.givenLength)) return;
    w.second = 4;
  }
  // An angle at one end: "AT" at the start of "SC", at the end of "CS";
  // "FINish" the other way round.
  auto endAngle = [&](const char* spelling, bool atStart) {
    float angle = 0.0f;
    if (!readAngle(g, spelling, angle)) return false;
    // There is room for one further quantity only, so an angle after a radius, or a second angle,
    // is refused.
    if (w.second != 1) {
      fail(g, status::UILCON);
      return false;
    }
    const bool start = atStart != backwards;
    // Running the path the other way turns its direction by half a turn: 30 degrees becomes 210.
    if (backwards) angle += kPi;
    w.second = start ? 2 : 3;
    (start ? b.startAngle : b.endAngle) = bandAngle(angle);
    b.preparedWindow = 0;
    return true;
  };
  if (has(g, "AT") && !endAngle("AT", true)) return;
  if (has(g, "FINish") && !endAngle("FINish", false)) return;
  // From (10, 10) with offsets 20 and 5 the far point is (30, 15). Kind 10 starts at (10, 10) and
  // ends at (30, 15), kind 11 the reverse. In the open form both ends begin at the given point.
  const Point2D far = offsetForm ? at : Point2D{at.x + h, at.y + v};
  b.moveStyle = has(g, "MOVe") ? 1 : 0;
  w.start = backwards ? far : at;
  b.endMm = backwards ? at : far;
  storeConstruction(layer, w);
  b.preparedWindow = 0;
}

// The "COOrd" point in whole pixels of the view: its transform, then 1/0.29
// pixels a millimetre, y from the view's height down.
void viewPixel(const EngineView& view, Point2D mm, int32_t& x, int32_t& y) {
  Point2D q;
  transformPoint(mm, view.transform, q);
  // With a display height of 600, a point transformed to (29, 29) millimetres lands on pixel (100,
  // 500).
  x = static_cast<int32_t>(std::lround(q.x * kPixelsPerMm));
  y = view.displayHeight - static_cast<int32_t>(std::lround(q.y * kPixelsPerMm));
}

// The ghost segments of one item of the scan.
void addItemGhosts(EngineWindowLayer& layer, const CommandCall& call, Item* item, OutlineRequest& request) {
  switch (item->kind) {
    case ItemKind::Line:
    case ItemKind::Bezier: addItemOutline(layer, *item, request); return;
    case ItemKind::Image:
      request.item = item;
      addImageOutline(layer, request);
      return;
    default: break;
  }
  const int kind = static_cast<int>(item->kind);
  // Only the kinds numbered 3 to 8 are broken up into simpler pieces; other kinds get no outline.
  if (kind < 3 || kind > 8) return;
  Item* pieces = nullptr;
  explodeItem(call.workspace, call.view, false, item, &pieces);
  // Owns the whole chain of pieces, so it is freed even when the loop stops early because the
  // request is full.
  ItemListPtr owned(pieces);
  for (Item* piece = pieces; piece && !request.full; piece = piece->next) {
    if (piece->kind == ItemKind::Line || piece->kind == ItemKind::Bezier) {
      addItemOutline(layer, *piece, request);
      continue;
    }
    if (piece->kind != ItemKind::Text) continue;
    // A text: its box, a fifth of its size inside the measured extent.
    const TextPlacement& t = static_cast<const TextItem*>(piece)->placement;
    // A text of size 5 measured as 20 by 7 gets a margin of 1 on each side, leaving a box of 18 by
    // 5.
    const float m = 0.2f * t.size;
    const Point2D u{std::cos(t.angle), std::sin(t.angle)};
    const Point2D v{-u.y, u.x};
    const Point2D corner = t.position + u * m + v * m;
    const float along = t.width - 2.0f * m;
    const float across = t.height - 2.0f * m;
    const Point2D box[5] = {corner, corner + u * along, corner + u * along + v * across, corner + v * across, corner};
    // Sides 0 and 2 run along the text and 1 and 3 across it, so their lengths are already known
    // and passed on.
    for (int i = 0; i < 4; ++i)
      addStraightOutline(layer, box[i].x, box[i].y, box[i + 1].x, box[i + 1].y, i % 2 == 0 ? along : across,
                         request);
  }
}

// A pixel point of the view for a millimetre point.
Point2D pixelsOf(const EngineWindowLayer& layer, Point2D mm) {
  // The point was taken by value, so converting it in place leaves the caller's point alone.
  mmPointToPixels(layer, 1, mm);
  return mm;
}

// The lines that end at the point follow the pointer with that end (kind 3).
void dragLinesAtPoint(EngineWindowLayer& layer, EngineGlobals& g, const CommandCall& call, Point2D point,
                      int32_t x, int32_t y, int16_t lock) {
  EngineView& view = *call.view;
  const ItemFilter& filter = commandItemFilter();
  // The view's own filter counts only when the command names neither a filter nor a section.
  const bool viewFilter = filterAcceptsAll(&filter) && !has(g, "SECtion");
  // A line from the point to itself serves as the walk's window, which limits the walk to items at
  // that point.
  ItemListPtr window(makeLine(point, point));
  ItemWalk* walk = nullptr;
  startItemWalk(view.sectionCursor, window.get(), kPointTolerance, &filter, true, identityTransform(), true, &walk);
  std::vector<EchoNode> nodes;
  for (Item* item = nextWalkItem(&walk); item; item = nextWalkItem(&walk)) {
    // Takes ownership at once, so every continue below frees the item.
    ItemListPtr copy(item);
    if (viewFilter && item->typeCode != kAlwaysPickedType && !itemPassesFilter(call.workspace, &view.filter, item))
      continue;
    if (item->kind != ItemKind::Line && item->kind != ItemKind::Bezier) continue;
    Point2D first, last;
    itemStartPoint(item, &first);
    lineEndPoint(item, &last);
    const bool startHere = pointsCoincide(first, point);
    const bool endHere = pointsCoincide(last, point);
    // Equal answers mean that neither end is at the point, or that both are, as on a closed curve.
    // In neither case is there one end to move and one to hold.
    if (startHere == endHere) continue;
    if (endHere) reverseItem(*item);  // the moving end is the start
    EchoNode node;
    if (const LineItem* line = asLine(item)) {
      node.kind = 1;
      // After the reversal the end is the point that stays fixed.
      node.base = pixelsOf(layer, line->geometry.end);
      // An arc keeps its sweep, turned into the band's y-down sense.
      const bool arc = line->geometry.radius >= 0.0f;
      // Marks an arc with 1 and a straight line with 0; a negative radius is how a line item says
      // it is straight.
      node.control1.y = arc ? 1.0f : 0.0f;
      node.bulge = arc ? -line->geometry.sweep : 0.0f;
    } else if (const BezierItem* curve = asBezier(item)) {
      node.kind = 2;
      node.referenceEnd = pixelsOf(layer, curve->start);
      node.control1 = pixelsOf(layer, curve->control1);
      node.control2 = pixelsOf(layer, curve->control2);
      node.base = pixelsOf(layer, curve->end);
    }
    nodes.push_back(node);
  }
  endItemWalk(&walk);
  // With nothing to drag the band is not started, and no error is set.
  if (nodes.empty()) return;
  setNodeListEcho(layer, std::move(nodes));
  beginRubberBand(layer, x, y, lock, 3);
}

// The cubic Bezier of one item (start, two controls, end, millimetres): a
// curve as it is, a straight line with its controls at the thirds, an arc
// (up to a half turn) by the usual tangent-length rule; false for anything
// else.
bool bezierOfItem(const Item& item, Point2D (&p)[4]) {
  if (const BezierItem* curve = asBezier(&item)) {
    p[0] = curve->start;
    p[1] = curve->control1;
    p[2] = curve->control2;
    p[3] = curve->end;
    return true;
  }
  const LineItem* line = asLine(&item);
  if (!line) return false;
  const SegmentGeom& s = line->geometry;
  p[0] = s.start;
  p[3] = s.end;
  // A negative radius marks a straight line. From (0, 0) to (9, 0) the controls are (3, 0) and (6,
  // 0).
  if (s.radius < 0.0f) {
    p[1] = s.start + (s.end - s.start) / 3.0f;
    p[2] = s.start + (s.end - s.start) * (2.0f / 3.0f);
    return true;
  }
  // For a quarter circle of radius 10 about the origin, from (10, 0) to (0, 10), the factor is
  // 0.5523 and the controls are (10, 5.523) and (5.523, 10). A negative sweep makes the factor
  // negative and so turns both tangents round.
  const float k = 4.0f / 3.0f * std::tan(s.sweep / 4.0f);
  const Point2D r0 = s.start - s.centre;
  const Point2D r1 = s.end - s.centre;
  p[1] = s.start + Point2D{-r0.y, r0.x} * k;
  p[2] = s.end - Point2D{-r1.y, r1.x} * k;
  return true;
}

// One curve for a chain of lines, arcs and curves: from the first start to
// the last end, leaving along the first piece's direction and arriving along
// the last's, each control a third of the chord out.
bool bezierOfChain(const Item& chain, Point2D (&p)[4]) {
  // A chain of one item keeps its exact curve; only longer chains are approximated.
  if (!chain.next) return bezierOfItem(chain, p);
  const Item* last = &chain;
  while (last->next) last = last->next;
  Point2D head[4], tail[4];
  if (!bezierOfItem(chain, head) || !bezierOfItem(*last, tail)) return false;
  p[0] = head[0];
  p[3] = tail[3];
  const float third = length(p[3] - p[0]) / 3.0f;
  const Point2D out = head[1] - head[0];
  const Point2D in = tail[3] - tail[2];
  const float outLength = length(out);
  const float inLength = length(in);
  // A piece whose control lies on its end point has no direction. The control then stays on the
  // end point, which also avoids dividing by zero.
  p[1] = outLength > 0.0f ? p[0] + out * (third / outLength) : p[0];
  p[2] = inLength > 0.0f ? p[3] - in * (third / inLength) : p[3];
  return true;
}

// The Bezier control drag (kinds 4 and 5): the control next to the curve's
// end nearer the grip point follows the pointer.
void dragBezierControl(EngineWindowLayer& layer, EngineGlobals& g, float scale) {
  RubberBandState& b = layer.band;
  Point2D grip;
  if (!readDragStartPoint(g, scale, grip)) return;
  // The curve of the named item, or without one of the chain a loop pick
  // left in the first entry of the marked items.
  const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
  Point2D p[4];
  if (optionPresent(g, kLeadingArgument) && slot.numberCount > 0) {
    Item* item = nullptr;
    SectionCursor cursor;
    if (!getItemParam(g, slot.firstNumber, slot.textCount > 0 ? slot.firstText : 0, false, item, cursor)) return;
    // The curve is copied into p before the item is freed, so item and section can be released
    // ahead of the error return.
    const bool fitted = item && bezierOfItem(*item, p);
    freeItem(&item);
    releaseTargetSection(cursor);
    if (!fitted) return fail(g, status::UILDAT);
  } else {
    const Item* chain = loopTableChain(0);
    if (!chain) return fail(g, status::UIDMIS);
    if (!bezierOfChain(*chain, p)) return fail(g, status::UILDAT);
  }
  // 4 moves the first control, when the grip is nearer the start; 5 moves the second, also when
  // both distances are equal.
  const int16_t kind = length(p[3] - grip) > length(p[0] - grip) ? 4 : 5;
  b.startMm = p[0];
  b.endMm = p[3];
  // For these kinds the centre and through fields carry the first and second control point.
  b.centreMm = p[1];
  b.throughMm = p[2];
  b.given = 1;
  b.secondGiven = 1;
  b.kind = kind;
  const CScreenPlot* surface = layer.windows.surface.get();
  const int16_t window = b.preparedWindow > 0 && surface && surface->window ? b.preparedWindow : 1;
  b.warpCount = window;
  prepareRubberBand(layer, window);
  const Point2D moving = pixelsOf(layer, kind == 4 ? p[1] : p[2]);
  // The band is anchored at the control itself and not at the grip point, which only chose the
  // control.
  b.anchorX = static_cast<int32_t>(moving.x);
  b.anchorY = static_cast<int32_t>(moving.y);
  refreshBandFormat(layer);
  beginRubberBand(layer, b.anchorX, b.anchorY, 0, kind);
}

// The items, arc-ends and line-ends echoes (kinds 0, 2, 3).
void dragItems(EngineWindowLayer& layer, EngineGlobals& g, const CommandCall& call, float scale) {
  // "ARC" is tested before "LN", and with neither word whole items are dragged.
  const int shape = has(g, "ARC") ? 2 : has(g, "LN") ? 3 : 0;
  EngineView& view = *call.view;
  SectionCursor target;
  CommandFilterReset resetFilter;
  if (shape == 0 || shape == 3) {
    if (!has(g, "COOrd")) return fail(g, status::UIDMIS);
    if (!getTargetSection(g, false, target)) return;
    // From here on the target section is held, so each way out has to release it.
    if (!buildItemFilterWithLevel(g, call.workspace, 0)) return releaseTargetSection(target);
  }
  int16_t lock = 0;
  if (has(g, "AT")) {
    float angle = 0.0f;
    if (!readAngle(g, "AT", angle)) return releaseTargetSection(target);
    // Only whether the angle is zero is kept: 1 for zero, 2 for any other angle, and 0 when "AT"
    // is missing.
    lock = angle != 0.0f ? 2 : 1;
  }
  Point2D point;
  int32_t x = 0, y = 0;
  if (has(g, "COOrd")) {
    if (!getPointParam(g, option("COOrd"), scale, point)) return releaseTargetSection(target);
    viewPixel(view, point, x, y);
  }
  // This form looks up no target section, so there is none to release. Without a named item the
  // end points stay as they were set before, for instance by setEchoLineFromDesignPoints.
  if (shape == 2) {
    const ParameterSlot& slot = parameterSlot(g, kLeadingArgument);
    if (optionPresent(g, kLeadingArgument) && slot.numberCount > 0) {
      Item* item = nullptr;
      SectionCursor cursor;
      if (!getItemParam(g, slot.firstNumber, slot.textCount > 0 ? slot.firstText : 0, false, item, cursor)) return;
      const bool curve = item && (item->kind == ItemKind::Line || item->kind == ItemKind::Bezier);
      Point2D first, last;
      if (curve) {
        itemStartPoint(item, &first);
        lineEndPoint(item, &last);
      }
      freeItem(&item);
      releaseTargetSection(cursor);
      // Checked only after the item and its section have been released, so the error path leaks
      // neither.
      if (!curve) return fail(g, status::UILDAT);
      int32_t x1, y1, x2, y2;
      viewPixel(view, first, x1, y1);
      viewPixel(view, last, x2, y2);
      setArcEchoPoints(layer, static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                       static_cast<int16_t>(y2));
    }
    beginRubberBand(layer, 0, 0, 0, 2);
    return;
  }
  if (shape == 3) {
    dragLinesAtPoint(layer, g, call, point, x, y, lock);
    return releaseTargetSection(target);
  }
  // The band is begun first, and the scan then adds its outlines to it.
  beginRubberBand(layer, x, y, lock, 0);
  ItemScan* scan = nullptr;
  createItemScan(target, &commandItemFilter(), true, view.transform, kItemScanMode, &scan);
  OutlineRequest request;
  Item* item = nullptr;
  nextScanItem(&scan, &item);
  while (item) {
    // Once the request is full, the remaining items are only fetched and freed. A status code set
    // on the way ends the scan early.
    if (!request.full) addItemGhosts(layer, call, item, request);
    freeItem(&item);
    if (failed(g)) break;
    nextScanItem(&scan, &item);
  }
  endItemScan(&scan);
  releaseTargetSection(target);
}

}  // namespace

// The table's order decides when several words are present: the first one found wins. 0 means that
// none is.
int16_t readDigitiseQuantity(const EngineGlobals& g, bool reversed) {
  struct Field {
    const char* word;
    int16_t code;
  };
  static constexpr Field kFields[] = {{"DSTANG", 2},  {"DENDANG", 3},  {"DLENGTH", 4}, {"DRISE", 5},
                                      {"DRUN", 6},    {"DCENRISE", 7}, {"DCENRUN", 8}, {"DCENX", 9},
                                      {"DTHRUX", 11}, {"DTOX", 10},    {"LONG", 16}};
  for (const Field& f : kFields) {
    if (!has(g, f.word)) continue;
    // Running a path from its other end swaps start angle and end angle: 5 - 2 = 3 and 5 - 3 = 2.
    if (reversed && (f.code == 2 || f.code == 3)) return static_cast<int16_t>(5 - f.code);
    return f.code;
  }
  return 0;
}

void refreshBandFormat(EngineWindowLayer& layer) {
  RubberBandState& b = layer.band;
  // Zero marks the band as not laid out in pixels, so values that depend on the format are not
  // used stale.
  b.preparedWindow = 0;
  bandFormatOfWorkspace(layer, b.unitFactor, b.formatLetter, b.decimals);
  // The surface the band draws on gives the screen's size.
  const CScreenPlot* surface = layer.windows.surface.get();
  const int32_t side = surface ? std::min(surface->clientWidth, surface->clientHeight) : 0;
  // The division is between whole numbers: an 800 by 600 surface gives 600 / 23 = 26. Without a
  // surface the side is 0 and the snap aperture alone decides.
  b.arcCap = std::max(b.snapAperture, static_cast<float>(side / 23));
}

void dragCommand(EngineWindowLayer& layer, const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  RubberBandState& b = layer.band;
  // The order must match kFormWords, because the index of the word found becomes the form. A new
  // form needs the same place in both lists, ahead of kItems, which is both the number of words
  // and the form used when none is present. An earlier word wins over a later one.
  enum Form { kAxis, kSnapMarker, kAperture, kAngleStep, kStepIndex, kArc, kLineEnds, kBezier, kLine, kRectangle,
              kCircle, kLineArc, kArcLine, kItems };
  static constexpr const char* kFormWords[] = {"AXIs", "POINTSNAP", "SIZes", "ABOut", "SCAle", "ARC", "LN",
                                               "BEZIERs", "DN", "RECT", "CIRcle", "SC", "CS"};
  int form = kItems;
  for (int i = 0; i < kItems; ++i)
    if (has(g, kFormWords[i])) {
      form = i;
      break;
    }
  // The workspace's plot is the output object the band is echoed for.
  if (!call.workspace || !call.view) fail(g, status::UIPNOC);
  const float scale = scaleOf(call);
  // A DRAG without "OURUN" clears the overrun, so none carries over from an earlier command. With
  // it, the mode is 1 when "EITHER" is present and 2 otherwise.
  if (!failed(g) && has(g, "OURUN")) {
    if (!readLength(g, "OURUN", scale, b.givenOverrun)) return;
    b.overrunMode = has(g, "EITHER") ? 1 : 2;
  } else {
    b.givenOverrun = 0.0f;
    b.overrunMode = 0;
  }
  if (failed(g)) return;
  // Stored before the form runs, because helpers such as pixelsOf are handed only the layer.
  layer.view = call.view;
  layer.workspace = call.workspace;
  switch (form) {
    case kAxis: {
      int16_t mode = 0;
      // If the number cannot be read, the axis mode stays as it was.
      if (getCountParam(g, option("AXIs"), mode)) b.axisMode = mode;
      return;
    }
    case kSnapMarker: {
      Point2D p;
      if (!readDragStartPoint(g, scale, p)) return;
      b.snapMarkerMm = p;
      b.preparedWindow = 0;
      b.snapMarkerOn = true;
      return;
    }
    case kAperture: {
      int16_t size = 0;
      if (!getCountParam(g, option("SIZes"), size)) return;
      b.snapAperture = size;
      // The interpreter keeps the same tolerance in millimetres: 10 pixels become 2.9.
      g.interpreter.screenCursorTolerance = static_cast<float>(size) * kMmPerPixel;
      return;
    }
    // "NEAr" chooses the second of the two settings, here and for the step index.
    case kAngleStep:
      (has(g, "NEAr") ? b.angleStep2 : b.angleStep1) = static_cast<int16_t>(roundedValue(g, "ABOut"));
      b.preparedWindow = 0;
      return;
    case kStepIndex:
      (has(g, "NEAr") ? b.stepIndex2 : b.stepIndex1) = static_cast<int16_t>(roundedValue(g, "SCAle"));
      b.preparedWindow = 0;
      return;
    case kArc:
      // With a start point "ARC" constructs a new arc; without one it echoes an arc between two
      // end points.
      if (has(g, "COOrd")) return dragArcConstruction(layer, g, scale);
      return dragItems(layer, g, call, scale);
    case kLineEnds:
    case kItems: return dragItems(layer, g, call, scale);
    case kBezier: return dragBezierControl(layer, g, scale);
    case kLine: return dragLineConstruction(layer, g, scale);
    case kRectangle: return dragBoxOrCircle(layer, g, scale, 8);
    case kCircle: return dragBoxOrCircle(layer, g, scale, 6);
    case kLineArc: return dragTwoSegmentConstruction(layer, g, scale, 10);
    case kArcLine: return dragTwoSegmentConstruction(layer, g, scale, 11);
    default: return;
  }
}

// Sets the end points only. The echo begins with a later DRAG of the "ARC" form that names no
// item.
void setEchoLineFromDesignPoints(EngineWindowLayer& layer, Point2D a, Point2D b) {
  const Point2D p = pixelsOf(layer, a);
  const Point2D q = pixelsOf(layer, b);
  setArcEchoPoints(layer, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), static_cast<int16_t>(q.x),
                   static_cast<int16_t>(q.y));
}

// Formats the value of the quantity named in the command as the band shows it, then writes the
// text to the first named variable and a number code to the second.
void getPromptCommand(EngineWindowLayer& layer, const CommandCall& call) {
  EngineGlobals& g = engineGlobals();
  const RubberBandState& b = layer.band;
  const int16_t f = readDigitiseQuantity(g, false);
  if (f == 0) return fail(g, status::UIDMIS);
  // Nothing laid out in pixels yet: no input at all, or the last from the
  // text window.
  if (b.preparedWindow == 0 && layer.loop.lastInputWindow <= 1) return fail(g, status::UIDMIS);
  if (b.noSolution) return fail(g, status::UILCON);
  char letter = 'Q';
  int decimals = 0;
  int width = 0;
  readoutFormat(b, f, letter, decimals, width);
  // The two angles are shown with two decimals, whatever the length format says.
  if (f == 2 || f == 3) decimals = 2;
  const FieldText text = formatFieldValue(layer, f, width, decimals, letter);
  int code = text.code;
  // The field number does not change here, so at most one of these shifts applies: a code of 9 is
  // stored as 3 for field 2, as 7 for field 5 and as 5 for field 6.
  if (f == 2 || f == 3) code -= 6;
  if (f == 5 || f == 7) code -= 2;
  if (f == 6 || f == 8) code -= 4;
  const StatementNames& names = g.interpreter.names;
  if (names.nameSlotCount < 2 || !call.workspace) return fail(g, status::UIDMIS);
  // Both variables are checked before either is written, so a wrong type changes neither.
  if (names.nameSlots[0].kind != kTextVariable || names.nameSlots[1].kind != kNumberVariable)
    return fail(g, status::UIVTYP);
  VariableWorkspace* store = &call.workspace->variables.store;
  setStringVariablePath(store, g.statusCode, names.nameSlots[0], 1, text.text.data(),
                        static_cast<int>(text.text.size()));
  // The code is stored only if storing the text succeeded.
  if (g.statusCode.isBlank())
    setNumberVariablePath(store, g.statusCode, names.nameSlots[1], 1, static_cast<float>(code));
}

void addBandCommandHandlers(CommandHandlers& table) {
  // The window layer is fetched when the command runs, not when the handlers are registered.
  table.set(handlerSlot(commandCodeOf("DRAG")),
            [](const CommandCall& call) { dragCommand(engineWindowLayer(), call); });
  table.set(handlerSlot(commandCodeOf("GETPROMPT")),
            [](const CommandCall& call) { getPromptCommand(engineWindowLayer(), call); });
}

}  // namespace engine
