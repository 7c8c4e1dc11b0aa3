#include "engine/geometry/view_tolerance.h"

namespace engine {

namespace {
float gViewTolerance = 1.0f;
}  // namespace

float viewTolerance() { return gViewTolerance; }

void setViewToleranceFromScale(float worldPerScreenUnit) {
  gViewTolerance = 0.005f * worldPerScreenUnit;
}

}  // namespace engine
