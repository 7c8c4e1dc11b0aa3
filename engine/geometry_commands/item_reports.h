#pragma once
// The report lines of the item commands, written through the engine's
// output line.
#include <string_view>

#include "engine/base/point2d.h"

namespace engine {

struct EngineContext;

// Two blanks, the count (no fixed decimals), the noun, an "s" unless the
// count is 1, then the ending, and the end of the line:
// "  3 items deleted.".
void writeCountLine(int count, std::string_view noun, std::string_view ending);
// "  Current position: " with x and y in the workspace's units, each seven
// wide with two decimals (three when the unit scale is 10 or more).
void writeCurrentPosition(const EngineContext* workspace, Point2D point);

}  // namespace engine
