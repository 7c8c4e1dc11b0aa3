/*
 * Turns lengths, points, angles and directions into the short texts used in commands or on the
 * text output. formatLength holds the number rule, and the unit, signed and point forms are built
 * on it, so they round and trim alike. Those functions take their scale from the workspace passed
 * in, while printPointInUnits uses the scale of the current context.
 */
#include "engine/layers/command_numbers.h"

#include <cmath>
#include <cstdio>

#include "engine/base/tolerances.h"
#include "engine/context/current_context.h"
#include "engine/context/workspace.h"
#include "engine/layers/part_handles.h"
#include "engine/session/text_output.h"

namespace engine {

namespace {

// Cut to eight decimals, it makes half a turn come out about 0.00003 degrees too large, which the
// three decimals printed do not show.
constexpr double kRadiansPerDegree = 0.01745329;

// No workspace counts as metric.
float unitScaleOf(const EngineContext* workspace) { return workspace ? workspace->unitFactor : 1.0f; }

bool isInch(float scale) { return scale > 1.0f; }

const char* unitSuffix(float scale) { return isInch(scale) ? "*#I" : "*#M"; }

std::string coordinateText(const EngineContext* workspace, float value, bool withUnit) {
  // Tested in millimetres before scaling, and the 0 carries no unit even when one is wanted.
  if (std::fabs(value) < kPointTolerance) return "0";
  return withUnit ? formatLengthWithUnit(workspace, value) : formatLength(workspace, value);
}

}  // namespace

std::string formatLength(const EngineContext* workspace, float length) {
  const float scale = unitScaleOf(workspace);
  // With a scale of 25.4, a length of 12.7 becomes 0.5, is printed as 0.500000 and trimmed to 0.5.
  const double v = isInch(scale) ? double(length) / double(scale) : double(length);
  if (std::fabs(v) < 4e-7) return "0";
  char text[64];
  std::snprintf(text, sizeof text, isInch(scale) ? "%8.6f" : "%7.5f", v);
  return trimNumberText(text);
}

std::string formatLengthWithUnit(const EngineContext* workspace, float length) {
  return formatLength(workspace, length) + unitSuffix(unitScaleOf(workspace));
}

std::string formatSignedLengthWithUnit(const EngineContext* workspace, bool positive, float length) {
  // Written as a negation so that a NaN length gives the empty text too.
  if (!(length > kPointTolerance)) return {};
  return std::string(1, positive ? '+' : '-') + formatLengthWithUnit(workspace, length);
}

std::string formatPoint(const EngineContext* workspace, Point2D point, char separator) {
  return coordinateText(workspace, point.x, false) + separator + coordinateText(workspace, point.y, false);
}

std::string formatPointWithUnits(const EngineContext* workspace, Point2D point, char separator) {
  return coordinateText(workspace, point.x, true) + separator + coordinateText(workspace, point.y, true);
}

std::string formatAngleDegrees(double radians, bool forcePlus) {
  char text[64];
  std::snprintf(text, sizeof text, "%5.3f", radians / kRadiansPerDegree);
  std::string out = text;
  if (forcePlus && !out.empty() && out[0] != '+' && out[0] != '-') out.insert(out.begin(), '+');
  return out;
}

void printPointInUnits(int digits, Point2D point) {
  const float scale = currentUnitScale();
  const float divisor = scale != 0.0f ? scale : 1.0f;
  TextOutput& out = textOutput();
  writeNumberAuto(out, point.x / divisor, int16_t(digits), scale);
  writeChar(out, ' ');
  writeNumberAuto(out, point.y / divisor, int16_t(digits), scale);
}

char directionArrow(Point2D a, Point2D b) {
  const double dx = double(b.x) - double(a.x);
  const double dy = double(b.y) - double(a.y);
  // For dx = 10, dy = 3 is below 3.8 and gives '>', while dy = 4 passes neither test and gives
  // '/'. Two equal points fall through to the backslash.
  if (std::fabs(dy) * 0.38 > std::fabs(dx)) return dy > 0.0 ? '^' : 'V';
  if (std::fabs(dy) < std::fabs(dx) * 0.38) return dx > 0.0 ? '>' : '<';
  return dx * dy > 0.0 ? '/' : '\\';
}

void printDirectionArrow(Point2D a, Point2D b) { writeChar(textOutput(), directionArrow(a, b)); }

}  // namespace engine
