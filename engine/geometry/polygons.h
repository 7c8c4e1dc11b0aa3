#pragma once
// Point-in-polygon over a ring of vertices: the one crossing test the
// kernel, the fold engine and the front end share.
#include <span>

#include "engine/base/point2d.h"

namespace engine {

// Whether p lies inside the closed ring (last vertex back to the first) by
// the even-odd rule: a ray from p towards +x crosses the edges an odd number
// of times. An edge counts when its ends lie on either side of p's height
// (one above, the other at or below), crossed at
// (b.x − a.x)(p.y − a.y)/(b.y − a.y) + a.x in single precision. A point on
// the boundary may fall either way; fewer than three vertices hold nothing.
bool pointInPolygon(std::span<const Point2D> ring, Point2D p);

}  // namespace engine
