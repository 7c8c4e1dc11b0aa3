#pragma once
// The pens of a plotting device: on a driver other than the printer driver
// an output style's device pen, when it has one (0 or more), takes the place
// of the style's pen, wholly for the marks of lines and in its units and
// tens (the hundreds keep the style) for counter channels and styled items.
#include <cstdint>

namespace engine {

struct OutputStyle;

// Whether device pens apply to the running plot.
bool devicePensApply();
// The pen of the marks of a line.
int32_t marksPen(const OutputStyle& style);
// The pen of a counter channel, and of any styled item: the device pen in
// the units and tens, the style's hundreds kept.
int32_t counterChannelPen(const OutputStyle& style);

}  // namespace engine
