/*
 * Turns the placement options of the parsed command into one transform plus the from, base, offset
 * and target points. getPositionArgs works in a fixed order: scaling about the base, then
 * mirroring and rotation, then translation, each step composed onto the result of the one before.
 * A lone from point with a target line goes through positionToLine instead, which looks up the
 * line, offsets it if asked and intersects it with a guide. getPlacementPoint runs getPositionArgs
 * and adds the shift that POSition needs. A failure leaves a status in the engine globals and
 * comes back as false.
 */
#include "engine/command_params/placement.h"

#include <cmath>

#include "engine/base/item.h"
#include "engine/base/vectors.h"
#include "engine/command_params/command_filter.h"
#include "engine/command_params/guide_line.h"
#include "engine/command_params/item_params.h"
#include "engine/command_params/param_report.h"
#include "engine/command_params/parsed_command.h"
#include "engine/context/current_context.h"
#include "engine/context/cursor.h"
#include "engine/context/workspace.h"
#include "engine/geometry/item_list.h"
#include "engine/geometry/line_items.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segment_parts.h"
#include "engine/geometry/transform.h"
#include "engine/sections/section_cursor.h"
#include "platform/status_codes.h"

namespace engine {

namespace {

constexpr float kDegree = 0.01745329f;
// 720 degrees converts to about 12.566369, just below this limit, so two full turns either way
// still pass.
constexpr float kMaxAngle = 12.566371f;  // 4 pi
constexpr float kMaxLength = 1000000.0f;
// Smallest cosine or sine used as a divisor; 0.00001 is reached about 0.0006 degrees away from the
// vertical or horizontal.
constexpr float kSmallTrig = 0.00001f;

// Option numbers looked up by keyword. The members are filled by position, so their order must
// match the initializer in options().
struct Options {
  int stretch, scale, negate, aboutLine, about, from, position, by, byX, byY, byAngle, byLength, pickup, toLine,
      toLineOff, rotate;
};

// The lookup runs once, on the first call, and later calls share the same constant object.
const Options& options() {
  static const Options o{optionKeywordNumber("STRetch"),  optionKeywordNumber("SCAle"),
                         optionKeywordNumber("NEGate"),   optionKeywordNumber("ABOUTLINE"),
                         optionKeywordNumber("ABOut"),    optionKeywordNumber("FROm"),
                         optionKeywordNumber("POSition"), optionKeywordNumber("BY"),
                         optionKeywordNumber("BYX"),      optionKeywordNumber("BYY"),
                         optionKeywordNumber("BYANGLE"),  optionKeywordNumber("BYLENGTH"),
                         optionKeywordNumber("PICKUP"),   optionKeywordNumber("TOLine"),
                         optionKeywordNumber("TOLINEOFF"), optionKeywordNumber("ROTate")};
  return o;
}

float firstNumber(const EngineGlobals& g, int option) { return numberAt(g, parameterSlot(g, option).firstNumber); }

// Reflection of the result about the vertical (x) or horizontal (y) line
// through the base.
void mirror(Transform2D& t, Point2D base, bool mirrorX, bool mirrorY) {
  // Negating the row and reflecting the origin keeps the base fixed: with base.x = 10 the identity
  // becomes x' = 20 - x, so 10 stays and 12 goes to 8.
  if (mirrorX) {
    t.a = -t.a;
    t.b = -t.b;
    t.ox = 2.0f * base.x - t.ox;
  }
  if (mirrorY) {
    t.c = -t.c;
    t.d = -t.d;
    t.oy = 2.0f * base.y - t.oy;
  }
}

// The status is set after the report, so the given code is the one that stands when the caller
// sees false.
bool fail(EngineGlobals& g, int option, float unitScale, platform::StatusCode code) {
  describeFailedParam(g, option, unitScale);
  g.statusCode.set(code);
  return false;
}

// The offset of the BYANGLE family; false with the status set.
bool angleOffset(EngineGlobals& g, const Options& o, float unitScale, Point2D& offset) {
  const float angle = firstNumber(g, o.byAngle) * kDegree;
  if (std::fabs(angle) > kMaxAngle) return fail(g, o.byAngle, unitScale, status::UIDVAL);
  Point2D pickup{0.0f, 0.0f};
  // PICKUP counts only with all four numbers; otherwise the vector stays (0, 0) and nothing is
  // subtracted below.
  if (optionPresent(g, o.pickup) && parameterSlot(g, o.pickup).numberCount == 4) {
    Point2D p1, p2;
    if (!getRectangleParam(g, o.pickup, unitScale, false, p1, p2)) return false;
    pickup = p2 - p1;
  }
  const float cs = std::cos(angle);
  const float sn = std::sin(angle);
  if (optionPresent(g, o.byLength)) {
    float length = unitScale * firstNumber(g, o.byLength);
    if (std::fabs(length) > kMaxLength) {
      g.statusCode.set(status::UILSIZ);
      return false;
    }
    // Only the part of the pickup vector that lies along the direction is taken off. At 90 degrees
    // with BYLENGTH 10 and a pickup of (3, 4), 10 - 4 leaves 6, so the offset is about (0, 6).
    length -= pickup.x * cs + pickup.y * sn;
    offset = Point2D{length * cs, length * sn};
  } else if (optionPresent(g, o.byX)) {
    if (!getLengthParam(g, o.byX, unitScale, offset.x)) return false;
    offset.x -= pickup.x;
    if (std::fabs(cs) < kSmallTrig) {
      g.statusCode.set(status::UIDIVZ);
      return false;
    }
    // The y part follows from the slope of the direction: at 45 degrees, BYX 10 with a pickup of
    // (3, 4) gives x = 7 and y = 7. Near the vertical no x distance can fix y, hence the check
    // before the division.
    offset.y = sn * offset.x / cs;
  } else if (optionPresent(g, o.byY)) {
    if (!getLengthParam(g, o.byY, unitScale, offset.y)) return false;
    offset.y -= pickup.y;
    if (std::fabs(sn) < kSmallTrig) {
      g.statusCode.set(status::UIDIVZ);
      return false;
    }
    offset.x = cs * offset.y / sn;
  } else {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  return true;
}

// The transform moved so that the from point lands on the target; the
// offset is what the from point moves by.
void landOnTarget(Placement& out) {
  Point2D moved;
  // The from point is sent through the finished scaling and rotation first, and only the remaining
  // gap is added. With a scale of 2 about the origin, from (2, 0) moves to (4, 0); a target of
  // (10, 0) then adds 6 to ox, while the offset is 8.
  transformPoint(out.from, out.transform, moved);
  out.transform.ox += out.target.x - moved.x;
  out.transform.oy += out.target.y - moved.y;
  out.offset = out.target - out.from;
}

// The segment of the referenced target line; false with the status set.
bool targetLineSegment(EngineGlobals& g, int option, SegmentGeom& segment, bool& construction) {
  const ParameterSlot& s = parameterSlot(g, option);
  Item* item = nullptr;
  if (!getItemReferenceParam(g, s.firstNumber, s.firstText, item)) return false;
  construction = false;
  bool ok = true;
  if (const ConItem* con = asCon(item)) {
    conToSegment(*con, &segment);
    construction = true;
  } else if (const LineItem* line = asLine(item)) {
    segment = line->geometry;
  } else {
    g.statusCode.set(status::UILDAT);
    ok = false;
  }
  // The looked-up item is released on the success and the wrong-type path alike; the segment keeps
  // its own copy of the geometry.
  freeItem(&item);
  return ok;
}

// The segment offset sideways by the distance; "UIKNON" when nothing is left.
bool offsetTargetLine(EngineGlobals& g, float distance, SegmentGeom& segment) {
  // offsetPath works on an item list, so the segment is wrapped in a temporary line item. The call
  // may change the list head, so from here on the result is read and freed through list, not line.
  LineItem* line = newItemOf<LineItem>();
  line->geometry = segment;
  Item* list = line;
  const bool empty = offsetPath(distance, true, &list) || asLine(list) == nullptr;
  // The geometry must be copied out before the list is freed.
  if (!empty) segment = asLine(list)->geometry;
  freeItemList(&list);
  if (empty) g.statusCode.set(status::UIKNON);
  return !empty;
}

}  // namespace

bool positionToLine(EngineGlobals& g, float unitFactor, bool rebuilding, Point2D from, Point2D& target) {
  const Options& o = options();
  const int at = optionKeywordNumber("AT");
  float angle = 0.0f;
  // The guide is checked before the line is looked up, so a command without one answers "UIDMIS"
  // whatever its line reference says. Without AT the angle passed on stays 0.
  if (optionPresent(g, at)) {
    angle = firstNumber(g, at) * kDegree;
    if (std::fabs(angle) > kMaxAngle) return fail(g, at, unitFactor, status::UIDVAL);
  } else if (!optionPresent(g, o.byX) && !optionPresent(g, o.byY) && !optionPresent(g, optionKeywordNumber("TOX")) &&
             !optionPresent(g, optionKeywordNumber("TOY"))) {
    g.statusCode.set(status::UIDMIS);
    return false;
  }
  const bool withOffset = optionPresent(g, o.toLineOff);
  const int lineOption = withOffset ? o.toLineOff : o.toLine;
  SegmentGeom segment;
  bool construction = false;
  if (!targetLineSegment(g, lineOption, segment, construction)) return false;
  if (withOffset) {
    // The first number of TOLINEOFF belongs to the line reference, so the distance is the entry
    // right after it.
    const float distance = numberAt(g, parameterSlot(g, lineOption).firstNumber + 1) * unitFactor;
    if (std::fabs(distance) > kMaxLength) {
      g.statusCode.set(status::UILSIZ);
      return false;
    }
    if (!offsetTargetLine(g, distance, segment)) return false;
  }
  return intersectGuideLine(g, unitFactor, from, angle, segment, construction, rebuilding, target);
}

// The origin terms keep the base in place. For 90 degrees about (1, 0) they are (1, -1): the point
// (1, 0) maps to itself and (2, 0) to (1, 1). The transform is both an input and the result of the
// composition.
void rotateAboutBase(Transform2D& transform, Point2D base, float theta) {
  const float cs = std::cos(theta);
  const float sn = std::sin(theta);
  const Transform2D r{(1.0f - cs) * base.x + sn * base.y, (1.0f - cs) * base.y - sn * base.x, cs, -sn, sn, cs};
  composeTransform(transform, r, transform);
}

// For callers that have no use for the section cursor the longer overload takes; it is dropped on
// return.
bool getLineOrArcParam(EngineGlobals& g, int numberEntry, int textEntry, bool allowConstruction, SegmentGeom& out,
                       bool& isConstruction) {
  SectionCursor cursor;
  return getLineOrArcParam(g, numberEntry, textEntry, allowConstruction, out, isConstruction, cursor);
}

bool getPositionArgs(EngineGlobals& g, float unitScale, Placement& out) {
  const Options& o = options();
  out = Placement{};
  // 1. Scale factors; a negative factor mirrors.
  float fx = 1.0f, fy = 1.0f;
  if (optionPresent(g, o.stretch)) {
    const ParameterSlot& s = parameterSlot(g, o.stretch);
    fx = numberAt(g, s.firstNumber);
    fy = numberAt(g, s.firstNumber + 1);
  }
  if (optionPresent(g, o.scale)) {
    fx *= firstNumber(g, o.scale);
    fy *= firstNumber(g, o.scale);
  }
  // The signs are split off after the factors are multiplied, so a negative STRetch and a negative
  // SCAle cancel. From here on fx and fy are magnitudes and the flags alone carry the mirroring.
  bool mirrorX = fx < 0.0f, mirrorY = fy < 0.0f;
  fx = std::fabs(fx);
  fy = std::fabs(fy);
  // 2. NEGate 1 mirrors x, 2 y, 3 both.
  if (optionPresent(g, o.negate)) {
    const int n = static_cast<int>(firstNumber(g, o.negate) + 0.5f);
    // The flags are toggled, not set: STRetch -1 1 together with NEGate 1 leaves x unmirrored.
    if (n % 2 != 0) mirrorX = !mirrorX;
    if (n > 1) mirrorY = !mirrorY;
  }
  const bool fromWithBy = optionPresent(g, o.from) && optionPresent(g, o.by);
  const bool toLine = optionPresent(g, o.toLine) || optionPresent(g, o.toLineOff);
  // 3. Base point.
  float mirrorAngle = 0.0f;
  const bool aboutLine = optionPresent(g, o.aboutLine);
  if (aboutLine) {
    const ParameterSlot& s = parameterSlot(g, o.aboutLine);
    SegmentGeom line;
    bool isConstruction = false;
    if (!getLineOrArcParam(g, s.firstNumber, s.firstText, true, line, isConstruction)) return false;
    out.base = line.start;
    float length = 0.0f;
    polarBetween(line.start, line.end, length, mirrorAngle);
    // Mirroring about the horizontal through the line's start and then turning by twice the line's
    // angle equals mirroring about the line. For a line at 45 degrees through the origin, (1, 0)
    // stays put in the mirroring and the 90 degree turn takes it to (0, 1). Only the end points
    // count, so an arc acts through its chord.
    mirrorAngle *= 2.0f;
    mirrorY = true;
  } else if (optionPresent(g, o.about)) {
    // ABOut names a base of its own, so it is refused beside FROm or POSition.
    if (optionPresent(g, o.from) || optionPresent(g, o.position)) return fail(g, o.about, unitScale, status::UIKABO);
    if (!getPointParam(g, o.about, unitScale, out.base)) return false;
  } else if (fromWithBy) {
    if (!getPointParam(g, o.from, unitScale, out.base)) return false;
  }
  // 4. Scaling about the base.
  out.transform = Transform2D{(1.0f - fx) * out.base.x, (1.0f - fy) * out.base.y, fx, 0.0f, 0.0f, fy};
  // 5. Mirroring and rotation, in the order typed.
  if (aboutLine) {
    mirror(out.transform, out.base, mirrorX, mirrorY);
    rotateAboutBase(out.transform, out.base, mirrorAngle);
  } else if (optionPresent(g, o.rotate)) {
    const float angle = firstNumber(g, o.rotate) * kDegree;
    const int rotateAt = parameterSlot(g, o.rotate).firstNumber;
    const int mirrorOption = optionPresent(g, o.negate) ? o.negate : o.stretch;
    // Numbers are stacked as the options are read, so the lower entry was typed first. The order
    // matters: NEGate 1 then ROTate 90 takes (1, 0) to (0, -1), the reverse order to (0, 1). A
    // negative SCAle alone mirrors both axes, which is a half turn and gives the same result
    // either way.
    const bool rotateFirst =
        optionPresent(g, mirrorOption) && rotateAt < parameterSlot(g, mirrorOption).firstNumber;
    if (!(mirrorX || mirrorY)) {
      rotateAboutBase(out.transform, out.base, angle);
    } else if (rotateFirst) {
      rotateAboutBase(out.transform, out.base, angle);
      mirror(out.transform, out.base, mirrorX, mirrorY);
    } else {
      mirror(out.transform, out.base, mirrorX, mirrorY);
      rotateAboutBase(out.transform, out.base, angle);
    }
  } else {
    mirror(out.transform, out.base, mirrorX, mirrorY);
  }
  // 6. From point and target line.
  const bool fromAlone = optionPresent(g, o.from) && !optionPresent(g, o.by) && !optionPresent(g, o.position);
  if (fromAlone && toLine) {
    if (!getPointParam(g, o.from, unitScale, out.from)) return false;
    const EngineContext* workspace = currentWorkspace();
    const bool rebuilding = workspace != nullptr && workspace->rebuilding != 0;
    if (!positionToLine(g, unitScale, rebuilding, out.from, out.target)) return false;
    landOnTarget(out);
    return true;
  }
  // A from point with no BY, POSition or target line has nowhere to go.
  if (fromAlone) return fail(g, o.from, unitScale, status::UIKPOS);
  if (optionPresent(g, o.from) && !getPointParam(g, o.from, unitScale, out.from)) return false;
  if (toLine) {
    landOnTarget(out);
    return true;
  }
  // 7. Offset.
  Point2D offset{0.0f, 0.0f};
  // BYANGLE is tested first because it reads BYX or BYY itself, as the measure along its
  // direction.
  if (optionPresent(g, o.byAngle)) {
    if (!angleOffset(g, o, unitScale, offset)) return false;
  } else if (optionPresent(g, o.by)) {
    if (!getPointParam(g, o.by, unitScale, offset)) return false;
  } else if (optionPresent(g, o.byX)) {
    if (!getLengthParam(g, o.byX, unitScale, offset.x)) return false;
  } else if (optionPresent(g, o.byY)) {
    if (!getLengthParam(g, o.byY, unitScale, offset.y)) return false;
  }
  out.offset = offset;
  // Added to the origin last, so the offset is neither scaled nor rotated.
  out.transform.ox += offset.x;
  out.transform.oy += offset.y;
  // POSition only fills the target here; the transform is not moved to it. getPlacementPoint does
  // that.
  if (optionPresent(g, o.position)) return getPointParam(g, o.position, unitScale, out.target);
  if (fromWithBy) out.target = out.from + offset;
  return true;
}

bool getPlacementPoint(EngineGlobals& g, float unitScale, Transform2D& transform) {
  Placement p;
  const bool ok = getPositionArgs(g, unitScale, p);
  // The transform is handed over even on failure and then holds the steps finished so far.
  transform = p.transform;
  if (!ok || !optionPresent(g, options().position)) return ok;
  Point2D moved;
  // The moved point already includes any BY offset, so the shift absorbs it and the from point
  // still lands on the target.
  transformPoint(p.from, transform, moved);
  transform.ox += p.target.x - moved.x;
  transform.oy += p.target.y - moved.y;
  return true;
}

}  // namespace engine
