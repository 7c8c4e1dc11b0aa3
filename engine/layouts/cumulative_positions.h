#pragma once
// The positions of the creases of a design across one direction, from the
// design's edge: the cumulative measures of its panels.
#include <vector>

namespace engine {

struct EngineContext;

inline constexpr int kCumulativePositionLimit = 98;

// Inserts x into the ascending positions unless one lies within 0.005.
void insertSortedDistinct(float x, std::vector<float>& positions);

// The positions of the straight creases (line types 2, 8, 223, 224, longer
// than 0.1) of the design's lines of the generic types 1, 2 and 8, with the
// two bounds of those lines: y of the horizontal creases when alongY is set,
// else x of the vertical ones. They are measured from the first position, or
// with `reverse` from the last one backwards. Internal units.
std::vector<float> cumulativePositions(EngineContext* workspace, bool alongY, bool reverse);

}  // namespace engine
