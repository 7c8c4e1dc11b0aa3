/*
 * Each setting is a function-local static, read and written through the returned reference.
 */
#include "engine/session/dimension_group_modes.h"

namespace engine {

int16_t& groupCommandMode() {
  static int16_t mode = 0;
  return mode;
}

int16_t& consistentDimensionsSwitch() {
  static int16_t on = 0;
  return on;
}

}  // namespace engine
