#pragma once
// Building line items from points.
#include "engine/geometry/point2d.h"
#include "engine/store/item.h"

namespace engine {

// A new straight line item from p to q: line type 14, pointage 0, radius -1,
// length the distance of the ends, sweep 0, number 1.
LineItem* makeLine(Point2D p, Point2D q);

}  // namespace engine
