/*
 * Works out the unit direction of a dimension's text line from its points, then picks a
 * justification code by how the text's own angle lies against it. textReadDirection takes the
 * cosine and sine between the two directions and sorts the sine into bands. Each band holds two
 * codes, and only placement mode 2 can choose the second.
 */
#include "engine/geometry/dimension_direction.h"

#include <cmath>

#include "engine/base/vectors.h"
#include "engine/geometry/points.h"
#include "engine/geometry/segments.h"

namespace engine {

namespace {

int dualUnitMode(const DimensionItem& dim) { return dim.settings[1]; }
int placementMode(const DimensionItem& dim) { return dim.settings[2]; }

// Code of a direction band of r, for the first and the second placement.
struct Band {
  int first;
  int second;
};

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

int textReadDirection(const DimensionItem& dim) {
  const int placement = placementMode(dim);
  if (placement == 0) return 4;
  const float fiveDegrees = 0.0872664526f;
  const float sin5 = std::sin(fiveDegrees);
  const float cos5 = std::cos(fiveDegrees);
  Point2D d;
  dimensionDirection(dim, d);
  const Point2D t{std::cos(dim.placement.angle), std::sin(dim.placement.angle)};
  const float m = dotProduct(t, d);
  float r = cross(t, d);
  // Turning the text by 180 degrees is not to change the band, so r is negated when the two run
  // opposite ways. Directions at 30 and 210 degrees from the text both give r = 0.5 and the band
  // {8, 0}.
  if (m < -sin5 || (std::fabs(m) < sin5 && r < 0.0f)) r = -r;
  Band band;
  if (r < -cos5) {
    band = {3, 5};
  } else if (r < -sin5) {
    band = {6, 2};
  } else if (r < sin5) {
    const int mode = dualUnitMode(dim);
    const bool twoLines = mode == 3 || mode == 4 || mode == 7 || mode == 8;
    if (twoLines && placement != 2) return 4;
    band = {7, 1};
  } else if (r < cos5) {
    band = {8, 0};
  } else {
    band = {5, 3};
  }
  if (placement != 2) return band.first;
  const int row = band.first / 3;
  const int column = band.first % 3;
  // w points the way the first code lies from the centre code 4. For text at angle 0 and code 7,
  // row 2 and column 1 give w = (0, -1), so a measured point below takes the second code.
  const Point2D w{(1 - row) * -t.y + (column - 1) * t.x, (1 - row) * t.x + (column - 1) * t.y};
  const Point2D toPoint = dim.points[1] - dim.points[3];
  return dotProduct(toPoint, w) > 0.0f ? band.second : band.first;
}

}  // namespace engine
