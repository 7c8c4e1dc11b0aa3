#pragma once
// Two engine-wide settings the user interface sets for the commands that
// follow: the mode of the next group command (1 for whole sections, 2 for the
// groups of a part; 0 before any is set) and whether rounded dimensions are
// kept consistent. The callers hold the engine lock.
#include <cstdint>

namespace engine {

int16_t& groupCommandMode();
int16_t& consistentDimensionsSwitch();

}  // namespace engine
