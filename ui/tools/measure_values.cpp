/*
 * Turns line, arc and construction geometry, or a pair of points, into the six display texts of
 * the measure tool. Each measuring function starts from empty texts and fills only the rows that
 * apply to its kind of item. Lengths and coordinate differences pass through FormatMeasureLength
 * and angles through FormatMeasureAngle, so units and decimals are settled there. The functions
 * keep no state between calls.
 */
#include "ui/tools/measure_values.h"

#include <cmath>

#include "engine/base/tolerances.h"
#include "frontend/measure_entries.h"
#include "ui/app/cad_app.h"
#include "ui/app/ui_helpers.h"

namespace {

// Rounded to seven significant digits: a half turn comes out near 180.00003 degrees, which shows
// only from the fifth decimal on.
constexpr double kRadiansPerDegree = 0.01745329;
constexpr double kTwoPi = 6.283185307179586;
// Two clicks closer than this in both coordinates measure one point.
constexpr float kSamePoint = engine::kPointTolerance;

// Adds one turn to negative angles only, which is enough for atan2 results: -pi/2 becomes 3pi/2,
// shown as 270 degrees.
double positiveAngle(double radians) { return radians < 0 ? radians + kTwoPi : radians; }

CCoord toCoord(const engine::Point2D& p) { return CCoord(p.x, p.y); }

}  // namespace

int MeasureDecimals() {
  CCadApp* app = GetCadApp();
  return app ? app->GetNumberFormat(-1)->decimals : 2;
}

// The unit factor divides, so it must not be zero; a design length of 50.8 with factor 25.4 shows
// as 2.
std::string FormatMeasureLength(double length, float unitFactor) { return FormatLength(length / unitFactor, -1); }

std::string FormatMeasureAngle(double radians) {
  return FormatNumber(radians / kRadiansPerDegree, 'D', MeasureDecimals());
}

MeasureTexts MeasureLineSegment(const engine::SegmentGeom& segment, float unitFactor) {
  MeasureTexts texts;
  texts[kRowAngle] = FormatMeasureAngle(DirectionAngle(toCoord(segment.start), toCoord(segment.end)));
  texts[kRowLength] = FormatMeasureLength(segment.length, unitFactor);
  texts[kRowX] = FormatMeasureLength(segment.end.x - segment.start.x, unitFactor);
  texts[kRowY] = FormatMeasureLength(segment.end.y - segment.start.y, unitFactor);
  return texts;
}

MeasureTexts MeasureArcSegment(const engine::SegmentGeom& segment, float unitFactor) {
  MeasureTexts texts;
  texts[kRowAngle] = FormatMeasureAngle(positiveAngle(engine::engineSegmentStartAngle(segment)));
  // The length is the segment's stored one, while X and Y below are signed differences of the end
  // points and so describe the chord.
  texts[kRowLength] = FormatMeasureLength(segment.length, unitFactor);
  texts[kRowX] = FormatMeasureLength(segment.end.x - segment.start.x, unitFactor);
  texts[kRowY] = FormatMeasureLength(segment.end.y - segment.start.y, unitFactor);
  texts[kRowRadius] = FormatMeasureLength(segment.radius, unitFactor);
  texts[kRowEndAngle] = FormatMeasureAngle(positiveAngle(engine::engineSegmentEndAngle(segment)));
  return texts;
}

MeasureTexts MeasureConstructionLineItem(const engine::ConItem& line) {
  MeasureTexts texts;
  texts[kRowAngle] = FormatMeasureAngle(positiveAngle(std::atan2(line.vector.y, line.vector.x)));
  return texts;
}

MeasureTexts MeasureConstructionCircleItem(const engine::ConItem& circle, float unitFactor, int row) {
  MeasureTexts texts;
  // The radius is the length of the circle's vector, so (3, 4) gives 5. The casts make the
  // products and their sum double.
  const double radius = std::sqrt(double(circle.vector.x) * circle.vector.x + double(circle.vector.y) * circle.vector.y);
  // Any row other than kRowRadius puts the radius in the first text.
  texts[row == kRowRadius ? kRowRadius : kRowAngle] = FormatMeasureLength(radius, unitFactor);
  return texts;
}

MeasureTexts MeasureVector(const CCoord& first, const CCoord& current, float unitFactor) {
  MeasureTexts texts;
  texts[kRowAngle] = FormatMeasureAngle(DirectionAngle(first, current));
  texts[kRowLength] = FormatMeasureLength(Distance(first, current), unitFactor);
  texts[kRowX] = FormatMeasureLength(current.x - first.x, unitFactor);
  texts[kRowY] = FormatMeasureLength(current.y - first.y, unitFactor);
  return texts;
}

MeasureTexts MeasurePointCoordinates(const CCoord& point, float unitFactor) {
  MeasureTexts texts;
  texts[kRowX] = FormatMeasureLength(point.x, unitFactor);
  texts[kRowY] = FormatMeasureLength(point.y, unitFactor);
  return texts;
}

MeasureTexts MeasureTwoPoints(const CCoord& first, const CCoord& current, float unitFactor, int& kind) {
  // Both differences must be below the tolerance: offsets of 0.004 and 0.004 are one point, 0.004
  // and 1 are a vector.
  const bool samePoint = std::fabs(current.x - first.x) < kSamePoint && std::fabs(current.y - first.y) < kSamePoint;
  kind = samePoint ? kMeasurePoint : kMeasureVector;
  // For a single point the origin replaces the first click, so (3, 4) shows length 5, X 3 and Y 4.
  return MeasureVector(samePoint ? CCoord(0, 0) : first, current, unitFactor);
}
