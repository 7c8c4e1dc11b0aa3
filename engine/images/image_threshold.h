#pragma once
// Reducing a picture to two levels before it is traced: every pixel whose
// tested value lies above a threshold becomes 1 in a new 1-bit picture.
//
// Channel selections of 24-bit pictures (red, green, blue bytes): 0 the sum
// of all three, 1 red, 2 green, 3 blue, 4 green + blue, 5 red + blue, 6 red
// + green; any other value tests red. Pictures of fewer bits are tested on
// their samples (palette indices, not palette colours).
#include <cstdint>

namespace engine {

struct ImageItem;

// The automatic threshold: (largest + smallest tested value) / 2, integer
// division, over every pixel.
int32_t imageMidLevel(const ImageItem& source, int32_t channels);
// The threshold a level in percent gives (level <= 0: imageMidLevel).
int32_t thresholdForLevel(const ImageItem& source, int32_t channels, float level);
// The 1-bit picture (colour model 0, the source's size, resolution,
// placement, corners and name), sample 1 above the threshold. With register
// set the result is a new registry entry; without, it is unregistered and
// the caller frees its data and then the item. Null when the source has no
// valid pixels or the picture cannot be made. Rows pass through the shared
// scan buffers 0 (source) and 1 (result).
ImageItem* thresholdImage(const ImageItem& source, int32_t channels, float level, bool registerResult);

}  // namespace engine
