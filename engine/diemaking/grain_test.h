#pragma once
// Whether a rule runs across the board's grain: the design's number "GRAIN"
// gives the grain's direction (1 along y, anything else along x).
#include "engine/base/item.h"

namespace engine {

struct EngineContext;

// True when at the item's start or at its end the absolute cosine between
// its tangent and the grain direction is below the cosine of the angle
// (radians).
bool grainAngleTest(EngineContext* workspace, const Item* item, float angle);

}  // namespace engine
