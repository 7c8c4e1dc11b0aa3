#pragma once
// Icons of the resource library: the picture of an icon number decoded into
// a pal::HICON, which any device context can draw (pal/gdi/icons.h).
#include "pal/gdi/icons.h"

namespace pal {

// The icon of that number in the resource chain; null when no module holds
// it or its picture cannot be decoded. Decoded once and kept.
HICON LoadIconResource(UINT id);

}  // namespace pal
