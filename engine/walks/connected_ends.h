#pragma once
// The end points reachable from start points through the rules of a
// section: lines and Beziers that meet end to end.
#include <vector>

#include "engine/base/point2d.h"
#include "engine/sections/section_cursor.h"

namespace engine {

// Grows the list in place: for each point of the list, every LINE or BEZIER
// of the section touching it (within 0.005) adds its start and its end point
// unless they coincide with a point already listed; passes repeat from the
// head until one adds nothing.
void collectConnectedEnds(const SectionCursor& section, std::vector<Point2D>& points);

}  // namespace engine
