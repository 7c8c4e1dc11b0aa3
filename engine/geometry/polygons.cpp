/*
 * Walks the ring's edges with j trailing i, toggling the answer at each crossing; horizontal edges
 * fail the height test, which also keeps the divisor nonzero.
 */
#include "engine/geometry/polygons.h"

namespace engine {

bool pointInPolygon(std::span<const Point2D> ring, Point2D p) {
  if (ring.size() < 3) return false;
  bool inside = false;
  for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const Point2D a = ring[i], b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

}  // namespace engine
