#pragma once
// What the screen offers, as the display device context reports it: its
// raster capabilities and colour depth. A process without a screen (the
// engine run from the command line, the tests) reports a 32-bit screen
// without a palette that draws device-independent bitmaps; the window layer
// installs the real screen's values when it starts.
#include <cstdint>

namespace pal {

inline constexpr std::int32_t RC_DI_BITMAP = 0x0080;  // draws device-independent bitmaps
inline constexpr std::int32_t RC_DIBTODEV = 0x0200;   // copies them to the device

struct DisplayCaps {
  std::int32_t rasterCaps = RC_DI_BITMAP | RC_DIBTODEV;
  std::int32_t bitsPerPixel = 32;
};

DisplayCaps displayCaps();
void setDisplayCaps(const DisplayCaps& caps);

}  // namespace pal
