/*
 * Keeps one process-wide aperture, returned by reference so that callers can assign it.
 */
#include "engine/scan/pick_aperture.h"

namespace engine {

float& pickApertureSetting() {
  static float aperture = kDefaultPickAperture;
  return aperture;
}

}  // namespace engine
