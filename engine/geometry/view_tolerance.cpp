/*
 * Keeps one tolerance for all callers, and each new scale replaces the value set before it.
 */
#include "engine/geometry/view_tolerance.h"

#include "engine/base/tolerances.h"

namespace engine {

namespace {
float gViewTolerance = 1.0f;
}  // namespace

float viewTolerance() { return gViewTolerance; }

void setViewToleranceFromScale(float worldPerScreenUnit) {
  gViewTolerance = kPointTolerance * worldPerScreenUnit;
}

}  // namespace engine
