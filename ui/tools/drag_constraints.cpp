// CDragTool's constraints: distances pulled onto multiples of the snap
// length, directions onto multiples of the snap angle or a right angle, onto
// the directions of the items at the start point, the horizontal and the
// vertical, round fractions along a line, and round radii of circles and
// arcs that touch two items. They share one switch (IsSnapOn), one tolerance
// (the snap tolerance in pixels) and one rounding rule.
#include <cmath>
#include <cstring>

#include "defaults/startup_app_groups.h"
#include "engine/base/tolerances.h"
#include "ui/app/ui_helpers.h"
#include "ui/tools/drag_tool.h"
#include "ui/viewcore/cad_view.h"

namespace {

// Degrees to radians: one unit in the last place below the nearest float
// of pi / 180.
constexpr double kDegree = 0.01745329;
// The two right angles of the constraints.
constexpr double kRightAngleStep = 1.5707961;
constexpr double kRightAngle = 1.5707964;
constexpr double kPiF = 3.1415927;
constexpr double kThreeQuarters = 4.712389;
constexpr double kFullTurn = 6.2831855;

// View values of the snap settings.
constexpr int kToleranceValue = 22039;
constexpr int kAngleStepMain = 22040;
constexpr int kAngleStepCloseUp = 22041;
constexpr int kLengthStepMain = 22042;
constexpr int kLengthStepCloseUp = 22043;
constexpr int kLengthStepMainInch = 22145;
constexpr int kLengthStepCloseUpInch = 22146;
constexpr int kOverrunInch = 22147;
constexpr int kOverrunMM = 22150;

// The rounding rule: n = v / s toward zero; the candidates n s and the next
// multiple away from zero; the nearer wins, a tie goes to n s.
double roundToStep(double value, double step) {
  // Step 0, which GetAngleStep and GetLengthStep answer without a view, would divide by zero. With
  // step 10, 27 has the candidates 20 and 30 and gives 30; 25 is a tie and gives 20; -27 gives
  // -30.
  if (step == 0.0) return value;
  const double n = std::trunc(value / step);
  const double near = n * step;
  const double other = (value >= 0 ? n + 1 : n - 1) * step;
  return std::fabs(near - value) <= std::fabs(other - value) ? near : other;
}

double angleTo(const CCoord& from, const CCoord& to) { return DirectionAngle(from, to); }

void setSnapped(int32_t* snapped, int value) {
  if (snapped) *snapped = value;
}

// The sign of the reference given to a value (0 stays 0).
double withSignOf(double value, double reference) {
  if (value == 0.0) return 0.0;
  return reference < 0 ? -std::fabs(value) : std::fabs(value);
}

}  // namespace

// ---- the switch, the tolerance and the steps ----

int CDragTool::IsSnapOn(int ignoreLocks) {
  // The locks are a fixed point and an alignment expression that is both active and in use.
  // ignoreLocks skips these alone; the startup snap option still decides.
  if (ignoreLocks == 0 && (pointLocked_ || (alignmentExpressionActive_ && alignmentUsed_))) return 0;
  return defaults::CStartupSnapOptions().UseSnap() ? 1 : 0;
}

float CDragTool::ConstraintTolerance() {
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  return view ? view->GetViewValue(kToleranceValue) : static_cast<float>(SnapSettingsTolerancePixels());
}

float CDragTool::GetAngleStep() {
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  if (!view) return 0.0f;
  return view->GetViewValue(IsInCloseUp() ? kAngleStepCloseUp : kAngleStepMain);
}

float CDragTool::GetLengthStep() {
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  if (!view) return 0.0f;
  // A unit factor of 1 leaves 0 here and picks the ids without Inch; a factor above 1 by more than
  // the tolerance picks the inch ids.
  const bool inch = view->GetUnitFactor() - 1.0f > kUnitFactorTolerance;
  const bool closeUp = IsInCloseUp() != 0;
  const int id = inch ? (closeUp ? kLengthStepCloseUpInch : kLengthStepMainInch)
                      : (closeUp ? kLengthStepCloseUp : kLengthStepMain);
  // Converted to pixels because the values rounded with it are pixel distances and the tolerance
  // is in pixels.
  return static_cast<float>(view->DesignLengthToDeviceD(view->GetViewValue(id)));
}

float CDragTool::GetOverrunLength() {
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  if (!view) return 0.0f;
  const bool inch = view->GetUnitFactor() - 1.0f > kUnitFactorTolerance;
  return static_cast<float>(view->DesignLengthToDeviceD(view->GetViewValue(inch ? kOverrunInch : kOverrunMM)));
}

// ---- distances ----

float CDragTool::RoundToLengthStep(float value, int32_t* snapped) {
  // A value moves onto the step when it is nearer than the tolerance; otherwise it goes back
  // unrounded with snapped at 0. With step 10 and tolerance 4, 27 becomes 30, while 25 is 5 away
  // from 20 and stays 25.
  setSnapped(snapped, 0);
  if (!IsSnapOn(0)) return value;
  const double rounded = roundToStep(value, GetLengthStep());
  if (std::fabs(rounded - value) < ConstraintTolerance()) {
    setSnapped(snapped, 1);
    return static_cast<float>(rounded);
  }
  return value;
}

// The distance is signed and y is left to the cursor. Start x 100, cursor x 73, step 10 and
// tolerance 4: -27 becomes -30 and the point goes to x 70. With snapping off the cursor itself is
// returned, not a point rebuilt from the float distance.
CCoord CDragTool::RoundDeltaX(const CCoord& start, const CCoord& cursor, float* distance, int32_t* snapped) {
  float d = cursor.x - start.x;
  setSnapped(snapped, 0);
  if (!IsSnapOn(0)) {
    if (distance) *distance = d;
    return cursor;
  }
  d = RoundToLengthStep(d, snapped);
  if (distance) *distance = d;
  return CCoord(start.x + d, cursor.y);
}

CCoord CDragTool::RoundDeltaXOf(CCoord start, CCoord cursor, float* distance, int32_t* snapped) {
  return RoundDeltaX(start, cursor, distance, snapped);
}

CCoord CDragTool::RoundDeltaY(const CCoord& start, const CCoord& cursor, float* distance, int32_t* snapped) {
  float d = cursor.y - start.y;
  setSnapped(snapped, 0);
  if (!IsSnapOn(0)) {
    if (distance) *distance = d;
    return cursor;
  }
  d = RoundToLengthStep(d, snapped);
  if (distance) *distance = d;
  return CCoord(cursor.x, start.y + d);
}

CCoord CDragTool::RoundDeltaYOf(CCoord start, CCoord cursor, float* distance, int32_t* snapped) {
  return RoundDeltaY(start, cursor, distance, snapped);
}

CCoord CDragTool::RoundDistance(const CCoord& start, const CCoord& cursor, float* distance, int32_t* snapped) {
  float d = static_cast<float>(Distance(start, cursor));
  setSnapped(snapped, 0);
  if (!IsSnapOn(0)) {
    if (distance) *distance = d;
    return cursor;
  }
  const double a = angleTo(start, cursor);
  d = RoundToLengthStep(d, snapped);
  if (distance) *distance = d;
  return CCoord::FromDirectionNearest(start, a, d, cursor);
}

// Measures from the foot of the cursor on the line, so the place along the line stays and the
// distance across it is rounded. The switch is not tested here because RoundToLengthStep does so.
// offset has no sign: both sides of the line give the same value.
CCoord CDragTool::RoundPerpendicularOffset(const CCoord& linePoint, const CCoord& cursor, double angle, float* offset,
                                           int32_t* snapped) {
  const CCoord foot = CCoord::FromProjection(cursor, linePoint, angle);
  const float d = RoundToLengthStep(static_cast<float>(Distance(foot, cursor)), snapped);
  if (offset) *offset = d;
  return CCoord::FromDirectionNearest(foot, angle + kRightAngleStep, d, cursor);
}

// Rounds what lies beyond base, not the whole distance. Base 15, distance 42, step 10, tolerance
// 4: the part 27 becomes 30 and the total is 45. A cursor nearer than base gives a negative part.
CCoord CDragTool::RoundDistanceBeyond(const CCoord& start, const CCoord& cursor, float base, float* total,
                                      float* roundedPart, int32_t* snapped) {
  const float part = RoundToLengthStep(static_cast<float>(Distance(start, cursor)) - base, snapped);
  if (roundedPart) *roundedPart = part;
  const float sum = part + base;
  if (total) *total = sum;
  return CCoord::FromDirectionNearest(start, angleTo(start, cursor), sum, cursor);
}

// The cursor is first dropped onto the line, and with snapping off that foot is the answer. With
// snapping on the length is rounded without a tolerance test.
CCoord CDragTool::RoundFractionAlong(const CCoord& start, const CCoord& end, const CCoord& cursor, float* length) {
  const double direction = angleTo(start, end);
  const CCoord foot = CCoord::FromProjection(cursor, start, direction);
  if (!IsSnapOn(0)) {
    if (length) *length = static_cast<float>(Distance(start, foot));
    return foot;
  }
  const double lineLength = Distance(start, end);
  const double m = lineLength > 0.0 ? Distance(start, foot) / lineLength : 0.0;
  const double tolerance = std::trunc(ConstraintTolerance());
  double step = 0.05;
  // The steps are finer near the start and on long lines. Tolerance 4 on a length of 200 is 0.02,
  // so a foot at 63, fraction 0.315, takes step 0.05 and lands on 0.3 or 60. On a length of 400
  // the ratio is 0.01 and the step 0.01: a foot at 125 goes to 0.31 or 124.
  if (m < 0.02) {
    step = 0.001;
  } else if (m < 0.2 || (lineLength > 0.0 && tolerance / lineLength < 0.016)) {
    step = 0.01;
  }
  const float along = static_cast<float>(lineLength * std::trunc(m / step + 0.5) * step);
  if (length) *length = along;
  return CCoord::FromDirectionNearest(start, direction, along, cursor);
}

// ---- radii of touching circles and arcs ----

CCoord CDragTool::RoundTangentCircleRadius(const engine::SegmentGeom& a, const CCoord& pickA,
                                           const engine::SegmentGeom& b, const CCoord& pickB, const CCoord& cursor,
                                           CCoord* centre, float* radius, int16_t* answer, int32_t* snapped) {
  engine::Point2D found{};
  const float r0 = engine::engineTangentCircleThroughPoint(a, engine::Point2D{pickA.x, pickA.y}, b,
                                                           engine::Point2D{pickB.x, pickB.y},
                                                           engine::Point2D{cursor.x, cursor.y}, &found);
  const float r = RoundToLengthStep(r0, snapped);
  if (radius) *radius = r;
  // A circle of the rounded radius touches both segments from another centre, so the centre is
  // computed again before the cursor is brought onto the circle.
  const int16_t result = engine::engineTangentCircleCentre(a, b, r0, r, &found);
  if (answer) *answer = result;
  const CCoord c(found.x, found.y);
  if (centre) *centre = c;
  return CCoord::FromDirectionNearest(c, angleTo(c, cursor), r, cursor);
}

CCoord CDragTool::RoundTangentArcRadius(const engine::Item* a, const engine::Item* b, const CCoord& pickA,
                                        const CCoord& pickB, const CCoord& cursor, engine::SegmentGeom* arc,
                                        int* choice, int32_t* found, int32_t* flag, int round, int32_t* snapped) {
  setSnapped(snapped, 0);
  if (found) *found = 1;
  engine::SegmentGeom through;
  int chosen = choice ? *choice : 0;
  int firstFlag = 0;
  auto none = [&] {
    if (found) *found = 0;
    if (flag) *flag = 0;
    return cursor;
  };
  if (!engine::engineTangentArcThroughPoint(a, b, engine::Point2D{pickA.x, pickA.y}, engine::Point2D{pickB.x, pickB.y},
                                            engine::Point2D{cursor.x, cursor.y}, &through, &chosen, &firstFlag))
    return none();
  if (choice) *choice = chosen;
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  // The points are in design units here; the radius alone goes to pixels for the rounding and
  // back, since the step and the tolerance are pixels.
  float pixels = view ? static_cast<float>(view->DesignLengthToDeviceD(through.radius)) : through.radius;
  if (round) pixels = RoundToLengthStep(pixels, snapped);
  float radius = view ? static_cast<float>(view->DeviceLengthToDesignD(pixels)) : pixels;
  // The sign of the radius carries the sweep's direction into the rebuilding call. That call also
  // gets the choice made by the first one, so both work on the same solution.
  if (through.sweep < 0.0f) radius = -radius;
  engine::SegmentGeom rebuilt;
  if (!engine::engineTangentArcWithRadius(a, b, radius, chosen, &rebuilt)) return none();
  if (arc) *arc = rebuilt;
  if (flag) *flag = firstFlag;
  const CCoord c(rebuilt.centre.x, rebuilt.centre.y);
  return CCoord::FromDirectionNearest(c, angleTo(c, cursor), rebuilt.radius, cursor);
}

// ---- angles ----

CCoord CDragTool::SnapAngle(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped, double step,
                            int force, int ignoreLocks) {
  // The pull is judged by the pixels between the cursor and its projection onto the rounded
  // direction, not by the angle. Take 2 degrees off and tolerance 4: at 100 pixels from start the
  // gap is about 3.5 and it snaps, at 200 about 7 and it does not. force drops this limit but not
  // the switch.
  setSnapped(snapped, 0);
  const double a = angleTo(start, cursor);
  if ((dragView_ || viewBase_) && IsSnapOn(ignoreLocks)) {
    const double g = roundToStep(a, step);
    const CCoord p = CCoord::FromProjection(cursor, start, g);
    if (Distance(p, cursor) < ConstraintTolerance() || force) {
      if (angle) *angle = g;
      setSnapped(snapped, 1);
      return p;
    }
  }
  if (angle) *angle = a;
  return cursor;
}

CCoord CDragTool::SnapAngleToStep(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped,
                                  int force) {
  return SnapAngle(start, cursor, angle, snapped, GetAngleStep() * kDegree, force, 0);
}

CCoord CDragTool::SnapRightAngle(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped,
                                 int force) {
  return SnapAngle(start, cursor, angle, snapped, kRightAngleStep, force, 0);
}

CCoord CDragTool::SnapAngleFrom(const CCoord& start, const CCoord& cursor, double* angle, double base,
                                int32_t* snapped, double step, int force) {
  // Steps count from base, both ways. Base 30 and step 45, in degrees: a direction of 70 is 40
  // above, rounded to 45, giving 75; one of 10 is 20 below, rounded to 0, giving 30. The result is
  // not brought back into one turn: base 350 and direction 10 give 360 below, that is -10.
  setSnapped(snapped, 0);
  const double a = angleTo(start, cursor);
  if (IsSnapOn(0)) {
    const bool above = a >= base;
    double h = roundToStep(above ? a - base : base - a, step);
    h = above ? base + h : base - h;
    const CCoord p = CCoord::FromProjection(cursor, start, h);
    if (Distance(p, cursor) < ConstraintTolerance() || force) {
      if (angle) *angle = h;
      setSnapped(snapped, 1);
      return p;
    }
  }
  if (angle) *angle = a;
  return cursor;
}

CCoord CDragTool::SnapAngleFromToStep(const CCoord& start, const CCoord& cursor, double* angle, double base,
                                      int32_t* snapped, int force) {
  return SnapAngleFrom(start, cursor, angle, base, snapped, GetAngleStep() * kDegree, force);
}

CCoord CDragTool::SnapRightAngleFrom(const CCoord& start, const CCoord& cursor, double* angle, double base,
                                     int32_t* snapped, int force) {
  return SnapAngleFrom(start, cursor, angle, base, snapped, kRightAngle, force);
}

CCoord CDragTool::SnapHorizontal(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped,
                                 int force) {
  setSnapped(snapped, 0);
  const double a = angleTo(start, cursor);
  if (IsSnapOn(0)) {
    // 0 and half a turn lie on one line, so the choice alters the reported angle and not the
    // point: 170 degrees is nearer to 180 and reports that.
    const double c = std::fabs(a) > std::fabs(kPiF - a) ? kPiF : 0.0;
    const CCoord p = CCoord::FromProjection(cursor, start, c);
    if (Distance(p, cursor) < ConstraintTolerance() || force) {
      if (angle) *angle = c;
      setSnapped(snapped, 1);
      return p;
    }
  }
  if (angle) *angle = a;
  return cursor;
}

CCoord CDragTool::SnapVertical(const CCoord& start, const CCoord& cursor, double* angle, int32_t* snapped,
                               int force) {
  setSnapped(snapped, 0);
  const double a = angleTo(start, cursor);
  if (IsSnapOn(0)) {
    const double c = std::fabs(kRightAngle - a) > std::fabs(kThreeQuarters - a) ? kThreeQuarters : kRightAngle;
    const CCoord p = CCoord::FromProjection(cursor, start, c);
    if (Distance(p, cursor) < ConstraintTolerance() || force) {
      if (angle) *angle = c;
      setSnapped(snapped, 1);
      return p;
    }
  }
  if (angle) *angle = a;
  return cursor;
}

CCoord CDragTool::SnapToNearestAngle(const CCoord& start, const CCoord& cursor, const engine::AngleCandidate* entries,
                                     int count, int* index) {
  // Without entries there is nothing to pull the direction onto.
  if (!entries || count <= 0) return cursor;
  const double a = angleTo(start, cursor);
  // Larger than a half turn, so the first entry is taken at the start; equal differences keep the
  // earlier entry.
  double best = 10.0;
  int chosen = 0;
  for (int i = 0; i < count; ++i) {
    double d = std::fabs(entries[i].angle - a);
    // Goes the short way round: 350 and 5 degrees differ by 345, which becomes 15.
    if (d > kPiF) d = kFullTurn - d;
    if (d < best) {
      chosen = i;
      best = d;
    }
  }
  if (index) *index = chosen;
  return CCoord::FromProjection(cursor, start, entries[chosen].angle);
}

CCoord CDragTool::SnapToItemAngles(const CCoord& start, const CCoord& cursor, int* count,
                                   engine::AngleCandidate* entries, int capacity, double* angle, int32_t* snapped,
                                   int* index, const std::string& reference) {
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  if (!IsSnapOn(0) || !view) {
    const CCoord pixelStart = view ? view->DesignToDevice(start) : start;
    return SnapRightAngle(pixelStart, cursor, angle, snapped, 1);
  }
  // The list is filled while the count is 0 and reused afterwards, so a new start point needs the
  // count set back to 0 by the caller.
  if (count && *count == 0) {
    int found = engine::engineAngleCandidates(Workspace(), OutputObject(), engine::Point2D{start.x, start.y}, entries,
                                              capacity, reference);
    // The four axis directions go in together or not at all, and one entry beyond them has to stay
    // free: with capacity 16, 11 found entries get them and 12 do not.
    if (found + 4 < capacity) {
      const struct {
        float angle;
        const char* label;
      } axes[] = {{0.0f, "0"}, {1.5707961f, "90"}, {3.1415923f, "180"}, {4.7123885f, "270"}};
      for (const auto& axis : axes) {
        engine::AngleCandidate& entry = entries[found++];
        entry = engine::AngleCandidate{};
        entry.angle = axis.angle;
        std::strncpy(entry.label, axis.label, sizeof entry.label - 1);
      }
    }
    *count = found;
  }
  int chosen = 0;
  const CCoord designCursor = view->DeviceToDesign(cursor);
  const CCoord onDirection = SnapToNearestAngle(start, designCursor, entries, count ? *count : 0, &chosen);
  if (index) *index = chosen;
  // The window's y axis runs down: the direction is measured the other way.
  if (angle) {
    const double x = count && *count > 0 ? entries[chosen].angle : 0.0;
    // Keeps a direction along 0 at 0 rather than at a full turn; 30 degrees is reported as 330.
    const bool zero = std::fabs(x) < 1e-5 || std::fabs(x - kFullTurn) < 1e-5 || std::fabs(x + kFullTurn) < 1e-5;
    *angle = zero ? 0.0 : kFullTurn - x;
  }
  setSnapped(snapped, 1);
  return view->DesignToDevice(onDirection);
}

CCoord CDragTool::RoundAngle(int spare, const CCoord& point, double* angle, int32_t* snapped) {
  (void)spare;
  setSnapped(snapped, 0);
  // Shift replaces the angle step by right angles. The angle is rounded without a tolerance test
  // and the point goes back unchanged: with a step of 15 degrees 37 becomes 30, with Shift it
  // becomes 0.
  const double step = shiftDown_ ? kRightAngleStep : GetAngleStep() * kDegree;
  if (IsSnapOn(0) && angle) {
    *angle = roundToStep(*angle, step);
    setSnapped(snapped, 1);
  }
  return point;
}

CCoord CDragTool::SnapSlopeOffset(const CCoord& start, const CCoord& cursor, double angle, float distance,
                                  double* angleOut, int axis, int32_t* snapped, int kind) {
  setSnapped(snapped, 0);
  if (IsSnapOn(0)) {
    const double g = roundToStep(angle, GetAngleStep() * kDegree);
    double dx = 0.0, dy = 0.0;
    // One offset leads and the other is the sine of the rounded angle times it, on the cursor's
    // side of start: g of 30 degrees and dx 40 give dy 20, or -20 when the cursor's y is smaller
    // than start's.
    if (axis == 1) {
      dx = kind == 3 ? distance : cursor.x - start.x;
      dy = withSignOf(std::sin(g) * dx, cursor.y - start.y);
    } else {
      dy = kind == 2 ? distance : cursor.y - start.y;
      dx = withSignOf(std::sin(g) * dy, cursor.x - start.x);
    }
    CCoord candidate = cursor;
    // kind tells how the candidate is made: 1 projects the cursor onto the line from start through
    // the computed point, 2 replaces its x, 3 its y.
    if (kind == 1) {
      const CCoord q(start.x + dx, start.y + dy);
      candidate = CCoord::FromProjection(cursor, start, angleTo(start, q));
    } else if (kind == 2) {
      candidate = CCoord(start.x + dx, cursor.y);
    } else if (kind == 3) {
      candidate = CCoord(cursor.x, start.y + dy);
    }
    if (Distance(candidate, cursor) < ConstraintTolerance()) {
      if (angleOut) *angleOut = g;
      setSnapped(snapped, 1);
      return candidate;
    }
  }
  if (angleOut) *angleOut = angle;
  return cursor;
}

CCoord CDragTool::RoundHalfDegreeOffset(const CCoord& basePoint, const CCoord& cursor, double a, double b) {
  CCadView* view = dragView_ ? dragView_ : viewBase_;
  // A b near 0 has to stop here because c divides by it; a must not be 0 either, since the last
  // line divides by it.
  if (b < engine::kPointToleranceD || !view) return cursor;
  const double c = view->DeviceLengthToDesignD(cursor.y - basePoint.y) * 2.0 * a / b / kDegree;
  // c is in degrees and k counts its half degrees toward zero; j is the neighbour on c's side. For
  // c 7.3, k is 14 and j 15, the candidates are 7 and 7.5, and 7.5 wins; -7.3 gives -7.5.
  const double k = std::trunc(2.0 * c);
  const double j = c > k / 2.0 ? k + 1.0 : k - 1.0;
  const double h = std::fabs(c - j / 2.0) > std::fabs(c - k / 2.0) ? k / 2.0 : j / 2.0;
  return CCoord(cursor.x, basePoint.y + view->DesignLengthToDeviceD(h * kDegree * b / (2.0 * a)));
}
