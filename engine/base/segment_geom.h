#pragma once
// The geometry of one straight line or circular arc: nine 32-bit floats in a
// fixed order. A negative radius (-1) marks a straight line; an arc's sweep is
// signed, positive counterclockwise; length is abs(sweep) * radius for an arc
// and the start-to-end distance for a line.
#include "engine/base/point2d.h"

namespace engine {

struct SegmentGeom {
  float length = 0.0f;
  float radius = -1.0f;
  Point2D start;
  Point2D end;
  Point2D centre;
  float sweep = 0.0f;
};

}  // namespace engine
