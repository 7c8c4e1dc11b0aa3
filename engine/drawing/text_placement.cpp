/*
 * Works out how text lies against drawing geometry. A dimension's kind picks the points its text
 * line follows, and parallelTextAngle turns that direction into a reading angle. The reach of a
 * text block is computed separately, from its placement and the given vector. Nothing is stored
 * between calls.
 */
#include "engine/drawing/text_placement.h"

#include <algorithm>
#include <cmath>

#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

constexpr float kSinFiveDegrees = 0.08715574f;

}  // namespace

void dimensionDirection(const DimensionItem& dim, Point2D& out) {
  const auto& p = dim.points;
  float length = 0.0f;
  Point2D u;
  switch (dim.dimensionKind) {
    case 6: {
      Point2D vertex;
      lineLineIntersection(p.data(), vertex);
      unitVectorBetween(vertex, dim.placement.position, u, length);
      out = {u.y, -u.x};
      return;
    }
    case 5:
      if (unitVectorBetween(p[0], p[1], out, length) != 0.0f) return;
      // A zero-length distance: the text runs across its extension lines.
      unitVectorBetween(p[0], p[2], u, length);
      out = {-u.y, u.x};
      return;
    case 7:
    case 8:
      if (pointsCoincide(p[2], p[3]))
        unitVectorBetween(p[0], p[1], out, length);
      else
        unitVectorBetween(p[2], p[0], out, length);
      return;
    default:
      out = {0.0f, 0.0f};
  }
}

float parallelTextAngle(const DimensionItem& dim) {
  Point2D d;
  dimensionDirection(dim, d);
  // A direction just left of upright, such as (-0.05, 0.9987), is kept, while (0.05, -0.9987) is
  // turned to (-0.05, 0.9987) so that the text reads upwards.
  if (d.x < -kSinFiveDegrees || (d.x < kSinFiveDegrees && d.y < 0.0f)) d = {-d.x, -d.y};
  float length = 0.0f;
  float angle = 0.0f;
  vectorToPolar(d.x, d.y, length, angle);
  return normalizeAngle(angle);
}

float textScaleForDirection(Point2D v, const TextPlacement& block) {
  if (block.width == 0.0f || block.height == 0.0f) return 0.0f;
  if (std::fabs(v.x) + std::fabs(v.y) < 1e-5f) v = {1.0f, 0.0f};
  const Point2D d = angleToUnitVector(block.angle);
  const float along = std::fabs(dotProduct(v, d)) / std::fabs(block.width);
  const float across = std::fabs(crossProduct(v, d)) / std::fabs(block.height);
  // For a 4 by 2 block at angle 0, v = (1, 0) gives along 0.25 and a result of 4, and v = (0, 1)
  // gives across 0.5 and a result of 2.
  return 1.0f / std::max(along, across);
}

}  // namespace engine
