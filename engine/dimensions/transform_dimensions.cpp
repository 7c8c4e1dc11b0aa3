#include "engine/dimensions/transform_dimensions.h"

#include <cmath>

#include "engine/base/engine_status.h"
#include "engine/base/tolerances.h"
#include "engine/base/vectors.h"
#include "engine/context/current_context.h"
#include "engine/context/view.h"
#include "engine/context/workspace.h"
#include "engine/dimensions/dimension_layout.h"
#include "engine/dimensions/text_placement.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"
#include "engine/sections/transform_items.h"

namespace engine {

namespace {

constexpr float kDegree = 0.01745329f;

// Copies the dimension's own fields, leaving the destination's list link and
// item header as they are.
void copyDimensionFields(const DimensionItem& from, DimensionItem& to) {
  if (&from == &to) return;
  Item header = to;
  to = from;
  static_cast<Item&>(to) = header;
}

void remeasureDistance(DimensionItem& dim) {
  auto& p = dim.points;
  const Point2D t = dim.placement.position;
  Point2D u = p[0] - p[2];
  Point2D v = p[1] - p[3];
  if (dotProduct(u, v) < 0.0f) v = {-v.x, -v.y};
  const Point2D w = addPoints(u, v);
  Point2D n;
  float length = 0.0f;
  if (unitVectorBetween({0.0f, 0.0f}, w, n, length) == 0.0f) {
    Point2D along;
    unitVectorBetween(p[0], p[1], along, length);
    n = {along.y, -along.x};  // a quarter turn clockwise
  }
  for (int i = 0; i < 2; ++i) {
    const float k = dotProduct(n, t - p[i]);
    p[i] = {p[i].x + n.x * k, p[i].y + n.y * k};
  }
  dim.value = pointDistance(p[0], p[1]);
}

void remeasureAngle(DimensionItem& dim) {
  auto& p = dim.points;
  Point2D crossing;
  lineLineIntersection(p.data(), crossing);
  const float reach = pointDistance(crossing, dim.placement.position);
  float legAngle[2] = {0.0f, 0.0f};
  for (int i = 0; i < 2; ++i) {
    Point2D& outer = p[i];
    Point2D& inner = p[i + 2];
    float length = 0.0f;
    polarBetween(inner, outer, length, legAngle[i]);
    Point2D direction;
    if (unitVectorBetween(inner, outer, direction, length) == 0.0f) continue;
    const Point2D moved{crossing.x + direction.x * reach, crossing.y + direction.y * reach};
    const Point2D shift = moved - outer;
    outer = moved;
    inner = addPoints(inner, shift);
  }
  float degrees =
      std::fabs(normalizeAngle(static_cast<double>(legAngle[1]) - legAngle[0])) / kDegree;
  const float whole = std::round(degrees);
  if (std::fabs(degrees - whole) < kPointTolerance) degrees = whole;
  dim.value = degrees;
}

// A leader that starts off the centre ends at the text: at its position for
// a text beside it, else half the text's extent beyond.
void placeRadiusLeader(DimensionItem& dim) {
  auto& p = dim.points;
  if (pointsCoincide(p[2], p[3])) return;
  const Point2D t = dim.placement.position;
  if (dimensionTextPlacement(dim) == 1) {
    p[0] = t;
    return;
  }
  Point2D direction;
  float length = 0.0f;
  unitVectorBetween(p[2], t, direction, length);
  offsetPoint(t, direction, textScaleForDirection(direction, dim.placement) / 2.0f, p[0]);
}

}  // namespace

float dimensionUnitDivisor(const EngineContext* workspace, int16_t unitCode) {
  if (unitCode == 1 || unitCode == 3 || unitCode == 5 || unitCode == 7) return 25.4f;
  if (unitCode == 0) return dimensionUnitScale(workspace);
  return 1.0f;
}

void transformDimension(EngineContext* workspace, bool remeasure, const DimensionItem& source,
                        const Transform2D& t, DimensionItem& dest) {
  const bool measure = workspace && (remeasure || isAxisAlignedUnequal(t));
  copyDimensionFields(source, dest);
  for (Point2D& p : dest.points) transformPoint(p, t, p);
  const float s = transformScale(t);
  for (float& offset : dest.offsets) offset *= s;
  transformTextPlacement(dest.placement, t, dest.placement);
  if (dest.width > 0.0f) dest.width *= s;
  dest.placement.size = std::fabs(dest.placement.size);
  if (measure) remeasureDimension(workspace, dest, dest);
  const EngineView* view = currentView();
  if (view && view->readableTexts) uprightDimensionText(workspace, dest);
}

void remeasureDimension(EngineContext* workspace, const DimensionItem& source,
                        DimensionItem& dim, float measureScale) {
  copyDimensionFields(source, dim);
  switch (dim.dimensionKind) {
    case 5: remeasureDistance(dim); break;
    case 6: remeasureAngle(dim); break;
    case 7:
    case 8:
      dim.value = pointDistance(dim.points[1], dim.points[3]) * (dim.dimensionKind == 8 ? 2.0f : 1.0f);
      break;
    default: return;
  }
  if (dim.dimensionKind != 6) rescaleTextSize(workspace, dim, measureScale);

  if (dim.dimensionKind == 5) {
    placeTextItem(workspace, dim, kQuietPlacement, {}, -1.0f, 0.0f, 0.0f);
  } else if (dim.dimensionKind == 6) {
    Point2D vertex;
    lineLineIntersection(dim.points.data(), vertex);
    placeTextItem(workspace, dim, kQuietPlacement, vertex, pointDistance(vertex, dim.points[0]),
                  angleAboutCentre(vertex, dim.points[0]), angleAboutCentre(vertex, dim.points[1]));
  } else if (measureDimensionText(workspace, dim)) {
    placeRadiusLeader(dim);
  }
  engineStatus().statusCode.clear();
}

void rescaleTextSize(const EngineContext* workspace, DimensionItem& dim, float factor) {
  dim.value = factor * dim.value / dimensionUnitDivisor(workspace, dim.settings[1]);
}

}  // namespace engine
