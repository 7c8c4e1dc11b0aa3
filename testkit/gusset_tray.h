#pragma once
// A flat gusseted tray as a native design: a 100 x 60 bottom with walls 30
// high, the corner squares between the walls gussets split by a diagonal
// crease from the bottom's corner; the cut outline is the rectangle round
// it all (-30..130 x -30..90), in millimetres.
#include <cstdint>
#include <vector>

namespace testkit {

std::vector<std::uint8_t> writeGussetTrayDesign();

}  // namespace testkit
