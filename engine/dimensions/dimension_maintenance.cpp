#include "engine/dimensions/dimension_maintenance.h"

#include <cmath>
#include <numbers>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/geometry/points.h"
#include "platform/status_codes.h"

namespace engine {
namespace {

constexpr float kDegreesPerRadian = 1.0f / 0.01745329f;

// The normal turned a quarter turn counterclockwise.
Point2D legAlong(Point2D normal) { return {-normal.y, normal.x}; }

float polarAngleOf(Point2D d) {
  if (length(d) < 1e-6f) return std::numbers::pi_v<float> / 2.0f;
  float a = std::atan2(d.y, d.x);
  if (a < 0.0f) a += 2.0f * std::numbers::pi_v<float>;
  return a;
}

}  // namespace

void angleDimensionFromDirections(float textSize, Point2D normal1, Point2D normal2, bool leg1, bool leg2,
                                  bool leg2AxisAligned, DimensionItem& dim) {
  Point2D u1 = legAlong(normal1), u2 = legAlong(normal2);
  const float denominator = cross(u2, u1);
  if (std::fabs(denominator) < kPointTolerance) {
    engineStatus().statusCode.set(status::UIDZER);
    return;
  }
  const Point2D p1 = dim.points[0], p2 = dim.points[1];
  float g = cross(p2 - p1, u2) / denominator;
  float f = cross(p2 - p1, u1) / denominator;
  const Point2D vertex = p1 - g * u1;
  if (g < 0.0f) {
    u1 = -u1;
    g = -g;
  }
  if (leg2AxisAligned) {
    if (dot(u2, u1) < 0.0f) u2 = -u2;
  } else if (f < 0.0f) {
    u2 = -u2;
    f = -f;
  }
  float radius = !leg1 && leg2 ? f : g;
  if (radius < 4.4f * textSize) {
    dim.points[2] = dim.points[3] = vertex;
    radius = 4.4f * textSize;
  }
  Point2D bisector = u1 + u2;
  const float b = length(bisector);
  bisector = b > 1e-6f ? bisector / b : perpendicular(u1);
  dim.placement.position = vertex + radius * bisector;
  dim.points[0] = vertex + radius * u1;
  dim.points[1] = vertex + radius * u2;
  enforceMinimumOffset(dim.points[0], u1, 0.5f * dim.placement.size, dim.points[2]);
  enforceMinimumOffset(dim.points[1], u2, 0.5f * dim.placement.size, dim.points[3]);
  const float between = normalizeAngle(std::atan2(u1.y, u1.x) - std::atan2(u2.y, u2.x));
  dim.value = std::fabs(between) * kDegreesPerRadian;
  dim.offsets[0] = 0.0f;
}

float placeAngleArcEnds(DimensionItem& dim, Point2D vertex, float radius, Point2D leg1, Point2D leg2,
                        float* angle1, float* angle2) {
  dim.points[0] = vertex + radius * leg1;
  dim.points[1] = vertex + radius * leg2;
  const float half = 0.5f * dim.placement.size;
  enforceMinimumOffset(dim.points[0], leg1, half, dim.points[2]);
  enforceMinimumOffset(dim.points[1], leg2, half, dim.points[3]);
  *angle1 = polarAngleOf(leg1);
  *angle2 = polarAngleOf(leg2);
  return *angle2;
}

void defaultDimensionFormat(const EngineContext* workspace, char* letter, int16_t* decimals, int16_t* width) {
  *width = 0;
  const PdefDimension none;
  const PdefDimension& style = workspace ? workspace->drawingDefaults.dimension : none;
  const bool alternative = style.trailingZeros != 0;
  if (std::fabs(dimensionUnitScale(workspace) - 1.0f) <= kPointTolerance) {
    *letter = alternative ? '.' : 'D';
    *decimals = style.metricDecimals;
    return;
  }
  switch (style.formatLetter) {
    case 'F': *letter = alternative ? 'f' : 'F'; break;
    case 'Q': *letter = alternative ? 'q' : 'Q'; break;
    case 'S': *letter = alternative ? '\'' : '`'; break;
    default: *letter = alternative ? '.' : 'D'; break;
  }
  *decimals = style.decimals;
}

}  // namespace engine
