#pragma once
// The shortest vector that still has a direction during rubber-band input:
// 1.0 until the rubber band is first set up, then 0.005 times the band's scale
// (world units per screen unit).

namespace engine {

float viewTolerance();
// Called by the rubber-band set-up with its scale.
void setViewToleranceFromScale(float worldPerScreenUnit);

}  // namespace engine
